// The stock pool imports at scale, against an in-process back office as the risk officer: a
// workbook of 20 sheets, 50,000 rows of 7 columns, read through the workbook layer beside
// libxlsxwriter writing it (read_to_write); the same rows as 50,000 records of report codes
// and markets analysed by the engine; 10,000 dimension statements with their log lines run in
// 20 blocks through the query gate.
//   ./bench_poolimport --benchmark_filter=Read
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/forms/workbook.h"
#include "risk/stockpool/tradestockfilebase.h"
#include "risk/stockpool/tradestockimp.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

// 20 sheets of 2,500 rows make the 50,000 rows. Sheet s stands for pool 7200 + s, so the pools run
// from 7200 to 7219, and their parent 7199 lies just below them.
constexpr int kSheets = 20, kPerSheet = 2500, kFirstPool = 7200, kParentPool = 7199, kStatements = 10000;

// Both pointers refer to locals of main, which sets them before the benchmarks run and keeps the
// objects alive until RunJoined returns.
testing_support::BackOfficeFixture* g_bo = nullptr;
QTemporaryDir* g_dir = nullptr;

// Runs directly on the fixture's database and not through the layers being measured. Rows written
// this way reach the memory store through the refresh at the end of main.
void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

// Gives the text of one cell from a row number that counts on across the sheets. Codes start at
// 300000 and the market is "1", which must agree with the securities main inserts: row 7 is code
// 300007, stored there as M7.
QString Cell(int row, int column)
{
    switch (column) {
    case 0:
        return QStringLiteral("池证券%1").arg(row);
    case 1:
        return QString::number(300000 + row);
    case 2:
        return QString();
    case 3:
        return QStringLiteral("1");
    case 4:
        return QStringLiteral("备注%1").arg(row);
    default:
        return QStringLiteral("20250101");
    }
}

// The workbook as libxlsxwriter writes it bare: a heading and 2,500 rows per sheet.
double WriteBare(const QString& file)
{
    // The timer covers creation, filling and closing, since libxlsxwriter assembles the file only
    // in workbook_close.
    QElapsedTimer t;
    t.start();
    lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
    for (int s = 0; s < kSheets; ++s) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, QStringLiteral("压测池%1").arg(s).toUtf8().constData());
        for (int c = 0; c < 7; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), "列", nullptr);
        for (int r = 0; r < kPerSheet; ++r)
            for (int c = 0; c < 7; ++c) {
                // The first factor continues the numbering from sheet to sheet, while r + 1 leaves
                // row 0 to the heading. With s = 1 and r = 1 the data row is 2501, its code is
                // 302501, and it lands in row 2 of the second sheet.
                const QByteArray v = Cell(s * kPerSheet + r, c).toUtf8();
                if (!v.isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), v.constData(), nullptr);
            }
    }
    // Closing writes the file and frees the book, so it has to come before the time is taken and
    // before anyone reads the file.
    workbook_close(book);
    return double(t.nsecsElapsed()) / 1e6;
}

