// The entrust pane at page scale, against an in-process back office holding zhangwei's demo
// entrusts: a 200-row page loaded (query, enrichment, layers, tree) to its first paint, the
// layers and tree alone over the loaded page, and a scrolled screen of the pane's grid.
//   ./bench_entrustpane --benchmark_filter=Page
#include "bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/panes/formmainentrustquery.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QScrollBar>

namespace {

// A pane on a host, its first load done and every status shown, so a page holds 200 rows.
struct TShownPane {
    QWidget host;
    orders::TfrmMainEntrustQuery* pane;
    TShownPane()
    {
        host.resize(1200, 600);
        pane = orders::CreateEntrustPaneSingle(&host, nullptr);
        EmbedFormInTab(pane, &host);
        host.show();
        WaitLoaded(1);
        pane->FShowUncompleted = pane->FShowFinished = pane->FShowWithdrawn = pane->FShowWaste = true;
    }
    void WaitLoaded(int count)
    {
        QDeadlineTimer deadline(60000);
        while ((pane->QueryCount < count || pane->Loading) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

void PageToFirstPaint(benchmark::State& state)
{
    TShownPane p;
    for (auto _ : state) {
        const int before = p.pane->QueryCount;
        p.pane->LastLoadTime = p.pane->Clock() - 1000;
        p.pane->QueryData();
        p.WaitLoaded(before + 1);
        p.pane->DBGridEh1->repaint();
    }
    state.counters["rows"] = p.pane->FPageRowCount;
    state.counters["count"] = p.pane->FPager->GetRecordCount();
}
BENCHMARK(PageToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20);

void LayersAndTree(benchmark::State& state)
{
    TShownPane p;
    p.pane->LastLoadTime = p.pane->Clock() - 1000;
    p.pane->QueryData();
    p.WaitLoaded(2);
    for (auto _ : state) {
        p.pane->BuildLayerRows();
        p.pane->kwtrqrybase->Close();
        p.pane->kwtrqrybase->Open();
    }
    state.counters["rows"] = p.pane->kwqrybase->RecordCount();
}
BENCHMARK(LayersAndTree)->Unit(benchmark::kMillisecond)->Iterations(50);

void ScrolledScreen(benchmark::State& state)
{
    TShownPane p;
    p.pane->LastLoadTime = p.pane->Clock() - 1000;
    p.pane->QueryData();
    p.WaitLoaded(2);
    p.pane->kwtrqrybase->FullExpand(true);
    QScrollBar* bar = p.pane->DBGridEh1->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step++ * 17) % (bar->maximum() + 1));
        p.pane->DBGridEh1->viewport()->repaint();
    }
}
BENCHMARK(ScrolledScreen)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tmarketinfo,tcurrencyinfo,tcompanyinfo,toperator,"
                                   "topmenurights,tentrustdirection,tentrustpricetype,tbondproperty,tfuturesinfo"));
    orders::InstallEntrustPaneFactories();
    return bench_support::RunJoined(argc, argv);
}
