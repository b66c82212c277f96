/*
 * Pins down id lists, parameter conversion, order rights, trade calendars and bond figures,
 * largely through tables of cases run in a loop. The rights checks get their reference data from
 * FakeRights, whose fields a case changes before the call. The calendar, deal configuration and
 * floating-rate tests run on a back office fixture: SetUp binds first, then inserts the rows the
 * test reads. The calendar functions take ReadFirstColumn as their way to the database and a clock
 * as an argument, so the results do not depend on the real time.
 */
#include "framework/ui/business/k5public.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/kwdataset.h"
#include "testing/backoffice_fixture.h"

#include <map>

#include <gtest/gtest.h>

using testing_support::Atmi;
using testing_support::AtmiJoin;
using testing_support::BackOfficeFixture;

namespace {

TEST(IdChunks, LongListsAreCutAtCommasWithinTheLimit)
{
    QStringList ids;
    // Each id takes four digits and a comma, so n ids make 5n-1 characters: 120 ids give 599 and
    // the loop goes on, 121 give 604 and it stops.
    for (int i = 1000; ids.join(QLatin1Char(',')).size() < 600; ++i)
        ids << QString::number(i);
    const QString list = ids.join(QLatin1Char(','));
    const QStringList chunks = SplitIdChunks(list);
    // Two chunks of at most 290 characters and the comma between them cover 581, so 604 characters
    // need at least three.
    EXPECT_GE(chunks.size(), 3);
    for (const QString& c : chunks) {
        EXPECT_LE(c.size(), 290);
        EXPECT_FALSE(c.startsWith(QLatin1Char(',')) || c.endsWith(QLatin1Char(',')));
    }
    EXPECT_EQ(chunks.join(QLatin1Char(',')), list);  // nothing lost
    EXPECT_EQ(SplitIdChunks(QStringLiteral("1,2")), QStringList{QStringLiteral("1,2")});
    EXPECT_TRUE(SplitIdChunks(QString()).isEmpty());
    // With no comma to cut at, the first piece has 291 characters, so the bound of 290 checked
    // above applies to lists that offer a comma in time.
    EXPECT_EQ(SplitIdChunks(QString(300, QLatin1Char('7'))).first().size(), 291);
}

TEST(SysParameterConversion, TextTakesTheDefaultsType)
{
    EXPECT_EQ(ConvertSysParameter(QStringLiteral("0"), true), QVariant(false));
    // Y does not fall back to the default of true: any text present decides for itself, and it is
    // the empty text below that takes the default.
    EXPECT_EQ(ConvertSysParameter(QStringLiteral("Y"), true), QVariant(false));
    EXPECT_EQ(ConvertSysParameter(QStringLiteral("1"), false), QVariant(true));
    EXPECT_EQ(ConvertSysParameter(QString(), true), QVariant(true));
    // An int default does not force an int: 2.5 keeps its fraction instead of being cut to 2.
    EXPECT_EQ(ConvertSysParameter(QStringLiteral("2.5"), 5), QVariant(2.5));
    EXPECT_EQ(ConvertSysParameter(QStringLiteral("7"), 5), QVariant(7));
    EXPECT_EQ(ConvertSysParameter(QStringLiteral("abc"), QStringLiteral("x")), QVariant(QStringLiteral("abc")));
    // The value is beyond the signed 32-bit maximum of 2147483647, so a conversion that went
    // through a plain int would lose it.
    EXPECT_EQ(ConvertSysParameter(QStringLiteral("12345678901"), qint64(0)), QVariant(qint64(12345678901)));
    // The third argument makes the default's type binding: 1.5 for a qint64 raises here, while the
    // next line, without it, gets 1.5 back.
    EXPECT_THROW(ConvertSysParameter(QStringLiteral("1.5"), qint64(0), true), KwError);
    EXPECT_EQ(ConvertSysParameter(QStringLiteral("1.5"), qint64(0)), QVariant(1.5));
}

TEST(CodeLists, MembershipIsByWholeElement)
{
    struct Case {
        const char* code;
        const char* list;
        bool in;
    };
    // A list with commas is compared element by element, so 1 is not in "11,12". A list without
    // commas also counts as a row of one-character codes: 1 and H are in "12H". A longer code must
    // then equal the whole list, which is why 12 is in "12" but not in "123". An empty code or an
    // empty list never matches here.
    const Case cases[] = {
        {"1", "11,12", false},        {"12", "11,12", true}, {"1", "12", true},  {"3", "12H", false}, {"H", "12H", true},
        {"12", "123", false},         {"12", "12", true},    {"", "1,2", false}, {"1", "", false},    {"T", "5,6,T,E", true},
        {"a", "5,6,T,E,F,a,z", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCodeInList(QString::fromLatin1(c.code), QString::fromLatin1(c.list)), c.in)
            << c.code << " in " << c.list;
    }
}

TEST(IdLists, OnlyIntegersReachTheStatement)
{
    // Blanks and empty elements are dropped, so the result can go between the brackets of an SQL
    // "in" as it is.
    EXPECT_EQ(ValidatedIdList(QStringLiteral("1, 2,,30")), QStringLiteral("1,2,30"));
    // One element that is not an integer raises for the whole list; nothing is silently skipped,
    // and the bracket never becomes part of a statement.
    EXPECT_THROW(ValidatedIdList(QStringLiteral("1) or (1=1")), KwError);
}

// Reference data of one combination, fund and security type as a desk would hold it.
class FakeRights : public TEntrustRightsSource {
public:
    // Holds 12 but not 1, so a check by substring would wrongly admit type 1. Empty means no
    // limit.
    QString operatorTypes = QStringLiteral("0,12");
    QString combiDirections = QStringLiteral("1,2,T");
    QString fundMarkets = QStringLiteral("1,2");
    QString investTypes = QStringLiteral("1,3");
    // Second half of what Direction answers. With "0" an ordinary direction skips the later checks
    // of CheckEntrustRightsEx; T is checked all the same.
    QString directionFlag = QStringLiteral("1");
    // The text switches the branch check on with "1"; the number is then the count of rights
    // found, so {"1", 0} refuses and {"1", 3} grants.
    std::pair<QString, int> branch{QStringLiteral("0"), 0};
    // Turns the investment type check on or off through ParameterOn.
    bool param40301 = true;
    // Last statement handed to BranchRight. It stays empty as long as that step is not reached,
    // which lets a test prove that the step was skipped.
    QString lastBranchSql;

