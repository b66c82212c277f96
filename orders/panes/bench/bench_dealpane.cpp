// The deal pane at scale, over the cache of an in-process back office: a 200-row page grouped
// and its tree built in every display model; one pushed deal merged into a 20,000-row page in
// every model; and 30 s of 1,000 pushed deals a second (on the pane's own clock) with the
// longest single step of the user-interface thread.
//   ./bench_dealpane --benchmark_filter=Merge
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "orders/panes/formmainrealdeal.h"
#include "orders/panes/tests/dealpage.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <memory>
#include <optional>

namespace {

// The row pages, the merged deals and the pushed messages all draw their securities from this one
// list, so a pushed deal names a security that the page holds too.
const char* const kCodes[] = {"600000SS", "600028SS", "600036SS", "600016SS", "600009SS", "600030SS"};

// A page of rows deals in the order the model's page query gives: by security, direction and
// fund (instructions and entrusts change every few rows).
QVariant Page(int rows)
{
    std::vector<TDealPageRow> page;
    page.reserve(size_t(rows));
    // The code index is i * 6 / rows, multiplied before it is divided, so the page falls into six
    // runs of one security each. With 200 rows, row 33 gives 198 / 200 = 0 and row 34 gives 204 /
    // 200 = 1. Odd rows get "2" only on pages below 1,000 rows; on a larger page the field is "1"
    // throughout.
    for (int i = 0; i < rows; ++i)
        page.push_back({1 + i, 10000 + i / 3, 900000 + i / 7, kCodes[size_t(i) * std::size(kCodes) / size_t(rows)],
                        i % 2 && rows < 1000 ? "2" : "1", i % 4 < 2 ? 11 : 21, 100, 10, 300});
    return DealPagePacket(page);
}

// Brings a pane to the state after one load without running a query: the rows go straight into the
// dataset, the grouping steps run in the order GroupPage times them, and QueryCount and
// FLoadedModel are set by hand. Callers declare the host before the returned pointer, so the pane
// is destroyed first and a parent never deletes what the pointer still owns.
std::unique_ptr<orders::TfrmMainRealDeal> Pane(QWidget* host, int model, int rows)
{
    std::unique_ptr<orders::TfrmMainRealDeal> pane(orders::CreateRealDealPaneSingle(host, 2));
    pane->FModel = quint8(model);
    pane->kwqrybase->SetData(Page(rows));
    pane->PrepareLoadedRows();
    pane->BuildParentRows();
    pane->kwtrqrybase->Close();
    pane->kwtrqrybase->Open();
    pane->QueryCount = 1;
    pane->FLoadedModel = pane->FModel;
    return pane;
}

void GroupPage(benchmark::State& state)
{
    QWidget host;
    const QVariant page = Page(200);
    std::unique_ptr<orders::TfrmMainRealDeal> pane(orders::CreateRealDealPaneSingle(&host, 2));
    pane->FModel = quint8(state.range(0));
    // The packet is built once, outside the timing. Each pass puts the raw page back first, so
    // that it groups the same 200 rows and not the result of the pass before.
    for (auto _ : state) {
        pane->kwqrybase->SetData(page);
        pane->PrepareLoadedRows();
        pane->BuildParentRows();
        pane->kwtrqrybase->Close();
        pane->kwtrqrybase->Open();
    }
    state.counters["tree_rows"] = pane->kwqrybase->RecordCount();
}
// DenseRange includes both its ends, so this registers six runs, for models 0 to 5.
BENCHMARK(GroupPage)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

void MergeInto20000(benchmark::State& state)
{
    QWidget host;
    const int model = int(state.range(0));
    std::unique_ptr<orders::TfrmMainRealDeal> pane = Pane(&host, model, 20000);
    // The first deal gets serial 100001, well above the page's 1 to 20000, and each pass counts
    // on, so every deal is new. The pane is not rebuilt between passes: a later deal merges into
    // what the earlier ones left.
    int serial = 100000;
    for (auto _ : state) {
        orders::TDataPushItemRealDeal d;
        d.l_realdeal_serial_no = ++serial;
        // The remainder keeps the number inside the page's own range, 10000 to 16666, so the deal
        // meets an entrust already there: serial 100001 gives 10000 + 4001 = 14001. The
        // instruction number below works the same way against 900000 to 902857.
        d.l_entrust_serial_no = 10000 + (serial % 6000);
        d.l_daily_instruction_no = 900000 + (serial % 2800);
        d.vc_inter_code = QString::fromLatin1(kCodes[serial % std::size(kCodes)]);
        d.c_entrust_direction = QStringLiteral("1");
        d.l_asset_id = 11;
        d.l_fund_id = 1;
        d.l_deal_amount = 100;
        d.en_deal_price = 10;
        d.l_entrust_amount = 300;
        pane->ApplyPushedDeal(d);
    }
    state.counters["rows_shown"] = pane->FRowsShown;
}
BENCHMARK(MergeInto20000)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond)->Iterations(bench_support::Passes(2000));

