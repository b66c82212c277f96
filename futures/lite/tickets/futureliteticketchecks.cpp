// The tickets' checks as each input is left: account, unit and contract with what a valid
// contract sets up, direction and open/close, price and amount with their defaults, the
// money display, the quick amounts, keys and steppers, and the remark.

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/enhancedrules.h"
#include "futures/desk/singleentrustsupport.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/lite/tickets/liteticketsupport.h"
#include "futures/services/futurepublic.h"
#include "futures/services/kwkeypad.h"
#include "futures/services/minientrustinfo.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrights.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTime>
#include <QTimer>

#include <cmath>
#include <exception>

namespace futures {

namespace liteticket {

// Divides the price by the tick and accepts it when the quotient equals its nearest whole number
// within FloatEqual's tolerance, so the rounding error of a binary division does not refuse a good
// price. At tick 0.2, 2105.4 gives 10527 and passes, while 2105.5 gives 10527.5, rounds to 10528
// and fails. Tick must not be zero: both price checks refuse a zero tick before they call this.
bool OnTick(double Price, double Tick)
{
    const double q = Price / Tick;
    return FloatEqual(double(RoundHalfAway(q)), q);
}

// The whole lots a deposit can open: one lot costs price times ratio times multiplier, and the
// remainder is cut, not rounded. With 101999 usable, price 2000, ratio 0.1 and multiplier 10, a
// lot costs 2000 and the result is 50.
double BuyableAmount(double Usable, double Price, double Ratio, int Multiplier)
{
    // A zero factor would divide by zero. The answer is then 0 lots, which is also what a price of
    // 0 yields.
    if (FloatEqual(Price, 0) || FloatEqual(Ratio, 0) || FloatEqual(Multiplier, 0))
        return 0;
    return std::trunc(Usable / (Price * Ratio * Multiplier));
}

// Compares the amount with the maximum kept for the price type, "1" for market and "2" for limit.
// An empty result means there is nothing to refuse; otherwise the text is ready to show. Another
// price type is not limited here.
QString MaximaRefusal(const QString& PriceType, const QString& Letter, int Amount, const orders::TFutureEntrust& Order)
{
    // The empty test comes first because QString::contains answers true for an empty string, so an
    // order without a letter would otherwise match both sets.
    const bool buys = !Letter.isEmpty() && QStringLiteral("V;X;1").contains(Letter);
    const bool sells = !Letter.isEmpty() && QStringLiteral("W;Y;2").contains(Letter);
    // A maximum of 0 stands for no limit. The bound itself is allowed: with a maximum of 20, 20
    // passes and 21 is refused.
    const auto over = [Amount](double Max) { return Max != 0 && Amount > Max; };
    // The platform's shortest float text: "20" for 20.
    const auto text = [](double v) { return QString::number(v, 'g', 15); };
    if (PriceType == QLatin1String("1")) {
        if (buys && over(Order.MarketBuyMaxAmount))
            return QStringLiteral("市价买入委托数量不能超过") + text(Order.MarketBuyMaxAmount);
        if (sells && over(Order.MarketSellMaxAmount))
            return QStringLiteral("市价卖出委托数量不能超过") + text(Order.MarketSellMaxAmount);
    } else if (PriceType == QLatin1String("2")) {
        if (buys && over(Order.LimitBuyMaxAmount))
            return QStringLiteral("限价买入委托数量不能超过") + text(Order.LimitBuyMaxAmount);
        if (!buys && over(Order.LimitSellMaxAmount))
            return QStringLiteral("限价卖出委托数量不能超过") + text(Order.LimitSellMaxAmount);
    }
    return QString();
}

// Cuts the base to whole lots first and then takes a half or a third of it, rounding half away
// from zero. A base of 7.9 becomes 7; fraction 2 gives 3.5 and so 4, fraction 3 gives 2.33 and so
// 2. Fraction 1, the whole, and other values return the 7 unchanged.
qint64 QuickAmount(double Base, int Fraction)
{
    const qint64 whole = qint64(Base);
    if (Fraction != 2 && Fraction != 3)
        return whole;
    return RoundHalfAway(static_cast<long double>(whole) / Fraction);
}

// Folds side and open/close key into the one letter the order carries: buy with K is V, sell with
// K is X, buy with P or J is Y, sell with P or J is W. P and J share a letter, so the difference
// between them has to travel separately, in the close type code. An unknown side or key gives an
// empty string.
QString DirectionLetter(const QString& DirectionCode, const QString& OpenCloseKey, bool StopKind)
{
    const bool buy = DirectionCode == QLatin1String("1");
    if (!buy && DirectionCode != QLatin1String("2"))
        return QString();
    // A stop order is treated as an opening whatever the picker holds, so its key is not looked
    // at.
    if (StopKind || OpenCloseKey == QLatin1String("K"))
        return buy ? QStringLiteral("V") : QStringLiteral("X");
    if (OpenCloseKey == QLatin1String("P") || OpenCloseKey == QLatin1String("J"))
        return buy ? QStringLiteral("Y") : QStringLiteral("W");
    return QString();
}

// The caption of a configurable amount key, which the key pad also uses as the key's value. An
// amount of 0 counts as not set and falls back to 10 for the first key and 15 for the second.
// Longer numbers are cut to four characters.
QString CommonAmountKey(int Amount, bool Second)
{
    if (Amount == 0)
        return Second ? QStringLiteral("15") : QStringLiteral("10");
    return QString::number(Amount).left(4);
}

}  // namespace liteticket

namespace {

using singleentrust::Revalidate;

// Caption of a lock button while its input is free; Unlock writes it back.
const QString kLock = QStringLiteral("锁定");
const QString kUnlock = QStringLiteral("解锁");
const QColor kBuyColour(255, 202, 208);
const QColor kSaleColour(204, 254, 225);
// The two bounds are tested differently: a price equal to its bound still passes, an amount equal
// to its bound is refused. The amount bound also lies below the range of a 32-bit int, which lets
// the amount check narrow the amount to int without loss.
constexpr double kMaxPrice = 1000000000;
constexpr qint64 kMaxAmount = 1000000000;
constexpr int kTrendMessage = futuresmsg::TicketTrend;

using litesupport::Usable;

// Tolerates a null widget, so callers need not know which parts a kind of ticket has. Setting the
// palette alone is not enough: a child widget paints its Window colour only with
// autoFillBackground on.
void Paint(QWidget* w, const QColor& c)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A check whose box takes the focus would run again from the focus-out beneath it: a check
// already running refuses quietly.
template <typename F>
auto Checking(F f)
{
    // The flag sits behind a shared pointer so that copies of the handler share one state, and so
    // that the lambda's const call operator can still change it. Each call of Checking makes its
    // own flag: one input's check may run another's, but not itself.
    return [f, busy = std::make_shared<bool>(false)](auto*, bool& valid) {
        if (*busy) {
            valid = false;
            return;
        }
        *busy = true;
        // Lowers the flag on every way out. It is declared outside the try block, so it is still
        // raised while the catch branch shows its box, and a focus-out caused by that box is
        // refused quietly as well.
        struct Clear {
            bool& b;
            ~Clear() { b = false; }
        } clear{*busy};
        try {
            valid = f();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            valid = false;
        }
    };
}

// The combination's rights for the order's letter, its investment type included; false with
// the refusal shown.
bool RightsRefused(const TfrmFutureLiteTicket& Ticket, const orders::TFutureEntrust& Order)
{
    QString message;
    // CheckEntrustRights returns true when the right is there, and this function turns that round:
    // false means go on, true means refused. ShowTicketMessage keeps quiet before the first show,
    // so the refusal can then pass without a box; callers must act on the result.
    if (CheckEntrustRights(Order.CombiId, Order.InterCode, Order.EntrustDirection, QStringLiteral(" "), message,
                           QStringLiteral("1"), Order.InvestType))
        return false;
    Ticket.ShowTicketMessage(message);
    return true;
}

}  // namespace

// ---- creation, show, destruction ---------------------------------------------------------

void TfrmFutureLiteTicket::FormCreate()
{
    accountMode_ = GetCompanyAccountMode();
    openCloseKey_ = QStringLiteral("K");
    shown_ = false;
    // The enhanced kinds finish here: they start none of the timers below and do not register as
    // the mini-entrust target.
    if (!Ordinary()) {
        closeTypeCode_ = QStringLiteral("1");
        // Keeps the part after the last "::", so a class futures::X gives X.
        lockSection_ = QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1);
        // Placeholders until the first contract brings its quote.
        PriceCache = {};
        // The slots as this file reads them: 0 and 1 are the upper and lower limit, 3 the first
        // sell price, 4 the first buy price, 5 the last price, 6 and 7 the buy and sell units, and
        // 8 the reference price that stands in when a quote is 0.
        PriceCache[0] = 2300;
        PriceCache[1] = 1900;
        PriceCache[6] = 1;  // the contract's buy and sell units
        PriceCache[7] = 1;
        PriceCache[3] = 2110;
        PriceCache[4] = 2100;
        PriceCache[5] = 2105;
        investType_ = QStringLiteral("a");
        Order.InvestType = investType_;
        return;
    }
    lockSection_ = kind_ == TLiteTicketKind::Horizontal ? QStringLiteral("TfrmMiniEntrust")
                                                        : QStringLiteral("TfrmFutureSingleEntrustLite");
    closeTypeCode_ = QStringLiteral("0");
    // The ordinary ticket created last is the target; the destructor takes this into account
    // before it clears the pointer.
    SetMiniEntrustTarget(this);
    // The single ticket's timer is only prepared here and FormShow starts it when a locked
    // contract has to be brought back. The horizontal ticket's quote timer runs from creation.
    // Both are children of the form, so Qt frees them with it.
    if (kind_ == TLiteTicketKind::Single) {
        tmrStockCode = new QTimer(this);
        tmrStockCode->setInterval(1000);
        connect(tmrStockCode, &QTimer::timeout, this, &TfrmFutureLiteTicket::tmrStockCodeTimer);
    } else {
        tmrRefreshHq = new QTimer(this);
        tmrRefreshHq->setInterval(500);
        connect(tmrRefreshHq, &QTimer::timeout, this, &TfrmFutureLiteTicket::tmrRefreshHqTimer);
        tmrRefreshHq->start();
    }
}

TfrmFutureLiteTicket::~TfrmFutureLiteTicket()
{
    // A failure while freeing is logged and freeing goes on: nothing leaves a destructor. The
    // kind names the ticket, since the derived class is gone by now.
    QString step = QStringLiteral("01");
    // Each step label is set before the action it names, so the single ticket's log tells which of
    // the three calls threw.
    try {
        PricePad->SetEdit(nullptr);
        step = QStringLiteral("02");
        AmountPad->SetEdit(nullptr);
        step = QStringLiteral("03");
        // Cleared only while it still points here: a ticket created later has put itself in this
        // place and must stay reachable.
        if (MiniEntrustTarget() == this)
            SetMiniEntrustTarget(nullptr);
    } catch (const std::exception& e) {
        const QString what = QString::fromUtf8(e.what());
        switch (kind_) {
        case TLiteTicketKind::PlusStyleTwo:
            WriteLog(0, QStringLiteral("FuturePlusTradeStyleTwo.FormDestroy出错：") + what);
            break;
        case TLiteTicketKind::Single:
            WriteLog(0, QStringLiteral("TfrmFutureSingleEntrustLite.FormDestroy出错：") + what + QStringLiteral("  Flag=") +
                            step);
            WriteDebugLog(QStringLiteral("TfrmFutureSingleEntrustLite-destory:sFlag=") + step + QLatin1Char(',') + what);
            break;
        case TLiteTicketKind::ForAll:
            WriteLog(0, QStringLiteral("TfrmFuturesDealForAllLite.FormDestroy出错：") + what);
            break;
        case TLiteTicketKind::Horizontal:
            WriteLog(0, QStringLiteral("TfrmFutureSingleHorizontal.FormDestroy出错：") + what);
            break;
        }
    }
}

