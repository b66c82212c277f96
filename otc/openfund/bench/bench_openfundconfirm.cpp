// Open-fund deal confirmation at desk scale, against an in-process back office, as zhangwei:
// the merged confirmation of a 100-member batch (the allocation, `alloc_ms`, and 100
// "svc_OutBusiDeal" calls on loopback, `confirm_ms` beside the journal's `service_ms`), its
// merged rollback (`rollback_ms`), and the confirmation window refreshed over 10,000 waiting
// executions beside SQLite stepping its grouped statement (`refresh_ms`, `sqlite_ms`,
// `refresh_to_sqlite`, goal at most 2).
//   ./bench_openfundconfirm
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "otc/openfund/multiinstrdlg.h"
#include "otc/openfund/openfundconfirmdlg.h"
#include "otc/openfund/openfundtradeconfirm.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

// The workstation the deal records name; the shared host leaves these two out.
TARN_EXPORT void GetComputerName(char16_t* value, int size)
{
    // A fixed name keeps the deal records the same whichever machine runs the benchmark. The size
    // is handed on so that the text is written with the caller's buffer length known.
    ToExportText(QStringLiteral("BENCH-01"), value, size);
}
TARN_EXPORT void GetVolInfo(char16_t* value, int size)
{
    ToExportText(QStringLiteral("C:0000-0001"), value, size);
}

namespace {

// The seed holds kMembers + kWaiting = 10,100 rows: instructions 720001 to 730100 and executions
// 9720001 to 9730100. The first hundred form batch 97201, and the rest carry batch 0.
constexpr int kMembers = 100, kWaiting = 10000, kFirst = 720001, kBatch = 97201, kExecFirst = 9720001;

// Set by main before the first Db call; the helpers below use it without a null test.
testing_support::BackOfficeFixture* g_bo = nullptr;

void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

// Closes the result list as soon as it is up.
struct TCloseDialog {
    // Held by value, so the closing stops when the struct goes out of scope.
    QTimer Timer;
    TCloseDialog()
    {
        // The timer fires inside the dialog's own modal event loop, which is how it can end a
        // dialog the caller is still waiting on. With no modal window up, or one of another type,
        // the cast gives null and the tick does nothing.
        QObject::connect(&Timer, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<otc::TfrmMultiInstrDlg*>(QApplication::activeModalWidget()))
                d->done(mrOk);
        });
        // An interval of 0 fires whenever the event loop has nothing else to handle. The timer
        // repeats, so one object serves the dialogs of all passes.
        Timer.start(0);
    }
};

// The dialog as the window presets it for the batch: 100,000.00 yuan at 1.0523.
std::unique_ptr<otc::TfrmOpenFundConfirmDlgFrom> BatchDialog()
{
    // Fills by hand the fields that identify the batch and the deal. They must agree with the rows
    // main seeds: fund 1, combination 111, security 270001OF and direction 'p'.
    auto d = std::make_unique<otc::TfrmOpenFundConfirmDlgFrom>(nullptr, QStringLiteral("1"));
    d->ExecNo = kExecFirst;
    d->ExecDate = 20200101;
    d->FundId = 1;
    d->CombiId = 111;
    d->Market = QStringLiteral("6");
    d->InvestType = QStringLiteral("1");
    d->InterCode = QStringLiteral("270001OF");
    d->Direction = QStringLiteral("p");
    d->BatchNo = kBatch;
    // The six lists run in parallel: one index means the same member in each, so a pass appends
    // once to every list. The order is descending, from execution 9720100 with instruction 720100
    // down to 9720001 with 720001, so ExecNo above is the last entry, not the first.
    for (int i = kMembers - 1; i >= 0; --i) {
        d->ExecNos << QString::number(kExecFirst + i);
        d->InstrNos << QString::number(kFirst + i);
        d->ModifyIndexes << QStringLiteral("1");
        d->FundIds << QStringLiteral("1");
        d->CombiIds << QStringLiteral("111");
        d->InvestTypes << QStringLiteral("1");
    }
    // The money is the sum of the members, 100 × 1,000 = 100,000, and the shares follow from it:
    // 100,000 / 1.0523 = 95,029.93. Changing kMembers or the seeded balance means changing these
    // figures too.
    d->Money = 100000;
    d->Price = 1.0523;
    d->Shares = 95029.93;
    d->TaDate = d->ArrivalDate = 20200102;
    return d;
}

