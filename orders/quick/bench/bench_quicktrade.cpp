// The quick-trade desk over an in-process back office as zhangwei: a click on a tile whose
// schema has 100 accounts (the checks with their 200 availability calls, one
// "svc_entrustcombi", the panes and the log); and 10,000 quote replies over 50 tiles handled
// on the user-interface thread.
//   ./bench_quicktrade --benchmark_filter=Click
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/kwedit.h"
#include "orders/quick/quickentrust.h"
#include "orders/quick/quickentrustexample.h"
#include "platform/quoteapi/hqwire.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

// Measures a tile's order click and its handling of quote replies, both on a desk built inside the
// benchmark itself. main sets this pointer after the fixture exists and before the benchmarks run;
// the click benchmark needs it to reach the database.
testing_support::BackOfficeFixture* g_bo = nullptr;

// Every run's clicks meet the same entrusts of the day: none of an earlier run's.
void ClickOn100AccountSchema(benchmark::State& state)
{
    // Declared before the desk, so it is destroyed after it, once the window is gone.
    bench_support::SameRowsEveryRun keep(g_bo->office().database());
    orders::TfrmQuickEntrust desk;
    desk.Params.EntrustConfirm = 0;
    orders::TfrmQuickEntrustExample* tile = desk.FindPanel(101);
    if (!tile) {
        state.SkipWithError("no seeded schema A01");
        return;
    }
    // The tile gets its prices by hand here, so the click doesn't depend on a quote arriving
    // first.
    tile->ShowQuote({7.85, 7.84, 7.86});
    tile->edtAmount->SetAsFloat(100);
    // Replaces the seeded accounts with the same account and unit a hundred times over, which
    // gives the click its 100 entries without seeding more units.
    tile->FData.pAccountList.assign(100, orders::TSchemaAccount{1, 11});
    int boxes = 0;
    for (auto _ : state)
        boxes += int(testing_support::RefuseBoxesDuring([tile] { tile->PlaceSchemaOrders(); }).size());
    // A box would mean the click took a path that waits for an answer, so a single one in any pass
    // marks the run as an error.
    if (boxes > 0)
        state.SkipWithError("a click asked something");
    state.counters["entrusted"] = tile->FData.EntrustTotal;
}
BENCHMARK(ClickOn100AccountSchema)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void Pushes10000Over50Tiles(benchmark::State& state)
{
    orders::TfrmQuickEntrust desk;
    orders::TEntrustSchemaData schema = *[&] {
        orders::TfrmQuickEntrustExample* a01 = desk.FindPanel(101);
        return a01 ? &a01->FData : nullptr;
    }();
    std::vector<orders::TfrmQuickEntrustExample*> tiles;
    // Fifty copies of the same schema that differ only in their id, 1000 to 1049.
    for (int i = 0; i < 50; ++i) {
        schema.l_rapid_id = 1000 + i;
        tiles.push_back(desk.AddPanel(schema));
    }
    // The replies are encoded before the loop, so the timing leaves out building them.
    std::vector<QByteArray> replies;
    for (int i = 0; i < 100; ++i) {
        hqwire::Quote q;
        q.code = "600000";
        q.last = 7850 + uint32_t(i);
        q.bidPrice[0] = q.last - 10;
        q.askPrice[0] = q.last + 10;
        const std::string r = hqwire::BuildRealTime(q);
        // The length is passed explicitly, so a zero byte inside the reply doesn't cut it short,
        // and the bytes are copied because r ends with this iteration.
        replies.emplace_back(r.data(), qsizetype(r.size()));
    }
    // Since 100 is a multiple of 50, each tile alternates between two replies: tile 3 gets replies
    // 3 and 53, with last prices 7853 and 7903. Its price therefore changes with every update, 200
    // updates per tile in a pass.
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i)
            tiles[std::size_t(i % 50)]->UpdateQuote(orders::kQuoteRealTime, replies[std::size_t(i % 100)]);
    state.counters["tiles"] = double(tiles.size());
}
BENCHMARK(Pushes10000Over50Tiles)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tcombi,topfundright,tmarketinfo,tcurrencyinfo,tcompanyinfo,"
                                   "toperator,topmenurights,tentrustdirection,tstocktype,tbondproperty,toperconfigure,"
                                   "tbrokerchannel,tchannelroute,tentruststockholder,ttradeseat,tpriceinterval,"
                                   "tbusinessdealconfig,tentrustpricetype,tpricetypeinfo"));
    return bench_support::RunJoined(argc, argv);
}
