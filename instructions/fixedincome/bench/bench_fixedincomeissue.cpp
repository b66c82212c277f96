// The fixed-income instruction form's issue over an in-process back office, as chenjie: a net
// price typed for the platform bond up to its full price, yield and bond analytics (`price_ms`),
// and "确定" of 1,000 of it at 100.5 to the issued instruction, the confirmation window answered
// (availability, risk trial, issue; `confirm_ms`), beside the same three calls made alone
// (`bare_ms`, `confirm_to_bare`). Each issued instruction is taken out again before the next, so
// that none meets one of the same security.
//   ./bench_fixedincomeissue
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/fixedincome/fixedincomeinstrform.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

using instructions::TFixedIncomeInstrForm;

testing_support::BackOfficeFixture* g_bo = nullptr;

int Newest()
{
    return g_bo->office()
        .database()
        .scalar(QStringLiteral("select coalesce(max(l_daily_instruction_no), 0) from tinstruction where "
                               "c_busin_class = 'I'"))
        .toInt();
}

// Account 1, the platform bond bought.
bool Fill(TFixedIncomeInstrForm& f)
{
    bool ok = false;
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        f.bcFund->SetValue(QStringLiteral("1"));
        f.bcFundChange();
        f.bcAsset->SetValue(QStringLiteral("11"));
        if (!f.bcFundValidate() || !f.bcAssetValidate())
            return;
        f.BcStockCode->ResetValidation();
        f.BcStockCode->SetInterCode(QStringLiteral("122801SS"));
        if (!f.BcStockCodeValidate())
            return;
        f.fmEntrustDirection->SetValue(QStringLiteral("3"));
        ok = f.fmEntrustDirectionValidate();
    });
    return ok && boxes.isEmpty();
}

void NetPriceToYieldAndAnalytics(benchmark::State& state)
{
    TFixedIncomeInstrForm form(nullptr, QStringLiteral("I"));
    form.resize(1000, 700);
    form.show();
    if (!Fill(form)) {
        state.SkipWithError("the bond was refused");
        return;
    }
    const QString prices[2] = {QStringLiteral("100.5"), QStringLiteral("100.6")};
    int turn = 0;
    double ms = 0;
    for (auto _ : state) {
        form.edtPrice->setText(prices[turn++ % 2]);
        form.edtPrice->ResetValidation();
        QElapsedTimer wall;
        wall.start();
        const bool valid = form.edtPrice->Validate();
        ms += double(wall.nsecsElapsed()) / 1e6;
        if (!valid || form.lbledtConvexity->text().isEmpty()) {
            state.SkipWithError("the price gave no analytics");
            return;
        }
    }
    state.counters["price_ms"] = ms / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(NetPriceToYieldAndAnalytics)->Unit(benchmark::kMillisecond);

// Filled up to 确定: account, bond, direction, price and amount.
bool FillToConfirm(TFixedIncomeInstrForm& f)
{
    bool filled = Fill(f);
    f.edtPrice->setText(QStringLiteral("100.5"));
    filled = filled && f.edtPrice->Validate();
    f.edtAmount->setText(QStringLiteral("1000"));
    return filled && f.edtAmount->Validate();
}

// The instruction issued since Before taken out again; false when none was.
bool TakeOut(int Before)
{
    const int issued = Newest();
    if (issued <= Before)
        return false;
    g_bo->exec(QStringLiteral("delete from tinstructionstock where l_daily_instruction_no = %1").arg(issued));
    g_bo->exec(QStringLiteral("delete from tinstruction where l_daily_instruction_no = %1").arg(issued));
    return true;
}

void AnswerConfirmation()
{
    testing_support::WhenModalNamed(QStringLiteral("ConfirmForm"),
                                    [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click(); });
}

// "确定" against its three calls made alone in turns: the availability check, the risk trial
// and the issue with its confirmation window (`bare_ms`, `confirm_to_bare`).
void ConfirmToIssued(benchmark::State& state)
{
    TFixedIncomeInstrForm form(nullptr, QStringLiteral("I"));
    form.resize(1000, 700);
    form.show();
    double ms = 0, bareMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int before = Newest();
        if (!FillToConfirm(form)) {
            state.SkipWithError("the instruction was refused before 确定");
            return;
        }
        AnswerConfirmation();
        state.ResumeTiming();
        QElapsedTimer wall;
        wall.start();
        form.btnYes->click();
        ms += double(wall.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (!TakeOut(before)) {
            state.SkipWithError("nothing was issued");
            return;
        }
        before = Newest();
        if (!FillToConfirm(form)) {
            state.SkipWithError("the instruction was refused before its bare calls");
            return;
        }
        AnswerConfirmation();
        wall.restart();
        const bool sent = form.CheckInstrAvailability(1000 * (100.5 + 2.186)) && form.RunRiskTrial() &&
                          form.SendNewInstruction();
        bareMs += double(wall.nsecsElapsed()) / 1e6;
        form.ResetInstrInputs();
        if (!sent || !TakeOut(before)) {
            state.SkipWithError("the bare calls issued nothing");
            return;
        }
        state.ResumeTiming();
    }
    // Means over the run: the last sample alone swings with the shared machine.
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["confirm_ms"] = ms / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["confirm_to_bare"] = bareMs > 0 ? ms / bareMs : 0;
}
BENCHMARK(ConfirmToIssued)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 5))
        return 1;
    testing_support::host::State().operatorNo = QStringLiteral("5");
    RefreshMemStore(QStringLiteral("topmenurights,topfundright,tcombi,tasset,tfundinfo,thgratio,toperconfigure,tdictionary,"
                                   "tstockinfo,tmarketdirection,tentrustdirection,tentruststockholder,tstockholder,"
                                   "tbondproperty,tsysparameter,tmarketinfo,toperator,ttraderival,tcurrencyinfo"));
    return bench_support::RunJoined(argc, argv);
}
