/*
 * Builds and runs an entry window for fund subscriptions (direction p) and redemptions (direction
 * q) on market 6, with a grid of current holdings below the entry. Validating the pickers
 * refreshes the fund's facts and the available cash and units, and a typed cash amount or unit
 * count fills in the other through the fund's net value. OK runs a fixed chain of entry checks,
 * daily subscription limit, fresh availability, availability check, risk trial, optional
 * confirmation and issue, and a refusal ends the chain. MessagesOn keeps tips and questions silent
 * until the first show is done, while Filling holds back holdings reloads when a grid row is
 * copied into the entry.
 */
#include "otc/openfund/openfundtradeinstr.h"

#include "otc/openfund/otccaptions.h"

#include "bank/frame/dealgrid.h"
#include "framework/data/common/refnames.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/fundchecks.h"
#include "instructions/engine/instrenable.h"
#include "instructions/engine/instrissue.h"
#include "instructions/engine/instrshare.h"
#include "instructions/engine/instrformpublic.h"
#include "instructions/shared/instrenable.h"
#include "orders/posttrade/frmbankparamsetting.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrnotice.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace otc {

namespace {

// The caption of a lock button is the lock state itself: Locked() compares it with kUnlockText, so
// a control counts as locked while its button offers to unlock. These texts must stay equal to the
// captions the buttons carry after a toggle.
const QString kLockText = QStringLiteral("锁定");
const QString kUnlockText = QStringLiteral("解锁");

// The caller passes in its own store reference, so the caller's scope decides how long the store
// stays referenced while the returned record is being read. The result is null when the store
// cannot be reached, so callers test it before use.
const RStockinfo* Stock(TMemStoreRef<IStockInfo>& Stocks, const QString& InterCode)
{
    return Stocks.get() ? Stocks->GetStock(InterCode) : nullptr;
}

QString Number(double Value, int Decimals)
{
    return bank::GroupedNumber(Value, Decimals);
}

// Grouping commas go before the conversion, so "1,234.50" gives 1234.5. Empty or unreadable text
// gives 0, which the cash and amount validators refuse as a missing entry.
double Figure(const QLineEdit* Edit)
{
    return Edit->text().remove(QLatin1Char(',')).toDouble();
}

// The holdings grid shows these of its statement's fields.
constexpr TDataGridColumn kHoldingColumns[] = {
    {.field = "l_fund_id", .title = "账户名称"},        {.field = "l_basecombi_id", .title = "单元名称"},
    {.field = "c_invest_type", .title = "投资类型"},    {.field = "c_market_no", .title = "交易市场"},
    {.field = "vc_report_code", .title = "证券代码"},   {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "l_useable_amount", .title = "可用数量"}, {.field = "l_current_amount", .title = "持仓数量"},
    {.field = "en_last_price", .title = "单元净值"},    {.field = "en_hold_value", .title = "持仓市值"},
    {.field = "c_fee_type", .title = "收费方式"},
};

}  // namespace

TOpenFundTradeInstrForm::TOpenFundTradeInstrForm(QWidget* Owner) : TKwForm(Owner)
{
    setupUi();
    // FormCreate: the section, messages off until the first show is done.
    MessagesOn = false;
    // True while the whole usable holding is being redeemed. btnAllClick toggles it, and
    // bcEntrustDirectionChange keeps the amount field disabled as long as it is set.
    RedeemAll = false;
    // CheckRisk turns 1 into a last argument of 0 for the risk trial, and any other value into 1.
    // The trial button sets 1 and the issue sets 0, each just before calling CheckRisk.
    RiskDisplay = 1;
}

TOpenFundTradeInstrForm::~TOpenFundTradeInstrForm() = default;

