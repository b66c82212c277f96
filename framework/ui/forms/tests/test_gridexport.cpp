/*
 * Exports small grids to CSV, text, HTML, workbook and dBase files in a temporary folder and reads
 * the results back. The export follows what the user sees: screen order and hidden columns count,
 * and the shown text beside the kept number decides how a cell is written. The fixture serves the
 * plain cases, while TFormattedModel and kFormattedRows feed those about formatted figures. The
 * latter are read back by Python libraries through OutsideReader, and a test skips at that point
 * when the library is missing.
 */
#include "framework/ui/forms/gridexport.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/memdbf/kwdbf.h"
#include "framework/ui/forms/tests/zipreader.h"

#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two rows under four titles, with one column hidden and one moved, so that an export in screen
// order differs from a plain dump of the model. A view does not own its model; model is declared
// before grid and so is destroyed after it.
class GridExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.setHorizontalHeaderLabels(
            {QStringLiteral("证券代码"), QStringLiteral("证券名称"), QStringLiteral("内部"), QStringLiteral("成交金额")});
        const struct {
            const char* code;
            const char* name;
            double amount;
        } rows[] = {{"600000", "浦发银行", 10500.5}, {"000001", "平安,银行 \"A\"", 2.25}};
        for (const auto& r : rows) {
            auto* amount = new QStandardItem;
            // The amount is kept as a double and the code as a string, which is why the workbook
            // holds 10500.5 as a number but 600000 among its texts.
            amount->setData(r.amount, Qt::EditRole);
            model.appendRow({new QStandardItem(QString::fromUtf8(r.code)), new QStandardItem(QString::fromUtf8(r.name)),
                             new QStandardItem(QStringLiteral("x")), amount});
        }
        grid.setModel(&model);
        grid.setColumnHidden(2, true);
        // Logical column 3 goes to screen position 1, which gives the order 0, 3, 1 with 2 hidden.
        // The workbook test relies on this when it looks for the amount in column B.
        grid.horizontalHeader()->moveSection(3, 1);  // amount shown second
    }
    QString File(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QStandardItemModel model;
    QTableView grid;
    QTemporaryDir dir;
};

TEST_F(GridExportTest, CsvKeepsScreenOrderSkipsHiddenColumnsAndQuotes)
{
    ExportGridToFile(&grid, File("a.csv"), TGridExportKind::Csv);
    QFile f(File("a.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "spreadsheet programs need the mark to read UTF-8";
    // mid(3) drops the three-byte mark checked above. The last name holds a comma and quotes, so
    // its field is wrapped in quotes and the inner quotes are doubled; the plain fields stay bare.
    // Lines end in CR LF, the last one too.
    EXPECT_EQ(
        QString::fromUtf8(bytes.mid(3)),
        QStringLiteral("证券代码,成交金额,证券名称\r\n600000,10500.5,浦发银行\r\n000001,2.25,\"平安,银行 \"\"A\"\"\"\r\n"));
}

TEST_F(GridExportTest, TextAndHtml)
{
    ExportGridToFile(&grid, File("a.txt"), TGridExportKind::Text);
    QFile t(File("a.txt"));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    // With tabs between the fields a comma or a quote needs no escaping, so the name stands as it
    // is.
    EXPECT_TRUE(QString::fromUtf8(t.readAll()).contains(QStringLiteral("000001\t2.25\t平安,银行 \"A\"\r\n")));
    ExportGridToFile(&grid, File("a.htm"), TGridExportKind::Html);
    QFile h(File("a.htm"));
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(h.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<td>平安,银行 &quot;A&quot;</td>")));
    // The title is in the model's header, but its column is hidden and must leave no trace.
    EXPECT_FALSE(html.contains(QStringLiteral("<th>内部</th>")));
}

TEST_F(GridExportTest, XlsxIsAWorkbookWithTextAndNumbers)
{
    ExportGridToFile(&grid, File("a.xlsx"), TGridExportKind::Xlsx);
    const auto members = ReadZip(File("a.xlsx"));
    for (const char* part : {"[Content_Types].xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"})
        EXPECT_TRUE(members.count(QString::fromLatin1(part))) << part;
    const QString strings = QString::fromUtf8(members.at(QStringLiteral("xl/sharedStrings.xml")));
    for (const QString& s : {QStringLiteral("证券代码"), QStringLiteral("浦发银行"), QStringLiteral("600000")})
        EXPECT_TRUE(strings.contains(s)) << s.toStdString();
    EXPECT_FALSE(strings.contains(QStringLiteral("内部")));
    const QString sheet = QString::fromUtf8(members.at(QStringLiteral("xl/worksheets/sheet1.xml")));
    // Titles take row 1, so the first amount is in B2. The s attribute is optional in the pattern
    // because the value matters here and not the number of the cell's style.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"B2\"( s=\"\\d+\")?><v>10500.5</v></c>"))))
        << sheet.toStdString();
}

// A cell that keeps a number but shows a name or a coded text goes into the workbook as shown;
// a figure shown with its format stays a number.
TEST(GridExportShown, AnIdShownAsItsNameIsWrittenAsTheName)
{
    // Keeps numbers under EditRole but answers DisplayRole with a fixed text per column, as a grid
    // does that looks up a name for an id.
    class TShownModel : public QStandardItemModel {
    public:
        using QStandardItemModel::QStandardItemModel;
        QVariant data(const QModelIndex& index, int role) const override
        {
            static const char* const shown[] = {"成长先锋-融资四号", "4-绝对值控制", "1,000,000.00", "28.14%"};
            if (role == Qt::DisplayRole)
                return QString::fromUtf8(shown[index.column()]);
            return QStandardItemModel::data(index, role);
        }
    };
    TShownModel model(1, 4);
    // 704 shows as a name and 4 as a coded text; neither text is just the number in some format,
    // so both are expected as text. 1000000 shown as 1,000,000.00 and 0.2814 shown as 28.14% are
    // the same figures formatted, so they stay numbers.
    for (int c = 0; c < 4; ++c)
        model.setData(model.index(0, c), QList<double>{704, 4, 1000000, 0.2814}.at(c), Qt::EditRole);
    QTableView grid;
    grid.setModel(&model);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.xlsx"));
    ExportGridToFile(&grid, file, TGridExportKind::Xlsx);
    const auto members = ReadZip(file);
    const QString strings = QString::fromUtf8(members.at(QStringLiteral("xl/sharedStrings.xml")));
    const QString sheet = QString::fromUtf8(members.at(QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(strings.contains(QStringLiteral("成长先锋-融资四号")));
    EXPECT_TRUE(strings.contains(QStringLiteral("4-绝对值控制")));
    // Finding the name among the texts is not enough: the id must not be written as a cell value
    // either.
    EXPECT_FALSE(sheet.contains(QStringLiteral("<v>704</v>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C2\"( s=\"\\d+\")?><v>1000000</v></c>"))))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"D2\"( s=\"\\d+\")?><v>0.2814</v></c>"))))
        << sheet.toStdString();
}

