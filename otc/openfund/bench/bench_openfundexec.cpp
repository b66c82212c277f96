// The open-fund execution at desk scale, against an in-process back office, as zhangwei:
// 执行确认 of 200 selected lines up to the check dialog (`avail_per_line`: the availability
// calls a line, at most 2), the mode-4 dialog filled with 200 lines (goal: under 100 ms), 200
// "svc_OutBusiConf" calls on loopback (`exec_ms` beside the journal's `service_ms`), and the
// dialog's limit re-check over 200 ticked subscriptions of 20 securities (`limit_reads`: one
// a security).
//   ./bench_openfundexec
#include "bank/frame/dealgrid.h"
#include "framework/ui/controls/datagrid.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "otc/openfund/multiinstrdlg.h"
#include "otc/openfund/openfundtradeapply.h"
#include "otc/openfund/outbusiservices.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTimer>

#include <memory>

namespace {

// The 200 lines take their securities in turn, ten lines to each of the 20. Instruction numbers
// run from 600001 to 600200, and the code below treats any number from kFirst upward as seeded.
constexpr int kLines = 200, kSecurities = 20, kFirst = 600001;

// Assigned in main before the login; Db and Entries use it unchecked.
testing_support::BackOfficeFixture* g_bo = nullptr;

void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

// Counts the journal entries the predicate accepts. The journal keeps growing, so callers clear it
// just before the step they want counted.
int Entries(const std::function<bool(const JournalEntry&)>& Which)
{
    int n = 0;
    for (const JournalEntry& e : g_bo->office().journal().entries())
        n += Which(e) ? 1 : 0;
    return n;
}

// Closes the multi-instruction dialog as soon as it is up, with Cancel.
struct TCloseDialog {
    QTimer Timer;
    TCloseDialog()
    {
        // The tick runs in the modal loop of the open dialog. If the active modal window is
        // missing or of another type, the cast gives null and nothing is closed.
        QObject::connect(&Timer, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<otc::TfrmMultiInstrDlg*>(QApplication::activeModalWidget()))
                d->done(mrCancel);
        });
        // Repeats at interval 0, so the same object closes the dialog in each pass of a benchmark.
        Timer.start(0);
    }
};

// Must build the same code as the SQL in main, 'B' || (270100 + i % 20) || 'OF': i = 3 and i = 23
// both give B270103OF. A difference would leave the check lines naming securities that have no
// limit row.
QString Security(int i)
{
    return QStringLiteral("B%1OF").arg(270100 + i % kSecurities);
}

// The check lines as 执行确认 hands them to the dialog: allowed subscriptions.
QStringList Lines()
{
    // The fields are separated by | and their order matters. For i = 21 the varying parts are
    // instruction 600022 and security B270101OF; the money is 1000.00, as in the seeded stock
    // lines.
    QStringList lines;
    for (int i = 0; i < kLines; ++i)
        lines << QStringLiteral("1|111|可以直接确认|0|X^0|%1|1|p|%2|1000.00").arg(kFirst + i).arg(Security(i));
    return lines;
}

