#include "backoffice/feed/quotefeed.h"
#include "platform/quoteapi/quoteapi.h"

#include "testing/backoffice_fixture.h"
#include "testing/testing.h"

#include <QJsonObject>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using testing_support::ErrorOf;

namespace {

QuoteFeedOptions FixedAt(int minute, std::uint64_t seed = 7)
{
    QuoteFeedOptions o;
    o.port = 0;
    o.seed = seed;
    o.clock = FeedClockMode::Fixed;
    o.minute = minute;
    o.ticksPerSecond = 0;
    o.securities = {{QStringLiteral("1"), QStringLiteral("600000"), QStringLiteral("浦发银行"), 7850, 100},
                    {QStringLiteral("7"), QStringLiteral("IF2701"), QStringLiteral("IF2701"), 3912600, 1}};
    return o;
}

// A raw link to the feed.
class Link {
public:
    explicit Link(quint16 port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
    ~Link() { ::close(fd_); }
    void send(const std::string& bytes)
    {
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // The next frame body; empty when the feed closed the link or said nothing in time.
    std::string next(int ms = 2000)
    {
        std::string body;
        bool bad = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!splitter_.next(body, &bad)) {
            pollfd p{fd_, POLLIN, 0};
            if (bad || std::chrono::steady_clock::now() > until || ::poll(&p, 1, 20) < 0)
                return {};
            if (!(p.revents & POLLIN))
                continue;
            char buf[4096];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                closed = true;
                return {};
            }
            splitter_.append(buf, static_cast<size_t>(n));
        }
        return body;
    }
    bool closed = false;

private:
    int fd_;
    hqwire::FrameSplitter splitter_;
};

std::string Login(int channel, int level = 1, const char* user = "", const char* password = "")
{
    return hqwire::Writer(hqwire::Kind::Login, 1)
        .u8(static_cast<uint8_t>(channel))
        .text(user)
        .text(password)
        .u8(static_cast<uint8_t>(level))
        .frame();
}

std::string Query(uint8_t what, const char* market, const char* code, int a = 0, int b = 0, uint32_t id = 9)
{
    return hqwire::Writer(hqwire::Kind::Query, id).u8(what).text(market).text(code).i32(a).i32(b).frame();
}

}  // namespace

TEST(QuoteFeed, MinutesOfTheTradingDay)
{
    const std::pair<int, int> cases[] = {{0, 930},    {29, 959},   {30, 1000},  {120, 1130},
                                         {121, 1301}, {240, 1500}, {999, 1500}, {-5, 930}};
    for (const auto& [minute, time] : cases)
        EXPECT_EQ(FeedMinuteToTime(minute), time) << minute;
}

// The same seed and minute give the same market; another seed another one.
TEST(QuoteFeed, TicksAreSeededAndDeterministic)
{
    QuoteFeed a(FixedAt(90)), b(FixedAt(90)), other(FixedAt(90, 8));
    const hqwire::Quote qa = a.quote(QStringLiteral("1"), QStringLiteral("600000"));
    const hqwire::Quote qb = b.quote(QStringLiteral("1"), QStringLiteral("600000"));
    EXPECT_EQ(hqwire::BuildLevel2(qa), hqwire::BuildLevel2(qb));
    EXPECT_NE(qa.last, other.quote(QStringLiteral("1"), QStringLiteral("600000")).last);
    EXPECT_EQ(qa.minute, 90);
    EXPECT_EQ(qa.marketType, 0x1101);
    EXPECT_GE(qa.last, 7850 * 0.9);
    EXPECT_LE(qa.last, 7850 * 1.1);
    EXPECT_LE(qa.low, qa.last);
    EXPECT_GE(qa.high, qa.last);
    for (int k = 0; k < 10; ++k) {
        EXPECT_LT(qa.bidPrice[k], qa.last);
        EXPECT_GT(qa.askPrice[k], qa.last);
    }
    // the strip indexes are always there
    EXPECT_EQ(a.quote(QStringLiteral("1"), QStringLiteral("1A0001")).index, true);
    EXPECT_EQ(a.quote(QStringLiteral("2"), QStringLiteral("2A01")).marketType, 0x1201);
    EXPECT_EQ(a.quote(QStringLiteral("H"), QStringLiteral("HSI")).marketType, 0x2300);
    EXPECT_EQ(a.quote(QStringLiteral("1"), QStringLiteral("nothing")).last, 0u);
}

