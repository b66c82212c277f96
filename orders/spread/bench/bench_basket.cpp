// The futures-spot basket as lina over an in-process back office and its quote feed on
// loopback: a template of 300 lines loaded as a buy and as a close (one detail call, the
// cash, each line's sellable amount when closing and its check; `LoadBuy`, `LoadClose`, goal
// 1 s), and 10,000 queued pushes over the 300 lines applied in one pass of the refresh timer
// (`ApplyPushes`, goal 50 ms) against a bare update of the same cells of the same rows
// (`bare_ms`, `pushes_to_bare`, goal 3x).
//   ./bench_basket --benchmark_filter=ApplyPushes
#include "backoffice/feed/quotedetailservices.h"
#include "backoffice/feed/quotefeed.h"
#include "testing/bench/basketdesk.h"
#include "testing/bench/benchsupport.h"
#include "client/executemanager.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "orders/spread/fqcombientrust.h"
#include "platform/quoteapi/hqwire.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTest>

#include <cstdlib>
#include <cstring>

namespace {

using namespace orders;

constexpr int kLines = 300, kPushes = 10000;

QString Code(int i)
{
    return QStringLiteral("68%1").arg(7000 + i, 4, 10, QLatin1Char('0'));
}

FQCombiInfo Template(int Id, const char* Direction)
{
    FQCombiInfo t;
    t.CombiId = Id;
    t.FutureLots = 1;
    t.FundId = 3;
    t.AssetId = 31;
    t.BaseCombiId = 311;
    t.FutureDirection = QString::fromLatin1(Direction);
    t.InvestType = QStringLiteral("a");
    for (int i = 0; i < kLines; ++i)
        t.StockInfos.push_back({Code(i) + QStringLiteral("SS"), 100});
    return t;
}

// Owns the host and the executor the window works with. The window is deleted by hand in the
// destructor, before its parent `host` is destroyed, and while the execute manager is still set.
struct TBasketBench {
    TExecuteManager executor{nullptr};
    QWidget host;
    TfrmFQCombiEntrust* window = nullptr;
    int raised = 0;
    TBasketBench()
    {
        SetExecuteManager(&executor);
        window = CreateFQCombiEntrust(&host, nullptr);
        // The load's end is noticed through this callback: `Load` waits for the count to grow.
        window->SetCombiBoxEnable = [this](int) { ++raised; };
        window->UpdateAsset(3, 31, 311, QStringLiteral("a"));
        host.resize(900, 400);
        host.show();
    }
    ~TBasketBench()
    {
        delete window;
        SetExecuteManager(nullptr);
    }
    // The count is taken before the call, so a load that raises it at once is not missed. The wait
    // runs the event loop, and also needs the progress control hidden; after 60 s it gives false.
    bool Load(const FQCombiInfo& t)
    {
        const int before = raised;
        window->LoadCombination(t);
        return QTest::qWaitFor([&] { return raised > before && !window->KwTranWinControl1->isVisible(); }, 60000);
    }
};

void LoadDirection(benchmark::State& state, const char* Direction)
{
    TBasketBench b;
    int id = 1;
    for (auto _ : state) {
        // A new id for each pass, so no pass asks again for the template already loaded.
        if (!b.Load(Template(id++, Direction))) {
            state.SkipWithError("the load did not end");
            // SkipWithError does not leave the loop by itself.
            break;
        }
    }
    state.counters["rows"] = b.window->Qrybase->RecordCount();
}
void LoadBuy(benchmark::State& state)
{
    LoadDirection(state, "X");
}
void LoadClose(benchmark::State& state)
{
    LoadDirection(state, "Y");
}
BENCHMARK(LoadBuy)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));
BENCHMARK(LoadClose)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// The extended quote of line i at a price, as the quote library hands it over.
void* Reply(int i, std::uint32_t Last)
{
    // Prices are in thousandths: a Last of 10000 is 10.000, with the bid at 9.990 and the ask at
    // 10.010.
    hqwire::Quote q;
    q.marketType = 0x1101;
    q.code = Code(i).toStdString();
    q.last = Last;
    q.bidPrice[0] = Last - 10;
    q.askPrice[0] = Last + 10;
    const std::string bytes = hqwire::BuildRealTimeEx(q);
    // The buffer must outlive this function and come from malloc, because it is queued together
    // with std::free as its release.
    void* p = std::malloc(bytes.size());
    std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

void ApplyPushes(benchmark::State& state)
{
    TBasketBench b;
    // Read, changed and set back, so the settings other than the stock prices keep their values.
    TSpreadPriceSettings s = b.window->PriceSettings();
    s.ParseStockPrices(QStringLiteral("1,1,1,0,2,-1"));
    b.window->SetPriceSettings(s);
    if (!b.Load(Template(1, "X"))) {
        state.SkipWithError("the load did not end");
        return;
    }
    TKwDataSet& rows = *b.window->Qrybase;
    double bare = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int n = 0; n < kPushes; ++n)
            b.window->QuoteCallback().QueuePushedQuote(Reply(n % kLines, 10000 + n),
                                                       hqwire::kHeaderBytes + hqwire::kRealTimeExPayload, &std::free);
        state.ResumeTiming();
        // Called directly, so the figure holds one pass and no waiting for the timer's interval.
        b.window->tmrRefreshHQTimer();
        state.PauseTiming();
        // The same cells of the same rows, written one push after another.
        QElapsedTimer t;
        t.start();
        // Maps a code to its record number. TextAt counts rows from 0 and SetRecNo from 1, hence
        // the r + 1. Building the map is part of the bare time.
        QHash<QString, int> rowOf;
        const int code = rows.FieldByName(QStringLiteral("VC_REPORT_CODE")).Index();
        for (int r = 0; r < rows.RecordCount(); ++r)
            rowOf.insert(rows.TextAt(r, code), r + 1);
        rows.BeginUpdate();
        for (int n = 0; n < kPushes; ++n) {
            rows.SetRecNo(rowOf.value(Code(n % kLines)));
            rows.Edit();
            // Push 0 gives 10.0, so 9.98 is written as the entrust price and 998 as the balance of
            // 100 shares.
            const double price = (10000 + n) / 1000.0;
            rows.FieldByName(QStringLiteral("EN_ENTRUST_PRICE")).SetValue(price - 0.02);
            rows.FieldByName(QStringLiteral("en_last_price")).SetValue(price);
            rows.FieldByName(QStringLiteral("EN_BALANCE")).SetValue((price - 0.02) * 100);
            rows.Post();
        }
        // Ends before the time is read, so whatever work it sets off is counted in the bare
        // figure.
        rows.EndUpdate();
        bare += t.nsecsElapsed() / 1e6;
        // The clock has to run again here, since the next pass begins by pausing it.
        state.ResumeTiming();
    }
    // Mean milliseconds per pass, comparable with the benchmark's own time.
    state.counters["bare_ms"] = bare / double(state.iterations());
}
BENCHMARK(ApplyPushes)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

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
    QuoteFeed feed(o);
    feed.start();
    InstallQuoteDetailServices(bo.office(), feed);
    // Without a login no benchmark is run and the program ends with 1.
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    // The folder's number is that of the operator logged in above.
    QDir().mkpath(dir.file(QStringLiteral("UserData/3")));
    // Comes after the seeding and the login; refreshed earlier, the stores could not hold the 300
    // shares.
    RefreshMemStore(QStringLiteral("tstockinfo,tcombi,tasset,tfundinfo,tcompanyinfo,toperator,topfundright,tstocktype,"
                                   "tentruststockholder,tmarketinfo,tentrustdirection,tentrustpricetype,tpricetypeinfo,"
                                   "tpriceinterval,tbusinessdealconfig,toperconfigure,tsysparameter,tfuturesinfo"));
    // The result is kept so that the feed can be stopped before returning.
    const int rc = bench_support::RunJoined(argc, argv);
    feed.stop();
    return rc;
}
