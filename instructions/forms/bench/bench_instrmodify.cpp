// The multi-security modify window over a 500-row instruction of chenjie's, against an
// in-process back office on loopback in account mode 3: the rows loaded through the query gate
// and the grid painted, the row checks over them, and the availability test of the rows (two
// calls a row) per row.
//   ./bench_instrmodify --benchmark_filter=Load
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "instructions/forms/multiinstrmodify.h"
#include "orders/queries/forminstrpublic.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <memory>
#include <vector>

using instructions::TfrmMultiInstrModify;

namespace {

constexpr int kRows = 500;
constexpr int kInstruction = 990001;

std::unique_ptr<TfrmMultiInstrModify> NewWindow()
{
    auto w = std::make_unique<TfrmMultiInstrModify>();
    w->SetInstructionNo(QString::number(kInstruction));
    w->SetModifyIndex(QStringLiteral("1"));
    w->InstrTrader = QStringLiteral("5");
    w->kwEndDate->setDate(QDate(2099, 12, 31));
    w->resize(1200, 700);
    return w;
}

// Loaded through the gate and its first screen painted.
void LoadAndPaint(benchmark::State& state)
{
    std::vector<double> ms;
    for (auto _ : state) {
        auto w = NewWindow();
        QElapsedTimer t;
        t.start();
        w->QueryInstrStocks();
        w->show();
        w->dbgdStocks->viewport()->repaint();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (w->kwqryInstrStocks->RecordCount() != kRows) {
            state.SkipWithError("rows missing");
            break;
        }
    }
    state.counters["p50_ms"] = bench_support::Percentile(ms, 0.5);
}
BENCHMARK(LoadAndPaint)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

void CheckModifyRows(benchmark::State& state)
{
    auto w = NewWindow();
    w->QueryInstrStocks();
    w->show();  // the demo desk's parameters leave the trader out, as the desk shows the window
    QCoreApplication::processEvents();
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const bool ok = w->CheckModifyRows();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!ok) {
            state.SkipWithError("rows refused");
            break;
        }
    }
    state.counters["p50_ms"] = bench_support::Percentile(ms, 0.5);
}
BENCHMARK(CheckModifyRows)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(50));

// The two instruction-side figures a ticked row asks, as the availability test asks them.
void AvailabilityPerRow(benchmark::State& state)
{
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("M%1").arg(i++ % kRows);
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(orders::GetInstrEnableAmountValue(111, QStringLiteral("2"), code, kInstruction));
        benchmark::DoNotOptimize(orders::GetInstrEnableBalanceValue(111, QStringLiteral("1"), code, kInstruction));
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    state.counters["p50_ms"] = bench_support::Percentile(ms, 0.5);
}
BENCHMARK(AvailabilityPerRow)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(500));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsOperator(bo, 5))
        return 1;
    Database& db = bo.office().database();
    db.exec(QStringLiteral("update tcompanyinfo set c_account_mode = '3'"));
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                           "c_stock_type, vc_pinyin, l_amount_per_hand, en_last_price, en_pre_close_price, "
                           "en_ref_price) select 'M' || i, 710000 + i, '修改证券' || i, '1', '0', 'XG' || i, 100, 10, "
                           "10, 10 from n")
                .arg(kRows - 1));
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    db.exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                           "l_basecombi_id, c_instruction_type, c_instruction_status, l_direct_operator, l_date, "
                           "l_end_date, l_operator_no) values (%1, 1, 0, 0, '3', '1', 5, %2, 20991231, 5)")
                .arg(kInstruction)
                .arg(today));
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                           "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, l_amount, "
                           "en_price1, en_balance, l_date) select %2, 1, case i % 2 when 0 then 1 else 1 end, "
                           "case i % 2 when 0 then 111 else 121 end, case i % 2 when 0 then 11 else 12 end, 'M' || i, "
                           "'1', '1', 1000, 10, 10000, %3 from n")
                .arg(kRows - 1)
                .arg(kInstruction)
                .arg(today));
    RefreshMemStore(QStringLiteral("tstockinfo,tcompanyinfo,tsysparameter"));
    return bench_support::RunJoined(argc, argv);
}
