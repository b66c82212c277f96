// The trading desk at desk scale, against an in-process back office and its quote feed: the
// single-entrust desk opened to its first paint with the position view over 10,000 store
// positions, and one quote snapshot of 500 securities on loopback.
//   ./bench_tradedesk --benchmark_filter=Open
#include "backoffice/feed/quotedetailservices.h"
#include "backoffice/feed/quotefeed.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "orders/desk/gethqservice.h"
#include "orders/desk/utrademain.h"
#include "orders/services/store/unitstockdatastore.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

// The main program's quote settings: a chart per window.
extern "C" __attribute__((visibility("default"))) int GetHqMode()
{
    return 0;
}
extern "C" __attribute__((visibility("default"))) int GetHQLevel()
{
    return 1;
}

namespace {

constexpr int kPositions = 10000, kSecurities = 500;

// Opens one desk and returns only when it has been painted: processEvents delivers what show()
// posted, and repaint() draws at once instead of queueing. A timed pass therefore ends with the
// first paint.
std::unique_ptr<orders::TfrmTradeMain> OpenDesk()
{
    auto desk = std::make_unique<orders::TfrmTradeMain>();
    desk->Mode = 2;
    desk->MenuNo = 1801;
    desk->BuildPanes();
    desk->resize(1280, 760);
    desk->show();
    QCoreApplication::processEvents();
    desk->repaint();
    return desk;
}

// The store is the program's: the first desk loads it, later desks show it.
void OpenSingleEntrustToFirstPaint(benchmark::State& state)
{
    // A desk opened and dropped before timing starts the store's load, and the wait lets it end.
    // Without this the first timed pass would carry the load as well as the opening.
    OpenDesk().reset();
    orders::GetUnitStockStore().WaitLoaded(600000);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        auto desk = OpenDesk();
        // Closing is left out of the figure. The events the teardown posted are worked off while
        // the clock stands, so they don't fall into the next pass.
        state.PauseTiming();
        desk.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["positions"] = orders::GetUnitStockStore().Count();
}
BENCHMARK(OpenSingleEntrustToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

void QuoteDetail500(benchmark::State& state)
{
    // Built once, outside the timing. The codes run from 688000 to 688499 on market 1, the same
    // ones main gives the feed.
    std::vector<orders::TGetHqInput> requests(kSecurities);
    for (int i = 0; i < kSecurities; ++i) {
        requests[size_t(i)].c_market_no = QStringLiteral("1");
        requests[size_t(i)].vc_report_code = QString::number(688000 + i);
    }
    for (auto _ : state) {
        // Sized before the call, so results.back() exists even when the call failed and the rest
        // of the pass still runs.
        std::vector<std::unique_ptr<orders::TOutHQDetail>> results(requests.size());
        if (!orders::GetHqDetail(orders::kHqDetailStock, requests, results))
            state.SkipWithError("svc_gethq_detail failed");
        benchmark::DoNotOptimize(results.back());
    }
}
BENCHMARK(QuoteDetail500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    bench_support::SeedDeskPositions(bo.office(), kPositions, kSecurities);
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,topfundright,tmarketinfo,tcurrency,tcompanyinfo,"
                                   "toperator,topmenurights,toperconfigure,tcombi"));
    QuoteFeedOptions q;
    // With a fixed clock and no ticks the quotes stand still, so the passes ask for the same data.
    q.port = 0;
    q.clock = FeedClockMode::Fixed;
    q.minute = 60;
    q.ticksPerSecond = 0;
    for (int i = 0; i < kSecurities; ++i)
        q.securities.push_back(
            {QStringLiteral("1"), QString::number(688000 + i), QStringLiteral("测试证券%1").arg(i), 12400, 100});
    QuoteFeed feed(q);
    feed.start();
    InstallQuoteDetailServices(bo.office(), feed);
    const int rc = bench_support::RunJoined(argc, argv);
    // The service was installed on this feed, so it leaves the office before the feed stops.
    bo.services().remove(QStringLiteral("svc_gethq_detail"));
    feed.stop();
    return rc;
}
