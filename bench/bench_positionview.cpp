// The position view over 100,000 shown positions of the position store: all rows filled into
// the view unpaged and one 50-row page, each beside the same rows' values put in a plain
// QVariant table (x_model); 1,000 pushed quote changes applied to it, unsorted and sorted
// (x_unsorted).
#include "bench/benchsupport.h"
#include "orders/services/store/unitstockdatastore.h"
#include "orders/services/views/formunitstockviewleaf.h"
#include "orders/services/views/formunitstockviewroot.h"

#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/upagerbuilder.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace orders;

// Must stay a multiple of 1000 and of 50: the quote benchmarks step through it in 1,000 equal
// strides, and the page benchmarks count on 100000 / 50 = 2000 full pages.
constexpr int kPositions = 100000;

// Store and view under test, built together and shared by all the benchmarks. The constructor
// fills the store, registers it for the views and only then builds the view; the destructor goes
// the other way.
struct Desk {
    Desk()
    {
        TUnitStockStoreManager::Options o;
        // With neither thread started, the loop below is the only source of records here, and the
        // measured fills have no background work of the store beside them.
        o.StartDealWorker = false;
        o.StartLoadThread = false;
        store = std::make_unique<TUnitStockStoreManager>(o);
        // Unit ids run from 1 to kPositions without a gap. The benchmarks count on that when they
        // compute ids and pass them to Find.
        for (int i = 1; i <= kPositions; ++i) {
            auto e = std::make_unique<TUnitStockStoreEntity>();
            e->l_unit_id = i;
            e->l_asset_id = 11;
            e->l_fund_id = 1;
            // The remainder gives 1,000 different codes with 100 positions each: units 1 and 1001
            // both hold 600001SS.
            e->vc_inter_code = QStringLiteral("%1SS").arg(600000 + i % 1000);
            e->vc_report_code = QString::number(600000 + i % 1000);
            e->vc_stock_name = QStringLiteral("证券%1").arg(i % 1000);
            e->c_market_no = QStringLiteral("1");
            e->vc_market_name = QStringLiteral("上海");
            e->vc_currency_name = QStringLiteral("人民币");
            e->l_current_amount = 1000 + i % 500;
            e->l_usable_amount = e->l_current_amount;
            // Prices run from 10.0 to 19.9 in steps of 0.1. Unit 1050 holds 1050 shares at 15.0,
            // which makes its value 15750 against 9975 invested.
            e->en_last_price = 10 + (i % 100) / 10.0;
            e->en_yesterday_close_price = 10;
            e->en_untransfered_invest = e->l_current_amount * 9.5;
            e->en_value = e->l_current_amount * e->en_last_price;
            // Recalculate works on the fields set above, so it comes last, and before the move,
            // after which e is empty.
            TUnitStockStoreEntity::Recalculate(*e);
            store->AddRecord(std::move(e));
        }
        SetUnitStockViewStore(store.get());
        root = std::make_unique<TfrmUnitStockViewRoot>();
        leaf = root->UnitStockLeaf();
        root->resize(1200, 700);
    }
    // The view goes first, then the registration, and the store last as a member, so that neither
    // the view nor the registered pointer outlasts the store.
    ~Desk()
    {
        root.reset();
        SetUnitStockViewStore(nullptr);
    }
    std::unique_ptr<TUnitStockStoreManager> store;
    std::unique_ptr<TfrmUnitStockViewRoot> root;
    // Belongs to root; it dangles once root is reset.
    TfrmUnitStockViewLeaf* leaf = nullptr;
};

std::unique_ptr<Desk> desk;  // made by the first benchmark, gone before the application

// Builds the desk on first use rather than as a static, since its widgets need the QApplication
// that main creates. Benchmarks call it ahead of their loops, so the 100,000 records are not part
// of a measured time.
Desk& TheDesk()
{
    if (!desk)
        desk = std::make_unique<Desk>();
    return *desk;
}

// Average wall time of one iteration. Call it after the loop, when iterations() holds the final
// count; zero iterations give 0 instead of a division by zero.
double MsPer(const benchmark::State& state, std::chrono::steady_clock::time_point started)
{
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return state.iterations() ? ms / double(state.iterations()) : 0;
}

// The reference of the fills: the same rows' values as QVariants in a plain table.
double modelMs = 0, modelPageMs = 0;

