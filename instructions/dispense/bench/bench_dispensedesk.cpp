// The dispense desk at desk scale, against an in-process back office, as chenjie: 20,000
// waiting instructions of 3 lines each opened into the desk (goal: 2 s, at most 1.5 times SQLite
// stepping the rewritten list statement: `open_ms`, `sqlite_ms`, `open_to_sqlite`), and the
// traders of 1,000 chosen instructions among 100 traders (goal: 500 ms, `traders_ms`) beside the
// same reads joining every security row with every trader (`row_by_row_ms`) and SQLite stepping
// the statement sent (`sqlite_ms`).
//   ./bench_dispensedesk
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "instructions/dispense/dispensesql.h"
#include "instructions/dispense/instrdispense.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

namespace {

// Makes 20,000 * 3 = 60,000 security lines. The trader benchmark takes only the first 1,000 of the
// instructions.
constexpr int kInstructions = 20000, kLines = 3, kTraders = 100, kChosen = 1000;

testing_support::BackOfficeFixture* g_bo = nullptr;

// Compares building the whole desk with letting SQLite step the list statement alone, so the
// difference is what the query layer and the window add.
void Open20000(benchmark::State& state)
{
    double openMs = 0, sqliteMs = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The constructor loads the list, so the timer around this one line covers the full
        // opening; the row count is read only after the time is taken.
        instructions::TfrmInstrDispense desk;
        openMs += double(t.nsecsElapsed()) / 1e6;
        rows = desk.qryInstruction->RecordCount();
        state.PauseTiming();
        // The statement comes from the desk's own builder, with an empty status choice and the
        // logged-in operator 5, and is rewritten for SQLite first. It runs while the library's
        // timer is paused and counts only in sqlite_ms.
        sqliteMs += bench_support::StepInSqliteMs(g_bo->office().database(),
                                                  gate::RewriteDialectSql(instructions::DispenseListSql(
                                                      QStringLiteral("1"), instructions::BuildDispenseStatusFilter({}),
                                                      QStringLiteral("5"), QString(), QString())));
        state.ResumeTiming();
    }
    bench_support::CountOpenAgainstSqlite(state, rows, openMs, sqliteMs);
    // More rows are accepted, because the list may hold waiting instructions besides the seeded
    // ones; fewer mean the desk was timed on too small a list.
    if (rows < kInstructions)
        state.SkipWithError("the desk does not list the 20,000 instructions");
}
BENCHMARK(Open20000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// Measures the trader lookup and checks it against a second way of computing the same answer.
void Traders1000(benchmark::State& state)
{
    // The first number, 2000000, has to match the one used by the seeding in main, and the index
    // after the bar is 1 as seeded there.
    QStringList keys;
    for (int i = 0; i < kChosen; ++i)
        keys << QStringLiteral("'%1|1'").arg(2000000 + i);
    const QString list = keys.join(QLatin1Char(','));
    const QString kind = QStringLiteral("1");
    QString traders, joined;
    double ms = 0, rowMs = 0, sqliteMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        traders = instructions::GetValidTraderList(kind, list);
        ms += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // Side by side: the same reads with every security row joined to every trader, and
        // SQLite stepping the statement the desk now sends.
        t.restart();
        // The input is read again within this timing, so row_by_row_ms covers the reads as well as
        // the statement, just as the call above does. RowByRow changes only the statement built
        // from that input.
        instructions::TValidTraderInput in = instructions::ReadValidTraderInput(kind, list);
        in.RowByRow = true;
        QStringList names;
        // Brings the result into the comma-separated form of GetValidTraderList, so that the two
        // strings can be compared directly.
        for (const QVariant& v : ReadFirstColumn(instructions::BuildValidTraderSql(in)))
            names << QString::number(v.toLongLong());
        joined = names.join(QLatin1Char(','));
        rowMs += double(t.nsecsElapsed()) / 1e6;
        // Set back so that SQLite steps the statement in its normal form; here only the stepping
        // is timed, not the reading of the input.
        in.RowByRow = false;
        sqliteMs += bench_support::StepInSqliteMs(g_bo->office().database(),
                                                  gate::RewriteDialectSql(instructions::BuildValidTraderSql(in)));
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    // Counts separators plus one: "2,5,7" has two commas and gives 3. Empty text would come out as
    // 1, hence the separate case.
    state.counters["traders"] = traders.isEmpty() ? 0 : int(traders.count(QLatin1Char(','))) + 1;
    state.counters["traders_ms"] = ms / it;
    state.counters["row_by_row_ms"] = rowMs / it;
    state.counters["sqlite_ms"] = sqliteMs / it;
    // Compares the strings of the last pass, and the order of the numbers counts as well as the
    // set.
    if (traders != joined)
        state.SkipWithError("the row-by-row join names other traders");
}
BENCHMARK(Traders1000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    // Lives on the stack of main, and the global pointer to it is used only by benchmarks that
    // finish before main returns.
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 5))
        return 1;
    Database& db = bo.office().database();
    // An SQL expression that SQLite evaluates to a yyyymmdd integer. Its percent signs are
    // followed by letters, so QString::arg does not take them for placeholders.
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    // Waiting instructions 2000000.. of fund 1, each buying three securities of unit 11.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                           "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                           "l_begin_date, l_end_date, l_date, l_operator_no, c_dispense_status, c_approve_status, "
                           "l_direct_date) select 2000000 + i, 1, 1, 111, '1', '1', '1', 5, %2, 20991231, %2, 0, '1', "
                           "'2', %2 from n")
                .arg(kInstructions - 1)
                .arg(today));
    // Integer division groups the lines: i = 0, 1 and 2 all belong to instruction 2000000, and the
    // last, i = 59999, to 2019999. The remainder gives each of the three a different security. The
    // space in "% 3" matters, since "%3" would be a placeholder for QString::arg.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                           "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, l_amount, "
                           "en_price1, en_balance, l_date, l_begin_date, l_end_date) select 2000000 + i / 3, 1, 1, 111, "
                           "11, case i % 3 when 0 then '600036SS' when 1 then '601398SS' else '000002SZ' end, "
                           "case i % 3 when 2 then '2' else '1' end, '1', 1000, 10, 10000, %2, %2, 20991231 from n")
                .arg(kInstructions * kLines - 1)
                .arg(today));
    // 100 traders of the company with a right on the unit.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no, "
                           "c_operator_status, c_trader_flag) select 100 + i, 'trader' || i, '交易员' || i, 1, '1', '1' "
                           "from n")
                .arg(kTraders - 3));
    // Selects from toperator, so the traders must be inserted first. The statement above adds 98
    // of them, numbered 100 to 197, and the right is on asset 11, the unit every seeded line uses.
    db.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) "
                           "select l_operator_no, '2', 1, 11, '12' from toperator where l_operator_no >= 100"));
    // The operators and rights were written directly to the database, so the stores are reloaded
    // before the first benchmark looks for traders.
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,"
                                   "tmarketinfo,tentrustdirection,tsysteminfo,tstockinfo,topfundright,topmenurights"));
    return bench_support::RunJoined(argc, argv);
}
