// Loopback figures of the workstation library and the back office: small "CARRAY" round
// trips from one and from eight client threads, each beside a raw blocking TCP ping-pong of
// the same 64-byte messages (ratio_to_raw), and push fan-out to ten subscribers.
// Run: build-bench/bin/bench_atmi (a back office is started in-process on a free port).

#include "backoffice/core/database.h"
#include "bench/benchsupport.h"
#include "framework/data/middleware/tuxedo.h"

#include "platform/atmi/wire.h"

#include <benchmark/benchmark.h>

#include <netinet/in.h>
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
// Calls per second of `threads` clients, each on its own connection, for about a second.
double RawRate(int threads)
{
    static std::mutex mutex;
    static std::map<int, double> measured;
    std::lock_guard lock(mutex);
    if (auto it = measured.find(threads); it != measured.end())
        return it->second;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener, 64);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    const uint16_t port = ntohs(a.sin_port);
    std::vector<std::thread> servers, clients;
    for (int i = 0; i < threads; ++i)
        servers.emplace_back([listener] {
            const int fd = ::accept(listener, nullptr, nullptr);
            wire::TuneSocket(fd);
            char buf[64];
            while (wire::ReadExact(fd, buf, sizeof buf) && wire::WriteAll(fd, buf, sizeof buf)) { }
            ::close(fd);
        });
    std::atomic<long> calls{0};
    const auto until = Clock::now() + std::chrono::seconds(1);
    for (int i = 0; i < threads; ++i)
        clients.emplace_back([&] {
            std::string err;
            const int fd = wire::ConnectTcp("127.0.0.1", port, err);
            char buf[64] = {};
            long n = 0;
            while (Clock::now() < until && wire::WriteAll(fd, buf, sizeof buf) && wire::ReadExact(fd, buf, sizeof buf))
                ++n;
            calls += n;
            ::close(fd);
        });
    for (auto& t : clients)
        t.join();
    for (auto& t : servers)
        t.join();
    ::close(listener);
    return measured[threads] = double(calls.load());
}

void BM_CarrayEcho(benchmark::State& state)
{
    if (state.thread_index() == 0)
        RawRate(state.threads());
    Office();
    Join();
    auto tpalloc = Api<PFN_tpalloc>(slot_tpalloc);
    auto tpfree = Api<PFN_tpfree>(slot_tpfree);
    auto tpcall = Api<PFN_tpcall>(slot_tpcall);
    char* in = tpalloc("CARRAY", nullptr, 64);
    char* out = tpalloc("CARRAY", nullptr, 64);
    std::memset(in, 'q', 64);
    std::vector<double> micros;
    micros.reserve(1 << 20);
    const auto started = Clock::now();
    for (auto _ : state) {
        long olen = 0;
        const auto t0 = Clock::now();
        if (tpcall("ECHO", in, 64, &out, &olen, 0) != 0 || olen != 64)
            state.SkipWithError("call failed");
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    const double rate = double(state.iterations()) / std::chrono::duration<double>(Clock::now() - started).count();
    const double raw = RawRate(state.threads());
    state.SetItemsProcessed(state.iterations());
    // Averaged over the threads: the sum of their rates over the raw rate of as many.
    state.counters["ratio_to_raw"] = benchmark::Counter(rate / (raw / state.threads()), benchmark::Counter::kAvgThreads);
    state.counters["raw_calls_per_s"] = benchmark::Counter(raw, benchmark::Counter::kAvgThreads);
    state.counters["p50_us"] = benchmark::Counter(Percentile(micros, 0.50), benchmark::Counter::kAvgThreads);
    state.counters["p99_us"] = benchmark::Counter(Percentile(micros, 0.99), benchmark::Counter::kAvgThreads);
    tpfree(in);
    tpfree(out);
    Api<PFN_tpterm>(slot_tpterm)();
}
BENCHMARK(BM_CarrayEcho)->Threads(1)->Threads(8)->UseRealTime()->MinTime(2.0);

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
BENCHMARK(BM_PushFanout)->Arg(10000)->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
