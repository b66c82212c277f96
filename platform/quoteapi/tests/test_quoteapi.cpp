// libquoteapi.so against the back office's feed, through the binding and the records, as
// the quote windows use them.

#include "backoffice/feed/quotefeed.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QJsonObject>
#include <QStringList>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Short library time-outs for the test process, set before the library is first used.
const bool kEnvironment = [] {
    // The last argument 1 overwrites a value already in the environment, so the timings the tests
    // measure do not depend on the shell they run from. The withheld-reply test counts on these
    // 300 ms.
    setenv("TARN_QUOTE_TIMEOUT_MS", "300", 1);
    setenv("TARN_QUOTE_RETRY_MS", "100", 1);
    // The silent-peer test allows 2500 ms for a connect that gets no answer, which only holds
    // while this limit stays well below it.
    setenv("TARN_QUOTE_CONNECT_MS", "1000", 1);
    return true;
}();

// Polls on the caller's thread, for state that changes on the library's or the feed's side. The
// condition is tested before the clock, so it runs at least once, and once more after the last
// sleep. It must take whatever locks it needs itself, as nothing is held here.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Queues what the library pushes, as a quote window would; records are attached on the
// test's thread.
class Receiver : public IHqCallBack {
public:
    // Owns its reply by convention only: there is no destructor, so whoever takes a Push out of
    // the queue must free the reply or hand it to a record.
    struct Push {
        void* reply;
        int length;
        std::thread::id thread;
    };
    // Takes no lock, so the receiver must be unsubscribed before it goes out of scope. After that
    // no callback can touch the queue, and what the test never read is given back here.
    ~Receiver()
    {
        for (Push& p : pushes_)
            HqFreeBuffer(p.reply);
    }
    std::int32_t QueryInterface(const void*, void**) override { return -1; }
    // The counts are constants because the receiver lives on the test's stack: its scope ends its
    // life, and Release must not delete it.
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    // Runs on the library's thread and therefore only queues the pointer. Decoding is left to
    // next(), on the test's thread.
    void OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length) override
    {
        if (!reply || length <= 0)
            return;
        std::lock_guard lock(mutex_);
        pushes_.push_back({reply, length, std::this_thread::get_id()});
        cv_.notify_all();
    }
    void OnHqNotify(std::int32_t) override { }
    // Counted on the library's thread and read by the test without the mutex, hence the atomics.
    void OnHqConnect() override { ++connects; }
    void OnHqDisconnect() override { ++disconnects; }

    // The next push of that type whose test passes; the others are given back.
    template <typename Record>
    bool next(int type, Record& record, const std::function<bool(const Record&)>& wanted = nullptr,
              std::thread::id* thread = nullptr)
    {
        // One deadline for the whole call: pushes that are skipped do not extend the three
        // seconds.
        const auto until = std::chrono::steady_clock::now() + 3s;
        std::unique_lock lock(mutex_);
        for (;;) {
            while (!pushes_.empty()) {
                Push p = pushes_.front();
                pushes_.pop_front();
                // The type is checked before the record sees the reply, since each record class
                // reads one layout. Skipped pushes are gone for good, so a test that wants two
                // types must ask for them in the order they arrive or push again.
                if (GetHqReplyType(p.reply) != type) {
                    HqFreeBuffer(p.reply);
                    continue;
                }
                // A push the test turns down is not freed here, because the record has taken it by
                // then. After a false result the record may still hold such a push, so callers
                // must check the result before reading it.
                if (record.AssignReply(p.reply, p.length) && (!wanted || wanted(record))) {
                    if (thread)
                        *thread = p.thread;
                    return true;
                }
            }
            // Waiting releases the mutex, so OnHqData can add to the queue meanwhile. A push that
            // slips in just as the time runs out is still looked at, because the call gives up
            // only when the queue is empty too.
            if (cv_.wait_until(lock, until) == std::cv_status::timeout && pushes_.empty())
                return false;
        }
    }
    // Forgets only what has arrived so far; a push still on its way is queued as usual afterwards.
    void drain()
    {
        std::lock_guard lock(mutex_);
        for (Push& p : pushes_)
            HqFreeBuffer(p.reply);
        pushes_.clear();
    }

    std::atomic<int> connects{0}, disconnects{0};

private:
    // Guards pushes_, which the library's thread fills and the test's thread empties.
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Push> pushes_;
};

