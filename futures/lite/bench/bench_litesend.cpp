// "确定" on the compact desk's vertical ordinary ticket as lina over an in-process back office
// on loopback: one lot of CU2703 to open, without confirmation, to the entrust store's
// hand-over (`SendOne`, goal 40 ms; `service_ms` the back office's own time on
// "svc_future_entr" from its journal); an intelligent sale of 4 against her 3 long lots, two
// records after the batch trial (`IntelligentWithTrial`, goal 60 ms); and the horizontal
// ticket's row arranged (`ArrangeHorizontal`, goal 2 ms).
//   ./bench_litesend --benchmark_filter=SendOne
#include "backoffice/core/journal.h"
#include "testing/bench/benchsupport.h"
#include "futures/lite/bench/linalitedesk.h"
#include "framework/data/common/kwpublic.h"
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
#include <QFile>

#include <memory>

namespace {

testing_support::BackOfficeFixture* g_bo = nullptr;

// The contract, side and key checked and the amount left, as the operator leaves them.
bool Prepare(futures::TfrmFutureLiteTicket& t, const char* Side, const char* Amount)
{
    return testing_support::RefuseBoxesDuring([&] {
               t.ContractBox->SetInterCode(QStringLiteral("CU2703SQ"));
               t.ContractBox->ResetValidation();
               t.ContractBox->Validate();
               t.DirectionPicker->SetValue(QLatin1String(Side));
               t.DirectionPicker->ResetValidation();
               t.DirectionPicker->Validate();
               if (!t.OpenClosePicker->isHidden()) {
                   t.OpenClosePicker->SetValue(QStringLiteral("K"));
                   t.OpenClosePicker->ResetValidation();
                   t.OpenClosePicker->Validate();
               }
               t.edtEntrustAmount->SetValue(QLatin1String(Amount));
               t.edtEntrustAmount->ResetValidation();
               t.edtEntrustAmount->Validate();
           }).isEmpty() &&
           t.Valid.StockCodeValid;
}

void Press(benchmark::State& state, const char* Side, const char* Amount, int Records, const char* Intelligent)
{
    SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkIntelligentKP"), QLatin1String(Intelligent));
    SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkRisk"), QLatin1String(Intelligent));
    futures::TfrmFutureSingleEntrustLite ticket(nullptr, true);
    ticket.show();
    bench_support::Settle();
    g_bo->office().journal().clear();
    int sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Her long position back to 3 lots and no order waiting: every press sends the same.
        g_bo->exec(QStringLiteral(
            "delete from tentrusts where l_operator_no = 3 and vc_inter_code = 'CU2703SQ'; update tunitstock set "
            "l_current_amount = 3, l_usable_amount = 3 where l_unit_id = 11201; delete from tunitstock where "
            "l_basecombi_id = 311 and vc_inter_code = 'CU2703SQ' and c_position_direction = '2'"));
        if (!Prepare(ticket, Side, Amount)) {
            state.SkipWithError("CU2703 refused");
            return;
        }
        state.ResumeTiming();
        QStringList boxes = testing_support::RefuseBoxesDuring([&] { ticket.btnYesClick(); });
        state.PauseTiming();
        if (!boxes.isEmpty()) {
            state.SkipWithError(boxes.join(QLatin1Char('|')).toStdString().c_str());
            return;
        }
        sent += Records;
        state.ResumeTiming();
    }
    state.counters["records"] = double(sent) / double(state.iterations());
    state.counters["service_ms"] = bench_support::MeanServiceMs(g_bo->office(), "svc_future_entr");
    state.counters["trial_ms"] = bench_support::MeanServiceMs(g_bo->office(), "svc_totalrisk");
}

void SendOne(benchmark::State& state)
{
    Press(state, "1", "1", 1, "0");
}
BENCHMARK(SendOne)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

void IntelligentWithTrial(benchmark::State& state)
{
    Press(state, "2", "4", 2, "1");
}
BENCHMARK(IntelligentWithTrial)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

void ArrangeHorizontal(benchmark::State& state)
{
    futures::TfrmFutureSingleHorizontal ticket(nullptr);
    ticket.show();
    bench_support::Settle();
    for (auto _ : state)
        ticket.ArrangeHorizontalInputs();
    state.counters["inputs"] = ticket.CollectHorizontalInputs(0, nullptr);
}
BENCHMARK(ArrangeHorizontal)->Unit(benchmark::kMicrosecond)->Iterations(bench_support::Passes(200));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!lina_lite_desk::Prepare(bo))
        return 1;
    QDir().mkpath(dir.file(QStringLiteral("UserData/3")));
    return bench_support::RunJoined(argc, argv);
}