TEST(QuoteFeed, ClockModes)
{
    QuoteFeed feed(FixedAt(10));
    EXPECT_EQ(feed.minute(), 10);
    feed.stepClock(5);
    EXPECT_EQ(feed.minute(), 15);
    feed.stepClock(1000);
    EXPECT_EQ(feed.minute(), 240);                       // the close is the last minute
    feed.setClock(FeedClockMode::Simulated, 100, 6000);  // a hundred market minutes a wall second
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_GE(feed.minute(), 110);
    feed.setClock(FeedClockMode::Live, 0);
    EXPECT_GE(feed.minute(), 0);
    EXPECT_LE(feed.minute(), 240);
}

TEST(QuoteFeed, Scripts)
{
    QuoteFeed feed(FixedAt(10));
    feed.loadScript(R"({"clock": {"mode": "fixed", "minute": 42},
                        "quotes": [{"market": "1", "code": "600000", "last": 8000, "bid1": 7990},
                                   {"market": "H", "code": "00005", "last": 61350, "prevClose": 61000}]})");
    EXPECT_EQ(feed.minute(), 42);
    EXPECT_EQ(feed.quote(QStringLiteral("1"), QStringLiteral("600000")).last, 8000u);
    EXPECT_EQ(feed.quote(QStringLiteral("1"), QStringLiteral("600000")).bidPrice[0], 7990u);
    EXPECT_EQ(feed.quote(QStringLiteral("H"), QStringLiteral("00005")).hongKong, true);
    const std::pair<const char*, const char*> bad[] = {
        {"[1, 2]", "行情脚本格式错误"},
        {R"({"clock": {"mode": "sideways"}})", "行情脚本时钟方式无效: sideways"},
        {R"({"quotes": [{"code": "600000"}]})", "行情脚本的行情缺少 market 或 code"},
        {R"({"quotes": [{"market": "5", "code": "600000"}]})", "行情服务不支持市场 5"},
    };
    for (const auto& [script, error] : bad)
        EXPECT_TRUE(ErrorOf([&] { feed.loadScript(script); }).startsWith(QString::fromUtf8(error)))
            << script << " -> " << ErrorOf([&] { feed.loadScript(script); }).toStdString();
    EXPECT_TRUE(ErrorOf([&] {
                    feed.loadScriptFile(QStringLiteral("/nonexistent/feed.json"));
                }).startsWith(QStringLiteral("无法读取行情脚本")));
}