// Puts the batch back to its seeded state, so a second pass confirms the same hundred executions
// as the first.
void ResetBatch()
{
    // The seeded executions survive this: they have c_busin_pro_type '1' and l_execconfirm_no 0,
    // while a confirmation has type '2' and points at its execution. BETWEEN includes both ends,
    // hence the - 1: 9720001 to 9720100.
    Db(QStringLiteral("delete from toutconfirm where c_busin_pro_type = '2' and l_execconfirm_no between %1 and %2")
           .arg(kExecFirst)
           .arg(kExecFirst + kMembers - 1));
    Db(QStringLiteral("update toutconfirm set c_deal_status = '1' where l_batch_serial_no = %1").arg(kBatch));
    // ServiceMs adds up whatever the journal holds, so entries of an earlier pass would be counted
    // again.
    g_bo->office().journal().clear();
}

// Adds the microseconds of the entries with exactly this service name and returns milliseconds:
// 100 calls of 250 µs make 25,000 µs, or 25 ms. With no matching entry the result is 0.
double ServiceMs(const char* Service)
{
    qint64 micros = 0;
    for (const JournalEntry& e : g_bo->office().journal().entries())
        if (e.service == QLatin1String(Service))
            micros += e.micros;
    return double(micros) / 1000;
}

// A pass resets the batch, allocates, confirms, looks up the new batch number and rolls that batch
// back. The wall clock splits the pass into its three steps, while the library's timer covers them
// together. The counters keep the values of the last pass.
void MergedConfirm100(benchmark::State& state)
{
    // Must live through the whole loop; without it a result list would wait for a user and the run
    // would hang.
    TCloseDialog close;
    double allocMs = 0, confirmMs = 0, serviceMs = 0, rollbackMs = 0;
    int confirmed = 0, standing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetBatch();
        // A new dialog for each pass, so no allocation from the pass before is carried over;
        // building it is not timed.
        auto d = BatchDialog();
        state.ResumeTiming();
        QElapsedTimer wall;
        wall.start();
        QString allocation;
        d->AllocateMergedValues(allocation);
        allocMs = double(wall.nsecsElapsed()) / 1e6;
        // Restarting sets the clock to zero, so the confirmation time does not include the
        // allocation.
        wall.restart();
        QString error;
        // A flag for the whole submission, 1 or 0, not a number of confirmed members.
        confirmed = d->SubmitDeal(error) ? 1 : 0;
        confirmMs = double(wall.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        serviceMs = ServiceMs("svc_OutBusiDeal");
        // The rollback needs the batch number of the confirmations, which the dialog's own BatchNo
        // does not supply here. It is read from the confirmation of the first execution, and max
        // takes the highest if there are several. This has to happen before the rollback.
        const QString batch = g_bo->office()
                                  .database()
                                  .scalar(QStringLiteral("select max(l_batch_serial_no) from toutconfirm where "
                                                         "c_busin_pro_type = '2' and l_execconfirm_no = %1")
                                              .arg(kExecFirst))
                                  .toString();
        state.ResumeTiming();
        wall.restart();
        QStringList lines;
        d->RollbackMergedDeal(batch, lines);
        rollbackMs = double(wall.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // Counts the confirmations of the batch that still have c_status '1' after the rollback; 0
        // means none was left standing. An empty batch text converts to 0 and would count rows of
        // batch 0.
        standing = g_bo->office()
                       .database()
                       .scalar(QStringLiteral("select count(*) from toutconfirm where c_busin_pro_type = '2' and "
                                              "c_status = '1' and l_batch_serial_no = ?"),
                               {batch.toLongLong()})
                       .toInt();
        state.ResumeTiming();
    }
    state.counters["alloc_ms"] = allocMs;
    state.counters["confirm_ms"] = confirmMs;
    state.counters["service_ms"] = serviceMs;
    state.counters["rollback_ms"] = rollbackMs;
    state.counters["confirmed"] = confirmed;
    state.counters["standing_after_rollback"] = standing;
}
BENCHMARK(MergedConfirm100)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// Uses the same window and measurement for the ungrouped load: the 10,000 waiting rows have batch
// number 0, beside the hundred of batch 97201.
void Refresh10000(benchmark::State& state)
{
    otc::TOpenFundTradeConfirmForm form(nullptr, QStringLiteral("1"));
    form.resize(1300, 700);
    form.show();
    bench_support::TimeQueryAgainstSqlite(
        state, g_bo->office().database(), "refresh", [&] { form.QueryExecutions(); }, [&] { return form.kwqryApply; });
}
BENCHMARK(Refresh10000)->Unit(benchmark::kMillisecond);

}  // namespace

