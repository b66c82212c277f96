// The enhanced ticket of the futures desk over an in-process back office as lina: a switch of
// the order kind with its re-layout, for each of the eight kinds (goal 5 ms); IF2701 checked as
// the contract of a quote condition, its look-ups on loopback (goal 40 ms); a keystroke in the
// price and in the amount with the refresh of contract value and margin (goal 1 ms).
//   ./bench_futuresenhanced --benchmark_filter=KindSwitch
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/frmfuturesdealforall.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

struct EnhancedForm {
    std::unique_ptr<futures::TfrmFuturesDealForAll> form;

    QStringList Open()
    {
        return testing_support::RefuseBoxesDuring([&] {
            form = std::make_unique<futures::TfrmFuturesDealForAll>(nullptr, nullptr, nullptr, nullptr);
            form->resize(770, 260);
            form->show();
            QApplication::processEvents();
        });
    }
    void Kind(const QString& Kind)
    {
        form->bcdctnryEntrustType->SetValue(Kind);
        form->bcdctnryEntrustTypeChange();
    }
    bool Contract()
    {
        form->BcStockCode1->SetInterCode(QStringLiteral("IF2701ZJ"));
        form->BcStockCode1->ResetValidation();
        return form->BcStockCode1->Validate();
    }
};

// From the kind before to the kind of the argument: the picker's change lays the ticket out.
void KindSwitch(benchmark::State& state)
{
    EnhancedForm f;
    if (const QStringList boxes = f.Open(); !boxes.isEmpty()) {
        state.SkipWithError(("opening asked: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
        return;
    }
    const QString kind = QString::number(state.range(0));
    const QString other = kind == QLatin1String("2") ? QStringLiteral("9") : QStringLiteral("2");
    for (auto _ : state) {
        state.PauseTiming();
        f.Kind(other);
        state.ResumeTiming();
        f.Kind(kind);
    }
    state.counters["shown_other_panel"] = f.form->pnlOther->isVisibleTo(f.form.get());
}
BENCHMARK(KindSwitch)->DenseRange(2, 9)->Unit(benchmark::kMicrosecond);

void ContractOfAQuoteCondition(benchmark::State& state)
{
    EnhancedForm f;
    if (!f.Open().isEmpty()) {
        state.SkipWithError("opening asked");
        return;
    }
    f.Kind(QStringLiteral("3"));
    bool ok = true;
    for (auto _ : state) {
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { ok = f.Contract(); });
        if (!ok || !boxes.isEmpty()) {
            state.SkipWithError(("the contract was refused: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
            return;
        }
    }
    state.counters["close"] = f.form->CloseTime();
}
BENCHMARK(ContractOfAQuoteCondition)->Unit(benchmark::kMillisecond);

// 0: the price edit, 1: the amount edit; each change refreshes contract value and margin.
void KeystrokeWithMargin(benchmark::State& state)
{
    EnhancedForm f;
    if (!f.Open().isEmpty()) {
        state.SkipWithError("opening asked");
        return;
    }
    f.Kind(QStringLiteral("2"));
    if (!testing_support::RefuseBoxesDuring([&] { f.Contract(); }).isEmpty()) {
        state.SkipWithError("the contract was refused");
        return;
    }
    f.form->edtEntrustPrice->SetValue(QStringLiteral("3880"));
    f.form->edtEntrustAmount->SetValue(QStringLiteral("2"));
    TBcEdit* edit = state.range(0) == 0 ? f.form->edtEntrustPrice : f.form->edtEntrustAmount;
    const QString a = state.range(0) == 0 ? QStringLiteral("3880") : QStringLiteral("2");
    const QString b = state.range(0) == 0 ? QStringLiteral("3880.2") : QStringLiteral("3");
    int i = 0;
    for (auto _ : state)
        edit->SetValue(i++ % 2 ? a : b);
    state.counters["margin"] = f.form->edtdeposit->GetAsFloat();
}
BENCHMARK(KeystrokeWithMargin)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    RefreshMemStore(bench_support::kFuturesDeskTables);
    return bench_support::RunJoined(argc, argv);
}
