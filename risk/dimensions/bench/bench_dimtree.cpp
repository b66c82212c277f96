// The dimension trees at scale, against an in-process back office as the administrator: a
// company class of 10,000 nodes on four levels opened into the definition window's tree; a
// stored class of 2,000 nodes holding 50 securities each built and collapsed in the browser;
// the browser's hierarchical node query through the gate beside SQLite stepping its own
// recursive query of the same rows (`gate_ms`, `sqlite_ms`, `gate_to_sqlite`; `rewritten_ms`
// is the gate's own statement stepped alone).
//   ./bench_dimtree --benchmark_filter=Define
#include "backoffice/gate/sqldialect.h"
#include "backoffice/gate/querygate.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/controls/kwcombobox.h"
#include "risk/dimensions/frmdimdefine.h"
#include "risk/dimensions/frmdimnew.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>

#include <chrono>

namespace {

// The definition class: 10 top nodes, 9 children each, then 10 and 10 below: 10,000 nodes.
constexpr int kDefineSerial = 2000000, kDefineClass = 19999;
// The browsed class "Y": 200 top nodes of 9 children each, 2,000 nodes of 50 securities.
constexpr int kBrowseSerial = 3000000, kBrowseTops = 200, kBrowseChildren = 9, kPerNode = 50, kSecurities = 10000;

// Points at the fixture on main's stack. It is null until main sets it, so Db and the gate
// benchmark can only be used after that.
testing_support::BackOfficeFixture* g_bo = nullptr;

void Db(const QString& sql)
{
    // Writes straight into the office's database, the same one the gate benchmark reads.
    g_bo->office().database().exec(sql);
}

// Yields i from 0 up to and including %1, so callers pass the row count less one: 9 gives ten
// rows, 0 to 9. The number is filled in before the statement is appended, so the %1 of that
// statement is its own.
const QString kSeries = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ");

// Level Level of the definition class: Count nodes, node i under the (i / Fan)-th of the level above.
void DefineLevel(int Level, int Count, int Fan, int First, int ParentFirst)
{
    // Level 1 stores -1 as the parent and ignores ParentFirst. Below it the integer division
    // spreads the children evenly: on level 2, with a Fan of 9, node 23 gets id 2000010 + 23 =
    // 2000033 and parent 2000000 + 23 / 9 = 2000002.
    Db(kSeries.arg(Count - 1) +
       QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                      "c_trade_type, l_fund_id, l_company_no, l_dimserial_id, en_trade_power, l_date) select %1 + i, "
                      "case when %2 = 1 then -1 else %3 + i / %4 end, %1, '压测节点' || %2 || '-' || i, 'L%2N' || i, "
                      "'A', -1, 1, %5, 0, cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer) from n")
           .arg(First)
           .arg(Level)
           .arg(ParentFirst)
           .arg(Fan)
           .arg(kDefineClass));
}