// Creates the controls first and connects the handlers last, so that setting captions, items and
// limits here cannot run a handler that touches a control not yet created. The helper lambdas
// capture row by reference and place into the current row; the explicit ++row between the blocks
// is what moves on.
void TOpenFundTradeInstrForm::setupUi()
{
    setObjectName(QStringLiteral("OpenFundTradeInstrForm"));
    SetCaption(QStringLiteral("申购/赎回"));
    auto* col = new QVBoxLayout(Client());
    col->setContentsMargins(4, 4, 4, 4);
    // The entry and the fund's facts scroll where the window is lower than their rows (a 768-px
    // desk) instead of squeezing them; the holdings below take the rest.
    auto* upper = new QWidget;
    upper->setObjectName(QStringLiteral("pnlUpper"));
    auto* top = new QHBoxLayout(upper);
    top->setContentsMargins(0, 0, 0, 0);

    // The entry, its lock buttons beside.
    auto* entry = new QWidget(upper);
    entry->setObjectName(QStringLiteral("pnlEntry"));
    auto* grid = new QGridLayout(entry);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Takes the member pointer by reference and fills it. The button accepts no focus, so clicking
    // it does not pull the focus away by itself; ToggleLock decides where it goes.
    const auto lock = [&](QPushButton*& b, const char* Name) {
        b = new QPushButton(kLockText, entry);
        b->setObjectName(QLatin1String(Name));
        b->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(b, row, 2);
    };
    // For controls that draw their own caption, hence the span over the label and field columns.
    // Controls without one go through labelled(), which puts a QLabel in the first column.
    const auto place = [&](QWidget* w, const char* Name) {
        w->setObjectName(QLatin1String(Name));
        grid->addWidget(w, row, 0, 1, 2);
    };
    const auto labelled = [&](QWidget* w, const char* Name, const QString& Caption) {
        auto* l = new QLabel(Caption, entry);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, 0);
        w->setObjectName(QLatin1String(Name));
        grid->addWidget(w, row, 1);
        return l;
    };
    const auto unit = [&](const QString& Text) { grid->addWidget(new QLabel(Text, entry), row, 3); };
    bcFund = new TBcFund(entry);
    bcFund->SetCaption(QStringLiteral("账    户"));
    bcFund->RightLimit = TRightLimit::rlOperate;
    // The form is tied to market 6. The same number recurs in the other pickers, the stockholder
    // lookup, the session times and the instruction line, so a change here has to be made in all
    // of them.
    bcFund->MarketLimit = QStringLiteral("6");
    place(bcFund, "bcFund");
    lock(btnLockFund, "btnLockFund");
    ++row;
    bcAsset = new TBcAsset(entry);
    bcAsset->SetCaption(QStringLiteral("单    元"));
    bcAsset->RightLimit = TRightLimit::rlOperate;
    bcAsset->MarketLimit = QStringLiteral("6");
    place(bcAsset, "bcAsset");
    lock(btnLockAsset, "btnLockAsset");
    ++row;
    bcInvestType = new TBcDictionary(entry);
    bcInvestType->SetCaption(QStringLiteral("投资类型"));
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    bcInvestType->CustomValue()->SetInclude(QStringLiteral("1,2,3,4"));
    place(bcInvestType, "bcInvestType");
    lock(btnLockInvest, "btnLockInvest");
    ++row;
    bcStockCode = new TBcStockCode(entry);
    bcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStockCode->SetSearchBtnVisible(false);
    bcStockCode->SetMarketLimit(QStringLiteral("6"));
    // The same two security types that the holdings statement selects, so a row double-clicked in
    // the grid fits what this picker accepts.
    bcStockCode->StockTypeLimit()->SetInclude(QStringLiteral("F,U"));
    place(bcStockCode, "bcStockCode");
    lock(btnLockCode, "btnLockCode");
    ++row;
    bcEntrustDirection = new TBcEntrustDirection(entry);
    bcEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    bcEntrustDirection->MarketNo = QStringLiteral("6");
    // The rest of the form compares the direction with these two letters: p subscribes with a cash
    // amount, q redeems a number of units.
    bcEntrustDirection->CustomValue()->SetInclude(QStringLiteral("p,q"));
    place(bcEntrustDirection, "bcEntrustDirection");
    lock(btnLockDirection, "btnLockDirection");
    ++row;
    edtInstrPrice = new TKwEdit(entry);
    labelled(edtInstrPrice, "edtInstrPrice", QStringLiteral("指令价格"));
    edtInstrPrice->SetNumericPrec(4);
    edtInstrPrice->DisplayFormat = QStringLiteral("#,##0.0000");
    // For display: RefreshFundDetail fills it. The number that goes to the risk trial and the
    // instruction is kept apart in InstrPrice, so it is not parsed back from formatted text.
    edtInstrPrice->setEnabled(false);
    ++row;
    edtCash = new TKwEdit(entry);
    labelled(edtCash, "edtCash", QStringLiteral("指令金额"));
    edtCash->SetCaption(QStringLiteral("指令金额"));
    edtCash->SetNumericPrec(2);
    edtCash->DisplayFormat = QStringLiteral("#,##0.00");
    edtCash->SetMax(kMaxEntryValue);
    unit(QStringLiteral("元"));
    ++row;
    edtAmount = new TKwEdit(entry);
    labelled(edtAmount, "edtAmount", QStringLiteral("指令数量"));
    edtAmount->SetCaption(QStringLiteral("指令数量"));
    edtAmount->SetNumericPrec(2);
    edtAmount->DisplayFormat = QStringLiteral("#,##0.00");
    edtAmount->SetMax(kMaxEntryValue);
    unit(QStringLiteral("份"));
    btnAll = new QPushButton(QStringLiteral("全部"), entry);
    btnAll->setObjectName(QStringLiteral("btnAll"));
    btnAll->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(btnAll, row, 2);
    ++row;
    bcDividendType = new TBcDictionary(entry);
    bcDividendType->SetCaption(QStringLiteral("分红方式"));
    bcDividendType->DictionaryNo = QStringLiteral("40356");
    place(bcDividendType, "bcDividendType");
    ++row;
    bcExceedFlag = new TBaseControl(entry);
    bcExceedFlag->SetCaption(QStringLiteral("巨额赎回"));
    // The part before the bar is the value and the part after it the caption. IssueInstruction
    // compares the value with 1 to name the choice in the confirmation and sends it as the exceed
    // flag of a redemption.
    bcExceedFlag->SetItems({QStringLiteral("1|撤销"), QStringLiteral("2|顺延")});
    place(bcExceedFlag, "bcExceedFlag");
    ++row;
    dtmpInstrDate = new TKwDateTimePicker(entry);
    dtmpInstrDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    labelled(dtmpInstrDate, "dtmpInstrDate", QStringLiteral("交 易 日:"));
    lock(btnLockInstrDate, "btnLockInstrDate");
    ++row;
    bcOperator = new TBcOperator(entry);
    bcOperator->SetCaption(QStringLiteral("交易员"));
    place(bcOperator, "bcOperator");
    lock(btnLockOperator, "btnLockOperator");
    ++row;
    mmoRemark = new TKwMemo(entry);
    // the designed 48 px, or what its scroll bars need
    mmoRemark->setFixedHeight(std::max(48, mmoRemark->minimumSizeHint().height()));
    labelled(mmoRemark, "mmoRemark", QStringLiteral("备    注:"));
    lock(btnLockRemark, "btnLockRemark");
    ++row;
    auto* buttons = new QHBoxLayout;
    const auto button = [&](QPushButton*& b, const char* Name, const QString& Text) {
        b = new QPushButton(Text, entry);
        b->setObjectName(QLatin1String(Name));
        buttons->addWidget(b);
    };
    button(btnSetParam, "btnSetParam", QStringLiteral("参数定制"));
    buttons->addStretch();
    button(btnCheckRisk, "btnCheckRisk", QStringLiteral("试算风险"));
    button(btnOK, "btnOK", QStringLiteral("确定"));
    button(btnNo, "btnNo", QStringLiteral("重置"));
    grid->addLayout(buttons, row, 0, 1, 4);
    top->addWidget(entry);

    // The fund's facts and the figures of the instruction side.
    auto* facts = new QGroupBox(QStringLiteral("基金信息"), upper);
    facts->setObjectName(QStringLiteral("grpFundInfo"));
    auto* fg = new QGridLayout(facts);
    fg->setVerticalSpacing(4);
    int frow = 0;
    // Each call fills one member and moves frow on, so the order of the calls is the order on
    // screen. figure() below shares the same counter and continues under the last fact.
    const auto fact = [&](QLineEdit*& e, const char* Name, const QString& Caption, const QString& Unit = QString()) {
        fg->addWidget(new QLabel(Caption, facts), frow, 0);
        e = new QLineEdit(facts);
        e->setObjectName(QLatin1String(Name));
        e->setReadOnly(true);
        fg->addWidget(e, frow, 1);
        if (!Unit.isEmpty())
            fg->addWidget(new QLabel(Unit, facts), frow, 2);
        ++frow;
    };
    fact(lbledtFundName, "lbledtFundName", QStringLiteral("基金名称:"));
    fact(lbledtInvestType, "lbledtInvestType", QStringLiteral("基金投资分类:"));
    fact(ledtCompany, "ledtCompany", QStringLiteral("基金管理公司:"));
    fact(lbledtRedeemDays, "lbledtRedeemDays", QStringLiteral("赎回交收天数:"));
    fact(lbledtFeeType, "lbledtFeeType", QStringLiteral("收费方式:"));
    fact(lbledtLastPrice, "lbledtLastPrice", QStringLiteral("单元净值:"), QStringLiteral("元"));
    fact(ledtSGStatus, "ledtSGStatus", QStringLiteral("申赎状态:"));
    // No caption of its own: the redemption status sits under the subscription status and shares
    // the label of the row above.
    fact(ledtSHStatus, "ledtSHStatus", QString());
    fact(ledtUplimited, "ledtUplimited", QStringLiteral("申购最高限额:"), QStringLiteral("元"));
    fact(ledtLastAmount, "ledtLastAmount", QStringLiteral("最新份额:"), QStringLiteral("亿份"));
    fact(ledtLastBanlance, "ledtLastBanlance", QStringLiteral("最新规模:"), QStringLiteral("亿元"));
    fact(ledtTAType, "ledtTAType", QStringLiteral("TA类型:"));
    fact(ledtYeildRatio, "ledtYeildRatio", QStringLiteral("年化收益率(%):"));
    fact(ledt12, "ledt12", QString());
    ledt12->setText(QStringLiteral("最近七天"));
    const auto figure = [&](TKwEdit*& e, const char* Name, const QString& Caption, const QString& Unit, int Decimals) {
        fg->addWidget(new QLabel(Caption, facts), frow, 0);
        e = new TKwEdit(facts);
        e->setObjectName(QLatin1String(Name));
        e->SetNumericPrec(Decimals);
        e->setEnabled(false);
        fg->addWidget(e, frow, 1);
        fg->addWidget(new QLabel(Unit, facts), frow, 2);
        ++frow;
    };
    figure(edtHoldAmount, "edtHoldAmount", QStringLiteral("当前数量"), QStringLiteral("份"), 3);
    figure(edtUseAmount, "edtUseAmount", QStringLiteral("可用数量"), QStringLiteral("份"), 3);
    figure(edtCurrentCash, "edtCurrentCash", QStringLiteral("当前现金"), QStringLiteral("元"), 2);
    figure(edtT0Cash, "edtT0Cash", QStringLiteral("T+0可用金额"), QStringLiteral("元"), 2);
    top->addWidget(facts, 1);
    col->addWidget(ScrollingPage(upper));

    // The holdings and their filters.
    auto* filters = new QHBoxLayout;
    auto* lbl6 = new QLabel(QStringLiteral("按F5可对界面进行刷新"), Client());
    lbl6->setObjectName(QStringLiteral("lbl6"));
    filters->addWidget(lbl6);
    filters->addStretch();
    const auto box = [&](TKwCheckBox*& b, const char* Name, const QString& Text) {
        b = new TKwCheckBox(Text, Client());
        b->setObjectName(QLatin1String(Name));
        b->setChecked(true);
        filters->addWidget(b);
    };
    box(chkLinkFund, "chkLinkFund", QStringLiteral("按账户筛选"));
    box(chkLinkCombi, "chkLinkCombi", QStringLiteral("按单元筛选"));
    box(chkLinkInvestType, "chkLinkInvestType", QStringLiteral("按投资类型筛选"));
    col->addLayout(filters);
    qryCombiStock = new TKWQuery(this);
    qryCombiStock->setObjectName(QStringLiteral("qryCombiStock"));
    // RefreshHoldEnable and LocateByKeyFields work on the rows directly after Open, so the query
    // has to be finished when Open returns.
    qryCombiStock->SetSyncReq(true);
    dsCombiStock = new TDataGridModel(qryCombiStock, this);
    // The grid shows what HoldingText makes of a field, while the query keeps the raw value. Code
    // that needs ids or numbers from a row therefore reads Raw() and not the displayed text.
    dsCombiStock->Text = [this](int, const QString& F, const QString& V) { return HoldingText(F, V); };
    auto* host = new QWidget(Client());
    dbghcombistock = MakeDataGrid(host, QStringLiteral("dbghcombistock"),
                                  {.model = dsCombiStock,
                                   .selection = QAbstractItemView::SingleSelection,
                                   .rowHeader = true,
                                   .rowHeight = 20,
                                   .fill = true});
    dbghcombistock->setSortingEnabled(true);
    InstallColumns(dbghcombistock, dsCombiStock, kHoldingColumns);
    col->addWidget(host, 1);

    // Wraps a handler so that a standard exception ends in a message box; an exception must not
    // leave a slot and pass through Qt's event loop. The handler is captured by value because the
    // returned closure outlives this function.
    const auto guarded = [](auto Handler) {
        return [Handler] {
            try {
                Handler();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        };
    };
    bcFund->OnChange = [this, guarded](QObject*) { guarded([this] { bcFundChange(); })(); };
    bcAsset->OnChange = [this, guarded](QObject*) { guarded([this] { bcAssetChange(); })(); };
    bcAsset->OnValidate = [this](QObject*, bool& Valid) { Valid = bcAssetValidate(); };
    bcInvestType->OnChange = [this, guarded](QObject*) { guarded([this] { bcInvestTypeChange(); })(); };
    // An exception during the check counts as a refusal. Without setting Valid in the catch block,
    // the flag would keep whatever value it came in with and the entry might be accepted
    // unchecked.
    bcStockCode->OnValidate = [this](QWidget*, bool& Valid) {
        try {
            Valid = bcStockCodeValidate();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            Valid = false;
        }
    };
    bcEntrustDirection->OnChange = [this, guarded](QObject*) { guarded([this] { bcEntrustDirectionChange(); })(); };
    bcEntrustDirection->OnValidate = [this](QObject*, bool& Valid) {
        try {
            Valid = bcEntrustDirectionValidate();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            Valid = false;
        }
    };
    edtCash->OnValidate = [this](QWidget*, bool& Valid) { Valid = edtCashValidate(); };
    edtAmount->OnValidate = [this](QWidget*, bool& Valid) { Valid = edtAmountValidate(); };
    connect(btnLockFund, &QPushButton::clicked, this, guarded([this] { btnLockFundClick(); }));
    connect(btnLockAsset, &QPushButton::clicked, this, guarded([this] { btnLockAssetClick(); }));
    // These locks stand alone and need nothing beyond ToggleLock. Account and unit have handlers
    // of their own because the lock of one affects the other.
    const std::pair<QPushButton*, QWidget*> locks[] = {
        {btnLockInvest, bcInvestType},     {btnLockCode, bcStockCode},    {btnLockDirection, bcEntrustDirection},
        {btnLockInstrDate, dtmpInstrDate}, {btnLockOperator, bcOperator}, {btnLockRemark, mmoRemark}};
    for (const auto& [b, control] : locks)
        connect(b, &QPushButton::clicked, this, guarded([this, b = b, c = control] { ToggleLock(c, b); }));
    connect(btnAll, &QPushButton::clicked, this, guarded([this] { btnAllClick(); }));
    connect(btnNo, &QPushButton::clicked, this, guarded([this] { btnNoClick(); }));
    connect(btnSetParam, &QPushButton::clicked, this, guarded([this] { btnSetParamClick(); }));
    // Connected without the wrapper because btnOKClick catches its own exceptions and reports them
    // through ShowTip.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCheckRisk, &QPushButton::clicked, this, guarded([this] { btnCheckRiskClick(); }));
    // clicked comes from the user or from click(), not from setChecked, so setting the boxes in
    // code does not reload the holdings.
    for (TKwCheckBox* b : {chkLinkFund, chkLinkCombi, chkLinkInvestType})
        connect(b, &QAbstractButton::clicked, this, guarded([this] { RefreshAfterFilter(); }));
    connect(dbghcombistock, &QAbstractItemView::doubleClicked, this, guarded([this] { dbghcombistockDblClick(); }));
}

