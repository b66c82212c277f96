// libquoteapi.so: the quote library, a client of the back office's quote feed. One I/O
// thread per process serves the three channels (mainland stocks, Hong Kong, futures):
// it keeps their links, re-joins a dropped link and re-sends its subscriptions, hands
// pushes to the callbacks and completes the queries. Every frame from the feed is
// validated before a byte of it reaches a caller.

#include "platform/quoteapi/hqwire.h"
#include "platform/quoteapi/quoteapi.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// C linkage gives the entry points unmangled names, and the visibility attribute exports them even
// where the build hides symbols by default.
#define QUOTEAPI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Clock = std::chrono::steady_clock;

// Reads a time in milliseconds from the environment. An unset or empty variable, text without a
// leading number, zero and negative values all give def, so a caller gets a positive time as long
// as its default is positive. "250ms" gives 250, because atoi stops at the first non-digit.
int EnvMs(const char* name, int def)
{
    const char* v = std::getenv(name);
    if (!v || !*v)
        return def;
    const int n = std::atoi(v);
    return n > 0 ? n : def;
}

// ---- reply buffers: a small header before the bytes tells their size ----------------------

constexpr uint32_t kBufferMagic = 0x51484246;  // "FBHQ"
// The alignment makes the header 16 bytes long, so the reply bytes behind it start at a multiple
// of 16 whenever the malloc block does.
struct alignas(16) BufferHead {
    uint32_t magic;
    int32_t size;
};

// Copies the bytes into a block of its own and returns the address just behind the header.
// FreeBuffer releases it; free() on the returned pointer would be wrong, since the block starts 16
// bytes earlier. An empty reply still gives a non-null pointer of size 0, so null means that
// memory ran out.
void* NewReply(std::string_view bytes)
{
    auto* head = static_cast<BufferHead*>(std::malloc(sizeof(BufferHead) + bytes.size()));
    if (!head)
        return nullptr;
    head->magic = kBufferMagic;
    head->size = static_cast<int32_t>(bytes.size());
    std::memcpy(head + 1, bytes.data(), bytes.size());
    return head + 1;
}

// Steps back from the reply pointer to its header. The mark is read from the 16 bytes in front of
// the pointer, so the argument must be null or an address that NewReply returned and that has not
// been freed.
BufferHead* HeadOf(const void* reply)
{
    if (!reply)
        return nullptr;
    auto* head = const_cast<BufferHead*>(static_cast<const BufferHead*>(reply) - 1);
    return head->magic == kBufferMagic ? head : nullptr;
}

// Maps a market code to the index of its channel, or -1. The code must be exactly one character:
// "1" gives 0, "h" gives 1 and "7" gives 2, while "12", "" and null give -1. Callers index
// channels_ with the result, so they must test for -1 first.
int ChannelOfMarket(const char* market)
{
    if (!market)
        return -1;
    switch (market[0]) {
    case '1':
    case '2':
        return market[1] ? -1 : 0;
    case 'H':
    case 'h':
        return market[1] ? -1 : 1;
    case '3':
    case '4':
    case '7':
    case '9':
        return market[1] ? -1 : 2;
    default:
        return -1;
    }
}

// Indexed by channel number, in the same order as the results of ChannelOfMarket.
const char* const kChannelNames[3] = {"沪深行情", "港股行情", "期货行情"};

// The usual path is Waiting, Connecting, LoggingIn, Up. A failure at any step leads back to
// Waiting while the channel is wanted, otherwise to Idle. startConnect picks up Waiting channels
// alone, so an Idle one stays down until connect() is called.
enum class LinkState { Idle, Connecting, LoggingIn, Up, Waiting };

// One link and what is needed to make it again. Callers and the I/O thread both change it, under
// Library::mutex_.
struct Channel {
    // Set by connect() and cleared by disconnect() or a refused level-2 login. While it is set, a
    // failed link is tried again.
    bool wanted = false;
    std::string host;
    int port = 0;
    std::string user, password;
    int level = 1;
    LinkState state = LinkState::Idle;
    int fd = -1;
    hqwire::FrameSplitter in;
    // Frames waiting to be written. Callers append to it and the I/O thread writes it to the
    // socket; what a partial send leaves over stays at the front.
    std::string out;
    Clock::time_point deadline;  // connect / login deadline, or the next retry
    // Id of the login now in progress. A login reply with another id drops the link.
    uint32_t loginRequest = 0;
    // 0 while an attempt runs or after it succeeded, -1 for a failure, -2 for a refusal the feed
    // reported with a result below -1.
    int lastResult = 0;  // of the last login attempt, for ConnectHq
    std::string detail;
    uint64_t generation = 0;  // bumped on every link change, so waiters see it
};

// The receivers of one kind of push for one code, in the order they subscribed.
struct Sub {
    uint8_t kind;
    std::string market, code;
    std::vector<IHqCallBack*> callbacks;
};

// Subscriptions are found by this key for every push, so it is built without allocating.
std::string SubKey(uint8_t kind, std::string_view market, std::string_view code)
{
    std::string key;
    key.reserve(2 + market.size() + code.size());
    key += static_cast<char>(kind);
    key += market;
    key += '\0';
    key += code;
    return key;
}

// A request on its way to the feed, kept in pending_ under its id. The mode decides who removes
// it: a Wait entry belongs to the thread blocked on it, a Keep entry goes when it is fetched or
// expires, and a Routine entry goes when its answer arrives or it expires.
struct Pending {
    enum Mode { Wait, Keep, Routine } mode = Wait;
    int channel = 0;
    bool done = false;
    // Says whether the feed had an answer, or for a subscription whether it accepted. It has a
    // meaning only once done is set.
    bool found = false;
    std::string reply;
    HqReplyRoutine routine = nullptr;
    void* receiver = nullptr;
    Clock::time_point expires;
};