// Seeds with the fixed day 20200101, which BatchDialog repeats as ExecDate, so the two must change
// together. The parameter update and the inserts come before the memory refresh, and the
// benchmarks run last, with the fixture still alive.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 2))
        return 1;
    testing_support::host::State().operatorNo = QStringLiteral("2");
    // Deals are booked at once, without reviews.
    Db(QStringLiteral("update tsysparameter set vc_value = '' where l_serial_no = 60037"));
    // zhangwei's 100 subscriptions of 1,000 yuan executed as one batch, and 10,000 more waiting
    // for their confirmation, on 稳健增长-权益单元.
    const int lines = kMembers + kWaiting;
    // The recursion starts at 0 and stops at the bound, so lines - 1 = 10,099 yields exactly
    // 10,100 rows. Execution status '3' is set here and again in the stock lines below.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                      "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                      "l_begin_date, l_end_date, l_date, l_operator_no, c_dispense_status, c_approve_status, "
                      "c_entrust_execute_status, c_branch_deal_status) select %2 + i, 1, 1, 111, '1', '1', 'A', 5, "
                      "20200101, 20200101, 20200101, 2, '2', '2', '3', '0' from n")
           .arg(lines - 1)
           .arg(kFirst));
    // One stock line for each instruction, joined by number and modify index 1, with balance 1000
    // and amount 0.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                      "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, "
                      "l_amount, en_price1, en_balance, c_entrust_execute_status, c_deal_execute_status, "
                      "c_instruction_status, l_date, l_begin_date, l_end_date, c_invest_type, c_amount_balance_flag, "
                      "l_trade_date) select %2 + i, 1, 1, 111, 11, '270001OF', '6', 'p', '1', 0, 0, 1000, '3', '1', "
                      "'1', 20200101, 20200101, 20200101, '1', '0', 20200101 from n")
           .arg(lines - 1)
           .arg(kFirst));
    // The CASE separates the batch from the waiting rows: i = 99 gives execution 9720100,
    // instruction 720100, batch 97201; i = 100 gives 9720101, 720101 and batch 0. BatchDialog and
    // ResetBatch count on these numbers being consecutive.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into toutconfirm (l_date, l_confirm_no, l_execconfirm_no, l_batch_serial_no, "
                      "l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, c_invest_type, "
                      "vc_inter_code, c_market_no, c_entrust_direction, en_balance, en_amount, l_busin_flag, "
                      "l_operator_no, l_confirm_date, l_time, l_trade_date, c_deal_status, c_status, c_busin_pro_type, "
                      "c_busin_class) select 20200101, %2 + i, 0, case when i < %3 then %4 else 0 end, %5 + i, 1, 1, "
                      "111, '1', '270001OF', '6', 'p', 1000, 0, 41534, 2, 20200101, 100000, 20200101, '1', '1', '1', "
                      "'A' from n")
           .arg(lines - 1)
           .arg(kExecFirst)
           .arg(kMembers)
           .arg(kBatch)
           .arg(kFirst));
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,tmarketinfo,"
                                   "tentrustdirection,tsysteminfo,tstockinfo,tstocktype,topmenurights,toperconfigure,"
                                   "tunitstock,tentruststockholder,tcurrencyinfo,totcdeskconfig"));
    return bench_support::RunJoined(argc, argv);
}
