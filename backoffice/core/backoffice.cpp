#include "backoffice/core/backoffice.h"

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
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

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

// How long a worker or a connection looks for more work before it sleeps; on loopback the
// next call of a busy client is usually that close.
constexpr int kSpinMicros = 60;
constexpr size_t kMaxThreads = 1024;

void Log(const QString& line)
{
    std::fprintf(stderr, "%s backoffice: %s\n", QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8().constData(),
                 line.toUtf8().constData());
}

QString Text(std::string_view bytes)
{
    return GbkDecode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Threads for every job: reading a connection, running a call. A job never waits for a
// free thread: when none is idle another is started. A timer hands delayed jobs over when
// they fall due.
class Workers {
public:
    void start(int n)
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
        for (int i = 0; i < n; ++i)
            threads_.emplace_back([this] { run(); });
        timer_ = std::thread([this] { timer(); });
    }
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        timerCv_.notify_all();
        if (timer_.joinable())
            timer_.join();
        // Threads are only started under the lock and never once stop_ is set.
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& t : threads)
            t.join();
        jobs_.clear();
        later_.clear();
    }
    void post(std::function<void()> job)
    {
        bool wake;
        {
            std::lock_guard lock(mutex_);
            wake = enqueue(std::move(job));
        }
        if (wake)
            cv_.notify_one();
    }
    void postAfter(int ms, std::function<void()> job)
    {
        {
            std::lock_guard lock(mutex_);
            later_.emplace(Clock::now() + std::chrono::milliseconds(ms), std::move(job));
        }
        timerCv_.notify_one();
    }

private:
    // Under the lock; whether a sleeping thread needs waking.
    bool enqueue(std::function<void()> job)
    {
        if (stop_)
            return false;
        jobs_.push_back(std::move(job));
        const int queued = queued_.fetch_add(1, std::memory_order_release) + 1;
        // Bounded, so a flood of slow calls queues up instead of exhausting the process.
        if (int(threads_.size()) - busy_ < queued && threads_.size() < kMaxThreads) {
            threads_.emplace_back([this] { run(); });
            return false;
        }
        // A thread on the look-out takes one job; any more wake a sleeper.
        return sleeping_.load(std::memory_order_acquire) > 0 && queued > spinning_.load(std::memory_order_acquire);
    }
    void run()
    {
        for (;;) {
            // One thread at a time looks out for the next job before sleeping: a call that
            // follows the previous one closely then starts without a wake-up.
            if (spinning_.fetch_add(1) == 0) {
                const auto until = Clock::now() + std::chrono::microseconds(kSpinMicros);
                while (queued_.load(std::memory_order_acquire) == 0 && Clock::now() < until)
                    wire::SpinPause();
            }
            spinning_.fetch_sub(1);
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                sleeping_.fetch_add(1);
                cv_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
                sleeping_.fetch_sub(1);
                if (stop_)
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
                queued_.fetch_sub(1, std::memory_order_relaxed);
                ++busy_;
            }
            job();
            job = nullptr;
            std::lock_guard lock(mutex_);
            --busy_;
        }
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
            if (enqueue(std::move(job)))
                cv_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_, timerCv_;
    std::deque<std::function<void()>> jobs_;
    std::multimap<Clock::time_point, std::function<void()>> later_;
    std::vector<std::thread> threads_;
    std::thread timer_;
    bool stop_ = false;
    int busy_ = 0;
    std::atomic<int> queued_{0}, sleeping_{0}, spinning_{0};
};

struct Connection {
    quint64 id = 0;
    int fd = -1;
    CallerIdentity caller;
    std::mutex writeMutex;
    std::atomic<bool> open{true};
    std::unique_ptr<wire::FrameSource> source;  // used by whichever thread reads next
    std::atomic<bool> readerWanted{false};      // the reading is up for grabs

    ~Connection()
    {
        if (fd >= 0)
            ::close(fd);
    }

