// Pushed deals on the entrust pane: 2,000 deals over a 200-row page grouped by batch, through
// the throttle and the push timer's passes as the pane receives them (UI-thread time), and one
// sent entrust merged into the page's tree.
//   ./bench_panepush
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/forms/syspublic.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/services/entrust/uentrustpublic.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>

#include <span>

namespace {

// A pane on a host, its first load done with every status shown: 200 rows, batch layers.
struct TLoadedPane {
    QWidget host;
    orders::TfrmMainEntrustQuery* pane;
    TLoadedPane()
    {
        host.resize(1200, 600);
        pane = orders::CreateEntrustPaneSingle(&host, nullptr);
        EmbedFormInTab(pane, &host);
        host.show();
        WaitLoaded(1);
        // The first load ran before these flags were set, so a second one is needed to fetch the
        // page under them. LastLoadTime is moved back a second so that this load does not follow
        // directly on the first by the pane's clock.
        pane->FShowUncompleted = pane->FShowFinished = pane->FShowWithdrawn = pane->FShowWaste = true;
        pane->LastLoadTime = pane->Clock() - 1000;
        pane->QueryData();
        WaitLoaded(2);
    }
    // Loads finish through the event loop, so it has to be turned here; a plain sleep would wait
    // for nothing. Both conditions count: enough queries made and none still loading. After 60
    // seconds the wait ends without an error and the caller goes on with whatever is there.
    void WaitLoaded(int count)
    {
        QDeadlineTimer deadline(60000);
        while ((pane->QueryCount < count || pane->Loading) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The page's entrusts and their dealt amounts.
    std::vector<std::pair<int, int>> Entrusts() const
    {
        // Walks the pane's own dataset, so its cursor is left at the end afterwards. Rows with a
        // b_insert other than 0 are passed over.
        std::vector<std::pair<int, int>> out;
        TKwDataSet* q = pane->kwqrybase;
        for (q->First(); !q->Eof(); q->Next())
            if (q->FieldByName(QStringLiteral("b_insert")).AsInteger() == 0)
                out.emplace_back(int(q->FieldByName(QStringLiteral("l_entrust_serial_no")).AsInteger()),
                                 int(q->FieldByName(QStringLiteral("l_busin_amount")).AsInteger()));
        return out;
    }
};

// Packs one deal that carries running totals for its entrust, not the size of the single deal: a
// total of 1000000 goes with a balance of 10000000.0. A later message for the same entrust
// therefore needs a higher total to bring a change.
QByteArray DealBody(int serial, int total)
{
    pushes::TPUSH_REALDEAL r;
    r.l_entrust_serial_no = serial;
    r.l_total_deal_amount = total;
    r.en_total_deal_balance = total * 10.0;
    r.c_entrust_status = QStringLiteral("6");
    r.c_launch_flag = QStringLiteral("1");
    TBiz2Packer p;
    p.BeginPack();
    PackObjectRows(&p, std::span<const pushes::TPUSH_REALDEAL>(&r, 1), 4);
    p.EndPack();
    return QByteArray(p.GetBuffer(), p.GetLength());
}

void DealsThroughThrottleAndTimer(benchmark::State& state)
{
    TLoadedPane p;
    // The list must not be empty, because the deals are dealt out by an index modulo its size.
    // With 200 entrusts, deal 200 goes to the first one again and each gets ten deals a pass.
    const auto entrusts = p.Entrusts();
    qint64 now = 0;
    p.pane->Clock = [&now] { return now; };
    int round = 1000000;
    std::vector<QByteArray> bodies;
    for (auto _ : state) {
        // Packing the 2,000 bodies is kept out of the measured time; opening each one is part of
        // it.
        state.PauseTiming();
        bodies.clear();
        for (int i = 0; i < 2000; ++i)
            bodies.push_back(DealBody(entrusts[size_t(i) % entrusts.size()].first, round + i));
        // Totals keep rising across passes as well: the first pass uses 1000000 to 1001999, the
        // second starts at 1002000, so no message repeats a figure its entrust already has.
        round += 2000;
        // Ten seconds pass on the pane's clock between two rounds, while the messages inside a
        // round come one millisecond apart, so 2,000 of them span two seconds.
        now += 10000;
        state.ResumeTiming();
        for (const QByteArray& b : bodies) {
            TBiz2Unpacker u;
            u.Open(b.constData(), int(b.size()));
            now += 1;
            p.pane->ReceiveEntrustPush(QStringLiteral("1003"), QStringLiteral("l_operator_no=2"), &u);
        }
        // Runs the timer's passes back to back, without waiting for a real timer, until nothing is
        // cached. The loop has no limit of its own and relies on the passes emptying the cache.
        while (p.pane->CountCachedPush() > 0)
            p.pane->tmrSvrDataPsuhTimer();
        // repaint paints at once, where update would only schedule it, so the cost of drawing the
        // result falls inside the pass.
        p.pane->DBGridEh1->viewport()->repaint();
    }
    state.counters["page_rows"] = double(p.pane->kwqrybase->RecordCount());
    state.counters["entrusts"] = double(entrusts.size());
}
BENCHMARK(DealsThroughThrottleAndTimer)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(10));

void MergedEntrust(benchmark::State& state)
{
    TLoadedPane p;
    int serial = 900000;
    for (auto _ : state) {
        std::vector<orders::RSubscribeData> records(1);
        orders::RSubscribeData& d = records[0];
        // A new serial each pass, from 900001 on, makes every record a new entrust. They all join
        // the same batch, which so grows by one with each pass.
        d.l_entrust_serial_no = ++serial;
        d.l_batch_serial_no = 2246;  // the page's batch of three
        d.vc_inter_code = QStringLiteral("600036SS");
        d.vc_report_code = QStringLiteral("600036");
        d.c_entrust_direction = QStringLiteral("1");
        d.c_market_no = QStringLiteral("1");
        d.en_entrust_amount = 100;
        d.en_entrust_price = 33.6;
        d.c_launch_flag = QStringLiteral("1");
        p.pane->AcceptLocalEntrusts(records, 0, QStringLiteral("1"));
    }
    state.counters["page_rows"] = double(p.pane->kwqrybase->RecordCount());
}
BENCHMARK(MergedEntrust)->Unit(benchmark::kMicrosecond)->Iterations(bench_support::Passes(100));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tmarketinfo,tcurrencyinfo,tcompanyinfo,toperator,"
                                   "topmenurights,tentrustdirection,tentrustpricetype,tbondproperty,tfuturesinfo"));
    // The panes are created inside the benchmarks, so the factories and the cached tables have to
    // be in place before the run starts.
    orders::InstallEntrustPaneFactories();
    return bench_support::RunJoined(argc, argv);
}
