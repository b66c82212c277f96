/*
 * Splits an amount over units in whole numbers, so that what rounding or a cap holds back from one
 * unit is offered to the units after it. SpreadAccountAmount picks and sorts the units of one
 * fund, then DistributeFundAmount walks the list and writes the shares to the store.
 * DistributeInstrAmount does the same job in one go on a list whose order it keeps. In each walk
 * the last unit takes the remainder, subject to its cap where the mode has one.
 */
#include "orders/ipovote/ipodistribute.h"

#include "framework/data/common/syspublic.h"

#include <cmath>

namespace orders {

namespace {

// A zero denominator gives 0, so units without any cash or current amount get no share instead of
// a division by zero.
double Share(double Numerator, double Denominator)
{
    return FloatEqual(Denominator, 0) ? 0 : Numerator / Denominator;
}

// The small nudge saves whole numbers that floating point puts just below: 0.3 / 0.1 comes out as
// 2.9999999999999996 and must count as 3.
double Trunc(double v)
{
    return std::trunc(v + (v >= 0 ? 1e-9 : -1e-9));
}

}  // namespace

void DistributeFundAmount(TIpoDistribution& List, std::vector<TIpoRatioRow>& Store, bool CalcMode, int Mode)
{
    for (TIpoRatioRow& r : Store)
        r.Amount = 0;
    const int n = int(List.Entries.size());
    // The ascending order lets small caps pass their remainder on. Equal shares of 100 with caps
    // 10, 50 and 80: the first gets 33 cut to 10, the second 90 / 2 = 45, the last the remaining
    // 45.
    for (TIPO_RATIO& e : List.Entries) {
        const bool last = List.Done + 1 == n;
        const double rest = List.Amount - List.Distributed;
        double result = 0;
        if (CalcMode) {
            // Shares of the full amount, without a cap. 100 over three equal current amounts gives
            // 33, 33 and, for the last, 34.
            result = last ? Trunc(rest) : Trunc(List.Amount * Share(e.d_encur_amount, List.TotalCurAmount));
        } else if (Mode == 1) {
            result = last ? Trunc(rest) : Trunc(Share(e.d_enable_balance * rest, List.TotalBalance));
            result = std::min(result, Trunc(e.d_enable_amount));
            // Taken off after the share, so the next unit is measured against the cash of the
            // units still to come, just as `rest` is what is still to place.
            List.TotalBalance -= e.d_enable_balance;
        } else if (Mode == 0) {
            result = last ? Trunc(rest) : Trunc(Share(rest, n - List.Done));
            result = std::min(result, Trunc(e.d_enable_amount));
        }
        List.Distributed += result;
        ++List.Done;
        e.d_en_amount = result;
        for (TIpoRatioRow& r : Store)
            if (r.AssetId == e.l_asset_id)
                r.Amount = result;
    }
}

TIpoDistribution SpreadAccountAmount(std::vector<TIpoRatioRow>& Store, int FundId, double Amount, bool CalcMode, int Mode)
{
    TIpoDistribution list;
    for (const TIpoRatioRow& r : Store) {
        if (r.FundId != FundId || !r.Selected || r.IsInstr)
            continue;
        list.TotalBalance += r.EnableBalance;
        list.TotalCurAmount += r.CurAmount;
        TIPO_RATIO e;
        e.l_asset_id = r.AssetId;
        e.d_enable_amount = r.EnableBuy;
        e.d_enable_balance = r.EnableBalance;
        e.d_encur_amount = r.CurAmount;
        // The key is the figure that matters in the mode: the current amount when recalculating,
        // otherwise the cap. Inserting behind equal keys keeps units with the same key in the
        // store's order.
        const auto key = [CalcMode](const TIPO_RATIO& x) { return CalcMode ? x.d_encur_amount : x.d_enable_amount; };
        auto at = list.Entries.begin();
        while (at != list.Entries.end() && !FloatGreater(key(*at), key(e)))
            ++at;
        list.Entries.insert(at, e);
    }
    list.Amount = Amount;
    DistributeFundAmount(list, Store, CalcMode, Mode);
    return list;
}

void DistributeInstrAmount(std::vector<TIpoInstrUnit>& Units, int FundId, double Target, bool CalcMode, int Mode)
{
    int n = 0;
    double cash = 0, current = 0;
    for (const TIpoInstrUnit& u : Units)
        if (u.FundId == FundId && u.Selected) {
            // Counts the selected units first, because the second pass must know which of them is
            // the last.
            ++n;
            cash += std::max(u.EnableBalance, 0.0);
            current += u.Amount;
        }
    double placed = 0, placedCash = 0;
    // Negative when Target is above the current total; the cuts are then negative too and the
    // amounts grow.
    double excess = current - Target;
    for (TIpoInstrUnit& u : Units) {
        if (u.FundId != FundId)
            continue;
        if (!u.Selected) {
            u.Amount = 0;
            continue;
        }
        const bool last = n == 1;
        double result = 0;
        if (CalcMode) {
            // Amounts 300 and 100 with Target 200 give an excess of 200: the first is cut by 200 *
            // 300 / 400 = 150 to 150, the last by the remaining 50 to 50. `current` and `excess`
            // shrink together so the proportion holds.
            const double cut = last ? excess : (u.Amount > 0 ? Trunc(Share(excess * u.Amount, current)) : 0);
            current -= u.Amount;
            result = u.Amount - cut;
            excess -= cut;
        } else if (Mode == 0 || Mode == 1) {
            if (last)
                result = Trunc(Target - placed);
            else if (Mode == 0)
                result = Trunc((Target - placed) / n);
            else
                result = u.EnableBalance > 0 ? Trunc(Share((Target - placed) * u.EnableBalance, cash - placedCash)) : 0;
            // The cap applies to the last unit as well, so the sum may end below Target when the
            // units cannot take it all.
            result = std::max(std::min(result, Trunc(u.EnableBuy)), 0.0);
            if (Mode == 1 && u.EnableBalance > 0)
                placedCash += u.EnableBalance;
        }
        placed += result;
        --n;
        u.Amount = result;
    }
}

}  // namespace orders