    bool send(const std::string& frame)
    {
        std::lock_guard lock(writeMutex);
        if (!open)
            return false;
        if (!wire::WriteAll(fd, frame.data(), frame.size())) {
            close();
            return false;
        }
        return true;
    }
    void close()
    {
        if (open.exchange(false))
            ::shutdown(fd, SHUT_RDWR);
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

    // Delivered in subscription order; the sender waits for each write, so one publisher's
    // messages reach every subscriber in the order they were published.
    int publish(std::string_view type, std::string_view filter, std::string_view body)
    {
        const QByteArray t(type.data(), static_cast<qsizetype>(type.size()));
        const QByteArray key = FilterKey(filter);
        std::vector<std::pair<std::shared_ptr<Connection>, uint32_t>> targets;
        {
            std::lock_guard lock(mutex_);
            for (const Subscription& s : subs_)
                if (s.type == t && s.filterKey == key)
                    if (auto c = s.connection.lock())
                        targets.emplace_back(std::move(c), s.handle);
        }
        const std::string msgId = std::to_string(nextMessageId_.fetch_add(1));
        int delivered = 0;
        for (auto& [c, handle] : targets) {
            wire::Writer w(wire::Kind::Push);
            w.u32(handle).bytes(type).bytes(filter).bytes(msgId).bytes(body);
            if (c->send(w.frame()))
                ++delivered;
        }
        return delivered;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Subscription> subs_;
    std::atomic<quint64> nextMessageId_{1};
};

}  // namespace

struct BackOffice::Impl {
    BackOfficeOptions options;
    std::unique_ptr<Database> db;
    ServiceRegistry registry;
    Journal journal;
    PushBroker broker;
    Workers workers;

    int listenFd = -1;
    quint16 port = 0;
    std::thread acceptor;
    std::atomic<bool> running{false};
    std::atomic<quint64> nextConnectionId{1};

    mutable std::mutex connectionsMutex;
    std::map<quint64, std::shared_ptr<Connection>> connections;

    mutable std::mutex scriptMutex;
    QHash<QString, ScriptedService> scripted;

    void acceptLoop();
    void serve(const std::shared_ptr<Connection>& c);
    bool join(const std::shared_ptr<Connection>& c);
    // Decodes a call; false when the frame is malformed. *inlineCall is set to the call to run
    // at once on this thread, after the connection has been handed to another reader.
    bool handleCall(const std::shared_ptr<Connection>& c, wire::Reader& in, std::function<void()>* inlineCall);
    void runCall(const std::shared_ptr<Connection>& c, uint32_t callId, uint32_t flags, ServiceRequest request,
                 Clock::time_point started, bool delayed);
    void ack(const std::shared_ptr<Connection>& c, uint32_t id, int rc, const QString& text);
    void readFrames(const std::shared_ptr<Connection>& c);
    void closeConnection(const std::shared_ptr<Connection>& c);
    std::optional<ScriptedService> scriptFor(const QString& name) const
    {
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
    if (!o.scriptFile.isEmpty())
        loadScriptFile(o.scriptFile);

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
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 128) != 0) {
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
    d->running = true;
    d->workers.start(std::max(1, o.workerThreads));
    d->acceptor = std::thread([this] { d->acceptLoop(); });
}

void BackOffice::stop()
{
    if (!d->running.exchange(false))
        return;
    ::shutdown(d->listenFd, SHUT_RDWR);
    if (d->acceptor.joinable())
        d->acceptor.join();
    ::close(d->listenFd);
    d->listenFd = -1;
    std::vector<std::shared_ptr<Connection>> all;
    {
        std::lock_guard lock(d->connectionsMutex);
        for (auto& [id, c] : d->connections)
            all.push_back(c);
    }
    for (auto& c : all)
        c->close();  // their readers see the end and return
    d->workers.stop();
    std::lock_guard lock(d->connectionsMutex);
    d->connections.clear();
}

void BackOffice::Impl::acceptLoop()
{
    for (;;) {
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
        if (!running) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE)
                continue;
            return;
        }
        wire::TuneSocket(fd);
        timeval sendTimeout{10, 0};  // a workstation that stops reading is dropped, not waited for
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
        auto c = std::make_shared<Connection>();
        c->id = nextConnectionId++;
        c->fd = fd;
        char host[NI_MAXHOST] = "?", serv[NI_MAXSERV] = "?";
        ::getnameinfo(reinterpret_cast<sockaddr*>(&peer), len, host, sizeof host, serv, sizeof serv,
                      NI_NUMERICHOST | NI_NUMERICSERV);
        c->caller.peer = QStringLiteral("%1:%2").arg(QString::fromLatin1(host), QString::fromLatin1(serv));
        c->caller.connectionId = c->id;
        c->source = std::make_unique<wire::FrameSource>(fd, kSpinMicros);
        {
            std::lock_guard lock(connectionsMutex);
            connections[c->id] = c;
        }
        workers.post([this, c] { serve(c); });
    }
}

