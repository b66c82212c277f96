// A 100,000-row query opened through the query dataset end to end (request, middleware,
// back office, row store, fields) and a grid scrolled over it screen by screen, offscreen:
// the stock view, the view with the least possible cell painting, and the skinned grid.

#include "testing/bench/benchsupport.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/services/services.h"
#include "framework/data/common/dynlib.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "platform/atmi/atmi.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The least a grid cell needs: its text on one line, no style option pass.
class PlainTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOption& o, const QModelIndex& i) const
    {
        p->drawText(o.rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, i.data().toString());
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        paint(p, static_cast<const QStyleOption&>(o), i);
    }
};

// Draws nothing: what the view, the model and the window cost without any cell painting.
class NoPaintDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override { }
};

constexpr int kRows = 100000;
const char* const kSql = "select * from tbenchtrade";

struct Desk {
    Desk()
    {
        BackOfficeOptions o;
        o.listenPort = 0;
        o.echoJournal = false;
        o.parts = ServiceParts();
        office = std::make_unique<BackOffice>(o);
        office->start();
        office->setUserPassword(QStringLiteral("bench"), QStringLiteral("bench-secret"), 1000);
        office->database().exec(QStringLiteral(
            "create table tbenchtrade (l_serial_no INTEGER PRIMARY KEY, vc_inter_code VARCHAR2(16),"
            " vc_stock_name VARCHAR2(32), c_entrust_direction VARCHAR2(1), l_amount INTEGER, en_price NUMBER(12,4),"
            " en_balance NUMBER(16,2), l_date INTEGER, vc_remark VARCHAR2(40));"
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000)"
            " insert into tbenchtrade select i, printf('%06dSS', i), '测试证券' || i, '1', 100 * (i % 50),"
            " 10 + (i % 1000) / 100.0, (10 + (i % 1000) / 100.0) * 100 * (i % 50), 20240102, '备注' || (i % 7) from n;"));
        ::setenv("WSNADDR", office->address().toUtf8().constData(), 1);
        ::unsetenv("vc_session_id");
        QString error;
        void* h = OpenSharedLibrary(QStringLiteral("wtuxwstarn.dll"), &error);
        if (!h) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            std::abort();
        }
        auto tpinit = FindExportAs<PFN_tpinit>(h, "tpinit");
        auto tpalloc = FindExportAs<PFN_tpalloc>(h, "tpalloc");
        auto tpfree = FindExportAs<PFN_tpfree>(h, "tpfree");
        auto* block = reinterpret_cast<TPINIT*>(tpalloc("TPINIT", nullptr, 256));
        std::strcpy(block->usrname, "bench");
        std::strcpy(block->passwd, "bench-secret");
        if (tpinit(block) != 0)
            std::abort();
        tpfree(reinterpret_cast<char*>(block));
        // Read as a logged-in operator: a station without one reads only briefly, and the whole
        // table takes longer than that on a loaded machine.
        office->bindOperator(QStringLiteral("bench"), 1);
    }
    std::unique_ptr<BackOffice> office;
};

Desk& desk()
{
    static Desk d;
    return d;
}

void BM_OpenDataSet(benchmark::State& state)
{
    desk();
    for (auto _ : state) {
        TKwDataSet q;
        q.SetSyncReq(state.range(0) != 0);
        q.SetSQLText(QString::fromLatin1(kSql));
        q.Open();
        if (q.RecordCount() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(q.FieldByName(QStringLiteral("vc_stock_name")).AsString());
    }
}
BENCHMARK(BM_OpenDataSet)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("sync")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench_support::MinSeconds(3.0));