class Library {
public:
    static Library& instance()
    {
        static Library lib;
        return lib;
    }

    ~Library()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Ends the poll at once, so that the thread sees stopping_ without first sitting out its
        // 200 ms. The descriptors may be closed only after the join, because the thread still uses
        // them until then.
        wake();
        if (thread_.joinable())
            thread_.join();
        for (auto& c : channels_)
            if (c.fd >= 0)
                ::close(c.fd);
        ::close(wakeFd_);
    }

    // Stores the settings, lets the I/O thread make the link and waits for the outcome of the
    // first attempt. Returns 0 once logged in, -2 for a login the feed refused with a result below
    // -1, and -1 for bad arguments or any other failure.
    int connect(int ch, const char* host, int port, const char* user, const char* password, int level)
    {
        if (ch < 0 || ch > 2 || !host || !*host || port <= 0 || port > 65535)
            return -1;
        std::unique_lock lock(mutex_);
        Channel& c = channels_[ch];
        if (c.state == LinkState::Up) {
            // A new connect replaces a working link: its receivers hear of the break.
            const std::vector<IHqCallBack*> told = callbacksOf(ch);
            closeLink(c);
            c.state = LinkState::Idle;
            // tell() takes dispatchMutex_, which comes before mutex_ in the lock order, so mutex_
            // must be free here. Holding it could deadlock with unsubscribe() or with the I/O
            // thread delivering a push.
            lock.unlock();
            tell(told, false);
            lock.lock();
        }
        closeLink(c);
        c.wanted = true;
        c.host = host;
        c.port = port;
        c.user = user ? user : "";
        c.password = password ? password : "";
        c.level = level == 2 ? 2 : 1;
        // Waiting with a deadline of now makes the I/O thread start connecting in its next round.
        // This thread opens no socket itself.
        c.state = LinkState::Waiting;
        c.deadline = Clock::now();
        c.lastResult = 0;
        // Remembers the count of link changes before the wait, so that the wait ends on a failure
        // that happened after this point.
        const uint64_t gen = ++c.generation;
        lock.unlock();
        wake();
        lock.lock();
        // The first attempt decides the result; DisConnectHq cuts the wait short.
        const auto until = Clock::now() + std::chrono::milliseconds(connectTimeoutMs_);
        cv_.wait_until(lock, until,
                       [&] { return !c.wanted || c.state == LinkState::Up || (c.lastResult < 0 && c.generation != gen); });
        if (c.state == LinkState::Up)
            return 0;
        // After a time-out lastResult may still be 0 because the attempt is still running. The
        // caller then gets -1, though the link can come up later in the background.
        const int result = c.lastResult < 0 ? c.lastResult : -1;
        // A refused level-2 login is not retried on its own; a link that never came up
        // keeps trying in the background, as a dropped one does.
        if (result == -2) {
            c.wanted = false;
            closeLink(c);
            c.state = LinkState::Idle;
        }
        return result;
    }

    // Drops the link and stops the retries. The subscriptions stay in subs_, so a later connect()
    // asks the feed for them again after the login.
    void disconnect(int ch)
    {
        if (ch < 0 || ch > 2)
            return;
        std::vector<IHqCallBack*> told;
        {
            std::lock_guard lock(mutex_);
            Channel& c = channels_[ch];
            // Read before the state is overwritten: receivers hear of a break only if the link had
            // really been up.
            const bool wasUp = c.state == LinkState::Up;
            c.wanted = false;
            closeLink(c);
            c.state = LinkState::Idle;
            c.password.clear();
            ++c.generation;
            if (wasUp)
                told = callbacksOf(ch);
        }
        // Releases a connect() still waiting on this channel; it sees wanted cleared and returns
        // -1.
        cv_.notify_all();
        wake();
        tell(told, false);
    }

    bool up(int ch)
    {
        if (ch < 0)
            return false;
        std::lock_guard lock(mutex_);
        return channels_[ch].state == LinkState::Up;
    }

    // Returns 1 if at least one channel is wanted and none of the wanted ones is down. With no
    // channel wanted the result is 0.
    int allUp()
    {
        std::lock_guard lock(mutex_);
        int wanted = 0;
        for (auto& c : channels_) {
            if (!c.wanted)
                continue;
            ++wanted;
            if (c.state != LinkState::Up)
                return 0;
        }
        return wanted > 0 ? 1 : 0;
    }

    // Builds one {[name][detail][state]} group per channel, in channel order. The detail is
    // host:port, then "level2" where it applies, then the reason of the last failure if there is
    // one.
    std::string status()
    {
        std::lock_guard lock(mutex_);
        std::string s;
        for (int i = 0; i < 3; ++i) {
            const Channel& c = channels_[i];
            std::string detail = c.wanted ? c.host + ":" + std::to_string(c.port) : std::string("未配置");
            if (c.wanted && c.level == 2)
                detail += " level2";
            if (!c.detail.empty())
                detail += " " + c.detail;
            const char* state = c.state == LinkState::Up ? "已连接" : c.wanted ? "连接中" : "未连接";
            s += std::string("{[") + kChannelNames[i] + "][" + detail + "][" + state + "]}";
        }
        return s;
    }

    // A subscription the feed must confirm; -1 when the link is down or the feed refuses.
    int subscribe(uint8_t kind, const char* market, const char* code, IHqCallBack* cb)
    {
        const int ch = ChannelOfMarket(market);
        if (ch < 0 || !code || !cb)
            return -1;
        std::unique_lock lock(mutex_);
        if (channels_[ch].state != LinkState::Up)
            return -1;
        const uint32_t id = ++requestSerial_;
        // The reference stays good across the wait below: a std::map does not move its nodes, and
        // both the expiry in run() and closeLink() leave Wait entries alone. Changing either of
        // those would leave p dangling.
        Pending& p = pending_[id];
        p.channel = ch;
        p.expires = Clock::now() + std::chrono::milliseconds(timeoutMs_);
        send(channels_[ch], hqwire::Writer(hqwire::Kind::Subscribe, id).u8(kind).text(market).text(code).frame());
        lock.unlock();
        wake();
        lock.lock();
        cv_.wait_until(lock, p.expires, [&] { return p.done; });
        // If the link drops during the wait, done stays false and the call returns -1 when its
        // time is up. The entry is erased here in every case, since nothing else removes it.
        const bool ok = p.done && p.found;
        pending_.erase(id);
        if (!ok)
            return -1;
        // Recorded only after the feed agreed, so a refused code is not sent again at the next
        // login.
        addSub(kind, market, code, cb);
        return 0;
    }

    // List subscriptions are kept also while the link is down and sent when it comes up.
    int subscribeMulti(uint8_t kind, const char* entries, int count, IHqCallBack* cb)
    {
        if (!cb || count < 0 || (count > 0 && !entries))
            return -1;
        std::unique_lock lock(mutex_);
        for (int i = 0; i < count; ++i) {
            const char* e = entries + 7 * i;
            const std::string market(e, 1);
            std::string code(e + 1, 6);
            // The length 2 keeps the zero byte in the set of padding characters. "00700 " becomes
            // "00700". For a code of nothing but padding, find_last_not_of gives npos, npos + 1
            // wraps to 0 and the whole string is erased.
            code.erase(code.find_last_not_of(std::string(" \0", 2)) + 1);
            const int ch = ChannelOfMarket(market.c_str());
            if (ch < 0 || code.empty())
                continue;
            addSub(kind, market, code, cb);
            if (channels_[ch].state == LinkState::Up)
                send(channels_[ch], hqwire::Writer(hqwire::Kind::Subscribe, 0).u8(kind).text(market).text(code).frame());
        }
        lock.unlock();
        wake();
        return 0;
    }

    // Removes one receiver from a code. Holding dispatchMutex_ waits for a round of callbacks in
    // progress on the I/O thread, so the receiver may be destroyed after the return. Called from
    // inside a callback it does not block, because the mutex is recursive.
    int unsubscribe(uint8_t kind, const char* market, const char* code, IHqCallBack* cb, bool alsoLevel2)
    {
        if (!market || !code)
            return -1;
        std::lock_guard dispatch(dispatchMutex_);  // no callback of this receiver runs after we return
        std::unique_lock lock(mutex_);
        removeSub(kind, market, code, cb);
        if (alsoLevel2)
            removeSub(hqwire::kSubLevel2, market, code, cb);
        lock.unlock();
        wake();
        return 0;
    }

    int unsubscribeMulti(uint8_t kind, const char* entries, int count, IHqCallBack* cb)
    {
        if (count < 0 || (count > 0 && !entries))
            return -1;
        // Taken before mutex_, as in unsubscribe(), and with the same promise that no callback for
        // these codes follows the return.
        std::lock_guard dispatch(dispatchMutex_);
        std::unique_lock lock(mutex_);
        for (int i = 0; i < count; ++i) {
            const char* e = entries + 7 * i;
            std::string code(e + 1, 6);
            code.erase(code.find_last_not_of(std::string(" \0", 2)) + 1);
            removeSub(kind, std::string(e, 1), code, cb);
        }
        return 0;
    }

    // Queues a query and returns its id, or 0 if the market is unknown, the code is null or the
    // link is down. What becomes of the answer depends on mode: waitQuery() collects it for Wait
    // and Keep, and the routine receives it for Routine.
    uint32_t startQuery(Pending::Mode mode, uint8_t what, const char* market, const char* code, int a, int b,
                        HqReplyRoutine routine = nullptr, void* receiver = nullptr)
    {
        const int ch = ChannelOfMarket(market);
        if (ch < 0 || !code)
            return 0;
        std::unique_lock lock(mutex_);
        if (channels_[ch].state != LinkState::Up)
            return 0;
        const uint32_t id = ++requestSerial_;
        Pending& p = pending_[id];
        p.mode = mode;
        p.channel = ch;
        p.routine = routine;
        p.receiver = receiver;
        // Kept answers wait for GetHqReply a while; the others die with the time-out.
        p.expires = Clock::now() + std::chrono::milliseconds(mode == Pending::Keep ? 60000 : timeoutMs_);
        send(channels_[ch], hqwire::Writer(hqwire::Kind::Query, id).u8(what).text(market).text(code).i32(a).i32(b).frame());
        lock.unlock();
        wake();
        return id;
    }

    // Waits for the answer of a query; an answer that comes later finds nobody.
    std::string waitQuery(uint32_t id, int waitMs, bool* found)
    {
        *found = false;
        if (id == 0)
            return {};
        std::unique_lock lock(mutex_);
        auto it = pending_.find(id);
        if (it == pending_.end())
            return {};
        const auto until = Clock::now() + std::chrono::milliseconds(waitMs < 0 ? 0 : waitMs);
        cv_.wait_until(lock, until, [&] {
            // Looked up afresh at each wake-up: the lock is free during the wait, and the I/O
            // thread may have erased a Keep entry that expired or whose link broke.
            it = pending_.find(id);
            return it == pending_.end() || it->second.done;
        });
        it = pending_.find(id);
        if (it == pending_.end())
            return {};
        if (!it->second.done) {
            if (it->second.mode == Pending::Wait)
                pending_.erase(it);
            return {};
        }
        std::string reply = std::move(it->second.reply);
        *found = it->second.found;
        pending_.erase(it);
        return reply;
    }

    // Needs no lock, as the value is set in the constructor, before the I/O thread starts, and not
    // changed afterwards.
    int timeoutMs() const { return timeoutMs_; }

