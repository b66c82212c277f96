// The futures entrust views as lina over the module's entrust store of 100,000 of her entrusts
// (as bench_entruststore): a trunk page and a Lite leaf page of 200 filled, their hint texts
// read and painted (goal 30 ms); 10,000 pushed deals handed one by one to a 200-row leaf (goal
// p99 under 2 ms per callback); a compact deal leaf page of 200 over 100,000 stored deals (goal
// 20 ms).
//   ./bench_futuresviews --benchmark_filter=Page
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "futures/queries/futurequeryviews.h"
#include "futures/queries/futurequeryviewslite.h"
#include "orders/realdeal/realdealstoremanager.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/entruststore/entruststoreentity.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// With a 200-row leaf each listed entrust is pushed 50 times in a pass, since 10,000 / 200 = 50.
constexpr int kPushes = 10000;
// The store's day; FUTURESVIEWS_BENCH_ENTRUSTS gives a smaller one for a quick look.
const int kEntrusts = qEnvironmentVariableIntValue("FUTURESVIEWS_BENCH_ENTRUSTS") > 0
                          ? qEnvironmentVariableIntValue("FUTURESVIEWS_BENCH_ENTRUSTS")
                          : 100000;

// Two benchmarks share this root. It is built on the first call and kept for the rest of the run,
// so both must call it ahead of their timed loop: the first call also pays for the creation and
// the wait for the store.
futures::TfrmFutureEntrustViewRootLite* Root()
{
    static futures::TfrmFutureEntrustViewRootLite* root = [] {
        auto* r = futures::CreateFutEntrustViewLite(nullptr, QStringLiteral("JK"));
        r->resize(1200, 800);
        r->show();
        // qWaitFor runs the event loop while it polls, so the store's answer can arrive. After
        // 1,200,000 ms (20 minutes) it gives up with a warning, and the root is returned with an
        // empty trunk.
        if (!QTest::qWaitFor([r] { return r->EntrustTrunk()->cdsMain->RecordCount() > 0; }, 1200000))
            qWarning("the entrust store did not answer");
        return r;
    }();
    return root;
}

// Every shown cell's text, as the grid asks for them when it paints.
int ReadTexts(QTableView* grid)
{
    QAbstractItemModel* m = grid->model();
    int read = 0;
    // Counts the cells whose text is not empty. Each cell is read through data(), so the display
    // work of the model is part of the time. A grid without rows gives 0, which shows up in the
    // texts counter.
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            read += m->index(r, c).data().toString().isEmpty() ? 0 : 1;
    return read;
}

void TrunkAndLiteLeafPage(benchmark::State& state)
{
    futures::TfrmFutureEntrustViewRootLite* root = Root();
    orders::TfrmEntrustViewTrunk* trunk = root->EntrustTrunk();
    futures::TfrmFutureEntrustViewLeaf* leaf = root->FutureLeaf();
    // Set once outside the loop. The root is shared, so a benchmark that runs after this one finds
    // the trunk still at 200 rows a page.
    trunk->Pager()->SetPageSize(200);
    int texts = 0;
    for (auto _ : state) {
        trunk->FillPage();
        leaf->Refill();
        texts = ReadTexts(trunk->grdMain) + ReadTexts(leaf->grdMain);
        // repaint() paints at once, inside the timed iteration. update() would only queue the
        // paint for an event loop that does not run here.
        trunk->grdMain->viewport()->repaint();
        leaf->grdMain->viewport()->repaint();
    }
    state.counters["store"] = orders::EntrustStore()->Count();
    state.counters["trunk"] = trunk->cdsMain->RecordCount();
    state.counters["leaf"] = leaf->cdsMain->RecordCount();
    state.counters["texts"] = texts;
}
BENCHMARK(TrunkAndLiteLeafPage)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