void TOpenFundTradeInstrForm::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They must not run FormShow again, as it would put the entry back to its defaults.
    if (shown_ || e->spontaneous())
        return;
    // Set before FormShow runs, so a show event that arrives while it is busy, or after it has
    // failed, does not start it a second time.
    shown_ = true;
    try {
        FormShow();
    } catch (const std::exception& x) {
        // FormShow switches messages on in its last line, which an exception skips. Without this
        // line ShowTip would stay silent and AskQuestion would go on answering yes for as long as
        // the form lives.
        MessagesOn = true;
        ShowMessageBox(QString::fromUtf8(x.what()), QStringLiteral("提示"));
    }
}

// The order matters. The visibility of the invest type comes first because later steps ask for it,
// the defaults come before the kept locks that overwrite them, and the holdings are loaded last,
// once, with the final selection. MessagesOn is false throughout, which keeps the change handlers
// from loading the holdings at every step.
void TOpenFundTradeInstrForm::FormShow()
{
    // The invest type by parameter 40301; without it the grid has no invest-type column.
    const bool investType = GetSysParameterText(40301, QStringLiteral("0")) == QLatin1String("1");
    // Other methods ask isHidden(), which reflects this explicit choice. isVisible() would also be
    // false while a parent is not yet shown, and so could not tell whether the parameter is on.
    bcInvestType->setVisible(investType);
    btnLockInvest->setVisible(investType);
    chkLinkInvestType->setVisible(investType);
    // The pickers' first entries, and the account's units.
    if (!bcInvestType->isHidden()) {
        bcInvestType->RefreshItems();
        bcInvestType->SetItemIndex(0);
    }
    bcFund->RefreshItems();
    bcFund->SetItemIndex(0);
    // Fills the unit picker for the chosen account, which the unit check below relies on. The
    // reload of the holdings inside is held back by MessagesOn.
    bcFundChange();
    bcEntrustDirection->RefreshItems();
    bcEntrustDirection->SetItemIndex(0);
    // Brings the fields in line with the first direction: which of cash and amount can be typed,
    // and whether the dividend or the large-redemption choice is shown.
    bcEntrustDirectionChange();
    bcOperator->RefreshItems();
    bcOperator->SetItemIndex(0);
    // Fills the trader picker for the unit. An empty unit is skipped because bcAssetValidate
    // reports it with a plain message box, which would appear even while messages are off.
    if (!bcAsset->GetValue().isEmpty())
        bcAssetValidate();
    // The instruction date starts today.
    if (dtmpInstrDate->isEnabled())
        dtmpInstrDate->setDateTime(GetSystemDateTime());
    // Has to follow the defaults above, which would otherwise overwrite the kept values, and
    // precede the holdings load, whose filters use the restored account, unit and invest type.
    RestoreLocks();
    // The focus to the security once there is an account and a unit.
    if (!bcFund->Items().isEmpty() && !bcAsset->Items().isEmpty() && bcStockCode->isEnabled())
        bcStockCode->SetFocus();
    // The holdings and their availability; messages from here on.
    RefreshHoldStock();
    RefreshHoldEnable();
    MessagesOn = true;
}

// The second call rewrites cells in the rows that the first one loads, so they cannot change
// places.
void TOpenFundTradeInstrForm::RefreshAll()
{
    RefreshHoldStock();
    RefreshHoldEnable();
}

// Builds the statement and its bind values side by side: each placeholder appended to the text
// gets its entry in Binds in the same branch. A new filter must add both, or the two no longer
// match.
QString TOpenFundTradeInstrForm::HoldingSql(TSqlBinds& Binds) const
{
    // l_current_amount is selected twice, once under the name l_useable_amount, so that the grid
    // has a usable figure before RefreshHoldEnable overwrites it. The (+) join keeps holdings that
    // have no investment fund record, and matching l_date ties each holding to the security data
    // of its own day.
    QString sql = QStringLiteral(
        "select a.l_fund_id, a.l_basecombi_id, a.vc_inter_code, a.l_current_amount l_useable_amount, b.c_market_no, "
        "b.vc_report_code, b.vc_ric_code, b.vc_bloomberg_code, b.vc_cusip_code, b.vc_sedol_code, "
        "b.vc_international_code, b.vc_stock_name, a.l_current_amount, b.en_last_price, "
        "a.l_current_amount*b.en_last_price en_hold_value, a.c_invest_type, c.c_fee_type, c.c_fund_invest_type, "
        "c.c_issue_type, c.l_redeem_days "
        "from tunitstock a, tstockinfo b, tinvestfundinfo c, tasset d, tcombi e "
        "where b.c_stock_type in ('F','U') and a.c_market_no in ('6', '8') and b.l_date = a.l_date "
        "and a.vc_inter_code = b.vc_inter_code and a.vc_inter_code = c.vc_inter_code(+) "
        "and a.l_basecombi_id = e.l_combi_id and e.l_asset_id = d.l_asset_id and a.l_current_amount > 0");
    QStringList permitted;
    {
        TMemStoreRef<IAsset> assets("Asset");
        if (assets.get()) {
            QStringList items;
            assets->FillAssets(items, QString(), QStringLiteral("1"), QStringLiteral("1"), QString(), QString());
            // An item starts with the unit's number before the first bar. Passing it through toInt
            // means that only integers reach the joined text: "12|A" and "15|B" give "in (
            // 12,15)".
            for (const QString& item : items)
                permitted << QString::number(item.section(QLatin1Char('|'), 0, 0).trimmed().toInt());
        }
    }
    const QString allowed = permitted.join(QLatin1Char(','));
    if (!allowed.trimmed().isEmpty())
        sql += QStringLiteral(" and d.l_asset_id in ( ") + allowed + QLatin1Char(')');
    // The caller's container may hold values from an earlier statement; they would not match the
    // placeholders added below.
    Binds.clear();
    if (chkLinkFund->isChecked() && !bcFund->GetValue().isEmpty()) {
        sql += QStringLiteral(" and a.l_fund_id = :fund");
        Binds.append({QStringLiteral("fund"), bcFund->GetValue().toInt()});
    }
    // The picker holds a unit id while the holdings are keyed by its base combination, so the
    // value is converted through BaseCombi() and not bound directly.
    if (chkLinkCombi->isChecked() && !bcAsset->GetValue().isEmpty()) {
        sql += QStringLiteral(" and a.l_basecombi_id = :combi");
        Binds.append({QStringLiteral("combi"), BaseCombi()});
    }
    // A hidden picker does not filter, even if it holds a value: with the invest type switched off
    // by parameter, the user could neither see nor change the restriction.
    if (chkLinkInvestType->isChecked() && !bcInvestType->isHidden() && !bcInvestType->GetValue().isEmpty()) {
        sql += QStringLiteral(" and a.c_invest_type = :invest");
        Binds.append({QStringLiteral("invest"), bcInvestType->GetValue()});
    }
    return sql;
}

// Reloads the grid with the current filters and returns to the row that was selected before, if it
// is still there. The availability columns hold plain statement figures afterwards, which is why
// callers follow up with RefreshHoldEnable.
void TOpenFundTradeInstrForm::RefreshHoldStock()
{
    TKeyFields kept;
    // The key has to be read before Close, after which the rows are gone. On the first load the
    // query is not active, kept stays empty and no row is searched for.
    if (qryCombiStock->Active())
        GetKeyFieldValues(*qryCombiStock, QStringLiteral("L_BASECOMBI_ID;vc_inter_code"), kept);
    qryCombiStock->Close();
    TSqlBinds values;
    const QString sql = HoldingSql(values);
    SetBoundSql(*qryCombiStock, sql, values);
    // The logged text carries the placeholders and not the bound values.
    WriteDebugLog(QStringLiteral("[RefreshHoldStock]刷新持仓数据：") + sql);
    qryCombiStock->Open();
    ShowColumn(dbghcombistock, QStringLiteral("c_invest_type"), !bcInvestType->isHidden());
    if (!kept.empty())
        LocateByKeyFields(*qryCombiStock, kept);
}

