// The liquidation windows at scale, against an in-process back office as admin: the status
// tree of 5,000 accounts loaded and a step selected; the ten buttons recomputed over 5,000
// status rows; "有差异记录" over 100,000 position rows, beside SQLite filtering the same rows.
//   ./bench_liquidation --benchmark_filter=StatusTree
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "liquidate/frmcaptialcheck.h"
#include "liquidate/frmliquidateprocess.h"
#include "liquidate/frmliquidatestatus.h"
#include "liquidate/liquidatestatusview.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

namespace {

constexpr int kAccounts = 5000, kPositions = 100000, kFirstFund = 20000;

testing_support::BackOfficeFixture* g_bo = nullptr;

void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

void StatusTree5000(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget host;
        host.resize(900, 600);
        liquidate::TfrmLiquidateStatus* view = liquidate::LiquidateStatusIn(&host);
        host.show();  // the view loads when it shows
        view->SelectStep(QStringLiteral("BtnClearing"));
        benchmark::DoNotOptimize(view->kwtrqry->RecordCount());
        state.counters["rows"] = view->kwtrqry->RecordCount();
    }
}
BENCHMARK(StatusTree5000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void Buttons5000(benchmark::State& state)
{
    TKWQuery q;
    q.SetQueryName(QStringLiteral("LiquidateStatus"));
    q.Open();
    for (auto _ : state) {
        const liquidate::TStepLooks looks = liquidate::ComputeStepLooks(liquidate::CountSteps(q));
        benchmark::DoNotOptimize(looks.Percent[0]);
    }
    state.counters["rows"] = q.RecordCount();
}
BENCHMARK(Buttons5000)->Unit(benchmark::kMillisecond);

void DifferenceFilter100000(benchmark::State& state)
{
    TKWQuery q;
    q.SetQueryName(QStringLiteral("STOCKCHECK"));
    q.Open();
    double filterMs = 0, sqliteMs = 0;
    int shown = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        q.SetFilter(QLatin1String(liquidate::TfrmCaptialCheck::kStockFilter));
        q.SetFiltered(true);
        shown = q.RecordCount();
        filterMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        q.SetFiltered(false);
        Database& db = g_bo->office().database();
        t.restart();
        {
            auto lock = db.lock();
            Statement st = db.prepare(QStringLiteral("select count(*) from bench_stockcheck where CURRENTAMOUNTDIFF <> 0 "
                                                     "or LASTPRICEDIFF <> 0"));
            st.step();
            benchmark::DoNotOptimize(st.integer(0));
        }
        sqliteMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["rows"] = q.RecordCount();
    state.counters["shown"] = shown;
    state.counters["filter_ms"] = filterMs / it;
    state.counters["sqlite_ms"] = sqliteMs / it;
    state.counters["filter_to_sqlite"] = filterMs / sqliteMs;
}
BENCHMARK(DifferenceFilter100000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 1))
        return 1;
    const QString series = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ");
    Db(series.arg(kAccounts - 1) +
       QStringLiteral("insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date) "
                      "select %1 + i, 'L' || i, '清算账户' || i, 1, 20261228 from n")
           .arg(kFirstFund));
    Db(series.arg(kAccounts - 1) +
       QStringLiteral("insert into tfundbroker (l_fund_id, vc_broker_no, l_securities_branch, vc_capital_account) "
                      "select %1 + i, case when i % 2 = 0 then 'S0101' else 'S0102' end, 1, 'C' || i from n")
           .arg(kFirstFund));
    // Every stage, spread over the accounts.
    Db(series.arg(kAccounts - 1) +
       QStringLiteral("insert into tclearaccountstatus (l_fund_id, l_date, l_liquidate_date, c_tradedata_status, "
                      "c_liquiddata_status, c_assetdata_status, c_datadeal_status, c_clearing_status, c_settle_status) "
                      "select %1 + i, 20261228, 20261228, '1', '1', case when i % 3 = 0 then '1' else '0' end, "
                      "case when i % 2 = 0 then '1' else '0' end, case when i % 4 = 0 then '1' else '0' end, "
                      "case when i % 8 = 0 then '1' else '0' end from n")
           .arg(kFirstFund));
    // 20 positions per account, one in ten differing.
    Db(series.arg(kPositions - 1) +
       QStringLiteral("insert into tclearstock (l_date, l_fund_id, vc_inter_code, l_current_amount, en_last_price) "
                      "select 20261228, %1 + i / 20, 'B' || (i % 20), 1000, 10 from n")
           .arg(kFirstFund));
    Db(series.arg(kPositions - 1) +
       QStringLiteral("insert into tbrokerstock (l_date, l_fund_id, vc_inter_code, l_current_amount, en_last_price) "
                      "select 20261228, %1 + i / 20, 'B' || (i % 20), case when i % 10 = 0 then 1100 else 1000 end, 10 "
                      "from n")
           .arg(kFirstFund));
    Db(QStringLiteral("create table bench_stockcheck as select l_fund_id, vc_inter_code, "
                      "(select l_current_amount from tbrokerstock b where b.l_fund_id = c.l_fund_id and b.vc_inter_code = "
                      "c.vc_inter_code) - l_current_amount CURRENTAMOUNTDIFF, 0 LASTPRICEDIFF from tclearstock c"));
    RefreshMemStore(QStringLiteral("tfundinfo,tbroker,tbrokerchannel,tchannelroute"));
    return bench_support::RunJoined(argc, argv);
}
