// The interbank desk's "指令管理" at desk scale, against an in-process back office, as chenjie:
// 5,000 class-"2" instructions of three securities from the gate to the painted grid (`open_ms`,
// beside SQLite stepping the rewritten named query: `sqlite_ms`, `open_to_sqlite`, goal at most
// 2); one current-instruction refresh with its nine statements (goal 150 ms, `refresh_ms`); 200
// instructions cancelled in one "bch_dlycncl" from "撤销" to the refreshed list (goal 1 s,
// `service_ms`).
//   ./bench_bankinstrmgnt
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqldialect.h"
#include "bank/instr/bankinstrmgnt.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QTableView>

namespace {

// Four benchmarks share the back office in g_bo, which main() logs in to and fills with numbered
// instructions before they run. Two time the window itself, from construction to painted list or
// with one row read again and again. The other two cancel batches of kCancelled, by the button or
// by the bare service call, and walk the number range from opposite ends so that they draw on
// different rows. A short list or a refused batch marks the run as an error instead of passing as
// a time.
constexpr int kInstructions = 5000, kFirst = 2000000, kCancelled = 200;

testing_support::BackOfficeFixture* g_bo = nullptr;

using bank::TfrmBankInstrMgntQuery;

// The list's named query as the gate runs it for chenjie, its filters and parameters written in.
QString ListStatement()
{
    // Built on the first call and kept, so later passes do not load the built-in queries again.
    static const gate::NamedQueryRegistry queries = [] {
        gate::NamedQueryRegistry r;
        r.LoadBuiltIn();
        return r;
    }();
    // Character 1 closes each name=value part, the last one too: the business class, the condition
    // for six unticked boxes, and an empty CondList.
    const QChar end(1);
    const QString parts = QStringLiteral("busin_class=2") + end + QStringLiteral("Status=") +
                          bank::BuildBankStatusCondition({}) + end + QStringLiteral("CondList=") + end;
    gate::ExpandedQuery q = queries.Expand(QStringLiteral("BankInstrMgnt001"), parts, [](const QString&) { return true; });
    // Values are written into the text, the operator bare and the parameters quoted, so that
    // SQLite can step the statement without binding.
    q.sql.replace(QStringLiteral(":caller_operator_no"), QStringLiteral("5"));
    for (const gate::SqlParam& p : q.params)
        q.sql.replace(QLatin1Char(':') + p.name, QLatin1Char('\'') + p.value.toString() + QLatin1Char('\''));
    return gate::RewriteDialectSql(q.sql);
}

// Scans the loaded rows from the top, so the cost grows with the position of the hit. It sees only
// what the last refresh loaded, and a row number goes stale once the list is read again; -1 means
// that the number is not listed.
int Row(TfrmBankInstrMgntQuery& m, int Number)
{
    const int no = m.kwqryInstrInfo->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
    for (int r = 0; r < m.kwqryInstrInfo->RecordCount(); ++r)
        if (m.kwqryInstrInfo->TextAt(r, no).toInt() == Number)
            return r;
    return -1;
}

void OpenFiveThousand(benchmark::State& state)
{
    double openMs = 0, sqliteMs = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TfrmBankInstrMgntQuery m(nullptr, QStringLiteral("2"));
        m.resize(1200, 700);
        m.show();
        m.RefreshCurrent();
        // repaint() paints before it returns, where update() would only queue the work, so the
        // painting falls inside openMs. The clock is read right after, before the SQLite run and
        // the window's teardown.
        m.dbgdInstrInfo->viewport()->repaint();
        openMs += double(t.nsecsElapsed()) / 1e6;
        rows = m.kwqryInstrInfo->RecordCount();
        state.PauseTiming();
        sqliteMs += bench_support::StepInSqliteMs(g_bo->office().database(), ListStatement());
        state.ResumeTiming();
    }
    bench_support::CountOpenAgainstSqlite(state, rows, openMs, sqliteMs);
    // The list may hold more than the seeded rows, such as the demo repo 950102, so only a
    // shortfall is an error.
    if (rows < kInstructions)
        state.SkipWithError("the list does not hold the 5,000 instructions");
}
BENCHMARK(OpenFiveThousand)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The demo repo 950102 current: every page of a repo is shown and read.
void CurrentInstructionRefresh(benchmark::State& state)
{
    TfrmBankInstrMgntQuery m(nullptr, QStringLiteral("2"));
    m.resize(1200, 700);
    m.show();
    m.RefreshCurrent();
    const int row = Row(m, 950102);
    if (row < 0) {
        state.SkipWithError("the repo is not listed");
        return;
    }
    // Made current once, outside the loop, so that each pass reads the pages of the same repo.
    m.dbgdInstrInfo->selectionModel()->setCurrentIndex(m.dsInstrInfo->index(row, 0),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        m.dbgdInstrInfoCellClick();
        ms += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["refresh_ms"] = ms / double(state.iterations());
    state.counters["pledged"] = m.kwqryMortagage->RecordCount();
}
BENCHMARK(CurrentInstructionRefresh)->Unit(benchmark::kMillisecond);

// 200 of the 5,000 marked and cancelled at once, each round other ones; the yes of "确定撤销吗?"
// and the report answered as the user does.
void CancelTwoHundred(benchmark::State& state)
{
    bench_support::SameRowsEveryRun keep(g_bo->office().database());
    TfrmBankInstrMgntQuery m(nullptr, QStringLiteral("2"));
    m.resize(1200, 700);
    m.show();
    m.RefreshCurrent();
    int round = 0;
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* sel = m.dbgdInstrInfo->selectionModel();
        sel->clearSelection();
        for (int i = 0; i < kCancelled; ++i) {
            // Round 0 marks 2000000 to 2000199, round 1 marks 2000200 to 2000399. A number that is
            // not listed stays unmarked; the count after the click then falls short and ends the
            // run.
            const int r = Row(m, kFirst + round * kCancelled + i);
            if (r >= 0)
                sel->select(m.dsInstrInfo->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        ++round;
        QStringList seen;
        // Armed before the click, because btnCancelClick() does not return until its two boxes are
        // answered. Their texts are kept for the error message.
        testing_support::AnswerBoxes(&seen, 2);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        m.btnCancelClick();
        ms += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // Adds up over the rounds: 200 after the first, 400 after the second. The lower bound
        // leaves out the demo instructions, and the seeded ones must all be uncancelled when the
        // first round starts.
        const int left = g_bo->office()
                             .database()
                             .scalar(QStringLiteral("select count(*) from tinstruction where c_instruction_status = "
                                                    "'3' and l_daily_instruction_no >= %1")
                                         .arg(kFirst))
                             .toInt();
        if (left != round * kCancelled) {
            state.SkipWithError(
                ("cancelled " + std::to_string(left) + ": " + seen.join(QLatin1Char('|')).toStdString()).c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["click_ms"] = ms / double(state.iterations());
}
BENCHMARK(CancelTwoHundred)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The call alone: 200 cancel rows packed as "撤销" packs them, one "bch_dlycncl" on loopback.
void CancelServiceTwoHundred(benchmark::State& state)
{
    bench_support::SameRowsEveryRun keep(g_bo->office().database());
    // Neither shown nor refreshed: the window only lends its CallBatchCancel(), and the numbers
    // come from the seeding, not from a list.
    TfrmBankInstrMgntQuery m(nullptr, QStringLiteral("2"));
    int round = 0;
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        instructions::TInBatchInstrCancel batch;
        for (int i = 0; i < kCancelled; ++i) {
            instructions::IN_DAILYCANCEL c;
            // Counts down from the top: round 0 takes 2004999 to 2004800, round 1 takes 2004799 to
            // 2004600. The 5,000 rows are enough for 25 such batches.
            c.l_daily_instruction_no = kFirst + kInstructions - 1 - round * kCancelled - i;
            c.l_index_daily_modify = 1;
            c.l_cancel_operator = 5;
            batch.Add(c);
        }
        ++round;
        TBiz2Packer inner;
        batch.Pack(inner);
        // Copied out before the clock starts, so the time covers the call and not the packing.
        const QByteArray bytes(inner.GetBuffer(), inner.GetLength());
        instructions::TBatchOutputDirect reply;
        QString failure;
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const bool ok = m.CallBatchCancel(kCancelled, bytes, reply, failure);
        ms += double(t.nsecsElapsed()) / 1e6;
        // The call can fail as a whole, or succeed while its totals report rows that were not
        // cancelled; either one spoils the time.
        if (!ok || reply.Totals.l_failed_count != 0) {
            state.SkipWithError(("the batch failed: " + failure.toStdString()).c_str());
            return;
        }
    }
    state.counters["service_ms"] = ms / double(state.iterations());
}
BENCHMARK(CancelServiceTwoHundred)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 5))
        return 1;
    Database& db = bo.office().database();
    // An SQL expression, not a value: SQLite evaluates it inside the inserts, 2 January 2024
    // becoming the integer 20240102.
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    // chenjie's bond buys 2000000.., undealt, each of one of three interbank securities.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                           "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                           "l_begin_date, l_end_date, l_date, l_time, l_operator_no, c_dispense_status, "
                           "c_approve_status, l_direct_date, l_direct_time, c_entrust_execute_status, "
                           "c_deal_execute_status) select %2 + i, 1, 3, 311, '1', '1', '2', 5, %3, 20991231, %3, "
                           "100000, 5, '2', '2', %3, 100000, '1', '1' from n")
                .arg(kInstructions - 1)
                .arg(kFirst)
                .arg(today));
    // One security row for each instruction, matched by number and modify index 1. The remainder
    // of i picks the security: 2000000 gets 240001IB and 2000001 gets 240205IB, both with
    // direction '3', while 2000002 gets R014IB with direction '5'. The balance is amount times
    // price, 1000 * 100 = 100000.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                           "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, "
                           "l_amount, en_price1, en_balance, c_entrust_execute_status, c_deal_execute_status, l_date, "
                           "l_end_date, c_invest_type, c_busin_class) select %2 + i, 1, 3, 311, 31, case i % 3 when 0 "
                           "then '240001IB' when 1 then '240205IB' else 'R014IB' end, '5', case i % 3 when 2 then '5' "
                           "else '3' end, '1', 1000, 100, 100000, '1', '1', %3, 20991231, '1', '2' from n")
                .arg(kInstructions - 1)
                .arg(kFirst)
                .arg(today));
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,"
                                   "tmarketinfo,tentrustdirection,tsysteminfo,tstockinfo,topmenurights"));
    return bench_support::RunJoined(argc, argv);
}
