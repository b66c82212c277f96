/*
 * Builds a tabbed desk for confirming bond distribution deals, reviewing them and listing the
 * finished ones with totals and a printable ticket. The host picks the visible tabs from a menu
 * right and a system parameter, then creates each tab's content when that tab is first entered,
 * and hides the frames of the other tabs. The summary's query flows from a dialog's condition
 * rows, or from a default condition for the current tables, through the template's refresh into
 * EndBusy, which counts, sums and arranges columns. Dates travel as yyyymmdd integers, and each
 * dialog compares them with the day it stored when shown.
 */
#include "otc/primary/primarymarketconfirmmgnt.h"

#include "bank/frame/dealgrid.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "instructions/engine/instrshare.h"
#include "orders/posttrade/frmbankparamsetting.h"
#include "otc/primary/primaryconfirmrules.h"
#include "otc/primary/primarymarketconfirm.h"
#include "framework/data/common/refnames.h"

#include <QAction>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace otc {

namespace {

// Splits a yyyymmdd number by division and remainder: 20240510 gives 2024, then 202405 % 100 = 5,
// then 20240510 % 100 = 10. A value such as 0 gives an invalid QDate.
QDate IntDate(int V)
{
    return QDate(V / 10000, V / 100 % 100, V % 100);
}

// The two dates tick together.
void TieTicks(TKwDateTimePicker* A, TKwDateTimePicker* B)
{
    // The loop wires both directions. The handler runs on a date change, not on a tick, and copies
    // the tick of the changed picker to the other one, leaving the other's date alone. The
    // receiving picker is the context object, so the connection ends when it is destroyed.
    for (auto [from, to] : {std::pair{A, B}, std::pair{B, A}})
        QObject::connect(from, &QDateTimeEdit::dateChanged, to, [from, to] { to->SetChecked(from->Checked()); });
}

// The key holds a column and a comparison parted by a bar, the same form the date pickers and list
// pickers in both dialogs use. The edit owns its validator, so both go together.
TKwEdit* NumberEdit(QWidget* Parent, const char* Name, const char* Key)
{
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setValidator(new QIntValidator(1, 999999999, e));
    SetHelpKeyword(e, QString::fromLatin1(Key));
    return e;
}

}  // namespace

// Returns the text of the first rule broken. With today 20240510: an end of 20240511 is in the
// future; an end of 20240510 with a begin of 20240509 mixes today with history; an end of 20240509
// with a begin of 20240510 is reversed. Both dates equal to today pass, as does any ordered range
// that ends before today.
QString PrimaryQueryDateRefusal(int Begin, int End, int Today)
{
    // The texts are compared character by character. That matches date order because yyyymmdd
    // values have the same length with the year first; numbers of unequal length would not sort
    // this way.
    const QString b = QString::number(Begin), e = QString::number(End), t = QString::number(Today);
    if (e > t)
        return QStringLiteral("结束时间不能大于系统时间");
    if (e == t && b != t)
        return QStringLiteral("当前和历史不能同时查询");
    if (e < t && b > e)
        return QStringLiteral("开始时间不能大于结束时间");
    return QString();
}

// ----- the frame's advanced query -----

