/*
 * Runs two query dialogs that share one base. The base constructor lays out the number box, dates
 * and pickers; a descendant adds or hides its own rows and then calls FinishCreate, which
 * refreshes the pickers and wires the dates and the OK button. RunCheckDialog copies mode,
 * combinations and history flag into the dialog before it shows, and copies the last two back only
 * after OK. Inside the dialog the choice is held as units: FormShow turns CombiList into units and
 * btnOkClick turns the units into CombiList again.
 */
#include "orders/posttrade/deals/checkqrydlgs.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/posttrade/deals/bulkinstrqrydlg.h"

#include <QApplication>
#include <QFormLayout>
#include <QIntValidator>
#include <QPushButton>

namespace orders {

namespace {

void AddPicker(QFormLayout* Form, TBaseControl* Picker, const char* Name, const char* Caption, const char* Key)
{
    Picker->setObjectName(QLatin1String(Name));
    Picker->SetCaption(QString::fromUtf8(Caption));
    Picker->SetMultiSelect(true);
    Picker->setMinimumHeight(24);
    // An empty Key sets no help keyword. The unit picker is added that way; its choice leaves the
    // dialog through CombiList instead.
    if (*Key)
        SetHelpKeyword(Picker, QString::fromUtf8(Key));
    Form->addRow(Picker);
}

}  // namespace

TfrmCheckQryDlg::TfrmCheckQryDlg(QWidget* Parent, const char* Name, const char* NumberLabel, const char* NumberKey,
                                 const char* FundKey, const char* CodeKey)
    : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QLatin1String(Name));
    form_ = new QFormLayout(pnlCtl);
    edtExeNo = new TKwEdit(pnlCtl);
    edtExeNo->setObjectName(QStringLiteral("edtExeNo"));
    // The accepted range is 1 to 1000000000. The box is the validator's parent and deletes it.
    edtExeNo->setValidator(new QIntValidator(1, 1000000000, edtExeNo));
    SetHelpKeyword(edtExeNo, QString::fromLatin1(NumberKey));
    form_->addRow(QString::fromUtf8(NumberLabel), edtExeNo);
    // The end date stands where the hidden status picker's row would leave the start date.
    kwdtpDateFrom = AddTickedDatePicker(pnlCtl, form_, "kwdtpDateFrom", QStringLiteral("a.l_date|>="),
                                        QStringLiteral("执行日期:"));
    kwdtpDateTo = AddTickedDatePicker(pnlCtl, form_, "kwdtpDateTo", QStringLiteral("a.l_date|<="), QStringLiteral("到:"));
    bcfund = new TBcFund(pnlCtl);
    bcfund->RightLimit = TRightLimit::rlQuery;
    AddPicker(form_, bcfund, "bcfund", "账    户", FundKey);
    bcAsset = new TBcAsset(pnlCtl);
    bcAsset->RightLimit = TRightLimit::rlQuery;
    AddPicker(form_, bcAsset, "bcAsset", "单    元", "");
    BcStockCode = new TBcStockCode(pnlCtl);
    BcStockCode->setObjectName(QStringLiteral("BcStockCode"));
    BcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    BcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    BcStockCode->SetSearchBtnVisible(false);
    BcStockCode->SetAllowEmpty(true);
    SetHelpKeyword(BcStockCode, QString::fromLatin1(CodeKey));
    form_->addRow(BcStockCode);
}

