// The conditional-order executor on the demo desk: zhangwei's orders of 600000 (fund 1, unit
// 11) run through passes on a fixed day and clock, with the latest prices a test sets.

#include "backoffice/services/orders/adventexecutor.h"
#include "backoffice/core/backoffice.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/adventinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "testing/backoffice_fixture.h"
#include "testing/pushcallback.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

#include <atomic>
#include <map>
#include <utility>
#include <vector>

namespace {

// Drives the executor through hand-made passes and commands and reads the results back from the
// order and entrust tables. The fixture replaces clock, quotes and random seed, so a pass depends
// on the rows and prices a test has put in. A typical test sets a price, inserts an order, calls
// pass with a date and time, and compares Row and Entrusts with the expected text. Command tests
// send a packed message instead and also look at the journal or the notices. Orders left live are
// picked up by later passes, so tables of cases retire each order or let it finish.
constexpr int kDate = 20261221;

// hhmmss of 10:00:00 plus seconds.
int At(int seconds)
{
    // 36000 is 10:00:00 in seconds. At(90) works on 36090: hour 10 gives 100000, minute 601 % 60 =
    // 1 gives 100 and 30 seconds remain, so the result is 100130.
    const int t = 36000 + seconds;
    return t / 3600 * 10000 + t / 60 % 60 * 100 + t % 60;
}

// The common desk for these tests. Its callbacks capture the fixture itself, so the members at the
// end must stay alive as long as the office may call them.
class AdventExecution : public testing_support::JoinedBackOfficeTest {
protected:
    void SetUp() override
    {
        // The base sets up the office that the lines below reach through bo_, so it has to run
        // first.
        JoinedBackOfficeTest::SetUp();
        // The demo orders run on today's date; these tests keep their own day.
        bo_.exec(QStringLiteral("delete from tadvententrust"));
        // A fixed seed keeps random strategies repeatable from run to run.
        Executor().seed(7);
        // A pass is handed its date and time, but a command is not; what a command compares with
        // an order's window comes from this clock. Changing clock_ takes effect at the next call,
        // since the lambda reads the member each time.
        Executor().setClock([this] { return std::pair{kDate, clock_}; });
        // Quotes are looked up by "market|code", the key that Quote writes. A security without an
        // entry yields no quote, which is different from a quote with price 0.
        Executor().setQuoteSource([this](const QString& market, const QString& code) -> std::optional<AdventQuote> {
            const auto it = quotes_.find(market + QLatin1Char('|') + code);
            if (it == quotes_.end())
                return std::nullopt;
            return it->second;
        });
        // Counts the notices published for operator 2, the owner of the orders Insert makes by
        // default.
        notices_ = bo_.office().listen(QStringLiteral("1019"), orders::advent::OwnerFilter(2),
                                       [this](const QByteArray&, qint64) { ++noticeCount_; });
    }
    void TearDown() override
    {
        // The listener goes before the base tears down, because its callback still points to this
        // fixture's counter.
        bo_.office().unlisten(notices_);
        JoinedBackOfficeTest::TearDown();
    }

