// The trading rule forms at scale, against an in-process back office as the risk officer: a
// daily trading amount rule (F) of 2,000 securities and 200 persons opened, checked and its
// statements built, and a same and reverse direction rule (J) on 20 nodes of a 5,000-node
// concept class opened.
//   ./bench_traderules --benchmark_filter=Reverse
#include "testing/bench/benchsupport.h"
#include "risk/rules/bench/riskrulebench.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "risk/rules/dimframe.h"
#include "risk/rules/frmrisknovaluej.h"
#include "risk/rules/frmriskvaluef.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskset.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {

using bench_support::BoxCloser;
using bench_support::OpenRule;
using bench_support::RuleValues;

constexpr int kStocks = 2000;
constexpr int kPersons = 200;
constexpr int kNodes = 5000;
// Must divide kNodes into a step of at least one, as Seed spaces the chosen nodes kNodes /
// kChosenNodes apart.
constexpr int kChosenNodes = 20;
constexpr int kAmountRule = 880101;
constexpr int kReverseRule = 880102;
constexpr int kFirstNode = 910000;
constexpr int kFirstOperator = 7000;

// Stores both rules and everything they refer to in one transaction, so the inserts share a single
// commit. The parameter rows go in before the rules they belong to, which is fine as the
// benchmarks read them after the commit.
void Seed(Database& db)
{
    Transaction tx(db);
    bench_support::SeedRuleSecurities(db, kAmountRule, kStocks);
    for (int i = 0; i < kPersons; ++i) {
        // Persons are numbered 7000 to 7199. Each is entered as an operator and again as a
        // parameter of type 1 of the amount rule, and the two must carry the same number for the
        // rule to find its person.
        const int no = kFirstOperator + i;
        db.exec(QStringLiteral("insert into toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no) "
                               "values (%1, 'op%1', '交易员%1', 1)")
                    .arg(no));
        db.exec(QStringLiteral("insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (%1, "
                               "'1', '%2')")
                    .arg(kAmountRule)
                    .arg(no));
    }
    // Each entry is a ready pair of parameter type and value, and fills two columns through the
    // single %2.
    for (const char* row : {"'2', '1'", "'3', '1'", "'4', '1'", "'5', '1'", "'H', '0'", "'6', '1'"})
        db.exec(QStringLiteral("insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (%1, %2)")
                    .arg(kAmountRule)
                    .arg(QString::fromLatin1(row)));
    // Each node is a root of its own, so the class is a flat list of 5,000 entries.
    for (int n = 0; n < kNodes; ++n)
        db.exec(QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                               "c_trade_type, l_fund_id) values (%1, -1, %1, '概念%1', 'C%1', '6', -1)")
                    .arg(kFirstNode + n));
    // The step is 5000 / 20 = 250, so the chosen nodes are 910000, 910250 and so on to 914750.
    // They are spread over the whole list, and finding them takes a search through all of it.
    for (int n = 0; n < kChosenNodes; ++n)
        db.exec(QStringLiteral("insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (%1, "
                               "'E', '%2')")
                    .arg(kReverseRule)
                    .arg(kFirstNode + n * (kNodes / kChosenNodes)));
    for (const char* row : {"'1', '1'", "'2', '1'", "'H', '0'", "'I', '1'", "'6', '0'"})
        db.exec(QStringLiteral("insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value) values (%1, %2)")
                    .arg(kReverseRule)
                    .arg(QString::fromLatin1(row)));
    // One statement writes both rules: %1 is the amount rule of type F and %2 the reverse rule of
    // type J. OpenRule is later given the same letters, so a type changed here has to be changed
    // there too.
    db.exec(QStringLiteral("insert into triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, "
                           "vc_layer_ids, c_valve_type, c_control_type, c_fund_collect, c_stock_collect, "
                           "c_compare_direction, en_valve1, c_valve1_operation, c_switch, vc_effect_range, vc_summary, "
                           "l_company_no, l_level) values (%1, 'F', '1', '1,2', '1', '', '2', '1', '0', '0', '1', 100, "
                           "'1', '2', '12', '两千只证券', 1, 5), (%2, 'J', '0', '1,2', '1', '', '4', '5', '0', '0', '0', "
                           "0, '2', '2', '12', '多维度反向', 1, 5)")
                .arg(kAmountRule)
                .arg(kReverseRule));
    // The cached copy of this parameter follows when main refreshes tsysparameter after the
    // seeding.
    db.exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30401"));
    tx.commit();
}

