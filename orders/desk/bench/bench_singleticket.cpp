// The single entrust ticket in the trade window, against an in-process back office and its
// quote feed on loopback, as zhangwei: a security validated with its default direction to the
// available figure (one balance and one amount query), the default price with the feed
// answering, and a send without confirmation through to the panes' hand-over.
//   ./bench_singleticket --benchmark_filter=Send
#include "backoffice/feed/quotefeed.h"
#include "orders/desk/bench/tradedeskbench.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/desk/usingleentrustframe.h"
#include "quotes/hqinterface.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

std::unique_ptr<orders::TfrmTradeMain> g_desk;
orders::TSingleEntrust* g_ticket = nullptr;

// The two securities the ticket alternates between, so that every round asks afresh.
const char* const kCodes[] = {"600000SS", "600009SS"};

// A picker's validation as the walk over the fields runs it.
bool Validate(bool& force, bool (orders::TSingleEntrust::*validate)())
{
    return bench_support::ForcedCheck(*g_ticket, force, validate);
}

bool TakeSecurity(const char* interCode)
{
    g_ticket->bcStockCode->SetStockCode(QString::fromLatin1(interCode).left(6));
    return Validate(g_ticket->ForceFlags.StockCodeValid, &orders::TSingleEntrust::bcStockCodeValidate) &&
           g_ticket->IsSecurityValid();
}

void ValidateToAvailable(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        // The security, then its default direction with its price, as Enter walks on.
        if (!TakeSecurity(kCodes[i++ % 2]) ||
            !Validate(g_ticket->ForceFlags.DirectionValid, &orders::TSingleEntrust::bcEntrustDirectionValidate)) {
            state.SkipWithError("the security or its direction did not validate");
            return;
        }
    }
    state.counters["available"] = g_ticket->edtAvailable->GetAsFloat();
}
BENCHMARK(ValidateToAvailable)->Unit(benchmark::kMillisecond);

// The reply is kept per security: alternating codes makes each call ask the feed.
void DefaultPriceFromTheFeed(benchmark::State& state)
{
    double price = 0;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString code = QString::fromLatin1(kCodes[i++ % 2]);
        g_ticket->Input.InterCode = code;
        g_ticket->Input.ReportCode = code.left(6);
        g_ticket->Input.MarketNo = QStringLiteral("1");
        state.ResumeTiming();
        price = g_ticket->GetDefaultPrice(true);
    }
    if (price <= 0)
        state.SkipWithError("the feed gave no price");
    state.counters["price"] = price;
}
BENCHMARK(DefaultPriceFromTheFeed)->Unit(benchmark::kMillisecond);

void SendToThePanes(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!TakeSecurity(kCodes[0])) {
            state.SkipWithError("the security did not validate");
            return;
        }
        if (!Validate(g_ticket->ForceFlags.DirectionValid, &orders::TSingleEntrust::bcEntrustDirectionValidate) ||
            !Validate(g_ticket->ForceFlags.PriceTypeValid, &orders::TSingleEntrust::bcPriceTypeValidate)) {
            state.SkipWithError("the direction or price type did not validate");
            return;
        }
        g_ticket->edtPrice->SetValue(QStringLiteral("7.85"));
        g_ticket->edtAmount->SetValue(QStringLiteral("100"));
        state.ResumeTiming();
        if (!g_ticket->SendSingleEntrust()) {
            state.SkipWithError("the send failed");
            return;
        }
    }
}
BENCHMARK(SendToThePanes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInToTradeDesk(bo))
        return 1;
    QuoteFeedOptions q;
    q.port = 0;
    q.clock = FeedClockMode::Fixed;
    q.minute = 60;
    q.ticksPerSecond = 0;
    q.securities = {{QStringLiteral("1"), QStringLiteral("600000"), QStringLiteral("浦发银行"), 7850, 100},
                    {QStringLiteral("1"), QStringLiteral("600009"), QStringLiteral("上海机场"), 33200, 100}};
    QuoteFeed feed(q);
    feed.start();
    for (std::uint8_t channel : {std::uint8_t(0), std::uint8_t(1)})
        if (HqConnect(channel, QStringLiteral("127.0.0.1"), feed.port(), QString(), QString(), nullptr, true, 1) < 0)
            return 1;
    g_desk = bench_support::OpenTradeDesk(1801, orders::InstallSingleEntrustFactory);
    g_ticket = dynamic_cast<orders::TSingleEntrust*>(g_desk->SingleTicket());
    if (!g_ticket)
        return 1;
    const int rc = bench_support::RunJoined(argc, argv);
    g_desk.reset();
    for (std::uint8_t channel = 0; channel < 3; ++channel)
        HqDisconnect(channel);
    feed.stop();
    return rc;
}
