// The extended maintenance list at desk scale, against an in-process back office holding
// 10,000 notices of which 1,000 have a request waiting: the pending view opened through the
// gate beside SQLite stepping the gate's rewritten statement (`open_ms`, `sqlite_ms`,
// `open_to_sqlite`, goal at most 2); a deletion request over 500 selected rows (the pending
// requests read once, one block; goal under 300 ms); 100 condition items to SQL (goal under
// 0.5 ms).
#include "backoffice/gate/sqldialect.h"
#include "bank/frame/checkstore.h"
#include "bank/frame/templatepublicex.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdlib>
#include <map>

namespace {

testing_support::BackOfficeFixture* g_bo = nullptr;
constexpr int kNotices = 10000;
constexpr int kRequests = 1000;

bank::TSQLParams NoticeTable()
{
    bank::TSQLParam t;
    t.TableName = QStringLiteral("tsysnotice");
    for (const char* c : {"l_serial_no", "vc_title", "l_begin_date", "l_end_date", "vc_content", "c_status"}) {
        const QString name = QString::fromLatin1(c);
        t.AllFields.push_back({name, name.toUpper(), name.startsWith(u"vc") || name.startsWith(u"c_")});
    }
    t.KeyFields = {t.AllFields.front()};
    t.StateField = QStringLiteral("c_status");
    t.StateValue = QStringLiteral("0");
    return {t};
}

const QString kList = QStringLiteral(
    "select l_serial_no, vc_title, l_begin_date, l_end_date, vc_content, c_status from tsysnotice where 1 = 1 "
    "order by l_serial_no");

// SQLite stepping a statement, every value read.
double SteppingMs(Database& db, const QByteArray& sql)
{
    auto guard = db.lock();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        std::abort();
    const auto t0 = std::chrono::steady_clock::now();
    int64_t sink = 0;
    const int n = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int i = 0; i < n; ++i)
            sink += sqlite3_column_bytes(stmt, i) + sqlite3_column_int64(stmt, i);
    benchmark::DoNotOptimize(sink);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    sqlite3_finalize(stmt);
    return ms;
}

void PendingViewThroughTheGate(benchmark::State& state)
{
    const QString sql = bank::BuildPendingUnionSql(kList, NoticeTable(), QStringLiteral("注销"));
    const QByteArray rewritten = gate::RewriteDialectSql(sql).toUtf8();
    double openMs = 0, sqliteMs = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        q.Open();
        rows = q.RecordCount();
        openMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        sqliteMs += SteppingMs(g_bo->office().database(), rewritten);
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["open_ms"] = openMs / it;
    state.counters["sqlite_ms"] = sqliteMs / it;
    state.counters["open_to_sqlite"] = openMs / sqliteMs;
}
BENCHMARK(PendingViewThroughTheGate)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// Each pass files deletions for 500 (or the argument's) notices no request waits for yet;
// every run starts with only the seeded thousand waiting.
void DeleteRequestOver500Rows(benchmark::State& state)
{
    const int selected = int(state.range(0));
    const bank::TSQLParams tables = NoticeTable();
    g_bo->exec(QStringLiteral("delete from tcheck where l_input_no in (select l_input_no from tchecksysnotice where "
                              "l_serial_no >= %1); delete from tchecksysnotice where l_serial_no >= %1")
                   .arg(1000 + kRequests));
    int first = 1000 + kRequests, requests = 0;
    for (auto _ : state) {
        std::vector<bank::TRowValues> rows;
        for (int id = first; id < first + selected; ++id)
            rows.push_back([id](const QString& Alias) {
                if (Alias == u"L_SERIAL_NO")
                    return QString::number(id);
                if (Alias == u"VC_CHECK_FLAG")
                    return QStringLiteral("正常");
                return Alias.startsWith(u"L_") ? QStringLiteral("20260101") : QStringLiteral("x");
            });
        first += selected;
        const QString block = bank::MultiRowRequestBlock(tables, rows, QString::fromLatin1(bank::kDeleteRequest), {},
                                                         bank::PendingRequestKeys(tables), requests);
        try {
            ExecuteSqlRetry(block, 20);
        } catch (const KwError& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.counters["requests"] = requests;
    if (requests != selected)
        state.SkipWithError("not every selected row filed its request");
}
// 100 rows too: the short run's case, well inside a station write's time limit in a sanitized
// build on a loaded machine.
BENCHMARK(DeleteRequestOver500Rows)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void ConditionItemsToSql(benchmark::State& state)
{
    QStringList items, fields;
    for (int i = 0; i < 100; ++i) {
        fields << QStringLiteral("vc_col%1").arg(i);
        items << QStringLiteral("vc_col%1|%2|'v%1'").arg(i).arg(i % 2 ? QStringLiteral("LIKE") : QStringLiteral("="));
    }
    const QString text = items.join(QLatin1Char('^'));
    for (auto _ : state)
        benchmark::DoNotOptimize(bank::BuildSqlCondition(text, fields));
}
BENCHMARK(ConditionItemsToSql)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // Nobody holds the notices' menu as shipped (no window of this build keeps notices); the
    // frame measured here is the one its holder would use.
    bo.exec(QStringLiteral("insert or replace into topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) "
                           "values (1, '9010', '12')"));
    if (!bench_support::LogInAsOperator(bo, 1))
        return 1;
    // The notices, and a modification waiting for each of the first thousand.
    bo.exec(
        QStringLiteral("with recursive n(i) as (select 1000 union all select i + 1 from n where i < %1 + 999) "
                       "insert into tsysnotice (l_serial_no, vc_title, l_begin_date, l_end_date, vc_content) "
                       "select i, '公告' || i, 20260101, 20991231, '内容' || i from n;"
                       "with recursive n(i) as (select 1000 union all select i + 1 from n where i < %2 + 999) "
                       "insert into tcheck (l_input_no, l_input_date, l_input_time, l_input_operator, c_input_flag, "
                       "c_check_flag) select 900000 + i, 20260101, 90000, 1, '3', '1' from n;"
                       "insert into tchecksysnotice (l_input_no, l_serial_no, vc_title, l_begin_date, l_end_date, c_status) "
                       "select l_input_no, l_input_no - 900000, 'changed', 20260101, 20991231, '1' from tcheck "
                       "where l_input_no > 900000;")
            .arg(kNotices)
            .arg(kRequests));
    return bench_support::RunBenchmarks(argc, argv);
}
