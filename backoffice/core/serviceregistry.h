#pragma once
// Named services of the back office. A handler gets the decoded request and answers with a
// reply, or with one of the two failures a caller can see: the service's own failure (a
// non-zero code and a text, the caller's call fails with that text) or a service error (the
// service could not answer at all). A handler that throws counts as a service error.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <QVariant>
#include <QVariantHash>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>

// What a connection carries from one call to the next: a service binds the operator who
// logged in on it (and the login's id) and later calls of the same connection read it back.
// Gone with the connection. Safe to use from every thread.
class ConnectionSession {
public:
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    QVariantHash values() const;
    // Keys the login services use.
    static constexpr const char* kOperator = "operator";
    static constexpr const char* kLoginId = "login_id";
    static constexpr const char* kCompany = "company";  // of the operator, set with it
    // A login logged out on this link: it speaks for nobody, but the login's row goes only
    // when its last link closes.
    static constexpr const char* kEndedLoginId = "ended_login_id";

private:
    mutable std::mutex mutex_;
    QVariantHash values_;
};

struct CallerIdentity {
    QString userName;                            // the joined middleware user (the tpinit user name)
    QString clientName;                          // from the join block
    quint64 connectionId = 0;                    // unique for the back office's lifetime
    QString peer;                                // "host:port" of the workstation
    std::shared_ptr<ConnectionSession> session;  // never null for a call from a connection
};

struct ServiceRequest {
    QString service;
    QByteArray bufferType;  // "STRING", "CARRAY" or empty when the call carried no buffer
    QByteArray data;        // the request bytes (GBK text for "STRING", without terminator)
    CallerIdentity caller;
};

struct ServiceReply {
    enum class Outcome { Success, Failure, Error };
    Outcome outcome = Outcome::Success;
    int code = 0;           // the service's code with Failure (the caller's user return code)
    QByteArray bufferType;  // of data
    QByteArray data;

    static ServiceReply string(const QByteArray& gbkText);
    static ServiceReply carray(const QByteArray& bytes);
    // The service's own failure: the call fails with code and text (text as the user reads it).
    static ServiceReply failure(int code, const QString& text);
    static ServiceReply error(const QString& text);
};

using ServiceHandler = std::function<ServiceReply(const ServiceRequest&)>;

// Safe to use from every thread; handlers run on the back office's worker threads, several
// at once, and share what they touch under their own locks (the Database has one).
class ServiceRegistry {
public:
    ServiceRegistry();
    // Adds or replaces the handler of name (names are compared exactly).
    void add(const QString& name, ServiceHandler handler);
    bool remove(const QString& name);
    bool contains(const QString& name) const;
    // The handler of name, or an empty function.
    ServiceHandler find(const QString& name) const;
    QStringList names() const;

    // A handler found for a call, not copied: the thread's own view of the handlers keeps it
    // while this lives. Used and ended on the thread that looked it up.
    class Found {
    public:
        Found() = default;
        Found(Found&& other) noexcept;
        Found& operator=(Found&&) = delete;
        ~Found();
        explicit operator bool() const { return handler_ != nullptr; }
        const ServiceHandler& operator*() const { return *handler_; }

    private:
        friend class ServiceRegistry;
        const ServiceHandler* handler_ = nullptr;
        int* pins_ = nullptr;  // the thread's view is held while nonzero
        ServiceHandler copy_;  // a lookup while an older view is held owns its handler
    };
    // For the call path: no lock and no copy while no handler was added or removed since the
    // thread's last lookup.
    Found lookup(const QString& name) const;

private:
    mutable std::shared_mutex mutex_;
    QHash<QString, ServiceHandler> handlers_;
    std::atomic<uint64_t> version_{1};  // changes with every add and remove
    const uint64_t id_;                 // tells the registries of one process apart
};
