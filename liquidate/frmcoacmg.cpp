/*
 * Lists corporate action rows in a grid, turns their stored codes into readable text, deletes a
 * row through svc_corpaction, and builds the dialog that collects query conditions. The grid's
 * text hook sends cells to CoacCellText, which takes fixed captions from Captions and other names
 * from memory stores, dictionaries and lookups; the stock name is instead derived from the row's
 * stock code. The constructor sets the default condition and the text hook, and the first real
 * show then loads the rows. The query and edit dialogs are handed to the base frame as functions,
 * so their signatures must fit SetFormFunctions.
 */
#include "liquidate/frmcoacmg.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/liquidateinterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/templates/templatepublic.h"
#include "liquidate/frmcoacinfoedit.h"
#include "liquidate/liquidatecalls.h"
#include "framework/data/common/refnames.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QShowEvent>
#include <QTableView>

namespace liquidate {

namespace {

// Returns the code-to-caption table of a field, or an empty table when the field has none. The
// lookup is case-sensitive and the keys are upper case, so the caller must upper-case the field
// first, as CoacCellText does.
const QHash<QString, QString>& Captions(const QString& Field)
{
    // The query dialog repeats these codes in its own pick lists with partly different wording,
    // such as 433, so a new code has to be added in both places.
    static const QHash<QString, QHash<QString, QString>> captions{
        {QStringLiteral("VC_BUSINESS_TYPE"),
         {{"431", "红利"},
          {"432", "红股"},
          {"433", "配股/配债"},
          {"434", "股份拆细"},
          {"435", "股份合并"},
          {"436", "兑息"},
          {"437", "兑付"},
          {"440", "公司拆分"},
          {"441", "公司合并(要约收购)"}}},
        {QStringLiteral("C_MANVOL_FLAG"), {{"0", "强制类业务"}, {"1", "非强制类业务"}, {"2", "选择类业务"}}},
        {QStringLiteral("C_DEFAULT_CHOSEN"), {{"0", "默认选择"}, {"1", "可选选择"}}},
        {QStringLiteral("C_VALID_FLAG"), {{"0", "无效"}, {"1", "有效"}}},
        {QStringLiteral("C_DEAL_FLAG"), {{"0", "未处理"}, {"1", "正处理"}, {"2", "已处理"}}},
        {QStringLiteral("C_SOURCE_FLAG"), {{"0", "路透DSS"}, {"1", "手工录入"}, {"2", "自动到期兑付"}, {"3", "彭博数据"}}},
        {QStringLiteral("C_STATUS_FLAG"), {{"0", "无变动"}, {"1", "新加入"}, {"2", "新失效"}, {"3", "有更新"}}},
    };
    // Static because the function returns a reference; a local empty table would be gone by the
    // time the caller reads it.
    static const QHash<QString, QString> none;
    const auto it = captions.constFind(Field);
    return it == captions.constEnd() ? none : *it;
}

// Gives null when the stock store is not available, so each caller tests the result and falls back
// to the raw value.
const RStockinfo* Stock(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    return stocks.get() ? stocks->GetStock(InterCode) : nullptr;
}

// Each control of the condition dialog and its condition.
void Key(QWidget* Control, const char* Name, const char* Keyword)
{
    Control->setObjectName(QLatin1String(Name));
    // The keyword ties the control to its condition as column, bar, operator: "l_deal_date|>="
    // makes the picker the lower bound of the deal date.
    SetHelpKeyword(Control, QString::fromLatin1(Keyword));
}

// Builds a drop-down whose entries are written as code, bar, caption and adds it to the form as
// one row. Parent owns the new control.
TKwComboBox* PickList(QWidget* Parent, QFormLayout* Form, const char* Name, const char* Keyword, const QString& Caption,
                      const QStringList& Items)
{
    auto* c = new TKwComboBox(Parent);
    Key(c, Name, Keyword);
    // The blank first entry lets the user leave this condition without a value.
    c->addItem(QString());
    c->addItems(Items);
    Form->addRow(Caption, c);
    return c;
}

}  // namespace

// Picks the display rule by the field's name and the first match wins: date suffix, number prefix,
// fixed captions, then single fields. A field that matches nothing gets its value back untrimmed.
QString CoacCellText(const QString& Field, const QString& Value)
{
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    if (v.isEmpty())
        return QString();
    try {
        // A stored 0 means no date and shows as a blank cell instead of being formatted.
        if (f.endsWith(u"_DATE"))
            return v == u"0" ? QString() : FormatIntDateText(v);
        // The mask groups thousands and keeps up to eight decimals without trailing zeros: 1234.50
        // shows as 1,234.5 and 0 as 0.
        if (f.startsWith(u"EN_"))
            return FormatFloatMask(v.toDouble(), u"#,0.########");
        // A code missing from the field's table gives an empty cell, not the code: C_DEAL_FLAG 1
        // shows its caption, while 9 shows nothing.
        if (const QHash<QString, QString>& c = Captions(f); !c.isEmpty())
            return c.value(v);
        if (f == u"C_MARKET_NO") {
            return MarketName(v, TNameFallback::Code);
        }
        if (f == u"VC_INTER_CODE" || f == u"VC_SCRIP_CODE") {
            // The cell shows the report code decoded from GBK; an unknown stock keeps its internal
            // code.
            const RStockinfo* s = Stock(v);
            return s ? GbkDecode(s->ReportCode) : v;
        }
        if (f == u"VC_CURRENCY") {
            QString name;
            TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
            if (currencies.get())
                currencies->GetCurrencyName(v, name);
            // The name stays empty when the store is absent or finds nothing, and the currency
            // code is shown then.
            return name.isEmpty() ? v : name;
        }
        if (f == u"C_EXECUTE_FLAG") {
            // Asks for the empty fallback, where market and operator ask for the code. The query
            // dialog's picker uses the same dictionary number, so the two must change together.
            return DictionaryName(60039, v, TNameFallback::Empty);
        }
        if (f == u"L_OPERATOR_NO")
            return OperatorName(v, TNameFallback::Code);
    } catch (const std::exception&) {
        // A failed lookup costs only the caption: the cell falls back to the trimmed raw value and
        // the exception does not reach the grid.
        return v;
    }
    return Value;
}

TFrmCoacMg::TFrmCoacMg(QWidget* parent) : TfmBaseMgntTemplateFrame(parent)
{
    setObjectName(QStringLiteral("FrmCoacMg"));
    SetCaption(QStringLiteral("公司行为数据管理"));
    chkOnlyHold = new QCheckBox(QStringLiteral("只显示本公司有持仓记录"), pnlBtn);
    chkOnlyHold->setObjectName(QStringLiteral("chkOnlyHold"));
    // The check box goes in front of the buttons, which works only if the panel has a box layout;
    // otherwise it stays a child of the panel at no managed position.
    if (auto* bar = qobject_cast<QBoxLayout*>(pnlBtn->layout()))
        bar->insertWidget(0, chkOnlyHold);
    FormCreate();
    // The default list, kept as the official condition the refreshes use.
    OfficialCondition = QLatin1String(kDefaultCondition);
    queryInfo->SetQueryCondition(OfficialCondition);
    // Called with the row being drawn, so the stock code is read by that row number and not from
    // the query's current record.
    dsInfo->Text = [this](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        if (Field.compare(QLatin1String("VC_STOCK_NAME"), Qt::CaseInsensitive) == 0) {
            const TKwField* code = queryInfo->FindField(QStringLiteral("VC_INTER_CODE"));
            const RStockinfo* s = code ? Stock(queryInfo->ValueAt(Row, code->Index()).toString().trimmed()) : nullptr;
            // The stored name is used only when the code column is missing or the stock is
            // unknown.
            return s ? GbkDecode(s->Name) : Value;
        }
        return CoacCellText(Field, Value);
    };
    // Drops every handler connected to the click so far, so that one click runs only the handler
    // connected below. It has to come before that connect, or it would remove the new handler too.
    disconnect(btnDelete, &QPushButton::clicked, nullptr, nullptr);
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        // Errors are shown here because an exception must not leave a slot and pass into Qt's
        // event loop.
        try {
            btnDeleteClick();
        } catch (const KwError& e) {
            ShowErrorBox(e.message());
        }
    });
    connect(chkOnlyHold, &QCheckBox::clicked, this, [this] { chkOnlyHoldClick(); });
    resize(1100, 600);
}