TfrmPrimaryMarketQry::TfrmPrimaryMarketQry(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmPrimaryMarketQry"));
    SetCaption(QStringLiteral("分销确认高级查询"));
    lblTitle->setText(QStringLiteral("分销确认高级查询"));
    lblTitleDetail->setText(QStringLiteral("设置分销确认查询明细"));
    auto* form = new QFormLayout(pnlCtl);
    edtInstructionNo = NumberEdit(pnlCtl, "edtInstructionNo", "a.l_daily_instruction_no|=");
    form->addRow(QStringLiteral("指令序号:"), edtInstructionNo);
    dtpBegin = AddTickedDatePicker(pnlCtl, form, "dtpBegin", QStringLiteral("a.l_date|>="), QStringLiteral("指令日期:"));
    dtpEnd = AddTickedDatePicker(pnlCtl, form, "dtpEnd", QStringLiteral("a.l_date|<="), QStringLiteral("到:"));
    const auto picker = [&](TBaseControl* p, const char* Name, const char* Caption, const char* Key) {
        p->setObjectName(QLatin1String(Name));
        p->SetCaption(QString::fromUtf8(Caption));
        p->SetMultiSelect(true);
        p->setMinimumHeight(24);
        SetHelpKeyword(p, QString::fromLatin1(Key));
        form->addRow(p);
    };
    bcFund = new TBcFund(pnlCtl);
    bcFund->MarketLimit = QStringLiteral("5");
    picker(bcFund, "bcFund", "账 户", "a.l_fund_id|>");
    bcAsset = new TBcAsset(pnlCtl);
    bcAsset->MarketLimit = QStringLiteral("5");
    picker(bcAsset, "bcAsset", "单 元", "a.l_asset_id|>");
    bcStockType = new TBcStockType(pnlCtl);
    bcStockType->MarketNo = QStringLiteral("6");
    picker(bcStockType, "bcStockType", "证券类别", "a.c_stock_type|>");
    // In this account mode the unit picker is hidden but still exists, so the fund's change
    // handler below can go on using it.
    if (GetCompanyAccountMode() == 1)
        bcAsset->hide();
    TieTicks(dtpBegin, dtpEnd);
    FormCreate();
    pnlCtlPlus->hide();
    // The fund choice narrows the unit list. FundIds has to be set before RefreshItems, or the
    // list would be rebuilt for the previous funds.
    bcFund->OnChange = [this](QObject*) {
        bcAsset->FundIds = bcFund->GetValue();
        bcAsset->RefreshItems();
    };
    // Drops whatever connections the OK button has to this dialog by now, so a click runs OkClick
    // alone. With a template handler still attached, a click could go ahead without the date
    // check. Connections to other receivers stay.
    disconnect(btnOk, nullptr, this, nullptr);
    connect(btnOk, &QPushButton::clicked, this, [this] { OkClick(); });
}

// Today is taken once per showing, and OkClick checks against that value even if midnight passes
// while the dialog is open. Both pickers start on today without a tick, so dates left alone pass
// the check.
void TfrmPrimaryMarketQry::FormShow()
{
    Today = DateTimeToIntDate(GetSystemDateTime());
    for (TKwDateTimePicker* d : {dtpBegin, dtpEnd}) {
        d->setDate(IntDate(Today));
        d->SetChecked(false);
    }
    TfrmBaseMgntQryTemplate::FormShow();
    edtInstructionNo->setFocus();
}

void TfrmPrimaryMarketQry::OkClick()
{
    // The picker dates are checked whether or not they are ticked.
    const QString refusal = PrimaryQueryDateRefusal(DateTimeToIntDate(dtpBegin->date()), DateTimeToIntDate(dtpEnd->date()),
                                                    Today);
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        // A refusal also closes the dialog as cancelled, unlike the summary's dialog, which stays
        // open for another try.
        reject();
        return;
    }
    TfrmBaseMgntQryTemplate::btnOkClick();
}

// Returns 1 on OK and -1 otherwise. The dialog is handed a local packet, and the caller's is
// assigned after the result is known. A cancel resets the caller's packet, so a caller must not
// count on its earlier conditions after -1.
int ShowPrimaryMarketQry(TConditionPacket& Conditions, int PageKind)
{
    TfrmPrimaryMarketQry dialog;
    TConditionPacket packet = Conditions;
    if (ShowQueryConditionForm(&dialog, QString(), packet, PageKind) != 1) {
        Conditions.reset();
        return -1;
    }
    Conditions = packet;
    return 1;
}

// ----- the summary's query -----

