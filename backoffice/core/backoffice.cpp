#include "backoffice/core/backoffice.h"
#include "backoffice/core/publishcheck.h"

#include "backoffice/core/adminchannel.h"
#include "backoffice/core/schema.h"
#include "backoffice/core/script.h"
#include "backoffice/core/services.h"

#include "platform/atmi/atmi.h"
#include "platform/atmi/wire.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint64_t kListenKey = ~uint64_t(0);
constexpr uint64_t kWakeKey = ~uint64_t(0) - 1;

void Log(const QString& line)
{
    std::fprintf(stderr, "%s backoffice: %s\n", QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8().constData(),
                 line.toUtf8().constData());
}

QString Text(std::string_view bytes)
{
    return GbkDecode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Threads for calls: at least `min`, at most `max`. They wait on one epoll set that holds
// the joined connections (one-shot, so a connection is read by one thread at a time) and
// the job queue's eventfd: the thread that reads a call runs it, with no hand-over to
// another thread. Threads beyond `min` retire after a while without work; a new one starts
// when the last waiting thread takes work. A timer hands delayed jobs over when they fall due.
class Workers {
public:
    using EventHandler = std::function<void(uint64_t key)>;

    void start(int min, int max, EventHandler onEvent = {})
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
        min_ = std::max(1, min);
        max_ = std::max(min_, max);
        onEvent_ = std::move(onEvent);
        epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
        jobFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK | EFD_SEMAPHORE);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = kJobKey;
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, jobFd_, &ev);
        for (int i = 0; i < min_; ++i)
            spawn();
        timer_ = std::thread([this] { timer(); });
    }
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        const uint64_t all = 1u << 20;
        [[maybe_unused]] const ssize_t n = ::write(jobFd_, &all, sizeof all);
        timerCv_.notify_all();
        if (timer_.joinable())
            timer_.join();
        std::unique_lock lock(mutex_);
        doneCv_.wait(lock, [&] { return live_ == 0; });
        for (auto& t : finished_)
            t.join();
        finished_.clear();
        jobs_.clear();
        later_.clear();
        ::close(jobFd_);
        ::close(epollFd_);
        jobFd_ = epollFd_ = -1;
    }
    int epollFd() const { return epollFd_; }
    void post(std::function<void()> job)
    {
        {
            std::lock_guard lock(mutex_);
            if (stop_)
                return;
            jobs_.push_back(std::move(job));
            if (int(jobs_.size()) > idle_ && live_ < max_)
                spawn();
        }
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(jobFd_, &one, sizeof one);
    }
    void postAfter(int ms, std::function<void()> job)
    {
        {
            std::lock_guard lock(mutex_);
            if (stop_)
                return;
            later_.emplace(Clock::now() + std::chrono::milliseconds(ms), std::move(job));
        }
        timerCv_.notify_one();
    }
    int threadCount() const
    {
        std::lock_guard lock(mutex_);
        return live_;
    }

private:
    static constexpr uint64_t kJobKey = ~uint64_t(0);

    // Under the lock.
    void spawn()
    {
        ++live_;
        threads_.emplace_back();
        const size_t slot = threads_.size() - 1;
        threads_[slot] = std::thread([this, slot] { run(slot); });
    }
    void run(size_t slot)
    {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (!jobs_.empty()) {
                auto job = std::move(jobs_.front());
                jobs_.pop_front();
                lock.unlock();
                job();
                job = nullptr;
                lock.lock();
                continue;
            }
            ++idle_;
            lock.unlock();
            epoll_event ev{};
            const int n = ::epoll_wait(epollFd_, &ev, 1, 2000);
            lock.lock();
            --idle_;
            if (stop_)
                break;
            if (n == 0) {
                if (live_ > min_)
                    break;  // retire
                continue;
            }
            if (n < 0)
                continue;
            if (ev.data.u64 == kJobKey) {
                uint64_t v;
                [[maybe_unused]] const ssize_t r = ::read(jobFd_, &v, sizeof v);
                continue;  // the job is taken at the top
            }
            if (idle_ == 0 && live_ < max_)
                spawn();  // someone must still wait for the next event
            lock.unlock();
            onEvent_(ev.data.u64);
            lock.lock();
        }
        // A retiring thread cannot join itself: it is collected by the next one, or by stop().
        for (auto& t : finished_)
            t.join();
        finished_.clear();
        finished_.push_back(std::move(threads_[slot]));
        --live_;
        doneCv_.notify_all();
    }
    void timer()
    {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (later_.empty()) {
                timerCv_.wait(lock);
                continue;
            }
            const auto due = later_.begin()->first;
            if (Clock::now() < due) {
                timerCv_.wait_until(lock, due);
                continue;
            }
            auto job = std::move(later_.begin()->second);
            later_.erase(later_.begin());
            lock.unlock();
            post(std::move(job));
            lock.lock();
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable timerCv_, doneCv_;
    std::deque<std::function<void()>> jobs_;
    std::multimap<Clock::time_point, std::function<void()>> later_;
    std::deque<std::thread> threads_;  // slots stay put; a retired slot stays empty
    std::vector<std::thread> finished_;
    std::thread timer_;
    EventHandler onEvent_;
    int epollFd_ = -1, jobFd_ = -1;
    bool stop_ = false;
    int min_ = 1, max_ = 1, live_ = 0, idle_ = 0;
};

// Frames before the join block's answer are small: a join block is a few names.
constexpr uint32_t kPreLoginFrameBytes = 8 * 1024;
// A connection's replies and pushes not yet taken by the workstation, beyond which it is
// dropped (pushes have their own, smaller bound).
constexpr size_t kMaxBacklogBytes = 256u * 1024u * 1024u;

