// The normal futures ticket "普通委托" as lina over an in-process back office and quote feed on
// loopback: IF2701 validated in the ticket with the quote panel (the panel's reset and quote,
// the cache, the four look-ups and their two services; `ContractValidate`, goal p50 40 ms)
// beside the same six calls alone on the filled order (`calls_ms`, `ratio` ≤ 1.5); a hover
// moving between two keys of the price pad, repainted (`KeyPadHover`, goal 1 ms).
//   ./bench_futuresticket --benchmark_filter=ContractValidate
#include "backoffice/feed/quotefeed.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "client/executemanager.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/frmfuturesingleentrust.h"
#include "futures/services/frmfuturetrendform.h"
#include "futures/services/futurepublic.h"
#include "futures/services/kwkeypad.h"
#include "quotes/hqinterface.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include <memory>
#include <vector>

namespace {

// The ticket over the panel, shown, as the desk's "普通委托" tab holds it.
struct Ticket {
    futures::TfrmFutureTrendForm panel;
    std::unique_ptr<futures::TfrmFutureSingleEntrust> form;
    bool Open()
    {
        panel.Timer1->stop();
        panel.resize(300, 600);
        panel.show();
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            form = std::make_unique<futures::TfrmFutureSingleEntrust>(nullptr, &panel, nullptr, 1);
            form->resize(600, 260);
            form->show();
        });
        bench_support::Settle();
        return boxes.isEmpty();
    }
    // IF2701 chosen and left, as the operator does.
    bool Validate()
    {
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            form->bcStockCode->SetInterCode(QStringLiteral("IF2701ZJ"));
            form->bcStockCode->ResetValidation();
            form->bcStockCode->Validate();
        });
        return boxes.isEmpty() && form->Valid.StockCodeValid;
    }
};

void ContractValidate(benchmark::State& state)
{
    Ticket t;
    if (!t.Open() || !t.Validate()) {
        state.SkipWithError("IF2701 refused");
        return;
    }
    std::vector<double> checks, calls;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const bool valid = t.Validate();
        checks.push_back(clock.nsecsElapsed() / 1e6);
        if (!valid) {
            state.SkipWithError("IF2701 refused");
            return;
        }
        state.PauseTiming();
        // The quote and the four look-ups' five back-office calls on the filled order alone.
        orders::TFutureEntrust o = t.form->Order;
        futures::TFutureQuoteRecord quote{};
        clock.restart();
        const bool answered = futures::GetFutureQuoteSnapshot(o.MarketNo, o.ReportCode, quote) &&
                              futures::LoadFutureDepositRatio(o) && futures::LoadFutureCanUseBalance(o, 3480) &&
                              futures::LoadFutureCanUseAmount(o);
        calls.push_back(clock.nsecsElapsed() / 1e6);
        state.ResumeTiming();
        if (!answered) {
            state.SkipWithError("a look-up failed");
            return;
        }
    }
    const double p50 = bench_support::Percentile(checks, 0.5), bare = bench_support::Percentile(calls, 0.5);
    state.counters["check_p50_ms"] = p50;
    state.counters["calls_ms"] = bare;
    state.counters["ratio"] = bare > 0 ? p50 / bare : 0;
}
BENCHMARK(ContractValidate)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(40));

void KeyPadHover(benchmark::State& state)
{
    // The pads come with the keyboard parameter; the price pad binds when its edit takes focus.
    SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkKeyboard"), QStringLiteral("1"));
    Ticket t;
    if (!t.Open() || !t.Validate()) {
        state.SkipWithError("IF2701 refused");
        return;
    }
    // Entering the price checks the fields above it, as the operator's tab would.
    QApplication::setActiveWindow(t.form.get());
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        t.form->edtEntrustPrice->ValueEdit()->setFocus(Qt::TabFocusReason);
        bench_support::Settle();
    });
    if (!boxes.isEmpty()) {
        state.SkipWithError(boxes.join(QLatin1Char('|')).toStdString().c_str());
        return;
    }
    futures::TKwKeyPad* pad = t.form->kwkyPrice;
    // Measured before the event loop runs again: the offscreen platform activates the shown pad,
    // and the pad hides when its edit loses the focus.
    pad->SetPadVisible(true);
    if (!pad->isVisible() || pad->Keys().size() < 2) {
        state.SkipWithError("no price pad");
        return;
    }
    const QPoint at[2] = {pad->KeyRect(0).center(), pad->KeyRect(1).center()};
    int n = 0;
    for (auto _ : state) {
        const QPoint p = at[n++ % 2];
        QMouseEvent move(QEvent::MouseMove, p, pad->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pad, &move);
        pad->repaint();
    }
    state.counters["marked"] = pad->MarkedKey();
}
BENCHMARK(KeyPadHover)->Unit(benchmark::kMicrosecond)->Iterations(bench_support::Passes(500));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    QuoteFeed feed(bench_support::IF2701Feed());
    feed.start();
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    QDir().mkpath(dir.file(QStringLiteral("UserData/3/layout")));
    RefreshMemStore(bench_support::kFuturesTicketTables);
    if (HqConnect(2, QStringLiteral("127.0.0.1"), feed.port(), QString(), QString(), nullptr, true, 1) < 0)
        return 1;
    // The panel fetches its snapshots on the program's background threads.
    TExecuteManager executor(nullptr);
    SetExecuteManager(&executor);
    const int rc = bench_support::RunJoined(argc, argv);
    if (!QTest::qWaitFor([&] { return executor.RunningCount() == 0; }, 10000))
        std::fprintf(stderr, "snapshot fetches still running\n");
    SetExecuteManager(nullptr);
    HqDisconnect(2);
    feed.stop();
    return rc;
}
