// The urgent withdraw window over an in-process back office as zhangwei: one page of 1,000 of
// 50,000 abnormal entrusts counted, fetched and given their looked-up texts on loopback; and 500
// of them withdrawn in one "svc_urgent_del" call and marked withdrawn in the list.
//   ./bench_urgentwithdraw --benchmark_filter=Page
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "orders/quick/urgententrustwithdraw.h"
#include "orders/quick/urgententrustwithdrawservice.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <vector>

namespace {

testing_support::BackOfficeFixture* office = nullptr;

constexpr int kFirstSerial = 200000;

void PageOf1000Of50000OnLoopback(benchmark::State& state)
{
    orders::TfrmUrgentEntrustWithdraw form;
    form.show();
    for (auto _ : state)
        form.LoadUrgentEntrusts();
    state.counters["rows"] = form.Entrust.Query->Active() ? form.Entrust.Query->RecordCount() : 0;
}
BENCHMARK(PageOf1000Of50000OnLoopback)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

void Withdraw500InOneCallAndMark(benchmark::State& state)
{
    orders::TfrmUrgentEntrustWithdraw form;
    form.show();
    const orders::TUrgentWithdrawActionInfo quiet;
    int accepted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        office->exec(QStringLiteral("update tentrusts set c_entrust_status = '2', l_cancel_amount = 0, "
                                    "vc_revoke_cause = '' where l_entrust_serial_no between %1 and %2")
                         .arg(kFirstSerial)
                         .arg(kFirstSerial + 499));
        form.LoadUrgentEntrusts();
        std::vector<std::unique_ptr<orders::TUrgentWithdrawEntrust>> owned;
        std::vector<orders::TUrgentWithdrawEntrust*> entrusts;
        for (int i = 0; i < 500; ++i) {
            owned.push_back(std::make_unique<orders::TUrgentWithdrawEntrust>());
            owned.back()->l_entrust_serial_no = kFirstSerial + i;
            entrusts.push_back(owned.back().get());
        }
        state.ResumeTiming();
        if (orders::UrgentWithdrawEntrusts(entrusts, int(entrusts.size()) - 1, &quiet) != 0) {
            state.SkipWithError("the withdraw call failed");
            break;
        }
        QList<int> done;
        for (const orders::TUrgentWithdrawEntrust* e : entrusts)
            if (e->ErrCode == 0)
                done << e->l_entrust_serial_no;
        form.MarkEntrustsWithdrawn(done);
        accepted = int(done.size());
    }
    state.counters["accepted"] = accepted;
}
BENCHMARK(Withdraw500InOneCallAndMark)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    office = &bo;
    // 50,000 of zhangwei's entrusts of today waiting to be reported.
    bo.exec(QStringLiteral(
                "insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no, "
                "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, "
                "vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, "
                "en_entrust_balance, l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag, "
                "vc_revoke_cause) with recursive n(i) as (select 0 union all select i + 1 from n where i < 49999) "
                "select %1 + i, CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 93000 + i % 3000, 0, %1 + i, 2, 3, "
                "31, 311, '600028SS', '1', '600028', 'B880100003', '23560', '1', '0', 6.05, 100, 605.0, 0, 0, 0, '2', '1', "
                "'' from n")
                .arg(kFirstSerial));
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tmarketinfo,tcurrencyinfo,tcompanyinfo,toperator,"
                                   "topmenurights,tentrustdirection,tstocktype,tfuturesinfo,tbondproperty,toperconfigure"));
    return bench_support::RunJoined(argc, argv);
}