    AdventExecutor& Executor() { return bo_.office().advent(); }
    // Sets last price and previous close only; the bid and ask levels keep their defaults, so
    // strategies that price from the book need a full AdventQuote. The close matters for triggers
    // given in percent.
    void Quote(double last, double prevClose = 7.85)
    {
        AdventQuote q;
        q.last = last;
        q.prevClose = prevClose;
        quotes_[QStringLiteral("1|600000")] = q;
    }
    // Zhangwei's free buy of 2,000, 1,000 at 7.45 at a time, when the last price is at or below 7.50,
    // today from 09:30 to 15:00, changed by overrides (column, value).
    void Insert(qint64 no, const std::map<QString, QVariant>& overrides = {})
    {
        // These defaults are valid (status "1"), not triggered, and inside their window at 10:00.
        // With a price of 7.50 or less a pass places 1000 at 7.45, and another 1000 thirty seconds
        // later.
        std::map<QString, QVariant> v{{u"l_advent_no"_qs, no},
                                      {u"l_advent_modify"_qs, 0},
                                      {u"l_begin_date"_qs, kDate},
                                      {u"l_end_date"_qs, kDate},
                                      {u"l_begin_time"_qs, 93000},
                                      {u"l_end_time"_qs, 150000},
                                      {u"l_fund_id"_qs, 1},
                                      {u"l_asset_id"_qs, 11},
                                      {u"l_operator_no"_qs, 2},
                                      {u"vc_stockholder_id"_qs, u"B880100001"_qs},
                                      {u"vc_trade_seat"_qs, u"23560"_qs},
                                      {u"c_market_no"_qs, u"1"_qs},
                                      {u"vc_report_code"_qs, u"600000"_qs},
                                      {u"c_advent_type"_qs, u"0"_qs},
                                      {u"c_entrust_direction"_qs, u"1"_qs},
                                      {u"l_advent_amount"_qs, 2000},
                                      {u"c_trigger_mode"_qs, u"5"_qs},
                                      {u"c_price_control"_qs, u"1"_qs},
                                      {u"c_trigger_status"_qs, u"0"_qs},
                                      {u"en_trigger_price"_qs, 7.50},
                                      {u"c_price_mode"_qs, u"0"_qs},
                                      {u"en_price_per_time"_qs, 7.45},
                                      {u"c_amount_mode"_qs, u"0"_qs},
                                      {u"l_amount_per_time"_qs, 1000},
                                      {u"c_time_interval_mode"_qs, u"1"_qs},
                                      {u"vc_time_interval"_qs, u"30"_qs},
                                      {u"c_withdrawn_mode"_qs, u"1"_qs},
                                      {u"l_withdrawn_time"_qs, 10},
                                      {u"c_status"_qs, u"1"_qs},
                                      {u"l_company_no"_qs, 1}};
        // An override may also name a column that has no default, such as en_low_price; it then
        // simply joins the insert.
        for (const auto& [k, value] : overrides)
            v[k] = value;
        QStringList names, marks;
        QVariantList values;
        // Names, marks and values are gathered in one walk over the map, so each value stands at
        // the position of its column.
        for (const auto& [k, value] : v) {
            names << k;
            marks << QStringLiteral("?");
            values << value;
        }
        Database& db = bo_.office().database();
        auto guard = db.lock();
        db.prepare(QStringLiteral("insert into tadvententrust (") + names.join(u',') + QStringLiteral(") values (") +
                   marks.join(u',') + QStringLiteral(")"))
            .bindAll(values)
            .execute();
    }
    QVariant Scalar(const QString& sql) { return bo_.office().database().scalar(sql); }
    QString Row(qint64 no, const char* columns)
    {
        // Reads the version with the highest l_advent_modify, so after a modify the older rows are
        // not seen. The columns may be any SQL expression, which lets a test compare several
        // counters as one text.
        return Scalar(QStringLiteral("select %1 from tadvententrust where l_advent_no = %2 order by l_advent_modify "
                                     "desc limit 1")
                          .arg(QLatin1String(columns))
                          .arg(no))
            .toString();
    }
    // The order's entrusts as "price x amount", in the order they were placed.
    QStringList Entrusts(qint64 no)
    {
        QStringList out;
        Database& db = bo_.office().database();
        auto guard = db.lock();
        // Sorted by serial number because several entrusts can share the same second; the order of
        // the list is part of what the tests compare.
        Statement s = db.prepare(QStringLiteral("select en_entrust_price, l_entrust_amount from tentrusts where "
                                                "l_advent_no = ?1 order by l_entrust_serial_no"));
        s.bind(1, no);
        while (s.step())
            out << QString::number(s.real(0), 'f', 2) + QLatin1Char('x') + QString::number(s.integer(1));
        return out;
    }
    bool Send(const QString& code, const QString& content, qint64 publisher)
    {
        // The packed bytes are kept in a local variable because the executor gets only a view of
        // them. The result tells whether the command was acted on.
        const QByteArray body = Command(code, content);
        return Executor().command(std::string_view(body.constData(), size_t(body.size())), publisher);
    }
    static QByteArray Command(const QString& code, const QString& content)
    {
        // The command code travels in the title and the order it concerns in the content, under
        // message type 1019.
        pushes::TOperatorInsMsgDATA msg;
        msg.TarnclientShow_Msg_Type = u"1019"_qs;
        msg.TarnclientShow_Msg_Tittle = code;
        msg.TarnclientShow_Msg_Content = content;
        TBiz2Packer packer;
        PackObject(&msg, &packer);
        packer.EndPack();
        return QByteArray(static_cast<const char*>(packer.GetBuffer()), packer.GetLength());
    }

