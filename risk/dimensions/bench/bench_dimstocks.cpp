// A dimension node's securities at scale, against an in-process back office as the
// administrator: a node of 20,000 securities loaded into the definition window's list with
// every shown text; 5,000 additions analysed by the stock-pool engine and sent in 25 batches;
// 100,000 records appended to a standard table and read back, beside a plain read of the same
// bytes (`ratio_to_plain`).
//   ./bench_dimstocks --benchmark_filter=Dbf
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/memdbf/kwdbf.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/controls/kwcombobox.h"
#include "risk/dimensions/frmdimdefine.h"
#include "risk/stockpool/stockfilerec.h"
#include "risk/stockpool/tradestockfilebase.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardItem>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// The loading check, the seeding and the batch arithmetic all depend on these sizes.
constexpr int kNodeStocks = 20000, kAdds = 5000, kDbfRecords = 100000;
constexpr int kBigNode = 1006, kAddNode = 1014;  // 食品饮料 of the industry class, 成长 of the theme class

// Filled in by main before the first statement runs; Db() uses it unchecked.
testing_support::BackOfficeFixture* g_bo = nullptr;

void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

// Selects the class by the second part of the item's text, then looks the node up in the tree, in
// that order. A class or node that is not found leaves the selection alone.
void ChooseNode(risk::TfrmDimDefine& w, const QString& ClassName, qint64 Node)
{
    for (int i = 0; i < w.cboTradeType->count(); ++i)
        if (w.cboTradeType->itemText(i).section(QLatin1Char('|'), 1, 1).trimmed() == ClassName)
            w.cboTradeType->setCurrentIndex(i);
    if (QStandardItem* n = w.tvtreeType->NodeOf(Node))
        w.tvtreeType->setCurrentIndex(n->index());
}