TfrmPrimaryMarketConfirmSunQry::TfrmPrimaryMarketConfirmSunQry(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmPrimaryMarketConfirmSunQry"));
    SetCaption(QStringLiteral("查询"));
    lblTitle->setText(QStringLiteral("债券分销确认汇总查询"));
    lblTitleDetail->setText(QStringLiteral("设置债券分销确认汇总查询明细"));
    auto* form = new QFormLayout(pnlCtl);
    dtpBegin = AddTickedDatePicker(pnlCtl, form, "dtpBegin", QStringLiteral("L_CONFIRM_DATE|>="),
                                   QStringLiteral("确认日期:"));
    dtpEnd = AddTickedDatePicker(pnlCtl, form, "dtpEnd", QStringLiteral("L_CONFIRM_DATE|<="), QStringLiteral("到:"));
    edtInstructionNo = NumberEdit(pnlCtl, "edtInstructionNo", "L_DAILY_INSTRUCTION_NO|=");
    form->addRow(QStringLiteral("指令序号:"), edtInstructionNo);
    const auto picker = [&](TBaseControl* p, const char* Name, const char* Caption, const char* Key) {
        p->setObjectName(QLatin1String(Name));
        p->SetCaption(QString::fromUtf8(Caption));
        p->SetMultiSelect(true);
        p->setMinimumHeight(24);
        SetHelpKeyword(p, QString::fromLatin1(Key));
        form->addRow(p);
    };
    bcFund = new TBcFund(pnlCtl);
    bcFund->MarketLimit = QStringLiteral("5");
    picker(bcFund, "bcFund", "账    户", "l_fund_id|>");
    bcAsset = new TBcAsset(pnlCtl);
    bcAsset->MarketLimit = QStringLiteral("5");
    picker(bcAsset, "bcAsset", "单    元", "l_asset_id|>");
    bcStockType = new TBcStockType(pnlCtl);
    bcStockType->MarketNo = QStringLiteral("5");
    picker(bcStockType, "bcStockType", "证券类别", "C_STOCK_TYPE|>");
    FormCreate();
    pnlCtlPlus->hide();
    bcFund->OnChange = [this](QObject*) {
        bcAsset->FundIds = bcFund->GetValue();
        bcAsset->RefreshItems();
    };
    // As in the other dialog, OkClick has to be the dialog's sole handler for this button, because
    // it sets history_ before the template goes on.
    disconnect(btnOk, nullptr, this, nullptr);
    connect(btnOk, &QPushButton::clicked, this, [this] { OkClick(); });
}

void TfrmPrimaryMarketConfirmSunQry::FormShow()
{
    Today = DateTimeToIntDate(GetSystemDateTime());
    for (TKwDateTimePicker* d : {dtpBegin, dtpEnd}) {
        d->setDate(IntDate(Today));
        d->SetChecked(false);
    }
    TfrmBaseMgntQryTemplate::FormShow();
}

void TfrmPrimaryMarketConfirmSunQry::OkClick()
{
    const int begin = DateTimeToIntDate(dtpBegin->date()), end = DateTimeToIntDate(dtpEnd->date());
    // Current and past records sit in different tables, so one query cannot span both. With today
    // 20240510 and a ticked begin of 20240501, an unticked end or an end of 20240510 is refused,
    // while a ticked end of 20240509 passes as a history query. The dialog stays open after a
    // refusal.
    if (dtpBegin->Checked() && begin < Today && (!dtpEnd->Checked() || end >= Today)) {
        ShowMessageBox(QStringLiteral("当天记录不能和历史记录同时查询"), QStringLiteral("提示"));
        return;
    }
    // Must be set before the template's handler runs, since BuildConditions picks the table names
    // by this flag.
    history_ = dtpBegin->Checked() && begin < Today;
    TfrmBaseMgntQryTemplate::btnOkClick();
}

// Adds three rows to the template's own: the instruction table, the stock table and the operator.
// The base call comes first so these rows follow the ones it builds. Both table names switch
// together on history_, so instructions and stock data come from the same period.
void TfrmPrimaryMarketConfirmSunQry::BuildConditions()
{
    TfrmBaseMgntQryTemplate::BuildConditions();
    // The tables and the operator the named query takes.
    QString op;
    GetOperatorNo(op);
    const auto add = [this](const char* Name, const QString& Value) {
        cdsCondition.push_back(
            TConditionRow{QString::fromLatin1(Name), QStringLiteral("="), Value, QString::fromLatin1(Name), Value});
    };
    add("STABLENAMEINSTRUCTION", history_ ? QStringLiteral("THISINSTRUCTION") : QStringLiteral("TINSTRUCTION"));
    add("STABLENAMESTOCK", history_ ? QStringLiteral("THISSTOCKINFO") : QStringLiteral("TSTOCKINFO"));
    add("Operator", op.trimmed());
}

// Has the signature SetFormFunctions takes in InitTemplate. Its success value is 0, where
// ShowPrimaryMarketQry returns 1, so the two results cannot be tested alike. A cancel resets the
// caller's packet.
int ShowConfirmSummaryQuery(const QString&, TConditionPacket& Rows, int PageKind)
{
    TfrmPrimaryMarketConfirmSunQry dialog;
    TConditionPacket packet = Rows;
    if (ShowQueryConditionForm(&dialog, QString(), packet, PageKind) != 1) {
        Rows.reset();
        return -1;
    }
    Rows = packet;
    return 0;
}

// ----- the summary -----