private:
    Library()
    {
        timeoutMs_ = EnvMs("TARN_QUOTE_TIMEOUT_MS", 3000);
        connectTimeoutMs_ = EnvMs("TARN_QUOTE_CONNECT_MS", 3000);
        retryMs_ = EnvMs("TARN_QUOTE_RETRY_MS", 1000);
        wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        // Must come last: run() uses the retry and time-out values and wakeFd_ from its first
        // round.
        thread_ = std::thread([this] { run(); });
    }

    // Makes the poll in run() return. An eventfd adds up its writes, so several calls before the
    // thread reads it cause one wake-up.
    void wake()
    {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }

    // Queues a frame; the I/O thread does the writing. The caller must hold mutex_ and should call
    // wake() afterwards, otherwise the frame waits until the current poll ends.
    void send(Channel& c, const std::string& frame) { c.out += frame; }

    // Adds a receiver to a code, creating the entry for the first one. A receiver already listed
    // is not added again, so it gets a push once and a single removal is enough. The caller holds
    // mutex_.
    void addSub(uint8_t kind, const std::string& market, const std::string& code, IHqCallBack* cb)
    {
        auto [it, added] = subs_.try_emplace(SubKey(kind, market, code));
        Sub& s = it->second;
        if (added) {
            s.kind = kind;
            s.market = market;
            s.code = code;
        }
        if (std::find(s.callbacks.begin(), s.callbacks.end(), cb) == s.callbacks.end())
            s.callbacks.push_back(cb);
    }

    void removeSub(uint8_t kind, const std::string& market, const std::string& code, IHqCallBack* cb)
    {
        // The feed is told to stop only when no other receiver in this process still wants the
        // code. A code with no entry here also counts as having no others.
        bool others = false;
        auto it = subs_.find(SubKey(kind, market, code));
        if (it != subs_.end()) {
            std::vector<IHqCallBack*>& cbs = it->second.callbacks;
            cbs.erase(std::remove(cbs.begin(), cbs.end(), cb), cbs.end());
            others = !cbs.empty();
            if (!others)
                subs_.erase(it);
        }
        const int ch = ChannelOfMarket(market.c_str());
        if (!others && ch >= 0 && channels_[ch].state == LinkState::Up)
            send(channels_[ch], hqwire::Writer(hqwire::Kind::Unsubscribe, 0).u8(kind).text(market).text(code).frame());
    }

    // Takes mutex_ itself, so it must be called without it. The delivery loop does so while
    // holding dispatchMutex_, which keeps the lock order.
    bool subscribed(const std::string& key, IHqCallBack* cb)
    {
        std::lock_guard lock(mutex_);
        auto it = subs_.find(key);
        return it != subs_.end() &&
               std::find(it->second.callbacks.begin(), it->second.callbacks.end(), cb) != it->second.callbacks.end();
    }

    // Lists the receivers of a channel without repeats, so one that subscribed to fifty codes
    // hears of a link change once. The caller holds mutex_.
    std::vector<IHqCallBack*> callbacksOf(int ch)
    {
        std::vector<IHqCallBack*> out;
        for (const auto& [key, s] : subs_) {
            if (ChannelOfMarket(s.market.c_str()) != ch)
                continue;
            for (IHqCallBack* cb : s.callbacks)
                if (std::find(out.begin(), out.end(), cb) == out.end())
                    out.push_back(cb);
        }
        return out;
    }

    // Must be called without mutex_: it takes dispatchMutex_, and the receivers may call back into
    // the library.
    void tell(const std::vector<IHqCallBack*>& cbs, bool connected)
    {
        std::lock_guard dispatch(dispatchMutex_);
        for (IHqCallBack* cb : cbs)
            connected ? cb->OnHqConnect() : cb->OnHqDisconnect();
    }

    // Closes the socket and throws away what belonged to that connection. The state is left for
    // the caller to set. The caller holds mutex_, and c must be an element of channels_ because
    // the channel number is worked out from its address.
    void closeLink(Channel& c)
    {
        if (c.fd >= 0)
            ::close(c.fd);
        c.fd = -1;
        // Drops a half-received frame, whose bytes would otherwise be joined to the first ones of
        // the next connection.
        c.in = {};
        c.out.clear();
        // Queries on that link get no answer any more.
        for (auto it = pending_.begin(); it != pending_.end();) {
            const int ch = static_cast<int>(&c - channels_);
            // An answer that has already arrived is kept for GetHqReply even though its link is
            // gone. Wait entries are left to the thread that is blocked on them.
            if (it->second.channel == ch && !it->second.done && it->second.mode != Pending::Wait)
                it = pending_.erase(it);
            else
                ++it;
        }
    }

    // The link broke or could not be made: try again later while it is wanted.
    void linkFailed(Channel& c, const char* why, std::vector<IHqCallBack*>* told, int ch)
    {
        const bool wasUp = c.state == LinkState::Up;
        closeLink(c);
        // This test must run before the next one, which turns a 0 into -1 and would make an
        // ordinary failure look like a refusal whose text is to be kept.
        if (c.lastResult >= 0 || c.detail.empty())
            c.detail = why;  // a refused login keeps the feed's reason
        if (c.lastResult == 0)
            c.lastResult = -1;
        // Together with a negative lastResult this ends the wait in connect(), once cv_ is
        // notified.
        ++c.generation;
        c.state = c.wanted ? LinkState::Waiting : LinkState::Idle;
        c.deadline = Clock::now() + std::chrono::milliseconds(retryMs_);
        if (wasUp && told)
            *told = callbacksOf(ch);
    }

    // Starts one attempt without waiting for it: on success the state is Connecting and run()
    // finishes the job when the socket reports. Each failure goes through linkFailed, which sets
    // the time of the next try. Runs on the I/O thread with mutex_ held.
    void startConnect(Channel& c, int ch)
    {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* res = nullptr;
        const std::string port = std::to_string(c.port);
        // Clears the result of the attempt before, so that this attempt's own failure reason
        // replaces the old text.
        c.lastResult = 0;
        if (::getaddrinfo(c.host.c_str(), port.c_str(), &hints, &res) != 0 || !res) {
            linkFailed(c, "地址无效", nullptr, ch);
            return;
        }
        c.fd = ::socket(res->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (c.fd < 0) {
            ::freeaddrinfo(res);
            linkFailed(c, "连接失败", nullptr, ch);
            return;
        }
        const int one = 1;
        ::setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // On a non-blocking socket this normally gives EINPROGRESS, which is no failure. The real
        // outcome is read from SO_ERROR in run() once poll reports the socket.
        const int rc = ::connect(c.fd, res->ai_addr, res->ai_addrlen);
        ::freeaddrinfo(res);
        if (rc < 0 && errno != EINPROGRESS) {
            linkFailed(c, "连接失败", nullptr, ch);
            return;
        }
        c.state = LinkState::Connecting;
        c.deadline = Clock::now() + std::chrono::milliseconds(connectTimeoutMs_);
    }

    // Queues the login as the first frame of a new connection and starts a fresh deadline, so
    // connecting and logging in each get the full connect time-out.
    void login(Channel& c)
    {
        c.loginRequest = ++requestSerial_;
        send(c, hqwire::Writer(hqwire::Kind::Login, c.loginRequest)
                    .u8(static_cast<uint8_t>(&c - channels_))
                    .text(c.user)
                    .text(c.password)
                    .u8(static_cast<uint8_t>(c.level))
                    .frame());
        c.state = LinkState::LoggingIn;
        c.deadline = Clock::now() + std::chrono::milliseconds(connectTimeoutMs_);
    }

    // A callback to be made, copied out while mutex_ is held so that it can run after the lock is
    // released. With a routine it is the answer to a query, without one a push to the listed
    // receivers.
    struct Delivery {
        std::vector<IHqCallBack*> callbacks;
        int channel;
        uint8_t kind;
        std::string reply;
        HqReplyRoutine routine = nullptr;
        void* receiver = nullptr;
        std::string key;  // of the subscription a push came for
    };

    // One frame of the feed; false drops the link.
    bool handle(Channel& c, int ch, std::string_view body, std::vector<Delivery>& out, bool* cameUp)
    {
        if (!hqwire::ValidFrame(body))
            return false;
        hqwire::Reader r(body);
        switch (r.kind()) {
        case hqwire::Kind::LoginReply: {
            const int result = r.i32();
            const std::string text(r.text());
            // A login reply out of turn, or one to another request, ends the link.
            if (c.state != LinkState::LoggingIn || r.request() != c.loginRequest)
                return false;
            if (result < 0) {
                // Any result below -1 becomes -2: -1 stays -1, while -5 turns into -2. connect()
                // gives up on -2 and lets the other failures be retried.
                c.lastResult = result < -1 ? -2 : -1;
                c.detail = text;
                return false;
            }
            c.state = LinkState::Up;
            c.detail.clear();
            ++c.generation;
            // What was subscribed before the link broke is asked for again.
            for (const auto& [key, s] : subs_) {
                if (ChannelOfMarket(s.market.c_str()) != ch)
                    continue;
                send(c, hqwire::Writer(hqwire::Kind::Subscribe, 0).u8(s.kind).text(s.market).text(s.code).frame());
            }
            *cameUp = true;
            return true;
        }
        case hqwire::Kind::SubReply: {
            const int result = r.i32();
            // Replies to list subscriptions and to those re-sent after a login carry id 0, which
            // matches no waiting entry, so they are passed over.
            auto it = pending_.find(r.request());
            if (it != pending_.end()) {
                it->second.done = true;
                it->second.found = result >= 0;
            }
            return true;
        }
        case hqwire::Kind::QueryReply: {
            const bool found = r.u8() != 0;
            const std::string_view reply = r.blob();
            auto it = pending_.find(r.request());
            if (it == pending_.end())
                return true;  // late: its caller has gone
            if (it->second.mode == Pending::Routine) {
                // The routine is called only when the feed had an answer. For a "not found" the
                // entry goes away without a call.
                if (found)
                    out.push_back({{}, ch, 0, std::string(reply), it->second.routine, it->second.receiver, {}});
                pending_.erase(it);
                return true;
            }
            it->second.done = true;
            it->second.found = found;
            it->second.reply.assign(reply);
            return true;
        }
        case hqwire::Kind::Push: {
            const uint8_t kind = r.u8();
            const std::string_view market = r.text();
            const std::string_view code = r.text();
            const std::string_view reply = r.blob();
            std::string key = SubKey(kind, market, code);
            auto it = subs_.find(key);
            // The receiver list is copied, since it may change once the lock is released. Pushes
            // for codes nobody holds any more are dropped.
            if (it != subs_.end())
                out.push_back({it->second.callbacks, ch, kind, std::string(reply), nullptr, nullptr, std::move(key)});
            return true;
        }
        default:
            return false;
        }
    }

    // The I/O thread. Each round has four steps: under mutex_ it handles deadlines and builds the
    // poll list, it polls unlocked, under mutex_ again it reads, handles and writes, and at last
    // it makes the callbacks with mutex_ free.
    void run()
    {
        std::vector<pollfd> fds;
        // Runs parallel to fds: owners[k] is the channel of fds[k]. Slot 0 is the wake-up
        // descriptor and has no channel, so the later loop starts at 1.
        std::vector<int> owners;
        char buf[65536];
        for (;;) {
            std::vector<Delivery> deliveries;
            std::vector<std::pair<std::vector<IHqCallBack*>, bool>> notices;
            // Longest sleep without an event. Retries, deadlines and expiries are looked at once a
            // round, so they can be noticed about 200 ms late.
            int waitMs = 200;
            {
                std::unique_lock lock(mutex_);
                if (stopping_)
                    return;
                const auto now = Clock::now();
                for (auto it = pending_.begin(); it != pending_.end();)
                    it = it->second.expires < now && it->second.mode != Pending::Wait ? pending_.erase(it) : ++it;
                fds.clear();
                owners.clear();
                fds.push_back({wakeFd_, POLLIN, 0});
                owners.push_back(-1);
                for (int i = 0; i < 3; ++i) {
                    Channel& c = channels_[i];
                    // Has to precede the time-out test below. It either sets a new deadline or
                    // goes back to Waiting, so a fresh attempt is not taken for a timed-out one.
                    if (c.state == LinkState::Waiting && c.wanted && c.deadline <= now)
                        startConnect(c, i);
                    if ((c.state == LinkState::Connecting || c.state == LinkState::LoggingIn) && c.deadline <= now) {
                        linkFailed(c, "连接超时", nullptr, i);
                        cv_.notify_all();
                    }
                    if (c.fd < 0)
                        continue;
                    short ev = POLLIN;
                    // While connecting, writability signals the end of the attempt. Otherwise it
                    // is asked for only with bytes queued, since an idle socket is nearly always
                    // writable and poll would return at once, round after round.
                    if (c.state == LinkState::Connecting || !c.out.empty())
                        ev |= POLLOUT;
                    fds.push_back({c.fd, ev, 0});
                    owners.push_back(i);
                }
            }
            ::poll(fds.data(), fds.size(), waitMs);
            if (fds[0].revents & POLLIN) {
                uint64_t n;
                // Resets the eventfd's counter to 0; otherwise poll would keep returning
                // immediately.
                [[maybe_unused]] ssize_t r = ::read(wakeFd_, &n, sizeof n);
            }
            {
                std::unique_lock lock(mutex_);
                if (stopping_)
                    return;
                for (size_t k = 1; k < fds.size(); ++k) {
                    const int i = owners[k];
                    Channel& c = channels_[i];
                    if (c.fd != fds[k].fd || !fds[k].revents)
                        continue;  // the link changed while we polled
                    std::vector<IHqCallBack*> told;
                    bool failed = false;
                    if (c.state == LinkState::Connecting) {
                        int err = 0;
                        socklen_t len = sizeof err;
                        ::getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &err, &len);
                        if (err || (fds[k].revents & (POLLERR | POLLHUP))) {
                            linkFailed(c, "连接失败", nullptr, i);
                            cv_.notify_all();
                            continue;
                        }
                        // The login frame queued here goes out further down in this same pass.
                        login(c);
                    }
                    if (fds[k].revents & POLLIN) {
                        for (;;) {
                            const ssize_t n = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
                            if (n > 0) {
                                c.in.append(buf, static_cast<size_t>(n));
                                continue;
                            }
                            // n == 0 means that the feed closed the link. The frames received
                            // before that are still handled below, and the link is dropped only
                            // afterwards.
                            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                                failed = true;
                            break;
                        }
                        std::string body;
                        bool bad = false;
                        bool cameUp = false;
                        // The loop ends when no complete frame is left, or when either the
                        // splitter or handle() rejects one; a rejection fails the link.
                        while (!bad && c.in.next(body, &bad)) {
                            if (!handle(c, i, body, deliveries, &cameUp)) {
                                bad = true;
                                break;
                            }
                        }
                        if (bad)
                            failed = true;
                        if (cameUp) {
                            // If the link also breaks in this pass, its disconnect notice is added
                            // later, so receivers hear the two in the right order.
                            notices.push_back({callbacksOf(i), true});
                            cv_.notify_all();
                        }
                    } else if (fds[k].revents & (POLLERR | POLLHUP)) {
                        failed = true;
                    }
                    if (!failed && !c.out.empty() && c.fd >= 0) {
                        // MSG_NOSIGNAL turns a write to a closed link into an EPIPE error instead
                        // of a SIGPIPE that would end the process. If 300 of 1000 bytes are taken,
                        // the other 700 stay in out and POLLOUT is asked for in the next round.
                        const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
                        if (n > 0)
                            c.out.erase(0, static_cast<size_t>(n));
                        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                            failed = true;
                    }
                    if (failed) {
                        linkFailed(c, "连接中断", &told, i);
                        if (!told.empty())
                            notices.push_back({std::move(told), false});
                    }
                }
                // Sends queued by callers while we polled go out on the next round; flush now.
                for (auto& c : channels_) {
                    if (c.fd >= 0 && c.state != LinkState::Connecting && !c.out.empty()) {
                        // An error is passed over here: the bytes stay queued, and the next round
                        // tries again and drops the link if that fails.
                        const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
                        if (n > 0)
                            c.out.erase(0, static_cast<size_t>(n));
                    }
                }
            }
            // Wakes the threads whose answers handle() marked done, which does not notify by
            // itself. Doing it before the callbacks keeps a slow receiver from holding up waiting
            // queries.
            cv_.notify_all();
            // Callbacks run without the state lock, so they may call the library.
            std::lock_guard dispatch(dispatchMutex_);
            // Link notices go out before the data of the same round, so a receiver learns that the
            // link is up before it gets a push from it.
            for (auto& n : notices)
                for (IHqCallBack* cb : n.first)
                    n.second ? cb->OnHqConnect() : cb->OnHqDisconnect();
            for (Delivery& d : deliveries) {
                if (d.routine) {
                    // The buffer passes to the routine and is not freed here; FreeBuffer releases
                    // it. Without memory for the copy the call is left out.
                    if (void* reply = NewReply(d.reply))
                        d.routine(d.receiver, reply);
                    continue;
                }
                for (IHqCallBack* cb : d.callbacks) {
                    // A receiver that unsubscribed from this code since the frame arrived gets nothing.
                    if (!subscribed(d.key, cb))
                        continue;
                    // Each receiver gets a buffer of its own, so one may free or keep its copy
                    // without affecting the next.
                    if (void* reply = NewReply(d.reply))
                        cb->OnHqData(d.channel, d.kind, reply, static_cast<int32_t>(d.reply.size()));
                }
            }
        }
    }

    // Guards the channels, subscriptions, pending requests, serial and stopping_. Where both locks
    // are needed, dispatchMutex_ is taken first.
    std::mutex mutex_;
    // Held while receivers are called. It is recursive so that a callback can unsubscribe on the
    // I/O thread, which already holds it.
    std::recursive_mutex dispatchMutex_;
    std::condition_variable cv_;
    Channel channels_[3];
    std::unordered_map<std::string, Sub> subs_;  // by SubKey
    std::map<uint32_t, Pending> pending_;
    // Raised before use, so the first id is 1; 0 is left to mean "no request" or "no answer
    // awaited".
    uint32_t requestSerial_ = 0;
    int timeoutMs_ = 3000;
    int connectTimeoutMs_ = 3000;
    int retryMs_ = 1000;
    int wakeFd_ = -1;
    bool stopping_ = false;
    std::thread thread_;
};

