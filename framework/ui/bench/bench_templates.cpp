// The maintenance templates at desk scale, against an in-process back office holding 10,000
// funds: the funds list opened through its named query and painted, the work after each
// scroll of the list, and the table writer and review decision on loopback.
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/templates/fundinfoframe.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <cstdlib>
#include <memory>

namespace {

testing_support::BackOfficeFixture* g_bo = nullptr;

void Exec(const QString& sql)
{
    g_bo->exec(sql);
}

// Sends one row of text fields to a service and hands back its return code alone; the reply is
// freed unread. A value longer than the declared width of 50 has no place here.
int Call(const QString& service, std::initializer_list<std::pair<const char*, QString>> fields)
{
    TBiz2Packer p;
    p.BeginPack();
    // The fields are declared in a first pass and filled in a second, so the row's layout is
    // complete before a value goes in.
    for (const auto& [name, value] : fields)
        p.AddStrField(name, 50);
    for (const auto& [name, value] : fields)
        p.FindField(name)->SetValue(value);
    p.EndPack();
    char* out = nullptr;
    int len = 0;
    const int rc = CallServiceBinary(service, p.GetBuffer(), p.GetLength(), out, len, 10000);
    // Freeing a null pointer does nothing, so this also holds when the call leaves no reply.
    std::free(out);
    return rc;
}

// Takes "1" or "0" as text. Being an update, it changes nothing if parameter 30111 has no row.
void SetReview(const char* on)
{
    Exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 30111").arg(QLatin1String(on)));
}

void ListOpenAndPaint(benchmark::State& state)
{
    basedata::TfmFundInfoFrame frame;
    frame.resize(1000, 600);
    frame.show();
    for (auto _ : state) {
        frame.RefreshKeepPosition();
        frame.dbgridEhInfo->viewport()->repaint();
    }
    // Read once after the loop, so the count adds nothing to the measured time.
    state.counters["rows"] = double(frame.queryInfo->RecordCount());
}
BENCHMARK(ListOpenAndPaint)->Unit(benchmark::kMillisecond);

void AfterScroll(benchmark::State& state)
{
    basedata::TfmFundInfoFrame frame;
    frame.show();
    frame.RefreshKeepPosition();
    for (auto _ : state) {
        // At the last row the list goes back to the first, so an iteration moves the cursor
        // instead of stopping at the end.
        if (frame.queryInfo->RecNo() >= frame.queryInfo->RecordCount())
            frame.queryInfo->First();
        else
            frame.queryInfo->Next();  // the frame's after-scroll work runs on the move
    }
}
BENCHMARK(AfterScroll)->Unit(benchmark::kMicrosecond);

void WriterModify(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        // The id walks through the 10,000 seeded funds, 1000 to 10999, and starts over: i = 12000
        // gives 3000. The name carries i, so within a run a fund gets a different name when its
        // turn comes again. Ids and names bring their own SQL quotes.
        const int rc = Call(QStringLiteral("svc_bdupdate"), {{"tablename", QStringLiteral("TFUNDINFO")},
                                                             {"opttype", QStringLiteral("3")},
                                                             {"l_fund_id", QStringLiteral("'%1'").arg(1000 + i % 10000)},
                                                             {"vc_fund_name", QStringLiteral("'改名%1'").arg(i)}});
        if (rc != 0)
            state.SkipWithError("svc_bdupdate failed");
        ++i;
    }
}
BENCHMARK(WriterModify)->Unit(benchmark::kMillisecond);

void WriterFreezeUnfreeze(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        // Even turns send 6 and odd turns 7 for the same fund, so the two operations alternate and
        // the figure is their mean.
        const int rc = Call(QStringLiteral("svc_bdupdate"), {{"tablename", QStringLiteral("TFUNDINFO")},
                                                             {"opttype", QString::number(i % 2 ? 7 : 6)},
                                                             {"l_fund_id", QStringLiteral("'1001'")}});
        if (rc != 0)
            state.SkipWithError("svc_bdupdate failed");
        ++i;
    }
}
BENCHMARK(WriterFreezeUnfreeze)->Unit(benchmark::kMillisecond);

// One change written for review, then passed (the pass is timed alone).
void CheckDataPass(benchmark::State& state)
{
    // Review is switched on before the loop, since the step under test needs a change waiting for
    // review. It is switched off again at the end, because benchmarks run later in this process
    // share the same back office.
    SetReview("1");
    Exec(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 30301"));
    int i = 0;
    for (auto _ : state) {
        // The write and the lookup of its number are preparation and stay out of the measured
        // time.
        state.PauseTiming();
        Call(QStringLiteral("svc_bdupdate"), {{"tablename", QStringLiteral("TFUNDINFO")},
                                              {"opttype", QStringLiteral("3")},
                                              {"l_fund_id", QStringLiteral("'%1'").arg(2000 + i % 1000)},
                                              {"vc_fund_name", QStringLiteral("'复核%1'").arg(i)}});
        TKwDataSet q;
        q.SetSyncReq(true);
        // The highest number is taken as that of the write just made. This holds while nothing
        // else adds to tfundinfochk between the two calls, so this benchmark must not run on
        // several threads.
        q.SetSQLText(QStringLiteral("select max(l_input_no) from tfundinfochk"));
        q.Open();
        const QString no = q.Fields(0).AsString();
        // Timing resumes once the number is known, leaving the service call as the measured part.
        state.ResumeTiming();
        if (Call(QStringLiteral("svc_checkdata"),
                 {{"c_check_flag", QStringLiteral("2")}, {"tablename", QStringLiteral("TFUNDINFO")}, {"l_input_no", no}}) !=
            0)
            state.SkipWithError("svc_checkdata failed");
        ++i;
    }
    SetReview("0");
}
BENCHMARK(CheckDataPass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    // A failed login ends the program with 1 before any rows are written.
    if (!bench_support::LogInAsBoundOperator(bo, 1))
        return 1;
    // Twenty statements of 500 rows give funds 1000 to 10999. The status is 2 for every seventh
    // fund (i = 0, 7, 14) and 1 for the others.
    for (int from = 0; from < 10000; from += 500) {
        QStringList values;
        for (int i = from; i < from + 500; ++i)
            values << QStringLiteral("(%1, 'B%1', '测试基金%1', 1, 20261218, '12', %2, '%3')")
                          .arg(1000 + i)
                          .arg(1000000.0 + i)
                          .arg(i % 7 ? 1 : 2);
        Exec(QStringLiteral("insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, l_business_date, "
                            "vc_market_list, en_total_asset, c_fund_status) values ") +
             values.join(QLatin1Char(',')));
    }
    // Refreshed before the benchmarks start, so that they run on the loaded tables.
    RefreshMemStore(QStringLiteral("tsysparameter,topmenurights,tdictionary"));
    return bench_support::RunJoined(argc, argv);
}
