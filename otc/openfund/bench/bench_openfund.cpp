// The open-fund windows' lists at desk scale, against an in-process back office: zhangwei's
// execution list over 10,000 class-"A" lines with the cash sub-select (`open_ms` beside SQLite
// stepping the rewritten statement, `open_to_sqlite`, goal at most 2); the grouped execution
// query over 10,000 executions in 2,000 batches (`refresh_to_sqlite`, at most 2); and chenjie's
// holdings grid of 200 open funds with one availability call a row on loopback (`enable_ms`,
// goal under 2,000).
//   ./bench_openfund
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "otc/openfund/openfundform.h"
#include "otc/openfund/openfundtradeapply.h"
#include "otc/openfund/openfundtradeconfirm.h"
#include "otc/openfund/openfundtradeinstr.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

namespace {

// Both number ranges hold kLines values: instructions run from 730001 to 740000 and executions
// from 9730001 to 9740000. The seeding in main and the joins between its tables rest on these
// bases, so a change here moves the rows of four inserts together.
constexpr int kLines = 10000, kBatches = 2000, kHoldings = 200, kFirst = 730001, kExecFirst = 9730001;

// Points at the fixture on main's stack. It must be set before Db, As or a benchmark runs, since
// they dereference it without a test.
testing_support::BackOfficeFixture* g_bo = nullptr;

// Writes straight to the office's database, past the forms and their services, so seeding does not
// depend on the code being measured.
void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

// The operator is held in two places, the office's binding and the host state the windows run
// under. Both change here together; with just one changed, a window and the back office would work
// for different operators.
void As(int Operator)
{
    g_bo->office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), Operator);
    testing_support::host::State().operatorNo = QString::number(Operator);
}

// The window is built, sized and shown before the helper is called, so its set-up stays out of the
// timed query. The second lambda reads form.kwqryInstr at the moment it is called instead of
// fixing the pointer beforehand.
void ExecutionList10000(benchmark::State& state)
{
    // Operator 2 is the l_operator_no main writes into the seeded instructions. Each benchmark
    // here binds its own operator, because HoldEnable200 switches to 5 and a filter may run one
    // benchmark alone.
    As(2);
    otc::TOpenFundTradeApplyForm form;
    form.resize(1300, 700);
    form.show();
    bench_support::TimeQueryAgainstSqlite(
        state, g_bo->office().database(), "open", [&] { form.QueryInstructions(); }, [&] { return form.kwqryInstr; });
}
BENCHMARK(ExecutionList10000)->Unit(benchmark::kMillisecond);

// Runs the same comparison on a grouped statement: 10,000 executions spread by i % 2000 fall into
// batches 97300 to 99299, five in each.
void GroupedExecutions10000(benchmark::State& state)
{
    As(2);
    otc::TOpenFundTradeConfirmForm form(nullptr, QStringLiteral("1"));
    form.resize(1300, 700);
    form.show();
    bench_support::TimeQueryAgainstSqlite(
        state, g_bo->office().database(), "refresh", [&] { form.QueryExecutions(); }, [&] { return form.kwqryApply; });
}
BENCHMARK(GroupedExecutions10000)->Unit(benchmark::kMillisecond);

// Times the availability refresh of the entry page inside the full window. The wall clock gives
// `enable_ms` for the last pass, not a mean, since the variable is overwritten on each turn;
// passes of 900, 700 and 650 ms would report 650.
void HoldEnable200(benchmark::State& state)
{
    // Operator 5 is the direct operator of the seeded instructions, not the executing one.
    As(5);
    otc::TOpenFundForm window;
    window.resize(1200, 760);
    window.show();
    // A plain pointer into the window, used while `window` is still on the stack; it is not
    // deleted here.
    otc::TOpenFundTradeInstrForm* entry = window.FTradeInstr;
    double enableMs = 0;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        entry->RefreshHoldEnable();
        // Nanoseconds to milliseconds: 1,500,000 / 1e6 = 1.5. The clock is read before the timer
        // is paused, so the record count below falls outside both measurements.
        enableMs = double(wall.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        rows = entry->qryCombiStock->RecordCount();
        state.ResumeTiming();
    }
    // The row count shows how many holdings the time stands for; a low time over an empty grid
    // would otherwise look like a good result.
    state.counters["rows"] = rows;
    state.counters["enable_ms"] = enableMs;
}
// The number of passes is set by hand, because the library would otherwise repeat a refresh with a
// call per row until its minimum time is reached.
BENCHMARK(HoldEnable200)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

