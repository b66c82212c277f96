// The asset class rule form (E) at scale, against an in-process back office as the risk
// officer: a rule of 300 counted items (200 security classes, 100 special securities) among
// 500 classes opened, checked and saved, and its asset choice dialog opened over them.
//   ./bench_limitrules --benchmark_filter=Choice
#include "testing/bench/benchsupport.h"
#include "risk/rules/bench/riskrulebench.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwlistbox.h"
#include "risk/rules/assettypeframe.h"
#include "risk/rules/frmriskvaluee.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskset.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

namespace {

// Counted classes take every second code, so kCountedClasses may be at most half of kClasses; here
// the last one is K398 of K499. Codes are padded to three digits, which holds up to 1,000 classes.
constexpr int kClasses = 500, kCountedClasses = 200, kSpecialStocks = 100;
constexpr int kRule = 880201;

testing_support::BackOfficeFixture* g_bo = nullptr;

// Stores the classes, the rule and its parameter rows in one transaction. Both benchmarks work on
// this one rule, so either can run alone under a filter.
void Seed(Database& db)
{
    Transaction tx(db);
    // Classes "K000".. of every market; every other one counted, added or subtracted.
    for (int i = 0; i < kClasses; ++i)
        db.exec(QStringLiteral("insert into tstocktype (c_stock_type, vc_stock_type_name) values ('K%1', '类别%1')")
                    .arg(i, 3, 10, QLatin1Char('0')));
    // i = 3 stores class K006 with direction 3 % 2 + 1 = 2, subtracted; i = 4 stores K008 with
    // direction 1, added.
    for (int i = 0; i < kCountedClasses; ++i)
        db.exec(QStringLiteral("insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value, "
                               "c_param_direction) values (%1, 'C', 'K%2', '%3')")
                    .arg(kRule)
                    .arg(i * 2, 3, 10, QLatin1Char('0'))
                    .arg(i % 2 + 1));
    bench_support::SeedRuleSecurities(db, kRule, kSpecialStocks);
    // Must follow the seeding of the securities, whose rows it changes. With direction 1 each of
    // them is a counted item, which CountedRows relies on.
    db.exec(QStringLiteral("update triskcontrolparam set c_param_direction = '1' where l_serial_no = %1 and "
                           "c_param_type = 'B'")
                .arg(kRule));
    // This row has direction 0 and a type of its own, so it stays out of the 300 that CountedRows
    // expects.
    db.exec(QStringLiteral("insert into triskcontrolparam (l_serial_no, c_param_type, vc_param_value, c_param_direction) "
                           "values (%1, 'G', '1', '0')")
                .arg(kRule));
    db.exec(QStringLiteral("insert into triskcontrol (l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, "
                           "vc_layer_ids, c_valve_type, c_control_type, c_fund_collect, c_stock_collect, "
                           "c_compare_direction, en_valve1, c_valve1_operation, c_switch, vc_effect_range, vc_summary, "
                           "l_company_no, l_level) values (%1, 'E', '2', '1,2', '1', '', '3', NULL, '0', '1', '1', 0.6, "
                           "'1', '1', '12', '三百项资产类别', 1, 5)")
                .arg(kRule));
    db.exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30401"));
    tx.commit();
}

// Counts the stored class and security rows that are added or subtracted. A row that was lost, or
// saved with direction 0, lowers the result below 200 + 100 = 300.
int CountedRows(Database& db)
{
    return db
        .scalar(QStringLiteral("select count(*) from triskcontrolparam where l_serial_no = %1 and c_param_type in "
                               "('B', 'C') and c_param_direction in ('1', '2')")
                    .arg(kRule))
        .toInt();
}

// The stored rule opened, checked and saved unchanged through OK on loopback.
void Rule300CountedItems(benchmark::State& state)
{
    // Fetched once, outside the timing, so every pass opens the form from the same values.
    const QStringList values = bench_support::RuleValues(kRule);
    bench_support::BoxCloser closer;
    Database& db = g_bo->office().database();
    double openMs = 0, checkMs = 0, saveMs = 0;
    int failures = 0, items = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto f = bench_support::OpenRule<risk::TfrmRiskValueE>(QStringLiteral("E"), values);
        // Events still queued after opening, such as layout and painting, are handled here and so
        // count towards open_ms.
        QApplication::processEvents();
        openMs += double(t.nsecsElapsed()) / 1e6;
        items = int(f->AssetTypeInputFrame->Items().size());
        t.restart();
        // A failed check is counted but does not stop the pass; the save is still tried and
        // measured.
        if (!f->CheckRuleValues())
            ++failures;
        checkMs += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        f->btnOkClick();
        saveMs += double(t.nsecsElapsed()) / 1e6;
        // The query that verifies the save is kept off the benchmark's clock. One pass can add two
        // failures, one for the check and one for the save.
        state.PauseTiming();
        if (f->result() != mrOk || CountedRows(db) != kCountedClasses + kSpecialStocks)
            ++failures;
        state.ResumeTiming();
    }
    // The three times are sums over all passes and are divided to give the mean per pass, while
    // items is the value of the last pass. Destroying the form falls outside all three, though the
    // benchmark's own time includes it.
    const double it = double(state.iterations());
    state.counters["items"] = items;
    state.counters["failures"] = failures;
    state.counters["open_ms"] = openMs / it;
    state.counters["check_ms"] = checkMs / it;
    state.counters["save_ms"] = saveMs / it;
    state.counters["total_ms"] = (openMs + checkMs + saveMs) / it;
}
BENCHMARK(Rule300CountedItems)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// "选择" on the opened rule up to the dialog standing on screen with its lists and the special
// securities' grid; it is cancelled there.
void ChoiceDialog500Classes100Stocks(benchmark::State& state)
{
    // One form serves all passes. Cancelling the dialog each time is meant to leave its items as
    // they were, so the passes are comparable.
    auto f = bench_support::OpenRule<risk::TfrmRiskValueE>(QStringLiteral("E"), bench_support::RuleValues(kRule));
    QApplication::processEvents();
    double openMs = 0;
    int classes = 0, stocks = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        double shownMs = 0;
        // click() does not return while the modal dialog is open, so the closing is queued
        // beforehand. The zero timer fires from the dialog's own event loop, takes the time and
        // the counts, then rejects the dialog, which lets click() return.
        QTimer::singleShot(0, [&] {
            shownMs = double(t.nsecsElapsed()) / 1e6;
            if (auto* d = qobject_cast<risk::TfrmAssetChoice*>(QApplication::activeModalWidget())) {
                classes = d->lstStockType->count();
                stocks = int(d->SpecialStocks.size());
                d->reject();
            }
        });
        // Started after the timer is queued, just before the click, so open_ms covers the opening
        // alone. The callback reads this clock later, from the event loop.
        t.start();
        f->AssetTypeInputFrame->btnChoice->click();
        // Adds the time taken inside the callback, which leaves out closing the dialog.
        openMs += shownMs;
    }
    state.counters["classes"] = classes;
    state.counters["special_stocks"] = stocks;
    state.counters["open_ms"] = openMs / double(state.iterations());
    // The seeded numbers are lower bounds, since the lists may hold further entries. If the
    // callback found no such dialog, both counts are still 0 and the run is reported as an error.
    if (classes < kClasses || stocks < kSpecialStocks)
        state.SkipWithError("the dialog did not offer every class and special security");
}
BENCHMARK(ChoiceDialog500Classes100Stocks)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 4))
        return 1;
    // Seeding comes before the refresh because tstocktype and tsysparameter, both changed by it,
    // are among the tables reloaded.
    Seed(bo.office().database());
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,topmenurights,tstockinfo,tstocktype,"
                                   "tasset"));
    // The fixture and the application are locals of main, so the benchmarks have to run before it
    // returns.
    return bench_support::RunJoined(argc, argv);
}