// A grid whose cells show their numbers formatted: the figures, percents, codes and days the
// user saw, each over the number it keeps.
class TFormattedModel : public QStandardItemModel {
public:
    // value is what the cell keeps and shown what the user reads; a null value with an empty text
    // makes an empty cell.
    struct Column {
        const char* title;
        QVariant value;
        const char* shown;
    };
    // Titles come from the first row alone, so Rows must hold at least one row, and later rows
    // must list their columns in the same order. appendRow hands the new items over to the model,
    // which deletes them.
    explicit TFormattedModel(const std::vector<std::vector<Column>>& Rows)
    {
        for (const Column& c : Rows.front())
            titles_ << QString::fromUtf8(c.title);
        setHorizontalHeaderLabels(titles_);
        for (const auto& row : Rows) {
            QList<QStandardItem*> items;
            for (const Column& c : row) {
                auto* item = new QStandardItem;
                item->setData(c.value, Qt::EditRole);
                // QStandardItem keeps EditRole and DisplayRole in one slot, so a text set under
                // DisplayRole would overwrite the number. It gets a role of its own, which data()
                // reads when asked for DisplayRole.
                item->setData(QString::fromUtf8(c.shown), kShown);
                items << item;
            }
            appendRow(items);
        }
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return QStandardItemModel::data(index, role == Qt::DisplayRole && index.isValid() ? kShown : role);
    }

private:
    static constexpr int kShown = Qt::UserRole + 1;
    QStringList titles_;
};

// Runs a reader of another program on file; false (the test skips) when the machine lacks it.
bool OutsideReader(const char* Module, const QString& Script, const QString& File, QByteArray& Out)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess probe;
    // Importing the module first tells a machine without it from a reader that fails on the file.
    // No interpreter, a timeout, a crash or a non-zero exit lead to false here.
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import ") + QString::fromLatin1(Module)});
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return false;
    QProcess run;
    // With -c the script finds File in sys.argv[1].
    run.start(python, {QStringLiteral("-c"), Script, File});
    // From here on trouble is a failed test and no longer a reason to skip: the result is true
    // even if the script ended badly, and the caller then compares whatever was printed.
    EXPECT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().constData();
    Out = run.readAllStandardOutput();
    return true;
}

// The first row has grouped figures, a percent and a day kept as the number 20270104. The second
// brings a negative figure without grouping, an empty cell and a whole 100.00%.
const std::vector<std::vector<TFormattedModel::Column>> kFormattedRows = {
    {{"证券代码", QStringLiteral("000001"), "000001"},
     {"成交金额", 10500.5, "10,500.50"},
     {"市值", 1234567.89, "1,234,567.89"},
     {"比例", 0.2814, "28.14%"},
     {"日期", 20270104, "2027-01-04"}},
    {{"证券代码", QStringLiteral("600000"), "600000"},
     {"成交金额", -2.5, "-2.50"},
     {"市值", QVariant(), ""},
     {"比例", 1.0, "100.00%"},
     {"日期", 20261231, "2026-12-31"}},
};

