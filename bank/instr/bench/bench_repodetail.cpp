// The pledged-bond dialog of "质押式回购" over 5,000 pledgeable holdings of one unit, as chenjie
// opens it from "添加": the holdings statement to the painted list with the availability of
// every row (`open_ms`), the one availability call alone (`amounts_ms`); and 100 pledged bonds
// added to the repo window one by one with their checks (`add_ms`, the slowest `add_max_ms`).
//   ./bench_repodetail
#include "bank/instr/repobondmodifydlg.h"
#include "bank/instr/umortagagerepoinfo.h"
#include "bank/instr/umortagagerepotrade.h"
#include "testing/bench/benchsupport.h"
#include "bank/instr/bench/pledgebonds.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <algorithm>
#include <chrono>

namespace {

// Two benchmarks work on the holdings that main() seeds for fund 1. One opens the pledge dialog
// and paints its list, then repeats the availability call with the clock paused to get that share
// by itself. The other fills a fresh repo window bond by bond and times each addition, so that a
// slow single one is not lost in the average.
constexpr int kHoldings = 5000, kAdded = 100;

double Ms(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

void OpenPledgeDialog(benchmark::State& state)
{
    double amountsMs = 0;
    int rows = 0;
    for (auto _ : state) {
        // A new dialog for each pass, with its fields filled before show(), so that they are in
        // place when the list is loaded.
        bank::TfrmRepoBondModifyDlg dlg;
        dlg.Mode = 5;
        dlg.EntrustDir = QStringLiteral("5");
        dlg.SettleSpeed = QStringLiteral("1");
        dlg.FundId = QStringLiteral("1");
        dlg.CombiId = QStringLiteral("121");
        dlg.HgDays = 7;
        dlg.show();
        dlg.dbgdBondInfo->viewport()->repaint();
        state.PauseTiming();
        rows = dlg.kwqryBondHold->RecordCount();
        const auto start = std::chrono::steady_clock::now();
        // A second call on the list just painted; opening has already included one, so this one is
        // kept out of the benchmark's own time.
        dlg.LoadAvailability();
        amountsMs += Ms(start);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["amounts_ms"] = amountsMs / double(state.iterations());
}
BENCHMARK(OpenPledgeDialog)->Unit(benchmark::kMillisecond)->Name("open_ms");

void AddPledgedBonds(benchmark::State& state)
{
    double maxMs = 0, totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new window for each pass, so the same hundred codes can be added again without meeting
        // those of the pass before.
        bank::TfrmMortagageRepoTrade window(nullptr, QString(), QString());
        bank::TMortagageRepoInfo* r = window.RepoInfo;
        r->bcFund->SetValue(QStringLiteral("1"));
        r->bcFund->Validate();
        r->bcAsset->SetValue(QStringLiteral("12"));
        r->bcAsset->Validate();
        state.ResumeTiming();
        for (int i = 0; i < kAdded; ++i) {
            const auto start = std::chrono::steady_clock::now();
            // Eight fields, of which only the bond code changes: P100000IB for i = 0, up to
            // P100099IB for i = 99. No code comes twice within a pass.
            const bool added = r->AddMortagageBond(QStringLiteral("1|121|1|P%1IB|100|10|10.0000|1").arg(100000 + i));
            const double ms = Ms(start);
            maxMs = std::max(maxMs, ms);
            totalMs += ms;
            if (!added) {
                state.SkipWithError("a pledged bond was refused");
                return;
            }
        }
    }
    // Averaged over single additions: 2 passes taking 500 ms together give 500 / 200 = 2.5 ms. The
    // maximum covers all passes of the run.
    state.counters["add_ms"] = totalMs / double(state.iterations() * kAdded);
    state.counters["add_max_ms"] = maxMs;
}
BENCHMARK(AddPledgedBonds)->Unit(benchmark::kMillisecond)->Name("add_100");

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    // 5,000 interbank bonds at one custodian, each held by the fixed-income unit of fund 1.
    pledge_bonds::Seed(bo, kHoldings, 10000);
    if (!bench_support::LogInAsOperator(bo, 5))
        return 1;
    // Follows the seeding, so that the refreshed tables include the new bonds and holdings.
    RefreshMemStore(QStringLiteral("ttraderival,tmarketinfo,tstockinfo,tstocktype,tbondproperty,tsysparameter,tdictionary,"
                                   "tfundinfo,tasset,tcombi,toperator,toperconfigure,topmenurights,topfundright,"
                                   "tentrustdirection,thgratio,tentruststockholder,tunitstock"));
    return bench_support::RunJoined(argc, argv);
}