// Deals on the listed entrusts, each one's dealt amount above the row's, one callback a deal.
void TenThousandPushedDeals(benchmark::State& state)
{
    futures::TfrmFutureEntrustViewRootLite* root = Root();
    futures::TfrmFutureEntrustViewLeaf* leaf = root->FutureLeaf();
    orders::TEntrustStoreManager* store = orders::EntrustStore();
    std::vector<orders::TEntrustStoreEntity*> listed;
    TKwDataSet& rows = *leaf->cdsMain;
    // The column index and the store entities are looked up once before the timing, so no search
    // by name or by serial number falls into the measured callbacks. Rows whose entrust the store
    // does not hold are left out.
    const int serial = rows.FieldByName(QStringLiteral("l_entrust_serial_no")).Index();
    for (int r = 0; r < rows.RecordCount(); ++r)
        if (orders::TEntrustStoreEntity* e = store->Find(rows.ValueAt(r, serial).toDouble()))
            listed.push_back(e);
    // The loop takes the push number modulo the size of this list and the counters read the last
    // sample, so an empty list has to end the benchmark here.
    if (listed.empty()) {
        state.SkipWithError("no listed entrust");
        return;
    }
    std::vector<double> ms;
    ms.reserve(kPushes);
    // Counts on across pushes, so each push carries a dealt amount other than the one before. With
    // 200 listed entrusts the first one gets 1, then 201, then 401.
    int pass = 0;
    for (auto _ : state) {
        for (int done = 0; done < kPushes; ++done) {
            orders::TProcessedLists lists;
            orders::TEntrustStoreEntity* e = listed[size_t(done) % listed.size()];
            e->l_busin_amount = ++pass % 100000;
            lists.Deals.push_back(e);
            // Started after the list of the push is built, so a sample holds the PushedChanged
            // call and nothing else.
            QElapsedTimer t;
            t.start();
            leaf->PushedChanged(lists);
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    // The percentile is read by position and needs the samples in order: of 10,000, index 9,900 is
    // taken, which leaves 99 at or above it.
    std::sort(ms.begin(), ms.end());
    state.counters["p99_ms"] = ms[size_t(ms.size() * 0.99)];
    state.counters["max_ms"] = ms.back();
    state.counters["rows"] = rows.RecordCount();
}
BENCHMARK(TenThousandPushedDeals)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(1));

// The compact desks' deal leaf: a page of 200 filled from the store, read and painted.
void DealLeafPage(benchmark::State& state)
{
    // Built on the first call, before the timed loop, with the same wait as the entrust root: a
    // timeout warns and leaves the page empty.
    static futures::TfrmFutureRealDealViewRootLite* root = [] {
        auto* r = futures::CreateFutureRealDealViewLite(nullptr, QStringLiteral("JK"));
        r->resize(1200, 800);
        r->show();
        if (!QTest::qWaitFor([r] { return r->Rows().RecordCount() > 0; }, 1200000))
            qWarning("the real-deal store did not answer");
        return r;
    }();
    orders::TfrmRealDealViewLeaf* leaf = root->RealDealLeaf();
    int texts = 0;
    for (auto _ : state) {
        leaf->PagerChange(1);
        texts = ReadTexts(leaf->grdMain);
        leaf->grdMain->viewport()->repaint();
    }
    state.counters["store"] = orders::RealDealStore() ? orders::RealDealStore()->Count() : 0;
    state.counters["leaf"] = leaf->cdsMain->RecordCount();
    state.counters["texts"] = texts;
}
BENCHMARK(DealLeafPage)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

}  // namespace

// The rows are written before RunJoined starts, and the views are created inside the benchmarks,
// so the stores first load with the data in place. A failed login ends the program with 1 before
// anything is inserted.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsBoundOperator(bo, 3))
        return 1;
    Database& db = bo.office().database();
    // The recursion starts at 0 and stops at kEntrusts - 1, which makes exactly kEntrusts rows:
    // for 100,000 the serial numbers run from 100000 to 199999. A batch number covers 100 rows,
    // and the launch flag alternates between J and K, the two letters handed to the views.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_batch_serial_no, "
                           "l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
                           "vc_report_code, c_entrust_direction, c_price_type, en_entrust_price, l_entrust_amount, "
                           "c_entrust_status, c_launch_flag, c_invest_type) select 100000 + i, "
                           "cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 93000 + i % 5000, 1000 + i / 100, "
                           "3, 3, 31, 311, 'IF2701ZJ', '7', 'IF2701', 'V', '0', 3900, 100000, '4', "
                           "case i % 2 when 0 then 'J' else 'K' end, 'a' from n")
                .arg(kEntrusts - 1));
    // one deal of each entrust
    db.exec(QStringLiteral("insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                           "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, "
                           "c_launch_flag, l_operator_no, l_entrust_amount, en_fee_jy, en_fee_total) select "
                           "l_entrust_serial_no, 3, 311, vc_inter_code, c_entrust_direction, 1, 3900, l_date, 93001, "
                           "l_entrust_serial_no, 31, c_launch_flag, 3, 2, 27.3, 27.3 from tentrusts where "
                           "l_entrust_serial_no >= 100000"));
    RefreshMemStore(bench_support::kFuturesQueryTables);
    // The code is held back so that both stores are freed after the benchmarks but while the
    // application and the back office still exist. Those two are destroyed when main returns.
    const int code = bench_support::RunJoined(argc, argv);
    orders::FreeEntrustStoreInstance();
    orders::FreeRealDealStoreInstance();
    return code;
}
