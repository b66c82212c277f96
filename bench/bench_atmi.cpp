// Loopback figures of the workstation library and the back office: small "CARRAY" round
// trips from one and from eight client threads, and push fan-out to ten subscribers.
// Run: build-bench/bin/bench_atmi (a back office is started in-process on a free port).

#include "backoffice/core/backoffice.h"
#include "framework/data/middleware/tuxedo.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kUser = "bench";
const char* const kPassword = "bench-password";

BackOffice& Office()
{
    static BackOffice* office = [] {
        BackOfficeOptions o;
        o.listenPort = 0;
        o.echoJournal = false;
        o.seed = QStringLiteral("empty");
        auto* bo = new BackOffice(o);
        bo->start();
        bo->setUserPassword(QString::fromLatin1(kUser), QString::fromLatin1(kPassword), 1000);
        bo->services().add(QStringLiteral("ECHO"), [](const ServiceRequest& r) { return ServiceReply::carray(r.data); });
        ::setenv("WSNADDR", bo->address().toUtf8().constData(), 1);
        ::setenv("TUXEDO_NAME", kUser, 1);
        ::setenv("TUXEDO_PASS", kPassword, 1);
        return bo;
    }();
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

double Percentile(std::vector<double>& v, double p)
{
    if (v.empty())
        return 0;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k];
}

void BM_CarrayEcho(benchmark::State& state)
{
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
    for (auto _ : state) {
        long olen = 0;
        const auto t0 = Clock::now();
        if (tpcall("ECHO", in, 64, &out, &olen, 0) != 0 || olen != 64)
            state.SkipWithError("call failed");
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    state.SetItemsProcessed(state.iterations());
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
    void Closed() override {}
    void Reserved() override {}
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
                subscribe(handles[size_t(i)], "1003", "l_operator_no=1", err);
            }).join();
        }
        Join();
        Subscriber self;
        const long publisher = regpushclient(&self);
        char err[kPushErrorBufferSize];
        const auto t0 = Clock::now();
        for (int m = 0; m < messages; ++m) {
            char body[64] = {};
            const Clock::rep now = Clock::now().time_since_epoch().count();
            std::memcpy(body, &now, sizeof now);
            if (pushmsg(publisher, 50, "1003", "l_operator_no=1", body, sizeof body, err) != 0)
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