namespace {

// The summary's columns in its order (the template's grid takes them after each open).
constexpr uint8_t kS = kwfield::ftString;
// An entry's index is the grid position EndBusy moves that column to: L_CONFIRM_DATE is 0 and
// EN_BALANCE is 9. Names must be in upper case, because EndBusy looks them up by the upper-cased
// field name. Query fields not listed are hidden but stay readable, as btnPrint1Click needs for
// L_DATE and L_FIRST_SETTLE_DATE.
const TDataGridColumn kSummaryColumns[] = {
    {"L_CONFIRM_DATE", kS, 0, "成交确认日期"},
    {"L_CONFIRM_NO", kS, 0, "成交确认序号"},
    {"L_DAILY_INSTRUCTION_NO", kS, 0, "指令序号"},
    {"L_FUND_ID", kS, 0, "账户"},
    {"L_ASSET_ID", kS, 0, "单元"},
    {"VC_REPORT_CODE", kS, 0, "债券代码"},
    {"VC_STOCK_NAME", kS, 0, "债券名称"},
    {"EN_PRICE", kS, 0, "成交价格"},
    {"EN_AMOUNT", kS, 0, "成交数量"},
    {"EN_BALANCE", kS, 0, "成交金额"},
    {"C_ENTRUST_DIRECTION", kS, 0, "委托方向"},
    {"C_STOCK_TYPE", kS, 0, "证券类别"},
    {"C_SETTLE_TYPE", kS, 0, "结算方式"},
    {"EN_FEE", kS, 0, "手续费"},
    {"EN_FEE_RATIO", kS, 0, "手续费率(%)"},
    {"C_INVEST_TYPE", kS, 0, "投资类型"},
    {"C_FEE_DEAL_TYPE", kS, 0, "手续费处理方式"},
    {"L_RIVAL_ID", kS, 0, "交易对手"},
    {"L_DIRECT_OPERATOR", kS, 0, "指令下达人"},
    {"L_OPERATOR_NO", kS, 0, "交易员"},
    {"L_BUSIN_FLAG", kS, 0, "业务类型"},
    {"VC_SUMMARY", kS, 0, "指令备注"},
};

// Turns a stored value into what the grid shows. The order of tests matters: dates come first
// because both blank and "0" mean no date there, then blanks leave early so that the lookups and
// number formats below do not turn them into codes or zeros. Fields without a rule come back
// untrimmed.
QString SummaryCellText(const QString& F, const QString& V)
{
    const QString v = V.trimmed();
    if (IsField(F, "L_DATE") || IsField(F, "L_CONFIRM_DATE")) {
        if (v.isEmpty() || v == QLatin1String("0"))
            return QString();
        // 20240510 is shown as 2024-05-10; text that is no real date, such as 20241340, is shown
        // as stored.
        const QDate d = QDate::fromString(v, QStringLiteral("yyyyMMdd"));
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : V;
    }
    if (v.isEmpty())
        return QString();
    if (IsField(F, "L_FUND_ID"))
        return FundName(v, TNameFallback::Empty);
    if (IsField(F, "L_ASSET_ID")) {
        return AssetName(v, TNameFallback::Code);
    }
    if (IsField(F, "L_DIRECT_OPERATOR") || IsField(F, "L_OPERATOR_NO") || IsField(F, "L_DISPENSE_OPERATOR"))
        return OperatorName(v, TNameFallback::Code);
    if (IsField(F, "L_RIVAL_ID"))
        return bank::RivalCaption(v);
    if (IsField(F, "C_INVEST_TYPE"))
        return DictionaryName(40351, v, TNameFallback::Code);
    if (IsField(F, "C_FEE_DEAL_TYPE"))
        return DictionaryName(60117, v, TNameFallback::Code);
    if (IsField(F, "C_SETTLE_TYPE")) {
        static const char* names[] = {"见款付券", "见券付款", "券款对付", "纯券过户"};
        const int i = v.toInt();
        // Codes count from 1 and the array from 0, so "3" picks names[2]. Text that is not a
        // number converts to 0, falls outside the range and is shown as stored.
        return i >= 1 && i <= 4 ? QString::fromUtf8(names[i - 1]) : V;
    }
    if (IsField(F, "C_ENTRUST_DIRECTION")) {
        if (v == QLatin1String("J"))
            return QStringLiteral("承销买入");
        if (v == QLatin1String("K"))
            return QStringLiteral("分销买入");
        if (v == QLatin1String("L"))
            return QStringLiteral("分销卖出");
        return V;
    }
    if (IsField(F, "L_BUSIN_FLAG")) {
        // The flag's name as the business-flag table keeps it; nothing for one it lacks.
        TMemStoreRef<IBusinFlag> flags("BusinFlag");
        QString name;
        // Without the flag table the name stays empty and the cell is blank.
        if (flags.get())
            flags->GetBusinFlagName(v.toInt(), name);
        return name.trimmed();
    }
    if (IsField(F, "EN_BALANCE") || IsField(F, "EN_AMOUNT"))
        return bank::GroupedNumber(V.toDouble(), 2);
    if (IsField(F, "EN_PRICE"))
        return bank::GroupedNumber(V.toDouble(), 4);
    if (IsField(F, "EN_FEE_RATIO"))
        return bank::GroupedNumber(V.toDouble() * 100, 4);
    if (IsField(F, "EN_FEE"))
        return bank::GroupedNumber(std::abs(V.toDouble()), 2);
    return V;
}

}  // namespace