struct Connection {
    quint64 id = 0;
    int fd = -1;
    CallerIdentity caller;
    QString address;  // peer host, for login throttling
    Clock::time_point loginDeadline;
    bool refuseJoin = false;  // accepted beyond the connection limit

    // Read by the I/O thread before the join, then by the one worker that owns its reading.
    std::string in;
    size_t inBegin = 0;
    std::atomic<int> readEvents{0};  // events not yet taken by the owner; nonzero: owned
    std::atomic<bool> joined{false};
    std::atomic<bool> joining{false};

    std::atomic<bool> open{true};
    std::atomic<int> outstanding{0};

    std::mutex outMutex;
    std::deque<std::string> out;  // frames not yet written, the first one partly
    size_t outOffset = 0;
    size_t outBytes = 0;
    size_t pushBytes = 0;  // queued push bytes
    std::deque<bool> pushed;  // per queued frame: a push
    bool watchingWrite = false;
    QString joinedUser;  // under outMutex: read by other threads

    ~Connection()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Filters match when equal, key names compared without case and values exactly.
QByteArray FilterKey(std::string_view filter)
{
    QByteArray f(filter.data(), static_cast<qsizetype>(filter.size()));
    const qsizetype eq = f.indexOf('=');
    if (eq > 0)
        return f.left(eq).toLower() + f.mid(eq);
    return f;
}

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

    int subscribe(const std::shared_ptr<Connection>& c, uint32_t handle, std::string_view type, std::string_view filter)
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

    // Number of subscriptions removed.
    int unsubscribe(quint64 connectionId, uint32_t handle, bool all, std::string_view type, std::string_view filter)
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

    void dropConnection(quint64 connectionId)
    {
        std::lock_guard lock(mutex_);
        std::erase_if(subs_, [&](const Subscription& s) { return s.connectionId == connectionId; });
    }

    int count() const
    {
        std::lock_guard lock(mutex_);
        return static_cast<int>(subs_.size());
    }

    // Queued to every subscriber in subscription order without waiting for any of them; one
    // publisher's messages are queued in the order they were published.
    int publish(std::string_view type, std::string_view filter, std::string_view body)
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

private:
    mutable std::mutex mutex_;
    std::mutex publishMutex_;  // message ids and queue order agree
    std::vector<Subscription> subs_;
    quint64 nextMessageId_ = 1;
};

// Repeated failed joins are slowed per address and per user: after a few, each further
// attempt waits its turn, the waits doubling up to a bound.
class LoginThrottle {
public:
    // How long this attempt must wait before its password is checked.
    std::chrono::milliseconds reserve(const QString& address, const QString& user)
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
            const auto step = std::min<std::chrono::milliseconds>(kFirstStep * (1 << std::min(e->failures - kFree, 6)), kMaxStep);
            e->nextAllowed = std::max(now, e->nextAllowed) + step;
            slot = std::max(slot, e->nextAllowed);
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(slot - now);
    }
    void failed(const QString& address, const QString& user)
    {
        std::lock_guard lock(mutex_);
        for (Entry* e : {&entries_[u"a:"_qs + address], &entries_[u"u:"_qs + user]}) {
            ++e->failures;
            e->last = Clock::now();
        }
    }
    void succeeded(const QString& address, const QString& user)
    {
        std::lock_guard lock(mutex_);
        entries_.erase(u"a:"_qs + address);
        entries_.erase(u"u:"_qs + user);
    }

private:
    static constexpr int kFree = 3;
    static constexpr std::chrono::milliseconds kFirstStep{250};
    static constexpr std::chrono::milliseconds kMaxStep{8000};
    struct Entry {
        int failures = 0;
        Clock::time_point last, nextAllowed;
    };
    void prune(Clock::time_point now)
    {
        if (entries_.size() < 10000)
            return;
        std::erase_if(entries_, [&](const auto& kv) { return now - kv.second.last > std::chrono::minutes(15); });
    }
    std::mutex mutex_;
    std::map<QString, Entry> entries_;
};

}  // namespace

struct BackOffice::Impl {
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
    Workers loginWorkers;  // joins never wait behind calls
    LoginThrottle throttle;
    std::unique_ptr<AdminChannel> admin;

    int listenFd = -1;
    int epollFd = -1;
    int wakeFd = -1;
    quint16 port = 0;
    std::thread io;
    std::atomic<bool> running{false};
    std::atomic<quint64> nextConnectionId{1};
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

