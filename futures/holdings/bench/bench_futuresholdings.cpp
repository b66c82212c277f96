// The compact holdings pane as lina over an in-process back office and its quote feed on
// loopback, with 500 futures units holding four of 200 contracts each (2,000 rows):
//  - the pane's reload of the 2,000 rows beside SQLite stepping the rewritten holdings statement
//    (`Load2000`, `load_to_sqlite` goal 1.5);
//  - 10,000 pushed deals at 2,000 a second through the subscription's manager and worker, the
//    pane's intake and its passes (`Pushes10000`: `ui_share` the user-interface thread's
//    processor time over the wall time with the grid's repaints, goal 10 %, `pass_share` the
//    passes' own; `pass_p99_ms` goal 20 ms);
//  - the 500 ms tick applying the quotes of the 200 contracts (`QuoteTick200`, goal 5 ms);
//  - a merge pass of 200 deals over 2,000 rows on its own (`PassOfTwoHundredDeals`, 20 ms).
//   ./bench_futuresholdings --benchmark_filter=Pushes
#include "backoffice/feed/quotefeed.h"
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/query/kwdataset.h"
#include "futures/holdings/futureholdingslite.h"
#include "futures/holdings/holdingmerge.h"
#include "futures/holdings/holdingsubscribe.h"
#include "quotes/hqinterface.h"
#include "testing/pushbody.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QTimer>

#include <atomic>
#include <numeric>
#include <thread>

