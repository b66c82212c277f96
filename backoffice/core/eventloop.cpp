#include "backoffice/core/eventloop.h"
#include "backoffice/core/publishcheck.h"
#include "backoffice/core/servicekit.h"

#include "platform/atmi/atmi.h"
#include "platform/atmi/wire.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <QDateTime>
#include <QStringList>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace server {

namespace {

constexpr uint64_t kListenKey = ~uint64_t(0);
constexpr uint64_t kWakeKey = ~uint64_t(0) - 1;

void Log(const QString& line)
{
    std::fprintf(stderr, "%s backoffice: %s\n",
                 QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8().constData(), line.toUtf8().constData());
}

QString Text(std::string_view bytes)
{
    return GbkDecode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// A call's buffer type; the usual ones share static bytes (no allocation, no count to keep).
QByteArray BufferType(std::string_view type)
{
    for (const char* known : {"CARRAY", "STRING", "X_OCTET"})
        if (type == known)
            return QByteArray::fromRawData(known, qsizetype(type.size()));
    return QByteArray(type.data(), static_cast<qsizetype>(type.size()));
}

// The logins a link carries, also those logged out on it: a login's row goes with its last
// link either way.
QStringList LoginsOfLink(const ConnectionSession* s)
{
    if (!s)
        return {};
    QStringList all = s->value(QString::fromLatin1(ConnectionSession::kEndedLoginId)).toStringList();
    const QString live = s->value(QString::fromLatin1(ConnectionSession::kLoginId)).toString();
    if (!live.isEmpty())
        all << live;
    return all;
}

}  // namespace

void EventLoop::listen()
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* list = nullptr;
    const QByteArray host = options.listenHost.toUtf8();
    const std::string service = std::to_string(options.listenPort);
    if (const int rc = ::getaddrinfo(host.constData(), service.c_str(), &hints, &list); rc != 0)
        throw KwError(QStringLiteral("cannot resolve listen address %1: %2")
                          .arg(options.listenHost, QString::fromUtf8(gai_strerror(rc))));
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
        throw KwError(QStringLiteral("cannot listen on %1:%2: %3").arg(options.listenHost).arg(options.listenPort).arg(why));
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                             : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    listenFd = fd;
    epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kListenKey;
    ::epoll_ctl(epollFd, EPOLL_CTL_ADD, listenFd, &ev);
    ev.data.u64 = kWakeKey;
    ::epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &ev);
}

void EventLoop::closeSockets()
{
    ::close(listenFd);
    ::close(epollFd);
    ::close(wakeFd);
    listenFd = epollFd = wakeFd = -1;
}

void EventLoop::startThreads()
{
    broker.deliver = [this](const std::shared_ptr<Connection>& c, std::string&& frame) {
        return send(c, std::move(frame), true);
    };
    const int groupCount = std::clamp(options.workerThreads, 1, 8);
    groups.clear();
    joinedLinks.clear();
    for (int g = 0; g < groupCount; ++g) {
        joinedLinks.push_back(std::make_unique<JoinedLinks>());
        // Every thread counts once: the first groups take what does not divide evenly.
        const int min = options.workerThreads / groupCount + (g < options.workerThreads % groupCount ? 1 : 0);
        const int maxAll = std::max(options.workerThreads, options.maxWorkerThreads);
        const int max = std::max(min, maxAll / groupCount + (g < maxAll % groupCount ? 1 : 0));
        groups.push_back(std::make_unique<Workers>());
        groups.back()->start(min, max, [this](uint64_t id, uint32_t events) { serveJoined(id, events); });
    }
    // Password hashing is spread over the cores: many stations join at once after a restart.
    // The calls of those already in keep their own workers beside it.
    loginWorkers.start(1, std::max(2, int(std::thread::hardware_concurrency())));
    io = std::thread([this] { ioLoop(); });
}