// Times the conversion of `rows` records starting at unit id `from`. The lookups are done before
// the clock starts, so the result holds only the building of the value lists. The last id, from +
// rows - 1, must not exceed kPositions.
double FillModel(int rows, int from)
{
    Desk& d = TheDesk();
    std::vector<TUnitStockStoreEntity*> records;
    for (int i = 0; i < rows; ++i)
        records.push_back(d.store->Find(from + i));
    const auto started = std::chrono::steady_clock::now();
    std::vector<QVariantList> table;
    table.reserve(records.size());
    for (const TUnitStockStoreEntity* e : records) {
        QVariantList row;
        row.reserve(48);
        UnitStockViewValues(*e, row);
        table.push_back(std::move(row));
    }
    benchmark::DoNotOptimize(table.data());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void BM_FillQVariantModel(benchmark::State& state)
{
    const int rows = int(state.range(0));
    std::vector<double> ms;
    for (auto _ : state) {
        // Page runs start at unit 1, then 51, 101 and so on to 99951, and wrap after 2,000 runs,
        // so they walk through the same pages as BM_FillOnePage. The full run starts at 1.
        const double t = FillModel(rows, 1 + (rows == 50 ? int(ms.size() % 2000) * 50 : 0));
        ms.push_back(t);
        // The registration uses manual time, which is expected in seconds. The lookups in
        // FillModel stay out of it that way.
        state.SetIterationTime(t / 1000);
    }
    // Keeps the median, which one slow run cannot pull away: with three runs it is the middle one,
    // ms[1].
    std::sort(ms.begin(), ms.end());
    (rows == 50 ? modelPageMs : modelMs) = ms[ms.size() / 2];
}
// Registered ahead of the fills because benchmarks run in order of registration and the fills
// divide by these results. If a filter leaves them out, the reference stays 0 and x_model is not
// reported.
BENCHMARK(BM_FillQVariantModel)->Arg(kPositions)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillQVariantModel)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FillAllShown(benchmark::State& state)
{
    Desk& d = TheDesk();
    d.leaf->ShowDataSet(d.leaf->cdsMain);
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The argument 2 fills the view with all positions, while BM_FillOnePage passes 1 to get
        // the pager's current page.
        d.leaf->FillFromStore(2);
        benchmark::DoNotOptimize(d.leaf->cdsMain->RecordCount());
    }
    state.counters["rows"] = d.leaf->cdsMain->RecordCount();
    state.counters["model_ms"] = modelMs;
    if (modelMs > 0)
        state.counters["x_model"] = MsPer(state, started) / modelMs;
}
BENCHMARK(BM_FillAllShown)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

double unsortedMs = 0;  // the unsorted batch of this pass, the sorted one's reference

void BM_ApplyThousandQuotes(benchmark::State& state)
{
    Desk& d = TheDesk();
    // Refills only when the view does not already show every position, as when a filter runs this
    // benchmark alone.
    if (d.leaf->cdsMain->RecordCount() != kPositions)
        d.leaf->FillFromStore(2);
    // 1,000 positions spread over the whole grid
    std::vector<TUnitStockStoreEntity*> changed;
    // A stride of 100 picks the units 1, 101, 201 and so on to 99901.
    for (int i = 0; i < 1000; ++i)
        changed.push_back(d.store->Find(1 + i * (kPositions / 1000)));
    // Called once ahead of the clock so that building the index does not fall into the first
    // measured batch.
    d.leaf->ApplyQuoteChanges(changed);  // the unit index is built once after a fill
    double price = 11;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The price moves on every pass, so each batch carries values that differ from those
        // already shown.
        price += 0.01;
        for (TUnitStockStoreEntity* e : changed) {
            e->en_last_price = price;
            e->en_value = e->l_current_amount * price;
        }
        d.leaf->ApplyQuoteChanges(changed);
    }
    state.counters["quotes"] = double(changed.size());
    unsortedMs = MsPer(state, started);
}
BENCHMARK(BM_ApplyThousandQuotes)->Unit(benchmark::kMillisecond);

// The same changes with the grid sorted by market value (a title click), every change moving
// its row: the goal is within 3x of the unsorted figure above.
void BM_ApplyThousandQuotesSorted(benchmark::State& state)
{
    Desk& d = TheDesk();
    if (d.leaf->cdsMain->RecordCount() != kPositions)
        d.leaf->FillFromStore(2);
    // Set after the possible refill and before the clock, so the initial sort of 100,000 rows is
    // not counted. It is cleared after the loop, which leaves the view unsorted for the benchmark
    // that follows.
    d.leaf->cdsMain->SetIndexFieldNames(QStringLiteral("en_value"));
    std::vector<TUnitStockStoreEntity*> changed;
    for (int i = 0; i < 1000; ++i)
        changed.push_back(d.store->Find(1 + i * (kPositions / 1000)));
    double price = 11;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        price += state.iterations() % 2 ? 0.5 : -0.5;
        for (TUnitStockStoreEntity* e : changed) {
            e->en_last_price = price;
            e->en_value = e->l_current_amount * price;
        }
        d.leaf->ApplyQuoteChanges(changed);
    }
    d.leaf->cdsMain->SetIndexFieldNames(QString());
    state.counters["quotes"] = double(changed.size());
    state.counters["unsorted_ms"] = unsortedMs;
    // Printed only if the unsorted benchmark ran earlier in the same process; otherwise there is
    // no figure to divide by.
    if (unsortedMs > 0)
        state.counters["x_unsorted"] = MsPer(state, started) / unsortedMs;
}
BENCHMARK(BM_ApplyThousandQuotesSorted)->Unit(benchmark::kMillisecond);

void BM_FillOnePage(benchmark::State& state)
{
    Desk& d = TheDesk();
    // A reference into the pager itself, so the page size and the page number set here are what
    // FillFromStore(1) works with.
    TPagerInfo& info = d.leaf->Pager()->Info();
    info.PageSize = 50;
    int page = 1;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        info.CurrentPage = page;
        d.leaf->FillFromStore(1);
        // Steps from 1 to 2000 and back to 1, because 2000 % 2000 + 1 is 1. Consecutive iterations
        // thus fill different pages.
        page = page % 2000 + 1;
    }
    state.counters["rows"] = d.leaf->cdsMain->RecordCount();
    state.counters["model_ms"] = modelPageMs;
    if (modelPageMs > 0)
        state.counters["x_model"] = MsPer(state, started) / modelPageMs;
}
BENCHMARK(BM_FillOnePage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    const int rc = bench_support::RunBenchmarks(argc, argv);
    // The desk holds widgets, so it has to go before app is destroyed at the end of main.
    desk.reset();
    return rc;
}