// Every answer is a frame the library accepts; queries before the login, frames that lie
// about their sizes and unknown kinds end that link only.
TEST(QuoteFeed, FramesOnTheWire)
{
    QuoteFeed feed(FixedAt(30));
    feed.start();
    {
        Link link(feed.port());
        link.send(Login(0));
        std::string body = link.next();
        ASSERT_TRUE(hqwire::ValidFrame(body));
        hqwire::Reader r(body);
        EXPECT_EQ(r.kind(), hqwire::Kind::LoginReply);
        EXPECT_EQ(r.i32(), 0);
        const uint8_t kinds[] = {hqwire::kQueryRealTime, hqwire::kQueryRealTimeEx, hqwire::kQueryTrend,
                                 hqwire::kQueryHisTrend, hqwire::kQueryTech,       hqwire::kQueryYesterday,
                                 hqwire::kQueryTicks,    hqwire::kQueryLimitTick};
        for (uint8_t what : kinds) {
            link.send(Query(what, "1", "600000", 12, kHqPeriodDay, what));
            body = link.next();
            ASSERT_TRUE(hqwire::ValidFrame(body)) << int(what);
            hqwire::Reader q(body);
            EXPECT_EQ(q.request(), what);
            EXPECT_EQ(q.u8(), 1) << int(what);
            EXPECT_TRUE(hqwire::ValidReply(q.blob())) << int(what);
        }
        // another channel's market is not served on this link
        link.send(Query(hqwire::kQueryRealTime, "7", "IF2701"));
        const std::string answer = link.next();
        hqwire::Reader other(answer);
        EXPECT_EQ(other.u8(), 0);
    }
    const std::string garbage[] = {
        std::string("\xff\xff\xff\x7f", 4),                   // a length past the limit
        hqwire::Writer(hqwire::Kind::Push, 0).u8(0).frame(),  // a kind only the feed sends
        Query(hqwire::kQueryRealTime, "1", "600000"),         // before the login
        std::string("\x06\0\0\0\x01\0\0\0\0\x00", 10),        // a login cut short
    };
    for (const std::string& bytes : garbage) {
        Link link(feed.port());
        link.send(bytes);
        EXPECT_EQ(link.next(1000), std::string());
        EXPECT_TRUE(link.closed);
    }
    Link still(feed.port());
    still.send(Login(2));
    EXPECT_FALSE(still.next().empty());  // the feed goes on serving
}

TEST(QuoteFeed, TicksReachSubscribersAtTheirRate)
{
    QuoteFeedOptions o = FixedAt(30);
    o.ticksPerSecond = 20;
    QuoteFeed feed(o);
    feed.start();
    Link link(feed.port());
    link.send(Login(0));
    link.next();
    link.send(hqwire::Writer(hqwire::Kind::Subscribe, 5).u8(hqwire::kSubEx).text("1").text("600000").frame());
    const std::string ackBody = link.next();
    hqwire::Reader ack(ackBody);
    EXPECT_EQ(ack.kind(), hqwire::Kind::SubReply);
    EXPECT_EQ(ack.i32(), 0);
    int pushes = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) {
        const std::string body = link.next(200);
        if (body.empty())
            continue;
        hqwire::Reader r(body);
        ASSERT_EQ(r.kind(), hqwire::Kind::Push);
        EXPECT_EQ(r.u8(), hqwire::kSubEx);
        ++pushes;
    }
    EXPECT_GE(pushes, 5);
    EXPECT_LE(pushes, 15);

    // A scripted security stops ticking by itself: at most the push already on its way.
    feed.setQuote(QStringLiteral("1"), QStringLiteral("600000"), QJsonObject{{"last", 7000}});
    int late = 0;
    const auto scripted = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - scripted < std::chrono::milliseconds(400))
        if (!link.next(100).empty())
            ++late;
    EXPECT_LE(late, 1);
}

