// The stock pools' member runs at scale, against an in-process back office as the risk
// officer: a multi-pool add of 500 securities into 20 pools (10,000 records) analysed by the
// engine and sent; the 20 pools of 2,500 members each exported to a sheet per pool, beside
// libxlsxwriter writing the same cells bare (export_to_bare).
//   ./bench_poolmembers --benchmark_filter=Export
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/dbtreeview.h"
#include "risk/stockpool/frmstockpool.h"
#include "risk/stockpool/frmstockpoolexp.h"
#include "risk/stockpool/tradestockfilebase.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTimer>

#include <xlsxwriter.h>

#include <algorithm>

namespace {

// 500 securities in each of 20 pools make 10,000 records. The pools are 7100 to 7119 and their
// parent is 7099.
constexpr int kPools = 20, kPerPool = 2500, kAdded = 500, kParentPool = 7099, kFirstPool = 7100;

// Points to a local of main, set before login and valid until RunJoined returns.
testing_support::BackOfficeFixture* g_bo = nullptr;

void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

void MultiPoolAdd500Into20Pools(benchmark::State& state)
{
    int accepted = 0, rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous pass sent the same additions, so they are taken out again before the clock
        // resumes. Members have codes beginning with "M" and stay.
        Db(QStringLiteral("delete from ttradestock where vc_inter_code like 'N%'"));
        state.ResumeTiming();
        risk::TStockFileRecManager records;
        for (int p = 0; p < kPools; ++p)
            for (int s = 0; s < kAdded; ++s) {
                // The outer loop is the pool, so the records of one pool stand together, and the
                // same codes N0 to N499 come back for each of the 20 pools.
                risk::TStockFileRec* r = records.AddRecord(QString::number(kFirstPool + p));
                r->SerialId = QString::number(kFirstPool + p);
                r->InterCode = QStringLiteral("N%1").arg(s);
                r->StockPower = QStringLiteral("0");
                r->OpMode = 1;
            }
        // As the desk runs it with siblings not excluding each other and sub-pools not bound
        // to their parent (30405, 30406 off).
        risk::TTradeStockConfig config;
        config.CheckMutex = false;
        config.CheckContain = false;
        config.CheckRight = true;
        config.CheckLimit = true;
        config.RemoveMutex = false;
        risk::TStockImpControl engine;
        // The engine receives pointers to config and records, which therefore have to live as long
        // as it does; being declared earlier, they are destroyed later.
        engine.Prepare(QStringLiteral("5"), &config, QStringLiteral("-1"), nullptr, &records);
        engine.Analyse();
        // Builds the send list from what Analyse accepted, so it stands between Analyse and both
        // SendList and SendData.
        engine.BuildSendData();
        accepted = engine.AddCount;
        rows = int(engine.SendList().size());
        // A refusal ends the benchmark with an error, so that no time is reported for a run that
        // stored only part of its rows. After SkipWithError the loop must be left, hence the
        // return.
        if (!engine.SendData()) {
            state.SkipWithError("a batch was refused");
            return;
        }
    }
    state.counters["accepted"] = accepted;
    state.counters["rows"] = rows;
}
BENCHMARK(MultiPoolAdd500Into20Pools)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The same cells libxlsxwriter writes without the export around it: a sheet per pool of
// titles and text cells.
double WriteBare(const QString& file, const std::vector<std::vector<QStringList>>& sheets)
{
    QElapsedTimer t;
    t.start();
    lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
    lxw_format* text = workbook_add_format(book);
    // "@" is the spreadsheet's text format. It is given to the data rows only; row 0, the titles,
    // is written without a format.
    format_set_num_format(text, "@");
    for (size_t s = 0; s < sheets.size(); ++s) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, QStringLiteral("压测池%1").arg(s).toUtf8().constData());
        for (size_t r = 0; r < sheets[s].size(); ++r)
            for (int c = 0; c < sheets[s][r].size(); ++c)
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), sheets[s][r][c].toUtf8().constData(),
                                       r ? text : nullptr);
    }
    // The file is produced here, so stopping the timer any earlier would leave out much of the
    // bare writer's work.
    workbook_close(book);
    return double(t.nsecsElapsed()) / 1e6;
}

