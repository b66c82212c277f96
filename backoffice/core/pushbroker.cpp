#include "backoffice/core/pushbroker.h"

#include "platform/atmi/wire.h"

#include <string>
#include <vector>

namespace server {

namespace {

// Filters match when equal, key names compared without case and values exactly.
QByteArray FilterKey(std::string_view filter)
{
    QByteArray f(filter.data(), static_cast<qsizetype>(filter.size()));
    const qsizetype eq = f.indexOf('=');
    if (eq > 0)
        return f.left(eq).toLower() + f.mid(eq);
    return f;
}

}  // namespace

int PushBroker::subscribe(const std::shared_ptr<Connection>& c, uint32_t handle, std::string_view type, std::string_view filter)
{
    std::lock_guard lock(mutex_);
    const QByteArray t(type.data(), static_cast<qsizetype>(type.size()));
    const QByteArray key = FilterKey(filter);
    for (const Subscription& s : subs_)
        if (s.connectionId == c->id && s.handle == handle && s.type == t && s.filterKey == key)
            return 0;
    subs_.push_back({c->id, c, handle, t, key});
    return 0;
}

int PushBroker::unsubscribe(quint64 connectionId, uint32_t handle, bool all, std::string_view type, std::string_view filter)
{
    std::lock_guard lock(mutex_);
    const QByteArray t(type.data(), static_cast<qsizetype>(type.size()));
    const QByteArray key = FilterKey(filter);
    const auto before = subs_.size();
    std::erase_if(subs_, [&](const Subscription& s) {
        return s.connectionId == connectionId && s.handle == handle && (all || (s.type == t && s.filterKey == key));
    });
    return static_cast<int>(before - subs_.size());
}

void PushBroker::dropConnection(quint64 connectionId)
{
    std::lock_guard lock(mutex_);
    std::erase_if(subs_, [&](const Subscription& s) { return s.connectionId == connectionId; });
}

int PushBroker::count() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(subs_.size());
}

int PushBroker::publish(std::string_view type, std::string_view filter, std::string_view body)
{
    const QByteArray t(type.data(), static_cast<qsizetype>(type.size()));
    const QByteArray key = FilterKey(filter);
    std::vector<std::pair<std::shared_ptr<Connection>, uint32_t>> targets;
    std::lock_guard order(publishMutex_);
    {
        std::lock_guard lock(mutex_);
        for (const Subscription& s : subs_)
            if (s.type == t && s.filterKey == key)
                if (auto c = s.connection.lock())
                    targets.emplace_back(std::move(c), s.handle);
    }
    const std::string msgId = std::to_string(nextMessageId_++);
    int delivered = 0;
    for (auto& [c, handle] : targets) {
        wire::Writer w(wire::Kind::Push);
        w.u32(handle).bytes(type).bytes(filter).bytes(msgId).bytes(body);
        if (deliver(c, std::string(w.frame())))
            ++delivered;
    }
    return delivered;
}

}  // namespace server