namespace {

using namespace futures;

// 500 units with four contracts each make the 2,000 rows. The units walk the contracts in fours,
// so unit 50 starts again at the first contract and each contract is held by ten units.
constexpr int kUnits = 500, kContracts = 200, kPerUnit = 4;
// 500 batches at 10 ms take about 5 s, which is 2,000 deals a second; each row receives five of
// them.
constexpr int kPushes = 10000, kPerBatch = 20;  // a batch every 10 ms

// Benchmark functions take nothing but their state, so main hands its objects over through these
// pointers. They own nothing and are valid only while main runs the benchmarks.
testing_support::BackOfficeFixture* g_bo = nullptr;
QuoteFeed* g_feed = nullptr;

QString Code(int i)
{
    // Contract 7 is HB0007. The prefix has to match the one SeedDesk passes for the holdings, or
    // deals and quotes would find no row.
    return QStringLiteral("HB%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Runs the event loop until Done or 60 s.
template <class Done>
bool RunUntil(const Done& done)
{
    return bench_support::RunEventsUntil(done, 60000);
}

// The pane with the time of each of its passes (the deal thread's queued calls reach the pane
// as meta-call events).
class TimedPane : public TfrmStockHoldingLite {
public:
    TimedPane() : TfrmStockHoldingLite(nullptr, 1) { }
    std::vector<double> passMs;

protected:
    // Runs on the pane's own thread, so passMs needs no lock. Each queued call is recorded, also
    // one that is not a merge pass, and the percentile is taken over all of these.
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::MetaCall)
            return TfrmStockHoldingLite::event(e);
        QElapsedTimer t;
        t.start();
        const bool done = TfrmStockHoldingLite::event(e);
        passMs.push_back(double(t.nsecsElapsed()) / 1e6);
        return done;
    }
};

// Set only while main's pane exists, and cleared before the pane is destroyed.
TimedPane* g_pane = nullptr;

QString HoldingsStatement()
{
    const gate::NamedQueryRegistry queries = [] {
        gate::NamedQueryRegistry r;
        r.LoadBuiltIn();
        return r;
    }();
    // The same condition that a holdings query for operator 3 uses, so that SQLite steps the
    // statement for the pane's own rows. The last argument answers yes to whatever the expansion
    // asks.
    gate::ExpandedQuery q = queries.Expand(QStringLiteral("LITEFUTUREUNITSTOCKQUERY_TRADE"),
                                           HoldingQueryCondition(QStringLiteral("3"), false, false, false, false, false),
                                           [](const QString&) { return true; });
    // The text is stepped directly in SQLite with no values bound, so the operator's number is
    // written in place of the parameters.
    q.sql.replace(QStringLiteral(":caller_operator_no"), QStringLiteral("3"));
    q.sql.replace(QStringLiteral(":l_operator_no"), QStringLiteral("3"));
    return gate::RewriteDialectSql(q.sql, nullptr);
}

// Times the reload and then, with the clock paused, the bare statement on the same database. The
// counters hold the last pass only, not a mean: a load of 30 ms beside 20 ms in SQLite gives a
// ratio of 1.5.
void Load2000(benchmark::State& state)
{
    const QString sql = HoldingsStatement();
    double loadMs = 0, sqliteMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        g_pane->RefreshHoldings();
        loadMs = double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        sqliteMs = bench_support::StepInSqliteMs(g_bo->office().database(), sql);
        state.ResumeTiming();
    }
    state.counters["rows"] = g_pane->Rows().RecordCount();
    state.counters["load_ms"] = loadMs;
    state.counters["sqlite_ms"] = sqliteMs;
    // A statement too quick to register gives 0 and not a division by zero.
    state.counters["load_to_sqlite"] = sqliteMs > 0 ? loadMs / sqliteMs : 0;
    if (g_pane->Rows().RecordCount() != kUnits * kPerUnit)
        state.SkipWithError("the pane does not list the 2,000 rows");
}
BENCHMARK(Load2000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// One opening long lot of the row of unit Unit and its K-th contract.
pushes::TPUSH_REALDEAL Deal(int Unit, int K, int Serial)
{
    pushes::TPUSH_REALDEAL d;
    d.l_entrust_serial_no = Serial;
    d.l_realdeal_serial_no = Serial;
    d.l_asset_id = 60000 + Unit;
    d.l_fund_id = 6001 + Unit / 5;
    // Must name a contract the unit holds: unit 51 with K = 2 is (204 + 2) % 200 = 6, so HB0006ZJ.
    d.vc_inter_code = Code((Unit * kPerUnit + K) % kContracts) + QStringLiteral("ZJ");
    d.c_entrust_direction = QStringLiteral("V");
    d.c_invest_type = QStringLiteral("a");
    d.l_deal_amount = 1;
    d.en_deal_price = 4000;
    return d;
}

// Drives the whole path of a deal: the feeder thread hands packed batches to the manager, its
// worker passes them to the pane, and the pane merges them on this thread, whose processor time is
// measured.
void Pushes10000(benchmark::State& state)
{
    // Starts from the stored 3 lots a row, which the sum at the end counts on.
    g_pane->RefreshHoldings();
    THoldingSubscribeManager* manager = HoldingSubscribeManager();
    double share = 0, passShare = 0, p99 = 0, worst = 0;
    int passes = 0;
    for (auto _ : state) {
        // New serial numbers start above the highest deal the merge has taken, so the pushed deals
        // count as new ones.
        const int mark = g_pane->Merge().DealMark;
        const int passesBefore = g_pane->Passes();
        g_pane->passMs.clear();
        std::atomic<bool> fed{false};
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = bench_support::ThreadCpuMs();
        // the push component's delivery thread: the packed rows as the back office sends them
        std::thread feeder([&] {
            auto next = std::chrono::steady_clock::now();
            for (int b = 0; b < kPushes / kPerBatch; ++b) {
                std::vector<pushes::TPUSH_REALDEAL> rows;
                for (int i = 0; i < kPerBatch; ++i) {
                    const int n = b * kPerBatch + i;
                    // Deal n goes to unit n % 500, and the contract changes after each round of
                    // units: n = 1234 is unit 234 with K = 2. After 2,000 deals each row has had
                    // one.
                    rows.push_back(Deal(n % kUnits, (n / kUnits) % kPerUnit, mark + 1 + n));
                }
                testing_support::UnpackedPush p(testing_support::PushBody(rows));
                manager->SubscribeReceive(QString(pushes::kFutureRealDeal), QStringLiteral("1"), &p.packet);
                // The due time moves on by a fixed step and not from the present moment, so one
                // late batch does not slow the whole stream.
                next += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(next);
            }
            fed = true;
        });
        // an idle event loop waits in the system, so the thread's processor time is the pane's work
        QEventLoop idle;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &idle, [&] {
            // The flag is needed as well as the empty queues, because these can also be empty
            // between two batches. The last test makes sure that at least one pass ran.
            if (fed.load() && manager->QueuedCount() == 0 && g_pane->ReceivedCount() == 0 && g_pane->PendingCount() == 0 &&
                g_pane->Passes() > passesBefore)
                idle.quit();
        });
        check.start(20);
        idle.exec();
        const double cpu = bench_support::ThreadCpuMs() - cpu0;
        const double elapsed = double(wall.nsecsElapsed()) / 1e6;
        // The thread uses locals of this pass by reference, so it has to end before they do. It
        // has already set its flag here, so the wait is short.
        feeder.join();
        // Both times are in milliseconds: 400 ms of work in 5,000 ms is 0.08, within the goal of
        // 10 %.
        share = cpu / elapsed;
        passes = g_pane->Passes() - passesBefore;
        std::vector<double> times = g_pane->passMs;
        passShare = std::accumulate(times.begin(), times.end(), 0.0) / elapsed;
        // The largest element of an empty list must not be read, hence the 0.
        worst = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
        p99 = bench_support::Percentile(times, 0.99);
        state.SetIterationTime(elapsed / 1e3);
    }
    state.counters["ui_share"] = share;
    state.counters["pass_share"] = passShare;
    state.counters["passes"] = passes;
    state.counters["pass_p99_ms"] = p99;
    state.counters["pass_max_ms"] = worst;
    // every deal opened a lot on its row
    double lots = 0;
    TKwDataSet& rows = g_pane->Rows();
    for (int r = 1; r <= rows.RecordCount(); ++r) {
        rows.SetRecNo(r);
        lots += rows.FieldByName(QStringLiteral("l_current_amount")).AsFloat();
    }
    state.counters["lots"] = lots;
    // 2,000 rows of 3 lots and 10,000 deals of one lot make 16,000. Whole numbers of this size are
    // exact as floating point, so a plain comparison will do.
    if (lots != kUnits * kPerUnit * 3 + kPushes)
        state.SkipWithError("not every pushed deal reached its row");
}
// The expected sum allows for one pass: a second over the same rows would bring it to 26,000. The
// time is set by hand, in seconds, from the wall clock.
BENCHMARK(Pushes10000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(1))->UseManualTime();