// Each test gets a feed of its own, but the library and its links belong to the process. That is
// why TearDown has to take the links down: the next test must start with none.
class QuoteApi : public ::testing::Test {
protected:
    void SetUp() override
    {
        QuoteFeedOptions o;
        // Port 0 lets the system choose a free port; connect() asks the feed for the real one, so
        // it can only be used after start().
        o.port = 0;
        o.clock = FeedClockMode::Fixed;
        // The history and trend tests derive their 61 points (minutes 0 to 60) from this, and the
        // futures test its 10:30, so changing it changes their expected values.
        o.minute = 60;
        o.ticksPerSecond = 0;  // only what the test pushes
        // Prices are in thousandths: 7850 is 7.850 and comes back as yesterday's price of 600000.
        // The last number of 00700 comes back as its board lot of 100.
        o.securities = {{QStringLiteral("1"), QStringLiteral("600000"), QStringLiteral("浦发银行"), 7850, 100},
                        {QStringLiteral("H"), QStringLiteral("00700"), QStringLiteral("腾讯控股"), 368400, 100},
                        {QStringLiteral("7"), QStringLiteral("IF2701"), QStringLiteral("IF2701"), 3912600, 1}};
        // Accepts exactly one account and password, so the level-2 test can provoke a refusal with
        // any other password.
        o.level2Check = [](const QString& account, const QString& password) {
            return account == QLatin1String("L2") && password == QLatin1String("secret");
        };
        feed = std::make_unique<QuoteFeed>(o);
        feed->start();
    }
    void TearDown() override
    {
        // Links go down before the feed does. The other way round the library would see a lost
        // link and start reconnecting to a port nobody serves. Channels the test never connected
        // are included, so that no test has to keep track.
        for (std::uint8_t ch = 0; ch < 3; ++ch)
            HqDisconnect(ch);
        feed.reset();
    }
    // Returns 0 once the link is up and a negative number when it failed. The defaults make a
    // normal link without an account; the level-2 test passes level 2 with its credentials.
    int connect(std::uint8_t channel, int level = 1, const char* user = "", const char* password = "")
    {
        return HqConnect(channel, QStringLiteral("127.0.0.1"), feed->port(), QLatin1String(user), QLatin1String(password),
                         nullptr, true, level);
    }

    std::unique_ptr<QuoteFeed> feed;
};

}  // namespace

TEST_F(QuoteApi, ScriptedQuoteIsPushedAndRead)
{
    ASSERT_EQ(connect(0), 0);
    EXPECT_TRUE(HqCheckConnect(QStringLiteral("1")));
    EXPECT_FALSE(HqCheckConnect(QStringLiteral("H")));
    EXPECT_EQ(HqIsAllConnected(), 1);  // every link asked for is up
    Receiver rx;
    // The kind of subscription decides the reply type: the extended call brings pushes of type
    // 2575, the plain one brings 2561.
    ASSERT_EQ(HqSubAutoPushEx(QStringLiteral("1"), QStringLiteral("600000"), &rx), 0);
    // Changing a quote and sending it are separate steps here, as the feed makes no ticks of its
    // own. pushNow returns how many subscriptions it served: 1 now, and 0 at the end of the test
    // once the receiver has left.
    feed->setQuote(QStringLiteral("1"), QStringLiteral("600000"), QJsonObject{{"last", 8123}, {"bid1", 8120}});
    EXPECT_EQ(feed->pushNow(QStringLiteral("1"), QStringLiteral("600000")), 1);
    TAutoPushHQEx ex;
    std::thread::id thread;
    ASSERT_TRUE(rx.next<TAutoPushHQEx>(2575, ex, nullptr, &thread));
    EXPECT_NE(thread, std::this_thread::get_id());  // pushes come on the library's thread
    EXPECT_EQ(ex.Code(), QStringLiteral("600000"));
    EXPECT_EQ(ex.Kind(), hskStock);
    EXPECT_EQ(ex.LastPrice(), 8123u);
    // A 16-byte header and 164 bytes of payload, 180 in all.
    EXPECT_EQ(ex.Length(), 16 + 164);

    TAutoPushHQ snap;
    ASSERT_TRUE(snap.AssignReply(HqQueryRealTime(QStringLiteral("1"), QStringLiteral("600000"), 1000)));
    EXPECT_EQ(snap.LastPrice(), 8123u);
    // This helper scales to currency units, 8123 / 1000 = 8.123, whereas yesterday's price below
    // comes back unscaled as 7850.
    EXPECT_DOUBLE_EQ(GetRealTimePrice(QStringLiteral("1"), QStringLiteral("600000"), 1000), 8.123);
    EXPECT_DOUBLE_EQ(HqQueryYesterdayPrice(QStringLiteral("1"), QStringLiteral("600000")), 7850) << "in thousandths";
    EXPECT_EQ(HqQueryRealTime(QStringLiteral("1"), QStringLiteral("999999"), 1000), nullptr);  // unknown code

    // The asynchronous snapshot of the entrust desks.
    const int request = HqQueryAsynRealTimeEx(QStringLiteral("1"), QStringLiteral("600000"));
    // The call does not wait for the answer: it returns a request number above 0, and HqGetReply
    // waits for the reply under that number.
    ASSERT_GT(request, 0);
    TAutoPushHQEx asyn;
    ASSERT_TRUE(asyn.AssignReply(HqGetReply(request, 1000)));
    EXPECT_EQ(asyn.LastPrice(), 8123u);
    EXPECT_EQ(HqGetReply(request, 10), nullptr);  // an answer is handed out once

    EXPECT_EQ(HqUnSubAutoPushEx(QStringLiteral("1"), QStringLiteral("600000"), &rx), 0);
    // The count is the feed's own, so it is polled until the feed has seen the unsubscription;
    // only then does a push that reaches nobody prove anything.
    ASSERT_TRUE(WaitFor([&] { return feed->subscriptionCount() == 0; }));
    EXPECT_EQ(feed->pushNow(QStringLiteral("1"), QStringLiteral("600000")), 0);
}