// Called from the descendants' constructors once their pickers exist: the loop below reaches only
// the children pnlCtl has at that moment, so a picker added later would not be refreshed.
void TfrmCheckQryDlg::FinishCreate()
{
    FormCreate();
    pnlCtlPlus->hide();
    for (TBaseControl* p : pnlCtl->findChildren<TBaseControl*>())
        p->RefreshItems();
    const QDate today = GetSystemDateTime().date();
    // Both dates are preset to the system date but left unticked.
    for (TKwDateTimePicker* d : {kwdtpDateFrom, kwdtpDateTo}) {
        d->setDate(today);
        d->SetChecked(false);
    }
    LinkQueryDates(this, kwdtpDateFrom, kwdtpDateTo, [this] { return DateRangeRefusal(); });
    // Drops whatever FormCreate may have tied from the button to this dialog; otherwise such a
    // handler would run beside the one connected next.
    disconnect(btnOk, nullptr, this, nullptr);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

void TfrmCheckQryDlg::FormShow()
{
    TfrmBaseMgntQryTemplate::FormShow();
    // Comes after the template's FormShow so that nothing done there overwrites the units. An
    // empty list leaves the picker as it is.
    if (!CombiList.isEmpty())
        bcAsset->SetValue(UnitsOfCombiList(CombiList));
}

// Reads funds and dates at the moment of the call, so the lambda given to LinkQueryDates judges
// the current choice, not the one at construction.
QString TfrmCheckQryDlg::DateRangeRefusal()
{
    return QueryDateRangeRefusal(bcfund->GetValue(), kwdtpDateFrom, kwdtpDateTo);
}

// Both members are written whatever the template's handler decides; that does no harm to the
// caller, since RunCheckDialog reads them only on an answer of 1.
void TfrmCheckQryDlg::btnOkClick()
{
    CombiList = CombiListOfUnits(bcAsset->GetValue());
    TfrmBaseMgntQryTemplate::btnOkClick();
    HistoryFlag = QueryDatesInHistory(bcfund->GetValue(), kwdtpDateFrom, kwdtpDateTo);
}

TfrmBulkEntrustQryDlg::TfrmBulkEntrustQryDlg(QWidget* Parent)
    : TfrmCheckQryDlg(Parent, "frmBulkEntrustQryDlg", "委托序号:", "a.l_entrust_serial_no", "a.l_fund_id|>",
                      "a.vc_inter_code")
{
    BcStockCode->SetMarketLimit(QStringLiteral("1,2"));
    bcInvestType = new TBcDictionary(pnlCtl);
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    bcInvestType->CustomValue()->SetInclude(QStringLiteral("1,2,3,4"));
    AddPicker(form_, bcInvestType, "bcInvestType", "投资类型", "a.c_invest_type|>");
    bcStockHolder = new TBcStockHolder(pnlCtl);
    AddPicker(form_, bcStockHolder, "bcStockHolder", "股东代码", "");
    bcMarketNo = new TBcMarket(pnlCtl);
    bcMarketNo->CustomValue()->SetInclude(QStringLiteral("1,2"));
    AddPicker(form_, bcMarketNo, "bcMarketNo", "交易市场", "a.c_market_no|>");
    bcDealStatus = new TBcDictionary(pnlCtl);
    bcDealStatus->DictionaryNo = QStringLiteral("40311");
    AddPicker(form_, bcDealStatus, "bcDealStatus", "执行状态", "a.c_deal_status|>");
    // These two pickers are hidden with their rows but still exist, so FinishCreate refreshes them
    // too. The casts give the list one element type.
    for (QWidget* hidden : {static_cast<QWidget*>(bcStockHolder), static_cast<QWidget*>(bcDealStatus)})
        form_->setRowVisible(hidden, false);
    // The types of the code box: the bond, fund and other classes of both exchanges, and 8, 9.
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral(" select distinct c_stock_type    from tstocktype a   where a.c_asset_class in ('2', '3', "
                                "'4')     and a.c_market_no in ('1', '2') "));
    q.Open();
    QString types;
    // Each type brings its own trailing comma, so the fixed tail can follow directly: rows 5 and 6
    // give "5,6,8,9", and no rows give "8,9".
    for (q.First(); !q.Eof(); q.Next())
        types += q.Fields(0).AsString().trimmed() + QLatin1Char(',');
    BcStockCode->StockTypeLimit()->SetInclude(types + QStringLiteral("8,9"));
    BcStockCode->Clear();
    FinishCreate();
    // The row stays only if the parameter reads exactly "1". The picker itself remains on the
    // form.
    if (GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("1"))
        form_->setRowVisible(bcInvestType, false);
    // Hooked up after FinishCreate, so refreshing the fund picker there cannot reach bcfundChange.
    bcfund->OnChange = [this](QObject*) { bcfundChange(); };
}

