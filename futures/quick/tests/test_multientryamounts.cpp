// The typed amount and limit price of both multi-account entries, each one table over the
// equity and the futures desk: mode "1" is a quantity in the unit on both; the futures desk
// keeps every ratio within a hundred where the equity one lets modes 4 and 5 go above.

#include "futures/quick/multifutureinfo.h"
#include "orders/multiaccount/multientrustinfo.h"

#include <gtest/gtest.h>

namespace {

// Runs tables of typed values through the equity and the futures functions and compares the
// message text exactly, so a rule or wording changed on one desk alone fails here. The amount
// checks share a signature and go through a function pointer; the price checks take each desk's
// own record, so that test branches by row. Results come back as return values, through reference
// arguments and, for a price beyond a limit, through a callback. The records are filled by hand,
// with no window or database.
TEST(MultiEntryAmounts, ModesAndUnitsOnBothDesks)
{
    using TAmountFault = QString (*)(const QString&, double&, int, bool, bool&);
    const struct {
        const char* desk;
        // Both AmountFault functions must keep this signature, as their addresses are stored side
        // by side.
        TAmountFault fault;
        bool futures;
    } desks[] = {{"equity", &orders::multiaccount::AmountFault, false}, {"futures", &futures::AmountFault, true}};
    // With autoUnit a quantity is cut down to a multiple of the unit before it is judged: 1050 at
    // 100 becomes 1000 and passes, 50 becomes 0 and is refused. Without it the typed value stays
    // and an odd quantity is refused.
    const struct {
        const char* mode;
        double typed;
        int unit;
        bool autoUnit;
        double kept;
        // True only if the value was changed: a typed 0 is refused yet not adjusted.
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
            // A copy, because the call writes the cut quantity back and the other desk needs the
            // typed one.
            double value = c.typed;
            bool adjusted = false;
            // The pointer is tested, not the text: nullptr falls back to the equity text, while ""
            // would expect the futures desk to accept.
            const char* expected = d.futures && c.futuresFault ? c.futuresFault : c.equityFault;
            EXPECT_EQ(d.fault(QString::fromLatin1(c.mode), value, c.unit, c.autoUnit, adjusted), QString::fromUtf8(expected))
                << d.desk << " mode " << c.mode << " " << c.typed;
            EXPECT_DOUBLE_EQ(value, c.kept) << d.desk << " mode " << c.mode << " " << c.typed;
            EXPECT_EQ(adjusted, c.adjusted) << d.desk << " mode " << c.mode << " " << c.typed;
        }
}

TEST(MultiEntryAmounts, ASaleAboveWhatTheTickedAccountsHoldAsksOnBothDesks)
{
    // Only a sale strictly above the holding asks: 8000 against 8000 gives an empty question.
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

// The typed limit price on both desks: an equity stock within 6.84 to 8.36 at a step of 0.01,
// a futures contract within 3500 to 4300 at 0.2. Parameter 20211 "2" refuses a price beyond a
// limit, "1" asks; class 6 skips the limits.
TEST(MultiEntryPrices, LimitsByParameter20211AndTheStepOnBothDesks)
{
    orders::multiaccount::TMultiEntrustInfo stock;
    stock.MarketNo = QStringLiteral("1");
    stock.AssetClass = QStringLiteral("1");
    stock.StockType = QStringLiteral("0");
    stock.PriceStep = 0.01;
    stock.UpLimitPrice = 8.36;
    stock.DownLimitPrice = 6.84;
    // The limits lie a tenth either side of 7.6, the first row's price.
    stock.UpLimitRatio = stock.DownLimitRatio = 0.1;
    futures::TMultiEntrustInfo contract;
    contract.MarketNo = QStringLiteral("7");
    contract.PriceStep = 0.2;
    contract.UpLimitPrice = 4300;
    contract.DownLimitPrice = 3500;
    contract.UpLimitCheck = contract.DownLimitCheck = 0.1;
    // A price off the step is refused without a question even within the limits, as 7.605 at 0.01.
    // The class 6 row passes at 4400.1, which is off the 0.2 step as well as above the limit.
    const struct {
        bool futures;
        double price;
        const char* param;
        const char* stockClass;  // the futures contract's class
        int answer;              // -1 nothing asked
        bool passes;
        // Stays empty when the operator declines: the price fails, but only the question was
        // shown.
        const char* message;
        const char* asked;
    } cases[] = {
        {false, 7.6, "1", "", -1, true, "", ""},
        {false, 8.5, "2", "", -1, false, "委托价格不得超过涨停价格[8.36]", ""},
        {false, 8.5, "1", "", 1, true, "", "委托价格已经超过涨停价格[8.36],是否继续？"},
        {false, 8.5, "1", "", 0, false, "", "委托价格已经超过涨停价格[8.36],是否继续？"},
        {false, 6.5, "2", "", -1, false, "委托价格不得低于跌停价格[6.84]", ""},
        {false, 6.5, "1", "", 1, true, "", "委托价格已经低于跌停价格[6.84],是否继续？"},
        {false, 7.605, "1", "", -1, false, "委托价格必须是最小价差[0.010]的整数倍", ""},
        {false, 0, "1", "", -1, false, "委托价格必须大于零！", ""},
        {true, 3900, "1", "", -1, true, "", ""},
        {true, 0, "1", "", -1, false, "委托价格必须大于零！", ""},
        {true, 4300.2, "2", "", -1, false, "委托价格不得超过涨停价格[4,300.0]", ""},
        {true, 4300.2, "1", "", 1, true, "", "委托价格已经超过涨停价格[4,300.0],是否继续？"},
        {true, 3499.8, "1", "", 0, false, "", "委托价格已经低于跌停价格[3,500.0],是否继续？"},
        {true, 3900.1, "1", "", -1, false, "委托价格必须是最小价差[0.200]的整数倍", ""},
        {true, 4400.1, "2", "6", -1, true, "", ""},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a question from an earlier row can't satisfy a later one.
        QString asked, message;
        const auto ask = [&](const QString& q) {
            asked = q;
            // A row marked -1 that is asked anyway answers no, and its recorded question then
            // differs from the empty one expected.
            return c.answer == 1;
        };
        bool passes = false;
        if (c.futures) {
            // Set on each futures row because the contract is shared; a class 6 left over would
            // change the checks of the rows after it.
            contract.StockClass = QString::fromLatin1(c.stockClass);
            passes = futures::CheckEntrustPrice(contract, c.price, QString::fromLatin1(c.param), ask, message);
        } else {
            passes = orders::multiaccount::CheckEntrustPrice(stock, c.price, QString::fromLatin1(c.param), ask, message);
        }
        const char* desk = c.futures ? "futures " : "equity ";
        EXPECT_EQ(passes, c.passes) << desk << c.price << " " << c.param;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << desk << c.price << " " << c.param;
        EXPECT_EQ(asked, QString::fromUtf8(c.asked)) << desk << c.price << " " << c.param;
    }
}

}  // namespace
