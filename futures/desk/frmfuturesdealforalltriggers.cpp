// The enhanced ticket's condition inputs: the order price of a quote condition, the take-profit
// and stop-loss triggers, the floating stop, the watched quotes and their counts, the
// absolute/difference switches, the market button of the order price, the up-downs, keys and
// pads of these inputs.

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "futures/desk/batchladder.h"
#include "futures/desk/enhancedrules.h"
#include "futures/desk/frmfuturesdealforall.h"
#include "futures/desk/singleentrustsupport.h"
#include "futures/services/kwkeypad.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace futures {

namespace {

using singleentrust::Guarded;
using singleentrust::Validating;

// The limit itself is accepted: TooLarge refuses only what lies above it, which matches the "小于等于"
// in the hints.
constexpr double kMax = 1000000000;
// The captions double as state: the two trigger switches are in the mode their caption names, and
// the checks, the stepping and the key handling compare the button text with these strings. A
// changed caption changes behaviour.
const QString kDifference = QStringLiteral("价差");
const QString kAbsolute = QStringLiteral("限价");

QString TickText(double Tick)
{
    return FormatFloatMask(Tick, u"#,##0.000");
}

// For kinds 4, 7 and 8 the first trigger, bcdtZYTrigger, is a take-profit. For the other kinds the
// same input is treated as a stop-loss.
bool TakeProfitFirst(const QString& Kind)
{
    return Kind == QLatin1String("4") || Kind == QLatin1String("7") || Kind == QLatin1String("8");
}

// Kinds 7 and 8 have the stop in bcdtZSTrigger beside the take-profit in bcdtZYTrigger.
bool HasStop(const QString& Kind)
{
    return Kind == QLatin1String("7") || Kind == QLatin1String("8");
}

// The floating stop goes with a lone stop (6) or with the take-profit and stop pair (8).
bool Floats(const QString& Kind)
{
    return Kind == QLatin1String("6") || Kind == QLatin1String("8");
}

}  // namespace

// Meant to run once per form: connect adds up, so after a second call one click would flip a
// switch twice and leave it where it was.
void TfrmFuturesDealForAll::BindConditionEvents()
{
    const struct {
        TBcEdit* edit;
        bool (TfrmFuturesDealForAll::*check)();
    } checks[] = {{bcdtTriggerPrice, &TfrmFuturesDealForAll::bcdtTriggerPriceValidate},
                  {bcdtZYTrigger, &TfrmFuturesDealForAll::bcdtZYTriggerValidate},
                  {bcdtZSTrigger, &TfrmFuturesDealForAll::bcdtZSTriggerValidate},
                  {bcdtFloat, &TfrmFuturesDealForAll::bcdtFloatValidate},
                  {bcdt3, &TfrmFuturesDealForAll::bcdt3Validate},
                  {edtZSTrigger, &TfrmFuturesDealForAll::edtZSTriggerValidate},
                  {bcdt4, &TfrmFuturesDealForAll::bcdt4Validate}};
    // The member pointer is copied into the closure because the table is a local and is gone when
    // the check runs.
    for (const auto& c : checks)
        c.edit->OnValidate = Validating([this, check = c.check] { return (this->*check)(); });
    bcdctnry3->OnValidate = Validating([this] { return bcdctnry3Validate(); });
    bcdZSTrigger->OnValidate = Validating([this] { return bcdZSTriggerValidate(); });
    connect(btnOtherLastPrice, &QPushButton::clicked, this, Guarded([this] { btnOtherLastPriceClick(); }));
    connect(btnOtherZYPriceDiff, &QPushButton::clicked, this, Guarded([this] { btnOtherZYPriceDiffClick(); }));
    connect(btnOtherZSPriceDiff, &QPushButton::clicked, this, Guarded([this] { btnOtherZSPriceDiffClick(); }));
    const std::pair<QSpinBox*, TBcEdit*> arrows[] = {{udTriggerPrice, bcdtTriggerPrice},
                                                     {udZYTrigger, bcdtZYTrigger},
                                                     {udZSTrigger, bcdtZSTrigger},
                                                     {udFloat, bcdtFloat},
                                                     {udZYPrice, bcdt7},
                                                     {udZSPrice, bcdt4},
                                                     {udZYTimes, bcdt3},
                                                     {udZSTimes, edtZSTrigger}};
    // The boxes hold no value of their own, only a direction. One click up moves 0 to 1, d is 1,
    // the box returns to 0 and the input moves one step. The blocker keeps that reset from firing
    // the handler again. The range must reach below 0, or a down arrow at 0 emits no signal.
    for (const auto& [spin, edit] : arrows)
        connect(spin, &QSpinBox::valueChanged, this, Guarded([this, spin = spin, edit = edit] {
                    const int d = spin->value();
                    const QSignalBlocker still(spin);
                    spin->setValue(0);
                    if (d != 0)
                        StepCondition(edit, d);
                }));
    // The filter sits on the inner editor, as that is where keys and focus arrive. ConditionEditOf
    // leads back to the outer input, so its list must name the same eight inputs.
    for (TBcEdit* e : {bcdtTriggerPrice, bcdtZYTrigger, bcdtZSTrigger, bcdtFloat, bcdt7, bcdt4, bcdt3, edtZSTrigger})
        e->ValueEdit()->installEventFilter(this);
}

