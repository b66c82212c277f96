// "计算" and "确定" of the multi-account entry over an in-process back office as zhangwei with
// 500 more accounts of four Shanghai units: 6,000,000 shares of 600000 divided equally over the
// 2,000 ticked units at three weighted quote prices (6,000 price rows, `DivideOver2000Units`);
// those rows checked, split into 6,000 entrusts and sent in one call on loopback
// (`SendSixThousandEntrusts`) beside the same packet through the sending routine alone
// (`BareCombiSend`); an amount typed into "委托预览" over 2,000 rows (`PreviewKeystroke`).
//   ./bench_multidivide --benchmark_filter=Divide
#include "testing/bench/benchsupport.h"
#include "testing/bench/multiaccountdesk.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "orders/combi/frmpreentrust.h"
#include "orders/multiaccount/frmmultientgrid.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/send/sendentrusts.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <memory>

namespace {

namespace ma = orders::multiaccount;

// Four units to a fund, so main seeds kUnits / 4 = 500 funds.
constexpr int kUnits = 2000;

// The window, grid and order head are set up once in main and shared by the benchmarks. The host
// is a global, but main resets it itself before returning.
std::unique_ptr<QWidget> g_host;
ma::TfrmMultiEntGrid* g_grid = nullptr;
ma::TMultiEntrustInfo g_head;

ma::TMultiEntrustInfo Head()
{
    ma::TMultiEntrustInfo i;
    i.MarketNo = QStringLiteral("1");
    i.InterCode = QStringLiteral("600000SS");
    i.ReportCode = QStringLiteral("600000");
    i.StockType = QStringLiteral("0");
    i.AssetClass = QStringLiteral("1");
    i.CurrencyNo = QStringLiteral("CNY");
    i.EntrustDirection = QStringLiteral("1");
    i.IsBuy = true;
    i.BuyUnit = i.TradeUnit = 100;
    i.SaleUnit = 1;
    i.PriceStep = 0.01;
    i.CheckEnableBalance = i.CheckEnableAmount = QStringLiteral("1");
    i.TradeStrategy.vc_amount_mode = QStringLiteral("1");
    i.TradeStrategy.vc_amount_distru = QStringLiteral("1");
    i.TradeStrategy.vc_price_mode = QStringLiteral("2");
    // The weights 40, 30 and 30 add up to 100, and the three prices turn 2,000 units into 6,000
    // price rows. Of 3,000 shares per unit they make 1,200, 900 and 900, all multiples of the buy
    // unit of 100.
    i.TradeStrategy.vc_price_hangqin = QStringLiteral("13|40,1|30,6|30,");
    i.InputAmount = 3000.0 * kUnits;
    i.QuoteReceived = true;
    i.QuotePrice = i.LastPrice = i.PreClosePrice = 7.85;
    for (int k = 0; k < 5; ++k) {
        // Levels 0 to 4 fall from 7.84 to 7.80 and levels 5 to 9 rise from 7.86 to 7.90, one price
        // step apart on either side of the last price 7.85.
        i.BookLevels[size_t(k)] = {7.84 - 0.01 * k, 10000};
        i.BookLevels[size_t(5 + k)] = {7.86 + 0.01 * k, 10000};
    }
    i.CalcPrice = 7.85;
    return i;
}

// Runs the division on the shared grid and returns the number of price rows. Callers judge the
// result by that count or by the placed total.
size_t Divide()
{
    QString error;
    g_grid->CalcEntrustAmounts(g_head, error);
    return g_grid->EntrustRows().size();
}

void DivideOver2000Units(benchmark::State& state)
{
    size_t rows = 0;
    for (auto _ : state)
        rows = Divide();
    state.counters["entrust rows"] = double(rows);
    // An exact comparison of doubles works here because both sides are whole share counts,
    // 6,000,000 when all is placed.
    if (g_grid->GetTotalAmount() != g_head.InputAmount)
        state.SkipWithError("the total was not placed");
}
BENCHMARK(DivideOver2000Units)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void SendSixThousandEntrusts(benchmark::State& state)
{
    // Starts at a value other than 0, so a callback that never came is not taken for success.
    int done = 99;
    // The callback holds a reference to a local variable, which is why it is removed again after
    // the loop.
    g_grid->OnSendDone = [&done](int Code) { done = Code; };
    size_t sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The rows are divided anew before each pass with the clock stopped, so only checking and
        // sending are timed.
        Divide();
        state.ResumeTiming();
        // The check comes first, and a refusal there skips the send.
        if (g_grid->CheckEntrusts(g_head) != 0 ||
            g_grid->SendGridEntrusts(g_head, ma::RMultiSingleEntrustParam{}, false, false) != 0)
            state.SkipWithError("refused before the send");
        sent = g_grid->dssubscribedata.size();
    }
    g_grid->OnSendDone = nullptr;
    state.counters["accepted"] = double(sent);
    // Both must hold: the callback reported 0 and 3 × 2,000 = 6,000 entrusts are listed.
    if (done != 0 || sent != 3u * kUnits)
        state.SkipWithError("not every entrust was accepted");
}
BENCHMARK(SendSixThousandEntrusts)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(2));

