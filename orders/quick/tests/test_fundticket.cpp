// The listed-fund ticket's amount rules and refusals with their exact texts, and the next-day
// part of its record.
#include "orders/quick/ufundsingleentrustframe.h"

#include "framework/data/middleware/layouts/entrustinterface.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orders;

namespace {

// Each row goes to MoneyRefusal or ShareRefusal by its money flag, and an empty text means
// accepted. The values stand close to the limits: 999.99 is refused where 1,000 passes, and
// 100,000 shares pass against exactly 100,000 held. The direction matters as well, since "p" and
// "q" have different minimums and wordings.
TEST(FundTicketRules, SharesAndMoneyAreRefusedWithTheirTexts)
{
    const struct {
        const char* what;
        bool money;
        const char* direction;
        double value, available;  // shares (or yuan) against shares (or yuan)
        const char* text;
    } cases[] = {
        {"999.99 yuan", true, "p", 999.99, 1e6, "申购金额必须大于1000元。"},
        {"1,000 yuan", true, "p", 1000, 1e6, ""},
        {"1,000,001 yuan", true, "p", 1000001, 1e7, "申购金额不能大于1,000,000元。"},
        {"more money than the cash", true, "p", 5000, 4999.99, "申购金额大于可用金额。"},
        {"a redemption's money of 0", true, "q", 0, 1e6, "赎回金额必须大于0元。"},
        {"99,999 shares subscribed", false, "p", 99999, 1e12, "申购份额必须大于100,000份。"},
        {"above a billion shares", false, "p", 1000000001, 1e12, "申购份额不能大于等于001,000,000,000。"},
        {"0 shares redeemed", false, "q", 0, 100000, "赎回份额必须大于等于1份。"},
        {"more shares than held", false, "q", 150000, 100000, "委托份额大于可用份额。"},
        {"all the shares held", false, "q", 100000, 100000, ""},
    };
    for (const auto& c : cases) {
        const QString dir = QString::fromLatin1(c.direction);
        const QString got = c.money ? fundticket::MoneyRefusal(dir, c.value, c.available)
                                    : fundticket::ShareRefusal(dir, c.value, c.available);
        EXPECT_EQ(got, QString::fromUtf8(c.text)) << c.what;
    }
    // 1,000 yuan is 100,000 shares at the placeholder price.
    EXPECT_EQ(qint64(std::llround(1000 / fundticket::kPrice)), 100000);
}

// The caption selects the wording, shares or money, and trial adds the clause about the risk trial
// to the same refusal. Equal figures pass: 100,000 against 100,000 gives no text.
TEST(FundTicketRules, SharesAboveTheAvailableFigureStopTheSendAndTheTrial)
{
    const struct {
        const char* caption;
        double shares, available;
        bool trial;
        const char* text;
    } cases[] = {
        {"可赎回份额", 150000, 100000, false, "委托数量大于可赎回份额[100,000]。"},
        {"可赎回份额", 150000, 100000, true, "委托数量大于可赎回份额[100,000]，不能试算风险。"},
        {"可用金额", 2000, 1500, false, "委托金额大于可用金额[1,500]。"},
        {"可申报份额", 100000, 100000, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fundticket::AvailabilityRefusal(QString::fromUtf8(c.caption), c.shares, c.available, c.trial),
                  QString::fromUtf8(c.text))
            << c.caption << ' ' << c.shares;
}

// Each refused row differs from the one accepted row in a single input, the market, the type or
// the flag. If ExchangeOnly stopped looking at one of them, a row here would fail.
TEST(FundTicketRules, OnlyAShanghaiExchangeFundRefusesTheNextDay)
{
    const struct {
        const char *market, *type, *flag;
        bool only;
    } cases[] = {
        {"1", "F", "1", true}, {"1", "F", "0", false}, {"2", "F", "1", false}, {"1", "0", "1", false}, {"1", "F", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fundticket::ExchangeOnly(QString::fromLatin1(c.market), QString::fromLatin1(c.type),
                                           QString::fromLatin1(c.flag)),
                  c.only)
            << c.market << c.type << c.flag;
    // One record is switched on and then off again. The second call has to clear the date the
    // first one left, or a record with flag "0" would still carry 20261231.
    TIN_SINGLE_ENTRUST e;
    fundticket::SetNextDay(e, true, 20261231);
    EXPECT_EQ(e.c_nextday_trade, QStringLiteral("1"));
    EXPECT_EQ(e.l_market_valid_date, 20261231);
    fundticket::SetNextDay(e, false, 20261231);
    EXPECT_EQ(e.c_nextday_trade, QStringLiteral("0"));
    EXPECT_EQ(e.l_market_valid_date, 0);
}

}  // namespace
