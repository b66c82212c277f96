#pragma once
// Subscriptions of the joined connections and the relay of published messages to them.

#include "backoffice/core/connection.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class PushBroker {
public:
    struct Subscription {
        quint64 connectionId;
        std::weak_ptr<Connection> connection;
        uint32_t handle;
        QByteArray type;
        QByteArray filterKey;
    };
    // Sends a push frame to a connection; false when it was not taken.
    std::function<bool(const std::shared_ptr<Connection>&, std::string&&)> deliver;

    // Filters match when equal, key names compared without case and values exactly.
    int subscribe(const std::shared_ptr<Connection>& c, uint32_t handle, std::string_view type, std::string_view filter);
    // Number of subscriptions removed.
    int unsubscribe(quint64 connectionId, uint32_t handle, bool all, std::string_view type, std::string_view filter);
    void dropConnection(quint64 connectionId);
    int count() const;
    // Queued to every subscriber in subscription order without waiting for any of them; one
    // publisher's messages are queued in the order they were published.
    int publish(std::string_view type, std::string_view filter, std::string_view body);

private:
    mutable std::mutex mutex_;
    std::mutex publishMutex_;  // message ids and queue order agree
    std::vector<Subscription> subs_;
    quint64 nextMessageId_ = 1;
};

}  // namespace server
