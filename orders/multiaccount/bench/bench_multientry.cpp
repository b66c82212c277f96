// The multi-account order head over an in-process back office as zhangwei, with 500 more
// accounts of four units each that trade Shanghai: a buy direction accepted for 600000 over
// the 2,000 units (the rows loaded, their channels and holders, their cash asked on loopback
// in requests of ten, beside one call a row); an account strategy applied over the 2,000 rows;
// a security validated to its quote rows.
//   ./bench_multientry --benchmark_filter=Strategy
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/multiaccount/frmmultientgrid.h"
#include "orders/multiaccount/frmmultientrust.h"
#include "orders/services/entrust/entrustsupport.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include <QTimer>

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

namespace ma = orders::multiaccount;

// The order head for buying 600000, with only the security and direction filled in. Amount, prices
// and strategy stay at their defaults because no benchmark here divides or sends an order.
ma::TMultiEntrustInfo Buy600000()
{
    ma::TMultiEntrustInfo i;
    i.MarketNo = QStringLiteral("1");
    i.InterCode = QStringLiteral("600000SS");
    i.ReportCode = QStringLiteral("600000");
    i.StockType = QStringLiteral("0");
    i.AssetClass = QStringLiteral("1");
    i.CurrencyNo = QStringLiteral("CNY");
    i.EntrustDirection = QStringLiteral("1");
    i.IsBuy = true;
    i.BuyUnit = i.TradeUnit = 100;
    i.SaleUnit = 1;
    i.PriceStep = 0.01;
    return i;
}

// Times the three grid steps that follow an accepted direction, in the order they need: rows, then
// channels and holders, then cash. The grid is created once outside the loop, so its construction
// is not counted.
void DirectionOver2000Units(benchmark::State& state)
{
    QWidget host;
    ma::TfrmMultiEntGrid* grid = ma::CreateMultiEntGrid(&host, nullptr);
    const ma::TMultiEntrustInfo info = Buy600000();
    for (auto _ : state) {
        grid->LoadAccounts(info);
        grid->CheckAccountSettings(info);
        grid->RefreshEnableFigures(info);
    }
    // Added up after the timing. The sum can be set beside the cash counter of CashOneCallARow to
    // see that both ways reach the same figure; the seeded units account for 2,000 × 1,000,000 of
    // it.
    double cash = 0;
    for (TTreeRowData* r : grid->Rows())
        cash += grid->Value(r, "EN_ENABLE_BALANCE");
    state.counters["rows"] = double(grid->Rows().size());
    state.counters["cash"] = cash;
}
BENCHMARK(DirectionOver2000Units)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The reference: the same rows' cash asked one call a row.
void CashOneCallARow(benchmark::State& state)
{
    QWidget host;
    ma::TfrmMultiEntGrid* grid = ma::CreateMultiEntGrid(&host, nullptr);
    const ma::TMultiEntrustInfo info = Buy600000();
    grid->LoadAccounts(info);
    // Must run before the loop, which reads the holder of each row and passes over rows without
    // one. Loading and checking are left out of the time, so only the cash calls count.
    grid->CheckAccountSettings(info);
    double cash = 0;
    for (auto _ : state) {
        // Reset in each pass, so the counter shows the sum of one pass and not of all passes
        // together.
        cash = 0;
        for (TTreeRowData* r : grid->Rows()) {
            // A row without a holder costs no call and adds nothing to the sum.
            if (grid->Text(r, "VC_HOLDER_ID").isEmpty())
                continue;
            double t0 = 0, tn = 0;
            const int asset = int(grid->Value(r, "L_ASSET_ID"));
            // The call hands back two amounts through t0 and tn, and only t0 goes into the sum.
            orders::CheckEnableBalanceAndWarn(info.MarketNo, int(grid->Value(r, "L_FUND_ID")), asset, info.CurrencyNo, t0,
                                              tn, false);
            cash += t0;
        }
    }
    state.counters["cash"] = cash;
}
BENCHMARK(CashOneCallARow)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void AccountStrategyOver2000Rows(benchmark::State& state)
{
    QWidget host;
    ma::TfrmMultiEntGrid* grid = ma::CreateMultiEntGrid(&host, nullptr);
    const ma::TMultiEntrustInfo info = Buy600000();
    grid->LoadAccounts(info);
    // One entry per loaded row with the same weight, so applying the list ticks them all. An empty
    // list clears the ticks.
    std::vector<ma::TAccountWeight> weights;
    for (TTreeRowData* r : grid->Rows())
        weights.push_back({int(grid->Value(r, "L_FUND_ID")), int(grid->Value(r, "L_ASSET_ID")), 1});
    bool on = false;
    for (auto _ : state) {
        // Every other pass ticks them all, the others none: each pass changes every row.
        on = !on;
        grid->ApplyAccountStrategy(on ? weights : std::vector<ma::TAccountWeight>{});
    }
    // Counts the ticks left by the last pass: all rows after an odd number of passes, none after
    // an even number. A count of 0 is therefore a normal result.
    int ticked = 0;
    for (TTreeRowData* r : grid->Rows())
        ticked += grid->IsChecked(r);
    state.counters["rows"] = double(grid->Rows().size());
    state.counters["ticked"] = ticked;
}
BENCHMARK(AccountStrategyOver2000Rows)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

