// The deal pages' figures at desk scale, against an in-process back office, as zhangwei:
// SumReviewRecords over 1,000 review records of one instruction (`sum_ms`, goal 10 ms) and the
// total fee block through the gate's block runner (`fee_ms`, one of the panel's four calls on a
// double click), and the double click itself: the fixed-income line 930101 onto a filled panel
// (the pickers, both availability calls, cost price, limit prices and the fee; `dblclick_ms`,
// goal 150 ms); "确认" of a fixed-income deal of that line outside review, to "委托成交成功!" (the
// checks, the risk trial, "svc_realdeal", the serial and the cash check; `confirm_ms`, goal 250 ms).
//   ./bench_dealentry
#include "testing/bench/benchsupport.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "orders/posttrade/deals/bulktradeconfirmform.h"
#include "orders/posttrade/deals/dealoutputs.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwedit.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

namespace {

testing_support::BackOfficeFixture* g_bo = nullptr;

constexpr int kRecords = 1000, kLine = 930101;

int g_date = 0;

void SumReviewRecords1000(benchmark::State& state)
{
    double ms = 0, sum = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        sum = orders::SumReviewRecords(g_date, kLine, QStringLiteral("1"), 1);
        ms = double(wall.nsecsElapsed()) / 1e6;
    }
    state.counters["sum_ms"] = ms;
    state.counters["amount"] = sum;
}
BENCHMARK(SumReviewRecords1000)->Unit(benchmark::kMillisecond);

void TotalFee(benchmark::State& state)
{
    double ms = 0, fee = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        fee = orders::QueryTotalFee(1, QStringLiteral("1"), QStringLiteral("23560"), QStringLiteral("B880100001"),
                                    QStringLiteral("0"), QStringLiteral("600036SS"), 1000, 33.5, QStringLiteral("1"),
                                    QStringLiteral("1"));
        ms = double(wall.nsecsElapsed()) / 1e6;
    }
    state.counters["fee_ms"] = ms;
    state.counters["fee"] = fee;
}
BENCHMARK(TotalFee)->Unit(benchmark::kMillisecond);

void DoubleClickToAFilledPanel(benchmark::State& state)
{
    orders::TBulkTradeConfirmForm page(nullptr, QStringLiteral("I"));
    page.resize(1300, 700);
    page.show();
    int row = -1;
    const int number = page.kwqryInstr->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).Index();
    for (int r = 0; r < page.kwqryInstr->RecordCount(); ++r)
        if (page.kwqryInstr->TextAt(r, number).trimmed().toInt() == kLine)
            row = r;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        page.dbgdOrderDblClick(row);
        ms = double(wall.nsecsElapsed()) / 1e6;
    }
    state.counters["dblclick_ms"] = ms;
    state.counters["filled"] = page.edtAmount->text().isEmpty() ? 0 : 1;
}
BENCHMARK(DoubleClickToAFilledPanel)->Unit(benchmark::kMillisecond);

// Every run deals the same instruction line: its deals are taken back.
void ConfirmFixedIncomeDeal(benchmark::State& state)
{
    bench_support::SameRowsEveryRun keep(g_bo->office().database());
    orders::TBulkTradeConfirmForm page(nullptr, QStringLiteral("I"));
    page.resize(1300, 700);
    page.show();
    int row = -1;
    const int number = page.kwqryInstr->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).Index();
    for (int r = 0; r < page.kwqryInstr->RecordCount(); ++r)
        if (page.kwqryInstr->TextAt(r, number).trimmed().toInt() == kLine)
            row = r;
    double ms = 0;
    QStringList seen;
    for (auto _ : state) {
        state.PauseTiming();
        page.dbgdOrderDblClick(row);
        page.edtDealNo->setText(QString::number(bench_support::FreshNumber(780000)));
        page.edtAmount->setText(QStringLiteral("10"));
        bool valid = true;
        page.edtAmountValidate(valid);
        seen.clear();
        testing_support::AnswerBoxes(&seen, 1);
        state.ResumeTiming();
        QElapsedTimer wall;
        wall.start();
        page.btnOutApplyExeClick();
        ms = double(wall.nsecsElapsed()) / 1e6;
        QApplication::processEvents();
        if (seen != QStringList{QStringLiteral("委托成交成功!")}) {
            state.SkipWithError(("the deal was not recorded: " + seen.join(u'|')).toStdString().c_str());
            return;
        }
    }
    state.counters["confirm_ms"] = ms;
}
BENCHMARK(ConfirmFixedIncomeDeal)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 2))
        return 1;
    testing_support::host::State().operatorNo = QStringLiteral("2");
    g_date = GetBusinessDate();
    // 1,000 records of 930101, pending and passed ones counted, refused and void ones not.
    bo.office().database().exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                       "insert into tcheckoutconfirm (l_date, l_confirm_no, l_daily_instruction_no, "
                       "l_index_daily_modify, c_busin_class, c_check_status, l_input_operator, l_fund_id, "
                       "l_basecombi_id, vc_inter_code, c_entrust_direction, en_amount, en_balance) select %2, "
                       "970000 + i, %3, 1, 'I', substr('1234', i % 4 + 1, 1), 2, 1, 121, '019703SS', '3', 10, 1005 "
                       "from n")
            .arg(kRecords - 1)
            .arg(g_date)
            .arg(kLine));
    // fixed-income lines are dealt at once, outside review and without cash transfers, and 930101
    // is open all day
    bo.office().database().exec(QStringLiteral("update tsysparameter set vc_value = 'A' where l_serial_no = 60037"));
    bo.office().database().exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60254"));
    bo.office().database().exec(
        QStringLiteral("update tinstruction set l_begin_time = 0, l_end_time = 235959 where l_daily_instruction_no = %1")
            .arg(kLine));
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,tmarketinfo,"
                                   "tentrustdirection,tsysteminfo,tstockinfo,tstocktype,topmenurights,toperconfigure,"
                                   "tentruststockholder,tstockholder,ttradeseat,ttraderival,tcurrencyinfo,topfundright,"
                                   "tbondproperty"));
    return bench_support::RunJoined(argc, argv);
}
