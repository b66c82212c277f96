// The IPO subscription ticket as chenjie works it over an in-process back office on loopback,
// 500 accounts of 4 units each:
// - `LoadWithAvailability`: the code chosen, the 2,000 units loaded and each one's available
//   cash asked for (200 balance calls of 10), goal 1.5 s; `balance_calls` counts them;
// - `SpreadOver50Units`: an account amount spread over 50 units, goal 10 ms;
// - `SendAndMatch`: 2,000 subscriptions in one "svc_ipovote_entr" call, matched back to their
//   rows, goal 1 s; `service_ms` the back office's own time from its journal.
//   ./bench_ipogrid --benchmark_filter=LoadWithAvailability
#include "testing/bench/benchsupport.h"
#include "testing/bench/multifunddesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/ipovote/ipodistribute.h"
#include "orders/ipovote/ipogrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

namespace {

using namespace orders;

// Set in main before the benchmarks run and points at a fixture on main's stack, so it stays valid
// until RunJoined returns.
testing_support::BackOfficeFixture* g_bo = nullptr;
constexpr int kAccounts = 500;
constexpr int kUnitsPerAccount = 4;

// Counts over the whole journal, which keeps growing through the run, so one reading means little.
// Callers take one before and one after the step they watch and use the difference.
int Calls(const char* service)
{
    int n = 0;
    for (const JournalEntry& e : g_bo->office().journal().entries())
        n += e.service == QLatin1String(service);
    return n;
}

// Calls the window's own validation handler, so the account load, the balance query and the
// recalculation at the price are all done when it returns. False means the window refused the
// code.
bool Choose(TfrmIpoGrid& g)
{
    g.BcStockCode1->SetInterCode(QStringLiteral("732981SS"));
    return g.BcStockCode1Validate();
}

void LoadWithAvailability(benchmark::State& state)
{
    // The grid tests both query panes for null before it uses them, so it can stand alone here.
    TfrmIpoGrid g(nullptr, nullptr, nullptr);
    g.resize(900, 500);
    g.show();
    int calls = 0;
    for (auto _ : state) {
        // Read afresh on every pass, so `calls` ends as the count of the last pass and not as a
        // sum over the passes.
        const int before = Calls("svc_qry_balance");
        if (!Choose(g)) {
            state.SkipWithError("the code was refused");
            break;
        }
        calls = Calls("svc_qry_balance") - before;
    }
    const std::vector<TTreeRowData*> units = g.UnitRows();
    // 500 accounts of 4 units must give 2,000 rows. This test comes first, so units.back() in the
    // next branch is not reached with an empty list. The last unit's cash is then tested because a
    // unit without an answer is left at 0.
    if (int(units.size()) != kAccounts * kUnitsPerAccount)
        state.SkipWithError("not every unit loaded");
    else if (!(g.Value(units.back(), "EN_ENABLE_BALANCE") > 0))
        state.SkipWithError("the last unit has no available cash");
    state.counters["units"] = double(units.size());
    state.counters["balance_calls"] = calls;
}
BENCHMARK(LoadWithAvailability)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void SpreadOver50Units(benchmark::State& state)
{
    std::vector<TIpoRatioRow> store;
    // Unit 7, for example, gets cash 1,055,433, can buy 85,391 at 12.36 and has a current amount
    // of 0. The current amounts repeat every seven units, so the proportional mode also has to
    // order equal keys.
    for (int u = 0; u < 50; ++u) {
        TIpoRatioRow r;
        r.FundId = 1;
        r.AssetId = 100 + u;
        r.EnableBalance = 1000000 + 7919.0 * u;
        r.EnableBuy = std::trunc(r.EnableBalance / 12.36);
        r.CurAmount = 1000.0 * (u % 7);
        store.push_back(r);
    }
    double spread = 0;
    for (auto _ : state) {
        // A pass holds three spreads, the two preference modes and the proportional one, and the
        // time reported is for the three together. An equal share is 2,500,000 / 50 = 50,000,
        // below the smallest cap of 80,906, so the caps do not cut the total.
        for (int mode : {0, 1}) {
            const TIpoDistribution list = SpreadAccountAmount(store, 1, 2500000, false, mode);
            spread = list.Distributed;
        }
        const TIpoDistribution list = SpreadAccountAmount(store, 1, 2500000, true, 1);
        benchmark::DoNotOptimize(list.Distributed);
    }
    if (!(spread > 0))
        state.SkipWithError("nothing spread");
    state.counters["spread"] = spread;
}
BENCHMARK(SpreadOver50Units)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

// Every run sends beside the same entrusts of the day: its own are taken back.
void SendAndMatch(benchmark::State& state)
{
    // Declared before the grid and so destroyed after it, when the window no longer works on the
    // database.
    bench_support::SameRowsEveryRun keep(g_bo->office().database());
    TfrmIpoGrid g(nullptr, nullptr, nullptr);
    g.resize(900, 500);
    g.show();
    if (!Choose(g)) {
        state.SkipWithError("the code was refused");
        return;
    }
    int sent = 0;
    for (auto _ : state) {
        // Filling in the amounts and reading the journal are preparation and stay out of the
        // measured time.
        state.PauseTiming();
        for (TTreeRowData* r : g.UnitRows())
            g.SetValue(r, "EN_AMOUNT", 1000);
        const int before = Calls("svc_ipovote_entr");
        state.ResumeTiming();
        // Called directly, so the measurement leaves out what btnYesClick adds: the check for
        // whole buying units, the reload of the panes and the clearing of the window.
        sent = g.SendSubscriptions(false, false);
        if (Calls("svc_ipovote_entr") - before != 1)
            state.SkipWithError("not one call");
    }
    // SendSubscriptions itself returns -1 when no ticked row has an amount.
    if (sent < 0)
        state.SkipWithError("the send failed");
    state.counters["result"] = sent;
    state.counters["service_ms"] = bench_support::MeanServiceMs(g_bo->office(), "svc_ipovote_entr");
}
BENCHMARK(SendAndMatch)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

// The order matters: the application object comes before any widget, the rows are written before
// the memory store is refreshed, and the login must succeed before a benchmark opens a window.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    bench_support::SeedMultiFundDesk(bo.office().database(), kAccounts, kUnitsPerAccount);
    // Every account trades Shanghai with a holder of its own.
    bo.exec(QStringLiteral("insert into tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, "
                           "l_asset_id, vc_seat_id, c_status) select 'P' || l_fund_id, vc_fund_name, '1', l_fund_id, 0, "
                           "'23560', '1' from tfundinfo where l_fund_id >= 1000"));
    // Reads back the holders inserted just above, such as P1000 for fund 1000, so it has to follow
    // that statement.
    bo.exec(QStringLiteral("insert into tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, "
                           "c_status) select l_fund_id, '1', vc_stockholder_id, vc_seat_id, '1' from tstockholder where "
                           "l_fund_id >= 1000 and vc_stockholder_id like 'P%'"));
    if (!bench_support::LogInAsOperator(bo, 5))
        return 1;
    QDir().mkpath(dir.file(QStringLiteral("UserData/5")));
    // The list includes the tables written above, among them tstockholder and tentruststockholder,
    // so this call must stay behind the inserts.
    RefreshMemStore(QStringLiteral("tstockinfo,tcombi,tasset,tfundinfo,tcompanyinfo,toperator,topfundright,"
                                   "tstockholder,tentruststockholder,tmarketinfo,tentrustdirection,tpriceinterval"));
    return bench_support::RunJoined(argc, argv);
}