// Asks the availability service once for each row and overwrites the usable and held amounts, so
// the cost grows with the number of holdings. A row whose query fails keeps the figures of the
// statement.
void TOpenFundTradeInstrForm::RefreshHoldEnable()
{
    if (!qryCombiStock->Active() || qryCombiStock->IsEmpty())
        return;
    TKeyFields kept;
    GetKeyFieldValues(*qryCombiStock, QStringLiteral("l_fund_id;l_basecombi_id;vc_inter_code"), kept);
    // The field positions are looked up once here, because the loop below reads by row and column
    // number.
    const int code = qryCombiStock->FieldByName(QStringLiteral("vc_inter_code")).Index();
    const int combi = qryCombiStock->FieldByName(QStringLiteral("l_basecombi_id")).Index();
    const int invest = qryCombiStock->FieldByName(QStringLiteral("c_invest_type")).Index();
    const int usable = qryCombiStock->FieldByName(QStringLiteral("l_useable_amount")).Index();
    const int held = qryCombiStock->FieldByName(QStringLiteral("l_current_amount")).Index();
    // Rows after the first without a security keep what was read.
    bool stopped = false;
    qryCombiStock->ModifyRows([&](int Row, TKwRowTexts& Texts) {
        const QString interCode = qryCombiStock->TextAt(Row, code);
        if (stopped || interCode.isEmpty()) {
            stopped = true;
            return;
        }
        orders::QIN_AMOUNT_NEW in;
        in.c_entrust_direction = QStringLiteral("p");
        in.l_basecombi_id = qryCombiStock->TextAt(Row, combi).toInt();
        in.vc_inter_code = interCode;
        in.c_invest_type = qryCombiStock->TextAt(Row, invest);
        std::unique_ptr<orders::QOUT_AMOUNT_NEW> out;
        // Success alone is not enough: the answer object must also exist before it is read.
        if (instructions::QueryInstrEnableAmount(in, out, QStringLiteral("0"), 0, -1, -1) && out) {
            Texts.Set(usable, out->l_t0_amount);
            Texts.Set(held, out->l_hold_amount);
        }
    });
    LocateByKeyFields(*qryCombiStock, kept);
}

// Turns raw field values into display text, such as names for ids and fixed decimals for figures.
// Fields not handled here return nullopt, which tells the grid that there is no special text for
// them.
std::optional<QString> TOpenFundTradeInstrForm::HoldingText(const QString& Field, const QString& Value) const
{
    const QString f = Field.toUpper();
    const bool rows = qryCombiStock->Active() && !qryCombiStock->IsEmpty();
    // An id of -1 stands for a mixed line and has no name to look up. For the invest type further
    // down, the mixed marker is 0.
    if (IsField(f, "L_FUND_ID"))
        return Value.trimmed() == QLatin1String("-1") ? QStringLiteral("混合") : FundName(Value.toInt());
    // The field holds a base combination, while names belong to units, so the number goes through
    // AssetOfCombi first.
    if (IsField(f, "L_BASECOMBI_ID"))
        return Value.trimmed() == QLatin1String("-1") ? QStringLiteral("混合") : AssetName(AssetOfCombi(Value.toInt()));
    if (IsField(f, "C_INVEST_TYPE"))
        return Value.trimmed() == QLatin1String("0") ? QStringLiteral("混合")
                                                     : DictionaryName(40351, Value, TNameFallback::Empty);
    if (IsField(f, "C_FEE_TYPE"))
        return rows ? FeeTypeCaption(Value, true) : QString();
    if (IsField(f, "C_MARKET_NO")) {
        if (!rows)
            return QString();
        return MarketName(Value, TNameFallback::Code);
    }
    if (IsField(f, "L_USEABLE_AMOUNT") || IsField(f, "L_CURRENT_AMOUNT") || IsField(f, "EN_HOLD_VALUE"))
        return Number(Value.toDouble(), 2);
    if (IsField(f, "EN_LAST_PRICE"))
        return Number(Value.toDouble(), 4);
    return std::nullopt;
}

// Copies a holding into the entry as a redemption of its usable amount. The order follows the
// dependencies: the account refills the units, the unit check refills the traders, the security
// check needs the account, and the direction decides whether the amount can be edited. The first
// check that fails ends the copying and leaves the later fields as they were.
void TOpenFundTradeInstrForm::dbghcombistockDblClick()
{
    if (!qryCombiStock->Active() || qryCombiStock->IsEmpty())
        return;
    if (bcFund->GetValue().isEmpty())
        ShowTip(QStringLiteral("无法定位选择的") + GetAccountCaption() + QStringLiteral("！"));
    else if (bcAsset->GetValue().isEmpty())
        ShowTip(QStringLiteral("无法定位选择的单元。"));
    // A double click without a valid current cell falls back to the first row, which exists
    // because an empty query has already returned.
    const int row = dbghcombistock->currentIndex().isValid() ? dbghcombistock->currentIndex().row() : 0;
    const auto raw = [&](const char* F) { return dsCombiStock->Raw(row, QLatin1String(F)); };
    // raw() reads from the grid on every call. Without this flag, changing the account or unit
    // would reload the holdings midway, and the remaining fields could come from a different row
    // or from none.
    Filling = true;
    // Clears the flag on every way out, including the early returns and exceptions. A flag left
    // set would stop the account and unit pickers from ever reloading the holdings again.
    struct TFillingOff {
        bool& flag;
        ~TFillingOff() { flag = false; }
    } off{Filling};
    bcFund->SetValue(QString::number(raw("l_fund_id").toInt()));
    bcFundChange();
    if (!bcFund->Validate())
        return;
    bcAsset->SetValue(QString::number(AssetOfCombi(raw("l_basecombi_id").toInt())));
    if (!bcAsset->Validate())
        return;
    if (!bcInvestType->isHidden())
        bcInvestType->SetValue(raw("c_invest_type"));
    bcStockCode->SetInterCode(raw("vc_inter_code"));
    if (!bcStockCode->Validate())
        return;
    bcEntrustDirection->SetValue(QStringLiteral("q"));
    bcEntrustDirectionChange();
    // Only the amount is written here; the matching cash is worked out when edtAmountValidate
    // runs.
    edtAmount->SetAsFloat(raw("l_useable_amount").toDouble());
}

// The base combination of the selected unit, under which holdings, availability and instructions
// are kept. An empty picker is converted to 0 first.
int TOpenFundTradeInstrForm::BaseCombi() const
{
    return CombiOfAsset(bcAsset->GetValue().toInt());
}

QString TOpenFundTradeInstrForm::Direction() const
{
    return bcEntrustDirection->GetValue();
}

// Passes a new account on to the unit picker, selects its first unit and, outside of filling and
// startup, reloads the holdings. An empty account leaves the units untouched.
void TOpenFundTradeInstrForm::bcFundChange()
{
    if (!bcFund->GetValue().isEmpty()) {
        bcAsset->FundIds = bcFund->GetValue();
        bcAsset->RefreshItems();
        bcAsset->SetItemIndex(0);
    }
    // With all three filters off the holdings do not depend on the pickers, so a reload would
    // bring the same rows. Filling and MessagesOn cover the grid copy and the first show, where
    // the reload is unwanted.
    if ((chkLinkFund->isChecked() || chkLinkCombi->isChecked() || chkLinkInvestType->isChecked()) && !Filling &&
        MessagesOn) {
        RefreshHoldStock();
        RefreshHoldEnable();
        // The facts and figures were fetched for the previous selection. They stay blank until a
        // later check or refresh fills them, so old availability is not shown beside a new
        // account.
        ClearFundDetail();
    }
}

void TOpenFundTradeInstrForm::bcAssetChange()
{
    if ((chkLinkFund->isChecked() || chkLinkCombi->isChecked() || chkLinkInvestType->isChecked()) && !Filling &&
        MessagesOn) {
        RefreshHoldStock();
        RefreshHoldEnable();
        ClearFundDetail();
    }
}

void TOpenFundTradeInstrForm::bcInvestTypeChange()
{
    bcAssetChange();
}

bool TOpenFundTradeInstrForm::bcAssetValidate()
{
    if (bcAsset->GetValue().isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择单元。"), QStringLiteral("提示"));
        return false;
    }
    // The list of traders depends on the unit, so it is rebuilt and the previous choice put back.
    // An enabled picker then moves to the first trader of the new list; a disabled one keeps the
    // trader it had, which is how a locked trader survives a change of unit.
    const QString before = bcOperator->GetValue();
    instructions::RefreshTraderPicker(bcOperator, QString::number(BaseCombi()), QStringLiteral("A"), 0);
    bcOperator->SetValue(before);
    if (bcOperator->isEnabled())
        bcOperator->SetItemIndex(0);
    return true;
}

// Blanks what RefreshFundDetail and RefreshEnable fill. The instruction price is not touched here;
// ResetEntry clears it together with InstrPrice.
void TOpenFundTradeInstrForm::ClearFundDetail()
{
    for (TKwEdit* e : {edtHoldAmount, edtUseAmount, edtCurrentCash, edtT0Cash})
        e->clear();
    for (QLineEdit* e : {lbledtFundName, lbledtInvestType, ledtCompany, lbledtRedeemDays, lbledtFeeType, lbledtLastPrice,
                         ledtSGStatus, ledtSHStatus, ledtUplimited, ledtTAType})
        e->clear();
}

// Checks a security in turn for being entered, for a fund account and for trading suspension, and
// only then loads its facts and availability. A refusal returns before the refresh, so the figures
// on screen are not replaced by those of a refused security.
bool TOpenFundTradeInstrForm::bcStockCodeValidate()
{
    const QString code = bcStockCode->GetInterCode();
    if (code.isEmpty()) {
        ShowTip(QStringLiteral("请输入证券代码。"));
        bcStockCode->SetFocus();
        return false;
    }
    if (!JudgeFundAccount(code, bcFund->GetValue())) {
        ShowTip(QStringLiteral("该账户未维护基金账号信息或该证券未设置投资基金信息，不允许下达指令。"));
        bcStockCode->SetFocus();
        return false;
    }
    // Stays empty when the security is not in the store. The flag is decoded from GBK into its own
    // string, so it can be used after the store reference ends with the block.
    QString stop;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = Stock(stocks, code))
            stop = GbkDecode(s->StopFlag);
    }
    if (!instructions::CheckStockSuspended(stop, code)) {
        bcStockCode->SetFocus();
        return false;
    }
    RefreshFundDetail();
    RefreshEnable();
    return true;
}

