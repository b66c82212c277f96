// "计算" without the grid: the shares of the total over accounts in serving order, their caps,
// the totals of the amount modes and the prices of the price modes over a fixed book.

#include "orders/multiaccount/multidivide.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace ma = orders::multiaccount;

// Checks the calculation in its two steps: CalcPriceAndTotal works out a price, a total and the
// price rows from the order head and the quote, and DivideAmounts spreads a total over the account
// rows in place. Head builds a bare order, Book adds a quote to it, and Accounts makes one row per
// account. The price mode test runs both steps, handing the rows of the first to the second. The
// remaining tests take the sorting and the buyable amount by themselves.
ma::TMultiEntrustInfo Head(bool Buy, const char* Distribution, int SaleUnit = 100)
{
    ma::TMultiEntrustInfo c;
    c.MarketNo = QStringLiteral("1");
    c.IsBuy = Buy;
    c.BuyUnit = 100;
    c.SaleUnit = SaleUnit;
    c.TradeUnit = Buy ? c.BuyUnit : c.SaleUnit;
    c.PriceStep = 0.01;
    c.InputPrice = 10.5;
    c.TradeStrategy.vc_amount_distru = QString::fromLatin1(Distribution);
    c.TradeStrategy.vc_price_mode = QStringLiteral("1");
    c.TradeStrategy.vc_amount_mode = QStringLiteral("1");
    return c;
}

struct TAccount {
    double cap;  // buyable for a buy, sellable for a sale
    double weight;
};

// Sets only the cap of the side being traded. Asset ids count from 1 in list order, and that order
// matters: what one account can't take passes to those after it.
std::vector<ma::TEntrustData> Accounts(const std::vector<TAccount>& Rows, bool Buy)
{
    std::vector<ma::TEntrustData> list;
    int id = 1;
    for (const TAccount& a : Rows) {
        ma::TEntrustData e;
        e.l_asset_id = id++;
        (Buy ? e.en_enable_buy : e.en_enable_sale) = a.cap;
        e.en_weight = a.weight;
        list.push_back(e);
    }
    return list;
}

std::vector<double> Amounts(const std::vector<ma::TEntrustData>& List)
{
    std::vector<double> v;
    for (const auto& e : List)
        v.push_back(e.en_amount);
    return v;
}

// The equal rows fit a running remainder: 1,000 over three is 333, cut to 300; 700 over two is
// 350, cut to 300; the last takes 400. Where the first is capped at 150 it gets 100, then 900 over
// two is 450, cut to 400, and 500 is left for the last.
TEST(DivideAmounts, SharesCapsOddLotsAndUnits)
{
    // A cap so large that it never limits a share.
    const double big = 1e9;
    const struct Case {
        const char* name;
        bool buy;
        // "1" shares equally and "2" by the accounts' weights: 1,000 over 1, 1 and 2 gives 250,
        // cut to 200, twice, and the last takes 600.
        const char* distribution;
        // With odd lots a sale may exceed the total: 1,200 of 1,250 would leave 50, less than the
        // buy unit of 100, so all 1,250 go. Without them 1,230 is cut to 1,200, but a share equal
        // to the whole cap stays uncut.
        bool oddLot;
        int saleUnit;
        // The amount asked for, which the caps may leave partly undistributed: 3,000 over three
        // caps of 500 places 1,500.
        double total;
        std::vector<TAccount> accounts;
        std::vector<double> expected;
    } cases[] = {
        {"equal: the last takes the rest", true, "1", false, 100, 1000, {{big, 1}, {big, 1}, {big, 1}}, {300, 300, 400}},
        {"equal: three units of 1,000", true, "1", false, 100, 3000, {{big, 1}, {big, 1}, {big, 1}}, {1000, 1000, 1000}},
        {"a capped account's shortfall goes to the next",
         true,
         "1",
         false,
         100,
         1000,
         {{150, 1}, {big, 1}, {big, 1}},
         {100, 400, 500}},
        {"the last account's shortfall stays undistributed",
         true,
         "1",
         false,
         100,
         3000,
         {{500, 1}, {500, 1}, {500, 1}},
         {500, 500, 500}},
        {"a sale with odd lots sells what is below one buy unit", false, "1", true, 1, 1200, {{1250, 1}}, {1250}},
        {"without odd lots a share under the cap stays", false, "1", false, 1, 1200, {{1250, 1}}, {1200}},
        {"without odd lots a share off the buy unit is cut", false, "1", false, 1, 1230, {{1250, 1}}, {1200}},
        {"without odd lots a share of the whole cap stays", false, "1", false, 1, 1250, {{1250, 1}}, {1250}},
        {"weighted by position", true, "2", false, 100, 1000, {{big, 1}, {big, 1}, {big, 2}}, {200, 200, 600}},
        {"weights all 0: the last takes the whole, capped",
         true,
         "4",
         false,
         100,
         1000,
         {{big, 0}, {big, 0}, {700, 0}},
         {0, 0, 700}},
        {"weighted sale: half a share short still sells all", false, "2", true, 1, 1249, {{1250, 1}}, {1250}},
        {"weighted sale without odd lots cuts to the buy unit", false, "2", false, 1, 1130, {{1250, 1}}, {1100}},
    };
    for (const Case& c : cases) {
        ma::TMultiEntrustInfo head = Head(c.buy, c.distribution, c.saleUnit);
        head.SellOddLot = c.oddLot;
        std::vector<ma::TEntrustData> list = Accounts(c.accounts, c.buy);
        // No price rows are needed, since Head sets price mode "1", which takes the entered price.
        ma::DivideAmounts(list, head, ma::GetTradeUnit(head), c.total, {});
        EXPECT_EQ(Amounts(list), c.expected) << c.name;
        for (const auto& e : list) {
            // Rows that received 0 are priced as well, as in the case with all weights 0.
            EXPECT_DOUBLE_EQ(e.en_price, 10.5) << c.name;
            EXPECT_EQ(e.vc_price_type_key, QStringLiteral("0|限价")) << c.name;
        }
    }
}

