// The pair ticket's rules: both legs' letters, the default prices by side and base, the
// margin the pair takes and the copies it can trade.
#include "orders/spread/pairtrade.h"

#include <gtest/gtest.h>

namespace {

using namespace orders;

// The second leg takes the opposite side with the same open or close. K opens, with V as the buy
// and X as the sell; P and J both close, with Y as the buy and W as the sell.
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
    // The values are the last price, bid 1, ask 1, limit-up and limit-down.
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
        // Reset for each row, so that a flag set by the market row cannot carry over to the next.
        bool market = false;
        const double p = PairDefaultPrice(QString::fromLatin1(c.direction), QString::fromUtf8(c.base), c.ticks, 0.2, q,
                                          market);
        EXPECT_NEAR(p, c.price, 1e-9) << c.direction << " " << c.base;
        EXPECT_EQ(market, c.market) << c.direction << " " << c.base;
    }
}

TEST(PairTradeRules, MarketModeOnMarket3ShowsTheCountersEmulatedPrice)
{
    const TPairQuote q{3930.0, 3929.8, 3930.4, 4300, 3500};
    struct Case {
        const char* direction;
        const char* base;
        // The base matters just for the last price, which is shown as it is. Otherwise the side
        // decides: buys V and Y show ask 1 at 3930.4, sells X and W bid 1 at 3929.8, even where
        // the base names the other side.
        double price;
    } cases[] = {
        {"V", "最新价", 3930.0}, {"V", "卖一价", 3930.4}, {"Y", "买一价", 3930.4},
        {"X", "卖一价", 3929.8}, {"W", "市价", 3929.8},   {"X", "最新价", 3930.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PairEmulatedMarketPrice(QString::fromLatin1(c.direction), QString::fromUtf8(c.base), q), c.price)
            << c.direction << " " << c.base;
}

TEST(PairTradeRules, MarginAndUsableCopiesOfBothLegs)
{
    TPairLegFigures a, b;
    // Ratio is the lots of a leg in one copy and Amount the lots ordered. The margin uses Amount,
    // the usable copies use Ratio.
    a.Price = 3930, a.Last = 3900, a.Multiplier = 300, a.DepositRatio = 0.1, a.Ratio = 1, a.Amount = 2;
    b.Price = 0, b.Last = 3950, b.Multiplier = 300, b.DepositRatio = 0.1, b.Ratio = 2, b.Amount = 4;
    // The second leg has no typed price: its last price counts.
    EXPECT_NEAR(PairMargin(a, b), 2 * 0.1 * 300 * 3930 + 4 * 0.1 * 300 * 3950, 1e-6);
    // In market mode the typed 4000 is passed over and the last price of 3950 counts, so the
    // margin stays the same.
    b.MarketMode = true, b.Price = 4000;
    EXPECT_NEAR(PairMargin(a, b), 2 * 0.1 * 300 * 3930 + 4 * 0.1 * 300 * 3950, 1e-6);
    // One copy takes 117,900 for the first leg and 2 x 118,500 for the second, 354,900 in all.
    // Money for 3.5 copies gives 3, for 0.9 gives 0.
    const double perCopy = 3930 * 300 * 0.1 + 2 * 3950 * 300 * 0.1;
    EXPECT_EQ(PairUsableCopies(QStringLiteral("V"), perCopy * 3.5, a, b), 3);
    EXPECT_EQ(PairUsableCopies(QStringLiteral("X"), perCopy * 0.9, a, b), 0);
    // Closing is limited by positions and not by money, so the balance passed below is 0. The
    // first leg's side decides which position each leg closes, and the leg with fewer copies sets
    // the result.
    a.ShortClosable = 5, a.LongClosable = 1, b.LongClosable = 6, b.ShortClosable = 20;
    // Buying back: first short 5 / 1, second long 6 / 2.
    EXPECT_EQ(PairUsableCopies(QStringLiteral("Y"), 0, a, b), 3);
    // Selling out: first long 1 / 1, second short 20 / 2.
    EXPECT_EQ(PairUsableCopies(QStringLiteral("W"), 0, a, b), 1);
    // Without multipliers a copy has no margin to divide the balance by; the answer is 0 copies,
    // however large the balance.
    a.Multiplier = 0, b.Multiplier = 0;
    EXPECT_EQ(PairUsableCopies(QStringLiteral("V"), 1e9, a, b), 0);
}

TEST(PairTradeRules, PriceAndAmountRefusals)
{
    struct Price {
        double price, tick, up, down;
        bool market;
        const char* exchange;
        const char* rule;
        const char* text;
        // An empty text does not yet mean the price passes: with rule 1 a price outside the limits
        // returns no text but sets ask, while rule 2 refuses it with a text.
        bool ask, quiet;  // quiet: kept to itself before the ticket was first shown
    } prices[] = {
        {3930.2, 0.2, 4300, 3500, false, "7", "2", "", false, false},
        {0, 0.2, 4300, 3500, true, "7", "2", "", false, false},  // market mode takes no price
        {0, 0.2, 4300, 3500, false, "7", "2", "限价委托，委托价格必须大于零", false, false},
        {3930.1, 0.2, 4300, 3500, false, "7", "2", "委托价格必须是最小价差(0.2)的整数倍。", false, false},
        {4400, 0.2, 4300, 3500, false, "7", "2", "委托价格必须在涨跌停范围之内。", false, true},
        {3400, 0.2, 4300, 3500, false, "7", "1", "", true, false},
        {4400, 0.2, 4300, 3500, false, "3", "2", "", false, false},  // market "3" has no limit check
        {4400, 0.2, 0, 0, false, "7", "2", "", false, false},        // a limit of 0 is not checked
        {2000000000, 1, 0, 0, false, "7", "2", "委托价格需要小于等于1,000,000,000。", false, true},
    };
    for (const Price& c : prices) {
        TPairPriceCheck in{
            c.price, c.tick, c.up, c.down, c.market, QString::fromLatin1(c.exchange), QString::fromLatin1(c.rule)};
        bool ask = false, quiet = false;
        const QString text = CheckPairPrice(in, ask, &quiet);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.price << " " << c.rule;
        EXPECT_EQ(ask, c.ask) << c.price;
        // The quiet flag belongs to a refusal, so it is compared just where a text came back.
        if (!text.isEmpty()) {
            EXPECT_EQ(quiet, c.quiet) << c.price;
        }
    }
    bool ask = false, quiet = false;
    // A tick of 0 is refused with its own text, as no price can be checked for being a multiple of
    // it.
    EXPECT_TRUE(
        CheckPairPrice({3930, 0, 0, 0, false, u"7"_qs, u"2"_qs}, ask, &quiet).startsWith(u"当前合约的最小价差为0"_qs));
    EXPECT_TRUE(quiet);

    TFutureEntrust leg;
    // The maximum is chosen by side and price mode: 11 lots pass the limit-buy maximum of 10, 6
    // lots the limit-sell maximum of 5.
    leg.LimitBuyMaxAmount = 10, leg.LimitSellMaxAmount = 5, leg.MarketBuyMaxAmount = 3;
    struct Amount {
        // Chooses which leg the message names.
        bool second;
        int amount, unit;
        const char* direction;
        bool market;
        const char* text;
        bool quiet;
    } amounts[] = {
        {false, 2, 1, "V", false, "", false},
        {false, 0, 1, "V", false, "第一腿委托数量必须大于零。", true},
        {true, 1000000000, 1, "X", false, "第二腿委托数量不能大于等于001,000,000,000。", true},
        {true, 3, 2, "X", false, "第二腿委托数量必须为最小买卖单位(2)的整数倍。", true},
        {false, 11, 1, "V", false, "限价买入第一腿委托数量不能超过10", false},
        {true, 6, 1, "W", false, "限价卖出第二腿委托数量不能超过5", false},
        {false, 4, 1, "X", true, "市价买入第一腿委托数量不能超过3", false},
        {false, 40, 1, "Y", true, "", false},  // no market maximum for closing
    };
    for (const Amount& c : amounts) {
        bool quiet = false;
        const QString text = CheckPairAmount(c.second, c.amount, c.unit, QString::fromLatin1(c.direction), c.market, leg,
                                             &quiet);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.amount << " " << c.direction;
        if (!text.isEmpty()) {
            EXPECT_EQ(quiet, c.quiet) << c.amount << " " << c.direction;
        }
    }
}

}  // namespace
