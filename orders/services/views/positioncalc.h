#pragma once
// The cost and profit figures of one position row, as the position record derives them:
// costs are held in units of 1/10000 so that sums of prices and fees stay exact.

#include <QString>

#include <cstdint>

namespace orders {

struct TPositionFigures {
    // inputs
    double CurrentAmount = 0, SaleAmount = 0, BeginAmount = 0, BuyAmount = 0;
    double UntransferedInvest = 0, BuyBalance = 0, BuyFee = 0, SaleBalance = 0, SaleFee = 0;
    double CurrentCost = 0, DeliveredProfit = 0, Value = 0, AssetValue = 0;
    QString StockType, PositionDirection;
    // results (ValueShare keeps its value when the asset value is not above 0)
    double CostPrice = 0, Invest = 0, FloatProfit = 0, FloatProfitRatio = 0, ValueShare = 0;
    double AccumulateProfit = 0, ProfitRatio = 0, RealProfit = 0;
    // (untransferred cost + buy balance + buy fee) in 1/10000
    int64_t CostBase = 0;
};

// The loan-management view's way: the realised profit takes the average cost of the part
// sold (0 without an opening or bought amount) and the value share is 0.
enum class TPositionCalcRule { Record, LoanManage };

void CalcPositionFigures(TPositionFigures& F, TPositionCalcRule Rule = TPositionCalcRule::Record);

}  // namespace orders