    QString OperatorStockTypes() override { return operatorTypes; }
    std::pair<QString, QString> StockType(const QString&, const QString& t) override
    {
        // The names here are built from the key asked for, so a wrong key would show up in the
        // refusal text a test compares.
        return {QStringLiteral("类") + t, investTypes};
    }
    std::pair<QString, QString> Direction(const QString&, const QString& d) override
    {
        return {QStringLiteral("向") + d, directionFlag};
    }
    // The number 9 is not verified by Fund below, which ignores its argument and gives the same
    // fund for any number.
    std::pair<int, QString> Combi(int) override { return {9, combiDirections}; }
    std::pair<QString, QString> Fund(int) override { return {QStringLiteral("基金九"), fundMarkets}; }
    QString MarketName(const QString& m) override { return QStringLiteral("市场") + m; }
    // Puts the dictionary number into the text, so "2-40351:2" in a message proves both the
    // dictionary and the key that were looked up.
    QString DictionaryItem(int dict, const QString& k) override { return QStringLiteral("%1:%2").arg(dict).arg(k); }
    // Any other parameter number reads as off, so asking for the wrong one makes the investment
    // type case fail.
    bool ParameterOn(int no) override { return no == 40301 && param40301; }
    std::pair<QString, int> BranchRight(const QString& sql) override
    {
        lastBranchSql = sql;
        return branch;
    }
};

TEST(EntrustRights, EachRefusalInItsOrder)
{
    struct Case {
        const char* what;
        // Changes the default rights before the check runs; an empty lambda keeps them.
        std::function<void(FakeRights&)> setup;
        const char* market;
        const char* type;
        const char* direction;
        const char* businFlag;
        const char* investType;
        bool ok;
        const char* msg;
    };
    // A pass leaves the message at "未知错误", so callers must go by the returned bool and not by an
    // empty text. The cases with the flag off use market 3, which the fund lacks: direction 1
    // passes because the check is skipped, while T, and g for business 2, are still refused. U
    // passes even with the flag on, although both market 3 and investment type 2 would be refused
    // for direction 1.
    const Case cases[] = {
        {"passes", [](FakeRights&) {}, "1", "0", "1", "1", "1", true, "未知错误"},
        {"type 1 is not type 12", [](FakeRights&) {}, "1", "1", "1", "1", "1", false, "操作员没有以下证券类别权限: 1-类1"},
        {"no type limit", [](FakeRights& f) { f.operatorTypes.clear(); }, "1", "1", "1", "1", "1", true, "未知错误"},
        {"combination directions", [](FakeRights&) {}, "1", "0", "3", "1", "1", false, "该组合没有以下委托方向权限: 3-向3"},
        {"branch refuses",
         [](FakeRights& f) {
             f.branch = {QStringLiteral("1"), 0};
         },
         "1", "0", "1", "1", "1", false, "该组合对应的营业部上没有以下委托方向权限: 1-向1"},
        {"branch grants",
         [](FakeRights& f) {
             f.branch = {QStringLiteral("1"), 3};
         },
         "1", "0", "1", "1", "1", true, "未知错误"},
        {"investment type", [](FakeRights&) {}, "1", "0", "1", "1", "2", false,
         "证券类别(类0)没有以下投资类型权限: 2-40351:2"},
        {"investment check off", [](FakeRights& f) { f.param40301 = false; }, "1", "0", "1", "1", "2", true, "未知错误"},
        {"fund market", [](FakeRights&) {}, "3", "0", "1", "1", "1", false, "账户(基金九)没有以下交易市场权限: 3-市场3"},
        {"flag off skips further checks", [](FakeRights& f) { f.directionFlag = QStringLiteral("0"); }, "3", "0", "1", "1",
         "2", true, "未知错误"},
        {"direction T always checked", [](FakeRights& f) { f.directionFlag = QStringLiteral("0"); }, "3", "0", "T", "1", "1",
         false, "账户(基金九)没有以下交易市场权限: 3-市场3"},
        {"g checked for business 2",
         [](FakeRights& f) {
             f.directionFlag = QStringLiteral("0");
             f.combiDirections.clear();
         },
         "3", "0", "g", "2", "1", false, "账户(基金九)没有以下交易市场权限: 3-市场3"},
        {"U never checked", [](FakeRights& f) { f.combiDirections.clear(); }, "3", "0", "U", "1", "2", true, "未知错误"},
    };
    for (const Case& c : cases) {
        // A fresh source for each case keeps one setup from leaking into the next.
        FakeRights source;
        c.setup(source);
        QString msg;
        const bool ok = CheckEntrustRightsEx(source, 77, QString::fromUtf8(c.market), QString::fromUtf8(c.type),
                                             QStringLiteral("600000SS"), QString::fromUtf8(c.direction), QString(), msg,
                                             QString::fromUtf8(c.businFlag), QString::fromUtf8(c.investType));
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(msg, QString::fromUtf8(c.msg)) << c.what;
    }
}

// The combination's own check: the fund's markets for every direction, the combination's
// directions after them, and never the broker channel or the investment types.
TEST(EntrustRights, TheCombinationsOwnCheckInItsOrder)
{
    struct Case {
        const char* what;
        std::function<void(FakeRights&)> setup;
        const char* market;
        const char* type;
        const char* direction;
        bool ok;
        const char* msg;
    };
    // The flag set to "0" would let direction 1 pass in CheckEntrustRightsEx, but here market 3 is
    // refused regardless. Where market 3 and direction 3 are both missing, the message names the
    // market, which fixes the order of the two checks. The last case sets a branch that would
    // refuse and still passes.
    const Case cases[] = {
        {"passes", [](FakeRights&) {}, "1", "0", "1", true, "未知错误"},
        {"type 1 is not type 12", [](FakeRights&) {}, "1", "1", "1", false, "操作员没有以下证券类别权限: 1-类1"},
        {"fund market whatever the direction", [](FakeRights& f) { f.directionFlag = QStringLiteral("0"); }, "3", "0", "1",
         false, "账户(基金九)没有以下交易市场权限: 3-市场3"},
        {"the market before the directions", [](FakeRights&) {}, "3", "0", "3", false,
         "账户(基金九)没有以下交易市场权限: 3-市场3"},
        {"combination directions", [](FakeRights&) {}, "1", "0", "3", false, "该组合没有以下委托方向权限: 3-向3"},
        {"no branch step",
         [](FakeRights& f) {
             f.branch = {QStringLiteral("1"), 0};
         },
         "1", "0", "1", true, "未知错误"},
    };
    for (const Case& c : cases) {
        FakeRights source;
        c.setup(source);
        QString msg;
        const bool ok = CheckCombiEntrustRightsEx(source, 77, QString::fromUtf8(c.market), QString::fromUtf8(c.type),
                                                  QString::fromUtf8(c.direction), msg);
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(msg, QString::fromUtf8(c.msg)) << c.what;
        // An empty statement shows that BranchRight was never called, which a passing result alone
        // would not prove.
        EXPECT_TRUE(source.lastBranchSql.isEmpty()) << c.what;
    }
}

TEST(EntrustRights, FuturesMarketReadsTheFuturesBranch)
{
    FakeRights source;
    QString msg;
    // The verdict is ignored on purpose of the test's subject, the statement built for market 7;
    // the check must get as far as the branch step for it to be recorded.
    CheckEntrustRightsEx(source, 77, QStringLiteral("7"), QStringLiteral("0"), QString(), QStringLiteral("1"), QString(),
                         msg, QStringLiteral("1"), QString());
    EXPECT_EQ(source.lastBranchSql.count(QStringLiteral("l_securities_branch_qh")), 2);
    // The combination number has to close the statement, so the 77 passed in is what limits the
    // rows.
    EXPECT_TRUE(source.lastBranchSql.endsWith(QStringLiteral("a.l_combi_id=77")));
}

TEST(DateRange, HistoryAndCurrentDataAreNotMixed)
{
    QString msg;
    // The first argument is the current date. A range from the 5th to the 10th would need both
    // history and current data, so it is refused with a text.
    EXPECT_FALSE(CheckDateRange(20240110, 20240105, 20240110, msg));
    EXPECT_EQ(msg, QStringLiteral("不能同时查询当前数据和历史数据!"));
    EXPECT_TRUE(CheckDateRange(20240110, 20240105, 20240109, msg));
    // msg still held the refusal from the call before, so this also proves that each call clears
    // it.
    EXPECT_TRUE(msg.isEmpty());
    // A range starting on the current date gives false with an empty message. False therefore
    // means either current data or an error, and the caller must look at msg to tell them apart.
    EXPECT_FALSE(CheckDateRange(20240110, 20240110, 20240112, msg));
    EXPECT_TRUE(msg.isEmpty());
    // Both dates lie after the current one, yet the text is about their order: reversed dates are
    // reported before the current-data answer is given.
    EXPECT_FALSE(CheckDateRange(20240110, 20240112, 20240111, msg));
    EXPECT_EQ(msg, QStringLiteral("开始日期不能大于结束日期!"));
}

// Trade days of type "T1" in the week of Monday 2030-01-07, with Wednesday a holiday.
class TradeCalendar : public testing_support::JoinedBackOfficeTest {
protected:
    void SetUp() override
    {
        JoinedBackOfficeTest::SetUp();
        BindAs(2);
        // A fatal assertion inside BindAs only leaves that function, so without this test the
        // inserts would run on an unbound fixture.
        if (HasFatalFailure())
            return;
        // Friday, Monday, Tuesday, Thursday, Friday and the next Monday. The weekends get no row
        // at all.
        for (int d : {20300104, 20300107, 20300108, 20300110, 20300111, 20300114})
            bo_.exec(
                QStringLiteral("insert into TMarketTradeDay (vc_tradeday_type, l_date, c_trade_flag) values ('T1', %1, '1')")
                    .arg(d));
        // The holiday does have a row, with flag '0', so code that only looks for a row and
        // ignores the flag fails the tests below.
        bo_.exec(QStringLiteral(
            "insert into TMarketTradeDay (vc_tradeday_type, l_date, c_trade_flag) values ('T1', 20300109, '0')"));
    }
};

TEST_F(TradeCalendar, AddTradeDaysAcrossWeekendsAndHolidays)
{
    struct Case {
        int date, count, mode;
        const char* type;
        int expected;
    };
    // Mode 2 steps over stored trade days: three back from the 10th are the 8th, the 7th and the
    // 4th. Mode 1 shifts by calendar days and then moves on to a trade day in the direction of the
    // shift: the 13th less one is Saturday the 12th, which gives Friday the 11th. Mode 0 is the
    // plain calendar shift, since three trade days after the 8th would be the 14th, not the 11th.
    // The unknown mode 9 shifts the same way, across the end of the year.
    const Case cases[] = {
        {20300108, 0, 2, "T1", 20300108},  {20300108, 1, 2, "T1", 20300110},  // over the Wednesday holiday
        {20300111, 1, 2, "T1", 20300114},                                     // over the weekend
        {20300114, -1, 2, "T1", 20300111}, {20300110, -3, 2, "T1", 20300104},
        {20300111, 3, 2, "T1", 20300116},                                     // one stored day, then two calendar days
        {20300108, 1, 1, "T1", 20300110},                                     // nearest on or after the calendar shift
        {20300113, -1, 1, "T1", 20300111}, {20300120, 1, 1, "T1", 20300121},  // no stored day: the calendar shift
        {20300108, 3, 0, "T1", 20300111},  {20301231, 1, 9, "T1", 20310101},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddTradeDaysOfType(c.date, c.count, QString::fromLatin1(c.type), c.mode, ReadFirstColumn), c.expected)
            << c.date << " " << c.count << " mode " << c.mode;
    }
    EXPECT_TRUE(IsTradeDayOfType(20300110, QStringLiteral("T1"), ReadFirstColumn));
    EXPECT_FALSE(IsTradeDayOfType(20300109, QStringLiteral("T1"), ReadFirstColumn));
}