TEST(DivideAmounts, ServingOrderIsByLimitThenUnit)
{
    std::vector<ma::TEntrustData> list;
    for (auto [asset, limit] : std::vector<std::pair<int, double>>{{3, 500}, {1, 900}, {2, 500}, {4, 100}, {2, 500}}) {
        ma::TEntrustData e;
        e.l_asset_id = asset;
        e.en_limit = limit;
        // The size before the push, so the two rows of asset 2 carry 2 and 4.
        e.en_weight = double(list.size());  // marks the order they came in
        list.push_back(e);
    }
    ma::SortByLimit(list);
    std::vector<int> order;
    for (const auto& e : list)
        order.push_back(e.l_asset_id);
    // The limit of 100 comes first, then the three of 500 by asset id, then 900.
    EXPECT_EQ(order, (std::vector<int>{4, 2, 2, 3, 1}));
    EXPECT_LT(list[1].en_weight, list[2].en_weight) << "one unit's equal rows keep their order";
}

// The results are cut down to the unit of 100: 10 % of 123,456 is 12,345.6 and gives 12,300;
// 100,000 at 10.50 is 9,523.8 and gives 9,500. The unknown mode "9" gives 0.
TEST(CalcPriceAndTotal, AmountModesTruncateToTheUnit)
{
    const struct {
        const char* mode;
        double entered;
        double expected;
    } cases[] = {
        {"1", 3000, 3000}, {"2", 10, 12300},  // 10 % of 123,456 held
        {"3", 10, 9500},                      // 10 % of 1,000,000 net value at 10.50
        {"4", 50, 500},                       // half the three ask levels' 1,000
        {"5", 1, 5000},                       // 1 % of the day's 500,000
        {"9", 10, 0},
    };
    for (const auto& c : cases) {
        ma::TMultiEntrustInfo head = Head(true, "1");
        head.QuoteReceived = true;
        head.TradeStrategy.vc_amount_mode = QString::fromLatin1(c.mode);
        head.TradeStrategy.vc_amount_hangqin = QStringLiteral("3");
        head.InputAmount = c.entered;
        head.TotalVolume = 500000;
        // The asks start at index 5, after the five bids, and a buy counts the asks.
        head.BookLevels[5] = {10.51, 100};
        head.BookLevels[6] = {10.52, 300};
        head.BookLevels[7] = {10.53, 600};
        std::vector<ma::THanQinPrice> rows;
        ma::CalcPriceAndTotal(head, 123456, 1000000, rows);
        EXPECT_DOUBLE_EQ(head.CalcTotal, c.expected) << c.mode;
    }
}