TfmPrimaryMarketConfirmSummary::TfmPrimaryMarketConfirmSummary(QWidget* Parent) : TfmBaseMgntTemplateFrame(Parent)
{
    setObjectName(QStringLiteral("fmPrimaryMarketConfirmSummary"));
    SetCaption(QStringLiteral("交易信息汇总"));
    FormCreate();
    // The formatting hangs on the grid's source. EndBusy and btnPrint1Click read queryInfo
    // instead, so they work on stored values and not on grouped or translated text.
    dsInfo->Text = [](int, const QString& Field, const QString& Value) { return SummaryCellText(Field.toUpper(), Value); };
    dbgrdhCheck->hide();
    btnPrint1 = new TKwButton(QStringLiteral("打印交易单"), pnlBtn);
    btnPrint1->setObjectName(QStringLiteral("btnPrint1"));
    btnSet = new TKwButton(QStringLiteral("参数定制"), pnlBtn);
    btnSet->setObjectName(QStringLiteral("btnSet"));
    if (auto* bar = qobject_cast<QHBoxLayout*>(pnlBtn->layout())) {
        // Both buttons go in at position 0, so the one inserted last, btnPrint1, ends up leftmost
        // with btnSet beside it.
        bar->insertWidget(0, btnSet);
        bar->insertWidget(0, btnPrint1);
    }
    connect(btnPrint1, &QPushButton::clicked, this, [this] { btnPrint1Click(); });
    connect(btnSet, &QPushButton::clicked, this, [this] {
        orders::TfrmBankParamSetting dialog(this, QStringLiteral("5"));
        dialog.exec();
    });
    // The footer: "合计：" with the count, the balance and the fee.
    pnlFooter->show();
    txtPageInfoCount->hide();
    lblCount = new QLabel(pnlFooter);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblBalance = new QLabel(pnlFooter);
    lblBalance->setObjectName(QStringLiteral("lblBalance"));
    lblFee = new QLabel(pnlFooter);
    lblFee->setObjectName(QStringLiteral("lblFee"));
    if (auto* row = qobject_cast<QHBoxLayout*>(pnlFooter->layout())) {
        row->setContentsMargins(2, 5, 2, 2);
        row->addWidget(lblCount);
        row->addWidget(lblBalance);
        row->addWidget(lblFee);
        row->addStretch();
    }
    // The template's button refreshes this summary's own way.
    disconnect(btnRefresh, nullptr, nullptr, nullptr);
    // The host's F5 clicks this button too, so both ways of refreshing pass through
    // SummaryRefresh.
    connect(btnRefresh, &QPushButton::clicked, this, [this] { SummaryRefresh(); });
}

// The base call comes first so that the values set here are the ones that remain.
// ShowConfirmSummaryQuery becomes the dialog behind the template's query, and Advanced starts off
// so that the first refresh uses the default condition.
void TfmPrimaryMarketConfirmSummary::InitTemplate()
{
    TfmBaseMgntTemplateFrame::InitTemplate();
    QueryName = QStringLiteral("CWsummary");
    TableName = QStringLiteral("TOUTCONFIRM");
    SetFormFunctions(ShowConfirmSummaryQuery, nullptr);
    Advanced = false;
}