void Read20SheetsOf2500Rows(benchmark::State& state)
{
    const QString file = g_dir->filePath(QStringLiteral("导入.xlsx"));
    double writeMs = 0, readMs = 0;
    int rows = 0;
    for (auto _ : state) {
        // The writer is kept out of the benchmark's own time and is measured by the timer inside
        // WriteBare. The file is rewritten before each read.
        state.PauseTiming();
        writeMs = WriteBare(file);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const std::vector<TWorkbookSheet> sheets = ReadWorkbook(file);
        readMs = double(t.nsecsElapsed()) / 1e6;
        // Reset in each pass, so the counter tells the rows of one pass. One heading per sheet is
        // taken off: 20 times 2,501 less 20 is 50,000.
        rows = 0;
        for (const TWorkbookSheet& s : sheets)
            rows += int(s.Rows.size()) - 1;
    }
    state.counters["rows"] = rows;
    state.counters["write_ms"] = writeMs;
    state.counters["read_ms"] = readMs;
    // Both times come from the last pass. The test for zero keeps the division defined when no
    // time was recorded.
    state.counters["read_to_write"] = writeMs > 0 ? readMs / writeMs : 0;
}
BENCHMARK(Read20SheetsOf2500Rows)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The rows as the import dialog makes them: report code and market, converted by the engine.
void Analyse50000ImportedRecords(benchmark::State& state)
{
    int accepted = 0;
    for (auto _ : state) {
        // Filling the records is part of the timed work here, as there is no pause around it.
        risk::TStockFileRecManager records;
        for (int s = 0; s < kSheets; ++s)
            for (int r = 0; r < kPerSheet; ++r) {
                const QString serial = QString::number(kFirstPool + s);
                risk::TStockFileRec* rec = records.AddRecord(serial);
                rec->SerialId = serial;
                // InterCode carries a report code at this point, such as 300007, and relies on the
                // two conversion modes set below to become the stored code M7 with the help of the
                // market number.
                rec->InterCode = Cell(s * kPerSheet + r, 1);
                rec->MarketNo = Cell(s * kPerSheet + r, 3);
                rec->Memo = Cell(s * kPerSheet + r, 4);
                rec->StockPower = QStringLiteral("0");
                rec->OpMode = 1;
            }
        risk::TTradeStockConfig config;
        config.TradeTypeFilter = QStringLiteral("5");
        // Matches main, which sets parameters 30405 and 30406 to 0, so siblings do not exclude
        // each other and sub-pools are not bound to their parent.
        config.CheckMutex = false;
        config.CheckContain = false;
        config.DuplicateMode = 0;
        config.ReplaceMode = 1;
        config.ConvertMarketNoMode = 1;
        config.ConvertInterCodeMode = 1;
        risk::TStockImpControl engine;
        // The engine is given the addresses of config and records, so both are declared before it
        // and outlive it. Prepare comes first, then Analyse, then BuildSendData.
        engine.Prepare(QStringLiteral("5"), &config, QStringLiteral("-1"), nullptr, &records);
        engine.Analyse();
        engine.BuildSendData();
        // Read after the analysis and kept from the last pass. Nothing is sent, so the passes do
        // not add members for one another.
        accepted = engine.AddCount;
    }
    state.counters["accepted"] = accepted;
}
BENCHMARK(Analyse50000ImportedRecords)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void Execute10000DimensionStatements(benchmark::State& state)
{
    int blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass inserts the same codes M0 to M9999 into pool 7200, so the rows of the pass
        // before and their adjustments are removed first, outside the timing.
        Db(QStringLiteral("delete from ttradestock where l_serial_id = %1").arg(kFirstPool));
        Db(QStringLiteral("delete from ttradestockadjust"));
        risk::TTradeStockImpScript script;
        for (int i = 0; i < kStatements; ++i) {
            script.Statements << QStringLiteral("Insert into TTRADESTOCK (l_serial_id,vc_inter_code,en_stock_power,"
                                                "c_contain,l_operator_no,l_add_date,l_add_time,vc_memo,l_date)"
                                                "Values(%1,'M%2',0.00000000,'0',4,20250101,to_char( sysdate,"
                                                "'hh24miss'),'',20250101);")
                                     .arg(kFirstPool)
                                     .arg(i);
            script.LogLines << QStringLiteral("增加|5|-1|%1|M%2").arg(kFirstPool).arg(i);
            script.LogStatement.push_back(i);
        }
        // Counted while the timing is paused, so the split made for the counter does not enter the
        // measured time, which covers Execute alone.
        blocks = int(risk::TTradeStockImp::Blocks(script).size());
        state.ResumeTiming();
        risk::TTradeStockImp imp;
        imp.Execute(script);
    }
    state.counters["blocks"] = blocks;
}
BENCHMARK(Execute10000DimensionStatements)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

// The order matters: log in, insert the securities and pools, grant the rights, refresh the memory
// store, and only then run the benchmarks.
int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 4))
        return 1;
    // Yields the numbers from 0 up to and including the argument, so callers pass the count less
    // one: 49,999 for 50,000 rows. The arg calls bind before the plus, so the place markers of
    // this part and of the insert that follows are filled separately.
    const QString series = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ");
    Db(series.arg(kSheets * kPerSheet - 1) +
       QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type) "
                      "select 'M' || i, 300000 + i, '池证券' || i, '1', '0' from n"));
    // The parent pool has no parent itself, shown by -1, and is its own root.
    Db(QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                      "c_trade_type, l_fund_id, l_company_id, l_company_no, c_stockpool_type) values (%1, -1, %1, "
                      "'压测总池', 'BP', '5', -1, -1, 1, '1')")
           .arg(kParentPool));
    // The 20 sub-pools take 7199 as both parent and root.
    Db(series.arg(kSheets - 1) +
       QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                      "c_trade_type, l_fund_id, l_company_id, l_company_no, c_stockpool_type) select %1 + i, %2, %2, "
                      "'压测池' || i, 'B' || i, '5', -1, -1, 1, '1' from n")
           .arg(kFirstPool)
           .arg(kParentPool));
    // Turns off review (30402), the exclusion between siblings (30405) and the tie to the parent
    // pool (30406).
    Db(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no in (30402, 30405, 30406)"));
    // The grant selects from ttradetypes, so it has to follow the pool inserts; a pool of type 5
    // added after it would get no row for operator 4.
    Db(QStringLiteral("insert or replace into toptradetype (l_operator_no, l_serial_id, vc_right) select 4, l_serial_id, "
                      "'1' from ttradetypes where c_trade_type = '5'"));
    // Comes after the last insert, so that the cached tables hold the rows written above when the
    // benchmarks start.
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tmarketinfo,toperator,tcompanyinfo,topmenurights,"
                                   "taccountgroup,tsysteminfo,tsysparameter,ttradetypes,toperconfigure"));
    return bench_support::RunJoined(argc, argv);
}
