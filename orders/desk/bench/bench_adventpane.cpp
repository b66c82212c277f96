// The conditional-order pane "埋单查询" over an in-process back office, as zhangwei: 2,000 current
// versions out of 10,000 rows (five versions an order) reloaded with its statement and tree
// (`load_ms`) and the screen's display texts asked as the grid's paint asks them (`texts_ms`),
// beside SQLite stepping the same statement alone and reading every column in its stored type
// (`sqlite_ms`; goal `load_to_sqlite` = (`load_ms` + `texts_ms`) / `sqlite_ms` under 1.5). The
// grid's paint of that screen (`paint_ms`) is timed apart (goal 200 ms: `load_ms` + `texts_ms` +
// `paint_ms`; `with_paint_to_sqlite`), and the statement through the gate into the pane's flat
// dataset alone (`gate_ms`, `gate_to_sqlite`).
//   ./bench_adventpane
#include "backoffice/gate/sqldialect.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "orders/desk/uadvententrustshow.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTreeView>

namespace {

constexpr int kOrders = 2000, kVersions = 5;

testing_support::BackOfficeFixture* g_bo = nullptr;

// The grid painted as the screen shows it.
void Paint(QAbstractItemView* grid)
{
    QPixmap screen(grid->viewport()->size());
    grid->viewport()->render(&screen);
}

// The display text of every cell the screen shows, asked of the grid's model as its paint asks.
int AskScreenTexts(QTreeView* grid)
{
    QAbstractItemModel* model = grid->model();
    const int height = grid->viewport()->height();
    int cells = 0;
    for (QModelIndex row = grid->indexAt(QPoint(0, 0)); row.isValid() && grid->visualRect(row).top() < height;
         row = grid->indexBelow(row)) {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            benchmark::DoNotOptimize(model->data(model->index(row.row(), c), Qt::DisplayRole));
            ++cells;
        }
    }
    return cells;
}

void Load2000Of10000(benchmark::State& state)
{
    orders::TfrmAdventShow pane;
    pane.resize(1200, 600);
    pane.show();
    QCoreApplication::processEvents();
    // Medians of the runs, the ratios each of one run against its own reference: the machine's
    // load changes between runs more than within one.
    std::vector<double> load, texts, paint, gateAlone, sqlite, loadRatio, paintRatio, gateRatio;
    int rows = 0, cells = 0;
    const auto ms = [](const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; };
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        pane.ReloadNow();
        load.push_back(ms(t));
        t.restart();
        cells = AskScreenTexts(pane.DBGridEh1);
        texts.push_back(ms(t));
        t.restart();
        Paint(pane.Grid());
        paint.push_back(ms(t));
        rows = pane.kwqrybase->Active() ? pane.kwqrybase->RecordCount() : 0;
        state.PauseTiming();
        // The statement through the gate into the pane's flat dataset alone; then the tree as
        // a load leaves it, painted as a shown pane would be before its next reload.
        pane.kwtrqrybase->Close();
        pane.kwqrybase->Close();
        t.restart();
        pane.kwqrybase->Open();
        gateAlone.push_back(ms(t));
        pane.kwtrqrybase->Open();
        Paint(pane.Grid());
        sqlite.push_back(bench_support::StepReadingValuesMs(
            g_bo->office().database(), gate::RewriteDialectSql(orders::advent::BuildQuerySql(2, false, pane.Boxes()))));
        loadRatio.push_back((load.back() + texts.back()) / sqlite.back());
        paintRatio.push_back((load.back() + texts.back() + paint.back()) / sqlite.back());
        gateRatio.push_back(gateAlone.back() / sqlite.back());
        state.ResumeTiming();
    }
    const auto median = [](std::vector<double>& v) { return bench_support::Percentile(v, 0.5); };
    state.counters["rows"] = rows;
    state.counters["cells"] = cells;
    state.counters["load_ms"] = median(load);
    state.counters["texts_ms"] = median(texts);
    state.counters["paint_ms"] = median(paint);
    state.counters["gate_ms"] = median(gateAlone);
    state.counters["sqlite_ms"] = median(sqlite);
    state.counters["load_to_sqlite"] = median(loadRatio);
    state.counters["with_paint_to_sqlite"] = median(paintRatio);
    state.counters["gate_to_sqlite"] = median(gateRatio);
    if (rows != kOrders)
        state.SkipWithError("the pane does not list the 2,000 current versions");
}
BENCHMARK(Load2000Of10000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(21));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 2))
        return 1;
    // zhangwei's free orders 100000.. of five versions each, the earlier four abandoned, spread
    // over twenty securities of market "1", both directions and every live status.
    bo.exec(QStringLiteral("delete from tadvententrust"));
    bo.exec(QStringLiteral(
                "insert into tadvententrust (l_date, l_time, l_advent_no, l_advent_modify, l_begin_date, l_end_date, "
                "l_begin_time, l_end_time, l_fund_id, l_asset_id, l_operator_no, vc_stockholder_id, vc_trade_seat, "
                "c_market_no, vc_report_code, c_advent_type, c_entrust_direction, l_advent_amount, c_trigger_mode, "
                "c_price_control, c_trigger_status, en_trigger_price, c_price_mode, en_price_per_time, c_amount_mode, "
                "l_amount_per_time, c_time_interval_mode, vc_time_interval, c_status, l_company_no) "
                "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1), "
                "s(k, code) as (select row_number() over (order by vc_report_code) - 1, vc_report_code from tstockinfo "
                "where c_market_no = '1' and vc_inter_code = vc_report_code || 'SS' limit 20) "
                "select 20261221, 93000 + i % 3000, 100000 + i / %2, i % %2, 20261221, 20261231, 93000, 150000, 1, 11, 2, "
                "'B880100001', '23560', '1', s.code, (i / %2) % 5, case when (i / %2) % 2 = 0 then '1' else '2' end, "
                "1000 + 100 * (i % 7), case when i % 2 = 0 then '5' else '6' end, '1', '0', 7.45 + (i % 50) / 100.0, "
                "'0', 7.45, '0', 100, '1', '30', case when i % %2 < %2 - 1 then '5' else char(49 + (i / %2) % 3) end, 1 "
                "from n join s on s.k = (i / %2) % 20")
                .arg(kOrders * kVersions - 1)
                .arg(kVersions));
    RefreshMemStore(QStringLiteral("tfundinfo,tasset,tmarketinfo,tentrustdirection,tstockinfo,tsysparameter,"
                                   "tcompanyinfo,toperator"));
    return bench_support::RunJoined(argc, argv);
}
