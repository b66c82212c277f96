// The workstation client library: typed buffers, contexts, calls and the push extension,
// spoken to the back office over the framing of wire.h.

#include "platform/atmi/atmi.h"
#include "platform/atmi/wire.h"

#include "framework/data/common/exportdef.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// ---- per-thread error state ---------------------------------------------------------------

thread_local int tlsErrno = 0;
thread_local long tlsUrcode = 0;

int Fail(int err)
{
    tlsErrno = err;
    return -1;
}

// ---- typed buffers ------------------------------------------------------------------------

constexpr uint32_t kBufferMagic = 0x54425546;  // live typed buffer

struct alignas(16) BufferHeader {
    uint32_t magic;
    char type[12];
    char subtype[20];
    long size;
};

// Every call checks its buffers: the live ones are kept in shards by address, so threads
// calling at once do not meet on one lock.
struct alignas(64) BufferShard {
    std::mutex mutex;
    std::unordered_set<const char*> live;
};
constexpr size_t kBufferShards = 64;

BufferShard& ShardOf(const char* data)
{
    static auto* shards = new BufferShard[kBufferShards];
    // Buffers are 16-byte aligned and often alike in size: mix the address first.
    auto key = reinterpret_cast<uintptr_t>(data) >> 4;
    key ^= key >> 7;
    key ^= key >> 13;
    return shards[key % kBufferShards];
}

BufferHeader* HeaderOf(const char* data)
{
    return reinterpret_cast<BufferHeader*>(const_cast<char*>(data) - sizeof(BufferHeader));
}

bool IsBuffer(const char* data)
{
    if (!data)
        return false;
    BufferShard& shard = ShardOf(data);
    std::lock_guard lock(shard.mutex);
    return shard.live.count(data) != 0;
}

bool KnownType(std::string_view type)
{
    return type == "STRING" || type == "CARRAY" || type == "X_OCTET" || type == "TPINIT";
}

char* AllocateBuffer(std::string_view type, std::string_view subtype, long size)
{
    if (type == "TPINIT")
        size = std::max<long>(size, kTpinitFixedSize);
    // A spare zero byte after the data keeps every STRING read of a full buffer bounded.
    void* raw = std::calloc(1, sizeof(BufferHeader) + static_cast<size_t>(size) + 1);
    if (!raw)
        return nullptr;
    auto* h = static_cast<BufferHeader*>(raw);
    h->magic = kBufferMagic;
    std::copy_n(type.data(), std::min(type.size(), sizeof h->type - 1), h->type);
    std::copy_n(subtype.data(), std::min(subtype.size(), sizeof h->subtype - 1), h->subtype);
    h->size = size;
    char* data = static_cast<char*>(raw) + sizeof(BufferHeader);
    BufferShard& shard = ShardOf(data);
    std::lock_guard lock(shard.mutex);
    shard.live.insert(data);
    return data;
}

void FreeBuffer(char* data)
{
    if (!data)
        return;
    {
        BufferShard& shard = ShardOf(data);
        std::lock_guard lock(shard.mutex);
        if (!shard.live.erase(data))
            return;  // not ours: leave it alone
    }
    BufferHeader* h = HeaderOf(data);
    h->magic = 0;
    std::free(h);
}

// Puts bytes into *buffer, replacing it by a larger one (and of the reply's type) when needed.
bool StoreReply(char** buffer, std::string_view type, std::string_view data, long* len)
{
    const bool isString = type == "STRING";
    const long needed = static_cast<long>(data.size()) + (isString ? 1 : 0);
    BufferHeader* h = HeaderOf(*buffer);
    const bool sameType = type.empty() || std::string_view(h->type) == type;
    if (!sameType || h->size < needed) {
        char* grown = AllocateBuffer(type.empty() ? std::string_view(h->type) : type, {}, std::max(needed, h->size));
        if (!grown)
            return false;
        FreeBuffer(*buffer);
        *buffer = grown;
    }
    std::copy_n(data.data(), data.size(), *buffer);
    if (isString)
        (*buffer)[data.size()] = '\0';
    *len = type.empty() ? 0 : needed;
    return true;
}

// ---- contexts -----------------------------------------------------------------------------

struct Pending {
    bool done = false;
    int err = 0;
    int32_t urcode = 0;
    std::string type;
    std::string data;
    int cd = 0;               // descriptor of an asynchronous call, 0 for a synchronous one
    uint32_t pieceTotal = 0;  // a reply coming in pieces: its whole size, the pieces so far
    std::string pieces;
};

struct PushMessage {
    long handle;
    std::string type, keyWord, msgId, body;
};

class Context;

struct PushClient {
    IPushClientCallback* callback;
    std::weak_ptr<Context> context;
    const Context* owner;  // compared without taking a reference
};

class Context : public std::enable_shared_from_this<Context> {
public:
    Context(int id, int fd, uint32_t blockTimeMs) : id_(id), fd_(fd), blockTimeMs_(blockTimeMs), source_(fd) { }
    ~Context();

    void start();
    int id() const { return id_; }
    bool connected() const { return connected_.load(); }
    // The join's block time, unless tpsblktime set one for every call of the context.
    uint32_t blockTimeMs() const
    {
        const uint32_t all = blockAllMs_.load();
        return all ? all : blockTimeMs_;
    }
    void setBlockAll(uint32_t ms) { blockAllMs_.store(ms); }

    // Sends a request frame registered under a new request id; nullptr when the link is down.
    std::shared_ptr<Pending> send(wire::Writer& w, uint32_t id, std::shared_ptr<Pending> pending);
    uint32_t nextId() { return nextId_.fetch_add(1); }
    // Waits for pending to complete, at most timeoutMs (< 0: no limit). false on time-out.
    bool wait(const std::shared_ptr<Pending>& p, long timeoutMs);
    void forget(uint32_t id);

