// The position view over 100,000 shown positions of the position store: all rows filled into
// the view unpaged and one 50-row page, each beside the same rows' values put in a plain
// QVariant table (x_model); batches of 100 and 1,000 pushed quote changes applied to it,
// unsorted and sorted (x_unsorted), beside the same changes in a plain table (x_model).
#include "testing/bench/benchsupport.h"
#include "orders/services/store/unitstockdatastore.h"
#include "orders/services/views/formunitstockviewleaf.h"
#include "orders/services/views/formunitstockviewroot.h"

#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/upagerbuilder.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <QHash>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using namespace orders;

constexpr int kPositions = 100000;

struct Desk {
    Desk()
    {
        TUnitStockStoreManager::Options o;
        o.StartDealWorker = false;
        o.StartLoadThread = false;
        store = std::make_unique<TUnitStockStoreManager>(o);
        for (int i = 1; i <= kPositions; ++i) {
            auto e = std::make_unique<TUnitStockStoreEntity>();
            e->l_unit_id = i;
            e->l_asset_id = 11;
            e->l_fund_id = 1;
            e->vc_inter_code = QStringLiteral("%1SS").arg(600000 + i % 1000);
            e->vc_report_code = QString::number(600000 + i % 1000);
            e->vc_stock_name = QStringLiteral("证券%1").arg(i % 1000);
            e->c_market_no = QStringLiteral("1");
            e->vc_market_name = QStringLiteral("上海");
            e->vc_currency_name = QStringLiteral("人民币");
            e->l_current_amount = 1000 + i % 500;
            e->l_usable_amount = e->l_current_amount;
            e->en_last_price = 10 + (i % 100) / 10.0;
            e->en_yesterday_close_price = 10;
            e->en_untransfered_invest = e->l_current_amount * 9.5;
            e->en_value = e->l_current_amount * e->en_last_price;
            TUnitStockStoreEntity::Recalculate(*e);
            store->AddRecord(std::move(e));
        }
        SetUnitStockViewStore(store.get());
        root = std::make_unique<TfrmUnitStockViewRoot>();
        leaf = root->UnitStockLeaf();
        root->resize(1200, 700);
    }
    ~Desk()
    {
        root.reset();
        SetUnitStockViewStore(nullptr);
    }
    std::unique_ptr<TUnitStockStoreManager> store;
    std::unique_ptr<TfrmUnitStockViewRoot> root;
    TfrmUnitStockViewLeaf* leaf = nullptr;
};

std::unique_ptr<Desk> desk;  // made by the first benchmark, gone before the application

Desk& TheDesk()
{
    if (!desk)
        desk = std::make_unique<Desk>();
    return *desk;
}

double MsSince(std::chrono::steady_clock::time_point started)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// The floor of the fills: the same rows' values as QVariants in a plain table, kept from pass
// to pass as the view's dataset keeps its rows, each pass freeing the last one's rows first as
// the view's fill empties its dataset. The benchmarks set against it take it in turns with
// their own passes, so that a ratio never divides by another benchmark's run.

double FillModel(std::vector<QVariantList>& table, int rows, int from)
{
    Desk& d = TheDesk();
    std::vector<TUnitStockStoreEntity*> records;
    for (int i = 0; i < rows; ++i)
        records.push_back(d.store->Find(from + i));
    const auto started = std::chrono::steady_clock::now();
    table.clear();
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
    std::vector<QVariantList> table;
    FillModel(table, rows, 1);  // the first pass finds no rows to free, as the view's first fill
    std::vector<double> ms;
    for (auto _ : state) {
        const double t = FillModel(table, rows, 1 + (rows == 50 ? int(ms.size() % 2000) * 50 : 0));
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
}
BENCHMARK(BM_FillQVariantModel)
    ->Arg(kPositions)
    ->Iterations(bench_support::Passes(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillQVariantModel)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FillAllShown(benchmark::State& state)
{
    Desk& d = TheDesk();
    d.leaf->ShowDataSet(d.leaf->cdsMain);
    d.leaf->FillFromStore(2);  // the view's rows to free, as the floor's
    std::vector<QVariantList> table;
    FillModel(table, kPositions, 1);
    double viewMs = 0, modelMs = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        d.leaf->FillFromStore(2);
        benchmark::DoNotOptimize(d.leaf->cdsMain->RecordCount());
        viewMs += MsSince(started);
        state.PauseTiming();
        modelMs += FillModel(table, kPositions, 1);
        state.ResumeTiming();
    }
    state.counters["rows"] = d.leaf->cdsMain->RecordCount();
    state.counters["model_ms"] = modelMs / double(state.iterations());
    if (modelMs > 0)
        state.counters["x_model"] = viewMs / modelMs;
}
BENCHMARK(BM_FillAllShown)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench_support::Passes(1))
    ->Repetitions(bench_support::Repeats(3));

