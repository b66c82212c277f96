/*
 * Generates repeatable market quotes from a seed and serves them over TCP to subscribers, and to
 * other threads through direct calls. Each security gets a whole day's path when it is added;
 * roll() derives the current quote from it, and push() and answer() turn that quote into frames.
 * Frames collect in each connection's output buffer, which one poll thread sends while it also
 * accepts links, reads requests and runs the ticks. A single mutex covers the shared state: the
 * public methods and the thread take it, and the inner helpers expect it to be held. A quote set
 * by hand is marked scripted and is no longer generated.
 */
#include "backoffice/feed/quotefeed.h"

#include "backoffice/core/businessclock.h"
#include "backoffice/core/database.h"
#include "backoffice/core/passwordhash.h"
#include "framework/data/common/kwerror.h"
#include "platform/quoteapi/quoteapi.h"
#include "quotes/hqstruct.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTime>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <queue>
#include <set>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// Indexes 0 to 120 are 09:30 to 11:30 and 121 to 240 are 13:01 to 15:00. 13:00 has no index of its
// own, which gives 121 + 120 = 241.
constexpr int kMinutes = 241;              // 09:30 .. 15:00
constexpr size_t kMaxOutBytes = 8u << 20;  // a subscriber that reads nothing is dropped
// Once a connection's buffer reaches this size, push() sends part of the round early.
constexpr size_t kFlushBytes = 16u << 10;