    // Asynchronous descriptors.
    int addDescriptor(uint32_t id, const std::shared_ptr<Pending>& p);
    // Blocks at most blockMs unless flags hold TPNOBLOCK or TPNOTIME.
    int getReply(int* cd, long flags, long blockMs, std::shared_ptr<Pending>& out);

    void sendOneWay(wire::Writer& w);
    void terminate(bool graceful);

private:
    void readLoop();
    // Runs the callbacks of the pushes queued; true once Closed has been delivered.
    bool deliverPushes();
    void linkDown();
    // One frame read by the holder of the socket; false when the peer broke the framing.
    bool handleFrame(std::string_view body);
    // Reads frames as the holder of the socket until stop() holds, the deadline passes
    // (false) or the link goes down.
    bool readAsHolder(const std::function<bool()>& stop, Clock::time_point deadline, bool unbounded);

    const int id_;
    int fd_;
    const uint32_t blockTimeMs_;
    std::atomic<uint32_t> blockAllMs_{0};
    std::atomic<bool> connected_{true};
    std::atomic<uint32_t> nextId_{1};
    std::mutex writeMutex_;
    std::mutex mutex_;
    std::condition_variable anyReply_;
    // Whoever waits reads the socket itself (one at a time): a caller takes its own reply
    // off the link without a hand-over from another thread. The reader thread reads only
    // while nobody waits, for pushes and for replies nobody is reading.
    std::condition_variable changed_;   // for waiters: a reply came, or the socket is free
    std::condition_variable readerCv_;  // for the reader thread: nobody waits any more
    wire::FrameSource source_;
    bool reading_ = false;
    int waiters_ = 0;
    Clock::time_point lastWait_{};
    std::unordered_map<uint32_t, std::shared_ptr<Pending>> pending_;
    std::map<int, std::pair<uint32_t, std::shared_ptr<Pending>>> descriptors_;
    std::deque<int> completed_;  // descriptors in the order their replies came
    int nextCd_ = 1;
    std::thread reader_;
    std::mutex pushMutex_;
    std::atomic<int> pushQueued_{0};
    std::deque<PushMessage> pushQueue_;
    bool closedPending_ = false;

public:
    // Odd while callbacks of one message run on the context's thread. It changes under the
    // process lock when the targets are taken, so an unregister that saw it odd waits for one
    // change: no lock is taken per delivery unless someone waits.
    std::atomic<uint64_t> deliveries{0};
    std::atomic<int> unregisterWaiting{0};
    std::mutex deliveredMutex;
    std::condition_variable delivered;
    std::thread::id deliveryThread() const { return reader_.get_id(); }
};

constexpr size_t kMaxDescriptors = 1024;
// After a caller waited, the reader thread leaves the socket to the callers this long: a
// busy caller's next call usually comes sooner.
constexpr auto kCallerGrace = std::chrono::milliseconds(5);

// ---- process state ------------------------------------------------------------------------

struct Process {
    std::mutex mutex;
    bool multiContext = false;
    std::map<int, std::shared_ptr<Context>> contexts;
    std::shared_ptr<Context> single;  // the process's context outside multi-context mode
    int nextContextId = 1;
    std::map<long, PushClient> pushClients;
    long nextHandle = 1;
    std::string securityLevel;
    std::string proxyKind;
};

Process& Proc()
{
    static auto* p = new Process;  // never destroyed: library threads may outlive exit handlers
    return *p;
}

thread_local std::shared_ptr<Context> tlsContext;
// Milliseconds tpsblktime set for this thread's next blocking call; 0: none.
thread_local long tlsNextBlockMs = 0;

// The block time of a call that may block, using up one set for it alone.
long TakeBlockTime(const Context& ctx)
{
    const long next = std::exchange(tlsNextBlockMs, 0);
    return next > 0 ? next : long(ctx.blockTimeMs());
}

std::shared_ptr<Context> CurrentContext()
{
    Process& p = Proc();
    if (tlsContext)
        return tlsContext;
    std::lock_guard lock(p.mutex);
    return p.multiContext ? nullptr : p.single;
}

// The context push clients ride on: the caller's, else the process's oldest live one.
std::shared_ptr<Context> PushContext()
{
    if (auto c = CurrentContext(); c && c->connected())
        return c;
    Process& p = Proc();
    std::lock_guard lock(p.mutex);
    for (auto& [id, c] : p.contexts)
        if (c->connected())
            return c;
    return nullptr;
}

Context::~Context()
{
    terminate(false);
    if (reader_.joinable()) {
        if (reader_.get_id() == std::this_thread::get_id())
            reader_.detach();
        else
            reader_.join();
    }
    if (fd_ >= 0)
        ::close(fd_);
}

void Context::start()
{
    // The threads hold only a raw pointer: the destructor joins them before the object goes.
    reader_ = std::thread([this] { readLoop(); });
}

std::shared_ptr<Pending> Context::send(wire::Writer& w, uint32_t id, std::shared_ptr<Pending> pending)
{
    {
        std::lock_guard lock(mutex_);
        if (!connected_)
            return nullptr;
        pending_[id] = pending;
    }
    const std::string& frame = w.frame();
    bool ok;
    {
        std::lock_guard lock(writeMutex_);
        ok = wire::WriteAll(fd_, frame.data(), frame.size());
    }
    if (!ok) {
        forget(id);
        linkDown();
        return nullptr;
    }
    return pending;
}

void Context::sendOneWay(wire::Writer& w)
{
    const std::string& frame = w.frame();
    std::lock_guard lock(writeMutex_);
    if (connected_)
        wire::WriteAll(fd_, frame.data(), frame.size());
}