// Sends a query and blocks for its answer. If it could not be sent, the id is 0 and waitQuery
// returns at once, so that case gives null just as a time-out and a "not found" do.
void* Query(uint8_t what, const char* market, const char* code, int a, int b, int waitMs)
{
    Library& lib = Library::instance();
    bool found = false;
    const std::string reply = lib.waitQuery(lib.startQuery(Pending::Wait, what, market, code, a, b), waitMs, &found);
    return found ? NewReply(reply) : nullptr;
}

}  // namespace

// Releases a reply from a query or a callback. Null is accepted, and a block without the mark is
// left alone.
QUOTEAPI_EXPORT void FreeBuffer(void* reply)
{
    if (BufferHead* head = HeadOf(reply)) {
        head->magic = 0;
        std::free(head);
    }
}

// Gives the number of reply bytes without the header, so 0 is a valid empty reply and -1 stands
// for null or a block without the mark.
QUOTEAPI_EXPORT int32_t GetBufferSize(const void* reply)
{
    const BufferHead* head = HeadOf(reply);
    return head ? head->size : -1;
}

QUOTEAPI_EXPORT void* QueryTrend(const char* market, const char* code, int32_t flag)
{
    return Query(hqwire::kQueryTrend, market, code, flag, 0, Library::instance().timeoutMs());
}

