// The dispense run at desk scale, against an in-process back office, as chenjie: 1,000 chosen
// instructions dispensed to zhangwei in one run (goal: 5 s, `run_ms`, at most 1.3 times 1,000
// bare "svc_insdispense" calls, `bare_ms`, `run_to_bare`), and the dispense hints over those
// 1,000 keys (goal: 300 ms, `hints_ms`).
//   ./bench_dispense
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/ovsdb_reg.h"
#include "instructions/dispense/dispensesql.h"
#include "instructions/dispense/instrdispense.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStringList>
#include <QTableView>

namespace {

// The seeded instructions take the numbers 3000000 to 3000999. Statements and loops here pick them
// out with "at or above kFirst", so nothing else in the table may use numbers that high.
constexpr int kInstructions = 1000, kFirst = 3000000;

testing_support::BackOfficeFixture* g_bo = nullptr;

// Puts the seeded instructions back to waiting with no trader. A dispensed one has status '2' and
// would not be waiting for the next measurement, so this runs before the desk's run and again
// before the bare calls.
void Wait()
{
    g_bo->office().database().exec(QStringLiteral("update tinstruction set c_dispense_status = '1', l_operator_no = 0 where "
                                                  "l_daily_instruction_no >= %1")
                                       .arg(kFirst));
}

// On is the value itself, "0" or "1", placed into the statement as it stands. The update goes
// directly to the database, so the toperconfigure store has to be refreshed afterwards to carry
// the new setting.
void SetHints(const QString& On)
{
    g_bo->office().database().exec(
        QStringLiteral("update toperconfigure set vc_value = '%1' where l_operator_no = 5 and vc_key in ('HintRisk', "
                       "'HintSameDirection', 'HintReverseDirection')")
            .arg(On));
    RefreshMemStore(QStringLiteral("toperconfigure"));
}

// Gives the quoted "number|modify index" keys joined by commas, '3000000|1','3000001|1' and so on,
// in the form an SQL in-list takes. The index is 1 because each instruction is seeded at its first
// version.
QString Keys()
{
    QStringList keys;
    for (int i = 0; i < kInstructions; ++i)
        keys << QStringLiteral("'%1|1'").arg(kFirst + i);
    return keys.join(QLatin1Char(','));
}

// Times the desk's run and the same number of bare service calls in each pass, both with their own
// timer, so that their ratio shows what the desk adds to the calls.
void DispenseThousand(benchmark::State& state)
{
    double runMs = 0, bareMs = 0;
    int dispensed = 0;
    // Switched off so that the run is not charged for the hint checks, which have a benchmark of
    // their own.
    SetHints(QStringLiteral("0"));
    for (auto _ : state) {
        state.PauseTiming();
        // Must come before the desk is built: the desk's list is already filled when the
        // constructor returns, and it is searched right below.
        Wait();
        instructions::TfrmInstrDispense desk;
        QItemSelectionModel* s = desk.dbgInstr->selectionModel();
        const int f = desk.qryInstruction->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).Index();
        // All rows are gathered into one selection and applied in a single call, so the selection
        // changes once and not a thousand times. The Rows flag widens each first-column index to
        // its whole row. Query row r and model row r are taken to be the same record.
        QItemSelection chosen;
        for (int r = 0; r < desk.qryInstruction->RecordCount(); ++r)
            if (desk.qryInstruction->ValueAt(r, f).toInt() >= kFirst)
                chosen.select(desk.dbgInstr->model()->index(r, 0), desk.dbgInstr->model()->index(r, 0));
        s->select(chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Comes after the selection because the traders offered depend on the instructions chosen;
        // the row of operator 2 is then looked up in the fresh list.
        desk.RefreshTraderList();
        const int t = desk.qryTrader->FieldByName(QStringLiteral("L_OPERATOR_NO")).Index();
        for (int r = 0; r < desk.qryTrader->RecordCount(); ++r)
            if (desk.qryTrader->ValueAt(r, t).toInt() == 2)
                desk.SelectTraderRow(r);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        // Calls the click handler directly, so it returns when the run is done and the timer can
        // be read at once.
        desk.btnDispenseClick(desk.btnDispense);
        runMs += double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // Has to be counted before the next reset, which would turn the '2' back into '1'. The
        // variable keeps the value of the last pass only.
        dispensed = g_bo->office()
                        .database()
                        .scalar(QStringLiteral("select count(*) from tinstruction where l_daily_instruction_no >= %1 "
                                               "and c_dispense_status = '2'")
                                    .arg(kFirst))
                        .toInt();
        Wait();
        // One request is filled for operator 2, as in the desk's run, and only the instruction
        // number changes in the loop, so the bare figure holds little besides the calls.
        instructions::RDispenseInfo r;
        r.c_dispense_type = QStringLiteral("1");
        r.c_dispense_status = QStringLiteral("2");
        r.l_index_daily_modify = QStringLiteral("1");
        r.l_operator_no = QStringLiteral("2");
        r.l_dispense_operator = QStringLiteral("5");
        r.c_dispense_mode = QStringLiteral("1");
        r.c_value = QStringLiteral("1");
        // Restarted after the reset and the filling of the request, which keeps both out of the
        // bare time.
        timer.restart();
        for (int i = 0; i < kInstructions; ++i) {
            r.l_daily_instruction_no = QString::number(kFirst + i);
            TBiz2Unpacker reply;
            QString fail;
            instructions::CallInsDispense(r, reply, fail);
        }
        bareMs += double(timer.nsecsElapsed()) / 1e6;
        // Pairs with the pause above; the library expects a running timer when the next pass
        // pauses it. The desk is destroyed after this point, so its teardown enters the library's
        // own time but not run_ms.
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["dispensed"] = dispensed;
    state.counters["run_ms"] = runMs / it;
    state.counters["bare_ms"] = bareMs / it;
    state.counters["run_to_bare"] = bareMs > 0 ? runMs / bareMs : 0;
    // A run that skipped instructions would look fast, so any count other than 1,000 marks the
    // result as an error.
    if (dispensed != kInstructions)
        state.SkipWithError("the run did not dispense the 1,000 instructions");
}
BENCHMARK(DispenseThousand)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void HintsOverThousand(benchmark::State& state)
{
    // Each benchmark sets the hints it needs, so the order in which they run does not matter.
    SetHints(QStringLiteral("1"));
    instructions::TfrmInstrDispense desk;
    const QString keys = Keys();
    // The same instructions as in the keys, but as plain numbers such as 3000000,3000001, without
    // quotes or index. Both lists are ready before the loop, so only the check is timed.
    QStringList numbers;
    for (int i = 0; i < kInstructions; ++i)
        numbers << QString::number(kFirst + i);
    const QString list = numbers.join(QLatin1Char(','));
    QString text;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        text = desk.CheckDispenseHints(keys, list);
        ms += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["hints_ms"] = ms / double(state.iterations());
    // Counts the line breaks in the text of the last pass, which shows whether the check had
    // anything to report.
    state.counters["hints"] = text.count(QLatin1Char('\n'));
}
BENCHMARK(HintsOverThousand)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 5))
        return 1;
    Database& db = bo.office().database();
    // This is an SQL expression, not a date: SQLite evaluates it to a yyyymmdd integer inside each
    // statement. It passes through QString::arg, followed by another arg call, and survives
    // because none of its percent signs is followed by a digit.
    const QString today = QStringLiteral("CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER)");
    // Waiting instructions 3000000.. of fund 1, each buying one of three securities for unit 11;
    // no remark asked and no box after the run.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                           "l_basecombi_id, c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, "
                           "l_begin_date, l_end_date, l_date, l_operator_no, c_dispense_status, c_approve_status, "
                           "l_direct_date) select %3 + i, 1, 1, 111, '1', '1', '1', 5, %2, 20991231, %2, 0, '1', "
                           "'2', %2 from n")
                .arg(kInstructions - 1)
                .arg(today)
                .arg(kFirst));
    // Reads the instructions inserted just above, so it must follow them. The remainder by 3 picks
    // the security: 3000000 gets 600036SS, 3000001 gets 601398SS and 3000002 gets 000002SZ with
    // market '2'. The balance of 10000 is 1000 at a price of 10.
    db.exec(QStringLiteral("insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                           "l_basecombi_id, l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, l_amount, "
                           "en_price1, en_balance, l_date, l_begin_date, l_end_date) select l_daily_instruction_no, 1, 1, "
                           "111, 11, case l_daily_instruction_no % 3 when 0 then '600036SS' when 1 then '601398SS' "
                           "else '000002SZ' end, case l_daily_instruction_no % 3 when 2 then '2' else '1' end, '1', "
                           "1000, 10, 10000, l_date, l_date, 20991231 from tinstruction where l_daily_instruction_no "
                           ">= %1")
                .arg(kFirst));
    db.exec(QStringLiteral("update toperconfigure set vc_value = '0' where l_operator_no = 5 and vc_key in "
                           "('ManualDispenseRemark', 'DispenseHint')"));
    // Comes after all direct writes, since the stores would otherwise still hold what was loaded
    // before them.
    RefreshMemStore(QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,toperator,tasset,tcombi,"
                                   "tmarketinfo,tentrustdirection,tsysteminfo,tstockinfo,topfundright,topmenurights,"
                                   "toperconfigure"));
    return bench_support::RunJoined(argc, argv);
}
