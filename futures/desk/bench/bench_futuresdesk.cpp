// The full futures desk "期货交易" as lina over an in-process back office and its quote feed on
// loopback, with 500 contracts on her quote list and 2,000 positions of 500 futures units:
//  - the desk opened as its menu opener makes it, to its first paint (`OpenToFirstPaint`, goal
//    300 ms);
//  - 10,000 pushed quotes of the contract shown on the quote panel at 2,000 a second, through the
//    quote library to the panel's 100 ms step and the quote list's tick (`PanelPushes10000`:
//    `ui_share` the user-interface thread's processor time over the wall time, goal 5 %);
//  - the panel's `GetContractQuote` after a push (`ContractQuoteAfterPush`, goal 0.05 ms).
//   ./bench_futuresdesk --benchmark_filter=Open
#include "backoffice/feed/quotefeed.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "client/executemanager.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "futures/desk/frmfuturesdealmain.h"
#include "futures/holdings/hqquery.h"
#include "futures/holdings/hqrecords.h"
#include "futures/services/frmfuturetrendform.h"
#include "orders/entruststore/entruststoremanager.h"
#include "quotes/hqinterface.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using namespace futures;

constexpr int kContracts = 500, kUnits = 500, kPerUnit = 4;
constexpr int kPushes = 10000, kPerBatch = 20;  // a batch every 10 ms

QuoteFeed* g_feed = nullptr;

QString Code(int i)
{
    return QStringLiteral("DK%1").arg(i, 4, 10, QLatin1Char('0'));
}

// As the menu opener makes the desk, then shown and painted once.
std::unique_ptr<TfrmFuturesDealMain> OpenDesk()
{
    auto desk = std::make_unique<TfrmFuturesDealMain>();
    desk->BuildHostedForms();
    desk->resize(1366, 768);
    desk->show();
    QCoreApplication::processEvents();
    desk->repaint();
    return desk;
}

