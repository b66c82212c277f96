#pragma once
// The conditional-order executor. It listens to the desks' commands (1019 under "ADVSERVER")
// and acts on a command only for the operator the publishing connection speaks for, when that
// operator owns the named order and the version is the current one. A pass (once a second in
// the app, "advent" on the admin channel) moves current versions in and out of their validity
// window, fires triggers on the latest price, places the entrusts of triggered orders by their
// price, amount, interval and withdraw strategies through the order book's own send and
// cancel, keeps the counters from the orders' entrusts and tells each owner's pane
// (1019 under "AdvOperatorNo=<operator>").

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>

class BackOffice;

// The latest price and the book of a security, in currency units and shares.
struct AdventQuote {
    double last = 0, prevClose = 0;
    double bid[5] = {}, ask[5] = {}, bidVolume[5] = {}, askVolume[5] = {};
};

class AdventExecutor {
public:
    explicit AdventExecutor(BackOffice& office);
    ~AdventExecutor();
    AdventExecutor(const AdventExecutor&) = delete;
    AdventExecutor& operator=(const AdventExecutor&) = delete;

    // Where the latest prices come from (the app's feed); without one, or when it knows no
    // quote of the security, the last price of tstockinfo.
    using QuoteSource = std::function<std::optional<AdventQuote>(const QString& market, const QString& code)>;
    void setQuoteSource(QuoteSource source);
    // The source of random prices, amounts and intervals.
    void seed(std::uint64_t value);
    // The day and time a command acts at (yyyymmdd, hhmmss); the clock by default.
    void setClock(std::function<std::pair<int, int>()> clock);

    // One command as a desk publishes it (a packed TOperatorInsMsgDATA) by the operator its
    // connection speaks for; true when it changed the order. Whatever it refuses is journalled.
    bool command(std::string_view body, qint64 publisher);
    // One pass at date and time; the number of entrusts placed.
    int pass(int date, int time);

private:
    struct Order;
    struct Changes;
    struct Kept;
    bool place(Order& o, int date, int time, const AdventQuote& quote, bool quoted, Changes& changes);
    QString refuse(const QString& code, const QString& content, const QString& why);

    BackOffice& office_;
    int listener_ = 0;
    std::mutex mutex_;
    std::unique_ptr<Kept> kept_;
    QuoteSource quotes_;
    std::uint64_t seed_ = 20261220;
    std::mt19937_64 random_;
    std::function<std::pair<int, int>()> clock_;
};

// One pass of the office's executor (BackOffice::advent()).
int RunAdventPass(BackOffice& office, int date, int time);