void TFrmCoacMg::showEvent(QShowEvent* event)
{
    TfmBaseMgntTemplateFrame::showEvent(event);
    // Spontaneous shows come from the window system, for example on restoring a minimized window,
    // and must not load the list.
    if (opened_ || event->spontaneous())
        return;
    // Set before the refresh, so another show event arriving while it runs does not start a second
    // load.
    opened_ = true;
    RefreshKeepPosition();
}

void TFrmCoacMg::InitTemplate()
{
    TfmBaseMgntTemplateFrame::InitTemplate();
    QueryName = QStringLiteral("CorpActionInfo");
    TableName = QStringLiteral("TCORPACTIONINFO");
    SetFormFunctions(ShowCoacMgQry, ShowCoacInfoEdit);
}

void TFrmCoacMg::InitControls()
{
    TfmBaseMgntTemplateFrame::InitControls();
    // Together these identify a row. The version and company numbers get no title in EndBusy,
    // though the delete reads the version from the row.
    for (const char* key : {"L_CORPACTION_GROUP_NO", "L_INTERGROUP_NO", "L_MODIFY_NO", "L_COMPANY_NO"})
        AddKeyField(QString::fromLatin1(key));
}

void TFrmCoacMg::EndBusy()
{
    TfmBaseMgntTemplateFrame::EndBusy();
    static constexpr TDataGridColumn kColumns[] = {
        {.field = "L_CORPACTION_GROUP_NO", .title = "业务组编号"},
        {.field = "L_INTERGROUP_NO", .title = "组内编号"},
        {.field = "C_MARKET_NO", .title = "市场"},
        {.field = "VC_INTER_CODE", .title = "证券代码"},
        {.field = "VC_STOCK_NAME", .title = "证券名称"},
        {.field = "VC_BUSINESS_TYPE", .title = "业务类型"},
        {.field = "C_MANVOL_FLAG", .title = "选择标志"},
        {.field = "C_DEFAULT_CHOSEN", .title = "默认选择标志"},
        {.field = "L_EX_DATE", .title = "除权/兑付日期"},
        {.field = "L_DEAL_DATE", .title = "到账上市日期"},
        {.field = "EN_DIVIDEND_PRICE", .title = "每股红利金额"},
        {.field = "EN_ISSUE_PRICE", .title = "配股价格"},
        {.field = "EN_STOCK_RATE", .title = "红股配股比例"},
        {.field = "EN_SPLIT_RATE", .title = "拆分合并比例"},
        {.field = "VC_CURRENCY", .title = "红利配股币种"},
        {.field = "EN_TAX_PRICE", .title = "税收红利"},
        {.field = "EN_TAX_RATE", .title = "红利税率"},
        {.field = "EN_FACE_VALUE", .title = "拆分配股面值"},
        {.field = "VC_SCRIP_CODE", .title = "配股代码"},
        {.field = "L_SCRIPSTART_DATE", .title = "配股开始日期"},
        {.field = "L_SCRIPEND_DATE", .title = "配股结束日期"},
        {.field = "L_ANNOUNCEMENT_DATE", .title = "公告日期"},
        {.field = "L_RECORD_DATE", .title = "登记日期"},
        {.field = "C_EXECUTE_FLAG", .title = "实施标志"},
        {.field = "VC_CORPACTION_NOTES", .title = "备注信息"},
        {.field = "L_DATE", .title = "转入日期"},
        {.field = "L_LASTUPDATE_DATE", .title = "最后处理日期"},
        {.field = "L_OPERATOR_NO", .title = "操作员"},
        {.field = "C_VALID_FLAG", .title = "有效标志"},
        {.field = "C_DEAL_FLAG", .title = "处理标志"},
        {.field = "C_SOURCE_FLAG", .title = "数据来源"},
        {.field = "C_STATUS_FLAG", .title = "状态标志"},
    };
    // The titles are applied after the base class has finished its own step. Field names here must
    // match the query's columns, and their spelling also selects the display rule in CoacCellText.
    TitleColumns(dsInfo, dbgridEhInfo, kColumns);
}

