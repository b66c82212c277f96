// A 100,000-row and a 1,000,000-row query of security rows through the query gate: the whole
// trip (the client sends with tpcall, the gate runs and encodes, the client receives the
// packet, in pieces above the frame limit), and the gate alone beside SQLite's own stepping
// of the same statement (every value read), so encoding = gate - stepping. Transfer is the
// difference between the trip and the gate.

#include "testing/bench/benchrun.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/services/services.h"
#include "backoffice/gate/querygate.h"
#include "backoffice/gate/querygateservice.h"
#include "testing/bench/sqlitevalues.h"
#include "framework/data/common/dynlib.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/query/kwdbpub.h"
#include "platform/atmi/atmi.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The table of a row count.
QString table(int64_t rows)
{
    return rows >= 1000000 ? u"tbenchstock1m"_qs : u"tbenchstock"_qs;
}

QByteArray request(int64_t rows)
{
    return GbkEncode(u"<?xml version=\"1.0\"  standalone=\"yes\"?><ExecSQLPackage><DataParam DataBase=\"\" UserName=\"\" "
                     "Password=\"\"/><Query TransactionCode=\"0\">select * from "_qs +
                     table(rows) +
                     u"</Query><ExecType>1</ExecType>"
                     "<QueryName></QueryName><QueryMode>2</QueryMode><QueryCondition></QueryCondition><ConnectNo>0"
                     "</ConnectNo></ExecSQLPackage>"_qs);
}

struct Desk {
    Desk()
    {
        BackOfficeOptions o;
        o.listenPort = 0;
        o.echoJournal = false;
        o.parts = ServiceParts();
        office = std::make_unique<BackOffice>(o);
        office->start();
        gate::InstallQueryGate(*office);
        office->setUserPassword(u"bench"_qs, u"bench-secret"_qs, 1000);
        for (const int rows : {100000, 1000000})
            office->database().exec(
                u"create table %1 as select vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type,"
                " vc_pinyin, l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status from tstockinfo where 0;"
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < %2)"
                " insert into %1 select printf('%06dSS', i), printf('%06d', i), '测试证券' || i, '1', '0',"
                " 'CSZQ', 100, 10 + (i % 1000) / 100.0, 1, 20100104, '1' from n;"_qs.arg(table(rows))
                    .arg(rows));
        ::setenv("WSNADDR", office->address().toUtf8().constData(), 1);
        QString error;
        void* h = OpenSharedLibrary(u"wtuxwstarn.dll"_qs, &error);
        if (!h) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            std::abort();
        }
        tpinit = reinterpret_cast<PFN_tpinit>(FindExport(h, "tpinit"));
        tpalloc = reinterpret_cast<PFN_tpalloc>(FindExport(h, "tpalloc"));
        tpfree = reinterpret_cast<PFN_tpfree>(FindExport(h, "tpfree"));
        tpcall = reinterpret_cast<PFN_tpcall>(FindExport(h, "tpcall"));
        auto* block = reinterpret_cast<TPINIT*>(tpalloc("TPINIT", nullptr, 256));
        std::strcpy(block->usrname, "bench");
        std::strcpy(block->passwd, "bench-secret");
        if (tpinit(block) != 0)
            std::abort();
        tpfree(reinterpret_cast<char*>(block));
    }
    std::unique_ptr<BackOffice> office;
    PFN_tpinit tpinit;
    PFN_tpalloc tpalloc;
    PFN_tpfree tpfree;
    PFN_tpcall tpcall;
};

Desk& desk()
{
    static Desk d;
    return d;
}

void BM_QueryEndToEnd(benchmark::State& state)
{
    Desk& d = desk();
    const int64_t rows = state.range(0);
    const QByteArray req = request(rows);
    qint64 bytes = 0;
    for (auto _ : state) {
        char* in = d.tpalloc("STRING", nullptr, long(req.size() + 1));
        char* out = d.tpalloc("STRING", nullptr, 8192);
        std::memcpy(in, req.constData(), size_t(req.size()) + 1);
        long olen = 0;
        if (d.tpcall("EXECSQL", in, 0, &out, &olen, TPNOTRAN | TPNOBLOCK) != 0) {
            state.SkipWithError("tpcall failed");
            break;
        }
        TKwDBList store;
        if (store.LoadPacket(out, olen) != rows) {
            state.SkipWithError(QByteArray(out, int(std::min<long>(olen, 200))).constData());
            break;
        }
        bytes = olen;
        d.tpfree(in);
        d.tpfree(out);
    }
    state.counters["reply_MB"] = double(bytes) / 1048576.0;
}
BENCHMARK(BM_QueryEndToEnd)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench_support::MinSeconds(2.0));

// SQLite alone: the gate's statement stepped, every value read the way the gate reads it.
double steppingMs(Database& db, int64_t rows)
{
    auto guard = db.lock();
    const QByteArray sql = (u"select * from "_qs + table(rows)).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        std::abort();
    const auto t0 = std::chrono::steady_clock::now();
    // Held as the gate holds it: each call below only re-enters it.
    sqlite3_mutex_enter(sqlite3_db_mutex(db.handle()));
    const int n = sqlite3_column_count(stmt);
    int64_t sink = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        sink += bench_support::ReadRowValues(stmt, n);
    sqlite3_mutex_leave(sqlite3_db_mutex(db.handle()));
    benchmark::DoNotOptimize(sink);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    sqlite3_finalize(stmt);
    return ms;
}

void BM_GateAlone(benchmark::State& state)
{
    Desk& d = desk();
    const int64_t rows = state.range(0);
    gate::NamedQueryRegistry queries;
    gate::QueryGate g(d.office->database(), &queries);
    const QByteArray req = request(rows);
    double rowsMs = 0, sqliteMs = 0;
    for (auto _ : state) {
        const QByteArray reply = g.Serve(u"EXECSQL"_qs, req);
        benchmark::DoNotOptimize(reply.size());
        if (!reply.startsWith('\x01')) {
            state.SkipWithError(reply.left(200).constData());
            break;
        }
        rowsMs += g.LastTiming().rowsNs / 1e6;
        state.PauseTiming();
        sqliteMs += steppingMs(d.office->database(), rows);
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["rows_ms"] = rowsMs / it;
    state.counters["sqlite_ms"] = sqliteMs / it;
    state.counters["encode_ms"] = (rowsMs - sqliteMs) / it;
    state.counters["encode_to_sqlite"] = (rowsMs - sqliteMs) / sqliteMs;
}
BENCHMARK(BM_GateAlone)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench_support::MinSeconds(2.0));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::FixBenchClock();
    return bench_support::RunBenchmarks(argc, argv);
}
