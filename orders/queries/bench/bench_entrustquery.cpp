// The entrust query window over an in-process back office as zhangwei: one page of 100 entrusts
// counted, fetched, grouped by batch and built into the tree on loopback; and the asset query's
// availability for 600 rows of one day (two calls of 300).
//   ./bench_entrustquery --benchmark_filter=Page
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/pickers/basecontrol.h"
#include "orders/queries/frmfund.h"
#include "orders/queries/unitentrustform.h"
#include "orders/services/enable/enablepublic.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

void PageOf100ByBatchOnLoopback(benchmark::State& state)
{
    orders::TfrmEntrust form;
    form.Clock = [] {
        static qint64 t = 0;
        return t += 1000;
    };
    form.LastLoadTime = 0;
    form.show();
    form.bcShowModel->SetValue(QStringLiteral("2"));
    form.bcShowModelChange();
    for (auto _ : state)
        form.btnReflush->click();
    state.counters["rows"] = form.kwqrybase->Active() ? form.kwqrybase->RecordCount() : 0;
    state.counters["shown"] = form.ShownCount;
}
BENCHMARK(PageOf100ByBatchOnLoopback)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

void FillEnableBalances600Rows(benchmark::State& state)
{
    orders::TfrmFund form;
    int calls = 0;
    form.EnableBalances = [&calls](const orders::TBalanceInArray& in, orders::TBalanceOutArray& out) {
        ++calls;
        return orders::QueryEnableBalances(in, out);
    };
    form.ShowEnable = QStringLiteral("0");
    form.show();
    form.btnReflush->click();
    for (auto _ : state)
        form.FillEnableBalances();
    state.counters["rows"] = form.kwqrybase->Active() ? form.kwqrybase->RecordCount() : 0;
    state.counters["calls_per_fill"] = double(calls) / double(state.iterations());
}
BENCHMARK(FillEnableBalances600Rows)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    // 5,000 of zhangwei's open entrusts of today in batches of three beside the seeded ones.
    bo.exec(QStringLiteral(
        "insert into tentrusts (l_entrust_serial_no, l_date, l_report_serial_no, l_batch_serial_no, l_operator_no, "
        "l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, "
        "en_entrust_price, l_entrust_amount, en_entrust_balance, c_entrust_status, c_launch_flag) "
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
        "select 100000 + i, CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 100000 + i, 50000 + i / 3, 2, 3, 31, "
        "311, '600028SS', '1', '600028', '1', 6.1, 100, 610, '4', '1' from n"));
    // 600 asset rows of today: zhangwei's units and 596 more of account 1.
    bo.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 596) "
                           "insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                           "en_begin_cash) select CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 1, 10000 + i, "
                           "'CNY', 1000, 1000 from n"));
    bo.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 596) "
                           "insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
                           "select 2, '2', 1, 10000 + i, 0, '1' from n"));
    bo.exec(QStringLiteral("delete from thisassetday"));
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tmarketinfo,tcurrencyinfo,tcompanyinfo,toperator,"
                                   "topmenurights,tentrustdirection,tstocktype,tfuturesinfo,tbondproperty,toperconfigure"));
    return bench_support::RunJoined(argc, argv);
}