TEST_F(TradeCalendar, TradingStateByMarketAndTime)
{
    TMarketCalendar market;
    market.TradeDayType = QStringLiteral("T1");
    // Times are whole numbers in HHMMSS form, so 93000 is 9:30:00. The {0, 0} pairs fill the slots
    // a market does not use.
    market.Sessions = {{{93000, 113000}, {130000, 150000}, {0, 0}}};
    TMarketCalendar single = market;
    single.Sessions = {{{93000, 150000}, {0, 0}, {0, 0}}};
    TMarketCalendar abroad = market;  // one hour behind
    abroad.TimeZone = 7;
    TFundCalendar fund{20300110, 0, QStringLiteral("1")};
    TFundCalendar onHoliday{20300109, 0, QStringLiteral("1")};

    struct Case {
        const char* what;
        const TMarketCalendar* market;
        const TFundCalendar* fund;
        const char* now;
        int expected;
    };
    // 1 is trading, 2 is not open yet or between sessions, 3 is over or not a trade day. The
    // fund's date counts, not just the time of day: with the fund on the 10th, 8:00 on the 11th
    // gives 3 while 16:00 on the 9th gives 2. For the market at zone 7, ten o'clock on the zone 8
    // clock is 9:00, before its 9:30 opening.
    const Case cases[] = {
        {"morning session", &market, &fund, "2030-01-10T10:00:00", 1},
        {"lunch break", &market, &fund, "2030-01-10T12:00:00", 2},
        {"before the opening", &market, &fund, "2030-01-10T08:00:00", 2},
        {"after the close", &market, &fund, "2030-01-10T15:30:00", 3},
        {"evening before", &market, &fund, "2030-01-09T16:00:00", 2},
        {"morning after, before its opening", &market, &fund, "2030-01-11T08:00:00", 3},
        {"single session, after it", &single, &fund, "2030-01-10T16:00:00", 3},
        {"single session, before it", &single, &fund, "2030-01-10T09:00:00", 2},
        {"holiday", &market, &onHoliday, "2030-01-09T10:00:00", 3},
        {"market clock one hour behind", &abroad, &fund, "2030-01-10T10:00:00", 2},
    };
    for (const Case& c : cases) {
        const QDateTime now = QDateTime::fromString(QString::fromLatin1(c.now), Qt::ISODate);
        // Both time functions return the same fixed moment.
        const TTradeClock clock{8, [now] { return now; }, [now] { return now; }};
        EXPECT_EQ(GetMarketTradeState(*c.market, *c.fund, true, clock, ReadFirstColumn), c.expected) << c.what;
        // With the third argument false the calendar has no say: every case gives 1, even the
        // holiday.
        EXPECT_EQ(GetMarketTradeState(*c.market, *c.fund, false, clock, ReadFirstColumn), 1) << c.what;
    }
}

}  // namespace

