// "组合分析" over an in-process back office as tester (operator 9): 5,000 positions in 200
// units queried (the statement, "svc_qry_amount" and the balance calls, the cash and line
// queries, the tree, its numbering and cash rows; `Query5000Positions`); the statement alone
// through the gate, rewritten and stepped (`Statement5000Positions`, the reference); a filter
// box clicked (`FilterClick`); the 200 units exported (`Export200Units`).
//   ./bench_portfoliotree --benchmark_filter=Query
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "orders/multiaccount/frmmultiassetsentrusts.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

constexpr int kUnits = 200;
// 200 units of 25 make the 5,000 positions the benchmark names promise; LeafCount is checked
// against this product.
constexpr int kPerUnit = 25;

// Set by main for the time the benchmarks run and null otherwise. The benchmarks share this one
// page, so the state one of them leaves behind is what the next one finds.
orders::TfrmMultiAssetsEntrusts* g_page = nullptr;
testing_support::BackOfficeFixture* g_bo = nullptr;

// Account 41 with kUnits units of 25 stocks each, cash, and lines on every tenth unit.
void SeedDesk(testing_support::BackOfficeFixture& bo)
{
    // TARN_BENCH_DAY is joined in as a string literal when compiling, so the rows are dated on the
    // bench day.
    bo.exec(QStringLiteral(
        "update tcompanyinfo set c_account_mode = '2' where l_company_no = 1;"
        "insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, vc_market_list, "
        "c_fund_status) values (41, 'HY041', '恒远组合压测账户', 1, CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS "
        "INTEGER), '12', '1');"
        "insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) values "
        "(9, '1', 41, 0, 0, '12');"));
    // The units get ids 41001 to 41200, and unit 41001 gets combination 410011. The inserts after
    // the first select from tasset, so the units have to go in first. Each tenth unit has a
    // warning value of 1300000 above its opening 1200000. QString::arg replaces only numbered
    // markers such as %1, so the %Y%m%d of strftime passes through untouched.
    bo.exec(
        QStringLiteral(
            "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status, en_begin_asset, en_warning_value, "
            "en_stop_value) with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) select 41000 + i, "
            "41, '组合压测单元' || i, '1', 1200000, case when i % 10 = 0 then 1300000 else 0 end, 0 from n;"
            "insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) select "
            "l_asset_id * 10 + 1, 41, l_asset_id, 'ZH' || l_asset_id, '组合压测' || l_asset_id, '1' from tasset where "
            "l_fund_id = 41;"
            "insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) select 9, '2', "
            "41, l_asset_id, 0, '12' from tasset where l_fund_id = 41;"
            "insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_hg_asset) select "
            "CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 41, l_asset_id, 'CNY', 1000000, 50000 from tasset "
            "where l_fund_id = 41;")
            .arg(kUnits));
    // The recursion starts at 0, hence kPerUnit - 1: i runs from 0 to 24 and gives 25 stocks. Both
    // %1 markers take the same value, so each position finds its stock. The position id is 400000
    // plus 100 for each unit plus the stock, so stock 7 of unit 41003 is 400307; ids stay unique
    // as long as a unit has no more than 100 stocks.
    bo.exec(
        QStringLiteral(
            "insert or ignore into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
            "l_amount_per_hand, en_last_price, c_status, c_asset_class) with recursive n(i) as (select 0 union all select "
            "i + 1 from n where i < %1) select (630000 + i) || 'SS', (630000 + i) || '', '组合压测股' || i, '1', '1', 100, "
            "7.85, '1', '2' from n;"
            "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
            "vc_report_code, c_invest_type, c_stock_type, l_current_amount, l_usable_amount, en_current_cost, "
            "en_untransfered_invest) select 400000 + (a.l_asset_id - 41000) * 100 + s.i, CAST(strftime('%Y%m%d', " TARN_BENCH_DAY
            ") AS INTEGER), 41, a.l_asset_id, a.l_asset_id * 10 + 1, (630000 + s.i) || 'SS', '1', (630000 + s.i) "
            "|| '', '1', '1', 1000, 1000, 7600, 7600 from tasset a, (with recursive n(i) as (select 0 union all select i + "
            "1 from n where i < %1) select i from n) s where a.l_fund_id = 41;")
            .arg(kPerUnit - 1));
    // The desk is seeded after the login, so the tables held in memory are refreshed here for the
    // page to find the new account, units and stocks.
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tcombi,topfundright,tcompanyinfo,tcurrencyinfo,"
                                   "toperconfigure,tbusinessdealconfig,tmarketinfo,tdictionary,toperator"));
}

// Walks the whole tree and counts the nodes whose row is marked as data; group nodes without that
// mark are passed through but not counted. The lambda is held in a std::function so that it can
// call itself.
int LeafCount()
{
    int n = 0;
    std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* node) {
        for (TjwTreeNode* c : node->Children()) {
            n += c->RowData && c->RowData->IsData ? 1 : 0;
            walk(c);
        }
    };
    walk(g_page->KWTreeQry1->GetRootNode());
    return n;
}