    void ioLoop();
    void acceptSome();
    void readable(const std::shared_ptr<Connection>& c);
    void writable(const std::shared_ptr<Connection>& c);
    // Dispatches the complete frames buffered; false when the connection is to be closed.
    // Calls found are added to calls, to run by the caller.
    bool parseFrames(const std::shared_ptr<Connection>& c, std::vector<std::function<void()>>* calls = nullptr);
    bool dispatch(const std::shared_ptr<Connection>& c, std::string_view body, std::vector<std::function<void()>>* calls);
    // A worker reads a joined connection and runs the calls it finds.
    void serveJoined(uint64_t id);
    std::shared_ptr<Connection> find(uint64_t id) const;
    void startJoin(const std::shared_ptr<Connection>& c, std::string body);
    void finishJoin(const std::shared_ptr<Connection>& c, const QByteArray& password);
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

BackOffice::BackOffice(BackOfficeOptions options) : d(std::make_unique<Impl>())
{
    d->options = std::move(options);
}

BackOffice::~BackOffice()
{
    stop();
}

const BackOfficeOptions& BackOffice::options() const
{
    return d->options;
}

Database& BackOffice::database()
{
    if (!d->db)
        throw KwError(QStringLiteral("the back office has no database before start()"));
    return *d->db;
}

ServiceRegistry& BackOffice::services()
{
    return d->registry;
}

Journal& BackOffice::journal()
{
    return d->journal;
}

bool BackOffice::running() const
{
    return d->running;
}

quint16 BackOffice::port() const
{
    return d->port;
}

QString BackOffice::address() const
{
    return QStringLiteral("//%1:%2").arg(d->options.listenHost).arg(d->port);
}

void BackOffice::start()
{
    if (d->running)
        return;
    const BackOfficeOptions& o = d->options;
    d->journal.setEcho(o.echoJournal);
    if (!o.journalFile.isEmpty() && !d->journal.setFile(o.journalFile))
        throw KwError(QStringLiteral("cannot open the journal file %1").arg(o.journalFile));
    if (!d->db) {
        const bool memory = o.databasePath.isEmpty() || o.databasePath == QLatin1String(":memory:");
        const bool created = memory || !QFileInfo::exists(o.databasePath);
        try {
            d->db = std::make_unique<Database>(memory ? QStringLiteral(":memory:") : o.databasePath);
            InstallServices(*this);
            PrepareDatabase(*d->db, o.seed, created);
        } catch (const DatabaseError& e) {
            d->db.reset();
            if (created && !memory)
                QFile::remove(o.databasePath);
            throw KwError(QStringLiteral("database %1: %2").arg(o.databasePath, e.message()));
        } catch (const KwError&) {
            d->db.reset();
            if (created && !memory)
                QFile::remove(o.databasePath);
            throw;
        }
    }
    d->db->resume();
    d->db->setStatementTimeLimit(std::max(0, o.statementTimeLimitMs));
    if (!o.scriptFile.isEmpty())
        loadScriptFile(o.scriptFile);
    {
        auto guard = d->db->lock();
        Statement st = d->db->prepare(QStringLiteral("SELECT user_name, password_hash FROM mw_user WHERE enabled <> 0"));
        std::lock_guard lock(d->usersMutex);
        d->users.clear();
        while (st.step())
            d->users.insert(st.text(0), st.text(1).toUtf8());
    }

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* list = nullptr;
    const QByteArray host = o.listenHost.toUtf8();
    const std::string service = std::to_string(o.listenPort);
    if (const int rc = ::getaddrinfo(host.constData(), service.c_str(), &hints, &list); rc != 0)
        throw KwError(QStringLiteral("cannot resolve listen address %1: %2").arg(o.listenHost, QString::fromUtf8(gai_strerror(rc))));
    int fd = -1;
    QString why;
    for (addrinfo* a = list; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 1024) != 0) {
            why = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(list);
    if (fd < 0)
        throw KwError(QStringLiteral("cannot listen on %1:%2: %3").arg(o.listenHost).arg(o.listenPort).arg(why));
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    d->port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                                : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    d->listenFd = fd;
    d->epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    d->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kListenKey;
    ::epoll_ctl(d->epollFd, EPOLL_CTL_ADD, d->listenFd, &ev);
    ev.data.u64 = kWakeKey;
    ::epoll_ctl(d->epollFd, EPOLL_CTL_ADD, d->wakeFd, &ev);
    if (!o.adminListen.isEmpty()) {
        d->admin = std::make_unique<AdminChannel>(*this);
        try {
            d->admin->start(o.adminListen, o.adminTokenFile);
        } catch (...) {
            d->admin.reset();
            ::close(d->epollFd);
            ::close(d->wakeFd);
            ::close(d->listenFd);
            d->listenFd = d->epollFd = d->wakeFd = -1;
            throw;
        }
    }
    d->running = true;
    d->broker.deliver = [impl = d.get()](const std::shared_ptr<Connection>& c, std::string&& frame) {
        return impl->send(c, std::move(frame), true);
    };
    const int groupCount = std::clamp(o.workerThreads, 1, 8);
    d->groups.clear();
    for (int g = 0; g < groupCount; ++g) {
        // Every thread counts once: the first groups take what does not divide evenly.
        const int min = o.workerThreads / groupCount + (g < o.workerThreads % groupCount ? 1 : 0);
        const int maxAll = std::max(o.workerThreads, o.maxWorkerThreads);
        const int max = std::max(min, maxAll / groupCount + (g < maxAll % groupCount ? 1 : 0));
        d->groups.push_back(std::make_unique<Workers>());
        d->groups.back()->start(min, max, [impl = d.get()](uint64_t id) { impl->serveJoined(id); });
    }
    d->loginWorkers.start(1, 2);
    d->io = std::thread([this] { d->ioLoop(); });
}

void BackOffice::stop()
{
    if (!d->running.exchange(false))
        return;
    if (d->admin)
        d->admin->stop();
    d->admin.reset();
    // A statement that runs on stops now; its caller gets the error and the worker is free.
    if (d->db)
        d->db->interruptAll();
    d->wake();
    if (d->io.joinable())
        d->io.join();
    std::vector<std::shared_ptr<Connection>> all;
    {
        std::lock_guard lock(d->connectionsMutex);
        for (auto& [id, c] : d->connections)
            all.push_back(c);
    }
    for (auto& c : all)
        d->closeConnection(c);
    d->loginWorkers.stop();
    for (auto& g : d->groups)
        g->stop();
    ::close(d->listenFd);
    ::close(d->epollFd);
    ::close(d->wakeFd);
    d->listenFd = d->epollFd = d->wakeFd = -1;
    std::lock_guard lock(d->connectionsMutex);
    d->connections.clear();
}

void BackOffice::Impl::wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
}

