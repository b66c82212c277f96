// The settlement desk "交收管理" settling at desk scale, against an in-process back office, as
// admin: a batch cash settlement of 500 ticked TA records (100 groups of 5, fund 1 by settle day)
// from "资金交收" to its summary (`run_ms`), beside the same 500 "svc_SettleMgt" requests sent
// bare on loopback (`bare_ms`, `run_to_bare`, goal at most 1.5); the desk's refresh of the
// current record's pages, `dsOutSettleDataChange`, stepping through a 20,000-row list
// (`change_ms` p99, goal under 20 ms).
//   ./bench_settlerun
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/querygatemonitor.h"
#include "framework/data/query/ovsdb_reg.h"
#include "otc/settle/outsettlemg.h"
#include "otc/settle/settlerun.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

namespace {

constexpr int kGroups = 100, kGroupSize = 5, kBatch = kGroups * kGroupSize, kList = 20000, kFirst = 3000000;

testing_support::BackOfficeFixture* g_bo = nullptr;

// The batch's records unsettled again, their currents gone.
void ResetBatch()
{
    Database& db = g_bo->office().database();
    db.exec(QStringLiteral("update tpendsettle set c_cashsettle_flag = '1' where l_serial_no between %1 and %2")
                .arg(kFirst)
                .arg(kFirst + kBatch - 1));
    db.exec(QStringLiteral("delete from tcurrents where l_busin_no between %1 and %2").arg(kFirst).arg(kFirst + kBatch - 1));
}

int Settled()
{
    return g_bo->office()
        .database()
        .scalar(QStringLiteral("select count(*) from tpendsettle where c_cashsettle_flag = '2' and l_serial_no between "
                               "%1 and %2")
                    .arg(kFirst)
                    .arg(kFirst + kBatch - 1))
        .toInt();
}

void BatchOf500BesideBareCalls(benchmark::State& state)
{
    otc::TfmOutSettleMg desk(nullptr, 0, QString());
    desk.Personal.autoRefresh = QStringLiteral("0");  // marked in place, as without automatic refresh
    const int tick = desk.qryOutSettle->FieldByName(QStringLiteral("b_check_flag")).Index();
    const int serial = desk.qryOutSettle->FieldByName(QStringLiteral("l_serial_no")).Index();
    double runMs = 0, bareMs = 0;
    qint64 gateCalls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetBatch();
        desk.RefreshSettleList(false);
        desk.qryOutSettle->ModifyRows([&](int Row, TKwRowTexts& Texts) {
            const int s = desk.qryOutSettle->TextAt(Row, serial).toInt();
            Texts.Set(tick, s >= kFirst && s < kFirst + kBatch ? 1 : 0);
        });
        desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), kFirst);
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 1);
        state.ResumeTiming();
        const qint64 calls = QueryGateStatistics().Calls;
        QElapsedTimer t;
        t.start();
        desk.btnAstSettle->click();
        runMs += double(t.nsecsElapsed()) / 1e6;
        gateCalls += QueryGateStatistics().Calls - calls;
        state.PauseTiming();
        if (Settled() != kBatch) {
            state.SkipWithError(
                ("the batch settled " + std::to_string(Settled()) + ": " + desk.LastBatchSummary.toStdString()).c_str());
            return;
        }
        // The same records, each request as the desk packs a group member's, sent bare.
        ResetBatch();
        TKWQuery rows;
        rows.SetSQLText(QStringLiteral("select s.l_serial_no, s.l_busin_flag, s.en_settle_balance, s.l_fund_id, "
                                       "s.l_basecombi_id, s.vc_original_no, s.c_entrust_direction, s.c_market_no, "
                                       "s.C_SETTLE_TYPE, s.C_BUSIN_PRO_TYPE, s.l_trade_date, s.en_price, "
                                       "s.vc_currency_no, 11 l_asset_id from tpendsettle s where s.l_serial_no between "
                                       "%1 and %2 order by s.l_serial_no")
                            .arg(kFirst)
                            .arg(kFirst + kBatch - 1));
        rows.Open();
        std::vector<IN_SETTLEMG> requests;
        const otc::TOperationStamp stamp = otc::OperationStamp();
        for (int r = 0; r < rows.RecordCount(); ++r) {
            otc::TSettleRecord m;
            for (int c = 0; c < rows.FieldCount(); ++c)
                m.Set(rows.Fields(c).FieldName(), rows.TextAt(r, c));
            requests.push_back(otc::SettleRequest(m, QStringLiteral("1"), otc::ListedValues(m), stamp, true));
        }
        state.ResumeTiming();
        t.restart();
        for (const IN_SETTLEMG& q : requests) {
            QString error;
            if (otc::CallSettleService(QStringLiteral("svc_SettleMgt"), q, error) != 0) {
                state.SkipWithError(("a bare call failed: " + error.toStdString()).c_str());
                return;
            }
        }
        bareMs += double(t.nsecsElapsed()) / 1e6;
    }
    ResetBatch();  // the list of the next benchmark holds them unsettled
    const double it = double(state.iterations());
    state.counters["run_ms"] = runMs / it;
    state.counters["bare_ms"] = bareMs / it;
    state.counters["gate_calls"] = double(gateCalls) / it;
    state.counters["run_to_bare"] = bareMs > 0 ? runMs / bareMs : 0;
}
BENCHMARK(BatchOf500BesideBareCalls)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The current record moved 200 times through the list, each move refreshing the pages.
void ChangeOn20000Rows(benchmark::State& state)
{
    otc::TfmOutSettleMg desk(nullptr, 0, QString());
    const int rows = desk.qryOutSettle->RecordCount();
    if (rows < kList) {
        state.SkipWithError(("the list holds " + std::to_string(rows) + " records, not the 20,000").c_str());
        return;
    }
    std::vector<double> samples;
    int step = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i, ++step) {
            QElapsedTimer t;
            t.start();
            desk.qryOutSettle->SetRecNo(1 + (step * 97) % rows);
            samples.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["rows"] = rows;
    state.counters["change_ms"] = bench_support::Percentile(samples, 0.99);
}
BENCHMARK(ChangeOn20000Rows)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 1))
        return 1;
    Database& db = bo.office().database();
    // Fund 1's TA subscriptions unsettled: the batch's 500 on 100 settle days from today (fund
    // 1 settles its TA business of a day together), then the rest of the 20,000 a day later.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, "
                           "l_basecombi_id, en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, "
                           "l_trade_date, l_settle_date, c_status, c_busin_class, l_relate_no, c_cash_status, "
                           "c_cashsettle_flag, c_stocksettle_flag, c_settle_type, vc_inter_code, en_price, "
                           "c_clear_speed) select %2 + i, d, cast(%2 + i as text), 71902, 1, 111, 1000 + i, '2', 'p', "
                           "'6', d, cast(strftime('%Y%m%d', " TARN_BENCH_DAY
                           ", '+' || (case when i < %3 then i / %4 else %5 end) || ' days') as integer), '1', 'A', 0, "
                           "'0', '1', '0', '1', '270001OF', 1, '0' from n, (select cast(strftime('%Y%m%d', " TARN_BENCH_DAY
                           ") as integer) d)")
                .arg(kList - 1)
                .arg(kFirst)
                .arg(kBatch)
                .arg(kGroupSize)
                .arg(kGroups));
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,"
                                   "tmarketinfo,tentrustdirection,tsysteminfo,tstockinfo,ttraderival,toperconfigure,"
                                   "topmenurights,topfundright,tbusinflag"));
    return bench_support::RunJoined(argc, argv);
}
