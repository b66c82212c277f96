// The bond window's lists and "确定" at desk scale, against an in-process back office on loopback:
// the holdings page over 2,000 interbank holdings from its statement to the painted grid, the
// one "svc_qry_amount" of its 2,000 availability queries with the longest step of the
// user-interface thread while it runs, and "确定" to the issued instruction with the
// confirmation answered.
//   ./bench_bondissue
#include "bank/frame/ubuttonbar.h"
#include "bank/instr/enablethread.h"
#include "bank/instr/frmfixedtrade.h"
#include "bank/instr/ubonddetail.h"
#include "bank/instr/uholdbondlist.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

// The seeding in main and the row check in OpenHoldings both use this number, so the two move
// together when it changes.
constexpr int kHoldings = 2000;

using Clock = std::chrono::steady_clock;

// The result keeps fractions of a millisecond; 1,500 microseconds come back as 1.5.
double Ms(Clock::time_point From, Clock::time_point To)
{
    return std::chrono::duration<double, std::milli>(To - From).count();
}

// The holdings page opened: its statement run and the grid painted.
void OpenHoldings(benchmark::State& state)
{
    for (auto _ : state) {
        // Building and first showing the window stays outside the timing. The clock runs from the
        // page switch to the repaint.
        state.PauseTiming();
        bank::TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
        w.resize(1366, 768);
        w.show();
        bench_support::Settle();
        bank::THoldBondList* l = w.HoldList;
        state.ResumeTiming();
        l->pgBondReference->setCurrentIndex(1);
        // repaint() paints at once, where update() would only queue a paint event. This keeps the
        // drawing of the grid inside the timed span.
        l->dbgdBondHold->viewport()->repaint();
        state.PauseTiming();
        // This is a lower bound rather than an equality, so holdings beyond the seeded ones do not
        // fail the pass. After SkipWithError the loop has to be left by hand.
        if (l->kwqryBondHold->RecordCount() < kHoldings) {
            state.SkipWithError("the holdings are not listed");
            break;
        }
        // The round's worker ends before the window goes.
        bench_support::RunEventsUntil([&] { return !l->AmountsPending(); }, 120000);
        // The window is a local of the loop body and is destroyed after this line, so its teardown
        // counts in the pass.
        state.ResumeTiming();
    }
}
BENCHMARK(OpenHoldings)->Unit(benchmark::kMillisecond);

// The availability of every row: the round started to its answer shown, the longest step of the
// event loop meanwhile as a counter.
void FetchAmounts(benchmark::State& state)
{
    // One window serves all passes. Each pass starts a round with RefreshData and runs the event
    // loop until no amounts are pending.
    bank::TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    w.resize(1366, 768);
    w.show();
    bench_support::Settle();
    bank::THoldBondList* l = w.HoldList;
    l->pgBondReference->setCurrentIndex(1);
    // The round begun by opening the page is drained here, so the first timed pass does not
    // overlap with it.
    bench_support::RunEventsUntil([&] { return !l->AmountsPending(); }, 120000);
    // Declared outside the loop, so the counter holds the worst step over all passes and not an
    // average.
    double longest = 0;
    for (auto _ : state) {
        // Declared before the timer, so it is destroyed after it; the timer's handler holds a
        // reference to it.
        QElapsedTimer step;
        QTimer tick;
        // A zero-interval timer fires whenever the event loop has handled its waiting events. The
        // gap between two ticks is therefore about the time the loop was held up: a handler that
        // takes 40 ms shows as a gap of at least 40 ms.
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // Nanoseconds to milliseconds: 4,500,000 ns give 4.5.
            longest = std::max(longest, double(step.nsecsElapsed()) / 1e6);
            step.restart();
        });
        const auto start = Clock::now();
        l->RefreshData();
        // The step clock starts after RefreshData returns. Work RefreshData does before returning
        // is part of the pass's time but not of the longest step.
        step.start();
        tick.start();
        bench_support::RunEventsUntil([&] { return !l->AmountsPending(); }, 120000);
        const auto done = Clock::now();
        tick.stop();
        // SetIterationTime takes seconds, so the milliseconds are divided by 1000: 2,500 ms are
        // reported as 2.5.
        state.SetIterationTime(Ms(start, done) / 1000);
        // Row 0 stands for the whole list here; an empty text there ends the run with an error.
        if (l->UsableText(0, false).isEmpty()) {
            state.SkipWithError("no availability shown");
            break;
        }
    }
    state.counters["ui_longest_step_ms"] = longest;
}
// UseManualTime makes the library report the time given to SetIterationTime instead of its own
// clock, so the checks after the round are left out.
BENCHMARK(FetchAmounts)->UseManualTime()->Unit(benchmark::kMillisecond);