void TFrmCoacMg::btnDeleteClick()
{
    // With no open query or no rows there is no current record to read, so the click does nothing.
    if (!queryInfo->Active() || queryInfo->IsEmpty())
        return;
    const QString deal = queryInfo->FieldByName(QStringLiteral("C_DEAL_FLAG")).AsString().trimmed();
    // Rows in processing (1) or processed (2) are refused before the user is asked; other values,
    // including an empty one, go on to the confirmation.
    if (deal == u"1" || deal == u"2") {
        ShowMessageBox(QStringLiteral("不能删除正处理或已处理的记录!"), QStringLiteral("提示"));
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("确认删除该记录？"), QStringLiteral("提示")))
        return;
    TSET_CORPACTIONINFO r;
    // The request carries the operation type and the three numbers that name the row; everything
    // else keeps the record's defaults.
    r.opttype = 2;
    r.l_corpaction_group_no = int(queryInfo->FieldByName(QStringLiteral("L_CORPACTION_GROUP_NO")).AsInteger());
    r.l_intergroup_no = int(queryInfo->FieldByName(QStringLiteral("L_INTERGROUP_NO")).AsInteger());
    r.l_modify_no = int(queryInfo->FieldByName(QStringLiteral("L_MODIFY_NO")).AsInteger());
    QString fail;
    // Any result but 0 is a failure with its text in fail; the list is then left as it is, and
    // only a successful delete reloads it.
    if (CallCorpAction(r, fail) != 0) {
        ShowErrorBox(fail);
        return;
    }
    ShowMessageBox(QStringLiteral("删除成功!"), QStringLiteral("提示"));
    RefreshKeepPosition();
}