// Selects the seeded lines once, then presses the button in each pass and counts the availability
// calls it causes. Opening the window and selecting are not timed.
void Checks200(benchmark::State& state)
{
    otc::TOpenFundTradeApplyForm form;
    form.resize(1300, 700);
    form.show();
    const int f = form.kwqryInstr->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
    // The query's record number is also used as the grid model's row, so both must be in the same
    // order. The test against kFirst leaves out instructions the fixture brought along, and Select
    // without Clear adds each row to those already chosen.
    for (int r = 0; r < form.kwqryInstr->RecordCount(); ++r)
        if (form.kwqryInstr->TextAt(r, f).toInt() >= kFirst)
            form.dbgrdhInstr->selectionModel()->select(form.dsInstr->index(r, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The click opens a modal dialog, which would otherwise wait for a user. Closing it with
    // Cancel makes the click end at the check.
    TCloseDialog close;
    int calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_bo->office().journal().clear();
        state.ResumeTiming();
        form.kwbtbtnOkClick();
        state.PauseTiming();
        // An availability call is either of two services, one for money and one for amounts, so
        // both are counted.
        calls = Entries([](const JournalEntry& e) {
            return e.service == QLatin1String("svc_qry_balance") || e.service == QLatin1String("svc_qry_amount");
        });
        state.ResumeTiming();
    }
    state.counters["selected"] = double(form.dbgrdhInstr->selectionModel()->selectedRows().size());
    // Divides by the 200 seeded lines, not by the rows really selected, so it should be read
    // beside `selected`: 400 calls give 2.0. The calls are those of the last pass.
    state.counters["avail_per_line"] = double(calls) / kLines;
}
BENCHMARK(Checks200)->Unit(benchmark::kMillisecond);

// The dialog takes the list by a non-const pointer, so each pass hands it a newly built one.
// Building the strings falls inside the timed part, as do opening the dialog and the timer closing
// it.
void Dialog200(benchmark::State& state)
{
    TCloseDialog close;
    for (auto _ : state) {
        QStringList lines = Lines();
        benchmark::DoNotOptimize(otc::ShowMultiInstrResult(4, QStringLiteral("共选择[200]个指令："), &lines, false,
                                                           QStringLiteral("开放式基金执行确认提示")));
    }
}
BENCHMARK(Dialog200)->Unit(benchmark::kMillisecond);

// Each pass first undoes the executions of the one before, then sends the 200 lines one by one.
// The reset stands at the start, so the last pass leaves its executions in the database for
// whatever runs next.
void Execute200(benchmark::State& state)
{
    double serviceMs = 0, execMs = 0;
    int failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Db(QStringLiteral("delete from toutconfirm where l_daily_instruction_no >= %1").arg(kFirst));
        // Goes by fund and business class, not by instruction number, so it clears any class 'A'
        // settlement of fund 1, not just those of these lines.
        Db(QStringLiteral("delete from tpendsettle where l_fund_id = 1 and c_busin_class = 'A'"));
        // Puts the stock lines back to the status main seeds, '1', so a repeated pass finds them
        // waiting again.
        Db(QStringLiteral("update tinstructionstock set c_entrust_execute_status = '1' where l_daily_instruction_no >= "
                          "%1")
               .arg(kFirst));
        g_bo->office().journal().clear();
        // The wall clock starts while the library's timer is still paused, so `exec_ms` covers the
        // loop of calls and not the reset above.
        QElapsedTimer wall;
        wall.start();
        state.ResumeTiming();
        for (int i = 0; i < kLines; ++i) {
            // The call takes ownership of the parameters through std::move, so a new object is
            // needed for each line.
            auto r = std::make_unique<otc::OUTEXECUTEPARAM>();
            r->l_daily_instruction_no = kFirst + i;
            r->l_index_daily_modify = 1;
            r->l_fund_id = 1;
            r->l_basecombi_id = 111;
            r->c_busin_class = QStringLiteral("A");
            r->l_operator_no = 2;
            QString error;
            // A result other than 0 counts as one failure. The sum runs over all passes, unlike
            // the two times, which are those of the last pass: one failure in each of three passes
            // reports 3.
            failed += otc::CallOutBusiConf(std::move(r), error, false) != 0;
        }
        state.PauseTiming();
        execMs = double(wall.nsecsElapsed()) / 1e6;
        // Sums the time the journal gives for this service alone. The gap between `exec_ms` and
        // this figure is time spent outside the service, on the way there and back.
        qint64 micros = 0;
        for (const JournalEntry& e : g_bo->office().journal().entries())
            if (e.service == QLatin1String("svc_OutBusiConf"))
                micros += e.micros;
        serviceMs = double(micros) / 1000;
        state.ResumeTiming();
    }
    state.counters["exec_ms"] = execMs;
    state.counters["service_ms"] = serviceMs;
    state.counters["failed"] = failed;
}
BENCHMARK(Execute200)->Unit(benchmark::kMillisecond);

