// The fixed-income instruction form over an in-process back office, as chenjie: the platform
// bond validated to its panes and figures (one balance, one amount, the bond and cost
// statements, the quote request; `validate_ms`, the two platform bonds in turns so that each
// validation is of a new security), and the form created with its locks restored from the
// operator's lock file (`create_ms`).
//   ./bench_fixedincomeform
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/fixedincome/fixedincomeinstrform.h"
#include "orders/services/entrust/entrustlock.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>

#include <memory>

namespace {

using instructions::TFixedIncomeInstrForm;

bool ChooseAccount(TFixedIncomeInstrForm& f)
{
    f.bcFund->SetValue(QStringLiteral("1"));
    f.bcFundChange();
    f.bcAsset->SetValue(QStringLiteral("11"));
    return f.bcFundValidate() && f.bcAssetValidate();
}

void ValidateSecurity(benchmark::State& state)
{
    TFixedIncomeInstrForm form(nullptr, QStringLiteral("I"));
    form.resize(1000, 700);
    form.show();
    QCoreApplication::processEvents();
    if (!ChooseAccount(form)) {
        state.SkipWithError("account 1 and unit 11 refused");
        return;
    }
    const QString codes[2] = {QStringLiteral("122801SS"), QStringLiteral("122802SS")};
    int turn = 0;
    double ms = 0;
    for (auto _ : state) {
        form.BcStockCode->ResetValidation();
        form.BcStockCode->SetInterCode(codes[turn++ % 2]);
        bool valid = false;
        QElapsedTimer wall;
        wall.start();
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { valid = form.BcStockCodeValidate(); });
        ms = double(wall.nsecsElapsed()) / 1e6;
        if (!valid || !boxes.isEmpty()) {
            state.SkipWithError("the security was refused");
            return;
        }
    }
    state.counters["validate_ms"] = ms;
}
BENCHMARK(ValidateSecurity)->Unit(benchmark::kMillisecond);

// Account, security, direction, target type, trader, remark and end date locked by their
// buttons on one form (the demo company keeps no unit level, so the unit's lock is hidden and
// the investment type is fixed): each new form restores the seven; `locked` counts them.
void CreateWithLocksRestored(benchmark::State& state)
{
    {
        TFixedIncomeInstrForm form(nullptr, QStringLiteral("I"));
        form.show();
        QCoreApplication::processEvents();
        if (!ChooseAccount(form)) {
            state.SkipWithError("account 1 and unit 11 refused");
            return;
        }
        form.BcStockCode->SetInterCode(QStringLiteral("122801SS"));
        if (!form.BcStockCodeValidate()) {
            state.SkipWithError("the security was refused");
            return;
        }
        form.edtSummary->setText(QStringLiteral("锁定备注"));
        // A button toggles: one an earlier run locked (restored with the form) stays as it is.
        testing_support::RefuseBoxesDuring([&] {
            for (QPushButton* b : {form.sbLockAccount, form.sbLockStockCode, form.sbLockEntrustDir, form.sbTargetType,
                                   form.sbOpNo, form.sbSummary, form.sbLockEndDate})
                if (b->text() != QStringLiteral("解锁"))
                    b->click();
        });
    }
    int locked = 0;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        auto form = std::make_unique<TFixedIncomeInstrForm>(nullptr, QStringLiteral("I"));
        form->show();
        ms = double(wall.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        locked = 0;
        for (QPushButton* b : {form->sbLockAccount, form->sbLockAsset, form->sbLockStockCode, form->sbLockEntrustDir,
                               form->sbTargetType, form->sbOpNo, form->sbSummary, form->sbLockEndDate})
            locked += b->text() == QStringLiteral("解锁");
        form.reset();
        state.ResumeTiming();
    }
    state.counters["locked"] = locked;
    state.counters["create_ms"] = ms;
}
BENCHMARK(CreateWithLocksRestored)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsBoundOperator(bo, 5))
        return 1;
    testing_support::host::State().operatorNo = QStringLiteral("5");
    // The operator's folder, where the lock file goes.
    QDir().mkpath(QFileInfo(orders::LockConfigFileName()).absolutePath());
    RefreshMemStore(QStringLiteral("topmenurights,topfundright,tcombi,tasset,tfundinfo,thgratio,toperconfigure,tdictionary,"
                                   "tstockinfo,tmarketdirection,tentrustdirection,tentruststockholder,tstockholder,"
                                   "tbondproperty,tsysparameter,tmarketinfo,toperator,ttraderival,tcurrencyinfo"));
    return bench_support::RunJoined(argc, argv);
}