void TFrmCoacMg::chkOnlyHoldClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Ticked, with login company 7, the filter reads l_sum_amount > 0.0 and l_company_no = '7'.
    // Unticked, the expression is emptied while filtering stays switched on.
    queryInfo->SetFilter(chkOnlyHold->isChecked() ? QStringLiteral("l_sum_amount > 0.0 and l_company_no = '") +
                                                        QString::number(LoginCompanyNo()) + QLatin1Char('\'')
                                                  : QString());
    queryInfo->SetFiltered(true);
    QApplication::restoreOverrideCursor();
}

// Builds the condition controls, each tagged with its column and operator, and calls FormCreate
// once they all exist.
TfrmCoacMgQry::TfrmCoacMgQry(QWidget* parent) : TfrmBaseMgntQryTemplate(parent)
{
    setObjectName(QStringLiteral("frmCoacMgQry"));
    SetCaption(QStringLiteral("公司行为数据查询"));
    lblTitle->setText(QStringLiteral("公司行为数据查询条件"));
    lblTitleDetail->clear();
    resize(480, 560);
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(16, 8, 16, 8);
    dtpBegin = AddTickedDatePicker(pnlCtl, form, "dtpBegin", QStringLiteral("l_deal_date|>="),
                                   QStringLiteral("到账上市起始日:"));
    dtpEnd = AddTickedDatePicker(pnlCtl, form, "dtpEnd", QStringLiteral("l_deal_date|<="),
                                 QStringLiteral("到账上市截止日:"));
    bcStock = new TBcStockCode(pnlCtl);
    Key(bcStock, "bcStock", "vc_inter_code|=");
    bcStock->SetCaptionCode(QStringLiteral("证券代码"));
    bcStock->SetCaptionName(QStringLiteral("证券名称"));
    form->addRow(bcStock);
    chkcboBusinessType = new Tkwcheckcombo(pnlCtl);
    Key(chkcboBusinessType, "chkcboBusinessType", "vc_business_type|IN|1");
    chkcboBusinessType->SetHaveSplitChar(1);
    // Entries are code, bar, caption; the codes must agree with those the grid translates for
    // VC_BUSINESS_TYPE.
    chkcboBusinessType->SetItems({QStringLiteral("431|红利"), QStringLiteral("432|红股"), QStringLiteral("433|配股配债"),
                                  QStringLiteral("434|股份拆细"), QStringLiteral("435|股份合并"),
                                  QStringLiteral("436|债券兑息"), QStringLiteral("437|债券兑付"),
                                  QStringLiteral("440|公司拆分"), QStringLiteral("441|公司合并(要约收购)")});
    form->addRow(QStringLiteral("业务类型"), chkcboBusinessType);
    bcMarket = new TBcMarket(pnlCtl);
    Key(bcMarket, "bcMarket", "C_MARKET_NO|>");
    bcMarket->SetCaption(QStringLiteral("交易市场"));
    bcMarket->SetMultiSelect(true);
    form->addRow(bcMarket);
    cboManvol = PickList(pnlCtl, form, "cboManvol", "C_MANVOL_FLAG|=", QStringLiteral("选择标志"),
                         {QStringLiteral("0|强制执行"), QStringLiteral("1|自发执行"), QStringLiteral("2|选择执行")});
    cboSource = PickList(pnlCtl, form, "cboSource", "C_SOURCE_FLAG|=", QStringLiteral("数据来源"),
                         {QStringLiteral("0|路透DSS"), QStringLiteral("1|手工录入"), QStringLiteral("2|自动到期兑付"),
                          QStringLiteral("3|彭博数据")});
    cboDeal = PickList(pnlCtl, form, "cboDeal", "c_deal_flag|=", QStringLiteral("处理标志"),
                       {QStringLiteral("0|未处理"), QStringLiteral("1|正处理"), QStringLiteral("2|已处理")});
    cboValid = PickList(pnlCtl, form, "cboValid", "c_valid_flag|=", QStringLiteral("有效标志"),
                        {QStringLiteral("0|无效"), QStringLiteral("1|有效")});
    cboStatus = PickList(
        pnlCtl, form, "cboStatus", "c_status_flag|=", QStringLiteral("状态标志"),
        {QStringLiteral("0|无变动"), QStringLiteral("1|新加入"), QStringLiteral("2|新失效"), QStringLiteral("3|有更新")});
    dctExecute = new TBcDictionary(pnlCtl);
    Key(dctExecute, "dctExecute", "C_EXECUTE_FLAG|>");
    dctExecute->SetCaption(QStringLiteral("实施标志"));
    dctExecute->DictionaryNo = QStringLiteral("60039");
    dctExecute->SetMultiSelect(true);
    form->addRow(dctExecute);
    FormCreate();
    const QDateTime now = ServerNow();
    // Both pickers start at the server's time but unticked, so a date is ready to use without
    // being chosen. The tick is cleared after the date is set, which keeps unticked as the final
    // state.
    for (TKwDateTimePicker* p : {dtpBegin, dtpEnd}) {
        p->setDateTime(now);
        p->SetChecked(false);
    }
}