// Works on the dialog object without running it modally, so no closer is needed; FormShow is
// called by hand to prepare the dialog. `lines` is declared first because the dialog is given a
// pointer to it and must be destroyed before it.
void LimitCheck200(benchmark::State& state)
{
    QStringList lines = Lines();
    otc::TfrmMultiInstrDlg dlg(4, &lines, false, true);
    dlg.FormShow();
    int reads = 0;
    bool passed = false;
    for (auto _ : state) {
        state.PauseTiming();
        g_bo->office().journal().clear();
        state.ResumeTiming();
        passed = dlg.CheckSelectedPurchaseLimits();
        state.PauseTiming();
        // Recognises a limit read by the column name in the request text, whichever service
        // carried it. With 200 lines over 20 securities, one read a security gives 20, and one a
        // line would give 200.
        reads = Entries([](const JournalEntry& e) { return e.request.contains(QStringLiteral("en_purchase_limit")); });
        state.ResumeTiming();
    }
    state.counters["limit_reads"] = reads;
    // Shows which way the check went. The ten lines of a security come to 10,000 yuan against a
    // limit of 1,000,000,000.
    state.counters["passed"] = passed;
}
BENCHMARK(LimitCheck200)->Unit(benchmark::kMillisecond);

}  // namespace

// Logs in, seeds the funds, their limits and the instructions, refreshes the memory tables and
// then runs the benchmarks. A failed login returns 1 before any row is written.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 2))
        return 1;
    testing_support::host::State().operatorNo = QStringLiteral("2");
    // A piece of SQL that SQLite evaluates inside the inserts, giving the day as a number like
    // 20200102. Its %Y%m%d passes through the arg calls unchanged, because those look for a digit
    // after the %.
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    // 20 open funds of 明川基金, each limited to 1,000,000,000 a day.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
                      "l_amount_per_hand, en_last_price, l_buy_unit, l_sale_unit, c_status, l_company_id, l_date) "
                      "select 'B' || (270100 + i) || 'OF', 'B' || (270100 + i), '基金' || i, '6', 'U', 1, 1.0, 1, 1, "
                      "'1', 9102, %2 from n")
           .arg(kSecurities - 1)
           .arg(today));
    // Holds the purchase limit under the same codes as tstockinfo, B270100OF to B270119OF;
    // LimitCheck200 counts the requests that read this column.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinvestfundinfo (vc_inter_code, vc_fund_name, c_ta_type, en_purchase_limit) select "
                      "'B' || (270100 + i) || 'OF', '基金' || i, '1', 1000000000 from n")
           .arg(kSecurities - 1));
    // zhangwei's 200 waiting subscriptions of 1,000 yuan on 蓝筹组合.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                      "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                      "l_begin_date, l_end_date, l_date, l_operator_no, c_dispense_status, c_approve_status, "
                      "c_entrust_execute_status, c_branch_deal_status) select %2 + i, 1, 1, 111, '1', '1', 'A', 5, %3, "
                      "%3, %3, 2, '2', '2', '1', '0' from n")
           .arg(kLines - 1)
           .arg(kFirst)
           .arg(today));
    // The marker %4 is the number of securities, so i % 20 deals the lines out in turn, matching
    // Security(i). Number and modify index 1 pair each line with its instruction above.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                      "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, "
                      "l_amount, en_price1, en_balance, c_entrust_execute_status, c_deal_execute_status, "
                      "c_instruction_status, l_date, l_begin_date, l_end_date, c_invest_type, c_amount_balance_flag, "
                      "l_trade_date) select %2 + i, 1, 1, 111, 11, 'B' || (270100 + i % %4) || 'OF', '6', 'p', '1', 0, "
                      "0, 1000, '1', '1', '1', %3, %3, %3, '1', '0', %3 from n")
           .arg(kLines - 1)
           .arg(kFirst)
           .arg(today)
           .arg(kSecurities));
    // Follows the inserts so that the new tstockinfo rows are there when the tables are loaded.
    // The limits' table, tinvestfundinfo, is not in this list.
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,tmarketinfo,"
                                   "tentrustdirection,tsysteminfo,tstockinfo,tstocktype,topmenurights,toperconfigure,"
                                   "tunitstock,tentruststockholder,tcurrencyinfo,totcdeskconfig"));
    return bench_support::RunJoined(argc, argv);
}
