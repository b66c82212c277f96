// The pledged-bond dialog of "质押式回购" over 5,000 pledgeable holdings of one unit, as chenjie
// opens it from "添加": the holdings statement to the painted list with the availability of
// every row (`open_ms`), the one availability call alone (`amounts_ms`); and 100 pledged bonds
// added to the repo window one by one with their checks (`add_ms`, the slowest `add_max_ms`).
//   ./bench_repodetail
#include "bank/instr/repobondmodifydlg.h"
#include "bank/instr/umortagagerepoinfo.h"
#include "bank/instr/umortagagerepotrade.h"
#include "bench/benchsupport.h"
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

// The holdings get the codes P100000IB to P104999IB. kAdded must not exceed kHoldings, since the
// added bonds are the first of these.
constexpr int kHoldings = 5000, kAdded = 100;

double Ms(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// Each iteration opens a new dialog, so nothing loaded by an earlier one helps. The dialog is
// destroyed at the end of the loop body with the clock running, which makes its teardown part of
// open_ms.
void OpenPledgeDialog(benchmark::State& state)
{
    double amountsMs = 0;
    int rows = 0;
    for (auto _ : state) {
        bank::TfrmRepoBondModifyDlg dlg;
        // All inputs are set before show(), because the holdings are loaded by the time it
        // returns. Fund 1 and combi 121 are the ones main gives the holdings to.
        dlg.Mode = 5;
        dlg.EntrustDir = QStringLiteral("5");
        dlg.SettleSpeed = QStringLiteral("1");
        dlg.FundId = QStringLiteral("1");
        dlg.CombiId = QStringLiteral("121");
        dlg.HgDays = 7;
        dlg.show();
        // repaint() paints at once. Without it the paint would wait for an event loop that does
        // not run here, and open_ms would miss it.
        dlg.dbgdBondInfo->viewport()->repaint();
        // The availability call is repeated with the benchmark's clock stopped and timed by its
        // own, so amounts_ms is a separate figure and does not add to open_ms.
        state.PauseTiming();
        rows = dlg.kwqryBondHold->RecordCount();
        const auto start = std::chrono::steady_clock::now();
        dlg.LoadAvailability();
        amountsMs += Ms(start);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["amounts_ms"] = amountsMs / double(state.iterations());
}
BENCHMARK(OpenPledgeDialog)->Unit(benchmark::kMillisecond)->Name("open_ms");

// Measures every add on its own besides the whole batch. The window is new in each iteration, so
// the list always grows from empty to 100 bonds and the later adds meet the longer list.
void AddPledgedBonds(benchmark::State& state)
{
    double maxMs = 0, totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bank::TfrmMortagageRepoTrade window(nullptr, QString(), QString());
        bank::TMortagageRepoInfo* r = window.RepoInfo;
        // The fund is set and validated before the unit, which belongs to it. This preparation
        // runs with the clock paused.
        r->bcFund->SetValue(QStringLiteral("1"));
        r->bcFund->Validate();
        r->bcAsset->SetValue(QStringLiteral("12"));
        r->bcAsset->Validate();
        state.ResumeTiming();
        for (int i = 0; i < kAdded; ++i) {
            const auto start = std::chrono::steady_clock::now();
            // Only the code changes from one add to the next: i = 0 gives P100000IB and i = 99
            // gives P100099IB, so no bond is added twice to a window.
            const bool added = r->AddMortagageBond(QStringLiteral("1|121|1|P%1IB|100|10|10.0000|1").arg(100000 + i));
            const double ms = Ms(start);
            maxMs = std::max(maxMs, ms);
            totalMs += ms;
            if (!added) {
                // The return skips the counters below, so a refused bond shows up as an error and
                // not as an average over fewer adds.
                state.SkipWithError("a pledged bond was refused");
                return;
            }
        }
    }
    // The average is per bond, while the time printed for add_100 covers a whole batch: 250 ms for
    // the batch would mean about 2.5 ms here. The maximum is the slowest single add over all
    // iterations.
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
    const QString n =
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ").arg(kHoldings - 1);
    // The prefix n supplies i from 0 to 4999 to each of the three inserts. All of them build the
    // code by the same expression, which is what ties a bond, its properties and its holding
    // together.
    bo.office().database().exec(
        n +
        QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
                       "vc_pinyin, l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_asset_class, "
                       "l_buy_unit, l_sell_unit, vc_currency_no) select 'P' || (100000 + i) || 'IB', 'P' || (100000 + i), "
                       "'质押债' || i, '5', '2', 'ZYZ', 1, 100, 100, 20240101, '1', '3', 1, 1, 'CNY' from n"));
    bo.office().database().exec(
        n +
        QStringLiteral("insert into tbondproperty (vc_inter_code, en_face_rate, l_begin_date, l_end_date, "
                       "c_pay_interest_type, l_pay_times, c_status, c_interest_flag, en_interest, c_net_price, c_trustee) "
                       "select 'P' || (100000 + i) || 'IB', 0.03, 20240101, 20340101, '1', 1, '1', '1', 0, '1', '1' "
                       "from n"));
    // The holding is dated with the system's own l_init_date and not with the clock. Fund 1, unit
    // 12 and combi 121 must agree with the values the two benchmarks use. The cost of 1,000,000
    // for 10,000 pieces comes to 100 each, the par value.
    bo.office().database().exec(
        n +
        QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
                       "c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, "
                       "c_position_direction, l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, "
                       "en_untransfered_invest) select 800000 + i, (select l_init_date from tsysteminfo), 1, 12, 121, "
                       "'P' || (100000 + i) || 'IB', '5', 'P' || (100000 + i), 'HOLDER5', 'SEAT5', '1', '1', 10000, "
                       "10000, 10000, 1000000, 1000000 from n"));
    if (!bench_support::LogInAsOperator(bo, 5))
        return 1;
    // The inserts above bypassed the memory tables, so the ones named here are refreshed before a
    // dialog or window reads them.
    RefreshMemStore(QStringLiteral("ttraderival,tmarketinfo,tstockinfo,tstocktype,tbondproperty,tsysparameter,tdictionary,"
                                   "tfundinfo,tasset,tcombi,toperator,toperconfigure,topmenurights,topfundright,"
                                   "tentrustdirection,thgratio,tentruststockholder,tunitstock"));
    return bench_support::RunJoined(argc, argv);
}