// One message of one deal, packed as the back office packs it.
QByteArray Message(int serial)
{
    pushes::TPUSH_REALDEAL r;
    r.l_realdeal_serial_no = serial;
    // Four consecutive serials share an entrust: 1000000 to 1000003 all give 300000, and 1000004
    // gives 300001. Their four deals of 100 add up to the entrust amount of 400.
    r.l_entrust_serial_no = 50000 + serial / 4;
    r.vc_inter_code = QString::fromLatin1(kCodes[serial % std::size(kCodes)]);
    r.c_entrust_direction = QStringLiteral("1");
    r.l_asset_id = 11;
    r.l_fund_id = 1;
    r.l_deal_amount = 100;
    r.en_deal_price = 10;
    r.l_entrust_amount = 400;
    r.c_launch_flag = QStringLiteral("1");
    TBiz2Packer out;
    out.BeginPack();
    PackObjectRows(&out, std::span<const pushes::TPUSH_REALDEAL>(&r, 1), 4);
    out.EndPack();
    // This constructor copies the bytes, which it must, as the packer and its buffer end with the
    // function.
    return QByteArray(out.GetBuffer(), out.GetLength());
}

void ThirtySecondsAtAThousandASecond(benchmark::State& state)
{
    QWidget host;
    for (auto _ : state) {
        std::unique_ptr<orders::TfrmMainRealDeal> pane = Pane(&host, 1, 200);
        qint64 now = 0;
        pane->Clock = [&now] { return now; };
        double longest = 0;
        QElapsedTimer step;
        // One step stands for one millisecond of the pane's clock, so 30,000 steps make the 30
        // seconds however long they really take. Packing and opening the message stay outside the
        // stopwatch.
        for (int i = 0; i < 30000; ++i) {
            now = i;
            const QByteArray body = Message(1000000 + i);
            TBiz2Unpacker data;
            data.Open(body);
            step.start();
            pane->ReceiveDealPush(QStringLiteral("1003"), QStringLiteral("l_operator_no=2"), &data);
            longest = std::max(longest, step.nsecsElapsed() / 1e6);
            // The loop itself never returns to the event loop, so the timer's pass is called by
            // hand once per 1,000 deals, first at step 999. The last call comes at step 29999,
            // after the last deal, so left_queued is what that final pass did not take.
            if (i % 1000 == 999) {
                step.start();
                pane->tmrSvrDataPsuhTimer();
                longest = std::max(longest, step.nsecsElapsed() / 1e6);
            }
        }
        state.counters["longest_step_ms"] = longest;
        state.counters["rows_shown"] = pane->FRowsShown;
        state.counters["left_queued"] = pane->QueuedDeals();
    }
}
BENCHMARK(ThirtySecondsAtAThousandASecond)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(1));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    // Operator 2 is also the one named in the pushes above. A failed login ends the program before
    // any benchmark runs.
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tmarketinfo,tcurrencyinfo,tcompanyinfo,toperator,"
                                   "topmenurights,tentrustdirection,tstocktype,tfuturesinfo"));
    return bench_support::RunJoined(argc, argv);
}