// One thread waits on every socket: accepting, reading whole frames, writing what a worker
// could not write at once, and closing connections that overstay their login deadline.
void BackOffice::Impl::ioLoop()
{
    std::vector<epoll_event> events(256);
    auto lastSweep = Clock::now();
    bool listenPaused = false;
    while (running) {
        const int n = ::epoll_wait(epollFd, events.data(), int(events.size()), 100);
        if (!running)
            break;
        for (int i = 0; i < n; ++i) {
            const uint64_t key = events[i].data.u64;
            if (key == kListenKey) {
                acceptSome();
                if (listenPausedUntil > Clock::now()) {
                    epoll_event ev{};
                    ev.data.u64 = kListenKey;
                    ::epoll_ctl(epollFd, EPOLL_CTL_MOD, listenFd, &ev);
                    listenPaused = true;
                }
                continue;
            }
            if (key == kWakeKey) {
                uint64_t v;
                [[maybe_unused]] const ssize_t r = ::read(wakeFd, &v, sizeof v);
                continue;
            }
            std::shared_ptr<Connection> c;
            {
                std::lock_guard lock(connectionsMutex);
                auto it = connections.find(key);
                if (it != connections.end())
                    c = it->second;
            }
            if (!c)
                continue;
            if (events[i].events & EPOLLOUT)
                writable(c);
            // A joined connection is read by the workers; this thread only writes its backlog.
            if (!c->joined && !c->joining && (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)))
                readable(c);
        }
        const auto now = Clock::now();
        if (listenPaused && now >= listenPausedUntil) {
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.u64 = kListenKey;
            ::epoll_ctl(epollFd, EPOLL_CTL_MOD, listenFd, &ev);
            listenPaused = false;
        }
        if (now - lastSweep > std::chrono::milliseconds(100)) {
            lastSweep = now;
            std::vector<std::shared_ptr<Connection>> late;
            {
                std::lock_guard lock(connectionsMutex);
                for (auto& [id, c] : connections)
                    if (!c->joined && !c->joining && now > c->loginDeadline)
                        late.push_back(c);
            }
            for (auto& c : late)
                closeConnection(c, QStringLiteral("no join block within %1 ms").arg(options.loginTimeoutMs));
        }
    }
}

void BackOffice::Impl::acceptSome()
{
    for (int i = 0; i < 64; ++i) {
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: the waiting connection stays queued; look again shortly
                // instead of spinning on it.
                listenPausedUntil = Clock::now() + std::chrono::milliseconds(100);
                if (!acceptStarved)
                    Log(QStringLiteral("cannot accept: %1; waiting for descriptors").arg(QString::fromLocal8Bit(std::strerror(errno))));
                acceptStarved = true;
            }
            return;
        }
        acceptStarved = false;
        size_t count;
        {
            std::lock_guard lock(connectionsMutex);
            count = connections.size();
        }
        if (count >= size_t(options.maxConnections) + 64) {
            ::close(fd);
            continue;
        }
        wire::TuneSocket(fd);
        auto c = std::make_shared<Connection>();
        c->id = nextConnectionId++;
        c->fd = fd;
        c->refuseJoin = count >= size_t(options.maxConnections);
        c->loginDeadline = Clock::now() + std::chrono::milliseconds(options.loginTimeoutMs);
        char host[NI_MAXHOST] = "?", serv[NI_MAXSERV] = "?";
        ::getnameinfo(reinterpret_cast<sockaddr*>(&peer), len, host, sizeof host, serv, sizeof serv,
                      NI_NUMERICHOST | NI_NUMERICSERV);
        c->address = QString::fromLatin1(host);
        c->caller.peer = QStringLiteral("%1:%2").arg(c->address, QString::fromLatin1(serv));
        c->caller.connectionId = c->id;
        c->caller.session = std::make_shared<ConnectionSession>();
        {
            std::lock_guard lock(connectionsMutex);
            connections[c->id] = c;
        }
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = c->id;
        ::epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &ev);
    }
}

