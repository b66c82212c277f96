/*
 * Turns one edit on a group row into the matching edit of one child below it. ShareCombiChild is
 * the entry: ticks go to ShareGroupTick, a third-level row gets a value for the tree to pass on,
 * and a security goes through WantedChange for the raw amount, then ApplyChange for lots, price
 * and resulting ratio. Children come one call at a time; RCurAssetInfo carries the running totals,
 * so a row is measured against what earlier rows left. TCombiShareState keeps flags set by rows
 * already visited, so the visiting order matters, above all under the template dimension.
 */
#include "orders/combi/combishare.h"

#include "framework/data/common/syspublic.h"
#include "orders/services/instr/instrsupport.h"

#include <cmath>

namespace orders {

namespace {

double WholeLots(double Amount, double Unit)
{
    return Unit <= 0 ? 0 : double(RoundByMode(QStringLiteral("2"), Amount / Unit)) * Unit;
}

double CutLots(double Amount, double Unit)
{
    // Drops the part lot, so the result stays within Amount: 850 at a unit of 100 gives 800. A
    // unit of 0 or less gives 0 instead of a division.
    return Unit <= 0 ? 0 : std::trunc(Amount / Unit) * Unit;
}

}  // namespace

double SaleAmountInBuyLots(double A, double Enable, double BuyUnit, bool OddLots)
{
    // Two tests widen the sale to everything sellable. With 1250 sellable, 1200 is within 100 and
    // becomes 1250. With 1350 sellable and a lot of 200, 1200 misses that test by its rest of 150,
    // but 149.5 is below the lot, so 1350 goes.
    if (OddLots) {
        if (std::fabs(Enable - A) < 100)
            A = Enable;
        if (A > Enable - 0.5)
            A = Enable;
        else if (Enable - A - 0.5 < BuyUnit)
            A = Enable;
    } else if (A > Enable - 0.5) {
        // Without odd lots this is only a cap: 1300 wanted against 1250 sellable gives 1250, while
        // 1200 stays 1200.
        A = Enable;
    }
    return A;
}

double SettingsPrice(int Sign, double OwnPrice, double LastPrice, double YesterdayClose, const TMultiACSettings& Settings,
                     QString& PriceTypeCode)
{
    const bool buy = Sign > 0;
    const QString mode = buy ? Settings.BuyPriceMode : Settings.SalePriceMode;
    if (mode == u"0") {
        // The returned price is 0 here, so the price type is what tells this order from one
        // without a price.
        PriceTypeCode = QStringLiteral("5");
        return 0;
    }
    double base = 0, margin = 0;
    if (mode == u"1") {
        base = YesterdayClose;
        margin = buy ? Settings.BuyCloseMargin : -Settings.SaleCloseMargin;
    } else if (mode == u"2") {
        base = LastPrice;
        margin = buy ? Settings.BuyLastMargin : -Settings.SaleLastMargin;
    } else {
        // PriceTypeCode keeps whatever an earlier call put there, since the row's own price is not
        // an automatic one.
        return OwnPrice;
    }
    PriceTypeCode = QStringLiteral("1");
    // Margins are percentages, already negated for a sale: a base of 10.00 with a margin of 2
    // gives 10.20 for a buy and 9.80 for a sale.
    return RoundToDigits(base * (1 + margin / 100), 2);
}

namespace {

// A child as the share step reads it: its value at a price, its direction, its targets.
struct TChildShare {
    // Held by reference, so the const methods below still write into the caller's row; the view
    // must not outlive it.
    TCombiShareRow& Child;
    const TCombiShareContext& Context;
    QString cls;
    // Unit price for target values and for turning money into an amount. ShareCombiChild sets it
    // to 0 for asset classes "5" and "6".
    double U = 0;
    bool security = false;

