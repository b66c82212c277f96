// "确定" on the compact desk's plus-style enhanced ticket as lina over an in-process back office
// on loopback, without confirmation: a take-profit and stop-loss buy of M2705 through its opening
// entrust and "svc_fut_pluscof" (`StopOrder`, goal 60 ms; `service_ms` the back office's own time
// on both services from its journal); a quote-condition buy stored by "svc_fut_preentr" to its
// row on the monitor (`QuoteCondition`, goal 40 ms); and the confirmation text (`ConfirmText`,
// goal 0.2 ms).
//   ./bench_liteplus --benchmark_filter=StopOrder
#include "backoffice/core/journal.h"
#include "testing/bench/benchsupport.h"
#include "futures/lite/bench/linalitedesk.h"
#include "futures/lite/bench/futureslitedesk.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/preentrust/frmpreentrustlite.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include <memory>

namespace {

// Points at the fixture on main's stack. Press uses it without a null check, so main has to set it
// before RunJoined starts the benchmarks.
testing_support::BackOfficeFixture* g_bo = nullptr;

// Types a value and runs the field's check the way leaving the field would. The result of Validate
// is dropped here; a refusal that raises a box reaches Prepare through its list of boxes.
void Leave(TBcEdit* Edit, const char* Value)
{
    Edit->SetValue(QLatin1String(Value));
    Edit->ResetValidation();
    Edit->Validate();
}

// The type, M2705, a buy to open at 2890 for one lot, as she leaves them; then the type's own
// fields.
bool Prepare(futures::TfrmFuturePlusTradeStyleTwo& t, const char* Type)
{
    // The whole entry runs inside the box collector, so one list tells whether any field of the
    // sequence objected.
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        t.EntrustType->SetValue(QLatin1String(Type));
        // The quote goes in before the contract is checked, and under the same inter code, so the
        // check already finds prices for it.
        t.SetPushedQuote(QStringLiteral("M2705DS"), bench_support::MealQuote());
        t.ContractBox->SetInterCode(QStringLiteral("M2705DS"));
        t.ContractBox->ResetValidation();
        t.ContractBox->Validate();
        t.DirectionPicker->SetValue(QStringLiteral("1"));
        t.DirectionPicker->ResetValidation();
        t.DirectionPicker->Validate();
        // isVisibleTo asks about the picker relative to the ticket, so the answer does not depend
        // on the ticket itself being on screen. A ticket that hides the picker has no open/close
        // key to fill.
        if (t.OpenClosePicker->isVisibleTo(&t)) {
            t.OpenClosePicker->SetValue(QStringLiteral("K"));
            t.OpenClosePicker->ResetValidation();
            t.OpenClosePicker->Validate();
        }
        // Written straight into the order record, so no field check runs for the price type.
        t.Order.PriceType = QStringLiteral("2");
        Leave(t.edtEntrustPrice, "2890");
        Leave(t.edtEntrustAmount, "1");
        // Press passes "3" or "7". For "3" the 2890 left above is replaced: the price entry ends
        // on 2900 and bcdtTriggerPrice on 2880. For "7" the entry stays at 2890.
        if (QLatin1String(Type) == QLatin1String("3")) {
            // the price entry holds the trigger, bcdtTriggerPrice the order price
            Leave(t.edtEntrustPrice, "2900");
            t.bcdctnry3->SetItemIndex(0);
            t.bcdt3->SetValue(QStringLiteral("2"));
            Leave(t.bcdtTriggerPrice, "2880");
        } else {
            // distances: profit 20 above, stop 10 below
            t.bcdctnry3->SetItemIndex(0);
            t.bcdt3->SetValue(QStringLiteral("1"));
            t.bcdtZYTrigger->SetValue(QStringLiteral("20"));
            t.bcdctnryOtherZYPrice->SetItemIndex(0);
            t.bcdt7->SetValue(QStringLiteral("1"));
            t.bcdZSTrigger->SetItemIndex(0);
            t.edtZSTrigger->SetValue(QStringLiteral("1"));
            t.bcdtZSTrigger->SetValue(QStringLiteral("10"));
            t.bcdctnryOtherZSPrice->SetItemIndex(1);
            t.bcdt4->SetValue(QStringLiteral("1"));
        }
    });
    // Both tests are needed: a refused price can raise a box while the contract stays valid, and a
    // contract can be refused without a box.
    return boxes.isEmpty() && t.Valid.StockCodeValid;
}

