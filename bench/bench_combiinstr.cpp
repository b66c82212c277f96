// The combination instruction window's group edits over chenjie's 5,000-position desk (100
// units of 50 securities), by account and template: a target typed on the template group of
// 500 securities (5 of the template in each unit) shared over them
// (`TemplateGroupTargetOver500`), and the tree's expansion and current row restored after a step
// over 5,000 rows (`RestoreStateOf5000Rows`).
//   ./bench_combiinstr --benchmark_filter=Template
#include "bench/benchsupport.h"
#include "bench/combitreedesk.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/data/tree/jwtreedataset.h"
#include "orders/combi/frmmultiassetscombi.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

namespace {

// Handed to RunOverTheWindow by main. The helpers and benchmarks below use it without a null
// check, so it has to be set before any of them runs.
orders::TfrmMultiAssetsCombi* g_window = nullptr;

// Depth-first search below From: a child is tested before its own subtree, and the first exact
// caption match wins. From itself is not tested; no match gives null.
TjwTreeNode* FindNode(TjwTreeNode* From, const QString& Caption)
{
    for (TjwTreeNode* c : From->Children()) {
        if (c->Caption == Caption)
            return c;
        if (TjwTreeNode* d = FindNode(c, Caption))
            return d;
    }
    return nullptr;
}

double Num(TTreeRowData* Row, const char* Field)
{
    return g_window->KWTreeQry1->GetNodeText(g_window->KWTreeQry1->FindField(QString::fromLatin1(Field)), Row).toDouble();
}

// The desk by account and the template "压测模板" of five of its securities.
bool ShowByTemplate()
{
    // The five weights of 0.2 add up to 1. The id 9100 is the key chosen in bcModel below, so the
    // two have to change together.
    combitree_desk::g_office->exec(QStringLiteral(
        "insert into TCOMBIBASEPARAM (l_param_id, vc_model_name, vc_model_code, l_operator_no, l_company_no) values "
        "(9100, '压测模板', 'M9100', -1, 1);"
        "insert into tcombidetailparam (l_param_id, vc_inter_code, en_stock_power, en_ratio) select 9100, "
        "vc_inter_code, 0.2, 0.2 from tstockinfo where vc_inter_code between '620000SS' and '620004SS';"));
    // Matches the part of an item before its first '|' and selects by index. Without a match the
    // picker keeps its selection and the result is false.
    const auto choose = [](TBaseControl* Picker, const QString& Key) {
        const QStringList items = Picker->Items();
        for (int i = 0; i < items.size(); ++i)
            if (items[i].section(QLatin1Char('|'), 0, 0) == Key) {
                Picker->SetItemIndex(i);
                return true;
            }
        return false;
    };
    bool chosen = true;
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        // The && stops at the first picker that lacks its key, leaving the later ones untouched.
        chosen = choose(g_window->bsTradeType1, QStringLiteral("3")) &&
                 choose(g_window->bcTradeType2, QStringLiteral("5")) && choose(g_window->bcModelType, QStringLiteral("4")) &&
                 choose(g_window->bcModel, QStringLiteral("9100"));
    });
    // All three must hold: each key found, no message box raised while choosing, and the window
    // out of its busy state before the wait runs out. A failed choice skips the wait.
    return chosen && boxes.isEmpty() && bench_support::RunEventsUntil([] { return !g_window->Busy(); }, 600000);
}

void TemplateGroupTargetOver500(benchmark::State& state)
{
    if (!ShowByTemplate()) {
        state.SkipWithError("the template tree did not load");
        return;
    }
    // The caption carries the template name inserted by ShowByTemplate, so renaming the template
    // there breaks this lookup.
    TjwTreeNode* group = FindNode(g_window->KWTreeQry1->GetRootNode(), QStringLiteral("模板-压测模板"));
    if (!group || !group->RowData) {
        state.SkipWithError("no template group");
        return;
    }
    TjwTreeField* target = g_window->KWTreeQry1->FindField(QStringLiteral("en_target_total_ratio"));
    // Read once before the loop, so the targets are offsets from a fixed base and do not drift
    // from pass to pass.
    const double current = Num(group->RowData, "en_current_total_ratio");
    int i = 0;
    double bought = 0;
    // The target alternates between passes so that each one is a real change: from a current ratio
    // of 1.5 the first pass types 5.5000, the second 3.5000.
    for (auto _ : state) {
        // As the grid posts it: the group's edit shared over its rows, then the cash rows.
        g_window->KWTreeQry1->SetNodeFieldValue(target, QString::number(current + (i++ % 2 ? 2 : 4), 'f', 4),
                                                group->RowData);
        g_window->WMCombiValue();
        state.PauseTiming();
        // Reset on each pass, so the counter reports the last pass and not a sum over all twenty.
        bought = 0;
        for (TjwTreeNode* c : group->Children())
            bought += Num(c->RowData, "l_instr_amount");
        state.ResumeTiming();
    }
    state.counters["securities"] = double(group->Children().size());
    state.counters["rows"] = g_window->KWTreeQry1->AllChildCount();
    state.counters["bought"] = bought;
    if (group->Children().size() != 500 || bought <= 0)
        state.SkipWithError("not 500 securities bought");
}
BENCHMARK(TemplateGroupTargetOver500)->Unit(benchmark::kMillisecond)->Iterations(20);

void RestoreStateOf5000Rows(benchmark::State& state)
{
    g_window->KWTreeQry1->FullExpand(true);
    // Puts the current row halfway down the expanded tree, away from the top, before the state is
    // saved and restored.
    g_window->KWTreeQry1->SetRecNo(g_window->KWTreeQry1->RecordCount() / 2);
    for (auto _ : state) {
        // Entering the busy state is kept out of the timing; the measured part is LeaveBusy alone.
        state.PauseTiming();
        g_window->SetBusyMode(1);
        g_window->EnterBusy(QStringLiteral("正在试算..."));
        state.ResumeTiming();
        g_window->LeaveBusy();
    }
    state.counters["rows"] = g_window->KWTreeQry1->AllChildCount();
    state.counters["visible"] = g_window->KWTreeQry1->RecordCount();
}
BENCHMARK(RestoreStateOf5000Rows)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    return combitree_desk::RunOverTheWindow(argc, argv, g_window);
}
