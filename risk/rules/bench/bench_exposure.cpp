// The exposure import at scale, against an in-process back office as the risk officer: 10,000
// file lines matched with the amounts of 500 sets × 50 accounts and written in one block; the
// workbook layer reading a 100,000 × 5 sheet beside unzipping and parsing the same sheet XML
// bare (read_to_bare).
//   ./bench_exposure --benchmark_filter=Read
#include "testing/bench/benchsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/forms/workbook.h"
#include "risk/rules/frmriskopensetimp.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <minizip/unzip.h>
#include <xlsxwriter.h>

namespace {

// Seeding, import lines and the test sheet all take their sizes from here. kLines must stay within
// kSets * kAccounts = 25,000 for each line to hit its own set and account pair.
constexpr int kSets = 500, kAccounts = 50, kLines = 10000, kSheetRows = 100000, kSheetColumns = 5;

// The benchmark functions receive nothing but the state, so main hands them its stack objects
// through these two pointers. They own nothing and stay null until main sets them.
testing_support::BackOfficeFixture* g_bo = nullptr;
QTemporaryDir* g_dir = nullptr;

void Db(const QString& sql)
{
    g_bo->office().database().exec(sql);
}

void Import10000LinesIntoOneBlock(benchmark::State& state)
{
    std::vector<QStringList> rows{
        {QStringLiteral("敞口名称"), QStringLiteral("基金代码"), QStringLiteral("敞口值"), QStringLiteral("业务数据日期")}};
    // The set changes fastest, the account every 500 lines: i = 1234 gives set 234, account 1 +
    // 1234 / 500 % 50 = 3 and amount 2234. The 10,000 lines thus reach accounts 1 to 20, no pair
    // twice, and no amount equals the seeded 1.
    for (int i = 0; i < kLines; ++i)
        rows.push_back({QStringLiteral("压测敞口%1").arg(i % kSets), QString::number(1 + i / kSets % kAccounts),
                        QString::number(1000 + i), QStringLiteral("20260701")});
    int updates = 0;
    for (auto _ : state) {
        // Declared inside the loop so that no pass inherits the lines or messages of the one
        // before.
        std::vector<risk::TExposureImportLine> kept;
        QStringList report;
        risk::ReadExposureRows(rows, true, true, kept, report);
        // Read anew in each pass, so loading the stored amounts is part of the measured time.
        const risk::TExposureAmounts current = risk::ReadExposureAmounts();
        const risk::TExposureImportPlan plan = risk::MatchExposureLines(
            kept, current, QStringLiteral("4"), QStringLiteral("20260701"), QStringLiteral("100000"), report);
        risk::WriteExposurePlan(plan);
        updates = int(plan.Statements.size());
    }
    state.counters["updates"] = updates;
}
BENCHMARK(Import10000LinesIntoOneBlock)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void WriteSheet(const QString& file)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "敞口");
    for (int r = 0; r < kSheetRows; ++r) {
        // The temporary from toUtf8() lives until the call returns, which is long enough because
        // the library copies the text.
        worksheet_write_string(sheet, lxw_row_t(r), 0, QStringLiteral("压测敞口%1").arg(r % kSets).toUtf8().constData(),
                               nullptr);
        for (int c = 1; c < kSheetColumns; ++c)
            worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), r * 10 + c, nullptr);
    }
    // Closing is what writes the file to disk; it also frees the book and its sheet.
    workbook_close(book);
}

// Gives the unzipped bytes of one entry, or an empty array when it cannot be found or opened. The
// name is matched case-sensitively.
QByteArray Entry(unzFile zip, const char* name)
{
    QByteArray data;
    if (unzLocateFile(zip, name, 1) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
        return data;
    char buffer[1 << 16];
    int n = 0;
    // 0 marks the end of the entry and a negative value an error; both end the loop with the bytes
    // gathered so far.
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
        data.append(buffer, n);
    unzCloseCurrentFile(zip);
    return data;
}

// Unzipped and parsed, nothing kept: the floor any reader of the sheet stands on.
int ReadBare(const QString& file)
{
    unzFile zip = unzOpen64(QFile::encodeName(file).constData());
    int cells = 0;
    // Text cells hold indexes into the shared strings, so a reader needs both parts. The count
    // comes from the sheet alone, whose "c" elements are cells: 100,000 × 5 = 500,000.
    for (const char* name : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
        QXmlStreamReader xml(Entry(zip, name));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("c"))
                ++cells;
    }
    unzClose(zip);
    return cells;
}

void Read100000RowsOf5Columns(benchmark::State& state)
{
    const QString file = g_dir->filePath(QStringLiteral("exposure.xlsx"));
    WriteSheet(file);
    double bareMs = 0, readMs = 0;
    int rows = 0;
    for (auto _ : state) {
        // The bare read runs in the same pass but off the benchmark's clock, so both readings see
        // the same file under like conditions.
        state.PauseTiming();
        QElapsedTimer bare;
        bare.start();
        benchmark::DoNotOptimize(ReadBare(file));
        bareMs = double(bare.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        // The sheets are freed at the end of the pass, which the benchmark's own time includes and
        // read_ms does not.
        const std::vector<TWorkbookSheet> sheets = ReadWorkbook(file);
        readMs = double(t.nsecsElapsed()) / 1e6;
        rows = sheets.empty() ? 0 : int(sheets.front().Rows.size());
    }
    // These figures come from the last pass, not from an average.
    state.counters["rows"] = rows;
    state.counters["bare_ms"] = bareMs;
    state.counters["read_ms"] = readMs;
    state.counters["read_to_bare"] = bareMs > 0 ? readMs / bareMs : 0;
}
BENCHMARK(Read100000RowsOf5Columns)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    if (!bench_support::LogInAsBoundOperator(bo, 4))
        return 1;
    // The limit is inclusive: i runs from 0 to %1, hence the "- 1" in both callers. It is filled
    // in before the insert text is appended, so the %1 of that text is left alone.
    const QString series = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ");
    Db(series.arg(kSets - 1) + QStringLiteral("insert into triskopenset (l_serial_no, vc_name, c_layer) select 1000 + i, "
                                              "'压测敞口' || i, '1' from n"));
    // One number is split into set and account: i = 12345 gives serial number 1000 + 12345 / 50 =
    // 1246 and layer 1 + 12345 % 50 = 46.
    Db(series.arg(kSets * kAccounts - 1) +
       QStringLiteral("insert into triskopensetvalue (l_serial_no, l_layer_id, en_asset_value) select 1000 + i / %1, "
                      "1 + i % %1, 1 from n")
           .arg(kAccounts));
    // The live import: under review the lines would file requests, which is not what is timed.
    Db(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60068"));
    // Has to follow the update above, as tsysparameter is among the tables refreshed.
    RefreshMemStore(QStringLiteral("tfundinfo,toperator,tcompanyinfo,topmenurights,tsysteminfo,tsysparameter"));
    return bench_support::RunJoined(argc, argv);
}
