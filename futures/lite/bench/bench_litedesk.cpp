// The compact futures desk over an in-process back office as lina, with 50 contracts in her own
// list and 2,000 stored entrusts of the day: the opener to the first paint of the five-panel
// desk (goal 300 ms); each page made on its first visit (goal 50 ms); a refresh of the fund-cash
// pane over 20 futures units (goal 40 ms, at most 1.5 times its 21 calls alone: the query and
// one balance call per unit).
//   ./bench_litedesk --benchmark_filter=OpenToFirstPaint
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "futures/lite/desk/frmformfundcashquery.h"
#include "futures/lite/desk/frmfuturesdealfivemain.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/realdeal/realdealstoremanager.h"
#include "orders/services/enable/enablepublic.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>

#include <memory>

namespace {

testing_support::BackOfficeFixture* gOffice = nullptr;

// Paints once the event loop has run.
void OpenToFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        // Declared inside the loop, so every pass opens a new desk.
        std::unique_ptr<futures::TfrmFuturesDealLiteDesk> desk;
        // The texts of boxes raised while opening are collected. One is enough to stop the
        // benchmark, since the time of an opening that was interrupted by a question would mean
        // little.
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            desk.reset(futures::OpenFuturesDealLite());
            desk->show();
            // Inside the callback, so that the paint is timed and a box raised from the event loop
            // is caught as well.
            bench_support::Settle();
        });
        if (!boxes.isEmpty()) {
            state.SkipWithError(("opening asked: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
            return;
        }
        // Closing the desk is kept out of the measured time. The contract count must be read
        // before the reset destroys the desk; each pass overwrites it, so the last one is
        // reported.
        state.PauseTiming();
        state.counters["own_contracts"] = desk->OwnQuotes()->Rows().RecordCount();
        desk.reset();
        // Lets events left by the closed desk run now instead of inside the next timed opening.
        bench_support::Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// 0 "F6成交查询", 1 "F7资金查询", 2 "F8持仓查询", 3 "F9预埋单监控", 4 "上期所".
void LazyPage(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A new desk for every pass, because a page is made on its first visit only; a kept desk
        // would measure plain page changes from the second pass on.
        auto desk = std::make_unique<futures::TfrmFuturesDealFiveMain>();
        desk->show();
        // Finishes the desk's own opening while the clock is stopped.
        bench_support::Settle();
        // The index is the benchmark argument, so this order must agree with the list above the
        // function and with DenseRange, whose two ends are both included. Another page needs a
        // change in all three.
        QWidget* pages[] = {desk->tsRealdeal, desk->tsCashQuery, desk->tsHolding, desk->tsPreEntrust, desk->tsSQ};
        QWidget* page = pages[state.range(0)];
        state.ResumeTiming();
        // The exchange page belongs to the quote tabs and is switched there directly; the other
        // four go through SelectDataPage.
        if (page == desk->tsSQ)
            desk->pgHQ->setCurrentWidget(page);
        else
            desk->SelectDataPage(page);
        // Timed on purpose: work and painting that the switch leaves to the event loop are part of
        // the visit.
        bench_support::Settle();
        state.PauseTiming();
        desk.reset();
        bench_support::Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(LazyPage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

void FundCashRefresh(benchmark::State& state)
{
    futures::TfrmFormFundCashQuery view(nullptr, nullptr);
    view.show();
    bench_support::Settle();
    // A first refresh outside the loop, so that one-time costs do not enter the averages.
    view.RefreshData();
    double refresh = 0, calls = 0;
    int units = 0;
    for (auto _ : state) {
        // A clock beside the benchmark's own, because the ratio to the bare calls needs both sums
        // in milliseconds.
        QElapsedTimer t;
        t.start();
        view.RefreshData();
        refresh += t.nsecsElapsed() / 1e6;
        // The comparison calls must not count towards the reported refresh time.
        state.PauseTiming();
        // The same 21 calls alone: the query and a balance call per unit.
        t.restart();
        TKwDataSet q;
        futures::OpenFundCashQuery(q);
        units = q.RecordCount();
        // With 20 units this makes 20 balance calls after the one query. Balances, margins and
        // errors are dropped; only the time matters.
        for (q.First(); !q.Eof(); q.Next()) {
            double balance = 0, margin = 0;
            QString error;
            orders::QueryFuturesEnableBalance(q.FieldByName(QStringLiteral("l_asset_id")).AsInteger(), balance, margin,
                                              error);
        }
        calls += t.nsecsElapsed() / 1e6;
        state.ResumeTiming();
    }
    state.counters["units"] = units;
    // The counter divides the sum by the number of passes: 600 ms over 20 passes shows as 30.
    state.counters["refresh_ms"] = benchmark::Counter(refresh, benchmark::Counter::kAvgIterations);
    state.counters["calls_ms"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
    // Taken from the sums, so slow passes weigh more than in a mean of single ratios; 600 ms
    // against 400 ms gives 1.5. The guard avoids dividing by zero.
    state.counters["refresh_to_calls"] = calls > 0 ? refresh / calls : 0;
}
BENCHMARK(FundCashRefresh)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

// 50 contracts on Shanghai in her own list, 2,000 entrusts of today, 20 futures units.
void SeedDesk(testing_support::BackOfficeFixture& bo, const testing_support::ScopedProgramDir& dir)
{
    // The section name ends in 3, the operator the bench logs in as.
    QByteArray list = "[TfrmSelectStock_selfstock_3]\n";
    for (int i = 0; i < 50; ++i) {
        // Codes run from BC2701 to BC2750 by plain counting, so BC2713 appears although there is
        // no such month.
        const QString code = QStringLiteral("BC%1").arg(2701 + i);
        // Every %1 is replaced by the same code, so the suffixed contract code and the report code
        // agree. A row that already exists is left as it is.
        bo.exec(QStringLiteral("insert or ignore into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, "
                               "c_market_no, c_stock_type, l_amount_per_hand, en_last_price, c_status) values "
                               "('%1SQ', '%1', '合约%1', '3', '0', 1, 5000, '1')")
                    .arg(code));
        // Entries count from 1, as in "1=BC2701SQ|0|0|0|0||0"; the code must equal vc_inter_code
        // above for the list to find its contract.
        list += QByteArray::number(i + 1) + '=' + code.toLatin1() + "SQ|0|0|0|0||0\n";
    }
    dir.writeFile(QStringLiteral("config/layout/selectstock.ini"), list);
    // Adds serials 800001 to 802000, all for operator 3 and unit 31 on the bench day, with nothing
    // dealt or cancelled.
    bo.exec(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
        "insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, l_batch_serial_no, "
        "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, "
        "vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, "
        "en_entrust_balance, l_deal_amount, en_deal_balance, l_cancel_amount, c_entrust_status, c_launch_flag, "
        "c_invest_type) select 800000 + i, cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 93000 + i % 5000, "
        "800000 + i, 0, 3, 3, 31, 311, 'IF2701ZJ', '7', 'IF2701', 'F880100003', '0018', 'V', '0', 3900, 1, 3900, 0, 0, 0, "
        "'9', 'F', 'a' from n"));
    // Adds nineteen units, 3101 to 3119; the twentieth is one the back office already has.
    bo.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 19) "
                           "insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) "
                           "select 3100 + i, 3, '安心债券-期货' || i, '1' from n"));
    // Selects from tasset, so it must follow the insert above. The open bounds 3100 and 3120 pick
    // exactly the added units.
    bo.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                           "en_begin_cash) select cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 3, l_asset_id, "
                           "'CNY', 1000000, 1000000 from tasset where l_asset_id > 3100 and l_asset_id < 3120"));
    // Also reads the new units from tasset; it gives operator 3 a rights row for each of them.
    bo.exec(QStringLiteral("insert or ignore into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                           "vc_rights) select 3, '2', 3, l_asset_id, 0, '124' from tasset where l_asset_id > 3100 "
                           "and l_asset_id < 3120"));
}

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    // A program folder of the bench's own for lina's list: the libraries and the skin of the build.
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    gOffice = &bo;
    // The rows and the list file must be there before the login and before the tables are loaded
    // into memory, or the desk would open without them.
    SeedDesk(bo, dir);
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    RefreshMemStore(bench_support::kFuturesDeskTables);
    // The result is held so that both stores can be freed while the back office and the
    // application still exist; those are destroyed when main returns.
    const int rc = bench_support::RunJoined(argc, argv);
    orders::FreeRealDealStoreInstance();
    orders::FreeEntrustStoreInstance();
    return rc;
}