// The changed positions of a batch, spread over the whole grid.
std::vector<TUnitStockStoreEntity*> Changed(int count)
{
    Desk& d = TheDesk();
    std::vector<TUnitStockStoreEntity*> out;
    for (int i = 0; i < count; ++i)
        out.push_back(d.store->Find(1 + i * (kPositions / count)));
    return out;
}

// A batch's new prices, alternating so that under the sort every change moves its row.
void NewPrices(const std::vector<TUnitStockStoreEntity*>& changed, double price)
{
    for (TUnitStockStoreEntity* e : changed) {
        e->en_last_price = price;
        e->en_value = e->l_current_amount * price;
    }
}

// The floor of the quote batches: the view's rows as QVariants in a plain table, a unit's row
// found by a hash, the seven figures set in it; sorted, the table's order by market value
// kept as the view keeps it (the changed rows taken out, sorted and merged back).
struct QuoteModel {
    std::vector<QVariantList> rows;
    QHash<qint64, int> rowOfUnit;
    std::vector<int> order;  // rows by market value
    int last = 0, value = 0, floatProfit = 0, floatRatio = 0, profitRatio = 0, accumulate = 0, upDown = 0;

    QuoteModel()
    {
        Desk& d = TheDesk();
        TKwDataSet& ds = *d.leaf->cdsMain;  // its columns are the values' order
        const auto column = [&ds](const char* name) { return ds.FieldByName(QLatin1String(name)).Index(); };
        last = column("en_last_price");
        value = column("en_value");
        floatProfit = column("en_float_profit");
        floatRatio = column("en_float_profit_ratio");
        profitRatio = column("en_profit_ratio");
        accumulate = column("en_accumulate_Profit");
        upDown = column("en_updown_ratio");
        for (int i = 1; i <= kPositions; ++i) {
            QVariantList row;
            UnitStockViewValues(*d.store->Find(i), row);
            rowOfUnit.insert(i, int(rows.size()));
            rows.push_back(std::move(row));
        }
        order.resize(rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return Value(a) < Value(b); });
    }
    double Value(int row) const { return rows[size_t(row)][value].toDouble(); }

    void Apply(const std::vector<TUnitStockStoreEntity*>& changed, bool sorted)
    {
        std::vector<int> moved;
        for (const TUnitStockStoreEntity* e : changed) {
            const auto it = rowOfUnit.constFind(qint64(e->l_unit_id));
            if (it == rowOfUnit.constEnd())
                continue;
            QVariantList& row = rows[size_t(*it)];
            row[last] = e->en_last_price;
            row[value] = e->en_value;
            row[floatProfit] = e->en_float_profit;
            row[floatRatio] = e->en_float_profit_ratio;
            row[profitRatio] = e->en_profit_ratio;
            row[accumulate] = e->en_accumulate_Profit;
            const double c = e->en_yesterday_close_price;
            row[upDown] = c == 0 ? 0.0 : (e->en_last_price - c) / c * 100;
            moved.push_back(*it);
        }
        if (!sorted)
            return;
        std::vector<char> isMoved(rows.size());
        for (int r : moved)
            isMoved[size_t(r)] = 1;
        std::vector<int> rest;
        rest.reserve(order.size());
        for (int r : order)
            if (!isMoved[size_t(r)])
                rest.push_back(r);
        const auto byValue = [this](int a, int b) { return Value(a) < Value(b); };
        std::stable_sort(moved.begin(), moved.end(), byValue);
        order.clear();
        std::merge(rest.begin(), rest.end(), moved.begin(), moved.end(), std::back_inserter(order), byValue);
    }
};