// A fixed book: bids 9.99 down by a cent, asks 10.01 up by a cent, volumes 100, 300, 600, ...
ma::TMultiEntrustInfo Book(bool Buy)
{
    ma::TMultiEntrustInfo c = Head(Buy, "1");
    c.QuoteReceived = true;
    c.QuotePrice = c.LastPrice = 10.0;
    c.PreClosePrice = 9.8;
    c.OpenPrice = 9.9;
    c.UpLimitPrice = 10.78;
    c.DownLimitPrice = 8.82;
    // Turnover over volume, 20,100 / 2,000, makes the day's average price 10.05.
    c.TotalVolume = 2000;
    c.Turnover = 20100;
    const double volumes[] = {100, 300, 600, 800, 1000};
    // Level i has its bid at index i and its ask at 5 + i, with the same volume: for i = 2, 9.97
    // and 10.03 with 600 each.
    for (int i = 0; i < 5; ++i) {
        c.BookLevels[size_t(i)] = {9.99 - 0.01 * i, volumes[i]};
        c.BookLevels[size_t(5 + i)] = {10.01 + 0.01 * i, volumes[i]};
    }
    return c;
}

struct TPriced {
    double amount;
    double price;
    // Prices get a tolerance because they come from sums and products of cents that a double can't
    // hold exactly; amounts must match exactly.
    bool operator==(const TPriced& o) const { return amount == o.amount && std::abs(price - o.price) < 1e-9; }
};

// Lets gtest print a failed comparison as amount@price.
std::ostream& operator<<(std::ostream& os, const TPriced& p)
{
    return os << p.amount << "@" << p.price;
}

std::vector<TPriced> Priced(const std::vector<ma::TEntrustData>& List)
{
    std::vector<TPriced> v;
    for (const auto& e : List)
        v.push_back({e.en_amount, e.en_price});
    return v;
}

TEST(PriceModes, WeightedPricesAndBookLevelsOverAFixedBook)
{
    const struct Case {
        const char* name;
        bool buy;
        const char* priceMode;
        const char* amountMode;
        // Pairs of price code and weight. "13|60,1|40" gives 0.6 × 10.00 + 0.4 × 9.99 = 9.996. The
        // weights need not add up to 100: 1 and 1 take half each.
        const char* weights;  // vc_price_hangqin
        // How many book levels count. Three asks average (100 × 10.01 + 300 × 10.02 + 600 × 10.03)
        // / 1,000 = 10.025.
        const char* levels;   // vc_amount_hangqin
        std::vector<double> amounts;
        double calcPrice;
        // One account can end up as several rows, one per price. An amount of 100 is a single unit
        // and can't be split 60 to 40, so it stays one row at 10.00.
        std::vector<TPriced> expected;
    } cases[] = {
        {"mode 2 buys the lower price first", true, "2", "1", "13|60,1|40", "", {1000}, 9.996, {{400, 9.99}, {600, 10.0}}},
        {"mode 2 sells the higher price first",
         false,
         "2",
         "1",
         "13|60,1|40",
         "",
         {1000},
         9.996,
         {{600, 10.0}, {400, 9.99}}},
        {"mode 2: an account without amount keeps its row",
         true,
         "2",
         "1",
         "13|60,1|40",
         "",
         {0, 1000},
         9.996,
         {{0, 0}, {400, 9.99}, {600, 10.0}}},
        {"mode 2: one part only, no copy beside it", true, "2", "1", "13|60,1|40", "", {100}, 9.996, {{100, 10.0}}},
        {"mode 2 over the day's average and the open",
         true,
         "2",
         "1",
         "14|1,15|1",
         "",
         {1000},
         9.975,
         {{500, 9.9}, {500, 10.05}}},
        {"mode 2 with no weights prices nothing", true, "2", "1", "", "", {1000}, 0, {{1000, 0}}},
        {"mode 4 buys over the asks by volume",
         true,
         "4",
         "4",
         "",
         "3",
         {1000},
         10.025,
         {{100, 10.01}, {300, 10.02}, {600, 10.03}}},
        {"mode 4 sells over the bids from the highest",
         false,
         "4",
         "4",
         "",
         "3",
         {1000},
         9.975,
         {{100, 9.99}, {300, 9.98}, {600, 9.97}}},
        {"mode 4 with one level", true, "4", "4", "", "1", {700}, 10.01, {{700, 10.01}}},
        {"mode 4 needs amount mode 4", true, "4", "1", "", "3", {1000}, 0, {{1000, 0}}},
        {"mode 3 at the quote", true, "3", "1", "", "", {500}, 10.0, {{500, 10.0}}},
    };
    for (const Case& c : cases) {
        ma::TMultiEntrustInfo head = Book(c.buy);
        head.TradeStrategy.vc_price_mode = QString::fromLatin1(c.priceMode);
        head.TradeStrategy.vc_amount_mode = QString::fromLatin1(c.amountMode);
        head.TradeStrategy.vc_price_hangqin = QString::fromLatin1(c.weights);
        head.TradeStrategy.vc_amount_hangqin = QString::fromLatin1(c.levels);
        head.InputAmount = 1000;
        std::vector<ma::THanQinPrice> rows;
        // Holding and net value can be 0 because no case here uses an amount mode based on them.
        ma::CalcPriceAndTotal(head, 0, 0, rows);
        EXPECT_NEAR(head.CalcPrice, c.calcPrice, 1e-9) << c.name;
        // Each account takes its amount: caps of their own amounts, one account per amount.
        std::vector<ma::TEntrustData> list;
        std::vector<double> totals;
        double total = 0;
        for (size_t i = 0; i < c.amounts.size(); ++i) {
            ma::TEntrustData e;
            e.l_asset_id = int(i + 1);
            (c.buy ? e.en_enable_buy : e.en_enable_sale) = c.amounts[i];
            list.push_back(e);
            total += c.amounts[i];
        }
        // The list may grow here, since an account's further prices become rows of their own
        // directly behind its first.
        ma::DivideAmounts(list, head, ma::GetTradeUnit(head), total, rows);
        EXPECT_EQ(Priced(list), c.expected) << c.name;
    }
}