// Beside the back office's own time on the calls a refresh makes (the statement, the amounts,
// the balances, the cash and the lines), from its journal: `calls_ms`, `query_to_calls`.
void Query5000Positions(benchmark::State& state)
{
    double queryMs = 0, callsMs = 0;
    int calls = 0;
    for (auto _ : state) {
        // The journal keeps growing over the run, so its length before the refresh marks where
        // this pass's own calls begin.
        const qsizetype first = g_bo->office().journal().entries().size();
        QElapsedTimer wall;
        wall.start();
        g_page->btnRefeshClick();
        queryMs += double(wall.nsecsElapsed()) / 1e6;
        // Copying and summing the journal is bookkeeping of the benchmark and is kept out of the
        // reported time. The separate wall clock was already read above.
        state.PauseTiming();
        const QList<JournalEntry> entries = g_bo->office().journal().entries();
        calls = int(entries.size() - first);
        // Entries are in microseconds and are summed as milliseconds, the unit of queryMs, so that
        // the two can be divided below.
        for (qsizetype i = first; i < entries.size(); ++i)
            callsMs += double(entries.at(i).micros) / 1000.0;
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["query_ms"] = queryMs / it;
    state.counters["calls_ms"] = callsMs / it;
    // The count of the last pass, whereas the two times above are averages over the passes.
    state.counters["calls"] = calls;
    state.counters["query_to_calls"] = callsMs > 0 ? queryMs / callsMs : 0;
    state.counters["positions"] = g_page->kwStock->RecordCount();
    state.counters["rows"] = g_page->KWTreeQry1->AllChildCount();
    // A refresh that failed or lost rows would otherwise look like a fast one. The tree must hold
    // 200 * 25 = 5000 leaves or the result is marked as an error.
    if (LeafCount() != kUnits * kPerUnit)
        state.SkipWithError(("not every position is a leaf: " + g_page->ErrorText().toStdString()).c_str());
}
BENCHMARK(Query5000Positions)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void Statement5000Positions(benchmark::State& state)
{
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetQueryName(QStringLiteral("PortfolioAnalysisStock"));
    // The condition comes from the page itself, so the statement selects the same positions as the
    // page's own query and the two times can be compared.
    q.SetQueryCondition(g_page->PositionCondition());
    for (auto _ : state) {
        // Closed first so that the following Open runs the statement again instead of meeting an
        // open query.
        q.Close();
        q.Open();
    }
    state.counters["positions"] = q.RecordCount();
}
BENCHMARK(Statement5000Positions)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void FilterClick(benchmark::State& state)
{
    // One refresh outside the timing gives the clicks a filled tree to work on, even when this
    // benchmark is run alone through the filter option.
    g_page->btnRefeshClick();
    // Each click flips the box, so the passes alternate between its two states, and the row count
    // below belongs to the state after the last click.
    for (auto _ : state)
        g_page->chkstop2->click();
    state.counters["rows"] = g_page->KWTreeQry1->AllChildCount();
}
BENCHMARK(FilterClick)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

void Export200Units(benchmark::State& state)
{
    // FilterClick may have left chkstop2 in either state on the shared page, so the boxes are set
    // outright, before the refresh, and the export does not depend on which benchmarks ran
    // earlier.
    for (QCheckBox* c : {g_page->chkrightdata, g_page->chkstop1, g_page->chkstop2})
        c->setChecked(true);
    g_page->btnRefeshClick();
    // The directory and the workbook in it are removed when dir goes out of scope. The passes
    // write to the same file name, so those after the first meet an existing file.
    QTemporaryDir dir;
    for (auto _ : state)
        if (!g_page->ExportUnitsToExcel(dir.filePath(QStringLiteral("组合.xlsx"))))
            state.SkipWithError("the export failed");
}
BENCHMARK(Export200Units)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // Operator 9 has to exist before the login below can use it.
    bo.exec(QStringLiteral("insert into toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no, "
                           "c_operator_type, c_operator_status) values (9, 'tester', '测试员', 1, '1', '1')"));
    if (!bench_support::LogInAsOperator(bo, 9))
        return 1;
    SeedDesk(bo);
    int rc = 0;
    {
        // The page lives in its own block so that it is destroyed before the back office and the
        // application it works with.
        orders::TfrmMultiAssetsEntrusts page;
        // Nobody is there to answer a message box, so boxes raised while the page opens are
        // refused and collected. One is enough to end the run, since the figures of a page that
        // opened with a complaint would mean little.
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { page.show(); });
        if (!boxes.isEmpty()) {
            fprintf(stderr, "%s\n", boxes.join(u'\n').toUtf8().constData());
            return 1;
        }
        g_page = &page;
        rc = bench_support::RunJoined(argc, argv);
        // Cleared while the page still exists, so the pointer does not outlive it.
        g_page = nullptr;
    }
    return rc;
}
