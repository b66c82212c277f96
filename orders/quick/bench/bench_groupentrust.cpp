// The products' grid at desk scale, against an in-process back office on loopback: 2,000
// units over 500 accounts in two products that may trade 600000, as zhangwei in account mode
// 2. The rows loaded with channels and availability, "计算" over all of them, and the 2,000
// entrusts sent through "svc_entrustcombi" with their replies handed to the panes.
//   ./bench_groupentrust --benchmark_filter=Calc
#include "testing/bench/benchsupport.h"
#include "testing/bench/multiaccountdesk.h"
#include "framework/ui/controls/containers.h"
#include "orders/desk/tests/multibuy.h"
#include "orders/quick/formgroupsingleentgrid.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

using orders::TfrmGroupSingleEntGrid;

namespace {

constexpr int kAccounts = 500, kUnits = 2000;

std::unique_ptr<TPanel> g_panel;
TfrmGroupSingleEntGrid* g_grid = nullptr;
orders::TMultiEntrustInfo g_info;

void Load()
{
    g_grid->LoadAccounts(g_info);
    g_grid->FillChannelsAndHolders(g_info);
    g_grid->StoreInfoAndQueryAvailability(g_info);
    g_grid->RefreshBuyCapacity(g_info);
    g_grid->SetInfo(g_info);
}

void LoadRows(benchmark::State& state)
{
    for (auto _ : state)
        Load();
    state.counters["rows"] = double(g_grid->DataRows().size());
}
BENCHMARK(LoadRows)->Unit(benchmark::kMillisecond);

void Calc(benchmark::State& state)
{
    for (auto _ : state)
        g_grid->Recalculate(g_info);
    state.counters["allocated"] = g_grid->SumAmount();
}
BENCHMARK(Calc)->Unit(benchmark::kMillisecond);

// One send of an order over every unit (the rows are loaded and split again before it).
void Send(benchmark::State& state)
{
    int sent = 0, kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Load();
        g_grid->Recalculate(g_info);
        g_grid->RowsReselected = false;
        state.ResumeTiming();
        if (g_grid->SendGroupEntrusts(g_info, false, false) != 0)
            state.SkipWithError("the send failed");
        sent = int(g_grid->LastSent.size());
        kept = int(g_grid->dssubscribedata.size());
    }
    // Sent, and accepted by the back office.
    state.counters["entrusts"] = sent;
    state.counters["accepted"] = kept;
}
BENCHMARK(Send)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(1));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    Database& db = bo.office().database();
    bench_support::SeedMultiAccountDesk(db, kAccounts, kUnits, 4);
    // Every unit in one of the two demo products.
    db.exec(QStringLiteral("insert into TGroupFundCombi (L_GROUP_ID, l_fund_id, l_asset_id, l_combi_id) select "
                           "1 + l_asset_id % 2, l_fund_id, l_asset_id, 0 from tasset where l_asset_id >= 100000"));
    RefreshMemStore(QStringLiteral("taccountgroup"));
    g_info = deskfixture::Buy600000();
    // One lot per unit: every unit takes part in the split and the send.
    g_info.Amount = 100.0 * kUnits;
    g_info.CalcType = QStringLiteral("1");
    g_info.JudgeCashAvailable = g_info.JudgeSecAvailable = QStringLiteral("0");
    g_panel = std::make_unique<TPanel>();
    g_panel->resize(1200, 600);
    g_grid = orders::CreateGroupSingleGrid(g_panel.get(), nullptr);
    g_panel->show();
    Load();
    if (g_grid->DataRows().size() != size_t(kUnits))
        return 1;
    const int rc = bench_support::RunJoined(argc, argv);
    g_panel.reset();
    return rc;
}