QUOTEAPI_EXPORT void* QueryHisTrend(const char* market, const char* code, int32_t flag)
{
    return Query(hqwire::kQueryHisTrend, market, code, flag, 0, Library::instance().timeoutMs());
}

// Here the caller sets the waiting time. With 0 or less the query is still sent, but the call
// hardly waits and an answer that comes later is dropped.
QUOTEAPI_EXPORT void* QueryRealTime(const char* market, const char* code, int32_t waitMs)
{
    return Query(hqwire::kQueryRealTime, market, code, 0, 0, waitMs);
}

QUOTEAPI_EXPORT void* QueryTechDataEx(const char* market, const char* code, int32_t count, int32_t period)
{
    return Query(hqwire::kQueryTech, market, code, count, period, Library::instance().timeoutMs());
}

QUOTEAPI_EXPORT void* QueryLimitTick(const char* market, const char* code, int32_t count, int32_t waitMs)
{
    return Query(hqwire::kQueryLimitTick, market, code, count, 0, waitMs);
}

// Returns a plain number, so there is no buffer to free. 0.0 stands for a query that failed, timed
// out or found nothing.
QUOTEAPI_EXPORT double QueryYesterdayPrice(const char* market, const char* code)
{
    Library& lib = Library::instance();
    bool found = false;
    const std::string reply = lib.waitQuery(lib.startQuery(Pending::Wait, hqwire::kQueryYesterday, market, code, 0, 0),
                                            lib.timeoutMs(), &found);
    return found ? hqwire::YesterdayOf(reply) : 0.0;
}

