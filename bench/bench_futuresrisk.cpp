// The futures risk windows at desk scale, as wangfang against an in-process back office: the
// abnormal-trading monitor's load of a 5,000-row reply (the service answering a stored reply on
// loopback, read into the four lists, the rows built and the tree made; goal 300 ms), and the
// rows and tree alone over the same lists (`build_ms`).
//   ./bench_futuresrisk
#include "bench/benchsupport.h"
#include "backoffice/core/servicekit.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/controls/kwbutton.h"
#include "futures/queries/futureexception.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

namespace {

// Points at the fixture that lives in main, so the benchmark can add its service there.
testing_support::BackOfficeFixture* g_bo = nullptr;

// 5,000 rows: 1,000 self-deal contracts with their unit (2,000 rows) and 1,000 unit rows of
// each other kind, over 50 accounts and four contracts.
QByteArray FiveThousandRows()
{
    // This array and measures, counts and names below run in parallel: index k is the same kind in
    // all four, so a new kind needs an entry in each and a higher loop bound.
    static const char* const datasets[] = {"selfrealdeal", "frequentwithdraw", "bigwithdraw", "todayopen"};
    static const char* const measures[] = {"l_self_realdeal", "l_cancel_number", "l_big_cancel_number",
                                           "l_today_open_amount"};
    static const char* const codes[] = {"IF2701ZJ", "IC2701ZJ", "M2705DS", "CU2703SQ"};
    TBiz2Packer out;
    out.BeginPack();
    const int counts[] = {2000, 1000, 1000, 1000};
    const char* names[] = {"row_selfrealdeal", "row_frequentwithdraw", "row_bigwithdraw", "row_todayopen"};
    for (const char* n : names)
        out.AddStrField(QLatin1StringView(n), 20);
    // Written as English-locale text with a thousands separator, so the first count goes out as
    // "2,000".
    for (int k = 0; k < 4; ++k)
        out.FindField(names[k])->SetValue(QLocale(QLocale::English).toString(counts[k]));
    for (int k = 0; k < 4; ++k) {
        out.AddDataset(datasets[k]);
        out.AddIntField(QLatin1StringView("l_asset_id"));
        out.AddIntField(QLatin1StringView("l_fund_id"));
        out.AddIntField(QLatin1StringView("l_date"));
        out.AddStrField(QLatin1StringView("vc_inter_code"), 32);
        out.AddStrField(QLatin1StringView("vc_stockholder_id"), 32);
        out.AddFloatField(QLatin1StringView(measures[k]), 2);
        for (int i = 0; i < counts[k]; ++i) {
            // PostRow closes the row before, so it is called between rows and not ahead of the
            // first one.
            if (i > 0)
                out.PostRow();
            // Self-deal rows come in pairs that share a group: rows 40 and 41 are both group 20,
            // hence fund 2. The other kinds have one group per row. Either way groups run from 0
            // to 999 and funds from 1 to 50.
            const int group = k == 0 ? i / 2 : i;
            const int fund = 1 + group / 20;
            // The first row of a self-deal pair has unit -1 and the second the fund's own unit:
            // row 40 gets -1, row 41 gets 21.
            out.FindField("l_asset_id")->SetValue(k == 0 && i % 2 == 0 ? -1 : fund * 10 + 1);
            out.FindField("l_fund_id")->SetValue(fund);
            out.FindField("l_date")->SetValue(20261231);
            // The last kind is sent without a contract code; the others rotate through the four
            // codes by group, so both rows of a pair name the same contract.
            out.FindField("vc_inter_code")->SetValue(k == 3 ? QString() : QString::fromLatin1(codes[group % 4]));
            out.FindField("vc_stockholder_id")->SetValue(QStringLiteral("F%1").arg(fund));
            out.FindField(measures[k])->SetValue(double(1 + group % 40));
        }
    }
    return servicekit::Bytes(out);
}

void ExceptionMonitorOverFiveThousandRows(benchmark::State& state)
{
    // Packed once, before the loop, so each load is answered from the same stored bytes.
    const QByteArray reply = FiveThousandRows();
    g_bo->services().add(QStringLiteral("svc_fuquery_exception"),
                         [reply](const ServiceRequest&) { return ServiceReply::carray(reply); });
    futures::TfrmFutureException form;
    auto t = std::make_shared<qint64>(0);
    // Moves 10,000 on at every reading, so in the form's own time two clicks never fall close
    // together, however fast the loop runs. The counter is shared through the pointer because a
    // plain captured copy could not be changed in this lambda.
    form.Clock = [t] { return *t += 10000; };
    // A message from the form would mean the load went wrong, so it fails the benchmark with that
    // text.
    form.ShowMessage = [&state](const QString& text) { state.SkipWithError(text.toStdString().c_str()); };
    form.show();
    QCoreApplication::processEvents();
    double loadMs = 0, buildMs = 0;
    // Each pass times two things: the click, which is the full load, and ShowRows over refilled
    // lists. The benchmark's own time is their sum; load_ms and build_ms give them apart.
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        form.btnReflush->click();
        loadMs += double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // The rows and tree alone, from lists read again.
        TBiz2Unpacker r;
        // Reading the reply into the lists again happens with the clock paused, so it counts in
        // load_ms but not in build_ms.
        r.Open(reply.constData(), int(reply.size()));
        futures::ReadExceptionReply(r, form.Lists);
        state.ResumeTiming();
        timer.restart();
        form.ShowRows();
        buildMs += double(timer.nsecsElapsed()) / 1e6;
    }
    const double it = double(state.iterations());
    state.counters["rows"] = double(form.Rows.size());
    state.counters["tree_rows"] = form.kwtrqrybase->RecordCount();
    state.counters["load_ms"] = loadMs / it;
    state.counters["build_ms"] = buildMs / it;
    // Keeps a short or failed load from passing as a fast one.
    if (form.Rows.size() < 5000)
        state.SkipWithError("the monitor does not show the 5,000 rows");
}
BENCHMARK(ExceptionMonitorOverFiveThousandRows)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    // Has to be set before RunJoined, since the benchmark uses it without a null check.
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 4))
        return 1;
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tmarketinfo,tcompanyinfo,toperator,tfuturesinfo,"
                                   "toperconfigure"));
    return bench_support::RunJoined(argc, argv);
}
