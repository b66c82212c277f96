// The multi-account ticket's grid at desk scale, against an in-process back office on
// loopback: 2,000 units over 500 accounts that may trade 600000, as zhangwei in account mode 2.
// The rows loaded with their channels, "计算" over all of them, and one account of 200 units
// set by hand.
//   ./bench_multiallocation --benchmark_filter=Allocate
#include "bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/containers.h"
#include "orders/desk/multisingleentgrid.h"
#include "orders/desk/tests/multibuy.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

using orders::TfrmMultiSingleEntGrid;

namespace {

// Four is an average. The first account takes 200 of the 2,000 units; the other 1,800 are spread
// over 499 accounts by integer division, so unit 200 goes to account 1001 and unit 1999 to account
// 1499, with three or four units each.
constexpr int kAccounts = 500, kUnitsPerAccount = 4, kBigAccountUnits = 200;

std::unique_ptr<TPanel> g_panel;
// Not owned here: the grid is created on g_panel, and main resets the panel at the end.
TfrmMultiSingleEntGrid* g_grid = nullptr;
orders::TMultiEntrustInfo g_info;

// Reloads the rows in place, in the same order as main: the channels are filled into rows that
// have to exist already. The benchmarks after it work on the rows it leaves.
void LoadRows(benchmark::State& state)
{
    for (auto _ : state) {
        g_grid->LoadAccountRows(g_info);
        g_grid->FillChannelsAndHolders(g_info);
    }
    state.counters["rows"] = double(g_grid->DataRows().size());
}
BENCHMARK(LoadRows)->Unit(benchmark::kMillisecond);

// Runs on the rows already loaded, so every pass allocates over the result of the one before.
void Allocate(benchmark::State& state)
{
    for (auto _ : state)
        g_grid->AllocateAmount(g_info);
    state.counters["allocated"] = g_grid->SumCheckedAmount();
}
BENCHMARK(Allocate)->Unit(benchmark::kMillisecond);

void DistributeAccount(benchmark::State& state)
{
    // Looked up here and not kept from main, because LoadRows may have rebuilt the rows since.
    // Only the first account has exactly 200 units.
    TTreeRowData* big = nullptr;
    for (TTreeRowData* r : g_grid->AllRows())
        if (g_grid->IsAccountRow(r) && r->Node->Children().size() == size_t(kBigAccountUnits))
            big = r;
    if (!big) {
        state.SkipWithError("no account of 200 units");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // Types 100100, 100200 and so on up to 104900, then 100000, so that the amount differs
        // from the one typed just before.
        n = (n + 1) % 50;
        benchmark::DoNotOptimize(g_grid->TypeAmount(big, QString::number(100000 + 100 * n)));
    }
}
BENCHMARK(DistributeAccount)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::JoinAsOperator(QStringLiteral("2")))
        return 1;
    // Uses the session id that the join has put in the host state, so it has to follow
    // JoinAsOperator.
    bo.logIn(2, testing_support::host::State().sessionId);
    Database& db = bo.office().database();
    // An SQL expression, not a value: it is spliced into the statements below and the database
    // works out the local day as a yyyymmdd number.
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER)");
    db.exec(QStringLiteral("update tcompanyinfo set c_account_mode = '2'"));
    // The recursion counts from 0 up to and including %1, which is why the arguments are one less
    // than the wanted number: 499 gives accounts 1000 to 1499.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, "
                           "vc_market_list, c_fund_status, l_broker_channel) select 1000 + i, 'B' || i, '账户' || i, 1, "
                           "%2, '12', '1', 1 from n")
                .arg(kAccounts - 1)
                .arg(today));
    // The first account holds 200 units, the others share the rest.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) select 100000 + i, "
                           "case when i < %2 then 1000 else 1001 + (i - %2) * %3 / %4 end, '单元' || i, '1' from n")
                .arg(kAccounts * kUnitsPerAccount - 1)
                .arg(kBigAccountUnits)
                .arg(kAccounts - 1)
                .arg(kAccounts * kUnitsPerAccount - kBigAccountUnits));
    // One combination for each unit, under the same id as the unit.
    db.exec(QStringLiteral("insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
                           "select l_asset_id, l_fund_id, l_asset_id, 'C' || l_asset_id, '组合' || l_asset_id, '1' "
                           "from tasset where l_asset_id >= 100000"));
    db.exec(
        QStringLiteral("insert into tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, c_status) "
                       "select l_fund_id, '1', 'B9' || l_fund_id, '23560', '1' from tfundinfo where l_fund_id >= 1000"));
    // Cash varies with the unit id, from 1,000,000 to 1,960,000. The remainder is taken first:
    // 100000 % 97 is 90, so the first unit has 1,900,000.
    db.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                           "en_begin_cash) select %1, l_fund_id, l_asset_id, 'CNY', 1000000 + l_asset_id % 97 * 10000, "
                           "1000000 from tasset where l_asset_id >= 100000")
                .arg(today));
    // The operator's existing rights go first, so that the seeded units are the only ones granted
    // and the row count checked below can be exact.
    db.exec(QStringLiteral("delete from topfundright where l_operator_no = 2"));
    db.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
                           "select 2, '2', l_fund_id, l_asset_id, 0, '12' from tasset where l_asset_id >= 100000"));
    // Comes after all the inserts, so that the refreshed tables include the seeded rows.
    RefreshMemStore(QStringLiteral("tasset,tcombi,tfundinfo,tcompanyinfo,tstockinfo,tstocktype,tentruststockholder,"
                                   "tbrokerchannel,tchannelroute,topfundright,taccountgroup"));
    g_panel = std::make_unique<TPanel>();
    g_panel->resize(1200, 600);
    g_grid = orders::CreateMultiSingleEntGrid(g_panel.get(), nullptr);
    g_panel->show();
    g_info = deskfixture::Buy600000();
    g_info.Amount = 1000000;
    g_info.CalcType = QStringLiteral("1");
    g_grid->LoadAccountRows(g_info);
    g_grid->FillChannelsAndHolders(g_info);
    g_grid->StoreInfoAndQueryAvailability(g_info);
    g_grid->RefreshBuyCapacity(g_info);
    // Anything but 2,000 rows ends the program with code 1 before a benchmark runs.
    if (g_grid->DataRows().size() != size_t(kAccounts * kUnitsPerAccount))
        return 1;
    const int rc = bench_support::RunJoined(argc, argv);
    // The panel is a global and would otherwise outlive app, which is local to main; widgets have
    // to be destroyed while the QApplication still exists.
    g_panel.reset();
    return rc;
}
