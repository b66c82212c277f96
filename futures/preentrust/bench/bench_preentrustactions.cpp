// The pre-entrust monitor's actions as lina, over an in-process back office: a pause of 100
// ticked rows (the walk, one call of 100 records, the results matched; goal 150 ms); a manual
// launch of 100 lines over 10 units (10 balance calls, one "svc_future_entr", the marking;
// goal 800 ms); the batch window over 100 launched entrusts (goal 50 ms). The boxes are answered
// as they open, so their showing counts too.
//   ./bench_preentrustactions --benchmark_filter=Pause
#include "testing/bench/benchsupport.h"
#include "testing/bench/futuresunitsdesk.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "futures/preentrust/frmprebatchexecute.h"
#include "futures/preentrust/frmpreentrust.h"
#include "orders/entruststore/entruststoremanager.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>

#include <memory>

namespace {

testing_support::BackOfficeFixture* office = nullptr;

constexpr int kRows = 100, kUnits = 10;

Database& Db()
{
    return office->office().database();
}

// The monitor with every status shown and the rows of one type ticked.
std::unique_ptr<futures::TfrmPreEntrust> Monitor()
{
    std::unique_ptr<futures::TfrmPreEntrust> m;
    testing_support::RefuseBoxesDuring([&] { m = std::make_unique<futures::TfrmPreEntrust>(nullptr); });
    m->show();
    m->chkUnTrigger->setChecked(false);
    return m;
}

void TickType(futures::TfrmPreEntrust& m, const char* Type)
{
    m.ResetSelection();
    m.RefreshPreEntrust();
    TKwDataSet& rows = m.Rows();
    for (int r = 0; r < rows.RecordCount(); ++r) {
        rows.SetRecNo(r + 1);
        if (rows.FieldByName(u"c_entrust_type"_qs).AsString() == QLatin1String(Type) &&
            rows.FieldByName(u"l_serial_no"_qs).AsInteger() >= 800000)
            m.ToggleRow(r);
    }
}

void PauseHundredTicked(benchmark::State& state)
{
    auto m = Monitor();
    int paused = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Db().exec(u"update tfuturepreentrust set c_status = '1' where l_serial_no between 800000 and 800099"_qs);
        TickType(*m, "1");
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 2);
        state.ResumeTiming();
        int result = -1;
        m->PausePreEntrusts(result);
        state.PauseTiming();
        paused = Db().scalar(u"select count(*) from tfuturepreentrust where c_status = '4' and l_serial_no between "
                             u"800000 and 800099"_qs)
                     .toInt();
        if (result != 0 || seen.size() != 2)
            state.SkipWithError("the pause did not go through");
        state.ResumeTiming();
    }
    state.counters["paused"] = paused;
}
BENCHMARK(PauseHundredTicked)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void ManualLaunchHundredOverTenUnits(benchmark::State& state)
{
    auto m = Monitor();
    int launched = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Db().exec(u"update tfuturepreentrust set c_status = '1', vc_entrust_serials = '0' where l_serial_no between "
                  u"800100 and 800199"_qs);
        TickType(*m, "5");
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 2);
        state.ResumeTiming();
        m->LaunchManualPreEntrusts();
        state.PauseTiming();
        launched = Db().scalar(u"select count(*) from tfuturepreentrust where c_status = '2' and l_serial_no between "
                               u"800100 and 800199"_qs)
                       .toInt();
        if (seen.size() != 2)
            state.SkipWithError(("boxes: " + seen.join(u'|')).toStdString().c_str());
        state.ResumeTiming();
    }
    state.counters["launched"] = launched;
}
BENCHMARK(ManualLaunchHundredOverTenUnits)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void BatchWindowHundredEntrusts(benchmark::State& state)
{
    futures::PBatchPreEntrustInfo info;
    info.SerialNo = 800200;
    info.BatchSerialNo = 880200;
    info.InterCode = u"IF2701ZJ"_qs;
    info.Market = u"7"_qs;
    info.Direction = u"V"_qs;
    info.Status = u"1"_qs;
    info.Count = kRows;
    QStringList serials;
    for (int i = 0; i < kRows; ++i)
        serials << QString::number(900000 + i);
    info.Serials = serials.join(u',');
    futures::TfrmPreBatchExecute w(nullptr);
    w.SetBatchInfo(&info);
    int rows = 0;
    for (auto _ : state) {
        w.ShowBatchInfo();
        rows = w.QryBatchEntrust().RecordCount();
    }
    state.counters["entrusts"] = rows;
}
BENCHMARK(BatchWindowHundredEntrusts)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    office = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 3))
        return 1;
    Database& db = bo.office().database();
    // Ten more units of her bond fund, each with a combination she trades and its cash.
    db.exec(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
            u"insert or ignore into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status) "
            u"select 3100 + i, 3, '期货单元' || i, '1' from n"_qs.arg(kUnits));
    db.exec(u"insert or ignore into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, c_status) "
            u"select l_asset_id * 10 + 1, 3, l_asset_id, 'ZH' || l_asset_id, '期货组合' || l_asset_id, '1' from tasset "
            u"where l_asset_id between 3101 and 3110"_qs);
    db.exec(
        u"insert or ignore into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
        u"select 3, '2', 3, l_asset_id, 0, '124' from tasset where l_asset_id between 3101 and 3110 union all "
        u"select 3, '3', 3, l_asset_id, l_asset_id * 10 + 1, '124' from tasset where l_asset_id between 3101 and 3110"_qs);
    db.exec(u"insert or ignore into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
            u"en_begin_cash, en_tn_cash, en_stock_asset, en_bond_asset) select cast(strftime('%Y%m%d', " TARN_BENCH_DAY
            ") as integer), 3, l_asset_id, 'CNY', 80000000, 80000000, 0, 0, 0 from tasset where l_asset_id "
            u"between 3101 and 3110"_qs);
    // 100 waiting time conditions to pause, 100 manual ones over the ten units to launch.
    db.exec(u"with recursive n(i) as (select 0 union all select i + 1 from n where i < 199) "
            u"insert into tfuturepreentrust (l_serial_no, l_date, l_fund_id, l_asset_id, l_basecombi_id, c_invest_type, "
            u"vc_inter_code, c_market_no, vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_mode, "
            u"en_entrust_price, l_entrust_amount, l_batch_serial_no, l_operator_no, c_launch_flag, c_trigger_type, "
            u"en_trigger_value, vc_entrust_serials, l_begin_time, l_end_time, c_entrust_type, c_status, c_close_type, "
            u"vc_broker_no, vc_channel_no) select 800000 + i, cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), "
            u"3, 3101 + i % 10, (3101 + i % 10) * 10 + 1, 'a', 'IF2701ZJ', '7', 'F880100003', '0018', 'V', '1', 3900, 1, "
            u"880000 + i, 3, 'K', case when i < 100 then '1' else '' end, 0, '0', 235900, 235959, case when i < 100 "
            u"then '1' else '5' end, '1', '0', 'S0102', 'HN01' from n"_qs);
    // The batch's 100 launched entrusts.
    db.exec(u"with recursive n(i) as (select 0 union all select i + 1 from n where i < 99) "
            u"insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_batch_serial_no, l_operator_no, "
            u"l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, "
            u"c_price_type, en_entrust_price, l_entrust_amount, c_entrust_status, c_launch_flag, c_invest_type) select "
            u"900000 + i, cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 93000, 880200, 3, 3, 31, 311, "
            u"'IF2701ZJ', '7', 'IF2701', 'V', '0', 3900, 1, case i % 3 when 0 then '7' when 1 then '4' else '9' end, "
            u"'J', 'a' from n"_qs);
    RefreshMemStore(bench_support::kFuturesQueryTables);
    const int code = bench_support::RunJoined(argc, argv);
    orders::FreeEntrustStoreInstance();
    return code;
}
