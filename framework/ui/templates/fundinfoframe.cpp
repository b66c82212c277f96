/*
 * Puts the funds maintenance window together from the shared templates: an edit dialog, a
 * condition dialog, the list frame that opens both, and the form that hosts the frame. Each dialog
 * input carries its table field in its help keyword, and in the condition dialog an operator mark
 * follows the field. The frame receives the dialogs as two plain functions, whose results must
 * follow its convention of 0 or a page kind for done and -1 for cancelled. One table of captions
 * both titles the columns and decides which of them stay visible.
 */
#include "framework/ui/templates/fundinfoframe.h"

#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QAction>
#include <QFormLayout>
#include <QHash>
#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>

namespace basedata {

namespace {

// The field name goes into the help keyword, so a wrong key ties the input to the wrong column
// without any compile error. The parent widget owns the new edit.
TKwEdit* Edit(QWidget* parent, const char* name, const QString& key, TKwEditKind kind, const QString& caption)
{
    auto* e = new TKwEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetKind(kind);
    e->SetCaption(caption);
    SetHelpKeyword(e, key);
    return e;
}

// The list's captions by field; the fund's other fields (bank, custody, permissions) have none
// and are not shown.
const QHash<QString, QString>& ListTitles()
{
    // Built once, on the first call. The keys must be lower case, because EndBusy lowers a field's
    // name before looking it up; a key with a capital would never match and its column would be
    // hidden.
    static const QHash<QString, QString> titles = {
        {"l_fund_id", "基金序号"},        {"vc_fund_code", "基金代码"},     {"vc_fund_name", "基金名称"},
        {"l_company_no", "公司编号"},     {"l_business_date", "业务日期"},  {"l_day_switch_time", "日切时间"},
        {"c_day_mode", "日切模式"},       {"vc_market_list", "交易市场"},   {"en_total_asset", "总资产"},
        {"c_fund_status", "基金状态"},    {"l_broker_channel", "券商通道"}, {"c_fund_kind", "基金类别"},
        {"l_input_no", "录入序号"},       {"c_input_flag", "操作类型"},     {"c_check_flag", "复核状态"},
        {"l_input_operator", "录入员工"}, {"l_input_date", "录入日期"},     {"l_check_operator", "复核员工"},
        {"l_check_date", "复核日期"},
    };
    return titles;
}

}  // namespace

TfrmFundInfoOpt::TfrmFundInfoOpt(QWidget* parent) : TfrmBaseMgntOptTemplate(parent)
{
    setupUi();
}

void TfrmFundInfoOpt::setupUi()
{
    setObjectName(QStringLiteral("frmFundInfoOpt"));
    resize(460, 440);
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(24, 12, 24, 12);
    edtFundId = Edit(pnlCtl, "edtFundId", QStringLiteral("l_fund_id"), TKwEditKind::keInteger, QStringLiteral("基金序号"));
    edtFundId->AllowEmpty = false;
    form->addRow(QStringLiteral("基金序号:"), edtFundId);
    edtFundCode = Edit(pnlCtl, "edtFundCode", QStringLiteral("vc_fund_code"), TKwEditKind::keString,
                       QStringLiteral("基金代码"));
    edtFundCode->AllowEmpty = false;
    edtFundCode->SetMaxLength(16);
    form->addRow(QStringLiteral("基金代码:"), edtFundCode);
    edtFundName = Edit(pnlCtl, "edtFundName", QStringLiteral("vc_fund_name"), TKwEditKind::keString,
                       QStringLiteral("基金名称"));
    edtFundName->AllowEmpty = false;
    edtFundName->SetMaxLength(64);
    form->addRow(QStringLiteral("基金名称:"), edtFundName);
    edtCompanyNo = Edit(pnlCtl, "edtCompanyNo", QStringLiteral("l_company_no"), TKwEditKind::keInteger,
                        QStringLiteral("公司编号"));
    edtCompanyNo->SetValueText(QStringLiteral("1"));
    form->addRow(QStringLiteral("公司编号:"), edtCompanyNo);
    dtpBusinessDate = new TKwDateTimePicker(pnlCtl);
    dtpBusinessDate->setObjectName(QStringLiteral("dtpBusinessDate"));
    SetHelpKeyword(dtpBusinessDate, QStringLiteral("l_business_date"));
    form->addRow(QStringLiteral("业务日期:"), dtpBusinessDate);
    cboMarketList = new TBcMarket(pnlCtl);
    cboMarketList->setObjectName(QStringLiteral("cboMarketList"));
    cboMarketList->SetCaption(QStringLiteral("交易市场"));
    cboMarketList->SetMultiSelect(true);
    cboMarketList->SetHaveSplitChar(false);  // the table keeps "12", not "1,2"
    SetHelpKeyword(cboMarketList, QStringLiteral("vc_market_list"));
    cboMarketList->setMinimumHeight(24);
    form->addRow(cboMarketList);
    edtTotalAsset = Edit(pnlCtl, "edtTotalAsset", QStringLiteral("en_total_asset"), TKwEditKind::keNumeric,
                         QStringLiteral("总资产"));
    edtTotalAsset->SetNumericPrec(2);
    edtTotalAsset->SetMax(1e15);
    form->addRow(QStringLiteral("总资产:"), edtTotalAsset);
    cboFundStatus = new TBcDictionary(pnlCtl);
    cboFundStatus->setObjectName(QStringLiteral("cboFundStatus"));
    cboFundStatus->SetCaption(QStringLiteral("基金状态"));
    cboFundStatus->DictionaryNo = QStringLiteral("40002");
    SetHelpKeyword(cboFundStatus, QStringLiteral("c_fund_status"));
    cboFundStatus->setMinimumHeight(24);
    form->addRow(cboFundStatus);
}

// The base runs first, so that the default below fills only a status still empty after it, and so
// that the number's enabled state set here is the last word. Adding with no status gives "1"; a
// status already present is kept, and modes 3 and 5 never get the default.
bool TfrmFundInfoOpt::InitDialog(TKwDataSet* DataSet)
{
    const bool one = TfrmBaseMgntOptTemplate::InitDialog(DataSet);
    if (Mode == 1 && cboFundStatus->GetValue().isEmpty())
        cboFundStatus->SetValue(QStringLiteral("1"));
    // A fund's number is its key: it is given once, when the fund is added.
    edtFundId->setEnabled(Mode == 1);
    return one;
}

TfrmFundInfoQry::TfrmFundInfoQry(QWidget* parent) : TfrmBaseMgntQryTemplate(parent)
{
    setupUi();
}

void TfrmFundInfoQry::setupUi()
{
    setObjectName(QStringLiteral("frmFundInfoQry"));
    resize(460, 420);
    auto* grid = new QGridLayout(pnlCtl);
    grid->setContentsMargins(16, 8, 16, 8);
    cboFund = new TBcFund(pnlCtl);
    cboFund->setObjectName(QStringLiteral("cboFund"));
    cboFund->SetCaption(QStringLiteral("基金"));
    cboFund->SetMultiSelect(true);
    // The keyword is the field, a bar and a mark. Both multi-select boxes of this dialog carry ">"
    // as the mark, while the single-value inputs carry the comparison itself, "=" or ">=".
    SetHelpKeyword(cboFund, QStringLiteral("l_fund_id|>"));
    cboFund->setMinimumHeight(24);
    grid->addWidget(cboFund, 0, 0, 1, 2);
    auto* codeLabel = new QLabel(QStringLiteral("基金代码:"), pnlCtl);
    grid->addWidget(codeLabel, 1, 0);
    edtFundCode = new TKwEdit(pnlCtl);
    edtFundCode->setObjectName(QStringLiteral("edtFundCode"));
    SetHelpKeyword(edtFundCode, QStringLiteral("vc_fund_code|="));
    grid->addWidget(edtFundCode, 1, 1);
    cboFundStatus = new TBcDictionary(pnlCtl);
    cboFundStatus->setObjectName(QStringLiteral("cboFundStatus"));
    cboFundStatus->SetCaption(QStringLiteral("基金状态"));
    cboFundStatus->DictionaryNo = QStringLiteral("40002");
    cboFundStatus->SetMultiSelect(true);
    SetHelpKeyword(cboFundStatus, QStringLiteral("c_fund_status|>"));
    cboFundStatus->setMinimumHeight(24);
    grid->addWidget(cboFundStatus, 2, 0, 1, 2);
    auto* dateLabel = new QLabel(QStringLiteral("业务日期起:"), pnlCtl);
    grid->addWidget(dateLabel, 3, 0);
    dtpBusinessDate = new TKwDateTimePicker(pnlCtl);
    dtpBusinessDate->setObjectName(QStringLiteral("dtpBusinessDate"));
    dtpBusinessDate->SetShowCheckbox(true);
    // Starts unticked, so the dialog opens with no start date chosen.
    dtpBusinessDate->SetChecked(false);
    SetHelpKeyword(dtpBusinessDate, QStringLiteral("l_business_date|>="));
    grid->addWidget(dtpBusinessDate, 3, 1);
    lblTitleDetail->setText(QStringLiteral("按基金、代码、状态和业务日期查询基金信息"));
}

// Mode only picks the titles here; the work is done by ShowOperate, whose true becomes 0 and false
// becomes -1. The dialog lives on the stack, so nothing typed in one call carries over to the
// next.
int ShowFundInfoEdit(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode, TKWQuery* DataSet)
{
    TfrmFundInfoOpt dialog;
    switch (Mode) {
    case 1:
        dialog.lblTitle->setText(QStringLiteral("新增基金信息"));
        dialog.lblTitleDetail->setText(QStringLiteral("录入新基金的信息"));
        break;
    case 3:
        dialog.lblTitle->setText(QStringLiteral("修改基金信息"));
        dialog.lblTitleDetail->setText(QStringLiteral("修改所选基金的信息"));
        break;
    case 5:
        dialog.lblTitle->setText(QStringLiteral("复核基金信息"));
        dialog.lblTitleDetail->setText(QStringLiteral("复核待审核的基金信息变更"));
        break;
    default:
        // Another mode keeps the titles the template gave.
        break;
    }
    return dialog.ShowOperate(QueryName, TableName, Mode, DataSet, Keys) ? 0 : -1;
}

// Rows goes in as the saved conditions and comes back replaced. Accepting gives 1 from the helper
// and 0 from here, with the dialog's rows in the packet; cancelling gives 0 there and -1 here,
// with the packet reset. A caller must therefore look at the result before reading Rows.
int ShowFundInfoQuery(const QString& Unused, TConditionPacket& Rows, int PageKind)
{
    TfrmFundInfoQry dialog;
    // A cancelled dialog answers 0 with a null packet; the list takes only -1 as a cancel.
    return ShowQueryConditionForm(&dialog, Unused, Rows, PageKind) == 1 ? 0 : -1;
}

// FormCreate comes before everything that touches the models and grids. The cast in the title loop
// is needed because the two models have different static types, and a braced list must have a
// single element type.
TfmFundInfoFrame::TfmFundInfoFrame(QWidget* parent) : TfmBaseMgntTemplateFrame(parent)
{
    setObjectName(QStringLiteral("fmFundInfoFrame"));
    SetCaption(QStringLiteral("基金信息"));
    // Called from this constructor and not from the base's, because a virtual call made while the
    // base is being constructed would reach the base's InitTemplate and InitControls, not the ones
    // below.
    FormCreate();
    // The list shows its figures and ids as the review page does: the total assets as money.
    dsInfo->SetShowByKind(true);
    // The titles stand before the rows are first read, so the columns fit the captions.
    for (TKwDataSetModel* model : {static_cast<TKwDataSetModel*>(dsInfo), dsChkInfo})
        for (auto it = ListTitles().cbegin(); it != ListTitles().cend(); ++it)
            model->SetFieldTitle(it.key(), it.value());
    // A fund's billions of assets and its name show whole, not cut at the template's widths.
    KeepColumnsFitted(dbgridEhInfo);
    KeepColumnsFitted(dbgrdhCheck);
}

void TfmFundInfoFrame::InitTemplate()
{
    // The base goes first, so that the names set below replace whatever it sets.
    TfmBaseMgntTemplateFrame::InitTemplate();
    QueryName = QStringLiteral("ChkFundInfo");
    TableName = QStringLiteral("TFUNDINFO");
    SetFormFunctions(ShowFundInfoQuery, ShowFundInfoEdit);
}

void TfmFundInfoFrame::InitControls()
{
    // The fund's number alone identifies a row, which is why the edit dialog lets it be typed only
    // when adding.
    AddKeyField(QStringLiteral("l_fund_id"));
}

void TfmFundInfoFrame::EndBusy()
{
    TfmBaseMgntTemplateFrame::EndBusy();
    // Each model must stand beside its own grid, since column numbers found in the one are applied
    // to the other.
    const std::pair<TKwDataSetModel*, QTableView*> lists[] = {{dsInfo, dbgridEhInfo}, {dsChkInfo, dbgrdhCheck}};
    for (const auto& [model, grid] : lists) {
        TKwDataSet* ds = model->DataSet();
        // A dataset that is not open, such as that of an unused review page, is passed over.
        if (!ds->Active())
            continue;
        // The field's index serves as the column's index, so the model must keep one column per
        // field in the dataset's order. A field named VC_FUND_CODE is looked up as vc_fund_code,
        // found and left alone; one without a caption is hidden. Nothing is shown again here, so a
        // column hidden elsewhere stays hidden.
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (!ListTitles().contains(ds->Fields(i).FieldName().toLower()))
                grid->setColumnHidden(i, true);
    }
}

TfrmFundInfo::TfrmFundInfo(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmFundInfo"));
    SetCaption(QStringLiteral("基金信息"));
    resize(960, 600);
    // pgMain has no value before this call, which sets it through a reference parameter.
    TTabSheet* page = AddSinglePage(this, QStringLiteral("基金信息"), "tsFundInfo", pgMain);
    fmFundInfo = new TfmFundInfoFrame(this);
    EmbedFormInTab(fmFundInfo, page);
    auto* f5 = new QAction(this);
    f5->setObjectName(QStringLiteral("actF5"));
    f5->setShortcut(Qt::Key_F5);
    // F5 works while the focus is in this form or one of its children. The action must also be
    // added to the form, or its shortcut would not be active.
    f5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(f5);
    // Goes through the button, so the key and a mouse click take the same path.
    connect(f5, &QAction::triggered, this, [this] { fmFundInfo->btnRefresh->click(); });
}

void TfrmFundInfo::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and must not reload the list. The flag is set before the load starts, so a show
    // event arriving during the load cannot begin a second one.
    if (opened_ || event->spontaneous())
        return;
    opened_ = true;
    fmFundInfo->RefreshKeepPosition();
}

}  // namespace basedata