void EventLoop::stopThreads()
{
    wake();
    if (io.joinable())
        io.join();
    std::vector<std::shared_ptr<Connection>> all;
    {
        std::lock_guard lock(connectionsMutex);
        for (auto& [id, c] : connections)
            all.push_back(c);
    }
    for (auto& c : all)
        closeConnection(c);
    loginWorkers.stop();
    for (auto& g : groups)
        g->stop();
    closeSockets();
    for (auto& j : joinedLinks) {
        std::lock_guard lock(j->mutex);
        j->links.clear();
    }
    std::lock_guard lock(connectionsMutex);
    connections.clear();
}

void EventLoop::wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
}

// One thread waits on every socket: accepting, reading whole frames, writing what a worker
// could not write at once, and closing connections that overstay their login deadline.
void EventLoop::ioLoop()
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

void EventLoop::acceptSome()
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
                    Log(QStringLiteral("cannot accept: %1; waiting for descriptors")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
                acceptStarved = true;
            }
            return;
        }
        acceptStarved = false;
        // Joined stations have their room, sockets still to send their join block have
        // theirs: idle sockets cannot fill the room of joins, and when theirs is full the one
        // idle longest makes way for the new one.
        size_t count, joined = 0, pending = 0;
        std::shared_ptr<Connection> oldestPending;
        {
            std::lock_guard lock(connectionsMutex);
            count = connections.size();
            for (const auto& [id, other] : connections) {
                if (other->joined || other->joining) {
                    ++joined;
                } else {
                    ++pending;
                    if (!oldestPending)
                        oldestPending = other;
                }
            }
        }
        if (count >= size_t(options.maxConnections) + size_t(options.maxPendingJoins) + 64) {
            ::close(fd);
            continue;
        }
        if (oldestPending && pending >= size_t(options.maxPendingJoins))
            closeConnection(oldestPending, QStringLiteral("no join block yet; its room goes to a new connection"));
        wire::TuneSocket(fd);
        auto c = std::make_shared<Connection>();
        c->id = nextConnectionId++;
        c->fd = fd;
        c->totalInFlight = &inFlight;
        c->refuseJoin = joined >= size_t(options.maxConnections);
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