// The enhanced tickets have a fixed investment type, set in FormCreate, while the ordinary ones
// ask their picker. Code that serves both kinds should come through here.
QString TfrmFutureLiteTicket::TicketInvestType() const
{
    return Ordinary() ? InvestType->GetValue() : investType_;
}

// Empty on a ticket without the order type picker.
QString TfrmFutureLiteTicket::OrderType() const
{
    return EntrustType ? EntrustType->GetValue() : QString();
}

// Defined by exclusion: on an enhanced ticket, an order type other than 2, 3 and 9 is a stop
// order, an empty one included. Such an order can only open, so it skips the open/close check, and
// the price check works out its letter and rights instead.
bool TfrmFutureLiteTicket::IsStopOrderType() const
{
    if (Ordinary())
        return false;
    const QString t = OrderType();
    return t != QLatin1String("2") && t != QLatin1String("3") && t != QLatin1String("9");
}

void TfrmFutureLiteTicket::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // Qt sends a show event each time the form appears, but the setup must run once: a second run
    // would reset what the operator has entered.
    if (shown_)
        return;
    try {
        FormShow();
    } catch (const std::exception& e) {
        // Raised although the setup failed, so that it is not tried again at the next show and the
        // ticket's later messages are no longer suppressed.
        shown_ = true;
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

void TfrmFutureLiteTicket::FormShow()
{
    HoldFigureRoom();
    const bool radios = General().chkEntrustDirStyle && BuyRadio;
    // Switches between radios and picker so that one of the two styles is visible, each with its
    // own lock button. A ticket without radios is left as it is.
    const auto directionStyle = [&] {
        if (!BuyRadio)
            return;
        BuyRadio->parentWidget()->setVisible(radios);
        btnLockBuySale->setVisible(radios);
        DirectionPicker->setVisible(!radios);
        if (LockDirection)
            LockDirection->setVisible(!radios);
    };
    const QString unit = General().chkMoneyUnit ? QStringLiteral("万元") : QStringLiteral("元");
    if (!Ordinary()) {
        OpenClosePicker->RefreshItems();
        OpenClosePicker->SetValue(QStringLiteral("K"));
        EntrustType->CustomValue()->SetInclude(General().bdtPlusType.isEmpty() ? QStringLiteral("2,3,4,5,6,7,8,9")
                                                                               : General().bdtPlusType);
        EntrustType->RefreshItems();
        DirectionPicker->RefreshItems();
        if (!DirectionPicker->Items().isEmpty())
            DirectionPicker->SetItemIndex(0);
        directionStyle();
        AccountPicker->FutureInvestTypes = investType_;
        AccountPicker->RefreshItems();
        ArrangeAccountFields();
        edtdeposit->SetUnitCaption(unit);
        if (edtBalance)
            edtBalance->SetUnitCaption(unit);
        // setChecked emits no clicked signal, so SideClick does not run here. That is why the
        // direction code and the colours are set by hand a few lines below.
        BuyRadio->setChecked(true);
        ContractBox->SetSearchBtnVisible(General().chkKeyboard);
        if (!EntrustType->Items().isEmpty())
            EntrustType->SetItemIndex(0);
        directionCode_ = QStringLiteral("1");
        ColourByDirection();
        RestoreLocks();
        // Raised last: until then ShowTicketMessage, ShowTicketNotice and the handlers for changed
        // price and amount stay silent, so filling the inputs does not raise their messages.
        shown_ = true;
        return;
    }
    InvestType->RefreshItems();
    OpenClosePicker->RefreshItems();
    if (General().chkInvestType) {
        InvestType->SetValue(General().dirInvestType);
    } else if (!InvestType->Items().isEmpty()) {
        InvestType->SetItemIndex(0);
        bcInvestTypeChange();
    }
    // Runs the investment type's check now, because it is what writes Order.InvestType. The
    // horizontal branch at the end depends on that field.
    Revalidate(InvestType);
    DirectionPicker->RefreshItems();
    if (!DirectionPicker->Items().isEmpty())
        DirectionPicker->SetItemIndex(0);
    OpenClosePicker->SetValue(QStringLiteral("K"));
    edtdeposit->SetUnitCaption(unit);
    if (edtBalance)
        edtBalance->SetUnitCaption(unit);
    if (kind_ == TLiteTicketKind::Single) {
        directionStyle();
        if (General().chkIntelligentKP) {
            OpenClosePicker->hide();
            LockOpenClose->hide();
        }
        ArrangeAccountFields();
        ArrangeOrdinaryTicket();
        // The direction is being set: its intelligent follow-up waits for the radios.
        directionReady_ = false;
        SaleRadio->setChecked(true);
        BuyRadio->setChecked(true);
        directionReady_ = true;
        // The || binds tighter than the conditional: with radios the code is "1", since the buy
        // radio was checked just above; without them the picker's own value counts.
        directionCode_ = radios || DirectionPicker->GetValue() == QLatin1String("1") ? QStringLiteral("1")
                                                                                     : DirectionPicker->GetValue();
        ContractBox->SetSearchBtnVisible(General().chkKeyboard);
        ColourByDirection();
        RestoreLocks();
        // The contract code brought back by the lock is set aside and the one-second timer
        // started, so the contract is not loaded within the show itself.
        if (Locked(ContractBox) && !ContractBox->GetInterCode().isEmpty()) {
            startupCode_ = ContractBox->GetInterCode();
            tmrStockCode->start();
        }
        shown_ = true;
        // The deferred focus (message 0x470): the first input still free.
        QMetaObject::invokeMethod(
            this, [this] { FocusFirstFreeInput(); }, Qt::QueuedConnection);
        return;
    }
    // The horizontal ticket: the row, then the accounts of its investment type again.
    ArrangeAccountFields();
    Paint(pnlMain, kBuyColour);
    directionCode_ = DirectionPicker->GetValue();
    // Still empty when the investment type's check failed above. Without a type there is no
    // telling which accounts belong here, so none are offered.
    if (Order.InvestType.isEmpty()) {
        AccountPicker->ClearItems();
        shown_ = true;
        return;
    }
    const QString remembered = AccountPicker->GetValue();
    AccountPicker->FutureInvestTypes = Order.InvestType;
    AccountPicker->RefreshItems();
    // RefreshItems rebuilds the list for the type, so the account chosen before is looked up again
    // by its key. Whether it was found decides between keeping it and taking the first item.
    const bool kept = SelectKey(AccountPicker, remembered);
    if (Usable(AccountPicker)) {
        if (kept) {
            bcFundChange();
            shown_ = true;
            return;
        }
        if (!AccountPicker->Items().isEmpty())
            AccountPicker->SetItemIndex(0);
    } else if (!kept) {
        // The locked account is not in the new list. Left locked, the operator could not choose
        // another, so the lock is dropped before the first item is taken.
        if (Locked(AccountPicker))
            Unlock(AccountPicker, LockAccount);
        if (!AccountPicker->Items().isEmpty())
            AccountPicker->SetItemIndex(0);
    }
    bcFundChange();
    shown_ = true;
}

// Silent before the first show and for an empty text, so checks can run during setup. What must be
// heard earlier calls ShowMessageBox directly, as the remark check does.
void TfrmFutureLiteTicket::ShowTicketMessage(const QString& Text) const
{
    if (shown_ && !Text.isEmpty())
        ShowMessageBox(Text, QStringLiteral("提示"));
}

void TfrmFutureLiteTicket::ShowTicketNotice(const QString& Text) const
{
    if (shown_ && !Text.isEmpty())
        ShowInfoBox(Text, QStringLiteral("提示"));
}

// There is no separate lock flag: a disabled input counts as locked. A price entry disabled by the
// market button therefore reads as locked too, and so does an input whose parent is disabled.
bool TfrmFutureLiteTicket::Locked(const QWidget* Input) const
{
    return !Input->isEnabled();
}

void TfrmFutureLiteTicket::Unlock(QWidget* Input, QPushButton* Button)
{
    Input->setEnabled(true);
    if (Button)
        Button->setText(kLock);
}

// Any code other than "1" gets the sale colour, an empty one included. The radios and their parent
// are painted separately because the background they fill themselves would otherwise hide the
// panel's colour.
void TfrmFutureLiteTicket::ColourByDirection()
{
    const bool buy = directionCode_ == QLatin1String("1");
    const QColor c = buy ? kBuyColour : kSaleColour;
    Paint(pnlMain, c);
    if (BuyRadio) {
        Paint(BuyRadio, c);
        Paint(SaleRadio, c);
        Paint(BuyRadio->parentWidget(), c);
    }
    Paint(pnlAmount, c);
    Paint(pnlFooter, c);
}

// Hides pickers that offer no choice. A single account is chosen and checked; if it passes, its
// picker disappears, and a single unit that passes disappears as well. If the account has no unit
// at all, the account picker stays in view.
void TfrmFutureLiteTicket::ArrangeAccountFields()
{
    if (kind_ == TLiteTicketKind::Horizontal)
        InvestType->setVisible(!(General().chkInvestType && Valid.SpareFlag1));
    bool fundShown = true, unitShown = true;
    if (AccountPicker->Items().size() == 1) {
        AccountPicker->SetItemIndex(0);
        // On an enhanced ticket the units are refilled only while their list is empty; an ordinary
        // one refills them in any case.
        if (Ordinary() || UnitPicker->Items().isEmpty())
            bcFundChange();
        if (Revalidate(AccountPicker)) {
            fundShown = false;
            if (UnitPicker->Items().size() == 1) {
                UnitPicker->SetItemIndex(0);
                unitShown = !Revalidate(UnitPicker);
            } else if (UnitPicker->Items().isEmpty()) {
                fundShown = true;
            }
        }
    } else if (accountMode_ == 1) {
        // In account mode 1 the unit picker is hidden even when there are several accounts.
        unitShown = false;
    }
    AccountPicker->setVisible(fundShown);
    // The horizontal ticket shows no lock buttons, even for the pickers it does show.
    const bool locks = kind_ != TLiteTicketKind::Horizontal;
    LockAccount->setVisible(fundShown && locks);
    UnitPicker->setVisible(unitShown);
    LockUnit->setVisible(unitShown && locks);
    if (kind_ == TLiteTicketKind::Horizontal) {
        ArrangeOrdinaryTicket();
        ArrangeHorizontalInputs();
    }
}

// ---- account, unit, investment type --------------------------------------------------------

void TfrmFutureLiteTicket::bcFundChange()
{
    // Account, unit and contract form a chain: a change of account makes the checks of both others
    // stale. Both are reset here, the lists are refilled, and the earlier unit is chosen again if
    // the new account has it too.
    UnitPicker->ResetValidation();
    const QString remembered = UnitPicker->GetValue();
    Valid.AssetValid = false;
    const QString fund = AccountPicker->GetValue();
    if (fund.isEmpty()) {
        UnitPicker->ClearItems();
        return;
    }
    UnitPicker->FundIds = fund;
    UnitPicker->SetFutureInvestTypes(TicketInvestType());
    UnitPicker->RefreshItems();
    if (!UnitPicker->Items().isEmpty())
        UnitPicker->SetItemIndex(0);
    if (!SelectKey(UnitPicker, remembered)) {
        // A locked unit of another account is no unit of this one.
        if (!Usable(UnitPicker) && Locked(UnitPicker))
            Unlock(UnitPicker, LockUnit);
        if (!UnitPicker->Items().isEmpty())
            UnitPicker->SetItemIndex(0);
    }
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(fund.toInt());
    QString markets;
    // An account missing from the store yields an empty market list, which bcFundValidate later
    // refuses. The limit on the contract box is set before the box is checked again, so that check
    // already sees the new account's markets.
    FilterMarketNos(f ? GbkDecode(f->Markets).remove(QLatin1Char(',')) : QString(), QStringLiteral("Q"), markets);
    fundMarkets_ = markets;
    ContractBox->SetMarketLimit(orders::JoinCharsWithComma(fundMarkets_));
    ContractBox->ResetValidation();
    Valid.StockCodeValid = false;
    // A locked box gets no focus and so no check of its own; it is checked here against the new
    // account. The lock is tested again afterwards because the check may have released it itself,
    // as it does for a suspended contract.
    if (Locked(ContractBox) && !ContractBox->Validate() && Locked(ContractBox))
        Unlock(ContractBox, LockContract);
}

bool TfrmFutureLiteTicket::bcFundValidate()
{
    if (Ordinary()) {
        Valid.AccountValid = false;
        if (!Valid.SpareFlag1)
            InvestType->ResetValidation();
    }
    if (AccountPicker->GetValue().isEmpty()) {
        ShowTicketMessage(Ordinary() ? QStringLiteral("请选择账户。") : QStringLiteral("请选择账户"));
        return false;
    }
    // A hidden or locked unit picker is passed over by the focus, so its check has to run from
    // here. Resetting the validation first makes it run again instead of relying on an earlier
    // result for another account.
    if (UnitPicker->isHidden() || Locked(UnitPicker)) {
        UnitPicker->ResetValidation();
        Valid.AssetValid = false;
        if (!UnitPicker->Validate()) {
            if (Locked(UnitPicker))
                Unlock(UnitPicker, LockUnit);
            return false;
        }
    }
    // fundMarkets_ was filled by bcFundChange; empty means the account may trade none of the
    // markets this ticket serves.
    if (fundMarkets_.isEmpty()) {
        ShowTicketMessage(QStringLiteral("当前账户没有分配相应的市场权限，请联系管理员。"));
        return false;
    }
    Order.FundId = AccountPicker->GetValue().toInt();
    Valid.AccountValid = true;
    return true;
}

bool TfrmFutureLiteTicket::bcAssetValidate()
{
    // Account mode 1 changes only the wording: the messages then speak of the account's setup
    // instead of asking for a unit.
    const bool single = accountMode_ == 1;
    if (!Ordinary()) {
        if (UnitPicker->Items().isEmpty()) {
            ShowTicketMessage(QStringLiteral("您还没有可操作的资产单元，请与管理员联系分配权限。"));
            return false;
        }
    } else {
        Valid.AssetValid = false;
        if (!Valid.AccountValid)
            AccountPicker->ResetValidation();
        if (UnitPicker->Items().isEmpty())
            ShowTicketMessage(single ? QStringLiteral("账户信息维护出错，请与管理员联系。")
                                     : QStringLiteral("您还没有可操作的单元，请与管理员联系分配权限。"));
        if (UnitPicker->GetValue().isEmpty()) {
            ShowTicketMessage(single ? QStringLiteral("账户信息维护出错，请与管理员联系。")
                                     : QStringLiteral("请选择单元。"));
            return false;
        }
    }
    Order.AssetId = UnitPicker->GetValue().toInt();
    // Cleared before the lookup, so that if the store throws, the order does not keep the
    // combination of the unit chosen before.
    Order.CombiId = 0;
    TMemStoreRef<ICombi> combis("Combi");
    Order.CombiId = combis->GetCombiOfAsset(Order.AssetId);
    if (Order.CombiId <= 0) {
        ShowTicketMessage(single ? QStringLiteral("账户信息维护出错，请与管理员联系。[组合]")
                                 : QStringLiteral("当前单元信息维护出错，请与管理员联系。[组合]"));
        return false;
    }
    // The chart's info labels show the available margin as soon as the unit is known. The balance
    // is loaded without regard to a contract, with the currency set to CNY and a price of 0.
    if (kind_ == TLiteTicketKind::Single && trend_) {
        Order.CurrencyNo = QStringLiteral("CNY");
        if (!LoadFutureCanUseBalance(Order, 0))
            return false;
        trend_->SetInfoLabelItem(9, QStringLiteral("可用保证金"), 1, QColor(0x50, 0xFF, 0x50), 0, QString());
        trend_->SetInfoLabelItem(10, QString(), 1, QColor(255, 0, 0), 1, QString::number(Order.UsableDeposit, 'f', 2));
    }
    ContractBox->ResetValidation();
    Valid.StockCodeValid = false;
    Valid.AssetValid = true;
    return true;
}

// Refills the accounts for the new type and keeps the chosen one if the new list still has it;
// otherwise a lock is released and the first account taken. bcFundChange runs either way, so that
// the units and the contract follow.
void TfrmFutureLiteTicket::bcInvestTypeChange()
{
    AccountPicker->ResetValidation();
    Valid.AccountValid = false;
    const QString type = InvestType->GetValue();
    if (type.isEmpty()) {
        AccountPicker->ClearItems();
        return;
    }
    const QString remembered = AccountPicker->GetValue();
    AccountPicker->FutureInvestTypes = type;
    AccountPicker->RefreshItems();
    const bool kept = SelectKey(AccountPicker, remembered);
    if (kept) {
        bcFundChange();
        return;
    }
    if (!Usable(AccountPicker) && Locked(AccountPicker))
        Unlock(AccountPicker, LockAccount);
    if (!AccountPicker->Items().isEmpty())
        AccountPicker->SetItemIndex(0);
    bcFundChange();
}

bool TfrmFutureLiteTicket::bcInvestTypeValidate()
{
    // SpareFlag1 records that the investment type has passed, and the account check reads it. It
    // falls at the start, so each failing exit below leaves it down.
    Valid.SpareFlag1 = false;
    const QString type = InvestType->GetValue();
    if (type.isEmpty()) {
        ShowTicketMessage(QStringLiteral("请选择[投资类型]。"));
        return false;
    }
    // As with the unit in the account check, an account that is hidden or locked is checked from
    // here, and a lock on an account that fails is released so that the operator can correct it.
    if ((AccountPicker->isHidden() || Locked(AccountPicker)) && !Valid.AccountValid && !Revalidate(AccountPicker)) {
        if (Locked(AccountPicker))
            Unlock(AccountPicker, LockAccount);
        return false;
    }
    Order.InvestType = type;
    Valid.SpareFlag1 = true;
    return true;
}

// ---- contract ------------------------------------------------------------------------------

void TfrmFutureLiteTicket::SetPushedQuote(const QString& InterCode, const TFutureQuoteRecord& Quote)
{
    pushedCode_ = InterCode;
    pushed_ = Quote;
    // Restarts the clock by which ShowOrderValue judges the age of a push.
    pushedAt_.start();
}

bool TfrmFutureLiteTicket::IsPushedQuoteCurrent() const
{
    // A push counts only for the contract now in the box and only when all the slots tested are
    // above zero, so an incomplete record gives way to a snapshot. Age is not tested here;
    // ShowOrderValue does that itself.
    const TFutureQuoteRecord& q = pushed_;
    return !pushedCode_.isEmpty() && pushedCode_ == ContractBox->GetInterCode() && q[15] > 0 && q[16] > 0 && q[8] > 0 &&
           q[6] > 0 && q[3] > 0 && q[7] > 0 && q[9] > 0;
}

bool TfrmFutureLiteTicket::bcStockCodeValidate()
{
    if (Ordinary()) {
        Valid.StockCodeValid = false;
        // Valid.StockCodeValid stays down on this exit although true is returned, so the direction
        // check will run the contract's check again.
        if (!Valid.AssetValid) {
            UnitPicker->ResetValidation();
            if (!UnitPicker->Validate())
                return true;  // the unit has shown its message and keeps the focus
        }
    }
    const QString inter = ContractBox->GetInterCode();
    if (inter.isEmpty()) {
        // A typed code that names no contract is no contract either.
        if (ContractBox->CodeEdit()->text().trimmed().isEmpty())
            ShowTicketMessage(QStringLiteral("请输入合约代码。"));
        else
            ShowTicketNotice(QStringLiteral("合约代码不存在。"));
        return false;
    }
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(inter);
    if (!s) {
        ShowTicketNotice(QStringLiteral("合约代码不存在。"));
        return false;
    }
    // Fills the order's contract fields from the stock record. It has to come first: the quote,
    // account, rate and tick lookups below read the market, report code and contract from Order.
    TakeContractFields(Order, inter, *s);

    TFutureQuoteRecord quote{};
    if (!Ordinary()) {
        if (trend_) {
            trend_->ResSetTrend(Order.MarketNo, Order.ReportCode, Order.StockName,
                                QTime::currentTime().toString(QStringLiteral("hhmmss")), QStringLiteral("0.01"));
            trend_->GetContractQuote(Order.MarketNo, Order.ReportCode, quote);
        } else {
            GetFutureQuoteSnapshot(Order.MarketNo, Order.ReportCode, quote);
        }
        CopyQuotePrices(quote, PriceCache);
        Order.PriceType = QStringLiteral("2");
    } else {
        if (kind_ == TLiteTicketKind::Single && trend_) {
            // The chart follows once the check is done (the trend message).
            Q_UNUSED(kTrendMessage);
            QMetaObject::invokeMethod(
                this, [this, m = Order.MarketNo, c = Order.ReportCode, n = Order.StockName] { RefreshHq(m, c, n); },
                Qt::QueuedConnection);
        }
        if (IsPushedQuoteCurrent())
            quote = pushed_;
        else
            GetFutureQuoteSnapshot(Order.MarketNo, Order.ReportCode, quote);
        CopyQuotePrices(quote, PriceCache);
    }
    // When the quote brings no reference price, the contract's own record supplies it. SideQuote
    // and SubstituteQuote fall back to this slot while a quote price is still 0, as it can be
    // before trading starts.
    if (PriceCache[8] == 0) {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        if (const RFuturesinfo* f = futures->GetFutures(inter))
            PriceCache[8] = f->RefPrice;
    }
    // Written after the quote is copied, so that slots 6 and 7 hold the contract's units whatever
    // the copy put there.
    PriceCache[6] = Order.BuyUnit;
    PriceCache[7] = Order.SellUnit;
    // PriceRangeRefused tests against these two; a limit of 0 is taken as no limit.
    Order.UpLimitPrice = PriceCache[0];
    Order.DownLimitPrice = PriceCache[1];
    if (kind_ == TLiteTicketKind::Single) {
        bcdtLastPrice->SetAsFloat(PriceCache[5]);
        bcdtBuyPrice1->SetAsFloat(PriceCache[4]);
        bcdtSalePrice1->SetAsFloat(PriceCache[3]);
        bcdtBuyAmount1->SetAsFloat(quote[7]);
        bcdtSaleAmount1->SetAsFloat(quote[9]);
    } else if (kind_ == TLiteTicketKind::Horizontal) {
        // Upper and lower limit in one field, for example 2300/1900.
        bcdtUpPrice->SetValue(QString::number(PriceCache[0], 'g', 15) + QLatin1Char('/') +
                              QString::number(PriceCache[1], 'g', 15));
    } else {
        // The enhanced tickets take account, unit and combination from the pickers once more,
        // since the lookups below need them. A negative answer for the combination is stored as 0.
        Order.FundId = AccountPicker->GetValue().toInt();
        Order.AssetId = UnitPicker->GetValue().toInt();
        TMemStoreRef<ICombi> combis("Combi");
        Order.CombiId = qMax(0, combis->GetCombiOfAsset(Order.AssetId));
    }

    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* fund = funds->GetFund(Order.FundId);
    if (!fund || !GbkDecode(fund->Markets).contains(Order.MarketNo))
        return false;  // a market outside the account stops silently
    if (!CheckHolderAndChannel())
        return false;

    TMemStoreRef<IStockType> types("StockType");
    const RStocktype* type = types->GetStockType(Order.MarketNo, Order.StockType);
    // A contract type without a unit of its own is counted in 手.
    edtEntrustAmount->SetUnitCaption(type && type->AmountUnit && *type->AmountUnit ? GbkDecode(type->AmountUnit)
                                                                                   : QStringLiteral("手"));
    if (Order.MarketNo == QLatin1String("7")) {
        priceUnit_ = QStringLiteral("点");
    } else {
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        currencies->GetCurrencyName(Order.CurrencyNo, priceUnit_);
    }
    edtEntrustPrice->SetUnitCaption(priceUnit_);
    edtEntrustPrice->FrozenProp().SetFrozenCount(GetPriceMagnitudeClass(inter, PriceCache[5]));

    // The loads run from left to right and stop at the first that fails, and the contract then
    // fails too. Each writes into Order, where the price and amount checks later find the ratio,
    // the deposit and the holdings.
    if (!LoadFuturesInfo(Order, Ordinary() ? shown_ : true) || !LoadFutureDepositRatio(Order) ||
        !LoadFutureCanUseBalance(Order, PriceCache[5]) || !LoadFutureCanUseAmount(Order))
        return false;
    if (Ordinary()) {
        bcdtCanUseBalance->SetAsFloat(Order.UsableDeposit);
        bcdtLongAmount->SetAsFloat(Order.LongAmount);
        bcdtShortAmount->SetAsFloat(Order.ShortAmount);
    }
    if (GbkDecode(s->StopFlag) == QLatin1String("1")) {
        ShowTicketNotice(QStringLiteral("该合约已停牌，无法继续。"));
        // The contract cannot be traded, so a lock on it is released; otherwise the operator could
        // not enter another one.
        if (Locked(ContractBox))
            Unlock(ContractBox, LockContract);
        if (!Ordinary())
            btnNo->click();
        return false;
    }
    // Ties the price entry to the contract's tick: its step, its number of decimals, and
    // Order.PriceTick, which OnTick and StepPrice use. A tick of 0 is not refused here but in the
    // price check.
    const auto tick = [&] {
        Order.PriceTick = GetFutureTick(inter);
        edtEntrustPrice->ValueEdit()->DifferUnit = Order.PriceTick;
        edtEntrustPrice->ValueEdit()->SetNumericPrec(GetPriceDecimals(Order.PriceTick));
    };
    if (!Ordinary()) {
        if (kind_ == TLiteTicketKind::PlusStyleTwo)
            ShowFutureAccountInfo(Order, trend_);
        else
            ShowFutureMarginInfo(Order, trend_);
        tick();
        SetOpenCloseChoices();
        MarketOpenClose(Order.MarketNo, openTime_, closeTime_);
        for (TKwDateTimePicker* t : {dtmpBeginTime, dtmpStartTime, dtmpEndTime}) {
            if (Locked(t))
                continue;  // a locked time stays the operator's
            // Only the end time takes the market's close; both others start at its opening.
            t->setTime(TimeFromInt(t == dtmpEndTime ? closeTime_ : openTime_));
            t->ResetValidation();
        }
        DirectionPicker->ResetValidation();
        // A locked open/close picker is skipped by the focus, so the letter and the default price
        // that its check would have set are worked out here. The letter comes first, because on an
        // enhanced ticket the default price depends on it.
        if (Locked(OpenClosePicker) && !OpenClosePicker->isHidden()) {
            Order.EntrustDirection = GetDirectionLetter();
            ApplyDefaultPrice();
        }
        Valid.StockCodeValid = true;
        return true;
    }
    if (kind_ == TLiteTicketKind::Single) {
        if (General().chkSimulateMP || Order.MarketNo == QLatin1String("3"))
            MarketButton->show();
        else if (Order.MarketOrderFlag != QLatin1String("1"))
            MarketButton->hide();
    }
    ApplyCloseTypeChoices();
    if (kind_ == TLiteTicketKind::Single)
        ShowFutureMarginInfo(Order, trend_);
    tick();
    edtEntrustAmount->ValueEdit()->DifferUnit = qMax(1, Order.BuyUnit);
    DirectionPicker->ResetValidation();
    if (kind_ == TLiteTicketKind::Horizontal) {
        // A new contract makes the direction's result stale: unit, price and shown holdings all
        // came from the old one.
        Valid.DirectionValid = false;
        Order.PriceType = QStringLiteral("2");
        Valid.StockCodeValid = true;
        return true;
    }
    const bool radios = General().chkEntrustDirStyle;
    if (!General().chkIntelligentKP && Locked(OpenClosePicker)) {
        Order.EntrustDirection = GetDirectionLetter();
        ApplyDefaultPrice();
    }
    if (General().chkIntelligentKP || radios || Locked(DirectionPicker)) {
        // bscInputOrder decides which entry is prepared: 0 puts the price first, another value the
        // amount. An amount already typed is kept and only 0 takes the default. SpareFlag3, which
        // marks a passed amount, falls because the amount must be checked again.
        if (General().bscInputOrder != 0) {
            if (edtEntrustAmount->GetAsInt64() == 0)
                edtEntrustAmount->SetAsInt64(qint64(General().edtdefaultopenamount));
            edtEntrustAmount->ResetValidation();
            Valid.SpareFlag3 = false;
        } else {
            ApplyDefaultPrice();
        }
    }
    Order.PriceType = QStringLiteral("2");
    Valid.StockCodeValid = true;
    return true;
}

bool TfrmFutureLiteTicket::CheckHolderAndChannel()
{
    orders::TFundChannelAndHolder h;
    orders::GetFundChannelAndHolder(Order.FundId, Order.MarketNo, TicketInvestType(), h);
    const auto refuse = [this](const QString& Text) {
        // The enhanced tickets speak even before their first show.
        if (Ordinary())
            ShowTicketMessage(Text);
        else
            ShowMessageBox(Text, QStringLiteral("提示"));
        return false;
    };
    // Tested in this order because the later messages name what the earlier steps found: a missing
    // seat is reported with the holder, a missing broker with the channel.
    if (h.StockholderId.isEmpty())
        return refuse(QStringLiteral("当前账户未设置缺省股东"));
    if (h.Seat.isEmpty())
        return refuse(QStringLiteral("当前持仓股东[") + h.StockholderId + QStringLiteral("]需要维护指定席位"));
    if (h.ChannelNo.isEmpty())
        return refuse(QStringLiteral("当前账户未设置券商通道"));
    if (h.BrokerNo.isEmpty())
        return refuse(QStringLiteral("当前券商通道[") + h.ChannelNo + QStringLiteral("]未设置券商"));
    // Written only once all four are known, so a refusal changes none of these fields.
    Order.ChannelNo = h.ChannelNo;
    Order.BrokerNo = h.BrokerNo;
    Order.StockholderId = h.StockholderId;
    Order.ReportSeat = h.Seat;
    return true;
}

void TfrmFutureLiteTicket::ApplyCloseTypeChoices()
{
    const bool market3 = Order.MarketNo == QLatin1String("3");
    const bool bothSet = OpenClose().chkPCSet2 && OpenClose().chkPreToday;
    // Close-today, J, is offered only on market 3, and there only while chkPCSet2 and chkPreToday
    // are not both on. With both on, K and P remain.
    const QString include = !market3 || bothSet ? QStringLiteral("K,P") : QStringLiteral("K,P,J");
    OpenClosePicker->CustomValue()->SetInclude(include);
    OpenClosePicker->RefreshItems();
    if (!Locked(OpenClosePicker)) {
        OpenClosePicker->SetValue(QStringLiteral("K"));
        return;
    }
    if (include == QLatin1String("K,P") && openCloseKey_ == QLatin1String("J")) {
        // Close-today is not offered here: the lock gives way.
        Unlock(OpenClosePicker, LockOpenClose);
        OpenClosePicker->SetValue(QStringLiteral("K"));
        return;
    }
    // Rebuilding the list may have lost the selection, so the locked key is set again from
    // openCloseKey_, the last key that was checked.
    OpenClosePicker->SetValue(openCloseKey_);
}

void TfrmFutureLiteTicket::SetOpenCloseChoices()
{
    // The enhanced tickets' choices: a stop order can only open, market 3 adds J, and other
    // markets have K and P. Unlike the ordinary version this does not consult the close settings.
    const QString include = IsStopOrderType()                      ? QStringLiteral("K")
                            : Order.MarketNo == QLatin1String("3") ? QStringLiteral("K,P,J")
                                                                   : QStringLiteral("K,P");
    OpenClosePicker->CustomValue()->SetInclude(include);
    if (!Locked(OpenClosePicker)) {
        OpenClosePicker->RefreshItems();
        OpenClosePicker->SetValue(QStringLiteral("K"));
        return;
    }
    // A locked J does not exist outside market 3, so the lock gives way and the picker returns to
    // K.
    if (Order.MarketNo != QLatin1String("3") && openCloseKey_ == QLatin1String("J")) {
        Unlock(OpenClosePicker, LockOpenClose);
        OpenClosePicker->RefreshItems();
        OpenClosePicker->SetValue(QStringLiteral("K"));
        return;
    }
    OpenClosePicker->RefreshItems();
    OpenClosePicker->SetValue(openCloseKey_);
}

// ---- direction and open/close ---------------------------------------------------------------

QString TfrmFutureLiteTicket::GetDirectionLetter() const
{
    QString code;
    if (General().chkEntrustDirStyle && BuyRadio)
        code = BuyRadio->isChecked() ? QStringLiteral("1") : SaleRadio->isChecked() ? QStringLiteral("2") : QString();
    else
        code = DirectionPicker->GetValue();
    // Reads the inputs as they stand now and stores nothing; a caller that wants the letter in the
    // order has to assign it.
    return liteticket::DirectionLetter(code, OpenClosePicker->GetValue(), IsStopOrderType());
}

bool TfrmFutureLiteTicket::IsOpening() const
{
    // Goes by the letter last stored in the order, not by the pickers. Where chkIntelligentKP is
    // on, an ordinary ticket's direction check stores no letter, so code that serves that mode
    // needs a test of its own beside this one.
    return Order.EntrustDirection == QLatin1String("V") || Order.EntrustDirection == QLatin1String("X");
}

bool TfrmFutureLiteTicket::OpenCloseValidate()
{
    if (!Ordinary()) {
        if (IsStopOrderType())
            return true;
        const QString key = OpenClosePicker->GetValue();
        if (key.isEmpty()) {
            ShowTicketMessage(QStringLiteral("请选择开仓平仓。"));
            return false;
        }
        // The letter is stored before the rights are checked and before the price is set, since
        // both read it from the order.
        Order.EntrustDirection = GetDirectionLetter();
        openCloseKey_ = key;
        if (RightsRefused(*this, Order))
            return false;
        if (RepriceOnCloseType)
            ApplyDefaultPrice();
        // Buying and selling can have different lot units, and the letter decides which applies.
        // The unit must be above zero because amounts are later tested as multiples of it.
        Order.AmountUnit = orders::IsBuyingDirection(Order.MarketNo, Order.EntrustDirection) ? Order.BuyUnit
                                                                                             : Order.SellUnit;
        if (Order.AmountUnit <= 0) {
            ShowTicketMessage(QStringLiteral("该合约的买卖单位[%1]设置错误，设置值必须大于0").arg(Order.AmountUnit));
            return false;
        }
        // "0" applies outside market 3. There the code starts from "1", and MapCloseTypeCode
        // adjusts it according to the two settings and the key.
        closeTypeCode_ = QStringLiteral("0");
        if (Order.MarketNo == QLatin1String("3")) {
            closeTypeCode_ = QStringLiteral("1");
            MapCloseTypeCode(OpenClose().chkPCSet2, OpenClose().chkPreToday, key, closeTypeCode_);
        }
        edtEntrustPrice->ResetValidation();
        return ApplyQuoteConditionDefaults();
    }
    // In this mode the operator chooses no open/close key, so the check comes down to the
    // direction; it is applied here if that has not yet succeeded.
    if (General().chkIntelligentKP)
        return Valid.DirectionValid || ApplyDirectionCode();
    const bool radios = General().chkEntrustDirStyle && BuyRadio;
    const bool sideLocked = radios ? Locked(BuyRadio) : Locked(DirectionPicker);
    // A locked contract or side is passed by the focus, so the contract is checked again from
    // here. The Rechecking flag keeps a nested call from starting this a second time, and the
    // small struct lowers it even if the check throws.
    if (kind_ == TLiteTicketKind::Single && (Locked(ContractBox) || sideLocked) && !Rechecking.StockCodeValid) {
        Rechecking.StockCodeValid = true;
        struct Lower {
            bool& b;
            ~Lower() { b = false; }
        } lower{Rechecking.StockCodeValid};
        // The contract's check offers the keys again: the one being checked stays chosen.
        const QString chosen = OpenClosePicker->GetValue();
        if (!Revalidate(ContractBox))
            return false;
        SelectKey(OpenClosePicker, chosen);
    }
    const QString key = OpenClosePicker->GetValue();
    if (key.isEmpty()) {
        ShowTicketMessage(QStringLiteral("请选择开仓平仓。"));
        OpenClosePicker->SetFocus();
        return false;
    }
    QString code = radios ? (BuyRadio->isChecked()    ? QStringLiteral("1")
                             : SaleRadio->isChecked() ? QStringLiteral("2")
                                                      : QString())
                          : DirectionPicker->GetValue();
    if (code == QLatin1String("1") || code == QLatin1String("2")) {
        directionCode_ = code;
        Order.EntrustDirection = liteticket::DirectionLetter(code, key, false);
    }
    // Starts from a limit order. ApplyDefaultPrice, or the branch below that keeps market pricing,
    // can turn it into a market order afterwards.
    Order.PriceType = QStringLiteral("2");
    openCloseKey_ = key;
    if (RightsRefused(*this, Order))
        return false;
    if (RepriceOnCloseType) {
        if (General().bscInputOrder == 0) {
            ApplyDefaultPrice();
        } else {
            if (IsOpening() && edtEntrustAmount->GetAsInt64() == 0)
                edtEntrustAmount->SetAsInt64(qint64(General().edtdefaultopenamount));
            edtEntrustAmount->ResetValidation();
            Valid.SpareFlag3 = false;
        }
    } else if (kind_ == TLiteTicketKind::Single && General().chkNotResetPriceType &&
               MarketButton->text() == QStringLiteral("限价") && Order.MarketOrderFlag == QLatin1String("1") &&
               Order.MarketNo != QLatin1String("3")) {
        // Market pricing survives a changed key when chkNotResetPriceType is on. The button reads
        // 限价 while market mode is active, so its caption is what shows the mode here.
        Order.PriceType = QStringLiteral("1");
    }
    Order.AmountUnit = orders::IsBuyingDirection(Order.MarketNo, Order.EntrustDirection) ? Order.BuyUnit : Order.SellUnit;
    if (Order.AmountUnit <= 0) {
        ShowTicketMessage(QStringLiteral("该合约的买卖单位[%1]设置错误，设置值必须大于0").arg(Order.AmountUnit));
        return false;
    }
    if (Order.MarketNo == QLatin1String("3") && (key == QLatin1String("P") || key == QLatin1String("J"))) {
        // Mapped in a copy, so closeTypeCode_ keeps its value on the ordinary tickets; the result
        // only chooses which holdings are shown.
        QString close = closeTypeCode_;
        MapCloseTypeCode(OpenClose().chkPCSet2, OpenClose().chkPreToday, key, close);
        if (kind_ == TLiteTicketKind::Horizontal) {
            const bool less = close == QLatin1String("3"), earlier = close == QLatin1String("4");
            if (less || earlier || close == QLatin1String("0") || close == QLatin1String("1") ||
                close == QLatin1String("2")) {
                // Code 3 shows the holding less yesterday's part, code 4 yesterday's part alone,
                // and 0, 1 and 2 the whole. With 10 long of which 4 are from yesterday, that is 6,
                // 4 and 10.
                bcdtLongAmount->SetAsFloat(less      ? Order.LongAmount - Order.YesLongAmount
                                           : earlier ? Order.YesLongAmount
                                                     : Order.LongAmount);
                bcdtShortAmount->SetAsFloat(less      ? Order.ShortAmount - Order.YesShortAmount
                                            : earlier ? Order.YesShortAmount
                                                      : Order.ShortAmount);
            }
        } else {
            ShowClosableAmountsLite(Order, trend_, close);
        }
    }
    // The price was checked for the previous letter, unit and price type, so it has to pass again.
    edtEntrustPrice->ResetValidation();
    return true;
}

bool TfrmFutureLiteTicket::ApplyDirectionCode()
{
    // While FormShow sets the radios, the direction is not yet the operator's choice; false keeps
    // it from counting as checked.
    if (kind_ == TLiteTicketKind::Single && !directionReady_)
        return false;
    const bool radios = General().chkEntrustDirStyle && BuyRadio;
    const QString code = radios ? (BuyRadio->isChecked()    ? QStringLiteral("1")
                                   : SaleRadio->isChecked() ? QStringLiteral("2")
                                                            : QString())
                                : DirectionPicker->GetValue();
    if (code == QLatin1String("1") || code == QLatin1String("2"))
        directionCode_ = code;
    Order.PriceType = QStringLiteral("2");
    if (RepriceOnCloseType) {
        if (General().bscInputOrder == 0) {
            ApplyDefaultPrice();
        } else {
            if (edtEntrustAmount->GetAsInt64() == 0)
                edtEntrustAmount->SetAsInt64(qint64(General().edtdefaultopenamount));
            edtEntrustAmount->ResetValidation();
            Valid.SpareFlag3 = false;
        }
    }
    // The unit goes by the direction code here and not by the order's letter, since this also runs
    // where no open/close key has been checked.
    Order.AmountUnit = directionCode_ == QLatin1String("1") ? Order.BuyUnit : Order.SellUnit;
    if (Order.AmountUnit <= 0) {
        ShowTicketMessage(QStringLiteral("该合约的买卖单位[%1]设置错误，设置值必须大于0").arg(Order.AmountUnit));
        return false;
    }
    if (kind_ == TLiteTicketKind::Single && Order.MarketNo == QLatin1String("3"))
        ShowClosableAmountsLite(Order, trend_, QStringLiteral("0"));
    (General().bscInputOrder == 0 ? edtEntrustPrice : edtEntrustAmount)->ResetValidation();
    return true;
}

bool TfrmFutureLiteTicket::bcEntrustDirectionValidate()
{
    const QString code = DirectionPicker->GetValue();
    if (code.isEmpty()) {
        ShowTicketMessage(QStringLiteral("请输入买卖方向。"));
        DirectionPicker->SetFocus();
        return false;
    }
    if (!Ordinary()) {
        directionCode_ = code;
        ColourByDirection();
        if (!IsStopOrderType()) {
            OpenClosePicker->ResetValidation();
            // A locked picker gets no focus, so its check is called directly; a free one is merely
            // reset and runs its check when it is next left.
            if (Locked(OpenClosePicker))
                OpenClosePicker->Validate();
        }
        return true;
    }
    Valid.DirectionValid = false;
    // The direction rests on the contract's units, quote and holdings, so an unchecked contract
    // must pass first.
    if (!Valid.StockCodeValid && !Revalidate(ContractBox))
        return false;
    directionCode_ = code;
    ColourByDirection();
    if (kind_ == TLiteTicketKind::Horizontal) {
        // The input is accepted even if this fails, but Valid.DirectionValid then stays down, and
        // under chkIntelligentKP the open/close check applies the direction again.
        if (ApplyDirectionCode())
            Valid.DirectionValid = true;
        OpenClosePicker->ResetValidation();
        return true;
    }
    if (General().chkIntelligentKP) {
        ApplyDirectionCode();
    } else {
        OpenClosePicker->ResetValidation();
        if (Locked(OpenClosePicker))
            OpenClosePicker->Validate();
    }
    Valid.DirectionValid = true;
    return true;
}

void TfrmFutureLiteTicket::SideClick(bool Buy)
{
    if (!Ordinary()) {
        directionCode_ = Buy ? QStringLiteral("1") : QStringLiteral("2");
        const QString t = OrderType();
        // For order types 2 and 3 the side enters the open/close check, so that must run again;
        // for the others resetting the price is enough.
        if (t == QLatin1String("2") || t == QLatin1String("3")) {
            OpenClosePicker->ResetValidation();
            if (Locked(OpenClosePicker))
                OpenClosePicker->Validate();
        } else {
            edtEntrustPrice->ResetValidation();
        }
        // Must come before ApplyDefaultPrice: on an enhanced ticket ForBuy reads the side from
        // this letter, and an old letter would price the order for the other side.
        Order.EntrustDirection = GetDirectionLetter();
        ApplyDefaultPrice();
        ColourByDirection();
        return;
    }
    Valid.DirectionValid = false;
    OpenClosePicker->ResetValidation();
    if (Locked(OpenClosePicker))
        OpenClosePicker->Validate();
    if (General().chkIntelligentKP) {
        // The entry the operator fills first depends on the side, so it is reset, and checked at
        // once if it is disabled and so cannot receive the focus.
        TBcEdit* first = General().bscInputOrder == 0 ? edtEntrustPrice : edtEntrustAmount;
        first->ResetValidation();
        if (Locked(first))
            first->Validate();
    }
    if (directionReady_)
        directionCode_ = Buy ? QStringLiteral("1") : QStringLiteral("2");
    ColourByDirection();
    if (ApplyDirectionCode())
        Valid.DirectionValid = true;
}

void TfrmFutureLiteTicket::SelectBuySide()
{
    if (General().chkEntrustDirStyle && BuyRadio) {
        // Uses click and not setChecked, because only a click emits the clicked signal that
        // SideClick is bound to. A locked side is left alone.
        if (BuyRadio->isEnabled())
            BuyRadio->click();
    } else if (DirectionPicker->isEnabled()) {
        DirectionPicker->SetValue(QStringLiteral("1"));
    }
}

void TfrmFutureLiteTicket::SelectSellSide()
{
    if (General().chkEntrustDirStyle && SaleRadio) {
        if (SaleRadio->isEnabled())
            SaleRadio->click();
    } else if (DirectionPicker->isEnabled()) {
        DirectionPicker->SetValue(QStringLiteral("2"));
    }
}

bool TfrmFutureLiteTicket::bcdtRemarkValidate()
{
    // The limit counts GBK bytes, not characters: a Chinese character takes two, so 64 of them
    // fill the 128 bytes, while plain ASCII has room for 128.
    const int bytes = GbkEncode(bcdtRemark->GetValue()).size();
    if (bytes > 128) {
        // This one speaks before the first show too.
        ShowMessageBox(QStringLiteral("备注信息过长，允许[128]，实际[%1]").arg(bytes), QStringLiteral("提示"));
        return false;
    }
    return true;
}

// ---- prices -------------------------------------------------------------------------------

bool TfrmFutureLiteTicket::ForBuy() const
{
    // The ordinary tickets know the side by its code, the enhanced ones by the letter. V opens and
    // Y closes, but both are purchases.
    if (Ordinary())
        return directionCode_ == QLatin1String("1");
    return Order.EntrustDirection == QLatin1String("V") || Order.EntrustDirection == QLatin1String("Y");
}

// Turns a configured quote name into a price, moved by a number of ticks in the direction that
// helps the order fill: up for a buy, down for a sale. With a last price of 2105, tick 1 and 2
// ticks, a buy gets 2107 and a sale 2103. An empty name means the last price without offset; an
// unknown one gives 0 and lowers Known.
double TfrmFutureLiteTicket::SideQuote(const QString& Kind, bool Buy, int Ticks, bool& Known) const
{
    Known = true;
    const double d = Ticks * Order.PriceTick;
    double quote = 0;
    if (Kind == QStringLiteral("最新价") || Kind.isEmpty())
        quote = PriceCache[5];
    else if (Kind == QStringLiteral("买一价"))
        quote = PriceCache[4];
    else if (Kind == QStringLiteral("卖一价"))
        quote = PriceCache[3];
    else {
        Known = false;
        return 0;
    }
    // A quote price of exactly 0 takes the reference price, without the offset.
    if (quote == 0)
        return PriceCache[8];
    if (Kind.isEmpty())
        return quote;
    return Buy ? quote + d : quote - d;
}

// The default price from the open/close settings for the current side, which also sets the order's
// price type. A result of 0 means either a true market order or that no price can be named.
double TfrmFutureLiteTicket::GetConfiguredPrice(bool AllowMarket)
{
    if (Ordinary() && directionCode_ != QLatin1String("1") && directionCode_ != QLatin1String("2"))
        return 0;
    const bool buy = ForBuy();
    const QString kind = buy ? OpenClose().sBuyKPCEntr : OpenClose().sSaleKPCEntr;
    const int ticks = buy ? OpenClose().iBuyKPCEntr : OpenClose().iSaleKPCEntr;
    if (kind == QStringLiteral("市价")) {
        // The caller has just gone back to limit mode, so a configured 市价 must not switch it to
        // market again; the entry gets 0 instead.
        if (!AllowMarket)
            return 0;
        // No market order is possible here, so a substitute limit price is taken.
        // MarketSubstitutePrice writes it into the entry, from where it is read back, because the
        // caller writes the returned value into the same entry.
        if (Order.MarketNo == QLatin1String("3") || (Ordinary() && Order.MarketOrderFlag != QLatin1String("1"))) {
            MarketSubstitutePrice();
            return OrderPriceEntry()->GetAsFloat();
        }
        Order.PriceType = QStringLiteral("1");
        return 0;
    }
    bool known = false;
    const double p = SideQuote(kind, buy, ticks, known);
    if (known)
        Order.PriceType = QStringLiteral("2");
    return p;
}

void TfrmFutureLiteTicket::MarketSubstitutePrice()
{
    // A market order has to be replaced by a priced one when the contract takes none, flag 0, or
    // on market 3. On an enhanced ticket nothing changes otherwise.
    const bool substitutes = Order.MarketOrderFlag == QLatin1String("0") || Order.MarketNo == QLatin1String("3");
    if (!Ordinary() && !substitutes)
        return;
    // Without simulated market orders an ordinary ticket becomes a plain limit order at 0, and the
    // operator has to type a price.
    if (Ordinary() && (kind_ == TLiteTicketKind::Horizontal || !substitutes || !General().chkSimulateMP)) {
        Order.PriceType = QStringLiteral("2");
        edtEntrustPrice->SetAsFloat(0);
        return;
    }
    Order.PriceType = QStringLiteral("2");
    if (Ordinary() && directionCode_ != QLatin1String("1") && directionCode_ != QLatin1String("2")) {
        edtEntrustPrice->SetAsFloat(0);
        return;
    }
    OrderPriceEntry()->SetAsFloat(SubstituteQuote());
}

TBcEdit* TfrmFutureLiteTicket::OrderPriceEntry() const
{
    // The plus-style ticket prices a quote-condition order in its own entry: the price entry
    // holds the trigger there.
    return kind_ == TLiteTicketKind::PlusStyleTwo && bcdtTriggerPrice && OrderType() == QLatin1String("3") ? bcdtTriggerPrice
                                                                                                           : edtEntrustPrice;
}

double TfrmFutureLiteTicket::SubstituteQuote()
{
    const bool buy = ForBuy();
    const QString kind = buy ? General().sBuyKPCBase : General().sSaleKPCBase;
    const int ticks = buy ? General().iBuyKPCBase : General().iSaleKPCBase;
    bool known = false;
    // Without a configured base, or with an unknown one, the price comes from the opposite side of
    // the book: a buy takes the first sell price, a sale the first buy price. With 2110 and 2100
    // in the cache, a buy gets 2110 and a sale 2100. If that is 0 too, the reference price steps
    // in.
    double p = kind.isEmpty() ? 0 : SideQuote(kind, buy, ticks, known);
    if (!known) {
        p = buy ? PriceCache[3] : PriceCache[4];
        if (p == 0)
            p = PriceCache[8];
    }
    return p;
}

void TfrmFutureLiteTicket::ApplyDefaultPrice()
{
    if (PriceCache[8] == 0) {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        if (const RFuturesinfo* f = futures->GetFutures(Order.InterCode))
            PriceCache[8] = f->RefPrice;
    }
    TBcEdit* entry = OrderPriceEntry();
    // Entry and button belong together: an order priced in the trigger entry has its own button,
    // whose caption holds the mode for that entry.
    QPushButton* button = entry == edtEntrustPrice ? MarketButton : btnOtherLastPrice;
    double price = 0;
    // 限价 on the button means market mode is on, since the caption names the mode a click returns
    // to. With any other caption the configured price applies, which may itself turn the order
    // into a market order.
    if (button->text() != QStringLiteral("限价")) {
        price = GetConfiguredPrice(true);
    } else if (Order.MarketNo == QLatin1String("3")) {
        MarketSubstitutePrice();
        price = entry->GetAsFloat();
    } else if (kind_ == TLiteTicketKind::Single && General().chkNotResetPriceType) {
        if (Order.MarketOrderFlag == QLatin1String("0")) {
            MarketSubstitutePrice();
            price = entry->GetAsFloat();
        } else {
            // The operator's market mode is kept: the type is market and the entry receives the 0
            // that price started with.
            Order.PriceType = QStringLiteral("1");
        }
    } else {
        // Market mode ends here: the entry is freed and the caption restored, and then false is
        // passed so that a configured 市价 does not bring the mode back.
        entry->setEnabled(true);
        button->setText(QStringLiteral("市价"));
        price = GetConfiguredPrice(false);
    }
    entry->SetAsFloat(price);
}

void TfrmFutureLiteTicket::SetPriceEntryState()
{
    const bool market = Order.PriceType == QLatin1String("1");
    edtEntrustPrice->setEnabled(!market);
    udPrice->setEnabled(!market);
    // The caption shows the mode a click would switch to, not the current one. Several methods
    // read the mode from this text, so it must change together with the enabled state.
    MarketButton->setText(market ? QStringLiteral("限价") : QStringLiteral("市价"));
}

bool TfrmFutureLiteTicket::PriceRangeRefused(double Price)
{
    // True means refused. Only limit orders outside market 3 are tested, and a limit of 0 does not
    // count. With limits 1900 and 2300, 2300 passes and 2301 is out of range.
    if (Order.PriceType != QLatin1String("2") || Order.MarketNo == QLatin1String("3"))
        return false;
    const bool out = (!FloatEqual(Order.UpLimitPrice, 0) && FloatGreater(Price, Order.UpLimitPrice)) ||
                     (!FloatEqual(Order.DownLimitPrice, 0) && FloatLess(Price, Order.DownLimitPrice));
    if (!out)
        return false;
    // With this parameter at "1" the operator decides, and a yes lets the price through; otherwise
    // a price outside the range is refused.
    if (GetSysParameterText(20211, QStringLiteral("2")) == QLatin1String("1"))
        return !ShowYesNoBox(2, QStringLiteral("委托价格在涨跌停范围之外，是否继续？"), QStringLiteral("提示"));
    ShowTicketMessage(QStringLiteral("委托价格必须在涨跌停范围之内。"));
    return true;
}

bool TfrmFutureLiteTicket::edtEntrustPriceValidate()
{
    return Ordinary() ? PriceValidateOrdinary() : PriceValidateEnhanced();
}

bool TfrmFutureLiteTicket::PriceValidateOrdinary()
{
    // The number of lots affordable depends on the price, so an amount passed earlier no longer
    // counts as checked.
    Valid.SpareFlag3 = false;
    const bool horizontal = kind_ == TLiteTicketKind::Horizontal;
    if (horizontal && OpenClosePicker->isVisible() && !OpenClosePicker->isEnabled())
        Revalidate(ContractBox);
    const double p = edtEntrustPrice->GetAsFloat();
    if ((!horizontal || IsFloatText(edtEntrustPrice->GetValue())) && FloatLessEqual(p, 0) &&
        Order.PriceType == QLatin1String("2")) {
        ShowMessageBox(QStringLiteral("限价委托，委托价格必须大于零"), QStringLiteral("提示"));
        return false;
    }
    if (p > kMaxPrice) {
        ShowTicketMessage(QStringLiteral("委托价格需要小于等于") + FormatFloatMask(kMaxPrice, u"0,000,000,000") +
                          QStringLiteral("。"));
        return false;
    }
    // Must come before OnTick, which divides by the tick.
    if (FloatEqual(Order.PriceTick, 0)) {
        ShowTicketMessage(
            QStringLiteral("当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的记录，"
                           "委托价格为") +
            FormatFloatMask(p, u"#,##0.00") + QStringLiteral("。"));
        return false;
    }
    if (!liteticket::OnTick(p, Order.PriceTick)) {
        ShowTicketNotice(
            QStringLiteral("委托价格必须是最小价差(%1)的整数倍。").arg(FormatFloatMask(Order.PriceTick, u"#,##0.000")));
        return false;
    }
    if (PriceRangeRefused(p))
        return false;
    // The lots the deposit covers at this price. A deposit of 100000 at price 2000, ratio 0.1 and
    // multiplier 10 gives 50.
    Order.EnableAmount = liteticket::BuyableAmount(Order.UsableDeposit, p, Order.DepositRatio, Order.Multiplier);
    if (kind_ == TLiteTicketKind::Single && trend_)
        trend_->SetInfoLabelItem(12, QString(), 1, QColor(255, 0, 0), 0, FormatFloatMask(Order.EnableAmount, u"#,##0"));
    const qint64 amount = edtEntrustAmount->GetAsInt64();
    if (General().bscInputOrder == 1) {
        if (amount > Order.EnableAmount) {
            ShowMessageBox(QStringLiteral("当前委托价格下，委托数量大于可用数量。"), QStringLiteral("提示"));
            return false;
        }
    } else if (amount == 0 || !General().chkPriceAmountNoReset) {
        // The default amount fills only an empty entry, and only for an opening or under
        // chkIntelligentKP, where the letter does not tell whether the order opens.
        if (amount == 0 && DefaultAmountOnPrice && (General().chkIntelligentKP || IsOpening()))
            edtEntrustAmount->SetAsInt64(qint64(General().edtdefaultopenamount));
        edtEntrustAmount->ResetValidation();
        Valid.SpareFlag3 = false;
    }
    if (horizontal || !General().chkNotResetPriceType)
        SetPriceEntryState();
    bcdtCanUseAmount->SetAsFloat(Order.EnableAmount);
    return true;
}

bool TfrmFutureLiteTicket::PriceValidateEnhanced()
{
    if (!PriceCheckEnhanced())
        return false;
    // The confirmation settings are taken over only after the price has passed, so a refused price
    // leaves both flags as they were.
    EntrustConfirmFlag = OpenClose().chkKPCSecond;
    EntrustSuccessFlag = OpenClose().chkKPCSuccess;
    return true;
}

bool TfrmFutureLiteTicket::PriceCheckEnhanced()
{
    // A stop order skips the open/close check, which otherwise stores the letter and tests the
    // rights; both are done here.
    if (IsStopOrderType()) {
        Order.EntrustDirection = GetDirectionLetter();
        if (RightsRefused(*this, Order))
            return false;
    }
    // In these cases the price entry holds a trigger price, so the tests for an order price do not
    // fit it.
    if (kind_ == TLiteTicketKind::PlusStyleTwo &&
        (OrderType() == QLatin1String("3") || edtEntrustPrice->Caption() != QStringLiteral("委托价格")))
        return TriggerPriceValidate();
    const double p = edtEntrustPrice->GetAsFloat();
    if (FloatLessEqual(p, 0) && Order.PriceType == QLatin1String("2")) {
        ShowTicketMessage(QStringLiteral("限价委托，委托价格必须大于零"));
        return false;
    }
    SetPriceEntryState();
    if (p > kMaxPrice) {
        ShowTicketMessage(QStringLiteral("委托价格需要小于等于") + FormatFloatMask(kMaxPrice, u"0,000,000,000") +
                          QStringLiteral("。"));
        return false;
    }
    if (FloatEqual(Order.PriceTick, 0)) {
        ShowTicketMessage(
            QStringLiteral("当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的记录，"
                           "委托价格为") +
            FormatFloatMask(p, u"#,##0.00") + QStringLiteral("。"));
        return false;
    }
    if (!liteticket::OnTick(p, Order.PriceTick)) {
        ShowTicketNotice(
            QStringLiteral("委托价格必须是最小价差(%1)的整数倍。").arg(FormatFloatMask(Order.PriceTick, u"#,##0.000")));
        return false;
    }
    if (PriceRangeRefused(p))
        return false;
    Order.EnableAmount = liteticket::BuyableAmount(Order.UsableDeposit, p, Order.DepositRatio, Order.Multiplier);
    if (trend_)
        trend_->SetInfoLabelItem(12, QString(), 1, QColor(255, 0, 0), 0, FormatFloatMask(Order.EnableAmount, u"#,##0"));
    if (IsOpening() && DefaultAmountOnPrice) {
        // A default amount kept for this contract and letter comes before the general one; 0 means
        // none is kept. For an opening the result replaces what the amount entry holds.
        const int own = GetSelfStockDefaultAmount(Order.ReportCode, Order.EntrustDirection);
        edtEntrustAmount->SetAsInt64(own != 0 ? own : qint64(General().edtdefaultopenamount));
    }
    edtEntrustAmount->ResetValidation();
    return ApplyPriceKindDefaults();
}

bool TfrmFutureLiteTicket::TriggerPriceValidate()
{
    const double t = edtEntrustPrice->GetAsFloat();
    // Zero counts as not entered, since a trigger needs a price even when the order itself has a
    // market price.
    if (t == 0) {
        ShowTicketMessage(QStringLiteral("请输入触发价格。"));
        edtEntrustPrice->SetFocus();
        return false;
    }
    // The entry holds the trigger; the lots are those the order's own price opens.
    Order.EnableAmount = liteticket::BuyableAmount(Order.UsableDeposit, OrderPriceEntry()->GetAsFloat(), Order.DepositRatio,
                                                   Order.Multiplier);
    if (IsOpening() && edtEntrustAmount->GetAsInt64() == 0)
        edtEntrustAmount->SetAsInt64(qint64(General().edtdefaultopenamount));
    if (t > kMaxPrice) {
        ShowTicketMessage(QStringLiteral("触发价格需要小于等于") + FormatFloatMask(kMaxPrice, u"0,000,000,000") +
                          QStringLiteral("。"));
        return false;
    }
    edtEntrustAmount->ResetValidation();
    return ApplyPriceKindDefaults();
}

void TfrmFutureLiteTicket::MarketButtonClick()
{
    // The horizontal ticket's button carries no action.
    if (kind_ == TLiteTicketKind::Horizontal)
        return;
    const bool substitutes = Order.MarketOrderFlag == QLatin1String("0") || Order.MarketNo == QLatin1String("3");
    // Caption and enabled state must agree before the mode changes. This is the way into market
    // mode: where the contract takes no market order, a substitute price is put in and the entry
    // disabled all the same.
    if (edtEntrustPrice->isEnabled() && MarketButton->text() == QStringLiteral("市价")) {
        MarketButton->setText(QStringLiteral("限价"));
        if (substitutes) {
            MarketSubstitutePrice();
        } else {
            Order.PriceType = QStringLiteral("1");
            edtEntrustPrice->SetAsFloat(0);
        }
        edtEntrustPrice->setEnabled(false);
        udPrice->setEnabled(false);
        edtEntrustPrice->ResetValidation();
        // With the price entered first, a market price leaves nothing to type, so it is checked at
        // once and the focus moves on to the amount.
        if (kind_ == TLiteTicketKind::Single && General().bscInputOrder == 0 && !Valid.SpareFlag2 &&
            edtEntrustPrice->Validate())
            edtEntrustAmount->SetFocus();
        return;
    }
    Order.PriceType = QStringLiteral("1");
    if (!edtEntrustPrice->isEnabled() && MarketButton->text() == QStringLiteral("限价")) {
        // The caption must change before ApplyDefaultPrice, which reads the mode from it and would
        // otherwise treat the order as still in market mode.
        MarketButton->setText(QStringLiteral("市价"));
        Order.PriceType = QStringLiteral("2");
        ApplyDefaultPrice();
        edtEntrustPrice->setEnabled(true);
        udPrice->setEnabled(true);
        edtEntrustPrice->ResetValidation();
    }
}

void TfrmFutureLiteTicket::PriceKeyPadClick(const QString& Value)
{
    // Only the market key is handled here; the other keys need no extra action in this handler.
    if (Value != keypad::kZero)
        return;
    TBcEdit* entry = OrderPriceEntry();
    const bool own = entry == edtEntrustPrice;
    // Does what the market button does, but for whichever entry holds the order's price, so the
    // matching arrows and button are switched along with it.
    if (Order.MarketOrderFlag == QLatin1String("0") || Order.MarketNo == QLatin1String("3")) {
        MarketSubstitutePrice();
    } else {
        Order.PriceType = QStringLiteral("1");
        entry->ClearValue(true);
        entry->SetAsFloat(0);
    }
    entry->setEnabled(false);
    (own ? udPrice : udTriggerPrice)->setEnabled(false);
    (own ? MarketButton : btnOtherLastPrice)->setText(QStringLiteral("限价"));
    entry->ResetValidation();
}

void TfrmFutureLiteTicket::StepPrice(int Direction)
{
    // Direction can be more than one step, since the arrows pass their whole value. A result below
    // zero is held at 0: 0.3 less a tick of 0.5 gives 0.
    double p = edtEntrustPrice->GetAsFloat() + Direction * Order.PriceTick;
    if (FloatLess(p, 0))
        p = 0;
    edtEntrustPrice->SetAsFloat(p);
}

bool TfrmFutureLiteTicket::ShowOrderValue()
{
    // A keystroke waits for no quote: a push under a second old, else the record as it is.
    if (IsPushedQuoteCurrent() && pushedAt_.isValid() && pushedAt_.elapsed() < 1000)
        CopyQuotePrices(pushed_, PriceCache);
    else if (trend_) {
        TFutureQuoteRecord q{};
        if (trend_->GetContractQuote(Order.MarketNo, Order.ReportCode, q))
            CopyQuotePrices(q, PriceCache);
    }
    Order.LastPrice = PriceCache[5];
    // A quote-condition order's price is its own entry; the price entry holds the trigger.
    TBcEdit* entry = OrderPriceEntry();
    // A market order has no price of its own, so its value is estimated from the last price
    // refreshed above.
    const double price = Order.PriceType == QLatin1String("1") ? Order.LastPrice : entry->GetAsFloat();
    // At price 2100, 3 lots and multiplier 10, the value is 63000 and the deposit at ratio 0.1 is
    // 6300; with 万元 as the unit the fields show 6.3 and 0.63.
    Order.ContractValue = price * double(edtEntrustAmount->GetAsInt64()) * Order.Multiplier;
    Order.Deposit = Order.ContractValue * Order.DepositRatio;
    const bool wan = General().chkMoneyUnit;
    const QString unit = wan ? QStringLiteral("万元") : QStringLiteral("元");
    const double scale = wan ? 10000 : 1;
    edtdeposit->SetUnitCaption(unit);
    edtdeposit->SetAsFloat(Order.Deposit / scale);
    if (edtBalance) {
        edtBalance->SetUnitCaption(unit);
        edtBalance->SetAsFloat(Order.ContractValue / scale);
    }
    return true;
}

// ---- amounts ------------------------------------------------------------------------------

bool TfrmFutureLiteTicket::edtEntrustAmountValidate()
{
    // With the price entered first, the amount is judged against the price, so the price must pass
    // before the amount is looked at.
    if (kind_ == TLiteTicketKind::Single && General().bscInputOrder == 0 && !edtEntrustPrice->Validate())
        return false;
    const qint64 n = edtEntrustAmount->GetAsInt64();
    if (n <= 0) {
        ShowTicketMessage(Ordinary() ? QStringLiteral("委托数量必须大于零。") : QStringLiteral("委托数量必须大于零"));
        return false;
    }
    // This test also guards the cast to int below, so it must stay ahead of it.
    if (n >= kMaxAmount) {
        ShowTicketMessage(QStringLiteral("委托数量不能大于等于") + FormatFloatMask(double(kMaxAmount), u"000,000,000,000") +
                          QStringLiteral("。"));
        return false;
    }
    // A unit of 0 is not known yet: the open/close check refuses it there.
    if (Ordinary() && Order.AmountUnit > 0 && n % Order.AmountUnit != 0) {
        ShowTicketMessage(QStringLiteral("委托数量必须为最小买卖单位(%1)的整数倍。").arg(Order.AmountUnit));
        return false;
    }
    // Under chkIntelligentKP an ordinary order has no settled letter at this point, so the maxima
    // are not applied to it here.
    if (!Ordinary() || !General().chkIntelligentKP) {
        const QString letter = Ordinary() && General().chkIntelligentKP ? directionCode_ : Order.EntrustDirection;
        const QString refusal = liteticket::MaximaRefusal(Order.PriceType, letter, int(n), Order);
        if (!refusal.isEmpty()) {
            ShowTicketMessage(refusal);
            return false;
        }
    }
    if (!Ordinary()) {
        if (OrderType() != QLatin1String("3")) {
            const double price = Order.PriceType == QLatin1String("1") ? Order.LastPrice : edtEntrustPrice->GetAsFloat();
            Order.ContractValue = price * double(n) * Order.Multiplier;
            Order.Deposit = Order.ContractValue * Order.DepositRatio;
            const double scale = General().chkMoneyUnit ? 10000 : 1;
            edtdeposit->SetAsFloat(Order.Deposit / scale);
            if (edtBalance)
                edtBalance->SetAsFloat(Order.ContractValue / scale);
        }
        if (kind_ == TLiteTicketKind::PlusStyleTwo && OrderType() != QLatin1String("2"))
            bcdtZYTrigger->ValueEdit()->SetNumericPrec(GetPriceDecimals(Order.PriceTick));
        return true;
    }
    // Set only after all the tests have passed; changes of contract, direction or price lower it
    // again.
    Valid.SpareFlag3 = true;
    // With the amount entered first, the price is filled in now: if it is still 0, or whenever the
    // settings do not protect what was typed.
    if (General().bscInputOrder == 1 && (edtEntrustPrice->GetAsFloat() == 0 || !General().chkPriceAmountNoReset))
        ApplyDefaultPrice();
    return true;
}

void TfrmFutureLiteTicket::StepAmount(int Direction)
{
    const qint64 step = qMax(
        1, edtEntrustAmount->ValueEdit()->DifferUnit > 0 ? int(edtEntrustAmount->ValueEdit()->DifferUnit) : 1);
    // Moves by the contract's unit and never below one unit: at a step of 5, going down from 7
    // would give 2 and is raised to 5.
    qint64 a = edtEntrustAmount->GetAsInt64() + Direction * step;
    if (FloatLess(double(a), double(step)))
        a = step;
    edtEntrustAmount->SetAsInt64(a);
}

void TfrmFutureLiteTicket::FillQuickAmount(int Fraction)
{
    double base = 0;
    bool known = true;
    const auto byLetter = [&] {
        const QString d = Order.EntrustDirection;
        // An opening can take as many lots as the deposit covers. A closing is bounded by the
        // holding it closes: buying closes the short side, selling the long side.
        if (d == QLatin1String("V") || d == QLatin1String("X"))
            base = Order.EnableAmount;
        else if (d == QLatin1String("Y"))
            base = Order.ShortAmount;
        else if (d == QLatin1String("W"))
            base = Order.LongAmount;
        else
            known = false;
    };
    if (!Ordinary()) {
        byLetter();
    } else if (!General().chkIntelligentKP) {
        if (!Revalidate(OpenClosePicker))
            return;
        byLetter();
    } else {
        if (!General().chkEntrustDirStyle && !Revalidate(DirectionPicker))
            return;
        // Without an open/close key, a holding on the opposite side is offered first, and only
        // without one the lots the deposit can open. With 7 short lots a buy starts from 7, and a
        // half of that gives 4.
        if (directionCode_ == QLatin1String("1"))
            base = Order.ShortAmount > 0 ? Order.ShortAmount : Order.EnableAmount;
        else if (directionCode_ == QLatin1String("2"))
            base = Order.LongAmount > 0 ? Order.LongAmount : Order.EnableAmount;
        else
            known = false;
    }
    // If the side is unknown, the entry keeps its amount, and a half or third is then taken of
    // that.
    if (known)
        edtEntrustAmount->SetAsFloat(base);
    if (Fraction == 2 || Fraction == 3)
        edtEntrustAmount->SetAsInt64(liteticket::QuickAmount(edtEntrustAmount->GetAsInteger(), Fraction));
}

void TfrmFutureLiteTicket::QuickAmountClick(QPushButton* Button)
{
    // The position in this array gives the fraction: all is 1, then a half and a third. Button
    // must be one of these three, since the search has no other end; BindChecks connects no
    // others.
    QPushButton* cycle[] = {btnAmount_All, btnAmount_2, btnAmount_3};
    int at = 0;
    while (cycle[at] != Button)
        ++at;
    // Rotates the row so that the clicked button comes to the left: after a click on the half, the
    // order is half, third, all. There it stays visible when the panel shrinks to one button.
    for (int i = 0; i < 3; ++i)
        cycle[(at + i) % 3]->move(i * btnAmount_All->width(), 0);
    FillQuickAmount(at + 1);
}

void TfrmFutureLiteTicket::QuickAmountHover(bool OverButton)
{
    // Mouse moves arrive in great numbers; quickWide_ makes sure the panel is resized only when
    // the state changes.
    if (OverButton && !quickWide_) {
        for (QPushButton* b : {btnAmount_All, btnAmount_2, btnAmount_3})
            b->show();
        pnlAmount->setFixedWidth(3 * btnAmount_All->width());
        quickWide_ = true;
    } else if (!OverButton && quickWide_) {
        // The leftmost, the fraction used last, stays in view.
        pnlAmount->setFixedWidth(btnAmount_All->width());
        quickWide_ = false;
    }
}

void TfrmFutureLiteTicket::SetupAmountKeyPad()
{
    const int a1 = General().edtAmount1, a2 = General().edtAmount2;
    // One configured amount is enough for the custom pad; the other key then shows its fallback of
    // 10 or 15. The layout has four keys to a row. This runs each time the amount entry takes the
    // focus, so changed settings show at the next entry.
    if (General().chkKeyboard && (a1 != 0 || a2 != 0)) {
        const auto key = [](const QString& caption, const QString& value = QString()) {
            return TKeyPadKey{caption, value.isEmpty() ? caption : value};
        };
        const QString first = liteticket::CommonAmountKey(a1, false);
        const QString second = liteticket::CommonAmountKey(a2, true);
        AmountPad->SetKeyPadKind(TKeyPadKind::kpkCustom);
        AmountPad->SetKeyNumPerLine(4);
        AmountPad->LoadKeys({key(QStringLiteral("1")), key(QStringLiteral("2")), key(QStringLiteral("3")),
                             key(QStringLiteral("←"), keypad::kBack), key(QStringLiteral("4")), key(QStringLiteral("5")),
                             key(QStringLiteral("6")), key(QStringLiteral("空"), keypad::kClear), key(QStringLiteral("7")),
                             key(QStringLiteral("8")), key(QStringLiteral("9")), key(QStringLiteral("全"), keypad::kAll),
                             key(QStringLiteral("0")), key(first), key(second), key(QStringLiteral("OK"), keypad::kOk)});
    } else {
        AmountPad->SetKeyPadKind(TKeyPadKind::kpkAmount);
    }
    if (General().chkKeyboard) {
        AmountPad->SetEdit(edtEntrustAmount);
    } else {
        AmountPad->SetEdit(nullptr);
        AmountPad->hide();
    }
}

void TfrmFutureLiteTicket::AmountKeyPadClick(const QString& Value)
{
    if (Value != keypad::kAll)
        return;
    // An ordinary ticket takes the lots the deposit covers, whatever the side. An enhanced one
    // goes by the letter, so a closing takes the holding.
    if (Ordinary())
        edtEntrustAmount->SetAsInt64(RoundHalfAway(Order.EnableAmount));
    else
        FillQuickAmount(1);
}

// ---- binding ------------------------------------------------------------------------------

void TfrmFutureLiteTicket::BindChecks()
{
    using singleentrust::Guarded;
    // Changes go through Guarded and checks through Checking, which adds the guard against running
    // again and turns an exception into a failed check.
    AccountPicker->OnChange = Guarded([this] { bcFundChange(); });
    AccountPicker->OnValidate = Checking([this] { return bcFundValidate(); });
    UnitPicker->OnValidate = Checking([this] { return bcAssetValidate(); });
    ContractBox->OnValidate = Checking([this] { return bcStockCodeValidate(); });
    OpenClosePicker->OnValidate = Checking([this] { return OpenCloseValidate(); });
    DirectionPicker->OnValidate = Checking([this] { return bcEntrustDirectionValidate(); });
    DirectionPicker->OnChange = Guarded([this] {
        directionCode_ = DirectionPicker->GetValue();
        ColourByDirection();
    });
    if (InvestType) {
        InvestType->OnChange = Guarded([this] { bcInvestTypeChange(); });
        InvestType->OnValidate = Checking([this] { return bcInvestTypeValidate(); });
    }
    if (bcdtRemark)
        bcdtRemark->OnValidate = Checking([this] { return bcdtRemarkValidate(); });
    edtEntrustPrice->OnValidate = Checking([this] { return edtEntrustPriceValidate(); });
    edtEntrustAmount->OnValidate = Checking([this] { return edtEntrustAmountValidate(); });
    edtEntrustPrice->OnChange = Guarded([this] {
        // Nothing is calculated before the first show: FormShow fills entries while there is no
        // contract yet.
        if (!shown_)
            return;
        ShowOrderValue();
        if (!Ordinary())
            UpdateDifferenceLabels();
    });
    edtEntrustAmount->OnChange = Guarded([this] {
        if (shown_)
            ShowOrderValue();
    });
    if (BuyRadio) {
        // Bound to clicked and not to toggled, so that setting a radio in code does not count as
        // the operator's choice.
        connect(BuyRadio, &QAbstractButton::clicked, this, Guarded([this] { SideClick(true); }));
        connect(SaleRadio, &QAbstractButton::clicked, this, Guarded([this] { SideClick(false); }));
    }
    connect(MarketButton, &QPushButton::clicked, this, Guarded([this] { MarketButtonClick(); }));
    if (kind_ != TLiteTicketKind::Horizontal)
        for (QPushButton* b : {btnAmount_All, btnAmount_2, btnAmount_3}) {
            connect(b, &QPushButton::clicked, this, Guarded([this, b] { QuickAmountClick(b); }));
            b->installEventFilter(this);
        }
    // Without mouse tracking Qt reports moves only while a button is pressed, and the quick amount
    // panel would not close when the pointer leaves it.
    pnlMain->setMouseTracking(true);
    pnlMain->installEventFilter(this);
    for (QSpinBox* arrows : {udPrice, udAmount})
        connect(arrows, &QSpinBox::valueChanged, this, Guarded([this, arrows] {
                    const int step = arrows->value();
                    // The spin boxes serve only as arrows: the value is read as a step and put
                    // back to 0. The blocker keeps that reset from calling this handler again, and
                    // starting from 0 lets both arrows work each time.
                    const QSignalBlocker still(arrows);
                    arrows->setValue(0);
                    if (step != 0)
                        arrows == udPrice ? StepPrice(step) : StepAmount(step);
                }));
    PricePad->OnKeyPadClick = [this](const QString& v) { Guarded([this, v] { PriceKeyPadClick(v); })(); };
    AmountPad->OnKeyPadClick = [this](const QString& v) { Guarded([this, v] { AmountKeyPadClick(v); })(); };

    const auto stepKey = &liteticket::StepKey;
    edtEntrustPrice->OnValueKeyDown = [this, stepKey](QObject*, int& key, Qt::KeyboardModifiers shift) {
        const int step = stepKey(key, shift);
        if (step != 0) {
            StepPrice(step);
            // A key set to 0 counts as used, so it does not also reach the entry as typing.
            key = 0;
        } else if (key == Qt::Key_Asterisk && (shift & Qt::KeypadModifier) && !Ordinary()) {
            // The keypad's asterisk appends two zeros by multiplying by 100: 21 becomes 2100. A
            // price that already has a decimal point stays as it is.
            const QString text = QString::number(edtEntrustPrice->GetAsFloat(), 'g', 15);
            if (!text.contains(QLatin1Char('.')))
                edtEntrustPrice->SetAsFloat(edtEntrustPrice->GetAsFloat() * 100);
            key = 0;
        } else if (key == Qt::Key_Slash && Ordinary()) {
            MarketButton->click();
            key = 0;
        }
    };
    edtEntrustAmount->OnValueKeyDown = [this, stepKey](QObject*, int& key, Qt::KeyboardModifiers shift) {
        const int step = stepKey(key, shift);
        if (step != 0) {
            StepAmount(step);
            key = 0;
        } else if (key == Qt::Key_Slash && kind_ == TLiteTicketKind::Single) {
            for (QPushButton* b : {btnAmount_All, btnAmount_2, btnAmount_3})
                if (b->isVisible()) {
                    b->click();
                    break;
                }
            key = 0;
        }
    };
    liteticket::AcceptDigitsOnly(edtEntrustPrice, true);
    liteticket::AcceptDigitsOnly(edtEntrustAmount, false);
    edtEntrustPrice->ValueEdit()->installEventFilter(this);
    edtEntrustAmount->ValueEdit()->installEventFilter(this);
    // The market is passed as a function and not as a value, because the contract can change after
    // the keys are bound.
    liteticket::BindOpenCloseKeys(OpenClosePicker, [this] { return Order.MarketNo; });
    liteticket::BindDirectionKeys(DirectionPicker);
}

bool TfrmFutureLiteTicket::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && kind_ != TLiteTicketKind::Horizontal) {
        // "/" locks: in the pickers by its key code 191, in the contract box as a character it
        // would otherwise type.
        auto* key = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        const bool slash = key->key() == Qt::Key_Slash || key->text() == QLatin1String("/");
        if (slash && w) {
            // The key press reaches the edit inside a picker, not the picker itself, so the owner
            // is found by its ancestors.
            QPushButton* button = AccountPicker->isAncestorOf(w) ? LockAccount
                                  : UnitPicker->isAncestorOf(w)  ? LockUnit
                                  : ContractBox->isAncestorOf(w) ? LockContract
                                                                 : nullptr;
            if (button) {
                button->click();
                // Swallows the key, so the slash is not typed as well.
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseMove) {
        if (watched == btnAmount_All || watched == btnAmount_2 || watched == btnAmount_3)
            QuickAmountHover(true);
        else if (watched == pnlMain && kind_ != TLiteTicketKind::Horizontal)
            QuickAmountHover(false);
    } else if (watched == edtEntrustPrice->ValueEdit() || watched == edtEntrustAmount->ValueEdit()) {
        const bool price = watched == edtEntrustPrice->ValueEdit();
        if (event->type() == QEvent::FocusIn) {
            if (!price) {
                SetupAmountKeyPad();
            } else if (General().chkKeyboard) {
                if (!Ordinary()) {
                    PricePad->SetKeyPadKind(TKeyPadKind::kpkPrice);
                    PricePad->SetKeyNumPerLine(4);
                }
                PricePad->SetEdit(edtEntrustPrice);
            } else {
                PricePad->SetEdit(nullptr);
                if (Ordinary())
                    PricePad->hide();
            }
            // A stop order has no open/close check to set letter and price, so both are worked out
            // when the operator enters the price entry.
            if (price && !Ordinary() && IsStopOrderType()) {
                Order.EntrustDirection = GetDirectionLetter();
                ApplyDefaultPrice();
            }
        } else if (event->type() == QEvent::FocusOut) {
            TKwKeyPad* pad = price ? PricePad : AmountPad;
            // A price pad still visible keeps its edit when the focus leaves, so its keys go on
            // acting on the price. The amount pad is detached and hidden each time, and
            // SetupAmountKeyPad attaches it again at the next focus.
            if (!pad->isVisible() || !price) {
                pad->SetEdit(nullptr);
                if (!price || Ordinary())
                    pad->hide();
            }
        }
    }
    for (TBcEdit* e : std::as_const(conditionEdits_))
        if (watched == e->ValueEdit()) {
            ConditionKeyEvent(e, event);
            break;
        }
    // Everything not swallowed above goes on to the base class, so the entries still get their
    // normal focus and key handling.
    return TKwForm::eventFilter(watched, event);
}

}  // namespace futures