bool Context::wait(const std::shared_ptr<Pending>& p, long timeoutMs)
{
    const bool unbounded = timeoutMs < 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(unbounded ? 0 : timeoutMs);
    std::unique_lock lock(mutex_);
    ++waiters_;
    bool ok = true;
    while (!p->done) {
        if (!reading_ && connected_) {
            reading_ = true;
            lock.unlock();
            ok = readAsHolder([&] { return p->done; }, deadline, unbounded);
            lock.lock();
            reading_ = false;
            changed_.notify_all();
            anyReply_.notify_all();
            if (!ok && !p->done)
                break;
            continue;
        }
        if (unbounded)
            changed_.wait(lock);
        else if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && !p->done) {
            ok = false;
            break;
        }
    }
    --waiters_;
    lastWait_ = Clock::now();
    // The reader thread looks again by itself after the grace; waking it after every call
    // would cost a switch per call.
    if (waiters_ == 0 && !descriptors_.empty())
        readerCv_.notify_one();
    return p->done || ok;
}

// Called without the lock by the one thread that holds the socket.
bool Context::readAsHolder(const std::function<bool()>& stop, Clock::time_point deadline, bool unbounded)
{
    bool first = true;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop() || !connected_)
                return true;
        }
        // The read itself goes by the deadline (taking a frame already there when it has
        // passed); only after a frame that was not the one awaited is the clock read here.
        if (!unbounded && !first && Clock::now() >= deadline)
            return false;
        first = false;
        std::string_view body;
        const wire::ReadResult r = unbounded ? source_.next(body) : source_.next(body, deadline);
        if (r == wire::ReadResult::TimedOut)
            return false;
        if (r == wire::ReadResult::Empty)
            continue;
        if (r != wire::ReadResult::Frame || !handleFrame(body)) {
            linkDown();
            return true;
        }
    }
}

void Context::forget(uint32_t id)
{
    std::lock_guard lock(mutex_);
    pending_.erase(id);
}

int Context::addDescriptor(uint32_t id, const std::shared_ptr<Pending>& p)
{
    std::lock_guard lock(mutex_);
    if (descriptors_.size() >= kMaxDescriptors)
        return 0;
    int cd = nextCd_;
    // Descriptors are small positive numbers, reused only once their call is gone.
    while (descriptors_.count(cd) || cd <= 0)
        cd = cd >= 0x7ffffff ? 1 : cd + 1;
    nextCd_ = cd >= 0x7ffffff ? 1 : cd + 1;
    p->cd = cd;
    descriptors_[cd] = {id, p};
    if (p->done)
        completed_.push_back(cd);
    readerCv_.notify_one();  // the reader thread reads for descriptors at once
    return cd;
}

int Context::getReply(int* cd, long flags, long blockMs, std::shared_ptr<Pending>& out)
{
    const bool any = flags & TPGETANY;
    const bool noBlock = flags & TPNOBLOCK;
    const bool noTime = flags & TPNOTIME;
    std::unique_lock lock(mutex_);
    if (!any && !descriptors_.count(*cd))
        return TPEBADDESC;
    if (any && descriptors_.empty())
        return TPEBADDESC;
    auto ready = [&]() -> int {
        if (any) {
            while (!completed_.empty()) {
                const int c = completed_.front();
                completed_.pop_front();
                if (descriptors_.count(c))
                    return c;
            }
            return 0;
        }
        auto it = descriptors_.find(*cd);
        return it != descriptors_.end() && it->second.second->done ? *cd : 0;
    };
    auto arrived = [&] {
        if (any)
            return !completed_.empty();
        auto it = descriptors_.find(*cd);
        return it == descriptors_.end() || it->second.second->done;
    };
    int got = ready();
    if (!got && !noBlock) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(blockMs);
        while (!got) {
            // Like a synchronous caller, the waiter reads the socket itself when it is free:
            // the context's thread may be busy in a push callback.
            if (!reading_ && connected_) {
                reading_ = true;
                ++waiters_;
                lock.unlock();
                const bool inTime = readAsHolder(arrived, deadline, noTime);
                lock.lock();
                reading_ = false;
                --waiters_;
                changed_.notify_all();
                got = ready();
                if (!inTime && !got)
                    break;
                continue;
            }
            if (noTime)
                anyReply_.wait(lock);
            else if (anyReply_.wait_until(lock, deadline) == std::cv_status::timeout) {
                got = ready();
                break;
            }
            got = ready();
        }
    }
    if (!got)
        return noBlock ? TPEBLOCK : TPETIME;
    auto it = descriptors_.find(got);
    out = it->second.second;
    pending_.erase(it->second.first);
    descriptors_.erase(it);
    if (!any)
        std::erase(completed_, got);
    *cd = got;
    return 0;
}

// The context's own thread: it runs the push callbacks, and reads the socket when no caller
// waits (for pushes and asynchronous replies). A push it reads itself is delivered without
// a hand-over to another thread.
void Context::readLoop()
{
    for (;;) {
        if (deliverPushes())
            return;  // the link is down and everything before it delivered
        std::unique_lock lock(mutex_);
        if (!connected_) {
            readerCv_.wait_for(lock, std::chrono::milliseconds(10));
            continue;
        }
        if (pushQueued_.load() > 0)
            continue;
        if (reading_ || waiters_ > 0) {
            readerCv_.wait_for(lock, kCallerGrace);
            continue;
        }
        if (descriptors_.empty() && Clock::now() - lastWait_ < kCallerGrace) {
            readerCv_.wait_until(lock, lastWait_ + kCallerGrace);
            continue;
        }
        reading_ = true;
        lock.unlock();
        // Gives the socket back after a frame when a caller came or a push is to be delivered.
        readAsHolder([&] { return waiters_ > 0 || pushQueued_.load() > 0; }, {}, true);
        lock.lock();
        reading_ = false;
        changed_.notify_all();
        anyReply_.notify_all();
    }
}

