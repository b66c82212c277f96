// The futures desk's conditions and stops over an in-process back office as lina: a pass of the
// pre-entrust executor over 1,000 waiting quote conditions and 500 watched stops, none due
// (goal 5 ms; /1 beside 10,000 more securities); a pass in which 100 conditions are met at once
// and place one entrust each, with their pushes (goal 200 ms); "确定" of a take-profit and
// stop-loss on the enhanced ticket, its opening order and its instruction on loopback (goal 60 ms).
//   ./bench_futurescondition --benchmark_filter=Pass
#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"
#include "backoffice/services/orders/futurepreentrust.h"
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/frmfuturesdealforall.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

testing_support::BackOfficeFixture* office = nullptr;

constexpr int kFirstCondition = 910000;
constexpr int kConditions = 1000;
constexpr int kFirstStop = 920000;
constexpr int kStops = 500;
constexpr int kFirstEntrust = 930000;
constexpr int kTen = 100000;  // 10:00:00, the passes' clock

int Count(const QString& sql)
{
    return office->office().database().scalar(sql).toInt();
}

// kConditions quote conditions of lina's buying one IF2701 at 3875 once the last price is at or
// below 1 (never, at the feed's prices) twice in a row, within the day; the first `met` of them
// at or above 1 once instead, which every pass meets.
void SeedConditions(int met)
{
    office->exec(QStringLiteral("delete from tfuturepreentrust where l_serial_no >= %1").arg(kFirstCondition));
    const int today = servicekit::Today();
    office->exec(
        QStringLiteral("insert into tfuturepreentrust (l_serial_no, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                       "c_invest_type, vc_inter_code, c_market_no, vc_stockholder_id, vc_report_seat, c_entrust_direction, "
                       "c_price_mode, en_entrust_price, l_entrust_amount, l_batch_serial_no, l_operator_no, c_launch_flag, "
                       "c_trigger_type, l_trigger_num, c_trigger_mode, en_trigger_value, l_begin_date, l_end_date, "
                       "l_begin_time, l_end_time, c_entrust_type, c_status, c_close_type) "
                       "with recursive n(i) as (select 0 union all select i + 1 from n where i < %2) "
                       "select %1 + i, %3, 3, 31, 311, 'a', 'IF2701ZJ', '7', 'F880100003', '0018', 'V', '1', 3875, 1, "
                       "%1 + i, 3, 'K', '2', case when i < %4 then 1 else 2 end, case when i < %4 then '1' else '2' end, "
                       "1, %3, %3, 93000, 150000, '1', '1', '0' from n")
            .arg(kFirstCondition)
            .arg(kConditions - 1)
            .arg(today)
            .arg(met));
}

// kStops take-profits and stops of lina's, each on a long of one IF2701 dealt at 3880 and
// watched: take the profit 1,000 above, stop 1,000 below; neither comes at the feed's prices.
void SeedStops()
{
    Database& db = office->office().database();
    office->exec(QStringLiteral("delete from tfuturepredeepentrust where l_serial_no >= %1").arg(kFirstStop));
    office->exec(QStringLiteral("delete from tentrusts where l_entrust_serial_no >= %1").arg(kFirstEntrust));
    const int model = db.scalar(QStringLiteral("select min(l_entrust_serial_no) from tentrusts where l_operator_no = 3 "
                                               "and c_market_no = '7'"))
                          .toInt();
    if (model == 0)
        return;
    // Her first futures entrust of the seed, copied once per stop with another serial, dealt.
    office->exec(QStringLiteral("drop table if exists temp.benchentrust"));
    office->exec(QStringLiteral("create temp table benchentrust as select * from tentrusts where l_entrust_serial_no = %1")
                     .arg(model));
    office->exec(QStringLiteral("update temp.benchentrust set c_entrust_direction = 'V', en_entrust_price = 3880, "
                                "l_entrust_amount = 1, l_deal_amount = 1, l_batch_serial_no = 0"));
    // Only the stored columns are copied: the generated ones take no value.
    QStringList stored;
    {
        Statement st = db.prepare(QStringLiteral("select name from pragma_table_xinfo('tentrusts') where hidden = 0"));
        while (st.step())
            stored << st.text(0);
    }
    const QString columns = stored.join(QStringLiteral(", "));
    {
        Transaction tx(db);
        for (int i = 0; i < kStops; ++i) {
            db.exec(QStringLiteral("update temp.benchentrust set l_entrust_serial_no = %1").arg(kFirstEntrust + i));
            db.exec(QStringLiteral("insert into tentrusts (%1) select %1 from temp.benchentrust").arg(columns));
        }
        tx.commit();
    }
    office->exec(QStringLiteral("insert into tfuturepredeepentrust (l_serial_no, l_date, l_operator_no, l_fund_id, "
                                "l_entrust_serial_no, c_stop_profit, en_profit_offset_price, c_trigger_type, "
                                "l_trigger_num, c_profit_price_mode, c_stop_order, en_order_offset_price, "
                                "c_trigger_type2, l_trigger_num2, c_order_price_mode, c_status, en_entry_price, "
                                "en_best_price) with recursive n(i) as (select 0 union all select i + 1 from n where "
                                "i < %1) select %2 + i, %3, 3, 3, %4 + i, '1', 1000, '2', 1, '2', '1', 1000, '2', 1, "
                                "'2', '2', 3880, 3880 from n")
                     .arg(kStops - 1)
                     .arg(kFirstStop)
                     .arg(servicekit::Today())
                     .arg(kFirstEntrust));
}