    std::map<QString, AdventQuote> quotes_;
    int clock_ = 100000;
    int notices_ = 0;
    // Atomic because the notices are counted in a callback, which need not run on the test's own
    // thread.
    std::atomic<int> noticeCount_{0};
};

// Window, trigger mode and price control on one pass at 10:00 (a trigger fires the first entrust).
TEST_F(AdventExecution, APassMovesOrdersThroughTheirWindowAndFiresTriggers)
{
    struct Case {
        const char* name;
        std::map<QString, QVariant> order;
        double last;
        const char* status;  // after the pass: status, trigger status, entrusts
        const char* triggered;
        int entrusts;
    };
    // Both trigger directions include the price itself: 7.50 fires in mode 5 and in mode 6. With
    // price control 2 the trigger is a percentage of the close: 7.85 x 1.02 = 8.007, so 8.01 fires
    // and 8.00 does not; 7.85 x 0.95 = 7.4575, so 7.45 fires. The hours apply to each day by
    // itself: an order running until tomorrow with end time 95959 goes back to waiting at 10:00:00
    // today.
    const Case cases[] = {
        {"before its window nothing fires", {{u"l_begin_time"_qs, 103000}}, 7.40, "1", "0", 0},
        {"inside, at or below the trigger", {}, 7.50, "2", "1", 1},
        {"inside, above the trigger", {}, 7.51, "2", "0", 0},
        {"at or above fires on a rise", {{u"c_trigger_mode"_qs, u"6"_qs}}, 7.50, "2", "1", 1},
        {"at or above waits below", {{u"c_trigger_mode"_qs, u"6"_qs}}, 7.49, "2", "0", 0},
        {"a rise of 2 % over the close 7.85 is 8.007",
         {{u"c_trigger_mode"_qs, u"6"_qs}, {u"c_price_control"_qs, u"2"_qs}, {u"en_trigger_price"_qs, 2}},
         8.01,
         "2",
         "1",
         1},
        {"short of the rise",
         {{u"c_trigger_mode"_qs, u"6"_qs}, {u"c_price_control"_qs, u"2"_qs}, {u"en_trigger_price"_qs, 2}},
         8.00,
         "2",
         "0",
         0},
        {"a fall of 5 % under the close is 7.4575",
         {{u"c_price_control"_qs, u"2"_qs}, {u"en_trigger_price"_qs, -5}},
         7.45,
         "2",
         "1",
         1},
        {"a running one outside its hours waits again",
         {{u"c_status"_qs, u"2"_qs}, {u"l_end_date"_qs, kDate + 1}, {u"l_end_time"_qs, 95959}},
         7.40,
         "1",
         "0",
         0},
        {"after its last day it is finished with nothing placed",
         {{u"l_begin_date"_qs, kDate - 1}, {u"l_end_date"_qs, kDate - 1}},
         7.40,
         "4",
         "0",
         0},
        {"a suspended one never fires", {{u"c_status"_qs, u"3"_qs}}, 7.00, "3", "0", 0},
        {"a trigger price of 0 waits for the hand", {{u"en_trigger_price"_qs, 0}}, 7.00, "2", "0", 0},
    };
    qint64 no = 500;
    for (const Case& c : cases) {
        // Names the failing row of the table, as the checks below are the same lines for all
        // cases.
        SCOPED_TRACE(c.name);
        Quote(c.last);
        Insert(++no, c.order);
        Executor().pass(kDate, 100000);
        EXPECT_EQ(Row(no, "c_status"), QString::fromLatin1(c.status));
        EXPECT_EQ(Row(no, "c_trigger_status"), QString::fromLatin1(c.triggered));
        EXPECT_EQ(Entrusts(no).size(), c.entrusts);
        // On the first trigger both times are the same; the last one is compared here to show that
        // it is set from the start too.
        if (*c.triggered == '1') {
            EXPECT_EQ(Row(no, "l_trigger_time"), u"100000"_qs);
            EXPECT_EQ(Row(no, "l_last_trigger_time"), u"100000"_qs);
        }
        // Each case stands alone: the next pass must not see this one.
        bo_.exec(QStringLiteral("update tadvententrust set c_status = '5' where l_advent_no = %1").arg(no));
    }
}

// Without a feed the security's last price decides.
TEST_F(AdventExecution, WithoutAFeedTheSecurityMasterPriceTriggers)
{
    // An empty function takes the feed away altogether, so the price comes from tstockinfo.
    Executor().setQuoteSource({});
    Insert(600, {{u"en_trigger_price"_qs, 7.80}});
    Executor().pass(kDate, 100000);
    EXPECT_EQ(Row(600, "c_trigger_status"), u"0"_qs) << "7.85 is above 7.80";
    // The price is lowered between two passes. The second pass has to see it, which shows that the
    // executor reads the table again and does not hold on to the first value.
    bo_.exec(QStringLiteral("update tstockinfo set en_last_price = 7.79 where vc_inter_code = '600000SS'"));
    Executor().pass(kDate, 100001);
    EXPECT_EQ(Row(600, "c_trigger_status"), u"1"_qs);
    EXPECT_EQ(Entrusts(600), QStringList{u"7.45x1000"_qs});
}

// Price mode x amount mode: the entrusts placed pass by pass, 30 s apart, until the amount is
// used up, the last one the remainder; then the order is finished.
TEST_F(AdventExecution, StrategiesPlaceTheirSequenceUntilTheAmountIsUsedUp)
{
    struct Case {
        const char* name;
        std::map<QString, QVariant> order;
        AdventQuote book;
        QStringList placed;
    };
    // The latest price is exactly at the default trigger of 7.50, so each case fires on its first
    // pass. Levels and volumes all differ, so a strategy that took the wrong level would show in
    // the result.
    AdventQuote book;
    book.last = 7.50;
    book.prevClose = 7.85;
    const double bids[] = {7.49, 7.48, 7.47}, asks[] = {7.51, 7.52, 7.53}, bidVolumes[] = {200, 300, 100},
                 askVolumes[] = {300, 400, 500};
    // Index 0 is level 1: bid[0] is 7.49 and ask[0] is 7.51.
    for (int k = 0; k < 3; ++k) {
        book.bid[k] = bids[k];
        book.ask[k] = asks[k];
        book.bidVolume[k] = bidVolumes[k];
        book.askVolume[k] = askVolumes[k];
    }
    // Rising: amounts 500, 900, then 1300 cut to the maximum 1000, leaving 100 of 2500. Falling:
    // the third price 7.38 is lifted to the low 7.40, and the 350 left become 300, so 50 of 2050
    // are never placed. Ask 1 plus the step is 7.51 + 0.01 = 7.52 with 300 + 400 = 700, then the
    // remaining 300. Bid 2 less the step is 7.48 - 0.02 = 7.46 with 200 + 300 + 100 = 600, then
    // 400. The last case asks for 7.50 + 2 = 9.50 and gets the limit.
    const Case cases[] = {
        {"fixed price and amount",
         {{u"l_advent_amount"_qs, 2500}},
         book,
         {u"7.45x1000"_qs, u"7.45x1000"_qs, u"7.45x500"_qs}},
        {"rising price, rising amount",
         {{u"l_advent_amount"_qs, 2500},
          {u"c_price_mode"_qs, u"1"_qs},
          {u"en_low_price"_qs, 7.40},
          {u"en_high_price"_qs, 7.50},
          {u"en_price_step"_qs, 0.05},
          {u"c_amount_mode"_qs, u"1"_qs},
          {u"l_min_amount"_qs, 500},
          {u"l_max_amount"_qs, 1000},
          {u"l_amount_step"_qs, 400}},
         book,
         {u"7.40x500"_qs, u"7.45x900"_qs, u"7.50x1000"_qs, u"7.50x100"_qs}},
        {"falling price, falling amount, the remainder cut to the lot",
         {{u"l_advent_amount"_qs, 2050},
          {u"c_price_mode"_qs, u"2"_qs},
          {u"en_low_price"_qs, 7.40},
          {u"en_high_price"_qs, 7.50},
          {u"en_price_step"_qs, 0.06},
          {u"c_amount_mode"_qs, u"2"_qs},
          {u"l_min_amount"_qs, 400},
          {u"l_max_amount"_qs, 1000},
          {u"l_amount_step"_qs, 300}},
         book,
         {u"7.50x1000"_qs, u"7.44x700"_qs, u"7.40x300"_qs}},
        {"a buy on ask 1 plus the step, ask 1+2 volume",
         {{u"l_advent_amount"_qs, 1000},
          {u"c_price_mode"_qs, u"A"_qs},
          {u"en_price_step"_qs, 0.01},
          {u"c_amount_mode"_qs, u"D"_qs}},
         book,
         {u"7.52x700"_qs, u"7.52x300"_qs}},
        {"a sell on bid 2 less the step, bid 1+2+3 volume",
         {{u"c_entrust_direction"_qs, u"2"_qs},
          {u"l_advent_amount"_qs, 1000},
          {u"c_price_mode"_qs, u"b"_qs},
          {u"en_price_step"_qs, 0.02},
          {u"c_amount_mode"_qs, u"e"_qs}},
         book,
         {u"7.46x600"_qs, u"7.46x400"_qs}},
        {"the latest price, clamped to the up limit 8.64",
         {{u"l_advent_amount"_qs, 1000}, {u"c_price_mode"_qs, u"N"_qs}, {u"en_price_step"_qs, 2}},
         book,
         {u"8.64x1000"_qs}},
    };
    // The cases take 701, 702 and so on in table order. The check of the entrust times after the
    // loop names 702, so the rising case must stay second.
    qint64 no = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quotes_[QStringLiteral("1|600000")] = c.book;
        Insert(++no, c.order);
        // Triggered once (7.50 is at the trigger), then a pass every 10 s: one entrust each 30 s.
        for (int t = 0; t <= 300; t += 10)
            Executor().pass(kDate, At(t));
        // The longest sequence has four entrusts and ends 90 seconds in; the passes go on to 300
        // seconds, so one entrust too many would be caught here.
        EXPECT_EQ(Entrusts(no), c.placed);
        // The order also counts as finished when a rest smaller than a lot is left, as in the case
        // of 2050.
        EXPECT_EQ(Row(no, "c_status"), u"4"_qs);
        EXPECT_EQ(Row(no, "c_entrust_flag"), u"4"_qs);
        EXPECT_EQ(Row(no, "l_entrust_acount"), QString::number(c.placed.size()));
        int placed = 0;
        for (const QString& e : c.placed)
            placed += e.section(u'x', 1).toInt();
        // Compared with the sum of what was placed, not with the ordered amount: these are 2000
        // and 2050 in the falling case.
        EXPECT_EQ(Row(no, "l_entrust_amount"), QString::number(placed));
        // The entrusts are the order's, as the desk's own free ones.
        EXPECT_EQ(Scalar(QStringLiteral("select group_concat(distinct l_advent_modify || c_launch_flag || l_basecombi_id) "
                                        "from tentrusts where l_advent_no = %1")
                             .arg(no))
                      .toString(),
                  u"01111"_qs);
    }
    // 30 s apart: the passes at 10:00:00, 10:00:30, 10:01:00 ...
    EXPECT_EQ(
        Scalar(QStringLiteral("select group_concat(l_entrust_time) from tentrusts where l_advent_no = 702")).toString(),
        u"100000,100030,100100,100130"_qs);
}

