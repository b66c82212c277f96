// The dimension import window at scale, against an in-process back office as the
// administrator, through its OK with the workbook chosen in the open dialog and every box
// answered as a user would: a 20,000-security workbook into one node (blocks of 500), and
// "多维度证券导入" of 20 sheets × 2,000 lines analysed and executed; beside them the attribute
// pages' label-and-edit layout of 60 fields.
//   ./bench_dimimport --benchmark_filter=Arrange
#include "testing/bench/benchsupport.h"
#include "testing/modal.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/forms/workbook.h"
#include "risk/dimensions/controlgrouplist.h"
#include "risk/dimensions/frmdimdefine.h"
#include "risk/dimensions/frmdimimpemp.h"
#include "risk/stockpool/frmimppoolselect.h"
#include "risk/stockpool/frmstockpoolimpreport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr int kStocks = 20000;
// Together 40,000 lines, twice the number of securities, so the sheets have to share them.
constexpr int kSheets = 20, kSheetLines = 2000;
constexpr int kFields = 60;
constexpr int kNode = 1014;            // 成长 of the theme class
constexpr int kFirstSheetNode = 1101;  // 20 more top nodes of the theme class, one a sheet

// Set by main before seeding and before any benchmark runs; Db() dereferences it without a check.
testing_support::BackOfficeFixture* g_bo = nullptr;

Database& Db()
{
    return g_bo->office().database();
}

// A result that is no number, or null, counts as 0.
int Count(const QString& sql)
{
    return Db().scalar(sql).toInt();
}

// Seeding and the workbook both take the name from here, so each sheet's name matches the node it
// is meant for.
QString SheetNodeName(int Sheet)
{
    return QStringLiteral("多维%1").arg(Sheet);
}

// Adds the securities and one node per sheet in a single transaction, so the back office gets all
// of the rows or none. It must run before the memory tables are refreshed in main.
void Seed()
{
    Database& db = Db();
    Transaction tx(db);
    // The recursion starts at 0 and goes on while i is below the bound, so the bound is kStocks -
    // 1 to get exactly kStocks rows: codes 800000SS to 819999SS.
    db.exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                           "insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                           "c_stock_type, c_stop_flag) select (800000 + i) || 'SS', 800000 + i, '维度证券' || i, '1', "
                           "'0', '0' from n")
                .arg(kStocks - 1));
    // Each node is its own root with parent -1, numbered 1101 to 1120. The percent signs of the
    // date format are not followed by digits, so arg() leaves them alone.
    for (int s = 0; s < kSheets; ++s)
        db.exec(QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                               "c_trade_type, l_fund_id, l_company_no, l_dimserial_id, en_trade_power, l_date, "
                               "l_operator_no) values (%1, -1, %1, '%2', 'TM%3', 'A', -1, 1, 10002, 0, "
                               "cast(strftime('%Y%m%d', " TARN_BENCH_DAY ") as integer), 1)")
                    .arg(kFirstSheetNode + s)
                    .arg(SheetNodeName(s))
                    .arg(s));
    tx.commit();
}

// Every cell goes in as text, weights and codes included; row 0 of each sheet is the header the
// callers put first.
void WriteBook(const QString& File, const std::vector<std::pair<QString, std::vector<QStringList>>>& Sheets)
{
    TWorkbookWriter w(File);
    for (const auto& [name, rows] : Sheets) {
        const int s = w.AddSheet(name);
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < rows[std::size_t(r)].size(); ++c)
                w.WriteText(s, r, c, rows[std::size_t(r)][c]);
    }
    w.Save();
}