bool Context::handleFrame(std::string_view body)
{
    wire::Reader in(body);
    if (in.kind() == wire::Kind::CallReplyPart) {
        const uint32_t id = in.u32();
        const uint32_t total = in.u32();
        const std::string_view piece = in.bytes();
        if (!in.done() || total > wire::kMaxReplyBytes || piece.empty())
            return false;
        std::lock_guard lock(mutex_);
        auto it = pending_.find(id);
        if (it == pending_.end() || it->second->done)
            return true;  // the caller gave up on it
        Pending& p = *it->second;
        if (p.pieces.empty()) {
            p.pieceTotal = total;
            p.pieces.reserve(total);
        }
        // Pieces must add up to the size they announce, and the last one comes in the reply.
        if (total != p.pieceTotal || piece.size() >= total - p.pieces.size())
            return false;
        p.pieces.append(piece);
        return true;
    }
    if (in.kind() == wire::Kind::CallReply || in.kind() == wire::Kind::Ack) {
        const uint32_t id = in.u32();
        int err = 0;
        int32_t urcode = 0;
        std::string_view type, data;
        if (in.kind() == wire::Kind::CallReply) {
            err = static_cast<int>(in.u32());
            urcode = in.i32();
            type = in.bytes();
            in.bytes();  // subtype
            data = in.bytes();
        } else {
            urcode = in.i32();  // the request's result
            data = in.bytes();  // its text
        }
        if (!in.done())
            return false;
        std::lock_guard lock(mutex_);
        auto it = pending_.find(id);
        if (it == pending_.end())
            return true;  // the caller gave up on it: a late reply goes nowhere
        Pending& p = *it->second;
        if (in.kind() == wire::Kind::CallReply && !p.pieces.empty()) {
            if (p.pieces.size() + data.size() != p.pieceTotal)
                return false;
            p.pieces.append(data);
            p.data = std::move(p.pieces);
            p.pieces = {};
        } else {
            p.data.assign(data);
        }
        p.err = err;
        p.urcode = urcode;
        p.type.assign(type);
        p.done = true;
        if (p.cd) {
            completed_.push_back(p.cd);
            anyReply_.notify_all();
        } else {
            pending_.erase(it);
        }
        changed_.notify_all();
        return true;
    }
    if (in.kind() == wire::Kind::Push) {
        PushMessage m;
        m.handle = static_cast<long>(in.u32());
        m.type.assign(in.bytes());
        m.keyWord.assign(in.bytes());
        m.msgId.assign(in.bytes());
        m.body.assign(in.bytes());
        if (!in.done())
            return false;
        {
            std::lock_guard lock(pushMutex_);
            pushQueue_.push_back(std::move(m));
            ++pushQueued_;
        }
        readerCv_.notify_one();  // read by a caller: the context's thread delivers it
        return true;
    }
    return false;  // the peer does not speak our framing
}

void Context::linkDown()
{
    if (connected_.exchange(false))
        ::shutdown(fd_, SHUT_RDWR);
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, p] : pending_) {
            if (!p->done) {
                p->done = true;
                p->err = TPESYSTEM;
                p->data = "connection to the back office lost";
                if (p->cd)
                    completed_.push_back(p->cd);
            }
        }
        anyReply_.notify_all();
        changed_.notify_all();
        readerCv_.notify_all();
    }
    {
        std::lock_guard lock(pushMutex_);
        closedPending_ = true;
    }
    readerCv_.notify_all();
}

void Context::terminate(bool graceful)
{
    if (graceful && connected_) {
        wire::Writer w(wire::Kind::Term);
        sendOneWay(w);
    }
    linkDown();
}

// Callbacks run one at a time and in arrival order, on the context's own thread; Closed
// comes after every message that arrived before the link went down.
bool Context::deliverPushes()
{
    for (;;) {
        PushMessage m;
        bool closed = false;
        {
            std::lock_guard lock(pushMutex_);
            if (!pushQueue_.empty()) {
                m = std::move(pushQueue_.front());
                pushQueue_.pop_front();
                --pushQueued_;
            } else if (closedPending_) {
                closedPending_ = false;
                closed = true;
            } else {
                return false;
            }
        }
        std::vector<IPushClientCallback*> targets;
        {
            Process& p = Proc();
            std::lock_guard lock(p.mutex);
            deliveries.fetch_add(1);
            for (auto& [handle, client] : p.pushClients) {
                if (closed ? client.owner != this : handle != m.handle)
                    continue;
                client.callback->AddRef();
                targets.push_back(client.callback);
            }
        }
        for (IPushClientCallback* cb : targets) {
            if (closed)
                cb->Closed();
            else
                cb->Receive(m.type.c_str(), m.keyWord.c_str(), m.msgId.c_str(), m.body.empty() ? nullptr : m.body.data(),
                            static_cast<int>(m.body.size()));
            cb->Release();
        }
        deliveries.fetch_add(1);
        if (unregisterWaiting.load() > 0) {
            std::lock_guard lock(deliveredMutex);
            delivered.notify_all();
        }
        if (closed)
            return true;
    }
}

// ---- environment --------------------------------------------------------------------------

// Names are compared without case, as the stations' environment does.
const char* FindEnv(const char* name)
{
    if (const char* v = std::getenv(name))
        return v;
    const size_t n = std::strlen(name);
    for (char** e = environ; e && *e; ++e)
        if (strncasecmp(*e, name, n) == 0 && (*e)[n] == '=')
            return *e + n + 1;
    return nullptr;
}

std::string Field(const char* p, size_t n)
{
    return std::string(p, strnlen(p, n));
}

