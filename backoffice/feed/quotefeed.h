#pragma once
// The back office's simulated quote feed: the peer of libquoteapi.so. It serves the three
// quote channels on one port, with seeded deterministic ticks for the desk's securities
// and the strip indexes ("1A0001", "2A01", "HSI"), level-2 books, the day's minutes and the
// bars of the seven periods, on a market clock that runs live, simulated at a speed, or
// stands at a fixed minute. Tests and the admin surface script it: set a quote, push now,
// step the clock, drop a channel, withhold replies, refuse subscriptions.
//
// Embeddable like the back office: start on an ephemeral loopback port, stop cleanly.

#include "platform/quoteapi/hqwire.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Database;

struct FeedSecurity {
    QString market;  // "1", "2", "H", "7", ...
    QString code;    // the quote code
    QString name;
    std::uint32_t prevClose = 10000;  // thousandths
    std::uint32_t lot = 100;
    std::uint32_t tick = 0;  // thousandths; 0: the kind's usual step
};

enum class FeedClockMode { Live, Simulated, Fixed };

struct QuoteFeedOptions {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 7002;  // 0 picks a free port
    std::uint64_t seed = 20260101;
    std::vector<FeedSecurity> securities;  // the strip indexes are always added
    int ticksPerSecond = 2;                // per security; 0: no ticks of its own
    FeedClockMode clock = FeedClockMode::Live;
    int minute = 0;    // fixed minute, or where the simulated clock starts
    double speed = 1;  // simulated clock: market minutes per wall minute
    // Checks a level-2 login; without it level-2 logins are refused.
    std::function<bool(const QString& account, const QString& password)> level2Check;
};

// The minute index of the trading day (0 = 09:30, 120 = 11:30/13:00, 240 = 15:00) as hhmm.
int FeedMinuteToTime(int minute);
// The desk's securities and the level-2 check from the back office's database.
void FeedOptionsFromDatabase(Database& db, QuoteFeedOptions& options);

class QuoteFeed {
public:
    explicit QuoteFeed(QuoteFeedOptions options = {});
    ~QuoteFeed();
    QuoteFeed(const QuoteFeed&) = delete;
    QuoteFeed& operator=(const QuoteFeed&) = delete;

    // Throws KwError when the address cannot be bound.
    void start();
    void stop();
    bool running() const;
    quint16 port() const;
    QString address() const;  // host:port

    // ---- admin surface -------------------------------------------------------------
    // Sets fields of a security's quote ("last", "open", "high", "low", "volume",
    // "amount", "bid1".."bid10", "ask1".."ask10", "bidvol1"..., "askvol1"..., "minute",
    // "replace", "extra": the extended record's further word, 1 for a suspended stock); the
    // security stops ticking by itself. Adds it when unknown.
    void setQuote(const QString& market, const QString& code, const QJsonObject& fields);
    // Pushes the current quote to every subscriber now; how many pushes went out.
    int pushNow(const QString& market, const QString& code);
    void setClock(FeedClockMode mode, int minute, double speed = 1);
    // Moves the clock on by minutes (fixed and simulated clocks).
    void stepClock(int minutes);
    int minute() const;
    // Closes every link logged in on the channel; how many were closed.
    int dropChannel(int channel);
    // The next count query replies are held back and sent lateMs later (never when < 0).
    void withholdReplies(int count, int lateMs = -1);
    // Subscriptions of this code (every code when empty) are answered -1 while on.
    void failSubscriptions(const QString& market, const QString& code, bool on = true);
    // {"clock": {"mode": "fixed"|"simulated"|"live", "minute": N, "speed": X, "time": "HHmmss",
    //            "date": "yyyyMMdd"},
    //  "quotes": [{"market": "1", "code": "600000", "last": 7850, ...}],
    //  "failSubscriptions": [{"market": "1", "code": "600000"}],
    //  "withhold": {"count": N, "lateMs": M}, "push": [{"market": .., "code": ..}],
    //  "drop": [channel, ...]}
    // A clock that is not live is the back office program's clock too (its time of day the
    // clock's minute, or "time" when given, as after the close; its day "date" when given, as
    // --date gives it); the feed itself reads neither.
    // Throws KwError on a malformed script.
    void loadScript(const QByteArray& json);
    void loadScriptFile(const QString& path);

    // The quote a subscriber would get now.
    hqwire::Quote quote(const QString& market, const QString& code) const;
    int connectionCount() const;
    int subscriptionCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
