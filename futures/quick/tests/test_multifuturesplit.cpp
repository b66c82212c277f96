// "计算" without the grid: the strategy's price and total, the serving order, the shares with
// their caps, and the spreading of a share over prices.

#include "futures/quick/multifuturesplit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using futures::TEntrustData;
using futures::TMultiEntrustInfo;

// One cap fills both the openable and the closable amount, so the same account serves buy and sale
// rows.
TEntrustData Account(int Asset, double SortKey, double Cap, double Weight = 1)
{
    TEntrustData e;
    e.AssetId = Asset;
    e.SortKey = SortKey;
    e.OpenableAmount = e.ClosableAmount = Cap;
    e.Weight = Weight;
    return e;
}

// A single Units value sets the buy, sale and direction units together; a test that needs them to
// differ must set them afterwards.
TMultiEntrustInfo Record(bool Buy, const char* Distribution, int Units = 1)
{
    TMultiEntrustInfo i;
    i.IsBuy = Buy;
    i.BuyUnit = i.SaleUnit = i.DirectionUnit = Units;
    i.TradeStrategy.vc_amount_mode = QStringLiteral("1");
    i.TradeStrategy.vc_price_mode = QStringLiteral("1");
    i.TradeStrategy.vc_amount_distru = QString::fromLatin1(Distribution);
    i.InputPrice = 3900;
    return i;
}

std::vector<double> Amounts(const std::vector<TEntrustData>& List)
{
    std::vector<double> a;
    for (const TEntrustData& e : List)
        a.push_back(e.Amount);
    return a;
}

TEST(MultiFutureSplit, TheAccountsAreServedByTheirRoomAndTheLastTakesTheRest)
{
    std::vector<TEntrustData> list;
    // The input is unsorted and has two units with room 300, so both the sort key and the tie rule
    // decide the result.
    for (const TEntrustData& e :
         {Account(31, 300, 100), Account(97, 100, 100), Account(98, 300, 100), Account(12, 200, 100)})
        list.push_back(e);
    futures::SortBySortKey(list);
    std::vector<int> order;
    for (const TEntrustData& e : list)
        order.push_back(e.AssetId);
    // Ascending room, ties by unit: the unit with most margin comes last.
    EXPECT_EQ(order, (std::vector<int>{97, 12, 31, 98}));
}

TEST(MultiFutureSplit, SharesByStrategyCappedByWhatEachAccountCanTake)
{
    const struct {
        const char* what;
        bool buy;
        const char* distribution;
        // Mode 6 rounds the multiple before applying it: 1.5 becomes 2 and 1.4 becomes 1, so a
        // total of 10 gives 20 and 10, not 15 and 14, and the sum may exceed the total.
        const char* amountMode;
        bool remainder;
        double total;
        std::vector<TEntrustData> accounts;
        // A share is worked out from what is still left, not from the first total. For 10 over
        // three, 10/3 gives 3, 7/2 gives 3 and the last gets 4. With a first cap of 2, the
        // remaining 8 split into 4 and 4. When the last account is capped at 3 after a 5, 2 lots
        // stay unplaced.
        std::vector<double> amounts;
    } cases[] = {
        {"equal 10 over three",
         true,
         "1",
         "1",
         false,
         10,
         {Account(1, 1, 99), Account(2, 2, 99), Account(3, 3, 99)},
         {3, 3, 4}},
        {"a cap of 2 flows on",
         true,
         "1",
         "1",
         false,
         10,
         {Account(1, 1, 2), Account(2, 2, 99), Account(3, 3, 99)},
         {2, 4, 4}},
        {"the last is capped too", true, "1", "1", false, 10, {Account(1, 1, 99), Account(2, 2, 3)}, {5, 3}},
        {"weights 1 and 3", true, "4", "1", false, 8, {Account(1, 1, 99, 1), Account(2, 2, 99, 3)}, {2, 6}},
        {"model multiples 1.5 and 1.4",
         true,
         "1",
         "6",
         false,
         10,
         {Account(1, 1, 99, 1.5), Account(2, 2, 99, 1.4)},
         {20, 10}},
        {"a sale of 7 with 7.4 closable", false, "1", "1", false, 7, {Account(1, 1, 7.4)}, {7}},
        {"8 of 9 closable takes the rest with the option", false, "1", "1", true, 8, {Account(1, 1, 9)}, {9}},
        {"8 of 9 closable stays without it", false, "1", "1", false, 8, {Account(1, 1, 9)}, {8}},
    };
    for (const auto& c : cases) {
        TMultiEntrustInfo i = Record(c.buy, c.distribution);
        i.TradeStrategy.vc_amount_mode = QString::fromLatin1(c.amountMode);
        i.TradeStrategy.en_modelfund_value = 1;
        i.SaleRemainderFlag = c.remainder;
        std::vector<TEntrustData> list = c.accounts;
        // With an empty price list nothing is spread: each account keeps one line at the input
        // price.
        futures::SplitAmounts(list, i, c.total, futures::GetEntryTradeUnit(i), {});
        EXPECT_EQ(Amounts(list), c.amounts) << c.what;
        for (const TEntrustData& e : list) {
            EXPECT_EQ(e.PriceTypeKey, QStringLiteral("2|限价")) << c.what;
            EXPECT_DOUBLE_EQ(e.Price, 3900) << c.what;
        }
    }
}

