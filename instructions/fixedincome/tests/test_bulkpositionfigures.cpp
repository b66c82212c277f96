// The bulk-trade position list's own work: what its two named queries are sent, the page it
// lands on after a count, its "(笔)" text, and the figures of a holding from the raw columns.

#include "instructions/fixedincome/bulkpositionfigures.h"

#include <gtest/gtest.h>

namespace {

using namespace instructions;

// Turns a readable '|' text into the wire form with character 1 between items. Text is a copy, so
// the case's own strings stay unchanged.
QString Sep(QString Text)
{
    return Text.replace(QLatin1Char('|'), QChar(1));
}

struct ConditionCase {
    const char* name;
    TPositionFilters filters;
    int page;
    QString count;  // '|' stands for #1
    QString rows;
};

class PositionConditions : public ::testing::TestWithParam<ConditionCase> { };

// Both texts are built from the same filters; the page text adds the row window just before
// ZeroAmount. Rows are counted from 1, so page 2 of 50 asks for 51 to 100.
TEST_P(PositionConditions, CountAndPageTextsKeepItemsOneSeparatorApart)
{
    const ConditionCase& c = GetParam();
    EXPECT_EQ(PositionCountCondition(7, c.filters), Sep(c.count));
    EXPECT_EQ(PositionPageCondition(7, c.filters, c.page, 50), Sep(c.rows));
}

// A filter item starts with a space, and that space belongs to the expected text. The null item in
// the third case must vanish together with its separator. Its quotes are doubled, so the typed
// value stays inside one SQL literal.
INSTANTIATE_TEST_SUITE_P(
    Filters, PositionConditions,
    ::testing::Values(
        ConditionCase{
            "NoFilter", {}, 1, "l_operator_no=7|ZeroAmount=0", "l_operator_no=7|BeginRownum=1|EndRownum=50|ZeroAmount=0"},
        ConditionCase{"AllThreeInOrder",
                      {PositionFilterItem("l_fund_id", "3"), PositionFilterItem("l_asset_id", "11"),
                       PositionFilterItem("c_invest_type", "1")},
                      1,
                      "l_operator_no=7| l_fund_id = '3'| l_asset_id = '11'| c_invest_type = '1'|ZeroAmount=0",
                      "l_operator_no=7| l_fund_id = '3'| l_asset_id = '11'| c_invest_type = '1'|"
                      "BeginRownum=1|EndRownum=50|ZeroAmount=0"},
        ConditionCase{"UnitOffQuoteDoubledPageTwo",
                      {PositionFilterItem("l_fund_id", "3"), QString(), PositionFilterItem("c_invest_type", "a' or '1'='1")},
                      2,
                      "l_operator_no=7| l_fund_id = '3'| c_invest_type = 'a'' or ''1''=''1'|ZeroAmount=0",
                      "l_operator_no=7| l_fund_id = '3'| c_invest_type = 'a'' or ''1''=''1'|"
                      "BeginRownum=51|EndRownum=100|ZeroAmount=0"}),
    [](const auto& Info) { return std::string(Info.param.name); });

// Page 5 of 50 starts at row 201: a total of 201 keeps the page, while 200 leaves it empty and
// falls back to page 1, not to page 4. With a total of 0 the answer is still 1.
TEST(PositionPaging, PageOneOnlyWhenTheTotalFallsBelowThePagesFirstRow)
{
    struct {
        int page, total, expected;
    } cases[] = {
        {5, 230, 5}, {5, 201, 5}, {5, 200, 1}, {2, 0, 1}, {1, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PositionPageAfterCount(c.page, 50, c.total), c.expected) << c.page << " of " << c.total;
}

// With more than one page the text leads with the page's first row, (2 - 1) x 50 + 1 = 51, and
// stands 30 from the pager. A single page shows the bare total at 2, and an empty list hides the
// text.
TEST(PositionPaging, PageInfoTextAndPlace)
{
    struct {
        int rows, page, total;
        bool visible;
        const char* text;
        int offset;
    } cases[] = {
        {50, 2, 230, true, "51/230 (笔)", 30},
        {30, 5, 230, true, "201/230 (笔)", 30},
        {30, 1, 30, true, "30 (笔)", 2},
        {0, 1, 0, false, "", 0},
    };
    for (const auto& c : cases) {
        const TPositionPageInfo info = PositionPageInfo(c.rows, c.page, 50, c.total);
        EXPECT_EQ(info.Visible, c.visible) << c.text;
        EXPECT_EQ(info.Text, QString::fromUtf8(c.text));
        EXPECT_EQ(info.OffsetFromPagerEdge, c.offset) << c.text;
    }
}

// The unit cost spreads 1000 + 15000 + 5 = 16005 over the 1000 held plus the 300 sold, which gives
// 12.311538.
TEST(PositionFigures, StockBoughtAndPartlySold)
{
    TPositionRow r;
    r.CurrentAmount = 1000;
    r.BeginAmount = 800;
    r.BuyAmount = 500;
    r.SaleAmount = 300;
    r.LastPrice = 12.5;
    r.YesterdayClose = 12;
    r.UntransferedInvest = 1000;
    r.BuyBalance = 15000;
    r.BuyFee = 5;
    r.SaleBalance = 4000;
    r.SaleFee = 3;
    r.AccumulateProfit = 100;
    r.AssetClass = "1";
    FillPositionFigures(r);

    EXPECT_DOUBLE_EQ(r.Value, 12500);
    EXPECT_DOUBLE_EQ(r.CostPrice, 12.3115);
    // Taken from the unrounded cost: 16005 x 1000 / 1300 = 12311.54, where the rounded price would
    // give 12311.50.
    EXPECT_DOUBLE_EQ(r.Invest, 12311.54);
    // The sale's 4000 less its fee of 3, less 300 sold at cost (3693.4615), plus the 100 of profit
    // brought in.
    EXPECT_DOUBLE_EQ(r.RealProfit, 403.5385);
    EXPECT_DOUBLE_EQ(r.FloatProfit, 188.46);
    // This ratio is over the market value, 188.46 / 12500, while ProfitRatio below is over the
    // cost, 188.46 / 12311.54, rounded to two decimals.
    EXPECT_DOUBLE_EQ(r.FloatProfitRatio, 1.50768);
    // The incoming 100 is already inside the realised profit, so the field is replaced by realised
    // plus floating and the 100 is not added again.
    EXPECT_DOUBLE_EQ(r.AccumulateProfit, 403.5385 + 188.46);
    EXPECT_DOUBLE_EQ(r.ProfitRatio, 1.53);
    EXPECT_NEAR(r.UpDownRatio, 4.1666667, 1e-6);
    EXPECT_EQ(PositionFullCostText(r.FullCost), "12,311.54");
    EXPECT_EQ(PositionFullPriceText(r.FullPrice), "12.3115");
    EXPECT_EQ(PositionBondInterestText(r.BondInterest), "N/A");
}

// With nothing held and nothing sold the cost has no amount to be divided by. The sold cost then
// counts as 0, so the realised profit is 500 - 1 + 20 = 519, and the 900 bought does not enter it.
TEST(PositionFigures, NothingHeldOrSoldGivesZeroSoldCost)
{
    TPositionRow r;
    r.BeginAmount = 100;
    r.BuyBalance = 900;
    r.SaleBalance = 500;
    r.SaleFee = 1;
    r.AccumulateProfit = 20;
    FillPositionFigures(r);

    EXPECT_DOUBLE_EQ(r.RealProfit, 519);
    EXPECT_EQ(r.CostPrice, 0);
    EXPECT_EQ(r.Invest, 0);
    EXPECT_EQ(r.FloatProfitRatio, 0);
    EXPECT_EQ(r.ProfitRatio, 0);
    EXPECT_EQ(r.UpDownRatio, 0);
    EXPECT_EQ(PositionFullCostText(r.FullCost), "0.00");
    // A division of 0 by 0 would give NaN, which would spread into this sum.
    EXPECT_FALSE(std::isnan(r.AccumulateProfit));
}

TEST(PositionFigures, MoneyHalvesGoToEven)
{
    struct {
        double buyBalance, costPrice;
    } cases[] = {{1.0001, 0.5}, {1.0003, 0.5002}, {1.0005, 0.5002}};
    for (const auto& c : cases) {
        TPositionRow r;
        r.CurrentAmount = 2;
        r.BuyAmount = 2;
        r.BuyBalance = c.buyBalance;
        FillPositionFigures(r);
        EXPECT_DOUBLE_EQ(r.CostPrice, c.costPrice) << c.buyBalance;
    }
}

// The cost is CurrentCost over the amount held, 10050 / 100 = 100.5, so the 40 sold does not
// dilute it. The value of 10100 less 10050 gives 50, with the sign turned for direction "2". The
// realised profit of 7 is kept as it came.
TEST(PositionFigures, RepoRowsUseTheirCostAndDirection)
{
    struct {
        const char* direction;
        double floatProfit;
    } cases[] = {{"1", 50}, {"2", -50}};
    for (const auto& c : cases) {
        TPositionRow r;
        r.StockType = "R";
        r.PositionDirection = c.direction;
        r.CurrentAmount = 100;
        r.SaleAmount = 40;
        r.BuyBalance = 99999;  // not a repo's cost
        r.CurrentCost = 10050;
        r.LastPrice = 101;
        r.RealProfit = 7;
        FillPositionFigures(r);
        EXPECT_DOUBLE_EQ(r.CostPrice, 100.5);
        EXPECT_DOUBLE_EQ(r.Invest, 10050);
        EXPECT_DOUBLE_EQ(r.RealProfit, 7);
        EXPECT_DOUBLE_EQ(r.FloatProfit, c.floatProfit) << c.direction;
        EXPECT_DOUBLE_EQ(r.AccumulateProfit, 7 + c.floatProfit);
        EXPECT_EQ(PositionFullCostText(r.FullCost), "10,050.00");
        EXPECT_EQ(PositionFullPriceText(r.FullPrice), "100.5000");
    }
}

// Interest is 10 x 1.23456789 = 12.35 on a cost of 1000. The full price is 100 + 1.23456789, shown
// as 101.2346; dividing the rounded full cost by 10 would show 101.2350.
TEST(PositionFigures, BondCarriesItsInterestIntoTheFullCost)
{
    TPositionRow r;
    r.AssetClass = "3";
    r.CurrentAmount = 10;
    r.BuyAmount = 10;
    r.BuyBalance = 1000;
    r.BondInterestPer100 = 1.23456789;
    FillPositionFigures(r);
    EXPECT_EQ(PositionFullCostText(r.FullCost), "1,012.35");
    EXPECT_EQ(PositionFullPriceText(r.FullPrice), "101.2346");
    EXPECT_EQ(PositionBondInterestText(r.BondInterest), "1.23456789");
    EXPECT_EQ(PositionBondInterestText(std::nullopt), "N/A");
}

}  // namespace