// The reference: the same records through the sending routine alone.
void BareCombiSend(benchmark::State& state)
{
    Divide();
    // One untimed send through the grid fills SentEntrusts, the source of the copies below. This
    // benchmark therefore also works when it is filtered to run alone.
    g_grid->SendGridEntrusts(g_head, ma::RMultiSingleEntrustParam{}, false, false);
    std::vector<std::unique_ptr<orders::TIN_SINGLE_ENTRUST>> copies;
    for (auto _ : state) {
        state.PauseTiming();
        // The copies own the records and the send list only points at them, so they stay alive
        // through the call and are released at the start of the next pass, outside the timing.
        copies.clear();
        std::vector<orders::TIN_SINGLE_ENTRUST*> send;
        for (const auto& e : g_grid->SentEntrusts) {
            copies.push_back(std::make_unique<orders::TIN_SINGLE_ENTRUST>());
            orders::CopySingleEntrust(*copies.back(), *e);
            // Cleared so that a copy does not go out with the serial number of the entrust it was
            // made from.
            copies.back()->l_entrust_serial_no = 0;
            send.push_back(copies.back().get());
        }
        state.ResumeTiming();
        orders::TQuietResult out;
        QStringList lines;
        orders::SendEntrustsQuiet(send, out, lines);
        state.counters["accepted"] = double(out.AcceptedCount);
    }
}
BENCHMARK(BareCombiSend)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(2));

// One typed amount in the preview of 2,000 rows: checked against its unit's reserve and kept
// with its balance.
void PreviewKeystroke(benchmark::State& state)
{
    orders::TfrmPreEntrust preview;
    preview.CashCheckFlag = QStringLiteral("1");
    for (int k = 0; k < kUnits; ++k) {
        orders::REntrustData d;
        // Integer division puts four units in a fund: k = 0 to 3 share fund 1000 and k = 4 starts
        // fund 1001.
        d.FundId = 1000 + k / 4;
        d.AssetId = 100000 + k;
        d.InterCode = g_head.InterCode;
        d.ReportCode = g_head.ReportCode;
        d.MarketNo = g_head.MarketNo;
        d.Direction = g_head.EntrustDirection;
        d.StockType = g_head.StockType;
        d.AssetClass = g_head.AssetClass;
        d.EntrustAmount = 3000;
        d.EntrustPrice = 7.85;
        // An amount of 3,000 at 7.85 costs 23,550, far below this balance, so the typed amounts
        // are covered.
        d.EnableBalance = 1e8;
        d.BuyUnit = 100;
        d.SaleUnit = 1;
        d.PriceTypeCaption = QStringLiteral("限价");
        d.PriceTypeKey = QStringLiteral("0|限价");
        preview.AddEntrustRow(d);
    }
    int typed = 0;
    for (auto _ : state) {
        // Row 1000 starts at 3,000 and gets 2,000 first, then 3,000, and so on, so each pass
        // changes the amount. The text carries its thousands separator, as a user may type it.
        const bool kept = preview.SetAmountText(kUnits / 2, typed++ % 2 ? QStringLiteral("3,000") : QStringLiteral("2,000"));
        benchmark::DoNotOptimize(kept);
    }
    state.counters["rows"] = double(preview.RowCount());
}
BENCHMARK(PreviewKeystroke)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(200));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    // Seeds 500 accounts with four units each, 2,000 in all, before the grid loads its accounts.
    bench_support::SeedMultiAccountDesk(bo.office().database(), kUnits / 4, kUnits, 4);
    // The list of accounts without channel would wait for an answer.
    QTimer closer;
    // A modal dialog runs its own event loop, in which this timer still fires, so a call that
    // opens one gets control back within about 20 ms. The timer goes on through the benchmarks as
    // well.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget())
            m->close();
    });
    closer.start(20);
    g_host = std::make_unique<QWidget>();
    g_host->resize(1200, 600);
    g_grid = ma::CreateMultiEntGrid(g_host.get(), nullptr);
    g_host->show();
    g_head = Head();
    // The steps build on one another: the rows must exist before their settings are checked, and
    // the figures are refreshed before units are ticked and the amount is divided.
    g_grid->LoadAccounts(g_head);
    g_grid->CheckAccountSettings(g_head);
    g_grid->RefreshEnableFigures(g_head);
    g_grid->CheckAll(true);
    // Only the seeded units: zhangwei's own accounts stay out.
    {
        std::vector<ma::TAccountWeight> weights;
        for (TTreeRowData* r : g_grid->Rows())
            if (g_grid->Value(r, "L_ASSET_ID") >= 100000)
                weights.push_back({int(g_grid->Value(r, "L_FUND_ID")), int(g_grid->Value(r, "L_ASSET_ID")), 1});
        g_grid->ApplyAccountStrategy(weights);
    }
    g_grid->UpdateEnableBuy(g_head);
    // A trial run before anything is measured: unless it yields 6,000 price rows, the program ends
    // with 1.
    if (Divide() != 3u * kUnits)
        return 1;
    const int rc = bench_support::RunJoined(argc, argv);
    // Destroys the window while the application and the back office still exist. Left to the
    // global's own destructor, it would go only after both locals of main are gone.
    g_host.reset();
    return rc;
}