void QuoteTick200(benchmark::State& state)
{
    // With its timer running, the pane could take quotes from the queue while the benchmark still
    // waits for the 200. The call below empties what was already queued.
    g_pane->tmrRefreshHQ->stop();
    g_pane->ApplyQueuedQuotes();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < kContracts; ++i) {
            // The round shifts each price, so successive passes bring new values: contract 0 in
            // round 1 is 4000200, that is 4000.2. The prices stay between 4000 and 4009.8.
            g_feed->setQuote(QStringLiteral("7"), Code(i),
                             // the feed's prices are thousandths, as on the wire
                             QJsonObject{{QStringLiteral("last"), 4000000 + (i + round) % 50 * 200},
                                         {QStringLiteral("bid1"), 3999800},
                                         {QStringLiteral("ask1"), 4000200}});
            // The feed runs with no ticks of its own, so each quote is pushed by hand.
            g_feed->pushNow(QStringLiteral("7"), Code(i));
        }
        // Waiting with the clock paused keeps the network out of the result; only the applying of
        // the quotes is timed.
        if (!RunUntil([] { return g_pane->QueuedQuoteCount() >= size_t(kContracts); })) {
            state.SkipWithError("the contracts' quotes did not arrive");
            return;
        }
        state.ResumeTiming();
        g_pane->ApplyQueuedQuotes();
    }
    double last = 0;
    g_pane->Rows().First();
    last = g_pane->Rows().FieldByName(QStringLiteral("en_last_price")).AsFloat();
    state.counters["last_price"] = last;
    // The lowest price pushed is 4000, so a lower one on the first row shows that the quotes did
    // not get there.
    if (last < 4000)
        state.SkipWithError(
            ("the quotes did not reach the rows: " + g_pane->Rows().FieldByName(QStringLiteral("vc_inter_code")).AsString() +
             QStringLiteral(" at ") + QString::number(last))
                .toStdString()
                .c_str());
}
BENCHMARK(QuoteTick200)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

// Builds the 2,000 rows in memory, with no query behind them, so that the merge is measured alone.
// The rows differ only in vc_inter_code, C0 to C1999.
void FillRows(TKwDataSet& rows)
{
    for (const char* f :
         {"l_asset_id",     "l_current_amount", "l_available_amount", "l_frozen_amount", "l_buy_amount",
          "l_multiple",     "L_KIND_NO",        "l_fund_id",          "l_combi_id",      "l_max_realdeal_serial_no",
          "l_total_buy",    "l_today_buy",      "l_total_sale",       "l_today_sale",    "en_current_cost",
          "en_buy_balance", "en_avg_buy_price", "en_avg_cost",        "en_dsyk",         "en_deposit_occupy",
          "en_last_price",  "en_buy_price1",    "en_sale_price1",     "en_ratio"})
        rows.AddField(QLatin1String(f), kwfield::ftFloat);
    for (const char* f : {"vc_stockholder_id", "c_invest_type", "c_position_flag", "vc_inter_code", "vc_bind_seat",
                          "vc_fund_name", "vc_combi_no", "vc_combi_name", "vc_report_code", "vc_stock_name", "c_market_no"})
        rows.AddField(QLatin1String(f), kwfield::ftString, 20);
    // The fields have to be declared before the set is created, and rows can be appended only
    // after it.
    rows.CreateDataSet();
    for (int i = 0; i < 2000; ++i) {
        rows.Append();
        rows.FieldByName(QStringLiteral("l_asset_id")).SetValue(31);
        rows.FieldByName(QStringLiteral("l_current_amount")).SetValue(1000000);
        rows.FieldByName(QStringLiteral("l_multiple")).SetValue(10);
        rows.FieldByName(QStringLiteral("vc_stockholder_id")).SetValue(QStringLiteral("H1"));
        rows.FieldByName(QStringLiteral("c_invest_type")).SetValue(QStringLiteral("a"));
        rows.FieldByName(QStringLiteral("c_position_flag")).SetValue(QStringLiteral("1"));
        rows.FieldByName(QStringLiteral("vc_inter_code")).SetValue(QStringLiteral("C%1").arg(i));
        rows.FieldByName(QStringLiteral("vc_bind_seat")).SetValue(QStringLiteral("S1"));
        rows.Post();
    }
}

