// The settlement desk "交收管理" at desk scale, against an in-process back office, as admin:
// 20,000 of today's unsettled interbank bond buys of fund 1 opened through the gate into the
// painted grid (`open_ms`) beside SQLite stepping the expanded "OutSettleList" (`sqlite_ms`,
// `open_to_sqlite`, goal at most 1.6); one record change with its pages, the currents, the
// pending detail and the deal page (`change_ms` p50, goal under 30 ms).
//   ./bench_outsettle
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "otc/settle/outsettlemg.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

namespace {

// The seeded serials run from 3000000 to 3019999. The seeding in main and the row checks of both
// benchmarks share these two constants.
constexpr int kRecords = 20000, kFirst = 3000000;

// Points at the fixture local to main, which sets it before the benchmarks run and outlives them.
testing_support::BackOfficeFixture* g_bo = nullptr;

// The list's named query as the gate runs it for admin, the desk's condition written in.
QString ListStatement(const QString& Condition)
{
    // The built-in queries are loaded on the first call only and reused by later passes.
    static const gate::NamedQueryRegistry queries = [] {
        gate::NamedQueryRegistry r;
        r.LoadBuiltIn();
        return r;
    }();
    // The callback answers true to whatever it is asked, so no part of the query is refused on its
    // account.
    gate::ExpandedQuery q = queries.Expand(QStringLiteral("OutSettleList"), Condition, [](const QString&) { return true; });
    // The number must be the operator main logs in as, or SQLite would step another operator's
    // list than the one the desk opens.
    q.sql.replace(QStringLiteral(":caller_operator_no"), QStringLiteral("1"));
    // Each value goes in as a quoted text literal: a parameter x holding 5 turns :x into '5'. The
    // statement can then be stepped with nothing bound.
    for (const gate::SqlParam& p : q.params)
        q.sql.replace(QLatin1Char(':') + p.name, QLatin1Char('\'') + p.value.toString() + QLatin1Char('\''));
    return gate::RewriteDialectSql(q.sql);
}

// Each pass builds a new desk. The times are summed over the passes and handed on as totals, while
// the row count is that of the last pass.
void OpenTwentyThousand(benchmark::State& state)
{
    double openMs = 0, sqliteMs = 0;
    int rows = 0;
    for (auto _ : state) {
        // Declared outside the timed lambda because the row count and the list condition are still
        // read from the desk afterwards. It is destroyed at the end of the pass, after openMs has
        // been taken.
        std::unique_ptr<otc::TfmOutSettleMg> desk;
        QElapsedTimer t;
        t.start();
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            desk = std::make_unique<otc::TfmOutSettleMg>(nullptr, 0, QString());
            desk->resize(1300, 760);
            desk->show();
            // repaint paints at once where update would only queue it, so the grid's painting
            // falls inside the measured time.
            desk->dbehOutSettle->viewport()->repaint();
        });
        openMs += double(t.nsecsElapsed()) / 1e6;
        // A message box during the opening ends the benchmark with its text, since the time would
        // not be that of a normal opening.
        if (!boxes.isEmpty()) {
            state.SkipWithError(("the desk said: " + boxes.join(QLatin1Char('|')).toStdString()).c_str());
            return;
        }
        // A query that did not open counts as 0 rows and so fails the check after the loop.
        rows = desk->qryOutSettle->Active() ? desk->qryOutSettle->RecordCount() : 0;
        state.PauseTiming();
        // The condition comes from the desk itself, so both sides filter alike. The statement is
        // built before the call that steps it, with the benchmark's clock paused.
        sqliteMs += bench_support::StepInSqliteMs(g_bo->office().database(), ListStatement(desk->ListCondition()));
        state.ResumeTiming();
    }
    bench_support::CountOpenAgainstSqlite(state, rows, openMs, sqliteMs);
    if (rows < kRecords)
        state.SkipWithError("the list does not hold the 20,000 records");
}
BENCHMARK(OpenTwentyThousand)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The cursor moved one record down the list, the deal page showing: each change reloads the
// currents and the detail and loads the new record's deal.
void RecordChange(benchmark::State& state)
{
    // One desk serves all passes, so its opening is in none of the samples.
    otc::TfmOutSettleMg desk(nullptr, 0, QString());
    desk.resize(1300, 760);
    desk.show();
    desk.pgcSettle->SetActivePage(desk.tsDeal);
    // Besides the scale, this guarantees that the record numbers used below, up to 1001, exist.
    if (!desk.qryOutSettle->Active() || desk.qryOutSettle->RecordCount() < kRecords) {
        state.SkipWithError("the list does not hold the 20,000 records");
        return;
    }
    std::vector<double> samples;
    int row = 0;
    for (auto _ : state) {
        // Row runs 1 to 1000 and wraps, so the cursor visits records 2 to 1001 and then 2 again.
        // Each pass lands on another record than the pass before; staying put would measure no
        // change.
        row = row % 1000 + 1;
        QElapsedTimer t;
        t.start();
        desk.qryOutSettle->SetRecNo(row + 1);
        // Events the move has posted are handled here, inside the sample.
        QApplication::processEvents();
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    state.counters["change_ms_p50"] = bench_support::Percentile(samples, 0.5);
    state.counters["change_ms_p95"] = bench_support::Percentile(samples, 0.95);
    state.counters["deal_serial"] = desk.DealSerial;
}
// Each pass adds one sample, so the pass count is the number of samples behind both percentiles.
BENCHMARK(RecordChange)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(200));

}  // namespace