std::unique_ptr<QuoteModel> quoteModel;
QuoteModel& TheQuoteModel()
{
    if (!quoteModel)
        quoteModel = std::make_unique<QuoteModel>();
    return *quoteModel;
}

// ms of the unsorted batch by its changes, the sorted one's reference in this pass
std::map<int, double> unsortedMs;

void BM_ApplyQuotesModel(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool sorted = state.range(1) != 0;
    QuoteModel& model = TheQuoteModel();
    const std::vector<TUnitStockStoreEntity*> changed = Changed(count);
    double price = 11;
    for (auto _ : state) {
        price += state.iterations() % 2 ? 0.5 : -0.5;
        NewPrices(changed, price);
        model.Apply(changed, sorted);
    }
    state.counters["quotes"] = count;
}
BENCHMARK(BM_ApplyQuotesModel)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

// A batch of pushed quote changes applied to the 100,000-row view, unsorted and sorted by
// market value (a title click, every change moving its row). The goals: sorted, within 3x of
// the unsorted batch of the same size (x_unsorted) and 1,000 changes under 10 ms.
void BM_ApplyQuotes(benchmark::State& state)
{
    Desk& d = TheDesk();
    const int count = int(state.range(0));
    const bool sorted = state.range(1) != 0;
    if (d.leaf->cdsMain->RecordCount() != kPositions)
        d.leaf->FillFromStore(2);
    if (sorted)
        d.leaf->cdsMain->SetIndexFieldNames(QStringLiteral("en_value"));
    const std::vector<TUnitStockStoreEntity*> changed = Changed(count);
    d.leaf->ApplyQuoteChanges(changed);  // the unit index and the places are read once after a fill or sort
    QuoteModel& model = TheQuoteModel();
    double price = 11, viewMs = 0, modelMs = 0;
    for (auto _ : state) {
        price += state.iterations() % 2 ? 0.5 : -0.5;
        NewPrices(changed, price);
        const auto started = std::chrono::steady_clock::now();
        d.leaf->ApplyQuoteChanges(changed);
        viewMs += MsSince(started);
        state.PauseTiming();
        const auto floor = std::chrono::steady_clock::now();
        model.Apply(changed, sorted);
        modelMs += MsSince(floor);
        state.ResumeTiming();
    }
    const double ms = viewMs / double(state.iterations());
    if (sorted)
        d.leaf->cdsMain->SetIndexFieldNames(QString());
    else
        unsortedMs[count] = ms;
    state.counters["quotes"] = count;
    if (modelMs > 0)
        state.counters["x_model"] = viewMs / modelMs;
    if (const double u = unsortedMs[count]; sorted && u > 0) {
        state.counters["unsorted_ms"] = u;
        state.counters["x_unsorted"] = ms / u;
    }
}
BENCHMARK(BM_ApplyQuotes)->Args({100, 0})->Args({1000, 0})->Args({100, 1})->Args({1000, 1})->Unit(benchmark::kMillisecond);

void BM_FillOnePage(benchmark::State& state)
{
    Desk& d = TheDesk();
    TPagerInfo& info = d.leaf->Pager()->Info();
    info.PageSize = 50;
    int page = 1;
    std::vector<QVariantList> table;
    FillModel(table, 50, 1);
    double viewMs = 0, modelMs = 0;
    for (auto _ : state) {
        info.CurrentPage = page;
        const auto started = std::chrono::steady_clock::now();
        d.leaf->FillFromStore(1);
        viewMs += MsSince(started);
        state.PauseTiming();
        modelMs += FillModel(table, 50, 1 + (page - 1) * 50);
        state.ResumeTiming();
        page = page % 2000 + 1;
    }
    state.counters["rows"] = d.leaf->cdsMain->RecordCount();
    state.counters["model_ms"] = modelMs / double(state.iterations());
    if (modelMs > 0)
        state.counters["x_model"] = viewMs / modelMs;
}
BENCHMARK(BM_FillOnePage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    const int rc = bench_support::RunBenchmarks(argc, argv);
    quoteModel.reset();
    desk.reset();
    return rc;
}