// Compares by identity with the inner editor; an object that belongs to none of the listed inputs
// gives nullptr.
TBcEdit* TfrmFuturesDealForAll::ConditionEditOf(QObject* Watched) const
{
    for (TBcEdit* e : {bcdtTriggerPrice, bcdtZYTrigger, bcdtZSTrigger, bcdtFloat, bcdt7, bcdt4, bcdt3, edtZSTrigger})
        if (Watched == e->ValueEdit())
            return e;
    return nullptr;
}

// True means refused, and the hint has then been shown already, so a caller just returns false.
// Prefix is the sentence up to the number.
bool TfrmFuturesDealForAll::TooLarge(double Value, const QString& Prefix)
{
    if (!(Value > kMax))
        return false;
    ShowHint(Prefix + FormatFloatMask(kMax, u"0,000,000,000") + QStringLiteral("。"));
    return true;
}

// ---- checks --------------------------------------------------------------------------------

bool TfrmFuturesDealForAll::bcdtTriggerPriceValidate()
{
    // During a page change the check passes without a hint, and none of the side effects below
    // take place.
    if (PageChanging()) {
        ForgetLater(bcdtTriggerPrice);
        return true;
    }
    const double p = bcdtTriggerPrice->GetAsFloat();
    // Only for kind 3 is this input checked as an order price and the amounts worked out from it;
    // other kinds go straight to the upper limit at the end.
    if (EntrustType() == QLatin1String("3")) {
        // PriceType "2" is a limit order, "1" a market order. The market button writes 0 as the
        // price, so zero is refused for limit orders only.
        if (p <= 0 && Order.PriceType == QLatin1String("2")) {
            ShowHint(QStringLiteral("限价委托，委托价格必须大于零"));
            return false;
        }
        // Comes before the multiple check, which has no meaning for a tick of 0, and gives the
        // user the likely cause.
        if (FloatEqual(Order.PriceTick, 0)) {
            ShowHint(QStringLiteral("当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的"
                                    "记录，委托价格为") +
                     FormatFloatMask(p, u"#,##0.00") + QStringLiteral("。"));
            return false;
        }
        // With a tick of 0.2 a price of 10.4 is 52 ticks and passes, while 10.5 is refused.
        if (!IsTickMultiple(std::fabs(p), Order.PriceTick)) {
            ShowHint2(QStringLiteral("委托价格必须是最小价差(%1)的整数倍。").arg(TickText(Order.PriceTick)));
            return false;
        }
        if (!CheckPriceLimits(p))
            return false;
        // Enabled state and caption have to move together, because btnOtherLastPriceClick acts
        // only when both agree. Here the caption names the mode a click leads to, so a market
        // order shows "限价".
        const bool market = Order.PriceType == QLatin1String("1");
        bcdtTriggerPrice->setEnabled(!market);
        udTriggerPrice->setEnabled(!market);
        btnOtherLastPrice->setText(market ? QStringLiteral("限价") : QStringLiteral("市价"));
        SetMaxOpenable(p, true);
        // value and margin of the order without asking for the quote again
        const double base = market ? Order.LastPrice : p;
        // A market order has no price of its own, so the last price stands in. For example 3500 *
        // 2 lots * 10 gives a value of 70000 and, at a ratio of 0.1, a deposit of 7000; with
        // chkMoneyUnit set they show as 7 and 0.7 万元.
        const double value = base * edtEntrustAmount->GetAsFloat() * Order.Multiplier;
        const double scale = Params.chkMoneyUnit ? 10000.0 : 1.0;
        const QString unit = Params.chkMoneyUnit ? QStringLiteral("万元") : QStringLiteral("元");
        edtBalance->SetUnitCaption(unit);
        edtdeposit->SetUnitCaption(unit);
        edtBalance->SetAsFloat(value / scale);
        edtdeposit->SetAsFloat(value * Order.DepositRatio / scale);
    }
    return !TooLarge(p, QStringLiteral("委托价格需要小于等于"));
}

