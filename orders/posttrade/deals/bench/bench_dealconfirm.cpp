// The bulk-trade confirmation page at desk scale, against an in-process back office, as
// zhangwei: RefreshInstructions over 5,000 of his bulk-trade lines on two markets, with the lock
// and seat columns (`refresh_ms`), beside SQLite stepping the rewritten statement (`sqlite_ms`,
// `refresh_to_sqlite`, goal at most 2.5); `seat_fills` counts the seat pickers' fills of one
// refresh (one per market, holder and unit, not per line).
//   ./bench_dealconfirm
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "orders/posttrade/deals/bulktradeconfirmform.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

namespace {

// The instruction numbers run from 740001 to 745000. Both inserts in main count from kFirst, so
// line i and its stock row share one number.
constexpr int kLines = 5000, kFirst = 740001;

testing_support::BackOfficeFixture* g_bo = nullptr;

void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

void Refresh5000(benchmark::State& state)
{
    // Built outside the loop, so the passes time only the refresh of an open page. The 'E' passed
    // in is also the business class of the seeded lines.
    orders::TBulkTradeConfirmForm page(nullptr, QStringLiteral("E"));
    page.resize(1300, 700);
    page.show();
    double refreshMs = 0, sqliteMs = 0;
    int rows = 0, fills = 0;
    for (auto _ : state) {
        // The counter is not reset here, so it is read before the timer starts and the difference
        // after the refresh is the share of this pass.
        const int before = page.SeatPickerFills;
        QElapsedTimer wall;
        wall.start();
        page.RefreshInstructions();
        // Read before PauseTiming and everything after it, so neither the record count nor the
        // SQLite run enters refresh_ms.
        refreshMs = double(wall.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        fills = page.SeatPickerFills - before;
        rows = page.kwqryInstr->RecordCount();
        sqliteMs = bench_support::StepInSqliteMs(g_bo->office().database(),
                                                 gate::RewriteDialectSql(page.kwqryInstr->SQLText()));
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["seat_fills"] = fills;
    state.counters["refresh_ms"] = refreshMs;
    state.counters["sqlite_ms"] = sqliteMs;
    // The check keeps a zero SQLite time out of the division; 50 ms against 20 ms gives 2.5, just
    // at the goal.
    state.counters["refresh_to_sqlite"] = sqliteMs > 0 ? refreshMs / sqliteMs : 0;
}
BENCHMARK(Refresh5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 2))
        return 1;
    // The host state is set apart from the login above and has to name the same operator, who is
    // also l_operator_no of the seeded lines.
    testing_support::host::State().operatorNo = QStringLiteral("2");
    // zhangwei's 5,000 open bulk-trade lines of today on 利率债组合, alternating Shanghai and
    // Shenzhen, every tenth locked.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                      "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                      "l_begin_date, l_end_date, l_date, l_operator_no, c_dispense_status, c_approve_status, "
                      "c_entrust_execute_status, c_deal_execute_status, c_lock_flag) select %2 + i, 1, 1, 121, '1', "
                      "'1', 'E', 5, d, d, d, 2, '2', '2', '1', '1', case when i % 10 = 0 then '1' else '0' end "
                      "from n, (select cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer) d)")
           .arg(kLines - 1)
           .arg(kFirst));
    // One stock row per instruction, matched by number and modify index 1. Even i is Shanghai, and
    // every tenth i is even, so the 500 lines locked above are all Shanghai ones. The balance is
    // 10,000 times 10.5, or 105,000. The engaged number, 'YD' plus i, differs on each line, while
    // all lines name the same rival seat.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                      "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, "
                      "l_amount, en_price1, en_balance, c_entrust_execute_status, c_deal_execute_status, "
                      "c_instruction_status, l_date, l_begin_date, l_end_date, c_invest_type, l_settle_speed, "
                      "vc_engaged_no, vc_rival_seat) select %2 + i, 1, 1, 121, 12, case when i % 2 = 0 then "
                      "'600036SS' else '000001SZ' end, case when i % 2 = 0 then '1' else '2' end, '1', '1', 10000, "
                      "10.5, 105000, '1', '1', '1', d, d, d, '1', 1, 'YD' || i, '23561' from n, "
                      "(select cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer) d)")
           .arg(kLines - 1)
           .arg(kFirst));
    // Reloads the cached tables after the database has been filled and the operator set, and
    // before the first page is constructed inside RunJoined.
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,tmarketinfo,"
                                   "tentrustdirection,tsysteminfo,tstockinfo,tstocktype,topmenurights,toperconfigure,"
                                   "tentruststockholder,tstockholder,ttradeseat,ttraderival,tcurrencyinfo,topfundright"));
    return bench_support::RunJoined(argc, argv);
}
