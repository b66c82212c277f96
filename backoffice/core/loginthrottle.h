#pragma once
// Repeated failed joins are slowed per address and per user: after a few, each further
// attempt waits its turn, the waits doubling up to a bound.

#include "backoffice/core/workers.h"

#include <QString>

#include <chrono>
#include <map>
#include <mutex>

namespace server {

class LoginThrottle {
public:
    // How long this attempt must wait before its password is checked.
    std::chrono::milliseconds reserve(const QString& address, const QString& user);
    void failed(const QString& address, const QString& user);
    void succeeded(const QString& address, const QString& user);

private:
    static constexpr int kFree = 3;
    static constexpr std::chrono::milliseconds kFirstStep{250};
    static constexpr std::chrono::milliseconds kMaxStep{8000};
    struct Entry {
        int failures = 0;
        Clock::time_point last, nextAllowed;
    };
    void prune(Clock::time_point now);
    std::mutex mutex_;
    std::map<QString, Entry> entries_;
};

}  // namespace server