// Checks the first trigger in either of its roles: present, not too large, on a tick and, where an
// entry price exists, on the right side of it. A pass prepares the decimals of the inputs that
// depend on it.
bool TfrmFuturesDealForAll::bcdtZYTriggerValidate()
{
    if (PageChanging()) {
        ForgetLater(bcdtZYTrigger);
        return true;
    }
    const QString kind = EntrustType();
    const double v = bcdtZYTrigger->GetAsFloat();
    const bool profit = TakeProfitFirst(kind);
    // Zero counts as not entered. Kind 4 has a single trigger, so it gets the neutral wording
    // although it is a take-profit.
    if (v == 0) {
        ShowHint(profit && kind != QLatin1String("4") ? QStringLiteral("请输入止盈触发。")
                                                      : QStringLiteral("请输入触发价格。"));
        return false;
    }
    if (TooLarge(v, profit ? QStringLiteral("止盈触发需要小于等于") : QStringLiteral("止损触发需要小于等于")))
        return false;
    if (!IsTickMultiple(std::fabs(v), Order.PriceTick)) {
        ShowHint2((profit ? QStringLiteral("止盈触发价格必须是最小价差(%1)的整数倍。")
                          : QStringLiteral("止损触发价格必须是最小价差(%1)的整数倍。"))
                      .arg(TickText(Order.PriceTick)));
        return false;
    }
    // A distance has no side to check, and a market order has no entry price to compare with. For
    // a buy at 100 a take-profit of 102 and a stop of 98 pass; for a sale at 100 it is 98 and 102.
    if (btnOtherZYPriceDiff->text() == kAbsolute && Order.PriceType == QLatin1String("2")) {
        // A take-profit of a long position lies above its entry, its stop below; a short one's
        // the other way round. Equal is refused on both sides.
        const double e = edtEntrustPrice->GetAsFloat();
        const bool buy = kwrbBuy->isChecked();
        QString refusal;
        if (profit && buy && !FloatGreater(v, e))
            refusal = QStringLiteral("止盈触发价格需要大于委托价格。");
        else if (profit && !buy && !FloatLess(v, e))
            refusal = QStringLiteral("止盈触发价格需要小于委托价格。");
        else if (!profit && buy && !FloatLess(v, e))
            refusal = QStringLiteral("止损触发价格需要小于委托价格。");
        else if (!profit && !buy && !FloatGreater(v, e))
            refusal = QStringLiteral("止损触发价格需要大于委托价格。");
        if (!refusal.isEmpty()) {
            ShowHint(refusal);
            bcdtZYTrigger->SetFocus();
            return false;
        }
    }
    // Decimals are handed on along the chain: kind 6 goes from here to the floating stop, kinds 7
    // and 8 to the second trigger, whose own check then sets the floating stop.
    const int decimals = GetPriceDecimals(Order.PriceTick);
    if (kind == QLatin1String("6"))
        bcdtFloat->ValueEdit()->SetNumericPrec(decimals);
    if (HasStop(kind))
        bcdtZSTrigger->ValueEdit()->SetNumericPrec(decimals);
    return true;
}