// Tells whether the account is registered for the fund. With parameter 10123 at 1, which is also
// its default, the check is off and every pair passes without a query.
bool TOpenFundTradeInstrForm::JudgeFundAccount(const QString& InterCode, const QString& FundId)
{
    if (GetSysParameterText(10123, QStringLiteral("1")) == QLatin1String("1"))
        return true;
    // With parameter 60308 on, an account of TA type 2 or 3 counts for any issuer. For example, a
    // type 2 account held with issuer 5 then covers a type 2 fund of issuer 9; with the parameter
    // off it does not, because the issuers differ.
    const bool channels = GetSysParameterText(60308, QStringLiteral("0")) == QLatin1String("1");
    const QString issuer = channels ? QStringLiteral("(b.l_company_id = a.l_issuer_id or a.c_ta_type in ('2','3'))")
                                    : QStringLiteral("b.l_company_id = a.l_issuer_id");
    // Only the fixed condition chosen above goes into the text through %1; account, security and
    // day are bound values. The TA type of the account must equal that of the fund in either case.
    const QString sql = QStringLiteral(
                            "select a.vc_account_name from tfundaccount a, tstockinfo b, tinvestfundinfo c where %1 "
                            "and b.vc_inter_code = c.vc_inter_code and a.c_ta_type = c.c_ta_type and a.l_fund_id = :fund "
                            "and b.vc_inter_code = :code and b.l_date = :day")
                            .arg(issuer);
    WriteDebugLog(QStringLiteral("[JudgeFundAccount]") + sql);
    QVariant v;
    SelectSqlValue(sql, 1, v,
                   {{QStringLiteral("fund"), FundId.toInt()},
                    {QStringLiteral("code"), InterCode},
                    {QStringLiteral("day"), GetBusinessDate()}});
    // A row whose account name is null counts as no account, just like no row at all.
    return v.isValid() && !v.isNull();
}

void TOpenFundTradeInstrForm::RefreshFundDetail()
{
    const QString code = bcStockCode->GetInterCode();
    // The suspend status is a string of digits that may apply together: 1 suspends subscription
    // and 3 redemption, so "13" shows both as suspended. A missing status, or a security without a
    // fund record, reads as open, and the outer joins keep such a security in the result.
    const QString sql = QStringLiteral(
        "select a.vc_stock_name, a.en_last_price, a.vc_risk_country, a.vc_currency_no, a.vc_trade_currency_no, "
        "b.c_fund_invest_type, b.c_fee_type, b.l_redeem_days, b.en_purchase_limit, b.c_ta_type, c.vc_issuer_name, "
        "case when instr(coalesce(b.vc_suspend_status, ''), '1') > 0 then '申购暂停' else '申购开放' end sg_status, "
        "case when instr(coalesce(b.vc_suspend_status, ''), '3') > 0 then '赎回暂停' else '赎回开放' end sh_status "
        "from tstockinfo a, tinvestfundinfo b, tissuer c where a.vc_inter_code = b.vc_inter_code(+) "
        "and a.l_company_id = c.l_issuer_id(+) and a.vc_inter_code = :code and a.l_date = :day");
    WriteDebugLog(QStringLiteral("[RefreshFundDetail]刷新基金信息：") + sql);
    TKWQuery q;
    q.SetSyncReq(true);
    SetBoundSql(q, sql, {{QStringLiteral("code"), code}, {QStringLiteral("day"), GetSystemDate()}});
    q.Open();
    if (q.IsEmpty())
        return;
    const auto text = [&q](const char* F) { return q.FieldByName(QLatin1String(F)).AsString().trimmed(); };
    const double last = q.FieldByName(QStringLiteral("en_last_price")).AsFloat();
    lbledtFundName->setText(text("vc_stock_name"));
    lbledtInvestType->setText(DictionaryName(40013, text("c_fund_invest_type"), TNameFallback::Empty));
    // The net value is kept in the trading currency; shown in units of the security's currency.
    const QString sub = text("vc_trade_currency_no"), main = text("vc_currency_no");
    // Without a trading currency the security's own currency stands in for both arguments. The
    // unit affects the label alone; InstrPrice below keeps the unconverted value for the risk
    // trial and the instruction.
    const double unitOf = instructions::GetExchangeUnit(sub.isEmpty() ? main : sub, main);
    lbledtLastPrice->setText(Number(last * unitOf, 4));
    InstrPrice = last;
    edtInstrPrice->SetAsFloat(last);
    lbledtFeeType->setText(FeeTypeCaption(text("c_fee_type"), false));
    const QString days = text("l_redeem_days");
    // A period of 3 shows as "T+3"; with no period the field stays blank instead of showing a bare
    // "T+".
    lbledtRedeemDays->setText(days.isEmpty() ? QString() : QStringLiteral("T+") + days);
    ledtSGStatus->setText(text("sg_status"));
    ledtSHStatus->setText(text("sh_status"));
    ledtCompany->setText(text("vc_issuer_name"));
    ledtUplimited->setText(Number(q.FieldByName(QStringLiteral("en_purchase_limit")).AsFloat(), 2));
    ledtTAType->setText(DictionaryName(40402, text("c_ta_type"), TNameFallback::Empty));
}

void TOpenFundTradeInstrForm::RefreshCashEnable()
{
    // Dropped before the query, so that after a failure no older answer is left behind. btnOKClick
    // treats a missing answer as 0 available.
    CashAnswer.reset();
    orders::QIN_BALANCE_NEW in;
    in.l_fund_id = bcFund->GetValue().toInt();
    in.l_asset_id = bcAsset->GetValue().toInt();
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = Stock(stocks, bcStockCode->GetInterCode())) {
            in.c_market_no = GbkDecode(s->Market);
            in.vc_currency_no = GbkDecode(s->Currency);
        }
    }
    // Applies when no security is chosen yet, when it is not in the store or when its record has
    // no currency; the balance can then still be asked for.
    if (in.vc_currency_no.isEmpty())
        in.vc_currency_no = QStringLiteral("CNY");
    std::unique_ptr<orders::QOUT_BALANCE_NEW> out;
    if (!instructions::QueryInstrEnableBalance(in, out, QStringLiteral("0"), 0, QString(), QStringLiteral("1"),
                                               QStringLiteral("1")) ||
        !out)
        return;
    // Comes from the unit's day record and not from the availability answer. Without a row the
    // empty value converts to 0.
    QVariant cash;
    SelectSqlValue(QStringLiteral("select en_current_cash from vassetday where l_asset_id = :asset"), 1, cash,
                   {{QStringLiteral("asset"), in.l_asset_id}});
    edtCurrentCash->setText(Number(cash.toDouble(), 2));
    edtT0Cash->setText(Number(out->en_t0_balance, 2));
    // Kept last because the move empties out, which the lines above still read.
    CashAnswer = std::move(out);
}

void TOpenFundTradeInstrForm::RefreshAmountEnable()
{
    // The old answer goes even when no security is chosen, so a figure from an earlier security
    // cannot be judged against a new entry.
    AmountAnswer.reset();
    if (bcStockCode->GetInterCode().isEmpty())
        return;
    orders::QIN_AMOUNT_NEW in;
    in.c_entrust_direction = Direction();
    in.l_basecombi_id = BaseCombi();
    in.vc_inter_code = bcStockCode->GetInterCode();
    // A hidden picker sends an empty invest type here and in the risk trial, whereas the rights
    // check, the availability check and the instruction line send 1.
    in.c_invest_type = bcInvestType->isHidden() ? QString() : bcInvestType->GetValue();
    std::unique_ptr<orders::QOUT_AMOUNT_NEW> out;
    if (!instructions::QueryInstrEnableAmount(in, out, QStringLiteral("0"), 0, -1, -1) || !out)
        return;
    // IssueInstruction reads this text back for the full redemption flag, so the three decimals
    // shown here are also the precision of that comparison.
    edtUseAmount->setText(Number(out->l_t0_amount, 3));
    edtHoldAmount->setText(Number(out->l_hold_amount, 3));
    AmountAnswer = std::move(out);
}

void TOpenFundTradeInstrForm::RefreshEnable()
{
    RefreshCashEnable();
    RefreshAmountEnable();
}

// Switches the entry between its two modes. A subscription takes cash and a dividend choice, a
// redemption takes units, a large-redemption choice and the button for the whole holding. Any
// direction other than q, including an empty one, is treated as a subscription.
void TOpenFundTradeInstrForm::bcEntrustDirectionChange()
{
    const bool redeem = Direction() == QLatin1String("q");
    bcDividendType->setVisible(!redeem);
    bcExceedFlag->setVisible(redeem);
    btnAll->setVisible(redeem);
    TBaseControl* shown = redeem ? static_cast<TBaseControl*>(bcExceedFlag) : bcDividendType;
    if (shown == bcDividendType)
        bcDividendType->RefreshItems();
    shown->SetItemIndex(0);
    // Cash and amount are never both open for typing, because each validator writes the other
    // field. During a full redemption neither is: the amount was taken from the usable holding and
    // has to stay as it is.
    edtAmount->setEnabled(redeem && !RedeemAll);
    edtCash->setEnabled(!redeem);
}

bool TOpenFundTradeInstrForm::bcEntrustDirectionValidate()
{
    // Runs before the checks because the unit availability depends on the direction; the figures
    // on screen then match the new direction even if it is refused.
    RefreshEnable();
    QString msg;
    if (!CheckEntrustRights(BaseCombi(), bcStockCode->GetInterCode(), Direction(), QString(), msg, QStringLiteral("A"),
                            bcInvestType->isHidden() ? QStringLiteral("1") : bcInvestType->GetValue())) {
        ShowTip(msg);
        return false;
    }
    const bool redeem = Direction() == QLatin1String("q");
    // The digits are those of the suspend status: 3 for redemption, 1 for subscription.
    if (IsSuspended(bcStockCode->GetInterCode(), redeem ? QStringLiteral("3") : QStringLiteral("1"))) {
        ShowTip(QStringLiteral("证券") + bcStockCode->GetStockCode() +
                (redeem ? QStringLiteral("已经暂停赎回。") : QStringLiteral("已经暂停申购。")));
        return false;
    }
    return true;
}

