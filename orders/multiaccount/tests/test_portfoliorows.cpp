// The portfolio rules on row values: a typed amount or ratio becoming a whole-lot order, the
// cash a unit's buys reserve across its markets, and the units the line filters keep.

#include "orders/multiaccount/portfoliorows.h"

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Buys "1", sells "2"; price type "0" is the limit price, "a" priced at the last price.
TPortfolioLookups Lookups(double BondInterest = 0)
{
    // The same lookups serve stocks and bonds; only the interest differs from test to test, and
    // its default of 0 means none.
    TPortfolioLookups l;
    l.Direction = [](const QString& Side, const QString&, const QString&, int) { return Side; };
    l.PriceTypeName = [](const QString&, const QString&, const QString& Type) {
        return Type == u"0" ? QStringLiteral("限价") : QStringLiteral("市价");
    };
    l.PriceTypeFlag = [](const QString&, const QString&, const QString& Type) {
        return Type == u"a" ? QStringLiteral("1") : QStringLiteral("0");
    };
    // The return value tells whether there is interest to add, so 0 is reported as no interest
    // found.
    l.BondInterest = [BondInterest](const QString&, double& Interest) {
        Interest = BondInterest;
        return BondInterest != 0;
    };
    return l;
}

// 1,000 held of a stock at 10 in a group of 1,000,000; lots of 100, 180 sellable.
TPortfolioOrderRow Stock()
{
    // The holding is worth 10,000, 1% of the group, so each further percent is 1,000 shares.
    TPortfolioOrderRow r;
    r.InterCode = QStringLiteral("600000SS");
    r.AssetClass = QStringLiteral("2");
    r.Market = QStringLiteral("1");
    r.StockType = QStringLiteral("0");
    r.TotalValue = 1000000;
    r.AvgPrice = 10;
    r.CurrentAmount = 1000;
    r.BuyUnit = r.SaleUnit = 100;
    // Deliberately not a multiple of the lot: a sale capped here must be cut once more, to 100.
    r.EnableAmount = 180;
    r.LastPrice = 10;
    // Differs from the last price, so a result shows whether the level price or the fallback was
    // taken.
    r.SalePrice1 = 10.5;
    // Names and keys are parallel lists: the entry at one position describes the same type in
    // both.
    r.PriceTypeNames = {QStringLiteral("限价")};
    r.PriceTypeKeys = {QStringLiteral("0|限价")};
    return r;
}