void TfrmCoacMgQry::FormShow()
{
    TfrmBaseMgntQryTemplate::FormShow();
    // Takes the heights of both panels off the window and keeps its width: a 560 high window with
    // panels of 40 and 60 becomes 460.
    resize(width(), height() - pnlCtlPlus->height() - pnlFavorite->height());
}

// Wraps the list in a window of its own with a single tab. The window has no parent, so the caller
// takes ownership; the list is created as its child and goes with it.
TKwForm* NewCoacManageWindow()
{
    auto* host = new TKwForm();
    host->setObjectName(QStringLiteral("frmCoacManage"));
    host->SetCaption(QStringLiteral("公司行为数据管理"));
    host->resize(1100, 600);
    TPageControl* pages = nullptr;
    TTabSheet* page = AddSinglePage(host, QStringLiteral("公司行为数据管理"), "tsCoacMg", pages);
    EmbedFormInTab(new TFrmCoacMg(host), page);
    return host;
}

int ShowCoacMgQry(const QString& Unused, TConditionPacket& Rows, int PageKind)
{
    TfrmCoacMgQry dialog;
    // Maps the form's result to the convention of this function: 1 becomes 0, anything else
    // becomes -1. The dialog lives only for this call, so what the user entered has to leave
    // through Rows.
    return ShowQueryConditionForm(&dialog, Unused, Rows, PageKind) == 1 ? 0 : -1;
}

}  // namespace liquidate
