// The entrust pane at page scale, against an in-process back office holding zhangwei's demo
// entrusts: a 200-row page loaded (query, enrichment, layers, tree) to its first paint, the
// layers and tree alone over the loaded page, and a scrolled screen of the pane's grid beside a
// skinned table of the same shown texts.
//   ./bench_entrustpane --benchmark_filter=Page
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/panes/formmainentrustquery.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <vector>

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
BENCHMARK(PageToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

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
BENCHMARK(LayersAndTree)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(50));

// A skinned table of the texts the pane's grid shows, laid out as the grid: its rows and their
// height, its columns in its order and widths, no grid lines (the tree grid draws none).
struct TShownTexts {
    QStandardItemModel texts;
    QTableView table;
    explicit TShownTexts(TKwTreeGrid* grid)
    {
        const QAbstractItemModel* m = grid->model();
        texts.setRowCount(m->rowCount());
        texts.setColumnCount(m->columnCount());
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                const QModelIndex from = m->index(r, c);
                texts.setData(texts.index(r, c), from.data(Qt::DisplayRole).toString());
                texts.setData(texts.index(r, c), from.data(Qt::TextAlignmentRole), Qt::TextAlignmentRole);
            }
        table.setModel(&texts);
        SkinControl(&table);
        table.setShowGrid(false);
        table.verticalHeader()->hide();
        table.verticalHeader()->setMinimumSectionSize(1);
        table.verticalHeader()->setDefaultSectionSize(grid->visualRect(m->index(0, 0)).height());
        table.horizontalHeader()->setFixedHeight(grid->header()->height());
        for (int c = 0; c < m->columnCount(); ++c) {
            table.setColumnHidden(c, grid->isColumnHidden(c));
            table.setColumnWidth(c, grid->columnWidth(c));
        }
        for (int v = 0; v < grid->header()->count(); ++v) {
            const int logical = grid->header()->logicalIndex(v);
            table.horizontalHeader()->moveSection(table.horizontalHeader()->visualIndex(logical), v);
        }
        table.resize(grid->viewport()->width() + 2 * grid->frameWidth(),
                     grid->viewport()->height() + grid->header()->height() + 2 * grid->frameWidth());
        table.show();
    }
};

// A scrolled screen of the pane's grid and of the skinned table of its texts, painted in turns
// at the same rows; `grid_to_skinned_table` is the median of the screens' own ratios.
void ScrolledScreen(benchmark::State& state)
{
    TShownPane p;
    p.pane->LastLoadTime = p.pane->Clock() - 1000;
    p.pane->QueryData();
    p.WaitLoaded(2);
    p.pane->kwtrqrybase->FullExpand(true);
    TKwTreeGrid* grid = p.pane->DBGridEh1;
    TShownTexts shown(grid);
    QCoreApplication::processEvents();
    QScrollBar* bar = grid->verticalScrollBar();
    std::vector<double> gridUs, tableUs, ratios;
    int step = 0;
    for (auto _ : state) {
        const int at = (step++ * 17) % (bar->maximum() + 1);
        QElapsedTimer t;
        bar->setValue(at);
        t.start();
        grid->viewport()->repaint();
        gridUs.push_back(double(t.nsecsElapsed()) / 1e3);
        shown.table.verticalScrollBar()->setValue(at);
        t.restart();
        shown.table.viewport()->repaint();
        tableUs.push_back(double(t.nsecsElapsed()) / 1e3);
        ratios.push_back(gridUs.back() / tableUs.back());
    }
    state.counters["rows"] = grid->model()->rowCount();
    state.counters["grid_us"] = bench_support::Percentile(gridUs, 0.5);
    state.counters["table_us"] = bench_support::Percentile(tableUs, 0.5);
    state.counters["grid_to_skinned_table"] = bench_support::Percentile(ratios, 0.5);
}
BENCHMARK(ScrolledScreen)->Unit(benchmark::kMicrosecond)->Iterations(bench_support::Passes(500));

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
