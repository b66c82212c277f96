// The check pages of the deal windows at desk scale, against an in-process back office, as
// zhangwei: the entrust list over 5,000 of his bulk-trade entrusts with its three sub-selects
// per row (`refresh_ms`), beside SQLite stepping the rewritten statement (`sqlite_ms`,
// `refresh_to_sqlite`, goal at most 2.5); the rights query of one row change (`rights_ms`); and,
// as lina, the review list over 2,000 of his waiting fixed-income confirmations (`review_ms`).
//   ./bench_checkpages
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "orders/posttrade/deals/bulkentructioncheck.h"
#include "orders/posttrade/deals/fixedincomecheck.h"
#include "orders/services/views/formqueryclientdatabase.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

namespace {

// Numbers run on from kFirst: the entrusts and their instructions take 750001 to 755000, and the
// instructions behind the confirmations take 755001 to 757000.
constexpr int kEntrusts = 5000, kReviews = 2000, kFirst = 750001;

// Benchmark functions receive only the State, so they reach the fixture through this pointer. main
// owns the object and sets the pointer before the benchmarks run.
testing_support::BackOfficeFixture* g_bo = nullptr;

void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

// Changes the operator on both sides, the office's binding and the host state, and only then
// reloads the two cached rights tables.
void ActAs(qint64 op)
{
    g_bo->office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), op);
    testing_support::host::State().operatorNo = QString::number(op);
    RefreshMemStore(QStringLiteral("topfundright,topmenurights"));
}

void EntrustList5000(benchmark::State& state)
{
    // Set here and not just in main, because the other benchmark switches to operator 3, and a
    // filter or repetition can change which one ran before.
    ActAs(2);
    orders::TBulkEntructionCheckForm page(nullptr, QStringLiteral("1"));
    page.resize(1300, 700);
    page.show();
    // setChecked does not emit clicked, which is what the page listens to, so no refresh starts
    // here. With both boxes on, the list also takes statuses '7' and '9'; without them only 3,334
    // of the 5,000 seeded entrusts would pass the status filter.
    page.ckbDealed->setChecked(true);
    page.ckbCancel->setChecked(true);
    double refreshMs = 0, sqliteMs = 0, rightsMs = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        page.RefreshList();
        // Overwritten on each pass, so the counters below report the last pass, while the
        // benchmark's own time column averages over the passes.
        refreshMs = double(wall.nsecsElapsed()) / 1e6;
        // The SQLite comparison and the row change below are extra work and stay off the
        // benchmark's clock; the wall timer still measures the row change by itself.
        state.PauseTiming();
        rows = page.kwqyApplyExeInfo->RecordCount();
        sqliteMs = bench_support::StepInSqliteMs(g_bo->office().database(),
                                                 gate::RewriteDialectSql(page.kwqyApplyExeInfo->SQLText()));
        wall.restart();
        page.dbgdExecuteInfo->setCurrentIndex(page.dsApplyExeInfo->index(rows / 2, 0));
        rightsMs = double(wall.nsecsElapsed()) / 1e6;
        // Back to row 0 so that the next pass changes rows again: a refresh keeps the current row,
        // and selecting a row that is already current would trigger nothing.
        page.dbgdExecuteInfo->setCurrentIndex(page.dsApplyExeInfo->index(0, 0));
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["refresh_ms"] = refreshMs;
    state.counters["sqlite_ms"] = sqliteMs;
    state.counters["refresh_to_sqlite"] = sqliteMs > 0 ? refreshMs / sqliteMs : 0;
    state.counters["rights_ms"] = rightsMs;
}
BENCHMARK(EntrustList5000)->Unit(benchmark::kMillisecond);

