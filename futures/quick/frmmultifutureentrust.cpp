/*
 * Runs the ticket that enters one futures contract and splits the order over several accounts. The
 * validators hand control on in entry order: the contract fills EntrustInfo and Order, the
 * direction loads the accounts into DetailGrid, and the amount and price complete EntrustInfo.
 * btnCalcClick then adds the trade rule and a fresh quote and has the grid compute the lines,
 * which btnYesClick checks and sends. EntrustInfo is the state these steps share, so a step relies
 * on what the earlier ones wrote there. Locks let the contract, direction or strategies survive a
 * reset, and the chart form can feed clicked prices and amounts back in.
 */
#include "futures/quick/frmmultifutureentrust.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/holdings/futureholdings.h"
#include "futures/queries/futurequeryviews.h"
#include "futures/quick/frmfuturemespriceamount.h"
#include "framework/data/tree/jwtreedataset.h"
#include "futures/quick/frmmultifutureentgrid.h"
#include "futures/services/frmfuturetrendform.h"
#include "futures/services/futurepublic.h"
#include "orders/multiaccount/futurestrategyforms.h"
#include "orders/multiaccount/strategylist.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/futureentrust.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/ui/forms/kwutils.h"
#include "quotes/hqstruct.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace futures {

using orders::multiaccount::Guarded;
using orders::multiaccount::Validating;

namespace {

const QString kLockSection = QStringLiteral("FutureMulitSingleEntrust");
const QString kParamSection = QStringLiteral("MultiSingleEntr_Entr");
constexpr int kLeftColumn = 12;
// The buttons' row keeps this distance from the entry area's bottom, below the price edit when it shows.
constexpr int kButtonsTop = 90, kButtonsBottom = 120 - kButtonsTop;

// Accepts 1, true and -1 after trimming and lower-casing. Other text, empty included, reads as
// false, so a parameter without a value counts as switched off.
bool IsTrue(const QString& Text)
{
    const QString t = Text.trimmed().toLower();
    return t == u"1" || t == u"true" || t == u"-1";
}

}  // namespace

TfrmMultiFutureEntrust* CreateMultiFutureEntrustTicket(QWidget* Owner, TfrmStockHolding* Holdings,
                                                       TfrmFutureEntrustViewRoot* EntrustView,
                                                       TfrmFutureTrendForm* TrendForm)
{
    return new TfrmMultiFutureEntrust(Owner, Holdings, EntrustView, TrendForm);
}

TfrmMultiFutureEntrust::TfrmMultiFutureEntrust(QWidget* Owner, TfrmStockHolding* Holdings_,
                                               TfrmFutureEntrustViewRoot* EntrustView_, TfrmFutureTrendForm* TrendForm_)
    : TfrmMultiEntryHead(Owner, {QStringLiteral("2"), kLockSection,
                                 QStringLiteral(", t.l_modelfund_id, t.en_modelfund_value"), true, true}),
      Order(std::make_unique<orders::TFutureEntrust>()), quote_(std::make_unique<TAutoPushHQ>())
{
    Holdings = Holdings_;
    EntrustView = EntrustView_;
    // May be null: the places here that use the chart form test it first, and the ticket then
    // works without it.
    TrendForm = TrendForm_;
    // Has to run before the grid is created, because it makes pnlGrid, the grid's parent.
    setupUi();
    GetOperatorNo(OperatorNo);
    GetCompanyNo(CompanyNo);
    // Starts at 1 so that an amount multiplied by it before the first quote has arrived stays
    // unchanged.
    QuoteAmountUnit = 1;
    EntrustInfo.InitMark = QStringLiteral("-1");
    // CreateEntGrid
    DetailGrid = new TfrmMultiFutureEntGrid(pnlGrid);
    EmbedFormInTab(DetailGrid, pnlGrid);
}

// Defaulted here, where the types held by Order and quote_ are complete, since unique_ptr needs
// that to delete them.
TfrmMultiFutureEntrust::~TfrmMultiFutureEntrust() = default;

void TfrmMultiFutureEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmMultiFutureEntrust"));
    SetCaption(QStringLiteral("多账户交易"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnlTop = new TPanel(Client());
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    // The height without the price edit. ShowTradeStrategyInputs switches between this and a
    // taller panel and moves the buttons along.
    pnlTop->setFixedHeight(120);
    pnlGrid = new TPanel(Client());
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    outer->addWidget(pnlTop);
    outer->addWidget(pnlGrid, 1);

    auto* contract = new TBcStockCode(pnlTop);
    contract->setObjectName(QStringLiteral("bcStockCode"));
    contract->SetCaptionCode(QStringLiteral("合约代码"));
    contract->SetCaptionName(QStringLiteral("合约名称"));
    contract->StockSelecterType = TStockSelecterType::sstStockQH;
    // Narrows the picker to these markets. bcStockCodeValidate still tests the exchange itself
    // through IsFutureMarket.
    contract->SetMarketLimit(QStringLiteral("3,4,7,9"));
    contract->StockTypeLimit()->SetExclude(QStringLiteral("a,J"));
    contract->SetSearchBtnVisible(false);
    BuildHead(contract, QStringLiteral("手"), QStringLiteral("点"));
    bcInputPrice->ValueEdit()->SetNumericPrec(4);
    bcInputPrice->SetValue(QStringLiteral("0.0000"));
    chkSelAll = new QCheckBox(QStringLiteral("全选"), pnlTop);
    chkSelAll->setObjectName(QStringLiteral("chkSelAll"));
    chkSelAll->setGeometry(kLeftColumn, kButtonsTop + 3, 60, 18);
    BuildButtons({{&btnsavestrs, "btnsavestrs", QStringLiteral("策略保存"), 226},
                  {&btnCalc, "btnCalc", QStringLiteral("计算"), 302},
                  {&btnYes, "btnYes", QStringLiteral("确定"), 378},
                  {&sbSetParam, "sbSetParam", QStringLiteral("参数定制"), 454},
                  {&btnNo, "btnNo", QStringLiteral("重置"), 530},
                  {&btnMstr, "btnMstr", QStringLiteral("策略维护"), 606}},
                 kButtonsTop);
    WireHead();
    // Bound to clicked, not toggled, so changing the box from code does not tick or untick every
    // account.
    connect(chkSelAll, &QCheckBox::clicked, this, Guarded([this] { chkSelAllClick(); }));
    ArrangeInputOrder();
}

// ---- start -------------------------------------------------------------------------------------

void TfrmMultiFutureEntrust::SetInstructionMode(bool On)
{
    // The mode decides which section the parameters come from, so they are read again at once.
    InstructionMode = On;
    LoadTicketParameters();
}

void TfrmMultiFutureEntrust::LoadTicketParameters()
{
    // The instruction section is used when both conditions hold; instruction mode on its own still
    // reads the ordinary one.
    const QString section = InstructionMode && orders::IsModeOneTarget('1') ? QStringLiteral("MultiSinInsEntr_Entr")
                                                                            : kParamSection;
    const auto read = [&section](const char* key) { return ReadEntryParameter(section, key); };
    // Text that is not a whole number, or no text at all, gives 0, so choice 0 is the default of
    // these settings.
    const auto integer = [&read](const char* key) {
        bool ok = false;
        const int v = read(key).toInt(&ok);
        return ok ? v : 0;
    };
    EntrustParam.BuyPriceChoice = integer("rgEntBuyPrice");
    EntrustParam.SalePriceChoice = integer("rgEntSalePrice");
    // These three come from their own functions and not from the section chosen above, so that
    // choice has no bearing on them.
    EntrustParam.AutoAdjustAmount = GetMountAutoSet();
    EntrustParam.ResultPrompt = GetResConfirm();
    EntrustParam.SecondConfirm = GetSecConfirm();
    DisUnitStock = IsTrue(read("chkDisUnitStock"));
    EntrustParam.InputOrder = integer("rgEntInputSequ");
    EntrustParam.BuyFeeFlag = IsTrue(read("chkisbuy"));
    bool ok = false;
    const double fee = read("edtbuyfee").toDouble(&ok);
    EntrustParam.BuyFee = ok ? fee : 0;
    EntrustParam.SaleRemainderFlag = IsTrue(read("chksaledotshare"));
    // Repeated in EntrustInfo because the grid's calculation and line check are given that
    // structure and not EntrustParam.
    EntrustInfo.BuyFeeFlag = EntrustParam.BuyFeeFlag;
    EntrustInfo.BuyFee = EntrustParam.BuyFee;
    EntrustInfo.SaleRemainderFlag = EntrustParam.SaleRemainderFlag;
}

void TfrmMultiFutureEntrust::sbSetParamClick()
{
    {
        orders::multiaccount::TfrmParSetMultiFutureEntrust dialog;
        dialog.SetTitle(QStringLiteral("多账户委托"));
        dialog.SetParamSection(kParamSection);
        dialog.exec();
    }
    // Done whatever way the dialog was closed; after a cancel this just reads the stored values
    // again.
    LoadTicketParameters();
}

void TfrmMultiFutureEntrust::chkSelAllClick()
{
    DetailGrid->SetAllChecked(chkSelAll->isChecked());
}

void TfrmMultiFutureEntrust::FormShow()
{
    LoadStrategyLists();
    // One company flag drives both switches: "1" turns the amount and the balance check on
    // together, anything else turns both off.
    const bool check = orders::GetCompanyFlag() == u"1";
    EntrustInfo.AmountCheckSwitch = check ? QStringLiteral("1") : QStringLiteral("0");
    EntrustInfo.BalanceCheckSwitch = EntrustInfo.AmountCheckSwitch;
    // Must come before ShowHead, which is passed the input order read here.
    LoadTicketParameters();
    ShowHead(EntrustParam.InputOrder);
}

// ---- strategies --------------------------------------------------------------------------------

void TfrmMultiFutureEntrust::ApplyAccountStrategyOf(int StrategyId)
{
    // Narrows the dataset to one strategy while the grid walks it; id 12, for example, gives the
    // filter l_strategy_id=12. The filter is switched off afterwards so that later readers see the
    // rows of all strategies again.
    kwqryFundStr->SetFilter(QStringLiteral("l_strategy_id=") + QString::number(StrategyId));
    kwqryFundStr->SetFiltered(true);
    DetailGrid->ApplyAccountStrategy(*kwqryFundStr, bcfundstr->GetValue());
    kwqryFundStr->SetFiltered(false);
}

// Fits the amount and price inputs to the chosen trade rule. With WithModeSix false, amount mode 6
// leaves the caption, decimals and unit as they are. With WithMarketThree false, price mode 1 is
// the sole reason to show the price edit.
void TfrmMultiFutureEntrust::ShowTradeStrategyInputs(bool WithModeSix, bool WithMarketThree)
{
    // amount input shown, price input hidden until the rule asks for a price
    bcTradeInput->show();
    bcInputPrice->hide();
    // the chosen trade rule must be in the list
    const int i = bctradestr->ItemIndex();
    if (!kwqryTradeStr->Active() || i < 0)
        return;
    // The picker's position indexes TradeStrategyIds, so the two lists must keep the same order. A
    // position past the end of the ids gives 0.
    TradeStrategyId = i < TradeStrategyIds.size() ? TradeStrategyIds.at(i).toInt() : 0;
    // A successful Locate also leaves the dataset standing on the rule's row. The fields below are
    // read from that row, and bcTradeInputValidate later takes the amount mode from whatever row
    // is current, so moving the cursor elsewhere changes how a typed amount is checked.
    if (kwqryTradeStr->IsEmpty() || !kwqryTradeStr->Locate(QStringLiteral("l_strategy_id"), TradeStrategyId)) {
        ShowMessage(QStringLiteral("该策略设置异常,请重新设置"));
        return;
    }
    const auto text = [this](const char* f) { return kwqryTradeStr->FieldByName(QString::fromLatin1(f)).AsString(); };
    const QString amountMode = text("vc_amount_mode"), priceMode = text("vc_price_mode");
    // the amount input's caption, decimals and unit follow the rule's amount mode
    QString caption, unit;
    // Stays at -1 when the mode names no precision, and the edit then keeps the decimals it has.
    int decimals = -1;
    if ((WithModeSix || amountMode != u"6") && AmountModeInput(amountMode, caption, decimals, unit)) {
        bcTradeInput->SetCaption(caption);
        if (decimals >= 0)
            bcTradeInput->ValueEdit()->SetNumericPrec(decimals);
        if (!unit.isEmpty())
            bcTradeInput->SetUnitCaption(unit);
    }
    // a rule priced by hand (or the market that always is) shows the price input; the buttons follow the panel's height
    const bool price = priceMode == u"1" || (WithMarketThree && EntrustInfo.MarketNo == u"3");
    bcInputPrice->setVisible(price);
    // kButtonsBottom is 120 - 90 = 30, so the buttons sit at 137 - 30 = 107 with the price edit
    // and at 120 - 30 = 90 without it. The tick box goes 3 pixels lower, at 110 or 93.
    const int height = price ? 137 : 120;
    pnlTop->setFixedHeight(height);
    for (QWidget* w : {static_cast<QWidget*>(btnsavestrs), static_cast<QWidget*>(btnCalc), static_cast<QWidget*>(btnYes),
                       static_cast<QWidget*>(sbSetParam), static_cast<QWidget*>(btnNo), static_cast<QWidget*>(btnMstr)})
        w->move(w->x(), height - kButtonsBottom);
    chkSelAll->move(chkSelAll->x(), height - kButtonsBottom + 3);
    // the total shows with the amount input; the next calculation collapses the tree
    Label1->setVisible(bcTradeInput->isVisible());
    CollapseAfterCalc = true;
}

void TfrmMultiFutureEntrust::bctradestrChange()
{
    ShowTradeStrategyInputs();
}

bool TfrmMultiFutureEntrust::bctradestrValidate()
{
    return ReadSplitStrategy(EntrustInfo.SplitStrategy);
}

void TfrmMultiFutureEntrust::SpeedButton1Click()
{
    orders::TfrmFutureMESFundInfo form;
    form.SetStrategyMode(2);
    form.PreselectedStrategyId = AccountStrategyId;
    form.exec();
    // Both -1 and 0 stand for no choice made, and the current strategy stays.
    if (form.SelectedStrategyId == -1 || form.SelectedStrategyId == 0)
        return;
    // The form works with ids and the picker with positions. A strategy that is not in the
    // picker's list is dropped without a message.
    const int at = AccountStrategyIds.indexOf(QString::number(form.SelectedStrategyId));
    if (at < 0)
        return;
    bcfundstr->SetItemIndex(at);
    // With input order 0 the strategy is applied to the grid's accounts right here. With another
    // order this handler just sets the picker.
    if (InputOrder == 0) {
        AccountStrategyId = form.SelectedStrategyId;
        ApplyAccountStrategyOf(AccountStrategyId);
    }
}

void TfrmMultiFutureEntrust::SpeedButton2Click()
{
    TfrmFutureMESPriceAmount form;
    form.SetStrategyMode(2);
    form.PreselectedStrategyId = TradeStrategyId;
    // Picking has no cancel of its own: the close button cancels.
    form.btnNo->hide();
    form.btnclose->setText(QStringLiteral("取消"));
    form.exec();
    if (form.SelectedStrategyId == -1 || form.SelectedStrategyId == 0)
        return;
    const int at = TradeStrategyIds.indexOf(QString::number(form.SelectedStrategyId));
    if (at < 0)
        return;
    bctradestr->SetItemIndex(at);
    // Both flags are off, so a rule picked in the form shows the price edit for price mode 1
    // alone, even on market 3.
    ShowTradeStrategyInputs(false, false);
}

void TfrmMultiFutureEntrust::btnMstrClick()
{
    {
        orders::TfrmFutureMaintainStrategy form;
        form.exec();
    }
    // The maintenance form may have added, changed or removed strategies, so the pickers are
    // filled again.
    ReloadStrategyPickers();
}

void TfrmMultiFutureEntrust::btnsavestrsClick()
{
    const std::vector<TTreeRowData*> rows = DetailGrid->Rows();
    if (rows.empty()) {
        ShowMessage(QStringLiteral("无数据可生成策略"));
        return;
    }
    // The quantity now in each ticked row becomes its weight in the new strategy: ticked rows with
    // 3 and 7 lots are handed over as weights 3 and 7. Unticked rows are left out.
    std::vector<orders::TPresetWeight> accounts;
    for (TTreeRowData* r : rows)
        if (DetailGrid->IsChecked(r))
            accounts.push_back({int(DetailGrid->Value(r, "L_FUND_ID")), int(DetailGrid->Value(r, "L_ASSET_ID")),
                                DetailGrid->Value(r, "EN_AMOUNT")});
    {
        orders::TfrmFutureMESFundInfo form;
        form.SetStrategyMode(3);
        form.SetPresetWeights(accounts);
        form.exec();
    }
    LoadStrategyLists();
    // Remembered because ClearItems loses the selection. It is put back by position, and only if
    // the refilled list still reaches that far.
    const int index = bcfundstr->ItemIndex();
    bcfundstr->ClearItems();
    bcfundstr->RefreshItems();
    if (index >= 0 && index < bcfundstr->Items().size())
        bcfundstr->SetItemIndex(index);
}

// ---- contract and direction ------------------------------------------------------------------

bool TfrmMultiFutureEntrust::Idle() const
{
    // True before the first show, while the ticket is hidden and while Leaving reports so. The
    // validators then do no work and show no messages, so closing or leaving the ticket does not
    // raise complaints about half-filled fields. Leaving may be unset, hence the test before the
    // call.
    return !shownOnce_ || !isVisible() || (Leaving && Leaving());
}

// Takes over a typed contract in full: its data, chart, captions, permitted directions and tick.
// EntrustInfo and Order are overwritten before the exchange, suspension and permission checks, so
// after a false result they no longer describe the previous contract.
bool TfrmMultiFutureEntrust::bcStockCodeValidate()
{
    if (Idle())
        return false;
    TMultiEntrustInfo& I = EntrustInfo;
    QString stopFlag;
    if (!ReadTypedSecurity(QStringLiteral("合约"), [&I, &stopFlag](const QString& Inter, const RStockinfo& S) {
            // Cut to one character because the market is compared with single-character codes
            // throughout this class, such as 3 and 7.
            I.MarketNo = GbkDecode(S.Market).left(1);
            I.ReportCode = GbkDecode(S.ReportCode);
            I.StockName = GbkDecode(S.Name);
            I.InterCode = Inter;
            I.StockClass = GbkDecode(S.AssetClass);
            I.StockType = GbkDecode(S.StockType).left(1);
            I.CurrencyNo = GbkDecode(S.Currency);
            I.ExtraCode = GbkDecode(S.TickClass);
            I.BuyUnit = S.BuyUnit;
            I.SaleUnit = S.SellUnit;
            I.UpLimitPrice = S.UpLimitPrice;
            I.DownLimitPrice = S.DownLimitPrice;
            I.ExtraText = GbkDecode(S.HqClass);
            I.UpLimitCheck = S.UpLimitCheck;
            I.DownLimitCheck = S.DownLimitCheck;
            I.CacheRefPrice = S.RefPrice;
            I.FullPriceFlag = QStringLiteral("0");
            I.AccruedInterest = 0;
            stopFlag = GbkDecode(S.StopFlag);
        }))
        return false;
    // Order carries the same contract data as EntrustInfo because the grid's SetEntrustInfo and
    // SendLines take both. A field added to one for the contract probably belongs in the other
    // too.
    orders::TFutureEntrust& o = *Order;
    o.InterCode = I.InterCode;
    o.MarketNo = I.MarketNo;
    o.ReportCode = I.ReportCode;
    o.StockName = I.StockName;
    o.StockType = I.StockType;
    o.CurrencyNo = I.CurrencyNo;
    o.TickClass = I.ExtraCode;
    o.BuyUnit = I.BuyUnit;
    o.SellUnit = I.SaleUnit;
    o.InvestType = QStringLiteral("a");
    // only futures exchange contracts are entered here
    if (!IsFutureMarket(I.MarketNo)) {
        ShowMessage(QStringLiteral("仅支持期货交易所业务"));
        return false;
    }
    // a new contract takes the chart with it
    if (I.InterCode != LastInterCode) {
        try {
            LinkTrendForm();
        } catch (const std::exception&) {
            // the ticket works without the chart
        }
        // Set even when linking the chart failed, so validating the same contract again does not
        // repeat the attempt.
        LastInterCode = I.InterCode;
    }
    // the captions of the contract type's amount unit and of its currency
    {
        TMemStoreRef<IStockType> types("StockType");
        const RStocktype* t = types.get() ? types->GetStockType(I.MarketNo, I.StockType) : nullptr;
        if (t && t->AmountUnit && *t->AmountUnit)
            bcTradeInput->SetUnitCaption(GbkDecode(t->AmountUnit));
        // Stays the unit on market 7, and elsewhere when the currency store is not available.
        QString currency = QStringLiteral("点");
        if (I.MarketNo != u"7") {
            TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
            if (currencies.get())
                currencies->GetCurrencyName(I.CurrencyNo, currency);
        }
        bcInputPrice->SetUnitCaption(currency);
    }
    // a suspended contract ends the entry
    if (stopFlag == u"1") {
        ShowInfoBox(QStringLiteral("该合约已停牌，无法继续！"));
        // The lock has to go first, because btnNoClick clears the contract only when it is not
        // locked; otherwise the suspended contract would stay in the ticket.
        if (IsLocked(btnLockStockCode))
            btnLockStockCode->click();
        btnNo->click();
        return false;
    }
    // the contract's futures data, or no entry
    if (!LoadFuturesInfo(o, true))
        return false;
    // the directions the operator may enter on this contract
    bcEntrustDirection->InterCode = I.InterCode;
    bcEntrustDirection->MarketNo = I.MarketNo;
    bcEntrustDirection->RefreshItems();
    if (bcEntrustDirection->Items().isEmpty()) {
        ShowMessage(QStringLiteral("您对该证券没有委托方向权限, 不允许委托。"));
        return false;
    }
    // a locked direction stays if this contract allows it, else the lock goes
    if (IsLocked(btnLockEntrustDir) && !LastDirection.isEmpty()) {
        bcEntrustDirection->SetValue(LastDirection);
        // Reading the value back shows whether the contract's own list contains the locked
        // direction. If it does not, the first entry takes its place.
        if (bcEntrustDirection->GetValue() != LastDirection) {
            bcEntrustDirection->SetItemIndex(0);
            btnLockEntrustDir->click();
            // Makes the next direction check fail once, so the substituted first entry does not
            // pass as the operator's choice.
            SkipNextDirectionCheck = true;
        }
    } else if (bcEntrustDirection->ItemIndex() < 0) {
        // Position 0 exists here, since an empty list has already returned above.
        bcEntrustDirection->SetItemIndex(0);
    }
    // A direction that stays locked is checked afresh for this contract (its accounts and
    // positions are this contract's); one that fails is let go.
    if (IsLocked(btnLockEntrustDir)) {
        bcEntrustDirection->ResetValidation();
        if (!bcEntrustDirection->Validate())
            btnLockEntrustDir->click();
    }
    // the accounts' position beside the chart
    if (TrendForm)
        ShowFutureAccountInfo(o, TrendForm);
    // the price editors step by the contract's tick
    I.PriceStep = GetFutureTick(I.InterCode);
    o.PriceTick = I.PriceStep;
    // The same tick goes to three places: EntrustInfo for the calculations, Order for sending and
    // the edit for its own stepping. They have to agree.
    bcInputPrice->ValueEdit()->DifferUnit = I.PriceStep;
    // amounts are not reworked before the next calculation; the direction is validated afresh
    DetailGrid->AmountChangeEnabled = false;
    bcEntrustDirection->ResetValidation();
    return true;
}

// Turns the chosen direction into the order's side and lot unit, then loads the accounts for it.
// The result is that of FillNextStrategyPicker, so a direction can be fine in itself and still not
// pass.
bool TfrmMultiFutureEntrust::bcEntrustDirectionValidate()
{
    if (Idle())
        return true;
    const QString dir = bcEntrustDirection->GetValue();
    // the direction is required
    if (dir.isEmpty()) {
        ShowMessage(QStringLiteral("请选择委托方向。"));
        return false;
    }
    // Used up by one call: this check fails, and the one after it runs normally.
    if (SkipNextDirectionCheck) {
        SkipNextDirectionCheck = false;
        return false;
    }
    // the direction says buy or sell, which side closes and the lot unit
    TMultiEntrustInfo& I = EntrustInfo;
    // Kept so that a locked direction can be set again when the next contract refills the list.
    LastDirection = dir;
    I.EntrustDirection = dir;
    I.IsBuy = orders::IsBuyingDirection(I.MarketNo, dir);
    if (dir == u"W")
        I.ClosesLong = true;
    else if (dir == u"Y")
        I.ClosesLong = false;
    I.DirectionUnit = orders::IsBuySide(I.MarketNo, dir) ? I.BuyUnit : I.SaleUnit;
    Order->EntrustDirection = dir;
    // the units' trade days for this direction
    RefreshUnitsTradeDays(QStringLiteral("2"));
    // the accounts that may trade the contract, with their channels
    DetailGrid->LoadAccounts(I);
    CollapseAfterCalc = true;
    DetailGrid->CheckAccountChannels(I);
    // The grid keeps copies of both structures, so this comes after the direction fields are set.
    // A later change to EntrustInfo does not reach those copies by itself; the other grid calls
    // therefore pass it along again.
    DetailGrid->SetEntrustInfo(I, *Order);
    // a shown price is validated afresh
    if (bcInputPrice->isVisible())
        bcInputPrice->ResetValidation();
    return FillNextStrategyPicker();
}

// ---- amount and price ----------------------------------------------------------------------

bool TfrmMultiFutureEntrust::bcTradeInputValidate()
{
    if (Idle())
        return true;
    double value = StrToFloatNoComma(bcTradeInput->GetValue());
    // Without an active, filled rule dataset the amount is checked as mode 1.
    const QString mode = kwqryTradeStr->Active() && !kwqryTradeStr->IsEmpty()
                             ? kwqryTradeStr->FieldByName(QStringLiteral("vc_amount_mode")).AsString()
                             : QStringLiteral("1");
    const int unit = EntrustInfo.IsBuy ? EntrustInfo.BuyUnit : EntrustInfo.SaleUnit;
    // The closable total is passed as a function, so the ticked rows are summed only if the check
    // asks for it.
    if (!CheckTypedAmount(
            &AmountFault, mode, unit, EntrustParam.AutoAdjustAmount, EntrustInfo.IsBuy,
            [this] { return DetailGrid->SumCheckedClosable(); }, value))
        return false;
    EntrustInfo.InputValue = value;
    return true;
}

bool TfrmMultiFutureEntrust::bcInputPriceValidate()
{
    if (Idle())
        return true;
    double price = 0;
    if (!TakeTypedPrice(EntrustInfo, price))
        return false;
    // Stored first, because the lots an account can open depend on the price and are worked out
    // from EntrustInfo on the next line.
    EntrustInfo.OrderPrice = price;
    DetailGrid->CalcOpenableAmounts(EntrustInfo);
    return true;
}

void TfrmMultiFutureEntrust::AmountKey(int Key)
{
    // Page up and plus step upwards; whatever other key is handed in steps downwards. PriceKey
    // follows the same rule.
    const bool up = Key == Qt::Key_PageUp || Key == Qt::Key_Plus;
    const double v = StrToFloatNoComma(bcTradeInput->GetValue());
    const int unit = EntrustInfo.IsBuy ? EntrustInfo.BuyUnit : EntrustInfo.SaleUnit;
    bcTradeInput->ValueEdit()->SetAsFloat(StepAmount(v, unit, up));
}

void TfrmMultiFutureEntrust::PriceKey(int Key)
{
    const bool up = Key == Qt::Key_PageUp || Key == Qt::Key_Plus;
    const double v = StrToFloatNoComma(bcInputPrice->GetValue());
    bcInputPrice->ValueEdit()->SetAsFloat(StepPrice(EntrustInfo, v, up));
}

bool TfrmMultiFutureEntrust::eventFilter(QObject* Watched, QEvent* e)
{
    // Returning true ends Qt's handling of the event, so a key the head has used does not also
    // reach the edit.
    if (HeadKeyFilter(Watched, e))
        return true;
    return TfrmBaseDock::eventFilter(Watched, e);
}

// ---- reset and locks -------------------------------------------------------------------------

void TfrmMultiFutureEntrust::btnNoClick()
{
    const bool codeLocked = IsLocked(btnLockStockCode);
    if (!codeLocked)
        bcStockCode->Clear();
    if (!IsLocked(btnLockEntrustDir)) {
        // Directions belong to a contract, so the list is refilled only when the contract stays
        // locked in the ticket.
        bcEntrustDirection->ClearItems();
        if (codeLocked)
            bcEntrustDirection->RefreshItems();
    }
    if (!IsLocked(btnLockFundstr)) {
        // With input order 1 the account strategies stay listed and the first is selected;
        // otherwise the list is emptied.
        if (InputOrder == 1 && !bcfundstr->Items().isEmpty())
            bcfundstr->SetItemIndex(0);
        else
            bcfundstr->ClearItems();
    }
    if (!IsLocked(btnLockTradeStr))
        bctradestr->ClearItems();
    // Reset for locked fields too, so that a value carried over is validated again for the next
    // order.
    bcStockCode->ResetValidation();
    for (TBaseControl* p : {static_cast<TBaseControl*>(bcEntrustDirection), bcfundstr, bctradestr})
        p->ResetValidation();
    if (bcTradeInput->isEnabled())
        bcTradeInput->SetValue(QString());
    if (bcInputPrice->isEnabled())
        bcInputPrice->SetValue(QString());
    Label1->setText(QStringLiteral("0"));
    // The focus goes to the first field that is not locked, in the order contract, direction,
    // account strategy, trade strategy, and to the amount when all four are locked. With contract
    // and direction locked, entry resumes at the account strategy.
    if (!IsLocked(btnLockStockCode)) {
        bcStockCode->SetFocus();
    } else if (!IsLocked(btnLockEntrustDir)) {
        bcEntrustDirection->SetFocus();
        ShowTradeStrategyInputs(false, false);
    } else if (!IsLocked(btnLockFundstr)) {
        bcfundstr->SetFocus();
    } else if (!IsLocked(btnLockTradeStr)) {
        bctradestr->SetFocus();
        ShowTradeStrategyInputs(false, false);
    } else {
        bcTradeInput->SetFocus();
    }
}

// ---- quote and chart -------------------------------------------------------------------------

void TfrmMultiFutureEntrust::RefreshContractQuote()
{
    TMultiEntrustInfo& I = EntrustInfo;
    void* reply = nullptr;
    try {
        const int request = HqQueryAsynRealTime(I.MarketNo, I.ReportCode);
        reply = request > 0 ? HqGetReply(request, 0) : nullptr;
    } catch (const EHqException&) {
        reply = nullptr;
    }
    // A failed request, an exception and an unreadable or empty reply all end here. The cached
    // reference price then stands in, HasQuote tells the strategy check that there is no live
    // quote, and QuoteAmountUnit keeps its last value.
    if (!reply || !quote_->AssignReply(reply) || !quote_->Payload()) {
        I.HasQuote = false;
        I.RefPrice = I.CacheRefPrice;
        return;
    }
    // Holds 24 words of 4 bytes from payload offset 36 onwards, read as signed: entry 3 comes from
    // offset 48, entry 10 from 76 and the last, entry 23, from 128.
    std::array<qint32, 24> block{};
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = qint32(quote_->PayloadU32(36 + 4 * i));
    // Not traded yet: the previous settlement stands for the last price.
    if (block[3] == 0)
        block[3] = block[10];
    int unit = QuoteAmountUnit;
    TakeQuoteBlock(I, block, unit);
    // A zero or negative unit becomes 1, because TakeAmountFromLabel multiplies by it and would
    // otherwise enter 0 or a negative amount.
    QuoteAmountUnit = unit > 0 ? unit : 1;
}

// Gathers the rule, the quote and, where needed, the model unit's net value in EntrustInfo before
// the grid splits the order. The first step that fails shows its message and ends the calculation,
// so the total and AmountChangeEnabled keep their earlier state.
void TfrmMultiFutureEntrust::btnCalcClick()
{
    TMultiEntrustInfo& I = EntrustInfo;
    // The trade rule the last change found; its split rule was copied when it was validated.
    if (kwqryTradeStr->Active() && !kwqryTradeStr->IsEmpty() &&
        kwqryTradeStr->Locate(QStringLiteral("l_strategy_id"), TradeStrategyId)) {
        const auto text = [this](const char* f) { return kwqryTradeStr->FieldByName(QString::fromLatin1(f)).AsString(); };
        RTRADESTRATEGY& t = I.TradeStrategy;
        t.l_strategy_id = TradeStrategyId;
        t.l_tradestr_id = kwqryTradeStr->FieldByName(QStringLiteral("l_tradestr_id")).AsInteger();
        // Trimmed because the modes are compared with bare codes such as 6 further down, and a
        // padded value would match none of them.
        t.vc_amount_mode = text("vc_amount_mode").trimmed();
        t.vc_price_mode = text("vc_price_mode").trimmed();
        t.vc_amount_distru = text("vc_amount_distru").trimmed();
        t.vc_amount_hangqin = text("vc_amount_hangqin").trimmed();
        t.vc_price_hangqin = text("vc_price_hangqin").trimmed();
        t.vc_price_shanghai = text("vc_price_shanghai").trimmed();
        t.vc_price_shenzhen = text("vc_price_shenzhen").trimmed();
        t.l_modelfund_id = kwqryTradeStr->FieldByName(QStringLiteral("l_modelfund_id")).AsInteger();
        t.en_modelfund_value = kwqryTradeStr->FieldByName(QStringLiteral("en_modelfund_value")).AsFloat();
    }
    // market 3 is always priced by hand
    if (I.MarketNo == u"3")
        I.TradeStrategy.vc_price_mode = QStringLiteral("1");
    // the strategy needs the contract's quote
    RefreshContractQuote();
    QString message;
    // Comes after market 3 has been forced to price mode 1, so a contract there cannot be refused
    // for a price mode that needs a quote.
    if (!CheckQuoteForStrategy(message)) {
        ShowMessage(message);
        return;
    }
    // whether a typed limit price goes into the split
    I.LimitPriceShown = bcInputPrice->isVisible();
    // A split by net value weighs the units against the model unit's net value; an equal
    // model split takes the typed amount once per model weight.
    if (I.TradeStrategy.vc_amount_mode == u"6" && I.TradeStrategy.vc_amount_distru == u"3" &&
        I.TradeStrategy.l_modelfund_id != -1 && !LoadModelAccountNetValue(message)) {
        ShowMessage(message);
        return;
    }
    // Replaces the value read from the rule. With distribution 3 and model id -1 neither branch
    // applies, and the rule's own en_modelfund_value is used.
    if (I.TradeStrategy.vc_amount_mode == u"6" && I.TradeStrategy.vc_amount_distru == u"1")
        I.TradeStrategy.en_modelfund_value = 1;
    // the lines over the accounts
    if (!DetailGrid->CalcEntrustLines(I, message)) {
        ShowMessage(message);
        return;
    }
    // Summed after the split, so it shows what the ticked accounts received and not what was
    // typed; 12500 lots read as 12,500.
    Label1->setText(FormatFloatMask(DetailGrid->SumCheckedAmount(I), u"#,##0"));
    DetailGrid->AmountChangeEnabled = true;
    if (CollapseAfterCalc) {
        // Done once after a change of rule or direction. Further calculations with the same
        // choices do not fold the tree from here.
        DetailGrid->kwtrqryEntrust->FullCollapse(true);
        DetailGrid->kwtrqryEntrust->First();
        CollapseAfterCalc = false;
    }
}

void TfrmMultiFutureEntrust::btnYesClick()
{
    TfrmMultiFutureEntGrid& grid = *DetailGrid;
    if (grid.Sending)
        return;
    // Set before CheckLines, which can show message boxes. Those keep processing events, and a
    // second press of the button meanwhile returns at the test above instead of sending the lines
    // twice.
    grid.Sending = true;
    if (grid.CheckLines(EntrustInfo) == -1) {
        grid.Sending = false;
        return;
    }
    btnYes->setEnabled(false);
    // A negative result means nothing was sent, and the flag is released for another try. After a
    // successful send this handler does not clear it.
    if (grid.SendLines(EntrustInfo, *Order, EntrustParam, EntrustParam.SecondConfirm, EntrustParam.ResultPrompt) < 0)
        grid.Sending = false;
    btnYes->setEnabled(true);
}

bool TfrmMultiFutureEntrust::LoadModelAccountNetValue(QString& Message)
{
    try {
        TKWQuery q;
        // Sorted newest first, so the first row holds the latest value. A null value reads as 0,
        // whereas having no row at all is reported as an error.
        q.SetSQLText(QStringLiteral("select coalesce(en_asset_value, 0) from tassetday where l_asset_id = :asset_id "
                                    "order by l_date desc"));
        q.ParamByName(QStringLiteral("asset_id")).Value = qint64(EntrustInfo.TradeStrategy.l_modelfund_id);
        q.Open();
        if (q.IsEmpty()) {
            Message = QStringLiteral("无法获取模板账户净值");
            return false;
        }
        EntrustInfo.TradeStrategy.en_modelfund_value = q.Fields(0).AsFloat();
        return true;
    } catch (const KwError& e) {
        // A database error becomes a message and a false result, which btnCalcClick shows before
        // it stops.
        Message = QStringLiteral("获取模板账户净值出错,") + e.message();
        return false;
    }
}

bool TfrmMultiFutureEntrust::CheckQuoteForStrategy(QString& Message) const
{
    Message.clear();
    if (EntrustInfo.HasQuote)
        return true;
    // Amount modes 4 and 5 and price modes 2 and 4 cannot work without a live quote; other modes
    // pass. The amount is tested first, so amount mode 4 with price mode 2 gives the amount
    // message alone.
    const QString amount = EntrustInfo.TradeStrategy.vc_amount_mode, price = EntrustInfo.TradeStrategy.vc_price_mode;
    if (amount == u"4" || amount == u"5")
        Message = QStringLiteral("行情不满足数量策略");
    else if (price == u"2" || price == u"4")
        Message = QStringLiteral("行情不满足价格策略");
    return Message.isEmpty();
}

void TfrmMultiFutureEntrust::LinkTrendForm()
{
    const TMultiEntrustInfo& I = EntrustInfo;
    if (I.MarketNo.isEmpty() || !TrendForm)
        return;
    TrendForm->ResSetTrend(I.MarketNo, I.ReportCode, I.StockName, QTime::currentTime().toString(QStringLiteral("hhmmss")),
                           QString::number(I.PriceStep, 'g', 15));
    TrendForm->OnPriceLabelClick = [this](QLabel* l) { TakePriceFromLabel(l); };
    TrendForm->OnAmountLabelClick = [this](QLabel* l) { TakeAmountFromLabel(l); };
    TFutureQuote quote{};
    // Offers the chart's price as a starting value. Without a quote, or when the entry is not
    // positive, the price edit keeps what it holds.
    if (TrendForm->GetContractQuote(I.MarketNo, I.ReportCode, quote) && quote[3] > 0)
        bcInputPrice->ValueEdit()->SetAsFloat(quote[3]);
}

void TfrmMultiFutureEntrust::TakePriceFromLabel(QLabel* Label)
{
    // A dash marks a label without a usable price; the test turns away negative numbers as well.
    if (!Label || Label->text().contains(QLatin1Char('-')))
        return;
    bool ok = false;
    // Labels may group digits, so 4,215.6 is read as 4215.6. Text that is still no number leaves
    // the edit alone.
    const double v = RemoveCommas(Label->text()).toDouble(&ok);
    if (!ok)
        return;
    bcInputPrice->ValueEdit()->SetAsFloat(v);
    bcInputPrice->SetFocus();
}

void TfrmMultiFutureEntrust::TakeAmountFromLabel(QLabel* Label)
{
    if (!Label || Label->text().contains(QLatin1Char('-')))
        return;
    bcTradeInput->SetFocus();
    // Brings QuoteAmountUnit up to date before the label's figure is multiplied by it.
    RefreshContractQuote();
    bool ok = false;
    const qint64 n = RemoveCommas(Label->text()).toLongLong(&ok);
    // The caption follows the rule's amount mode, so this accepts a clicked amount only while the
    // field asks for a total quantity. A label of 1,250 with a unit of 1 enters 1250.
    if (ok && bcTradeInput->Caption() == u"委托总量")
        bcTradeInput->ValueEdit()->SetAsFloat(double(n * QuoteAmountUnit));
}

}  // namespace futures
