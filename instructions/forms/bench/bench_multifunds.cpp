// The multi-account instruction form at desk scale, against an in-process back office on
// loopback: 2,000 units over 500 accounts holding 600000, as chenjie in account mode 3. A
// direction reload (list, one amount call, balance calls of 10, pending, tree), "计算" over all
// of them, one typed cell, and one paint of the grid beside a bare QTableView of the same
// texts.
//   ./bench_multifunds --benchmark_filter=Reload
#include "testing/bench/benchsupport.h"
#include "testing/bench/multifunddesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/forms/multifunds.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>

#include <memory>

using instructions::TfrmMultiFunds;

namespace {

constexpr int kAccounts = 500, kUnitsPerAccount = 4;

testing_support::BackOfficeFixture* g_bo = nullptr;
std::unique_ptr<TfrmMultiFunds> g_form;

bool Prepare()
{
    g_form = std::make_unique<TfrmMultiFunds>();
    g_form->resize(1400, 800);
    g_form->show();
    g_form->BcStockCode1->SetInterCode(QStringLiteral("600000SS"));
    if (!g_form->BcStockCode1Validate())
        return false;
    g_form->fmEntrustDirection->SetValue(QStringLiteral("1"));
    return g_form->fmEntrustDirectionValidate();
}

void Reload(benchmark::State& state)
{
    for (auto _ : state) {
        if (!g_form->fmEntrustDirectionValidate()) {
            state.SkipWithError("direction refused");
            break;
        }
    }
    state.counters["rows"] = double(g_form->Alloc().Rows().size());
}
BENCHMARK(Reload)->Unit(benchmark::kMillisecond);

void Calculate(benchmark::State& state)
{
    g_form->cboTargetType->SetValue(QStringLiteral("1"));
    g_form->cboTargetTypeChange();
    g_form->edtPrice->setText(QStringLiteral("7.85"));
    g_form->edtTargetValue->setText(QStringLiteral("1000000"));
    for (auto _ : state) {
        if (!g_form->Calculate()) {
            state.SkipWithError("nothing allocated");
            break;
        }
    }
}
BENCHMARK(Calculate)->Unit(benchmark::kMillisecond);

void CellEdit(benchmark::State& state)
{
    TTreeRowData* unit = nullptr;
    for (TTreeRowData* r : g_form->Alloc().Rows())
        if (!r->IsGroup)
            unit = r;
    int n = 0;
    QString message;
    for (auto _ : state) {
        n = (n + 1) % 50;
        benchmark::DoNotOptimize(
            g_form->Alloc().EditCell(unit, QStringLiteral("INSTR_AMOUNT"), QString::number(100 * (n + 1)), message));
    }
}
BENCHMARK(CellEdit)->Unit(benchmark::kMicrosecond);

void GridScreen(benchmark::State& state)
{
    QWidget* grid = g_form->dbgdFundInfo;
    for (auto _ : state)
        benchmark::DoNotOptimize(grid->grab());
}
BENCHMARK(GridScreen)->Unit(benchmark::kMillisecond);

// The floor: a bare table of the texts the grid shows, at the grid's size.
void BareTableScreen(benchmark::State& state)
{
    QAbstractItemModel* source = g_form->dbgdFundInfo->model();
    QStandardItemModel model(source->rowCount(), source->columnCount());
    for (int r = 0; r < source->rowCount(); ++r)
        for (int c = 0; c < source->columnCount(); ++c)
            model.setItem(r, c, new QStandardItem(source->index(r, c).data().toString()));
    QTableView view;
    view.setModel(&model);
    view.resize(g_form->dbgdFundInfo->size());
    view.show();
    for (auto _ : state)
        benchmark::DoNotOptimize(view.grab());
}
BENCHMARK(BareTableScreen)->Unit(benchmark::kMillisecond);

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
    if (!Prepare())
        return 1;
    const int rc = bench_support::RunJoined(argc, argv);
    g_form.reset();
    return rc;
}
