// "指令查询" at desk scale, against an in-process back office, as zhangwei: 5,000 versions of 4
// securities today and their 5,000 twins of yesterday, asked for from yesterday on, opened, the
// history merged and filtered (goal: at most 1.5 times SQLite stepping the two rewritten named
// queries: `open_ms`, `sqlite_ms`, `open_to_sqlite`), a status filter over the 10,000 rows (goal:
// 30 ms, `filter_ms`), and 10,000 pushed entrusts at 2,000 a second applied on the user-interface
// thread (goal: p99 under 5 ms a message: `p50_ms`, `p99_ms`).
//   ./bench_instrqry
#include "backoffice/gate/namedqueries.h"
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/instrpushes.h"
#include "client/subscribe/subscribe.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "orders/realdeal/forminstrqry.h"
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

using orders::TfrmInstrQry;

// A named query of the window as the gate runs it for zhangwei, rewritten (with the history
// gate's renames for the history one).
QString Statement(const char* Name, const QString& Condition, bool History)
{
    static const gate::NamedQueryRegistry queries = [] {
        gate::NamedQueryRegistry r;
        r.LoadBuiltIn();
        return r;
    }();
    gate::ExpandedQuery q = queries.Expand(QString::fromLatin1(Name), Condition, [](const QString&) { return true; });
    q.sql.replace(QStringLiteral(":caller_operator_no"), QStringLiteral("2"));
    QHash<QString, QString> renames;
    for (const char* t : {"tinstruction", "tinstructionstock", "tstockinfo", "tbondproperty", "trealdeal", "tfundasset"})
        renames.insert(QString::fromLatin1(t), QStringLiteral("this") + QString::fromLatin1(t + 1));
    return gate::RewriteDialectSql(q.sql, History ? &renames : nullptr);
}

int Yesterday()
{
    return DateTimeToIntDate(GetSystemDateTime().addDays(-1));
}

void AskFromYesterday(TfrmInstrQry& W)
{
    W.FAdvQueryProc = [](const QString&, TConditionPacket& Rows, int, const QString&) {
        Rows = TConditionRows{{"L_BEGIN_DATE", "", QString::number(Yesterday()), "", ""}};
        return 0;
    };
}

void OpenAndFilter(benchmark::State& state)
{
    double openMs = 0, sqliteMs = 0, filterMs = 0;
    int rows = 0;
    for (auto _ : state) {
        TfrmInstrQry w;
        AskFromYesterday(w);
        QElapsedTimer t;
        t.start();
        w.btnAdvQryClick();
        openMs += double(t.nsecsElapsed()) / 1e6;
        rows = w.kwqryInstrInfo->RecordCount();
        t.restart();
        w.chkListUnDeal->setChecked(true);
        w.ReapplyStatusFilter();
        filterMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        Database& db = g_bo->office().database();
        sqliteMs += bench_support::StepInSqliteMs(db, Statement(TfrmInstrQry::kListQuery, w.BuildQuerySql(), false)) +
                    bench_support::StepInSqliteMs(db, Statement(TfrmInstrQry::kHistoryQuery, w.BuildQuerySql(), true));
        state.ResumeTiming();
    }
    bench_support::CountOpenAgainstSqlite(state, rows, openMs, sqliteMs, {{"filter_ms", filterMs}});
    if (rows < 2 * kVersions)
        state.SkipWithError("the window does not list the 10,000 versions");
}
BENCHMARK(OpenAndFilter)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// 1007 rows for the versions in turn, published from the UI thread's timer as the back office
// would, each applied by the window's own handler.
void Pushes10000(benchmark::State& state)
{
    for (auto _ : state) {
        TfrmInstrQry w;
        bench_support::TimeVersionPushes(state, *w.sbscrbIns, g_bo->office(), kVersions, kPushes, kPushesPerTick, kTickMs,
                                         111, 2);
    }
}
BENCHMARK(Pushes10000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(1));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 2))
        return 1;
    Database& db = bo.office().database();
    // Versions 1000000.. on zhangwei's unit 11, each of four securities, today in the current
    // tables and yesterday in the history tables.
    const QString days[] = {QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)"),
                            QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ", '-1 day') AS INTEGER)")};
    for (int h = 0; h < 2; ++h) {
        const QString prefix = h ? QStringLiteral("this") : QStringLiteral("t");
        db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                               "insert into %2instruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                               "l_basecombi_id, c_instruction_status, c_busin_class, l_direct_operator, l_end_date, "
                               "l_date, l_operator_no, c_dispense_status, c_approve_status, l_direct_date, "
                               "c_entrust_execute_status, c_deal_execute_status) select 1000000 + i, 1, 1, 111, '1', "
                               "'1', 4, 20991231, %3, 0, '1', '0', %3, '1', '1' from n")
                    .arg(kVersions - 1)
                    .arg(prefix, days[h]));
        db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                               "insert into %2instructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                               "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, l_amount, "
                               "en_price1, en_balance, l_date, l_end_date, c_amount_balance_flag, "
                               "l_today_entrust_amount, en_today_entrust_balance, l_today_deal_amount, "
                               "en_today_deal_balance, l_total_entrust_amount, en_total_entrust_balance, "
                               "l_total_deal_amount, en_total_deal_balance) select 1000000 + i / 4, 1, 1, 111, 11, "
                               "case i % 4 when 0 then '600036SS' when 1 then '601398SS' when 2 then '600030SS' else "
                               "'000002SZ' end, case i % 4 when 3 then '2' else '1' end, '1', 1000, 10, 10000, %3, "
                               "20991231, '0', 0, 0, 0, 0, 0, 0, 0, 0 from n")
                    .arg(kVersions * 4 - 1)
                    .arg(prefix, days[h]));
    }
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,"
                                   "tmarketinfo,tentrustdirection,tsysteminfo,tstockinfo,ttraderival"));
    return bench_support::RunJoined(argc, argv);
}