int main(int argc, char** argv)
{
    // The application object must exist before any widget, and being declared first it is
    // destroyed last.
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 1))
        return 1;
    testing_support::host::State().operatorNo = QStringLiteral("1");
    Database& db = bo.office().database();
    // This is SQL text that SQLite evaluates to a yyyymmdd integer, not a date computed here. Its
    // percent signs are followed by letters, so arg does not take them for place markers.
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    // Fund 1's unsettled DVP bond buys 3000000.., each behind a deal of its own with a deal order.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tbankrealdeal (l_serial_no, l_date, vc_deal_no, l_daily_instruction_no, "
                           "l_index_daily_modify, l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, "
                           "l_deal_amount, en_deal_price, en_deal_balance, l_trade_rival_no, l_operator_no, c_market_no, "
                           "c_busin_class, l_first_settle_date, c_first_settle_type) select %2 + i, %3, 'B' || (%2 + i), "
                           "0, 1, 1, 111, '240001IB', '3', 1000, 100, 100000, 1, 1, '5', '2', %3, '3' from n")
                .arg(kRecords - 1)
                .arg(kFirst)
                .arg(today));
    // Selects from the deals just inserted, so it must come after them. Deal B3000000 gets the
    // original number CF3000000.
    db.exec(QStringLiteral("insert into tbankselforder (vc_deal_no, l_date, vc_original_deal_no, l_fund_id, C_Side, "
                           "VC_Report_Code, VC_Name, VC_Self_Acc_Name, VC_Counterpty_Acc_Name, EN_Total_Face_Value, "
                           "en_settle_balance) select vc_deal_no, l_date, 'CF' || l_serial_no, 1, 'B', '240001', "
                           "'24附息国债01', '恒远稳健收益债券基金', '东江银行股份有限公司', 100000, en_deal_balance "
                           "from tbankrealdeal where l_serial_no >= %1")
                .arg(kFirst));
    // One pending record per deal, under the same serial, which vc_original_no repeats as text.
    // This too reads the deals inserted above.
    db.exec(QStringLiteral("insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, "
                           "l_basecombi_id, en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, "
                           "l_trade_date, l_settle_date, c_status, c_busin_class, l_relate_no, c_cash_status, "
                           "c_cashsettle_flag, c_stocksettle_flag, c_settle_type, vc_inter_code, l_settle_amount, en_price, "
                           "l_trade_rival_no, c_clear_speed, c_asset_settle_flag, c_cash_enable_change_flag, vc_remark) "
                           "select l_serial_no, l_date, cast(l_serial_no as text), 41000, 1, 111, en_deal_balance, '2', "
                           "'3', '5', l_date, l_date, '1', '2', 0, '0', '1', '1', '3', '240001IB', 1000, 100, 1, '1', "
                           "'0', '0', 'DVP现券买入' from tbankrealdeal where l_serial_no >= %1")
                .arg(kFirst));
    // Done before the first desk is built; the three tables seeded above are not among those
    // named.
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,tmarketinfo,"
                                   "tentrustdirection,tsysteminfo,tstockinfo,topmenurights,topfundright,tbusinflag,"
                                   "ttraderival,tcurrencyinfo"));
    return bench_support::RunJoined(argc, argv);
}
