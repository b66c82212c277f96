// The multi-asset combination window over an in-process back office as chenjie: 5,000
// positions of 100 units loaded (the position query, the figures, the availability calls, the
// cash query, the tree and its formatting; `Load5000Positions`), the position query alone
// through the gate (`Query5000Positions`, the statement rewritten and stepped), and the Apply
// state of "参数配置" over 200 sets whose chosen one has 100 price rules (`ApplyStateOver200Sets`).
//   ./bench_combitree --benchmark_filter=Load
#include "testing/bench/benchsupport.h"
#include "orders/combi/bench/combitreedesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "orders/combi/frmassetscombisetting.h"
#include "orders/combi/frmmultiassetscombi.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

using namespace combitree_desk;

orders::TfrmMultiAssetsCombi* g_window = nullptr;

int LeafCount()
{
    int n = 0;
    std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* node) {
        for (TjwTreeNode* c : node->Children()) {
            n += c->RowData && c->RowData->IsData ? 1 : 0;
            walk(c);
        }
    };
    walk(g_window->KWTreeQry1->GetRootNode());
    return n;
}

void Load5000Positions(benchmark::State& state)
{
    for (auto _ : state) {
        g_window->EnterBusy(QStringLiteral("正在加载数据..."));
        g_window->LoadPositions();
    }
    state.counters["positions"] = g_window->kwStock->RecordCount();
    state.counters["leaves"] = LeafCount();
    state.counters["rows"] = g_window->KWTreeQry1->AllChildCount();
    if (LeafCount() != kUnits * kPerUnit)
        state.SkipWithError(("not every position is a leaf: " + g_window->ErrorText().toStdString()).c_str());
}
BENCHMARK(Load5000Positions)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void Query5000Positions(benchmark::State& state)
{
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetQueryName(QStringLiteral("MultiAssetsCombiStock"));
    q.SetQueryCondition(g_window->PositionCondition());
    for (auto _ : state) {
        q.Close();
        q.Open();
    }
    state.counters["positions"] = q.RecordCount();
}
BENCHMARK(Query5000Positions)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void ApplyStateOver200Sets(benchmark::State& state)
{
    orders::TfrmAssetsCombiSetting d;
    d.SetParamType(1);
    d.kwqrycombi->SetData(g_window->kwqrycombi->GetData());
    d.SetChosenSet(QStringLiteral("9000"));
    d.show();
    for (auto _ : state) {
        d.chkc_default_expand->setChecked(!d.chkc_default_expand->isChecked());
        d.UpdateApplyState();
    }
    state.counters["sets"] = d.kwqrycombi->RecordCount();
    state.counters["rules"] = double(d.PriceRules().size());
    if (d.PriceRules().size() != size_t(kRules))
        state.SkipWithError("the set's rules did not load");
}
BENCHMARK(ApplyStateOver200Sets)->Unit(benchmark::kMicrosecond)->Iterations(bench_support::Passes(200));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    return combitree_desk::RunOverTheWindow(argc, argv, g_window);
}