// Reads the status from the database at the moment of the check and does not rely on the text
// shown earlier in the fund's facts. A security without a fund record passes an empty status on.
bool TOpenFundTradeInstrForm::IsSuspended(const QString& InterCode, const QString& Status)
{
    QVariant v;
    SelectSqlValue(QStringLiteral("select vc_suspend_status from tinvestfundinfo where vc_inter_code = :code"), 1, v,
                   {{QStringLiteral("code"), InterCode}});
    return SuspendedFor(v.toString().trimmed(), Status);
}

// Leaves its result in two places. The outputs serve the calling validator, while the member
// NetValue is used by CashToUnits and later as the price when InstrPrice is 0. A non-empty
// Question asks the user to confirm before the value is used.
bool TOpenFundTradeInstrForm::GetFundNetValue(const QString& InterCode, QString& Question, double& Value)
{
    Question.clear();
    TKWQuery q;
    q.SetSyncReq(true);
    SetBoundSql(q,
                QStringLiteral("select en_yesterday_close_price, en_last_price from TSTOCKINFO where vc_inter_code = :code"),
                {{QStringLiteral("code"), InterCode}});
    q.Open();
    const bool row = !q.IsEmpty();
    // The columns are read only when there is a row. The last price, column 1, goes in before
    // yesterday's close, column 0, so the order of the arguments is the reverse of the select
    // list.
    NetValue = FundNetValueOf(row, row ? q.Fields(1).AsFloat() : 0, row ? q.Fields(0).AsFloat() : 0);
    Question = NetValue.Question;
    Value = NetValue.Value;
    return NetValue.Ok;
}

bool TOpenFundTradeInstrForm::edtCashValidate()
{
    if (FloatEqual(Figure(edtCash), 0)) {
        ShowTip(QStringLiteral("指令金额不能为零。"));
        edtCash->setFocus();
        return false;
    }
    // A disabled cash field was itself derived from the amount. Recalculating the amount from it
    // would overwrite what the user typed with a rounded figure.
    if (!edtCash->isEnabled())
        return true;
    QString question;
    double value = 0;
    GetFundNetValue(bcStockCode->GetInterCode(), question, value);
    // Answering no refuses the cash and leaves the amount as it was. While messages are off
    // AskQuestion counts as yes, so the conversion goes ahead.
    if (!question.isEmpty() && !AskQuestion(2, question))
        return false;
    edtAmount->SetAsFloat(CashToUnits(Figure(edtCash), NetValue));
    return true;
}

bool TOpenFundTradeInstrForm::edtAmountValidate()
{
    if (FloatEqual(Figure(edtAmount), 0)) {
        ShowTip(QStringLiteral("指令数量不能为零。"));
        edtAmount->setFocus();
        return false;
    }
    if (!edtAmount->isEnabled())
        return true;
    QString question;
    double value = 0;
    GetFundNetValue(bcStockCode->GetInterCode(), question, value);
    if (!question.isEmpty() && !AskQuestion(2, question))
        return false;
    // For example, 1,000 units at a net value of 1.25 give 1,250.00 in cash. The early return
    // above keeps this from running when the amount is the derived field.
    edtCash->SetAsFloat(Figure(edtAmount) * value);
    return true;
}

// Works as a toggle. The first click takes the whole usable holding and closes the amount field,
// the next one opens it again and leaves the number in place for editing.
void TOpenFundTradeInstrForm::btnAllClick()
{
    if (!RedeemAll) {
        edtAmount->setText(edtUseAmount->text().remove(QLatin1Char(',')));
        // Has to run before the field is disabled: for a disabled amount edtAmountValidate returns
        // early, and the cash would not be worked out.
        edtAmountValidate();
        edtAmount->setEnabled(false);
        RedeemAll = true;
    } else {
        edtAmount->setEnabled(true);
        RedeemAll = false;
    }
}

void TOpenFundTradeInstrForm::ShowTip(const QString& Text)
{
    if (MessagesOn)
        ShowMessageBox(Text, QStringLiteral("提示"));
}

// While messages are off nobody can be asked, so the answer counts as yes and the checks that run
// during the first show are not stopped by a question.
bool TOpenFundTradeInstrForm::AskQuestion(int Kind, const QString& Text)
{
    if (!MessagesOn)
        return true;
    return ShowYesNoBox(Kind, Text, QStringLiteral("提示"));
}

bool TOpenFundTradeInstrForm::Locked(const QPushButton* Button) const
{
    return Button->text() == kUnlockText;
}

// Switches one lock through the helper that fits the type of control, then moves the focus on if
// the control is now locked. LockSection is the same section from which RestoreLocks reads the
// kept values at the next start.
void TOpenFundTradeInstrForm::ToggleLock(QWidget* Control, QPushButton* Button)
{
    if (auto* picker = qobject_cast<TBaseControl*>(Control))
        orders::ToggleControlLock(picker, Button, LockSection);
    else if (Control == bcStockCode)
        orders::ToggleStockCodeLock(bcStockCode, Button, LockSection);
    else
        orders::ToggleEntrustLock(Control, Button, LockSection, true);
    // After an unlock the focus is left alone, since the user will want to edit that control next.
    if (!Locked(Button))
        return;
    // With the direction fixed, typing goes on in the field that the direction opens: cash for p,
    // amount for q.
    if (Control == bcEntrustDirection)
        FocusNextFrom(Direction() == QLatin1String("p") ? static_cast<QWidget*>(edtCash) : edtAmount);
    else if (Control == bcInvestType)
        FocusNextFrom(bcStockCode);
    else if (Control == bcStockCode)
        FocusNextFrom(bcEntrustDirection);
    else if (Control == dtmpInstrDate)
        FocusNextFrom(bcOperator);
    else if (Control == bcOperator)
        FocusNextFrom(mmoRemark);
}

// Together with btnLockAssetClick this keeps one rule: a locked unit implies a locked account.
// Both call ToggleLock for the other control and do not click its button, so the two handlers
// cannot set each other off.
void TOpenFundTradeInstrForm::btnLockFundClick()
{
    ToggleLock(bcFund, btnLockFund);
    // An unlocked account cannot hold a locked unit.
    if (Locked(btnLockAsset) && !Locked(btnLockFund))
        ToggleLock(bcAsset, btnLockAsset);
    if (Locked(btnLockFund))
        FocusNextFrom(bcAsset);
}

void TOpenFundTradeInstrForm::btnLockAssetClick()
{
    ToggleLock(bcAsset, btnLockAsset);
    // Locking the unit also locks an open account, because changing the account would refill the
    // units and replace the locked one.
    if (Locked(btnLockAsset) && !Locked(btnLockFund))
        ToggleLock(bcFund, btnLockFund);
    if (Locked(btnLockAsset))
        FocusNextFrom(bcInvestType);
}

// A hidden or disabled control cannot take the focus usefully, so the caller is told to try the
// next one.
bool TOpenFundTradeInstrForm::TryFocusControl(QWidget* Control)
{
    if (!Control || !Control->isVisible() || !Control->isEnabled())
        return false;
    Control->setFocus(Qt::OtherFocusReason);
    return true;
}

// Gives the focus to the first usable control at or after the given one. With the direction locked
// to q, for example, a search from bcEntrustDirection passes over the disabled edtCash and ends at
// edtAmount. The search neither wraps round nor crosses into the other chain, and a control in
// neither chain changes nothing.
void TOpenFundTradeInstrForm::FocusNextFrom(QWidget* Control)
{
    const std::vector<QWidget*> first = {bcFund, bcAsset, bcInvestType, bcStockCode, bcEntrustDirection, edtCash, edtAmount};
    const std::vector<QWidget*> second = {dtmpInstrDate, bcOperator, mmoRemark};
    for (const auto* chain : {&first, &second}) {
        auto at = std::find(chain->begin(), chain->end(), Control);
        if (at == chain->end())
            continue;
        for (; at != chain->end(); ++at)
            if (TryFocusControl(*at))
                return;
        return;
    }
}

