// The futures-spot basket's send as lina over an in-process back office and its quote feed on
// loopback: a 300-line basket with its futures line checked, confirmed (the list answered),
// its 300 stock orders sent through "svc_entrustcombi" and the futures order through
// "svc_future_entr" on the program's pool, the result list answered and the panes fed
// (`Send300Lines`, goal 1.5 s); the amounts of the 300 rows recomputed for a number of copies
// (`ApplyCopies300`, goal 30 ms).
//   ./bench_basketsend --benchmark_filter=Send300Lines
#include "backoffice/feed/quotedetailservices.h"
#include "backoffice/feed/quotefeed.h"
#include "testing/bench/basketdesk.h"
#include "testing/bench/benchsupport.h"
#include "client/executemanager.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "orders/services/send/panehooks.h"
#include "orders/spread/fqcombientrust.h"
#include "testing/hostexports.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTest>

namespace {

using namespace orders;

constexpr int kLines = 300;

QString Code(int i)
{
    return QStringLiteral("68%1").arg(8000 + i, 4, 10, QLatin1Char('0'));
}

FQCombiInfo Template(int Id)
{
    FQCombiInfo t;
    t.CombiId = Id;
    t.FutureLots = 1;
    t.FundId = 3;
    t.AssetId = 31;
    t.BaseCombiId = 311;
    t.FutureDirection = QStringLiteral("X");
    t.InvestType = QStringLiteral("a");
    // The feed set up in main carries this contract as IF2703, without the suffix.
    t.FutureCode = QStringLiteral("IF2703ZJ");
    for (int i = 0; i < kLines; ++i)
        t.StockInfos.push_back({Code(i) + QStringLiteral("SS"), 100});
    return t;
}

// Loads and sends through one window. `raised` tells that a load has ended and `fed` how many
// records reached the panes, so both callbacks must be in place before the first load.
struct TSendBench {
    TExecuteManager executor{nullptr};
    QWidget host;
    TfrmFQCombiEntrust* window = nullptr;
    int raised = 0;
    int fed = 0;
    TSendBench()
    {
        SetExecuteManager(&executor);
        // Takes the place of the query panes: it counts the records and reports 1 to the sender.
        SetPushEntrustDataToQueryPanes([this](std::vector<RSubscribeData>& Records, int, const QString&) {
            fed += int(Records.size());
            return 1;
        });
        window = CreateFQCombiEntrust(&host, nullptr);
        window->SetCombiBoxEnable = [this](int) { ++raised; };
        window->UpdateAsset(3, 31, 311, QStringLiteral("a"));
        host.resize(900, 400);
        host.show();
    }
    ~TSendBench()
    {
        // The window goes first, while the pane hook and the execute manager are still there for
        // it. The hook is then emptied because its lambda holds `this`.
        delete window;
        SetPushEntrustDataToQueryPanes({});
        SetExecuteManager(nullptr);
    }
    bool Load(const FQCombiInfo& t)
    {
        // Taken before the load starts, so a raise during the call itself counts as well.
        const int before = raised;
        window->LoadCombination(t);
        if (!QTest::qWaitFor([&] { return raised > before && !window->KwTranWinControl1->isVisible(); }, 60000))
            return false;
        // Another template keeps the futures line of the last one.
        bool added = window->FutureCode == t.FutureCode;
        // The first load finds no matching futures code and adds the line, with the outcome read
        // back from `added`. Later templates carry the same code and skip this.
        if (!added)
            window->AddFutureToGrid(t, added);
        // Waits until the executor has nothing running, so work left from the load does not fall
        // into the timed send. If the futures line was not added, it fails at once without
        // waiting.
        return added && QTest::qWaitFor([&] { return executor.RunningCount() == 0; }, 60000);
    }
};

void Send300Lines(benchmark::State& state)
{
    TSendBench b;
    // With both confirmations switched on, a send shows two boxes, the number answered in each
    // pass below.
    testing_support::host::State().secConfirm = true;
    testing_support::host::State().resConfirm = true;
    int id = 1, accepted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!b.Load(Template(id++))) {
            state.SkipWithError("the load did not end");
            break;
        }
        // Sets one copy and lets the events this posts run out before the clock starts.
        b.window->UpdateCopy(1);
        QCoreApplication::processEvents();
        // Back to zero for each pass, otherwise the wait below would be met by the records of the
        // pass before. The counter reported at the end is therefore that of the last pass.
        b.fed = 0;
        QStringList seen;
        state.ResumeTiming();
        // Has to be set up before the send: a modal box runs its own event loop and would wait for
        // an answer that nobody gives.
        testing_support::AnswerBoxes(&seen, 2);
        b.window->DoCombiEntrust(Template(id));
        // The three conditions belong together. The send must be over, both box answers used up
        // and at least one record fed, since `Sending()` alone says nothing about the result list
        // or the panes.
        if (!QTest::qWaitFor([&] { return !b.window->Sending() && testing_support::PendingModalHooks() == 0 && b.fed > 0; },
                             60000)) {
            state.SkipWithError("the send did not end");
            break;
        }
        state.PauseTiming();
        // Read with the clock stopped, and overwritten by each pass, so the last one is reported.
        accepted = int(b.window->LastSend.AcceptedLines.size());
        state.ResumeTiming();
    }
    state.counters["accepted"] = accepted;
    state.counters["fed"] = b.fed;
}
BENCHMARK(Send300Lines)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void ApplyCopies300(benchmark::State& state)
{
    TSendBench b;
    if (!b.Load(Template(1))) {
        state.SkipWithError("the load did not end");
        return;
    }
    int copies = 1;
    for (auto _ : state)
        b.window->UpdateCopy(copies++ % 5 + 1);
    state.counters["rows"] = b.window->Qrybase->RecordCount();
}
BENCHMARK(ApplyCopies300)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    // 300 Shanghai shares of the basket.
    bench_support::SeedBasketShares(bo, kLines, Code);
    QuoteFeedOptions o = bench_support::BasketFeedOptions(kLines, Code);
    // Added to the 300 shares so the basket's futures line has a quote too.
    o.securities.push_back({QStringLiteral("7"), QStringLiteral("IF2703"), QStringLiteral("IF2703"), 3920000, 1});
    QuoteFeed feed(o);
    feed.start();
    InstallQuoteDetailServices(bo.office(), feed);
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    QDir().mkpath(dir.file(QStringLiteral("UserData/3")));
    // Read once the shares are seeded and the operator is logged in, and before any window is
    // created.
    RefreshMemStore(QStringLiteral("tstockinfo,tcombi,tasset,tfundinfo,tcompanyinfo,toperator,topfundright,tstocktype,"
                                   "tentruststockholder,tmarketinfo,tentrustdirection,tentrustpricetype,tpricetypeinfo,"
                                   "tpriceinterval,tbusinessdealconfig,toperconfigure,tsysparameter,tfuturesinfo,"
                                   "tfuturekind,tmarketdirection,tstockholder"));
    // The benchmarks run while the feed is still up; it is stopped only after they return.
    const int rc = bench_support::RunJoined(argc, argv);
    feed.stop();
    return rc;
}
