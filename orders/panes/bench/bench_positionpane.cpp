// The position pane at desk scale, against an in-process back office holding 10,000
// positions over 1,000 securities: one load through the named query, the rows filled from
// the cache and their figures worked out (gate_ms: the query's own call, besides_gate_ms: the
// rest); and 2,000 bond rows of 100 cost prices, counting the yield statements asked.
//   ./bench_positionpane
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "orders/panes/formunitstockquery.h"
#include "orders/panes/positioncolumns.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <chrono>

using namespace orders;

namespace {

// Ten positions for each security on average.
constexpr int kPositions = 10000, kSecurities = 1000;

void PaneLoad(benchmark::State& state)
{
    QWidget host;
    host.setObjectName(QStringLiteral("frmBench"));
    std::unique_ptr<TfrmFormUnitStockQuery> pane(CreateUnitStockQueryPane(&host, nullptr));
    // A failed load shows its box: the run reports it and goes on.
    QTimer boxes;
    // A modal box runs its own event loop inside QueryData, and this timer still fires there.
    // Without the close, QueryData would not return until somebody answered the box. The text is
    // gathered from the box's labels before it is closed.
    QObject::connect(&boxes, &QTimer::timeout, [&state] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            QStringList texts;
            for (const QLabel* l : box->findChildren<QLabel*>())
                texts << l->text();
            // Static, so that the characters handed over as a plain pointer are still there after
            // this handler returns.
            static std::string why;
            why = texts.join(u' ').toStdString();
            state.SkipWithError(why.c_str());
            box->close();
        }
    });
    boxes.start(50);
    double gate = 0, total = 0;
    // Two clocks are summed over the passes: the whole of QueryData, and the part that the dataset
    // reports for its call. The counters are averages and their difference: totals of 500 ms and
    // 300 ms over five passes give a gate_ms of 60 and a besides_gate_ms of 40.
    for (auto _ : state) {
        pane->FQueryCount = 0;  // every pass is a first load, which the throttle never holds back
        const auto start = std::chrono::steady_clock::now();
        pane->QueryData();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        gate += pane->qryBase->LastCallDuration();
    }
    const double n = double(state.iterations());
    state.counters["rows"] = pane->qryBase->RecordCount();
    state.counters["gate_ms"] = gate / n;
    state.counters["besides_gate_ms"] = (total - gate) / n;
}
BENCHMARK(PaneLoad)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// Works on a dataset made up in memory, so the timing holds the column computation and the yield
// lookups but no position query.
void BondYields(benchmark::State& state)
{
    TKwDataSet ds;
    // The fields must all be declared before CreateDataSet, the text ones here and the numeric
    // ones below.
    for (const char* f : {"vc_inter_code", "c_stock_type", "c_asset_class", "c_position_flag", "VC_BUSINESS_TYPE", "l_date",
                          "l_begincal_date", "L_END_DATE", "en_cost_yield"})
        ds.AddField(QString::fromLatin1(f), kwfield::ftString, 32);
    for (const char* f : {"l_current_amount",
                          "l_sale_amount",
                          "l_buy_amount",
                          "en_face_price",
                          "EN_UNTRANSFERED_INVEST",
                          "EN_BUY_BALANCE",
                          "EN_BUY_FEE",
                          "en_interest_invest",
                          "en_current_cost",
                          "en_accumulate_Profit",
                          "en_sale_balance",
                          "en_sale_fee",
                          "en_today_profit",
                          "en_interest_gain",
                          "en_asset_value",
                          "EN_DIVIDEND_PRICE",
                          "en_stock_rate",
                          "EN_PAY_INTEVAL",
                          "EN_YEAR_RATE",
                          "en_value_NetPrice",
                          "en_value",
                          "EN_COST_PRICE",
                          "EN_EX_BALANCE",
                          "en_real_profit",
                          "EN_INVEST",
                          "EN_FLOAT_PROFIT",
                          "EN_FLOAT_PROFIT_RATIO",
                          "en_value_per_assetvalue",
                          "en_value_NetPrice_per_assetvalue",
                          "en_full_cost",
                          "en_full_price",
                          "en_full_Profit",
                          "en_profit_ratio"})
        ds.AddField(QString::fromLatin1(f), kwfield::ftFloat);
    ds.CreateDataSet();
    // All rows are the same bond on the same day with the same amount; only the buy balance
    // varies. It runs from 10000 to 10099 and starts again, so rows 0 and 100 are alike and each
    // balance occurs on 20 rows. That repetition is what gives the yield cache something to save.
    for (int i = 0; i < 2000; ++i) {
        ds.Append();
        ds.FieldByName(QStringLiteral("vc_inter_code")).SetValue(QStringLiteral("019703SS"));
        ds.FieldByName(QStringLiteral("c_asset_class")).SetValue(QStringLiteral("3"));
        ds.FieldByName(QStringLiteral("l_date")).SetValue(QStringLiteral("20260110"));
        ds.FieldByName(QStringLiteral("l_current_amount")).SetValue(100.0);
        ds.FieldByName(QStringLiteral("EN_BUY_BALANCE")).SetValue(10000.0 + i % 100);
        ds.Post();
    }
    // The reference data is gathered once, ahead of the loop, and shared by every pass.
    auto refs = CachePositionReferences();
    int statements = 0;
    for (auto _ : state) {
        // Reset in each pass, so the counter shows the statements of the last pass and not a sum
        // over them all.
        statements = 0;
        // The yield cache is created anew for each pass, so no pass profits from the one before.
        // The lambda counts the lookups that get through the cache to QueryCostYield. The date
        // passed is the rows' own l_date, 2026-01-10, which keeps the result independent of the
        // day of the run.
        ComputePositionColumns(ds, *refs, CachedCostYield([&](const QString& d, const QString& c, const QString& p) {
                                   ++statements;
                                   return QueryCostYield(*refs, d, c, p);
                               }),
                               QDate(2026, 1, 10));
    }
    state.counters["statements"] = statements;
}
BENCHMARK(BondYields)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    // The station speaks for zhangwei, as the position queries require.
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    // The positions go straight into the back office's database before the tables are cached, so
    // the cached copies are taken after seeding.
    bench_support::SeedDeskPositions(bo.office(), kPositions, kSecurities);
    // There is no where clause: every row of the table is given a buy amount equal to its current
    // amount, not just the seeded ones.
    bo.office().database().exec(QStringLiteral("update tunitstock set l_buy_amount = l_current_amount"));
    RefreshMemStore(
        QStringLiteral("tstockinfo,tfundinfo,tasset,topfundright,tmarketinfo,tcurrencyinfo,tbondproperty,tdictionary"));
    return bench_support::RunJoined(argc, argv);
}
