// The rule forms at scale, against an in-process back office as the risk officer: a position
// rule of 2,000 securities opened (its grid reads them in two IN lists) and saved, and the
// dimension frame reloading 5,000 nodes of the layer class over 50 layers beside SQLite
// stepping the nodes' statement.
//   ./bench_ruleforms --benchmark_filter=Dimension
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "risk/rules/bench/riskrulebench.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcombobox.h"
#include "risk/rules/dimframe.h"
#include "risk/rules/frmriskvaluea.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskset.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {

constexpr int kStocks = 2000;
constexpr int kRule = 880001;
// 50 layers of 100 nodes make the 5,000 nodes of the dimension benchmark.
constexpr int kLayers = 50, kNodesPerLayer = 100;
constexpr int kFirstLayer = 800, kFirstNode = 900000;

testing_support::BackOfficeFixture* g_bo = nullptr;

// Writes the data both benchmarks use. It runs once, since the fixed keys would be inserted a
// second time otherwise.
void Seed(Database& db)
{
    // One transaction for thousands of inserts: SQLite would otherwise commit after each
    // statement. Nothing is kept unless the commit at the end is reached.
    Transaction tx(db);
    bench_support::SeedRuleSecurities(db, kRule, kStocks);
    db.exec(QStringLiteral("insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (%1, 'Q', "
                           "'1')")
                .arg(kRule));
    db.exec(QStringLiteral("insert into triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, "
                           "vc_layer_ids, c_valve_type, c_control_type, c_fund_collect, c_stock_collect, "
                           "c_compare_direction, en_valve1, c_valve1_operation, c_switch, vc_effect_range, vc_summary, "
                           "l_company_no, l_level) values (%1, 'A', '1', '1,2', '1', '', '1', '1', '0', '0', '1', 1, "
                           "'1', '1', '12', '两千只证券', 1, 5)")
                .arg(kRule));
    for (int l = 0; l < kLayers; ++l) {
        const int layer = kFirstLayer + l;
        db.exec(QStringLiteral("insert into tdimensionlayer (l_dimlayer_id, vc_dimlayer_name, c_account_type, "
                               "l_company_no) values (%1, '层%1', '1', 1)")
                    .arg(layer));
        // Each layer covers accounts 1 and 2, the same pair the frame is set up with.
        db.exec(QStringLiteral("insert into tdimlayeraccount values (%1, '1', '1'), (%1, '1', '2')").arg(layer));
        for (int n = 0; n < kNodesPerLayer; ++n) {
            // The layer number times 100 plus n keeps the keys unique: layer 2, node 5 becomes
            // 900205. This holds while n stays below kNodesPerLayer.
            const int node = kFirstNode + l * kNodesPerLayer + n;
            // A node is its own root and has no parent. Its type 5 is the class the dimension
            // benchmark asks for in its first Setup call.
            db.exec(QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, "
                                   "vc_trade_no, c_trade_type, l_fund_id, l_dimlayer_id) values (%1, -1, %1, '池%1', "
                                   "'Q%1', '5', -999, %2)")
                        .arg(node)
                        .arg(layer));
        }
    }
    // Has to happen before main refreshes tsysparameter, or the cache would go on serving the old
    // value.
    db.exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30401"));
    tx.commit();
}

std::unique_ptr<risk::TfrmRiskValueA> OpenRule(const QStringList& Values)
{
    // FormCreate comes before InitRule, which takes over the form and hands it back ready for use.
    auto f = std::make_unique<risk::TfrmRiskValueA>();
    f->FormCreate();
    return bench_support::InitRule(std::move(f), QStringLiteral("A"), Values);
}

// The rule opened on its stored row and saved unchanged, directly.
void PositionRule2000Securities(benchmark::State& state)
{
    // Read once for all passes. That works because the save puts back the rule it opened.
    const QStringList values = bench_support::RuleValues(kRule);
    // A refusal box would hold the run: it is closed and the save counts as failed.
    bench_support::BoxCloser closer;
    Database& db = g_bo->office().database();
    double openMs = 0, saveMs = 0;
    int failures = 0, listed = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // A new form for each pass, so the opening starts from nothing. It is destroyed at the end
        // of the loop body, after the clock resumes, and so counts in the benchmark's own time but
        // not in open_ms or save_ms.
        auto f = OpenRule(values);
        // Work the form queued while opening is run here, inside open_ms, so that it does not slip
        // into the save.
        QApplication::processEvents();
        openMs += double(t.nsecsElapsed()) / 1e6;
        listed = int(f->StockInputFrame->StockList.size());
        t.restart();
        f->btnOkClick();
        saveMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // An OK result is not enough: the rule must also have exactly 2,000 rows of type B
        // afterwards, so lost and doubled rows both count as a failure. The seeded Q row is
        // outside this count.
        if (f->result() != mrOk ||
            db.scalar(QStringLiteral("select count(*) from triskcontrolparam where l_serial_no = %1 and c_param_type = 'B'")
                          .arg(kRule))
                    .toInt() != kStocks)
            ++failures;
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["securities"] = listed;
    state.counters["failures"] = failures;
    state.counters["open_ms"] = openMs / it;
    state.counters["save_ms"] = saveMs / it;
}
BENCHMARK(PositionRule2000Securities)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// The frame reloaded for accounts 1 and 2 in the layer class: the company's pools and the
// nodes of the 50 layers covering both accounts.
void DimensionFrame5000Nodes(benchmark::State& state)
{
    risk::TDimensionalityFrame f;
    // This untimed call names class 5. The calls in the loop pass an empty class and rely on the
    // frame keeping the one set here.
    f.Setup(QStringLiteral("1"), QStringLiteral("1,2"), QStringLiteral("5"), QString());
    QStringList layers;
    for (int l = 0; l < kLayers; ++l)
        layers << QString::number(kFirstLayer + l);
    // The statement comes from the same function the rules code offers for the nodes, given the
    // seeded layers 800 to 849, so the floor reads the seeded nodes.
    const QString nodesSql = gate::RewriteDialectSql(risk::DimLayerNodesSql(layers));
    Database& db = g_bo->office().database();
    double reloadMs = 0, sqliteMs = 0;
    int nodes = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        f.Setup(QStringLiteral("1"), QStringLiteral("1,2"), QString(), QString());
        reloadMs += double(t.nsecsElapsed()) / 1e6;
        // Counts the entries of the combo box after the last reload, which includes the company's
        // pools as well as the layer nodes.
        nodes = f.cboDim->count();

        state.PauseTiming();
        // StepInSqliteMs returns its own time in milliseconds, so the pause around it keeps the
        // floor out of the benchmark's clock without affecting sqlite_ms.
        sqliteMs += bench_support::StepInSqliteMs(db, nodesSql);
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["nodes"] = nodes;
    state.counters["reload_ms"] = reloadMs / it;
    state.counters["sqlite_ms"] = sqliteMs / it;
    state.counters["reload_to_sqlite"] = reloadMs / sqliteMs;
}
BENCHMARK(DimensionFrame5000Nodes)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

// The order matters: the login comes first, then the seeding, then the refresh that brings seeded
// values into the caches, and the benchmarks last.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 4))
        return 1;
    Seed(bo.office().database());
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,topmenurights,tstockinfo,tstocktype,"
                                   "tasset"));
    return bench_support::RunJoined(argc, argv);
}
