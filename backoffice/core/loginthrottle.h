#pragma once
// Repeated failed joins are slowed per address and per user. After a few failures an
// address must wait before it may try again, the waits doubling up to a bound; its failed
// answers come only when the wait is over. A user under attack from elsewhere slows only
// the addresses that have failed for it: the right password from another address always
// gets its check at once.

#include "backoffice/core/workers.h"

#include <QString>

#include <chrono>
#include <map>
#include <mutex>

namespace server {

class LoginThrottle {
public:
    // Zero when this attempt may be checked now; else how long it must wait before trying.
    std::chrono::milliseconds refusal(const QString& address, const QString& user);
    // Counts a failed check; how long its answer is held back.
    std::chrono::milliseconds failed(const QString& address, const QString& user);
    void succeeded(const QString& address, const QString& user);
    // "too many failed logins, wait N s"
    static QString refusalText(std::chrono::milliseconds wait);

private:
    static constexpr int kFree = 3;
    static constexpr std::chrono::milliseconds kFirstStep{250};
    static constexpr std::chrono::milliseconds kMaxStep{8000};
    struct Entry {
        int failures = 0;
        Clock::time_point last, nextAllowed;
    };
    static std::chrono::milliseconds step(int failures);
    static QString pairKey(const QString& address, const QString& user);
    void prune(Clock::time_point now);
    std::mutex mutex_;
    std::map<QString, Entry> entries_;
};

}  // namespace server