QUOTEAPI_EXPORT int32_t SubAutoPush(const char* market, const char* code, IHqCallBack* cb)
{
    return Library::instance().subscribe(hqwire::kSubPlain, market, code, cb);
}
QUOTEAPI_EXPORT int32_t UnSubAutoPush(const char* market, const char* code, IHqCallBack* cb)
{
    return Library::instance().unsubscribe(hqwire::kSubPlain, market, code, cb, false);
}
QUOTEAPI_EXPORT int32_t SubAutoPushLevel(const char* market, const char* code, IHqCallBack* cb)
{
    return Library::instance().subscribe(hqwire::kSubLevel2, market, code, cb);
}
QUOTEAPI_EXPORT int32_t UnSubAutoPushLevel(const char* market, const char* code, IHqCallBack* cb)
{
    return Library::instance().unsubscribe(hqwire::kSubLevel2, market, code, cb, false);
}
QUOTEAPI_EXPORT int32_t SubAutoPushEx(const char* market, const char* code, IHqCallBack* cb)
{
    return Library::instance().subscribe(hqwire::kSubEx, market, code, cb);
}
// Also ends a level-2 subscription of the same code: the trend window unsubscribes
// level-2 codes through this call.
QUOTEAPI_EXPORT int32_t UnSubAutoPushEx(const char* market, const char* code, IHqCallBack* cb)
{
    return Library::instance().unsubscribe(hqwire::kSubEx, market, code, cb, true);
}
QUOTEAPI_EXPORT int32_t SubAutoPushMulti(uint8_t group, const char* entries, int32_t count, IHqCallBack* cb)
{
    return Library::instance().subscribeMulti(hqwire::kSubPlain, entries, count, cb);
}
QUOTEAPI_EXPORT int32_t UnSubAutoPushMulti(uint8_t group, const char* entries, int32_t count, IHqCallBack* cb)
{
    return Library::instance().unsubscribeMulti(hqwire::kSubPlain, entries, count, cb);
}
QUOTEAPI_EXPORT int32_t SubAutoPushMultiEx(uint8_t group, const char* entries, int32_t count, IHqCallBack* cb)
{
    return Library::instance().subscribeMulti(hqwire::kSubEx, entries, count, cb);
}
QUOTEAPI_EXPORT int32_t UnSubAutoPushMultiEx(uint8_t group, const char* entries, int32_t count, IHqCallBack* cb)
{
    return Library::instance().unsubscribeMulti(hqwire::kSubEx, entries, count, cb);
}