// Measures the load together with fetching each visible cell's text, so work the model puts off
// until a cell is asked for is counted too. The window and the node selection are prepared outside
// the loop.
void LoadNode20000WithTexts(benchmark::State& state)
{
    risk::TfrmDimDefine w;
    w.show();
    ChooseNode(w, QStringLiteral("行业分类"), kBigNode);
    int rows = 0;
    for (auto _ : state) {
        w.LoadNodeStocks(QString());
        QAbstractItemModel* m = w.DBStockList->model();
        qsizetype chars = 0;
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (!w.DBStockList->isColumnHidden(c))
                    chars += m->index(r, c).data().toString().size();
        // Keeps the summed lengths in use, so the compiler cannot drop the text loop.
        benchmark::DoNotOptimize(chars);
        rows = m->rowCount();
    }
    state.counters["rows"] = rows;
    // A short list would look like a fast one, so it is reported as an error instead of a time.
    if (rows < kNodeStocks)
        state.SkipWithError("the node's securities did not load");
}
BENCHMARK(LoadNode20000WithTexts)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// Times the engine from Prepare to the last batch; building the 5,000 records is paused out.
void Analyse5000AndSendIn25Batches(benchmark::State& state)
{
    int sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Removes what the last pass added, so each pass again analyses additions and not
        // securities the node already holds.
        Db(QStringLiteral("delete from ttradestock where l_serial_id = %1 and vc_inter_code like 'E%'").arg(kAddNode));
        risk::TStockFileRecManager records;
        for (int i = 0; i < kAdds; ++i) {
            risk::TStockFileRec* r = records.AddRecord(QString::number(kAddNode));
            r->SerialId = QString::number(kAddNode);
            // E0 to E4999, all among the securities main seeds under that prefix.
            r->InterCode = QStringLiteral("E%1").arg(i);
            r->StockPower = QStringLiteral("0");
            r->OpMode = 1;
        }
        state.ResumeTiming();
        risk::TTradeStockConfig config;
        config.SetText1(QStringLiteral("0"));
        config.CheckRight = true;
        config.CheckLimit = false;
        risk::TStockImpControl engine;
        // The engine is given pointers to the configuration and the records. Both are declared
        // before it, so they are still there when it is destroyed.
        engine.Prepare(QStringLiteral("A"), &config, QStringLiteral("10002"), nullptr, &records);
        engine.Analyse();
        // Comes after the analysis, and the size of the list it leaves is the row count reported
        // below.
        engine.BuildSendData();
        sent = int(engine.SendList().size());
        // SkipWithError does not leave the function by itself, hence the return; the counters are
        // then not set.
        if (!engine.SendData()) {
            state.SkipWithError("a batch was refused");
            return;
        }
    }
    state.counters["rows"] = sent;
    // Rounded up to whole calls: 5199 / 200 gives 25.
    state.counters["batches"] = (sent + 199) / 200;  // the engine sends 200 rows a call
}
BENCHMARK(Analyse5000AndSendIn25Batches)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// 100,000 records of a security export's shape appended one by one and read back, and a plain
// read of the finished file's bytes for the floor.
void Dbf100000AppendedAndReadBack(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stocks.dbf"));
    double plainMs = 0, tableMs = 0;
    int read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Starts each pass from an empty table; otherwise the records of the last pass could still
        // be in the file.
        QFile::remove(file);
        // Each column is given as name, type, width and decimals, so EN_POWER is a number 18 wide
        // with 6 decimals.
        if (!CreateDbfFile(file, {QStringLiteral("VC_CODE|C|16|0"), QStringLiteral("VC_NAME|C|40|0"),
                                  QStringLiteral("EN_POWER|N|18|6"), QStringLiteral("L_DATE|N|8|0")})) {
            state.SkipWithError("the table was not created");
            return;
        }
        state.ResumeTiming();
        QElapsedTimer timed;
        // A separate clock for the table's share, from opening to closing, since the ratio needs
        // both times from the same pass.
        timed.start();
        TKwDBF table;
        table.SetFileName(file);
        table.Open();
        // The fields are looked up once and then follow the current record, which keeps name
        // lookups out of both loops.
        TField* code = table.FieldByName(QStringLiteral("VC_CODE"));
        TField* name = table.FieldByName(QStringLiteral("VC_NAME"));
        TField* power = table.FieldByName(QStringLiteral("EN_POWER"));
        TField* date = table.FieldByName(QStringLiteral("L_DATE"));
        for (int i = 0; i < kDbfRecords; ++i) {
            // Every record is opened by Append and finished by Post; the values are set in
            // between.
            table.Append();
            code->SetAsString(QStringLiteral("D%1").arg(i));
            name->SetAsString(QStringLiteral("维度证券%1").arg(i));
            power->SetAsString(QStringLiteral("0.125"));
            date->SetAsString(QStringLiteral("20261220"));
            table.Post();
        }
        read = 0;
        qsizetype chars = 0;
        // Go(1) returns to the first record, since appending left the table at the end.
        for (table.Go(1); !table.Eof(); table.Next()) {
            chars += code->GetAsString().size() + name->GetAsString().size() + power->GetAsString().size() +
                     date->GetAsString().size();
            ++read;
        }
        benchmark::DoNotOptimize(chars);
        table.Close();
        // Taken after Close, so work done on closing counts. Later passes overwrite it, and the
        // counters show the last pass.
        tableMs = double(timed.nsecsElapsed()) / 1e6;
        // The plain read is the yardstick, not the subject, so it stays out of the benchmark's own
        // time.
        state.PauseTiming();
        QElapsedTimer plain;
        plain.start();
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            // A length of 0 would keep the loop below from ever moving on, so the step is at least
            // 1.
            const int recordLength = table.RecordLength() > 0 ? table.RecordLength() : 1;
            qsizetype fields = 0;
            for (qsizetype at = 0; at + recordLength <= bytes.size(); at += recordLength)
                fields += QString::fromLatin1(bytes.constData() + at, 16).size();
            benchmark::DoNotOptimize(fields);
        }
        plainMs = double(plain.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["records"] = read;
    state.counters["table_ms"] = tableMs;
    state.counters["plain_ms"] = plainMs;
    // How many times longer the table takes than the plain read; 0 stands for a read too short to
    // measure or not done.
    state.counters["ratio_to_plain"] = plainMs > 0 ? tableMs / plainMs : 0;
}
BENCHMARK(Dbf100000AppendedAndReadBack)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 1))
        return 1;
    // Counts from 0 to the bound inclusive, hence kNodeStocks - 1 below. Its %1 is filled before
    // the insert is joined on, so it does not clash with the insert's own placeholders.
    const QString series = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ");
    // Securities "D0".. for the big node, "E0".. for the additions.
    for (const char* prefix : {"D", "E"})
        Db(series.arg(kNodeStocks - 1) +
           QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                          "c_stock_type, c_stop_flag) select '%1' || i, %2 + i, '维度证券' || i, '1', '0', '0' from n")
               .arg(QLatin1StringView(prefix))
               .arg(prefix[0] == 'D' ? 500000 : 700000));
    // The big node's securities sit in its parent too, as the industry class contains them.
    for (int node : {1005, kBigNode})
        Db(series.arg(kNodeStocks - 1) +
           QStringLiteral("insert into ttradestock (l_serial_id, vc_inter_code, l_operator_no, l_add_date, l_date) "
                          "select %1, 'D' || i, 1, 20261220, 20261220 from n")
               .arg(node));
    // Has to come before the refresh below, which reloads tsysparameter along with the seeded
    // tables.
    Db(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60671"));
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tcombi,toperator,tcompanyinfo,tmarketinfo,tdictionary,"
                                   "topmenurights,tsysteminfo,tsysparameter,ttradetypes"));
    return bench_support::RunJoined(argc, argv);
}