// Random prices, amounts and intervals stay within their bounds and repeat with their seed.
TEST_F(AdventExecution, RandomStrategiesRepeatWithTheirSeed)
{
    // Amounts are drawn between 250 and 1000 but go out in lots of 100, so 300 is the smallest
    // regular one. The interval "30,10" gives its two bounds larger first.
    const std::map<QString, QVariant> order{
        {u"l_advent_amount"_qs, 5000}, {u"c_price_mode"_qs, u"3"_qs},         {u"en_low_price"_qs, 7.40},
        {u"en_high_price"_qs, 7.50},   {u"c_amount_mode"_qs, u"3"_qs},        {u"l_min_amount"_qs, 250},
        {u"l_max_amount"_qs, 1000},    {u"c_time_interval_mode"_qs, u"2"_qs}, {u"vc_time_interval"_qs, u"30,10"_qs}};
    Quote(7.45);
    const auto run = [&](qint64 no) {
        // Seeding again puts the generator back to the same point, without which the second order
        // would continue the first one's sequence.
        Executor().seed(42);
        Insert(no, order);
        // One pass per second, because an interval may be any length between its bounds. At 300 or
        // more each, 5000 takes at most 17 entrusts and so 16 gaps of 30 seconds, 480 in all; 1800
        // seconds leave ample room.
        for (int t = 0; t <= 1800; ++t)
            Executor().pass(kDate, At(t));
        // The order is retired so that it cannot draw random numbers during the next run and upset
        // the comparison.
        bo_.exec(QStringLiteral("update tadvententrust set c_status = '5' where l_advent_no = %1").arg(no));
        return Entrusts(no);
    };
    const QStringList first = run(801);
    EXPECT_EQ(run(802), first);
    // At most 1000 at a time, 5000 needs five entrusts or more. As an assertion it also stops the
    // test before last() is used on an empty list.
    ASSERT_GE(first.size(), 5);
    int total = 0;
    for (const QString& e : first) {
        const double price = e.section(u'x', 0, 0).toDouble();
        const int amount = e.section(u'x', 1).toInt();
        EXPECT_TRUE(price >= 7.40 && price <= 7.50) << e.toStdString();
        // Even the remainder is a whole number of lots, since 5000 less multiples of 100 is again
        // a multiple of 100.
        EXPECT_EQ(amount % 100, 0) << e.toStdString();
        // The last one is what was left.
        EXPECT_TRUE(amount <= 1000 && (amount >= 300 || &e == &first.last())) << e.toStdString();
        total += amount;
    }
    EXPECT_EQ(total, 5000);
    Database& db = bo_.office().database();
    auto guard = db.lock();
    Statement s = db.prepare(QStringLiteral("select l_entrust_time from tentrusts where l_advent_no = 801 order by 1"));
    std::vector<int> seconds;
    while (s.step()) {
        const int t = int(s.integer(0));
        // Clock readings cannot be subtracted directly: from 100050 to 100100 is 10 seconds, not
        // 50. 100130 becomes 36000 + 60 + 30 = 36090.
        seconds.push_back(t / 10000 * 3600 + t / 100 % 100 * 60 + t % 100);
    }
    for (size_t i = 1; i < seconds.size(); ++i)
        EXPECT_TRUE(seconds[i] - seconds[i - 1] >= 10 && seconds[i] - seconds[i - 1] <= 30) << i;
}