// Returns the request id to pass to GetHqReply, or 0 if nothing was sent. The answer can be
// fetched for 60 seconds after the request.
QUOTEAPI_EXPORT int32_t QueryAsynRealTime(const char* market, const char* code)
{
    return static_cast<int32_t>(Library::instance().startQuery(Pending::Keep, hqwire::kQueryRealTime, market, code, 0, 0));
}
QUOTEAPI_EXPORT int32_t QueryAsynRealTimeEx(const char* market, const char* code)
{
    return static_cast<int32_t>(Library::instance().startQuery(Pending::Keep, hqwire::kQueryRealTimeEx, market, code, 0, 0));
}
// Null with a request still open means "not yet", and the same id may be tried again. Once an
// answer has been returned, the id is used up.
QUOTEAPI_EXPORT void* GetHqReply(int32_t request, int32_t waitMs)
{
    if (request <= 0)
        return nullptr;
    bool found = false;
    const std::string reply = Library::instance().waitQuery(static_cast<uint32_t>(request), waitMs, &found);
    return found ? NewReply(reply) : nullptr;
}

// The routine runs on the I/O thread and may be called before this function has returned the id.
// It gets no call if the feed finds nothing, the link breaks or the time-out passes first. Here -1
// means that nothing was sent, where QueryAsynRealTime returns 0.
QUOTEAPI_EXPORT int32_t QueryAsynHisTrendCallBack(const char* market, const char* code, int32_t flag, HqReplyRoutine routine,
                                                  void* receiver)
{
    if (!routine)
        return -1;
    const uint32_t id = Library::instance().startQuery(Pending::Routine, hqwire::kQueryHisTrend, market, code, flag, 0,
                                                       routine, receiver);
    return id ? static_cast<int32_t>(id) : -1;
}
QUOTEAPI_EXPORT int32_t QueryAsynRealTimeCallBack(const char* market, const char* code, HqReplyRoutine routine,
                                                  void* receiver)
{
    if (!routine)
        return -1;
    const uint32_t id = Library::instance().startQuery(Pending::Routine, hqwire::kQueryRealTime, market, code, 0, 0, routine,
                                                       receiver);
    return id ? static_cast<int32_t>(id) : -1;
}
QUOTEAPI_EXPORT int32_t QueryAsynRealTimeExCallBack(const char* market, const char* code, HqReplyRoutine routine,
                                                    void* receiver)
{
    if (!routine)
        return -1;
    const uint32_t id = Library::instance().startQuery(Pending::Routine, hqwire::kQueryRealTimeEx, market, code, 0, 0,
                                                       routine, receiver);
    return id ? static_cast<int32_t>(id) : -1;
}
QUOTEAPI_EXPORT int32_t QueryTransactionLevelCallBack(const char* market, const char* code, int32_t count,
                                                      HqReplyRoutine routine, void* receiver)
{
    if (!routine)
        return -1;
    const uint32_t id = Library::instance().startQuery(Pending::Routine, hqwire::kQueryTicks, market, code, count, 0,
                                                       routine, receiver);
    return id ? static_cast<int32_t>(id) : -1;
}