namespace {

using BusinessDealConfig = TradeCalendar;

// BusinessDealConfig is another name for TradeCalendar, so this suite runs with the same binding
// and rows.
TEST_F(BusinessDealConfig, FoundByItsThreeKeys)
{
    const auto found = FindBusinessDealConfig(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Business, QStringLiteral("2"));
    EXPECT_EQ(found->Flag1, QStringLiteral("1"));
    EXPECT_EQ(found->Flag2, QStringLiteral("1"));
    const auto other = FindBusinessDealConfig(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"));
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->Flag1, QStringLiteral("0"));
    // Each of these three values occurs in its place in one of the lookups above, but not
    // together, so all three keys must match at once.
    EXPECT_FALSE(FindBusinessDealConfig(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1")).has_value());
    // The quotes are taken as part of the value, so the text matches nothing instead of turning
    // into a condition that is true for every row.
    EXPECT_FALSE(
        FindBusinessDealConfig(QStringLiteral("1' or '1'='1"), QStringLiteral("1"), QStringLiteral("1")).has_value());
    // served by the cache: the gate is not asked again
    bo_.office().journal().clear();
    // Repeats the first lookup, because only keys already read can come from the cache. The
    // journal was emptied just before, so an entry could only stem from this call.
    EXPECT_TRUE(FindBusinessDealConfig(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1")).has_value());
    EXPECT_TRUE(bo_.office().journal().entries().isEmpty());
}

}  // namespace

namespace {

// ----- bond analytics -----

TEST(BondAnalytics, PriceDeviationFromTheReference)
{
    // The difference is divided by the first price, not by the reference: 0.5 / 100 is 0.5
    // percent, while 0.5 / 99.5 would give 0.5025.
    EXPECT_NEAR(PriceDeviationPercent(100, 99.5), 0.5, 1e-12);
    EXPECT_NEAR(PriceDeviationPercent(99.6, 99.5), 0.100401606425697, 1e-12);
    // A price of zero or below gives 0, which also keeps the division away from a zero divisor.
    EXPECT_EQ(PriceDeviationPercent(0, 99.5), 0);
    EXPECT_EQ(PriceDeviationPercent(-1, 99.5), 0);
}

// Figures worked by hand from the cash flows: a bond started 2025-06-01, valued 73 days in
// (a fifth of a year), 1022 days (2.8 years) before its end.
TEST(BondAnalytics, DurationConvexityAndModifiedDurationByKind)
{
    // The dates come to 2025-08-13 and 2028-05-31. Counting 365 days to a year, 1022 days are
    // exactly 2.8 years, so the figures need no rounding of dates.
    const QDate start(2025, 6, 1), valuation = start.addDays(73), end = valuation.addDays(1022);
    const QString code = QStringLiteral("250003IB");
    struct Case {
        const char* name;
        const char* pay;
        double y, c, remain, term, interval, full;
        double duration, convexity, modified;  // a negative figure is not asked
    };
    // For the annual bond, 5, 5 and 105 fall due after 0.8, 1.8 and 2.8 years. Discounted at 4%
    // and weighted by their times they add up to about 275.69, and dividing by the full price of
    // 102 gives 2.7028. The semi-annual bond pays 1.3 each half-year, discounted at 1.5% per
    // half-year. The zero coupon bond's duration is its remaining 2.8 years, and its convexity is
    // 2.8 * 3.8 / 1.03².
    const Case cases[] = {
        {"annual coupons", "2", 0.04, 0.05, 2.8, 2.8, 1, 102, 2.702805404650849, -1, -1},
        {"semi-annual coupons", "2", 0.03, 0.026, 2.8, 10, 0.5, 100, 2.6898804013907744, 8.528336084361031,
         2.650128474276625},
        {"zero coupon past a year", "1", 0.03, 0.03, 2.8, 3, 3, 100, 2.8, 10.029220473183146, 2.7184466019417473},
    };
    for (const Case& c : cases) {
        const QString pay = QString::fromLatin1(c.pay);
        const double d = CalcBondDuration(pay, QStringLiteral("1"), code, valuation, end, start, c.y, c.c, c.remain,
                                          c.interval, 100, c.full);
        EXPECT_NEAR(d, c.duration, 1e-9) << c.name;
        if (c.convexity >= 0) {
            // Takes the term in the place where CalcBondDuration takes the remaining years. The
            // semi-annual case has 10 for one and 2.8 for the other, so swapping them there would
            // go in unnoticed by the compiler.
            EXPECT_NEAR(CalcBondConvexity(pay, QStringLiteral("1"), code, valuation, end, start, c.y, c.c, c.term,
                                          c.interval, 100, c.full, 0),
                        c.convexity, 1e-9)
                << c.name;
        }
        if (c.modified >= 0) {
            // Builds on the duration just computed: 2.68988 / (1 + 0.03 * 0.5) gives 2.65013 for
            // the semi-annual case, and 2.8 / 1.03 gives 2.71845 for the zero coupon one.
            EXPECT_NEAR(CalcModifiedDuration(pay, valuation, end, c.term, c.interval, c.y, d), c.modified, 1e-9) << c.name;
        }
    }
    // A bill of 200 days: the term itself, and the one-period figures.
    const QDate due = valuation.addDays(200);
    // The decimal point matters: 200 / 365 in whole numbers would be 0.
    const double T = 200 / 365.0;
    EXPECT_NEAR(
        CalcBondDuration(QStringLiteral("3"), QStringLiteral("1"), code, valuation, due, start, 0.03, 0, T, 0, 100, 99), T,
        1e-12);
    // Simple interest over a single period: 2T² / (1 + 0.03T)² with T about 0.5479 gives 0.5812.
    // The modified duration below is T / (1 + 0.03T), or 0.5391.
    EXPECT_NEAR(
        CalcBondConvexity(QStringLiteral("3"), QStringLiteral("1"), code, valuation, due, start, 0.03, 0, T, 0, 100, 99, 0),
        0.5812221649072588, 1e-12);
    EXPECT_NEAR(CalcModifiedDuration(QStringLiteral("3"), valuation, due, T, 0, 0.03, T), 0.5390835579514824, 1e-12);
    // Without an interval or a term nothing is computed; a zero price gives 0.
    EXPECT_EQ(CalcBondConvexity(QStringLiteral("2"), QStringLiteral("1"), code, valuation, end, start, 0.03, 0.026, 0, 0,
                                100, 100, 0),
              0);
    EXPECT_EQ(CalcModifiedDuration(QStringLiteral("2"), valuation, end, 0, 0, 0.03, 2), 0);
    // The full price is what the weighted cash flows are divided by, so 0 has to be caught before
    // the division.
    EXPECT_EQ(CalcBondDuration(QStringLiteral("2"), QStringLiteral("1"), code, valuation, end, start, 0.03, 0.026, 2.8, 0.5,
                               100, 0),
              0);
}

// Adds two rate resets for one bond to the bound fixture: 2% from the start of 2025 and 3% from
// August 2026. The first lies before the bond's start, so every coupon has a rate in force.
class FloatingBond : public testing_support::JoinedBackOfficeTest {
protected:
    void SetUp() override
    {
        JoinedBackOfficeTest::SetUp();
        BindAs(2);
        if (HasFatalFailure())
            return;
        bo_.exec(QStringLiteral("insert into tbondrate (vc_inter_code, l_rate_begin_date, en_year_rate) values "
                                "('FLT01IB', 20250101, 0.02), ('FLT01IB', 20260801, 0.03)"));
    }
};

// Interest type "2": each coupon at its reset's rate, the third one (2026-08-13) at the second
// reset; a fixed bond of the same dates keeps its own rate.
TEST_F(FloatingBond, EachCouponTakesTheRateOfItsDate)
{
    const QDate start(2025, 6, 1), valuation = start.addDays(73), end = valuation.addDays(1022);
    // At 2% and 3% a year the first two coupons are 1.0 and the other four 1.5, against 1.3 each
    // for the fixed bond below. The heavier late coupons raise the duration from 2.6899 to 2.7020.
    EXPECT_NEAR(CalcBondDuration(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("FLT01IB"), valuation, end, start,
                                 0.03, 0.026, 2.8, 0.5, 100, 100),
                2.7020058326109826, 1e-9);
    EXPECT_NEAR(CalcBondDuration(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("FLT01IB"), valuation, end, start,
                                 0.03, 0.026, 2.8, 0.5, 100, 100),
                2.6898804013907744, 1e-9);
    // A rate the table does not know keeps the coupon.
    EXPECT_NEAR(CalcBondDuration(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("NONE01IB"), valuation, end, start,
                                 0.03, 0.026, 2.8, 0.5, 100, 100),
                2.6898804013907744, 1e-9);
}

}  // namespace
