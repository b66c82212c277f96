// The multi-account ticket's grid at desk scale, against an in-process back office on
// loopback: 2,000 units over 500 accounts that may trade 600000, as zhangwei in account mode 2.
// The rows loaded with their channels, "计算" over all of them, and one account of 200 units
// set by hand.
//   ./bench_multiallocation --benchmark_filter=Allocate
#include "testing/bench/benchsupport.h"
#include "testing/bench/multiaccountdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/containers.h"
#include "orders/desk/multisingleentgrid.h"
#include "orders/desk/tests/multibuy.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

using orders::TfrmMultiSingleEntGrid;

namespace {

// The 2,000 units are the total, the big account's 200 included, so the other 499 accounts share
// 1,800.
constexpr int kAccounts = 500, kUnitsPerAccount = 4, kBigAccountUnits = 200;

std::unique_ptr<TPanel> g_panel;
// A bare pointer into the desk opened on g_panel; not to be used once main has reset the panel.
TfrmMultiSingleEntGrid* g_grid = nullptr;
orders::TMultiEntrustInfo g_info;

void LoadRows(benchmark::State& state)
{
    // Both steps belong to one load and are timed together. The benchmarks share this grid, so the
    // rows left here are the ones the later ones work on.
    for (auto _ : state) {
        g_grid->LoadAccountRows(g_info);
        g_grid->FillChannelsAndHolders(g_info);
    }
    state.counters["rows"] = double(g_grid->DataRows().size());
}
BENCHMARK(LoadRows)->Unit(benchmark::kMillisecond);

void Allocate(benchmark::State& state)
{
    for (auto _ : state)
        g_grid->AllocateAmount(g_info);
    state.counters["allocated"] = g_grid->SumCheckedAmount();
}
BENCHMARK(Allocate)->Unit(benchmark::kMillisecond);

void DistributeAccount(benchmark::State& state)
{
    TTreeRowData* big = nullptr;
    // Looked up anew in each run, as a reload may have replaced the rows. Only the big account has
    // exactly 200 children.
    for (TTreeRowData* r : g_grid->AllRows())
        if (g_grid->IsAccountRow(r) && r->Node->Children().size() == size_t(kBigAccountUnits))
            big = r;
    if (!big) {
        state.SkipWithError("no account of 200 units");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // The amount changes on every pass, from 100,100 up to 104,900 and then back to 100,000,
        // so no pass types the figure already there.
        n = (n + 1) % 50;
        benchmark::DoNotOptimize(g_grid->TypeAmount(big, QString::number(100000 + 100 * n)));
    }
}
BENCHMARK(DistributeAccount)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    bench_support::SeedMultiAccountDesk(bo.office().database(), kAccounts, kAccounts * kUnitsPerAccount, kBigAccountUnits);
    g_info = deskfixture::Buy600000();
    g_info.Amount = 1000000;
    g_info.CalcType = QStringLiteral("1");
    g_grid = bench_support::OpenMultiAccountGrid(g_panel, g_info);
    // Ends before measuring if the grid did not list all 2,000 units, since the times would
    // describe a smaller desk.
    if (g_grid->DataRows().size() != size_t(kAccounts * kUnitsPerAccount))
        return 1;
    const int rc = bench_support::RunJoined(argc, argv);
    // Released while the application object still exists; left to static destruction, the panel
    // would outlive it.
    g_panel.reset();
    return rc;
}