// Times three steps of a fresh form in turn: opening, checking, and building the statements. The
// statements are built and counted but not run, so the stored rule stays the same for each pass.
void AmountRule2000Securities200Persons(benchmark::State& state)
{
    const QStringList values = RuleValues(kAmountRule);
    // Lives as long as the benchmark function, so a message box raised by an opening or a check
    // cannot hold up the run.
    BoxCloser closer;
    double openMs = 0, checkMs = 0, statementsMs = 0;
    int failures = 0, securities = 0, persons = 0, statements = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto f = OpenRule<risk::TfrmRiskValueF>(QStringLiteral("F"), values);
        QApplication::processEvents();
        openMs += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        // A refused check is counted and the pass goes on, so failures has to be 0 for the other
        // figures to mean anything.
        if (!f->CheckRuleValues())
            ++failures;
        checkMs += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        // SaveRuleParams formats what CollectValues has gathered from the controls, so the
        // collection has to come first. Both are part of statements_ms.
        f->CollectValues();
        QString sql;
        f->SaveRuleParams(sql);
        statementsMs += double(t.nsecsElapsed()) / 1e6;
        securities = int(f->StockInputFrame->StockList.size());
        // The names are counted by their commas: 200 persons have 199. An empty text would count
        // as 1, so a figure of 1 can also mean that no person was loaded.
        persons = int(f->kwchckcmbPerson->text().count(QLatin1Char(',')) + 1);
        // Counts the inserts in the built text, in either letter case. The figure is that of the
        // last pass.
        statements = int(sql.count(QStringLiteral("insert into"), Qt::CaseInsensitive));
    }
    const double it = double(state.iterations());
    state.counters["securities"] = securities;
    state.counters["persons"] = persons;
    state.counters["statements"] = statements;
    state.counters["failures"] = failures;
    state.counters["open_ms"] = openMs / it;
    state.counters["check_ms"] = checkMs / it;
    state.counters["statements_ms"] = statementsMs / it;
}
BENCHMARK(AmountRule2000Securities200Persons)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// Times the opening alone. The frame has to offer the whole class and mark the rule's own nodes in
// it, and the two counters show whether it did.
void ReverseRuleOver5000Nodes(benchmark::State& state)
{
    const QStringList values = RuleValues(kReverseRule);
    BoxCloser closer;
    double openMs = 0;
    int offered = 0, chosen = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto f = OpenRule<risk::TfrmRiskNoValueJ>(QStringLiteral("J"), values);
        QApplication::processEvents();
        openMs += double(t.nsecsElapsed()) / 1e6;
        // Read after the timer, so counting the entries does not add to open_ms.
        offered = f->DimensionalityFrame->ckcboDim->Count();
        // Also counted by commas: 20 nodes give 19, and an empty choice would show as 1.
        chosen = int(f->DimensionalityFrame->ChosenNodes().count(QLatin1Char(',')) + 1);
    }
    state.counters["nodes"] = offered;
    state.counters["chosen"] = chosen;
    state.counters["open_ms"] = openMs / double(state.iterations());
}
BENCHMARK(ReverseRuleOver5000Nodes)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

// The fixture is handed on directly and needs no global pointer, as the benchmarks here take their
// rows through RuleValues and OpenRule.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsBoundOperator(bo, 4))
        return 1;
    // Seeding precedes both the refresh and the benchmarks, which read the two rules at their
    // start.
    Seed(bo.office().database());
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,topmenurights,tstockinfo,tstocktype,"
                                   "tasset,tmarketinfo"));
    return bench_support::RunJoined(argc, argv);
}