// The index strip subscribes with security codes; the pushes carry the quote codes.
TEST_F(QuoteApi, IndexesBySecurityCode)
{
    ASSERT_EQ(connect(0), 0);
    Receiver rx;
    // Subscribed as 000001 and 399001, pushed as 1A0001 and 2A01. The feed is addressed by the
    // quote code, so a result of 1 from pushNow shows that the security code was translated on the
    // way.
    ASSERT_EQ(HqSubAutoPushEx(QStringLiteral("1"), QStringLiteral("000001"), &rx), 0);
    ASSERT_EQ(HqSubAutoPushEx(QStringLiteral("2"), QStringLiteral("399001"), &rx), 0);
    EXPECT_EQ(feed->pushNow(QStringLiteral("1"), QStringLiteral("1A0001")), 1);
    TAutoPushHQEx sh;
    ASSERT_TRUE(rx.next<TAutoPushHQEx>(2575, sh));
    EXPECT_EQ(sh.Code(), MapIndexCode(QStringLiteral("1"), QStringLiteral("000001")));
    EXPECT_EQ(sh.Kind(), hskIndex);
    EXPECT_EQ(feed->pushNow(QStringLiteral("2"), QStringLiteral("2A01")), 1);
    TAutoPushHQEx sz;
    ASSERT_TRUE(rx.next<TAutoPushHQEx>(2575, sz));
    EXPECT_EQ(sz.Code(), QStringLiteral("2A01"));
    TAutoPushHQEx snap;
    // Queries translate the code as well: asked for 000001, the answer names 1A0001. The literal
    // also pins down what the mapping used above must yield.
    ASSERT_TRUE(snap.AssignReply(HqGetReply(HqQueryAsynRealTimeEx(QStringLiteral("1"), QStringLiteral("000001")), 1000)));
    EXPECT_EQ(snap.Code(), QStringLiteral("1A0001"));
    HqUnSubAutoPushEx(QStringLiteral("1"), QStringLiteral("000001"), &rx);
    HqUnSubAutoPushEx(QStringLiteral("2"), QStringLiteral("399001"), &rx);
    ASSERT_TRUE(WaitFor([&] { return feed->subscriptionCount() == 0; }));
}