// Replays the kept locks from the account down and stops at the first value that no longer passes
// its check. Later entries depend on earlier ones, such as the unit on the account or the
// direction's rights check on the security, so they are not restored on top of a failed one.
void TOpenFundTradeInstrForm::RestoreLocks()
{
    const instructions::TKeptLocks kept(LockSection);
    if (!kept.Exists())
        return;
    const auto picker = [&](TBaseControl* p, QPushButton* b, const std::function<void()>& Changed) {
        // A control without a kept lock is no failure; true lets the remaining locks be restored.
        if (!kept.Flag(b, false))
            return true;
        p->SetValue(kept.Value(p));
        // Runs between setting and checking the value, so that what depends on it is ready: the
        // account's units, or the fields that belong to the direction.
        if (Changed)
            Changed();
        p->ResetValidation();
        if (p->GetValue().isEmpty() || !p->Validate())
            return false;
        // Goes through the button, so a restored lock takes the same path as one set by hand. It
        // comes after the check because a locked control holding a refused value could not be
        // corrected without unlocking it first.
        b->click();
        return true;
    };
    if (!picker(bcFund, btnLockFund, [this] { bcFundChange(); }))
        return;
    if (!picker(bcAsset, btnLockAsset, nullptr))
        return;
    if (!bcInvestType->isHidden() && !picker(bcInvestType, btnLockInvest, nullptr))
        return;
    if (kept.Flag(btnLockCode, false)) {
        bcStockCode->SetInterCode(kept.Value(bcStockCode));
        bcStockCode->ResetValidation();
        if (bcStockCode->GetInterCode().isEmpty() || !bcStockCode->Validate())
            return;
        btnLockCode->click();
    }
    if (!picker(bcEntrustDirection, btnLockDirection, [this] { bcEntrustDirectionChange(); }))
        return;
    if (kept.Flag(btnLockInstrDate, false)) {
        // The text must match this format exactly. Anything else gives an invalid date and ends
        // the restoring, leaving the current date in place.
        const QDate d = QDate::fromString(kept.Value(dtmpInstrDate), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            return;
        dtmpInstrDate->setDate(d);
        btnLockInstrDate->click();
    }
    if (!picker(bcOperator, btnLockOperator, nullptr))
        return;
    if (kept.Flag(btnLockRemark, false)) {
        mmoRemark->setPlainText(kept.Value(mmoRemark));
        btnLockRemark->click();
    }
}

// Puts unlocked controls back to their defaults and leaves locked ones alone. It serves the reset
// button and, if the operator's settings ask for it, runs after a successful issue.
void TOpenFundTradeInstrForm::ResetEntry()
{
    if (!Locked(btnLockFund)) {
        bcFund->SetItemIndex(0);
        // Also resets the unit, which therefore has no branch of its own: with the account
        // unlocked the unit cannot be locked either. Under a locked account the chosen unit stays.
        bcFundChange();
    }
    if (!Locked(btnLockInvest))
        bcInvestType->SetItemIndex(0);
    if (!Locked(btnLockCode)) {
        bcStockCode->Clear();
        ClearFundDetail();
        edtInstrPrice->clear();
        // Cleared along with the displayed price; otherwise the old fund's price would be used for
        // the next one in the risk trial and the instruction, since both prefer a non-zero
        // InstrPrice.
        InstrPrice = 0;
    }
    if (!Locked(btnLockDirection)) {
        bcEntrustDirection->SetItemIndex(0);
        bcEntrustDirectionChange();
    }
    edtCash->clear();
    edtAmount->clear();
    // Of these two only the one that belongs to the current direction is shown, and only that one
    // is reset.
    for (TBaseControl* p : {static_cast<TBaseControl*>(bcDividendType), bcExceedFlag})
        if (p->isVisible() && p->isEnabled())
            p->SetItemIndex(0);
    if (!Locked(btnLockInstrDate))
        dtmpInstrDate->setDateTime(GetSystemDateTime());
    if (!Locked(btnLockOperator))
        bcOperator->SetItemIndex(0);
    if (!Locked(btnLockRemark))
        mmoRemark->clear();
}

void TOpenFundTradeInstrForm::btnNoClick()
{
    ResetEntry();
}

// Reloads the holdings and all availability after a filter click and after an issue. Cash and
// units are asked for again only with a security and a direction chosen, while the grid is updated
// in any case.
void TOpenFundTradeInstrForm::RefreshAfterFilter()
{
    if (!MessagesOn)
        return;
    RefreshHoldStock();
    if (!bcStockCode->GetInterCode().isEmpty() && !Direction().isEmpty())
        RefreshEnable();
    RefreshHoldEnable();
}

void TOpenFundTradeInstrForm::btnSetParamClick()
{
    orders::TfrmBankParamSetting dialog(this, QStringLiteral("6"));
    dialog.exec();
}

// A trial on its own, with a write flag and temporary number of 0. IssueInstruction passes 1 and
// the number of the instruction instead.
void TOpenFundTradeInstrForm::btnCheckRiskClick()
{
    RiskDisplay = 1;
    if (CheckRisk(0, 0))
        ShowTip(QStringLiteral("风险试算通过，您可以下达该指令。"));
}

// Describes the current entry to the risk service and returns true only for an answer of 0. All
// values come from the controls at the time of the call, so the entry has to be checked
// beforehand.
bool TOpenFundTradeInstrForm::CheckRisk(int IsWrite, int TempNo)
{
    orders::IN_RISK r;
    r.c_risk_type = QStringLiteral("2");
    r.c_busin_class = QStringLiteral("A");
    bool ok = false;
    r.l_fund_id = bcFund->GetValue().toInt(&ok);
    if (!ok)
        r.l_fund_id = 0;
    r.l_basecombi_id = BaseCombi();
    r.l_asset_id = bcAsset->GetValue().toInt();
    r.c_invest_type = bcInvestType->isHidden() ? QString() : bcInvestType->GetValue();
    r.vc_inter_code = bcStockCode->GetInterCode();
    r.c_entrust_direction = Direction();
    const int date = GetFundBusinessDate(r.l_fund_id);
    r.l_begin_date = date;
    r.l_end_date = date;
    // The price loaded with the fund's facts comes first, then the net value of the last
    // conversion: with InstrPrice 0 and a net value of 1.05 the trial uses 1.05. IssueInstruction
    // follows the same rule, so the trial and the instruction carry the same price.
    r.en_price = !FloatEqual(InstrPrice, 0) ? InstrPrice : NetValue.Value;
    r.l_amount = Figure(edtAmount);
    r.en_balance = Figure(edtCash);
    r.c_risk_influence_flag = QStringLiteral("0");
    QVariant holder;
    SelectSqlValue(
        QStringLiteral("select vc_stockholder_id from tstockholder where c_market_no = '6' and l_asset_id = :asset"), 1,
        holder, {{QStringLiteral("asset"), r.l_asset_id}});
    // Stays empty when the unit has no stockholder record for this market.
    r.vc_stockholder_id = holder.toString();
    r.l_operator_no = bcOperator->GetValue().toInt();
    r.l_iswrite = IsWrite;
    r.l_temp_no = TempNo;
    r.c_businflag = QStringLiteral("0");
    r.c_preinstruction_flag = QStringLiteral("0");
    r.vc_other_inter_code = QStringLiteral("0");
    QString company;
    GetCompanyNo(company);
    r.l_company_no = company.toInt();
    r.l_currency_date = GetBusinessDate();
    r.l_backcurrency_date = GetBusinessDate();
    return orders::CallRiskTrial(&r, 0, RiskDisplay == 1 ? 0 : 1) == 0;
}

// Runs every check in order and leaves at the first refusal, before anything is issued. The checks
// read the controls again, since they may have changed after their own validation.
void TOpenFundTradeInstrForm::btnOKClick()
{
    try {
        // The entry itself.
        TEntryValues v;
        v.CashText = edtCash->text();
        v.AmountText = edtAmount->text();
        v.CashEnabled = edtCash->isEnabled();
        v.AmountEnabled = edtAmount->isEnabled();
        v.TradeDate = dtmpInstrDate->date().toString(QStringLiteral("yyyyMMdd"));
        v.SystemDate = GetSystemDateTime().date().toString(QStringLiteral("yyyyMMdd"));
        v.Remark = mmoRemark->toPlainText();
        const TEntryRefusal refused = CheckEntryValues(v);
        if (!refused.Message.isEmpty()) {
            ShowTip(refused.Message);
            if (refused.Focus == TEntryFocus::Cash)
                TryFocusControl(edtCash);
            else if (refused.Focus == TEntryFocus::Amount)
                TryFocusControl(edtAmount);
            return;
        }
        const QString direction = Direction();
        const QString code = bcStockCode->GetInterCode();
        // The day's subscription limit.
        if (direction == QLatin1String("p")) {
            // The limit query works on a list of accounts and writes its status and message back
            // into it; here the list holds just the current account.
            std::vector<instructions::TFundPurBalance> list(1);
            list[0].FundId = bcFund->GetValue();
            list[0].Amount = Figure(edtCash);
            const int date = GetBusinessDate();
            const int answer = instructions::GetTotalPurchaseAmount(code, list, 0, false, true, date, date);
            // -1 means that the query itself failed, and then the subscription is refused. With an
            // answer of 1, status 0 refuses, status 2 lets the user decide and any other status
            // passes.
            if (answer == -1) {
                ShowTip(QStringLiteral("检查当日申购限额失败！"));
                return;
            }
            if (answer == 1 && list[0].FundId == bcFund->GetValue()) {
                if (list[0].Status == QLatin1String("0")) {
                    ShowTip(list[0].Message);
                    return;
                }
                if (list[0].Status == QLatin1String("2") && !AskQuestion(2, list[0].Message)) {
                    TryFocusControl(edtCash);
                    return;
                }
            }
        }
        // The availability fresh, both judged again.
        RefreshEnable();
        // Set anew on every attempt, because an earlier attempt that was continued despite a
        // shortage has set one of them to 0.
        JudgeBalance = QStringLiteral("1");
        JudgeAmount = QStringLiteral("1");
        // The instruction side's availability.
        QString cashType, amountType, kinds;
        instructions::GetInstrControlTypes(code, direction, QStringLiteral("1"), cashType, amountType, QStringLiteral("0"),
                                           kinds);
        instructions::TInstrEnable check;
        // A redemption gets its business code only with a positive amount. A p entry gives 41534,
        // a q entry of 100 units 41541, and a q entry of 0 units gives 0.
        check.BusinFlag = direction == QLatin1String("p")                              ? 41534
                          : (direction == QLatin1String("q") && Figure(edtAmount) > 0) ? 41541
                                                                                       : 0;
        check.BusinClass = QStringLiteral("A");
        check.DailyInstructionNo = 0;
        check.CombiId = BaseCombi();
        check.InvestType = bcInvestType->isHidden() ? QStringLiteral("1") : bcInvestType->GetValue();
        check.InterCode = code;
        check.EntrustDirection = direction;
        check.ControlTypes = kinds;
        check.BeginDate = GetFundBusinessDate(bcFund->GetValue().toInt());
        // kinds names what has to be checked, 1 for cash and 2 for units. Fields of a kind that is
        // not named keep their initial values.
        if (kinds.contains(QLatin1Char('1'))) {
            check.Balance = Figure(edtCash);
            // When RefreshCashEnable got no answer there is nothing to compare with, and the
            // available cash counts as 0 instead of an older figure.
            check.EnableBalance = CashAnswer ? CashAnswer->en_t0_balance : 0;
            check.CashControlType = QStringLiteral("0");
        }
        if (kinds.contains(QLatin1Char('2'))) {
            check.Amount = Figure(edtAmount);
            check.EnableAmount = AmountAnswer ? AmountAnswer->l_t0_amount : 0;
            check.AmountControlType = amountType;
        }
        QString fundCurrency = QStringLiteral("CNY"), stockCurrency = QStringLiteral("CNY");
        {
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            if (const RStockinfo* s = Stock(stocks, code))
                stockCurrency = GbkDecode(s->Currency);
        }
        check.Rate = instructions::GetCurrencyRate(fundCurrency, stockCurrency, bcFund->GetValue().toInt());
        // The return value and the status say different things: false means that the check could
        // not be done, while Status holds its outcome. Status 0 passes, 2 asks the user, and
        // anything else refuses.
        if (!instructions::CheckSingleInstrEnable(QStringLiteral("2"), check)) {
            ShowTip(QStringLiteral("检查可用失败。"));
            return;
        }
        if (check.Status != 0) {
            QString detail;
            if (kinds.contains(QLatin1Char('1')))
                detail += QStringLiteral("\r\n指令金额：") + Number(check.Balance, 2) + QStringLiteral("，可用金额：") +
                          Number(check.EnableBalance, 2);
            if (kinds.contains(QLatin1Char('2'))) {
                const int d = edtAmount->NumericPrec() == 3 ? 3 : 2;
                detail += QStringLiteral("\r\n指令数量：") + Number(check.Amount, d) + QStringLiteral("，可用数量：") +
                          Number(check.EnableAmount, d);
            }
            if (check.Status == 2) {
                if (!AskQuestion(1, QStringLiteral("可用不足，是否继续当前操作？\r\n") + detail))
                    return;
                // The decision to go on despite the shortage travels with the instruction:
                // IssueInstruction copies both flags into the head. The cash flag is the one
                // lowered if cash was among the checked kinds, otherwise the amount flag.
                if (kinds.contains(QLatin1Char('1')))
                    JudgeBalance = QStringLiteral("0");
                else
                    JudgeAmount = QStringLiteral("0");
            } else {
                ShowTip(QStringLiteral("可用不足，不允许当前操作。") + detail);
                return;
            }
        }
        // The OK button stays off until the issue ends.
        btnOK->setEnabled(false);
        // Switches the button back on however the block is left, by success, refusal or exception.
        struct TEnableAgain {
            QPushButton* b;
            ~TEnableAgain() { b->setEnabled(true); }
        } again{btnOK};
        if (IssueInstruction())
            RefreshAfterFilter();
    } catch (const std::exception& e) {
        // A failure shows as a tip.
        ShowTip(QString::fromUtf8(e.what()));
    }
}

// Fills the head and its single line from the entry, then runs the risk trial, the optional
// confirmation and the issue. It returns true only once the instruction has been issued, which
// tells btnOKClick to refresh. The checks made there are not repeated here.
bool TOpenFundTradeInstrForm::IssueInstruction()
{
    const QString direction = Direction();
    const bool redeem = direction == QLatin1String("q");
    const int fund = bcFund->GetValue().toInt();
    const int date = GetFundBusinessDate(fund);
    // The head and its one line.
    instructions::IN_DIRECT head;
    // Drawn before the risk trial because the trial is given the same number, which links its
    // records to this instruction.
    head.l_temp_no = orders::GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
    head.l_fund_id = fund;
    head.l_basecombi_id = BaseCombi();
    head.c_entrust_restrict = QStringLiteral("1");
    head.c_instruction_type = QStringLiteral("1");
    head.c_target_type = edtAmount->isEnabled() ? QStringLiteral("1") : QStringLiteral("2");
    head.en_target_value = edtAmount->isEnabled() ? Figure(edtAmount) : Figure(edtCash);
    {
        TMemStoreRef<IMarketinfo> markets("Marketinfo");
        if (const RMarketinfo* m = markets.get() ? markets->GetMarket(QStringLiteral("6")) : nullptr) {
            // Trading starts at the first session time and ends at the latest one: 93000, 113000,
            // 130000, 150000 give 93000 and 150000. Taking the largest also passes over unused
            // entries of 0 at the end of the list. Without the market record both times keep their
            // initial values.
            head.l_begin_time = m->Sessions[0];
            int end = 0;
            for (int s : m->Sessions)
                end = std::max(end, s);
            head.l_end_time = end;
        }
    }
    head.c_instruction_level = QStringLiteral("0");
    QString op;
    GetOperatorNo(op);
    head.l_direct_operator = op.toInt();
    head.vc_summary = mmoRemark->toPlainText().trimmed();
    head.l_begin_date = date;
    head.l_end_date = date;
    head.c_busin_class = QStringLiteral("A");
    head.c_judge_availablebalance = JudgeBalance;
    head.c_judge_availableamount = JudgeAmount;
    head.l_operator_no = bcOperator->GetValue().toInt();
    head.c_nextday_trade = QStringLiteral("0");
    head.c_judge_risk = QStringLiteral("1");
    instructions::IN_DAILYSTOCK line;
    line.vc_inter_code = bcStockCode->GetInterCode();
    line.c_entrust_direction = direction;
    line.c_price_type = QStringLiteral("1");
    line.c_market_no = QStringLiteral("6");
    // The dividend choice belongs to subscriptions and the exceed flag further down to
    // redemptions. The picker that is hidden may still hold a value from before, so it is not
    // read.
    line.c_fund_bonus_type = redeem ? QString() : bcDividendType->GetValue();
    line.en_price1 = !FloatEqual(InstrPrice, 0) ? InstrPrice : NetValue.Value;
    line.l_amount = Figure(edtAmount);
    line.en_balance = Figure(edtCash);
    // The date travels as one integer, year times 10000 plus month times 100 plus day.
    line.l_trade_date = dtmpInstrDate->date().toString(QStringLiteral("yyyyMMdd")).toInt();
    // Compares the entered units with the usable figure on screen, which btnOKClick has refreshed
    // shortly before.
    line.c_full_flag = FullRedemptionFlag(line.l_amount, Figure(edtUseAmount));
    line.l_basecombi_id = head.l_basecombi_id;
    line.l_fund_id = fund;
    line.c_invest_type = bcInvestType->isHidden() ? QStringLiteral("1") : bcInvestType->GetValue();
    line.c_exceed_flag = redeem ? bcExceedFlag->GetValue() : QStringLiteral("0");
    line.c_cash_control_type = QStringLiteral("0");
    line.c_stock_control_type = QStringLiteral("0");
    // The risk trial.
    if (GetSysParameterText(60192, QStringLiteral("1")) == QLatin1String("1")) {
        // Has to be set before the call, because CheckRisk passes it on and an earlier press of
        // the trial button has left it at 1.
        RiskDisplay = 0;
        if (!CheckRisk(1, head.l_temp_no))
            return false;
    }
    // The confirmation.
    if (instructions::OperatorSetting(QStringLiteral("OutMarket"), QStringLiteral("SecondConfirm"), QString()) ==
        QLatin1String("1")) {
        // The text names what the user decided on: cash and dividend choice for a subscription,
        // units and large-redemption choice for a redemption. Declining returns false, and the
        // entry stays filled in for correction.
        QStringList text;
        text << QStringLiteral("委托方向：") + DirectionName(QStringLiteral("6"), direction)
             << QStringLiteral("证券代码：") + bcStockCode->GetStockCode() + QStringLiteral("  ") +
                    bcStockCode->GetStockName();
        if (!redeem)
            text << QStringLiteral("指令金额：") + Number(line.en_balance, 2)
                 << QStringLiteral("分红方式：") + DictionaryName(40356, bcDividendType->GetValue(), TNameFallback::Empty);
        else
            text << QStringLiteral("指令数量：") + Number(line.l_amount, 2)
                 << QStringLiteral("巨额赎回：") +
                        (bcExceedFlag->GetValue() == QLatin1String("1") ? QStringLiteral("撤销") : QStringLiteral("顺延"));
        text << QStringLiteral("账户名称：") + FundName(fund)
             << QStringLiteral("单元名称：") + AssetName(bcAsset->GetValue().toInt());
        if (!orders::ShowEntrustConfirm(text.join(QLatin1Char('\r')), 1, QString(), false, QStringLiteral("指令确认")))
            return false;
    }
    // The issue.
    instructions::OUT_INSTRUCTION answer;
    const bool hint = instructions::IsParamOne(
        instructions::OperatorSetting(QStringLiteral("OutMarket"), QStringLiteral("DirectHint"), QString()));
    const int result = instructions::SingleInstrDirect(head, {&line}, {}, answer, {.ShowSuccess = hint});
    // Both 0 and 1 count as issued. From here on the method returns true, whatever happens to the
    // notice.
    if (result == 0 || result == 1) {
        if (instructions::OperatorSetting(QStringLiteral("OutMarket"), QStringLiteral("DirectClearElement"), QString()) ==
            QLatin1String("1"))
            ResetEntry();
        try {
            orders::SendInstructionNotice(answer.l_daily_instruction_no, QStringLiteral("A"));
        } catch (const std::exception& e) {
            // A notice that cannot go out does not undo the issue.
            WriteDebugLog(QString::fromUtf8(e.what()));
        }
        return true;
    }
    // An error code of 0 without success shows no further box here; the caller just sees false and
    // leaves the holdings as they are.
    if (answer.ErrCode != 0)
        ShowErrorBox(QStringLiteral("指令下达失败\r\n") + answer.ErrMsg);
    return false;
}

}  // namespace otc
