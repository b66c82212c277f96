// The dealers' inquiry list at desk scale, against an in-process back office, as chenjie (right
// "3": every dealer's): 10,000 inquiry versions with 30,000 results and 10,000 check records,
// queried and walked to the shown texts of every visible cell (goal: at most twice SQLite
// stepping the rewritten statement: `open_ms`, of it the query `query_ms`, `sqlite_ms`,
// `open_to_sqlite`; and as the gate runs it for him, through the company fence: `fenced_ms`,
// `open_to_fenced`), and the scroll to a
// repo inquiry with its results, check record and 20 bonds (goal: 30 ms, `scroll_ms`).
//   ./bench_inquirylist
#include "backoffice/gate/sqldialect.h"
#include "bank/inquiry/bankinquireresult.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

namespace {

// Seeds a large inquiry list straight into the office's database, then times how the list window
// opens on it and moves to one repo. main inserts the rows with recursive statements, refreshes
// the memory store and starts the benchmark. QueryAndScroll builds a new window per iteration,
// queries, reads the cell texts and sets the record, then steps the form's own statement in SQLite
// for comparison. The seeded ids, dates and modify numbers have to match across the tables, since
// the closing check counts on the inquiries and on the repo's bonds.
constexpr int kInquiries = 10000, kRepo = 2000000 + 4999;

testing_support::BackOfficeFixture* g_bo = nullptr;

// Every visible cell's shown text, as painting the whole list asks for it.
int WalkTexts(QTableView* Grid)
{
    // The texts are read through the model without painting. The summed length gives the caller a
    // result to hand to DoNotOptimize, so the reads can't be dropped as unused.
    const QAbstractItemModel* m = Grid->model();
    int n = 0;
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (!Grid->isColumnHidden(c))
                n += m->index(r, c).data().toString().size();
    return n;
}

void QueryAndScroll(benchmark::State& state)
{
    double openMs = 0, queryMs = 0, sqliteMs = 0, fencedMs = 0, scrollMs = 0;
    int rows = 0, bonds = 0;
    for (auto _ : state) {
        // The window is built before the timer starts and destroyed at the end of the iteration,
        // so both count in the library's own time but not in open_ms.
        bank::TBankInquireResult w(nullptr, QStringLiteral("1"));
        bank::TfmBankInquireResult* f = w.fmInquireResult;
        QElapsedTimer t;
        t.start();
        f->QueryData();
        queryMs += double(t.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(WalkTexts(f->dbgridEhInfo));
        // The timer was not restarted after the query, so open_ms contains query_ms plus the walk
        // over the texts.
        openMs += double(t.nsecsElapsed()) / 1e6;
        rows = f->queryInfo->RecordCount();
        const int idCol = f->queryInfo->FieldByName(QStringLiteral("L_INQUIRE_ID")).Index();
        // The repo's row depends on the list's order, so it is searched by id, and outside the
        // scroll's timer. at counts from 0 while SetRecNo is given at + 1: a hit in row 0 is
        // record 1.
        int at = -1;
        for (int r = 0; r < rows && at < 0; ++r)
            if (f->queryInfo->TextAt(r, idCol).toInt() == kRepo)
                at = r;
        t.restart();
        f->queryInfo->SetRecNo(at + 1);
        scrollMs += double(t.nsecsElapsed()) / 1e6;
        // Read straight after the scroll: the count shows that the repo's bonds had been loaded by
        // the time SetRecNo returned, so scroll_ms includes that load.
        bonds = f->kwqryInquireRepoBond->RecordCount();
        state.PauseTiming();
        Database& db = g_bo->office().database();
        // SQLite steps the statement the form has just run, so a change to the list's query
        // changes both sides of the comparison. This runs with the library's timing paused.
        sqliteMs += bench_support::StepInSqliteMs(db, gate::RewriteDialectSql(f->LastListStatement, nullptr));
        {
            // As the gate runs it for chenjie: through the company fence.
            const SessionOperatorScope as(5);
            fencedMs += bench_support::StepInSqliteMs(db, bench_support::ThroughCompanyFence(db, f->LastListStatement));
        }
        state.ResumeTiming();
    }
    bench_support::CountOpenAgainstSqlite(state, rows, openMs, sqliteMs, {{"query_ms", queryMs}, {"scroll_ms", scrollMs}});
    state.counters["bonds"] = bonds;
    state.counters["fenced_ms"] = fencedMs / double(state.iterations());
    // A ratio of the two sums, which equals the ratio of the means because both have the same
    // number of iterations.
    state.counters["open_to_fenced"] = fencedMs > 0 ? openMs / fencedMs : 0;
    // The row count is a lower bound, so further inquiries in the fixture do no harm, while the
    // bonds must be exactly the 20 seeded below.
    if (rows < kInquiries || bonds != 20)
        state.SkipWithError("the list does not hold the 10,000 inquiries and the repo's 20 bonds");
}
BENCHMARK(QueryAndScroll)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 5))
        return 1;
    Database& db = bo.office().database();
    // An SQL expression, not a value: it is pasted into the inserts and SQLite works out the day
    // as a yyyymmdd integer. TARN_BENCH_DAY has to be a string literal, as it is joined to its
    // neighbours at compile time.
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    // Inquiries 2000000.. of zhangwei's combination, bond buys and repos in turn, open.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tbankinquire (l_inquire_id, l_modify_index, l_date, l_fund_id, l_basecombi_id, "
                           "vc_inter_code, c_entrust_direction, c_busin_class, c_inquire_status, c_execute_status, "
                           "l_execute_operator, l_valid_date, l_inquire_amount, en_inquire_balance, en_price, en_ratio, "
                           "l_hg_days1, l_hg_days2, l_settle_speed, c_dispense_status, c_approve_status, "
                           "l_direct_operator, l_direct_time, l_dispense_operator, l_dispense_time, vc_other_condition) "
                           "select 2000000 + i, 1, %2, 1, 121, case i % 2 when 0 then '240001IB' else 'R014IB' end, "
                           "case i % 2 when 0 then '3' else '5' end, 'T', '1', '1', 2, 20991231, 10000, 1000000, 1.85, "
                           "0.0235, 1, 7, '1', '2', '2', 1, 91500, 5, 92000, '' from n")
                .arg(kInquiries - 1)
                .arg(today));
    // Integer division gives three results to an inquiry: i = 14997 to 14999 all fall to 2004999.
    // Direction and code use i / 3 as well, so a result agrees with its inquiry. The space in "%
    // 2" matters, because QString::arg would take "%2" for a marker.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tbankinquireresult (l_inquire_result_id, l_inquire_id, l_date, l_trade_date, "
                           "l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, en_price, l_amount, "
                           "en_balance, c_status, l_inquire_operator, l_inquire_time) select 3000000 + i, "
                           "2000000 + i / 3, %2, %2, 1, 121, case (i / 3) % 2 when 0 then '240001IB' else 'R014IB' end, "
                           "case (i / 3) % 2 when 0 then '3' else '5' end, 101.2, 1000, 101200, '1', 2, 100000 from n")
                .arg(kInquiries * 3 - 1)
                .arg(today));
    // One check record to an inquiry. Their result ids start at 4000000, clear of the results
    // above, which end at 3029999.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tcheckbankinquireresult (l_inquire_result_id, l_modify_id, l_inquire_id, l_date, "
                           "l_trade_date, l_fund_id, l_basecombi_id, vc_inter_code, c_entrust_direction, en_price, "
                           "l_amount, en_balance, c_status, l_inquire_operator, c_operate_type) select 4000000 + i, 1, "
                           "2000000 + i, %2, %2, 1, 121, case i % 2 when 0 then '240001IB' else 'R014IB' end, "
                           "case i % 2 when 0 then '3' else '5' end, 101.2, 1000, 101200, '1', 2, '1' from n")
                .arg(kInquiries - 1)
                .arg(today));
    // The bonds hang on kRepo, where i = 4999 is odd and so a repo (R014IB, direction 5). Day and
    // modify number 1 repeat those of its inquiry row. The recursion starts at 0 and stops at 19,
    // which makes 20 rows.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 19) "
                           "insert into tbankinquirehgmortagage (l_date, l_inquire_id, l_modify_index, l_fund_id, "
                           "l_basecombi_id, c_invest_type, vc_inter_code, en_ratio, l_mortagage_amount) "
                           "select %1, %2, 1, 1, 121, '1', 'BOND' || i || 'IB', 0.95, 10000 from n")
                .arg(today)
                .arg(kRepo));
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,"
                                   "tmarketinfo,tentrustdirection,tsysteminfo,tstockinfo,ttraderival,toperconfigure"));
    return bench_support::RunJoined(argc, argv);
}