// Withdraw mode 2 takes back what stays open past its interval; the amount goes out again.
// A deal counts in the dealt money; the matcher's fills show in the counters after the pass.
TEST_F(AdventExecution, CountersFollowWithdrawalsAndDeals)
{
    Quote(7.40);
    // One entrust uses up the whole amount. With an interval of 5 and a withdrawal time of 10
    // seconds, the pass at 10:00:05 is free to place but has nothing left, which keeps the two
    // limits apart.
    Insert(900, {{u"l_advent_amount"_qs, 1000},
                 {u"c_withdrawn_mode"_qs, u"2"_qs},
                 {u"l_withdrawn_time"_qs, 10},
                 {u"vc_time_interval"_qs, u"5"_qs}});
    Executor().pass(kDate, 100000);
    Executor().pass(kDate, 100005);
    EXPECT_EQ(Entrusts(900).size(), 1) << "nothing left to place while it is open";
    // Ten seconds after the entrust, a single pass withdraws the 1000 and places them again; no
    // further pass is needed in between.
    Executor().pass(kDate, 100010);
    EXPECT_EQ(Row(900, "l_withdrawn_acount || '/' || l_withdrawn_amount"), u"1/1000"_qs);
    EXPECT_EQ(Entrusts(900), (QStringList{u"7.45x1000"_qs, u"7.45x1000"_qs}));
    // The entrust counters are gross and are not lowered by a withdrawal: two entrusts of 1000 at
    // 7.45 make 2 x 7450 = 14900.
    EXPECT_EQ(Row(900, "l_entrust_acount || '/' || l_entrust_amount || '/' || en_entrust_balance"), u"2/2000/14900"_qs);

    // Until now entrusts stayed open, which the withdrawal above depended on. From here on they
    // fill at once. Order 900 is still live in the passes below, so the checks read 901 only.
    bo_.exec(QStringLiteral("insert or replace into bo_matcher (l_id, vc_mode) values (1, 'immediate')"));
    Insert(901, {{u"l_advent_amount"_qs, 2000}});
    Executor().pass(kDate, 100020);
    // Filled at the master's last price 7.85 at once.
    EXPECT_EQ(Row(901, "en_occur_balance"), u"7850"_qs);
    Executor().pass(kDate, 100050);
    // The dealt money follows the fill price 7.85 and not the 7.45 of the entrust: 1000 shares
    // give 7850 and both entrusts 15700. The second one uses up the 2000, so the order is
    // finished.
    EXPECT_EQ(Row(901, "c_status || c_entrust_flag || ' ' || en_occur_balance"), u"44 15700"_qs);
}

