// "资产分析" over an in-process back office as tester (operator 9): 20,000 positions in 200 units
// queried, figured, their cash and subjects read and the tree built (`Query20000Positions`); the
// holdings statement alone through the gate, rewritten and stepped (`Statement20000Positions`, the
// reference); the tree's state kept and restored over that tree (`SaveAndRestoreTreeState`); the
// exchange repo page with 2,500 of today's registers and 2,500 of the history merged after them,
// numbered on, as its "历史已购回" box asks (`MergeRepoRegisters5000`).
//   ./bench_assetanalysis --benchmark_filter=Query
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "orders/realdeal/frmassetunitquery.h"
#include "orders/realdeal/hgregisterquery.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

// 200 units times 100 stocks make the 20,000 positions that the benchmark names state, so a change
// here leaves those names behind.
constexpr int kUnits = 200;
constexpr int kPerUnit = 100;
constexpr int kRepos = 2500;  // of each table

// Both pointers are set by main only while the windows exist. The benchmarks use them without a
// null check, so they must run between the assignment and the reset there.
orders::TfrmAssetUnitQuery* g_window = nullptr;
orders::TfrmHGRegisterQuery* g_repos = nullptr;

// Account 41 with kUnits units of 100 stocks each, their cash and subjects.
void SeedDesk(testing_support::BackOfficeFixture& bo)
{
    // The account and operator 9's right on it; the units, their cash and their positions below
    // all refer to account 41.
    bo.exec(QStringLiteral(
        "insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, vc_market_list, "
        "c_fund_status, c_groupfa) values (41, 'HY041', '恒远分析压测账户', 1, CAST(strftime('%Y%m%d', " TARN_BENCH_DAY
        ") AS INTEGER), '12', '1', '1');"
        "insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) values "
        "(9, '1', 41, 0, 0, '12');"));
    // Units are numbered 41001 to 41200. The tasset insert has to come first, because the
    // statements after it select their units from that table. A combination's number is the unit's
    // times 10 plus 1, so unit 41001 gets 410011, and the positions and repos below work it out
    // the same way.
    bo.exec(
        QStringLiteral(
            "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status, en_begin_asset) with recursive n(i) as "
            "(select 1 union all select i + 1 from n where i < %1) select 41000 + i, 41, '分析压测单元' || i, '1', "
            "1200000 from n;"
            "insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) select "
            "l_asset_id * 10 + 1, 41, l_asset_id, 'ZH' || l_asset_id, '分析压测' || l_asset_id, '1' from tasset where "
            "l_fund_id = 41;"
            "insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) select 9, '2', "
            "41, l_asset_id, 0, '12' from tasset where l_fund_id = 41;"
            "insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, en_hg_asset) select "
            "CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 41, l_asset_id, 'CNY', 1000000, 50000 from tasset "
            "where l_fund_id = 41;"
            "insert into tsubjectdata (l_date, c_layer, l_layer_id, vc_subject_no, en_subject_balance) select "
            "CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), '2', l_asset_id, '2202', 1000 from tasset where "
            "l_fund_id = 41;")
            .arg(kUnits));
    // The recursion starts at 0, so its limit is kPerUnit - 1: 99 yields the 100 stocks 640000 to
    // 640099. Codes already in tstockinfo are left as they are. Pairing every unit with every
    // stock gives the positions, numbered 500000 + unit index * 1000 + stock: unit 41002 with
    // stock 5 becomes 502005. The numbers stay distinct as long as a unit holds no more than 1,000
    // stocks.
    bo.exec(
        QStringLiteral(
            "insert or ignore into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
            "l_amount_per_hand, en_last_price, c_status, c_asset_class) with recursive n(i) as (select 0 union all select "
            "i + 1 from n where i < %1) select (640000 + i) || 'SS', (640000 + i) || '', '分析压测股' || i, '1', '0', 100, "
            "7.85, '1', '1' from n;"
            "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
            "vc_report_code, c_invest_type, c_stock_type, l_current_amount, l_usable_amount, en_current_cost, "
            "en_untransfered_invest) select 500000 + (a.l_asset_id - 41000) * 1000 + s.i, CAST(strftime('%Y%m%d', " TARN_BENCH_DAY
            ") AS INTEGER), 41, a.l_asset_id, a.l_asset_id * 10 + 1, (640000 + s.i) || 'SS', '1', (640000 + "
            "s.i) || '', '1', '0', 1000, 1000, 7600, 7600 from tasset a, (with recursive n(i) as (select 0 union all "
            "select i + 1 from n where i < %1) select i from n) s where a.l_fund_id = 41;")
            .arg(kPerUnit - 1));
    // The tester's exchange repos of the first units: open ones today, repurchased ones in the history.
    const QString repos = QStringLiteral(
        " (l_serial_no, l_hg_date, l_fund_id, l_asset_id, l_basecombi_id, vc_stockholder_id, vc_inter_code, "
        "c_market_no, c_entrust_direction, l_deal_amount, en_net_zj, en_ret_zj, en_interest_rate, en_profit, "
        "l_redeem_lawdate, l_redeem_liquidate, l_settle_date, l_redeal_date, l_settle_speed, c_stock_type, "
        "c_stock_direction, c_redeal_flag, l_operator_no) with recursive n(i) as (select 1 union all select i + 1 "
        "from n where i < %1) select %2 + i, CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ", '-%3 day') AS INTEGER), 41, "
        "41001 + i % 20, (41001 + i % 20) * 10 + 1, 'B' || (900000 + i), '204007SS', '1', '5', 1000, 100000, "
        "100038.36, 2.0, -38.36, %4, %4, %4, %5, 0, '3', '1', '%6', 9 from n;");
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ", '+7 day') AS INTEGER)");
    const QString before = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ", '-1 day') AS INTEGER)");
    // The chained arg calls fill the lowest placeholder left: the count, the first serial number,
    // the days back, then %4 to %6 together. These rows get serials 900001 to 902500, today's
    // date, redeem dates a week ahead and 0 for both redeal date and flag. The i % 20 in the
    // template spreads them over units 41001 to 41020.
    bo.exec(QStringLiteral("insert into thgregister") + repos.arg(kRepos).arg(900000).arg(0).arg(today, u"0"_qs, u"0"_qs));
    // Serials 910001 to 912500, dated eight days back and redeemed yesterday. The two serial
    // ranges stay apart while kRepos is at most 10,000.
    bo.exec(QStringLiteral("insert into thishgregister") +
            repos.arg(kRepos).arg(910000).arg(8).arg(before, before, u"1"_qs));
    // Comes after the inserts and before main opens the windows, since several of the tables named
    // here have just been changed directly in the database.
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tcombi,topfundright,tcompanyinfo,tcurrencyinfo,"
                                   "tmarketinfo,tdictionary,toperator,topmenurights,tbondproperty"));
}