TEST(MultiFutureSplit, AMixOfPricesMakesOneLinePerPriceUnlessNoPieceIsWhole)
{
    TMultiEntrustInfo i = Record(true, "1");
    i.HasQuote = true;
    i.TradeStrategy.vc_price_mode = QStringLiteral("2");
    // Code 6 takes the first ask at 40 percent and code 1 the first bid at 60, which averages
    // 3479.96. The trailing comma must not yield a third price.
    i.TradeStrategy.vc_price_hangqin = QStringLiteral("6|40,1|60,");
    i.BidLevels[0] = {3479.8, 5};
    i.AskLevels[0] = {3480.2, 5};
    i.InputValue = 10;
    std::vector<futures::THanQinPrice> prices;
    // This has to run before the split, because it fills the prices over which SplitAmounts then
    // spreads the share.
    futures::CalcStrategyPriceAndTotal(i, 0, 0, prices);
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_NEAR(i.StrategyPrice, 0.4 * 3480.2 + 0.6 * 3479.8, 1e-9);
    EXPECT_DOUBLE_EQ(i.TotalAmount, 10);

    std::vector<TEntrustData> list{Account(1, 1, 99)};
    // One account goes in and two lines come out, so afterwards the list no longer holds one line
    // per account: 60 percent of 10 is 6 lots, 40 percent is 4.
    futures::SplitAmounts(list, i, 10, 1, prices);
    // A buy takes the cheaper price first.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_DOUBLE_EQ(list[0].Amount, 6);
    EXPECT_DOUBLE_EQ(list[0].Price, 3479.8);
    EXPECT_DOUBLE_EQ(list[1].Amount, 4);
    EXPECT_DOUBLE_EQ(list[1].Price, 3480.2);
    EXPECT_EQ(list[1].PriceTypeKey, QStringLiteral("0|限价"));

    // A sale of 3 lots with a buy and direction unit of 5 makes no piece: one line at price 0.
    TMultiEntrustInfo sale = i;
    sale.IsBuy = false;
    sale.SaleUnit = 1;
    // The pieces would be 1.8 and 1.2 lots, both below the unit of 5. The account's line must
    // still survive with its 3 lots.
    sale.BuyUnit = sale.DirectionUnit = 5;
    std::vector<TEntrustData> small{Account(1, 1, 3)};
    futures::SplitAmounts(small, sale, 3, 1, prices);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_DOUBLE_EQ(small[0].Amount, 3);
    EXPECT_DOUBLE_EQ(small[0].Price, 0);
    EXPECT_TRUE(small[0].PriceTypeKey.isEmpty());
}