// Times the validation of one security in an order window that is built and shown once. The
// counter adds up over the passes, so it equals their number when each validation succeeds.
void SecurityValidatedToItsQuoteRows(benchmark::State& state)
{
    ma::TfrmMultiEntrust form(nullptr, nullptr, nullptr);
    form.show();
    int accepted = 0;
    for (auto _ : state) {
        form.bcStockCode->SetInterCode(QStringLiteral("600000SS"));
        // The code is the same in each pass, so the earlier validation is reset to have the work
        // done again.
        form.bcStockCode->ResetValidation();
        accepted += form.bcStockCodeValidate();
    }
    state.counters["accepted"] = accepted;
}
BENCHMARK(SecurityValidatedToItsQuoteRows)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    // 500 accounts of 4 units, each unit its combination, zhangwei's unit right, a Shanghai
    // holder and channel per account and cash per unit.
    bo.exec(QStringLiteral("insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, "
                           "vc_market_list, c_fund_status, l_broker_channel) with recursive n(i) as (select 0 union all "
                           "select i + 1 from n where i < 499) select 3000 + i, 'M' || i, '多账户' || i, 1, "
                           "CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), '12', '1', 1 from n"));
    // Units 300000 to 301999. SQLite divides integers without a remainder, so i = 7 gives unit
    // 300007 in fund 3001, and the last, i = 1999, falls in fund 3499.
    bo.exec(QStringLiteral("insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) with recursive n(i) as "
                           "(select 0 union all select i + 1 from n where i < 1999) select 300000 + i, 3000 + i / 4, "
                           "'单元' || i, '1' from n"));
    // The combination takes the id of its unit. This and the following statements select from the
    // rows just inserted, so the order matters, and the bound of 3000 leaves the fixture's
    // lower-numbered funds alone.
    bo.exec(QStringLiteral("insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
                           "select l_asset_id, l_fund_id, l_asset_id, 'C' || l_asset_id, '组合' || l_asset_id, '1' from "
                           "tasset where l_fund_id >= 3000"));
    // The right goes to operator 2, the one logged in below, with one row per unit and the
    // combination left at 0.
    bo.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                           "vc_rights) select 2, '2', l_fund_id, l_asset_id, 0, '12' from tasset where l_fund_id >= 3000"));
    // One holder per fund, named after it (M3000 for fund 3000), with unit 0 instead of one row
    // per unit. Market 1 is the market of the order head.
    bo.exec(QStringLiteral("insert into tstockholder (vc_stockholder_id, vc_stockholder_name, c_market_no, l_fund_id, "
                           "l_asset_id, vc_seat_id, c_status) select 'M' || l_fund_id, vc_fund_name, '1', l_fund_id, 0, "
                           "'23560', '1' from tfundinfo where l_fund_id >= 3000"));
    // Copies holder and seat from tstockholder, so the holders must be inserted first.
    bo.exec(QStringLiteral("insert into tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, vc_seat_id, "
                           "c_status) select l_fund_id, '1', vc_stockholder_id, vc_seat_id, '1' from tstockholder where "
                           "l_fund_id >= 3000"));
    // Gives each unit 1,000,000 in CNY, the currency the order head asks for, dated with the same
    // day as the funds.
    bo.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                           "en_begin_cash, en_tn_cash, en_stock_asset, en_bond_asset) select CAST(strftime('%Y%m%d', "
                           "" TARN_BENCH_DAY ") AS INTEGER), l_fund_id, l_asset_id, 'CNY', 1000000, 1000000, 0, 0, 0 from "
                           "tasset where l_fund_id >= 3000"));
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    // Names all seven tables filled above, so that the in-memory copies include the new rows
    // before a grid loads them.
    RefreshMemStore(QStringLiteral("tfundinfo,tasset,tcombi,tstockholder,tentruststockholder,tassetday,topfundright"));
    // The list of accounts without channel (zhangwei's fund 20) would wait for an answer.
    QTimer closer;
    // The timer also fires in the event loop of an open modal dialog, so the call that opened it
    // returns without a user. It runs for the whole benchmark, because each new grid loads the
    // accounts again.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget())
            m->close();
    });
    closer.start(20);
    return bench_support::RunJoined(argc, argv);
}
