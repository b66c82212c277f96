// The futures batch entry over an in-process back office as lina: a 100-order ladder of IF2701
// from "确定" through its walk, the closable and margin checks and one "svc_fut_preentr" on
// loopback to the monitor's row (goal 50 ms); the summary on a keystroke of the begin amount
// (goal 1 ms); and the pre-entrust executor's pass over 1,000 running batches, none due (goal
// 5 ms), and with 100 of them due placing one entrust each, with their pushes (goal 200 ms).
//   ./bench_futuresbatch --benchmark_filter=Pass
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/orders/futurepreentrust.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/frmfuturemultientrusts.h"
#include "futures/preentrust/frmpreentrust.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

testing_support::BackOfficeFixture* office = nullptr;

constexpr int kFirstSerial = 900000;
constexpr int kFirstBatch = 900000;
constexpr int kBatches = 1000;
constexpr int kTen = 100000;  // 10:00:00, the passes' clock

int Count(const QString& sql)
{
    return office->office().database().scalar(sql).toInt();
}

// The batch form with lina's desk, its monitor beside it; no confirmation or success prompt.
struct BatchForm {
    std::unique_ptr<futures::TfrmPreEntrust> monitor;
    std::unique_ptr<futures::TfrmFutureMultiEntrusts> form;

    QStringList Open()
    {
        return testing_support::RefuseBoxesDuring([&] {
            monitor = std::make_unique<futures::TfrmPreEntrust>(nullptr);
            form = std::make_unique<futures::TfrmFutureMultiEntrusts>(nullptr, monitor.get(), nullptr, nullptr, nullptr);
            form->resize(760, 260);
            form->show();
            QApplication::processEvents();
            form->Params.chkKCSecond = form->Params.chkPCSecond = false;
            form->Params.chkKCSuccess = form->Params.chkPCSuccess = false;
        });
    }
    static void Check(TBcEdit* e, const QString& value)
    {
        e->SetValue(value);
        e->ResetValidation();
        e->Validate();
    }
    // IF2701 bought to open at fixed prices 3900 by 0.2 to 3919.8 (100 orders), one lot each,
    // one a second, each input checked as it is left; the boxes it raised.
    QStringList Prepare()
    {
        return testing_support::RefuseBoxesDuring([&] {
            form->BcStockCode1->SetInterCode(QStringLiteral("IF2701ZJ"));
            form->BcStockCode1->ResetValidation();
            form->BcStockCode1->Validate();
            form->kwrbBuy->setChecked(true);
            form->bcdctnryPK->SetValue(QStringLiteral("K"));
            form->bcdctnryPK->ResetValidation();
            form->bcdctnryPK->Validate();
            form->bcdPriceType->SetValue(QStringLiteral("1"));
            form->bcdPriceTypeChange();
            form->bcdPriceType->Validate();
            Check(form->edtBatchBeginPrice, QStringLiteral("3900"));
            Check(form->edtBatchAddPrice, QStringLiteral("0.2"));
            Check(form->edtBatchEndPrice, QStringLiteral("3919.8"));
            form->edtBatchEntrustTimes->ResetValidation();
            form->edtBatchEntrustTimes->Validate();
            Check(form->edtBatchBeginAmount, QStringLiteral("1"));
            Check(form->edtBatchAddAmount, QStringLiteral("0"));
            Check(form->edtBatchEntrustSpan, QStringLiteral("1"));
            // the margin check is made and passes: the demo unit's balance is not what is measured
            form->Order.UsableDeposit = 1e12;
        });
    }
};