bool BackOffice::Impl::join(const std::shared_ptr<Connection>& c)
{
    timeval tv{10, 0};  // the join block must come at once
    ::setsockopt(c->fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string body;
    if (wire::ReadFrame(c->fd, body) != wire::ReadResult::Frame)
        return false;
    wire::Reader in(body);
    const std::string_view user = in.bytes();
    const std::string_view client = in.bytes();
    const std::string_view password = in.bytes();
    in.bytes();  // group
    in.u32();    // flags
    in.bytes();  // authentication data
    if (in.kind() != wire::Kind::Init || !in.done()) {
        Log(QStringLiteral("conn=%1 %2: first frame is no join block, closed").arg(c->id).arg(c->caller.peer));
        return false;
    }
    c->caller.userName = Text(user);
    c->caller.clientName = Text(client);
    QByteArray stored;
    {
        auto guard = db->lock();
        try {
            Statement st = db->prepare(QStringLiteral("SELECT password_hash FROM mw_user WHERE user_name = ?1 AND enabled <> 0"));
            st.bind(1, c->caller.userName);
            if (st.step())
                stored = st.text(0).toUtf8();
        } catch (const DatabaseError& e) {
            Log(QStringLiteral("user lookup failed: %1").arg(e.message()));
        }
    }
    const bool ok = !stored.isEmpty() &&
                    VerifyPassword(QByteArray(password.data(), static_cast<qsizetype>(password.size())), stored);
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
    c->send(w.frame());
    tv = {0, 0};
    ::setsockopt(c->fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return ok;
}

void BackOffice::Impl::ack(const std::shared_ptr<Connection>& c, uint32_t id, int rc, const QString& text)
{
    wire::Writer w(wire::Kind::Ack);
    w.u32(id).i32(rc).bytes(GbkEncode(text).toStdString());
    c->send(w.frame());
}

void BackOffice::Impl::serve(const std::shared_ptr<Connection>& c)
{
    if (join(c))
        readFrames(c);
    else
        closeConnection(c);
}

void BackOffice::Impl::closeConnection(const std::shared_ptr<Connection>& c)
{
    broker.dropConnection(c->id);
    c->close();
    std::lock_guard lock(connectionsMutex);
    connections.erase(c->id);
}

// Reads the connection; a call runs on this thread at once while the reading is offered to
// another thread, so a call's answer never waits for a hand-over and a slow call never holds
// up the calls behind it.
void BackOffice::Impl::readFrames(const std::shared_ptr<Connection>& c)
{
    std::string_view body;
    while (c->open) {
        const wire::ReadResult r = c->source->next(body);
        if (r == wire::ReadResult::Closed)
            break;
        if (r != wire::ReadResult::Frame) {
            Log(QStringLiteral("conn=%1 user=%2: %3, closed")
                    .arg(c->id)
                    .arg(c->caller.userName,
                         r == wire::ReadResult::TooLarge ? QStringLiteral("frame length beyond the limit")
                                                         : QStringLiteral("empty frame")));
            break;
        }
        std::function<void()> inlineCall;
        wire::Reader in(body);
        bool good = true;
        switch (in.kind()) {
        case wire::Kind::Call:
            good = handleCall(c, in, &inlineCall);
            break;
        case wire::Kind::Subscribe: {
            const uint32_t id = in.u32(), handle = in.u32();
            const std::string_view type = in.bytes(), filter = in.bytes();
            if (!(good = in.done()))
                break;
            if (type.empty())
                ack(c, id, -1, QStringLiteral("message type is empty"));
            else
                ack(c, id, broker.subscribe(c, handle, type, filter), {});
            break;
        }
        case wire::Kind::Unsubscribe: {
            const uint32_t id = in.u32(), handle = in.u32();
            const bool all = in.u8() != 0;
            const std::string_view type = in.bytes(), filter = in.bytes();
            if (!(good = in.done()))
                break;
            const int removed = broker.unsubscribe(c->id, handle, all, type, filter);
            if (all || removed > 0)
                ack(c, id, 0, {});
            else
                ack(c, id, -1, QStringLiteral("no subscription of message %1 with filter \"%2\"").arg(Text(type), Text(filter)));
            break;
        }
        case wire::Kind::Publish: {
            const uint32_t id = in.u32();
            in.u32();  // handle
            in.u8();   // kind
            const std::string_view type = in.bytes(), filter = in.bytes(), msg = in.bytes();
            if (!(good = in.done()))
                break;
            // The publisher's answer comes after the relay, so its next message follows this one.
            broker.publish(type, filter, msg);
            ack(c, id, 0, {});
            break;
        }
        case wire::Kind::Unregister: {
            const uint32_t handle = in.u32();
            if ((good = in.done()))
                broker.unsubscribe(c->id, handle, true, {}, {});
            break;
        }
        case wire::Kind::Term:
            c->close();
            break;
        default:
            good = false;
        }
        if (!good) {
            Log(QStringLiteral("conn=%1 user=%2: malformed frame, closed").arg(c->id).arg(c->caller.userName));
            break;
        }
        if (inlineCall) {
            // Offer the reading to another thread while the call runs; a quick call takes it
            // back itself, so a busy client costs no hand-over at all.
            c->readerWanted.store(true);
            workers.post([this, c] {
                if (c->readerWanted.exchange(false))
                    readFrames(c);
            });
            inlineCall();
            if (!c->readerWanted.exchange(false))
                return;
        }
    }
    closeConnection(c);
}

bool BackOffice::Impl::handleCall(const std::shared_ptr<Connection>& c, wire::Reader& in,
                                  std::function<void()>* inlineCall)
{
    const auto started = Clock::now();
    const uint32_t callId = in.u32();
    const uint32_t flags = in.u32();
    in.u32();  // the caller's own time-out: it stops waiting by itself
    ServiceRequest req;
    const std::string_view svc = in.bytes();
    const std::string_view type = in.bytes();
    in.bytes();  // subtype
    const std::string_view data = in.bytes();
    if (!in.done())
        return false;
    req.service = Text(svc);
    req.bufferType = QByteArray(type.data(), static_cast<qsizetype>(type.size()));
    req.data = QByteArray(data.data(), static_cast<qsizetype>(data.size()));
    req.caller = c->caller;
    const std::optional<ScriptedService> script = scriptFor(req.service);
    const int delay = script ? script->delayMs : 0;
    auto job = [this, c, callId, flags, req = std::move(req), started, delayed = delay > 0]() mutable {
        runCall(c, callId, flags, std::move(req), started, delayed);
    };
    if (delay > 0)
        workers.postAfter(delay, std::move(job));
    else
        *inlineCall = std::move(job);
    return true;
}

void BackOffice::Impl::runCall(const std::shared_ptr<Connection>& c, uint32_t callId, uint32_t flags,
                               ServiceRequest req, Clock::time_point started, bool /*delayed*/)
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
        wire::Writer w(wire::Kind::CallReply);
        w.u32(callId).u32(static_cast<uint32_t>(err)).i32(reply.code);
        w.bytes(std::string_view(reply.bufferType.constData(), static_cast<size_t>(reply.bufferType.size())));
        w.bytes({});
        w.bytes(std::string_view(reply.data.constData(), static_cast<size_t>(reply.data.size())));
        c->send(w.frame());
    }
    if (script)
        for (const ScriptedPush& p : script->pushes)
            broker.publish(GbkEncode(p.type).toStdString(), GbkEncode(p.filter).toStdString(), p.body.toStdString());
}