bool TfmPrimaryMarketConfirmSummary::AskConditions(QString& Condition)
{
    // When the template reports no condition, nothing here changes, so an earlier Advanced state
    // stays in force.
    if (!TfmBaseMgntTemplateFrame::AskConditions(Condition))
        return false;
    // The table names arrive as quoted values, and in SQL a quoted name is a string, not a table.
    // 'THISSTOCKINFO' becomes THISSTOCKINFO; other quoted values, such as the operator, keep their
    // quotes. A new table name in BuildConditions must be added to this list.
    for (const char* t : {"TSTOCKINFO", "THISSTOCKINFO", "TINSTRUCTION", "THISINSTRUCTION"})
        Condition.replace(QLatin1Char('\'') + QLatin1String(t) + QLatin1Char('\''), QLatin1String(t));
    const QString upper = Condition.toUpper();
    // The history switch is read back from the condition text, so it follows the table names the
    // dialog chose.
    queryInfo->SetQueryHis(upper.contains(QLatin1String("THISINSTRUCTION")) ||
                           upper.contains(QLatin1String("THISSTOCKINFO")));
    Advanced = true;
    return true;
}

// Until the user has confirmed a query dialog, each refresh rebuilds the default condition: the
// current operator on the current tables, with history off. Once Advanced is set, the block is
// skipped and the user's condition is left for the refresh to reuse.
void TfmPrimaryMarketConfirmSummary::SummaryRefresh()
{
    if (!Advanced) {
        QString op;
        GetOperatorNo(op);
        queryInfo->SetQueryHis(false);
        // The three name and value pairs are parted by the control character with code 1. The
        // table names go in without quotes, the form AskConditions also produces.
        OfficialCondition = QStringLiteral("Operator = '") + op.trimmed() + QStringLiteral("'") + QChar(1) +
                            QStringLiteral("STABLENAMESTOCK = tstockinfo") + QChar(1) +
                            QStringLiteral("STABLENAMEINSTRUCTION=tinstruction");
        queryInfo->SetQueryName(QueryName);
    }
    RefreshKeepPosition();
}

// Runs the template's own step, then works out the totals afresh, so they describe the rows now
// loaded. If the query is not active, the footer shows zeros. Two rows with balances 100 and 250
// give a count of 2 and a sum of 350.
void TfmPrimaryMarketConfirmSummary::EndBusy()
{
    TfmBaseMgntTemplateFrame::EndBusy();
    Totals = {};
    if (queryInfo->Active()) {
        Totals.Count = queryInfo->RecordCount();
        TKwField* balance = queryInfo->FindField(QStringLiteral("EN_BALANCE"));
        TKwField* fee = queryInfo->FindField(QStringLiteral("EN_FEE"));
        for (int r = 0; r < Totals.Count; ++r) {
            // A field missing from the result leaves its sum at 0, and blank or unreadable text
            // counts as 0.
            if (balance)
                Totals.Balance += queryInfo->TextAt(r, balance->Index()).toDouble();
            if (fee)
                Totals.Fee += queryInfo->TextAt(r, fee->Index()).toDouble();
        }
        QHash<QString, int> order;
        for (int i = 0; i < int(std::size(kSummaryColumns)); ++i)
            order.insert(QString::fromLatin1(kSummaryColumns[i].field), i);
        QHeaderView* header = dbgridEhInfo->horizontalHeader();
        for (int i = 0; i < queryInfo->FieldCount(); ++i) {
            const QString name = queryInfo->Fields(i).FieldName().toUpper();
            const auto it = order.constFind(name);
            dbgridEhInfo->setColumnHidden(i, it == order.constEnd());
            if (it != order.constEnd()) {
                dsInfo->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(kSummaryColumns[*it].title));
                // moveSection takes visual positions, while i is the logical index, which stays
                // the same when columns move. The current place therefore has to be looked up
                // before each move.
                header->moveSection(header->visualIndex(i), *it);
            }
        }
    }
    lblCount->setText(QStringLiteral("合计：") + QString::number(Totals.Count) + QStringLiteral("笔"));
    lblBalance->setText(QStringLiteral("成交金额：") + bank::GroupedNumber(Totals.Balance, 2));
    lblFee->setText(QStringLiteral("手续费：") + bank::GroupedNumber(Totals.Fee, 2));
}

