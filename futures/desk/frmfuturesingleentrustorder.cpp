// The normal ticket from the side on: the direction its side and open/close letter make, the
// letters a contract offers, the proposed and market-substitute prices, the price and amount
// checks, the steps and shares, the margin display, and "确定": the risk trial, the closable
// and margin checks by system parameter 70008, the order record and its send.

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "futures/desk/conditionorder.h"
#include "futures/desk/enhancedrules.h"
#include "futures/desk/frmfuturesingleentrust.h"
#include "futures/desk/singleentrustsupport.h"
#include "futures/services/frmfuturetrendform.h"
#include "futures/services/futuresend.h"
#include "futures/services/kwkeypad.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"

#include <QApplication>
#include <QColor>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>
#include <exception>

namespace futures {

namespace {

using singleentrust::Revalidate;

const QColor kRed(255, 0, 0);
const QColor kGreen(0x50, 0xFF, 0x50);
constexpr double kMaxPrice = 1000000000;
constexpr double kMaxAmount = 1000000000;

// V and X are the two opening directions that bcCloseTypeValidate makes from letter K; its closing
// ones, Y and W, give false, as does an empty direction.
bool IsOpen(const QString& Direction)
{
    return Direction == QLatin1String("V") || Direction == QLatin1String("X");
}

QString Shortest(double v)
{
    return QString::number(v, 'g', 15);
}

}  // namespace

// ---- direction and open/close --------------------------------------------------------

void TfrmFutureSingleEntrust::SetCloseTypeChoices()
{
    // Close-today, J, is offered on market 3 alone, and there it goes away again once both
    // chkPCSet2 and chkPreToday are set. With one of the two set, the list is still K,P,J.
    const bool market3 = Order.MarketNo == QLatin1String("3");
    const bool bothSet = Params.chkPCSet2 && Params.chkPreToday;
    const QString include = !market3 || bothSet ? QStringLiteral("K,P") : QStringLiteral("K,P,J");
    // The lock is read before the list is touched because it decides how the letter is put back:
    // an unlocked picker takes the last letter or K, a locked one keeps its letter unless that
    // letter is no longer offered.
    const bool locked = IsLocked(btnLockCloseType);
    bcCloseType->CustomValue()->SetInclude(include);
    if (!locked) {
        bcCloseType->RefreshItems();
        bcCloseType->SetValue(lastOpenClose_.isEmpty() ? QStringLiteral("K") : lastOpenClose_);
        return;
    }
    if (include == QLatin1String("K,P") && lastOpenClose_ == QLatin1String("J")) {
        // Close-today is not offered here: the locked letter gives way to an open.
        bcCloseType->RefreshItems();
        ToggleFieldLock(bcCloseType, btnLockCloseType, section_, false);
        // The remembered letter changes along with the picker; otherwise the next call would bring
        // J back.
        lastOpenClose_ = QStringLiteral("K");
        bcCloseType->SetValue(lastOpenClose_);
        return;
    }
    bcCloseType->RefreshItems();
    bcCloseType->SetValue(lastOpenClose_);
}

// The direction is made of side and letter together, so a new side makes an already checked letter
// stale. A locked letter is judged at once, since the operator will not pass through that field
// again; an unlocked one waits until it is left or until Revalidate asks for it.
void TfrmFutureSingleEntrust::SideClicked()
{
    bcCloseType->ResetValidation();
    if (IsLocked(btnLockCloseType))
        bcCloseType->Validate();
}

// Turns side and letter into Order.EntrustDirection, then derives what depends on it: trading
// rights, the proposed price or amount, the amount unit and the closable figures on the panel.
// Later steps such as FillAmountByShare and SubmitEntrust come back here through Revalidate when
// they need the direction.
bool TfrmFutureSingleEntrust::bcCloseTypeValidate()
{
    if ((IsLocked(btnLockStockCode) || SideButtonsLocked()) && !Revalidate(bcStockCode))
        return false;
    const QString letter = bcCloseType->GetValue();
    if (letter.isEmpty()) {
        ShowHint(QStringLiteral("请选择开仓平仓。"));
        bcCloseType->SetFocus();
        return false;
    }
    const bool open = letter == QLatin1String("K");
    // Buy with K gives V and buy with a closing letter gives Y, which closes shorts; sale gives X
    // and W, and W closes longs. For example, sale with P becomes W. With neither side checked the
    // direction stays as it was, which is why SubmitEntrust looks at it again after this check.
    if (rbBuy->isChecked())
        Order.EntrustDirection = open ? QStringLiteral("V") : QStringLiteral("Y");
    else if (rbSale->isChecked())
        Order.EntrustDirection = open ? QStringLiteral("X") : QStringLiteral("W");
    if (SideButtonsLocked())
        lockedSide_ = rbBuy->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    // Each run starts again from a limit order, "2". This must come before DefaultPriceByParams,
    // which may replace the type with the one its parameters ask for.
    Order.PriceType = QStringLiteral("2");
    // Remembered before the rights check, so a letter refused there is still the one
    // SetCloseTypeChoices puts back.
    lastOpenClose_ = letter;
    QString message;
    if (!orders::CheckStockTradeRights(Order.CombiId, Order.InterCode, Order.EntrustDirection, message,
                                       QStringLiteral("1"))) {
        ShowHint(message);
        return false;
    }
    // bscInputOrder sets which of price and amount is proposed first. At 0 the price is proposed
    // here and the default open amount follows in edtEntrustPriceValidate; at 1 the amount is
    // proposed here and the price follows in edtEntrustAmountValidate. An amount already typed is
    // kept, and closes get no default amount.
    if (Params.bscInputOrder == 0) {
        DefaultPriceByParams();
    } else if (IsOpen(Order.EntrustDirection) && edtEntrustAmount->GetAsInteger() == 0) {
        edtEntrustAmount->SetAsInteger(Params.edtdefaultopenamount);
        edtEntrustAmount->ResetValidation();
    }
    // The unit depends on the direction, so it can be chosen only now. edtEntrustAmountValidate
    // uses it as a divisor and skips its multiple check when it is not positive, so a bad unit is
    // stopped here.
    Order.AmountUnit = orders::IsBuyingDirection(Order.MarketNo, Order.EntrustDirection) ? Order.BuyUnit : Order.SellUnit;
    if (Order.AmountUnit <= 0) {
        ShowHint(QStringLiteral("该合约的买卖单位[%1]设置错误，设置值必须大于0").arg(Order.AmountUnit));
        return false;
    }
    if (Order.MarketNo == QLatin1String("3") && !open && panel_) {
        // Mapped on a copy, for the display alone; the member closeTypeCode_ that goes into the
        // order is settled by CheckClosableAmounts when the order is sent.
        QString code = closeTypeCode_;
        MapCloseTypeCode(Params.chkPCSet2, Params.chkPreToday, letter, code);
        ShowClosableAmounts(Order, panel_, code);
    } else if (panel_) {
        ShowClosableAmounts(Order, panel_, closeTypeCode_);
    }
    return true;
}

// ---- prices --------------------------------------------------------------------------

void TfrmFutureSingleEntrust::DefaultPriceByParams()
{
    // Slot 8 holds the reference price. It is filled from the contract data only while it is 0,
    // and stays 0 when the contract is not found there.
    if (PriceCache[8] == 0) {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        if (const RFuturesinfo* f = futures->GetFutures(Order.InterCode))
            PriceCache[8] = f->RefPrice;
    }
    // The button's caption doubles as the mode: it names the mode a click leads to, so "限价" means
    // that market pricing is on now. Callers that change the mode must therefore set the caption
    // before they call this.
    const TEntryPrice p = DefaultEntryPrice(Params, Order.EntrustDirection, Order.MarketNo, Order.MarketOrderFlag,
                                            btnMarketPrice->text() == QStringLiteral("限价"), PriceCache, Order.PriceTick);
    // An empty type means that the proposal has no view on it, and the order keeps its own.
    if (!p.PriceType.isEmpty())
        Order.PriceType = p.PriceType;
    edtEntrustPrice->SetAsFloat(p.Price);
}

void TfrmFutureSingleEntrust::DefaultPriceByBaseParams()
{
    // A contract that takes market orders off Shanghai keeps the price it has.
    if (Order.MarketOrderFlag != QLatin1String("0") && Order.MarketNo != QLatin1String("3"))
        return;
    const TEntryPrice p = SubstituteEntryPrice(Params, Order.EntrustDirection, Order.MarketNo, Order.MarketOrderFlag,
                                               PriceCache, Order.PriceTick);
    // The type is taken over together with the substitute price, with no test for empty, unlike in
    // DefaultPriceByParams.
    Order.PriceType = p.PriceType;
    edtEntrustPrice->SetAsFloat(p.Price);
}

// Switches between limit and market pricing. Order.PriceType, the caption, the enabled state of
// the price field and that of its spinner make up one state and have to change together. Going to
// market, a contract with MarketOrderFlag "0" or on market 3 gets a computed substitute price,
// while another gets type "1" and price 0.
void TfrmFutureSingleEntrust::btnMarketPriceClick()
{
    const bool usesSubstitute = Order.MarketOrderFlag == QLatin1String("0") || Order.MarketNo == QLatin1String("3");
    if (edtEntrustPrice->isEnabled() && btnMarketPrice->text() == QStringLiteral("市价")) {
        btnMarketPrice->setText(QStringLiteral("限价"));
        if (usesSubstitute) {
            DefaultPriceByBaseParams();
        } else {
            Order.PriceType = QStringLiteral("1");
            edtEntrustPrice->SetAsFloat(0);
        }
        edtEntrustPrice->setEnabled(false);
        udPrice->setEnabled(false);
        // The price was set by code and not typed, so its earlier check no longer counts.
        edtEntrustPrice->ResetValidation();
        return;
    }
    Order.PriceType = QStringLiteral("1");
    if (!edtEntrustPrice->isEnabled() && btnMarketPrice->text() == QStringLiteral("限价")) {
        // Caption and type are set before the price is proposed: DefaultPriceByParams reads the
        // caption as the mode and leaves the type alone when its proposal has none.
        btnMarketPrice->setText(QStringLiteral("市价"));
        Order.PriceType = QStringLiteral("2");
        DefaultPriceByParams();
        edtEntrustPrice->setEnabled(true);
        udPrice->setEnabled(true);
        edtEntrustPrice->ResetValidation();
    }
}

// Reaches the same market state as btnMarketPriceClick but does not toggle: pressing "市" again
// stays in market pricing and computes the price anew.
void TfrmFutureSingleEntrust::PriceKeyPadMarket()
{
    if (Order.MarketOrderFlag != QLatin1String("0") && Order.MarketNo != QLatin1String("3")) {
        Order.PriceType = QStringLiteral("1");
        edtEntrustPrice->SetAsFloat(0);
    } else {
        DefaultPriceByBaseParams();
    }
    edtEntrustPrice->setEnabled(false);
    udPrice->setEnabled(false);
    btnMarketPrice->setText(QStringLiteral("限价"));
    edtEntrustPrice->ResetValidation();
}

bool TfrmFutureSingleEntrust::edtEntrustPriceValidate()
{
    if (IsLocked(btnLockCloseType))
        Revalidate(bcStockCode);
    const QString text = edtEntrustPrice->GetValue().trimmed();
    if (text.isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入委托价格"), QStringLiteral("提示"));
        return false;
    }
    const double price = edtEntrustPrice->GetAsFloat();
    // Only a limit order needs a price above zero; a market order of type "1" carries 0 and has to
    // pass.
    if (price <= 0 && Order.PriceType == QLatin1String("2")) {
        ShowMessageBox(QStringLiteral("限价委托，委托价格必须大于零"), QStringLiteral("提示"));
        return false;
    }
    // A zero tick is refused before the division below, which would otherwise give no usable
    // number.
    if (Order.PriceTick == 0) {
        ShowHint(
            QStringLiteral("当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的记录，"
                           "委托价格为") +
            FormatFloatMask(price, u"#,##0.00") + QStringLiteral("。"));
        return false;
    }
    // The price must be a whole number of ticks. With a tick of 0.2, 3500.4 gives 17502 and
    // passes, while 3500.5 gives 17502.5 and is refused. FloatEqual is used because such quotients
    // are seldom exact in binary.
    const double ticks = price / Order.PriceTick;
    if (!FloatEqual(double(RoundHalfAway(ticks)), ticks)) {
        ShowHint(QStringLiteral("委托价格必须是最小价差(%1)的整数倍。").arg(FormatFloatMask(Order.PriceTick, u"#,##0.000")));
        return false;
    }
    // The daily limits bind limit orders outside market 3, and a limit of 0 counts as not set.
    if (Order.PriceType == QLatin1String("2") && Order.MarketNo != QLatin1String("3") &&
        ((Order.UpLimitPrice != 0 && FloatGreater(price, Order.UpLimitPrice)) ||
         (Order.DownLimitPrice != 0 && FloatLess(price, Order.DownLimitPrice)))) {
        // Parameter 20211 chooses the outcome: at "1" the operator may go on after a question,
        // while with another value, or the default "2", the price is refused.
        if (GetSysParameterText(20211, QStringLiteral("2")) == QLatin1String("1")) {
            if (!ShowYesNoBox(2, QStringLiteral("委托价格在涨跌停范围之外，是否继续？"), QStringLiteral("提示")))
                return false;
        } else {
            ShowHint(QStringLiteral("委托价格必须在涨跌停范围之内。"));
            return false;
        }
    }
    // The number of lots the usable deposit can open at this price. At price 3500, ratio 0.1 and
    // multiplier 10 a lot needs 3500, so a deposit of 10000 gives 2.86, cut to 2. A price of 0
    // makes the margin per lot 0, and the result is then set to 0 without dividing.
    const double perLot = price * Order.DepositRatio * Order.Multiplier;
    Order.EnableAmount = perLot > 0 ? std::trunc(Order.UsableDeposit / perLot) : 0;
    if (panel_)
        panel_->SetInfoLabelItem(12, QString(), 1, kRed, 0, FormatFloatMask(Order.EnableAmount, u"#,##0"));
    // With the amount entered first, it was typed before this price was known and is measured
    // against the new maximum here. With the price first, an open that has no amount yet gets the
    // default one.
    if (Params.bscInputOrder == 1) {
        if (edtEntrustAmount->GetAsInteger() > Order.EnableAmount) {
            ShowMessageBox(QStringLiteral("当前委托价格下，委托数量大于可用数量。"), QStringLiteral("提示"));
            return false;
        }
    } else if (IsOpen(Order.EntrustDirection) && edtEntrustAmount->GetAsInteger() == 0) {
        edtEntrustAmount->SetAsInteger(Params.edtdefaultopenamount);
        edtEntrustAmount->ResetValidation();
    }
    // Brings field, spinner and caption back in line with Order.PriceType, which may have been
    // changed by a proposal and not by the button.
    const bool market = Order.PriceType == QLatin1String("1");
    edtEntrustPrice->setEnabled(!market);
    udPrice->setEnabled(!market);
    btnMarketPrice->setText(market ? QStringLiteral("限价") : QStringLiteral("市价"));
    if (price > kMaxPrice) {
        ShowHint(QStringLiteral("委托价格需要小于等于") + FormatFloatMask(kMaxPrice, u"0,000,000,000") +
                 QStringLiteral("。"));
        return false;
    }
    return true;
}

// ---- amounts -------------------------------------------------------------------------

bool TfrmFutureSingleEntrust::edtEntrustAmountValidate()
{
    const double amount = edtEntrustAmount->GetAsFloat();
    if (amount <= 0) {
        ShowHint(QStringLiteral("委托数量必须大于零。"));
        return false;
    }
    if (amount > kMaxAmount) {
        ShowHint(QStringLiteral("委托数量不能大于等于") + FormatFloatMask(kMaxAmount, u"000,000,000,000") +
                 QStringLiteral("。"));
        return false;
    }
    // With a unit of 5, an amount of 12 leaves 2 and is refused, while 15 passes.
    if (Order.AmountUnit > 0 && std::fmod(amount, double(Order.AmountUnit)) != 0) {
        ShowHint(QStringLiteral("委托数量必须为最小买卖单位(%1)的整数倍。").arg(Order.AmountUnit));
        return false;
    }
    // The test for empty is needed because QString::contains finds an empty string in every text,
    // so a missing direction would otherwise match.
    const bool buys = QStringLiteral("V;X;1").contains(Order.EntrustDirection) && !Order.EntrustDirection.isEmpty();
    const bool sells = QStringLiteral("W;Y;2").contains(Order.EntrustDirection) && !Order.EntrustDirection.isEmpty();
    if (Order.PriceType == QLatin1String("1")) {
        // A maximum of 0 means that no ceiling is set; the limit-order checks below follow the
        // same rule.
        if (buys && Order.MarketBuyMaxAmount != 0 && amount > Order.MarketBuyMaxAmount) {
            ShowHint(QStringLiteral("市价买入委托数量不能超过") + Shortest(Order.MarketBuyMaxAmount));
            return false;
        }
        if (!buys && sells && Order.MarketSellMaxAmount != 0 && amount > Order.MarketSellMaxAmount) {
            ShowHint(QStringLiteral("市价卖出委托数量不能超过") + Shortest(Order.MarketSellMaxAmount));
            return false;
        }
    } else if (Order.PriceType == QLatin1String("2")) {
        if (buys && Order.LimitBuyMaxAmount != 0 && amount > Order.LimitBuyMaxAmount) {
            ShowHint(QStringLiteral("限价买入委托数量不能超过") + Shortest(Order.LimitBuyMaxAmount));
            return false;
        }
        if (!buys && Order.LimitSellMaxAmount != 0 && amount > Order.LimitSellMaxAmount) {
            ShowHint(QStringLiteral("限价卖出委托数量不能超过") + Shortest(Order.LimitSellMaxAmount));
            return false;
        }
    }
    // The amount came first in this input order, so the price is proposed now that the amount has
    // passed.
    if (Params.bscInputOrder == 1)
        DefaultPriceByParams();
    return true;
}

// Moves by one tick and stops at 0: with a tick of 0.2, a step down from 0.1 gives 0 and not -0.1.
// The result is not rounded to a tick; a price typed off the grid stays off it until
// edtEntrustPriceValidate refuses it.
void TfrmFutureSingleEntrust::StepPrice(int Direction)
{
    double p = edtEntrustPrice->GetAsFloat() + Direction * Order.PriceTick;
    if (p < 0)
        p = 0;
    edtEntrustPrice->SetAsFloat(p);
}

void TfrmFutureSingleEntrust::StepAmount(int Direction)
{
    // A unit that is not set counts as 1, so a step always moves the amount. The floor is one
    // unit: with a unit of 5, a step down from 5 stays at 5.
    const int unit = Order.BuyUnit > 0 ? Order.BuyUnit : 1;
    int a = edtEntrustAmount->GetAsInteger() + Direction * unit;
    if (a < unit)
        a = unit;
    edtEntrustAmount->SetAsInteger(a);
}

// Needs a current direction, so the letter is revalidated first and nothing is filled if that
// fails.
void TfrmFutureSingleEntrust::FillAmountByShare(int Share)
{
    if (!Revalidate(bcCloseType))
        return;
    const QString d = Order.EntrustDirection;
    // Opens draw on what the deposit allows; Y closes shorts and W closes longs, so each takes the
    // figure of the position it reduces. Another direction gives 0.
    double amount = IsOpen(d)                 ? Order.EnableAmount
                    : d == QLatin1String("Y") ? Order.ShortAmount
                    : d == QLatin1String("W") ? Order.LongAmount
                                              : 0;
    // Shares are rounded to whole lots: a third of 10 is 3.33 and becomes 3. The amount unit is
    // not applied here; edtEntrustAmountValidate judges it.
    if (Share == 2 || Share == 3)
        amount = double(RoundHalfAway(amount / Share));
    edtEntrustAmount->SetAsInteger(int(amount));
}

void TfrmFutureSingleEntrust::AmountShareClick(QPushButton* Button, int Share)
{
    // The pressed share goes to the left edge; the other two follow it in their cycle.
    QPushButton* cycle[] = {btnAmount_All, btnAmount_2, btnAmount_3};
    // Button must be one of the three, since the search has no other end. Pressing btnAmount_2
    // gives at = 1: it moves to 0, btnAmount_3 to one width and btnAmount_All to two widths.
    int at = 0;
    while (cycle[at] != Button)
        ++at;
    for (int i = 0; i < 3; ++i)
        cycle[(at + i) % 3]->move(i * Button->width(), 0);
    FillAmountByShare(Share);
}

void TfrmFutureSingleEntrust::AmountKeyPadAll()
{
    edtEntrustAmount->SetAsInteger(int(RoundHalfAway(Order.EnableAmount)));
}

void TfrmFutureSingleEntrust::RefreshBalanceAndMargin()
{
    // Does nothing until ready_ is set.
    if (!ready_)
        return;
    TFutureQuoteRecord quote{};
    // Without a panel the quote comes from the snapshot. If neither source answers, the prices
    // already in the cache are used.
    if (panel_ ? panel_->GetContractQuote(Order.MarketNo, Order.ReportCode, quote)
               : GetFutureQuoteSnapshot(Order.MarketNo, Order.ReportCode, quote))
        CopyQuotePrices(quote, PriceCache);
    Order.LastPrice = PriceCache[5];
    // A market order may show 0 in the price field, so its margin is reckoned at the last price,
    // slot 5 of the cache.
    const double price = Order.PriceType == QLatin1String("1") ? Order.LastPrice : edtEntrustPrice->GetAsFloat();
    const double value = price * edtEntrustAmount->GetAsFloat() * Order.Multiplier;
    const double margin = value * Order.DepositRatio;
    // Two lots at 3500 with multiplier 10 and ratio 0.1 need 7000, shown as 7000 元 or as 0.7 万元.
    // The caption and the figure change together.
    if (Params.chkMoneyUnit) {
        edtdeposit->SetUnitCaption(QStringLiteral("万元"));
        edtdeposit->SetAsFloat(margin / 10000);
    } else {
        edtdeposit->SetUnitCaption(QStringLiteral("元"));
        edtdeposit->SetAsFloat(margin);
    }
}

// ---- "确定" --------------------------------------------------------------------------

void TfrmFutureSingleEntrust::btnYesClick()
{
    // Message boxes opened further down run their own event loop, so a second click can arrive
    // while the first is still at work.
    if (submitting_)
        return;
    // Sets the flag and the wait cursor together, and its destructor undoes both on each way out,
    // including early returns and exceptions. A path that left submitting_ set would block "确定"
    // for good.
    struct Busy {
        bool& flag;
        Busy(bool& f) : flag(f)
        {
            flag = true;
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        ~Busy()
        {
            QApplication::restoreOverrideCursor();
            flag = false;
        }
    } busy{submitting_};
    if (Params.chkRisk && !RunRiskTrial(false))
        return;
    // The entries are cleared only after a successful send; after a failure they stay for
    // correction and just the focus moves.
    if (SubmitEntrust())
        ResetEntry();
    else
        FocusFirstEditable();
}

void TfrmFutureSingleEntrust::btnNoClick()
{
    ResetEntry();
}

void TfrmFutureSingleEntrust::btnCheckRiskClick()
{
    RunRiskTrial(true);
}

bool TfrmFutureSingleEntrust::RunRiskTrial(bool TrialOnly)
{
    // Without an amount there is nothing to try, and true lets the caller go on.
    if (edtEntrustAmount->GetValue().trimmed().isEmpty() || edtEntrustAmount->GetAsFloat() == 0)
        return true;
    orders::IN_RISK r;
    try {
        QString operatorNo, companyNo;
        GetOperatorNo(operatorNo);
        GetCompanyNo(companyNo);
        const double price = edtEntrustPrice->GetAsFloat();
        const double amount = edtEntrustAmount->GetAsFloat();
        r.c_preinstruction_flag = QStringLiteral("0");
        r.l_fund_id = Order.FundId;
        r.l_asset_id = Order.AssetId;
        r.l_basecombi_id = Order.CombiId;
        r.l_daily_instruction_no = 0;
        r.vc_inter_code = Order.InterCode;
        r.c_entrust_direction = Order.EntrustDirection;
        r.l_amount = amount;
        r.en_price = price;
        // This is the margin, not the full contract value: the same formula as Order.Deposit in
        // SubmitEntrust, with the last price standing in for a market order.
        r.en_balance = (Order.PriceType == QLatin1String("1") ? PriceCache[5] : price) * amount * Order.Multiplier *
                       Order.DepositRatio;
        r.vc_other_inter_code = QStringLiteral("0");
        r.c_risk_influence_flag = QStringLiteral("0");
        r.vc_stockholder_id = QStringLiteral(" ");
        r.l_operator_no = operatorNo.toInt();
        r.l_company_no = companyNo.toInt();
        r.c_businflag = QStringLiteral("0");
        r.l_currency_date = orders::GetServerDateNum();
        r.l_backcurrency_date = r.l_currency_date;
        r.c_busin_class = QStringLiteral("1");
        r.c_risk_type = QStringLiteral("1");
        r.c_launch_flag = QStringLiteral("1");
        r.c_invest_type = Order.InvestType;
        const int answer = orders::CallRiskTrial(&r, 0, TrialOnly ? 1 : 0);
        // Only answer 1 stops an order, and only when the trial is part of "确定". A trial run from
        // btnCheckRiskClick reports true whatever the answer.
        return TrialOnly || answer != 1;
    } catch (const std::exception& e) {
        // The back office judges the order's risk too: a trial that breaks lets it go.
        riskMessage_ = QString::fromUtf8(e.what());
        // The text stays in riskMessage_ after the box is closed, where RiskMessage() can read it.
        if (!riskMessage_.isEmpty())
            ShowInfoBox(riskMessage_, QStringLiteral("提示"));
        return true;
    }
}

bool TfrmFutureSingleEntrust::SubmitEntrust()
{
    // Never an order without its direction: the letter is judged now when it was not yet.
    const auto directed = [this] {
        // The length is tested as well, because contains alone would also accept an empty string
        // or a run such as VX.
        return Order.EntrustDirection.size() == 1 && QStringLiteral("VXYW").contains(Order.EntrustDirection);
    };
    // Asked twice on purpose: bcCloseTypeValidate can pass without setting a direction when
    // neither side is checked.
    if (!directed() && (!Revalidate(bcCloseType) || !directed()))
        return false;
    TFutureQuoteRecord quote{};
    // The latest quote is taken before the value and margin are reckoned, since a market order is
    // valued at the last price and not at the field's.
    if (panel_ ? panel_->GetContractQuote(Order.MarketNo, Order.ReportCode, quote)
               : GetFutureQuoteSnapshot(Order.MarketNo, Order.ReportCode, quote))
        CopyQuotePrices(quote, PriceCache);
    Order.LastPrice = PriceCache[5];
    const double price = edtEntrustPrice->GetAsFloat();
    const double amount = edtEntrustAmount->GetAsFloat();
    Order.ContractValue = (Order.PriceType == QLatin1String("1") ? Order.LastPrice : price) * amount * Order.Multiplier;
    Order.Deposit = Order.ContractValue * Order.DepositRatio;
    const QString d = Order.EntrustDirection;
    // Outside market 3 a close is measured against the whole position here, W against longs and Y
    // against shorts. Market 3 can tell today's lots from yesterday's and is left to
    // CheckClosableAmounts.
    if (Order.MarketNo != QLatin1String("3")) {
        if (d == QLatin1String("W") && FloatLess(Order.LongAmount, amount)) {
            const QString head = QStringLiteral("委托数量大于多头可平数量[") + Shortest(Order.LongAmount);
            // The first text asks and the second refuses; which is used is decided inside
            // ActOnFailedEntryCheck, and a true result lets the order go on.
            if (!ActOnFailedEntryCheck(head + QStringLiteral("]。是否继续下达？"), head + QStringLiteral("]。")))
                return false;
        } else if (d == QLatin1String("Y") && FloatLess(Order.ShortAmount, amount)) {
            const QString head = QStringLiteral("委托数量大于空头可平数量[") + Shortest(Order.ShortAmount);
            if (!ActOnFailedEntryCheck(head + QStringLiteral("]。是否继续下达？"), head + QStringLiteral("]。")))
                return false;
        }
    }
    // Only opens need fresh margin. With 10000 usable, a deposit of 10500 fails the check and one
    // of exactly 10000 passes.
    if (IsOpen(d) && FloatGreater(Order.Deposit, 0) && FloatLess(Order.UsableDeposit, Order.Deposit) &&
        !ActOnFailedEntryCheck(QStringLiteral("可用保证金不足，是否继续下达？"), QStringLiteral("可用保证金不足。")))
        return false;
    // Must run before the record is filled: besides checking, it settles closeTypeCode_, which is
    // copied into c_close_type below.
    if (!CheckClosableAmounts())
        return false;

    QString operatorNo, mac, ip;
    GetOperatorNo(operatorNo);
    GetMac(mac);
    GetIP(ip);
    orders::TFUTURE_ENTRUST e;
    e.l_fund_id = Order.FundId;
    e.l_asset_id = Order.AssetId;
    e.l_basecombi_id = Order.CombiId;
    e.c_invest_type = Order.InvestType;
    e.c_market_no = Order.MarketNo;
    e.vc_stockholder_id = Order.StockholderId;
    e.vc_report_seat = Order.ReportSeat;
    e.vc_report_code = Order.ReportCode;
    e.l_operator_no = operatorNo.toInt();
    e.vc_inter_code = Order.InterCode;
    e.c_entrust_direction = d;
    e.c_price_type = Order.PriceType;
    e.en_entrust_price = price;
    e.l_entrust_amount = edtEntrustAmount->GetAsInteger();
    e.en_future_balance = Order.ContractValue;
    e.c_launch_flag = QStringLiteral("F");
    e.vc_mac = mac;
    e.vc_ip_address = ip;
    e.judgerisk = 1;
    e.c_close_type = closeTypeCode_;
    const bool opens = IsOpen(d);
    // Opens and closes have separate switches for the confirmation before the send and for the
    // message after it.
    const bool confirm = opens ? Params.chkKCSecond : Params.chkPCSecond;
    const bool result = opens ? Params.chkKCSuccess : Params.chkPCSuccess;
    // A return of 0 counts as sent; with another value btnYesClick keeps the entries.
    return ConfirmNormalEntrust(Order, {&e}, confirm, result, Params.chkMoneyUnit, priceUnit_) == 0;
}

bool TfrmFutureSingleEntrust::CheckClosableAmounts()
{
    // The close code is written on each path before a return, so a code left over from an earlier
    // market 3 close cannot reach this order.
    if (Order.MarketNo != QLatin1String("3")) {
        closeTypeCode_ = QStringLiteral("0");
        return true;
    }
    const QString letter = bcCloseType->GetValue();
    if (letter == QLatin1String("K")) {
        closeTypeCode_ = QStringLiteral("0");
        return true;
    }
    MapCloseTypeCode(Params.chkPCSet2, Params.chkPreToday, letter, closeTypeCode_);
    const bool sale = rbSale->isChecked(), buy = rbBuy->isChecked();
    if (!sale && !buy)
        return true;
    QString prefix;
    double figure = 0;
    // With both parameters off, J and P are judged apart, each against its own part of the
    // position; otherwise a close is measured against the whole.
    const bool todayOnly = !Params.chkPCSet2 && !Params.chkPreToday;
    if (todayOnly && letter == QLatin1String("J")) {
        prefix = sale ? QStringLiteral("委托数量大于今多头可平数量[") : QStringLiteral("委托数量大于今空头可平数量[");
        // Today's lots are the total less yesterday's. With 10 long, 4 of them from yesterday, a J
        // sale of 7 exceeds 6 and a P sale of 5 exceeds 4, though both are within the total.
        figure = sale ? Order.LongAmount - Order.YesLongAmount : Order.ShortAmount - Order.YesShortAmount;
    } else if (todayOnly && letter == QLatin1String("P")) {
        prefix = sale ? QStringLiteral("委托数量大于昨多头可平数量[") : QStringLiteral("委托数量大于昨空头可平数量[");
        figure = sale ? Order.YesLongAmount : Order.YesShortAmount;
    } else {
        prefix = sale ? QStringLiteral("委托数量大于多头可平数量[") : QStringLiteral("委托数量大于空头可平数量[");
        figure = sale ? Order.LongAmount : Order.ShortAmount;
    }
    if (edtEntrustAmount->GetAsFloat() > figure) {
        const QString head = prefix + Shortest(figure);
        return ActOnFailedEntryCheck(head + QStringLiteral("]。是否继续下达？"), head + QStringLiteral("]。"));
    }
    return true;
}

void TfrmFutureSingleEntrust::ResetEntry()
{
    // Read once before anything is cleared, as it serves two decisions: a locked or disabled
    // contract stays for the next order, and a cleared one makes StockCodeValid false.
    const bool codeFree = bcStockCode->isEnabled() && !IsLocked(btnLockStockCode);
    if (codeFree)
        bcStockCode->Clear();
    if (codeFree || (bcFund->isVisible() && bcFund->isEnabled()))
        Valid.StockCodeValid = false;
    // Even a contract that stays is marked for a new check, so the next order does not rest on
    // this order's result.
    bcStockCode->ResetValidation();
    if (rbBuy->isEnabled())
        SetCloseTypeChoices();
    if (bcCloseType->isEnabled())
        SetCloseTypeChoices();
    bcCloseType->ResetValidation();
    // Ends market pricing by restoring field, spinner and caption together. Order.PriceType
    // follows when bcCloseTypeValidate next runs and sets it to "2".
    edtEntrustPrice->setEnabled(true);
    udPrice->setEnabled(true);
    btnMarketPrice->setText(QStringLiteral("市价"));
    edtEntrustPrice->ClearValue(true);
    edtEntrustAmount->ClearValue(true);
    edtEntrustPrice->ResetValidation();
    edtEntrustAmount->ResetValidation();
    edtdeposit->SetValue(QStringLiteral("0.00"));
    ShowInfoPlaceholders(panel_, false);
    // Detaches both key pads from the fields just cleared.
    kwkyPrice->SetEdit(nullptr);
    kwkyAmount->SetEdit(nullptr);
    FocusFirstEditable();
}

void TfrmFutureSingleEntrust::FocusFirstEditable()
{
    // The chain's pickers come first; if none takes the focus, the side buttons follow, and when
    // the side is disabled the price field does.
    if (FocusChainPicker())
        return;
    if (rbBuy->isEnabled())
        rbBuy->setFocus();
    else
        edtEntrustPrice->SetFocus();
}

}  // namespace futures
