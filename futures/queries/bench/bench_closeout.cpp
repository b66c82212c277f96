// The close-out management at desk scale, as wangfang against an in-process back office:
// 1,000 futures loan units loaded with their recomputation, the margins asked in one
// "svc_if_balance" call of all units (`one_call_ms`) beside the same load with one call per
// unit (`per_unit_ms`: the load less its one call, plus 1,000 single calls); a change of the
// filter boxes (goal 20 ms); the freeze or restore statement of 200 units through the gate
// (goal 200 ms).
//   ./bench_closeout
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "futures/queries/closeoutmanage.h"
#include "orders/services/instr/instrsupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

namespace {

// Benchmark functions receive only a State, so they reach the back office through this pointer.
// main sets it before the run starts, and it points at a local of main.
testing_support::BackOfficeFixture* g_bo = nullptr;

constexpr int kUnits = 1000;
// Not a unit itself: the loops start at 1, so the added units are 200001 to 201000, and the SQL
// selects them with a strict "greater than".
constexpr int kFirstUnit = 200000;

void LoadOfAThousandLoanUnits(benchmark::State& state)
{
    futures::TFrmFundAssetManage form;
    form.show();
    QCoreApplication::processEvents();
    QStringList assets;
    for (int i = 1; i <= kUnits; ++i)
        assets << QString::number(kFirstUnit + i);
    double loadMs = 0, oneCallMs = 0, singleCallsMs = 0, filterMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        form.KwBitBtn1Click();
        loadMs += double(t.nsecsElapsed()) / 1e6;
        // From here to ResumeTiming the library's clock stands still. The comparison calls and the
        // filter have their own timers and show up only in the counters.
        state.PauseTiming();
        QElapsedTimer call;
        call.start();
        QHash<int, QString> all;
        futures::CallFuturesBalances(assets, all);
        oneCallMs += double(call.nsecsElapsed()) / 1e6;
        call.restart();
        for (const QString& a : assets) {
            QHash<int, QString> one;
            futures::CallFuturesBalances({a}, one);
        }
        singleCallsMs += double(call.nsecsElapsed()) / 1e6;
        // The box is flipped on each pass so that ApplyFilter meets a changed condition. The flip
        // comes before the timer starts, so whatever it sets off itself is not part of filter_ms.
        form.chkHolding0->setChecked(!form.chkHolding0->isChecked());
        QElapsedTimer f;
        f.start();
        form.ApplyFilter();
        filterMs += double(f.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    // The last flip may leave a filter on. Taking it off makes the count below independent of the
    // number of passes.
    form.kwqryAssetInfo->SetFiltered(false);
    state.counters["units"] = form.kwqryAssetInfo->RecordCount();
    state.counters["one_call_ms"] = loadMs / it;
    // Swaps the load's one joint call for the single calls. A load of 50 ms with a joint call of
    // 10 ms and single calls of 400 ms gives 50 - 10 + 400 = 440 ms.
    state.counters["per_unit_ms"] = (loadMs - oneCallMs + singleCallsMs) / it;
    state.counters["filter_ms"] = filterMs / it;
    if (form.kwqryAssetInfo->RecordCount() < kUnits)
        state.SkipWithError("the window does not list the 1,000 units");
}
BENCHMARK(LoadOfAThousandLoanUnits)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void RightsStatementOverTwoHundredUnits(benchmark::State& state)
{
    QList<QPair<int, int>> units;
    // Pairs of unit and operator: 200001 to 200200, each with operator 3, who holds the rights
    // rows inserted in main.
    for (int i = 1; i <= 200; ++i)
        units << qMakePair(kFirstUnit + i, 3);
    bool freeze = true;
    for (auto _ : state) {
        orders::ExecuteSql(futures::UnitRightStatement(freeze, units));
        // Passes alternate between freeze and restore, so each statement finds rights left by the
        // opposite one. After an even number of passes the last statement was a restore.
        freeze = !freeze;
    }
    // Read straight from the database after the timed loop. It counts over all the added units,
    // not just the 200 in the statement, so the untouched 800 are in the figure too.
    const QVariant left = g_bo->office().database().scalar(
        QStringLiteral("select count(*) from topfundright where l_operator_no = 3 and l_asset_id > %1 and "
                       "instr(vc_rights, '2') > 0")
            .arg(kFirstUnit));
    state.counters["with_right"] = left.toDouble();
}
BENCHMARK(RightsStatementOverTwoHundredUnits)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before any widget. Being declared before the fixture, it is
    // also destroyed after it.
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // 1,000 more loan units of the futures loan account, lina trading each with her right on it,
    // each with its cash of today (a third under the stop line) and one IC2701 lot.
    bo.exec(QStringLiteral("insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) "
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                           "select %2 + i, 38, '借贷单元' || i, '1' from n")
                .arg(kUnits)
                .arg(kFirstUnit));
    // The shared tail of the inserts below, giving one row per added unit, so the tasset rows must
    // already exist. Its leading space separates it from the select list it is appended to.
    const QString units = QStringLiteral(" from tasset where l_asset_id > %1").arg(kFirstUnit);
    // The remainder by 3 spreads the cash: unit 200001 gets 800000, 200002 gets 1100000 and 200003
    // gets 1400000. Against the stop value 900000 and warning value 1200000 set below, that is one
    // below both, one between and one above both.
    bo.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                           "en_begin_cash, en_tn_cash, en_stock_asset, en_bond_asset) select "
                           "CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 38, l_asset_id, 'CNY', "
                           "800000 + (l_asset_id % 3) * 300000, 1000000, 0, 0, 0") +
            units);
    // The unit's id doubles as the combi id, which keeps it unique and lets the position rows
    // below name their combi without a lookup.
    bo.exec(QStringLiteral("insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, "
                           "c_status) select l_asset_id, 38, l_asset_id, 'ZH' || l_asset_id, '组合', '1'") +
            units);
    bo.exec(QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                           "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, c_invest_type, "
                           "c_position_direction, c_position_flag, c_stock_type, l_begin_amount, l_current_amount, "
                           "l_usable_amount, en_current_cost) select l_asset_id, "
                           "CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 38, l_asset_id, l_asset_id, "
                           "'IC2701ZJ', '7', 'IC2701', 'F880100038', 'a', '1', '1', '0', 1, 1, 1, 1172080") +
            units);
    bo.exec(QStringLiteral("insert into tloansubaccount (l_asset_id, l_borrower_id, l_trade_operatorno, c_loan_status, "
                           "en_cur_loan, en_begin_asset, c_warn_type, en_warning_value, en_stop_value, en_max_ratio, "
                           "l_yidel_group) select l_asset_id, 1, 3, '1', 500000, 1000000, '1', 1200000, 900000, 0.9, 1") +
            units);
    // The rights text '12' contains the '2' that the rights benchmark counts at its end.
    bo.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                           "vc_rights) select 3, '2', 38, l_asset_id, 0, '12'") +
            units);
    if (!bench_support::LogInAsOperator(bo, 4))
        return 1;
    // Comes after the inserts, so that the stored copies of these tables include the new units
    // before a benchmark opens its window.
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tmarketinfo,tcompanyinfo,toperator,tfuturesinfo,"
                                   "toperconfigure,tsysparameter,tcombi,topmenurights,tentrustdirection,tstocktype,"
                                   "tpriceinterval,tcurrencyinfo,tdictionary"));
    return bench_support::RunJoined(argc, argv);
}