// Same sequence as for the first trigger, but this input is a stop in each case, so only the buy
// or sale side decides the comparison.
bool TfrmFuturesDealForAll::bcdtZSTriggerValidate()
{
    if (PageChanging()) {
        ForgetLater(bcdtZSTrigger);
        return true;
    }
    const double v = bcdtZSTrigger->GetAsFloat();
    if (v == 0) {
        ShowHint(QStringLiteral("请输入止损触发。"));
        return false;
    }
    if (TooLarge(v, QStringLiteral("止损触发需要小于等于")))
        return false;
    if (!IsTickMultiple(std::fabs(v), Order.PriceTick)) {
        ShowHint2(QStringLiteral("止损触发价格必须是最小价差(%1)的整数倍。").arg(TickText(Order.PriceTick)));
        return false;
    }
    const int decimals = GetPriceDecimals(Order.PriceTick);
    if (btnOtherZSPriceDiff->text() == kAbsolute && Order.PriceType == QLatin1String("2")) {
        // Set before the side checks as well, so the floating stop has the right decimals even
        // when this stop is refused below.
        bcdtFloat->ValueEdit()->SetNumericPrec(decimals);
        const double e = edtEntrustPrice->GetAsFloat();
        // Equal is refused here too: for a buy at 100 a stop of 98 passes and 100 does not.
        if (kwrbBuy->isChecked() && !FloatLess(v, e)) {
            ShowHint(QStringLiteral("止损触发价格需要小于委托价格。"));
            return false;
        }
        if (!kwrbBuy->isChecked() && !FloatGreater(v, e)) {
            ShowHint(QStringLiteral("止损触发价格需要大于委托价格。"));
            return false;
        }
    }
    bcdtFloat->ValueEdit()->SetNumericPrec(decimals);
    return true;
}

// The floating stop is optional: 0 passes, and kinds other than 6 and 8 are not checked at all.
bool TfrmFuturesDealForAll::bcdtFloatValidate()
{
    if (PageChanging()) {
        ForgetLater(bcdtFloat);
        return true;
    }
    if (!Floats(EntrustType()))
        return true;
    const double v = bcdtFloat->GetAsFloat();
    if (TooLarge(v, QStringLiteral("浮动止损需要小于等于")))
        return false;
    if (v != 0 && !IsTickMultiple(std::fabs(v), Order.PriceTick)) {
        ShowHint2(QStringLiteral("浮动止损必须是最小价差(%1)的整数倍。").arg(TickText(Order.PriceTick)));
        return false;
    }
    return true;
}

// Requires a chosen condition, then writes the preset number of consecutive hits for the kind and
// direction into bcdt3. Each passing check overwrites a count typed there before.
bool TfrmFuturesDealForAll::bcdctnry3Validate()
{
    if (PageChanging()) {
        ForgetLater(bcdctnry3);
        return true;
    }
    if (bcdctnry3->GetValue().isEmpty()) {
        ShowHint(QStringLiteral("请选择触发条件。"));
        bcdctnry3->SetFocus();
        return false;
    }
    const QString kind = EntrustType();
    const QString d = Order.EntrustDirection;
    int times = 0;
    if (kind == QLatin1String("3")) {
        times = d == QLatin1String("V")   ? PlusParams.BuyKC.Times
                : d == QLatin1String("X") ? PlusParams.SaleKC.Times
                : d == QLatin1String("Y") ? PlusParams.BuyPC.Times
                : d == QLatin1String("W") ? PlusParams.SalePC.Times
                                          : 0;
    } else if (IsPlusKind(kind)) {
        // Presets exist here for directions V and X only. Another direction leaves times at 0 and
        // ends up as 1.
        const bool profit = TakeProfitFirst(kind);
        if (d == QLatin1String("V"))
            times = profit ? PlusParams.ZYBuy.Times : PlusParams.ZSBuy.Times;
        else if (d == QLatin1String("X"))
            times = profit ? PlusParams.ZYSale.Times : PlusParams.ZSSale.Times;
    }
    // An unset preset of 0 becomes 1, since bcdt3Validate refuses a count of 0.
    bcdt3->SetAsInteger(times == 0 ? 1 : times);
    return true;
}

// Counterpart of bcdctnry3Validate for the second trigger; the stop preset goes to edtZSTrigger,
// and only for the kinds that have a stop.
bool TfrmFuturesDealForAll::bcdZSTriggerValidate()
{
    if (PageChanging()) {
        ForgetLater(bcdZSTrigger);
        return true;
    }
    if (bcdZSTrigger->GetValue().isEmpty()) {
        ShowHint(QStringLiteral("请选择触发条件。"));
        bcdZSTrigger->SetFocus();
        return false;
    }
    if (HasStop(EntrustType())) {
        const QString d = Order.EntrustDirection;
        const int times = d == QLatin1String("V")   ? PlusParams.ZSBuy.Times
                          : d == QLatin1String("X") ? PlusParams.ZSSale.Times
                                                    : 0;
        edtZSTrigger->SetAsInteger(times == 0 ? 1 : times);
    }
    return true;
}

