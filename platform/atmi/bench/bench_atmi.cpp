// Loopback figures of the workstation library and the back office: small "CARRAY" round
// trips from one and from eight client threads, in rounds taken in turn with a raw blocking
// TCP ping-pong of the same 64-byte messages by the same threads (ratio_to_raw), and push
// fan-out to ten subscribers.
// Run: build-bench/bin/bench_atmi (a back office is started in-process on a free port).

#include "backoffice/core/database.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/middleware/tuxedo.h"

#include "platform/atmi/wire.h"

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench_support::Percentile;
using Clock = std::chrono::steady_clock;

BackOffice& Office()
{
    static BackOffice* office = bench_support::StartBenchOffice([](BackOffice& bo) {
        bo.services().add(QStringLiteral("ECHO"), [](const ServiceRequest& r) { return ServiceReply::carray(r.data); });
    });
    return *office;
}

template <typename Fn>
Fn Api(TuxedoSlot slot)
{
    return TuxedoClient().Entry<Fn>(slot);
}

void Join()
{
    QString err;
    if (TuxedoInitFromEnv(err) != 0) {
        std::fprintf(stderr, "join failed: %s\n", err.toUtf8().constData());
        std::abort();
    }
}

// The reference: a thread per connection echoing 64-byte messages over blocking sockets.
class RawEcho {
public:
    explicit RawEcho(int links)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 64);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        for (int i = 0; i < links; ++i)
            servers_.emplace_back([this] {
                const int fd = ::accept(listener_, nullptr, nullptr);
                wire::TuneSocket(fd);
                char buf[64];
                while (wire::ReadExact(fd, buf, sizeof buf) && wire::WriteAll(fd, buf, sizeof buf)) { }
                ::close(fd);
            });
    }
    ~RawEcho()
    {
        for (auto& t : servers_)
            t.join();
        ::close(listener_);
    }
    int Connect() const
    {
        std::string err;
        return wire::ConnectTcp("127.0.0.1", port_, err);
    }

private:
    int listener_ = -1;
    uint16_t port_ = 0;
    std::vector<std::thread> servers_;
};

// Rounds of a raw ping-pong and of tpcalls, taken in turn by the same client threads (each
// with its own connection of each kind), so both see the same load on the machine.
void BM_CarrayEcho(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    constexpr int kRounds = 10;
    constexpr auto kPhase = std::chrono::milliseconds(150);
    Office();
    RawEcho raw(threads);
    std::barrier sync(threads + 1);
    // Each phase has its own deadline: one is set while only the other is read.
    std::atomic<Clock::rep> rawUntil{0}, callUntil{0};
    const auto before = [](const std::atomic<Clock::rep>& until) {
        return Clock::now().time_since_epoch().count() < until.load();
    };
    std::atomic<long> rawCalls{0}, calls{0};
    std::atomic<bool> failed{false};
    std::mutex merge;
    std::vector<double> micros;
    std::vector<std::thread> clients;
    for (int i = 0; i < threads; ++i)
        clients.emplace_back([&] {
            Join();
            auto tpalloc = Api<PFN_tpalloc>(slot_tpalloc);
            auto tpfree = Api<PFN_tpfree>(slot_tpfree);
            auto tpcall = Api<PFN_tpcall>(slot_tpcall);
            char* in = tpalloc("CARRAY", nullptr, 64);
            char* out = tpalloc("CARRAY", nullptr, 64);
            std::memset(in, 'q', 64);
            const int fd = raw.Connect();
            char buf[64] = {};
            std::vector<double> mine;
            mine.reserve(1 << 18);
            for (int round = 0; round < kRounds; ++round) {
                sync.arrive_and_wait();  // raw phase
                long n = 0;
                while (before(rawUntil) && wire::WriteAll(fd, buf, sizeof buf) && wire::ReadExact(fd, buf, sizeof buf))
                    ++n;
                rawCalls += n;
                sync.arrive_and_wait();  // call phase
                n = 0;
                while (before(callUntil)) {
                    long olen = 0;
                    const auto t0 = Clock::now();
                    if (tpcall("ECHO", in, 64, &out, &olen, 0) != 0 || olen != 64) {
                        failed = true;
                        break;
                    }
                    mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
                    ++n;
                }
                calls += n;
            }
            ::close(fd);
            tpfree(in);
            tpfree(out);
            Api<PFN_tpterm>(slot_tpterm)();
            std::lock_guard lock(merge);
            micros.insert(micros.end(), mine.begin(), mine.end());
        });
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            Clock::time_point end = Clock::now() + kPhase;
            rawUntil = end.time_since_epoch().count();
            sync.arrive_and_wait();
            std::this_thread::sleep_until(end);
            end = Clock::now() + kPhase;
            callUntil = end.time_since_epoch().count();
            sync.arrive_and_wait();
            std::this_thread::sleep_until(end);
        }
    }
    for (auto& t : clients)
        t.join();
    if (failed)
        state.SkipWithError("call failed");
    const double seconds = std::chrono::duration<double>(kPhase).count() * kRounds;
    const double rate = double(calls.load()) / seconds, rawRate = double(rawCalls.load()) / seconds;
    state.counters["calls_per_s"] = rate;
    state.counters["raw_calls_per_s"] = rawRate;
    state.counters["ratio_to_raw"] = rawRate > 0 ? rate / rawRate : 0;
    state.counters["p50_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
}
BENCHMARK(BM_CarrayEcho)->Arg(1)->Arg(8)->Iterations(bench_support::Passes(1))->UseRealTime()->Unit(benchmark::kMillisecond);