TEST(MultiFutureSplit, StrategyPricesAndTotalsByMode)
{
    TMultiEntrustInfo base = Record(true, "1", 2);
    base.RefPrice = 3500;
    base.LastPrice = 3490;
    base.InputPrice = 3400;
    // The 50 is a lot count in amount mode 1 but a percentage in modes 2, 4 and 5.
    base.InputValue = 50;
    base.TradedVolume = 1000;
    for (int k = 0; k < 5; ++k) {
        // The ask volumes grow from 10 to 50 so that weighting shows: two levels give 104450/30,
        // about 3481.67, where a plain mean would give 3481.5.
        base.AskLevels[size_t(k)] = {3481.0 + k, 10.0 * (k + 1)};
        base.BidLevels[size_t(k)] = {3479.0 - k, 20.0};
    }
    const struct {
        const char* what;
        bool quote, buy;
        const char *priceMode, *amountMode, *levels;
        // The unit of 2 shows in the two-ask row: 10 + 20 at 50 percent is 15, cut to 14. The mode
        // 9 row expects 0 because base never sets a total.
        double price, total;
    } cases[] = {
        {"no quote: the reference price", false, true, "1", "1", "", 3500, 50},
        {"limit", true, true, "1", "1", "", 3400, 50},
        {"market", true, true, "3", "1", "", 3490, 50},
        {"positions 10 + 30 at 50%", true, true, "1", "2", "", 3400, 20},
        {"two ask levels by volume", true, true, "4", "4", "2", (3481.0 * 10 + 3482.0 * 20) / 30, 14},
        {"a sale's levels are the bids", true, false, "4", "4", "2", 3479.0 - 0.5, 20},
        {"half the day's volume", true, true, "1", "5", "", 3400, 500},
        {"another amount mode keeps the total", true, true, "1", "9", "", 3400, 0},
    };
    for (const auto& c : cases) {
        TMultiEntrustInfo i = base;
        i.HasQuote = c.quote;
        i.IsBuy = c.buy;
        i.TradeStrategy.vc_price_mode = QString::fromLatin1(c.priceMode);
        i.TradeStrategy.vc_amount_mode = QString::fromLatin1(c.amountMode);
        i.TradeStrategy.vc_amount_hangqin = QString::fromLatin1(c.levels);
        std::vector<futures::THanQinPrice> prices;
        futures::CalcStrategyPriceAndTotal(i, 40, 0, prices);
        EXPECT_NEAR(i.StrategyPrice, c.price, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(i.TotalAmount, c.total) << c.what;
    }
    // The levels of a sale are negated and ascending: the dearest bid first.
    TMultiEntrustInfo sale = base;
    sale.IsBuy = false;
    sale.TradeStrategy.vc_amount_hangqin = QStringLiteral("3");
    // The negative sign belongs to this list only; the strategy price of the sale row above comes
    // out positive, 3478.5.
    const auto levels = futures::BuildQuoteLevelList(sale);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_DOUBLE_EQ(levels[0].Price, -3479);
    EXPECT_DOUBLE_EQ(levels[2].Price, -3477);
    EXPECT_NEAR(levels[0].Weight, 1.0 / 3, 1e-12);
    // Prices within the tolerance (1e-5 above 10, 1e-9 below) are one price to the sort.
    const struct {
        // The tolerance depends on the size of the price: a gap of 1e-6 is a tie near 3479 but not
        // at 5, where only the gap of 1e-10 is.
        double a, b;
        int order;
    } pairs[] = {{3479, 3478, 1}, {3478, 3479, -1}, {3479.000001, 3479, 0}, {5.0000000001, 5, 0}, {5.000001, 5, 1}};
    for (const auto& p : pairs)
        EXPECT_EQ(futures::CompareLevelPrice({p.a, 0}, {p.b, 0}), p.order) << p.a << " against " << p.b;
}

}  // namespace
