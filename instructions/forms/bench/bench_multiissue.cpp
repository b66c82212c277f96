// "确定" and "试算风险" of the multi-account instruction form at desk scale, against an
// in-process back office on loopback: 500 ticked units over 125 accounts, as chenjie in
// account mode 3. The checks and the availability test over the ticked rows, one direct issue
// of 500 details, one trial of 500 records in one "svc_totalrisk", and a split of 100.
//   ./bench_multiissue --benchmark_filter=Checks
#include "testing/bench/benchsupport.h"
#include "testing/bench/multifunddesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/forms/multifunds.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <memory>

using instructions::TfrmMultiFunds;

namespace {

constexpr int kAccounts = 125, kUnitsPerAccount = 4, kSplitUnits = 100;

testing_support::BackOfficeFixture* g_bo = nullptr;
std::unique_ptr<TfrmMultiFunds> g_form;
int g_boxes = 0;  // boxes a run met (answered as closed); 0 when every path went through

// 600000 bought at 7.85, 50,000 spread over every unit (100 each); the direction locked so an
// issue keeps the rows.
bool Prepare()
{
    g_form = std::make_unique<TfrmMultiFunds>();
    g_form->resize(1400, 800);
    g_form->show();
    g_form->BcStockCode1->SetInterCode(QStringLiteral("600000SS"));
    if (!g_form->BcStockCode1Validate())
        return false;
    g_form->fmEntrustDirection->SetValue(QStringLiteral("1"));
    if (!g_form->fmEntrustDirectionValidate())
        return false;
    g_form->btnLockEntrustDir->click();
    g_form->cboTargetType->SetValue(QStringLiteral("1"));
    g_form->cboTargetTypeChange();
    g_form->edtPrice->setText(QStringLiteral("7.85"));
    g_form->edtTargetValue->setText(QStringLiteral("50000"));
    g_form->cboRatioMode->setCurrentIndex(g_form->cboRatioMode->findData(QStringLiteral("6")));
    return g_form->Calculate() && g_form->HasAllocatedRows();
}

int TickedUnits()
{
    int n = 0;
    for (TTreeRowData* r : g_form->Alloc().Rows())
        n += !r->IsGroup && g_form->Alloc().IsSelected(r) ? 1 : 0;
    return n;
}

void ChecksAndAvailability(benchmark::State& state)
{
    for (auto _ : state) {
        QString balance, amount;
        if (!g_form->CheckBeforeIssue() || !g_form->CheckAvailability(balance, amount)) {
            state.SkipWithError("a check refused");
            break;
        }
    }
    state.counters["units"] = TickedUnits();
    state.counters["boxes"] = g_boxes;
}
BENCHMARK(ChecksAndAvailability)->Unit(benchmark::kMillisecond);

void TrialOf500(benchmark::State& state)
{
    for (auto _ : state)
        if (!g_form->RiskTrial()) {
            state.SkipWithError("the trial failed");
            break;
        }
    state.counters["units"] = TickedUnits();
    state.counters["boxes"] = g_boxes;
}
BENCHMARK(TrialOf500)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void DirectIssueOf500(benchmark::State& state)
{
    for (auto _ : state) {
        g_form->BatchNo = 1;
        if (!g_form->IssueDirect()) {
            state.SkipWithError("the issue failed");
            break;
        }
        g_form->edtPrice->setText(QStringLiteral("7.85"));
    }
    state.counters["details"] = TickedUnits();
    state.counters["boxes"] = g_boxes;
}
BENCHMARK(DirectIssueOf500)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void SplitOf100(benchmark::State& state)
{
    int kept = 0;
    for (TTreeRowData* r : g_form->Alloc().Rows())
        if (!r->IsGroup && ++kept > kSplitUnits)
            g_form->Alloc().SetSelected(r, false);
    for (auto _ : state) {
        g_form->BatchNo = 2;
        if (!g_form->IssueSplit()) {
            state.SkipWithError("the split failed");
            break;
        }
        g_form->edtPrice->setText(QStringLiteral("7.85"));
    }
    state.counters["instructions"] = TickedUnits();
    state.counters["boxes"] = g_boxes;
}
BENCHMARK(SplitOf100)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 5))
        return 1;
    bench_support::SeedMultiFundDesk(bo.office().database(), kAccounts, kUnitsPerAccount);
    RefreshMemStore(QStringLiteral("tasset,tcombi,tfundinfo,tcompanyinfo,tstockinfo,tsysparameter,tentrustdirection,"
                                   "topfundright,tdictionary,tpriceinterval"));
    // A box no path should raise is closed and counted, so the run goes on and says so.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            ++g_boxes;
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
            else
                m->close();
        }
    });
    boxes.start(20);
    if (!Prepare())
        return 1;
    const int rc = bench_support::RunJoined(argc, argv);
    g_form.reset();
    return rc;
}
