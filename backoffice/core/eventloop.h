#pragma once
// The server behind BackOffice: one I/O thread waits on the listening socket and on every
// connection until its join block is in (accepting, reading the join, writing what a worker
// could not write at once, closing links that overstay their login deadline); joins are
// checked on their own threads, and joined connections are read and their calls run by the
// worker groups. Scripted replies, failures and delays are applied per call here.

#include "backoffice/core/adminchannel.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/core/connection.h"
#include "backoffice/core/loginthrottle.h"
#include "backoffice/core/pushbroker.h"
#include "backoffice/core/script.h"
#include "backoffice/core/workers.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server {

struct EventLoop {
    BackOfficeOptions options;
    std::unique_ptr<Database> db;
    ServiceRegistry registry;
    Journal journal;
    PushBroker broker;
    // Call threads in groups (up to eight), each with its own epoll set: one shared set makes
    // its lock the bottleneck once several stations call at once. A connection stays in one
    // group; a group grows with its calls and shrinks when idle.
    std::vector<std::unique_ptr<Workers>> groups;
    Workers& workersOf(const Connection& c) { return *groups[c.id % groups.size()]; }
    // The joined connections of each group, as its workers look them up per event: a lock
    // of their own, not the one every connection shares.
    struct alignas(64) JoinedLinks {
        std::mutex mutex;
        std::unordered_map<quint64, std::shared_ptr<Connection>> links;
    };
    std::vector<std::unique_ptr<JoinedLinks>> joinedLinks;
    JoinedLinks& joinedOf(quint64 id) { return *joinedLinks[id % joinedLinks.size()]; }
    Workers loginWorkers;  // joins never wait behind calls
    LoginThrottle throttle;
    std::unique_ptr<AdminChannel> admin;
    QString adminTokenFile;                        // the one the channel checks, given or made
    bool madeAdminToken = false;                   // made at start, so gone at stop
    std::unique_ptr<QTemporaryDir> adminTokenDir;  // where it is made for a database in memory
    std::shared_ptr<AdventExecutor> advent;        // made by the services' parts

    int listenFd = -1;
    int epollFd = -1;
    int wakeFd = -1;
    quint16 port = 0;
    std::thread io;
    std::atomic<bool> running{false};
    std::atomic<quint64> nextConnectionId{1};
    std::atomic<int64_t> inFlight{0};  // what every connection holds, see Connection::hold
    Clock::time_point listenPausedUntil{};
    bool acceptStarved = false;  // I/O thread: out of descriptors, said once

    mutable std::mutex connectionsMutex;
    std::map<quint64, std::shared_ptr<Connection>> connections;

    // Workstation users, read once at start: a join never waits for the database.
    mutable std::mutex usersMutex;
    QHash<QString, QByteArray> users;
    std::once_flag dummyOnce;
    QByteArray dummyHash;

    mutable std::mutex scriptMutex;
    QHash<QString, ScriptedService> scripted;

    // Binds the listening socket and makes the I/O thread's epoll set; throws KwError.
    void listen();
    // Closes the listening socket and the I/O thread's descriptors.
    void closeSockets();
    // Starts the worker groups, the join threads and the I/O thread.
    void startThreads();
    // Stops the I/O thread, closes every connection and stops the threads.
    void stopThreads();

    void ioLoop();
    void acceptSome();
    void readable(const std::shared_ptr<Connection>& c);
    void writable(const std::shared_ptr<Connection>& c);
    // Dispatches the complete frames buffered; false when the connection is to be closed.
    // Calls found are added to calls, to run by the caller.
    // A call read and not yet run.
    struct CallToRun {
        std::shared_ptr<Connection> c;
        uint32_t callId = 0, flags = 0;
        ServiceRequest request;
        Clock::time_point started;
        int64_t held = 0;  // request bytes counted against the bounds until it is answered
    };
    bool parseFrames(const std::shared_ptr<Connection>& c, std::vector<CallToRun>* calls = nullptr);
    bool dispatch(const std::shared_ptr<Connection>& c, std::string_view body, std::vector<CallToRun>* calls);
    void run(CallToRun& call);
    std::function<void()> job(CallToRun&& call);
    // Answers a frame of n bytes that cannot be held with TPELIMIT once its first bytes
    // name it; false while they have not come.
    bool refuseFrame(const std::shared_ptr<Connection>& c, uint32_t n, std::string_view head);
    // A worker reads a joined connection and runs the calls it finds.
    void serveJoined(uint64_t id, uint32_t events);
    void startJoin(const std::shared_ptr<Connection>& c, std::string body);
    void dropLoginIfUnheld(const QString& loginId);
    void finishJoin(const std::shared_ptr<Connection>& c, const QByteArray& password, const QString& session);
    // The join's answer; a refused join is closed.
    void answerJoin(const std::shared_ptr<Connection>& c, bool ok, const QString& refusal);
    void wake();
    bool send(const std::shared_ptr<Connection>& c, std::string&& frame, bool push = false);
    void watch(const std::shared_ptr<Connection>& c, bool write);
    void runCall(const std::shared_ptr<Connection>& c, uint32_t callId, uint32_t flags, ServiceRequest request,
                 Clock::time_point started);
    void ack(const std::shared_ptr<Connection>& c, uint32_t id, int rc, const QString& text);
    // abortive: what is still queued for the workstation is thrown away (it is not reading).
    void closeConnection(const std::shared_ptr<Connection>& c, const QString& why = {}, bool abortive = false);
    std::atomic<bool> anyScripted{false};  // most calls have none: no lock for them
    std::optional<ScriptedService> scriptFor(const QString& name) const
    {
        if (!anyScripted.load(std::memory_order_acquire))
            return std::nullopt;
        std::lock_guard lock(scriptMutex);
        auto it = scripted.constFind(name);
        if (it == scripted.constEnd())
            return std::nullopt;
        return *it;
    }
};

}  // namespace server