TEST_F(QuoteApi, HistoryCallbackComesOffTheCallersThread)
{
    ASSERT_EQ(connect(0), 0);
    // Written through a raw pointer from the library's thread, so it must outlive the query; the
    // test waits for the reply before it goes on.
    struct Got {
        std::mutex m;
        void* reply = nullptr;
        std::thread::id thread;
    } got;
    // Without captures the lambda converts to the plain function pointer the library takes, so its
    // state has to travel through the receiver argument.
    const HqReplyRoutine routine = [](void* receiver, void* reply) {
        auto* g = static_cast<Got*>(receiver);
        std::lock_guard lock(g->m);
        // Only the pointer is kept here. Ownership passes to the history record below, on the
        // test's thread.
        g->reply = reply;
        g->thread = std::this_thread::get_id();
    };
    ASSERT_GT(HqQueryAsynHisTrendCallBack(QStringLiteral("1"), QStringLiteral("600000"), 0, routine, &got), 0);
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard lock(got.m);
        return got.reply != nullptr;
    }));
    EXPECT_NE(got.thread, std::this_thread::get_id());
    THisTrendHQ his;
    ASSERT_TRUE(his.AssignReply(got.reply, QStringLiteral("1"), QStringLiteral("600000")));
    EXPECT_EQ(his.GetCount(), 61);  // minutes 0 .. 60 of the fixed clock
    EXPECT_EQ(his.PrevClose(), 7850u);
    // Volume is a running total over the day, so the last minute must show more than the first.
    EXPECT_GT(ReadHisTrendPoint(his.GetHisTrendItem(60)).Volume, ReadHisTrendPoint(his.GetHisTrendItem(0)).Volume);
    // In currency units again. With a previous close of 7.850, a value above 7.0 shows that the
    // scaling was applied without fixing the generated price.
    EXPECT_GT(GetHisTrendPrice(QStringLiteral("1"), QStringLiteral("600000")), 7.0);

    EXPECT_EQ(HqQueryTrend(QStringLiteral("H"), QStringLiteral("00700")), nullptr);  // the Hong Kong link is not up
    ASSERT_EQ(connect(1), 0);
    TTrendHQ trend;
    ASSERT_TRUE(trend.AssignReply(HqQueryTrend(QStringLiteral("H"), QStringLiteral("00700")), QStringLiteral("H"),
                                  QStringLiteral("00700")));
    EXPECT_EQ(trend.GetCount(), 61);
    EXPECT_EQ(trend.Kind(), hskHKStock);
    EXPECT_GT(trend.AskPrice(true), trend.BidPrice());

    ASSERT_EQ(connect(2), 0);
    TTechDataExHQ bars;
    // Asking for 30 bars must give exactly 30 in every period, so the first is item 0 and the last
    // item 29.
    for (int period :
         {kHqPeriodDay, kHqPeriodMin5, kHqPeriodMin15, kHqPeriodMin30, kHqPeriodMin60, kHqPeriodWeek, kHqPeriodMonth}) {
        ASSERT_TRUE(bars.AssignReply(HqQueryTechDataEx(QStringLiteral("7"), QStringLiteral("IF2701"), 30, period)))
            << period;
        ASSERT_EQ(bars.GetCount(), 30) << period;
        const TTechItem first = ReadTechItem(bars.GetTechItem(0)), last = ReadTechItem(bars.GetTechItem(29));
        EXPECT_LE(first.Low, first.High);
        // oldest first; minute bars carry MMDDhhmm, so over New Year a January bar follows December's
        const bool overNewYear = first.Date / 1000000 == 12 && last.Date / 1000000 == 1;
        // Dividing by 1000000 leaves the month of MMDDhhmm: 12311500 gives 12 and 01020935 gives
        // 1. The plain comparison fails for that pair although the bars are in order, so the turn
        // of the year is let through.
        EXPECT_TRUE(first.Date < last.Date || overNewYear) << period << ": " << first.Date << " " << last.Date;
    }
}

// The futures panel's recent trades: the feed's bytes through the library and the binding into
// the trade record, oldest first, the newest the quote standing now.
TEST_F(QuoteApi, RecentTradesOfAFuturesContractDecode)
{
    ASSERT_EQ(connect(2), 0);
    // These three values must reappear in the newest trade; the feed works backwards from them for
    // the older ones.
    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"),
                   QJsonObject{{"last", 3950000}, {"volume", 800}, {"openInterest", 120000}});
    TTickHQ ticks;
    ASSERT_TRUE(ticks.AssignReply(HqQueryLimitTick(QStringLiteral("7"), QStringLiteral("IF2701"), 5, 1000)));
    // Header 16, then 8 bytes that begin with the count, then 24 bytes for each trade: 144 for
    // five. The first trade therefore starts at byte 24, which the pointer checks below confirm.
    EXPECT_EQ(ticks.Length(), 16 + 8 + 5 * 24);
    EXPECT_EQ(ticks.ReplyU32(16), 5u) << "the count at byte 16";
    ASSERT_EQ(ticks.GetCount(), 5);
    EXPECT_EQ(ticks.GetTickItem(0), static_cast<const std::uint8_t*>(ticks.Reply()) + 24);
    EXPECT_EQ(ticks.GetTickItem(1) - ticks.GetTickItem(0), 24);
    const TTickItem newest = ReadTickItem(ticks.GetTickItem(4));
    EXPECT_EQ(newest.Price, 3950000u);
    EXPECT_EQ(newest.Volume, 800u);
    EXPECT_EQ(newest.Interest, 120000u);
    // 10:30 is 75 minutes after 09:15, and the first minute counts as 1, hence 76.
    EXPECT_EQ(newest.Minute, 76u) << "10:30 is the 76th minute of the index futures' day from 09:15";
    for (int k = 1; k < 5; ++k) {
        const TTickItem before = ReadTickItem(ticks.GetTickItem(k - 1)), t = ReadTickItem(ticks.GetTickItem(k));
        // Each trade carries the day's volume so far and not its own size, so the numbers rise
        // strictly towards the 800 standing now.
        EXPECT_LT(before.Volume, t.Volume) << k;
        // Both sides are widened to signed 64 bits first: subtracting the unsigned fields would
        // wrap to a huge number whenever the interest falls.
        EXPECT_LE(std::abs(std::int64_t(t.Interest) - std::int64_t(before.Interest)), 2) << k;
        // In thousandths: older prices may lie at most 0.4 away from 3950.000.
        EXPECT_LE(std::abs(std::int64_t(before.Price) - 3950000), 400) << k;
        EXPECT_EQ(t.Minute, newest.Minute) << k;
    }
    TTickHQ two;
    // A smaller count drops trades at the old end. Items 0 and 1 here are items 3 and 4 of the
    // five read before.
    ASSERT_TRUE(two.AssignReply(HqQueryLimitTick(QStringLiteral("7"), QStringLiteral("IF2701"), 2, 1000)));
    ASSERT_EQ(two.GetCount(), 2);
    EXPECT_EQ(ReadTickItem(two.GetTickItem(1)).Volume, 800u) << "the newest trades";
    EXPECT_EQ(ReadTickItem(two.GetTickItem(0)).Volume, ReadTickItem(ticks.GetTickItem(3)).Volume);

    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"), QJsonObject{{"volume", 0}});
    TTickHQ none;
    // A known contract without trades still gets a reply, with a count of 0; an unknown contract
    // gets none at all. Callers have to tell the two apart.
    ASSERT_TRUE(none.AssignReply(HqQueryLimitTick(QStringLiteral("7"), QStringLiteral("IF2701"), 5, 1000)));
    EXPECT_EQ(none.GetCount(), 0) << "no trade yet today";
    EXPECT_EQ(HqQueryLimitTick(QStringLiteral("7"), QStringLiteral("IF9999"), 5, 1000), nullptr);
    EXPECT_FALSE(TTickHQ().AssignReply(nullptr));
}

