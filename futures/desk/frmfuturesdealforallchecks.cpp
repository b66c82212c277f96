// The enhanced ticket's checks: investment type, account, unit, contract with its market's
// session, channel and holder, open/close, price and amount; the time inputs, the open/close
// choices of a kind and the reset between orders.

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "futures/desk/batchladder.h"
#include "futures/desk/enhancedrules.h"
#include "futures/desk/frmfuturesdealforall.h"
#include "futures/desk/singleentrustsupport.h"
#include "futures/services/futurepublic.h"
#include "futures/services/frmfuturetrendform.h"
#include "futures/services/kwkeypad.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrights.h"

#include <QColor>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>

#include <cmath>

namespace futures {

namespace {

using singleentrust::Revalidate;

// Shared ceiling for entrust prices, trigger prices and amounts in the checks below; a value equal
// to it still passes.
constexpr double kMax = 1000000000;

// Tells the two opening directions from the closing ones. bcdctnryPKValidate builds the letters: V
// is buy to open, X sell to open, Y buy to close, W sell to close.
bool IsOpen(const QString& Direction)
{
    return Direction == QLatin1String("V") || Direction == QLatin1String("X");
}

QString Shortest(double v)
{
    return QString::number(v, 'g', 15);
}

// Clears an input and drops its validation result too, so the emptied field does not keep the
// verdict given to its old value.
void Forget(TBcEdit* Edit)
{
    Edit->ClearValue(true);
    Edit->ResetValidation();
}

}  // namespace

// ---- contract ------------------------------------------------------------------------------

bool TfrmFuturesDealForAll::BcStockCode1Validate()
{
    // While the page is changing the check lets the field go without judging it, and Order and
    // Valid stay as they were. The open/close, price and amount checks start the same way.
    if (PageChanging()) {
        ForgetLater(BcStockCode1);
        return true;
    }
    if (!ReadContract(panel_))
        return false;
    const QString inter = BcStockCode1->GetInterCode();
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(inter);
    // Every contract check puts the ticket back to a limit order: "2" is limit and "1" is market
    // in the price and amount checks.
    Order.PriceType = QStringLiteral("2");
    Order.FundId = BcFund1->GetValue().toInt();
    Order.AssetId = BcAsset1->GetValue().toInt();
    {
        TMemStoreRef<ICombi> combis("Combi");
        // The combination follows from the asset, so it is looked up after AssetId is set; the
        // rights checks for the direction need it later.
        Order.CombiId = combis->GetCombiOfAsset(Order.AssetId);
    }

    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* fund = funds->GetFund(Order.FundId);
    // The order of the tests matters: the fund must exist before its market list is read, and the
    // channel and holder are looked up only for a market the fund lists.
    if (!fund || !GbkDecode(fund->Markets).contains(Order.MarketNo) || !LoadChannelAndHolder())
        return false;

    TMemStoreRef<IStockType> types("StockType");
    const RStocktype* type = types->GetStockType(Order.MarketNo, Order.StockType);
    // A type without a unit text, or with an empty one, falls back to lots.
    edtEntrustAmount->SetUnitCaption(type && type->AmountUnit && *type->AmountUnit ? GbkDecode(type->AmountUnit)
                                                                                   : QStringLiteral("手"));
    QString unit;
    // Prices on market "7" are quoted in points; elsewhere the unit is the name of the contract's
    // currency.
    if (Order.MarketNo == QLatin1String("7")) {
        unit = QStringLiteral("点");
    } else {
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        currencies->GetCurrencyName(Order.CurrencyNo, unit);
    }
    priceUnit_ = unit;
    const int frozen = GetPriceMagnitudeClass(inter, PriceCache[5]);
    // The kind's own price inputs read in the contract's unit too.
    const QString kind = EntrustType();
    QList<TBcEdit*> prices{edtEntrustPrice};
    if (kind == QLatin1String("3"))
        prices << bcdtTriggerPrice;
    if (IsPlusKind(kind))
        prices << bcdtZYTrigger;
    // Kinds "6" and "8" have a floating stop and kinds "7" and "8" a stop-loss trigger, so kind
    // "8" gets both inputs. ResetEntry picks the stop-loss inputs by the same kinds.
    if (kind == QLatin1String("6") || kind == QLatin1String("8"))
        prices << bcdtFloat;
    if (kind == QLatin1String("7") || kind == QLatin1String("8"))
        prices << bcdtZSTrigger;
    for (TBcEdit* e : prices) {
        e->SetUnitVisible(true);
        e->SetUnitCaption(unit);
        e->FrozenProp().SetFrozenCount(frozen);
    }

    // The loads run left to right and the first failure ends the check, before the tick, the
    // open/close choices and the session times are renewed and before StockCodeValid is set.
    if (!LoadFuturesInfo(Order, true) || !LoadFutureDepositRatio(Order) || !LoadFutureCanUseBalance(Order, PriceCache[5]) ||
        !LoadFutureCanUseAmount(Order))
        return false;
    if (GbkDecode(s->StopFlag) == QLatin1String("1")) {
        ShowHint2(QStringLiteral("该合约已停牌，无法继续。"));
        // A locked contract is unlocked before the cancel button is clicked, because ResetEntry
        // clears the code only while its input is enabled; otherwise the suspended contract would
        // stay in the ticket.
        if (IsLocked(BcLockStockCode1))
            BcLockStockCode1->click();
        btnNo->click();
        return false;
    }
    if (panel_)
        ShowFutureAccountInfo(Order, panel_);
    // The tick feeds the step size and decimals of the price edits, StepPrice and the
    // tick-multiple check, so it has to be renewed with each contract.
    Order.PriceTick = GetFutureTick(inter);
    edtEntrustPrice->ValueEdit()->DifferUnit = Order.PriceTick;
    SetCloseTypeChoices();
    edtEntrustPrice->ValueEdit()->SetNumericPrec(GetPriceDecimals(Order.PriceTick));
    // The quote condition's order price is a price of the same contract.
    bcdtTriggerPrice->ValueEdit()->SetNumericPrec(GetPriceDecimals(Order.PriceTick));
    // Keeps the market's session in openTime_ and closeTime_, which the three time checks use as
    // their window and ResetEntry as its defaults. Only enabled pickers are moved to it, so a
    // disabled one keeps the time it holds.
    MarketOpenClose(Order.MarketNo, openTime_, closeTime_);
    if (kind == QLatin1String("2") && dtmpBeginTime->isEnabled())
        SetPickerTime(dtmpBeginTime, openTime_);
    if (kind == QLatin1String("3")) {
        if (dtmpStartTime->isEnabled())
            SetPickerTime(dtmpStartTime, openTime_);
        if (dtmpEndTime->isEnabled())
            SetPickerTime(dtmpEndTime, closeTime_);
    }
    // The open/close check derives the direction, trade rights and amount unit from the contract,
    // so its earlier result no longer counts once the contract has been read again.
    bcdctnryPK->ResetValidation();
    Valid.StockCodeValid = true;
    return true;
}

// Looks up the fund's default holder, seat, channel and broker for the market and investment type,
// and refuses with a message box at the first one missing. Order is written only after all four
// are present, so a refusal leaves its earlier values untouched.
bool TfrmFuturesDealForAll::LoadChannelAndHolder()
{
    orders::TFundChannelAndHolder h;
    orders::GetFundChannelAndHolder(Order.FundId, Order.MarketNo, Order.InvestType, h);
    const auto fail = [](const QString& text) {
        ShowMessageBox(text, QStringLiteral("提示"));
        return false;
    };
    // The holder is tested before the seat and the channel before the broker, since the later
    // message of each pair names the earlier value.
    if (h.StockholderId.isEmpty())
        return fail(QStringLiteral("当前账户未设置缺省股东"));
    if (h.Seat.isEmpty())
        return fail(QStringLiteral("当前持仓股东[") + h.StockholderId + QStringLiteral("]需要维护指定席位"));
    if (h.ChannelNo.isEmpty())
        return fail(QStringLiteral("当前账户未设置券商通道"));
    if (h.BrokerNo.isEmpty())
        return fail(QStringLiteral("当前券商通道[") + h.ChannelNo + QStringLiteral("]未设置券商"));
    Order.ChannelNo = h.ChannelNo;
    Order.BrokerNo = h.BrokerNo;
    Order.StockholderId = h.StockholderId;
    Order.ReportSeat = h.Seat;
    return true;
}

// ---- open/close ----------------------------------------------------------------------------

void TfrmFuturesDealForAll::SetCloseTypeChoices()
{
    // The choices depend on both the ticket's kind and the contract's market. An enabled picker is
    // refilled and starts again at open; a disabled one must keep its letter if the new market
    // allows it, which the branches below sort out.
    const QString include = EnhancedCloseTypeChoices(EntrustType(), Order.MarketNo);
    bcdctnryPK->CustomValue()->SetInclude(include);
    if (bcdctnryPK->isEnabled()) {
        bcdctnryPK->RefreshItems();
        bcdctnryPK->SetValue(QStringLiteral("K"));
        return;
    }
    // Market "3" accepts all three letters, so the full list is offered and the remembered letter
    // can be put back whichever it is.
    if (Order.MarketNo == QLatin1String("3")) {
        bcdctnryPK->CustomValue()->SetInclude(QStringLiteral("K,P,J"));
        bcdctnryPK->RefreshItems();
        bcdctnryPK->SetValue(lastOpenClose_);
        return;
    }
    // Open and close exist on every market, so "K" or "P" carries over to the new contract
    // unchanged.
    if (lastOpenClose_ != QLatin1String("J")) {
        bcdctnryPK->SetValue(lastOpenClose_);
        return;
    }
    // Close-today exists on market "3" only: the locked letter gives way to an open.
    btnLockPK->click();
    // Example: "J" was locked on market "3" and a contract of another market is entered. The lock
    // is released, the list shrinks to K,P, and both the picker and lastOpenClose_ become "K", so
    // the next contract does not bring "J" back.
    bcdctnryPK->CustomValue()->SetInclude(QStringLiteral("K,P"));
    bcdctnryPK->RefreshItems();
    lastOpenClose_ = QStringLiteral("K");
    bcdctnryPK->SetValue(lastOpenClose_);
}

// Turns the buy/sell side and the open/close letter into the order's direction, then settles what
// hangs on it: trade rights, default price, amount unit and close type code. Kinds that
// IsConditionKind rejects pass untouched; for plus kinds edtEntrustPriceValidate sets the
// direction itself.
bool TfrmFuturesDealForAll::bcdctnryPKValidate()
{
    if (PageChanging()) {
        ForgetLater(bcdctnryPK);
        return true;
    }
    if (!IsConditionKind(EntrustType()))
        return true;
    // Cleared first, so each refusal below leaves the direction marked invalid; only the end of
    // the method sets it again.
    Valid.DirectionValid = false;
    const QString letter = bcdctnryPK->GetValue();
    if (letter.isEmpty()) {
        ShowHint(QStringLiteral("请选择开仓平仓。"));
        return false;
    }
    const bool open = letter == QLatin1String("K");
    // Buy gives V for "K" and Y for any other letter; sell gives X and W. Close and close-today
    // therefore share a direction, and on market "3" closeTypeCode_ tells them apart.
    Order.EntrustDirection = kwrbBuy->isChecked() ? (open ? QStringLiteral("V") : QStringLiteral("Y"))
                                                  : (open ? QStringLiteral("X") : QStringLiteral("W"));
    // Remembered so that SetCloseTypeChoices can restore the letter when the picker is locked and
    // the contract changes.
    lastOpenClose_ = letter;
    QString message;
    if (!orders::CheckStockTradeRights(Order.CombiId, Order.InterCode, Order.EntrustDirection, message,
                                       QStringLiteral("1"))) {
        ShowHint(message);
        return false;
    }
    DefaultPriceByParams();
    // The lot unit depends on whether the direction counts as buying on this market, so it can be
    // chosen only after the direction is set. Zero or a negative unit is refused.
    Order.AmountUnit = orders::IsBuyingDirection(Order.MarketNo, Order.EntrustDirection) ? Order.BuyUnit : Order.SellUnit;
    if (Order.AmountUnit <= 0) {
        ShowHint(QStringLiteral("该合约的买卖单位[%1]设置错误，设置值必须大于0").arg(Order.AmountUnit));
        return false;
    }
    // Close type codes matter on market "3" only, where two desk parameters and the letter decide
    // the code; other markets get the neutral "0", which also wipes a code left from an earlier
    // contract.
    if (Order.MarketNo != QLatin1String("3"))
        closeTypeCode_ = QStringLiteral("0");
    else
        MapCloseTypeCode(Params.chkPCSet2, Params.chkPreToday, letter, closeTypeCode_);
    ApplyTriggerScenario();
    Valid.DirectionValid = true;
    return true;
}

// ---- price ---------------------------------------------------------------------------------

void TfrmFuturesDealForAll::SetMaxOpenable(double Price, bool Show)
{
    // The margin of one lot is price × deposit ratio × multiplier. At 4000 with ratio 0.1 and
    // multiplier 10 a lot takes 4000, so a usable deposit of 10000 opens 2 lots, the fraction
    // being cut off. A zero margin gives 0 instead of a division by zero.
    const double lot = Price * Order.DepositRatio * Order.Multiplier;
    Order.EnableAmount = FloatEqual(lot, 0) ? 0 : std::trunc(Order.UsableDeposit / lot);
    if (Show && panel_)
        panel_->SetInfoLabelItem(12, QString(), 1, QColor(255, 0, 0), 0, FormatFloatMask(Order.EnableAmount, u"#,##0"));
}

// Tests a limit price against the day's price limits. Other price types and market "3" are exempt
// and pass at once.
bool TfrmFuturesDealForAll::CheckPriceLimits(double Price)
{
    if (Order.PriceType != QLatin1String("2") || Order.MarketNo == QLatin1String("3"))
        return true;
    // A limit of 0 means none is set and is not tested. With limits 3600 and 4400, both of those
    // prices pass and 4401 does not.
    if (!((Order.UpLimitPrice != 0 && FloatGreater(Price, Order.UpLimitPrice)) ||
          (Order.DownLimitPrice != 0 && FloatLess(Price, Order.DownLimitPrice))))
        return true;
    // With system parameter 20211 at "1" the operator may confirm a price outside the limits, and
    // the answer becomes the result; with any other value the price is refused.
    if (GetSysParameterText(20211, QStringLiteral("2")) == QLatin1String("1"))
        return ShowYesNoBox(2, QStringLiteral("委托价格在涨跌停范围之外，是否继续？"), QStringLiteral("提示"));
    ShowHint(QStringLiteral("委托价格必须在涨跌停范围之内。"));
    return false;
}

// Checks the price edit, which holds either the price to send or a trigger price depending on the
// kind and the edit's caption. It also refreshes the openable amount, fills in a default amount,
// applies the plus presets and picks the confirmation flags.
bool TfrmFuturesDealForAll::edtEntrustPriceValidate()
{
    if (PageChanging()) {
        ForgetLater(edtEntrustPrice);
        return true;
    }
    const QString kind = EntrustType();
    // Plus kinds are entered as opening orders, so the side alone gives the direction: V for buy,
    // X for sell. The rights check runs here because bcdctnryPKValidate, which does it for
    // condition kinds, is not the source of this direction.
    if (IsPlusKind(kind)) {
        if (kwrbBuy->isChecked())
            Order.EntrustDirection = QStringLiteral("V");
        else if (kwrbSale->isChecked())
            Order.EntrustDirection = QStringLiteral("X");
        QString message;
        if (!orders::CheckStockTradeRights(Order.CombiId, Order.InterCode, Order.EntrustDirection, message,
                                           QStringLiteral("1"))) {
            ShowHint(message);
            return false;
        }
    }
    const double value = edtEntrustPrice->GetAsFloat();
    // Kind "3" sends the price in bcdtTriggerPrice, so this edit is its trigger; for other kinds
    // the caption tells. A trigger skips the tick, price-limit and market-order handling, which
    // concern a price that is sent.
    const bool trigger = kind == QLatin1String("3") || edtEntrustPrice->Caption() != QStringLiteral("委托价格");
    // An opening order with no amount yet gets the desk's default; an amount already typed is
    // kept. The amount's validation is dropped either way, because its value and margin are
    // computed from this price.
    const auto defaultAmount = [this] {
        if (IsOpen(Order.EntrustDirection) && edtEntrustAmount->GetAsInt64() == 0)
            edtEntrustAmount->SetAsInteger(Params.edtdefaultopenamount);
        edtEntrustAmount->ResetValidation();
    };
    if (!trigger) {
        if (value <= 0 && Order.PriceType == QLatin1String("2")) {
            ShowHint(QStringLiteral("限价委托，委托价格必须大于零"));
            return false;
        }
        const bool market = Order.PriceType == QLatin1String("1");
        // A market order takes no typed price, so the edit and its up-down are disabled. The
        // button names the mode it would switch to, not the current one.
        edtEntrustPrice->setEnabled(!market);
        udPrice->setEnabled(!market);
        btnLastPrice->setText(market ? QStringLiteral("限价") : QStringLiteral("市价"));
        // A zero tick is refused before the multiple test, which has no meaning without one.
        if (FloatEqual(Order.PriceTick, 0)) {
            ShowHint(QStringLiteral("当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的"
                                    "记录，委托价格为") +
                     FormatFloatMask(value, u"#,##0.00") + QStringLiteral("。"));
            return false;
        }
        // With a tick of 0.2, a price of 3500.4 passes and 3500.5 is refused.
        if (!IsTickMultiple(value, Order.PriceTick)) {
            ShowHint2(
                QStringLiteral("委托价格必须是最小价差(%1)的整数倍。").arg(FormatFloatMask(Order.PriceTick, u"#,##0.000")));
            return false;
        }
        if (!CheckPriceLimits(value))
            return false;
        // Runs only once the price has passed the tick and limit checks, so the openable amount on
        // the panel never reflects a price refused by them.
        SetMaxOpenable(value, true);
        defaultAmount();
        if (value > kMax) {
            ShowHint(QStringLiteral("委托价格需要小于等于") + FormatFloatMask(kMax, u"0,000,000,000") +
                     QStringLiteral("。"));
            return false;
        }
    } else {
        if (value == 0) {
            ShowHint(QStringLiteral("请输入触发价格。"));
            edtEntrustPrice->SetFocus();
            return false;
        }
        // The openable amount of a quote condition is that of the price it sends.
        SetMaxOpenable(kind == QLatin1String("3") ? bcdtTriggerPrice->GetAsFloat() : value, false);
        defaultAmount();
        if (value > kMax) {
            ShowHint(QStringLiteral("触发价格需要小于等于") + FormatFloatMask(kMax, u"0,000,000,000") +
                     QStringLiteral("。"));
            return false;
        }
    }
    // The presets are applied after the price is accepted, and a failure there fails the price
    // check too.
    if (!ApplyPlusScenario())
        return false;
    const QString d = Order.EntrustDirection;
    // The second confirmation and the success prompt have separate desk settings for opening and
    // closing. With no direction set, both flags keep their earlier values.
    if (IsOpen(d)) {
        secondConfirm_ = Params.chkKCSecond;
        successPrompt_ = Params.chkKCSuccess;
    } else if (d == QLatin1String("Y") || d == QLatin1String("W")) {
        secondConfirm_ = Params.chkPCSecond;
        successPrompt_ = Params.chkPCSuccess;
    }
    return true;
}

// ---- amount --------------------------------------------------------------------------------

bool TfrmFuturesDealForAll::edtEntrustAmountValidate()
{
    if (PageChanging()) {
        ForgetLater(edtEntrustAmount);
        return true;
    }
    const qint64 amount = edtEntrustAmount->GetAsInt64();
    if (amount <= 0) {
        ShowHint(QStringLiteral("委托数量必须大于零"));
        return false;
    }
    if (amount > qint64(kMax)) {
        ShowHint(QStringLiteral("委托数量不能大于等于") + FormatFloatMask(kMax, u"000,000,000,000") + QStringLiteral("。"));
        return false;
    }
    const QString d = Order.EntrustDirection;
    // Matches the direction against whole entries of a semicolon list; an empty direction matches
    // none.
    const auto in = [&d](const char* list) {
        return !d.isEmpty() && QString::fromLatin1(list).split(QLatin1Char(';')).contains(d);
    };
    // The caps depend on the price type and on the direction group, and a cap of 0 means no cap.
    // Opening directions V and X are held to the buy caps, W and Y to the sell caps.
    if (Order.PriceType == QLatin1String("1")) {
        if (in("V;X;1") && Order.MarketBuyMaxAmount != 0 && amount > Order.MarketBuyMaxAmount) {
            ShowHint(QStringLiteral("市价买入委托数量不能超过") + Shortest(Order.MarketBuyMaxAmount));
            return false;
        }
        if (in("W;Y;2") && Order.MarketSellMaxAmount != 0 && amount > Order.MarketSellMaxAmount) {
            ShowHint(QStringLiteral("市价卖出委托数量不能超过") + Shortest(Order.MarketSellMaxAmount));
            return false;
        }
    } else if (Order.PriceType == QLatin1String("2")) {
        // Unlike the market branch, a limit order whose direction is outside this list goes to the
        // sell cap without a further test.
        if (in("V;X;1")) {
            if (Order.LimitBuyMaxAmount != 0 && amount > Order.LimitBuyMaxAmount) {
                ShowHint(QStringLiteral("限价买入委托数量不能超过") + Shortest(Order.LimitBuyMaxAmount));
                return false;
            }
        } else if (Order.LimitSellMaxAmount != 0 && amount > Order.LimitSellMaxAmount) {
            ShowHint(QStringLiteral("限价卖出委托数量不能超过") + Shortest(Order.LimitSellMaxAmount));
            return false;
        }
    }
    const QString kind = EntrustType();
    // Kind "3" is left out because its edtEntrustPrice holds the trigger, not the price that is
    // sent.
    if (kind != QLatin1String("3")) {
        // A market order has no typed price, so the last price stands in. Example: 4000 × 2 lots ×
        // multiplier 10 is a value of 80000, and ratio 0.1 makes the margin 8000; with
        // chkMoneyUnit set they show as 8 and 0.8 in units of ten thousand.
        const double base = Order.PriceType == QLatin1String("1") ? Order.LastPrice : edtEntrustPrice->GetAsFloat();
        const double value = base * amount * Order.Multiplier;
        const double margin = value * Order.DepositRatio;
        const double scale = Params.chkMoneyUnit ? 10000.0 : 1.0;
        const QString unit = Params.chkMoneyUnit ? QStringLiteral("万元") : QStringLiteral("元");
        edtBalance->SetUnitCaption(unit);
        edtdeposit->SetUnitCaption(unit);
        edtBalance->SetAsFloat(value / scale);
        edtdeposit->SetAsFloat(margin / scale);
    }
    if (kind != QLatin1String("2"))
        bcdtZYTrigger->ValueEdit()->SetNumericPrec(GetPriceDecimals(Order.PriceTick));
    return true;
}

// Moves the price by one tick and stops at 0. A disabled edit, as for a market order, is left
// alone.
void TfrmFuturesDealForAll::StepPrice(int Direction)
{
    if (!edtEntrustPrice->isEnabled())
        return;
    const double p = edtEntrustPrice->GetAsFloat() + Direction * Order.PriceTick;
    edtEntrustPrice->SetAsFloat(p < 0 ? 0 : p);
}

// Moves the amount by one buy unit, or by 1 if none is set, and never below one unit. With a unit
// of 5, an empty amount steps up to 5, 5 stepped down stays 5, and 7 stepped up gives 12, as it is
// not rounded to the unit.
void TfrmFuturesDealForAll::StepAmount(int Direction)
{
    const int unit = Order.BuyUnit > 0 ? Order.BuyUnit : 1;
    qint64 a = edtEntrustAmount->GetAsInt64() + Direction * unit;
    if (a < unit)
        a = unit;
    edtEntrustAmount->SetAsInt64(a);
}

// ---- times ---------------------------------------------------------------------------------

int TfrmFuturesDealForAll::PickerTime(const TKwDateTimePicker* Picker) const
{
    return DateTimeToIntTime(Picker->time());
}

// Sets a time from the program and drops the picker's validation result, so a verdict on the
// previous time does not stick to the new one.
void TfrmFuturesDealForAll::SetPickerTime(TKwDateTimePicker* Picker, int Time)
{
    Picker->setTime(TimeFromInt(Time));
    Picker->ResetValidation();
}

bool TfrmFuturesDealForAll::dtmpBeginTimeValidate()
{
    // TimeWindowRefusal answers with the text to show, and an empty text means the time is
    // accepted. The window is the session stored by the last contract check.
    const QString refusal = TimeWindowRefusal(QStringLiteral("触发时间"), PickerTime(dtmpBeginTime), openTime_, closeTime_);
    if (refusal.isEmpty())
        return true;
    ShowHint(refusal);
    dtmpBeginTime->setFocus();
    return false;
}

bool TfrmFuturesDealForAll::dtmpStartTimeValidate()
{
    const QString refusal = TimeWindowRefusal(QStringLiteral("起始时间"), PickerTime(dtmpStartTime), openTime_, closeTime_);
    if (refusal.isEmpty())
        return true;
    ShowHint(refusal);
    dtmpStartTime->setFocus();
    return false;
}

// Checks the end time against the session first and then against the start time. An end equal to
// the start is accepted.
bool TfrmFuturesDealForAll::dtmpEndTimeValidate()
{
    const int end = PickerTime(dtmpEndTime);
    const QString refusal = TimeWindowRefusal(QStringLiteral("终止时间"), end, openTime_, closeTime_);
    if (!refusal.isEmpty()) {
        ShowHint(refusal);
        dtmpEndTime->setFocus();
        return false;
    }
    if (end < PickerTime(dtmpStartTime)) {
        ShowMessageBox(QStringLiteral("终止时间不能小于起始时间。"), QStringLiteral("提示"));
        dtmpEndTime->setFocus();
        return false;
    }
    return true;
}

// ---- reset ---------------------------------------------------------------------------------

void TfrmFuturesDealForAll::ResetEntry()
{
    // The contract value keeps its text: the clears below refresh nothing.
    struct TResetting {
        bool& flag;
        // Clears the flag when the method returns, by whichever way. Being a local's destructor,
        // it runs after the last statement, so resetting_ still holds while FocusFirstEditable
        // moves the focus.
        ~TResetting() { flag = false; }
    } resetting{resetting_};
    resetting_ = true;
    // A locked contract survives the reset together with its valid mark, so the next order can
    // reuse it. Its validation is dropped below in either case.
    if (BcStockCode1->isEnabled()) {
        BcStockCode1->Clear();
        Valid.StockCodeValid = false;
    }
    BcStockCode1->ResetValidation();
    // A disabled price means the last order was a market order. The edit, its up-down and the
    // button return to limit mode, matching the price type that the next contract check sets.
    if (!edtEntrustPrice->isEnabled()) {
        edtEntrustPrice->setEnabled(true);
        udPrice->setEnabled(true);
        btnLastPrice->setText(QStringLiteral("市价"));
    }
    Forget(edtEntrustPrice);
    if (edtEntrustAmount->isEnabled())
        Forget(edtEntrustAmount);
    edtdeposit->SetValue(QStringLiteral("0.00"));
    const QString kind = EntrustType();
    if (kind == QLatin1String("2") && dtmpBeginTime->isEnabled())
        SetPickerTime(dtmpBeginTime, openTime_);
    // The length test guards the text comparison: a longer kind such as "35" would also sort
    // between "3" and "8".
    if (kind.size() == 1 && kind >= QLatin1String("3") && kind <= QLatin1String("8")) {
        // Only enabled inputs are cleared, so values the operator locked carry over to the next
        // order.
        for (TBcEdit* e : {bcdt3, bcdtZYTrigger})
            if (e->isEnabled())
                Forget(e);
        // A cleared count is preset again by its condition's next check.
        if (bcdt3->isEnabled())
            bcdctnry3->ResetValidation();
        if (edtZSTrigger->isEnabled())
            bcdZSTrigger->ResetValidation();
        if (IsPlusKind(kind)) {
            // The tick offset follows each scenario's preset, so it goes even when locked.
            Forget(bcdt7);
            Forget(bcdtFloat);
            if (kind == QLatin1String("7") || kind == QLatin1String("8")) {
                Forget(bcdtZSTrigger);
                for (TBcEdit* e : {bcdt4, edtZSTrigger})
                    if (e->isEnabled())
                        Forget(e);
            }
        }
        if (kind == QLatin1String("3")) {
            if (dtmpStartTime->isEnabled())
                SetPickerTime(dtmpStartTime, openTime_);
            if (dtmpEndTime->isEnabled())
                SetPickerTime(dtmpEndTime, closeTime_);
            // The quote condition has its own order price, so its return from market to limit mode
            // is done here, apart from edtEntrustPrice above.
            if (!bcdtTriggerPrice->isEnabled()) {
                bcdtTriggerPrice->setEnabled(true);
                udTriggerPrice->setEnabled(true);
                btnOtherLastPrice->setText(QStringLiteral("市价"));
            }
            Forget(bcdtTriggerPrice);
        }
    }
    // Both key pads let go of the edits they were serving before the focus moves on, so a key
    // press cannot reach a field of the finished order.
    kwkypdAmount->SetEdit(nullptr);
    kwKey->SetEdit(nullptr);
    FocusFirstEditable();
}

}  // namespace futures