void TfrmBulkEntrustQryDlg::FormShow()
{
    SetCaption(QStringLiteral("查询"));
    TfrmCheckQryDlg::FormShow();
}

void TfrmBulkEntrustQryDlg::bcfundChange()
{
    // With no fund chosen the unit picker keeps the FundIds it was last given.
    if (bcfund->GetValue().isEmpty())
        return;
    bcAsset->FundIds = bcfund->GetValue();
    bcAsset->RefreshItems();
}

TfrmFixedIncomeQryDlg::TfrmFixedIncomeQryDlg(QWidget* Parent)
    : TfrmCheckQryDlg(Parent, "frmFixedIncomeQryDlg", "指令序号:", "a.l_daily_instruction_no", "d.l_fund_id",
                      "b.vc_inter_code")
{
    FinishCreate();
    // The validation's bool is left untouched, so this hook only follows the funds and does not
    // influence the outcome.
    bcfund->OnValidate = [this](QObject*, bool&) { bcfundValidate(); };
}

void TfrmFixedIncomeQryDlg::bcfundValidate()
{
    // Read before the refresh and put back after it, so the choice does not depend on what
    // RefreshItems leaves selected. Unlike bcfundChange, an empty fund value is passed on as well.
    const QString units = bcAsset->GetValue();
    bcAsset->FundIds = bcfund->GetValue();
    bcAsset->RefreshItems();
    bcAsset->SetValue(units);
}

// ModeText is filled in after construction, so the choice of alias has to wait until here; the
// constructor has already set "d.l_fund_id".
void TfrmFixedIncomeQryDlg::FormShow()
{
    // The review list names its fund by the review record's alias.
    if (ModeText == QLatin1String("2"))
        SetHelpKeyword(bcfund, QStringLiteral("a.l_fund_id"));
    SetCaption(QStringLiteral("上交所固定收益成交查询"));
    lblTitle->setText(QStringLiteral("上交所固定收益成交查询"));
    lblTitleDetail->setText(QStringLiteral("设置上交所固定收益成交查询明细"));
    TfrmCheckQryDlg::FormShow();
}

namespace {

int RunCheckDialog(TfrmCheckQryDlg& Dialog, TConditionPacket& Conditions, int PageKind, const QString& Mode,
                   bool& HistoryFlag, QString& CombiList)
{
    // These must be set before the form is shown: FormShow reads CombiList, and in the
    // fixed-income dialog ModeText too.
    Dialog.ModeText = Mode;
    Dialog.CombiList = CombiList;
    Dialog.HistoryFlag = HistoryFlag;
    // A null packet is replaced by one without rows, so the form is handed a packet in either
    // case.
    TConditionPacket packet = Conditions ? Conditions : TConditionPacket(TConditionRows{});
    if (ShowQueryConditionForm(&Dialog, QString(), packet, PageKind) != 1) {
        Conditions.reset();
        return -1;
    }
    Conditions = packet;
    CombiList = Dialog.CombiList;
    HistoryFlag = Dialog.HistoryFlag;
    return 1;
}

}  // namespace

int ShowBulkEntrustQueryDialog(TConditionPacket& Conditions, int PageKind, const QString& Mode, bool& HistoryFlag,
                               QString& CombiList)
{
    TfrmBulkEntrustQryDlg dialog(qApp->activeWindow());
    dialog.SetCaption(QStringLiteral("查询"));
    dialog.lblTitleDetail->setText(QStringLiteral("设置记录的详细查询条件"));
    return RunCheckDialog(dialog, Conditions, PageKind, Mode, HistoryFlag, CombiList);
}

// CombiList comes before Mode here, while the bulk function takes Mode third. Both are strings, so
// two variables passed in the wrong order still compile.
int ShowFixedIncomeQueryDialog(TConditionPacket& Conditions, int PageKind, QString& CombiList, const QString& Mode,
                               bool& HistoryFlag)
{
    TfrmFixedIncomeQryDlg dialog(qApp->activeWindow());
    return RunCheckDialog(dialog, Conditions, PageKind, Mode, HistoryFlag, CombiList);
}

}  // namespace orders