void BackOffice::setUserPassword(const QString& userName, const QString& password, int iterations)
{
    Database& db = database();
    auto guard = db.lock();
    db.prepare(QStringLiteral("INSERT INTO mw_user (user_name, password_hash, enabled) VALUES (?1, ?2, 1) "
                              "ON CONFLICT(user_name) DO UPDATE SET password_hash = excluded.password_hash, enabled = 1"))
        .bind(1, userName)
        .bind(2, QString::fromLatin1(HashPassword(GbkEncode(password), iterations)))
        .execute();
}

int BackOffice::publish(const QString& msgType, const QString& filter, const QByteArray& body, int /*kind*/)
{
    return d->broker.publish(GbkEncode(msgType).toStdString(), GbkEncode(filter).toStdString(), body.toStdString());
}

void BackOffice::failService(const QString& name, int code, const QString& text)
{
    std::lock_guard lock(d->scriptMutex);
    d->scripted[name].reply = ServiceReply::failure(code, text);
}

void BackOffice::delayService(const QString& name, int ms)
{
    std::lock_guard lock(d->scriptMutex);
    d->scripted[name].delayMs = std::max(0, ms);
}

void BackOffice::clearServiceOverrides(const QString& name)
{
    std::lock_guard lock(d->scriptMutex);
    if (name.isEmpty())
        d->scripted.clear();
    else
        d->scripted.remove(name);
}

void BackOffice::loadScript(const QByteArray& json)
{
    QHash<QString, ScriptedService> parsed = ParseScript(json);
    std::lock_guard lock(d->scriptMutex);
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        d->scripted.insert(it.key(), it.value());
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
        for (auto& [id, c] : d->connections)
            if (userName.isEmpty() || c->caller.userName == userName)
                hit.push_back(c);
    }
    for (auto& c : hit)
        c->close();
    return static_cast<int>(hit.size());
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