// Runs the query button's own handler, so a pass covers everything a click does. Counters and
// check are read after the loop and describe the last pass.
void Query20000Positions(benchmark::State& state)
{
    for (auto _ : state)
        g_window->KwBitBtn1Click();
    state.counters["positions"] = g_window->kwStock->RecordCount();
    state.counters["rows"] = g_window->KWTreeQry1->AllChildCount();
    // A pass that lost positions would look fast, so anything but 20,000 leaves marks the run as
    // an error.
    if (g_window->KWTreeQry1->StockDataCount() != kUnits * kPerUnit)
        state.SkipWithError("not every position is a leaf");
}
BENCHMARK(Query20000Positions)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// Uses a query object of its own with the window's condition, so no tree is built. The condition
// is made once, outside the timed loop.
void Statement20000Positions(benchmark::State& state)
{
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetQueryName(QStringLiteral("AssetAnalysisStock"));
    q.SetQueryCondition(g_window->BuildAnalysisCondition());
    for (auto _ : state) {
        // Closing first makes each pass open the statement anew.
        q.Close();
        q.Open();
    }
    state.counters["positions"] = q.RecordCount();
}
BENCHMARK(Statement20000Positions)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// Queries for itself before timing, so it also works when a filter leaves out the other
// benchmarks. Expanding the whole tree and standing in its middle gives the save and restore a
// large state to carry. From the second pass on, what is saved is what the previous pass restored.
void SaveAndRestoreTreeState(benchmark::State& state)
{
    g_window->KwBitBtn1Click();
    g_window->KWTreeQry1->FullExpand(true);
    g_window->KWTreeQry1->SetRecNo(g_window->KWTreeQry1->RecordCount() / 2);
    for (auto _ : state) {
        g_window->SaveTreeState();
        g_window->RestoreTreeState();
    }
    state.counters["rows"] = g_window->KWTreeQry1->RecordCount();
}
BENCHMARK(SaveAndRestoreTreeState)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void MergeRepoRegisters5000(benchmark::State& state)
{
    // Ticked before the loop so that the change itself is not timed; the box stays ticked on the
    // shared window.
    g_repos->chkHistory->setChecked(true);
    for (auto _ : state)
        g_repos->QueryRegister();
    state.counters["rows"] = g_repos->kwqryHGRegister->RecordCount();
    // 2 * 2,500 = 5,000 rows are expected, so a table left out of the merge shows up as an error
    // instead of a better time.
    if (g_repos->kwqryHGRegister->RecordCount() != 2 * kRepos)
        state.SkipWithError("not every register is listed");
}
BENCHMARK(MergeRepoRegisters5000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    // The operator must exist before the login below, which is for number 9.
    bo.exec(QStringLiteral("insert into toperator (l_operator_no, vc_operator_code, vc_operator_name, l_company_no, "
                           "c_operator_type, c_operator_status) values (9, 'tester', '测试员', 1, '1', '1')"));
    if (!bench_support::LogInAsOperator(bo, 9))
        return 1;
    SeedDesk(bo);
    int rc = 0;
    {
        // Both windows are opened once, outside all timing, and shared by the benchmarks.
        orders::TfrmAssetUnitQuery window;
        window.MenuNo = QStringLiteral("6513");
        // A message box during opening ends the program with its text on stderr and exit code 1,
        // rather than measuring a window that did not open cleanly.
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { window.show(); });
        if (!boxes.isEmpty()) {
            fprintf(stderr, "%s\n", boxes.join(u'\n').toUtf8().constData());
            return 1;
        }
        orders::TfrmHGRegisterQuery repos;
        const QStringList repoBoxes = testing_support::RefuseBoxesDuring([&] { repos.show(); });
        if (!repoBoxes.isEmpty()) {
            fprintf(stderr, "%s\n", repoBoxes.join(u'\n').toUtf8().constData());
            return 1;
        }
        g_window = &window;
        g_repos = &repos;
        // The result is kept so that the pointers can be cleared before the windows are destroyed
        // at the end of this block.
        rc = bench_support::RunJoined(argc, argv);
        g_window = nullptr;
        g_repos = nullptr;
    }
    return rc;
}