// A reply that does not come in time gives nothing, and when it comes later it reaches
// nobody: the next request gets its own answer.
TEST_F(QuoteApi, WithheldReplyGivesNothingAndItsLateAnswerIsDropped)
{
    ASSERT_EQ(connect(0), 0);
    feed->setQuote(QStringLiteral("1"), QStringLiteral("600000"), QJsonObject{{"last", 1111}});
    // The next reply is held for 200 ms while the query waits only 50, so the query ends with
    // nothing and its answer is still to come.
    feed->withholdReplies(1, 200);
    EXPECT_EQ(HqQueryRealTime(QStringLiteral("1"), QStringLiteral("600000"), 50), nullptr);
    feed->setQuote(QStringLiteral("1"), QStringLiteral("600000"), QJsonObject{{"last", 2222}});
    // The old answer with 1111 is due after about 200 ms and the new one after about 400, both
    // within the second query's 2000. Reading 2222 proves that the late answer was not taken for
    // the new request's.
    feed->withholdReplies(1, 400);  // the first answer arrives while the second request waits
    TAutoPushHQ second;
    ASSERT_TRUE(second.AssignReply(HqQueryRealTime(QStringLiteral("1"), QStringLiteral("600000"), 2000)));
    EXPECT_EQ(second.LastPrice(), 2222u);

    // Queries without a wait of their own give up after the library's time-out.
    feed->withholdReplies(1, -1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HqQueryHisTrend(QStringLiteral("1"), QStringLiteral("600000")), nullptr);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The library's time-out is 300 ms in this process. The lower bound shows that the query
    // really waited, with some slack for the clock, and the upper one that it did not hang.
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 2000ms);
}

TEST_F(QuoteApi, DroppedChannelReconnectsAndPushesResume)
{
    ASSERT_EQ(connect(0), 0);
    Receiver rx;
    ASSERT_EQ(HqSubAutoPush(QStringLiteral("1"), QStringLiteral("600000"), &rx), 0);
    ASSERT_TRUE(WaitFor([&] { return feed->subscriptionCount() == 1; }));
    EXPECT_EQ(feed->dropChannel(0), 1);
    // The library notices the loss on its own thread, so both the link state and the callback are
    // polled. Without this step the later check for a working link could pass on the old one.
    ASSERT_TRUE(WaitFor([] { return !HqCheckConnect(QStringLiteral("1")); }));
    ASSERT_TRUE(WaitFor([&] { return rx.disconnects == 1; }));
    // The library comes back by itself and asks for the subscription again; the link is up
    // before its callbacks hear of it, so the test waits for the event itself.
    ASSERT_TRUE(WaitFor([&] { return rx.connects >= 1; }, 10s));
    // The test never subscribes again, so a count back at 1 can only come from the library
    // repeating the request on the new link.
    ASSERT_TRUE(WaitFor([&] { return feed->subscriptionCount() == 1; }, 10s));
    EXPECT_TRUE(HqCheckConnect(QStringLiteral("1")));
    feed->setQuote(QStringLiteral("1"), QStringLiteral("600000"), QJsonObject{{"last", 7777}});
    EXPECT_EQ(feed->pushNow(QStringLiteral("1"), QStringLiteral("600000")), 1);
    TAutoPushHQ q;
    // The price test skips any push that carries an earlier quote, so only one sent after the
    // reconnect satisfies it.
    ASSERT_TRUE(rx.next<TAutoPushHQ>(2561, q, [](const TAutoPushHQ& r) { return r.LastPrice() == 7777; }));
    HqUnSubAutoPush(QStringLiteral("1"), QStringLiteral("600000"), &rx);
}

