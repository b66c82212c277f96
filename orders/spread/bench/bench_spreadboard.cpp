// The spread desk's pair board as lina over an in-process back office and its quote feed on
// loopback: 50 pairs of 100 contracts loaded, each leg's snapshot asked and collected in
// batches of 50 (`Snapshots100`, goal 1 s), and 10,000 queued quotes over the 100 contracts
// applied in one 100 ms pass (`ApplyPushes`, goal 30 ms) against a bare update of the same
// cells of the same lines (`bare_ms`, goal 3x).
//   ./bench_spreadboard --benchmark_filter=ApplyPushes
#include "backoffice/feed/quotefeed.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "orders/spread/selectspreadstock.h"
#include "orders/spread/spreadfuturehqquery.h"
#include "quotes/hqinterface.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTimer>

namespace {

using namespace orders;

// Pair i takes contracts 2i and 2i + 1, so the 50 pairs use each of the 100 contracts once. The
// 10,000 quotes come to 100 for each contract.
constexpr int kPairs = 50, kContracts = 2 * kPairs, kPushes = 10000;

QString Code(int i)
{
    return QStringLiteral("BZ%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Both benchmarks call this before they build a board, and main deletes the file after the run.
void WritePairs()
{
    QString op;
    GetOperatorNo(op);
    std::vector<TSpreadPair> pairs;
    // Pair 0 is BZ0000ZJ with BZ0001ZJ and pair 49 is BZ0098ZJ with BZ0099ZJ. The file keeps the
    // ZJ ending, while the queued quotes carry the plain code.
    for (int i = 0; i < kPairs; ++i)
        pairs.push_back({Code(2 * i) + QStringLiteral("ZJ"), Code(2 * i + 1) + QStringLiteral("ZJ"), 1, 2});
    WriteSpreadPairs(SelectSpreadFutureStockFile(), op, pairs);
}

void Snapshots100(benchmark::State& state)
{
    WritePairs();
    TfrmSpreadFutureHQQuery board(nullptr);
    int queued = 0;
    for (auto _ : state) {
        board.LoadSelection();
        // Counting the queue is not timed. TakeAll also empties it, so the next pass starts from
        // nothing, and the counter reports the last pass alone.
        state.PauseTiming();
        queued = int(board.Callback().TakeAll().size());
        state.ResumeTiming();
    }
    state.counters["snapshots"] = queued;
    state.counters["lines"] = board.qryBaseHQ->RecordCount();
}
BENCHMARK(Snapshots100)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void ApplyPushes(benchmark::State& state)
{
    WritePairs();
    TfrmSpreadFutureHQQuery board(nullptr);
    // With the timer stopped, the direct ApplyQueuedQuotes call below is what works through the
    // queue.
    board.tmrRefHQ->stop();
    // Whatever building the board has queued is dropped, so that the timed pass meets just the
    // pushes made below.
    board.Callback().TakeAll();
    TKwDataSet& rows = *board.qryBaseHQ;
    const QString market = QStringLiteral("7");
    double bare = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int n = 0; n < kPushes; ++n) {
            auto q = std::make_unique<RQHRealTime>();
            // The codes go round: n = 0, 100, 200 and so on up to 9900 are all BZ0000, whose last
            // price climbs from 4000 to 5980.
            q->Code = Code(n % kContracts);
            q->Market = market;
            q->Values[3] = 4000 + n * 0.2;
            q->Values[6] = q->Values[3] - 0.2;
            q->Values[8] = q->Values[3] + 0.2;
            q->Values[10] = 4000;
            // The quote is moved into the queue, so q is empty after this and a new one is made on
            // the next turn.
            board.Callback().Queue(std::move(q));
        }
        state.ResumeTiming();
        // This call is the only work inside the timed part of a pass.
        board.ApplyQueuedQuotes();
        state.PauseTiming();
        // The same cells of the same lines, written one quote after another.
        QElapsedTimer t;
        t.start();
        QHash<QString, int> first, second;
        const int c1 = rows.FieldByName(QStringLiteral("vc_report_code")).Index();
        const int c2 = rows.FieldByName(QStringLiteral("vc_report_code2")).Index();
        // Records are counted from 1 and ValueAt-style reads from 0, hence r + 1. Building the two
        // lookups falls inside the bare time as well.
        for (int r = 0; r < rows.RecordCount(); ++r) {
            first.insert(rows.TextAt(r, c1), r + 1);
            second.insert(rows.TextAt(r, c2), r + 1);
        }
        rows.BeginUpdate();
        for (int n = 0; n < kPushes; ++n) {
            const QString code = Code(n % kContracts);
            const double last = 4000 + n * 0.2;
            // Even contract numbers stand in the first leg and odd ones in the second, so a code
            // is found in one of the two lookups.
            const bool firstLeg = first.contains(code);
            rows.SetRecNo(firstLeg ? first.value(code) : second.value(code));
            rows.Edit();
            const char* const fields1[] = {"en_last_price",       "en_buy_price1", "en_sale_price1", "en_pre_price",
                                           "en_updown_price",     "l_buy_amount1", "l_sale_amount1", "l_market_deal_amount",
                                           "en_max_price",        "en_min_price",  "en_open_price",  "en_uplimited_price",
                                           "en_downlimited_price"};
            const char* const fields2[] = {"en_last_price2",      "en_buy_price2",        "en_sale_price2",
                                           "en_pre_price2",       "l_buy_amount2",        "l_sale_amount2",
                                           "en_uplimited_price2", "en_downlimited_price2"};
            // A first-leg quote writes 13 cells and a second-leg quote 8. The 4 shared cells below
            // bring that to 17 and 12 writes for one quote.
            if (firstLeg)
                for (const char* f : fields1)
                    rows.FieldByName(QString::fromLatin1(f)).SetValue(last);
            else
                for (const char* f : fields2)
                    rows.FieldByName(QString::fromLatin1(f)).SetValue(last);
            for (const char* f : {"en_basic_diff", "en_buy_price", "en_sale_price", "en_last_price1"})
                rows.FieldByName(QString::fromLatin1(f)).SetValue(last);
            rows.Post();
        }
        rows.EndUpdate();
        // The bare time adds up in milliseconds while the benchmark's own clock is paused. It is
        // divided by the passes at the end.
        bare += t.nsecsElapsed() / 1e6;
        state.ResumeTiming();
    }
    state.counters["bare_ms"] = bare / double(state.iterations());
    state.counters["lines"] = rows.RecordCount();
}
BENCHMARK(ApplyPushes)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    // 100 index futures of the pairs.
    bench_support::SeedIndexFutures(bo, kContracts, Code);
    QuoteFeedOptions o;
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.ticksPerSecond = 0;
    for (int i = 0; i < kContracts; ++i)
        o.securities.push_back({QStringLiteral("7"), Code(i), QStringLiteral("合约"), 4000000, 1});
    QuoteFeed feed(o);
    feed.start();
    // The two early returns come before any benchmark has run, so there is no pair file to remove
    // on those paths.
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    RefreshMemStore(QStringLiteral("tstockinfo,tfuturesinfo,tmarketinfo,tpriceinterval"));
    if (HqConnect(2, QStringLiteral("127.0.0.1"), feed.port(), QString(), QString(), nullptr, true, 1) < 0)
        return 1;
    // The result is held back so that the connection is closed, the file removed and the feed
    // stopped, in that order, before the program returns it.
    const int rc = bench_support::RunJoined(argc, argv);
    HqDisconnect(2);
    QFile::remove(SelectSpreadFutureStockFile());
    feed.stop();
    return rc;
}
