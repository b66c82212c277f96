// The batch entrust ticket in the trade window, against an in-process back office on loopback,
// as zhangwei: a 100-entrust ladder built, packed, sent to "svc_entrustcombi", its reply read
// and the entrusts handed to the panes; and the ladder rebuilt on a keystroke of the total for
// the inputs that make it longest (a billion in one-unit steps, rising, even and falling).
//   ./bench_batchticket --benchmark_filter=Send
#include "backoffice/core/journal.h"
#include "orders/desk/bench/tradedeskbench.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/desk/formbatchentrust.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

std::unique_ptr<orders::TfrmTradeMain> g_desk;
orders::TfrmBatchEntrust* g_ticket = nullptr;
testing_support::BackOfficeFixture* g_bo = nullptr;

bool Validate(bool& force, bool (orders::TSingleEntrust::*validate)())
{
    return bench_support::ForcedCheck(*g_ticket, force, validate);
}

// 600000 bought at the limit price type: what the Enter walk over the pickers leaves.
bool TakeSecurity()
{
    g_ticket->bcStockCode->SetStockCode(QStringLiteral("600000"));
    return Validate(g_ticket->ForceFlags.StockCodeValid, &orders::TSingleEntrust::bcStockCodeValidate) &&
           Validate(g_ticket->ForceFlags.DirectionValid, &orders::TSingleEntrust::bcEntrustDirectionValidate) &&
           Validate(g_ticket->ForceFlags.PriceTypeValid, &orders::TSingleEntrust::bcPriceTypeValidate);
}

// The calls of "svc_entrustcombi" and the back office's mean time on one, in milliseconds.
int CombiCalls(double& serviceMs)
{
    int n = 0;
    qint64 micros = 0;
    for (const JournalEntry& e : g_bo->office().journal().entries())
        if (e.service.startsWith(u"svc_entrustcombi")) {
            ++n;
            micros += e.micros;
        }
    serviceMs = n ? double(micros) / n / 1000.0 : 0;
    return n;
}

// 100 entrusts of 100 shares, 7.85 rising by 0.01: "确定" to the panes' hand-over.
void SendHundredToThePanes(benchmark::State& state)
{
    g_bo->office().journal().clear();
    std::int64_t sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!TakeSecurity()) {
            state.SkipWithError("the security, direction or price type did not validate");
            return;
        }
        g_ticket->bcdtPriceStar->SetValue(QStringLiteral("7.85"));
        g_ticket->bcdtPriceInc->SetValue(QStringLiteral("0.01"));
        g_ticket->bcdtPriceEnd->SetValue(QStringLiteral("0"));
        g_ticket->bcdtAmoutStar->SetValue(QStringLiteral("100"));
        g_ticket->bcdtAmoutInc->SetValue(QStringLiteral("0"));
        state.ResumeTiming();
        g_ticket->bcdtAmoutSum->SetValue(QStringLiteral("10000"));
        g_ticket->btnYesClick();
        state.PauseTiming();
        if (g_ticket->FSendStatus != 0) {
            state.SkipWithError("the ladder was not sent whole");
            return;
        }
        sent += 100;
        state.ResumeTiming();
    }
    state.counters["entrusts"] = double(sent);
    double serviceMs = 0;
    state.counters["combi_calls"] = CombiCalls(serviceMs);
    state.counters["service_ms"] = serviceMs;
}
// A fixed count of ladders: each leaves 100 more entrusts in the panes, and the count Google
// Benchmark picks by a pass's CPU time (under 1 ms) sent hundreds of thousands and never ended.
BENCHMARK(SendHundredToThePanes)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

// One keystroke of the total: its change handler rebuilds the ladder and the count label.
void LadderPerKeystroke(benchmark::State& state)
{
    static const char* const kSteps[][2] = {{"100", "-100"}, {"100", "0"}, {"100", "100"}};
    const auto& [start, step] = kSteps[state.range(0)];
    if (!TakeSecurity()) {
        state.SkipWithError("the security did not validate");
        return;
    }
    g_ticket->bcdtAmoutStar->SetValue(QString::fromLatin1(start));
    g_ticket->bcdtAmoutInc->SetValue(QString::fromLatin1(step));
    int i = 0;
    for (auto _ : state)
        g_ticket->bcdtAmoutSum->SetValue(i++ % 2 ? QStringLiteral("1000000000") : QStringLiteral("999999900"));
    state.counters["entrusts"] = double(g_ticket->FAmounts.Count);
    state.counters["kept"] = double(g_ticket->FAmounts.Amounts.size());
    state.SetLabel(std::string("start ") + start + ", step " + step);
}
BENCHMARK(LadderPerKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInToTradeDesk(bo))
        return 1;
    g_desk = bench_support::OpenTradeDesk(1802, orders::InstallBatchEntrustFactory);
    g_ticket = dynamic_cast<orders::TfrmBatchEntrust*>(g_desk->BatchTicket());
    if (!g_ticket)
        return 1;
    const int rc = bench_support::RunJoined(argc, argv);
    g_desk.reset();
    return rc;
}
