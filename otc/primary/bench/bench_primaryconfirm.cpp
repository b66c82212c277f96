// The distribution confirmation desk at scale, against an in-process back office, as chenjie
// (every trader's lines): "全部锁定" over 500 class "D" lines with the cash check, one cash query
// per fund and unit (`LockAll500`, `lock_ms`, `locked`, goal 3 s); the instruction list of 5,000
// lines with 20,000 deals re-queried to its display texts beside SQLite stepping its statement
// (`Refresh5000`, `refresh_ms`, `sqlite_ms`, `refresh_to_sqlite`, goal at most 2); the summary of
// the 20,000 deals with its footer (`Summary20000`, `summary_ms`, `rows`, goal 500 ms).
//   ./bench_primaryconfirm
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "otc/primary/primarymarketconfirm.h"
#include "otc/primary/primarymarketconfirmmgnt.h"
#include "bank/frame/dealgrid.h"
#include "framework/ui/controls/datagrid.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

namespace {

// Set by main before the benchmarks run; it points at an object on main's stack and owns nothing.
testing_support::BackOfficeFixture* g_bo = nullptr;

// Runs a statement straight on the back office's database, past the gate, so the setup can use
// SQLite's own syntax.
void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

// Lines From..To of chenjie's desk, each with Deals deals, small enough for the unit's cash.
void AddLines(int From, int To, int Deals)
{
    // The numbers From to To, as a table for the inserts below. Its first select has no condition,
    // so it yields From even when To is smaller; callers have to keep From at or below To.
    const QString n =
        QStringLiteral("with recursive n(i) as (select %1 union all select i + 1 from n where i < %2) ").arg(From).arg(To);
    // A SQL expression for the bench day as a number such as 20261229. Its %Y%m%d survives
    // QString::arg, which replaces only markers with a digit.
    const QString today = QStringLiteral("cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer)");
    // The lines start unlocked, with c_lock_flag '0', and carry 5 as l_direct_operator, the same
    // number main logs in with.
    Db(n + QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                          "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                          "l_begin_date, l_end_date, l_date, l_operator_no, c_dispense_status, c_approve_status, "
                          "c_deal_execute_status, c_branch_deal_status, c_lock_flag, vc_summary) select i, 1, 1, 121, "
                          "'1', '1', 'D', 5, %1, %1, %1, 2, '2', '2', '2', '0', '0', '分销' || i from n")
               .arg(today));
    // An amount of 100 at price 100 makes 10000, of which 40 for 4000 counts as dealt today. Four
    // deals of 10 at 100 add up to exactly that.
    Db(n + QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, "
                          "l_stock_serial_no, l_fund_id, l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, "
                          "c_entrust_direction, l_amount, en_price1, en_balance, l_today_entrust_amount, "
                          "en_today_entrust_balance, l_today_deal_amount, en_today_deal_balance, l_total_entrust_amount, "
                          "l_total_deal_amount, en_total_entrust_balance, en_total_deal_balance, c_deal_execute_status, "
                          "c_instruction_status, l_date, l_begin_date, l_end_date, c_invest_type, en_fee, "
                          "l_trade_rival_no, c_first_settle_type, l_first_settle_date) select i, 1, 1, 1, 121, 12, "
                          "'262301IB', '5', 'K', 100, 100, 10000, 40, 4000, 40, 4000, 0, 0, 0, 0, '2', '1', %1, %1, %1, "
                          "'1', 10, 21, '3', %1 from n")
               .arg(today));
    if (Deals > 0)
        Db(n + QStringLiteral(", d(k) as (select 1 union all select k + 1 from d where k < %2) insert into toutconfirm "
                              "(l_date, l_confirm_no, l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                              "l_basecombi_id, c_invest_type, vc_inter_code, c_market_no, c_entrust_direction, "
                              "en_balance, en_amount, en_price, en_fee, l_rival_id, c_settle_type, l_operator_no, "
                              "l_confirm_date, l_time, c_deal_status, c_status, c_busin_pro_type, c_busin_class, "
                              "l_busin_flag) select %1, 2000000 + i * 10 + k, i, 1, 1, 121, '1', '262301IB', '5', 'K', "
                              "1000, 10, 100, 1, 21, '3', 2, %1, 100000, '3', '1', '2', 'D', 40321 from n, d")
                   .arg(today)
                   .arg(Deals));
}

void LockAll500(benchmark::State& state)
{
    otc::TfmPrimaryMarketConfirm frame(nullptr, QStringLiteral("1"));
    frame.resize(1200, 700);
    frame.show();
    double lockMs = 0;
    int locked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The pass before left the lines locked, so they are unlocked in the database and read
        // into the frame again, outside the measured time.
        Db(QStringLiteral("update tinstruction set c_lock_flag = '0' where c_busin_class = 'D'"));
        frame.RefreshInstructions();
        state.ResumeTiming();
        QElapsedTimer wall;
        wall.start();
        frame.LockAllInstrClick();
        lockMs = double(wall.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // Counted in the database and not in the frame, so a lock that was never stored lowers the
        // number. With main's lines alone, full success is 500.
        locked = g_bo->office()
                     .database()
                     .scalar(QStringLiteral("select count(*) from tinstruction where c_busin_class = 'D' and "
                                            "c_lock_flag = '1' and l_daily_instruction_no >= 3000000"))
                     .toInt();
        state.ResumeTiming();
    }
    state.counters["lines"] = frame.kwqryPrimaryMarketInstr->RecordCount();
    state.counters["locked"] = locked;
    state.counters["lock_ms"] = lockMs;
}
// Benchmarks run in the order they are registered, so this one meets only the 500 lines from main,
// before Refresh5000 adds its 4,500.
BENCHMARK(LockAll500)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// Every shown cell's text, as the grid asks for it.
int ShowAll(QAbstractItemModel* m)
{
    int cells = 0;
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            cells += m->data(m->index(r, c), Qt::DisplayRole).toString().isEmpty() ? 0 : 1;
    return cells;
}

