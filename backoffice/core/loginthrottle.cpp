/*
 * Counts failed logins under three keys, the address, the user and the pair of both, and turns
 * each count into a wait. refusal reads the entries before a check, failed raises all three after
 * a bad one, and succeeded clears the address and the pair. One mutex guards the map throughout.
 */
#include "backoffice/core/loginthrottle.h"

#include <algorithm>

namespace server {

std::chrono::milliseconds LoginThrottle::step(int failures)
{
    // With kFree at 3, two failures cost nothing; the third gives 250 ms, the fourth 500 and the
    // eighth 250 * 32 = 8000, the cap. Stopping the shift at 6 keeps a long run of failures from
    // overflowing it.
    if (failures < kFree)
        return std::chrono::milliseconds(0);
    return std::min<std::chrono::milliseconds>(kFirstStep * (1 << std::min(failures - kFree, 6)), kMaxStep);
}

QString LoginThrottle::pairKey(const QString& address, const QString& user)
{
    // The newline keeps address and user apart, so "ab" with "c" and "a" with "bc" get different
    // keys.
    return u"p:"_qs + address + QLatin1Char('\n') + user;
}

std::chrono::milliseconds LoginThrottle::refusal(const QString& address, const QString& user)
{
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    prune(now);
    Clock::time_point until = now;
    if (auto a = entries_.find(u"a:"_qs + address); a != entries_.end() && a->second.failures >= kFree)
        until = std::max(until, a->second.nextAllowed);
    // The user's wait holds only for addresses that have failed for it themselves.
    if (auto u = entries_.find(u"u:"_qs + user);
        u != entries_.end() && u->second.failures >= kFree && entries_.contains(pairKey(address, user)))
        until = std::max(until, u->second.nextAllowed);
    // Rounded up, since a remainder under a millisecond would otherwise come out as zero, which
    // means allowed.
    return std::chrono::ceil<std::chrono::milliseconds>(until - now);
}

std::chrono::milliseconds LoginThrottle::failed(const QString& address, const QString& user)
{
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    std::chrono::milliseconds hold(0);
    for (const QString& key : {u"a:"_qs + address, u"u:"_qs + user, pairKey(address, user)}) {
        Entry& e = entries_[key];
        ++e.failures;
        e.last = now;
        const auto s = step(e.failures);
        e.nextAllowed = now + s;
        hold = std::max(hold, s);
    }
    return hold;
}

void LoginThrottle::succeeded(const QString& address, const QString& user)
{
    std::lock_guard lock(mutex_);
    // The user's count stays: a right password here says nothing of the attempts elsewhere.
    entries_.erase(u"a:"_qs + address);
    // Without its pair entry this address is no longer held by the user's wait.
    entries_.erase(pairKey(address, user));
}

QString LoginThrottle::refusalText(std::chrono::milliseconds wait)
{
    return QStringLiteral("too many failed logins, wait %1 s").arg((wait.count() + 999) / 1000);
}

void LoginThrottle::prune(Clock::time_point now)
{
    if (entries_.size() < 10000)
        return;
    std::erase_if(entries_, [&](const auto& kv) { return now - kv.second.last > std::chrono::minutes(15); });
}

}  // namespace server
