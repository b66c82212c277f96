// The quick-trade schema editor over an in-process back office as zhangwei: opened on a schema
// over 2,000 units of 500 accounts (the named query, the tree and the ticks); "反选" over them;
// and the picker of hidden schemas over 1,000 of them.
//   ./bench_quickeditor --benchmark_filter=Reverse
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "orders/quick/quickentrustschema.h"
#include "orders/quick/quickshowschema.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>

namespace {

// Times the schema editor and the hidden-schema picker against rows that main seeds before any
// benchmark runs. Seed writes the accounts, units, trading rights and hidden schemas, then comes
// the login, then the refresh of the in-memory tables, and only then the benchmarks. BigSchema and
// Seed share no data but these two constants and the same id arithmetic, so a change to one
// formula must be made in the other, or the schema will name units that were never seeded.
constexpr int kFunds = 500, kUnitsPerFund = 4;

// The schema edited: A01 of the demo over every unit of the bench's accounts.
orders::TEntrustSchemaData BigSchema()
{
    // Built in memory and handed to the editor by pointer; no row is written for it. The account
    // list pairs a fund with a unit: f = 499 and u = 3 give fund 10499 and unit 101999, the last
    // of the 2,000.
    orders::TEntrustSchemaData d;
    d.l_rapid_id = 101;
    d.vc_rapid_no = QStringLiteral("A01");
    d.vc_inter_code = QStringLiteral("600000SS");
    d.c_entrust_direction = QStringLiteral("1");
    d.c_price_type = QStringLiteral("0");
    d.c_price_mode = QStringLiteral("2");
    d.c_price_level = QStringLiteral("3");
    d.en_amount = 1000;
    d.en_amount_inc = 100;
    d.c_visible = 1;
    for (int f = 0; f < kFunds; ++f)
        for (int u = 0; u < kUnitsPerFund; ++u)
            d.pAccountList.push_back({10000 + f, 100000 + f * kUnitsPerFund + u});
    return d;
}

void OpenOn2000Units(benchmark::State& state)
{
    orders::TEntrustSchemaData d = BigSchema();
    int boxes = 0;
    std::size_t ticked = 0;
    for (auto _ : state) {
        // A fresh editor for each pass, so building and destroying the window is timed along with
        // the load and the collecting of ticks.
        orders::TfrmQuickEntrustSchema editor(nullptr, 1);
        boxes += int(testing_support::RefuseBoxesDuring([&] { editor.LoadSchemaIntoEditor(&d); }).size());
        ticked = editor.CollectCheckedAccounts().size();
    }
    // Boxes are summed over all passes, while the tick count is the last pass's. Either one
    // failing marks the run as an error, so a load cut short by a box can't pass for a fast one.
    if (boxes > 0 || ticked < std::size_t(kFunds * kUnitsPerFund))
        state.SkipWithError("the editor did not load every unit ticked");
    state.counters["ticked"] = double(ticked);
}
BENCHMARK(OpenOn2000Units)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void ReverseOver2000Units(benchmark::State& state)
{
    orders::TEntrustSchemaData d = BigSchema();
    orders::TfrmQuickEntrustSchema editor(nullptr, 1);
    // Loaded once, ahead of the timed loop: only the reversal is measured. The editor lives
    // through the passes, so each reversal starts from the ticks the one before it left.
    testing_support::RefuseBoxesDuring([&] { editor.LoadSchemaIntoEditor(&d); });
    for (auto _ : state)
        editor.SelectReverse();
    state.counters["ticked"] = double(editor.CollectCheckedAccounts().size());
}
BENCHMARK(ReverseOver2000Units)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

void PickerOver1000Hidden(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        orders::TfrmShowSchema picker;
        // Read straight after construction, with no call to open or refresh, so the timing covers
        // whatever the constructor does to fill the query.
        rows = picker.qryShowChema->RecordCount();
    }
    if (rows < 1000)
        state.SkipWithError("fewer hidden schemas than seeded");
    state.counters["rows"] = rows;
}
BENCHMARK(PickerOver1000Hidden)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// 500 accounts of four units each that zhangwei may trade, and 1,000 hidden schemas of his.
void Seed(testing_support::BackOfficeFixture& bo)
{
    // Row tuples are gathered first and joined with commas, so each table is filled by one insert
    // statement instead of one per row.
    QStringList funds, units, rights, schemas;
    for (int f = 0; f < kFunds; ++f) {
        const int fund = 10000 + f;
        funds << QStringLiteral("(%1, 'B%1', '基准账户%1', 1, 20261230, 0, '1', '12', 0, '1')").arg(fund);
        for (int u = 0; u < kUnitsPerFund; ++u) {
            const int unit = 100000 + f * kUnitsPerFund + u;
            // QString::arg fills the lowest-numbered marker first and replaces every occurrence of
            // it: the unit goes into both %1 and the fund into %2. The rights row below takes the
            // fund first, so the two argument orders differ on purpose.
            units << QStringLiteral("(%1, %2, '基准单元%1', '1')").arg(unit).arg(fund);
            rights << QStringLiteral("(2, '2', %1, %2, '12')").arg(fund).arg(unit);
        }
    }
    // Ids 50000 to 50999, with c_visible '0', the third value from the end, which makes them
    // hidden. The values follow the column list of the insert below by position.
    for (int i = 0; i < 1000; ++i)
        schemas << QStringLiteral("(%1, 2, 'H%1', '600036SS', '2', '0', '1', '0', 34, 100, 0, 100, 34, 0, '0', 0, '1')")
                       .arg(50000 + i);
    bo.exec(QStringLiteral("insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, "
                           "l_business_date, l_day_switch_time, c_day_mode, vc_market_list, en_total_asset, "
                           "c_fund_status) values ") +
            funds.join(u','));
    bo.exec(QStringLiteral("insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) values ") +
            units.join(u','));
    bo.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, vc_rights) values ") +
            rights.join(u','));
    bo.exec(QStringLiteral("insert into trapidtradeconf (l_rapid_id, l_operator_no, vc_rapid_no, vc_inter_code, "
                           "c_entrust_direction, c_price_type, c_price_mode, c_price_level, en_price, en_amount, "
                           "en_price_inc, en_amount_inc, en_remind_price, en_target_amount, c_visible, l_hot_key, "
                           "c_rapid_type) values ") +
            schemas.join(u','));
}

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    Seed(bo);
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tcombi,topfundright,tmarketinfo,tcurrencyinfo,tcompanyinfo,"
                                   "toperator,topmenurights,tentrustdirection,tstocktype,tpriceinterval,"
                                   "tentrustpricetype,tpricetypeinfo,tmarketdirection"));
    return bench_support::RunJoined(argc, argv);
}