void EventLoop::readable(const std::shared_ptr<Connection>& c)
{
    if (!c->open)
        return;
    // Before the join only the join block is read: never more than its limit is buffered,
    // whatever the station sends behind it.
    char chunk[kPreLoginFrameBytes + 4];
    for (;;) {
        const size_t room = sizeof chunk - std::min(sizeof chunk, c->in.size() - c->inBegin);
        if (room == 0)
            break;
        const ssize_t r = ::recv(c->fd, chunk, room, 0);
        if (r > 0) {
            c->in.append(chunk, size_t(r));
            if (size_t(r) < room)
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

bool EventLoop::parseFrames(const std::shared_ptr<Connection>& c, std::vector<CallToRun>* calls)
{
    while (c->open && !c->joining) {
        size_t have = c->in.size() - c->inBegin;
        if (c->discard > 0) {
            const size_t drop = size_t(std::min<uint64_t>(c->discard, have));
            c->inBegin += drop;
            c->discard -= drop;
            if (c->discard > 0)
                break;
            have -= drop;
        }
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
        // A quarter of the total stays for small frames: a few stations sending large
        // requests slowly never keep the others' ordinary calls out.
        const int64_t total = n > kSmallFrameBytes ? options.maxInFlightBytes / 4 * 3 : options.maxInFlightBytes;
        if (c->joined && c->frameHeld == 0 && !c->hold(n, options.maxConnectionInFlightBytes, total)) {
            if (!refuseFrame(c, n, std::string_view(c->in.data() + c->inBegin + 4, have - 4)))
                break;
            c->discard = 4 + uint64_t(n);
            continue;
        }
        if (c->joined)
            c->frameHeld = n;
        if (have < 4 + size_t(n))
            break;
        const std::string_view body(c->in.data() + c->inBegin + 4, n);
        c->inBegin += 4 + size_t(n);
        const bool ok = dispatch(c, body, calls);
        if (c->frameHeld > 0)
            c->release(std::exchange(c->frameHeld, 0));
        if (!ok)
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
    if (!c->joinBlock.empty())
        startJoin(c, std::exchange(c->joinBlock, std::string()));
    return true;
}

bool EventLoop::refuseFrame(const std::shared_ptr<Connection>& c, uint32_t n, std::string_view head)
{
    if (head.size() < 5)
        return false;
    const auto kind = wire::Kind(uint8_t(head[0]));
    const auto* p = reinterpret_cast<const unsigned char*>(head.data() + 1);
    const uint32_t id = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    const QString text = QStringLiteral("the back office holds too many bytes of requests now (a frame of %1 bytes); "
                                        "try again later")
                             .arg(n);
    JournalEntry e;
    e.time = QDateTime::currentDateTimeUtc();
    e.connectionId = c->id;
    e.user = c->caller.userName;
    e.service = QStringLiteral("frame");
    e.requestBytes = n;
    e.outcome =
        QStringLiteral("TPELIMIT: %1 bytes held by the connection, %2 in all").arg(c->inFlight.load()).arg(inFlight.load());
    journal.record(std::move(e));
    if (kind == wire::Kind::Call) {
        wire::Writer w(wire::Kind::CallReply);
        const QByteArray t = GbkEncode(text);
        w.u32(id).u32(TPELIMIT).i32(0).bytes({}).bytes({}).bytes(std::string_view(t.constData(), size_t(t.size())));
        send(c, std::string(w.frame()));
    } else if (kind == wire::Kind::Subscribe || kind == wire::Kind::Unsubscribe || kind == wire::Kind::Publish) {
        ack(c, id, -1, text);
    }
    return true;
}

bool EventLoop::dispatch(const std::shared_ptr<Connection>& c, std::string_view body, std::vector<CallToRun>* calls)
{
    wire::Reader in(body);
    if (!c->joined) {
        if (in.kind() != wire::Kind::Init) {
            Log(QStringLiteral("conn=%1 %2: first frame is no join block, closed").arg(c->id).arg(c->caller.peer));
            return false;
        }
        c->joining = true;
        watch(c, false);  // no more reading here until the join is answered
        c->joinBlock.assign(body);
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
                const QByteArray text = GbkEncode(
                    QStringLiteral("too many outstanding calls on this connection (%1)").arg(options.maxOutstandingCalls));
                w.u32(callId).u32(TPELIMIT).i32(0).bytes({}).bytes({}).bytes(
                    std::string_view(text.constData(), size_t(text.size())));
                send(c, std::string(w.frame()));
            }
            return true;
        }
        CallToRun call{c, callId, flags, {}, started, 0};
        ServiceRequest& req = call.request;
        // A station calls few services, mostly the same one again.
        if (svc != std::string_view(c->lastServiceBytes)) {
            c->lastServiceBytes.assign(svc);
            c->lastService = Text(svc);
        }
        req.service = c->lastService;
        req.bufferType = BufferType(type);
        req.data = QByteArray(data.data(), static_cast<qsizetype>(data.size()));
        req.caller = c->caller;
        const std::optional<ScriptedService> script = scriptFor(req.service);
        const int delay = script ? script->delayMs : 0;
        ++c->outstanding;
        // The frame's bytes stay counted until the call is answered: they pass from the frame
        // to the call whole, so the shared total changes once as the frame comes and once as
        // it is answered.
        call.held = std::exchange(c->frameHeld, 0);
        if (call.held < req.data.size()) {
            const int64_t more = req.data.size() - call.held;
            c->inFlight += more;
            inFlight += more;
            call.held += more;
        }
        // A delayed call waits on the timer, not on a thread.
        if (delay > 0)
            workersOf(*c).postAfter(delay, job(std::move(call)));
        else if (calls)
            calls->push_back(std::move(call));
        else
            workersOf(*c).post(job(std::move(call)));
        return true;
    }
    case wire::Kind::Subscribe: {
        const uint32_t id = in.u32(), handle = in.u32();
        const std::string_view type = in.bytes(), filter = in.bytes();
        if (!in.done())
            break;
        if (type.empty()) {
            ack(c, id, -1, QStringLiteral("message type is empty"));
        } else if (broker.listened(type, filter)) {
            // Commands to the back office's own listeners are not for other stations to read.
            ack(c, id, -1,
                QStringLiteral("message %1 with filter \"%2\" is for the back office only").arg(Text(type), Text(filter)));
        } else if (const auto refused = broker.subscribe(c, handle, type, filter)) {
            ack(c, id, -1, *refused);
        } else {
            ack(c, id, 0, {});
        }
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
        // Commands to the conditional-order executor are kept: what a station asked of it; and
        // the operator notices a station sends, whom it told.
        if (filter == std::string_view("ADVSERVER") || type == std::string_view("1019")) {
            JournalEntry e;
            e.time = QDateTime::currentDateTimeUtc();
            e.connectionId = c->id;
            e.user = c->caller.userName;
            e.service = QStringLiteral("pushmsg");
            e.request = Text(type) + QLatin1Char(' ') + Text(filter);
            e.outcome = QStringLiteral("ok");
            journal.record(std::move(e));
        }
        // The publisher's answer comes after the relay, so its next message follows this one.
        // In-process listeners learn who published from the login, never from the body.
        broker.publish(type, filter, msg, broker.listened(type, filter) ? PublishingOperator(*db, c->caller) : 0);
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

void EventLoop::startJoin(const std::shared_ptr<Connection>& c, std::string body)
{
    wire::Reader in(body);
    const std::string_view user = in.bytes();
    const std::string_view client = in.bytes();
    const std::string_view password = in.bytes();
    in.bytes();  // group
    in.u32();    // flags
    const std::string_view data = in.bytes();
    if (!in.done()) {
        Log(QStringLiteral("conn=%1 %2: malformed join block, closed").arg(c->id).arg(c->caller.peer));
        closeConnection(c);
        return;
    }
    // Written before the connection counts as joined; read by the I/O thread only after it.
    c->caller.userName = Text(user);
    c->caller.clientName = Text(client);
    QByteArray pass(password.data(), static_cast<qsizetype>(password.size()));
    // A session is a short token; anything else in the data is not ours to read.
    QString session;
    constexpr std::string_view tag(kJoinSessionTag);
    if (data.size() > tag.size() && data.size() <= tag.size() + 64 && data.substr(0, tag.size()) == tag)
        session = QString::fromLatin1(data.substr(tag.size()));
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
    if (const auto wait = throttle.refusal(c->address, c->caller.userName); wait.count() > 0) {
        // Not checked at all: a slowed address costs no hashing.
        answerJoin(c, false, LoginThrottle::refusalText(wait));
        return;
    }
    loginWorkers.post([this, c, pass = std::move(pass), session] { finishJoin(c, pass, session); });
}

void EventLoop::finishJoin(const std::shared_ptr<Connection>& c, const QByteArray& password, const QString& session)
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
    std::chrono::milliseconds hold(0);
    if (ok)
        throttle.succeeded(c->address, c->caller.userName);
    else
        hold = throttle.failed(c->address, c->caller.userName);
    JournalEntry e;
    e.time = QDateTime::currentDateTimeUtc();
    e.connectionId = c->id;
    e.user = c->caller.userName;
    e.service = QStringLiteral("tpinit");
    e.outcome = ok ? QStringLiteral("ok") : QStringLiteral("refused");
    bool otherStation = false;
    if (ok && !session.isEmpty()) {
        // Before the join is answered, so the station's first call already speaks for it.
        try {
            switch (servicekit::JoinLogin(*db, *c->caller.session, session, c->caller.userName, c->address)) {
            case servicekit::JoinOutcome::Joined:
                e.outcome = QStringLiteral("ok, login %1")
                                .arg(c->caller.session->value(QString::fromLatin1(ConnectionSession::kLoginId)).toString());
                break;
            case servicekit::JoinOutcome::NotALogin:
                e.outcome = QStringLiteral("ok, its session is not a live login");
                break;
            case servicekit::JoinOutcome::OtherStation:
                otherStation = true;
                e.outcome = QStringLiteral("refused, its session is another station's login");
                break;
            }
        } catch (const DatabaseError& err) {
            e.outcome = QStringLiteral("ok, its session not read: ") + err.message();
        }
    }
    journal.record(std::move(e));
    if (otherStation) {
        answerJoin(c, false, QStringLiteral("the session belongs to a login made from another workstation"));
        return;
    }
    if (!ok) {
        // A slowed failure is answered when its wait is over; no thread waits for it.
        if (hold.count() > 0)
            loginWorkers.postAfter(int(hold.count()),
                                   [this, c] { answerJoin(c, false, QStringLiteral("authentication failed")); });
        else
            answerJoin(c, false, QStringLiteral("authentication failed"));
        return;
    }
    answerJoin(c, true, {});
    // From now on the workers read it; frames that came with the join block go first.
    c->joined = true;
    c->joining = false;
    {
        std::lock_guard lock(c->outMutex);
        watch(c, c->watchingWrite);
    }
    {
        // A link closed meanwhile has left already, or leaves now.
        JoinedLinks& j = joinedOf(c->id);
        std::lock_guard lock(j.mutex);
        if (!c->open)
            return;
        j.links[c->id] = c;
    }
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    ev.data.u64 = c->id;
    ::epoll_ctl(workersOf(*c).epollFd(), EPOLL_CTL_ADD, c->fd, &ev);
    if (c->inBegin < c->in.size())
        workersOf(*c).post([this, id = c->id] { serveJoined(id, EPOLLIN); });
}

void EventLoop::answerJoin(const std::shared_ptr<Connection>& c, bool ok, const QString& refusal)
{
    wire::Writer w(wire::Kind::InitReply);
    if (ok)
        w.u32(0).bytes({}).u32(static_cast<uint32_t>(options.blockTimeMs));
    else
        w.u32(TPEPERM).bytes(refusal.toStdString()).u32(0);
    {
        std::lock_guard lock(c->outMutex);
        c->joinedUser = c->caller.userName;
    }
    send(c, std::string(w.frame()));
    if (!ok)
        closeConnection(c);
}

// Edge-triggered: the worker woken first owns the reading; an event that comes meanwhile
// only counts up, and the owner reads again before it lets go. No epoll call per event.
// A read that fills less than its room has emptied the socket: bytes that come after it
// raise an event of their own, so no second read is made to hear "nothing more".
void EventLoop::serveJoined(uint64_t id, uint32_t events)
{
    std::shared_ptr<Connection> c;
    {
        JoinedLinks& j = joinedOf(id);
        std::lock_guard lock(j.mutex);
        auto it = j.links.find(id);
        if (it != j.links.end())
            c = it->second;
    }
    if (!c)
        return;
    if (events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR))
        c->hangup.store(true);
    if (c->readEvents.fetch_add(1) != 0)
        return;
    // Kept by the thread: no allocation per event.
    thread_local std::vector<CallToRun> calls;
    calls.clear();
    int taken = 1;
    for (;;) {
        bool closed = false, refused = false;
        char chunk[64 * 1024];
        // Its end is heard only from a read that returns nothing.
        const bool toTheEnd = c->hangup.load();
        while (c->open) {
            const ssize_t r = ::recv(c->fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (r > 0) {
                c->in.append(chunk, size_t(r));
                // Framed as it comes: what is buffered is the frame being read (held
                // against the bounds) and at most one chunk more.
                if (c->in.size() - c->inBegin >= sizeof chunk && !parseFrames(c, &calls)) {
                    refused = true;
                    break;
                }
                if (size_t(r) < sizeof chunk && !toTheEnd)
                    break;
                continue;
            }
            if (r < 0 && errno == EINTR)
                continue;
            closed = r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        if (refused || !parseFrames(c, &calls) || closed || !c->open) {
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
        workersOf(*c).post(job(std::move(calls[i])));
    CallToRun first = std::move(calls.front());
    calls.clear();
    run(first);
}

void EventLoop::run(CallToRun& call)
{
    runCall(call.c, call.callId, call.flags, std::move(call.request), call.started);
    call.c->release(call.held);
    --call.c->outstanding;
}

std::function<void()> EventLoop::job(CallToRun&& call)
{
    return [this, call = std::move(call)]() mutable { run(call); };
}

// From any thread. Written at once while nothing is queued before it; the rest waits for
// the socket to take it.
bool EventLoop::send(const std::shared_ptr<Connection>& c, std::string&& frame, bool push)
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

void EventLoop::watch(const std::shared_ptr<Connection>& c, bool write)
{
    epoll_event ev{};
    // Once the join block is in, the I/O thread no longer reads the connection: it watches
    // (edge-triggered) only for room to write.
    const bool reading = !c->joined && !c->joining;
    ev.events = (reading ? uint32_t(EPOLLIN) : uint32_t(EPOLLET)) | (write ? uint32_t(EPOLLOUT) : 0u);
    ev.data.u64 = c->id;
    ::epoll_ctl(epollFd, EPOLL_CTL_MOD, c->fd, &ev);
}

void EventLoop::writable(const std::shared_ptr<Connection>& c)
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

void EventLoop::closeConnection(const std::shared_ptr<Connection>& c, const QString& why, bool abortive)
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
    if (!joinedLinks.empty()) {
        JoinedLinks& j = joinedOf(c->id);
        std::lock_guard lock(j.mutex);
        j.links.erase(c->id);
    }
    ::shutdown(c->fd, abortive ? SHUT_RD : SHUT_RDWR);
    const QStringList logins = LoginsOfLink(c->caller.session.get());
    {
        std::lock_guard lock(connectionsMutex);
        connections.erase(c->id);
    }
    // Not while stopping, when every link goes.
    if (running && db)
        for (const QString& loginId : logins)
            loginWorkers.post([this, loginId] { dropLoginIfUnheld(loginId); });
}

// A login lives while any link carries it (the desk's main link may drop and come back
// while its background links go on); with its last link gone its row goes too.
void EventLoop::dropLoginIfUnheld(const QString& loginId)
{
    try {
        // Under the database's lock a login that goes on elsewhere has either moved its row
        // to its new link already or not begun.
        auto guard = db->lock();
        const QVariant linked = db->scalar(
            QStringLiteral("select l_connection_id from main.tuserstate where l_login_id = ?"), {loginId});
        if (!linked.isValid())
            return;
        {
            std::lock_guard lock(connectionsMutex);
            if (connections.count(uint64_t(linked.toLongLong())))
                return;
            for (auto& [id, other] : connections)
                if (LoginsOfLink(other->caller.session.get()).contains(loginId))
                    return;
        }
        db->prepare(QStringLiteral("delete from main.tuserstate where l_login_id = ?")).bind(1, loginId).execute();
    } catch (const DatabaseError& e) {
        Log(QStringLiteral("login %1 not removed: %2").arg(loginId, e.message()));
    }
}

void EventLoop::ack(const std::shared_ptr<Connection>& c, uint32_t id, int rc, const QString& text)
{
    wire::Writer w(wire::Kind::Ack);
    w.u32(id).i32(rc).bytes(GbkEncode(text).toStdString());
    send(c, std::string(w.frame()));
}

void EventLoop::runCall(const std::shared_ptr<Connection>& c, uint32_t callId, uint32_t flags, ServiceRequest req,
                        Clock::time_point started)
{
    const std::optional<ScriptedService> script = scriptFor(req.service);
    ServiceReply reply;
    int err = 0;
    QString outcome;
    if (script && script->reply) {
        reply = *script->reply;
    } else if (const ServiceRegistry::Found handler = registry.lookup(req.service)) {
        try {
            reply = (*handler)(req);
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
            wire::Writer part(wire::Kind::CallReplyPart, 21 + piece);
            part.u32(callId).u32(static_cast<uint32_t>(data.size())).bytes(data.substr(sent, piece));
            open = send(c, part.take());
            sent += piece;
        }
        if (open) {
            wire::Writer w(wire::Kind::CallReply, 29 + size_t(reply.bufferType.size()) + (data.size() - sent));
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

}  // namespace server
