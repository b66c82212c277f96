// The instruction management desk at desk scale, against an in-process back office, as chenjie:
// 5,000 versions of 4 securities each queried, opened and filtered (goal: 1.5 s, at most 1.5 times
// SQLite running the named query, rewritten: `open_ms`, `sqlite_ms`, `open_to_sqlite`), a status filter
// over the 5,000 rows (goal: 30 ms, `filter_ms`), and 10,000 pushed entrusts at 2,000 a second
// applied on the user-interface thread (goal: p99 under 5 ms a message: `p50_ms`, `p99_ms`).
//   ./bench_instrmgnt
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/instrpushes.h"
#include "client/subscribe/subscribe.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "instructions/engine/forminstrmgnt.h"
#include "testing/pushbody.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

constexpr int kVersions = 5000, kPushes = 10000, kPushesPerTick = 10, kTickMs = 5;

testing_support::BackOfficeFixture* g_bo = nullptr;

using instructions::mgnt::TfrmInstrMgnt;

// The desk's named query as the gate runs it for chenjie, its parameters written in.
QString ListStatement(TfrmInstrMgnt& Desk)
{
    static const gate::NamedQueryRegistry queries = [] {
        gate::NamedQueryRegistry r;
        r.LoadBuiltIn();
        return r;
    }();
    gate::ExpandedQuery q = queries.Expand(instructions::mgnt::InstructionListQueryName(Desk.FBusinClass),
                                           Desk.GetInstructionListSql(), [](const QString&) { return true; });
    q.sql.replace(QStringLiteral(":caller_operator_no"), QStringLiteral("5"));
    for (const gate::SqlParam& p : q.params)
        q.sql.replace(QLatin1Char(':') + p.name, QLatin1Char('\'') + p.value.toString() + QLatin1Char('\''));
    return gate::RewriteDialectSql(q.sql);
}

void OpenAndFilter5000(benchmark::State& state)
{
    double openMs = 0, sqliteMs = 0, filterMs = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TfrmInstrMgnt desk(nullptr, QStringLiteral("E"));
        openMs += double(t.nsecsElapsed()) / 1e6;
        rows = desk.kwqryInstrInfo->RecordCount();
        t.restart();
        desk.chkEntrustUndone->setChecked(true);
        desk.StatusBoxClick();
        filterMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        sqliteMs += bench_support::StepInSqliteMs(g_bo->office().database(), ListStatement(desk));
        state.ResumeTiming();
    }
    bench_support::CountOpenAgainstSqlite(state, rows, openMs, sqliteMs, {{"filter_ms", filterMs}});
    if (rows < kVersions)
        state.SkipWithError("the desk does not list the 5,000 versions");
}
BENCHMARK(OpenAndFilter5000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// 1007 rows for the versions in turn, published from the UI thread's timer as the back office
// would, each applied by the desk's own handler.
void Pushes10000(benchmark::State& state)
{
    for (auto _ : state) {
        TfrmInstrMgnt desk(nullptr, QStringLiteral("E"));
        bench_support::TimeVersionPushes(state, *desk.sbscrbIns, g_bo->office(), kVersions, kPushes, kPushesPerTick, kTickMs,
                                         411, 5);
    }
}
BENCHMARK(Pushes10000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(1));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 5))
        return 1;
    Database& db = bo.office().database();
    // chenjie's bulk-trade versions 1000000.., each of four securities of unit 41.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                           "l_basecombi_id, c_instruction_status, c_busin_class, l_direct_operator, l_end_date, l_date, "
                           "l_operator_no, c_dispense_status, c_approve_status, l_direct_date) select 1000000 + i, 1, 4, "
                           "411, '1', 'E', 5, 20991231, CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 5, "
                           "'2', '3', CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER) from n")
                .arg(kVersions - 1));
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                           "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, l_amount, "
                           "en_price1, en_balance, l_date, l_end_date) select 1000000 + i / 4, 1, 4, 411, 41, "
                           "case i % 4 when 0 then '600036SS' when 1 then '601398SS' when 2 then '600030SS' else "
                           "'000002SZ' end, case i % 4 when 3 then '2' else '1' end, '1', 1000, 10, 10000, "
                           "CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 20991231 from n")
                .arg(kVersions * 4 - 1));
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,"
                                   "tmarketinfo,tentrustdirection,tsysteminfo,tstockinfo"));
    return bench_support::RunJoined(argc, argv);
}