// A row the order book refuses is journalled and suspends the order.
TEST_F(AdventExecution, ARefusedEntrustSuspendsTheOrder)
{
    Quote(7.40);
    // Amount and amount per time are equal, so the whole order goes out as one entrust and its
    // refusal leaves nothing placed.
    Insert(950, {{u"l_advent_amount"_qs, 100000000}, {u"l_amount_per_time"_qs, 100000000}});
    Executor().pass(kDate, 100000);
    EXPECT_EQ(Row(950, "c_status"), u"3"_qs);
    EXPECT_TRUE(Entrusts(950).isEmpty());
    bool journalled = false;
    // All entries are searched, since the place of this one in the journal is not fixed. The
    // outcome must carry more than a bare marker, so that the reason can be read there.
    for (const JournalEntry& e : bo_.office().journal().entries())
        journalled |= e.service == u"advent" && e.request.startsWith(u"entrust") && e.outcome.size() > 9;
    EXPECT_TRUE(journalled);
}

// Code x status: the new status, or the command ignored; quoted and bare codes alike.
TEST_F(AdventExecution, CommandsFollowTheStatusRules)
{
    struct Case {
        const char* name;
        const char* code;
        std::map<QString, QVariant> order;
        const char* status;  // after: status and trigger status; "" ignored
        const char* triggered;
        bool quoted;
    };
    // Code 3 suspends from status 1 or 2. Code 4 resumes only from 3, to 2 inside the window and
    // to 1 outside it. Codes 5 and 6 both end in 5, but a finished order can no longer be
    // abandoned. Code 0, the trigger by hand, needs a running order with trigger price 0 that has
    // not fired yet; each of its ignored rows breaks one of these conditions.
    const Case cases[] = {
        {"suspend a valid one", "3", {}, "3", "0", true},
        {"suspend a running one", "3", {{u"c_status"_qs, u"2"_qs}}, "3", "0", false},
        {"suspend a suspended one", "3", {{u"c_status"_qs, u"3"_qs}}, "", "", false},
        {"resume inside its window runs", "4", {{u"c_status"_qs, u"3"_qs}}, "2", "0", false},
        {"resume outside its window waits", "4", {{u"c_status"_qs, u"3"_qs}, {u"l_begin_time"_qs, 110000}}, "1", "0", false},
        {"resume a running one", "4", {{u"c_status"_qs, u"2"_qs}}, "", "", false},
        {"abandon a suspended one", "5", {{u"c_status"_qs, u"3"_qs}}, "5", "0", true},
        {"abandon a finished one", "5", {{u"c_status"_qs, u"4"_qs}}, "", "", false},
        {"withdraw a running one", "6", {{u"c_status"_qs, u"2"_qs}}, "5", "0", false},
        {"trigger a running one of price 0 by hand",
         "0",
         {{u"c_status"_qs, u"2"_qs}, {u"en_trigger_price"_qs, 0}},
         "2",
         "1",
         false},
        {"no hand trigger with a trigger price", "0", {{u"c_status"_qs, u"2"_qs}}, "", "", false},
        {"no hand trigger of a valid one", "0", {{u"en_trigger_price"_qs, 0}}, "", "", false},
        {"no hand trigger of a triggered one",
         "0",
         {{u"c_status"_qs, u"2"_qs}, {u"en_trigger_price"_qs, 0}, {u"c_trigger_status"_qs, u"1"_qs}},
         "",
         "",
         false},
        {"an unknown code", "9", {}, "", "", false},
    };
    // Inside the default window from 93000 to 150000 and before the 110000 of the order that has
    // to go on waiting.
    clock_ = 100000;
    qint64 no = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Insert(++no, c.order);
        // Taken before the command so that an ignored one can be shown to have left both fields
        // untouched.
        const QString before = Row(no, "c_status") + Row(no, "c_trigger_status");
        const int notices = noticeCount_;
        // The five parts include order number, version, security code and, at the end, the
        // operator. The quotes around the code must make no difference.
        const QString content = QStringLiteral("%1|0|1|%2|2").arg(no).arg(c.quoted ? u"'600000'"_qs : u"600000"_qs);
        const bool acted = Send(QString::fromLatin1(c.code), content, 2);
        const bool ignored = *c.status == 0;
        EXPECT_EQ(acted, !ignored) << bo_.office().journal().entries().back().outcome.toStdString();
        EXPECT_EQ(Row(no, "c_status") + Row(no, "c_trigger_status"),
                  ignored ? before : QString::fromLatin1(c.status) + QString::fromLatin1(c.triggered));
        // A command that acts tells the owner exactly once and an ignored one not at all. The
        // count is read right after Send, so the notice has to be out before the command returns.
        EXPECT_EQ(noticeCount_ - notices, ignored ? 0 : 1);
    }
}

