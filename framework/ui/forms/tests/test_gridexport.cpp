#include "framework/ui/forms/gridexport.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/tests/zipreader.h"

#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
            amount->setData(r.amount, Qt::EditRole);
            model.appendRow({new QStandardItem(QString::fromUtf8(r.code)), new QStandardItem(QString::fromUtf8(r.name)),
                             new QStandardItem(QStringLiteral("x")), amount});
        }
        grid.setModel(&model);
        grid.setColumnHidden(2, true);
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
    EXPECT_EQ(
        QString::fromUtf8(bytes.mid(3)),
        QStringLiteral("证券代码,成交金额,证券名称\r\n600000,10500.5,浦发银行\r\n000001,2.25,\"平安,银行 \"\"A\"\"\"\r\n"));
}

TEST_F(GridExportTest, TextAndHtml)
{
    ExportGridToFile(&grid, File("a.txt"), TGridExportKind::Text);
    QFile t(File("a.txt"));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(t.readAll()).contains(QStringLiteral("000001\t2.25\t平安,银行 \"A\"\r\n")));
    ExportGridToFile(&grid, File("a.htm"), TGridExportKind::Html);
    QFile h(File("a.htm"));
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(h.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<td>平安,银行 &quot;A&quot;</td>")));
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
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"B2\"><v>10500.5</v></c>"))) << sheet.toStdString();
}

// A cell that keeps a number but shows a name or a coded text goes into the workbook as shown;
// a figure shown with its format stays a number.
TEST(GridExportShown, AnIdShownAsItsNameIsWrittenAsTheName)
{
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
    EXPECT_FALSE(sheet.contains(QStringLiteral("<v>704</v>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\"><v>1000000</v></c>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"D2\"><v>0.2814</v></c>"))) << sheet.toStdString();
}

TEST_F(GridExportTest, UnwritableFileRaises)
{
    for (auto kind : {TGridExportKind::Xlsx, TGridExportKind::Csv})
        EXPECT_THROW(ExportGridToFile(&grid, File("no/such/folder/a") + GridExportExtension(kind), kind), KwError);
}

}  // namespace