void Refresh5000(benchmark::State& state)
{
    // The library may call a benchmark function more than once, for example with repetitions; the
    // flag keeps the rows from being inserted twice.
    static bool added = false;
    if (!added) {
        // 4,500 lines with four deals make 18,000; the 500 lines main added without deals get
        // 2,000 below, which gives 20,000 in all.
        AddLines(3000501, 3005000, 4);
        // Clears any deals these lines have, so that they end with exactly four and the deal
        // numbers, built by the same formula as in AddLines, do not collide.
        Db(QStringLiteral("delete from toutconfirm where l_daily_instruction_no between 3000001 and 3000500"));
        Db(QStringLiteral("with recursive n(i) as (select 3000001 union all select i + 1 from n where i < 3000500), "
                          "d(k) as (select 1 union all select k + 1 from d where k < 4) insert into toutconfirm "
                          "(l_date, l_confirm_no, l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                          "l_basecombi_id, c_invest_type, vc_inter_code, c_market_no, c_entrust_direction, en_balance, "
                          "en_amount, en_price, en_fee, l_rival_id, c_settle_type, l_operator_no, l_confirm_date, l_time, "
                          "c_deal_status, c_status, c_busin_pro_type, c_busin_class, l_busin_flag) select "
                          "cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 2000000 + i * 10 + k, i, 1, 1, 121, "
                          "'1', '262301IB', '5', 'K', 1000, 10, 100, 1, 21, '3', 2, cast(strftime('%Y%m%d', " TARN_BENCH_DAY
                          ") as integer), 100000, '3', '1', '2', 'D', 40321 from n, d"));
        added = true;
    }
    otc::TfmPrimaryMarketConfirm frame(nullptr, QStringLiteral("1"));
    frame.resize(1200, 700);
    frame.show();
    // The first query is done before the loop, so the measured passes are all repeated ones.
    frame.RefreshInstructions();
    double refreshMs = 0, sqliteMs = 0;
    int rows = 0, cells = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        frame.RefreshInstructions();
        cells = ShowAll(frame.dsPrimaryMarketIns);
        refreshMs = double(wall.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        rows = frame.kwqryPrimaryMarketInstr->RecordCount();
        // The frame's own statement, rewritten for SQLite and stepped on the same database, so the
        // ratio compares two ways of reading the same rows.
        sqliteMs = bench_support::StepInSqliteMs(g_bo->office().database(), gate::RewriteDialectSql(frame.InstructionSql()));
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["cells"] = cells;
    state.counters["refresh_ms"] = refreshMs;
    state.counters["sqlite_ms"] = sqliteMs;
    // A SQLite time of 0 gives the ratio 0 rather than a division by zero.
    state.counters["refresh_to_sqlite"] = sqliteMs > 0 ? refreshMs / sqliteMs : 0;
}
BENCHMARK(Refresh5000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// The deals it sums are those Refresh5000 inserts. main leaves none of class "D", so a filter that
// skips Refresh5000 leaves the summary without them.
void Summary20000(benchmark::State& state)
{
    otc::TfmPrimaryMarketConfirmSummary summary;
    summary.resize(1200, 700);
    summary.show();
    // Lets the events queued by show run now, so that they do not fall into the first measured
    // pass.
    QApplication::processEvents();
    double summaryMs = 0;
    int rows = 0;
    QString footer;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        summary.SummaryRefresh();
        summaryMs = double(wall.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        rows = summary.Totals.Count;
        footer = summary.lblCount->text();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["summary_ms"] = summaryMs;
    // 1 when the footer agrees with the total count: 20000 deals have to read "合计：20000笔".
    state.counters["footer_ok"] = footer == QStringLiteral("合计：") + QString::number(rows) + QStringLiteral("笔") ? 1 : 0;
}
BENCHMARK(Summary20000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    // The fixture lives until main returns, after RunJoined, which keeps g_bo valid for the whole
    // run.
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 5))
        return 1;
    testing_support::host::State().operatorNo = QStringLiteral("5");
    // The main program's ExecuteSQL: the lock blocks through the gate as the station.
    testing_support::host::State().sqlRunner = [](const QString& sql) {
        // The request is synchronous, so the lock has the statement's result before it goes on.
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        return q.ExecSQL();
    };
    // Only the bench's lines on the desk; locks checked for cash.
    Db(QStringLiteral("delete from tinstruction where c_busin_class = 'D'"));
    Db(QStringLiteral("delete from toutconfirm where c_busin_class = 'D'"));
    Db(QStringLiteral("update tsysparameter set vc_value = 'D' where l_serial_no = 60405"));
    Db(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 10502"));
    AddLines(3000001, 3000500, 0);
    // Comes after the updates of tsysparameter, which is among the tables named here; refreshed
    // earlier, the store would still hold the old values.
    RefreshMemStore(QStringLiteral("tdictionary,tsysparameter,tsysteminfo,tstocktype,tmarketinfo,tstockinfo,tfundinfo,"
                                   "tasset,tcombi,toperator,tentrustdirection,ttraderival,topmenurights,topfundright,"
                                   "toperconfigure"));
    return bench_support::RunJoined(argc, argv);
}
