// Cash-transfer commands at desk scale, against an in-process back office and the stand-in
// fund-transfer library: 200 pending settlements of 20 deals built and sent as the deal pages
// send them (`run_ms`, the gate requests a row), beside the same statements sent bare through
// the gate (`bare_ms`, `run_to_bare`); a purpose text picked from 500 templates.
//   ./bench_cashtransfer --benchmark_filter=Send
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/query/kwdataset.h"
#include "instructions/shared/sendcmdimplement.h"
#include "orders/posttrade/cashpurpose.h"
#include "orders/posttrade/directcashtransfer.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <dlfcn.h>

#include <memory>

namespace {

// Two hundred rows come from 20 deals of 10 settlements. The seed in main, the per-row average and
// the check on the sent count are all computed from these constants, so a change here carries
// through to each of them.
constexpr int kDeals = 20, kRows = 10, kTemplates = 500;

// Points at the fixture on main's stack. It has to be set before the first Db or Requests call,
// and it stays valid because the benchmarks run inside main.
testing_support::BackOfficeFixture* g_bo = nullptr;

// Goes straight to the office's database object instead of through a TKwDataSet, for seeding and
// for putting rows back between runs.
void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

qsizetype Requests()
{
    return qsizetype(g_bo->office().journal().entries().size());
}

// Every statement the builder sent in one run, for the bare replay.
QStringList g_queries, g_writes;

// Makes one Send call per deal, CT0 to CT19, all through the same sender. The return values add up
// in sent, so the caller can compare the total with the number of seeded rows.
void SendAll(QStringList& messages, int& sent)
{
    instructions::TSendCmdImplement sender;
    for (int d = 0; d < kDeals; ++d) {
        sent += sender.Send(QStringLiteral("CT%1").arg(d), QStringLiteral("I"), messages, QString(), 0);
        for (const QString& m : messages)
            std::fprintf(stderr, "%s\n", m.toUtf8().constData());
    }
}

void SendTwoHundredSettlements(benchmark::State& state)
{
    double runMs = 0, bareMs = 0, perRow = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the status back to the '1' the rows were seeded with, so a pass does not start from
        // what the previous pass or its replay left behind.
        Db(QStringLiteral("update tpendsettle set c_cash_status = '1' where vc_original_no like 'CT%'"));
        // The hooks installed in main append to both lists during the send. Without this the
        // replay would also repeat the statements of earlier passes.
        g_queries.clear(), g_writes.clear();
        // The journal keeps only its latest requests: counted from empty, every run counts.
        g_bo->office().journal().clear();
        const qsizetype before = Requests();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        QStringList messages;
        int sent = 0;
        SendAll(messages, sent);
        runMs = double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // Read before the replay starts, so the replay's own requests stay out of the figure. With
        // 200 rows, 500 requests would give 2.5 a row.
        perRow = double(Requests() - before) / (kDeals * kRows);
        if (sent != kDeals * kRows)
            state.SkipWithError("not every settlement was sent");
        // The same statements, bare.
        Db(QStringLiteral("update tpendsettle set c_cash_status = '1' where vc_original_no like 'CT%'"));
        // Restarted only after the status reset above, which keeps the reset out of bare_ms while
        // the replayed statements find the same starting rows as the real run.
        t.restart();
        // Uses the dataset directly, bypassing the recording hooks, so the lists do not grow while
        // they are being walked.
        TKwDataSet q;
        q.SetSyncReq(true);
        // All queries are replayed first and then all writes. Each list keeps its own order, but
        // the original interleaving of reads and writes is not reproduced.
        for (const QString& sql : g_queries) {
            q.Close();
            q.SetSQLText(sql);
            q.Open();
        }
        for (const QString& sql : g_writes) {
            q.Close();
            q.SetSQLText(sql);
            q.ExecSQL();
        }
        bareMs = double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    // Each pass overwrites these values, so the counters show the last pass and not a mean.
    state.counters["run_ms"] = runMs;
    state.counters["bare_ms"] = bareMs;
    // A run of 60 ms against 40 ms bare gives 1.5. The guard gives 0 when no bare time was
    // measured.
    state.counters["run_to_bare"] = bareMs > 0 ? runMs / bareMs : 0;
    state.counters["requests_a_row"] = perRow;
}
BENCHMARK(SendTwoHundredSettlements)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void GetPurposeOverFiveHundredTemplates(benchmark::State& state)
{
    TKwDataSet data;
    orders::TCashPurposeBase resolver(&data);
    // The resolver gets its data through this callback. The dataset is closed first because one
    // object may serve several queries.
    resolver.OnOpenQuery = [](const QString& Sql, TKwDataSet* D) {
        D->Close();
        D->SetSyncReq(true);
        D->SetSQLText(Sql);
        D->Open();
    };
    resolver.OnWriteLog = [](int, const QString&) {};
    orders::TCashPurposeTag tag;
    tag.FundId = QStringLiteral("1");
    tag.Amount = QStringLiteral("1000");
    QString purpose;
    for (auto _ : state)
        benchmark::DoNotOptimize(resolver.GetPurpose(purpose, 40101, QStringLiteral("0"), tag, QStringLiteral("I"),
                                                     QStringLiteral("019703SS"), QStringLiteral("3")));
    // Checks the text left by the last call, so a lookup that finds nothing is not reported as a
    // valid timing.
    if (purpose.isEmpty())
        state.SkipWithError("no purpose");
}
BENCHMARK(GetPurposeOverFiveHundredTemplates)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    // The library is looked up beside the executable, not in the working directory. RTLD_NOW
    // resolves its symbols at load time, so an unresolved one ends the program here and not in the
    // middle of a benchmark.
    const QString library = QFileInfo(ExecutableFilePath()).path() + QStringLiteral("/libcashwire.so");
    if (!::dlopen(QFile::encodeName(library).constData(), RTLD_NOW))
        return 1;
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    // The counter runs from 0 to 199 and integer division by 10 picks the deal: i = 37 becomes
    // serial 880037 in deal CT3. The dates are copied from the existing row 964202. If that row is
    // absent the join yields nothing, no settlement is inserted and the sent check fails.
    Db(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                      "insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, "
                      "l_basecombi_id, en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, "
                      "l_trade_date, c_status, c_busin_class, c_cash_status, vc_inter_code, l_trade_rival_no, "
                      "l_settle_amount, en_price, l_settle_date) select 880000 + i, l_date, 'CT' || (i / %2), 0, 1, "
                      "121, 1000, '2', '3', '1', l_date, '1', 'I', '1', '019703SS', 1, 10, 100, l_date from "
                      "tpendsettle, n where l_serial_no = 964202")
           .arg(kDeals * kRows - 1)
           .arg(kRows));
    // Business flags run from 40001 to 40500, one per template. The flag 40101 asked for in the
    // purpose benchmark therefore belongs to the row with i = 101, serial 1101.
    Db(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                      "insert into tcashpurpose (l_serial_no, l_busin_flag, c_busin_class, c_entrust_direction, "
                      "vc_inter_code, c_dvp, vc_purpose) select 1000 + i, 40000 + i, 'I', '!', '!', '!', "
                      "'#FUNDNAME #AMOUNT ' || i from n")
           .arg(kTemplates));
    RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tstockinfo,tsysparameter,tentrustdirection,topfundright"));
    // The main program's ExecuteSQL: the write-back through the gate as the station.
    testing_support::host::State().sqlRunner = [](const QString& sql) {
        // Recorded before it is executed, so the write is kept for the replay whatever ExecSQL
        // returns.
        g_writes << sql;
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        return q.ExecSQL();
    };
    // The builder as the desks install it, its statements kept for the bare replay.
    orders::SetDirectCashTransferBuilder([](const orders::TCashTransferCallbacks& Callbacks, const QString& Key,
                                            const QString& BusinClass, QStringList& Messages, const QString& Extra,
                                            int Flag) {
        // Both datasets are local to one call. The context holds their addresses, so they must
        // live until DirectCashTransfer returns.
        TKwDataSet rows, scratch;
        orders::TCashTransferContext context;
        orders::BindContext(context, Callbacks, &rows, &scratch);
        // A copy of the bound callback is taken before it is replaced. The wrapper calls this
        // copy; calling context.OnOpenQuery instead would make it call itself without end.
        const auto open = context.OnOpenQuery;
        context.OnOpenQuery = [open](const QString& Sql, TKwDataSet* D) {
            g_queries << Sql;
            open(Sql, D);
        };
        return orders::DirectCashTransfer(context, Key, BusinClass, Messages, Extra, QString::number(Flag));
    });
    // The library's journal below a folder of its own, once the desk's libraries are loaded.
    testing_support::ScopedProgramDir journal;
    // Runs while the fixture, the hooks and the journal folder are all still in scope.
    return bench_support::RunJoined(argc, argv);
}
