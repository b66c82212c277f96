// The model templates: the weights of type 1 over 500 securities (`Type1WeightsOver500`),
// the workstation's basket file of 200 templates × 500 securities loaded
// (`LocalFile200x500`), and a 500-row workbook read, packed and written by "svc_classpoolimp"
// of an in-process back office (`Import500RowWorkbook`); chenjie's template window loading 200
// company templates of 500 securities into its tree on loopback (`Tree200x500`: `load_ms`
// beside `sqlite_ms`, SQLite stepping the detail statement, and their ratio).
//   ./bench_modeltemplates
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/tree/jwtreedataset.h"
#include "orders/combi/frmdimnewmodel.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/ui/forms/workbook.h"
#include "orders/combi/modeltemplates.h"
#include "orders/multiaccount/localmodelstore.h"
#include "testing/backoffice_fixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

void BM_Type1WeightsOver500(benchmark::State& state)
{
    // The values run from 1e9 to about 1.00616e9 and are built before the loop, so only the
    // weighting is timed.
    std::vector<double> values;
    for (int i = 0; i < 500; ++i)
        values.push_back(1e9 + i * 12345.678);
    for (auto _ : state)
        benchmark::DoNotOptimize(orders::ValueWeights(values));
}
BENCHMARK(BM_Type1WeightsOver500)->Unit(benchmark::kMicrosecond);

// Writes the basket file once and then times repeated loads of it through one store. The file
// block closes before the store is created, so the QFile has been flushed and closed by the time
// the path is read.
void BM_LocalFile200x500(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("combiinfo.ini"));
    {
        QString text;
        for (int m = 1; m <= 200; ++m) {
            // A single arg call replaces both %1 marks, so template 7 gets the section [篮子7-7-2].
            text += QStringLiteral("[篮子%1-%1-2]\r\ncombiinfo=x,1,20261230,93000,压测\r\n").arg(m);
            for (int s = 1; s <= 500; ++s)
                text += QStringLiteral("stock%1=%2SS,100\r\n").arg(s).arg(600000 + s);
        }
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    }
    orders::TLocalModelStore store(path);
    for (auto _ : state) {
        store.Load();
        benchmark::DoNotOptimize(store.All().size());
    }
}
BENCHMARK(BM_LocalFile200x500)->Unit(benchmark::kMillisecond);

// Points at the fixture that lives in main, which sets it before the benchmarks run. It is valid
// only until main returns.
testing_support::BackOfficeFixture* g_office = nullptr;

// Times the whole way of a workbook: reading the file, packing one record per data row and running
// the service handler. The handler is called directly in this process, so no network time is
// included. Seeding and writing the workbook happen before the loop.
void BM_Import500RowWorkbook(benchmark::State& state)
{
    testing_support::BackOfficeFixture& bo = *g_office;
    // Adds B700001S to B700500S. The benchmark library may call this function several times while
    // it settles the number of iterations, and "or ignore" lets the repeated insert pass over rows
    // that are already there.
    bo.exec(QStringLiteral(
        "insert or ignore into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
        "l_amount_per_hand, en_last_price, c_status) with recursive n(i) as (select 1 union all select i + 1 from n "
        "where i < 500) select 'B' || (700000 + i) || 'S', '' || (700000 + i), '压测' || i, '1', '0', 100, 10, '1' "
        "from n;"));
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("模板.xlsx"));
    {
        TWorkbookWriter writer(book);
        const int sheet = writer.AddSheet();
        writer.WriteText(sheet, 0, 0, QStringLiteral("证券代码"));
        for (int i = 1; i <= 500; ++i) {
            // Row 0 holds the heading, so data starts at row 1. Column 0 carries the code and
            // column 3 the ratio in percent, the two columns read back below; column 1 stays
            // empty.
            writer.WriteText(sheet, i, 0, QString::number(700000 + i));
            writer.WriteText(sheet, i, 2, QStringLiteral("1"));
            writer.WriteText(sheet, i, 3, QStringLiteral("0.2"));
        }
        writer.Save();
    }
    const auto handler = bo.services().find(QStringLiteral("svc_classpoolimp"));
    for (auto _ : state) {
        const std::vector<TWorkbookSheet> sheets = ReadWorkbook(book);
        TBiz2Packer p;
        p.BeginPack();
        p.AddDataset(QStringLiteral("TCLASSPOOL"));
        {
            // The row packer has its own block so that it is destroyed before EndPack closes the
            // packet.
            TObjectRowPacker rows(&p, orders::TCLASSPOOLIMP(), 12);
            // Starts at 1 to skip the heading row.
            for (size_t r = 1; r < sheets.front().Rows.size(); ++r) {
                orders::TCLASSPOOLIMP rec;
                rec.l_param_id = 3;
                // Rebuilds the internal code used by the insert above: 700001 becomes B700001S.
                rec.vc_inter_code = QStringLiteral("B") + sheets.front().Rows[r].value(0) + QStringLiteral("S");
                // The sheet holds percent and the record a fraction: 0.2 becomes 0.002.
                rec.en_ratio = sheets.front().Rows[r].value(3).toDouble() / 100;
                rec.c_action = QStringLiteral("2");
                rows.Put(rec);
            }
        }
        p.EndPack();
        const ServiceReply reply = handler(testing_support::RequestAs(1, QStringLiteral("svc_classpoolimp"), p.GetBytes()));
        benchmark::DoNotOptimize(reply.data.size());
    }
}
BENCHMARK(BM_Import500RowWorkbook)->Unit(benchmark::kMillisecond);

