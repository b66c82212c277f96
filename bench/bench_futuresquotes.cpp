// The futures desk's quote list as lina over an in-process back office and its quote feed on
// loopback: 200 self-selected contracts loaded (file, cache, first quotes, one list
// subscription; `Load200`, goal 1.5 s); a 400 ms tick of 10,000 pushed quotes a second over the
// 200 rows (`PushTick`, goal 10 ms and at most 1.5x `bare_ms`, the same cells written into a bare
// model shown in a QTableView); the collapse of 100,000 queued records (`Collapse100k`, goal
// 20 ms).
//   ./bench_futuresquotes --benchmark_filter=PushTick
#include "backoffice/feed/quotefeed.h"
#include "bench/benchsupport.h"
#include "bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "futures/holdings/hqquery.h"
#include "futures/holdings/hqrecords.h"
#include "quotes/hqinterface.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QStandardItemModel>
#include <QTableView>

namespace {

using namespace futures;

// A tick of 4,000 is 10,000 quotes a second for 0.4 s, or 20 for each contract. The queue of
// 100,000 holds 500 for each.
constexpr int kContracts = 200, kPerTick = 4000, kQueued = 100000;

// Zero-padded to four digits, so Code(7) is QZ0007. The seeded futures, the feed's securities, the
// list and the pushes all take their codes from here and therefore agree.
QString Code(int i)
{
    return QStringLiteral("QZ%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Writes the list under the logged-in operator's number, so the login in main has to come first.
// The list wants the code with its ZJ suffix, while pushed quotes carry the bare code and the
// market apart.
void WriteList()
{
    QString op;
    GetOperatorNo(op);
    std::vector<TSelfStockEntry> list;
    for (int i = 0; i < kContracts; ++i)
        list.push_back({Code(i) + QStringLiteral("ZJ"), 1, 4100, 2, 3900, QString(), 1, 0, 0});
    WriteSelfStocks(op, list);
}

// Cycles through the contracts from Start. With Start 0, n = 53 gives QZ0053 at 4000.6 in v[3],
// with 4000.4 in v[6] and 4000.8 in v[8].
std::vector<RQHRealTime> Pushes(int Count, int Start)
{
    std::vector<RQHRealTime> out;
    out.reserve(size_t(Count));
    for (int n = 0; n < Count; ++n) {
        RQHRealTime q;
        q.code = Code((Start + n) % kContracts);
        q.market = QStringLiteral("7");
        q.v[3] = 4000 + ((Start + n) % 50) * 0.2;
        q.v[6] = q.v[3] - 0.2;
        q.v[8] = q.v[3] + 0.2;
        q.v[7] = q.v[9] = 10;
        q.v[10] = 4000;
        // Derived from the code, so it has to be set after it.
        q.key = QuoteCodeKey(q.code);
        out.push_back(std::move(q));
    }
    return out;
}

void Load200(benchmark::State& state)
{
    WriteList();
    int rows = 0;
    bool subscribed = false;
    for (auto _ : state) {
        TfrmHQQuery pane(nullptr);
        // the first tick hands the list to the quote library
        pane.tmrRefHQTimer();
        state.PauseTiming();
        rows = pane.Rows().RecordCount();
        subscribed = pane.Subscribed();
        // The pane is destroyed at the end of the loop body with the clock running again, so its
        // teardown is part of the reported time along with its construction and first tick.
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["subscribed"] = subscribed;
}
BENCHMARK(Load200)->Unit(benchmark::kMillisecond)->Iterations(3);

void PushTick(benchmark::State& state)
{
    WriteList();
    TfrmHQQuery pane(nullptr);
    // With both timers stopped, neither can fire while the pane settles or between passes; the
    // loop's own ApplyPushedQuotes does the work.
    pane.tmrRefHQ->stop();
    pane.tmrRefreshBaseHQ->stop();
    pane.resize(1168, 494);
    pane.show();
    bench_support::Settle();
    // Drops what was queued while the pane was loading and settling, so the first pass starts from
    // its own 4,000 quotes.
    pane.CallBack().TakeAll();

    // The bare model: the same cells of the same rows, shown.
    QStandardItemModel bare(kContracts, 24);
    QTableView view;
    view.setModel(&bare);
    view.resize(1168, 494);
    view.show();
    // Finds a row of the bare model by code. An unknown code would fall to row 0, but the pushes
    // use only codes entered here.
    QHash<QString, int> rowOf;
    for (int r = 0; r < kContracts; ++r)
        rowOf.insert(Code(r), r);

    int start = 0;
    double bareMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (RQHRealTime& q : Pushes(kPerTick, start))
            pane.CallBack().Push(std::move(q));
        state.ResumeTiming();
        pane.ApplyPushedQuotes();
        state.PauseTiming();
        // The first batch was moved into the queue, so the same arguments are used to make an
        // equal one for the bare model.
        const std::vector<RQHRealTime> again = Pushes(kPerTick, start);
        QElapsedTimer t;
        t.start();
        // Every quote is written, 12 cells each, which makes 48,000 setData calls a tick.
        for (const RQHRealTime& q : again) {
            const int r = rowOf.value(q.code);
            for (int c = 0; c < 12; ++c)
                bare.setData(bare.index(r, c), q.v[size_t(c)]);
        }
        // The benchmark clock is paused here, so this comparison is kept on its own timer and
        // averaged over the passes below.
        bareMs += t.nsecsElapsed() / 1e6;
        start += kPerTick;
        state.ResumeTiming();
    }
    state.counters["bare_ms"] = bareMs / double(state.iterations());
    state.counters["rows"] = pane.Rows().RecordCount();
}
BENCHMARK(PushTick)->Unit(benchmark::kMillisecond)->Iterations(20);

// Only SetActive(true) is timed. The records are pushed while the callback is inactive, and
// TakeAll empties it afterwards so that each pass starts with nothing left over. The callback is
// given up through Release, not delete.
void Collapse100k(benchmark::State& state)
{
    auto* callback = new THqCallBack;
    size_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        callback->SetActive(false);
        for (RQHRealTime& q : Pushes(kQueued, 0))
            callback->Push(std::move(q));
        state.ResumeTiming();
        callback->SetActive(true);
        state.PauseTiming();
        kept = callback->TakeAll().size();
        state.ResumeTiming();
    }
    callback->Release();
    state.counters["kept"] = double(kept);
}
BENCHMARK(Collapse100k)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    // 200 index futures of lina's list.
    bench_support::SeedIndexFutures(bo, kContracts, Code);
    QuoteFeedOptions o;
    // Port 0 lets the system pick a free port; feed.port() gives the real one once the feed has
    // started.
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.ticksPerSecond = 0;
    for (int i = 0; i < kContracts; ++i)
        o.securities.push_back({QStringLiteral("7"), Code(i), QStringLiteral("合约"), 4000000, 1});
    QuoteFeed feed(o);
    feed.start();
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    RefreshMemStore(QStringLiteral("toperconfigure,tstockinfo,tfuturesinfo,tmarketinfo,tcurrencyinfo,tfuturekind,"
                                   "tpriceinterval"));
    if (HqConnect(2, QStringLiteral("127.0.0.1"), feed.port(), QString(), QString(), nullptr, true, 1) < 0)
        return 1;
    const int rc = bench_support::RunJoined(argc, argv);
    // The client side disconnects before the feed it is connected to stops.
    HqDisconnect(2);
    feed.stop();
    return rc;
}