// Blocks until the first attempt is decided or the connect time-out passes. channel is 0 to 2, and
// anything higher gives -1.
QUOTEAPI_EXPORT int32_t ConnectHq(uint8_t channel, const char* host, int32_t port, const char* user, const char* password,
                                  void* window, bool flag, int32_t level)
{
    return Library::instance().connect(channel, host, port, user, password, level);
}
QUOTEAPI_EXPORT void DisConnectHq(uint8_t channel)
{
    Library::instance().disconnect(channel);
}
// An unknown market counts as not connected, because up() turns the -1 from ChannelOfMarket into
// false.
QUOTEAPI_EXPORT bool CheckConnect(const char* market)
{
    return Library::instance().up(ChannelOfMarket(market));
}
QUOTEAPI_EXPORT int32_t IsAllHqConnected()
{
    return Library::instance().allUp();
}
QUOTEAPI_EXPORT void GetAllHqStatus(char* text, int32_t size)
{
    if (!text || size <= 0)
        return;
    const std::string s = Library::instance().status();
    size_t n = std::min<size_t>(s.size(), static_cast<size_t>(size) - 1);
    // Steps back while the first byte left out is a UTF-8 continuation byte. With size 8, n starts
    // at 7, inside the second Chinese character, and falls to 5, so the text keeps "{[" and one
    // whole character.
    while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;  // never cut a character in two
    std::memcpy(text, s.data(), n);
    text[n] = '\0';
}
