// "指令审批" at desk scale, against an in-process back office, as wangfang: 2,000 instructions
// waiting at her step with 5,000 security lines and 10,000 approval lines, from the gate to the
// painted list (`refresh_ms`) beside SQLite stepping the rewritten named query (`sqlite_ms`,
// `refresh_to_sqlite`, goal at most 2); one row change with its approval lines and the security
// lines, the analytics hidden (goal 40 ms, `row_ms`); 100 rows passed in one run from
// "审批通过" to the refreshed list and count (goal 3 s, `pass_ms`).
//   ./bench_flowapprove
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqldialect.h"
#include "bank/frame/dealgrid.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/inquiry/approve.h"
#include "bank/inquiry/instrflowapprove.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include <memory>

namespace {

// Times the approval form against one seeded in-process database that all three cases share. The
// entry point logs in, fills the instruction tables, reloads the memory store and only then runs
// the cases. Each case opens its own form, drives it by direct calls to its refresh or handlers,
// and takes its milliseconds from a QElapsedTimer, reported as an average in the counters. Passing
// writes to the shared data, so the order of the cases matters.
constexpr int kInstructions = 2000, kFirst = 3000000, kPassed = 100;

// Null until main points it at its local fixture, which outlives the run because the cases execute
// inside main's last call.
testing_support::BackOfficeFixture* g_bo = nullptr;

using bank::TfrmInstrFlowApprove;

// The list's named query as the gate runs it for wangfang, its parameters written in.
QString ListStatement()
{
    // Built on the first call and kept, so later iterations expand from the same registry without
    // loading it again.
    static const gate::NamedQueryRegistry queries = [] {
        gate::NamedQueryRegistry r;
        r.LoadBuiltIn();
        return r;
    }();
    // Character code 1 closes each name=value pair, the last one included.
    const QChar end(1);
    const QString parts = QStringLiteral("sum_currency=CNY") + end + QStringLiteral("refused=0") + end +
                          QStringLiteral("accepted=0") + end + QStringLiteral("modified=0") + end +
                          QStringLiteral("show_now=0") + end;
    gate::ExpandedQuery q = queries.Expand(QStringLiteral("InstrFlowApprove001"), parts,
                                           [](const QString&) { return true; });
    // The caller goes in as a bare number, while the loop below puts its values in as quoted text.
    // The 4 has to stay the operator that main logs in, or SQLite would step a different person's
    // list from the one the form shows.
    q.sql.replace(QStringLiteral(":caller_operator_no"), QStringLiteral("4"));
    for (const gate::SqlParam& p : q.params)
        q.sql.replace(QLatin1Char(':') + p.name, QLatin1Char('\'') + p.value.toString() + QLatin1Char('\''));
    // The dialect rewrite comes last, on text whose values are already in place, so the result can
    // be stepped directly in SQLite.
    return gate::RewriteDialectSql(q.sql);
}

// The form comes back shown and already refreshed once, so the cases measure a repeated refresh or
// a click on a filled list, not the first load.
std::unique_ptr<TfrmInstrFlowApprove> Open()
{
    auto w = std::make_unique<TfrmInstrFlowApprove>();
    w->PendingCountSQL = bank::TApproveForm::PendingCountQuery();
    w->resize(1200, 800);
    w->show();
    w->RefreshInstrList(0);
    return w;
}

void RefreshTwoThousand(benchmark::State& state)
{
    auto w = Open();
    double ms = 0, sqliteMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w->RefreshInstrList(0);
        // repaint() paints before it returns, where update() would only queue the paint and leave
        // it outside the measured time.
        w->dbgdInstrInfo->viewport()->repaint();
        ms += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // The comparison runs with the benchmark clock paused and after ms was taken, so it adds
        // to neither figure.
        sqliteMs += bench_support::StepInSqliteMs(g_bo->office().database(), ListStatement());
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    const int rows = w->kwqryInstrInfo->RecordCount();
    state.counters["rows"] = rows;
    state.counters["refresh_ms"] = ms / it;
    state.counters["sqlite_ms"] = sqliteMs / it;
    // Both sums cover the same iterations, so their quotient is already the ratio per refresh: 300
    // ms against 200 ms gives 1.5.
    state.counters["refresh_to_sqlite"] = sqliteMs > 0 ? ms / sqliteMs : 0;
    // The seed gives 1,000 instructions three lines and 1,000 two, 5,000 in all; a shorter list
    // would make the timing look better than it is, so the case reports an error.
    if (rows < 5000)
        state.SkipWithError("the list does not hold the 5,000 lines");
}
BENCHMARK(RefreshTwoThousand)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// A row of three lines current, "指令证券" shown: the buttons' checks, the approval lines, the
// security lines and the detail fields.
void RowChange(benchmark::State& state)
{
    auto w = Open();
    w->pgDetail->setCurrentWidget(w->tbsInstrStock);
    int row = 0;
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Seven rows is more than the three lines an instruction can have, and the remainder wraps
        // the walk at the end of the list.
        row = (row + 7) % w->kwqryInstrInfo->RecordCount();
        QItemSelectionModel* s = w->dbgdInstrInfo->selectionModel();
        {
            // With the selection model's signals blocked, moving the current row starts no
            // connected handler during the untimed setup; the handler is called by hand below,
            // once, under the timer.
            const QSignalBlocker quiet(s);
            s->setCurrentIndex(w->dsInstrInfo->index(row, 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        w->dsInstrInfoDataChange();
        ms += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["row_ms"] = ms / double(state.iterations());
    // These two counts describe the last row visited, not an average.
    state.counters["approval_lines"] = w->kwqryRisk->RecordCount();
    state.counters["security_lines"] = w->kwqryStocks->RecordCount();
}
BENCHMARK(RowChange)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

// 100 instructions' rows marked and passed, each round other ones; the yes of "确定通过吗?" and
// the summary answered as the user does.
void PassHundred(benchmark::State& state)
{
    auto w = Open();
    int round = 0;
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QItemSelectionModel* s = w->dbgdInstrInfo->selectionModel();
        s->clearSelection();
        const int no = w->kwqryInstrInfo->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
        QSet<int> marked;
        // Stops at 100 distinct instructions rather than 100 rows; only the first row met of each
        // instruction is selected.
        for (int r = 0; r < w->kwqryInstrInfo->RecordCount() && marked.size() < kPassed; ++r) {
            const int n = w->kwqryInstrInfo->TextAt(r, no).toInt();
            // Each round raises the lowest number accepted by 100: round 0 takes from 3000000,
            // round 1 from 3000100, round 2 from 3000200.
            if (n >= kFirst + round * kPassed && !marked.contains(n)) {
                marked.insert(n);
                s->select(w->dsInstrInfo->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
        }
        ++round;
        QStringList seen;
        // Must be set up before the click, since the boxes open inside btnPassClick and have to be
        // answered there; their texts collect in seen.
        testing_support::AnswerBoxes(&seen, 2);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        w->btnPassClick();
        ms += double(t.nsecsElapsed()) / 1e6;
        // The size is tested first, which keeps seen[1] within bounds. A run with a box missing or
        // another summary ends the case with the collected texts as the error.
        if (seen.size() != 2 || !seen[1].startsWith(QStringLiteral("流程审批全部成功"))) {
            state.SkipWithError(("the run: " + seen.join(QLatin1Char('|')).toStdString()).c_str());
            return;
        }
    }
    state.counters["pass_ms"] = ms / double(state.iterations());
}
// Registered last, so the two reading cases run before any instruction is passed. Each round uses
// up 100 of the 2,000 instructions, enough for twenty rounds.
BENCHMARK(PassHundred)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 4))
        return 1;
    Database& db = bo.office().database();
    // A bracketed subquery pasted in as text, so every seeded date is fund 1's business date as
    // the database holds it, not the machine's clock.
    const QString today = QStringLiteral("(select l_business_date from tfundinfo where l_fund_id = 1)");
    // zhangwei's exchange instructions 3000000.., at wangfang's step, half with three lines
    // (600000, 000001, a bond), half with two.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_instruction_no, "
                           "l_fund_id, l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, "
                           "l_direct_operator, l_begin_date, l_end_date, l_date, l_time, l_operator_no, "
                           "c_dispense_status, c_approve_status, c_flow_approve_status, c_risk_approve_status, "
                           "l_direct_date, l_direct_time, c_entrust_execute_status, c_deal_execute_status) select %2 + "
                           "i, 1, %2 + i, 1, 121, '1', '1', '3', 2, %3, %3, %3, 93000, 0, '1', '1', '1', '2', %3, "
                           "93000, '1', '1' from n")
                .arg(kInstructions - 1)
                .arg(kFirst)
                .arg(today));
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1), "
                           "k(j, code) as (values (1, '600000SS'), (2, '000001SZ'), (3, '019703SS')) "
                           "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                           "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, "
                           "l_amount, en_price1, en_balance, c_entrust_execute_status, c_deal_execute_status, l_date, "
                           "l_end_date, c_invest_type, c_amount_balance_flag, l_stock_serial_no) select %2 + i, 1, 1, "
                           "121, 12, code, case j when 2 then '2' else '1' end, '1', '1', 1000, 10, 10000, '1', '1', "
                           "%3, %3, '2', '1', j from n, k where j < 3 or i % 2 = 0")
                .arg(kInstructions - 1)
                .arg(kFirst)
                .arg(today));
    // Five lines each: her waiting step and chenjie's after it for buys, both steps of sells
    // decided or waiting, and an account 3 line she already passed.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1), "
                           "l(s, flow, fund, dir, result) as (values (1, 19101, 1, '1', '1'), (2, 19102, 1, '1', '1'), "
                           "(3, 19101, 1, '2', '3'), (4, 19102, 1, '2', '1'), (5, 19101, 3, '1', '3')) "
                           "insert into tinstructionapprove (l_serial_no, l_daily_instruction_no, l_index_daily_modify, "
                           "l_approve_flow_id, c_approve_result, c_approve_type, l_date, l_time, l_fund_id, "
                           "c_entrust_direction, en_real_value, c_control_type, c_control_direction, en_approve_lower, "
                           "en_approve_upper) select 5000000 + i * 5 + s, %2 + i, 1, flow, result, '2', %3, 93000, "
                           "fund, dir, 10000, '1', '1', 0, 9999999991000 from n, l")
                .arg(kInstructions - 1)
                .arg(kFirst)
                .arg(today));
    // Runs after the inserts and before any form opens. It names the lookup tables, not the three
    // instruction tables just filled.
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,"
                                   "tmarketinfo,tentrustdirection,tsysteminfo,tstockinfo,topmenurights,tcurrencyinfo,"
                                   "tbondproperty"));
    return bench_support::RunJoined(argc, argv);
}
