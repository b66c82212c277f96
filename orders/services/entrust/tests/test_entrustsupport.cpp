// The support routines over the demo desk's reference data, and the quote routines against
// the back office's feed through the quote library.
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/tests/orderdesk.h"
#include "backoffice/feed/quotefeed.h"
#include "framework/data/common/gbktext.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QDateTime>
#include <QJsonObject>

#include <memory>

namespace {

using namespace orders;

// Adds nothing to OrderDesk. It gives the tests their suite name, and gtest builds a new fixture
// object for each of them.
class EntrustSupport : public OrderDesk { };

TEST_F(EntrustSupport, BuyingDirections)
{
    // Direction 7 is made up here: buy flag "0" and no second flag buys, outside the repos.
    Exec(QStringLiteral("insert into tentrustdirection (c_entrust_direction, vc_direction_name, c_buy_flag, c_sell_flag) "
                        "values ('7', '申购', '0', '0')"),
         QStringLiteral("tentrustdirection"));
    // buying is what IsBuyingDirection must answer and buySide what IsBuySide must answer. The two
    // part ways at direction 5 alone, so code that swaps one function for the other shows up in
    // that row.
    struct Case {
        const char* direction;
        bool buying;
        bool buySide;
    };
    // Direction 99 is in no row set up here and is false for both functions: an unknown direction
    // is neither a buy nor on the buy side.
    const Case cases[] = {
        {"1", true, true},   {"2", false, false}, {"3", true, true},
        {"4", false, false}, {"5", false, true},  // a repo with buy flag 0 is no buy, whatever its second flag
        {"6", true, true},   {"7", true, true},   {"99", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsBuyingDirection(QStringLiteral("1"), QString::fromLatin1(c.direction)), c.buying) << c.direction;
        EXPECT_EQ(IsBuySide(QStringLiteral("1"), QString::fromLatin1(c.direction)), c.buySide) << c.direction;
    }
    // The order of the list decides, not the order of the codes: "1" and "6" are buys and are
    // passed over, then "4" is taken before "2" is reached.
    EXPECT_EQ(FindFirstSellDirection(QStringLiteral("1"), {"1", "6", "4", "2"}), QStringLiteral("4"));
    // A list of buys has no answer. The comparison holds for a null and for an empty QString
    // alike, so callers should test with isEmpty().
    EXPECT_EQ(FindFirstSellDirection(QStringLiteral("1"), {"1", "3"}), QString());
}

TEST_F(EntrustSupport, RoundToTradeUnit)
{
    // holding is the position the amount is measured against. It matters for a sale, where an
    // amount equal to the holding may leave an odd lot unrounded.
    struct Case {
        const char* inter;
        const char* direction;
        double amount, holding, expected;
    };
    // Rounding goes down to whole units: 1234 of a holding of 2000 gives 12 lots of 100, so 1200,
    // and 25 at a unit of 10 gives 20. A security that is not found gives 0, not the amount
    // unchanged.
    const Case cases[] = {
        {"600000SS", "2", 1234, 1234, 1234},  // the whole holding, odd lot and all
        {"600000SS", "2", 1200, 1234, 1200}, {"600000SS", "2", 1234, 2000, 1200},
        {"600000SS", "1", 1234, 1234, 1200},  // a buy always rounds
        {"019703SS", "3", 25, 0, 20},         // a bond's unit is 10
        {"NOSUCH", "1", 1234, 0, 0},
    };
    // The exact comparison of doubles is sound here, because whole numbers of this size have an
    // exact representation.
    for (const Case& c : cases)
        EXPECT_EQ(RoundToTradeUnit(QString::fromLatin1(c.inter), QString::fromLatin1(c.direction), c.amount, c.holding),
                  c.expected)
            << c.inter << " " << c.amount;
    // A unit of 0 must not divide by zero: the amount stays as it is.
    Exec(QStringLiteral("update tstockinfo set l_amount_per_hand = 0 where vc_inter_code = '600000SS'"),
         QStringLiteral("tstockinfo"));
    // The same purchase of 1234 came to 1200 above while the unit was 100, so the change comes
    // from the unit alone.
    EXPECT_EQ(RoundToTradeUnit(QStringLiteral("600000SS"), QStringLiteral("1"), 1234, 0), 1234);
}

TEST_F(EntrustSupport, SplitOrderCount)
{
    // Sets different caps for the two sides, so that a count worked out with the wrong side's cap
    // shows: 25,000 makes 3 parts for a sale and 2 for a purchase.
    Exec(QStringLiteral("update tstocktype set l_sell_cap = 10000, l_buy_cap = 20000 where c_stock_type = '0'"),
         QStringLiteral("tstocktype"));
    struct Case {
        const char* market;
        const char* type;
        const char* direction;
        double amount;
        int expected;
    };
    // The count is the amount over the cap, rounded up: 25,000 over 10,000 is 2.5, so 3, while
    // 20,000 is exactly 2 and gets no empty third part. For the bond, 2,500,000 over 1,000,000
    // gives 3. An empty market or a negative amount gives 0, which is different from the 1 of an
    // order that needs no split.
    const Case cases[] = {
        {"1", "0", "2", 25000, 3},                                // sell cap 10,000
        {"1", "0", "2", 20000, 2},    {"1", "0", "1", 25000, 2},  // buy cap 20,000
        {"1", "2", "3", 2500000, 3},                              // bonds: cap 100,000 times 10
        {"1", "3", "5", 99999999, 1},                             // repos are not capped
        {"1", "9", "1", 100, 1},                                  // a type the cache lacks
        {"", "0", "1", 100, 0},       {"1", "0", "1", -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSplitOrderCount(QString::fromLatin1(c.market), QString::fromLatin1(c.type),
                                     QString::fromLatin1(c.direction), c.amount),
                  c.expected)
            << c.type << " " << c.amount;
    // The cap in force is the type's cap times its multiple, so a multiple of 0 brings it to 0 and
    // leaves nothing to divide by.
    Exec(QStringLiteral("update tstocktype set en_cap_multiple = 0 where c_stock_type = '0'"), QStringLiteral("tstocktype"));
    // The order that made 3 parts in the table now stays whole. A cap of 0 thus means no
    // splitting, not a refusal.
    EXPECT_EQ(GetSplitOrderCount(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2"), 25000), 1);
}

TEST_F(EntrustSupport, Balances)
{
    // Price comes before amount in this function: 7.85 times 1000.
    EXPECT_DOUBLE_EQ(CalcEntrustBalance(QStringLiteral("600000SS"), QStringLiteral("1"), QStringLiteral("1"), 7.85, 1000),
                     7850);
    // Direction 5 yields no balance even though price and amount are both positive.
    EXPECT_DOUBLE_EQ(CalcEntrustBalance(QStringLiteral("204001SS"), QStringLiteral("1"), QStringLiteral("5"), 2.5, 1000), 0);
    // Treasury bond with accrued interest 1.2345 a unit.
    EXPECT_NEAR(CalcEntrustBalanceWithInterest(QStringLiteral("019703SS"), QStringLiteral("3"), 100, 100.52),
                100 * 100.52 + 100 * 1.2345, 1e-9);
    // Here the amount comes before the price, the reverse of CalcEntrustBalance. Both are plain
    // numbers, so the compiler accepts them in the wrong order. The stock carries no interest,
    // which leaves 100 times 7.85.
    EXPECT_DOUBLE_EQ(CalcEntrustBalanceWithInterest(QStringLiteral("600000SS"), QStringLiteral("1"), 100, 7.85), 785);
    // This and the next two lines cover the inputs that give 0 without an error: an amount of 0, a
    // negative price and a security that is not found. A caller can't tell these cases apart by
    // the result.
    EXPECT_EQ(CalcEntrustBalanceWithInterest(QStringLiteral("600000SS"), QStringLiteral("1"), 0, 7.85), 0);
    EXPECT_EQ(CalcEntrustBalanceWithInterest(QStringLiteral("600000SS"), QStringLiteral("1"), 100, -1), 0);
    EXPECT_EQ(CalcEntrustBalanceWithInterest(QStringLiteral("NOSUCH"), QStringLiteral("1"), 100, 1), 0);
    // The arguments are the default, the divisor and the dividend, in that order. A divisor of 0
    // returns the default, here -1.
    EXPECT_DOUBLE_EQ(DivideOrDefault(-1, 0, 0), -1);
    // 10 over 4, which shows that the divisor comes before the dividend.
    EXPECT_DOUBLE_EQ(DivideOrDefault(-1, 4, 10), 2.5);
    // The multiple comes first. 1299 holds 12 whole hundreds, and the remaining 99 is dropped, not
    // rounded up.
    EXPECT_DOUBLE_EQ(TruncToMultiple(100, 1299), 1200);
}

TEST_F(EntrustSupport, StatusTable)
{
    // Status codes are single characters and both digits and letters occur, so they must be
    // handled as text and not as numbers.
    EXPECT_EQ(GetEntrustStatusName(QStringLiteral("6")), QStringLiteral("部成"));
    EXPECT_EQ(GetEntrustStatusName(QStringLiteral("O")), QStringLiteral("已撤销"));
    // A code without a table entry gives an empty name, so a caller that shows the name shows
    // nothing for it.
    EXPECT_EQ(GetEntrustStatusName(QStringLiteral("b")), QString());
    // Blanks around the code are ignored, so a padded value still counts as open.
    EXPECT_TRUE(IsEntrustStatusOpen(QStringLiteral(" a ")));
    EXPECT_FALSE(IsEntrustStatusOpen(QStringLiteral("7")));
    // A missing status is not open, so it needs no check of its own before the call.
    EXPECT_FALSE(IsEntrustStatusOpen(QString()));
    // next is the status that arrives and current the one already held. may tells whether the new
    // one can replace it.
    struct Case {
        const char* next;
        const char* current;
        bool may;
    };
    // The rule has a direction: "9" may replace "7", but "7" may not replace "9". This keeps a
    // late message from setting an order back. Repeating the same status is accepted for "1", "4"
    // and "6", so a message delivered twice does no harm there.
    const Case cases[] = {
        {"1", "1", true}, {"1", "4", false}, {"4", "4", true},  {"4", "6", false}, {"4", "9", false},
        {"a", "6", true}, {"a", "Y", false}, {"a", "7", false}, {"6", "6", true},  {"6", "8", false},
        {"7", "6", true}, {"7", "a", false}, {"7", "9", false}, {"9", "7", true},  {"5", "7", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanUpdateEntrustStatus(QString::fromLatin1(c.next), QString::fromLatin1(c.current)), c.may)
            << c.next << " over " << c.current;
}

// Needs no desk: the session times and the clock are passed in as values, so each boundary can be
// set to the second.
TEST(TradingHours, SessionBoundaries)
{
    // Three pairs of opening and closing times, written as the number HHMMSS: 93000 is 09:30:00. A
    // pair of zeros means that the session does not exist.
    const std::array<int, 6> day{93000, 113000, 130000, 150000, 0, 0};
    struct Case {
        int now;
        bool outside;
    };
    // Both ends of a session belong to it: 93000 and 150000 are inside, while 92959 and 150001,
    // one second off, are outside. 120000 falls in the midday break.
    const Case cases[] = {
        {92959, true},   {93000, false},  {113000, false}, {120000, true},
        {130000, false}, {150000, false}, {150001, true},  {235959, false},  // no third session: it "opens" at 235959
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOutsideTradingHoursOf({TMarketHours{day, c.now}}), c.outside) << c.now;
    // Over two markets: the earliest open, the latest close and the latest clock count.
    const std::array<int, 6> late{100000, 120000, 130000, 160000, 0, 0};
    // The latest clock is 155000 and the latest close 160000, so this is inside. Measured by the
    // first market's own close of 150000, either clock would be outside.
    EXPECT_FALSE(IsOutsideTradingHoursOf({TMarketHours{day, 155000}, TMarketHours{late, 150500}}));
    // Both clocks stand at 92000, before the earliest open of 93000.
    EXPECT_TRUE(IsOutsideTradingHoursOf({TMarketHours{day, 92000}, TMarketHours{late, 92000}}));
    // A real third session, from 190000 to 210000. The gap from 150000 to 190000 then counts as
    // outside, just like the midday break.
    const std::array<int, 6> evening{93000, 113000, 130000, 150000, 190000, 210000};
    EXPECT_TRUE(IsOutsideTradingHoursOf({TMarketHours{evening, 180000}}));
    EXPECT_FALSE(IsOutsideTradingHoursOf({TMarketHours{evening, 200000}}));
    EXPECT_TRUE(IsOutsideTradingHoursOf({TMarketHours{evening, 210001}}));
}

TEST_F(EntrustSupport, TradingHoursByTheServerClock)
{
    // Must be a reference: the times set below have to reach the shared host state the clock is
    // read from, not a copy of it.
    auto& host = testing_support::host::State();
    // The exchanges first; Hong Kong (seeded, trading until 16:00) only where the company lists it.
    Exec(QStringLiteral("update tcompanyinfo set vc_market_list = '1,2,7' where l_company_no = 1"),
         QStringLiteral("tcompanyinfo"));
    // A fixed date and time keep the result independent of the machine the test runs on.
    host.systemDateTime = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    EXPECT_FALSE(IsOutsideTradingHours());
    host.systemDateTime = QDateTime(QDate(2026, 3, 5), QTime(12, 0));
    EXPECT_TRUE(IsOutsideTradingHours());
    // The rows come in contrasts: 15:30 is inside with "H" on the list and outside without it, and
    // at 11:45 "H" alone is still trading while "1,2" has its break.
    const struct {
        const char* markets;
        QTime now;
        bool outside;
    } lists[] = {
        {"1,2,H,7", QTime(15, 30), false}, {"1,2,7", QTime(15, 30), true}, {"H", QTime(11, 45), false},
        {"1,2", QTime(11, 45), true},      {"1,2,H", QTime(10, 0), false}, {"7", QTime(10, 0), false},
    };
    // Each round writes the whole market list anew, so no row depends on the one before it. The
    // list and the clock must both be set before the question is asked.
    for (const auto& l : lists) {
        Exec(QStringLiteral("update tcompanyinfo set vc_market_list = '%1' where l_company_no = 1")
                 .arg(QLatin1String(l.markets)),
             QStringLiteral("tcompanyinfo"));
        host.systemDateTime = QDateTime(QDate(2026, 3, 5), l.now);
        EXPECT_EQ(IsOutsideTradingHours(), l.outside) << l.markets << " at " << l.now.toString().toStdString();
    }
    Exec(QStringLiteral("update tcompanyinfo set vc_market_list = '1,2,H,7' where l_company_no = 1"),
         QStringLiteral("tcompanyinfo"));
    // Day over: the fund's business date is today and both closes are past.
    Exec(QStringLiteral("update tfundinfo set l_business_date = 20260305 where l_fund_id = 1"), QStringLiteral("tfundinfo"));
    // On the business date itself the time decides: 15:30 is past the close, 14:30 below is not.
    host.systemDateTime = QDateTime(QDate(2026, 3, 5), QTime(15, 30));
    EXPECT_TRUE(IsMarketDayOver(QStringLiteral("1"), 1));
    host.systemDateTime = QDateTime(QDate(2026, 3, 5), QTime(14, 30));
    EXPECT_FALSE(IsMarketDayOver(QStringLiteral("1"), 1));
    // The business date is still 5 March while the clock has moved to the 6th. At 09:00 no close
    // of that day has passed, so it is the later date that makes the day over.
    host.systemDateTime = QDateTime(QDate(2026, 3, 6), QTime(9, 0));
    EXPECT_TRUE(IsMarketDayOver(QStringLiteral("1"), 1));
}

TEST(RefreshTimer, DueAtFirstThenEveryFiveMinutes)
{
    // Counts milliseconds: the 300000 added below is five minutes.
    std::int64_t now = 1000;
    // The lambda captures now by reference, so the timer sees each change to it without any
    // waiting. now must therefore outlive the timer's last call.
    TRefreshTimer timer([&] { return now; });
    // The first call is due whatever the clock says, and it starts the interval at 1000.
    EXPECT_TRUE(timer.IsRefreshTimeDue());
    now += 300000;
    EXPECT_FALSE(timer.IsRefreshTimeDue());  // not more than the interval yet
    // Makes 300001 since the last refresh. That this is enough also shows that the refused call
    // before it did not restart the interval.
    now += 1;
    EXPECT_TRUE(timer.IsRefreshTimeDue());
    now += 1000;
    EXPECT_FALSE(timer.IsRefreshTimeDue());  // the clock restarted
}

TEST_F(EntrustSupport, AccountsOperatorAndCompany)
{
    TFundChannelAndHolder out;
    // A leftover value that the failed lookup further down has to clear, along with whatever the
    // first call fills in.
    out.Seat = QStringLiteral("stale");
    const bool found = GetFundChannelAndHolder(1, QStringLiteral("1"), QString(), out);
    TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
    const REntrustStockHolder* h = holders->GetStockHolder(1, QStringLiteral("1"));
    // The return value tells whether a stockholder row exists, whichever way the desk's data has
    // it. The test compares with the store instead of fixing the answer.
    ASSERT_EQ(found, h != nullptr);
    // Channel and broker are checked outside the condition on h: they are filled in even when no
    // stockholder is found. A false result therefore does not mean that out is empty.
    EXPECT_EQ(out.ChannelNo, QStringLiteral("HD01"));
    EXPECT_EQ(out.BrokerNo, QStringLiteral("S0101"));
    if (h) {
        // The row holds its text as GBK bytes, so it has to be decoded before it can equal a
        // QString.
        EXPECT_EQ(out.StockholderId, GbkDecode(h->StockholderId));
    }
    // For an unknown fund the call fails and empties the fields checked next, so the values of
    // fund 1 can't be taken for those of fund 999.
    EXPECT_FALSE(GetFundChannelAndHolder(999, QStringLiteral("1"), QString(), out));
    EXPECT_TRUE(out.ChannelNo.isEmpty() && out.Seat.isEmpty());

    EXPECT_TRUE(IsTraderOperator());
    EXPECT_TRUE(HasFreeEntrustRight());
    // Changes the operator between calls. Both answers turn to false at once, so neither may be
    // remembered from the first call.
    testing_support::host::State().operatorNo = QStringLiteral("4");
    EXPECT_FALSE(IsTraderOperator());
    EXPECT_FALSE(HasFreeEntrustRight());
    EXPECT_EQ(GetCompanyFlag(), QStringLiteral("1"));
    EXPECT_EQ(MapAssetClassCode(QStringLiteral("3")), QStringLiteral("4"));
    EXPECT_EQ(MapAssetClassCode(QStringLiteral("1")), QStringLiteral("2"));

    // The two flags are joined so that one comparison covers both and their order: "10" means that
    // a is set and b is not.
    QString a, b;
    // Nothing matches these three codes, and both flags come back as "0" instead of being left
    // empty.
    GetDealConfigFlags(QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9"), a, b);
    EXPECT_EQ(a + b, QStringLiteral("00"));
    GetDealConfigFlags(QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("9"), a, b);
    EXPECT_EQ(a + b, QStringLiteral("10"));  // buys and sells default to the first flag set
}

TEST_F(EntrustSupport, ServiceFeeTypeFromTheNamedQuery)
{
    // An answer exists for company 1. For another company the call throws and gives no default, so
    // a caller passing a number from elsewhere must be ready for the exception.
    EXPECT_EQ(GetServiceFeeType(1), 2);
    // Only the login's own company: the back office answers for no other.
    EXPECT_ANY_THROW(GetServiceFeeType(77));
}

TEST_F(EntrustSupport, StocksVotesKeysAndCopies)
{
    // Gives one security the type 'h', so that it differs from 600000SS in the calls below.
    Exec(QStringLiteral("update tstockinfo set c_stock_type = 'h' where vc_inter_code = '600009SS'"),
         QStringLiteral("tstockinfo"));
    // The refusal needs both the type 'h' and direction 5. The next three lines change one part at
    // a time, and each is allowed, including a security that is not found.
    EXPECT_FALSE(IsStockAllowed(QStringLiteral("600009SS"), QStringLiteral("5")));
    EXPECT_TRUE(IsStockAllowed(QStringLiteral("600009SS"), QStringLiteral("2")));
    EXPECT_TRUE(IsStockAllowed(QStringLiteral("600000SS"), QStringLiteral("5")));
    EXPECT_TRUE(IsStockAllowed(QStringLiteral("NOSUCH"), QStringLiteral("5")));

    // Name and number must convert both ways without loss. If two kinds had the same name, one of
    // them would come back as the wrong number.
    for (int kind : {1, 2, 3, 7})
        EXPECT_EQ(ParseVoteTypeName(GetVoteTypeName(kind)), kind);
    EXPECT_EQ(GetVoteTypeName(2), QStringLiteral("反对"));

    EXPECT_NE(MakeUniqueKey(), QString());
    EXPECT_TRUE(MakeUniqueKey().contains(QLatin1Char('_')));

    // Two orders of the same type: the source supplies what is ordered, and the target keeps what
    // belongs to its own sending.
    TIN_SINGLE_ENTRUST source, target;
    source.l_entrust_amount = 300;
    source.vc_report_code = QStringLiteral("600000");
    source.en_entrust_price = 7.85;
    source.vc_mac = QStringLiteral("source-mac");
    source.l_advent_no = 9;
    // vc_mac and l_advent_no are set to different values on both sides, so a copy by mistake shows
    // as "source-mac" or 9. The other fields below are set on the target alone and would lose
    // their values.
    target.vc_mac = QStringLiteral("target-mac");
    target.vc_ip_address = QStringLiteral("10.0.0.1");
    target.vc_rival_seat = QStringLiteral("R1");
    target.vc_engaged_no = QStringLiteral("E1");
    target.l_advent_no = 5;
    target.l_advent_modify = 6;
    // Source first, then target. Both have the same type, so the compiler accepts them the wrong
    // way round as well.
    AssignSingleEntrust(source, target);
    EXPECT_EQ(target.l_entrust_amount, 300);
    EXPECT_EQ(target.vc_report_code, QStringLiteral("600000"));
    EXPECT_EQ(target.en_entrust_price, 7.85);
    EXPECT_EQ(target.vc_mac, QStringLiteral("target-mac"));
    EXPECT_EQ(target.vc_ip_address, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(target.vc_rival_seat, QStringLiteral("R1"));
    EXPECT_EQ(target.vc_engaged_no, QStringLiteral("E1"));
    EXPECT_EQ(target.l_advent_no, 5);
    EXPECT_EQ(target.l_advent_modify, 6);
}

}  // namespace

namespace {

// The security row carries what the order services and the position views read of it.
TEST_F(EntrustSupport, SecurityRowOfTheCache)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(QStringLiteral("019703SS"));
    // An assertion and not an expectation: the lines below read through the pointer, so the test
    // must stop here on null.
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->AssetClass, "3");
    // Buying goes in tens and selling in ones. The buying unit is the one that turns 25 into 20 in
    // the RoundToTradeUnit test.
    EXPECT_EQ(s->BuyUnit, 10);
    EXPECT_EQ(s->SellUnit, 1);
    EXPECT_DOUBLE_EQ(s->LastPrice, 100.52);
    EXPECT_STREQ(s->Currency, "CNY");
    EXPECT_DOUBLE_EQ(s->PreClosePrice, 100.48);
}

}  // namespace

namespace {

using namespace orders;

// The feed with the desk's Shanghai and Hong Kong securities, standing at one minute and
// quoting only what a test scripts; the mainland and Hong Kong links are up.
class EntrustQuotes : public OrderDesk {
protected:
    // The order matters: the desk comes first, then the feed, then the links, which need the port
    // of a running feed. If a connection fails, gtest skips the test body but still calls
    // TearDown.
    void SetUp() override
    {
        OrderDesk::SetUp();
        QuoteFeedOptions o;
        // Port 0 lets the system pick a free port, so that test runs side by side don't collide.
        // The real number is read from feed->port() after the start.
        o.port = 0;
        o.clock = FeedClockMode::Fixed;
        o.minute = 60;
        o.ticksPerSecond = 0;
        // Prices are whole thousandths: 7850 stands for 7.85. The last number is the lot, which
        // comes back as the unit of 100 in the tests below.
        o.securities = {{QStringLiteral("1"), QStringLiteral("600000"), QStringLiteral("浦发银行"), 7850, 100},
                        {QStringLiteral("1"), QStringLiteral("600009"), QStringLiteral("上海机场"), 33200, 100},
                        {QStringLiteral("H"), QStringLiteral("00700"), QStringLiteral("腾讯控股"), 368400, 100}};
        feed = std::make_unique<QuoteFeed>(o);
        feed->start();
        for (std::uint8_t channel : {std::uint8_t(0), std::uint8_t(1)})
            ASSERT_GE(HqConnect(channel, QStringLiteral("127.0.0.1"), feed->port(), QString(), QString(), nullptr, true, 1),
                      0);
    }
    // Undoes SetUp in reverse: the links are closed while the feed still exists, then the feed
    // goes, and the desk last.
    void TearDown() override
    {
        for (std::uint8_t channel = 0; channel < 3; ++channel)
            HqDisconnect(channel);
        feed.reset();
        OrderDesk::TearDown();
    }
    // The asynchronous snapshot request the desks send, answered by the time it is read: a
    // query behind it on the same link comes back only after it.
    int RequestSnapshot(const QString& market, const QString& code)
    {
        // The two requests produce different records: "H" must be read into a TAutoPushHQ, the
        // other market into a TAutoPushHQEx.
        const int id = market == QLatin1String("H") ? HqQueryAsynRealTime(market, code)
                                                    : HqQueryAsynRealTimeEx(market, code);
        // The content of this answer is not used, its arrival is what counts, so the buffer is
        // released at once.
        HqFreeBuffer(HqQueryRealTime(market, code, 3000));
        return id;
    }

    // Created in SetUp and destroyed in TearDown, so that each test starts with no quotes scripted
    // by another.
    std::unique_ptr<QuoteFeed> feed;
};

// The security rows' last prices the quotes fall back on.
constexpr double kRow600000 = 7.85, kRow600009 = 33.20, kRow00700 = 368.40;

TEST_F(EntrustQuotes, QuotePriceOfTheMarketsRecord)
{
    feed->setQuote(QStringLiteral("1"), QStringLiteral("600000"),
                   QJsonObject{{"last", 8123}, {"bid1", 8120}, {"ask1", 8130}, {"lot", 200}});
    // Last price and bid are 0 while the offer is real, so one record shows both the fallback and
    // a usable price.
    feed->setQuote(QStringLiteral("1"), QStringLiteral("600009"),
                   QJsonObject{{"last", 0}, {"bid1", 0}, {"ask1", 33300}, {"lot", 100}});
    feed->setQuote(QStringLiteral("H"), QStringLiteral("00700"),
                   QJsonObject{{"last", 370200}, {"bid1", 370000}, {"ask1", 370400}, {"lot", 500}});
    TAutoPushHQEx shanghai, quiet;
    TAutoPushHQ hongKong;
    // A failed read ends the test here, because the table below would otherwise compare against
    // empty records.
    ASSERT_TRUE(shanghai.AssignReply(HqGetReply(RequestSnapshot(QStringLiteral("1"), QStringLiteral("600000")), 3000)));
    ASSERT_TRUE(quiet.AssignReply(HqGetReply(RequestSnapshot(QStringLiteral("1"), QStringLiteral("600009")), 3000)));
    ASSERT_TRUE(hongKong.AssignReply(HqGetReply(RequestSnapshot(QStringLiteral("H"), QStringLiteral("00700")), 3000)));
    // Never given a reply. It stands for a record that is there but empty, as opposed to a null
    // pointer.
    const TAutoPushHQEx none;

    // ex and plain are both passed in, and the market decides which is read. Several rows supply
    // both, so a price from the wrong record would show.
    struct Case {
        const char* market;
        const char* inter;
        const TAutoPushHQEx* ex;
        const TAutoPushHQ* plain;
        int kind;
        double price;
        int unit;
    };
    // Price and unit fall back separately: an unknown kind gives the row's 7.85 but keeps the
    // record's unit of 200. With a missing or empty record the unit is 1. Without a security row
    // there is nothing left to fall back on, and the price is 0.
    const Case cases[] = {
        {"1", "600000SS", &shanghai, &hongKong, qpkLast, 8.123, 200},
        {"1", "600000SS", &shanghai, &hongKong, qpkBuy1, 8.120, 200},
        {"1", "600000SS", &shanghai, &hongKong, qpkSell1, 8.130, 200},
        {"1", "600000SS", &shanghai, &hongKong, 7, kRow600000, 200},   // no such price
        {"1", "600009SS", &quiet, nullptr, qpkLast, kRow600009, 100},  // a 0 is no price
        {"1", "600009SS", &quiet, nullptr, qpkBuy1, kRow600009, 100},
        {"1", "600009SS", &quiet, nullptr, qpkSell1, 33.300, 100},
        {"H", "HK00700", &shanghai, &hongKong, qpkLast, 370.200, 1},  // "H" reads the plain record, unit 1
        {"H", "HK00700", &shanghai, &hongKong, qpkBuy1, 370.000, 1},
        {"H", "HK00700", &shanghai, &hongKong, qpkSell1, 370.400, 1},
        {"H", "HK00700", &shanghai, nullptr, qpkLast, kRow00700, 1},  // its record missing
        {"1", "600000SS", nullptr, &hongKong, qpkLast, kRow600000, 1},
        {"1", "600000SS", &none, &hongKong, qpkSell1, kRow600000, 1},  // an empty record
        {"1", "NOSUCH", &none, nullptr, qpkLast, 0, 1},
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so a call that leaves unit unset is noticed.
        int unit = -1;
        EXPECT_DOUBLE_EQ(GetQuotePrice(QLatin1String(c.market), QLatin1String(c.inter), c.ex, c.plain, c.kind, unit),
                         c.price)
            << c.inter << " kind " << c.kind;
        EXPECT_EQ(unit, c.unit) << c.inter << " kind " << c.kind;
    }
}

TEST_F(EntrustQuotes, DefaultPriceByDirectionAndTheRequestSpent)
{
    // last, bid1 and ask1 are in the feed's thousandths, price is in currency units.
    struct Case {
        const char* market;
        const char* code;
        const char* inter;
        int last, bid1, ask1;
        const char* direction;
        bool withheld;  // the answer is not in when the price is fetched
        double price;
        int unit;
    };
    // For a sale at 8123, 8120, 8130 the bid gives 8.120. With the bid at 0 the last price gives
    // 8.123, and with no usable price at all the row's 7.85 is taken. A withheld answer also costs
    // the lot size, so the unit is 1 and not 100.
    const Case cases[] = {
        {"1", "600000", "600000SS", 8123, 8120, 8130, "1", false, 8.130, 100},  // a buy takes the offer
        {"1", "600000", "600000SS", 8123, 8120, 8130, "2", false, 8.120, 100},  // a sell the bid
        {"1", "600000", "600000SS", 8123, 0, 8130, "2", false, 8.123, 100},     // no bid: the last
        {"1", "600000", "600000SS", 0, 8120, 0, "1", false, kRow600000, 100},   // nor a last
        {"1", "600000", "600000SS", 8123, 8120, 8130, "1", true, kRow600000, 1},
        {"H", "00700", "HK00700", 370200, 370000, 370400, "1", false, 370.400, 1},
        {"H", "00700", "HK00700", 370200, 370000, 370400, "2", false, 370.000, 1},
        {"H", "00700", "HK00700", 370200, 370000, 370400, "2", true, kRow00700, 1},
    };
    for (const Case& c : cases) {
        const QString market = QLatin1String(c.market), code = QLatin1String(c.code);
        feed->setQuote(market, code, QJsonObject{{"last", c.last}, {"bid1", c.bid1}, {"ask1", c.ask1}});
        // Must come before the request. One reply is held back, and the snapshot is the first
        // thing RequestSnapshot asks for.
        if (c.withheld)
            feed->withholdReplies(1);
        int request = RequestSnapshot(market, code);
        // A request that was sent has a positive number. Without this check a failed request would
        // pass for a withheld answer.
        ASSERT_GT(request, 0);
        int unit = -1;
        EXPECT_DOUBLE_EQ(FetchEntrustDefaultPrice(request, market, QLatin1String(c.direction), QLatin1String(c.inter), unit),
                         c.price)
            << c.code << " direction " << c.direction << (c.withheld ? " withheld" : "");
        EXPECT_EQ(unit, c.unit) << c.code << " direction " << c.direction;
        // The call writes -999 into the caller's variable, whether the answer came or not, so the
        // same request can't be collected twice.
        EXPECT_EQ(request, -999) << c.code << " direction " << c.direction;
    }

    // A request never sent, or one already spent, falls back on the row and stays spent.
    for (int request : {0, -999}) {
        int unit = -1;
        EXPECT_DOUBLE_EQ(
            FetchEntrustDefaultPrice(request, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("600000SS"), unit),
            kRow600000);
        EXPECT_EQ(request, -999);
    }
}

TEST_F(EntrustQuotes, QuotePriceFallsBackOnTheHistoryTrend)
{
    feed->setQuote(QStringLiteral("1"), QStringLiteral("600000"), QJsonObject{{"last", 8123}});
    EXPECT_DOUBLE_EQ(FetchQuotePrice(QStringLiteral("1"), QStringLiteral("600000")), 8.123);
    // The real-time answer never comes: the history trend's snapshot gives the price.
    feed->withholdReplies(1);
    // The price is again 8.123 and not the security row's 7.85, so it still comes from the feed.
    EXPECT_DOUBLE_EQ(FetchQuotePrice(QStringLiteral("1"), QStringLiteral("600000")), 8.123);
    // A code the feed does not carry ends in 0, which callers must read as no price.
    EXPECT_EQ(FetchQuotePrice(QStringLiteral("1"), QStringLiteral("999999")), 0);
}

TEST_F(EntrustQuotes, TrendQuoteSignedForHongKongOnly)
{
    // The same words in both markets; 4294962296 is -5000 read as signed.
    const QJsonObject words{{"last", 370200}, {"bid1", 4294962296.0}, {"ask1", 370400}};
    // Both markets get the identical object, so differing results can only come from how each
    // market's words are read.
    feed->setQuote(QStringLiteral("1"), QStringLiteral("600000"), words);
    feed->setQuote(QStringLiteral("H"), QStringLiteral("00700"), words);
    struct Case {
        const char* market;
        const char* code;
        double last, buy, sell;
    };
    // 4294962296 is 5000 short of 2 to the power of 32. Read as unsigned and divided by 1000 it is
    // 4294962.296, read as signed it is -5.
    const Case cases[] = {
        {"1", "600000", 370.2, 4294962.296, 370.4},
        {"H", "00700", 370.2, -5.0, 370.4},
    };
    for (const Case& c : cases) {
        double last = -1, buy = -1, sell = -1;
        // 0 means success. The three prices are compared only after that, since a failure sets
        // them as well.
        ASSERT_EQ(FetchTrendQuote(QLatin1String(c.market), QLatin1String(c.code), last, buy, sell), 0) << c.market;
        EXPECT_DOUBLE_EQ(last, c.last) << c.market;
        EXPECT_DOUBLE_EQ(buy, c.buy) << c.market;
        EXPECT_DOUBLE_EQ(sell, c.sell) << c.market;
    }
    // Starting at -1 makes it visible that the failing call overwrites the outputs.
    double last = -1, buy = -1, sell = -1;
    EXPECT_EQ(FetchTrendQuote(QStringLiteral("1"), QStringLiteral("999999"), last, buy, sell), -1);
    // Untouched outputs would add up to -3. The last price is then checked alone, because a sum of
    // 0 could also come from values that cancel out.
    EXPECT_EQ(last + buy + sell, 0);
    EXPECT_EQ(last, 0);
}

}  // namespace
