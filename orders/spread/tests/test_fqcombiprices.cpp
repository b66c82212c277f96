// The basket's price rules: settings x direction x quote -> price and price type.
#include "orders/spread/fqcombiprices.h"

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Each row starts from fresh settings, so nothing carries over from the row before, and both
// functions are asked with the same settings and line key.
TEST(BasketPrices, SettingsAndDirectionChooseThePriceAndItsType)
{
    TBasketQuote q;
    q.Last = 10.00, q.Bid1 = 9.99, q.Ask1 = 10.01, q.Bid3 = 9.97, q.Ask3 = 10.03, q.Bid5 = 9.95, q.Ask5 = 10.05;
    q.DownLimit = 9.00, q.UpLimit = 11.00;
    TBasketQuote f;
    f.Last = 3950.0, f.Bid1 = 3949.8, f.Ask1 = 3950.2;
    struct Case {
        const char* name;
        const char *sale, *buy;
        // For futures, X takes the sale text and subtracts the sale ticks, Y takes the buy text
        // and adds the buy ticks: 3950.2 - 2 x 0.2 = 3949.8 and 3950.2 + 1 x 0.2 = 3950.4.
        int saleTicks, buyTicks;
        const char* stockRows;
        TBasketLineKey line;
        double tick;
        const TBasketQuote& quote;
        double price;
        const char* type;
    };
    // In the last row the second entry starts with an empty field and ends the reading, so the
    // matching third entry, which would give ask 1 at 10.01, is not used and the price stays at
    // 10.00.
    const Case cases[] = {
        {"opening futures at ask 1 less two ticks", "卖一价", "卖一价", 2, 0, "", {"7", "", "X"}, 0.2, f, 3949.8, "2"},
        {"opening futures by default at bid 1", "买一价", "卖一价", 0, 0, "", {"7", "", "X"}, 0.2, f, 3949.8, "2"},
        {"closing futures at ask 1 plus a tick", "买一价", "卖一价", 0, 1, "", {"7", "", "Y"}, 0.2, f, 3950.4, "2"},
        {"market order priced at the last", "市价", "卖一价", 3, 0, "", {"7", "", "X"}, 0.2, f, 3949.4, "1"},
        {"another futures direction takes the last", "买一价", "卖一价", 2, 2, "", {"7", "", "V"}, 0.2, f, 3950.0, "2"},
        {"stock without a setting: last, type 0", "买一价", "卖一价", 0, 0, "", {"1", "1", "1"}, 0.01, q, 10.00, "0"},
        {"stock bid 1 less a tick for a buy", "", "", 0, 0, "1,1,1,0,2,-1", {"1", "1", "1"}, 0.01, q, 9.98, "0"},
        {"stock bid 1 less a tick for a sell", "", "", 0, 0, "1,1,2,0,2,-1", {"1", "1", "2"}, 0.01, q, 9.98, "0"},
        {"setting of another direction is not used", "", "", 0, 0, "1,1,2,0,2,-1", {"1", "1", "1"}, 0.01, q, 10.00, "0"},
        {"ask 3 plus two ticks", "", "", 0, 0, "2,1,1,0,5,2", {"2", "1", "1"}, 0.01, q, 10.05, "0"},
        {"ask 5 as the dialog writes code 7", "", "", 0, 0, "1,1,1,0,7,0", {"1", "1", "1"}, 0.01, q, 10.05, "0"},
        {"limit-down is code 8", "", "", 0, 0, "1,1,2,0,8,0", {"1", "1", "2"}, 0.01, q, 9.00, "0"},
        {"limit-up is code 9", "", "", 0, 0, "1,1,1,0,9,0", {"1", "1", "1"}, 0.01, q, 11.00, "0"},
        {"other directions take the base without points", "", "", 0, 0, "1,1,A,0,3,5", {"1", "1", "A"}, 0.01, q, 10.01, "0"},
        {"the setting's price type", "", "", 0, 0, "1,1,1,3,1,0", {"1", "1", "1"}, 0.01, q, 10.00, "3"},
        {"rows after an empty first field are not read",
         "",
         "",
         0,
         0,
         "1,1,2,0,2,0|,1,1,0,3,0|1,1,1,0,3,0",
         {"1", "1", "1"},
         0.01,
         q,
         10.00,
         "0"},
    };
    for (const Case& c : cases) {
        TSpreadPriceSettings s;
        // An empty text in the table keeps the text the settings start with.
        if (*c.sale)
            s.SaleText = QString::fromUtf8(c.sale);
        if (*c.buy)
            s.BuyText = QString::fromUtf8(c.buy);
        s.SaleTicks = c.saleTicks;
        s.BuyTicks = c.buyTicks;
        s.ParseStockPrices(QString::fromUtf8(c.stockRows));
        EXPECT_NEAR(CalcLinePrice(s, c.line, c.tick, c.quote), c.price, 1e-9) << c.name;
        EXPECT_EQ(LinePriceType(s, c.line), QString::fromUtf8(c.type)) << c.name;
    }
}

TEST(BasketPrices, FuturesMarketsAreTheFourOfTheList)
{
    for (const char* m : {"3", "4", "7", "9"})
        EXPECT_TRUE(IsBasketFutureMarket(QString::fromLatin1(m))) << m;
    // The comma and the empty text would pass a substring search in a comma-separated list, and 37
    // a look at its first character alone.
    for (const char* m : {"1", "2", "H", ",", "", "37"})
        EXPECT_FALSE(IsBasketFutureMarket(QString::fromLatin1(m))) << m;
}

}  // namespace
