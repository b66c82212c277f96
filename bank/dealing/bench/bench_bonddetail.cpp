// The bond window "现券买卖" as chenjie enters a bond, against an in-process back office on
// loopback: the window shown with fund, unit and bond chosen; a net price typed to its last
// figure (yield, full price, amounts and the bond panel's row); the duration and convexity of a
// 30-year semi-annual bond.
//   ./bench_bonddetail
#include "bank/instr/frmfixedtrade.h"
#include "bank/instr/ubonddetail.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>

#include <memory>

namespace {

const QString kBond = QStringLiteral("250003IB");
testing_support::BackOfficeFixture* g_bo = nullptr;

// Fund 1's fixed-income unit and the bond, as the user chooses them.
void Choose(bank::TbsfrmBondDetail* d)
{
    testing_support::RefuseBoxesDuring([&] {
        d->bcFund->SetValue(QStringLiteral("1"));
        d->bcFund->Validate();
        d->bcAsset->SetValue(QStringLiteral("12"));
        d->bcAsset->Validate();
        d->bcStockCode->SetInterCode(kBond);
        d->bcStockCode->ResetValidation();
        d->bcStockCode->Validate();
    });
}

void ShowWithABond(benchmark::State& state)
{
    for (auto _ : state) {
        auto w = std::make_unique<bank::TfrmFixedTrade>(nullptr, QStringLiteral("1"), QString());
        w->resize(1200, 698);
        w->show();
        Choose(w->BondDetail);
        bench_support::Settle();
        state.PauseTiming();
        if (!w->BondDetail->BondProperty) {
            state.SkipWithError("the bond was not chosen");
            break;
        }
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ShowWithABond)->Unit(benchmark::kMillisecond);

// Alternating prices, so every pass changes the value.
void TypeNetPrice(benchmark::State& state)
{
    bank::TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    w.resize(1200, 698);
    w.show();
    bank::TbsfrmBondDetail* d = w.BondDetail;
    Choose(d);
    testing_support::RefuseBoxesDuring([&] {
        d->edtBalance->SetValue(QStringLiteral("100"));
        d->edtBalance->Validate();
    });
    int n = 0;
    const size_t before = g_bo->office().journal().entries().size();
    for (auto _ : state) {
        const QString price = (++n % 2) ? QStringLiteral("99.5") : QStringLiteral("99.4");
        testing_support::RefuseBoxesDuring([&] {
            d->edtNetPrice->SetValue(price);
            d->edtNetPrice->Validate();
        });
        bench_support::Settle();
        state.PauseTiming();
        if (d->edtProfitRatio->GetAsFloat() <= 0 || d->edtFullPrice->GetAsFloat() <= 99) {
            state.SkipWithError("the price gave no yield");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["calls"] = double(g_bo->office().journal().entries().size() - before) / double(state.iterations());
}
BENCHMARK(TypeNetPrice)->Unit(benchmark::kMillisecond);

// 30 years of semi-annual coupons, valued 73 days after an interest date.
void DurationAndConvexity(benchmark::State& state)
{
    const QDate start(2025, 6, 1), valuation = start.addDays(73), end = start.addYears(30);
    const double years = valuation.daysTo(end) / 365.0;
    for (auto _ : state) {
        const double d = CalcBondDuration(QStringLiteral("2"), QStringLiteral("1"), kBond, valuation, end, start, 0.03,
                                          0.032, years, 0.5, 100, 104.2);
        const double c = CalcBondConvexity(QStringLiteral("2"), QStringLiteral("1"), kBond, valuation, end, start, 0.03,
                                           0.032, years, 0.5, 100, 104.2, 103.6);
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(DurationAndConvexity)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // chenjie enters instructions on the bond window.
    if (!bench_support::LogInAsOperator(bo, 5))
        return 1;
    RefreshMemStore(QStringLiteral("ttraderival,ttraderivaltemplate,tmarketinfo,tstockinfo,tstocktype,tbondproperty,"
                                   "tsysparameter,tdictionary,tfundinfo,tasset,tcombi,toperator,toperconfigure,"
                                   "topmenurights,topfundright,tentrustdirection"));
    return bench_support::RunJoined(argc, argv);
}