// A count below 1 is refused. A pass also puts the price unit back on bcdtTriggerPrice, a
// different input.
bool TfrmFuturesDealForAll::bcdt3Validate()
{
    if (PageChanging()) {
        ForgetLater(bcdt3);
        return true;
    }
    if (bcdt3->GetAsInteger() <= 0) {
        ShowHint(QStringLiteral("请输入连续次数。"));
        return false;
    }
    bcdtTriggerPrice->SetUnitVisible(true);
    bcdtTriggerPrice->SetUnitCaption(priceUnit_);
    return true;
}

bool TfrmFuturesDealForAll::edtZSTriggerValidate()
{
    if (PageChanging()) {
        ForgetLater(edtZSTrigger);
        return true;
    }
    if (edtZSTrigger->GetAsInteger() <= 0) {
        ShowHint(QStringLiteral("请输入连续次数。"));
        return false;
    }
    return true;
}

// Refuses nothing; it serves to detach the shared key pad when this input is done.
bool TfrmFuturesDealForAll::bcdt4Validate()
{
    kwKey->SetEdit(nullptr);
    return true;
}

// ---- switches ------------------------------------------------------------------------------

void TfrmFuturesDealForAll::btnOtherLastPriceClick()
{
    // Both caption and enabled state must fit; if they disagree, neither branch runs and the click
    // does nothing.
    if (btnOtherLastPrice->text() == QStringLiteral("市价") && bcdtTriggerPrice->isEnabled()) {
        btnOtherLastPrice->setText(QStringLiteral("限价"));
        // In this case the order stays a limit order at a default price, although the input is
        // locked and the caption changes just as for a market order.
        if (Order.MarketOrderFlag == QLatin1String("0") || Order.MarketNo == QLatin1String("3")) {
            DefaultPriceByBaseParams();
            Order.PriceType = QStringLiteral("2");
        } else {
            // The type is set before the price becomes 0, because a price of 0 is refused while
            // the type is still "2".
            Order.PriceType = QStringLiteral("1");
            bcdtTriggerPrice->SetAsFloat(0);
        }
        bcdtTriggerPrice->setEnabled(false);
        udTriggerPrice->setEnabled(false);
        bcdtTriggerPrice->ResetValidation();
    } else if (btnOtherLastPrice->text() == QStringLiteral("限价") && !bcdtTriggerPrice->isEnabled()) {
        btnOtherLastPrice->setText(QStringLiteral("市价"));
        Order.PriceType = QStringLiteral("2");
        ApplyPlusScenario();
        bcdtTriggerPrice->setEnabled(true);
        udTriggerPrice->setEnabled(true);
        bcdtTriggerPrice->ResetValidation();
    }
}

// Toggles between price and distance. The frozen text shows the sign of a distance, while an
// absolute price has none. No price is converted into a distance or back. The sign comes from the
// kind and the buy button at the moment of the click.
void TfrmFuturesDealForAll::btnOtherZYPriceDiffClick()
{
    if (btnOtherZYPriceDiff->text() == kDifference) {
        btnOtherZYPriceDiff->setText(kAbsolute);
        bcdtZYTrigger->FrozenProp().SetFrozenText(QString());
    } else if (btnOtherZYPriceDiff->text() == kAbsolute) {
        btnOtherZYPriceDiff->setText(kDifference);
        bcdtZYTrigger->ValueEdit()->SetKind(TKwEditKind::keNumeric);
        // The distance points away from the entry price the way the exit lies.
        const bool up = TakeProfitFirst(EntrustType()) == kwrbBuy->isChecked();
        // Take-profit of a buy and stop of a sale show "+"; take-profit of a sale and stop of a
        // buy show "-".
        bcdtZYTrigger->FrozenProp().SetFrozenText(up ? QStringLiteral("+") : QStringLiteral("-"));
    }
    bcdtZYTrigger->ResetValidation();
}