// The definition window on the theme class and its node 成长, and the import window over it.
struct ImportDesk {
    ImportDesk()
    {
        define.show();
        // The class name is the second part of the item's text, between the bars. The class is
        // selected before the node is looked up in the tree.
        for (int i = 0; i < define.cboTradeType->count(); ++i)
            if (define.cboTradeType->itemText(i).section(QLatin1Char('|'), 1, 1).trimmed() == QStringLiteral("主题配置"))
                define.cboTradeType->setCurrentIndex(i);
        // A node missing from the tree leaves the selection as it is, and the counts checked after
        // each run would then show it.
        if (QStandardItem* n = define.tvtreeType->NodeOf(kNode))
            define.tvtreeType->setCurrentIndex(n->index());
    }
    // OK with File chosen: the open dialog, the sheet choice, the analysis report, the result
    // reports and questions as a user answers them; false when a box said something else.
    bool Run(QRadioButton* risk::TfrmDimImpEmp::*Mode, const QString& File)
    {
        risk::TfrmDimImpEmp window;
        // The import window works on the class and node selected in the definition window, so it
        // needs this pointer before OK is pressed.
        window.DimDefine = &define;
        window.show();
        (window.*Mode)->click();
        // Modal boxes run their own event loops inside the click below, so a timer is what can
        // reach them. The lambda's references stay valid because the timer dies when this function
        // returns.
        QTimer poll;
        bool unexpected = false;
        // A box still open on a later tick is answered again.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible())
                return;
            if (auto* files = qobject_cast<QFileDialog*>(box)) {
                testing_support::ChooseFile(files, File);
                // QFileDialog declares accept() protected; through the QDialog base it is public.
                static_cast<QDialog*>(files)->accept();
            } else if (auto* pools = qobject_cast<risk::TfrmImpPoolSelect*>(box)) {
                pools->btnOK->click();
            } else if (auto* report = qobject_cast<risk::TfrmStockPoolImpReport*>(box)) {
                report->btnOk->click();
            } else {
                // Only the import report is expected among the remaining boxes. Another one is
                // still answered, so the run can finish, but it marks the run as failed.
                if (box->objectName() != QLatin1String("frmImpReport"))
                    unexpected = true;
                // A question gets its yes button; a box without one is closed. The return after
                // the click matters, because the click may already have closed the box.
                for (QPushButton* b : box->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("是")) {
                        b->click();
                        return;
                    }
                box->close();
            }
        });
        // Must be started before the click: a modal box would hold up that call with nobody to
        // answer it.
        poll.start(2);
        window.KwBitBtn1->click();
        return !unexpected;
    }
    risk::TfrmDimDefine define;
};