// The stores are the program's: the first desk loads them, later desks show them.
void OpenToFirstPaint(benchmark::State& state)
{
    OpenDesk().reset();
    QCoreApplication::processEvents();
    int listed = 0;
    for (auto _ : state) {
        auto desk = OpenDesk();
        state.PauseTiming();
        listed = desk->HqQuery() ? desk->HqQuery()->Rows().RecordCount() : 0;
        desk.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["listed"] = listed;
    if (listed != kContracts)
        state.SkipWithError("the quote list does not list the 500 contracts");
}
BENCHMARK(OpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

std::unique_ptr<TfrmFuturesDealMain> g_desk;

// The shown contract's panel once its snapshot is in.
TfrmFutureTrendForm* ShownPanel()
{
    if (!g_desk) {
        g_desk = OpenDesk();
        TfrmFutureTrendForm* panel = g_desk->TrendForm();
        if (!panel)
            return nullptr;
        panel->ResSetTrend(QStringLiteral("7"), Code(0), QStringLiteral("合约%1").arg(Code(0)));
        TFutureQuote q{};
        if (!bench_support::RunEventsUntil([&] { return panel->GetContractQuote(QStringLiteral("7"), Code(0), q); }, 60000))
            return nullptr;
    }
    return g_desk->TrendForm();
}

// The feed's prices are thousandths, as on the wire.
int LastOf(int n)
{
    return 4000000 + (n % 50 + 1) * 200;
}

void PanelPushes10000(benchmark::State& state)
{
    TfrmFutureTrendForm* panel = ShownPanel();
    if (!panel) {
        state.SkipWithError("the panel has no quote of the shown contract");
        return;
    }
    double share = 0, last = 0;
    for (auto _ : state) {
        std::atomic<bool> fed{false};
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = bench_support::ThreadCpuMs();
        std::thread feeder([&] {
            auto next = std::chrono::steady_clock::now();
            for (int b = 0; b < kPushes / kPerBatch; ++b) {
                for (int i = 0; i < kPerBatch; ++i) {
                    g_feed->setQuote(QStringLiteral("7"), Code(0),
                                     QJsonObject{{QStringLiteral("last"), LastOf(b * kPerBatch + i)},
                                                 {QStringLiteral("bid1"), LastOf(b * kPerBatch + i) - 200},
                                                 {QStringLiteral("ask1"), LastOf(b * kPerBatch + i) + 200}});
                    g_feed->pushNow(QStringLiteral("7"), Code(0));
                }
                next += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(next);
            }
            fed = true;
        });
        // An idle event loop waits in the system, so the thread's processor time is the desk's work.
        const double final = LastOf(kPushes - 1) / 1000.0;
        QEventLoop idle;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &idle, [&] {
            TFutureQuote q{};
            if (fed.load() && panel->QueuedCount() == 0 && panel->GetContractQuote(QStringLiteral("7"), Code(0), q) &&
                q[3] == final)
                idle.quit();
            if (wall.elapsed() > 120000)
                idle.quit();
        });
        check.start(20);
        idle.exec();
        const double cpu = bench_support::ThreadCpuMs() - cpu0;
        const double elapsed = double(wall.nsecsElapsed()) / 1e6;
        feeder.join();
        share = cpu / elapsed;
        TFutureQuote q{};
        panel->GetContractQuote(QStringLiteral("7"), Code(0), q);
        last = q[3];
        state.SetIterationTime(elapsed / 1e3);
    }
    state.counters["ui_share"] = share;
    state.counters["last"] = last;
    if (last != LastOf(kPushes - 1) / 1000.0)
        state.SkipWithError("the last pushed quote did not reach the panel");
}
BENCHMARK(PanelPushes10000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(1))->UseManualTime();

void ContractQuoteAfterPush(benchmark::State& state)
{
    TfrmFutureTrendForm* panel = ShownPanel();
    if (!panel) {
        state.SkipWithError("the panel has no quote of the shown contract");
        return;
    }
    g_feed->setQuote(QStringLiteral("7"), Code(0), QJsonObject{{QStringLiteral("last"), 4123400}});
    g_feed->pushNow(QStringLiteral("7"), Code(0));
    TFutureQuote q{};
    if (!bench_support::RunEventsUntil(
            [&] { return panel->GetContractQuote(QStringLiteral("7"), Code(0), q) && q[3] == 4123.4; }, 60000)) {
        state.SkipWithError("the push did not reach the panel");
        return;
    }
    for (auto _ : state) {
        panel->GetContractQuote(QStringLiteral("7"), Code(0), q);
        benchmark::DoNotOptimize(q);
    }
    state.counters["last"] = q[3];
}
BENCHMARK(ContractQuoteAfterPush)->Unit(benchmark::kMicrosecond);

// 500 index futures on lina's quote list; each of the 500 units holds 3 long lots of four of
// them.
void SeedDesk(testing_support::BackOfficeFixture& bo)
{
    bench_support::SeedIndexFutures(bo, kContracts, Code);
    bench_support::SeedFuturesUnits(bo, kUnits, 50000000, false);
    bench_support::SeedUnitHoldings(bo, kPerUnit, kContracts, QStringLiteral("DK"));
}

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    SeedDesk(bo);
    QuoteFeedOptions o;
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.minute = 100;
    o.ticksPerSecond = 0;
    for (int i = 0; i < kContracts; ++i)
        o.securities.push_back({QStringLiteral("7"), Code(i), QStringLiteral("合约%1").arg(Code(i)), 4000000, 1});
    QuoteFeed feed(o);
    feed.start();
    g_feed = &feed;
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    RefreshMemStore(bench_support::kFuturesDeskTables);
    {
        QString op;
        GetOperatorNo(op);
        std::vector<TSelfStockEntry> list;
        for (int i = 0; i < kContracts; ++i)
            list.push_back({Code(i) + QStringLiteral("ZJ"), 1, 4100, 2, 3900, QString(), 1, 0, 0});
        if (!WriteSelfStocks(op, list))
            return 1;
    }
    if (HqConnect(2, QStringLiteral("127.0.0.1"), feed.port(), QString(), QString(), nullptr, true, 1) < 0)
        return 1;
    // The program's background execution, which the panel's snapshot fetch runs on.
    TExecuteManager executor(nullptr);
    SetExecuteManager(&executor);
    const int rc = bench_support::RunJoined(argc, argv);
    g_desk.reset();
    bench_support::RunEventsUntil([&] { return executor.RunningCount() == 0; }, 10000);
    SetExecuteManager(nullptr);
    orders::FreeEntrustStoreInstance();
    HqDisconnect(2);
    feed.stop();
    return rc;
}