// An ignored command is journaled by its start: a station's megabyte of content is not
// written whole into every line.
TEST_F(AdventExecution, AnIgnoredCommandIsJournaledByItsStartOnly)
{
    // The content is 1,048,576 characters long behind a normal beginning; the unknown code 9 makes
    // sure that the command is ignored.
    const QString content = QStringLiteral("1|0|1|600000|") + QString(1 << 20, u'x');
    EXPECT_FALSE(Send(QStringLiteral("9"), content, 2));
    const JournalEntry last = bo_.office().journal().entries().back();
    EXPECT_TRUE(last.outcome.startsWith(u"ignored"_qs)) << last.outcome.toStdString();
    // Code, order and security at the front must survive the cut, since they tell which command it
    // was.
    EXPECT_TRUE(last.request.startsWith(u"9 1|0|1|600000|xxx"_qs));
    EXPECT_LE(last.request.size(), 4100);
}

// Only the current version of one's own order: another operator's, an earlier version, or a
// content naming someone other than the publisher changes nothing.
TEST_F(AdventExecution, CommandsActOnlyForThePublisherOnItsCurrentVersion)
{
    // Two versions of 1100, so that 0 is an outdated one and 1 the current one, and an order
    // belonging to operator 3.
    Insert(1100);
    Insert(1100, {{u"l_advent_modify"_qs, 1}});
    Insert(1101, {{u"l_operator_no"_qs, 3}});
    // Each row breaks one condition and keeps the others right, so a check that is dropped shows
    // up under its own name. The code sent is 3, which would suspend any of these orders if it
    // were let through.
    const struct {
        const char* name;
        QString content;
        qint64 publisher;
    } cases[] = {
        {"an earlier version", u"1100|0|1|600000|2"_qs, 2},
        {"another operator's order", u"1101|0|1|600000|2"_qs, 2},
        {"content naming another operator", u"1100|1|1|600000|2"_qs, 3},
        {"the back office's own publish", u"1100|1|1|600000|2"_qs, 0},
        {"another security", u"1100|1|1|600036|2"_qs, 2},
        {"not five parts", u"1100|1|1|2"_qs, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Send(u"3"_qs, c.content, c.publisher));
    }
    // One digit for each of the three rows, 1100 in both versions and 1101, all still valid.
    EXPECT_EQ(Scalar(u"select group_concat(c_status, '') from tadvententrust where l_advent_no >= 1100"_qs).toString(),
              u"111"_qs);
    int ignored = 0;
    for (const JournalEntry& e : bo_.office().journal().entries())
        ignored += e.service == u"advent" && e.outcome.startsWith(u"ignored");
    // One journal line for each case above. The sum runs over the whole journal, so nothing else
    // in this test may be ignored.
    EXPECT_EQ(ignored, 6);
}