// Connects and authenticates; 0 and a started context, or an error number with its text.
int Join(const TPINIT* block, long blockSize, std::shared_ptr<Context>& out, std::string& text)
{
    const char* addrText = FindEnv("WSNADDR");
    if (!addrText || !*addrText) {
        text = "WSNADDR is not set";
        return TPESYSTEM;
    }
    std::string host;
    uint16_t port = 0;
    int fd = -1;
    std::string addresses = addrText;
    size_t start = 0;
    text = "WSNADDR has no usable address";
    while (fd < 0 && start <= addresses.size()) {
        const size_t comma = addresses.find(',', start);
        const std::string one = addresses.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? addresses.size() + 1 : comma + 1;
        if (wire::ParseAddress(one, host, port))
            fd = wire::ConnectTcp(host, port, text);
    }
    if (fd < 0)
        return TPESYSTEM;

    wire::Writer w(wire::Kind::Init);
    if (block) {
        const long dataRoom = std::max<long>(0, blockSize - kTpinitFixedSize);
        const long dataLen = std::clamp<long>(block->datalen, 0, dataRoom);
        w.bytes(Field(block->usrname, 32)).bytes(Field(block->cltname, 32)).bytes(Field(block->passwd, 32));
        w.bytes(Field(block->grpname, 32)).u32(static_cast<uint32_t>(block->flags));
        w.bytes(std::string_view(block->data, static_cast<size_t>(dataLen)));
    } else {
        w.bytes({}).bytes({}).bytes({}).bytes({}).u32(0).bytes({});
    }
    const std::string& frame = w.frame();
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string body;
    if (!wire::WriteAll(fd, frame.data(), frame.size()) || wire::ReadFrame(fd, body) != wire::ReadResult::Frame) {
        ::close(fd);
        text = "the back office did not answer the join";
        return TPESYSTEM;
    }
    tv = {0, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    wire::Reader in(body);
    const int err = static_cast<int>(in.u32());
    const std::string_view reason = in.bytes();
    const uint32_t blockTime = in.u32();
    if (in.kind() != wire::Kind::InitReply || !in.done()) {
        ::close(fd);
        text = "the back office answered the join with a malformed frame";
        return TPEPROTO;
    }
    if (err) {
        ::close(fd);
        text.assign(reason);
        return err;
    }
    Process& p = Proc();
    int id;
    {
        std::lock_guard lock(p.mutex);
        id = p.nextContextId++;
    }
    out = std::make_shared<Context>(id, fd, blockTime ? blockTime : 60000);
    out->start();
    return 0;
}

thread_local std::string tlsLastText;

bool HasPushClients(const std::shared_ptr<Context>& c)
{
    for (auto& [h, client] : Proc().pushClients)
        if (client.context.lock() == c)
            return true;
    return false;
}

int DoInit(TPINIT* tpinfo)
{
    long blockSize = 0;
    if (tpinfo) {
        if (!IsBuffer(reinterpret_cast<char*>(tpinfo)))
            return Fail(TPEINVAL);
        blockSize = HeaderOf(reinterpret_cast<char*>(tpinfo))->size;
    }
    const bool multi = tpinfo && (tpinfo->flags & TPMULTICONTEXTS);
    Process& p = Proc();
    {
        std::lock_guard lock(p.mutex);
        const bool anyAlive = !p.contexts.empty();
        if (anyAlive && p.multiContext != multi)
            return Fail(TPEPROTO);
        if (!multi && p.single && p.single->connected())
            return 0;  // already joined
    }
    std::shared_ptr<Context> ctx;
    const int err = Join(tpinfo, blockSize, ctx, tlsLastText);
    if (err)
        return Fail(err);
    std::shared_ptr<Context> replaced;
    {
        std::lock_guard lock(p.mutex);
        p.multiContext = multi;
        p.contexts[ctx->id()] = ctx;
        std::shared_ptr<Context>& slot = multi ? tlsContext : p.single;
        // A context nobody can reach any more is closed; one that carries push clients stays.
        if (slot && !HasPushClients(slot)) {
            replaced = slot;
            p.contexts.erase(slot->id());
        }
        slot = ctx;
    }
    if (replaced)
        replaced->terminate(true);
    return 0;
}

// Checks a request buffer and gives its bytes.
bool RequestBytes(char* idata, long ilen, std::string_view& type, std::string_view& bytes)
{
    if (!idata) {
        type = {};
        bytes = {};
        return true;
    }
    if (!IsBuffer(idata))
        return false;
    BufferHeader* h = HeaderOf(idata);
    type = h->type;
    if (type == "STRING") {
        bytes = std::string_view(idata, strnlen(idata, static_cast<size_t>(h->size)));
        return true;
    }
    if (ilen < 0 || ilen > h->size)
        return false;
    bytes = std::string_view(idata, static_cast<size_t>(ilen));
    return true;
}

std::shared_ptr<Pending> StartCall(const std::shared_ptr<Context>& ctx, const char* svc, char* idata, long ilen, long flags,
                                   long timeoutMs, int& err, uint32_t& id)
{
    std::string_view type, bytes;
    if (!svc || !*svc || !RequestBytes(idata, ilen, type, bytes)) {
        err = TPEINVAL;
        return nullptr;
    }
    if (!ctx) {
        err = TPEPROTO;
        return nullptr;
    }
    id = ctx->nextId();
    const std::string_view subtype = idata ? std::string_view(HeaderOf(idata)->subtype) : std::string_view();
    const size_t svcLen = strlen(svc);
    wire::Writer w(wire::Kind::Call, 37 + svcLen + type.size() + subtype.size() + bytes.size());
    w.u32(id).u32(static_cast<uint32_t>(flags)).u32(static_cast<uint32_t>(std::max<long>(timeoutMs, 0)));
    w.bytes(std::string_view(svc, svcLen)).bytes(type).bytes(subtype);
    w.bytes(bytes);
    if (flags & TPNOREPLY) {
        ctx->sendOneWay(w);
        err = ctx->connected() ? 0 : TPESYSTEM;
        return nullptr;
    }
    auto p = ctx->send(w, id, std::make_shared<Pending>());
    err = p ? 0 : TPESYSTEM;
    return p;
}

// Moves a finished call's outcome to the caller's buffer; 0 or the error number.
int Deliver(Pending& p, char** odata, long* olen)
{
    tlsUrcode = p.urcode;
    if (p.err && p.err != TPESVCFAIL) {
        tlsLastText = p.data;
        return p.err;
    }
    if (!StoreReply(odata, p.type, p.data, olen))
        return TPEOS;
    return p.err;
}

int SyncCall(const char* svc, char* idata, long ilen, char** odata, long* olen, long flags, long timeoutMs)
{
    if (!odata || !olen || !IsBuffer(*odata))
        return TPEINVAL;
    std::shared_ptr<Context> ctx = CurrentContext();
    int err = 0;
    uint32_t id = 0;
    auto p = StartCall(ctx, svc, idata, ilen, flags & ~TPNOREPLY, timeoutMs, err, id);
    if (!p)
        return err;
    const long block = TakeBlockTime(*ctx);
    long wait = timeoutMs > 0 ? timeoutMs : (flags & TPNOTIME) ? -1 : block;
    if (!ctx->wait(p, wait)) {
        ctx->forget(id);
        tlsLastText.clear();
        return TPETIME;
    }
    return Deliver(*p, odata, olen);
}

const char* ErrorText(int err)
{
    static const char* const texts[] = {
        "TPOK - no error",
        "TPEABORT - transaction could not commit",
        "TPEBADDESC - bad call descriptor",
        "TPEBLOCK - the call would block",
        "TPEINVAL - invalid arguments",
        "TPELIMIT - too many outstanding requests",
        "TPENOENT - no entry: no such service, type or context",
        "TPEOS - operating system error",
        "TPEPERM - permission denied: authentication failed",
        "TPEPROTO - protocol error: call made in an improper context",
        "TPESVCERR - the service failed to answer",
        "TPESVCFAIL - the service reported a failure",
        "TPESYSTEM - system error: the back office cannot be reached",
        "TPETIME - time-out",
        "TPETRAN - transaction error",
        "TPGOTSIG - interrupted by a signal",
        "TPERMERR - resource manager error",
        "TPEITYPE - request buffer type not accepted by the service",
        "TPEOTYPE - reply buffer type not accepted",
        "TPERELEASE - release mismatch",
        "TPEHAZARD - heuristic hazard",
        "TPEHEURISTIC - heuristic decision",
        "TPEEVENT - conversational event",
        "TPEMATCH - already subscribed",
        "TPEDIAGNOSTIC - diagnostic",
        "TPEMIB - administration error",
    };
    if (err < 0 || err >= TPMAXVAL)
        return "unknown error number";
    return texts[err];
}

void PutError(char* errBuf, std::string_view text)
{
    if (!errBuf)
        return;
    const size_t n = std::min(text.size(), size_t(kPushErrorBufferSize - 1));
    std::copy_n(text.data(), n, errBuf);
    errBuf[n] = '\0';
}

std::shared_ptr<Context> PushClientContext(long handle)
{
    Process& p = Proc();
    std::lock_guard lock(p.mutex);
    auto it = p.pushClients.find(handle);
    return it == p.pushClients.end() ? nullptr : it->second.context.lock();
}

// A push request answered by the back office with a result and a text.
int PushRequest(long handle, wire::Writer& w, uint32_t id, const std::shared_ptr<Context>& ctx, char* errBuf)
{
    auto p = ctx->send(w, id, std::make_shared<Pending>());
    if (!p) {
        PutError(errBuf, "connection to the back office lost");
        return Fail(TPESYSTEM);
    }
    if (!ctx->wait(p, TakeBlockTime(*ctx))) {
        ctx->forget(id);
        PutError(errBuf, ErrorText(TPETIME));
        return Fail(TPETIME);
    }
    if (p->err) {
        PutError(errBuf, p->data);
        return Fail(p->err);
    }
    PutError(errBuf, p->data);
    if (p->urcode != 0) {
        tlsErrno = p->urcode == TPEPERM ? TPEPERM : TPEINVAL;  // a message the login may not send
        return -1;
    }
    return 0;
}

bool ReleasePushClient(long handle)
{
    IPushClientCallback* cb = nullptr;
    std::shared_ptr<Context> ctx;
    uint64_t seen = 0;
    {
        Process& p = Proc();
        std::lock_guard lock(p.mutex);
        auto it = p.pushClients.find(handle);
        if (it == p.pushClients.end())
            return false;
        cb = it->second.callback;
        ctx = it->second.context.lock();
        p.pushClients.erase(it);
        if (ctx)
            seen = ctx->deliveries.load();
    }
    if (ctx) {
        wire::Writer w(wire::Kind::Unregister);
        w.u32(static_cast<uint32_t>(handle));
        ctx->sendOneWay(w);
        // No call reaches the callback once this returns: a delivery that took it before
        // the erase ends first. Its own delivery thread does not wait for itself.
        if ((seen & 1) && std::this_thread::get_id() != ctx->deliveryThread()) {
            ctx->unregisterWaiting.fetch_add(1);
            {
                std::unique_lock lock(ctx->deliveredMutex);
                ctx->delivered.wait(lock, [&] { return ctx->deliveries.load() != seen; });
            }
            ctx->unregisterWaiting.fetch_sub(1);
        }
    }
    cb->Release();
    return true;
}

}  // namespace