// Times the whole import from opening the window to the last box. The workbook and the definition
// window are made once, outside the timed loop.
void Workbook20000IntoOneNode(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("证券导入.xlsx"));
    std::vector<QStringList> rows{
        {QStringLiteral("证券代码"), QStringLiteral("证券权重"), QStringLiteral("交易市场"), QStringLiteral("参考股本")}};
    for (int i = 0; i < kStocks; ++i)
        rows.push_back({QString::number(800000 + i), QStringLiteral("0.004"), QStringLiteral("1"), QStringLiteral("1000")});
    // One header row and 20,000 data rows, each naming a seeded security by its report code.
    WriteBook(file, {{QStringLiteral("Sheet1"), rows}});
    SetOperatorParam(QStringLiteral("Dim"), QStringLiteral("ImpMode"), QStringLiteral("0"));
    ImportDesk desk;
    int failures = 0, members = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Clears the last pass's members untimed, so every pass writes new rows instead of meeting
        // existing ones. The seeded codes all begin with 8, and other members of the node stay.
        Db().exec(QStringLiteral("delete from ttradestock where l_serial_id = %1 and vc_inter_code like '8%'").arg(kNode));
        state.ResumeTiming();
        if (!desk.Run(&risk::TfrmDimImpEmp::RBImpStock, file))
            ++failures;
        state.PauseTiming();
        members = Count(QStringLiteral("select count(*) from ttradestock where l_serial_id = %1 and vc_inter_code like '8%'")
                            .arg(kNode));
        // The database is counted as well as the boxes, so an import that ends quietly but writes
        // too little still fails. One pass can add two failures.
        if (members != kStocks)
            ++failures;
        state.ResumeTiming();
    }
    state.counters["members"] = members;
    // Rounded up to whole blocks: 20499 / 500 gives 40.
    state.counters["blocks"] = (kStocks + 499) / 500;
    state.counters["failures"] = failures;
}
BENCHMARK(Workbook20000IntoOneNode)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void ByDim20SheetsOf2000Lines(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("多维度导入.xlsx"));
    std::vector<std::pair<QString, std::vector<QStringList>>> sheets;
    for (int s = 0; s < kSheets; ++s) {
        std::vector<QStringList> rows{{QStringLiteral("证券代码"), QStringLiteral("证券名称"), QStringLiteral("市场代码"),
                                       QStringLiteral("市场名称"), QStringLiteral("证券权重")}};
        for (int i = 0; i < kSheetLines; ++i) {
            // Each sheet starts 1,000 securities after the one before, so neighbours overlap by
            // half and each security lands on two sheets. Sheet 19 starts at 19000 and wraps to 0
            // after 19999; no sheet repeats a security.
            const int n = (s * kSheetLines / 2 + i) % kStocks;
            rows.push_back({QString::number(800000 + n), QStringLiteral("维度证券%1").arg(n), QStringLiteral("1"),
                            QStringLiteral("上海"), QStringLiteral("0.0005")});
        }
        sheets.emplace_back(SheetNodeName(s), std::move(rows));
    }
    WriteBook(file, sheets);
    SetOperatorParam(QStringLiteral("Dim"), QStringLiteral("ImpModeByDim"), QStringLiteral("0"));
    // Covers nodes 1101 to 1120, both ends included; between takes its upper bound in, hence the -
    // 1.
    const QString members = QStringLiteral("select count(*) from ttradestock where l_serial_id between %1 and %2")
                                .arg(kFirstSheetNode)
                                .arg(kFirstSheetNode + kSheets - 1);
    ImportDesk desk;
    int failures = 0, written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Db().exec(QStringLiteral("delete from ttradestock where l_serial_id between %1 and %2")
                      .arg(kFirstSheetNode)
                      .arg(kFirstSheetNode + kSheets - 1));
        state.ResumeTiming();
        if (!desk.Run(&risk::TfrmDimImpEmp::rbImpByDim, file))
            ++failures;
        state.PauseTiming();
        written = Count(members);
        // A security counts once for each node it is in, so the target is all 40,000 lines, not
        // the 20,000 distinct securities.
        if (written != kSheets * kSheetLines)
            ++failures;
        state.ResumeTiming();
    }
    state.counters["members"] = written;
    state.counters["failures"] = failures;
}
BENCHMARK(ByDim20SheetsOf2000Lines)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The attribute page's way: six pairs a column, each field's title as its label.
void Arrange60Fields(benchmark::State& state)
{
    QStringList columns;
    // Builds one row of 60 constant columns, c0 to c59, so the layout is measured without reading
    // a real table.
    for (int i = 0; i < kFields; ++i)
        columns << QStringLiteral("'值%1' c%1").arg(i);
    TKWQuery query;
    query.SetSQLText(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from dual"));
    query.Open();
    // The model keeps working on the query, so the query is declared first and destroyed last.
    TKwDataSetModel model(&query);
    for (int i = 0; i < kFields; ++i)
        model.setHeaderData(i, Qt::Horizontal, QStringLiteral("字段标题%1").arg(i));
    int groups = 0;
    for (auto _ : state) {
        // A new host each pass, so controls from the last pass cannot pile up. It is declared
        // before the list and so outlives it.
        QWidget host;
        host.setObjectName(QStringLiteral("host"));
        host.resize(1200, 400);
        host.show();
        risk::TControlGroupList list;
        list.EditLeft = 60;
        list.ColumnBetween = 8;
        list.RowBetween = 8;
        list.RowCount = 6;
        list.EditWith = 105;
        list.BuildFromDataSource(&model, &host, 0, false);
        list.Arrange();
        // Handles the events the layout has posted, so their cost falls within the measured time.
        QApplication::processEvents();
        groups = int(list.Groups().size());
        state.PauseTiming();
        // Clearing the groups is kept out of the timing; they go while their host still exists.
        list.ClearGroups();
        state.ResumeTiming();
    }
    state.counters["fields"] = groups;
}
BENCHMARK(Arrange60Fields)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(20));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    // Lives until main returns, so g_bo stays valid through the benchmarks.
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsOperator(bo, 1))
        return 1;
    Seed();
    // Seeding wrote to the database only; tstockinfo and ttradetypes have to be reloaded here for
    // the windows to find the new securities and nodes.
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,tcombi,toperator,tcompanyinfo,tmarketinfo,tdictionary,"
                                   "topmenurights,tsysteminfo,tsysparameter,ttradetypes"));
    return bench_support::RunJoined(argc, argv);
}