TEST_F(QuoteApi, SubscriptionsFailAsTheyShould)
{
    Receiver rx;
    // no link yet
    EXPECT_EQ(HqSubAutoPush(QStringLiteral("1"), QStringLiteral("600000"), &rx), -1);
    ASSERT_EQ(connect(0), 0);
    feed->failSubscriptions(QStringLiteral("1"), QStringLiteral("600000"));
    // A refusal by the feed reaches the caller as -1. The same receiver and code succeed right
    // after the feed relents, so a failed attempt must leave nothing behind that blocks the next
    // one.
    EXPECT_EQ(HqSubAutoPushEx(QStringLiteral("1"), QStringLiteral("600000"), &rx), -1);
    feed->failSubscriptions(QStringLiteral("1"), QStringLiteral("600000"), false);
    EXPECT_EQ(HqSubAutoPushEx(QStringLiteral("1"), QStringLiteral("600000"), &rx), 0);
    // level-2 on a normal link is refused
    EXPECT_EQ(HqSubAutoPushLevel(QStringLiteral("1"), QStringLiteral("600000"), &rx), -1);
    EXPECT_EQ(HqSubAutoPush(QStringLiteral("X"), QStringLiteral("600000"), &rx), -1);
    HqUnSubAutoPushEx(QStringLiteral("1"), QStringLiteral("600000"), &rx);
}

TEST_F(QuoteApi, LevelTwoLinkAndItsSubscriptions)
{
    // A refused login must leave the channel down and its reason readable in the status text, and
    // must not keep the correct login below from succeeding on the same channel.
    EXPECT_LT(connect(0, 2, "L2", "wrong"), 0);
    EXPECT_FALSE(HqCheckConnect(QStringLiteral("1")));
    EXPECT_TRUE(HqGetAllStatus().contains(QStringLiteral("level2账号或密码错误][未连接]")))
        << HqGetAllStatus().toStdString();
    ASSERT_EQ(connect(0, 2, "L2", "secret"), 0);
    Receiver rx;
    ASSERT_EQ(HqSubAutoPushLevel(QStringLiteral("1"), QStringLiteral("600000"), &rx), 0);
    feed->setQuote(QStringLiteral("1"), QStringLiteral("600000"),
                   QJsonObject{{"last", 7900}, {"bid6", 7840}, {"askvol10", 900}});
    ASSERT_EQ(feed->pushNow(QStringLiteral("1"), QStringLiteral("600000")), 1);
    TAnsKwAutoPushLevelHQ l2;
    ASSERT_TRUE(rx.next<TAnsKwAutoPushLevelHQ>(2571, l2));
    EXPECT_EQ(l2.LastPrice(), 7900u);
    // These offsets count within the payload, after the header: the sixth bid at byte 140 and the
    // tenth ask volume at 184 + 32 = 216.
    EXPECT_EQ(l2.PayloadU32(140), 7840u);
    EXPECT_EQ(l2.PayloadU32(184 + 32), 900u);
    // the trend window ends level-2 subscriptions with the extended call
    EXPECT_EQ(HqUnSubAutoPushEx(QStringLiteral("1"), QStringLiteral("600000"), &rx), 0);
    ASSERT_TRUE(WaitFor([&] { return feed->subscriptionCount() == 0; }));
}

TEST_F(QuoteApi, ListSubscriptionsReachEveryGroup)
{
    ASSERT_EQ(connect(0), 0);
    ASSERT_EQ(connect(1), 0);
    ASSERT_EQ(connect(2), 0);
    Receiver rx;
    // Entries are packed without separators, seven characters each: the market, then the code
    // filled up to six. The blank after 00700 is therefore needed; without it the futures entry
    // would be read one character too early.
    const std::string entries = std::string("1600000") + "H00700 " + "7IF2701";
    SubscribeQuoteListEx(entries.data(), 3, &rx);
    ASSERT_TRUE(WaitFor([&] { return feed->subscriptionCount() == 3; }));
    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"), QJsonObject{{"last", 0}, {"replace", 3900000}});
    feed->pushNow(QStringLiteral("1"), QStringLiteral("600000"));
    feed->pushNow(QStringLiteral("H"), QStringLiteral("00700"));
    feed->pushNow(QStringLiteral("7"), QStringLiteral("IF2701"));
    TAutoPushHQEx stock;
    ASSERT_TRUE(rx.next<TAutoPushHQEx>(2575, stock));  // group 0 through the extended call
    EXPECT_EQ(stock.Code(), QStringLiteral("600000"));
    TAutoPushHQ hk;
    // Looking for the Hong Kong quote throws away other pushes of type 2561 that arrive before it,
    // the futures quote possibly among them.
    ASSERT_TRUE(rx.next<TAutoPushHQ>(2561, hk, [](const TAutoPushHQ& r) { return r.Kind() == hskHKStock; }));
    EXPECT_EQ(hk.BoardLot(), 100u);
    // Starts from an empty queue and pushes the contract again, since its first push may already
    // have been discarded by the search above.
    rx.drain();
    feed->pushNow(QStringLiteral("7"), QStringLiteral("IF2701"));
    TAutoPushHQ fut;
    ASSERT_TRUE(rx.next<TAutoPushHQ>(2561, fut, [](const TAutoPushHQ& r) { return r.Kind() == hskFutures; }));
    EXPECT_EQ(fut.LastPrice(), 3900000u);  // a futures last price of 0 shows the replacement
    UnsubscribeQuoteListEx(entries.data(), 3, &rx);
    ASSERT_TRUE(WaitFor([&] { return feed->subscriptionCount() == 0; }));
    const QString status = HqGetAllStatus();
    // One braced group for each of the three channels connected at the start.
    EXPECT_EQ(status.count(QLatin1Char('{')), 3);
    EXPECT_TRUE(status.contains(QStringLiteral("[港股行情][127.0.0.1:%1][已连接]").arg(feed->port())))
        << status.toStdString();
}

