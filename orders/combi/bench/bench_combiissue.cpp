// "组合指令"'s edits and checks over the combination window's bench desk (5,000 positions of
// 100 units) as chenjie: an amount typed on a row, worked into its row and its unit's cash rows
// (`EditOver5000Rows`); the availability checks before an issue over 2,000 changed rows
// (`AvailabilityOver2000Changed`); "生成指令" of 500 per-security instructions from the click to the
// tree loaded again: checked, built, tried in one "svc_totalrisk", confirmed, issued on loopback,
// the result list answered (`Issue500PerSecurity`); the reload after an issue alone
// (`ReloadAfterIssue`).
//   ./bench_combiissue --benchmark_filter=Edit
#include "testing/bench/benchsupport.h"
#include "orders/combi/bench/combitreedesk.h"
#include "framework/data/tree/jwtreedataset.h"
#include "orders/combi/frmmultiassetscombi.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>

#include <functional>

namespace {

using namespace combitree_desk;

orders::TfrmMultiAssetsCombi* g_window = nullptr;

std::vector<TTreeRowData*> Leaves()
{
    std::vector<TTreeRowData*> out;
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

void Change(const std::vector<TTreeRowData*>& Rows, size_t Count, double Amount)
{
    for (size_t i = 0; i < Count && i < Rows.size(); ++i)
        g_window->RecalcSecurityRow(3, Amount, Rows[i]);
    g_window->RecalcCashRows();
}

void EditOver5000Rows(benchmark::State& state)
{
    const std::vector<TTreeRowData*> rows = Leaves();
    if (rows.size() < size_t(kUnits * kPerUnit)) {
        state.SkipWithError("the desk did not load");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        g_window->RecalcSecurityRow(3, (i++ % 2) ? 100 : 200, rows[rows.size() / 2]);
        g_window->RecalcCashRows();
    }
    state.counters["rows"] = g_window->KWTreeQry1->AllChildCount();
    g_window->RecalcSecurityRow(3, 0, rows[rows.size() / 2]);
    g_window->RecalcCashRows();
}
BENCHMARK(EditOver5000Rows)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(50));

void AvailabilityOver2000Changed(benchmark::State& state)
{
    const std::vector<TTreeRowData*> rows = Leaves();
    Change(rows, 2000, 100);
    for (auto _ : state)
        g_window->CheckAvailability();
    state.counters["changed"] = double(std::min<size_t>(rows.size(), 2000));
    state.counters["shortfalls"] = double(g_window->ShortfallList().size());
    Change(rows, 2000, 0);
}
BENCHMARK(AvailabilityOver2000Changed)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// The next Count dialogs, each accepted as the operator would; their captions into Seen.
void AcceptBoxes(QStringList* Seen, int Count)
{
    if (Count <= 0)
        return;
    testing_support::WhenModal(
        [Seen, Count](QWidget* box) {
            Seen->append(box->windowTitle());
            AcceptBoxes(Seen, Count - 1);
            testing_support::CloseBox(box);
        },
        nullptr, 120000);
}

bool WaitIdle()
{
    return bench_support::RunEventsUntil([] { return testing_support::PendingModalHooks() == 0 && !g_window->Busy(); },
                                         600000);
}

void Issue500PerSecurity(benchmark::State& state)
{
    // Whatever the market's hour, the instructions may be given for the next day.
    g_window->chkIsNextDay->setChecked(true);
    QStringList seen;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<TTreeRowData*> rows = Leaves();
        Change(rows, 500, 100);
        seen.clear();
        AcceptBoxes(&seen, 2);  // the confirmation list, the result list
        state.ResumeTiming();
        g_window->btnOk->click();
        if (!WaitIdle()) {
            state.SkipWithError("the issue did not end");
            return;
        }
    }
    // The back office's own mean time on the one trial of each issue.
    state.counters["totalrisk_ms"] = bench_support::MeanServiceMs(combitree_desk::g_office->office(), "svc_totalrisk");
    state.counters["issued"] = g_window->SuccessCount();
    state.counters["failed"] = g_window->FailCount();
    state.counters["boxes"] = double(seen.size());
    if (seen.size() != 2 || g_window->SuccessCount() != 500)
        state.SkipWithError(("not 500 issued: " + seen.join(u',')).toStdString().c_str());
}
BENCHMARK(Issue500PerSecurity)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(2))->UseRealTime();

void ReloadAfterIssue(benchmark::State& state)
{
    for (auto _ : state) {
        g_window->SetBusyMode(2);
        g_window->EnterBusy(QStringLiteral("正在刷新数据..."));
        g_window->LoadPositions();
        if (!WaitIdle()) {
            state.SkipWithError("the reload did not end");
            return;
        }
    }
    state.counters["rows"] = g_window->KWTreeQry1->AllChildCount();
}
BENCHMARK(ReloadAfterIssue)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3))->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    return combitree_desk::RunOverTheWindow(argc, argv, g_window);
}