// Stateless mixing of a 64-bit value: the same input gives the same output, and unsigned overflow
// simply wraps. The generated figures below rest on this, so a change here changes them all.
uint64_t SplitMix(uint64_t x)
{
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// -1 .. 1, the same for the same seed and step.
double Noise(uint64_t seed, uint64_t step)
{
    // The shift leaves 53 bits, which a double holds exactly. Dividing by 2^52 gives 0 up to but
    // not including 2, so the result lies from -1 up to but not including 1. The step is mixed
    // first, so that neighbouring steps do not give neighbouring values.
    return static_cast<double>(SplitMix(seed ^ SplitMix(step)) >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

// Hashes UTF-16 units and not bytes. The result feeds each security's seed, so it must stay the
// same from run to run, which a hash with a per-process seed would not give.
uint64_t Fnv(const QString& s)
{
    uint64_t h = 1469598103934665603ull;
    for (QChar c : s) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    return h;
}

// Steady-clock time, which does not jump when the wall clock is set but is not a time of day
// either.
uint64_t NowNs()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
}

// Market "1" and code "600000" give "1|600000". An empty code gives a key such as "7|", under
// which a subscription to a whole futures market is kept.
QString Key(const QString& market, const QString& code)
{
    return market + QLatin1Char('|') + code;
}

// The trading-minute index the futures channel stamps a trade with: counted from 1 over the
// sessions of the contract's exchange (both ends included), the midday gap left out; a minute
// between the sessions counts as the morning's last. Other securities count the feed's own
// minutes from 1.
uint32_t TradeMinuteIndex(const std::string& market, bool futures, int minute)
{
    if (!futures)
        return static_cast<uint32_t>(minute + 1);
    // The clock form is turned into minutes of the day, so that 931 becomes 9 * 60 + 31 = 571.
    const int hhmm = FeedMinuteToTime(minute);
    const int at = hhmm / 100 * 60 + hhmm % 100;
    // Index futures trade 09:15-11:30 and 13:01-15:15, the commodity exchanges 09:00-11:30
    // and 13:31-15:00.
    const bool index = market == "7";
    // In minutes of the day, 555 is 09:15, 540 is 09:00, 690 is 11:30, 781 is 13:01 and 811 is
    // 13:31. For index futures the morning has 690 - 555 + 1 = 136 minutes, so 09:30 is index 16,
    // 13:01 is 137 and 15:00 is 136 + 900 - 781 + 1 = 256.
    const int morningBegin = index ? 555 : 540, morningEnd = 690, afternoonBegin = index ? 781 : 811;
    const int morning = morningEnd - morningBegin + 1;
    if (at <= morningEnd)
        return static_cast<uint32_t>(std::max(1, at - morningBegin + 1));
    // For a commodity contract the feed's 13:01 to 13:30 fall in this gap and all give 151, the
    // last minute of the morning.
    if (at < afternoonBegin)
        return static_cast<uint32_t>(morning);
    return static_cast<uint32_t>(morning + at - afternoonBegin + 1);
}

// One security's generated day and its quote as it stands. The minute vectors each hold kMinutes
// entries, filled once by addSecurity(); after that only the current quote, the tick count and the
// schedule change.
struct Security {
    FeedSecurity info;
    QString key;               // market|code
    std::string market, code;  // as the frames carry them
    uint16_t marketType = 0;
    THqSecurityKind kind = hskStock;
    uint64_t seed = 0;
    // In thousandths, like the prices, so 10 is a step of 0.01.
    uint32_t tickSize = 10;
    std::vector<uint32_t> path;    // price of each minute
    std::vector<uint32_t> volume;  // volume of each minute
    // running day figures up to each minute, so a tick costs the same at any hour
    std::vector<uint32_t> dayHigh, dayLow;
    std::vector<uint64_t> dayVolume;
    std::vector<double> dayAmount;
    hqwire::Quote current;
    // Selects the noise for jitter and order book, so the same tick at the same minute gives the
    // same quote again.
    uint64_t ticks = 0;
    // Set by applyFields(), and no method sets it back.
    bool scripted = false;
    Clock::time_point nextTick;
};

// One client link. The struct does not close its descriptor itself; closeConnection() and
// QuoteFeed::stop() do.
struct Connection {
    int fd = -1;
    int channel = -1;
    int level = 1;
    bool loggedIn = false;
    hqwire::FrameSplitter in;
    // Frames waiting to be sent. What a partial send leaves stays at the front, so the frames keep
    // their order.
    std::string out;
    // by the security's key: the kinds and the codes the client asked with (a security
    // code or the quote code; pushes go back under the code asked with)
    std::map<QString, std::set<std::pair<uint8_t, std::string>>> subs;
    uint64_t id = 0;
};

// A query reply held back for later. It names its connection by id, because the link may be gone,
// and its descriptor number reused, by the time the frame is due.
struct Withheld {
    Clock::time_point due;
    uint64_t connection;
    std::string frame;
};

}  // namespace

// Values outside the day are drawn to its ends. Minute 120 gives 1130, 121 gives 1301 and 240
// gives 1500.
int FeedMinuteToTime(int minute)
{
    minute = std::clamp(minute, 0, kMinutes - 1);
    const int total = minute <= 120 ? 9 * 60 + 30 + minute : 13 * 60 + (minute - 120);
    return (total / 60) * 100 + total % 60;
}

struct QuoteFeed::Impl {
    QuoteFeedOptions o;
    mutable std::mutex mutex;
    // The schedule keeps pointers to these values. A std::map leaves its nodes in place when
    // others are added, and entries are never erased, so the pointers stay valid.
    std::map<QString, Security> securities;
    // The ticking securities by their next tick, soonest on top; a security that became
    // scripted leaves it when it comes up.
    using Due = std::pair<Clock::time_point, Security*>;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> schedule;
    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<Withheld> withheld;
    std::set<QString> failing;  // keys; "*" for all
    // Counts the query replies still to be held back, over all connections together.
    int withholdCount = 0;
    // A negative value means that withheld replies are never sent at all.
    int withholdLateMs = -1;
    FeedClockMode clockMode = FeedClockMode::Live;
    int clockMinute = 0;
    double clockSpeed = 1;
    Clock::time_point clockStart = Clock::now();
    int listenFd = -1;
    // Lives from the constructor to the destructor and not just while the thread runs, so
    // pushNow() can signal it on a stopped feed.
    int wakeFd = -1;
    quint16 boundPort = 0;
    bool stopping = false;
    std::thread thread;
    uint64_t nextConnectionId = 0;

    // Ends the thread's ppoll early. It is needed because the thread may be waiting with flags
    // built before another thread queued output or asked for a stop. Several wakes before the next
    // read merge into one.
    void wake() const
    {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
    }

    int minuteNow() const
    {
        switch (clockMode) {
        case FeedClockMode::Fixed:
            return std::clamp(clockMinute, 0, kMinutes - 1);
        case FeedClockMode::Simulated: {
            // Speed 60 runs one feed minute per second: after 2 seconds the clock stands 2 minutes
            // past clockMinute. It counts minute indexes, so it passes the midday break without a
            // pause.
            const double wallMinutes = std::chrono::duration<double>(Clock::now() - clockStart).count() / 60.0;
            return std::clamp(clockMinute + static_cast<int>(wallMinutes * clockSpeed), 0, kMinutes - 1);
        }
        case FeedClockMode::Live:
        default: {
            // Live time is folded onto the index: before 09:30 it is 0, during the break it stays
            // at 120, 13:05 gives 120 + 785 - 780 = 125, and after 15:00 it stays at 240.
            const QTime t = BusinessNow().time();
            const int m = t.hour() * 60 + t.minute();
            if (m < 9 * 60 + 30)
                return 0;
            if (m <= 11 * 60 + 30)
                return m - (9 * 60 + 30);
            if (m <= 13 * 60)
                return 120;
            return std::min(kMinutes - 1, 120 + m - 13 * 60);
        }
        }
    }

    // Builds the whole day before the security becomes visible in the map. A market the channels
    // do not carry is skipped without an error, so a caller that needs to know has to look the
    // security up afterwards, as setQuote() does.
    void addSecurity(const FeedSecurity& info)
    {
        Security s;
        s.info = info;
        try {
            s.marketType = MarketNoToMarketType(info.market, info.code);
            s.kind = GetSecurityKind(info.market, info.code);
        } catch (const EHqException&) {
            return;  // a market the quote channels do not carry
        }
        // The key is part of the seed, so securities move differently, while the same option seed
        // repeats the same day.
        s.seed = o.seed ^ Fnv(Key(info.market, info.code));
        const bool index = s.kind == hskIndex || s.kind == hskHKIndex;
        // A tick given with the security wins. Otherwise an index moves by 0.001, a future by 0.2
        // and anything else by 0.01.
        s.tickSize = info.tick ? info.tick : index ? 1 : (s.kind == hskFutures ? 200 : 10);
        // At least ten ticks, so the path cannot round down to 0. With no previous close and a
        // tick of 10, the base is 100 and the lowest path price is 90.
        const double prev = std::max<uint32_t>(info.prevClose, s.tickSize * 10);
        s.path.resize(kMinutes);
        s.volume.resize(kMinutes);
        // The day opens within 1 % of the base. Each series draws its noise from its own range of
        // steps, here 1, below from 1000 and from 5000, so price and volume do not follow each
        // other.
        double p = prev * (1 + 0.01 * Noise(s.seed, 1));
        const uint32_t baseVolume = index ? 2000000 : 20000;
        for (int m = 0; m < kMinutes; ++m) {
            if (m > 0)
                p *= 1 + 0.002 * Noise(s.seed, 1000 + m);
            // Keeps the walk within 9.5 % of the base: for 10000 it stays between 9050 and 10950.
            p = std::clamp(p, prev * 0.905, prev * 1.095);
            // Rounds to a whole number of ticks: 10237 with a tick of 10 gives 1024 * 10 = 10240.
            // The walk itself goes on from the unrounded price.
            s.path[m] = static_cast<uint32_t>(std::llround(p / s.tickSize)) * s.tickSize;
            // The factor runs from 0.6 to 1.4, so a stock trades between 12000 and 28000 a minute.
            s.volume[m] = static_cast<uint32_t>(baseVolume * (0.6 + 0.4 * (Noise(s.seed, 5000 + m) + 1)));
        }
        s.dayHigh.resize(kMinutes);
        s.dayLow.resize(kMinutes);
        s.dayVolume.resize(kMinutes);
        s.dayAmount.resize(kMinutes);
        // Each minute builds on the one before, so path and volume must be complete by now. A path
        // of 10000, 10020, 9990 gives highs of 10000, 10020, 10020 and lows of 10000, 10000, 9990.
        for (int m = 0; m < kMinutes; ++m) {
            s.dayHigh[m] = m ? std::max(s.dayHigh[m - 1], s.path[m]) : s.path[0];
            s.dayLow[m] = m ? std::min(s.dayLow[m - 1], s.path[m]) : s.path[0];
            s.dayVolume[m] = (m ? s.dayVolume[m - 1] : 0) + s.volume[m];
            s.dayAmount[m] = (m ? s.dayAmount[m - 1] : 0) + double(s.volume[m]) * s.path[m] / 1000.0;
        }
        s.key = Key(info.market, info.code);
        s.market = info.market.toStdString();
        s.code = info.code.toStdString();
        s.current.marketType = s.marketType;
        s.current.code = info.code.toStdString();
        // The quote carries the previous close as given, not the raised base used for the path.
        s.current.prevClose = info.prevClose;
        s.current.lot = info.lot;
        s.current.index = index;
        s.current.hongKong = s.kind == hskHKStock || s.kind == hskHKIndex;
        s.current.replacePrice = info.prevClose;
        // First ticks are spread over half a second by the code's hash, so that the securities do
        // not all fall due in one pass.
        s.nextTick = Clock::now() + std::chrono::milliseconds(Fnv(info.code) % 500);
        const QString key = Key(info.market, info.code);
        // A duplicate key replaces the value inside the same map node, so the pointer already in
        // the schedule still fits. Only a new key is scheduled; otherwise the security would be
        // queued twice.
        auto [it, fresh] = securities.insert_or_assign(key, std::move(s));
        roll(it->second);
        if (fresh)
            schedule.push({it->second.nextTick, &it->second});
    }

    // The security's quote at the clock's minute and its own tick count.
    void roll(Security& s)
    {
        // Scripted figures stay as they were set, their minute included. With the test here,
        // callers can roll any security before reading it.
        if (s.scripted)
            return;
        const int m = minuteNow();
        hqwire::Quote& q = s.current;
        // Moves the price by up to two ticks either way from the minute's path. The tick list in
        // answer() repeats this formula with the same step numbers, so its newest entry matches
        // the quote.
        const int jitter = static_cast<int>(std::lround(2 * Noise(s.seed, 100000 + s.ticks)));
        const int64_t last = std::max<int64_t>(s.tickSize, int64_t(s.path[m]) + jitter * int64_t(s.tickSize));
        q.minute = static_cast<uint16_t>(m);
        q.open = s.path[0];
        q.last = static_cast<uint32_t>(last);
        // The jitter can carry the last price past the path's extremes, so high and low are
        // widened to include it.
        q.high = std::max<uint32_t>(s.dayHigh[m], q.last);
        q.low = std::min<uint32_t>(s.dayLow[m], q.last);
        q.volume = static_cast<uint32_t>(std::min<uint64_t>(s.dayVolume[m], UINT32_MAX));
        q.amount = static_cast<float>(s.dayAmount[m]);
        q.currentVolume = 100 * (1 + static_cast<uint32_t>(SplitMix(s.seed + s.ticks) % 50));
        // Half the day's volume plus the current trade counts as outside and the rest as inside.
        // With a volume of 20000 and a trade of 500 that is 10500 and 9500. The min() keeps the
        // unsigned subtraction from going below 0.
        q.outsideVolume = q.volume / 2 + q.currentVolume;
        q.insideVolume = q.volume - std::min(q.volume, q.outsideVolume);
        q.trades = static_cast<uint32_t>(q.volume / 300);
        double bidTotal = 0, askTotal = 0, bidValue = 0, askValue = 0;
        for (int k = 0; k < 10; ++k) {
            // The comparison comes before the unsigned subtraction, which would otherwise wrap.
            // With a last price of 30 and a tick of 10 the bids are 20 and 10, and every deeper
            // level is 0.
            q.bidPrice[k] = q.last > s.tickSize * (k + 1) ? q.last - s.tickSize * (k + 1) : 0;
            q.askPrice[k] = q.last + s.tickSize * (k + 1);
            q.bidVolume[k] = 100 * (1 + static_cast<uint32_t>(SplitMix(s.seed ^ (s.ticks * 31 + k)) % 200));
            q.askVolume[k] = 100 * (1 + static_cast<uint32_t>(SplitMix(s.seed ^ (s.ticks * 37 + k + 11)) % 200));
            bidTotal += q.bidVolume[k];
            askTotal += q.askVolume[k];
            bidValue += double(q.bidVolume[k]) * q.bidPrice[k] / 1000.0;
            askValue += double(q.askVolume[k]) * q.askPrice[k] / 1000.0;
        }
        q.totalBidVolume = static_cast<float>(bidTotal);
        q.totalAskVolume = static_cast<float>(askTotal);
        // Weighted by volume and in currency units, because the values were divided by 1000 above;
        // the futures average below is in thousandths.
        q.avgBidPrice = static_cast<float>(bidTotal > 0 ? bidValue / bidTotal : 0);
        q.avgAskPrice = static_cast<float>(askTotal > 0 ? askValue / askTotal : 0);
        // Depends on the minute and not on the tick, so the count holds still within a minute.
        q.rising = static_cast<uint16_t>(SplitMix(s.seed + m) % 800);
        q.falling = static_cast<uint16_t>(SplitMix(s.seed + m + 7) % 800);
        q.buyVolume = q.outsideVolume;
        q.sellVolume = q.insideVolume;
        if (s.kind == hskFutures) {
            // Open interest drifts with the day's volume; the limits stand 10 % off the
            // previous settlement, on the tick.
            q.prevOpenInterest = 100000 + static_cast<uint32_t>(s.seed % 50000);
            // With a volume of 100000 this adds 5000 and takes off 4000, so open interest ends
            // 1000 above the previous day's.
            q.openInterest = q.prevOpenInterest + q.volume / 20 - q.volume / 25;
            q.average = q.volume
                            ? static_cast<uint32_t>(std::llround(q.amount * 1000.0 / q.volume / s.tickSize)) * s.tickSize
                            : q.last;
            // With a previous settlement of 3500100 and a tick of 200, the upper limit is 3850110
            // / 200, rounded to 19251 ticks, or 3850200. The lower one rounds to 15750 ticks, or
            // 3150000.
            q.upLimit = static_cast<uint32_t>(std::llround(q.replacePrice * 1.1 / s.tickSize)) * s.tickSize;
            q.downLimit = static_cast<uint32_t>(std::llround(q.replacePrice * 0.9 / s.tickSize)) * s.tickSize;
        }
    }

    // A security by its quote code, or by the security code the quote code maps from
    // ("1"/"000001" is "1A0001").
    QString canonical(const QString& market, const QString& code) const
    {
        // The code as given wins over the mapped one. If neither is known, the plain key comes
        // back, so a subscription may be stored before its security exists and starts to match
        // once setQuote() adds it.
        const QString key = Key(market, code);
        if (securities.count(key))
            return key;
        const QString mapped = Key(market, MapIndexCode(market, code));
        return securities.count(mapped) ? mapped : key;
    }

    // Returns null for an unknown security. The pointer must be used under the mutex, as the tick
    // thread changes what it points to.
    Security* find(const QString& market, const QString& code)
    {
        auto it = securities.find(canonical(market, code));
        return it == securities.end() ? nullptr : &it->second;
    }

    static std::string ReplyFor(uint8_t kind, const hqwire::Quote& q)
    {
        switch (kind) {
        case hqwire::kSubLevel2:
            return hqwire::BuildLevel2(q);
        case hqwire::kSubEx:
            return hqwire::BuildRealTimeEx(q);
        default:
            return hqwire::BuildRealTime(q);
        }
    }

    // These numbers are the ones a client logs in with. A connection is served only the markets of
    // its own channel.
    static int ChannelOf(const QString& market)
    {
        if (market == QLatin1String("1") || market == QLatin1String("2"))
            return 0;
        if (market == QLatin1String("H"))
            return 1;
        return 2;
    }

    // Queues the current quote for every matching subscription and returns the number of frames
    // queued. It does not roll the quote, so callers do that first.
    int push(Security& s)
    {
        int sent = 0;
        const QString& key = s.key;
        // A subscription without a code takes every futures contract of its market.
        const QString market = s.kind == hskFutures ? Key(QString::fromStdString(s.market), QString()) : QString();
        // One reply per kind, built when the first subscriber needs it and then shared, so many
        // subscribers cost one build. The time is also taken once, so a round carries a single
        // stamp.
        std::string replies[3];
        const uint64_t now = NowNs();
        for (auto& c : connections) {
            if (!c->loggedIn)
                continue;
            std::vector<std::pair<uint8_t, std::string>> asks;
            // A futures contract matches both its own key and its market's. A client subscribed
            // both ways gets two frames, the market-wide one under the empty code it asked with.
            // For other securities the market key is empty and is passed over.
            for (const QString& k : {key, market})
                if (auto it = c->subs.find(k); !k.isEmpty() && it != c->subs.end())
                    asks.insert(asks.end(), it->second.begin(), it->second.end());
            if (asks.empty())
                continue;
            for (const auto& [kind, asked] : asks) {
                if (replies[kind].empty())
                    replies[kind] = ReplyFor(kind, s.current);
                hqwire::Stamp(replies[kind], now);
                c->out +=
                    hqwire::Writer(hqwire::Kind::Push, 0).u8(kind).text(s.market).text(asked).blob(replies[kind]).frame();
                ++sent;
            }
            // A long round of ticks sends as it goes, so its first pushes do not wait for the
            // last; a failed link is found by the loop's own send.
            if (c->out.size() >= kFlushBytes) {
                // The mutex is held here, so the send must not wait for a slow reader. Whatever is
                // not accepted stays in the buffer for the loop.
                const ssize_t n = ::send(c->fd, c->out.data(), c->out.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
                if (n > 0)
                    c->out.erase(0, static_cast<size_t>(n));
            }
        }
        return sent;
    }

    // Sets found to false for an unknown security or an unknown query, so that an empty reply is
    // not taken for an answer. The quote is rolled first, so a query follows the clock even when
    // ticks are switched off.
    std::string answer(uint8_t what, const QString& market, const QString& code, int a, int b, bool* found)
    {
        *found = false;
        Security* s = find(market, code);
        if (!s)
            return {};
        roll(*s);
        *found = true;
        const int m = s->current.minute;
        switch (what) {
        case hqwire::kQueryRealTime:
            return hqwire::BuildRealTime(s->current);
        case hqwire::kQueryRealTimeEx:
            return hqwire::BuildRealTimeEx(s->current);
        case hqwire::kQueryTrend: {
            std::vector<hqwire::TrendPoint> points;
            for (int k = 0; k <= m; ++k)
                points.push_back({s->path[k], s->volume[k]});
            // A scripted price is not on the generated path, so the last point is replaced to make
            // the chart end at the quote.
            if (s->scripted && !points.empty())
                points.back().price = s->current.last;
            return hqwire::BuildTrend(s->current, points);
        }
        case hqwire::kQueryHisTrend: {
            std::vector<hqwire::HisTrendPoint> points;
            uint64_t vol = 0;
            double amount = 0;
            for (int k = 0; k <= m; ++k) {
                vol += s->volume[k];
                amount += double(s->volume[k]) * s->path[k] / 1000.0;
                const uint32_t price = s->scripted && k == m ? s->current.last : s->path[k];
                // the Hang Seng's points carry the change from the previous close (thousandths)
                const bool hangSeng = s->current.index && s->current.hongKong;
                // Volume and amount run up from the open, and the fourth value is the average
                // price so far. After 100 at 10000 and 300 at 10400 the amount is 1000 + 3120 =
                // 4120, and 4120 * 1000 / 400 gives 10300.
                points.push_back(
                    {price, static_cast<uint32_t>(std::min<uint64_t>(vol, UINT32_MAX)),
                     hangSeng ? static_cast<float>(double(price) - double(s->info.prevClose)) : static_cast<float>(amount),
                     static_cast<uint32_t>(vol ? amount * 1000.0 / double(vol) : 0),
                     static_cast<uint32_t>(FeedMinuteToTime(k))});
            }
            return hqwire::BuildHisTrend(s->current, points);
        }
        case hqwire::kQueryTech:
            // Here a is the number of bars and b the period; a negative count becomes 0.
            return bars(*s, std::clamp(a, 0, 2000), b);
        case hqwire::kQueryYesterday:
            return hqwire::BuildYesterday(s->current.prevClose);
        case hqwire::kQueryTicks: {
            std::vector<hqwire::Tick> ticks;
            const int n = std::clamp(a, 0, 200);
            for (int k = n - 1; k >= 0; --k) {
                // Runs from the oldest tick to the newest. When fewer ticks have happened than
                // were asked for, tick 0 fills the front: after 3 ticks, a request for 5 lists 0,
                // 0, 1, 2, 3.
                const uint64_t t = s->ticks > uint64_t(k) ? s->ticks - k : 0;
                const int jitter = static_cast<int>(std::lround(2 * Noise(s->seed, 100000 + t)));
                // The time is hhmm followed by made-up seconds: tick 25 at 10:30 gives 103000 + 75
                // % 60 = 103015. All entries carry the current minute.
                ticks.push_back({static_cast<uint32_t>(FeedMinuteToTime(m) * 100 + (t * 3) % 60),
                                 static_cast<uint32_t>(
                                     std::max<int64_t>(s->tickSize, int64_t(s->path[m]) + jitter * int64_t(s->tickSize))),
                                 100 * (1 + static_cast<uint32_t>(SplitMix(s->seed + t) % 50)),
                                 static_cast<uint32_t>(SplitMix(s->seed ^ t) % 2), static_cast<uint32_t>(t)});
            }
            return hqwire::BuildTicks(ticks);
        }
        case hqwire::kQueryLimitTick: {
            // The last trades up to the quote standing now, oldest first: each earlier one a few
            // lots and a little open interest before the next, its price a tick or two off.
            const hqwire::Quote& q = s->current;
            const bool futures = s->kind == hskFutures;
            const uint32_t minute = TradeMinuteIndex(s->market, futures, m);
            const int n = std::clamp(a, 0, 200);
            std::vector<hqwire::LimitTick> ticks;
            uint32_t volume = q.volume;
            uint32_t interest = q.openInterest;
            // Built backwards from the quote. The list may be shorter than asked, because it ends
            // when the day's volume is used up.
            for (int k = 0; k < n && volume > 0 && q.last > 0; ++k) {
                // At most 200 entries are made and the factor is 257, so the lists of two
                // different ticks share no step numbers.
                const uint64_t step = s->ticks * 257 + uint64_t(k);
                // The newest entry takes no jitter, so it equals the standing price.
                const int jitter = k == 0 ? 0 : static_cast<int>(std::lround(2 * Noise(s->seed, 300000 + step)));
                const int64_t price = std::max<int64_t>(s->tickSize, int64_t(q.last) + jitter * int64_t(s->tickSize));
                ticks.push_back({minute, static_cast<uint32_t>(price), volume, interest});
                // Futures trade 1 to 10 at a time, other securities 100 to 1000.
                const uint32_t size = (futures ? 1 : 100) * (1 + static_cast<uint32_t>(SplitMix(s->seed + step) % 10));
                const int change = static_cast<int>(SplitMix(s->seed ^ step) % 5) - 2;
                volume = volume > size ? volume - size : 0;
                interest = static_cast<uint32_t>(std::max<int64_t>(0, int64_t(interest) - change));
            }
            // The frame wants the oldest entry first, while the loop started from the newest.
            std::reverse(ticks.begin(), ticks.end());
            return hqwire::BuildLimitTicks(ticks);
        }
        default:
            *found = false;
            return {};
        }
    }

    // count bars of the period, oldest first, the last one ending at the current price.
    std::string bars(Security& s, int count, int period)
    {
        static const int periods[] = {kHqPeriodDay,   kHqPeriodMin5, kHqPeriodMin15, kHqPeriodMin30,
                                      kHqPeriodMin60, kHqPeriodWeek, kHqPeriodMonth};
        // An unknown period gives an empty table, and the query still counts as found.
        if (std::find(std::begin(periods), std::end(periods), period) == std::end(periods))
            return hqwire::BuildTechData({});
        std::vector<hqwire::Bar> out(static_cast<size_t>(count));
        double close = s.current.last;
        const QDate today = BusinessDate();
        const int minutesPer = period == kHqPeriodMin5    ? 5
                               : period == kHqPeriodMin15 ? 15
                               : period == kHqPeriodMin30 ? 30
                               : period == kHqPeriodMin60 ? 60
                                                          : 0;
        // Goes back from the newest bar, because only its close, the current price, is known. Each
        // bar's open becomes the close of the bar before it, which leaves no gaps between bars.
        for (int k = count - 1; k >= 0; --k) {
            const int back = count - 1 - k;
            const double move = 0.02 * Noise(s.seed ^ uint64_t(period), uint64_t(back));
            // The move is undone to find the open: a close of 10200 after a rise of 2 % opened at
            // 10000.
            const double open = close / (1 + move);
            const double spread = std::fabs(0.01 * Noise(s.seed ^ uint64_t(period), uint64_t(back) + 7777));
            hqwire::Bar& bar = out[static_cast<size_t>(k)];
            bar.open = static_cast<int32_t>(std::llround(open));
            bar.close = static_cast<int32_t>(std::llround(close));
            bar.high = static_cast<int32_t>(std::llround(std::max(open, close) * (1 + spread)));
            bar.low = static_cast<int32_t>(std::llround(std::min(open, close) * (1 - spread)));
            bar.volume = 100000 + static_cast<uint32_t>(SplitMix(s.seed + uint64_t(back) * 13 + uint64_t(period)) % 900000);
            // The amount is in thousands of currency units: 100000 shares at 10000 thousandths are
            // worth 1000000 and are stored as 1000.
            bar.amount = static_cast<int32_t>(std::llround(double(bar.volume) * close / 1000.0 / 1000.0));
            if (minutesPer) {
                // mmddhhmm of the bar's end, counted back over trading minutes
                const int endMinute = s.current.minute - back * minutesPer;
                // A negative end minute lies on an earlier day. At minute 10, the five-minute bar
                // three back ends at -5, which is one day back at minute 235, or 14:55. The second
                // modulo is needed because % keeps the sign in C++.
                const int daysBack = endMinute < 0 ? (-endMinute) / 240 + 1 : 0;
                const int m = ((endMinute % 240) + 240) % 240;
                const QDate d = today.addDays(-daysBack);
                // 14:55 on 5 March gives 3051455.
                bar.date = static_cast<uint32_t>(d.month() * 1000000 + d.day() * 10000 + FeedMinuteToTime(m));
            } else {
                const QDate d = period == kHqPeriodDay    ? today.addDays(-back)
                                : period == kHqPeriodWeek ? today.addDays(-7 * back)
                                                          : today.addMonths(-back);
                bar.date = static_cast<uint32_t>(d.year() * 10000 + d.month() * 100 + d.day());
            }
            close = open;
        }
        return hqwire::BuildTechData(out);
    }

    // Returns null once the link has closed.
    Connection* connection(uint64_t id)
    {
        for (auto& c : connections)
            if (c->id == id)
                return c.get();
        return nullptr;
    }

    // One frame from a link; false drops the link.
    bool handle(Connection& c, std::string_view body)
    {
        if (!hqwire::ValidFrame(body))
            return false;
        // The fields carry no names, so the reads below must keep the order in which the client
        // wrote them.
        hqwire::Reader r(body);
        const uint32_t request = r.request();
        if (r.kind() == hqwire::Kind::Login) {
            const int channel = r.u8();
            const QString user = QString::fromUtf8(r.text());
            const QString password = QString::fromUtf8(r.text());
            const int level = r.u8() == 2 ? 2 : 1;
            // A second login on the same link, or a channel beyond 2, drops the connection.
            if (c.loggedIn || channel > 2)
                return false;
            // Level 2 is refused when no check is configured. The link stays open but not logged
            // in, so the client may try again, also at level 1.
            if (level == 2 && (!o.level2Check || !o.level2Check(user, password))) {
                c.out += hqwire::Writer(hqwire::Kind::LoginReply, request).i32(-2).text("level2账号或密码错误").frame();
                return true;
            }
            c.channel = channel;
            c.level = level;
            c.loggedIn = true;
            c.out += hqwire::Writer(hqwire::Kind::LoginReply, request).i32(0).text("").frame();
            return true;
        }
        // Before a login, any other frame drops the link.
        if (!c.loggedIn)
            return false;
        switch (r.kind()) {
        case hqwire::Kind::Subscribe:
        case hqwire::Kind::Unsubscribe: {
            const bool sub = r.kind() == hqwire::Kind::Subscribe;
            const uint8_t kind = r.u8();
            const QString market = QString::fromUtf8(r.text());
            const QString code = QString::fromUtf8(r.text());
            // Both names of an index lead to one key, while the entry keeps the code the client
            // used, for its pushes.
            const QString key = canonical(market, code);
            const std::pair<uint8_t, std::string> entry{kind, code.toStdString()};
            if (!sub) {
                auto it = c.subs.find(key);
                // The key goes only when its last entry has been removed. Unsubscribing something
                // unknown changes nothing, and no reply is sent in either case.
                if (it != c.subs.end() && it->second.erase(entry) && it->second.empty())
                    c.subs.erase(it);
                return true;
            }
            int result = 0;
            // Refused when failures are set for everything, this security or its market, when
            // level 2 data is asked for without a level 2 login, or when the market belongs to
            // another channel. An unknown code is not refused.
            if (failing.count(QStringLiteral("*")) || failing.count(key) ||
                failing.count(Key(market, QStringLiteral("*"))) || (kind == hqwire::kSubLevel2 && c.level != 2) ||
                ChannelOf(market) != c.channel)
                result = -1;
            else
                c.subs[key].insert(entry);
            // Request number 0 means the client expects no answer.
            if (request != 0)
                c.out += hqwire::Writer(hqwire::Kind::SubReply, request).i32(result).frame();
            return true;
        }
        case hqwire::Kind::Query: {
            const uint8_t what = r.u8();
            const QString market = QString::fromUtf8(r.text());
            const QString code = QString::fromUtf8(r.text());
            const int a = r.i32();
            const int b = r.i32();
            bool found = false;
            // A query for another channel's market is answered as not found; the link stays open.
            const std::string reply = ChannelOf(market) == c.channel ? answer(what, market, code, a, b, &found)
                                                                     : std::string();
            std::string frame = hqwire::Writer(hqwire::Kind::QueryReply, request).u8(found ? 1 : 0).blob(reply).frame();
            // The reply is complete before it is held back. With a count of 2 and a delay of 500,
            // the next two replies leave half a second late; with a negative delay they are
            // dropped.
            if (withholdCount > 0) {
                --withholdCount;
                if (withholdLateMs >= 0)
                    withheld.push_back({Clock::now() + std::chrono::milliseconds(withholdLateMs), c.id, std::move(frame)});
                return true;
            }
            c.out += frame;
            return true;
        }
        default:
            return false;
        }
    }

    // The descriptor is closed first, since erasing the object does not do it. Later connections
    // move down one place, so a loop must look at the same index again.
    void closeConnection(size_t i)
    {
        ::close(connections[i]->fd);
        connections.erase(connections.begin() + static_cast<long>(i));
    }

    // Each pass does its timed work under the mutex, waits without it, then takes it again for the
    // sockets. Other threads can change the connections during the wait, so nothing found before
    // it is relied on after it.
    void run()
    {
        char buf[65536];
        std::vector<pollfd> fds;
        for (;;) {
            // The longest wait is 10 ms. Withheld frames do not shorten it, so they may leave that
            // much after they fall due.
            auto wait = std::chrono::microseconds(10000);
            {
                std::lock_guard lock(mutex);
                if (stopping)
                    return;
                const auto now = Clock::now();
                if (o.ticksPerSecond > 0) {
                    // Only the securities due now are touched, and the next one due sets the wake.
                    const auto interval = std::chrono::microseconds(1000000 / o.ticksPerSecond);
                    while (!schedule.empty() && schedule.top().first <= now) {
                        Security& s = *schedule.top().second;
                        schedule.pop();
                        if (s.scripted)
                            continue;
                        // The queue holds a copy of the time, which is out of date if
                        // addSecurity() replaced the security. Such an entry is only queued again
                        // under its real time.
                        if (s.nextTick <= now) {
                            ++s.ticks;
                            roll(s);
                            push(s);
                            // Counting from the planned time keeps the rate from drifting. After a
                            // long delay the missed ticks are skipped and not sent in a burst: due
                            // at 0 ms with an interval of 100 ms and handled at 250 ms, the next
                            // tick is at 350 ms.
                            s.nextTick += interval;
                            if (s.nextTick < now)
                                s.nextTick = now + interval;
                        }
                        schedule.push({s.nextTick, &s});
                    }
                    if (!schedule.empty())
                        wait = std::clamp(std::chrono::duration_cast<std::chrono::microseconds>(schedule.top().first - now),
                                          std::chrono::microseconds(0), wait);
                }
                for (auto it = withheld.begin(); it != withheld.end();) {
                    if (it->due > now) {
                        ++it;
                        continue;
                    }
                    // If the client has gone in the meantime, its frame is discarded.
                    if (Connection* c = connection(it->connection))
                        c->out += it->frame;
                    it = withheld.erase(it);
                }
                // Built after the ticks and the withheld frames have filled the buffers, so that
                // POLLOUT is asked for in the same pass. The first two places are fixed and the
                // connections start at the third.
                fds.clear();
                fds.push_back({wakeFd, POLLIN, 0});
                fds.push_back({listenFd, POLLIN, 0});
                for (auto& c : connections)
                    fds.push_back({c->fd, static_cast<short>(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
            }
            // The wait is at most 10 ms, so it fits in the nanoseconds field and the seconds stay
            // 0.
            const timespec timeout{0, static_cast<long>(wait.count()) * 1000};
            ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
            std::lock_guard lock(mutex);
            if (stopping)
                return;
            if (fds[0].revents & POLLIN) {
                uint64_t n;
                // One read sets the counter back to 0; without it every following ppoll would
                // return at once.
                [[maybe_unused]] ssize_t r = ::read(wakeFd, &n, sizeof n);
            }
            if (fds[1].revents & POLLIN) {
                // The listening socket does not block, so all waiting clients are accepted until
                // it reports none.
                for (;;) {
                    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (fd < 0)
                        break;
                    // Small frames go out at once and are not held back to be joined with later
                    // ones.
                    const int one = 1;
                    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    auto c = std::make_unique<Connection>();
                    c->fd = fd;
                    // Ids go on counting across stop() and start(), so a frame left in the
                    // withheld list cannot reach a later client.
                    c->id = ++nextConnectionId;
                    connections.push_back(std::move(c));
                }
            }
            for (size_t i = 0; i < connections.size();) {
                Connection& c = *connections[i];
                bool failed = false;
                // Connections are matched by descriptor, since their places may have shifted
                // during the wait. One accepted just now has no entry yet and is read in the next
                // pass.
                auto pf = std::find_if(fds.begin() + 2, fds.end(), [&](const pollfd& p) { return p.fd == c.fd; });
                if (pf != fds.end() && (pf->revents & (POLLIN | POLLHUP | POLLERR))) {
                    for (;;) {
                        const ssize_t n = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
                        if (n > 0) {
                            c.in.append(buf, static_cast<size_t>(n));
                            continue;
                        }
                        // A read of 0 bytes means the peer has closed. The three error codes
                        // listed only mean there is nothing more to read now.
                        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                            failed = true;
                        break;
                    }
                    std::string body;
                    bool bad = false;
                    // Complete frames are handled even when the peer has just closed; an
                    // incomplete one waits in the splitter for more bytes.
                    while (!bad && c.in.next(body, &bad))
                        if (!handle(c, body))
                            bad = true;
                    failed = failed || bad;
                }
                // Tried without waiting for POLLOUT, so replies made in this pass leave at once.
                if (!failed && !c.out.empty()) {
                    const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
                    if (n > 0)
                        c.out.erase(0, static_cast<size_t>(n));
                    else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                        failed = true;
                    // Measured after the send, so only what the client has not taken counts
                    // against the limit.
                    if (c.out.size() > kMaxOutBytes)
                        failed = true;
                }
                if (failed)
                    closeConnection(i);
                else
                    ++i;
            }
        }
    }

    // Only the fields present are changed, so the rest keep their last values; setting "last"
    // alone does not move high, low or the book.
    void applyFields(Security& s, const QJsonObject& f)
    {
        hqwire::Quote& q = s.current;
        // Prices are given in thousandths, as the quote holds them. A field that is present but
        // not a number becomes 0.
        auto u = [&](const char* name, uint32_t& field) {
            if (f.contains(QLatin1String(name)))
                field = static_cast<uint32_t>(f.value(QLatin1String(name)).toDouble());
        };
        u("last", q.last);
        u("open", q.open);
        u("high", q.high);
        u("low", q.low);
        u("volume", q.volume);
        u("replace", q.replacePrice);
        u("lot", q.lot);
        u("currentVolume", q.currentVolume);
        u("prevClose", q.prevClose);
        u("openInterest", q.openInterest);
        u("prevOpenInterest", q.prevOpenInterest);
        u("settle", q.settle);
        u("upLimit", q.upLimit);
        u("downLimit", q.downLimit);
        u("average", q.average);
        u("extra", q.extra);
        if (f.contains(QLatin1String("amount")))
            q.amount = static_cast<float>(f.value(QLatin1String("amount")).toDouble());
        if (f.contains(QLatin1String("minute")))
            q.minute = static_cast<uint16_t>(f.value(QLatin1String("minute")).toInt());
        // Names count from 1 and the arrays from 0, so "bid1" is bidPrice[0].
        for (int k = 0; k < 10; ++k) {
            const QByteArray n = QByteArray::number(k + 1);
            u(("bid" + n).constData(), q.bidPrice[k]);
            u(("ask" + n).constData(), q.askPrice[k]);
            u(("bidvol" + n).constData(), q.bidVolume[k]);
            u(("askvol" + n).constData(), q.askVolume[k]);
        }
        s.scripted = true;
    }
};

// The thread does not exist yet, so the state is filled without taking the mutex.
QuoteFeed::QuoteFeed(QuoteFeedOptions options) : impl_(std::make_unique<Impl>())
{
    impl_->o = std::move(options);
    impl_->clockMode = impl_->o.clock;
    impl_->clockMinute = impl_->o.minute;
    impl_->clockSpeed = impl_->o.speed;
    impl_->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    std::vector<FeedSecurity> all = {
        {QStringLiteral("1"), QStringLiteral("1A0001"), QStringLiteral("上证指数"), 3250000, 1},
        {QStringLiteral("2"), QStringLiteral("2A01"), QStringLiteral("深证成指"), 10450000, 1},
        {QStringLiteral("H"), QStringLiteral("HSI"), QStringLiteral("恒生指数"), 19800000, 1},
    };
    // The configured securities come after the built-in indexes, so one with the same market and
    // code replaces the built-in entry.
    all.insert(all.end(), impl_->o.securities.begin(), impl_->o.securities.end());
    for (const FeedSecurity& s : all)
        impl_->addSecurity(s);
}

// The thread must have ended before its wake descriptor is closed.
QuoteFeed::~QuoteFeed()
{
    stop();
    ::close(impl_->wakeFd);
}

void QuoteFeed::start()
{
    if (running())
        return;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* res = nullptr;
    const QByteArray host = impl_->o.host.toUtf8();
    const std::string port = std::to_string(impl_->o.port);
    if (::getaddrinfo(host.constData(), port.c_str(), &hints, &res) != 0 || !res)
        throw KwError(QStringLiteral("行情服务地址无效: ") + impl_->o.host);
    const int fd = ::socket(res->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int one = 1;
    if (fd >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (fd < 0 || ::bind(fd, res->ai_addr, res->ai_addrlen) != 0 || ::listen(fd, 64) != 0) {
        // Saved at once, because the cleanup calls that follow may change errno before the message
        // is built.
        const int err = errno;
        ::freeaddrinfo(res);
        if (fd >= 0)
            ::close(fd);
        throw KwError(QStringLiteral("行情服务无法监听 %1:%2: %3")
                          .arg(impl_->o.host)
                          .arg(impl_->o.port)
                          .arg(QString::fromLocal8Bit(std::strerror(err))));
    }
    ::freeaddrinfo(res);
    // Asks for the port actually bound, which matters when the configured port is 0 and the system
    // chose one. The storage type has room for IPv4 and IPv6 addresses.
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    impl_->boundPort = ntohs(addr.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port
                                                        : reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    impl_->listenFd = fd;
    // Cleared before the thread starts; after an earlier stop() the new thread would otherwise
    // return at once.
    impl_->stopping = false;
    impl_->thread = std::thread([this] { impl_->run(); });
}

// Sets the flag, wakes the thread and joins it before closing the sockets it was using. A second
// call finds no thread and does nothing.
void QuoteFeed::stop()
{
    if (!impl_->thread.joinable())
        return;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake();
    impl_->thread.join();
    for (auto& c : impl_->connections)
        ::close(c->fd);
    impl_->connections.clear();
    ::close(impl_->listenFd);
    impl_->listenFd = -1;
}

bool QuoteFeed::running() const
{
    return impl_->thread.joinable();
}

// 0 until the first start(), and kept after a stop().
quint16 QuoteFeed::port() const
{
    return impl_->boundPort;
}

QString QuoteFeed::address() const
{
    return impl_->o.host + QLatin1Char(':') + QString::number(impl_->boundPort);
}

// Adds the security when it is unknown, with a previous close of 10.000 if none is given. A
// scripted security no longer ticks, so subscribers see the change only after pushNow().
void QuoteFeed::setQuote(const QString& market, const QString& code, const QJsonObject& fields)
{
    std::lock_guard lock(impl_->mutex);
    Security* s = impl_->find(market, code);
    if (!s) {
        impl_->addSecurity(
            {market, code, code, static_cast<uint32_t>(fields.value(QLatin1String("prevClose")).toDouble(10000)), 100});
        // The second lookup shows whether addSecurity() accepted the market.
        s = impl_->find(market, code);
        if (!s)
            throw KwError(QStringLiteral("行情服务不支持市场 ") + market);
    }
    impl_->applyFields(*s, fields);
}

// Rolling brings a generated quote up to the clock's minute without counting a tick. The wake
// makes the thread send what push() left in the buffers. An unknown security returns 0.
int QuoteFeed::pushNow(const QString& market, const QString& code)
{
    int sent = 0;
    {
        std::lock_guard lock(impl_->mutex);
        if (Security* s = impl_->find(market, code)) {
            impl_->roll(*s);
            sent = impl_->push(*s);
        }
    }
    impl_->wake();
    return sent;
}

void QuoteFeed::setClock(FeedClockMode mode, int minute, double speed)
{
    std::lock_guard lock(impl_->mutex);
    impl_->clockMode = mode;
    impl_->clockMinute = minute;
    impl_->clockSpeed = speed > 0 ? speed : 1;
    // Simulated minutes count from this call, not from when the feed was built.
    impl_->clockStart = Clock::now();
}

void QuoteFeed::stepClock(int minutes)
{
    std::lock_guard lock(impl_->mutex);
    // A live clock is first frozen at its present minute, since it has no base to move. A fixed or
    // simulated clock just has its base moved.
    if (impl_->clockMode == FeedClockMode::Live) {
        impl_->clockMinute = impl_->minuteNow();
        impl_->clockMode = FeedClockMode::Fixed;
    }
    impl_->clockMinute += minutes;
}

int QuoteFeed::minute() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->minuteNow();
}

// Closes the logged-in links of one channel and returns how many there were; links that have not
// logged in yet are left alone.
int QuoteFeed::dropChannel(int channel)
{
    std::lock_guard lock(impl_->mutex);
    int closed = 0;
    for (size_t i = 0; i < impl_->connections.size();) {
        if (impl_->connections[i]->loggedIn && impl_->connections[i]->channel == channel) {
            impl_->closeConnection(i);
            ++closed;
        } else {
            ++i;
        }
    }
    return closed;
}

// Replaces what is left of an earlier count, so a count of 0 ends the withholding.
void QuoteFeed::withholdReplies(int count, int lateMs)
{
    std::lock_guard lock(impl_->mutex);
    impl_->withholdCount = std::max(0, count);
    impl_->withholdLateMs = lateMs;
}

void QuoteFeed::failSubscriptions(const QString& market, const QString& code, bool on)
{
    std::lock_guard lock(impl_->mutex);
    // An empty market means everything ("*"), an empty code the whole market ("1|*"). A single
    // security needs its quote code, because handle() compares with the canonical key.
    // Subscriptions already made are not touched.
    const QString key = market.isEmpty() ? QStringLiteral("*") : Key(market, code.isEmpty() ? QStringLiteral("*") : code);
    if (on)
        impl_->failing.insert(key);
    else
        impl_->failing.erase(key);
}

// The parts run in a fixed order: quotes come before pushes, so a push carries the new figures,
// and drops come last. Each step takes the mutex by itself, so clients may see a script half
// applied, and an error leaves the earlier parts in force.
void QuoteFeed::loadScript(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (!doc.isObject())
        throw KwError(QStringLiteral("行情脚本格式错误: ") + error.errorString());
    const QJsonObject root = doc.object();
    if (root.contains(QLatin1String("clock"))) {
        const QJsonObject c = root.value(QLatin1String("clock")).toObject();
        const QString mode = c.value(QLatin1String("mode")).toString(QStringLiteral("live"));
        FeedClockMode m = FeedClockMode::Live;
        if (mode == QLatin1String("fixed"))
            m = FeedClockMode::Fixed;
        else if (mode == QLatin1String("simulated"))
            m = FeedClockMode::Simulated;
        else if (mode != QLatin1String("live"))
            throw KwError(QStringLiteral("行情脚本时钟方式无效: ") + mode);
        setClock(m, c.value(QLatin1String("minute")).toInt(), c.value(QLatin1String("speed")).toDouble(1));
    }
    for (const QJsonValue& v : root.value(QLatin1String("quotes")).toArray()) {
        const QJsonObject q = v.toObject();
        if (!q.contains(QLatin1String("market")) || !q.contains(QLatin1String("code")))
            throw KwError(QStringLiteral("行情脚本的行情缺少 market 或 code"));
        // The whole object is passed on as the fields; names that applyFields() does not know,
        // such as "market", are ignored.
        setQuote(q.value(QLatin1String("market")).toString(), q.value(QLatin1String("code")).toString(), q);
    }
    for (const QJsonValue& v : root.value(QLatin1String("failSubscriptions")).toArray()) {
        const QJsonObject f = v.toObject();
        failSubscriptions(f.value(QLatin1String("market")).toString(), f.value(QLatin1String("code")).toString());
    }
    if (root.contains(QLatin1String("withhold"))) {
        const QJsonObject w = root.value(QLatin1String("withhold")).toObject();
        // Without "lateMs" the replies are never sent.
        withholdReplies(w.value(QLatin1String("count")).toInt(), w.value(QLatin1String("lateMs")).toInt(-1));
    }
    for (const QJsonValue& v : root.value(QLatin1String("push")).toArray()) {
        const QJsonObject p = v.toObject();
        pushNow(p.value(QLatin1String("market")).toString(), p.value(QLatin1String("code")).toString());
    }
    for (const QJsonValue& v : root.value(QLatin1String("drop")).toArray())
        dropChannel(v.toInt());
}

void QuoteFeed::loadScriptFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw KwError(QStringLiteral("无法读取行情脚本: ") + path);
    loadScript(f.readAll());
}

// Returns a copy, so the caller can read it without the mutex. An unknown security gives a default
// quote, which callers recognise by its empty code.
hqwire::Quote QuoteFeed::quote(const QString& market, const QString& code) const
{
    std::lock_guard lock(impl_->mutex);
    Security* s = impl_->find(market, code);
    if (!s)
        return {};
    impl_->roll(*s);
    return s->current;
}

int QuoteFeed::connectionCount() const
{
    std::lock_guard lock(impl_->mutex);
    return static_cast<int>(impl_->connections.size());
}

// Counts kinds and codes asked with, so one security subscribed in two kinds counts twice.
int QuoteFeed::subscriptionCount() const
{
    std::lock_guard lock(impl_->mutex);
    int n = 0;
    for (auto& c : impl_->connections)
        for (const auto& [key, entries] : c->subs)
            n += static_cast<int>(entries.size());
    return n;
}

void FeedOptionsFromDatabase(Database& db, QuoteFeedOptions& options)
{
    auto lock = db.lock();
    // For IF2406 the trim leaves "IF" as the kind. The descending order puts a step set for the
    // contract's own vc_inter_code ahead of the general one with an empty code.
    Statement st = db.prepare(
        // A futures contract moves by its kind's step (the kind is the code's letters), so a
        // ticket filled from the feed is on the tick.
        QStringLiteral("SELECT s.c_market_no, s.vc_report_code, s.vc_stock_name, s.en_last_price, s.l_amount_per_hand, "
                       "(SELECT p.en_price_step FROM tfuturepriceinterval p WHERE p.c_interval_class = '0' "
                       "AND p.vc_kind_code = rtrim(s.vc_report_code, '0123456789') "
                       "AND (p.vc_inter_code = '' OR p.vc_inter_code = s.vc_inter_code) "
                       "ORDER BY p.vc_inter_code DESC LIMIT 1) "
                       "FROM tstockinfo s WHERE s.c_status = '1' ORDER BY s.c_market_no, s.vc_report_code"));
    while (st.step()) {
        FeedSecurity s;
        s.market = st.text(0).trimmed();
        s.code = st.text(1).trimmed();
        s.name = st.text(2);
        // Rounded, not cut, because a decimal price such as 12.34 has no exact binary form; it
        // becomes 12340. The lowest value is 0.01, or 10.
        s.prevClose = static_cast<uint32_t>(std::llround(std::max(0.01, st.real(3)) * 1000));
        s.lot = static_cast<uint32_t>(std::max<qint64>(1, st.integer(4)));
        // A tick of 0 leaves the choice to addSecurity(), which picks one by the security's kind.
        s.tick = static_cast<uint32_t>(std::max<qint64>(0, std::llround(st.real(5) * 1000)));
        options.securities.push_back(s);
    }
    // Level-2 accounts are the feed's own: hashed, never the operator's clear text.
    options.level2Check = [&db](const QString& account, const QString& password) {
        if (account.isEmpty() || password.isEmpty())
            return false;
        // Runs on the feed's thread with the feed's mutex held, so the order is feed first, then
        // database. Calling the feed while holding the database lock would reverse it and could
        // leave both sides waiting. The database must also outlive this function.
        auto l = db.lock();
        const QVariant stored = db.scalar(
            QStringLiteral("SELECT vc_password_hash FROM bo_quote_level2 WHERE vc_account = ? AND c_status = '1'"),
            {account});
        return stored.isValid() && VerifyPassword(password.toUtf8(), stored.toByteArray());
    };
}