// ---- exports ------------------------------------------------------------------------------

TARN_EXPORT char* tpalloc(const char* type, const char* subtype, long size)
{
    if (!type || !KnownType(type) || size < 0) {
        Fail(type && KnownType(type) ? TPEINVAL : TPENOENT);
        return nullptr;
    }
    char* b = AllocateBuffer(type, subtype ? subtype : "", size);
    if (!b)
        Fail(TPEOS);
    return b;
}

// Keeps the type and the first min(old, new) bytes; the old buffer is gone on success and
// untouched on failure.
TARN_EXPORT char* tprealloc(char* ptr, long size)
{
    if (!IsBuffer(ptr) || size < 0) {
        Fail(TPEINVAL);
        return nullptr;
    }
    BufferHeader* h = HeaderOf(ptr);
    char* grown = AllocateBuffer(h->type, h->subtype, size);
    if (!grown) {
        Fail(TPEOS);
        return nullptr;
    }
    std::copy_n(ptr, std::min(h->size, HeaderOf(grown)->size), grown);
    FreeBuffer(ptr);
    return grown;
}

TARN_EXPORT void tpfree(char* ptr)
{
    FreeBuffer(ptr);
}

TARN_EXPORT int tpinit(TPINIT* tpinfo)
{
    return DoInit(tpinfo);
}

