// The vote grid as zhangwei fills and sends it over an in-process back office on loopback: 20
// motions over 500 holdings (10,000 rows) of a handed-over instruction built and shown in the
// grid (`BuildAndShow`, goal 500 ms; `rows_ms` the rows alone), and 2,000 vote entrusts packed,
// sent through "svc_ipovote_entr" and matched back to their records by key (`SendAndMatch`, goal
// 1.5 s; `service_ms` the back office's own time from its journal).
//   ./bench_votegrid --benchmark_filter=BuildAndShow
#include "backoffice/core/journal.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/tree/jwtreedataset.h"
#include "orders/ipovote/voteentrustgrid.h"
#include "orders/services/enable/ordercall.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

using namespace orders;

// Set in main to a fixture that lives until the benchmarks are done; SendAndMatch reads the
// journal through it.
testing_support::BackOfficeFixture* g_bo = nullptr;

// Gives 20 x 500 = 10,000 lines, those of one motion lying together. Five units share a fund: u =
// 7 gives fund 1001, unit 10007, combination 100007 and opinion 1 + 7 % 3 = 2.
RVoteInstrPushData Instruction()
{
    RVoteInstrPushData data;
    data.InterCode = QStringLiteral("738000SS");
    data.UnderlyingInterCode = QStringLiteral("600000SS");
    for (int m = 1; m <= 20; ++m)
        for (int u = 0; u < 500; ++u) {
            RVoteInstrItem l;
            l.Topic = m;
            l.Value = 1 + (u % 3);
            l.FundId = 1000 + u / 5;
            l.UnitId = 10000 + u;
            l.CombiId = 100000 + u;
            l.FundName = QStringLiteral("账户%1").arg(l.FundId);
            l.UnitName = QStringLiteral("单元%1").arg(l.UnitId);
            l.DailyInstructionNo = 1;
            data.Lines.push_back(l);
        }
    return data;
}

void BuildAndShow(benchmark::State& state)
{
    TfrmVoteEntrustGrid grid;
    grid.resize(900, 400);
    grid.show();
    // Built once before the loop, so making the test data does not count in the time.
    const RVoteInstrPushData data = Instruction();
    double rowsMs = 0;
    for (auto _ : state) {
        // A timer of its own measures the rows without the grid. These rows are thrown away and
        // LoadInstruction is handed the data itself, so the pass time includes this extra build.
        QElapsedTimer t;
        t.start();
        const TVoteRows rows = BuildInstructionRows(data, VoteGridLayout(1, grid.AccountMode(), 1, true));
        rowsMs += t.nsecsElapsed() / 1e6;
        benchmark::DoNotOptimize(rows.size());
        grid.LoadInstruction(data);
        // Runs the events now pending, repaints among them, inside the measured pass; otherwise
        // the showing would be left out.
        QApplication::processEvents();
        if (grid.Rows().size() < 10000)
            state.SkipWithError("not every row built");
    }
    state.counters["rows"] = double(grid.Rows().size());
    // The sum over the passes is divided by their number, giving a mean in milliseconds per pass.
    state.counters["rows_ms"] = rowsMs / double(state.iterations());
}
BENCHMARK(BuildAndShow)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(5));

void SendAndMatch(benchmark::State& state)
{
    // Two units of fund 1 holding 600000, a thousand motions each.
    TVoteRows rows;
    // 1,000 motions for 2 units make 2,000 rows, with combinations 111 and 121. No motion repeats
    // for a unit, so each row has a key of its own.
    for (int m = 1; m <= 1000; ++m)
        for (int unit : {11, 12}) {
            TVoteRow r;
            r.Topic = m;
            r.FundId = 1;
            r.UnitId = unit;
            r.CombiId = unit * 10 + 1;
            r.Opinion = QStringLiteral("1");
            r.Layer = 2;
            rows.push_back(r);
        }
    // Holds positions in `rows`, here 0 to 1,999 in order, because the whole list is sent.
    std::vector<size_t> sent(rows.size());
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = i;
    const TVoteSecurity security{QStringLiteral("1"), QStringLiteral("738000"), QStringLiteral("浦发投票")};
    int matched = 0;
    for (auto _ : state) {
        const std::vector<TIN_SINGLE_ENTRUST> records = BuildVoteRecords(rows, sent, 1, security, 2, {});
        // Holds bare pointers into `records`, which therefore must not grow or go away before the
        // packing is done.
        std::vector<const TInterfaceRecord*> packed;
        packed.reserve(records.size());
        for (const TIN_SINGLE_ENTRUST& e : records)
            packed.push_back(&e);
        TBiz2Packer packer;
        PackRecords(packed, packer);
        TBiz2Unpacker reply;
        QString fail;
        // A failed call ends the loop with the service's own text as the reason, before an
        // unfilled reply can be matched.
        if (CallRowsService(QStringLiteral("svc_ipovote_entr"), packer, reply, fail) != 0) {
            state.SkipWithError(fail.toStdString().c_str());
            break;
        }
        // Takes the same `rows`, `sent` and `records` the packet was built from; matching against
        // a changed list would credit replies to the wrong rows.
        const TVoteResult res = MatchVoteReply(reply, rows, sent, records, security, true);
        matched = int(res.Succeeded.size());
    }
    if (matched != 2000)
        state.SkipWithError("not every vote accepted");
    state.counters["matched"] = matched;
    state.counters["service_ms"] = bench_support::MeanServiceMs(g_bo->office(), "svc_ipovote_entr");
}
BENCHMARK(SendAndMatch)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

// The fixture must be logged in and the memory store refreshed before the run, since both
// benchmarks work as the operator logged in here.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    QDir().mkpath(dir.file(QStringLiteral("UserData/2")));
    RefreshMemStore(QStringLiteral("tstockinfo,tcombi,tasset,tfundinfo,tcompanyinfo,toperator,topfundright,"
                                   "tentruststockholder,tmarketinfo,tentrustdirection"));
    return bench_support::RunJoined(argc, argv);
}
