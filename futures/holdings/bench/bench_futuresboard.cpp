// The compact desks' exchange board and quote list as lina over an in-process back office and
// its quote feed on loopback: a board of 1,000 contracts shown until every row has its quote
// from the bulk load of 20 batches of 50 (`Board1000`, goal 2 s); a 20 ms tick of 5,000 pushed
// quotes a second over those rows (`BoardTick`, goal 5 ms); the compact quote list taking
// 10,000 pushed entrusts at 2,000 a second (`LitePushes`, `ui_share` the user-interface
// thread's processor time over the wall time, goal 10 %).
//   ./bench_futuresboard --benchmark_filter=BoardTick
#include "backoffice/feed/quotefeed.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "futures/holdings/futureholdingslite.h"
#include "futures/holdings/hqmarketboard.h"
#include "futures/holdings/hqrecords.h"
#include "orders/services/store/datapushpublic.h"
#include "quotes/hqinterface.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

using namespace futures;

constexpr int kContracts = 1000, kPerTick = 100, kItems = 10000, kItemsPerBatch = 100;

QString Code(int i)
{
    return QStringLiteral("QB%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Runs the event loop until Done or 30 s.
template <class Done>
bool RunUntil(const Done& done)
{
    return bench_support::RunEventsUntil(done, 30000);
}

bool AllQuoted(TfrmFutureMarketHQQuery& board)
{
    TKwDataSet& rows = board.Rows();
    if (rows.RecordCount() < kContracts)
        return false;
    for (int r = 1; r <= rows.RecordCount(); ++r) {
        rows.SetRecNo(r);
        if (rows.FieldByName(QStringLiteral("en_buy_price1")).AsFloat() <= 0)
            return false;
    }
    return true;
}

void Board1000(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        TfrmFutureMarketHQQuery board(nullptr, QStringLiteral("7"));
        board.resize(1100, 400);
        board.show();
        if (!RunUntil([&] { return board.Ready() && AllQuoted(board); })) {
            state.SkipWithError("the bulk load did not fill the board");
            return;
        }
        state.PauseTiming();
        rows = board.Rows().RecordCount();
        board.Shut();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(Board1000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void BoardTick(benchmark::State& state)
{
    TfrmFutureMarketHQQuery board(nullptr, QStringLiteral("7"));
    board.resize(1100, 400);
    board.show();
    if (!RunUntil([&] { return board.Ready() && AllQuoted(board); })) {
        state.SkipWithError("the bulk load did not fill the board");
        return;
    }
    board.tmrRefHQ->stop();
    board.CallBack().TakeAll();
    int start = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int n = 0; n < kPerTick; ++n) {
            RQHRealTime q;
            q.code = Code((start + n * 7) % kContracts);
            q.market = QStringLiteral("7");
            q.v[3] = 4000 + (n % 50) * 0.2;
            q.v[6] = q.v[3] - 0.2;
            q.v[8] = q.v[3] + 0.2;
            q.v[10] = 4000;
            q.key = QuoteCodeKey(q.code);
            board.CallBack().Push(std::move(q));
        }
        start += kPerTick;
        state.ResumeTiming();
        board.ApplyQueuedQuotes();
        // the repaint the tick asks for belongs to it
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = board.Rows().RecordCount();
}
BENCHMARK(BoardTick)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(50));

void LitePushes(benchmark::State& state)
{
    TfrmHQQueryLite pane(nullptr);
    pane.resize(900, 300);
    pane.show();
    if (!RunUntil([&] { return pane.QuotePushStarted(); })) {
        state.SkipWithError("the list did not load");
        return;
    }
    pane.tmrRefHQ->stop();
    double share = 0;
    for (auto _ : state) {
        const int mark = pane.Merge().EntrustMark;
        const int passesBefore = pane.Passes();
        std::atomic<bool> fed{false};
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = bench_support::ThreadCpuMs();
        // the subscription's worker: a batch every 50 ms, 2,000 items a second
        std::thread feeder([&] {
            for (int b = 0; b < kItems / kItemsPerBatch; ++b) {
                TEntAddList adds;
                for (int i = 0; i < kItemsPerBatch; ++i) {
                    auto add = std::make_unique<orders::TDataPushItemFutureEntAdd>();
                    add->vc_report_code = QStringLiteral("IF2701");
                    add->c_market_no = QStringLiteral("7");
                    add->c_entrust_direction = QStringLiteral("V");
                    add->l_entrust_amount = 1;
                    add->l_entrust_serial_no = mark + 1 + b * kItemsPerBatch + i;
                    adds.push_back(std::move(add));
                }
                pane.OnMsgReceive({}, {}, {}, adds, {});
                std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
            }
            fed = true;
        });
        // an idle event loop waits in the system, so the thread's processor time is the pane's work
        QEventLoop idle;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &idle, [&] {
            if (fed.load() && pane.PendingCount() == 0 && pane.Passes() > passesBefore)
                idle.quit();
        });
        check.start(20);
        idle.exec();
        const double cpu = bench_support::ThreadCpuMs() - cpu0;
        const double elapsed = double(wall.nsecsElapsed()) / 1e6;
        feeder.join();
        share = cpu / elapsed;
        state.SetIterationTime(elapsed / 1e3);
    }
    state.counters["ui_share"] = share;
    state.counters["passes"] = pane.Passes();
}
BENCHMARK(LitePushes)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(1))->UseManualTime();

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    // 1,000 index futures on the financial exchange.
    bench_support::SeedIndexFutures(bo, kContracts, Code);
    QuoteFeedOptions o;
    FeedOptionsFromDatabase(bo.office().database(), o);
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.ticksPerSecond = 0;
    QuoteFeed feed(o);
    feed.start();
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    // her list: the contract the pushed entrusts are of
    dir.writeFile(QStringLiteral("config/layout/selectstock.ini"),
                  "[TfrmSelectStock_selfstock_3]\n1=IF2701ZJ|0|0|0|0||1|0|0\n");
    RefreshMemStore(QStringLiteral("toperconfigure,topmenurights,topfundright,tfundinfo,tasset,tcombi,tstockinfo,"
                                   "tfuturesinfo,tentruststockholder,tdictionary,tcurrencyinfo,tmarketinfo,tfuturekind,"
                                   "tpriceinterval"));
    if (HqConnect(2, QStringLiteral("127.0.0.1"), feed.port(), QString(), QString(), nullptr, true, 1) < 0)
        return 1;
    const int rc = bench_support::RunJoined(argc, argv);
    HqDisconnect(2);
    feed.stop();
    return rc;
}