void BM_ScrollScreen(benchmark::State& state)
{
    desk();
    TKwDataSet q;
    q.SetSQLText(QString::fromLatin1(kSql));
    q.Open();
    TKwDataSetModel model(&q);
    QTableView view;
    view.setModel(&model);
    view.setSortingEnabled(true);
    view.verticalHeader()->setDefaultSectionSize(20);
    PlainTextDelegate plain;
    if (state.range(0) == 1)
        view.setItemDelegate(&plain);
    if (state.range(0) == 2) {
        SkinControl(&view);
        view.verticalHeader()->setDefaultSectionSize(20);  // the same rows on screen as the others
    }
    NoPaintDelegate none;
    if (state.range(0) == 3)
        view.setItemDelegate(&none);
    view.resize(1280, 800);
    view.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = view.verticalScrollBar();
    const int page = std::max(1, bar->pageStep());
    qint64 screens = 0;
    for (auto _ : state) {
        int next = bar->value() + page;
        if (next > bar->maximum())
            next = 0;  // top to bottom, then again
        bar->setValue(next);
        view.viewport()->repaint();  // paints now: every visible cell is read
        ++screens;
    }
    state.counters["rows_per_screen"] = page;
    state.counters["screens_to_bottom"] = double(kRows) / page;
}
// grid: 0 the stock view, 1 a plain one-line text delegate, 2 the skinned grid, 3 no cell
// painting at all (the floor).
BENCHMARK(BM_ScrollScreen)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->ArgName("grid")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(bench_support::MinSeconds(3.0));

// The skinned grid against the floor it is measured by: the same skinned view with no cell
// painting, the two scrolled to the same rows and painted in turns, so both see the same load;
// beside them the stock view with no cell painting (grid:3 above), whose header and frame cost
// more and which shows fewer rows. Ratios are per row, each the median of the screens' own:
// `skinned_to_nopaint` (the same view) and `skinned_to_stock_nopaint` (goal 1.5).
void BM_ScrollSkinnedToNoPaint(benchmark::State& state)
{
    desk();
    TKwDataSet q;
    q.SetSQLText(QString::fromLatin1(kSql));
    q.Open();
    TKwDataSetModel model(&q);
    QTableView skinned, bare, stock;
    NoPaintDelegate none, stockNone;
    for (QTableView* view : {&skinned, &bare, &stock}) {
        view->setModel(&model);
        view->setSortingEnabled(true);
        if (view != &stock)
            SkinControl(view);
        view->verticalHeader()->setDefaultSectionSize(20);
        view->resize(1280, 800);
        view->show();
    }
    bare.setItemDelegate(&none);
    stock.setItemDelegate(&stockNone);
    QCoreApplication::processEvents();
    std::vector<double> skinnedUs, bareUs, stockUs, ratios, stockRatios;
    int next = 0;
    for (auto _ : state) {
        const int page = std::max(1, skinned.verticalScrollBar()->pageStep());
        next = next + page > skinned.verticalScrollBar()->maximum() ? 0 : next + page;
        QElapsedTimer t;
        double us[3];
        int i = 0;
        for (QTableView* view : {&skinned, &bare, &stock}) {
            view->verticalScrollBar()->setValue(next);
            t.start();
            view->viewport()->repaint();
            us[i++] = double(t.nsecsElapsed()) / 1e3 / std::max(1, view->verticalScrollBar()->pageStep());
        }
        skinnedUs.push_back(us[0]);
        bareUs.push_back(us[1]);
        stockUs.push_back(us[2]);
        ratios.push_back(us[0] / us[1]);
        stockRatios.push_back(us[0] / us[2]);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    state.counters["rows_per_screen"] = skinned.verticalScrollBar()->pageStep();
    state.counters["stock_rows_per_screen"] = stock.verticalScrollBar()->pageStep();
    state.counters["skinned_us_per_row"] = median(skinnedUs);
    state.counters["nopaint_us_per_row"] = median(bareUs);
    state.counters["stock_nopaint_us_per_row"] = median(stockUs);
    state.counters["skinned_to_nopaint"] = median(ratios);
    state.counters["skinned_to_stock_nopaint"] = median(stockRatios);
}
BENCHMARK(BM_ScrollSkinnedToNoPaint)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(bench_support::MinSeconds(3.0));

// The dataset's share of a screen: every cell of 40 rows read through the model.
void BM_ReadScreen(benchmark::State& state)
{
    desk();
    TKwDataSet q;
    q.SetSQLText(QString::fromLatin1(kSql));
    q.Open();
    TKwDataSetModel model(&q);
    const int columns = model.columnCount();
    int top = 0;
    for (auto _ : state) {
        for (int r = top; r < top + 40; ++r)
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
        top = top + 40 < kRows - 40 ? top + 40 : 0;
    }
}
BENCHMARK(BM_ReadScreen)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(bench_support::MinSeconds(2.0));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    // The desk's CJK font, as the main program sets it: no fallback search per text.
    app.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    return bench_support::RunBenchmarks(argc, argv);
}
