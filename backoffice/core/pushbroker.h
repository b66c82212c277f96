#pragma once
// Subscriptions of the joined connections and the relay of published messages to them.

#include "backoffice/core/connection.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace server {

// One connection's subscriptions and the size of a message type or filter it may name:
// every subscription is held in memory for as long as the connection lives.
inline constexpr int kMaxSubscriptionsPerConnection = 4096;
inline constexpr size_t kMaxSubscriptionKeyBytes = 4096;

class PushBroker {
public:
    struct Subscription {
        quint64 connectionId;
        std::weak_ptr<Connection> connection;
        uint32_t handle;
    };
    // Sends a push frame to a connection; false when it was not taken.
    std::function<bool(const std::shared_ptr<Connection>&, std::string&&)> deliver;

    // Filters match when equal, key names compared without case and values exactly. The
    // refusal's text when the subscription is beyond the bounds above.
    std::optional<QString> subscribe(const std::shared_ptr<Connection>& c, uint32_t handle, std::string_view type,
                                     std::string_view filter);
    // Number of subscriptions removed.
    int unsubscribe(quint64 connectionId, uint32_t handle, bool all, std::string_view type, std::string_view filter);
    void dropConnection(quint64 connectionId);
    int count() const;
    // Queued to every subscriber in subscription order without waiting for any of them; one
    // publisher's messages are queued in the order they were published. In-process listeners
    // of the key run afterwards on the publishing thread, told the operator the publishing
    // connection speaks for (0: the back office itself).
    int publish(std::string_view type, std::string_view filter, std::string_view body, qint64 publisherOperator = 0);

    // A listener inside the back office; its id for unlisten. It may publish in turn.
    using Listener = std::function<void(std::string_view body, qint64 publisherOperator)>;
    int listen(std::string_view type, std::string_view filter, Listener listener);
    void unlisten(int id);
    // Whether an in-process listener holds the key: stations may not subscribe to it.
    bool listened(std::string_view type, std::string_view filter) const;

private:
    using Key = std::pair<QByteArray, QByteArray>;  // message type, filter key
    // Removes the subscriptions of key that match; how many.
    template <class Match>
    int eraseFrom(const Key& key, Match match);

    mutable std::mutex mutex_;
    std::mutex publishMutex_;  // message ids and queue order agree
    // A publish finds its subscribers by key, not by scanning every subscription.
    std::map<Key, std::vector<Subscription>> byKey_;
    std::unordered_map<quint64, std::set<Key>> keysOf_;  // per connection, the keys it subscribed
    std::unordered_map<quint64, int> countOf_;
    int count_ = 0;
    quint64 nextMessageId_ = 1;
    struct Local {
        int id;
        Key key;
        std::shared_ptr<Listener> listener;
    };
    std::vector<Local> locals_;
    int nextLocal_ = 1;
};

}  // namespace server