void PassOfTwoHundredDeals(benchmark::State& state)
{
    TKwDataSet rows;
    FillRows(rows);
    THoldingMerge::TLookups look;
    // Returns the same holder and seat that FillRows wrote, so that a deal matches an existing row
    // and is not taken for a new holding.
    look.Item = [](int, const QString& InterCode, const QString&, const QString&, const QString&, THoldingItemInfo& Info) {
        Info.InterCode = InterCode;
        Info.StockholderId = QStringLiteral("H1");
        Info.Seat = QStringLiteral("S1");
        Info.Multiple = 10;
        Info.PreClose = 3000;
        return true;
    };
    THoldingMerge merge(rows, look);
    std::vector<orders::TDataPushItemRealDeal> deals(200);
    for (int i = 0; i < 200; ++i) {
        deals[i].c_entrust_direction = QStringLiteral("V");
        deals[i].l_deal_amount = 1;
        deals[i].en_deal_price = 3000;
        deals[i].l_realdeal_serial_no = i + 1;
        // Touches every tenth row, C0 to C1990, so the deals are spread over the whole set and not
        // gathered at its start.
        deals[i].vc_inter_code = QStringLiteral("C%1").arg(i * 10);
        deals[i].c_invest_type = QStringLiteral("a");
        deals[i].l_asset_id = 31;
    }
    for (auto _ : state)
        for (const auto& d : deals)
            benchmark::DoNotOptimize(merge.DealSubDataFutureRealDeal(d));
}
BENCHMARK(PassOfTwoHundredDeals)->Unit(benchmark::kMillisecond);

// 200 index futures; each of the 500 units holds 3 long lots of four of them, on her holder.
void SeedDesk(testing_support::BackOfficeFixture& bo)
{
    // Contracts and units come first, since the holdings seeded last refer to both.
    bench_support::SeedIndexFutures(bo, kContracts, Code);
    bench_support::SeedFuturesUnits(bo, kUnits, 50000000, false);
    bo.exec(QStringLiteral("delete from tunitstock where l_fund_id = 3"));
    bench_support::SeedUnitHoldings(bo, kPerUnit, kContracts, QStringLiteral("HB"));
}

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    SeedDesk(bo);
    QuoteFeedOptions o;
    // Read after the seeding, so that the feed knows the 200 contracts. The lines below then set
    // their own port, clock and tick rate over what was read.
    FeedOptionsFromDatabase(bo.office().database(), o);
    o.port = 0;
    o.clock = FeedClockMode::Fixed;
    o.ticksPerSecond = 0;
    QuoteFeed feed(o);
    feed.start();
    g_feed = &feed;
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    RefreshMemStore(bench_support::kFuturesDeskTables);
    // The feed must be running by now, as its port is asked for here. A negative result is a
    // failure and ends the program before a benchmark runs.
    if (HqConnect(2, QStringLiteral("127.0.0.1"), feed.port(), QString(), QString(), nullptr, true, 1) < 0)
        return 1;
    // The worker as the library runs it; the bench is the push component's delivery thread.
    THoldingSubscribeManager::TOptions options;
    // Pushes10000 calls SubscribeReceive itself, so no subscription is made.
    options.Subscribe = false;
    options.Timing.StartDelayMs = 0;
    InitHoldingSubscribeManager(options);
    int rc = 1;
    {
        // The block ends the pane's life before the manager, the quote connection and the feed are
        // taken down, so none of them can deliver to a destroyed window.
        TimedPane pane;
        pane.resize(1100, 500);
        pane.show();
        QApplication::processEvents();
        g_pane = &pane;
        rc = bench_support::RunJoined(argc, argv);
        g_pane = nullptr;
    }
    FreeHoldingSubscribeManager();
    HqDisconnect(2);
    feed.stop();
    return rc;
}
