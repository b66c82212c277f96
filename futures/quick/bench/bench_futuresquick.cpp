// "快速交易" of the futures desk as lina over an in-process back office and quote feed on
// loopback: the window over 50 schemes of 20 units each (the scheme, account and position
// queries and the tiles; `Open50Schemes`, goal 500 ms); a click on a 20-account scheme (the
// checks, one send, the store; `ClickOn20Accounts`, goal 600 ms); and 10,000 entrust store
// callbacks over 50 tiles on the user-interface thread (`StoreCallbacks10000`, goal 300 ms).
//   ./bench_futuresquick --benchmark_filter=Open
#include "backoffice/core/journal.h"
#include "backoffice/feed/quotefeed.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/kwedit.h"
#include "futures/quick/frmfuturequickentrust.h"
#include "futures/quick/frmfuturequickentrustexample.h"
#include "orders/entruststore/entruststoreentity.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/realdeal/realdealstoremanager.h"
#include "quotes/hqinterface.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>

#include <memory>
#include <vector>

namespace {

// Scheme ids run from 20000 to 20049 and unit ids from 39000 to 39019. main seeds these ranges and
// the benches look tiles up in them, so a changed constant moves both together.
constexpr int kSchemes = 50;
constexpr int kUnits = 20;
constexpr int kFirstScheme = 20000;

// Points at the fixture that lives on main's stack. main sets it before the benchmarks run,
// because a benchmark function receives nothing but its State.
testing_support::BackOfficeFixture* g_bo = nullptr;

// Showing the window is also what registers it with the entrust store (see showEvent), so each
// bench starts with a window that is already wired up. Boxes raised while it opens are refused,
// since a modal box would hold the run up with nobody there to close it.
std::unique_ptr<futures::TfrmFutureQuickEntrust> OpenWindow()
{
    auto w = std::make_unique<futures::TfrmFutureQuickEntrust>();
    w->resize(1100, 700);
    testing_support::RefuseBoxesDuring([&] { w->show(); });
    bench_support::Settle();
    return w;
}

void Open50Schemes(benchmark::State& state)
{
    // Kept outside the loop because the window it is read from is destroyed in every pass, before
    // the counters are filled.
    size_t tiles = 0;
    for (auto _ : state) {
        std::unique_ptr<futures::TfrmFutureQuickEntrust> w = OpenWindow();
        // Counting the tiles and destroying the window stay out of the measured time; only the
        // opening counts.
        state.PauseTiming();
        tiles = w->Tiles.size();
        w.reset();
        bench_support::Settle();
        state.ResumeTiming();
    }
    state.counters["tiles"] = double(tiles);
    // A window that shows fewer than 50 tiles would give a flattering time, so the run is reported
    // as an error instead.
    if (tiles < kSchemes)
        state.SkipWithError("the bench's schemes are not all shown");
}
BENCHMARK(Open50Schemes)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void ClickOn20Accounts(benchmark::State& state)
{
    std::unique_ptr<futures::TfrmFutureQuickEntrust> w = OpenWindow();
    w->Params.EntrustConfirm = 0;
    futures::TfrmFutureQuickEntrustExample* tile = w->FindFutureTile(kFirstScheme);
    if (!tile) {
        state.SkipWithError("no bench scheme");
        return;
    }
    // A fixed quote is put on the tile by hand, so the order price does not hang on when the
    // feed's first quote arrives.
    tile->ShowQuote({3480, 3479.8, 3480.2});
    // Twenty accounts that may all trade: her futures unit twenty times over.
    tile->FData.pAccountList.assign(kUnits, orders::TSchemaAccount{3, 31});
    // Drops the calls made while the window opened, so that service_ms averages only what the
    // clicks cause.
    g_bo->office().journal().clear();
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts without the previous pass's entrusts; otherwise the table would grow by
        // up to 20 rows a click and later passes would measure a different load.
        g_bo->exec(QStringLiteral("delete from tentrusts where l_operator_no = 3 and vc_inter_code = 'IF2701ZJ'"));
        state.ResumeTiming();
        // A box means an order was questioned or refused. Its text becomes the error message, as
        // the time of such a pass says nothing about a full send.
        const QStringList boxes = testing_support::RefuseBoxesDuring([tile] { tile->PlaceSchemaOrders(); });
        if (!boxes.isEmpty()) {
            state.SkipWithError(boxes.join(QLatin1Char('|')).toStdString().c_str());
            return;
        }
        // Still inside the timed part, so work that the click leaves for the event loop is
        // measured too.
        bench_support::Settle();
    }
    state.counters["entrusted"] = tile->FData.EntrustTotal;
    state.counters["service_ms"] = bench_support::MeanServiceMs(g_bo->office(), "svc_future_entr");
}
BENCHMARK(ClickOn20Accounts)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void StoreCallbacks10000(benchmark::State& state)
{
    std::unique_ptr<futures::TfrmFutureQuickEntrust> w = OpenWindow();
    // Owns the records for the whole run; the lists passed to the window hold bare pointers to
    // them.
    std::vector<std::unique_ptr<orders::TEntrustStoreEntity>> records;
    for (int i = 0; i < 100; ++i) {
        auto r = std::make_unique<orders::TEntrustStoreEntity>();
        r->l_entrust_serial_no = 900000 + i;
        // Even records get status "6" and odd ones "4". Only the "6" records also go into Deals,
        // so 5,000 of the 10,000 callbacks carry a deal.
        r->c_entrust_status = i % 2 ? QStringLiteral("4") : QStringLiteral("6");
        // ReceiveProcessed skips every record whose launch flag is not "G"; with another value the
        // loop would measure next to nothing.
        r->c_launch_flag = QStringLiteral("G");
        // Two records share each tile: 23 and 73 both give 20023. As 50 is even, such a pair has
        // the same status, so the deals land on the tiles with even ids.
        r->AutoTradeNo = kFirstScheme + i % kSchemes;
        r->vc_report_code = QStringLiteral("IF2701");
        r->l_entrust_amount = 2;
        r->l_busin_amount = 1;
        r->LastDealAmount = 1;
        records.push_back(std::move(r));
    }
    // One pass is all 10,000 callbacks, so the reported time is for the whole batch and not for a
    // single call.
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i) {
            orders::TEntrustStoreEntity* r = records[size_t(i % 100)].get();
            orders::TProcessedLists lists;
            lists.Status = {r};
            if (r->c_entrust_status == u"6")
                lists.Deals = {r};
            // Called directly on the window, without the store in between, so only the window's
            // own handling is timed.
            w->ReceiveProcessed(lists);
        }
    state.counters["log_lines"] = w->lstLog->count();
}
BENCHMARK(StoreCallbacks10000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // Twenty futures units of her account and fifty buy schemes over all of them.
    QString sql;
    for (int u = 0; u < kUnits; ++u)
        sql += QStringLiteral(
                   "INSERT INTO tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) VALUES (%1, 3, '期货单元%1', '1');\n"
                   "INSERT INTO tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
                   "VALUES (%1, 3, %1, 'ZH%1', '期货组合%1', '1');\n"
                   "INSERT INTO topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
                   "VALUES (3, '2', 3, %1, 0, '1'), (3, '3', 3, %1, %1, '12');\n")
                   .arg(39000 + u);
    // Produces schemes B00 to B49, the number padded to two digits: s = 7 gives id 20007 and
    // 'B07'.
    for (int s = 0; s < kSchemes; ++s) {
        sql += QStringLiteral(
                   "INSERT INTO trapidtradeconf (l_rapid_id, l_operator_no, vc_rapid_no, vc_inter_code, "
                   "c_entrust_direction, c_price_type, c_price_mode, c_price_level, en_price, en_amount, en_price_inc, "
                   "en_amount_inc, en_remind_price, en_target_amount, c_visible, l_hot_key, c_rapid_type) VALUES "
                   "(%1, 3, 'B%2', 'IF2701ZJ', 'V', '0', '2', '2', -0.2, 1, 0.2, 1, 3950.0, 0, '1', 0, '2');\n")
                   .arg(kFirstScheme + s)
                   .arg(s, 2, 10, QLatin1Char('0'));
        // Every scheme takes all 20 units, which makes 1,000 account rows in all.
        for (int u = 0; u < kUnits; ++u)
            sql += QStringLiteral("INSERT INTO trapidtradeaccount (l_rapid_id, l_fund_id, l_asset_id) VALUES (%1, 3, %2);\n")
                       .arg(kFirstScheme + s)
                       .arg(39000 + u);
    }
    // The rows have to be in before the login and the table loads below, which would otherwise
    // work without them.
    bo.exec(sql);
    QuoteFeed feed(bench_support::IF2701Feed());
    feed.start();
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    QDir().mkpath(dir.file(QStringLiteral("UserData/3/layout")));
    RefreshMemStore(bench_support::kFuturesTicketTables);
    // A negative result means no quote connection. The feed is started earlier because its port is
    // needed here.
    if (HqConnect(2, QStringLiteral("127.0.0.1"), feed.port(), QString(), QString(), nullptr, true, 1) < 0)
        return 1;
    const int rc = bench_support::RunJoined(argc, argv);
    // The stores are freed while the application, the back office and the quote connection still
    // exist; the exit code is kept aside until all are closed.
    orders::FreeRealDealStoreInstance();
    orders::FreeEntrustStoreInstance();
    HqDisconnect(2);
    feed.stop();
    return rc;
}
