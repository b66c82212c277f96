#pragma once
// What the bulk-trade position list works out itself: the condition texts of its two named
// queries, the page it lands on after a count, its "(笔)" text and the cost, value and
// profit figures of a holding from the back office's raw columns.

#include <QString>

#include <optional>

namespace instructions {

// Condition items of the three filters, empty when off.
struct TPositionFilters {
    QString Fund;        // l_fund_id
    QString Asset;       // l_asset_id
    QString InvestType;  // c_invest_type
};

// " column = 'value'" with the value's quotes doubled.
QString PositionFilterItem(const QString& Column, const QString& Value);
// #1, then each filter that is on followed by #1, in the order account, unit, investment type.
QString PositionFilterText(const TPositionFilters& Filters);
// "ZeroAmount=1" only for a host that lists empty holdings too.
QString PositionCountCondition(int OperatorNo, const TPositionFilters& Filters, bool ShowZero = false);
QString PositionPageCondition(int OperatorNo, const TPositionFilters& Filters, int Page, int PageSize,
                              bool ShowZero = false);
// The page to load after a count: page 1 when the total falls below the page's first row.
int PositionPageAfterCount(int Page, int PageSize, int Total);

struct TPositionPageInfo {
    bool Visible = false;  // the footer shows only for a page with rows
    QString Text;
    int OffsetFromPagerEdge = 0;
};
TPositionPageInfo PositionPageInfo(int RowsOnPage, int Page, int PageSize, int Total);

// One holding as the back office sends it, and what the list fills in.
struct TPositionRow {
    double CurrentAmount = 0, BeginAmount = 0, BuyAmount = 0, SaleAmount = 0;
    double LastPrice = 0, YesterdayClose = 0;
    double BuyBalance = 0, BuyFee = 0, SaleBalance = 0, SaleFee = 0;
    double CurrentCost = 0, InterestInvest = 0, UntransferedInvest = 0;
    QString StockType, PositionDirection;
    double AccumulateProfit = 0;  // as received, then overwritten
    double RealProfit = 0;        // kept as received for an R row

    // From the reference cache.
    QString AssetClass;
    std::optional<double> BondInterestPer100;

    // Worked out.
    double Value = 0, CostPrice = 0, Invest = 0, FloatProfit = 0, FloatProfitRatio = 0;
    double ValuePerAssetValue = 0, ProfitRatio = 0, UpDownRatio = 0;
    std::optional<double> FullCost, FullPrice, BondInterest;
};

void FillPositionFigures(TPositionRow& Row);

// The shown text of the full cost, full price and bond interest columns: "N/A" when empty.
QString PositionFullCostText(const std::optional<double>& V);
QString PositionFullPriceText(const std::optional<double>& V);
QString PositionBondInterestText(const std::optional<double>& V);

}  // namespace instructions
