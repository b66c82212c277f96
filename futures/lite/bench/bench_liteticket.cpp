// The compact desk's ordinary ticket over an in-process back office as lina: a contract
// checked on the vertical ticket with the quote pushed to it (the cache, the holder and the
// four loads; goal p50 40 ms, at most 1.5 times the same calls alone), and a price keystroke
// with its money display while the quote is fresh (goal 1 ms).
//   ./bench_liteticket --benchmark_filter=ContractCheck
#include "testing/bench/benchsupport.h"
#include "futures/lite/bench/linalitedesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "orders/services/entrust/entrustsupport.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// CU2703's quote as the desk pushes it: limits, book and last all known.
futures::TFutureQuoteRecord CuQuote()
{
    futures::TFutureQuoteRecord q{};
    q[3] = 72300;
    q[6] = 72290;
    q[7] = 12;
    q[8] = 72310;
    q[9] = 9;
    q[10] = 72150;
    q[15] = 77200;
    q[16] = 67100;
    return q;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void ContractCheck(benchmark::State& state)
{
    futures::TfrmFutureSingleEntrustLite ticket(nullptr, true);
    ticket.show();
    bench_support::Settle();
    std::vector<double> checks, calls;
    for (auto _ : state) {
        ticket.SetPushedQuote(QStringLiteral("CU2703SQ"), CuQuote());
        ticket.ContractBox->SetInterCode(QStringLiteral("CU2703SQ"));
        QElapsedTimer t;
        t.start();
        ticket.ContractBox->ResetValidation();
        const bool valid = ticket.ContractBox->Validate() && ticket.Valid.StockCodeValid;
        checks.push_back(t.nsecsElapsed() / 1e6);
        state.PauseTiming();
        if (!valid) {
            state.SkipWithError("CU2703 refused");
            return;
        }
        // The same calls alone: the cache rows, the holder and the four loads.
        orders::TFutureEntrust o = ticket.Order;
        t.restart();
        {
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            stocks->GetStock(o.InterCode);
            orders::TFundChannelAndHolder h;
            orders::GetFundChannelAndHolder(o.FundId, o.MarketNo, o.InvestType, h);
            futures::LoadFuturesInfo(o, false);
            futures::LoadFutureDepositRatio(o);
            futures::LoadFutureCanUseBalance(o, 72300);
            futures::LoadFutureCanUseAmount(o);
        }
        calls.push_back(t.nsecsElapsed() / 1e6);
        state.ResumeTiming();
    }
    state.counters["check_p50_ms"] = Median(checks);
    state.counters["calls_p50_ms"] = Median(calls);
    state.counters["check_to_calls"] = Median(calls) > 0 ? Median(checks) / Median(calls) : 0;
}
BENCHMARK(ContractCheck)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

void PriceKeystroke(benchmark::State& state)
{
    futures::TfrmFutureSingleEntrustLite ticket(nullptr, true);
    ticket.show();
    bench_support::Settle();
    ticket.SetPushedQuote(QStringLiteral("CU2703SQ"), CuQuote());
    ticket.ContractBox->SetInterCode(QStringLiteral("CU2703SQ"));
    if (!testing_support::RefuseBoxesDuring([&] { ticket.ContractBox->Validate(); }).isEmpty() ||
        !ticket.Valid.StockCodeValid) {
        state.SkipWithError("CU2703 refused");
        return;
    }
    ticket.edtEntrustAmount->SetValue(QStringLiteral("2"));
    QLineEdit* price = ticket.edtEntrustPrice->ValueEdit();
    price->setFocus();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ticket.SetPushedQuote(QStringLiteral("CU2703SQ"), CuQuote());  // fresh, as the desk keeps it
        if (++n % 6 == 0)
            price->clear();
        state.ResumeTiming();
        QTest::keyClick(price, Qt::Key_7);
    }
    state.counters["deposit"] = ticket.edtdeposit->GetAsFloat();
}
BENCHMARK(PriceKeystroke)->Unit(benchmark::kMicrosecond)->Iterations(bench_support::Passes(200));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    if (!lina_lite_desk::Prepare(bo))
        return 1;
    return bench_support::RunJoined(argc, argv);
}
