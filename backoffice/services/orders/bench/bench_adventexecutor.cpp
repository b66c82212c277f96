// The conditional-order executor on an in-process back office with the demo seed: one pass
// over 1,000 running orders none of which is due (goal 5 ms; /1 beside 10,000 more securities),
// and one pass in which 100 orders trigger at once and place one entrust each, with their
// pushes (goal 200 ms).

#include "testing/bench/benchrun.h"
#include "backoffice/services/orders/adventexecutor.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/services/services.h"
#include "backoffice/core/database.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

constexpr int kDate = 20261221;

std::unique_ptr<BackOffice> Office()
{
    BackOfficeOptions o;
    o.listenPort = 0;
    o.echoJournal = false;
    o.parts = ServiceParts();
    auto office = std::make_unique<BackOffice>(o);
    office->start();
    office->database().exec(QStringLiteral("delete from tadvententrust"));
    return office;
}

// count orders of zhangwei selling 100 of 600000 at 7.45; they trigger at or below trigger.
void AddOrders(BackOffice& office, int first, int count, double trigger)
{
    Database& db = office.database();
    Transaction tx(db);
    Statement s = db.prepare(QStringLiteral(
        "insert into tadvententrust (l_advent_no, l_advent_modify, l_begin_date, l_end_date, l_begin_time, "
        "l_end_time, l_fund_id, l_asset_id, l_operator_no, vc_stockholder_id, vc_trade_seat, c_market_no, "
        "vc_report_code, c_entrust_direction, l_advent_amount, c_trigger_mode, c_price_control, en_trigger_price, "
        "c_price_mode, en_price_per_time, c_amount_mode, l_amount_per_time, vc_time_interval, c_status) values "
        "(?1, 0, ?2, ?2, 93000, 150000, 1, 11, 2, 'B880100001', '23560', '1', '600000', '2', 100, '5', '1', ?3, "
        "'0', 7.45, '0', 100, '30', '2')"));
    for (int i = 0; i < count; ++i) {
        s.bindAll({first + i, kDate, trigger});
        s.execute();
        s.reset();
    }
    tx.commit();
}

void BM_PassOverThousandWaiting(benchmark::State& state)
{
    auto office = Office();
    AddOrders(*office, 1000, 1000, 1.00);
    // Arg 1: a security master of desk size beside the demo's, which each order's join searches.
    if (state.range(0) == 1)
        office->database().exec(QStringLiteral(
            "with recursive n(i) as (select 0 union all select i + 1 from n where i < 9999) insert into tstockinfo "
            "(vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, en_last_price) "
            "select 'U' || i, 688000 + i, '测试证券' || i, '1', '0', 12.5 from n"));
    int time = 100000;
    for (auto _ : state)
        benchmark::DoNotOptimize(RunAdventPass(*office, kDate, time));
    state.counters["orders"] = 1000;
}
BENCHMARK(BM_PassOverThousandWaiting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HundredTriggeredAtOnce(benchmark::State& state)
{
    auto office = Office();
    int placed = 0, round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        office->database().exec(QStringLiteral("update tadvententrust set c_status = '5'"));
        AddOrders(*office, 10000 + 100 * round++, 100, 9.00);
        state.ResumeTiming();
        placed = RunAdventPass(*office, kDate, 100000);
    }
    state.counters["entrusts"] = placed;
}
BENCHMARK(BM_HundredTriggeredAtOnce)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::FixBenchClock();
    return bench_support::RunBenchmarks(argc, argv);
}
