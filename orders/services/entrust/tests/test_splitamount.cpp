// How a row's amount is cut into entrusts under a split strategy.

#include "orders/services/entrust/splitamount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Two steps work together: GetSplitLimit decides whether to split and at what size, then
// SplitPieces cuts the amount. Type 2 takes the value as a percentage: 30 of 1,000 gives a limit
// of 300 and pieces of 300, 300, 300 and 100.
TEST(SplitAmount, LimitsAndPieces)
{
    const struct Case {
        const char* name;
        const char* type;  // c_splittype
        bool fair;         // the overall figure, else the stock class's
        double value;
        const char* asset;
        double amount;
        double buyUnit;
        bool split;
        std::vector<double> pieces;
    } cases[] = {
        {"2,500 by 1,000 shares of a stock", "1", false, 1000, "2", 2500, 100, true, {1000, 1000, 500}},
        {"30 % of 1,000", "2", false, 30, "2", 1000, 100, true, {300, 300, 300, 100}},
        {"a limit of 50 is raised to the unit of 100", "1", true, 50, "2", 300, 100, true, {100, 100, 100}},
        {"the overall figure serves every class", "1", true, 400, "3", 1000, 10, true, {400, 400, 200}},
        {"the stock figure does not split a bond", "1", false, 1000, "3", 2500, 100, false, {2500}},
        {"no type, no split", "", true, 300, "2", 1000, 100, false, {1000}},
        // A unit of 0 would make pieces of 0 that never end.
        {"a unit of 0 splits nothing", "2", true, 30, "2", 1000, 0, false, {1000}},
    };
    for (const Case& c : cases) {
        orders::RSPLITAMTSTRATEGY s;
        s.HasSplit = true;
        // The row's flag and value go to one pair only, the overall figure or the stock figure;
        // the other pair stays as constructed.
        s.c_splittype = QString::fromLatin1(c.type);
        (c.fair ? s.c_fairsplit : s.c_gpsplit) = QStringLiteral("1");
        (c.fair ? s.en_fairsplit : s.en_gpsplit) = c.value;
        double limit = 0;
        const bool split = orders::GetSplitLimit(s, QString::fromLatin1(c.asset), c.amount, c.buyUnit, limit);
        EXPECT_EQ(split, c.split) << c.name;
        // A limit of 50 becomes 100 here, so 300 is cut into three pieces and not six.
        if (split && limit < c.buyUnit)
            limit = c.buyUnit;  // as the senders raise it
        // Without a split the whole amount comes back as a single piece.
        EXPECT_EQ(orders::SplitPieces(c.amount, split, limit), c.pieces) << c.name;
    }

    // HasSplit is not set here; otherwise these values would cut 1,000 into ten pieces of 100.
    orders::RSPLITAMTSTRATEGY none;
    none.c_splittype = QStringLiteral("1");
    none.c_fairsplit = QStringLiteral("1");
    none.en_fairsplit = 100;
    double limit = 0;
    EXPECT_FALSE(orders::GetSplitLimit(none, QStringLiteral("2"), 1000, 100, limit)) << "a strategy without split";
    // The size of 0 reaches SplitPieces directly, so it has to stop the cutting by itself.
    EXPECT_EQ(orders::SplitPieces(1000, true, 0), (std::vector<double>{1000})) << "a size of 0 is one piece";
}

}  // namespace