// The order matters: the application must exist before any widget, the fixture before the login,
// the seed rows before the memory tables are refreshed, and all of that before the benchmarks run.
// A failed login ends the program with 1 before anything is seeded.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    As(2);
    // This is SQL text, not a date: it is pasted into the inserts and worked out by SQLite as a
    // number such as 20200102. The later arg calls leave its %Y%m%d alone, because they replace
    // markers made of % and a digit. TARN_BENCH_DAY has to be a string literal for the pieces to
    // join.
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    // Cash transfers on: the list joins the cash state of every execution.
    Db(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 60254"));
    // zhangwei's 10,000 lines of today, each executed once, its money waiting for settlement.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                      "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                      "l_begin_date, l_end_date, l_date, l_operator_no, c_dispense_status, c_approve_status, "
                      "c_entrust_execute_status, c_branch_deal_status) select %2 + i, 1, 1, 111, '1', '1', 'A', 5, %3, "
                      "%3, %3, 2, '2', '2', '1', '0' from n")
           .arg(kLines - 1)
           .arg(kFirst)
           .arg(today));
    // Gives each instruction above its one stock line, paired by the same number and modify index
    // 1. The line is by money: amount 0, balance 1000.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                      "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, "
                      "l_amount, en_price1, en_balance, c_entrust_execute_status, c_deal_execute_status, "
                      "c_instruction_status, l_date, l_begin_date, l_end_date, c_invest_type, c_amount_balance_flag, "
                      "l_trade_date) select %2 + i, 1, 1, 111, 11, '270001OF', '6', 'p', '1', 0, 0, 1000, '1', '1', "
                      "'1', %3, %3, %3, '1', '0', %3 from n")
           .arg(kLines - 1)
           .arg(kFirst)
           .arg(today));
    // The executions in batches of five, each with its pending settlement.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into toutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_batch_serial_no, "
                      "l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, c_invest_type, "
                      "vc_inter_code, c_market_no, c_entrust_direction, en_balance, en_amount, l_busin_flag, "
                      "l_operator_no, l_confirm_date, l_time, l_trade_date, c_deal_status, c_status, c_busin_pro_type, "
                      "c_busin_class) select %3, %2 + i, 0, 97300 + i % %4, %5 + i, 1, 1, 111, '1', '270001OF', '6', "
                      "'p', 1000, 0, 41534, 2, %3, 100000, %3, '1', '1', '1', 'A' from n")
           .arg(kLines - 1)
           .arg(kExecFirst)
           .arg(today)
           .arg(kBatches)
           .arg(kFirst));
    // The settlement finds its execution through vc_original_no, which is text, hence the cast: i
    // = 0 gives '9730001', the l_confirm_no of the first execution. The business flag 41534 is the
    // same in both inserts.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tpendsettle (l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id, "
                      "en_settle_balance, c_entrust_direction, c_market_no, l_trade_date, c_busin_class, c_cash_status) "
                      "select %3, cast(%2 + i as text), 41534, 1, 111, 1000, 'p', '6', %3, 'A', '1' from n")
           .arg(kLines - 1)
           .arg(kExecFirst)
           .arg(today));
    // chenjie's 200 open funds of 明川基金 on 稳健增长-权益单元, 1,000 units each.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
                      "l_amount_per_hand, en_last_price, l_buy_unit, l_sale_unit, c_status, l_company_id, l_date) "
                      "select 'H' || (280100 + i) || 'OF', 'H' || (280100 + i), '持有基金' || i, '6', 'F', 1, 1.0, 1, "
                      "1, '1', 9102, %2 from n")
           .arg(kHoldings - 1)
           .arg(today));
    // The codes are built by the same expression as in tstockinfo, so each position finds its
    // security: i = 0 gives H280100OF and i = 199 gives H280299OF. Changing 280100 in one insert
    // alone would leave positions without a security.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
                      "c_market_no, vc_report_code, vc_stockholder_id, c_invest_type, c_position_direction, "
                      "c_stock_type, l_begin_amount, l_current_amount, l_usable_amount, en_current_cost) select "
                      "730000 + i, %2, 1, 11, 111, 'H' || (280100 + i) || 'OF', '6', 'H' || (280100 + i), "
                      "'OF00000001', '1', '1', 'F', 1000, 1000, 1000, 1000 from n")
           .arg(kHoldings - 1)
           .arg(today));
    // Comes after the inserts because tsysparameter, tstockinfo and tunitstock, changed above, are
    // among the tables named; refreshed earlier, the memory copies would lack those changes.
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,tmarketinfo,"
                                   "tentrustdirection,tsysteminfo,tstockinfo,tstocktype,topmenurights,toperconfigure,"
                                   "tunitstock,tentruststockholder,tcurrencyinfo,totcdeskconfig"));
    // Runs while the application and the fixture are still on the stack, and its result becomes
    // the exit code.
    return bench_support::RunJoined(argc, argv);
}
