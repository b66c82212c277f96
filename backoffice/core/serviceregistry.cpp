/*
 * Keeps the handlers by service name and hands them to worker threads, mostly without locking.
 * Changes go into the shared table under mutex_ and raise version_; lookup compares that number
 * with the thread's own view and refreshes the view when it differs. A Found points into the view
 * and pins it, so the view cannot be replaced under a running handler. The session and reply
 * helpers used by those handlers are here too.
 */
#include "backoffice/core/serviceregistry.h"

#include "framework/data/common/gbktext.h"

#include <mutex>
#include <utility>

QVariant ConnectionSession::value(const QString& key) const
{
    std::lock_guard lock(mutex_);
    return values_.value(key);
}

void ConnectionSession::setValue(const QString& key, const QVariant& value)
{
    std::lock_guard lock(mutex_);
    values_.insert(key, value);
}

void ConnectionSession::remove(const QString& key)
{
    std::lock_guard lock(mutex_);
    values_.remove(key);
}

// Copies everything under one lock, so a caller needing several keys gets them from the same
// moment.
QVariantHash ConnectionSession::values() const
{
    std::lock_guard lock(mutex_);
    return values_;
}

// Takes text that is already GBK, whereas failure and error encode theirs. The type name wraps the
// literal without copying it, which is sound because literals live as long as the program.
ServiceReply ServiceReply::string(const QByteArray& gbkText)
{
    ServiceReply r;
    r.bufferType = QByteArray::fromRawData("STRING", 6);
    r.data = gbkText;
    return r;
}

ServiceReply ServiceReply::carray(const QByteArray& bytes)
{
    ServiceReply r;
    r.bufferType = QByteArray::fromRawData("CARRAY", 6);
    r.data = bytes;
    return r;
}

ServiceReply ServiceReply::failure(int code, const QString& text)
{
    ServiceReply r;
    r.outcome = Outcome::Failure;
    r.code = code;
    r.bufferType = QByteArray::fromRawData("STRING", 6);
    r.data = GbkEncode(text);
    return r;
}

ServiceReply ServiceReply::error(const QString& text)
{
    ServiceReply r;
    r.outcome = Outcome::Error;
    r.bufferType = QByteArray::fromRawData("STRING", 6);
    r.data = GbkEncode(text);
    return r;
}

namespace {

// A worker's copy of one registry's handlers (sharing their storage until one changes).
struct ThreadView {
    uint64_t registry = 0;
    uint64_t version = 0;
    QHash<QString, ServiceHandler> handlers;
    int pins = 0;  // handlers of this view in use on the thread
};

// One view per thread, shared by all registries: a lookup in another registry replaces it.
// Registry ids start at 1, so a fresh view with id 0 matches none and is filled on first use.
thread_local ThreadView tlsView;

std::atomic<uint64_t> nextRegistryId{1};

}  // namespace

ServiceRegistry::ServiceRegistry() : id_(nextRegistryId.fetch_add(1)) { }

// A handler held in copy_ moves to a new address, so the pointer must follow it. Emptying the
// source's pins_ keeps the pin from being released twice.
ServiceRegistry::Found::Found(Found&& other) noexcept
    : handler_(std::exchange(other.handler_, nullptr)), pins_(std::exchange(other.pins_, nullptr)),
      copy_(std::move(other.copy_))
{
    if (handler_ == &other.copy_)
        handler_ = &copy_;
}

ServiceRegistry::Found::~Found()
{
    if (pins_)
        --*pins_;
}

// Inserting detaches the table from views that share its storage, so handlers in use there stay
// where they are.
void ServiceRegistry::add(const QString& name, ServiceHandler handler)
{
    std::unique_lock lock(mutex_);
    handlers_.insert(name, std::move(handler));
    version_.fetch_add(1, std::memory_order_release);
}

bool ServiceRegistry::remove(const QString& name)
{
    std::unique_lock lock(mutex_);
    const bool removed = handlers_.remove(name) > 0;
    version_.fetch_add(1, std::memory_order_release);
    return removed;
}

bool ServiceRegistry::contains(const QString& name) const
{
    std::shared_lock lock(mutex_);
    return handlers_.contains(name);
}

ServiceHandler ServiceRegistry::find(const QString& name) const
{
    std::shared_lock lock(mutex_);
    return handlers_.value(name);
}

ServiceRegistry::Found ServiceRegistry::lookup(const QString& name) const
{
    Found found;
    ThreadView& view = tlsView;
    if (view.registry != id_ || view.version != version_.load(std::memory_order_acquire)) {
        std::shared_lock lock(mutex_);
        if (view.pins > 0) {
            // A handler calls a service while the view it runs from is out of date: the view
            // stays as it is until that handler ends.
            found.copy_ = handlers_.value(name);
            if (found.copy_)
                found.handler_ = &found.copy_;
            return found;
        }
        view.handlers = handlers_;
        // Relaxed is enough: writers raise the version under the exclusive lock, so it cannot
        // change while the shared lock is held and it matches the handlers just copied.
        view.version = version_.load(std::memory_order_relaxed);
        view.registry = id_;
    }
    const auto it = view.handlers.constFind(name);
    // An empty function counts as not found, and nothing is pinned for it.
    if (it == view.handlers.constEnd() || !*it)
        return found;
    found.handler_ = &*it;
    found.pins_ = &view.pins;
    ++view.pins;
    return found;
}

QStringList ServiceRegistry::names() const
{
    std::shared_lock lock(mutex_);
    QStringList n = handlers_.keys();
    n.sort();
    return n;
}
