// The compact desk's two enhanced tickets as lina over an in-process back office: a switch to
// each order type with its re-layout (`TypeSwitch`, goal 5 ms a switch on both tickets), a
// condition value checked with its difference labels (`ValueCheck`, goal 0.5 ms), and the
// presets of the exit price kinds from the quote (`PriceKindDefaults`, goal 2 ms).
//   ./bench_liteenhanced --benchmark_filter=TypeSwitch
#include "testing/bench/benchsupport.h"
#include "futures/lite/bench/linalitedesk.h"
#include "futures/lite/bench/futureslitedesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <memory>
#include <vector>

namespace {

// Opens either ticket on M2705DS and hands it over ready for input. On a refusal the benchmark is
// already marked as failed and the result is null, so callers must test it and return.
template <class Ticket>
std::unique_ptr<Ticket> OpenOnMeal(benchmark::State& state)
{
    auto t = std::make_unique<Ticket>(nullptr);
    // Both tickets get the same size, which keeps their layout work comparable.
    t->resize(420, 640);
    bool passed = false;
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        t->show();
        bench_support::Settle();
        // The quote is supplied before the contract is chosen, so prices are at hand when the
        // contract is checked.
        t->SetPushedQuote(QStringLiteral("M2705DS"), bench_support::MealQuote());
        t->ContractBox->SetInterCode(QStringLiteral("M2705DS"));
        t->ContractBox->ResetValidation();
        // The ticket's flag is read after Validate has run; both must agree.
        passed = t->ContractBox->Validate() && t->Valid.StockCodeValid;
    });
    if (!passed || !boxes.isEmpty()) {
        state.SkipWithError("M2705 refused");
        return nullptr;
    }
    return t;
}

// The order types the ticket offers, by key.
QStringList TypeKeys(futures::TfrmFutureLiteTicket& t)
{
    // The key is the text before the first bar: "4|name" gives "4", and an item without a bar is
    // taken whole.
    QStringList keys;
    for (const QString& item : t.EntrustType->Items())
        keys << item.section(QLatin1Char('|'), 0, 0);
    return keys;
}

template <class Ticket>
void TypeSwitchOn(benchmark::State& state)
{
    std::unique_ptr<Ticket> t = OpenOnMeal<Ticket>(state);
    if (!t)
        return;
    const QStringList keys = TypeKeys(*t);
    // Without types no switch would be recorded, and the maximum below would be read from an empty
    // list.
    if (keys.isEmpty()) {
        state.SkipWithError("no order types");
        return;
    }
    // One benchmark pass goes through all the types, so single switches need their own clock; the
    // benchmark's reported time is for a whole round.
    std::vector<double> switches;
    for (auto _ : state)
        for (const QString& key : keys) {
            QElapsedTimer clock;
            clock.start();
            t->EntrustType->SetValue(key);
            // Included in the switch time, since layout and painting wait for the event loop.
            bench_support::Settle();
            switches.push_back(clock.nsecsElapsed() / 1e6);
        }
    state.counters["types"] = double(keys.size());
    state.counters["switch_p50_ms"] = bench_support::Percentile(switches, 0.5);
    state.counters["switch_max_ms"] = *std::max_element(switches.begin(), switches.end());
}

void TypeSwitchPlus(benchmark::State& state)
{
    TypeSwitchOn<futures::TfrmFuturePlusTradeStyleTwo>(state);
}
BENCHMARK(TypeSwitchPlus)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

void TypeSwitchAllKinds(benchmark::State& state)
{
    TypeSwitchOn<futures::TfrmFuturesDealForAllLite>(state);
}
BENCHMARK(TypeSwitchAllKinds)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

void ValueCheck(benchmark::State& state)
{
    std::unique_ptr<futures::TfrmFuturePlusTradeStyleTwo> t = OpenOnMeal<futures::TfrmFuturePlusTradeStyleTwo>(state);
    if (!t)
        return;
    // The switch is settled before the direction and price are set, so its delayed work cannot
    // overwrite them or fall into the timed loop.
    t->EntrustType->SetValue(QStringLiteral("4"));
    bench_support::Settle();
    t->Order.EntrustDirection = QStringLiteral("V");
    t->edtEntrustPrice->SetAsFloat(2890);
    int refused = 0;
    for (auto _ : state) {
        // Setting the value is timed together with its check. The trigger stands 10 above the
        // entrust price of 2890.
        t->bcdtZYTrigger->SetAsFloat(2900);
        bool passed = false;
        // Counts boxes, and a failed check adds one more, so one bad pass may count twice. Only
        // zero or not zero matters below.
        refused += int(
            testing_support::RefuseBoxesDuring([&] { passed = t->ConditionValueValidate(t->bcdtZYTrigger); }).size());
        if (!passed)
            ++refused;
    }
    if (refused > 0)
        state.SkipWithError("the take-profit trigger was refused");
}
BENCHMARK(ValueCheck)->Unit(benchmark::kMicrosecond)->Iterations(bench_support::Passes(500));

void PriceKindDefaults(benchmark::State& state)
{
    std::unique_ptr<futures::TfrmFuturePlusTradeStyleTwo> t = OpenOnMeal<futures::TfrmFuturePlusTradeStyleTwo>(state);
    if (!t)
        return;
    t->EntrustType->SetValue(QStringLiteral("5"));
    bench_support::Settle();
    t->Order.EntrustDirection = QStringLiteral("V");
    bool applied = true;
    for (auto _ : state)
        applied = t->ApplyPriceKindDefaults() && applied;
    if (!applied)
        state.SkipWithError("the presets were not applied");
}
BENCHMARK(PriceKindDefaults)->Unit(benchmark::kMicrosecond)->Iterations(bench_support::Passes(500));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    // Comes before any ticket is opened; if the desk cannot be prepared the program ends with 1
    // and runs no benchmark.
    if (!lina_lite_desk::Prepare(bo))
        return 1;
    // Creates operator 3's folder in the temporary program folder before the first ticket opens.
    QDir().mkpath(dir.file(QStringLiteral("UserData/3")));
    return bench_support::RunJoined(argc, argv);
}