void BackOffice::Impl::readable(const std::shared_ptr<Connection>& c)
{
    if (!c->open)
        return;
    // Reads what has arrived, not more than a few chunks per turn so that one busy link
    // does not hold up the others; the buffer grows with the bytes that came.
    char chunk[64 * 1024];
    for (int turn = 0; turn < 16; ++turn) {
        const ssize_t r = ::recv(c->fd, chunk, sizeof chunk, 0);
        if (r > 0) {
            c->in.append(chunk, size_t(r));
            if (size_t(r) < sizeof chunk)
                break;
            continue;
        }
        if (r == 0) {
            parseFrames(c);
            closeConnection(c);
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        closeConnection(c);
        return;
    }
    if (!parseFrames(c))
        closeConnection(c);
}

bool BackOffice::Impl::parseFrames(const std::shared_ptr<Connection>& c, std::vector<std::function<void()>>* calls)
{
    while (c->open && !c->joining) {
        const size_t have = c->in.size() - c->inBegin;
        if (have < 4)
            break;
        const auto* h = reinterpret_cast<const unsigned char*>(c->in.data() + c->inBegin);
        const uint32_t n = (uint32_t(h[0]) << 24) | (uint32_t(h[1]) << 16) | (uint32_t(h[2]) << 8) | uint32_t(h[3]);
        const uint32_t limit = c->joined ? wire::kMaxFrameBytes : kPreLoginFrameBytes;
        if (n == 0 || n > limit) {
            Log(QStringLiteral("conn=%1 %2: frame of %3 bytes %4, closed")
                    .arg(c->id)
                    .arg(c->caller.peer)
                    .arg(n)
                    .arg(c->joined ? QStringLiteral("beyond the limit") : QStringLiteral("before the join answer")));
            if (!c->joined) {
                wire::Writer w(wire::Kind::InitReply);
                w.u32(TPEPROTO).bytes("join block too large").u32(0);
                send(c, std::string(w.frame()));
            }
            return false;
        }
        if (have < 4 + size_t(n))
            break;
        const std::string_view body(c->in.data() + c->inBegin + 4, n);
        c->inBegin += 4 + size_t(n);
        if (!dispatch(c, body, calls))
            return false;
    }
    if (c->inBegin == c->in.size()) {
        c->in.clear();
        c->inBegin = 0;
        if (c->in.capacity() > 256 * 1024)
            c->in.shrink_to_fit();
    } else if (c->inBegin > 64 * 1024 && c->inBegin * 2 > c->in.size()) {
        c->in.erase(0, c->inBegin);
        c->inBegin = 0;
    }
    return true;
}

bool BackOffice::Impl::dispatch(const std::shared_ptr<Connection>& c, std::string_view body,
                                std::vector<std::function<void()>>* calls)
{
    wire::Reader in(body);
    if (!c->joined) {
        if (in.kind() != wire::Kind::Init) {
            Log(QStringLiteral("conn=%1 %2: first frame is no join block, closed").arg(c->id).arg(c->caller.peer));
            return false;
        }
        c->joining = true;
        watch(c, false);  // no more reading here until the join is answered
        startJoin(c, std::string(body));
        return true;
    }
    switch (in.kind()) {
    case wire::Kind::Call: {
        const auto started = Clock::now();
        const uint32_t callId = in.u32();
        const uint32_t flags = in.u32();
        in.u32();  // the caller's own time-out: it stops waiting by itself
        const std::string_view svc = in.bytes();
        const std::string_view type = in.bytes();
        in.bytes();  // subtype
        const std::string_view data = in.bytes();
        if (!in.done())
            break;
        if (c->outstanding.load() >= options.maxOutstandingCalls) {
            if (!(flags & TPNOREPLY)) {
                wire::Writer w(wire::Kind::CallReply);
                const QByteArray text = GbkEncode(QStringLiteral("too many outstanding calls on this connection (%1)")
                                                      .arg(options.maxOutstandingCalls));
                w.u32(callId).u32(TPELIMIT).i32(0).bytes({}).bytes({}).bytes(std::string_view(text.constData(), size_t(text.size())));
                send(c, std::string(w.frame()));
            }
            return true;
        }
        ServiceRequest req;
        req.service = Text(svc);
        req.bufferType = QByteArray(type.data(), static_cast<qsizetype>(type.size()));
        req.data = QByteArray(data.data(), static_cast<qsizetype>(data.size()));
        req.caller = c->caller;
        const std::optional<ScriptedService> script = scriptFor(req.service);
        const int delay = script ? script->delayMs : 0;
        ++c->outstanding;
        auto job = [this, c, callId, flags, req = std::move(req), started]() mutable {
            runCall(c, callId, flags, std::move(req), started);
            --c->outstanding;
        };
        // A delayed call waits on the timer, not on a thread.
        if (delay > 0)
            workersOf(*c).postAfter(delay, std::move(job));
        else if (calls)
            calls->push_back(std::move(job));
        else
            workersOf(*c).post(std::move(job));
        return true;
    }
    case wire::Kind::Subscribe: {
        const uint32_t id = in.u32(), handle = in.u32();
        const std::string_view type = in.bytes(), filter = in.bytes();
        if (!in.done())
            break;
        if (type.empty())
            ack(c, id, -1, QStringLiteral("message type is empty"));
        else
            ack(c, id, broker.subscribe(c, handle, type, filter), {});
        return true;
    }
    case wire::Kind::Unsubscribe: {
        const uint32_t id = in.u32(), handle = in.u32();
        const bool all = in.u8() != 0;
        const std::string_view type = in.bytes(), filter = in.bytes();
        if (!in.done())
            break;
        const int removed = broker.unsubscribe(c->id, handle, all, type, filter);
        if (all || removed > 0)
            ack(c, id, 0, {});
        else
            ack(c, id, -1, QStringLiteral("no subscription of message %1 with filter \"%2\"").arg(Text(type), Text(filter)));
        return true;
    }
    case wire::Kind::Publish: {
        const uint32_t id = in.u32();
        in.u32();  // handle
        in.u8();   // kind
        const std::string_view type = in.bytes(), filter = in.bytes(), msg = in.bytes();
        if (!in.done())
            break;
        if (const QString refused = PublishRefusal(*db, c->caller, type, filter); !refused.isEmpty()) {
            JournalEntry e;
            e.time = QDateTime::currentDateTimeUtc();
            e.connectionId = c->id;
            e.user = c->caller.userName;
            e.service = QStringLiteral("pushmsg");
            e.request = Text(type) + QLatin1Char(' ') + Text(filter);
            e.outcome = QStringLiteral("TPEPERM ") + refused;
            journal.record(std::move(e));
            ack(c, id, TPEPERM, refused);
            return true;
        }
        // The publisher's answer comes after the relay, so its next message follows this one.
        broker.publish(type, filter, msg);
        ack(c, id, 0, {});
        return true;
    }
    case wire::Kind::Unregister: {
        const uint32_t handle = in.u32();
        if (!in.done())
            break;
        broker.unsubscribe(c->id, handle, true, {}, {});
        return true;
    }
    case wire::Kind::Term:
        return false;
    default:
        break;
    }
    Log(QStringLiteral("conn=%1 user=%2: malformed frame, closed").arg(c->id).arg(c->caller.userName));
    return false;
}

void BackOffice::Impl::startJoin(const std::shared_ptr<Connection>& c, std::string body)
{
    wire::Reader in(body);
    const std::string_view user = in.bytes();
    const std::string_view client = in.bytes();
    const std::string_view password = in.bytes();
    in.bytes();  // group
    in.u32();    // flags
    in.bytes();  // authentication data
    if (!in.done()) {
        Log(QStringLiteral("conn=%1 %2: malformed join block, closed").arg(c->id).arg(c->caller.peer));
        closeConnection(c);
        return;
    }
    // Written before the connection counts as joined; read by the I/O thread only after it.
    c->caller.userName = Text(user);
    c->caller.clientName = Text(client);
    QByteArray pass(password.data(), static_cast<qsizetype>(password.size()));
    if (c->refuseJoin) {
        wire::Writer w(wire::Kind::InitReply);
        w.u32(TPELIMIT)
            .bytes(QStringLiteral("the back office serves %1 connections at most; try again later")
                       .arg(options.maxConnections)
                       .toStdString())
            .u32(0);
        send(c, std::string(w.frame()));
        closeConnection(c, QStringLiteral("connection limit reached"));
        return;
    }
    const auto wait = throttle.reserve(c->address, c->caller.userName);
    auto job = [this, c, pass = std::move(pass)] { finishJoin(c, pass); };
    if (wait.count() > 0)
        loginWorkers.postAfter(int(wait.count()), std::move(job));
    else
        loginWorkers.post(std::move(job));
}

void BackOffice::Impl::finishJoin(const std::shared_ptr<Connection>& c, const QByteArray& password)
{
    if (!c->open)
        return;
    QByteArray stored;
    {
        std::lock_guard lock(usersMutex);
        stored = users.value(c->caller.userName);
    }
    bool ok;
    if (stored.isEmpty()) {
        // An unknown user costs what a known one does, so the answer's time tells nothing.
        std::call_once(dummyOnce, [&] { dummyHash = HashPassword("not a password"); });
        VerifyPassword(password, dummyHash);
        ok = false;
    } else {
        ok = VerifyPassword(password, stored);
    }
    if (ok)
        throttle.succeeded(c->address, c->caller.userName);
    else
        throttle.failed(c->address, c->caller.userName);
    JournalEntry e;
    e.time = QDateTime::currentDateTimeUtc();
    e.connectionId = c->id;
    e.user = c->caller.userName;
    e.service = QStringLiteral("tpinit");
    e.outcome = ok ? QStringLiteral("ok") : QStringLiteral("refused");
    journal.record(std::move(e));
    wire::Writer w(wire::Kind::InitReply);
    if (ok)
        w.u32(0).bytes({}).u32(static_cast<uint32_t>(options.blockTimeMs));
    else
        w.u32(TPEPERM).bytes("authentication failed").u32(0);
    {
        std::lock_guard lock(c->outMutex);
        c->joinedUser = c->caller.userName;
    }
    send(c, std::string(w.frame()));
    if (!ok) {
        closeConnection(c);
        return;
    }
    // From now on the workers read it; frames that came with the join block go first.
    c->joined = true;
    c->joining = false;
    {
        std::lock_guard lock(c->outMutex);
        watch(c, c->watchingWrite);
    }
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    ev.data.u64 = c->id;
    ::epoll_ctl(workersOf(*c).epollFd(), EPOLL_CTL_ADD, c->fd, &ev);
    if (c->inBegin < c->in.size())
        workersOf(*c).post([this, id = c->id] { serveJoined(id); });
}

std::shared_ptr<Connection> BackOffice::Impl::find(uint64_t id) const
{
    std::lock_guard lock(connectionsMutex);
    auto it = connections.find(id);
    return it == connections.end() ? nullptr : it->second;
}

// Edge-triggered: the worker woken first owns the reading; an event that comes meanwhile
// only counts up, and the owner reads again before it lets go. No epoll call per event.
void BackOffice::Impl::serveJoined(uint64_t id)
{
    const std::shared_ptr<Connection> c = find(id);
    if (!c || c->readEvents.fetch_add(1) != 0)
        return;
    std::vector<std::function<void()>> calls;
    int taken = 1;
    for (;;) {
        bool closed = false;
        char chunk[64 * 1024];
        while (c->open) {
            const ssize_t r = ::recv(c->fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (r > 0) {
                c->in.append(chunk, size_t(r));
                continue;
            }
            if (r < 0 && errno == EINTR)
                continue;
            closed = r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        if (!parseFrames(c, &calls) || closed || !c->open) {
            closeConnection(c);
            break;
        }
        const int left = c->readEvents.fetch_sub(taken) - taken;
        if (left == 0)
            break;
        taken = left;
    }
    if (calls.empty())
        return;
    // The first call runs here, at once; any more run beside it, so that a slow call never
    // holds up the calls behind it. Meanwhile another worker may read the next frames.
    for (size_t i = 1; i < calls.size(); ++i)
        workersOf(*c).post(std::move(calls[i]));
    calls.front()();
}

// From any thread. Written at once while nothing is queued before it; the rest waits for
// the socket to take it.
bool BackOffice::Impl::send(const std::shared_ptr<Connection>& c, std::string&& frame, bool push)
{
    std::unique_lock lock(c->outMutex);
    if (!c->open)
        return false;
    if (c->out.empty()) {
        size_t done = 0;
        while (done < frame.size()) {
            const ssize_t r = ::send(c->fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (r > 0) {
                done += size_t(r);
            } else if (r < 0 && errno == EINTR) {
                continue;
            } else if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            } else {
                lock.unlock();
                closeConnection(c);
                return false;
            }
        }
        if (done == frame.size())
            return true;
        c->outOffset = done;
    }
    const size_t bytes = frame.size();
    if (push && c->pushBytes + bytes > size_t(options.pushBacklogBytes)) {
        const size_t behind = c->pushBytes;
        lock.unlock();
        JournalEntry e;
        e.time = QDateTime::currentDateTimeUtc();
        e.connectionId = c->id;
        e.user = c->caller.userName;
        e.service = QStringLiteral("push");
        e.outcome = QStringLiteral("dropped: subscriber %1 bytes behind, later messages lost").arg(behind);
        journal.record(std::move(e));
        closeConnection(c, QStringLiteral("subscriber too far behind"), true);
        return false;
    }
    if (c->outBytes + bytes > kMaxBacklogBytes) {
        lock.unlock();
        closeConnection(c, QStringLiteral("workstation does not take its replies"), true);
        return false;
    }
    c->out.push_back(std::move(frame));
    c->outBytes += bytes;
    if (push)
        c->pushBytes += bytes;
    c->pushed.push_back(push);
    if (!c->watchingWrite) {
        c->watchingWrite = true;
        watch(c, true);
    }
    return true;
}

void BackOffice::Impl::watch(const std::shared_ptr<Connection>& c, bool write)
{
    epoll_event ev{};
    // Once the join block is in, the I/O thread no longer reads the connection: it watches
    // (edge-triggered) only for room to write.
    const bool reading = !c->joined && !c->joining;
    ev.events = (reading ? uint32_t(EPOLLIN) : uint32_t(EPOLLET)) | (write ? uint32_t(EPOLLOUT) : 0u);
    ev.data.u64 = c->id;
    ::epoll_ctl(epollFd, EPOLL_CTL_MOD, c->fd, &ev);
}

void BackOffice::Impl::writable(const std::shared_ptr<Connection>& c)
{
    std::unique_lock lock(c->outMutex);
    while (c->open && !c->out.empty()) {
        std::string& f = c->out.front();
        const ssize_t r = ::send(c->fd, f.data() + c->outOffset, f.size() - c->outOffset, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (r > 0) {
            c->outOffset += size_t(r);
            if (c->outOffset == f.size()) {
                c->outBytes -= f.size();
                if (c->pushed.front())
                    c->pushBytes -= f.size();
                c->out.pop_front();
                c->pushed.pop_front();
                c->outOffset = 0;
            }
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            lock.unlock();
            closeConnection(c);
            return;
        }
    }
    if (c->watchingWrite && c->open) {
        c->watchingWrite = false;
        watch(c, false);
    }
}

void BackOffice::Impl::closeConnection(const std::shared_ptr<Connection>& c, const QString& why, bool abortive)
{
    if (!c->open.exchange(false))
        return;
    if (abortive) {
        const linger reset{1, 0};
        ::setsockopt(c->fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    if (!why.isEmpty())
        Log(QStringLiteral("conn=%1 %2: %3, closed").arg(c->id).arg(c->caller.peer, why));
    broker.dropConnection(c->id);
    if (epollFd >= 0)
        ::epoll_ctl(epollFd, EPOLL_CTL_DEL, c->fd, nullptr);
    if (!groups.empty() && workersOf(*c).epollFd() >= 0)
        ::epoll_ctl(workersOf(*c).epollFd(), EPOLL_CTL_DEL, c->fd, nullptr);
    ::shutdown(c->fd, abortive ? SHUT_RD : SHUT_RDWR);
    std::lock_guard lock(connectionsMutex);
    connections.erase(c->id);
}

void BackOffice::Impl::ack(const std::shared_ptr<Connection>& c, uint32_t id, int rc, const QString& text)
{
    wire::Writer w(wire::Kind::Ack);
    w.u32(id).i32(rc).bytes(GbkEncode(text).toStdString());
    send(c, std::string(w.frame()));
}

void BackOffice::Impl::runCall(const std::shared_ptr<Connection>& c, uint32_t callId, uint32_t flags,
                               ServiceRequest req, Clock::time_point started)
{
    const std::optional<ScriptedService> script = scriptFor(req.service);
    ServiceReply reply;
    int err = 0;
    QString outcome;
    if (script && script->reply) {
        reply = *script->reply;
    } else if (ServiceHandler handler = registry.find(req.service)) {
        try {
            reply = handler(req);
        } catch (const std::exception& e) {
            reply = ServiceReply::error(QString::fromUtf8(e.what()));
            Log(QStringLiteral("service %1 raised: %2").arg(req.service, QString::fromUtf8(e.what())));
        } catch (...) {
            reply = ServiceReply::error(QStringLiteral("service %1 failed").arg(req.service));
        }
    } else {
        err = TPENOENT;
        reply = ServiceReply::error(QStringLiteral("no service named \"%1\"").arg(req.service));
        outcome = QStringLiteral("TPENOENT");
    }
    // A reply larger than a frame goes in pieces, up to the link's limit of one reply.
    if (!err && reply.data.size() > qsizetype(wire::kMaxReplyBytes)) {
        Log(QStringLiteral("service %1 answered %2 bytes, beyond the reply limit").arg(req.service).arg(reply.data.size()));
        reply = ServiceReply::error(QStringLiteral("the reply of %1 (%2 bytes) exceeds the link's reply limit")
                                        .arg(req.service)
                                        .arg(reply.data.size()));
    }
    if (!err) {
        switch (reply.outcome) {
        case ServiceReply::Outcome::Success:
            outcome = QStringLiteral("ok");
            break;
        case ServiceReply::Outcome::Failure:
            err = TPESVCFAIL;
            outcome = QStringLiteral("fail(%1)").arg(reply.code);
            break;
        case ServiceReply::Outcome::Error:
            err = TPESVCERR;
            outcome = QStringLiteral("TPESVCERR");
            break;
        }
    }
    // Journaled before the answer: once a caller has its reply, the journal shows the call.
    JournalEntry e;
    e.time = QDateTime::currentDateTimeUtc();
    e.connectionId = c->id;
    e.user = req.caller.userName;
    e.service = req.service;
    e.bufferType = req.bufferType;
    e.requestBytes = req.data.size();
    e.request = Journal::Describe(req.bufferType, req.data);
    e.outcome = outcome;
    e.micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count();
    journal.record(std::move(e));
    if (!(flags & TPNOREPLY)) {
        const std::string_view data(reply.data.constData(), static_cast<size_t>(reply.data.size()));
        const size_t piece = size_t(std::clamp<qsizetype>(options.replyPieceBytes, 1, wire::kReplyPieceBytes));
        size_t sent = 0;
        bool open = true;
        // All pieces but the last; the last rides in the reply frame itself.
        while (open && data.size() - sent > piece) {
            wire::Writer part(wire::Kind::CallReplyPart);
            part.u32(callId).u32(static_cast<uint32_t>(data.size())).bytes(data.substr(sent, piece));
            open = send(c, part.take());
            sent += piece;
        }
        if (open) {
            wire::Writer w(wire::Kind::CallReply);
            w.u32(callId).u32(static_cast<uint32_t>(err)).i32(reply.code);
            w.bytes(std::string_view(reply.bufferType.constData(), static_cast<size_t>(reply.bufferType.size())));
            w.bytes({});
            w.bytes(data.substr(sent));
            send(c, w.take());
        }
    }
    if (script)
        for (const ScriptedPush& p : script->pushes)
            broker.publish(GbkEncode(p.type).toStdString(), GbkEncode(p.filter).toStdString(), p.body.toStdString());
}

void BackOffice::setUserPassword(const QString& userName, const QString& password, int iterations)
{
    Database& db = database();
    const QByteArray hash = HashPassword(GbkEncode(password), iterations);
    auto guard = db.lock();
    db.prepare(QStringLiteral("INSERT INTO mw_user (user_name, password_hash, enabled) VALUES (?1, ?2, 1) "
                              "ON CONFLICT(user_name) DO UPDATE SET password_hash = excluded.password_hash, enabled = 1"))
        .bind(1, userName)
        .bind(2, QString::fromLatin1(hash))
        .execute();
    std::lock_guard lock(d->usersMutex);
    d->users.insert(userName, hash);
}

int BackOffice::publish(const QString& msgType, const QString& filter, const QByteArray& body, int /*kind*/)
{
    return d->broker.publish(GbkEncode(msgType).toStdString(), GbkEncode(filter).toStdString(), body.toStdString());
}

void BackOffice::failService(const QString& name, int code, const QString& text)
{
    std::lock_guard lock(d->scriptMutex);
    d->scripted[name].reply = ServiceReply::failure(code, text);
    d->anyScripted = true;
}

void BackOffice::delayService(const QString& name, int ms)
{
    std::lock_guard lock(d->scriptMutex);
    d->scripted[name].delayMs = std::max(0, ms);
    d->anyScripted = true;
}

void BackOffice::clearServiceOverrides(const QString& name)
{
    std::lock_guard lock(d->scriptMutex);
    if (name.isEmpty())
        d->scripted.clear();
    else
        d->scripted.remove(name);
    d->anyScripted = !d->scripted.isEmpty();
}

void BackOffice::loadScript(const QByteArray& json)
{
    QHash<QString, ScriptedService> parsed = ParseScript(json);
    std::lock_guard lock(d->scriptMutex);
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        d->scripted.insert(it.key(), it.value());
    d->anyScripted = !d->scripted.isEmpty();
}

void BackOffice::loadScriptFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw KwError(QStringLiteral("cannot read the script %1").arg(path));
    try {
        loadScript(f.readAll());
    } catch (const KwError& e) {
        throw KwError(path + QStringLiteral(": ") + e.message());
    }
}

int BackOffice::dropConnections(const QString& userName)
{
    std::vector<std::shared_ptr<Connection>> hit;
    {
        std::lock_guard lock(d->connectionsMutex);
        for (auto& [id, c] : d->connections) {
            std::lock_guard out(c->outMutex);
            if (userName.isEmpty() || c->joinedUser == userName)
                hit.push_back(c);
        }
    }
    for (auto& c : hit)
        d->closeConnection(c, QStringLiteral("dropped by the administrator"));
    return static_cast<int>(hit.size());
}

int BackOffice::bindOperator(const QString& userName, qint64 operatorNo)
{
    int bound = 0;
    std::lock_guard lock(d->connectionsMutex);
    for (auto& [id, c] : d->connections) {
        std::lock_guard out(c->outMutex);
        if (c->joinedUser == userName && c->caller.session) {
            c->caller.session->setValue(QString::fromLatin1(ConnectionSession::kOperator), operatorNo);
            ++bound;
        }
    }
    return bound;
}

int BackOffice::connectionCount() const
{
    std::lock_guard lock(d->connectionsMutex);
    return static_cast<int>(d->connections.size());
}

int BackOffice::subscriptionCount() const
{
    return d->broker.count();
}

std::shared_ptr<ConnectionSession> BackOffice::connectionSession(quint64 connectionId) const
{
    std::lock_guard lock(d->connectionsMutex);
    auto it = d->connections.find(connectionId);
    return it == d->connections.end() ? nullptr : it->second->caller.session;
}

int BackOffice::workerThreadCount() const
{
    int n = 0;
    for (auto& g : d->groups)
        n += g->threadCount();
    return n;
}

quint16 BackOffice::adminPort() const
{
    return d->admin ? d->admin->port() : 0;
}
