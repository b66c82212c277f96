// A three-level position tree (10 funds x 10 classes x 1,000 securities = 100,000 data rows)
// with subtotals: build and total, expand all, collapse all, re-sort.
#include "testing/bench/benchrun.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/rowpacket.h"
#include "framework/data/tree/jwtreedataset.h"

#include <benchmark/benchmark.h>

#include <QHash>

namespace {

constexpr int kFunds = 10, kClasses = 10, kSecurities = 1000;

// The tree keeps a pointer to source and a callback that captures this, so a Fixture must stay
// where it was built. source is declared before tree and therefore outlives it.
struct Fixture {
    TKwDataSet source;
    TjwTreeDataSet tree;

    Fixture()
    {
        RowPacketWriter w;
        w.AddField(u"fund", kwfield::ftString, 20);
        w.AddField(u"class", kwfield::ftString, 20);
        w.AddField(u"code", kwfield::ftString, 10);
        w.AddField(u"qty", kwfield::ftFloat);
        w.AddField(u"amount", kwfield::ftFloat);
        // A fixed seed gives the same rows in each run, so results can be compared. The
        // multiplication below wraps at 32 bits, which is well defined for an unsigned type.
        uint32_t seed = 12345;
        for (int f = 0; f < kFunds; ++f)
            for (int c = 0; c < kClasses; ++c)
                for (int s = 0; s < kSecurities; ++s) {
                    seed = seed * 1103515245u + 12345u;
                    // The low bits of such a generator repeat after a short period, so they are
                    // shifted out before the remainder is taken.
                    const int qty = static_cast<int>((seed >> 8) % 100000);
                    w.AddRow({QStringLiteral("fund%1").arg(f), QStringLiteral("class%1").arg(c),
                              QStringLiteral("%1").arg(600000 + (seed >> 12) % 400000), QString::number(qty),
                              QString::number(qty * 10.25, 'g', 15)});
                }
        source.SetData(w.Finish());
        // fund and class are not fields of the tree; the build callback turns them into its two
        // upper levels.
        tree.AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
        tree.AddField(QStringLiteral("code"), kwfield::ftString, 10);
        tree.AddField(QStringLiteral("qty"), kwfield::ftFloat);
        tree.AddField(QStringLiteral("amount"), kwfield::ftFloat);
        tree.SetQueryData(&source);
        // A sum over security codes has no meaning, so code is left out of the totals.
        tree.SetOnGetFieldGroupType(
            [](const QString& name, TColFieldGroupType& t) { t = name == QLatin1String("code") ? gtNone : gtSum; });
        tree.SetBeginBuildTree([this](TDBTreeNode* root) {
            const int fund = 0, cls = 1, code = 2;
            QHash<QString, TjwTreeNode*> funds, classes;
            for (int i = 0; i < source.RecordCount(); ++i) {
                const QString f = source.ValueAt(i, fund).toString();
                const QString c = source.ValueAt(i, cls).toString();
                // A new key yields a null pointer, and the reference writes the created node back
                // into the hash. It stays valid because nothing else is inserted into this hash
                // while it is in use.
                TjwTreeNode*& fn = funds[f];
                if (!fn)
                    fn = root->AddClassNode(nullptr, f);
                // The fund is part of the key because class names repeat under each fund. With the
                // class alone, fund1/class0 would find the node of fund0/class0 and there would be
                // 10 class nodes, not 100.
                TjwTreeNode*& cn = classes[f + QLatin1Char('/') + c];
                if (!cn)
                    cn = root->AddClassNode(fn, c);
                // The source row is passed counting from 1, while ValueAt counts from 0.
                root->AddStockNode(cn, source.ValueAt(i, code).toString(), -1, i + 1);
            }
        });
    }
    // Whatever work the amount text still needs after opening is done here, and so is timed
    // together with the build.
    void OpenWithTotals()
    {
        tree.Open();
        benchmark::DoNotOptimize(tree.GetNodeFieldText(&tree.FieldByName(QStringLiteral("amount"))));
    }
};

// One tree serves all the benchmarks, since filling it is slow. Its expansion and sort order carry
// over from one to the next, so each benchmark sets the state it depends on.
Fixture& Shared()
{
    static Fixture f;
    if (!f.tree.Active())
        f.OpenWithTotals();
    return f;
}

void BM_BuildTreeWithSubtotals(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        // Closing first makes the following Open build the tree anew; the time to close is part of
        // the result.
        f.tree.Close();
        f.OpenWithTotals();
    }
    state.counters["rows"] = f.tree.StockDataCount();
}

void BM_ExpandAll(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        // Each iteration must start from a collapsed tree, or there would be nothing left to
        // expand. The collapse itself is kept out of the time.
        state.PauseTiming();
        f.tree.FullCollapse(true);
        state.ResumeTiming();
        f.tree.FullExpand(true);
    }
    state.counters["visible"] = f.tree.RecordCount();
}

void BM_CollapseAll(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        f.tree.FullExpand(true);
        state.ResumeTiming();
        f.tree.FullCollapse(true);
    }
    state.counters["visible"] = f.tree.RecordCount();
}

void BM_Resort(benchmark::State& state)
{
    Fixture& f = Shared();
    // The tree is opened fully, outside the timing, so the sort is measured with all levels
    // expanded.
    f.tree.FullExpand(true);
    bool byQty = true;
    for (auto _ : state) {
        // The key changes each time, so no iteration sorts rows that are already in order. The
        // figure is an average over both keys.
        f.tree.SetIndexFieldNames(byQty ? QStringLiteral("qty") : QStringLiteral("code"));
        byQty = !byQty;
    }
}

}  // namespace

BENCHMARK(BM_BuildTreeWithSubtotals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollapseAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resort)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv)
{
    bench_support::FixBenchClock();
    return bench_support::RunBenchmarks(argc, argv);
}