void TfmPrimaryMarketConfirmSummary::showEvent(QShowEvent* Event)
{
    TfmBaseMgntTemplateFrame::showEvent(Event);
    for (TKwButton* b : {btnAdd, btnUpdate, btnDelete, btnFreeze, btnUnFreeze, btnCheck, btnSelectFiled, btnClose})
        b->hide();
    // A spontaneous event comes from the window system, for instance when a minimized window is
    // restored, and must not query. The first show from the program loads the data; later ones
    // keep the rows until a refresh is asked for.
    if (opened_ || Event->spontaneous())
        return;
    // Set before the refresh, so that another show event arriving meanwhile does not start a
    // second one.
    opened_ = true;
    SummaryRefresh();
}

// Gathers one row into a ticket and hands it to PrintPrimaryTicket, with the fund and confirmation
// number passed separately. An inactive or empty query ends in a message.
void TfmPrimaryMarketConfirmSummary::btnPrint1Click()
{
    if (!queryInfo->Active() || queryInfo->IsEmpty()) {
        ShowMessageBox(QStringLiteral("请选中要生成交易单的记录!"), QStringLiteral("提示"));
        return;
    }
    const QModelIndex current = dbgridEhInfo->currentIndex();
    // With no current cell the first row is printed. The grid's row number is used directly as the
    // record number, so the grid must show records in the query's order.
    const int row = current.isValid() ? current.row() : 0;
    // Gives the trimmed text of a field, or an empty string if the query lacks it; the number
    // conversions below then yield 0.
    const auto f = [&](const char* Name) {
        TKwField* field = queryInfo->FindField(QLatin1String(Name));
        return field ? queryInfo->TextAt(row, field->Index()).trimmed() : QString();
    };
    TPrimaryTicket t;
    t.Date = f("L_DATE").toInt();
    t.ReportCode = f("VC_REPORT_CODE");
    t.StockName = f("VC_STOCK_NAME");
    TKwDataSet q;
    // The request has to be synchronous, because the result is read straight after Open.
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select vc_stock_fullname from tstockinfo where vc_report_code = :code"));
    q.ParamByName(QStringLiteral("code")).Value = t.ReportCode;
    q.Open();
    // When no stock matches the code, the full name stays empty and the ticket is still printed.
    t.StockFullName = q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
    t.RivalName = bank::RivalCaption(f("L_RIVAL_ID"));
    t.Balance = f("EN_BALANCE").toDouble();
    t.Price = f("EN_PRICE").toDouble();
    t.Amount = f("EN_AMOUNT").toDouble();
    t.SettleDate = f("L_FIRST_SETTLE_DATE").toInt();
    const QString settle = f("C_SETTLE_TYPE");
    t.SettleTypeText = settle.isEmpty() ? QString() : DictionaryName(40334, settle, TNameFallback::Code);
    t.Memo = f("VC_SUMMARY");
    t.Direction = f("C_ENTRUST_DIRECTION");
    PrintPrimaryTicket(this, t, f("L_FUND_ID"), f("L_CONFIRM_NO"));
}

// ----- the host -----