struct Subscriber : IPushClientCallback {
    long QueryInterface(const void*, void**) override { return -1; }
    unsigned long AddRef() override { return 1; }
    unsigned long Release() override { return 1; }
    const char* GetClientName() override { return "bench"; }
    void Receive(const char*, const char*, const char*, const void* data, int len) override
    {
        Clock::rep sent = 0;
        if (len >= int(sizeof sent))
            std::memcpy(&sent, data, sizeof sent);
        const double us = std::chrono::duration<double, std::micro>(Clock::now().time_since_epoch()).count() -
                          std::chrono::duration<double, std::micro>(Clock::duration(sent)).count();
        std::lock_guard lock(mutex);
        latencies.push_back(us);
        cv.notify_all();
    }
    void Closed() override { }
    void Reserved() override { }
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<double> latencies;
};

void BM_PushFanout(benchmark::State& state)
{
    constexpr int kSubscribers = 10;
    const int messages = int(state.range(0));
    Office();
    auto regpushclient = Api<PFN_regpushclient>(slot_regpushclient);
    auto subscribe = Api<PFN_subscribe>(slot_subscribe);
    auto pushmsg = Api<PFN_pushmsg>(slot_pushmsg);
    auto unregpushclient = Api<PFN_unregpushclient>(slot_unregpushclient);
    for (auto _ : state) {
        std::vector<std::unique_ptr<Subscriber>> subs;
        std::vector<long> handles(kSubscribers);
        // Each subscriber rides on a connection of its own.
        for (int i = 0; i < kSubscribers; ++i) {
            subs.push_back(std::make_unique<Subscriber>());
            std::thread([&, i] {
                Join();
                handles[size_t(i)] = regpushclient(subs[size_t(i)].get());
                char err[kPushErrorBufferSize];
                subscribe(handles[size_t(i)], "1019", "l_operator_no=1", err);
            }).join();
        }
        Join();
        // A station publishes as its operator: notices to a colleague.
        Office().database().exec(
            QStringLiteral("insert or ignore into toperator (l_operator_no, vc_operator_code, "
                           "vc_operator_name, l_company_no) values (1, 'a', 'a', 1), (2, 'b', 'b', 1)"));
        Office().bindOperator(QString::fromLatin1(bench_support::kOfficeUser), 2);
        Subscriber self;
        const long publisher = regpushclient(&self);
        char err[kPushErrorBufferSize];
        const auto t0 = Clock::now();
        for (int m = 0; m < messages; ++m) {
            char body[64] = {};
            const Clock::rep now = Clock::now().time_since_epoch().count();
            std::memcpy(body, &now, sizeof now);
            if (pushmsg(publisher, 50, "1019", "l_operator_no=1", body, sizeof body, err) != 0)
                state.SkipWithError(err);
        }
        std::vector<double> all;
        long lost = 0;
        for (auto& s : subs) {
            std::unique_lock lock(s->mutex);
            s->cv.wait_for(lock, std::chrono::seconds(10), [&] { return int(s->latencies.size()) >= messages; });
            lost += messages - long(s->latencies.size());
            all.insert(all.end(), s->latencies.begin(), s->latencies.end());
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(seconds);
        state.counters["lost"] = double(lost);
        state.counters["deliveries_per_s"] = double(all.size()) / seconds;
        state.counters["p50_us"] = Percentile(all, 0.50);
        state.counters["p99_us"] = Percentile(all, 0.99);
        unregpushclient(publisher);
        for (long h : handles)
            unregpushclient(h);
    }
}
BENCHMARK(BM_PushFanout)->Arg(10000)->Iterations(bench_support::Passes(1))->UseManualTime();

}  // namespace

int main(int argc, char** argv)
{
    bench_support::FixBenchClock();
    return bench_support::RunBenchmarks(argc, argv);
}
