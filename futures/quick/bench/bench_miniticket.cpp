// The futures mini ticket as lina over an in-process back office and quote feed on loopback:
// IF2701 checked on unit 31 (the snapshot, the four loads, the channel; `ContractCheck`, goal
// p50 60 ms); a price keystroke with its value and margin (`Keystroke`, goal 1 ms) beside the
// fresh snapshot the keystroke no longer fetches (`snapshot_ms`); one lot sent without
// confirmation to the entrust store's hand-over (`SendOne`, goal 40 ms; `service_ms` the back
// office's own time on "svc_future_entr").
//   ./bench_miniticket --benchmark_filter=ContractCheck
#include "backoffice/core/journal.h"
#include "backoffice/feed/quotefeed.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/quick/frmminientrust.h"
#include "orders/entruststore/entruststoremanager.h"
#include "quotes/hqinterface.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <vector>

namespace {

// Set in main to the fixture on its stack. Only SendOne uses it, to clear old entrusts and to read
// the journal.
testing_support::BackOfficeFixture* g_bo = nullptr;

// Unit 31 with IF2701 to buy and open, every field checked as the operator leaves it.
bool Enter(futures::TfrmMiniEntrust& t)
{
    bool passed = false;
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        // The fund's change step runs before the unit and the contract are set, so nothing it does
        // to those fields can undo the values entered here.
        t.bcFund->SetValue(QStringLiteral("3"));
        t.bcFundChange();
        t.bcAsset->SetValue(QStringLiteral("31"));
        t.bcStockCode->SetInterCode(QStringLiteral("IF2701ZJ"));
        t.bcEntrustDirection->SetValue(QStringLiteral("1"));
        t.bcCloseType->SetValue(QStringLiteral("K"));
        // The checks run in field order and stop at the first refusal: if the unit is refused, the
        // contract is never checked and passed stays false.
        passed = t.bcFundValidate() && t.bcAssetValidate() && t.bcStockCodeValidate() && t.bcCloseTypeValidate();
    });
    // A box counts as a failure even when all four checks returned true, since an operator would
    // have been interrupted.
    return passed && boxes.isEmpty();
}

// The ticket shown with its fields entered, as before each measured step.
bool ShowAndEnter(futures::TfrmMiniEntrust& t)
{
    // Boxes raised by the showing itself are refused and forgotten; only those raised while the
    // fields are entered decide the result.
    testing_support::RefuseBoxesDuring([&] { t.show(); });
    bench_support::Settle();
    return Enter(t);
}

void ContractCheck(benchmark::State& state)
{
    // One ticket serves all passes. ShowAndEnter has already checked the contract once, so
    // first-time costs fall outside the measurement.
    futures::TfrmMiniEntrust ticket;
    if (!ShowAndEnter(ticket)) {
        state.SkipWithError("IF2701 refused");
        return;
    }
    // The library reports a mean, while the goal is a median, so each check is also timed by hand
    // and the 0.5 percentile taken at the end.
    std::vector<double> checks;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        bool passed = false;
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { passed = ticket.bcStockCodeValidate(); });
        // Nanoseconds to milliseconds: 60,000,000 ns is stored as 60.
        checks.push_back(t.nsecsElapsed() / 1e6);
        if (!passed || !boxes.isEmpty()) {
            state.SkipWithError("IF2701 refused");
            return;
        }
    }
    state.counters["check_p50_ms"] = bench_support::Percentile(checks, 0.5);
}
BENCHMARK(ContractCheck)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