TEST(PortfolioRowOrder, TypedAmountsAndRatiosBecomeWholeLotOrders)
{
    // Buys and sells of market 1 at the first sell level, limit price.
    const std::vector<TCombiPriceRule> settings = ParsePricesSet(u"1||2|1|0|3|0|,,1||2|2|0|3|0|"_qs);
    // The text holds one rule for buys and one for sells, parted by two commas. If it parsed
    // differently, the price expectations below would fail for an unrelated reason.
    ASSERT_EQ(settings.size(), 2u);
    struct Case {
        const char* name;
        // Kind 3 takes x as a signed amount, kind 4 as the target ratio in percent.
        int kind;
        double x;
        // May be nullptr here; the loop tests it before calling.
        std::function<void(TPortfolioOrderRow&)> setUp;
        double amount;
        const char* direction;
        double price;
        bool saleFlag;
    };
    const Case cases[] = {
        {"a 5% target buys 50,000 / 10 - 1,000", 4, 5, nullptr, 4000, "1", 10.5, false},
        {"-250 rounds down to 200, is capped at 180 and cut to 100", 3, -250, nullptr, -100, "2", 10.5, false},
        {"50 is no lot: no direction, the last price", 3, 50, nullptr, 0, "", 10, false},
        {"a level price above the upper limit falls back to the last price", 3, 100,
         [](TPortfolioOrderRow& r) {
             // The level price of 10.5 exceeds 10.2, so the order goes out at the last price of
             // 10.
             r.UpLimit = 10.2;
             r.DownLimit = 9;
         },
         100, "1", 10, false},
        {"with no lower limit the level price stays", 3, 100,
         [](TPortfolioOrderRow& r) {
             r.UpLimit = 10.2;
             // A down limit of 0 switches the range check off as a whole: 10.5 stays although it
             // is above the up limit.
             r.DownLimit = 0;
         },
         100, "1", 10.5, false},
        {"selling all that is sellable keeps the sell-all flag", 3, -500,
         [](TPortfolioOrderRow& r) {
             r.EnableAmount = 500;
             // The flag survives only while the order covers the full sellable amount: -500 of 500
             // keeps it, -400 of the same 500 clears it.
             r.SaleFlag = true;
         },
         -500, "2", 10.5, true},
        {"selling less clears it", 3, -400,
         [](TPortfolioOrderRow& r) {
             r.EnableAmount = 500;
             r.SaleFlag = true;
         },
         -400, "2", 10.5, false},
        {"a typed price is kept", 3, 200,
         [](TPortfolioOrderRow& r) {
             // The typed 9.8 wins over the buy rule's 10.5 and also enters the order's value, 200
             // at 9.8 being 1,960.
             r.InputPrice = 2;
             r.Price = 9.8;
         },
         200, "1", 9.8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPortfolioOrderRow r = Stock();
        if (c.setUp)
            c.setUp(r);
        // An amount that rounds to no lot still counts as applied: 50 returns true and leaves an
        // order of 0.
        ASSERT_TRUE(ApplyRowOrder(r, c.kind, c.x, settings, Lookups()));
        EXPECT_DOUBLE_EQ(r.InstrAmount, c.amount);
        EXPECT_EQ(r.Direction, QString::fromLatin1(c.direction));
        EXPECT_DOUBLE_EQ(r.Price, c.price);
        EXPECT_EQ(r.SaleFlag, c.saleFlag);
        EXPECT_DOUBLE_EQ(r.TargetAmount, 1000 + c.amount);
        EXPECT_DOUBLE_EQ(r.InstrValue, c.amount * (c.amount == 0 ? 0 : c.price));
        // The ratio is valued at the average price, not the order price: 5,000 shares at 10 are 5%
        // even when bought at 10.5.
        EXPECT_NEAR(r.TargetRatio, (1000 + c.amount) * 10 * 100 / 1000000, 1e-9);
        EXPECT_EQ(r.PriceType, u"限价"_qs);
    }
}

TEST(PortfolioRowOrder, ARatioOnAForeignSecurityIsReachedInLocalCurrency)
{
    TPortfolioOrderRow r = Stock();
    r.CurrentAmount = 0;
    r.CurrencyRate = 0.9;  // 10 a share is 9 in local currency
    r.AvgPrice = r.LastPrice = 10;
    // 4.5% of 1,000,000 is 45,000 in local currency. Dividing by the foreign price of 10 without
    // the rate would give only 4,500 shares.
    ASSERT_TRUE(ApplyRowOrder(r, 4, 4.5, {}, Lookups()));
    EXPECT_DOUBLE_EQ(r.InstrAmount, 5000);  // 45,000 local / 9
    EXPECT_NEAR(r.TargetRatio, 4.5, 1e-9);
}

TEST(PortfolioRowOrder, OnlySecurityRowsTakeOrders)
{
    TPortfolioOrderRow r = Stock();
    // Layer 5 is not a security row, so the order is refused and the amount stays 0.
    r.Layer = 5;
    EXPECT_FALSE(ApplyRowOrder(r, 3, 100, {}, Lookups()));
    EXPECT_DOUBLE_EQ(r.InstrAmount, 0);
    // Several direction codes fold into the two sides: "3" counts as a buy, "4" as a sale, and "5"
    // as neither.
    EXPECT_EQ(DirectionKind(u"3"_qs), u"1"_qs);
    EXPECT_EQ(DirectionKind(u"4"_qs), u"2"_qs);
    EXPECT_EQ(DirectionKind(u"5"_qs), u"0"_qs);
    // The level code picks the name of the column the price is read from.
    EXPECT_EQ(PriceLevelField(u"9"_qs), u"en_uplimited_price"_qs);
    EXPECT_EQ(PriceLevelField(u"1"_qs), u"en_last_price"_qs);
}

TReserveRow Security(const char* Market, double InstrAmount, double InstrValue)
{
    TReserveRow r;
    // Fund, asset and currency have to match a balance line for the row to find its cash.
    r.Fund = QStringLiteral("31");
    r.Asset = QStringLiteral("311");
    r.Currency = QStringLiteral("CNY");
    r.Market = QString::fromLatin1(Market);
    r.AssetClass = QStringLiteral("2");
    r.InstrAmount = InstrAmount;
    r.InstrValue = InstrValue;
    // Price is left unset so that the recalculation has to fill it from here.
    r.LastPrice = 10;
    r.BuyUnit = 100;
    return r;
}

TEST(PortfolioReserves, BuysOfBothStockMarketsShareOneReserveAndSellsReserveNothing)
{
    // Each line gives its cash twice: the queried amount, which stays as the upper bound, and the
    // reserve, which buys reduce.
    std::vector<TBalanceLine> lines{{u"31"_qs, u"311"_qs, u"CNY"_qs, u"1"_qs, 10000, 10000},
                                    {u"31"_qs, u"311"_qs, u"CNY"_qs, u"2"_qs, 5000, 5000},
                                    {u"31"_qs, u"312"_qs, u"CNY"_qs, u"2"_qs, 8000, 8000}};
    std::vector<TReserveRow> rows{Security("1", 300, 3000), Security("2", 200, 2000), Security("1", -100, -1000)};
    // 10,000 less 3,000 and 2,000 leaves 5,000. The sale's 1,000 is not added back, since only
    // buys count.
    RecomputeReserves(lines, rows, u"311"_qs, Lookups());
    EXPECT_DOUBLE_EQ(lines[0].Reserve, 5000);
    EXPECT_DOUBLE_EQ(lines[1].Reserve, 5000) << "market 2 buys reserve against the market-1 line";
    for (const TReserveRow& r : rows) {
        // The selling row gets the same figures as the buyers: 5,000 of cash, and 500 shares at
        // 10.
        EXPECT_DOUBLE_EQ(r.CurEnableBalance, 5000);
        EXPECT_DOUBLE_EQ(r.EnableBuyAmount, 500);
        EXPECT_DOUBLE_EQ(r.Price, 10) << "a row without price takes the last price";
    }
    // A unit whose securities are all in market 2 reserves against its market-2 line.
    std::vector<TReserveRow> other{Security("2", 100, 1000)};
    // With no market-1 row in this unit the market-2 line is used: 8,000 less 1,000 leaves 7,000.
    other[0].Asset = QStringLiteral("312");
    RecomputeReserves(lines, other, u"312"_qs, Lookups());
    EXPECT_DOUBLE_EQ(lines[2].Reserve, 7000);
    EXPECT_DOUBLE_EQ(other[0].CurEnableBalance, 7000);

    double reserve = 0;
    // The delta is signed and added to the reserve. The request names market 2 but is held against
    // the market-1 line's 10,000, which 10,001 exceeds.
    EXPECT_FALSE(ReserveBalance(lines, u"31"_qs, u"311"_qs, 10001, u"CNY"_qs, u"2"_qs, reserve));
    EXPECT_DOUBLE_EQ(lines[0].Reserve, 5000) << "a delta above the queried cash changes nothing";
    // No line exists for this asset, so there is nothing to change and the call reports false.
    EXPECT_FALSE(ReserveBalance(lines, u"31"_qs, u"399"_qs, 1, u"CNY"_qs, u"1"_qs, reserve));
    // A negative delta takes cash: 5,000 becomes 4,500, again on the line of market 1.
    ASSERT_TRUE(ReserveBalance(lines, u"31"_qs, u"311"_qs, -500, u"CNY"_qs, u"2"_qs, reserve));
    EXPECT_DOUBLE_EQ(reserve, 4500);
}

TEST(PortfolioReserves, ABondWithInterestBuysWholeLotsAtItsPricePlusInterest)
{
    std::vector<TBalanceLine> lines{{u"31"_qs, u"311"_qs, u"CNY"_qs, u"1"_qs, 10000, 10000}};
    std::vector<TReserveRow> rows{Security("1", 0, 0)};
    // Class "3" is priced with its interest, here 100 + 1.2 = 101.2 per unit.
    rows[0].AssetClass = QStringLiteral("3");
    rows[0].LastPrice = 100;
    rows[0].BuyUnit = 10;
    RecomputeReserves(lines, rows, u"311"_qs, Lookups(1.2));
    // The 98.8 affordable units are cut to lots of 10, not rounded to the nearest.
    EXPECT_DOUBLE_EQ(rows[0].EnableBuyAmount, 90);  // 10,000 / 101.2 = 98.8
    EXPECT_DOUBLE_EQ(EntrustValue(u"3"_qs, u"B"_qs, 100, 0, 10, Lookups(1.2)), 1012);
}

TEST(PortfolioReserves, ATypedValueReachesTheRowsFromItsGroupToTheEndOfTheFirstLevelRow)
{
    // Industry layout: the unit's stocks under two industries, then another account.
    const auto group = [](int Layer) {
        // A heading carries only its layer; its other fields are left at their defaults, as they
        // play no part here.
        TReserveRow r;
        r.Layer = Layer;
        return r;
    };
    // By index: headings at 0, 1, 2, 4 and 7; the first industry holds row 3, the second rows 5
    // and 6, and row 8 belongs to the next account.
    std::vector<TReserveRow> rows{
        group(1), group(2),           group(3), Security("1", 0, 0), group(3), Security("2", 0, 0), Security("6", 0, 0),
        group(1), Security("1", 0, 0)};
    // Starting from row 5 the update reaches back to its own heading at 4 and forward to the one
    // at 7, so row 3 is not touched. 2,000 at 10 is 200 shares.
    UpdateEnableBuyAmounts(rows, 5, u"31"_qs, u"311"_qs, 2000, u"CNY"_qs, u"1"_qs, Lookups());
    EXPECT_DOUBLE_EQ(rows[5].EnableBuyAmount, 200) << "market 2 counts as market 1";
    EXPECT_DOUBLE_EQ(rows[5].CurEnableBalance, 2000);
    EXPECT_DOUBLE_EQ(rows[3].EnableBuyAmount, 0) << "an earlier industry keeps its figure";
    EXPECT_DOUBLE_EQ(rows[6].EnableBuyAmount, 0) << "another market";
    EXPECT_DOUBLE_EQ(rows[8].EnableBuyAmount, 0) << "the next first-level row ends it";
    // Starting in the first industry, the update runs on through the second, because only a
    // first-level row ends it. Row 5's 200 is therefore replaced by 100.
    UpdateEnableBuyAmounts(rows, 3, u"31"_qs, u"311"_qs, 1000, u"CNY"_qs, u"1"_qs, Lookups());
    EXPECT_DOUBLE_EQ(rows[3].EnableBuyAmount, 100);
    EXPECT_DOUBLE_EQ(rows[5].EnableBuyAmount, 100);
}

TEST(PortfolioFilters, UnitsKeptByTheirLines)
{
    struct Case {
        const char* name;
        double value, warning, stop;
        // The three filter ticks; a unit is shown when one of the ticked ranges contains its
        // value.
        bool normal, warned, stopped;
        bool shown;
        const char* state;
    };
    // The comparisons are strict on both sides. A value of 90 on a warning line of 90 is neither
    // above nor below, so it is hidden even with all three ticks set, while its state falls
    // through to normal.
    const Case cases[] = {
        {"no lines counts as normal", 100, 0, 0, true, false, false, true, "正常"},
        {"above both lines is normal", 100, 90, 80, true, false, false, true, "正常"},
        {"exactly on the warning line is neither normal nor warned", 90, 90, 80, true, true, true, false, "正常"},
        {"below the warning line", 85, 90, 80, false, true, false, true, "预警"},
        {"below the warning line is not normal", 85, 90, 80, true, false, false, false, "预警"},
        {"below the stop line", 70, 90, 80, false, false, true, true, "平仓"},
        {"a negative value below a stop line of 0 is no stop, yet closes in the export", -5, 0, 0, false, false, true, false,
         "平仓"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filter and the exported state are separate functions and may disagree: for -5 with a
        // stop line of 0 the filter takes the line as not set, the state compares it all the same.
        EXPECT_EQ(UnitShown(c.value, c.warning, c.stop, c.normal, c.warned, c.stopped), c.shown);
        EXPECT_EQ(UnitState(c.value, c.warning, c.stop), QString::fromUtf8(c.state));
    }
}

}  // namespace