// A subscription without a code takes the pushes of every futures contract of its market, each
// under the subscription's own empty code; the cancel stops them.
TEST(QuoteFeed, AWholeMarketSubscriptionTakesItsFutures)
{
    QuoteFeedOptions o = FixedAt(30);
    o.securities.push_back({QStringLiteral("7"), QStringLiteral("IF2703"), QStringLiteral("IF2703"), 3920200, 1});
    o.securities.push_back({QStringLiteral("3"), QStringLiteral("CU2703"), QStringLiteral("CU2703"), 72150000, 1});
    QuoteFeed feed(o);
    feed.start();
    Link link(feed.port());
    link.send(Login(2));
    link.next();
    link.send(hqwire::Writer(hqwire::Kind::Subscribe, 5).u8(hqwire::kSubPlain).text("7").text("").frame());
    const std::string ackBody = link.next();
    hqwire::Reader ack(ackBody);
    ASSERT_EQ(ack.kind(), hqwire::Kind::SubReply);
    EXPECT_EQ(ack.i32(), 0);
    const struct {
        const char *market, *code;
        int pushes;
    } cases[] = {{"7", "IF2701", 1}, {"7", "IF2703", 1}, {"3", "CU2703", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(feed.pushNow(QLatin1String(c.market), QLatin1String(c.code)), c.pushes);
        if (!c.pushes)
            continue;
        const std::string body = link.next();
        hqwire::Reader r(body);
        ASSERT_EQ(r.kind(), hqwire::Kind::Push);
        EXPECT_EQ(r.u8(), hqwire::kSubPlain);
        EXPECT_EQ(r.text(), "7");
        EXPECT_EQ(r.text(), "") << "the subscription's code";
    }
    // the cancel has no answer: a query after it is answered once the cancel is done
    link.send(hqwire::Writer(hqwire::Kind::Unsubscribe, 0).u8(hqwire::kSubPlain).text("7").text("").frame());
    link.send(Query(1, "7", "IF2701"));
    const std::string answered = link.next();
    EXPECT_EQ(hqwire::Reader(answered).kind(), hqwire::Kind::QueryReply);
    EXPECT_EQ(feed.pushNow(QStringLiteral("7"), QStringLiteral("IF2701")), 0);
}

// In the back office the feed serves the desk's securities and checks level-2 logins
// against its own hashed accounts.
TEST(QuoteFeed, FromTheBackOfficesDatabase)
{
    testing_support::BackOfficeFixture office;
    QuoteFeedOptions o;
    FeedOptionsFromDatabase(office.office().database(), o);
    auto has = [&](const char* market, const char* code) {
        for (const FeedSecurity& s : o.securities)
            if (s.market == QLatin1String(market) && s.code == QLatin1String(code))
                return true;
        return false;
    };
    EXPECT_TRUE(has("1", "600000"));
    EXPECT_TRUE(has("H", "00700"));
    EXPECT_TRUE(has("H", "00005"));
    EXPECT_TRUE(has("7", "IF2701"));
    ASSERT_TRUE(o.level2Check);
    EXPECT_TRUE(o.level2Check(QStringLiteral("L2DEMO"), QStringLiteral("tarn-level2")));
    EXPECT_FALSE(o.level2Check(QStringLiteral("L2DEMO"), QStringLiteral("wrong")));
    EXPECT_FALSE(o.level2Check(QStringLiteral("L2DEMO' OR '1'='1"), QStringLiteral("tarn-level2")));
    EXPECT_FALSE(o.level2Check(QString(), QString()));
    EXPECT_EQ(office.office()
                  .database()
                  .scalar(QStringLiteral("select vc_market_list from tcompanyinfo where l_company_no = 1"))
                  .toString(),
              QStringLiteral("1,2,H,7,5"));
}

// A futures contract's quotes move by its kind's price step, so a ticket filled from them is
// on the tick its checks ask for; the seed's kinds step by 10, 1 and 0.2.
TEST(QuoteFeed, FuturesQuotesStayOnTheirKindsStep)
{
    testing_support::BackOfficeFixture office;
    QuoteFeedOptions o;
    FeedOptionsFromDatabase(office.office().database(), o);
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.ticksPerSecond = 0;
    const struct {
        const char* market;
        const char* code;
        uint32_t step;  // thousandths
    } contracts[] = {{"3", "CU2703", 10000}, {"3", "RB2705", 1000}, {"7", "IF2701", 200}};
    for (const int minute : {0, 75, 180, 239}) {
        o.minute = minute;
        QuoteFeed feed(o);
        for (const auto& c : contracts) {
            const hqwire::Quote q = feed.quote(QString::fromLatin1(c.market), QString::fromLatin1(c.code));
            const std::string what = std::string(c.code) + " at minute " + std::to_string(minute);
            ASSERT_GT(q.last, 0u) << what;
            EXPECT_EQ(q.last % c.step, 0u) << what << ": " << q.last;
            EXPECT_EQ(q.bidPrice[0] % c.step, 0u) << what;
            EXPECT_EQ(q.askPrice[0] % c.step, 0u) << what;
        }
    }
}