// A modified version carries the sums of the earlier ones as its history.
TEST_F(AdventExecution, AModifiedVersionCarriesTheHistory)
{
    // The figures of the abandoned version fit together at 7.45: 800 entrusted make 5960, and the
    // 500 left after withdrawing 300 are dealt for 3725.
    Insert(1200, {{u"c_status"_qs, u"5"_qs},
                  {u"l_entrust_acount"_qs, 2},
                  {u"l_entrust_amount"_qs, 800},
                  {u"en_entrust_balance"_qs, 5960},
                  {u"l_withdrawn_acount"_qs, 1},
                  {u"l_withdrawn_amount"_qs, 300},
                  {u"en_occur_balance"_qs, 3725}});
    // The new version starts without figures of its own. It gets the history only when command 2
    // announces it.
    Insert(1200, {{u"l_advent_modify"_qs, 1}});
    ASSERT_TRUE(Send(u"2"_qs, u"1200|1|1|'600000'|2"_qs, 2));
    // Row reads version 1, the highest. With a single earlier version the sums equal its figures.
    EXPECT_EQ(Row(1200, "l_his_entrust_acount || '/' || l_his_entrust_amount || '/' || en_his_entrust_balance || '/' || "
                        "l_his_withdrawn_acount || '/' || l_his_withdrawn_amount || '/' || en_his_occur_balance"),
              u"2/800/5960/1/300/3725"_qs);
}

// Through a station: the command counts for the operator its connection speaks for, and no
// station may listen to the executor's commands.
TEST_F(AdventExecution, AStationsCommandCountsForItsLogin)
{
    const auto& a = testing_support::Atmi();
    auto* callback = new testing_support::CountedPushCallback;
    const long h = a.regpushclient(callback);
    // The test gives up its reference here and does not touch the callback again.
    callback->Release();
    ASSERT_NE(h, 0);
    char err[kPushErrorBufferSize] = {};
    // Any result but 0 is a refusal, and a refusal is what is wanted here.
    EXPECT_NE(a.subscribe(h, "1019", "ADVSERVER", err), 0);

    Insert(1300);
    // The same bytes are sent twice; only the operator bound to the connection changes in between,
    // so that alone explains the different results.
    const QByteArray body = Command(u"3"_qs, u"1300|0|1|600000|2"_qs);
    // Lina's station names zhangwei in the content: nothing happens.
    bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), 3);
    // The push itself succeeds even though the command is ignored. Its return value says nothing
    // about the order, so the row has to be read.
    ASSERT_EQ(a.pushmsg(h, 50, "1019", "ADVSERVER", body.constData(), int(body.size()), err), 0) << err;
    EXPECT_EQ(Row(1300, "c_status"), u"1"_qs);
    // Now the login and the operator named in the content agree, and the same message suspends the
    // order.
    bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), 2);
    ASSERT_EQ(a.pushmsg(h, 50, "1019", "ADVSERVER", body.constData(), int(body.size()), err), 0) << err;
    EXPECT_EQ(Row(1300, "c_status"), u"3"_qs);
    EXPECT_EQ(a.unregpushclient(h), 0);
}

}  // namespace

namespace {

// A station's own SQL may abandon a live version of its operator's order, and nothing else:
// the pane's after-hours abandon stays, a statement on another's order or another column fails.
TEST_F(AdventExecution, StationSqlOnlyAbandonsItsOwnLiveOrders)
{
    // One live order of operator 2, one of operator 3 and a finished one: together with the bound
    // login they cover ownership and status.
    Insert(1400);
    Insert(1401, {{u"l_operator_no"_qs, 3}});
    Insert(1402, {{u"c_status"_qs, u"4"_qs}});
    bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), 2);
    // A statement counts as refused if it throws or returns a negative number; an exception must
    // not end the loop over the cases.
    const auto runs = [this](const QString& sql) {
        try {
            return Exec(sql) >= 0;
        } catch (const std::exception&) {
            return false;
        }
    };
    const struct {
        const char* name;
        QString sql;
        bool runs;
    } cases[] = {
        {"its own valid order abandoned",
         u"begin update tadvententrust set c_status = '5' where l_advent_no = 1400 and l_advent_modify = 0 and "
         "l_operator_no = 2; commit; exception when others then rollback; raise; end;"_qs,
         true},
        {"another operator's", u"update tadvententrust set c_status = '5' where l_advent_no = 1401"_qs, false},
        {"a finished one", u"update tadvententrust set c_status = '5' where l_advent_no = 1402"_qs, false},
        {"another column", u"update tadvententrust set l_advent_amount = 1 where l_advent_no = 1400"_qs, false},
        {"a row of its own", u"insert into tadvententrust (l_advent_no, l_operator_no) values (1499, 2)"_qs, false},
        {"a row deleted", u"delete from tadvententrust where l_advent_no = 1400"_qs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runs(c.sql), c.runs);
    }
    // Number, status and amount run together: 1400, 5 and 2000 give 140052000. Only 1400 has
    // changed, all amounts are still 2000 and there is no row 1499. The list can cover the whole
    // table because SetUp emptied it.
    EXPECT_EQ(
        Scalar(u"select group_concat(l_advent_no || c_status || l_advent_amount, ',') from tadvententrust"_qs).toString(),
        u"140052000,140112000,140242000"_qs);
}

}  // namespace
