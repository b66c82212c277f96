// "确定" of the combination basket over an in-process back office on loopback, as zhangwei:
// 400 share buys and 100 futures closes ticked, checked, confirmed once, sent on the program's
// pool as one "svc_entrustcombi" and one "svc_future_entr", the replies matched back to their
// rows by key, the result list answered and the 500 rows removed (`service_ms` the back
// office's own time on the two calls). And the checks alone: from "确定" to the
// confirmation's opening, the confirmation refused.
//   ./bench_combisend --benchmark_filter=Send
#include "backoffice/core/journal.h"
#include "orders/combi/bench/combibasketdesk.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <initializer_list>
#include <memory>
#include <utility>

namespace {

constexpr int kShares = 400, kContracts = 100;

bench_support::BasketWindow* g_basket = nullptr;
testing_support::BackOfficeFixture* g_bo = nullptr;

void Append(std::initializer_list<std::pair<const char*, QVariant>> Values)
{
    TKwDataSet& r = g_basket->Rows();
    r.Append();
    for (const auto& [f, v] : Values)
        r.FieldByName(QString::fromLatin1(f)).SetValue(v);
    r.FieldByName(QStringLiteral("B_FROZEN_FLAG")).SetValue(true);
    r.Post();
}

// The basket as a filled and validated one holds it: a buy of 100 of each share at 7.60 in the
// blue-chip combination, a close of one long of each contract in the innovation fund.
void FillBasket()
{
    g_basket->Rows().EmptyDataSet();
    for (int i = 0; i < kShares; ++i) {
        const QString code = bench_support::BasketShare(i);
        Append({{"VC_INTER_CODE", code + QStringLiteral("SS")},
                {"VC_REPORT_CODE", code},
                {"VC_STOCK_NAME", QStringLiteral("样本%1").arg(i)},
                {"C_MARKET_NO", QStringLiteral("1")},
                {"C_STOCK_TYPE", QStringLiteral("0")},
                {"C_ENTRUST_DIRECTION", QStringLiteral("买入")},
                {"C_ENTRUST_DIRECTION_KEY", QStringLiteral("1|买入")},
                {"C_PRICE_TYPE", QStringLiteral("限价")},
                {"C_PRICE_TYPE_KEY", QStringLiteral("0|限价")},
                {"EN_ENTRUST_PRICE", 7.6},
                {"en_last_price", 7.6},
                {"L_ENTRUST_AMOUNT", 100.0},
                {"EN_BALANCE", 760.0},
                {"L_ENABLE_AMOUNT", 0.0},
                {"EN_ENABLE_BALANCE", 10000000.0},
                {"L_FUND_ID", 1.0},
                {"L_ASSET_ID", 11.0},
                {"L_BASECOMBI_ID", 111.0},
                {"VC_STOCKHOLDER_ID", QStringLiteral("B880100001")},
                {"VC_REPORT_SEAT", QStringLiteral("23560")},
                {"C_LIMIT_FLAF", QStringLiteral("0")}});
    }
    for (int i = 0; i < kContracts; ++i) {
        const QString code = bench_support::BasketContract(i);
        Append({{"VC_INTER_CODE", code + QStringLiteral("ZJ")},
                {"VC_REPORT_CODE", code},
                {"VC_STOCK_NAME", QStringLiteral("合约%1").arg(i)},
                {"C_MARKET_NO", QStringLiteral("7")},
                {"C_ENTRUST_DIRECTION", QStringLiteral("卖出平仓")},
                {"C_ENTRUST_DIRECTION_KEY", QStringLiteral("W|卖出平仓")},
                {"C_PRICE_TYPE", QStringLiteral("限价")},
                {"C_PRICE_TYPE_KEY", QStringLiteral("2|限价")},
                {"EN_ENTRUST_PRICE", 3912.6},
                {"en_last_price", 3912.6},
                {"L_ENTRUST_AMOUNT", 1.0},
                {"L_ENABLE_AMOUNT", 10.0},
                {"EN_ENABLE_BALANCE", 10000000.0},
                {"EN_Deposit_Ratio", 0.12},
                {"L_FUND_ID", 20.0},
                {"L_ASSET_ID", 91.0},
                {"L_BASECOMBI_ID", 911.0},
                {"VC_STOCKHOLDER_ID", QStringLiteral("F880100020")},
                {"VC_REPORT_SEAT", QStringLiteral("0018")}});
    }
}

// The next dialogs answered in turn: OK (the list's btnEnter, a box's btnOK) or refused.
void Answer(std::vector<bool> Answers, size_t At = 0)
{
    if (At >= Answers.size())
        return;
    testing_support::WhenModal(
        [Answers, At](QWidget* w) {
            Answer(Answers, At + 1);
            const bool ok = Answers[At];
            for (const char* name : {ok ? "btnEnter" : "btnCancel", ok ? "btnOK" : "btnNo", ok ? "btnYes" : "btnNo"})
                if (auto* b = testing_support::Child<QPushButton>(w, name); b && b->isVisible()) {
                    b->click();
                    return;
                }
            w->close();
        },
        nullptr, 20000);
}

void WaitForPass()
{
    bench_support::BasketWindow::WaitUntil(
        [] { return !g_basket->window->SendBusy() && testing_support::PendingModalHooks() == 0; });
}

// The calls of Service; Micros gets the back office's own time on them.
int Calls(const char* Service, qint64& Micros)
{
    int n = 0;
    for (const JournalEntry& e : g_bo->office().journal().entries())
        if (e.service == QLatin1String(Service)) {
            ++n;
            Micros += e.micros;
        }
    return n;
}

void Send500Rows(benchmark::State& state)
{
    int sent = 0, combi = 0, futures = 0;
    qint64 micros = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillBasket();
        g_bo->office().journal().clear();
        state.ResumeTiming();
        Answer({true, true});
        g_basket->window->btnYesClick();
        WaitForPass();
        state.PauseTiming();
        sent += kShares + kContracts - g_basket->Rows().RecordCount();
        combi += Calls("svc_entrustcombi", micros);
        futures += Calls("svc_future_entr", micros);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["removed"] = sent / n;
    state.counters["accepted"] = g_basket->window->Results.SuccessCount;
    state.counters["combi_calls"] = combi / n;
    state.counters["future_calls"] = futures / n;
    state.counters["service_ms"] = double(micros) / n / 1000.0;
    if (sent != (kShares + kContracts) * int(state.iterations()) || combi != int(state.iterations()) ||
        futures != int(state.iterations()))
        state.SkipWithError(
            ("not every row was sent in its one call: " + g_basket->window->Results.LastErrMsg.toStdString() +
             g_basket->window->Results.ReplyText.toStdString())
                .c_str());
}
BENCHMARK(Send500Rows)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

// Notes when the confirmation opens.
class ConfirmationWatch : public QObject {
public:
    QElapsedTimer clock;
    qint64 openedNs = -1;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && openedNs < 0 && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && w->windowTitle() == QStringLiteral("委托确认"))
                openedNs = clock.nsecsElapsed();
        }
        return false;
    }
};