void ReviewList2000(benchmark::State& state)
{
    ActAs(3);
    orders::TFixedIncomeCheckForm page(nullptr, QStringLiteral("2"));
    page.resize(1300, 700);
    page.show();
    double reviewMs = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        page.RefreshList();
        reviewMs = double(wall.nsecsElapsed()) / 1e6;
        rows = page.kwqyApplyExeInfo->RecordCount();
    }
    state.counters["rows"] = rows;
    state.counters["review_ms"] = reviewMs;
}
BENCHMARK(ReviewList2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    // zhangwei's 5,000 bulk-trade entrusts of today on 利率债组合, one line each, in all the
    // statuses the list shows; 2,000 of his waiting confirmations on open fixed-income lines.
    const QString today = QStringLiteral("(select cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer) d)");
    // The recursive part counts i from 0 to 6,999, and the one-row date subquery supplies d to
    // every row. The first 5,000 instructions get class 'E' and the last 2,000 class 'I'. Modulo
    // signs in the statements below keep a space before the number, because arg would take %2 as a
    // place marker.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                      "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                      "l_begin_date, l_end_date, l_date, l_operator_no, c_dispense_status, c_approve_status, "
                      "c_entrust_execute_status, c_deal_execute_status) select %2 + i, 1, 1, 121, '1', '1', "
                      "case when i < %3 then 'E' else 'I' end, 5, d, d, d, 2, '2', '2', '2', '1' from n, %4")
           .arg(kEntrusts + kReviews - 1)
           .arg(kFirst)
           .arg(kEntrusts)
           .arg(today));
    // Serial, report and instruction numbers are the same value, so each entrust finds its own
    // instruction row in the page's sub-selects. Even i is 600036SS on market '1', odd i 000001SZ
    // on market '2'. The status cycles with i % 6: i = 0 gives '1', i = 3 gives '6', i = 5 gives
    // '9'.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tentrusts (l_entrust_serial_no, l_date, l_report_serial_no, l_operator_no, l_fund_id, "
                      "l_asset_id, l_basecombi_id, l_daily_instruction_no, l_index_daily_modify, vc_inter_code, "
                      "c_market_no, vc_report_code, c_entrust_direction, en_entrust_price, l_entrust_amount, "
                      "en_entrust_balance, c_entrust_status, c_launch_flag, c_busin_class) select %2 + i, d, %2 + i, 2, "
                      "1, 12, 121, %2 + i, 1, case when i % 2 = 0 then '600036SS' else '000001SZ' end, case when i % 2 "
                      "= 0 then '1' else '2' end, case when i % 2 = 0 then '600036' else '000001' end, '1', 10.5, "
                      "10000, 105000, substr('124679', i % 6 + 1, 1), 'H', 'E' from n, %3")
           .arg(kEntrusts - 1)
           .arg(kFirst)
           .arg(today));
    // Confirmation i belongs to instruction 755001 + i, the class 'I' part of the instructions
    // above. The balance is amount times price: 1,000 at 100.52 makes 100,520.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tcheckoutconfirm (l_date, l_confirm_no, l_fund_id, l_basecombi_id, vc_inter_code, "
                      "c_market_no, c_entrust_direction, en_balance, en_amount, en_price, l_input_operator, "
                      "c_check_status, l_daily_instruction_no, l_index_daily_modify, c_busin_class) select d, %2 + i, "
                      "1, 121, '019703SS', '1', '3', 100520, 1000, 100.52, 2, '1', %3 + i, 1, 'I' from n, %4")
           .arg(kReviews - 1)
           .arg(kFirst)
           .arg(kFirst + kEntrusts)
           .arg(today));
    // lina reviews 利率债组合 with its query right beside her review right.
    Db(QStringLiteral("update topfundright set vc_rights = '12' where l_operator_no = 3 and c_layer = '3' and "
                      "l_combi_id = 121"));
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,tmarketinfo,"
                                   "tentrustdirection,tsysteminfo,tstockinfo,tstocktype,topmenurights,toperconfigure,"
                                   "tentruststockholder,tstockholder,ttradeseat,ttraderival,tcurrencyinfo,topfundright"));
    return bench_support::RunJoined(argc, argv);
}