void TfrmFuturesDealForAll::btnOtherZSPriceDiffClick()
{
    // Without a second trigger there is nothing to switch, so caption and sign stay as they are.
    if (!HasStop(EntrustType()))
        return;
    if (btnOtherZSPriceDiff->text() == kDifference) {
        btnOtherZSPriceDiff->setText(kAbsolute);
        bcdtZSTrigger->FrozenProp().SetFrozenText(QString());
    } else if (btnOtherZSPriceDiff->text() == kAbsolute) {
        btnOtherZSPriceDiff->setText(kDifference);
        bcdtZSTrigger->ValueEdit()->SetKind(TKwEditKind::keNumeric);
        // This trigger is a stop, so the side alone decides: below the entry for a buy, above it
        // for a sale.
        bcdtZSTrigger->FrozenProp().SetFrozenText(kwrbBuy->isChecked() ? QStringLiteral("-") : QStringLiteral("+"));
    }
    bcdtZSTrigger->ResetValidation();
}

// ---- up-downs, keys and pads ---------------------------------------------------------------

void TfrmFuturesDealForAll::StepCondition(TBcEdit* Edit, int Direction)
{
    // Reached from the arrows and from the keys, so the guard for a locked input sits here and
    // covers both.
    if (!Edit->isEnabled())
        return;
    // Prices move by ticks, the remaining inputs by 1. With a tick of 0.2 and a direction of 3,
    // 10.0 becomes 10.6, while a count of 2 becomes 5.
    const bool ticks = Edit == bcdtTriggerPrice || Edit == bcdtZYTrigger || Edit == bcdtZSTrigger || Edit == bcdtFloat;
    if (Edit == bcdtTriggerPrice && EntrustType() != QLatin1String("3"))
        return;
    double v = Edit->GetAsFloat() + Direction * (ticks ? Order.PriceTick : 1.0);
    // Only a trigger given as a distance stays at 0; an absolute stop may go below it.
    const bool floor = Edit == bcdtZYTrigger   ? btnOtherZYPriceDiff->text() == kDifference
                       : Edit == bcdtZSTrigger ? false
                                               : true;
    // By the selection above, bcdtZSTrigger may go negative in either mode and bcdtZYTrigger only
    // as an absolute price; the other inputs stop at 0. A floating stop of 0.1 stepped down by 0.2
    // becomes 0, not -0.1.
    if (v < 0 && floor)
        v = 0;
    if (ticks)
        Edit->SetAsFloat(v);
    else
        Edit->SetAsInt64(qint64(std::llround(v)));
}

// Sets up the one pad that these inputs share for the input that just got the focus. Depending on
// input and kind the pad is attached, detached or left as it was.
void TfrmFuturesDealForAll::BindConditionKeyPad(TBcEdit* Edit)
{
    const QString kind = EntrustType();
    // A plain key sends its caption; the special keys pass a separate value from keypad.
    const auto key = [](const QString& caption, const QString& value = QString()) {
        return TKeyPadKey{caption, value.isEmpty() ? caption : value};
    };
    if (!Params.chkKeyboard) {
        kwKey->SetEdit(nullptr);
        return;
    }
    if (Edit == bcdtTriggerPrice) {
        if (kind != QLatin1String("3"))
            return;
        BindPriceKeyPad(Edit);
        return;
    }
    // Each trigger gets the pad only for kinds that use it.
    const bool trigger = (Edit == bcdtZYTrigger && IsPlusKind(kind)) || (Edit == bcdtZSTrigger && HasStop(kind)) ||
                         (Edit == bcdtFloat && Floats(kind));
    if (trigger) {
        kwKey->SetKeyPadKind(TKeyPadKind::kpkCustom);
        kwKey->SetKeyNumPerLine(4);
        // The order of the keys is the layout: at four per line the digits fill the left three
        // columns, with back, clear and OK on the right, and the zeros and the point form the last
        // row.
        kwKey->LoadKeys({key(QStringLiteral("1")), key(QStringLiteral("2")), key(QStringLiteral("3")),
                         key(QStringLiteral("←"), keypad::kBack), key(QStringLiteral("4")), key(QStringLiteral("5")),
                         key(QStringLiteral("6")), key(QStringLiteral("空"), keypad::kClear), key(QStringLiteral("7")),
                         key(QStringLiteral("8")), key(QStringLiteral("9")), key(QStringLiteral("OK"), keypad::kOk),
                         key(QStringLiteral("0")), key(QStringLiteral("00")), key(QStringLiteral("000")),
                         key(QStringLiteral("."))});
        kwKey->SetEdit(Edit);
        return;
    }
    // bcdt4 belongs to the stop, so without one an open pad is closed as well as detached.
    if (Edit == bcdt4 && !HasStop(kind)) {
        kwKey->SetEdit(nullptr);
        kwKey->SetPadVisible(false);
        return;
    }
    // Whole-number inputs get a pad without a decimal point.
    const bool count = (Edit == bcdt7 && IsPlusKind(kind)) || Edit == bcdt4 || Edit == bcdt3 || Edit == edtZSTrigger;
    if (!count)
        return;
    kwKey->SetKeyPadKind(TKeyPadKind::kpkCustom);
    kwKey->SetKeyNumPerLine(3);
    // Called for each count input, not just bcdt3, because the pad is shared and would otherwise
    // keep the setting of the input before.
    kwKey->SetAutoFitSize(Edit == bcdt3);
    QList<TKeyPadKey> keys;
    for (int i = 1; i <= 9; ++i)
        keys << key(QString::number(i));
    keys << key(QStringLiteral("0")) << key(QStringLiteral("←"), keypad::kBack) << key(QStringLiteral("OK"), keypad::kOk);
    kwKey->LoadKeys(keys);
    kwKey->SetEdit(Edit);
}