// Works in three steps: select the parent pool on the desk, time the export of its sub-pools, then
// read the same members by query and time the bare writer on them. Only the first two lie in or
// before the benchmark loop; the comparison runs after it.
void Export20PoolsOf2500PerSheet(benchmark::State& state)
{
    // The other benchmark leaves its last additions behind. Without this the pools would hold 500
    // more members each than the 2,500 the name promises.
    Db(QStringLiteral("delete from ttradestock where vc_inter_code like 'N%'"));
    risk::TfrmStockPool w;
    // The tree finds a pool under 30000000 plus its serial number, so parent pool 7099 is looked
    // up as 30007099.
    QStandardItem* node = w.tvtreeType->NodeOf(30000000 + kParentPool);
    if (!node) {
        state.SkipWithError("the bench pool is not in the tree");
        return;
    }
    w.tvtreeType->setCurrentIndex(node->index());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pools.xlsx"));
    // The export's closing box answered as soon as it shows.
    QTimer closer;
    // ExportTo does not return while its closing box is open, so the answer has to come from a
    // timer that the box's own event loop serves. It is started before the first export and tries
    // again every 20 ms.
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->accept();
    });
    closer.start();
    double exportMs = 0;
    for (auto _ : state) {
        risk::TfrmStockPoolExp dialog(&w);
        dialog.rbExportByPool->setChecked(true);
        dialog.rbImportLayout->setChecked(true);
        // Started after the dialog is built and set up, so export_ms covers ExportTo alone,
        // whereas the benchmark's own time includes the dialog as well.
        QElapsedTimer t;
        t.start();
        if (!dialog.ExportTo(file)) {
            state.SkipWithError("the export failed");
            return;
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // Zero means that no pass has been taken yet. Passes of 900, 850 and 870 ms leave 850.
        exportMs = exportMs > 0 ? std::min(exportMs, ms) : ms;
    }
    // The cells the export wrote, for the bare writer.
    std::vector<std::vector<QStringList>> sheets(kPools);
    TKWQuery q;
    // Set before Open, since the rows are read as soon as Open returns.
    q.SetSyncReq(true);
    // The range 7100 to 7119 also bounds the sheet index computed below, so widening it would need
    // a larger vector. The order by keeps the members of a pool together and in code order.
    q.SetSQLText(QStringLiteral("select m.l_serial_id, s.vc_stock_name, s.vc_report_code, s.c_market_no, m.vc_memo from "
                                "ttradestock m join tstockinfo s on s.vc_inter_code = m.vc_inter_code where m.l_serial_id "
                                "between %1 and %2 order by m.l_serial_id, m.vc_inter_code")
                     .arg(kFirstPool)
                     .arg(kFirstPool + kPools - 1));
    q.Open();
    // The titles go in ahead of the data, because WriteBare treats the first row of a sheet as the
    // heading. A full sheet then has 2,501 rows.
    for (auto& s : sheets)
        s.push_back({QStringLiteral("证券名称"), QStringLiteral("证券代码"), QString(), QStringLiteral("市场名称"),
                     QStringLiteral("备注")});
    // The pool number less 7100 picks the sheet: a member of pool 7103 goes to sheets[3]. The
    // empty third cell keeps the columns in line with the titles.
    for (q.First(); !q.Eof(); q.Next())
        sheets[size_t(q.Fields(0).AsInteger() - kFirstPool)].push_back(
            {q.Fields(1).AsString(), q.Fields(2).AsString(), QString(), q.Fields(3).AsString(), q.Fields(4).AsString()});
    // The quickest of three on each side: a loaded machine slows runs, never speeds them.
    double bareMs = 0;
    for (int i = 0; i < 3; ++i) {
        const double ms = WriteBare(dir.filePath(QStringLiteral("bare.xlsx")), sheets);
        bareMs = bareMs > 0 ? std::min(bareMs, ms) : ms;
    }
    state.counters["export_ms"] = exportMs;
    state.counters["bare_ms"] = bareMs;
    // Compares the quickest export with the quickest bare run, so 2 would mean that the export
    // takes twice as long as the writer alone.
    state.counters["export_to_bare"] = bareMs > 0 ? exportMs / bareMs : 0;
}
BENCHMARK(Export20PoolsOf2500PerSheet)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 4))
        return 1;
    // Counts from 0 to the argument inclusive, which is why the calls below pass a count less one.
    const QString series = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ");
    // Securities "M0".. for the members, "N0".. for the additions.
    Db(series.arg(kPools * kPerPool - 1) +
       QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type) "
                      "select 'M' || i, 300000 + i, '池证券' || i, '1', '0' from n"));
    // Report codes start at 400000, clear of the members' codes, which end at 349999.
    Db(series.arg(kAdded - 1) +
       QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type) "
                      "select 'N' || i, 400000 + i, '新证券' || i, '1', '0' from n"));
    // A company pool over 20 sub-pools; siblings need not exclude each other here.
    Db(QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                      "c_trade_type, l_fund_id, l_company_id, l_company_no, c_stockpool_type) values (%1, -1, %1, "
                      "'压测总池', 'BP', '5', -1, -1, 1, '1')")
           .arg(kParentPool));
    // Numbers i from 0 to 19 become pools 7100 to 7119 under the parent inserted just before.
    Db(series.arg(kPools - 1) +
       QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                      "c_trade_type, l_fund_id, l_company_id, l_company_no, c_stockpool_type) select %1 + i, %2, %2, "
                      "'压测池' || i, 'B' || i, '5', -1, -1, 1, '1' from n")
           .arg(kFirstPool)
           .arg(kParentPool));
    // The integer division fills one pool after another: M0 to M2499 go to 7100, M2500 starts 7101
    // and M49999 ends 7119.
    Db(series.arg(kPools * kPerPool - 1) +
       QStringLiteral("insert into ttradestock (l_serial_id, vc_inter_code, vc_memo) select %1 + i / %2, 'M' || i, "
                      "'备注' || i from n")
           .arg(kFirstPool)
           .arg(kPerPool));
    // Without review (30402), so the additions become members.
    Db(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no in (30402, 30405, 30406)"));
    // Gives operator 4 a right on the pools of type 5 that exist by now, so it must stay below
    // their inserts.
    Db(QStringLiteral("insert or replace into toptradetype (l_operator_no, l_serial_id, vc_right) select 4, l_serial_id, "
                      "'1' from ttradetypes where c_trade_type = '5'"));
    // Refreshes the memory store once the tables are complete; the statements above went directly
    // to the database.
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tmarketinfo,toperator,tcompanyinfo,topmenurights,"
                                   "taccountgroup,tsysteminfo,tsysparameter,ttradetypes,toperconfigure"));
    return bench_support::RunJoined(argc, argv);
}
