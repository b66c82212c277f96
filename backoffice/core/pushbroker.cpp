/*
 * Keeps who subscribed to which message type and filter, and fans each published message out to
 * them. byKey_ serves publish, while keysOf_ and countOf_ let one connection be limited and
 * removed without scanning the others; these and count_ change together under mutex_. publish
 * copies its targets under that lock, queues the frames after releasing it, and runs in-process
 * listeners last, with no lock held.
 */
#include "backoffice/core/pushbroker.h"

#include "platform/atmi/wire.h"

#include <QString>

#include <algorithm>

#include <string>
#include <vector>

namespace server {

namespace {

// Filters match when equal, key names compared without case and values exactly.
QByteArray FilterKey(std::string_view filter)
{
    // "L_Operator_No=Ab" becomes "l_operator_no=Ab". A filter without "=", or starting with it,
    // has no key name and is compared as it stands, case included.
    QByteArray f(filter.data(), static_cast<qsizetype>(filter.size()));
    const qsizetype eq = f.indexOf('=');
    if (eq > 0)
        return f.left(eq).toLower() + f.mid(eq);
    return f;
}

}  // namespace

// Called with mutex_ held. It changes byKey_ only, so callers may walk a keysOf_ set meanwhile,
// but must bring count_ and the per-connection records into line themselves.
template <class Match>
int PushBroker::eraseFrom(const Key& key, Match match)
{
    auto it = byKey_.find(key);
    if (it == byKey_.end())
        return 0;
    const auto removed = std::erase_if(it->second, match);
    if (it->second.empty())
        byKey_.erase(it);
    return static_cast<int>(removed);
}

std::optional<QString> PushBroker::subscribe(const std::shared_ptr<Connection>& c, uint32_t handle, std::string_view type,
                                             std::string_view filter)
{
    if (type.size() > kMaxSubscriptionKeyBytes || filter.size() > kMaxSubscriptionKeyBytes)
        return QStringLiteral("a message type or filter is limited to %1 bytes").arg(kMaxSubscriptionKeyBytes);
    Key key{QByteArray(type.data(), static_cast<qsizetype>(type.size())), FilterKey(filter)};
    std::lock_guard lock(mutex_);
    std::vector<Subscription>& list = byKey_[key];
    // Subscribing the same handle to the same key again succeeds without a second entry, so a
    // message is not queued twice for it. Another handle on that key is a subscription of its own.
    for (const Subscription& s : list)
        if (s.connectionId == c->id && s.handle == handle)
            return std::nullopt;
    int& mine = countOf_[c->id];
    // The lookup above may have just created an empty list for this key; a refusal takes it out
    // again, so refused subscriptions leave nothing in byKey_.
    if (mine >= kMaxSubscriptionsPerConnection) {
        if (list.empty())
            byKey_.erase(key);
        return QStringLiteral("a connection holds %1 subscriptions at most").arg(kMaxSubscriptionsPerConnection);
    }
    list.push_back({c->id, c, handle});
    keysOf_[c->id].insert(std::move(key));
    ++mine;
    ++count_;
    return std::nullopt;
}

int PushBroker::unsubscribe(quint64 connectionId, uint32_t handle, bool all, std::string_view type, std::string_view filter)
{
    std::lock_guard lock(mutex_);
    auto keys = keysOf_.find(connectionId);
    if (keys == keysOf_.end())
        return 0;
    const auto match = [&](const Subscription& s) { return s.connectionId == connectionId && s.handle == handle; };
    int removed = 0;
    if (all) {
        // Even with all set, only this handle's subscriptions go; those the connection made under
        // other handles stay.
        for (const Key& k : keys->second)
            removed += eraseFrom(k, match);
    } else {
        removed = eraseFrom(Key{QByteArray(type.data(), static_cast<qsizetype>(type.size())), FilterKey(filter)}, match);
    }
    // Keys stay listed until the connection goes; a stale one costs a lookup, not a scan.
    count_ -= removed;
    // At zero both per-connection records go together, which also drops the stale keys. The next
    // subscribe creates them anew.
    if ((countOf_[connectionId] -= removed) <= 0) {
        countOf_.erase(connectionId);
        keysOf_.erase(keys);
    }
    return removed;
}

void PushBroker::dropConnection(quint64 connectionId)
{
    std::lock_guard lock(mutex_);
    auto keys = keysOf_.find(connectionId);
    if (keys == keysOf_.end())
        return;
    // Matches by connection alone, whatever the handle.
    for (const Key& k : keys->second)
        count_ -= eraseFrom(k, [&](const Subscription& s) { return s.connectionId == connectionId; });
    keysOf_.erase(keys);
    countOf_.erase(connectionId);
}

int PushBroker::count() const
{
    std::lock_guard lock(mutex_);
    return count_;
}

int PushBroker::publish(std::string_view type, std::string_view filter, std::string_view body, qint64 publisherOperator)
{
    const Key key{QByteArray(type.data(), static_cast<qsizetype>(type.size())), FilterKey(filter)};
    std::vector<std::pair<std::shared_ptr<Connection>, uint32_t>> targets;
    std::vector<std::shared_ptr<Listener>> listeners;
    int delivered = 0;
    {
        // Held from the lookup until the last frame is queued, so concurrent publishes cannot
        // interleave and each subscriber gets message ids in rising order. It is taken before
        // mutex_; taking the two in the opposite order elsewhere could deadlock.
        std::lock_guard order(publishMutex_);
        {
            // Held just for the copying, so deliver runs without it. Locking the weak pointer
            // skips connections already gone and keeps the others alive until their frame is
            // handed over.
            std::lock_guard lock(mutex_);
            if (auto it = byKey_.find(key); it != byKey_.end())
                for (const Subscription& s : it->second)
                    if (auto c = s.connection.lock())
                        targets.emplace_back(std::move(c), s.handle);
            for (const Local& l : locals_)
                if (l.key == key)
                    listeners.push_back(l.listener);
        }
        // One id per publish, shared by all its subscribers and used up even when there are none.
        // publishMutex_ guards the counter.
        const std::string msgId = std::to_string(nextMessageId_++);
        for (auto& [c, handle] : targets) {
            wire::Writer w(wire::Kind::Push);
            w.u32(handle).bytes(type).bytes(filter).bytes(msgId).bytes(body);
            if (deliver(c, std::string(w.frame())))
                ++delivered;
        }
    }
    // Outside the locks: a listener publishes its own notices.
    for (const auto& l : listeners)
        (*l)(body, publisherOperator);
    // Counts the frames deliver accepted plus every listener called.
    return delivered + int(listeners.size());
}

int PushBroker::listen(std::string_view type, std::string_view filter, Listener listener)
{
    std::lock_guard lock(mutex_);
    const int id = nextLocal_++;
    // Held by shared pointer so that a publish which has already copied it can still call it after
    // unlisten removes the entry.
    locals_.push_back({id, Key{QByteArray(type.data(), static_cast<qsizetype>(type.size())), FilterKey(filter)},
                       std::make_shared<Listener>(std::move(listener))});
    return id;
}

void PushBroker::unlisten(int id)
{
    std::lock_guard lock(mutex_);
    std::erase_if(locals_, [id](const Local& l) { return l.id == id; });
}

bool PushBroker::listened(std::string_view type, std::string_view filter) const
{
    const Key key{QByteArray(type.data(), static_cast<qsizetype>(type.size())), FilterKey(filter)};
    std::lock_guard lock(mutex_);
    return std::any_of(locals_.begin(), locals_.end(), [&](const Local& l) { return l.key == key; });
}

}  // namespace server
