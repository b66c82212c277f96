// "组合指令"'s edits and checks over the combination window's bench desk (5,000 positions of
// 100 units) as chenjie: an amount typed on a row, worked into its row and its unit's cash rows
// (`EditOver5000Rows`); the availability checks before an issue over 2,000 changed rows
// (`AvailabilityOver2000Changed`).
//   ./bench_combiissue --benchmark_filter=Edit
#include "bench/benchsupport.h"
#include "bench/combitreedesk.h"
#include "framework/data/tree/jwtreedataset.h"
#include "orders/combi/frmmultiassetscombi.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

namespace {

using namespace combitree_desk;

orders::TfrmMultiAssetsCombi* g_window = nullptr;

// Collects the security rows in tree order: data rows without children whose vc_inter_code is not
// empty. Leaves without a code are passed over.
std::vector<TTreeRowData*> Leaves()
{
    std::vector<TTreeRowData*> out;
    // A std::function rather than auto, because the lambda calls itself by name.
    std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* node) {
        for (TjwTreeNode* c : node->Children()) {
            if (c->RowData && c->RowData->IsData && c->Children().empty() &&
                !g_window->KWTreeQry1
                     ->GetNodeText(g_window->KWTreeQry1->FindField(QStringLiteral("vc_inter_code")), c->RowData)
                     .isEmpty())
                out.push_back(c->RowData);
            walk(c);
        }
    };
    walk(g_window->KWTreeQry1->GetRootNode());
    return out;
}

// Sets Amount on the first Count rows, or on all of them if there are fewer. The cash rows are
// worked out once after the loop, not once per security.
void Change(const std::vector<TTreeRowData*>& Rows, size_t Count, double Amount)
{
    for (size_t i = 0; i < Count && i < Rows.size(); ++i)
        g_window->RecalcSecurityRow(3, Amount, Rows[i]);
    g_window->RecalcCashRows();
}

void EditOver5000Rows(benchmark::State& state)
{
    const std::vector<TTreeRowData*> rows = Leaves();
    // Also guards the middle-row index below, which needs a non-empty list.
    if (rows.size() < size_t(kUnits * kPerUnit)) {
        state.SkipWithError("the desk did not load");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // The same middle row takes 200, then 100, then 200 again, so no pass retypes the amount
        // already there.
        g_window->RecalcSecurityRow(3, (i++ % 2) ? 100 : 200, rows[rows.size() / 2]);
        g_window->RecalcCashRows();
    }
    state.counters["rows"] = g_window->KWTreeQry1->AllChildCount();
    // Puts the row back to 0, since the benchmarks that follow in this process share the window.
    g_window->RecalcSecurityRow(3, 0, rows[rows.size() / 2]);
    g_window->RecalcCashRows();
}
BENCHMARK(EditOver5000Rows)->Unit(benchmark::kMillisecond)->Iterations(50);

void AvailabilityOver2000Changed(benchmark::State& state)
{
    const std::vector<TTreeRowData*> rows = Leaves();
    // The changes are made before the loop, so only CheckAvailability is timed.
    Change(rows, 2000, 100);
    for (auto _ : state)
        g_window->CheckAvailability();
    // The same cap as in Change, so the counter matches the rows it touched.
    state.counters["changed"] = double(std::min<size_t>(rows.size(), 2000));
    state.counters["shortfalls"] = double(g_window->ShortfallList().size());
    Change(rows, 2000, 0);
}
BENCHMARK(AvailabilityOver2000Changed)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    return combitree_desk::RunOverTheWindow(argc, argv, g_window);
}
