// The batch instruction packages and the cash linkage at scale: a batch of 100 instructions of
// 20 stock rows each built to tag text, with its 100-row packed reply read; and the cash linkage
// of 200 pending settlements against the settlement cash server on loopback (goals 20 ms and
// 2 s).
//   ./bench_instrpackages --benchmark_filter=Linkage
#include "backoffice/ar/settlementcashserver.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "instructions/shared/cashlinkage.h"
#include "instructions/shared/instrpackages.h"
#include "instructions/shared/kwsyncbar.h"
#include "instructions/shared/tests/batchreply.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>

#include <memory>
#include <vector>

using namespace instructions;

namespace {

// One batch is 100 instructions of 20 rows, which makes 2000 stock records. The linkage benchmark
// uses only kSettlements.
constexpr int kInstructions = 100;
constexpr int kRows = 20;
constexpr int kSettlements = 200;

// Builds the canned reply that the read step parses. It is made once, before the timed loop, so
// its cost does not enter any counter.
QByteArray BatchReply()
{
    std::vector<OUT_DAILYRECODE> rows(kInstructions);
    for (int i = 0; i < kInstructions; ++i) {
        OUT_DAILYRECODE& r = rows[size_t(i)];
        r.l_daily_instruction_no = 900000 + i;
        r.l_index_daily_modify = 1;
        r.l_fund_id = 1;
        r.l_combi_id = 111;
        // Numbered 1 to 100, the same values the request heads get in l_temp_no.
        r.l_temp_no = i + 1;
        r.vc_service_msg = QStringLiteral("指令下达成功");
    }
    // Only the first of the three parts carries rows; the other two are passed empty.
    const QByteArray parts[] = {instr_testing::RecodePacket(rows), QByteArray(), QByteArray()};
    return instr_testing::PackedBatchReply(kInstructions, QString(), parts);
}

void PackBatchAndReadReply(benchmark::State& state)
{
    // The packages store bare pointers into these two vectors, so both must outlive every batch
    // and must not be resized once the loop has begun.
    std::vector<IN_DIRECT> heads(kInstructions);
    std::vector<IN_DAILYSTOCK> stocks(size_t(kInstructions) * kRows);
    for (size_t i = 0; i < stocks.size(); ++i) {
        // The index is taken modulo 1000 and padded to five digits: i = 1234 gives 600234SS. Over
        // 2000 records each code therefore occurs twice.
        stocks[i].vc_inter_code = QStringLiteral("6%1SS").arg(i % 1000, 5, 10, QLatin1Char('0'));
        stocks[i].c_entrust_direction = QStringLiteral("1");
        stocks[i].l_amount = 1000;
        stocks[i].en_price1 = 10.5;
    }
    const QByteArray reply = BatchReply();
    qsizetype bytes = 0;
    double buildMs = 0, packMs = 0, readMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // A fresh batch each pass, so objects_ms covers building the whole object tree. Its
        // destruction at the end of the pass falls in the benchmark's own time but in none of the
        // three sums.
        TInBatchInstrDirect batch;
        batch.Header.l_instr_count = kInstructions;
        for (int i = 0; i < kInstructions; ++i) {
            heads[size_t(i)].l_temp_no = i + 1;
            auto instruction = std::make_unique<TInInstrDirect>();
            instruction->Head = &heads[size_t(i)];
            // Each instruction takes its own block of 20 records: row 5 of instruction 3 is
            // stocks[65].
            for (int r = 0; r < kRows; ++r)
                instruction->Stocks.push_back(&stocks[size_t(i) * kRows + size_t(r)]);
            batch.Instructions.push_back(std::move(instruction));
        }
        buildMs += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        // What the engine sends: the text, built once.
        bytes = batch.GetPackageText().size();
        packMs += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        if (bytes == 0) {
            state.SkipWithError("package not built");
            return;
        }
        TBatchOutputDirect out;
        ParseBatchDirectResult(reply.constData(), int(reply.size()), out);
        readMs += double(t.nsecsElapsed()) / 1e6;
        // The parsed result must hold one row more than there are instructions, 101 for this
        // batch. Any other size means the reply was not read completely and stops the benchmark.
        if (out.Rows.size() != size_t(kInstructions) + 1) {
            state.SkipWithError("reply rows lost");
            return;
        }
    }
    state.counters["package_chars"] = double(bytes);
    // The three times are sums over all passes and are divided here; package_chars is simply the
    // size from the last pass.
    const double n = double(state.iterations());
    state.counters["objects_ms"] = buildMs / n;
    state.counters["pack_ms"] = packMs / n;
    state.counters["read_ms"] = readMs / n;
}
BENCHMARK(PackBatchAndReadReply)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