TEST_F(QuoteApi, StatusTextKeepsWithinTheCallersBuffer)
{
    ASSERT_EQ(connect(0), 0);
    const QString full = HqGetAllStatus(1024);
    EXPECT_TRUE(full.startsWith(QStringLiteral("{[沪深行情][127.0.0.1:"))) << full.toStdString();
    // The size includes the closing zero, so size 1 leaves an empty text. With size 5 there is
    // room for four bytes: "{[" takes two, the next character needs three in UTF-8, and the text
    // ends after "{[". Half a character would not decode to a prefix of the full text.
    for (int size : {1, 2, 5, 17, 40}) {
        const QString cut = HqGetAllStatus(size);
        EXPECT_LT(cut.toUtf8().size(), size);
        EXPECT_TRUE(full.startsWith(cut)) << size;  // cut at a character, never inside one
    }
}

// A peer that takes the connection and never answers: the connect gives up in time, and a
// disconnect cuts the wait short.
TEST_F(QuoteApi, ConnectIsBoundedAndDisconnectCutsItShort)
{
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The socket listens but nobody accepts. The system completes the connection by itself, so the
    // library connects and then waits for an answer that never comes. The port was left 0, so the
    // one the system chose is read back below.
    ASSERT_EQ(::listen(silent, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
    const int port = ntohs(addr.sin_port);

    auto start = std::chrono::steady_clock::now();
    EXPECT_LT(HqConnect(2, QStringLiteral("127.0.0.1"), port, {}, {}, nullptr, true, 1), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);

    std::thread cutter([] {
        std::this_thread::sleep_for(100ms);
        HqDisconnect(2);
    });
    start = std::chrono::steady_clock::now();
    EXPECT_LT(HqConnect(2, QStringLiteral("127.0.0.1"), port, {}, {}, nullptr, true, 1), 0);
    // The cutter acts after 100 ms. The bound of 700 lies below the 1000 ms connect limit, so
    // passing it means that the disconnect ended the wait and not the time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 700ms);
    cutter.join();
    ::close(silent);
    EXPECT_LT(HqConnect(2, QStringLiteral("no such host"), port, {}, {}, nullptr, true, 1), 0);
}

namespace {

// What a receiver is pushed, as "type:code", in the order it arrives.
class Tally : public Receiver {
public:
    // Replaces the queue of the base class: the reply is decoded at once, on the library's thread,
    // and only its text is kept. The local record takes the reply, so nothing is left over to be
    // freed later.
    void OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length) override
    {
        if (!reply || length <= 0)
            return;
        const int type = GetHqReplyType(reply);
        QString code;
        // The type selects the record class, because the code has to be read with the matching
        // layout.
        if (type == 2575) {
            TAutoPushHQEx r;
            if (r.AssignReply(reply, length))
                code = r.Code();
        } else {
            TAutoPushHQ r;
            if (r.AssignReply(reply, length))
                code = r.Code();
        }
        std::lock_guard lock(mutex_);
        got_.push_back(QStringLiteral("%1:%2").arg(type).arg(code));
    }

    // Everything that came before the next push of the marker, sorted; the marker dropped.
    QStringList takeUntil(const QString& marker)
    {
        QStringList out;
        // The condition takes the mutex for each try and releases it between tries, so the
        // library's thread can go on adding entries.
        const bool seen = WaitFor([&] {
            std::lock_guard lock(mutex_);
            return std::find(got_.begin(), got_.end(), marker) != got_.end();
        });
        std::lock_guard lock(mutex_);
        // No expected list contains this text, so a missing marker fails the comparison even in
        // steps that expect no pushes.
        if (!seen)
            return {QStringLiteral("no marker")};
        auto end = std::find(got_.begin(), got_.end(), marker);
        for (auto it = got_.begin(); it != end; ++it)
            out << *it;
        // Removes the marker along with what came before it. Anything after it stays and counts
        // towards the next step.
        got_.erase(got_.begin(), end + 1);
        out.sort();
        return out;
    }

private:
    // Guards got_ and is separate from the base class's mutex of the same name, which only
    // protects the unused queue.
    std::mutex mutex_;
    std::vector<QString> got_;
};

}  // namespace

// Pushes reach exactly the receivers subscribed to that code and kind, once each, however
// the subscriptions changed before; a push that arrives after an unsubscription is not
// handed to that receiver.
TEST_F(QuoteApi, PushesReachExactlyTheirSubscribers)
{
    ASSERT_EQ(connect(0), 0);
    const QString sh = QStringLiteral("1"), sz = QStringLiteral("2");
    feed->setQuote(sh, QStringLiteral("600036"), QJsonObject{{"last", 3500}});
    feed->setQuote(sz, QStringLiteral("000002"), QJsonObject{{"last", 2100}});  // the marker
    Tally a, b, c;
    // All three receivers keep this subscription throughout. The marker is pushed last in each
    // step, so once it has arrived everything sent before it has too. That makes it possible to
    // check that a push did not come, without a fixed sleep.
    for (Tally* t : {&a, &b, &c})
        ASSERT_EQ(HqSubAutoPush(sz, QStringLiteral("000002"), t), 0);
    const QString marker = QStringLiteral("2561:000002");
    using Sub = int (*)(const QString&, const QString&, IHqCallBack*);
    struct Change {
        Sub call;
        const char* code;
        Tally* receiver;
    };
    // The changes to make, then what each receiver must get afterwards. Subscriptions carry over
    // from step to step, so the lists describe the whole state and not just the effect of the
    // changes.
    struct Step {
        std::vector<Change> changes;
        QStringList a, b, c;
    };
    const QString ex6 = QStringLiteral("2575:600000"), plain6 = QStringLiteral("2561:600000"),
                  ex36 = QStringLiteral("2575:600036"), plain36 = QStringLiteral("2561:600036");
    // In the second step b holds both kinds for 600000, so a single push of that code reaches it
    // twice, as 2575 and as 2561, while a still gets it once. Steps cannot be reordered or removed
    // without working out the later lists again.
    const Step steps[] = {
        {{{&HqSubAutoPushEx, "600000", &a}, {&HqSubAutoPush, "600000", &b}, {&HqSubAutoPushEx, "600036", &c}},
         {ex6},
         {plain6},
         {ex36}},
        // a second subscription of the same receiver changes nothing; another kind adds one
        {{{&HqSubAutoPushEx, "600000", &a}, {&HqSubAutoPushEx, "600000", &b}}, {ex6}, {ex6, plain6}, {ex36}},
        {{{&HqUnSubAutoPushEx, "600000", &a}}, {}, {ex6, plain6}, {ex36}},
        {{{&HqUnSubAutoPush, "600000", &b}, {&HqSubAutoPush, "600036", &a}}, {plain36}, {ex6}, {ex36}},
        {{{&HqUnSubAutoPushEx, "600036", &c}, {&HqSubAutoPushEx, "600000", &c}}, {plain36}, {ex6}, {ex6}},
        {{{&HqUnSubAutoPushEx, "600000", &b}, {&HqUnSubAutoPushEx, "600000", &c}, {&HqUnSubAutoPush, "600036", &a}},
         {},
         {},
         {}},
    };
    int n = 0;
    for (const Step& step : steps) {
        // Names the step, counted from 0, in any failure message below.
        SCOPED_TRACE(n++);
        for (const Change& ch : step.changes)
            ASSERT_EQ(ch.call(sh, QLatin1String(ch.code), ch.receiver), 0);
        // Both codes are pushed in every step, even when only one has changed, so that a push to a
        // wrong receiver shows up. The marker has to stay last.
        feed->pushNow(sh, QStringLiteral("600000"));
        feed->pushNow(sh, QStringLiteral("600036"));
        feed->pushNow(sz, QStringLiteral("000002"));
        // takeUntil returns its list sorted, so the expected one is sorted as well; the table may
        // then name the kinds in any order.
        const auto sorted = [](QStringList l) {
            l.sort();
            return l;
        };
        EXPECT_EQ(a.takeUntil(marker), sorted(step.a));
        EXPECT_EQ(b.takeUntil(marker), sorted(step.b));
        EXPECT_EQ(c.takeUntil(marker), sorted(step.c));
    }
    // The marker subscriptions are the only ones left after the last step. They must end before
    // the receivers are destroyed, and the feed's count of 0 confirms that no other was left
    // behind.
    for (Tally* t : {&a, &b, &c})
        HqUnSubAutoPush(sz, QStringLiteral("000002"), t);
    ASSERT_TRUE(WaitFor([&] { return feed->subscriptionCount() == 0; }));
}