void Keystroke(benchmark::State& state)
{
    futures::TfrmMiniEntrust ticket;
    if (!ShowAndEnter(ticket)) {
        state.SkipWithError("IF2701 refused");
        return;
    }
    // An amount has to be there before the price is typed, or the value and margin would have
    // nothing to multiply.
    ticket.edtEntrustAmount->SetAsInt64(2);
    QLineEdit* price = ticket.edtEntrustPrice->ValueEdit();
    price->setFocus();
    std::vector<double> snapshots;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Keeps the typed price short. Pass 6 clears the field and passes 6 to 11 type into it, at
        // most six digits, until pass 12 clears it again. The clearing is not timed.
        if (++n % 6 == 0)
            price->clear();
        state.ResumeTiming();
        // The key event is delivered before keyClick returns, so the handlers that run directly on
        // the change are inside the timed part.
        QTest::keyClick(price, Qt::Key_3);
        state.PauseTiming();
        // What a fresh snapshot per keystroke would have cost.
        futures::TFutureQuoteRecord record{};
        // The snapshot is timed with its own clock while the benchmark's is paused, so the two
        // costs appear side by side without mixing.
        QElapsedTimer t;
        t.start();
        ticket.FetchQuoteSnapshot(QStringLiteral("7"), QStringLiteral("IF2701"), record);
        snapshots.push_back(t.nsecsElapsed() / 1e6);
        // Every pass must end with the timer running, because the library stops it itself after
        // the last one.
        state.ResumeTiming();
    }
    state.counters["snapshot_ms"] = bench_support::Percentile(snapshots, 0.5);
    // The margin left by the last keystroke, which shows that the measured work really produced a
    // figure.
    state.counters["deposit"] = ticket.edtdeposit->GetAsFloat();
}
BENCHMARK(Keystroke)->Unit(benchmark::kMicrosecond)->Iterations(bench_support::Passes(200));

void SendOne(benchmark::State& state)
{
    // The three settings are switched to "0" before the ticket is built, so they hold whenever it
    // reads them. A box that still comes up ends the bench with an error.
    SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkKPCSecond"), QStringLiteral("0"));
    SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkKPCSuccess"), QStringLiteral("0"));
    SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkRisk"), QStringLiteral("0"));
    futures::TfrmMiniEntrust ticket;
    testing_support::RefuseBoxesDuring([&] { ticket.show(); });
    bench_support::Settle();
    // Leaves the calls made before the loop out of the journal; service_ms then averages only the
    // calls of the one service named below.
    g_bo->office().journal().clear();
    for (auto _ : state) {
        state.PauseTiming();
        g_bo->exec(QStringLiteral("delete from tentrusts where l_operator_no = 3 and vc_inter_code = 'IF2701ZJ'"));
        // The fields are entered afresh, untimed, in every pass, so a send does not depend on what
        // the previous one left in the ticket.
        if (!Enter(ticket)) {
            state.SkipWithError("IF2701 refused");
            return;
        }
        // Price and amount go in after the contract check, so nothing the check fills in can
        // replace them.
        ticket.edtEntrustPrice->SetAsFloat(3480);
        ticket.edtEntrustAmount->SetAsInt64(1);
        state.ResumeTiming();
        bool sent = false;
        // The timed part ends when SendOrder returns. No Settle follows, so work put off to the
        // event loop is not counted.
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { sent = ticket.SendOrder(); });
        if (!sent || !boxes.isEmpty()) {
            state.SkipWithError(boxes.join(QLatin1Char('|')).toStdString().c_str());
            return;
        }
    }
    state.counters["service_ms"] = bench_support::MeanServiceMs(g_bo->office(), "svc_future_entr");
}
BENCHMARK(SendOne)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

}  // namespace

int main(int argc, char** argv)
{
    // Widgets need an application object, so it is made first and, as the first local, destroyed
    // last.
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    QuoteFeed feed(bench_support::IF2701Feed());
    // Started before HqConnect, which needs the port the feed listens on.
    feed.start();
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    QDir().mkpath(dir.file(QStringLiteral("UserData/3/layout")));
    RefreshMemStore(bench_support::kFuturesTicketTables);
    if (HqConnect(2, QStringLiteral("127.0.0.1"), feed.port(), QString(), QString(), nullptr, true, 1) < 0)
        return 1;
    // The result is held while the store is freed, the quotes disconnected and the feed stopped,
    // in that order.
    const int rc = bench_support::RunJoined(argc, argv);
    orders::FreeEntrustStoreInstance();
    HqDisconnect(2);
    feed.stop();
    return rc;
}
