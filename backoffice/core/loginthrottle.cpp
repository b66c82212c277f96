#include "backoffice/core/loginthrottle.h"

#include <algorithm>

namespace server {

std::chrono::milliseconds LoginThrottle::reserve(const QString& address, const QString& user)
{
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    prune(now);
    Clock::time_point slot = now;
    for (Entry* e : {&entries_[u"a:"_qs + address], &entries_[u"u:"_qs + user]}) {
        if (e->failures < kFree)
            continue;
        // Each attempt waits a step after the one before it, so attempts made at once
        // queue up as well as attempts made one after the other.
        const auto step = std::min<std::chrono::milliseconds>(kFirstStep * (1 << std::min(e->failures - kFree, 6)),
                                                              kMaxStep);
        e->nextAllowed = std::max(now, e->nextAllowed) + step;
        slot = std::max(slot, e->nextAllowed);
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(slot - now);
}

void LoginThrottle::failed(const QString& address, const QString& user)
{
    std::lock_guard lock(mutex_);
    for (Entry* e : {&entries_[u"a:"_qs + address], &entries_[u"u:"_qs + user]}) {
        ++e->failures;
        e->last = Clock::now();
    }
}

void LoginThrottle::succeeded(const QString& address, const QString& user)
{
    std::lock_guard lock(mutex_);
    entries_.erase(u"a:"_qs + address);
    entries_.erase(u"u:"_qs + user);
}

void LoginThrottle::prune(Clock::time_point now)
{
    if (entries_.size() < 10000)
        return;
    std::erase_if(entries_, [&](const auto& kv) { return now - kv.second.last > std::chrono::minutes(15); });
}

}  // namespace server
