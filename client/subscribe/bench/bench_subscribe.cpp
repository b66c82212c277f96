// Push delivery end to end: 10,000 messages published by the back office at 2,000 a second
// reach TSubscribe's OnReceive on the UI thread (through the workstation library, its queue
// and the UI thread's event). Counters: p50, p99 and max latency in milliseconds.
// Run: build-bench/bin/bench_subscribe (a back office is started in-process on a free port;
// build wtuxwstarn too).

#include "backoffice/core/adminchannel.h"
#include "testing/bench/benchsupport.h"
#include "client/subscribe/subscribe.h"
#include "framework/data/middleware/bizpacket.h"
#include "framework/data/middleware/tuxedo.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using bench_support::Percentile;
using Clock = std::chrono::steady_clock;

BackOffice& Office()
{
    static BackOffice* office = [] {
        BackOffice* bo = bench_support::StartBenchOffice();
        QString err;
        if (TuxedoInitFromEnv(err) != 0) {
            std::fprintf(stderr, "join failed: %s\n", err.toUtf8().constData());
            std::abort();
        }
        return bo;
    }();
    return *office;
}

void BM_PushToUiThread(benchmark::State& state)
{
    const int count = int(state.range(0));
    const int rate = int(state.range(1));
    BackOffice& office = Office();
    TSubscribe sub;
    std::vector<double> latencies;
    latencies.reserve(size_t(count));
    // When each message left, by its serial number (the packed integers are 32 bits).
    std::vector<std::atomic<qint64>> sentNs(static_cast<size_t>(count));
    sub.OnReceive = [&](const QString&, const QString&, TBizUnpacker* d) {
        const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
        const int i = d ? int(d->FindField(u"l_serial_no")->AsInt64()) : -1;
        if (i >= 0 && i < count)
            latencies.push_back(double(now - sentNs[size_t(i)].load()) / 1e6);
    };
    QString err;
    if (!sub.Subscribe(QStringLiteral("1001"), QStringLiteral("9"), err)) {
        state.SkipWithError(err.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        latencies.clear();
        const auto start = Clock::now();
        std::thread publisher([&] {
            const auto gap = std::chrono::nanoseconds(1'000'000'000 / rate);
            for (int i = 0; i < count; ++i) {
                std::this_thread::sleep_until(start + gap * i);
                QJsonArray fields{QJsonArray{QStringLiteral("vc_table_name"), QStringLiteral("tstockinfo")},
                                  QJsonArray{QStringLiteral("l_serial_no"), QString::number(i)}};
                const QByteArray body = PackFields(fields);
                sentNs[size_t(i)] =
                    std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
                office.publish(QStringLiteral("1001"), QStringLiteral("9"), body);
            }
        });
        const auto deadline = Clock::now() + std::chrono::seconds(count / rate + 30);
        while (int(latencies.size()) < count && Clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        publisher.join();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["received"] = double(latencies.size());
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["max_ms"] = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
    sub.Unsubscribe(false, QStringLiteral("1001"), QStringLiteral("9"), err);
}
BENCHMARK(BM_PushToUiThread)
    ->Args({10000, 2000})
    ->Iterations(bench_support::Passes(1))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench_support::RunBenchmarks(argc, argv);
}