void AddSecurities()
{
    office->exec(QStringLiteral(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < 9999) insert or ignore into "
        "tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, en_last_price) "
        "select 'U' || i, 688000 + i, '测试证券' || i, '1', '0', 12.5 from n"));
}

void PassNoneDue(benchmark::State& state)
{
    SeedConditions(0);
    SeedStops();
    if (state.range(0) == 1)
        AddSecurities();
    const int today = servicekit::Today();
    int placed = 0;
    for (auto _ : state)
        placed += RunPreEntrustPass(office->office(), today, kTen + 1);
    if (placed != 0)
        state.SkipWithError("a condition or stop not due placed an order");
    state.counters["conditions"] = Count(QStringLiteral("select count(*) from tfuturepreentrust where c_status = '1' "
                                                        "and c_entrust_type = '1' and l_serial_no >= %1")
                                             .arg(kFirstCondition));
    state.counters["stops"] = Count(
        QStringLiteral("select count(*) from tfuturepredeepentrust where c_status = '2' and l_serial_no >= %1")
            .arg(kFirstStop));
}
BENCHMARK(PassNoneDue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PassWithHundredDue(benchmark::State& state)
{
    const int today = servicekit::Today();
    const QString ours =
        QStringLiteral("l_batch_serial_no between %1 and %2").arg(kFirstCondition).arg(kFirstCondition + kConditions);
    int placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // the entrusts of earlier rounds go so that the unit's margin does not run out
        office->exec(QStringLiteral("delete from tentrusts where ") + ours);
        SeedConditions(100);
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

// "确定" of lina's take-profit and stop-loss: one IF2701 bought at 3880, the profit taken at 3990
// and the stop at 3870, no confirmation or success prompt; each round's order and instruction go
// before the next.
void TakeProfitAndStopLossFromConfirm(benchmark::State& state)
{
    std::unique_ptr<futures::TfrmFuturesDealForAll> form;
    const QStringList opened = testing_support::RefuseBoxesDuring([&] {
        form = std::make_unique<futures::TfrmFuturesDealForAll>(nullptr, nullptr, nullptr, nullptr);
        form->resize(770, 260);
        form->show();
        QApplication::processEvents();
    });
    if (!opened.isEmpty()) {
        state.SkipWithError(("opening asked: " + opened.join(QLatin1Char('|'))).toStdString().c_str());
        return;
    }
    form->Params.chkKCSecond = form->Params.chkKCSuccess = false;
    form->bcdctnryEntrustType->SetValue(QStringLiteral("7"));
    form->bcdctnryEntrustTypeChange();
    const auto check = [](TBcEdit* e, const QString& value) {
        e->SetValue(value);
        e->ResetValidation();
        e->Validate();
    };
    const QString watched =
        QStringLiteral("select count(*) from tfuturepredeepentrust where l_serial_no < %1").arg(kFirstStop);
    int sent = 0;
    const int before = Count(watched);
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList prepared = testing_support::RefuseBoxesDuring([&] {
            form->BcStockCode1->SetInterCode(QStringLiteral("IF2701ZJ"));
            form->BcStockCode1->ResetValidation();
            form->BcStockCode1->Validate();
            form->kwrbBuy->setChecked(true);
            form->bcdctnryPK->SetValue(QStringLiteral("K"));
            form->bcdctnryPK->ResetValidation();
            form->bcdctnryPK->Validate();
            check(form->edtEntrustPrice, QStringLiteral("3880"));
            check(form->edtEntrustAmount, QStringLiteral("1"));
            check(form->bcdtZYTrigger, QStringLiteral("3990"));
            check(form->bcdtZSTrigger, QStringLiteral("3870"));
            // the margin check is made and passes: the demo unit's balance is not what is measured
            form->Order.UsableDeposit = 1e12;
        });
        if (!prepared.isEmpty()) {
            state.SkipWithError(("the ticket did not check: " + prepared.join(QLatin1Char('|'))).toStdString().c_str());
            return;
        }
        state.ResumeTiming();
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { form->btnYes->click(); });
        state.PauseTiming();
        if (!boxes.isEmpty() || Count(watched) != before + ++sent) {
            state.SkipWithError(("the order was not taken: " + boxes.join(QLatin1Char('|'))).toStdString().c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["instructions"] = sent;
}
BENCHMARK(TakeProfitAndStopLossFromConfirm)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(30));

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