// The table holds numbers a dBase reader reads as the user saw them, days as dates, and names
// and texts in GBK as its language byte says.
TEST(GridExportFormatted, DbfHoldsTheFiguresAsShown)
{
    TFormattedModel model(kFormattedRows);
    QTableView grid;
    grid.setModel(&model);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.dbf"));
    ExportGridToFile(&grid, file, TGridExportKind::Dbf);

    TKwDBF table;
    table.SetFileName(file);
    table.Open();
    QStringList fields, first;
    for (int f = 0; f < table.FieldCount(); ++f) {
        // Name and type letter are joined so that one comparison covers both: C for characters, N
        // for numbers, D for dates.
        fields << table.GetField(f)->FieldName() + QLatin1Char(table.GetField(f)->FieldType());
        first << table.GetField(f)->GetAsString().trimmed();
    }
    EXPECT_EQ(fields, (QStringList{QStringLiteral("证券代码C"), QStringLiteral("成交金额N"), QStringLiteral("市值N"),
                                   QStringLiteral("比例N"), QStringLiteral("日期D")}));
    // These are the values of the first record, where the table stands after Open. The percent
    // column takes the figure the user saw, 0.2814 becoming 28.14, and the day becomes a date
    // field's eight digits.
    EXPECT_EQ(first, (QStringList{QStringLiteral("000001"), QStringLiteral("10500.50"), QStringLiteral("1234567.89"),
                                  QStringLiteral("28.14"), QStringLiteral("20270104")}));
    table.Close();

    QByteArray read;
    // The checks made so far still count when the test skips here.
    if (!OutsideReader("dbfread",
                       QStringLiteral("import sys, dbfread\n"
                                      "for r in dbfread.DBF(sys.argv[1]):\n"
                                      "    print('|'.join(f'{k}={v!r}' for k, v in r.items()))\n"),
                       file, read))
        GTEST_SKIP() << "python3-dbfread is not installed";
    // The empty figure must come back as None and not as 0, and 1.0 shown as 100.00% as 100.0.
    EXPECT_EQ(QString::fromUtf8(read),
              QStringLiteral("证券代码='000001'|成交金额=10500.5|市值=1234567.89|比例=28.14|日期=datetime.date(2027, 1, 4)\n"
                             "证券代码='600000'|成交金额=-2.5|市值=None|比例=100.0|日期=datetime.date(2026, 12, 31)\n"));
}

// The workbook's cells keep their numbers in the look the grid gave them: grouping, decimals,
// a fraction as percent, a figure already in percent, a code's leading zeros.
TEST(GridExportFormatted, XlsxCellsKeepTheLookTheUserSaw)
{
    std::vector<std::vector<TFormattedModel::Column>> rows = kFormattedRows;
    // rows is a copy, so the shared table stays as it is for the dBase test. 3.5 shown as 3.50% is
    // already in percent, so its format carries a quoted percent sign; 0.2814 shown as 28.14%
    // takes the real percent format, which multiplies by 100. 123 shown as 000123 gets six zeros
    // as its format.
    rows[0].push_back({"涨幅", 3.5, "3.50%"});
    rows[0].push_back({"编号", 123, "000123"});
    rows[1].push_back({"涨幅", -1.25, "-1.25%"});
    rows[1].push_back({"编号", 7, "000007"});
    TFormattedModel model(rows);
    QTableView grid;
    grid.setModel(&model);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.xlsx"));
    ExportGridToFile(&grid, file, TGridExportKind::Xlsx);
    QByteArray read;
    if (!OutsideReader("openpyxl",
                       QStringLiteral("import sys, openpyxl\n"
                                      "for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(min_row=2):\n"
                                      "    print('|'.join(f'{c.value!r} {c.number_format}' for c in row))\n"),
                       file, read))
        GTEST_SKIP() << "python3-openpyxl is not installed";
    // The format follows the cell and not the column: 10,500.50 gives #,##0.00, while -2.50 below
    // it shows no grouping and gives 0.00. Days go out as the text shown, unlike in the dBase
    // file, where they are dates. The script starts at row 2, past the titles.
    EXPECT_EQ(QString::fromUtf8(read),
              QStringLiteral("'000001' General|10500.5 #,##0.00|1234567.89 #,##0.00|0.2814 0.00%|'2027-01-04' General|"
                             "3.5 0.00\"%\"|123 000000\n"
                             "'600000' General|-2.5 0.00|None General|1 0.00%|'2026-12-31' General|-1.25 0.00\"%\"|"
                             "7 000000\n"));
}

TEST_F(GridExportTest, UnwritableFileRaises)
{
    // The folder does not exist, so the file cannot be created. The workbook and the plain text
    // format are both tried, since either has to report the failure as a KwError.
    for (auto kind : {TGridExportKind::Xlsx, TGridExportKind::Csv})
        EXPECT_THROW(ExportGridToFile(&grid, File("no/such/folder/a") + GridExportExtension(kind), kind), KwError);
}

}  // namespace