void HundredOrderLadderFromConfirm(benchmark::State& state)
{
    BatchForm f;
    if (const QStringList boxes = f.Open(); !boxes.isEmpty()) {
        state.SkipWithError(("opening asked: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
        return;
    }
    const QString batches = QStringLiteral("select count(*) from tfuturepreentrustrun");
    const int before = Count(batches);
    const int lastBefore = Count(QStringLiteral("select coalesce(max(l_serial_no), 0) from tfuturepreentrust"));
    int sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (const QStringList boxes = f.Prepare(); !boxes.isEmpty() || f.form->Ladder().Count != 100) {
            state.SkipWithError(("the ladder did not check: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
            return;
        }
        state.ResumeTiming();
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { f.form->btnYesClick(); });
        state.PauseTiming();
        if (!boxes.isEmpty() || Count(batches) != before + ++sent) {
            state.SkipWithError(("the batch was not taken: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["batches"] = sent;
    state.counters["monitor_rows"] = f.monitor->Rows().RecordCount();
    state.counters["orders"] = Count(
        QStringLiteral("select l_total_times from tfuturepreentrust order by l_serial_no desc limit 1"));
    // the executor's benches count their own batches only
    office->exec(QStringLiteral("delete from tfuturepreentrustrun where l_serial_no > %1").arg(lastBefore));
    office->exec(QStringLiteral("delete from tfuturepreentrust where l_serial_no > %1").arg(lastBefore));
}
BENCHMARK(HundredOrderLadderFromConfirm)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

// One keystroke of the begin amount: its change handler sums the 100-order ladder up again.
void SummaryOnAKeystroke(benchmark::State& state)
{
    BatchForm f;
    if (!f.Open().isEmpty() || !f.Prepare().isEmpty()) {
        state.SkipWithError("the ladder did not check");
        return;
    }
    int i = 0;
    for (auto _ : state)
        f.form->edtBatchBeginAmount->SetValue(i++ % 2 ? QStringLiteral("12") : QStringLiteral("1"));
    state.counters["orders"] = f.form->edtBatchEntrustTimes->GetAsInteger();
    state.counters["end_amount"] = double(f.form->edtBatchEndAmount->GetAsInt64());
}
BENCHMARK(SummaryOnAKeystroke)->Unit(benchmark::kMicrosecond);

// kBatches running batches of lina's, one lot of IF2701 bought to open at 3900 each, six
// orders one a minute, accepted at 10:00:00 and waiting for their second order at 10:01:00;
// those before go.
void SeedRunningBatches()
{
    office->exec(QStringLiteral("delete from tfuturepreentrustrun where l_serial_no >= %1").arg(kFirstSerial));
    office->exec(QStringLiteral("delete from tfuturepreentrust where l_serial_no >= %1").arg(kFirstSerial));
    const int today = servicekit::Today();
    office->exec(
        QStringLiteral("insert into tfuturepreentrust (l_serial_no, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                       "c_invest_type, vc_inter_code, c_market_no, vc_stockholder_id, vc_report_seat, c_entrust_direction, "
                       "c_price_mode, en_entrust_price, l_entrust_amount, l_batch_serial_no, vc_broker_no, vc_channel_no, "
                       "l_operator_no, c_launch_flag, c_trigger_type, l_trigger_num, c_trigger_mode, en_trigger_value, "
                       "vc_entrust_serials, l_begin_date, l_end_date, c_entrust_type, c_status, c_close_type, "
                       "en_begin_price, en_step_price, l_begin_amount, l_step_amount, l_total_times, vc_batch_info) "
                       "with recursive n(i) as (select 0 union all select i + 1 from n where i < %3) "
                       "select %1 + i, %4, 3, 31, 311, 'a', 'IF2701ZJ', '7', 'F880100003', '0018', 'V', '1', 3900, 6, "
                       "%2 + i, '', '', 3, 'K', '1', 6, '1', 60, '', %4, %4, '2', '3', '0', 3900, 0, 1, 0, 6, '' from n")
            .arg(kFirstSerial)
            .arg(kFirstBatch)
            .arg(kBatches - 1)
            .arg(today));
    office->exec(QStringLiteral("insert into tfuturepreentrustrun (l_serial_no, l_accept_date, l_accept_time, "
                                "l_span_time, c_price_type, en_end_price, l_end_amount, l_use_times, l_next_time) "
                                "select l_serial_no, %1, %2, 60, '2', 3900, 1, 1, 36060 from tfuturepreentrust "
                                "where l_serial_no >= %3")
                     .arg(today)
                     .arg(kTen)
                     .arg(kFirstSerial));
}

void PassOverThousandNoneDue(benchmark::State& state)
{
    SeedRunningBatches();
    const int today = servicekit::Today();
    int placed = 0;
    for (auto _ : state)
        placed += RunPreEntrustPass(office->office(), today, kTen + 59);
    if (placed != 0)
        state.SkipWithError("a batch not due placed an order");
    state.counters["batches"] = Count(QStringLiteral("select count(*) from tfuturepreentrustrun where c_running = '1'"));
}
BENCHMARK(PassOverThousandNoneDue)->Unit(benchmark::kMillisecond);

void PassWithHundredDue(benchmark::State& state)
{
    SeedRunningBatches();
    const int today = servicekit::Today();
    const QString ours = QStringLiteral("l_batch_serial_no between %1 and %2").arg(kFirstBatch).arg(kFirstBatch + kBatches);
    int placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // 100 of the 1,000 have their first order due; the entrusts of earlier rounds go so
        // that the unit's margin does not run out.
        office->exec(QStringLiteral("delete from tentrusts where ") + ours);
        office->exec(QStringLiteral("update tfuturepreentrust set c_status = '2', vc_entrust_serials = '' "
                                    "where l_serial_no >= %1")
                         .arg(kFirstSerial));
        office->exec(QStringLiteral("update tfuturepreentrustrun set c_running = '1', "
                                    "l_use_times = case when l_serial_no < %1 + 100 then 0 else 1 end, "
                                    "l_next_time = case when l_serial_no < %1 + 100 then 36000 else 36060 end "
                                    "where l_serial_no >= %1")
                         .arg(kFirstSerial));
        state.ResumeTiming();
        placed = RunPreEntrustPass(office->office(), today, kTen + 1);
        if (placed != 100) {
            state.SkipWithError(("placed " + std::to_string(placed) + " of 100").c_str());
            return;
        }
    }
    state.counters["entrusts"] = placed;
}
BENCHMARK(PassWithHundredDue)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    office = &bo;
    if (!bench_support::LogInAsOperator(bo, 3))
        return 1;
    RefreshMemStore(bench_support::kFuturesDeskTables);
    return bench_support::RunJoined(argc, argv);
}