TEST(PriceModes, WithoutAQuoteTheCalculationPriceIsTheQuotePrice)
{
    for (const char* mode : {"1", "2", "3", "4"}) {
        ma::TMultiEntrustInfo head = Book(true);
        head.QuoteReceived = false;
        // Differs from the entered 10.5, the last price of 10.0 and every book level, so a price
        // taken from one of those would show.
        head.QuotePrice = 9.8;
        head.TradeStrategy.vc_price_mode = QString::fromLatin1(mode);
        head.TradeStrategy.vc_amount_mode = QStringLiteral("4");
        head.TradeStrategy.vc_price_hangqin = QStringLiteral("1|1");
        std::vector<ma::THanQinPrice> rows;
        ma::CalcPriceAndTotal(head, 0, 0, rows);
        EXPECT_DOUBLE_EQ(head.CalcPrice, 9.8) << mode;
    }
}

TEST(EnableBuy, InterestAndTheBuyFee)
{
    ma::TMultiEntrustInfo head = Head(true, "1");
    head.CalcPrice = 99;
    // 100,000 / 99 is 1,010.1, cut to the buy unit: 1,000.
    EXPECT_DOUBLE_EQ(ma::EnableBuyOf(head, 100000), 1000);
    head.AssetClass = QStringLiteral("3");
    head.BondInterestFlag = QStringLiteral("1");
    head.BondInterest = 1;
    EXPECT_DOUBLE_EQ(ma::EnableBuyOf(head, 100000), 1000);  // 100 a share with its interest
    // The head keeps its settings from check to check, so the fee comes on top of price and
    // interest: 100 × 1.001 = 100.1, and 100,000 / 100.1 is 999.0, cut to 900.
    head.BuyFeeOn = true;
    head.BuyFee = 10;  // ten-thousandths: 0.1 %
    EXPECT_DOUBLE_EQ(ma::EnableBuyOf(head, 100000), 900);
    head.CalcPrice = -1;  // no price: nothing to buy
    EXPECT_DOUBLE_EQ(ma::EnableBuyOf(head, 100000), 0);
}

}  // namespace