TfmPrimaryMarketConfirmMgnt::TfmPrimaryMarketConfirmMgnt(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("fmPrimaryMarketConfirmMgnt"));
    SetCaption(QStringLiteral("债券一级市场确认业务"));
    auto* col = new QVBoxLayout(Client());
    col->setContentsMargins(0, 0, 0, 0);
    pgcMain = new TPageControl(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tsPrimaryConfirm = pgcMain->AddPage(QStringLiteral("一级市场确认"), QStringLiteral("tsPrimaryConfirm"));
    tsCheck = pgcMain->AddPage(QStringLiteral("一级市场确认复核[2]"), QStringLiteral("tsCheck"));
    tsQuery = pgcMain->AddPage(QStringLiteral("交易信息汇总"), QStringLiteral("tsQuery"));
    col->addWidget(pgcMain, 1);
    const bool confirmRight = HasCachedMenuRight(QStringLiteral("1634"), QStringLiteral("2"));
    // Reviews of distribution deals wait on this page, so it shows while they are made.
    const bool reviewed = GetSysParameterText(60037, QString()).contains(QLatin1Char('D'));
    // The review tab needs both the right and the parameter. Without the right, both work tabs are
    // hidden; the summary tab is not restricted here, so the loop below finds at least one visible
    // tab.
    pgcMain->setTabVisible(pgcMain->indexOf(tsCheck), confirmRight && reviewed);
    pgcMain->setTabVisible(pgcMain->indexOf(tsPrimaryConfirm), confirmRight);
    for (int i = 0; i < pgcMain->count(); ++i)
        if (pgcMain->isTabVisible(i)) {
            // Blocks currentChanged while the starting tab is chosen. The handler is connected
            // further down, so the starting tab's content is first made from showEvent.
            const QSignalBlocker quiet(pgcMain);
            pgcMain->setCurrentIndex(i);
            break;
        }
    connect(pgcMain, &QTabWidget::currentChanged, this, [this] { pgcMainChange(); });
    const auto action = [this](const char* Name, const QKeySequence& Key) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(Name));
        a->setShortcut(Key);
        // The shortcut works while the focus is in this form or one of its children, so other open
        // forms can use the same keys. It also needs the action to be added to the form, which
        // addAction does.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    actPrimaryMarketConfirm = action("actPrimaryMarketConfirm", QKeySequence(Qt::ALT | Qt::Key_1));
    actCheck = action("actCheck", QKeySequence(Qt::ALT | Qt::Key_2));
    actRefresh = action("actRefresh", QKeySequence(Qt::Key_F5));
    connect(actPrimaryMarketConfirm, &QAction::triggered, this, [this] {
        // A tab hidden for lack of rights must not be reachable by its shortcut. Switching the tab
        // fires currentChanged, and pgcMainChange does the rest.
        if (pgcMain->isTabVisible(pgcMain->indexOf(tsPrimaryConfirm)))
            pgcMain->SetActivePage(tsPrimaryConfirm);
    });
    connect(actCheck, &QAction::triggered, this, [this] {
        if (pgcMain->isTabVisible(pgcMain->indexOf(tsCheck)))
            pgcMain->SetActivePage(tsCheck);
    });
    connect(actRefresh, &QAction::triggered, this, [this] {
        TTabSheet* page = pgcMain->ActivePage();
        // The frame pointers are null until their tab has been entered, hence the check beside
        // each page test.
        if (page == tsPrimaryConfirm && FConfirm)
            FConfirm->RefreshInstructions();
        else if (page == tsCheck && FCheck)
            FCheck->RefreshInstructions();
        else if (page == tsQuery && FSummary)
            FSummary->btnRefresh->click();
    });
}

// The frames are deleted here, while the host and its tabs still exist. Qt takes a deleted child
// off its parent, so the parent does not delete it again, and deleting a null pointer for a tab
// that was not entered does nothing.
TfmPrimaryMarketConfirmMgnt::~TfmPrimaryMarketConfirmMgnt()
{
    delete FConfirm;
    delete FCheck;
    delete FSummary;
}

void TfmPrimaryMarketConfirmMgnt::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Fills the active tab when the program shows the form. Tab changes made before that are
    // ignored by the isVisible test in pgcMainChange.
    if (!e->spontaneous())
        pgcMainChange();
}

void TfmPrimaryMarketConfirmMgnt::pgcMainChange()
{
    if (!isVisible())
        return;
    TTabSheet* page = pgcMain->ActivePage();
    if (!page || !pgcMain->isTabVisible(pgcMain->indexOf(page)))
        return;
    if (page == tsPrimaryConfirm || page == tsCheck) {
        // A reference to the member pointer, so the frame created below is stored in FConfirm or
        // FCheck itself and found again on the next visit. Both tabs use the same class and differ
        // in the "1" or "2" it is given.
        TfmPrimaryMarketConfirm*& frame = page == tsPrimaryConfirm ? FConfirm : FCheck;
        if (!frame) {
            frame = new TfmPrimaryMarketConfirm(page, page == tsPrimaryConfirm ? QStringLiteral("1") : QStringLiteral("2"));
            instructions::EmbedFormInSheet(frame, page);
        }
        frame->show();
        // Instructions are reloaded on every entry to these tabs, whereas the summary loads itself
        // on its first show and then waits for a refresh.
        frame->RefreshInstructions();
    } else if (page == tsQuery) {
        if (!FSummary) {
            FSummary = new TfmPrimaryMarketConfirmSummary(page);
            instructions::EmbedFormInSheet(FSummary, page);
        }
        FSummary->show();
    }
    // Each frame was created on its own tab page, so any whose parent is not the active page is
    // hidden. Frames not made yet are null and skipped.
    for (QWidget* w : std::initializer_list<QWidget*>{FConfirm, FCheck, FSummary})
        if (w && w->parentWidget() != page)
            w->hide();
}

}  // namespace otc