// The window builds the tree at creation; LoadModelTree is its reload.
void BM_Tree200x500(benchmark::State& state)
{
    // Built before the loop, so the first filling of the tree is not timed.
    orders::TfrmDimNew window;
    // The yardstick for the reload: SQLite alone steps the detail rows joined with their
    // securities. The bound of 1000 picks the templates that main inserts, 200 × 500 = 100,000
    // rows.
    const QString sql = QStringLiteral(
        "select a.l_param_id, a.vc_inter_code, a.en_ratio * 100, a.en_ratio * 100, b.c_market_no, b.vc_report_code, "
        "b.vc_stock_name from tcombidetailparam a, tstockinfo b where a.vc_inter_code = b.vc_inter_code and "
        "a.l_param_id >= 1000 group by b.c_market_no, a.l_param_id, a.vc_inter_code, b.vc_report_code, "
        "b.vc_stock_name, a.en_ratio order by a.vc_inter_code");
    double load = 0, sqlite = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        window.LoadModelTree();
        // The benchmark's own time covers both the reload and the SQLite run, so the two are
        // measured apart here. The variables are overwritten in each pass, and the counters show
        // the last one.
        load = double(t.nsecsElapsed()) / 1e6;
        sqlite = bench_support::StepInSqliteMs(g_office->office().database(), sql);
    }
    state.counters["load_ms"] = load;
    state.counters["sqlite_ms"] = sqlite;
    // The test avoids a division by zero when no SQLite time was measured.
    state.counters["load_to_sqlite"] = sqlite > 0 ? load / sqlite : 0;
    state.counters["rows"] = window.kwtrqryCombiStock->AllChildCount();
}
BENCHMARK(BM_Tree200x500)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_office = &bo;
    // 500 securities, 200 company templates of all of them.
    bo.exec(QStringLiteral(
        "insert or ignore into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
        "l_amount_per_hand, en_last_price, c_status) with recursive n(i) as (select 1 union all select i + 1 from n "
        "where i < 500) select 'T' || (800000 + i) || 'S', '' || (800000 + i), '树压测' || i, '1', '0', 100, 10, '1' "
        "from n;"
        "insert into tcombibaseparam (l_param_id, vc_model_name, l_operator_no, l_company_no, c_cal_type) with "
        "recursive n(i) as (select 0 union all select i + 1 from n where i < 199) select 1000 + i, '压测模板' || i, -1, "
        "1, '4' from n;"
        "insert into tcombidetailparam (l_param_id, vc_inter_code, en_ratio) select h.l_param_id, s.vc_inter_code, "
        "0.002 from tcombibaseparam h, tstockinfo s where h.l_param_id >= 1000 and s.vc_inter_code like 'T8%';"));
    if (!bench_support::LogInAsOperator(bo, 5))
        return 1;
    // Comes after the inserts so that the in-memory tables are loaded with the new securities.
    RefreshMemStore(QStringLiteral("tstockinfo,tmarketinfo,toperator,topmenurights,tdictionary"));
    return bench_support::RunJoined(argc, argv);
}