// "确定" on a treasury typed in fund 1's fixed-income unit, the confirmation answered.
void SaveInstruction(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        bank::TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
        bank::TbsfrmBondDetail* d = w.BondDetail;
        // The form is filled with the timer paused, so the timing covers the click on the button
        // and not the entry of the fields.
        testing_support::RefuseBoxesDuring([&] {
            d->bcFund->SetValue(QStringLiteral("1"));
            d->bcFund->Validate();
            d->bcAsset->SetValue(QStringLiteral("12"));
            d->bcAsset->Validate();
            d->bcOperator->SetValue(QStringLiteral("2"));
            d->bcTradeRival->SetValue(QStringLiteral("11"));
            d->bcTradeRival->Validate();
            d->bcSettleType->SetValue(QStringLiteral("1"));
            d->bcStockCode->SetInterCode(QStringLiteral("250003IB"));
            d->bcStockCode->ResetValidation();
            d->bcStockCode->Validate();
            d->rbT1->click();
            d->edtBalance->SetValue(QStringLiteral("1"));
            d->edtBalance->Validate();
            d->edtNetPrice->SetValue(QStringLiteral("99.5"));
            d->edtNetPrice->Validate();
        });
        // This has to be arranged before the click. The confirmation opens inside click(), which
        // does not return until the box is closed.
        testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"),
                                        [](QWidget* box) { testing_support::CloseBox(box); });
        state.ResumeTiming();
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { w.ButtonBar->btnSave->click(); });
        state.PauseTiming();
        // Two signs together count as issued: no box was refused during the click, and the window
        // has emptied its bond code. If either fails, the texts of the boxes become the error
        // message.
        if (!boxes.isEmpty() || !w.BondDetail->bcStockCode->GetInterCode().isEmpty()) {
            state.SkipWithError(("not issued: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(SaveInstruction)->Unit(benchmark::kMillisecond);

}  // namespace

// The database is seeded first, then the operator logs in, then the cached tables are refreshed.
// Seeding after the refresh would leave the new bonds and settings out of the caches.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    // 2,000 interbank bonds held in fund 1's fixed-income unit.
    bo.office().database().exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                       "insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
                       "l_amount_per_hand, en_last_price, en_par_value, c_status, c_asset_class, vc_currency_no) "
                       "select 'B' || (700000 + i) || 'IB', '' || (700000 + i), '基准债' || i, '5', '2', 1, 100, 100, "
                       "'1', '3', 'CNY' from n")
            .arg(kHoldings - 1));
    // The codes are built as in the insert above, so each holding meets its bond: i = 0 gives
    // B700000IB and i = 1999 gives B701999IB. The recursion adds a row while i < 1999, which makes
    // 2,000 rows. QString::arg replaces the numbered %1 and leaves the %Y, %m and %d of strftime
    // alone.
    bo.office().database().exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                       "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
                       "c_market_no, vc_report_code, c_invest_type, c_position_direction, c_asset_class, l_begin_amount, "
                       "l_current_amount, l_usable_amount, en_current_cost, c_position_flag) select 800000 + i, "
                       "cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 1, 12, 121, 'B' || (700000 + i) || 'IB', "
                       "'5', '' || (700000 + i), '1', '1', '3', 10000, 10000, 10000, 1000000, '1' from n")
            .arg(kHoldings - 1));
    // Deleting first leaves one row for this operator and key after the insert, whatever the
    // fixture held before.
    bo.exec(QStringLiteral("delete from toperconfigure where l_operator_no = 5 and vc_section = 'OutMarket' and "
                           "vc_key = 'SecondConfirm'"));
    bo.exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                           "(5, 'OutMarket', 'SecondConfirm', '1')"));
    bo.exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (10503, '')"));
    // Operator 5 is the one whose settings were written above; another number here would log in
    // without them.
    if (!bench_support::LogInAsOperator(bo, 5))
        return 1;
    RefreshMemStore(QStringLiteral("ttraderival,ttraderivaltemplate,tmarketinfo,tstockinfo,tstocktype,tbondproperty,"
                                   "tsysparameter,tdictionary,tfundinfo,tasset,tcombi,toperator,toperconfigure,"
                                   "topmenurights,topfundright,tentrustdirection"));
    const int rc = bench_support::RunJoined(argc, argv);
    // Workers can still be running when the last benchmark ends. They are waited for while the
    // application and the back office exist, since both are destroyed on return; rc is kept aside
    // so the wait does not change the exit code.
    bench_support::RunEventsUntil([] { return bank::TEnableThreadManager::RunningWorkers() == 0; }, 120000);
    return rc;
}