std::unique_ptr<SettlementCashServer> g_ar;
testing_support::BackOfficeFixture* g_bo = nullptr;

void Linkage(benchmark::State& state)
{
    QStringList deals;
    // Gives BN0000 to BN0199, which must match the numbers the seed in main writes.
    for (int i = 0; i < kSettlements; ++i)
        deals << QStringLiteral("BN%1").arg(i, 4, 10, QLatin1Char('0'));
    int linked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Sets the status back to '1' and the frozen amounts to zero, so each pass has all 200
        // settlements to link and starts with nothing frozen. Both updates run with the timer
        // paused.
        g_bo->exec(QStringLiteral("update tpendsettle set c_gx_cash_linked_status = '1' where vc_original_no like 'BN%'"));
        g_bo->exec(QStringLiteral("update bo_ar_cash set en_frozen = 0"));
        state.ResumeTiming();
        QStringList lines;
        // One call carries all 200 deal numbers, joined by commas. A pass counts as good only if
        // the call returns true and leaves no message; value(0) gives an empty string when the
        // call fails without one.
        if (!NotifyCashLinkage(deals.join(QLatin1Char(',')), QStringLiteral("4"), 0, lines) || !lines.isEmpty()) {
            state.SkipWithError(lines.value(0).toStdString().c_str());
            return;
        }
        // Counts the rows that reached status '2' in the database, so the result does not rest on
        // the call's return value alone.
        linked =
            g_bo->office()
                .database()
                .scalar(QStringLiteral(
                    "select count(*) from tpendsettle where vc_original_no like 'BN%' and c_gx_cash_linked_status = '2'"))
                .toInt();
    }
    state.counters["linked"] = linked;
    if (linked != kSettlements)
        state.SkipWithError("not every settlement was linked");
}
BENCHMARK(Linkage)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    Database& db = bo.office().database();
    g_ar = std::make_unique<SettlementCashServer>(SettlementCashServerOptions{QStringLiteral("127.0.0.1"), 0, 32}, db);
    g_ar->start();
    // The port is known only from the running server, so start comes first. The parameter has to
    // be written before RefreshMemStore below, which reloads tsysparameter.
    db.exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 20310").arg(g_ar->port()));
    // Far more than a pass needs: the seeded amounts run from 1000 to 1199 and add up to 219,900.
    db.exec(QStringLiteral("update bo_ar_cash set en_balance = 1e12"));
    // The business date as a plain number, in the form 20240315, as the date columns of the seed
    // take it.
    const int today = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
    // The last four characters of '000' followed by i give the padded number: 7 becomes 0007 and
    // 123 becomes 0123. This equals the four-digit padding used in Linkage. The counter stops at
    // 199, so serials run from 80000 to 80199.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, "
                           "l_basecombi_id, vc_currency_no, en_settle_balance, c_cash_direction, c_enable_change_point, "
                           "l_cash_enable_change_date, c_gx_cash_linked_status, l_trade_date, c_status, c_busin_class, "
                           "l_relate_no) select 80000 + i, %2, 'BN' || substr('000' || i, -4), 41201, 1, 111, 'CNY', "
                           "1000 + i, '2', '1', %2, '1', %2, '1', '4', 0 from n")
                .arg(kSettlements - 1)
                .arg(today));
    RefreshMemStore(QStringLiteral("tcombi,tasset,tsysteminfo,tsysparameter,toperconfigure"));
    // The main program runs the state update through the gate.
    testing_support::host::State().sqlRunner = [](const QString& sql) {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        return q.ExecSQL();
    };
    // The result is kept so that the sync bar can be freed and the server stopped before main
    // returns, whether or not the run succeeded.
    const int rc = bench_support::RunJoined(argc, argv);
    FreeSyncBar();
    g_ar->stop();
    return rc;
}
