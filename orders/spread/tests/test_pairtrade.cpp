// The pair ticket's rules: both legs' letters, the default prices by side and base, the
// margin the pair takes and the copies it can trade.
#include "orders/spread/pairtrade.h"

#include <gtest/gtest.h>

namespace {

using namespace orders;

TEST(PairTradeRules, SideAndOpenCloseGiveBothLegsOppositeLetters)
{
    struct Case {
        bool buys;
        const char* close;
        const char *first, *second;
    } cases[] = {
        {true, "K", "V", "X"},  {true, "P", "Y", "W"}, {false, "K", "X", "V"},
        {false, "P", "W", "Y"}, {true, "J", "Y", "W"}, {false, "J", "W", "Y"},
    };
    for (const Case& c : cases) {
        QString first, second;
        GetPairDirections(c.buys, QString::fromLatin1(c.close), first, second);
        EXPECT_EQ(first, QLatin1String(c.first)) << c.buys << c.close;
        EXPECT_EQ(second, QLatin1String(c.second)) << c.buys << c.close;
    }
}

TEST(PairTradeRules, DefaultPricesFollowTheSideBaseAndTicks)
{
    const TPairQuote q{3930.0, 3929.8, 3930.4, 4300, 3500};
    struct Case {
        const char* direction;
        const char* base;
        int ticks;
        double price;
        bool market;
    } cases[] = {
        {"V", "最新价", 2, 3930.4, false},
        {"V", "买一价", 2, 3930.2, false},
        {"V", "卖一价", 1, 3930.6, false},
        {"Y", "最新价", 2, 3930.0, false},  // a buy close ignores ticks on the last price
        {"Y", "卖一价", 2, 3930.8, false},
        {"X", "买一价", 1, 3929.6, false},
        {"X", "最新价", 100000, 3930.0, false},  // ticks beyond the base keep the base
        {"W", "卖一价", 3, 3929.8, false},
        {"W", "最新价", 0, 3930.0, false},
        {"V", "市价", 5, 3930.0, true},
        {"X", "其他", 5, 3930.0, false},
    };
    for (const Case& c : cases) {
        bool market = false;
        const double p = PairDefaultPrice(QString::fromLatin1(c.direction), QString::fromUtf8(c.base), c.ticks, 0.2, q,
                                          market);
        EXPECT_NEAR(p, c.price, 1e-9) << c.direction << " " << c.base;
        EXPECT_EQ(market, c.market) << c.direction << " " << c.base;
    }
}

TEST(PairTradeRules, MarginAndUsableCopiesOfBothLegs)
{
    TPairLegFigures a, b;
    a.Price = 3930, a.Last = 3900, a.Multiplier = 300, a.DepositRatio = 0.1, a.Ratio = 1, a.Amount = 2;
    b.Price = 0, b.Last = 3950, b.Multiplier = 300, b.DepositRatio = 0.1, b.Ratio = 2, b.Amount = 4;
    // The second leg has no typed price: its last price counts.
    EXPECT_NEAR(PairMargin(a, b), 2 * 0.1 * 300 * 3930 + 4 * 0.1 * 300 * 3950, 1e-6);
    b.MarketMode = true, b.Price = 4000;
    EXPECT_NEAR(PairMargin(a, b), 2 * 0.1 * 300 * 3930 + 4 * 0.1 * 300 * 3950, 1e-6);
    const double perCopy = 3930 * 300 * 0.1 + 2 * 3950 * 300 * 0.1;
    EXPECT_EQ(PairUsableCopies(QStringLiteral("V"), perCopy * 3.5, a, b), 3);
    EXPECT_EQ(PairUsableCopies(QStringLiteral("X"), perCopy * 0.9, a, b), 0);
    a.ShortClosable = 5, a.LongClosable = 1, b.LongClosable = 6, b.ShortClosable = 20;
    // Buying back: first short 5 / 1, second long 6 / 2.
    EXPECT_EQ(PairUsableCopies(QStringLiteral("Y"), 0, a, b), 3);
    // Selling out: first long 1 / 1, second short 20 / 2.
    EXPECT_EQ(PairUsableCopies(QStringLiteral("W"), 0, a, b), 1);
    a.Multiplier = 0, b.Multiplier = 0;
    EXPECT_EQ(PairUsableCopies(QStringLiteral("V"), 1e9, a, b), 0);
}

}  // namespace