// Follows the rule of a Qt event filter: true swallows the event, false lets the inner editor have
// it. Focus events are passed on in each case, since the editor needs them too.
bool TfrmFuturesDealForAll::ConditionKeys(TBcEdit* Edit, QEvent* Event)
{
    auto* line = Edit->ValueEdit();
    if (Event->type() == QEvent::FocusIn) {
        BindConditionKeyPad(Edit);
        return false;
    }
    if (Event->type() == QEvent::FocusOut) {
        // A visible pad keeps its target, so its keys still reach the input after the focus has
        // moved. A pad that already serves another input is not touched.
        if (kwKey->Edit() == Edit && !kwKey->PadVisible())
            kwKey->SetEdit(nullptr);
        return false;
    }
    if (Event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(Event);
    const int k = key->key();
    const bool pad = key->modifiers() & Qt::KeypadModifier;
    // The keypad flag is masked out, so only Ctrl, Alt and the like rule the shortcut out.
    const bool shiftOnly = (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
    int step = 0;
    // A main-keyboard plus needs Shift, reported as either "=" or "+" depending on the layout; a
    // bare "=" does not step. Minus steps down from both key blocks, so it cannot be typed as a
    // sign.
    if (k == Qt::Key_PageUp || (k == Qt::Key_Plus && pad) || (k == Qt::Key_Equal && shiftOnly) ||
        (k == Qt::Key_Plus && shiftOnly))
        step = 1;
    else if (k == Qt::Key_PageDown || k == Qt::Key_Minus)
        step = -1;
    if (step != 0)
        StepCondition(Edit, step);
    const bool trigger = Edit == bcdtZYTrigger || Edit == bcdtZSTrigger;
    const bool difference = (Edit == bcdtZYTrigger && btnOtherZYPriceDiff->text() == kDifference) ||
                            (Edit == bcdtZSTrigger && btnOtherZSPriceDiff->text() == kDifference);
    // Keypad "*" is a shortcut for two zeros: 35 becomes 3500. It is skipped once the text has a
    // decimal point, and for a trigger that holds an absolute price. The "*" itself is then
    // dropped by the filter below.
    if (k == Qt::Key_Asterisk && pad && (Edit == bcdtTriggerPrice || (trigger && difference)) &&
        !line->text().contains(QLatin1Char('.')))
        Edit->SetAsFloat(Edit->GetAsFloat() * 100);
    // Digits, ".", Backspace and Enter only; the rest is dropped with the caret at the end.
    const QString text = key->text();
    // Backspace, Enter, the arrows and Ctrl combinations give empty or unprintable text, so they
    // get past this test.
    if (text.size() == 1 && text[0].isPrint() && !(text[0].isDigit() || text[0] == QLatin1Char('.'))) {
        line->setCursorPosition(line->text().size());
        return true;
    }
    // Page Up and Page Down have no printable text and arrive here; they are swallowed even if
    // StepCondition declined to move the value.
    return step != 0;
}

}  // namespace futures
