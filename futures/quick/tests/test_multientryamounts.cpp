// The typed amount of both multi-account entries, one table over the equity and the futures
// desk: mode "1" is a quantity in the unit on both; the futures desk keeps every ratio within
// a hundred where the equity one lets modes 4 and 5 go above.

#include "futures/quick/multifutureinfo.h"
#include "orders/multiaccount/multientrustinfo.h"

#include <gtest/gtest.h>

namespace {

TEST(MultiEntryAmounts, ModesAndUnitsOnBothDesks)
{
    using TAmountFault = QString (*)(const QString&, double&, int, bool, bool&);
    const struct {
        const char* desk;
        TAmountFault fault;
        bool futures;
    } desks[] = {{"equity", &orders::multiaccount::AmountFault, false}, {"futures", &futures::AmountFault, true}};
    const struct {
        const char* mode;
        double typed;
        int unit;
        bool autoUnit;
        double kept;
        bool adjusted;
        const char* equityFault;
        const char* futuresFault;  // nullptr: as the equity desk
    } cases[] = {
        {"1", 1050, 100, true, 1000, true, "", nullptr},
        {"1", 1050, 100, false, 1050, false, "委托数量必须为100的整数倍", nullptr},
        {"1", 1050.5, 100, false, 1050.5, false, "委托数量必须为100的整数倍", nullptr},
        {"1", 50, 100, true, 0, true, "委托数量必须大于零", nullptr},
        {"1", 7, 5, true, 5, true, "", nullptr},
        {"1", 3, 5, true, 0, true, "委托数量必须大于零", nullptr},
        {"1", 7, 5, false, 7, false, "委托数量必须为5的整数倍", nullptr},
        {"1", 0, 1, true, 0, false, "委托数量必须大于零", nullptr},
        {"2", 0.01, 1, true, 0.01, false, "", nullptr},
        {"2", 100, 1, true, 100, false, "", nullptr},
        {"2", 150, 1, true, 150, false, "输入比例必须在0----100之间", nullptr},
        {"2", 0, 1, true, 0, false, "输入比例必须在0----100之间", nullptr},
        {"3", 0, 1, true, 0, false, "输入比例必须在0----100之间", nullptr},
        {"3", 100, 1, true, 100, false, "", nullptr},
        {"4", 150, 1, true, 150, false, "", "输入比例必须在0----100之间"},
        {"5", 0, 1, true, 0, false, "输入比例必须大于0", "输入比例必须在0----100之间"},
        {"6", 100.5, 1, true, 100.5, false, "输入比例必须在0----100之间", nullptr},
    };
    for (const auto& d : desks)
        for (const auto& c : cases) {
            double value = c.typed;
            bool adjusted = false;
            const char* expected = d.futures && c.futuresFault ? c.futuresFault : c.equityFault;
            EXPECT_EQ(d.fault(QString::fromLatin1(c.mode), value, c.unit, c.autoUnit, adjusted), QString::fromUtf8(expected))
                << d.desk << " mode " << c.mode << " " << c.typed;
            EXPECT_DOUBLE_EQ(value, c.kept) << d.desk << " mode " << c.mode << " " << c.typed;
            EXPECT_EQ(adjusted, c.adjusted) << d.desk << " mode " << c.mode << " " << c.typed;
        }
}

TEST(MultiEntryAmounts, ASaleAboveWhatTheTickedAccountsHoldAsksOnBothDesks)
{
    const struct {
        double typed, held;
        const char* question;
    } cases[] = {
        {10000, 8000, "委托数量超过可卖数量总和[8,000],是否继续?"},
        {12, 9, "委托数量超过可卖数量总和[9],是否继续?"},
        {8000, 8000, ""},
        {9, 9, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orders::multiaccount::OverSaleQuestion(c.typed, c.held), QString::fromUtf8(c.question)) << c.typed;
        EXPECT_EQ(futures::OverSaleQuestion(c.typed, c.held), QString::fromUtf8(c.question)) << c.typed;
    }
}

}  // namespace
