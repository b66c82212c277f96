// The multi-account ticket's send at desk scale, against an in-process back office on
// loopback as zhangwei: 100 units of 25 accounts given 5,000 shares of 600000 each, split in
// fair entrust into pieces of 1,000: the 500 orders built, put in send order, sent through
// "svc_entrustcombi" without confirmation, the replies read and handed to the panes. And the
// send order of 500 orders of one unit alone.
//   ./bench_multisend --benchmark_filter=Send
#include "testing/bench/benchsupport.h"
#include "testing/bench/multiaccountdesk.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "orders/desk/multisingleentgrid.h"
#include "orders/desk/tests/multibuy.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <random>

using orders::TfrmMultiSingleEntGrid;

namespace {

constexpr int kAccounts = 25, kUnitsPerAccount = 4, kPiecesPerRow = 5;

std::unique_ptr<TPanel> g_panel;
TfrmMultiSingleEntGrid* g_grid = nullptr;
orders::TMultiEntrustInfo g_info;
orders::RMultiSingleEntrustParam g_params;

void Send(benchmark::State& state)
{
    int result = 0;
    for (auto _ : state)
        result = g_grid->BuildAndSendEntrusts(g_info, g_params, false, false);
    state.counters["accepted"] = double(g_grid->dssubscribedata.size());
    if (result != 0 || g_grid->dssubscribedata.size() != size_t(kAccounts * kUnitsPerAccount * kPiecesPerRow))
        state.SkipWithError("not every order was accepted");
}
BENCHMARK(Send)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void ArrangeOneUnit(benchmark::State& state)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> draw(0, 49999), price(0, 40);
    for (auto _ : state) {
        state.PauseTiming();
        orders::TMultiEntrustList list;
        for (int i = 0; i < 500; ++i) {
            auto m = std::make_unique<orders::TMULTIENTRUST>();
            m->SingleEntrObj->l_asset_id = 100000;
            m->SingleEntrObj->l_daily_instruction_no = i % 7;
            m->en_instr_price = price(random) * 0.05;  // some at market (0)
            m->RandomNum = draw(random);
            list.push_back(std::move(m));
        }
        state.ResumeTiming();
        orders::multialloc::ArrangeSendOrder(list, true, true);
        benchmark::DoNotOptimize(list.front()->en_instr_price);
    }
}
BENCHMARK(ArrangeOneUnit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    bo.office().database().exec(QStringLiteral("update tcompanyinfo set c_instruction_mode = '1'"));
    bench_support::SeedMultiAccountDesk(bo.office().database(), kAccounts, kAccounts * kUnitsPerAccount, kUnitsPerAccount);
    g_info = deskfixture::Buy600000();
    g_info.Amount = 5000.0 * kAccounts * kUnitsPerAccount;
    g_info.CalcType = QStringLiteral("1");
    g_info.JudgeCashAvailable = g_info.JudgeSecAvailable = QStringLiteral("1");
    g_grid = bench_support::OpenMultiAccountGrid(g_panel, g_info);
    g_grid->AllocateAmount(g_info);
    if (g_grid->DataRows().size() != size_t(kAccounts * kUnitsPerAccount) || g_grid->SumCheckedAmount() != g_info.Amount)
        return 1;
    // The rows allocated, the send is that of fair entrust.
    g_grid->SetTradeMode(1);
    g_params.cbboSplitType = QStringLiteral("1");
    g_params.chkFairSplit = true;
    g_params.edtFairSplit = 5000.0 / kPiecesPerRow;
    const int rc = bench_support::RunJoined(argc, argv);
    g_panel.reset();
    return rc;
}