// Times the combo box's change handler on a window built once. Construction and the search for the
// class stay outside the loop, so a pass measures the loading of the tree alone.
void OpenDefinitionTree10000(benchmark::State& state)
{
    risk::TfrmDimDefine w;
    int pick = -1;
    // Looks the class up by its shown name, which must stay in step with the name main stores for
    // code 'A'. If several entries match, the last one wins.
    for (int i = 0; i < w.cboTradeType->count(); ++i)
        if (w.cboTradeType->itemText(i).contains(QStringLiteral("压测维度")))
            pick = i;
    if (pick < 0) {
        state.SkipWithError("the bench class is not offered");
        return;
    }
    w.cboTradeType->setCurrentIndex(pick);
    int rows = 0;
    for (auto _ : state) {
        w.cboTradeTypeChange();
        rows = w.QryType->RecordCount();
    }
    // The count comes from the last pass and shows whether the whole class was loaded, since a
    // time for a partly loaded tree would mean little.
    state.counters["nodes"] = rows;
}
BENCHMARK(OpenDefinitionTree10000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// Same pattern as the definition benchmark, but the class is found by the item's data, its code,
// and not by its caption.
void BrowseClass2000x50(benchmark::State& state)
{
    risk::TfrmDimNew w;
    const int pick = w.cboTradeType->findData(QStringLiteral("Y"));
    if (pick < 0) {
        state.SkipWithError("the bench class is not offered");
        return;
    }
    // setCurrentIndex would otherwise emit its change signals and could build the tree before the
    // loop. With signals blocked, the first build falls into the first timed pass.
    w.cboTradeType->blockSignals(true);
    w.cboTradeType->setCurrentIndex(pick);
    w.cboTradeType->blockSignals(false);
    int rows = 0;
    for (auto _ : state) {
        w.cboTradeTypeChange();
        rows = w.QryStock->RecordCount();
    }
    // main gives the 2,000 nodes it adds 50 securities each, 100,000 rows in ttradestock, which is
    // the figure to hold this counter against.
    state.counters["security_rows"] = rows;
    state.counters["top_rows"] = w.kwtrqry->RecordCount();
}
BENCHMARK(BrowseClass2000x50)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// Sql goes into the XML as it stands, so it must contain no '<' or '&'. The one query sent here
// has neither.
QByteArray GateRequest(const QString& Sql)
{
    return GbkEncode(QStringLiteral("<?xml version=\"1.0\"  standalone=\"yes\"?><ExecSQLPackage><DataParam DataBase=\"\" "
                                    "UserName=\"\" Password=\"\"/><Query TransactionCode=\"0\">") +
                     Sql +
                     QStringLiteral("</Query><ExecType>1</ExecType><QueryName></QueryName><QueryMode>2</QueryMode>"
                                    "<QueryCondition></QueryCondition><ConnectNo>0</ConnectNo></ExecSQLPackage>"));
}

// SQLite stepping a statement, every value read.
double SteppingMs(Database& db, const QByteArray& sql)
{
    // Held from preparing to finalizing, so no other user of the lock can get in between two steps
    // and distort the time.
    auto guard = db.lock();
    sqlite3_stmt* stmt = nullptr;
    // A statement that does not compile ends the whole run, because a ratio against it would have
    // no meaning. Preparing also comes before the clock starts, so compile time is not part of the
    // result.
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        std::abort();
    const auto t0 = std::chrono::steady_clock::now();
    int64_t sink = 0;
    const int n = sqlite3_column_count(stmt);
    // Both calls make SQLite produce the value, as text for its length and as an integer. Summing
    // them into sink, which DoNotOptimize keeps alive, stops the compiler from dropping the reads.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int i = 0; i < n; ++i)
            sink += sqlite3_column_bytes(stmt, i) + sqlite3_column_int64(stmt, i);
    benchmark::DoNotOptimize(sink);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    sqlite3_finalize(stmt);
    return ms;
}

// SQLite's own recursive walk of the same class, depth first as the tree needs it.
const QByteArray kOwnWalk = QStringLiteral(
                                "with recursive w(lvl, vc_trade_no, vc_trade_name, l_serial_id, l_parent_id, c_trade_type, "
                                "vc_dynamic_sql) as (select 1, vc_trade_no, vc_trade_name, l_serial_id, l_parent_id, "
                                "c_trade_type, vc_dynamic_sql from ttradetypes where c_trade_type = 'A' and l_company_no "
                                "in (-1, 1) and l_parent_id = -1 union all select w.lvl + 1, c.vc_trade_no, "
                                "c.vc_trade_name, c.l_serial_id, c.l_parent_id, c.c_trade_type, c.vc_dynamic_sql from "
                                "ttradetypes c join w on c.l_parent_id = w.l_serial_id where c.c_trade_type = 'A' and "
                                "c.l_company_no in (-1, 1) order by 1 desc) select * from w")
                                .toUtf8();

// The browser's node query of the 10,000-node class: rewritten, walked and encoded by the gate.
void ConnectByThroughTheGate(benchmark::State& state)
{
    // The gate is given the same database that SteppingMs steps, so all three times are for the
    // same rows. The registry stays empty because the request carries its statement as text.
    Database& db = g_bo->office().database();
    gate::NamedQueryRegistry queries;
    gate::QueryGate g(db, &queries);
    const QString dialect = QStringLiteral(
        "select level lvl, vc_trade_no, vc_trade_name, l_serial_id, l_parent_id, c_trade_type, vc_dynamic_sql "
        "from TTRADETYPES where c_trade_type = 'A' and l_company_no in (-1, 1) start with L_PARENT_ID = -1 "
        "connect by prior L_SERIAL_ID = L_PARENT_ID");
    // The request and the rewritten statement are made once, before the loop. The gate still gets
    // the dialect text, so whatever it does to that text counts in gate_ms.
    const QByteArray req = GateRequest(dialect), rewritten = gate::RewriteDialectSql(dialect).toUtf8();
    double gateMs = 0, sqliteMs = 0, rewrittenMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        // A timer of its own round Serve, because the benchmark's clock gives only one figure and
        // three are compared here.
        t.start();
        const QByteArray reply = g.Serve(QStringLiteral("EXECSQL"), req);
        gateMs += double(t.nsecsElapsed()) / 1e6;
        // A reply that does not begin with byte 1 counts as a failure, and its first 200 bytes
        // become the error shown.
        if (!reply.startsWith('\x01')) {
            state.SkipWithError(reply.left(200).constData());
            return;
        }
        // The two comparison runs are kept out of the benchmark's own time but done in every pass,
        // so all three averages come from the same passes. In kOwnWalk, "order by 1 desc" makes
        // SQLite take the deepest waiting row first, which gives the depth-first order.
        state.PauseTiming();
        sqliteMs += SteppingMs(db, kOwnWalk);
        rewrittenMs += SteppingMs(db, rewritten);
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["gate_ms"] = gateMs / it;
    state.counters["sqlite_ms"] = sqliteMs / it;
    state.counters["rewritten_ms"] = rewrittenMs / it;  // the gate's statement stepped alone
    // The totals can be divided directly, as the pass count cancels out: 300 ms against 150 ms
    // over ten passes is 30 against 15, a ratio of 2.
    state.counters["gate_to_sqlite"] = gateMs / sqliteMs;
}
BENCHMARK(ConnectByThroughTheGate)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

// The order matters: the application object first, then the fixture, the login, the rows, the
// refresh of the memory store and at last the benchmarks.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 1))
        return 1;
    // Code 'A' ties this class to its nodes through c_trade_type, and kDefineClass ties it to them
    // through l_dimserial_id.
    Db(QStringLiteral("insert into tdimensionclass (c_dimension_code, vc_dimension_name, c_type, c_level_flag, c_mutex, "
                      "c_fund_spec, c_level_power, c_stock_power, c_contain, c_company_relation, l_company_no, "
                      "l_dimserial_id, l_date) values ('A', '压测维度', '3', '1', '0', '1', '0', '0', '0', '0', 1, %1, "
                      "cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer))")
           .arg(kDefineClass));
    Db(QStringLiteral("insert into toptradetype (l_operator_no, l_serial_id, vc_right, l_role_id, l_begin_date, "
                      "l_end_date, c_status, C_TRADE_TYPE) values (1, %1, '123', -1, 0, 0, '1', 'A')")
           .arg(kDefineClass));
    // Each level starts where the one before ends, so the ids run from 2000000 to 2009999 without
    // a gap and stay below kBrowseSerial. The last argument must be the first id of the level
    // above, or the nodes would hang under the wrong parents.
    DefineLevel(1, 10, 1, kDefineSerial, 0);
    DefineLevel(2, 90, 9, kDefineSerial + 10, kDefineSerial);
    DefineLevel(3, 900, 10, kDefineSerial + 100, kDefineSerial + 10);
    DefineLevel(4, 9000, 10, kDefineSerial + 1000, kDefineSerial + 100);

    // Stores the codes Y0 to Y9999. The holdings further down choose theirs modulo kSecurities, so
    // each choice hits a stored code: node 3000033 starts at 21000231 % 10000 = 231 and holds Y231
    // to Y280.
    Db(kSeries.arg(kSecurities - 1) +
       QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type) "
                      "select 'Y' || i, 500000 + i, '维度证券' || i, '1', '0' from n"));
    // A class 'Y' that is already there is kept as it is.
    Db(QStringLiteral(
        "insert or ignore into tdimensionclass (c_dimension_code, vc_dimension_name) values ('Y', '压测分类')"));
    // Top nodes are ten ids apart, which leaves nine free ids after each for its children: top 3
    // is 3000030, its children 3000031 to 3000039. More than nine children would run into the next
    // top.
    Db(kSeries.arg(kBrowseTops - 1) +
       QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                      "c_trade_type, l_fund_id, l_company_no) select %1 + i * 10, -1, %1 + i * 10, '分类' || i, 'Y' || i, "
                      "'Y', -1, 1 from n")
           .arg(kBrowseSerial));
    // i / 9 selects the top and i % 9 the place under it: child 29 belongs to top 3 and gets id
    // 3000030 + 1 + 2 = 3000033.
    Db(kSeries.arg(kBrowseTops * kBrowseChildren - 1) +
       QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                      "c_trade_type, l_fund_id, l_company_no) select %1 + (i / %2) * 10 + 1 + i % %2, %1 + (i / %2) * 10, "
                      "%1 + (i / %2) * 10, '子分类' || i, 'YC' || i, 'Y', -1, 1 from n")
           .arg(kBrowseSerial)
           .arg(kBrowseChildren));
    // Every node of the class holds 50 securities.
    Db(kSeries.arg(kPerNode - 1) +
       QStringLiteral("insert into ttradestock (l_serial_id, vc_inter_code, en_stock_power) select t.l_serial_id, "
                      "'Y' || ((t.l_serial_id * 7 + n.i) % %1), 0.01 from ttradetypes t, n where t.c_trade_type = 'Y'")
           .arg(kSecurities));
    // Has to follow the last insert, since a store refreshed earlier would lack the rows written
    // straight into the database above.
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tcombi,toperator,tcompanyinfo,tmarketinfo,tdictionary,"
                                   "topmenurights,tsysteminfo,tsysparameter,ttradetypes"));
    // The benchmarks run inside this call, while the fixture that g_bo points to is still alive.
    return bench_support::RunJoined(argc, argv);
}