void Checks500Rows(benchmark::State& state)
{
    ConfirmationWatch watch;
    qApp->installEventFilter(&watch);
    FillBasket();
    for (auto _ : state) {
        watch.openedNs = -1;
        Answer({false});
        watch.clock.start();
        g_basket->window->btnYesClick();
        WaitForPass();
        state.SetIterationTime(double(watch.openedNs) / 1e9);
    }
    qApp->removeEventFilter(&watch);
    state.counters["entrusts"] = double(g_basket->Rows().RecordCount());
    if (watch.openedNs < 0 || g_basket->Rows().RecordCount() != kShares + kContracts)
        state.SkipWithError("the confirmation did not open over the whole basket");
}
BENCHMARK(Checks500Rows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench_support::Passes(10));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    bench_support::SeedBasketDesk(bo, kShares, kContracts);
    // Enough of each contract for every pass to close one.
    bo.exec(QStringLiteral("update tunitstock set l_begin_amount = 1000, l_current_amount = 1000, l_usable_amount = 1000 "
                           "where vc_inter_code like 'IG%ZJ'"));
    int rc = 0;
    {
        bench_support::BasketWindow basket;
        g_basket = &basket;
        // The futures entrusts take the basket's investment type: speculation, as the positions.
        basket.window->bcInvestType->SetValue(QStringLiteral("a"));
        rc = bench_support::RunJoined(argc, argv);
        g_basket = nullptr;
    }
    return rc;
}