TARN_EXPORT int tpinitex(TPINIT* tpinfo, long /*flags*/)
{
    return DoInit(tpinfo);
}

TARN_EXPORT int tpsetcontxt(TPCONTEXT_T context, long flags)
{
    if (flags != 0)
        return Fail(TPEINVAL);
    Process& p = Proc();
    std::lock_guard lock(p.mutex);
    if (!p.multiContext)
        return context == TPNULLCONTEXT || (p.single && p.single->id() == context) ? 0 : Fail(TPEPROTO);
    if (context == TPNULLCONTEXT) {
        tlsContext.reset();
        return 0;
    }
    auto it = p.contexts.find(context);
    if (it == p.contexts.end())
        return Fail(TPEINVAL);
    tlsContext = it->second;
    return 0;
}

TARN_EXPORT int tpsblktime(int blktime, long flags)
{
    const long unit = flags & (TPBLK_MILLISECOND | TPBLK_SECOND);
    const long scope = flags & (TPBLK_NEXT | TPBLK_ALL);
    if (blktime < 0 || (flags & ~(TPBLK_MILLISECOND | TPBLK_SECOND | TPBLK_NEXT | TPBLK_ALL)) ||
        unit == (TPBLK_MILLISECOND | TPBLK_SECOND) || (scope != TPBLK_NEXT && scope != TPBLK_ALL))
        return Fail(TPEINVAL);
    const long ms = unit == TPBLK_MILLISECOND ? blktime : std::min<long>(blktime, 0x7fffffff / 1000) * 1000L;
    if (scope == TPBLK_NEXT) {
        tlsNextBlockMs = ms;
        return 0;
    }
    std::shared_ptr<Context> ctx = CurrentContext();
    if (!ctx)
        return Fail(TPEPROTO);
    ctx->setBlockAll(static_cast<uint32_t>(ms));
    return 0;
}

// The calling thread's context, so another thread can take it over with tpsetcontxt.
TARN_EXPORT int tpgetctxt(TPCONTEXT_T* context, long flags)
{
    if (!context || flags != 0)
        return Fail(TPEINVAL);
    Process& p = Proc();
    std::lock_guard lock(p.mutex);
    if (p.multiContext)
        *context = tlsContext ? tlsContext->id() : TPNULLCONTEXT;
    else
        *context = p.single ? p.single->id() : TPNULLCONTEXT;
    return 0;
}

TARN_EXPORT int tpterm()
{
    Process& p = Proc();
    std::shared_ptr<Context> ctx;
    {
        std::lock_guard lock(p.mutex);
        std::shared_ptr<Context>& slot = p.multiContext ? tlsContext : p.single;
        ctx = std::move(slot);
        slot.reset();
        if (ctx)
            p.contexts.erase(ctx->id());
    }
    if (ctx)
        ctx->terminate(true);
    return 0;
}

TARN_EXPORT int tpcall(const char* svc, char* idata, long ilen, char** odata, long* olen, long flags)
{
    const int err = SyncCall(svc, idata, ilen, odata, olen, flags, 0);
    return err ? Fail(err) : 0;
}

TARN_EXPORT int tpcallex(const char* svc, char* idata, long ilen, char** odata, long* olen, long flags, long timeoutMs,
                         long /*reserved*/)
{
    int err = SyncCall(svc, idata, ilen, odata, olen, flags, timeoutMs > 0 ? timeoutMs : 0);
    if (!err)
        return 0;
    tlsErrno = err;
    if (!odata || !olen || !IsBuffer(*odata))
        return err;
    // The reply buffer explains the failure; a service's own failure keeps its text and code.
    if (err == TPESVCFAIL) {
        const std::string text(*odata, strnlen(*odata, static_cast<size_t>(std::max<long>(*olen, 0))));
        StoreReply(odata, "STRING", text, olen);
        return tlsUrcode ? static_cast<int>(tlsUrcode) : err;
    }
    const std::string text = tlsLastText.empty() ? ErrorText(err) : std::string(ErrorText(err)) + ": " + tlsLastText;
    StoreReply(odata, "STRING", text, olen);
    return err;
}

TARN_EXPORT int tpacall(const char* svc, char* idata, long ilen, long flags)
{
    std::shared_ptr<Context> ctx = CurrentContext();
    int err = 0;
    uint32_t id = 0;
    auto p = StartCall(ctx, svc, idata, ilen, flags, 0, err, id);
    if (err)
        return Fail(err);
    if (!p)
        return 0;  // no reply wanted
    const int cd = ctx->addDescriptor(id, p);
    if (!cd) {
        ctx->forget(id);
        return Fail(TPELIMIT);
    }
    return cd;
}

