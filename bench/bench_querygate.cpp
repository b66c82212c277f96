// A 100,000-row query of security rows through the query gate: the whole trip (the client
// sends with tpcall, the gate runs and encodes, the client receives the packet), and the
// gate alone with its split between SQLite and encoding. Transfer is the difference.

#include "backoffice/core/backoffice.h"
#include "backoffice/gate/querygate.h"
#include "backoffice/gate/querygateservice.h"
#include "framework/data/common/dynlib.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/query/kwdbpub.h"
#include "platform/atmi/atmi.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The insert statement in Desk repeats this number as a literal; change both together, or the row
// check in BM_QueryEndToEnd fails.
constexpr int kRows = 100000;

// Builds the XML package as GBK bytes. Both benchmarks send the same text, which makes their times
// comparable.
QByteArray request()
{
    return GbkEncode(u"<?xml version=\"1.0\"  standalone=\"yes\"?><ExecSQLPackage><DataParam DataBase=\"\" UserName=\"\" "
                     "Password=\"\"/><Query TransactionCode=\"0\">select * from tbenchstock</Query><ExecType>1</ExecType>"
                     "<QueryName></QueryName><QueryMode>2</QueryMode><QueryCondition></QueryCondition><ConnectNo>0"
                     "</ConnectNo></ExecSQLPackage>"_qs);
}

// One process plays both sides: it starts the back office with the query gate and joins it as a
// client through functions looked up in the shared library. Any failure to load or join aborts,
// since nothing could be measured.
struct Desk {
    Desk()
    {
        BackOfficeOptions o;
        // Port 0 lets the system pick a free port, so the address is known only once start() has
        // run. It is read after that and put into WSNADDR.
        o.listenPort = 0;
        o.echoJournal = false;
        office = std::make_unique<BackOffice>(o);
        office->start();
        gate::InstallQueryGate(*office);
        office->setUserPassword(u"bench"_qs, u"bench-secret"_qs, 1000);
        // The select with `where 0` copies the columns of tstockinfo without rows. The recursion
        // then adds 100,000: row 1250 gets code 001250SS and price 10 + 250 / 100.0 = 12.5.
        office->database().exec(
            u"create table tbenchstock as select * from tstockinfo where 0;"
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000)"
            " insert into tbenchstock select printf('%06dSS', i), printf('%06d', i), '测试证券' || i, '1', '0',"
            " 'CSZQ', 100, 10 + (i % 1000) / 100.0, 1, 20100104, '1' from n;"_qs);
        ::setenv("WSNADDR", office->address().toUtf8().constData(), 1);
        QString error;
        // WSNADDR is already set at this point, as the client takes the server's address from it
        // when it joins.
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
        // Name and password must match the ones given to setUserPassword above, or tpinit fails
        // and the process aborts.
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

// The static is built on the first call and shared afterwards. Both benchmarks call this before
// their loops, so start-up and the table fill stay out of the times.
Desk& desk()
{
    static Desk d;
    return d;
}

void BM_QueryEndToEnd(benchmark::State& state)
{
    Desk& d = desk();
    const QByteArray req = request();
    qint64 bytes = 0;
    for (auto _ : state) {
        // One byte more than the request, for the closing NUL a STRING buffer needs. QByteArray
        // keeps a NUL behind its data, so copying size + 1 bytes is valid.
        char* in = d.tpalloc("STRING", nullptr, long(req.size() + 1));
        // Only a starting size. tpcall gets the address of the pointer and may replace the buffer
        // with a larger one for the reply, so `out` has to be read and freed through its new
        // value.
        char* out = d.tpalloc("STRING", nullptr, 8192);
        std::memcpy(in, req.constData(), size_t(req.size()) + 1);
        long olen = 0;
        if (d.tpcall("EXECSQL", in, 0, &out, &olen, TPNOTRAN | TPNOBLOCK) != 0)
            state.SkipWithError("tpcall failed");
        // Decoding the packet belongs to the measured trip, and the row count shows that the reply
        // arrived complete.
        TKwDBList store;
        if (store.LoadPacket(out, olen) != kRows)
            state.SkipWithError("wrong row count");
        bytes = olen;
        d.tpfree(in);
        d.tpfree(out);
    }
    state.counters["reply_MB"] = double(bytes) / 1048576.0;
}
// Real time is used because the caller spends part of the trip waiting for the reply, which its
// own CPU time would not show.
BENCHMARK(BM_QueryEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_GateAlone(benchmark::State& state)
{
    Desk& d = desk();
    gate::NamedQueryRegistry queries;
    // A second gate over the same database, called directly. Without client and transport, what
    // remains is the query and the encoding.
    gate::QueryGate g(d.office->database(), &queries);
    const QByteArray req = request();
    double sqliteMs = 0, encodeMs = 0;
    for (auto _ : state) {
        const QByteArray reply = g.Serve(u"EXECSQL"_qs, req);
        benchmark::DoNotOptimize(reply.size());
        // LastTiming describes the latest Serve only, so it is added up inside the loop.
        // Nanoseconds over 1e6 give milliseconds, averaged over the iterations below.
        sqliteMs += g.LastTiming().sqliteNs / 1e6;
        encodeMs += g.LastTiming().encodeNs / 1e6;
    }
    state.counters["sqlite_ms"] = sqliteMs / double(state.iterations());
    state.counters["encode_ms"] = encodeMs / double(state.iterations());
}
BENCHMARK(BM_GateAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
