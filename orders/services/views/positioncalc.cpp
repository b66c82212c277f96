/*
 * Derives a position's figures in one pass, where later steps read earlier results: cost base,
 * cost price, invested cost, floating profit, then the ratios. Stock type "R" takes its cost from
 * CurrentCost and leaves RealProfit as the caller set it.
 */
#include "orders/services/views/positioncalc.h"

#include "framework/data/common/syspublic.h"

#include <cmath>

namespace orders {

void CalcPositionFigures(TPositionFigures& F, TPositionCalcRule Rule)
{
    const bool typeR = F.StockType.trimmed() == QLatin1String("R");
    const int64_t a = std::llround((F.UntransferedInvest + F.BuyBalance + F.BuyFee) * 10000.0);
    F.CostBase = a;
    int64_t held = 0;
    if (!typeR) {
        const double s = F.CurrentAmount + F.SaleAmount;
        if (s == 0) {
            F.CostPrice = 0;
        } else {
            F.CostPrice = double(a) / s / 10000.0;
            // The cost is split by the share still held: a cost of 1505 with 80 held and 20 sold
            // gives a price of 15.05 and 1204 invested.
            held = std::llround(double(a) * (F.CurrentAmount / s));
        }
        if (Rule == TPositionCalcRule::Record) {
            F.RealProfit = F.DeliveredProfit + F.SaleBalance - F.SaleFee - F.CostPrice * F.SaleAmount;
        } else {
            const double x = (F.BeginAmount + F.BuyAmount == 0 || s == 0) ? 0.0 : double(a) * F.SaleAmount / s / 10000.0;
            F.RealProfit = F.DeliveredProfit + F.SaleBalance - F.SaleFee - x;
        }
        F.Invest = RoundToDigits(double(held) / 10000.0, 2);
        F.FloatProfit = F.Value - F.Invest;
    } else {
        F.CostPrice = F.CurrentAmount == 0 ? 0 : F.CurrentCost / F.CurrentAmount;
        F.Invest = F.CurrentCost;
        // A direction other than "1" gains when the value falls: cost 1000 and value 900 give 100,
        // not -100.
        F.FloatProfit = (F.Value - F.CurrentCost) * (F.PositionDirection == QLatin1String("1") ? 1 : -1);
    }
    F.FloatProfitRatio = F.Value == 0 ? 0 : F.FloatProfit * 100 / F.Value;
    if (Rule == TPositionCalcRule::LoanManage)
        F.ValueShare = 0;
    else if (F.AssetValue > 0)
        F.ValueShare = RoundToDigits(F.Value / F.AssetValue * 100, 4);
    F.AccumulateProfit = F.FloatProfit + F.RealProfit;
    F.ProfitRatio = F.Invest == 0 ? 0 : RoundToDigits(F.FloatProfit * 100 / F.Invest, 2);
}

}  // namespace orders