TARN_EXPORT int tpgetrply(int* cd, char** odata, long* olen, long flags)
{
    if (!cd || !odata || !olen || !IsBuffer(*odata))
        return Fail(TPEINVAL);
    std::shared_ptr<Context> ctx = CurrentContext();
    if (!ctx)
        return Fail(TPEPROTO);
    std::shared_ptr<Pending> p;
    const int err = ctx->getReply(cd, flags, (flags & TPNOBLOCK) ? 0 : TakeBlockTime(*ctx), p);
    if (err)
        return Fail(err);
    const int result = Deliver(*p, odata, olen);
    return result ? Fail(result) : 0;
}

TARN_EXPORT int Fget(void*, unsigned int, int, char*, unsigned int*)
{
    return Fail(TPEPROTO);
}

TARN_EXPORT int Fchg(void*, unsigned int, int, const char*, unsigned int)
{
    return Fail(TPEPROTO);
}

TARN_EXPORT int Fadd(void*, unsigned int, const char*, unsigned int)
{
    return Fail(TPEPROTO);
}

TARN_EXPORT int gettperrno()
{
    return tlsErrno;
}

TARN_EXPORT long gettpurcode()
{
    return tlsUrcode;
}

// The back office checks a user name and its password at every join.
TARN_EXPORT int tpchkauth()
{
    return TPAPPAUTH;
}

TARN_EXPORT const char* tpstrerror(int err)
{
    return ErrorText(err);
}

TARN_EXPORT char* tuxgetenv(const char* name)
{
    return name ? const_cast<char*>(FindEnv(name)) : nullptr;
}

TARN_EXPORT int tuxputenv(const char* assignment)
{
    if (!assignment)
        return -1;
    const char* eq = std::strchr(assignment, '=');
    if (!eq || eq == assignment)
        return -1;
    const std::string name(assignment, eq);
    return ::setenv(name.c_str(), eq + 1, 1) == 0 ? 0 : -1;
}

// Kept for the join; the link to a loopback back office is plain TCP.
TARN_EXPORT int setsafecfg(const char* securityLevel, const char*, const char*)
{
    Process& p = Proc();
    std::lock_guard lock(p.mutex);
    p.securityLevel = securityLevel ? securityLevel : "";
    return 0;
}

TARN_EXPORT int setproxy(const char* kind, const char*, const char*, const char*, const char*)
{
    Process& p = Proc();
    std::lock_guard lock(p.mutex);
    p.proxyKind = kind ? kind : "";
    return 0;
}

TARN_EXPORT long regpushclient(IPushClientCallback* callback)
{
    if (!callback) {
        Fail(TPEINVAL);
        return 0;
    }
    std::shared_ptr<Context> ctx = PushContext();
    if (!ctx) {
        Fail(TPEPROTO);
        return 0;
    }
    callback->AddRef();
    Process& p = Proc();
    std::lock_guard lock(p.mutex);
    const long handle = p.nextHandle++;
    p.pushClients[handle] = PushClient{callback, ctx, ctx.get()};
    return handle;
}

TARN_EXPORT int unregpushclient(long handle)
{
    return ReleasePushClient(handle) ? 0 : Fail(TPEINVAL);
}

TARN_EXPORT int subscribe(long handle, const char* msgType, const char* filter, char* errBuf)
{
    PutError(errBuf, "");
    std::shared_ptr<Context> ctx = PushClientContext(handle);
    if (!ctx || !msgType || !*msgType) {
        PutError(errBuf, ctx ? "message type is empty" : "push client not registered");
        return Fail(ctx ? TPEINVAL : TPEPROTO);
    }
    const uint32_t id = ctx->nextId();
    wire::Writer w(wire::Kind::Subscribe);
    w.u32(id).u32(static_cast<uint32_t>(handle)).bytes(msgType).bytes(filter ? filter : "");
    return PushRequest(handle, w, id, ctx, errBuf);
}

TARN_EXPORT int unsubscribe(long handle, const char* all, const char* msgType, const char* filter, char* errBuf)
{
    PutError(errBuf, "");
    std::shared_ptr<Context> ctx = PushClientContext(handle);
    if (!ctx) {
        PutError(errBuf, "push client not registered");
        return Fail(TPEPROTO);
    }
    const bool everything = all && all[0] == '1';
    const uint32_t id = ctx->nextId();
    wire::Writer w(wire::Kind::Unsubscribe);
    w.u32(id).u32(static_cast<uint32_t>(handle)).u8(everything ? 1 : 0);
    w.bytes(msgType ? msgType : "").bytes(filter ? filter : "");
    const int rc = PushRequest(handle, w, id, ctx, errBuf);
    // All ends the registration: the caller registers again for its next operation.
    if (everything)
        ReleasePushClient(handle);
    return rc;
}

TARN_EXPORT int pushmsg(long handle, unsigned char kind, const char* msgType, const char* filter, const void* body, int len,
                        char* errBuf)
{
    PutError(errBuf, "");
    std::shared_ptr<Context> ctx = PushClientContext(handle);
    if (!ctx || !msgType || !*msgType || len < 0 || (len > 0 && !body)) {
        PutError(errBuf, ctx ? "invalid message" : "push client not registered");
        return Fail(ctx ? TPEINVAL : TPEPROTO);
    }
    const uint32_t id = ctx->nextId();
    wire::Writer w(wire::Kind::Publish);
    w.u32(id).u32(static_cast<uint32_t>(handle)).u8(kind).bytes(msgType).bytes(filter ? filter : "");
    w.bytes(std::string_view(static_cast<const char*>(body), static_cast<size_t>(len)));
    return PushRequest(handle, w, id, ctx, errBuf);
}

TARN_EXPORT bool getconnectstate()
{
    Process& p = Proc();
    std::lock_guard lock(p.mutex);
    for (auto& [id, c] : p.contexts)
        if (c->connected())
            return true;
    return false;
}

TARN_EXPORT int tpCallSvrAsynCallBack(const char*, char*, long, void*, long)
{
    return Fail(TPEPROTO);
}