    double value(double Price, double Amount) const
    {
        return Context.Value ? Context.Value(cls, Child.InterCode, Child.LastPrice, Price, Amount)
                             : Amount * (Price > 0 ? Price : Child.LastPrice);
    }
    QString direction(const char* Side) const
    {
        return Context.Direction ? Context.Direction(QString::fromLatin1(Side), Child.Market, Child.StockType, Child.CombiId)
                                 : QString();
    }
    void holdTargets(double Amount) const
    {
        Child.TargetAmount = Amount;
        Child.TargetValue = Amount * U;
        Child.TargetValueCurrency = Child.TargetValue * Child.CurrencyRate;
    }
    // Makes the present holding the target and clears the order. Ratio is passed in because
    // freezing counts what is under way and lifting a sale-only tick does not.
    void backToHolding(double Ratio) const
    {
        Child.TargetRatio = Ratio;
        Child.CopyRatio = Child.CurrentRatio;
        Child.Price = 0;
        Child.Direction.clear();
        Child.InstrAmount = 0;
        Child.InstrValue = 0;
        holdTargets(Child.CurrentAmount);
    }
};

// The amount the child still needs for its weight w of what the account has left to give.
double Weighted(const RCurAssetInfo& Acc, double w, double U, double Current)
{
    // ShareGiven and ShareWeightDone grow with each shared row, so what lot rounding leaves over
    // moves to later rows. Example: 100000 left, w 30 of a remaining weight of 60 and U 10 give a
    // target of 5000; with 2000 held, the change is 3000.
    const double t = SafeDivide(w * (Acc.ShareTarget - Acc.ShareGiven - Acc.ShareFrozen),
                                U * (Acc.ShareWeightTotal - Acc.ShareWeightDone), 0);
    return t - Current;
}

// A group's tick (frozen, sale only, selected) handed to the child.
void ShareGroupTick(const TChildShare& c, TCombiShareEdit Edit, double GroupNew, double Remainder, TCombiShareState& State,
                    double& NewValue)
{
    TCombiShareRow& Child = c.Child;
    const TCombiShareContext& Context = c.Context;
    const bool security = c.security;
    const bool on = GroupNew == 1;
    // A group value other than 0 or 1 hands down Remainder, and counts as off in the steps below
    // because only 1 sets on.
    NewValue = GroupNew == 0 || GroupNew == 1 ? GroupNew : Remainder;
    if (Edit == TCombiShareEdit::Select || Child.Layer == 5 || Child.CashNode)
        return;
    if (Edit == TCombiShareEdit::Frozen) {
        // Remembered before the security test, so a third-level row records it as well;
        // TemplateWanted later picks its target by it.
        State.LastGroupFrozen = on;
        if (on)
            Child.SaleFlag = false;
        if (!security)
            return;
        Child.Frozen = on;
        // The holding plus what is under way: nothing more is asked of it.
        c.backToHolding(Child.CurrentRatio + Child.PendingRatio);
        Child.FrozenAmount = on ? Child.CurrentAmount : 0;
        Child.FrozenBalance = on ? Child.CurrentValueCurrency : 0;
        Child.FroamtShare = on ? Child.AmountShare : 0;
        Child.FrobleShare = on ? Child.BalanceShare : 0;
        return;
    }
    if (!on) {
        Child.SaleFlag = false;
        if (security)
            c.backToHolding(Child.CurrentRatio);
        return;
    }
    // NewValue was already set to the group's tick above, so it has to be put back to 0 for the
    // tree to show the refusal.
    if (Child.Frozen) {
        NewValue = 0;  // a frozen row is never sale-only
        return;
    }
    Child.SaleFlag = true;
    if (!c.security)
        return;
    // Only what is under way remains: every held lot goes, at most what may be sold.
    Child.TargetRatio = Child.PendingRatio;
    Child.CopyRatio = 0;
    c.holdTargets(0);
    Child.Direction = c.direction("2");
    // Lots are taken from the holding first and from the sellable amount only if that is smaller.
    // Holding 1000 with 850 sellable and a SaleUnit of 100 gives 1000, then 800, stored as -800.
    double a = WholeLots(Child.CurrentAmount, Child.SaleUnit);
    if (Child.EnableAmount < a)
        a = CutLots(Child.EnableAmount, Child.SaleUnit);
    Child.InstrAmount = -a;
    if (Child.InputPrice == 1)
        Child.Price = SettingsPrice(-1, Child.Price, Child.LastPrice, Child.YesterdayClose, Context.Settings,
                                    State.PriceTypeCode);
    Child.InstrValue = -c.value(Child.Price, a);
}

// The change under the template dimension: a template group's securities by the template's weights,
// the others by what the account has left.
double TemplateWanted(const TChildShare& c, RCurAssetInfo& Acc, TCombiShareState& State, double w, bool templateGroup)
{
    TCombiShareRow& Child = c.Child;
    const TCombiShareContext& Context = c.Context;
    const double U = c.U;
    double W = 0;
    // Works in percent of total. C and P are the template's current and under-way ratios, R is
    // what the account holds outside the template. W is the change itself, not the new holding.
    const double total = State.TemplateTotal = Child.TotalValue;
    const TTemplateSums s = Context.TemplateSums ? Context.TemplateSums(Child.FundId) : TTemplateSums{};
    const double C = s.Current, P = s.Pending;
    const double R = Acc.ShareCurrentRatio - C;
    // The sign fixed here decides between the buying and the selling half for the whole
    // distribution. It must be taken before the branches below overwrite ShareTarget; 0 marks it
    // as not yet computed, which is what Reset restores.
    if (State.TemplateRest == 0)
        State.TemplateRest = Acc.ShareTarget - SafeDivide((Acc.SharePendingRatio + Acc.ShareCurrentRatio) * total, 100, 0);
    // What the new ratio leaves the template when the other holdings stay as they are. New 30, R
    // 12, all under way 3 and P 1 give 30 - 12 - 3 + 1 = 16 percent of total.
    const double frozenTarget = SafeDivide((Acc.ShareNewRatio - R - Acc.SharePendingRatio + P) * total, 100, 0);
    if (State.TemplateRest >= 0) {
        if (templateGroup) {
            // After a third-level row the target covers the template's part only. Unless the group
            // was frozen last, that part is proportional: new 30, C 8 and a current ratio of 20
            // give 12 percent.
            if (State.Level3Seen)
                Acc.ShareTarget = State.LastGroupFrozen
                                      ? frozenTarget
                                      : SafeDivide(Acc.ShareNewRatio * C * total, Acc.ShareCurrentRatio * 100, 0);
            W = SafeDivide((Acc.ShareTarget - SafeDivide((C + P) * total, 100, 0)) * w, U * s.WeightAll * 100, 0);
        } else {
            State.TemplateFirst = false;
            Acc.ShareTarget = SafeDivide((Acc.ShareNewRatio - Acc.SharePendingRatio) * total, 100, 0);
            W = Weighted(Acc, w, U, Child.CurrentAmount);
        }
    } else if (Acc.ShareTarget - SafeDivide(Acc.SharePendingRatio * total, 100, 0) <= 0 && State.SellAllArmed) {
        // The target holds no more than what is already under way, so everything sellable goes.
        W = -Child.EnableAmount;
    } else {
        // Disarmed once a partial reduction begins: ShareTarget is rewritten below, and later rows
        // would otherwise test the changed figure and sell out.
        State.SellAllArmed = false;
        if (templateGroup) {
            if (Child.EnableAmount <= 0) {
                W = 0;
            } else {
                if (State.Level3Seen)
                    Acc.ShareTarget = State.LastGroupFrozen
                                          ? frozenTarget
                                          : SafeDivide((Acc.ShareNewRatio - Acc.SharePendingRatio) * C * total,
                                                       Acc.ShareCurrentRatio * 100, 0) +
                                                P * total / 100;
                // Divides by the weights of held securities, not all of them, so a reduction is
                // not partly assigned to rows that have nothing to sell.
                W = SafeDivide((Acc.ShareTarget - SafeDivide((C + P) * total, 100, 0)) * w, U * s.WeightHeld * 100, 0);
            }
        } else {
            if (State.Level3Seen && !State.TemplateRebased) {
                if (State.LastGroupFrozen) {
                    Acc.ShareTarget = SafeDivide((Acc.ShareNewRatio - Acc.SharePendingRatio) * total, 100, 0);
                } else {
                    // Restarts the account's given total for the rows outside the template, with a
                    // target in proportion to R. TemplateRebased keeps this to one time; a second
                    // restart would forget what those rows have already received.
                    Acc.ShareGiven = 0;
                    Acc.ShareTarget = SafeDivide((Acc.ShareNewRatio - Acc.SharePendingRatio) * R * total,
                                                 Acc.ShareCurrentRatio * 100, 0);
                    State.TemplateRebased = true;
                }
            } else if (!State.Level3Seen) {
                Acc.ShareTarget = SafeDivide((Acc.ShareNewRatio - (Acc.SharePendingRatio - P)) * total, 100, 0);
            }
            W = Weighted(Acc, w, U, Child.CurrentAmount);
            State.TemplateFirst = false;
        }
    }
    return W;
}

// The change the child is to get, as amount W; false when the tree has nothing to share.
bool WantedChange(const TChildShare& c, bool ratio, double w, RCurAssetInfo& Acc, TCombiShareState& State, double& W)
{
    TCombiShareRow& Child = c.Child;
    const TCombiShareContext& Context = c.Context;
    const double U = c.U;
    // The row that uses up the remaining weight. In an amount edit it takes the whole remainder,
    // so the children add up to the target before lot rounding.
    const bool last = Acc.ShareWeightDone + w == Acc.ShareWeightTotal;
    const bool templateDim = Context.DimensionTwo == u"5";
    const bool templateGroup = !Context.TemplateGroup.isEmpty() && Child.ParentText == Context.TemplateGroup;
    if (!ratio) {
        W = last ? Acc.ShareTarget - Acc.ShareGiven
                 : SafeDivide(w * (Acc.ShareTarget - Acc.ShareGiven), Acc.ShareWeightTotal - Acc.ShareWeightDone, 0);
    } else if (last && !templateGroup) {
        const double v = SafeDivide(Child.TotalValue * (Acc.ShareNewRatio - Acc.SharePendingRatio), 100, 0);
        if (v <= 0 && State.SellAllArmed) {
            // Nothing is left once orders under way are counted, for example a new ratio of 2 with
            // 2 pending, so the sellable amount goes without weighing.
            W = -Child.EnableAmount;
        } else if (State.TemplateFirst && templateDim) {
            State.PendingValue = Child.TotalValue * Acc.SharePendingRatio / 100;
            W = SafeDivide(Acc.ShareTarget - Acc.ShareGiven - Acc.ShareFrozen - State.PendingValue, U, 0) -
                Child.CurrentAmount;
        } else {
            // What is under way counts for the only row of a group too, as for every other row.
            if (!templateDim)
                Acc.ShareTarget = v;
            W = Weighted(Acc, w, U, Child.CurrentAmount);
        }
    } else if (!templateDim) {
        Acc.ShareTarget = SafeDivide(Child.TotalValue * (Acc.ShareNewRatio - Acc.SharePendingRatio), 100, 0);
        W = Weighted(Acc, w, U, Child.CurrentAmount);
    } else if (Context.TreeEmpty) {
        // NewValue stays as the caller set it, which is the stop value, and Child is left
        // untouched.
        return false;
    } else {
        W = TemplateWanted(c, Acc, State, w, templateGroup);
    }
    return true;
}

// Whole buy lots either way; a sale may take the odd lot of what is sellable.
void ApplyChange(const TChildShare& c, bool ratio, double w, double W, RCurAssetInfo& Acc, TCombiShareState& State,
                 double& NewValue)
{
    TCombiShareRow& Child = c.Child;
    const TCombiShareContext& Context = c.Context;
    const double U = c.U;
    int S = W > 0 ? 1 : W < 0 ? -1 : 0;
    double A = S == 0 ? 0 : WholeLots(std::fabs(W), Child.BuyUnit);
    if (S < 0)
        A = SaleAmountInBuyLots(A, Child.EnableAmount, Child.BuyUnit, Context.Settings.SellOddShares);
    // A change that rounds away is no order: direction, price and instruction amount all come out
    // empty or 0.
    if (A == 0)
        S = 0;
    Child.Direction = S == 0 ? QString() : c.direction(S > 0 ? "1" : "2");
    double P = 0;
    if (S != 0)
        P = Child.InputPrice == 1
                ? SettingsPrice(S, Child.Price, Child.LastPrice, Child.YesterdayClose, Context.Settings, State.PriceTypeCode)
                : Child.Price;
    Child.Price = P;
    c.holdTargets(Child.CurrentAmount + A * S);
    const double held = SafeDivide(Child.CurrencyRate * Child.TargetAmount * U * 100, Child.TotalValue, 0);
    if (ratio) {
        Child.InstrAmount = A * S;
        // The tree gets the ratio really reached after lot rounding, not the one asked for. 2000
        // at 10 in a total of 1000000 is 2 percent, plus what is pending.
        NewValue = Child.CopyRatio = Child.TargetRatio = Child.PendingRatio + held;
    } else {
        NewValue = Child.InstrAmount = A * S;
        Child.SaleFlag = S < 0;
        Child.TargetRatio = Child.CopyRatio = held;
    }
    Child.InstrValue = c.value(P, A) * S;
    // The unit follows the edit: a ratio edit counts the whole target value including the holding,
    // an amount edit only the signed change. WantedChange subtracts it on the same basis.
    Acc.ShareGiven += ratio ? Child.TargetValueCurrency : A * S;
    Acc.ShareWeightDone += w;
}

}  // namespace

void ShareCombiChild(TCombiShareEdit Edit, double GroupNew, double Remainder, double ChildOld, TCombiShareRow& Child,
                     RCurAssetInfo& Acc, TCombiShareState& State, const TCombiShareContext& Context, double& NewValue)
{
    const QString cls = Child.AssetClass.trimmed();
    const TChildShare c{Child, Context, cls, cls == u"5" || cls == u"6" ? 0 : Child.AvgPrice, Child.Layer == 4};
    if (Edit == TCombiShareEdit::Frozen || Edit == TCombiShareEdit::Sale || Edit == TCombiShareEdit::Select) {
        ShareGroupTick(c, Edit, GroupNew, Remainder, State, NewValue);
        return;
    }

    // Numeric fields. A third-level child passes the change on to its own rows.
    if (Child.Layer == 3) {
        State.Level3Seen = true;
        if (Child.CurrentRatioText == u"0") {
            // Two tiny values that differ from 0 and from each other, so the tree goes on.
            NewValue = State.ZeroRatioToggle ? kZeroRatioStepB : kZeroRatioStepA;
            State.ZeroRatioToggle = !State.ZeroRatioToggle;
        } else {
            // A frozen group keeps its old value, so nothing new is passed down to it.
            NewValue = Child.Frozen ? ChildOld : -1;
        }
        return;
    }
    if (!c.security)
        return;
    // Returns before ShareWeightDone moves, so the last-row test in WantedChange works only if
    // ShareWeightTotal leaves out the weights of frozen rows.
    if (Child.Frozen) {
        NewValue = ChildOld;
        return;
    }
    State.Level4Seen = true;
    const bool ratio = Edit == TCombiShareEdit::Ratio;
    // ShareWeightTotal has to be summed from the same field as the edit uses, or the remaining
    // weight is meaningless.
    const double w = ratio ? Child.BalanceShare : Child.AmountShare;
    double W = 0;
    if (!WantedChange(c, ratio, w, Acc, State, W))
        return;
    ApplyChange(c, ratio, w, W, Acc, State, NewValue);
}

}  // namespace orders