// One ticket and one monitor serve the whole run. A pass clears the stored orders and refills the
// ticket with the clock stopped, then times the press alone. Service2 may be null when a press
// uses a single service.
void Press(benchmark::State& state, const char* Type, const char* Service1, const char* Service2)
{
    futures::TfrmFuturePlusTradeStyleTwo ticket(nullptr);
    futures::TfrmPreEntrustLite monitor(nullptr);
    ticket.SetPreEntrust(&monitor);
    ticket.resize(420, 640);
    ticket.show();
    bench_support::Settle();
    // Cleared after the ticket is up, so calls made while it opened do not enter the service
    // means.
    g_bo->office().journal().clear();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // no order of hers waiting: every press sends the same
        g_bo->exec(QStringLiteral("delete from tentrusts where l_operator_no = 3 and vc_inter_code = 'M2705DS'; delete "
                                  "from tfuturepreentrust where l_operator_no = 3; delete from tfuturepredeepentrust"));
        if (!Prepare(ticket, Type)) {
            state.SkipWithError("M2705 refused");
            return;
        }
        const int before = monitor.Rows().RecordCount();
        state.ResumeTiming();
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            // Focus moves to the button first, as a real click would do, so whatever the ticket
            // does on leaving a field is part of the timed press.
            ticket.btnYes->setFocus();
            ticket.btnYesClick();
        });
        state.PauseTiming();
        if (!boxes.isEmpty()) {
            state.SkipWithError(boxes.join(QLatin1Char('|')).toStdString().c_str());
            return;
        }
        // An accepted order empties the contract box, so a code still standing there means the
        // press went nowhere even though no box appeared.
        if (!ticket.ContractBox->GetInterCode().isEmpty()) {
            state.SkipWithError("not accepted");
            return;
        }
        rows += monitor.Rows().RecordCount() - before;
        // The next pass opens with PauseTiming, which needs a running clock.
        state.ResumeTiming();
    }
    // Mean rows added per press: 30 presses that add one row each give 1.0. The casts keep the
    // division from truncating.
    state.counters["monitor_rows"] = double(rows) / double(state.iterations());
    // The two means are added, not averaged: 6 ms and 4 ms give 10 ms. A null Service2 adds 0.
    state.counters["service_ms"] = bench_support::MeanServiceMs(g_bo->office(), Service1) +
                                   (Service2 ? bench_support::MeanServiceMs(g_bo->office(), Service2) : 0);
}

void StopOrder(benchmark::State& state)
{
    // Set before Press builds the ticket, so the ticket is created with the parameter already on.
    SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkPlusOffset"), QStringLiteral("1"));
    Press(state, "7", "svc_future_entr", "svc_fut_pluscof");
}
// A fixed number of passes, because the untimed clearing and refilling would make a run sized by
// the library's minimum time very long.
BENCHMARK(StopOrder)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

void QuoteCondition(benchmark::State& state)
{
    Press(state, "3", "svc_fut_preentr", nullptr);
}
BENCHMARK(QuoteCondition)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

void ConfirmText(benchmark::State& state)
{
    futures::liteticket::TOrderTexts t;
    t.DirectionName = QStringLiteral("买入开仓");
    t.ReportCode = QStringLiteral("M2705");
    t.InterCode = QStringLiteral("M2705DS");
    t.StockName = QStringLiteral("豆粕2705");
    t.PriceType = QStringLiteral("2");
    t.PriceUnit = QStringLiteral("元/吨");
    t.FundName = QStringLiteral("稳健一号");
    t.UnitName = QStringLiteral("期货单元");
    t.Price = 3500;
    t.Tick = 1;
    t.Amount = 2;
    // Gives 70000, and the deposit below it 8400.
    t.Value = 3500 * 2 * 10;
    t.Deposit = t.Value * 0.12;
    t.AccountMode = 2;
    t.Condition = QStringLiteral("止盈条件：当最新价连续1次大于等于3,520元/吨时触发");
    t.Prices = QStringLiteral("止盈价格：卖一价 - 1价位");
    // The lengths are summed and handed to DoNotOptimize so the compiler cannot drop the calls.
    qsizetype length = 0;
    for (auto _ : state)
        length += futures::liteticket::EnhancedConfirmText(t).size();
    benchmark::DoNotOptimize(length);
}
BENCHMARK(ConfirmText)->Unit(benchmark::kMicrosecond)->Iterations(bench_support::Passes(2000));

}  // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before the first widget is created.
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // her usable margin is the position panel's
    bo.exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (70008, '3')"));
    // The parameter row above is in place before this logs in and refreshes the caches. A failed
    // login ends the program with code 1 and no benchmark runs.
    if (!lina_lite_desk::Prepare(bo))
        return 1;
    QDir().mkpath(dir.file(QStringLiteral("UserData/3")));
    return bench_support::RunJoined(argc, argv);
}
