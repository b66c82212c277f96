/*
 * Writes workbooks with TWorkbookWriter, reads them back with ReadWorkbook and compares whole rows
 * of strings, so that a cell's place, the gaps beside it and the text of a number are checked
 * together. The fixture gives a test a temporary directory of its own, where it writes a book or
 * copies one out of the Qt resources before reading it. The parameterised suites derive from that
 * fixture and add a table of cases. Refusals are checked as well: bad sheet names, an uncalculated
 * formula and files that are no workbook. WorkbookDay is tested on plain strings, without files.
 */
#include "framework/ui/forms/workbook.h"

#include "framework/data/common/kwerror.h"
#include "testing/testing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class WorkbookTest : public ::testing::Test {
protected:
    // The name is taken as UTF-8 and joined to the temporary directory, so a bare file name stays
    // inside it.
    QString File(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Hidden files are listed too, so a temporary file left under a dot name would show up in the
    // comparisons.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // gtest builds a new fixture object for each test, so the directory starts out empty, and it
    // is deleted with its contents when that object goes.
    QTemporaryDir dir;
};

// What the writer puts in cells comes back from the reader cell by cell: texts in the cell
// style the pools use, numbers, empty cells inside a row, a sheet of its own name.
TEST_F(WorkbookTest, WrittenCellsReadBackSheetBySheet)
{
    {
        // The inner block ends the writer's life before the file is read and the directory listed,
        // so whatever its destructor does is done by then.
        TWorkbookWriter book(File("a.xlsx"));
        const int pool = book.AddSheet(QStringLiteral("公司股票池"));
        // The empty third title stands between filled ones: the reader must hand back an empty
        // string there, not close the gap.
        const QStringList titles{QStringLiteral("证券名称"), QStringLiteral("证券代码"), QString(),
                                 QStringLiteral("市场名称"), QStringLiteral("备注")};
        for (int c = 0; c < titles.size(); ++c)
            book.WriteText(pool, 0, c, titles[c], TWorkbookWriter::Title);
        book.WriteText(pool, 1, 0, QStringLiteral("浦发银行"), TWorkbookWriter::Text);
        book.WriteText(pool, 1, 1, QStringLiteral("600000"), TWorkbookWriter::Text);
        book.WriteText(pool, 1, 2, QString(), TWorkbookWriter::Text);
        book.WriteText(pool, 1, 3, QStringLiteral("1"), TWorkbookWriter::Text);
        // Angle brackets, the ampersand and quotes have a meaning in the XML of a sheet and must
        // come back as plain text.
        book.WriteText(pool, 1, 4, QStringLiteral("<长期> & \"持有\""), TWorkbookWriter::Text);
        // Row 2 is skipped, and so is column 0 of row 3. The first must read back as an empty row,
        // the second as an empty leading cell, and the code must keep its leading zeros.
        book.WriteText(pool, 3, 1, QStringLiteral("000001"));
        // Added without a name; it is expected back as Sheet2.
        const int other = book.AddSheet();
        book.WriteNumber(other, 0, 0, 10500.5);
        // Column 1 of this row is never written, so the row must read back as three cells with an
        // empty one in the middle.
        book.WriteText(other, 0, 2, QStringLiteral("Z"));
        book.Save();
    }
    const std::vector<TWorkbookSheet> sheets = ReadWorkbook(File("a.xlsx"));
    // ASSERT ends the test on a wrong count, since the lines after it index into the vector.
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].Name, QStringLiteral("公司股票池"));
    ASSERT_EQ(sheets[0].Rows.size(), 4u);
    EXPECT_EQ(sheets[0].Rows[0], (QStringList{QStringLiteral("证券名称"), QStringLiteral("证券代码"), QString(),
                                              QStringLiteral("市场名称"), QStringLiteral("备注")}));
    EXPECT_EQ(sheets[0].Rows[1], (QStringList{QStringLiteral("浦发银行"), QStringLiteral("600000"), QString(),
                                              QStringLiteral("1"), QStringLiteral("<长期> & \"持有\"")}));
    EXPECT_TRUE(sheets[0].Rows[2].isEmpty());
    // Two cells, not five: this row ends at its last written cell and is not padded to the width
    // of the title row.
    EXPECT_EQ(sheets[0].Rows[3], (QStringList{QString(), QStringLiteral("000001")}));
    EXPECT_EQ(sheets[1].Name, QStringLiteral("Sheet2"));
    ASSERT_EQ(sheets[1].Rows.size(), 1u);
    EXPECT_EQ(sheets[1].Rows[0], (QStringList{QStringLiteral("10500.5"), QString(), QStringLiteral("Z")}));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("a.xlsx")}) << "nothing left beside it";
}

// A workbook given up before it is saved leaves the file that was there as it was.
TEST_F(WorkbookTest, AnUnsavedWorkbookLeavesTheOldFile)
{
    {
        TWorkbookWriter book(File("a.xlsx"));
        book.WriteText(book.AddSheet(QStringLiteral("旧")), 0, 0, QStringLiteral("old"));
        book.Save();
    }
    {
        // Goes out of scope without Save. The sheet name read afterwards shows which book is in
        // the file, and the listing shows whether anything was left beside it.
        TWorkbookWriter book(File("a.xlsx"));
        book.WriteText(book.AddSheet(QStringLiteral("新")), 0, 0, QStringLiteral("new"));
    }
    const std::vector<TWorkbookSheet> sheets = ReadWorkbook(File("a.xlsx"));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Name, QStringLiteral("旧"));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("a.xlsx")});
}

struct RefusedName {
    const char* name;
    QString sheet;
};

// WorkbookTest already derives from testing::Test, so only the parameter interface is added to it.
class RefusedSheetName : public WorkbookTest, public ::testing::WithParamInterface<RefusedName> { };

TEST_P(RefusedSheetName, Raises)
{
    TWorkbookWriter book(File("a.xlsx"));
    // Gives the "taken" case a sheet to collide with.
    book.AddSheet(QStringLiteral("已有"));
    EXPECT_THROW(book.AddSheet(GetParam().sheet), KwError);
}

// Excel allows 31 characters in a sheet name, so 32 is the shortest name that is too long; slashes
// and square brackets are among the characters it forbids.
INSTANTIATE_TEST_SUITE_P(Workbook, RefusedSheetName,
                         ::testing::Values(RefusedName{"slash", QStringLiteral("a/b")},
                                           RefusedName{"bracket", QStringLiteral("池[1]")},
                                           RefusedName{"long", QString(32, QLatin1Char('x'))},
                                           RefusedName{"taken", QStringLiteral("已有")}),
                         testing_support::ByName{});

// The older format read through its own library: texts, whole and fractional numbers, an
// empty sheet.
TEST_F(WorkbookTest, OlderFormatReadsItsSheets)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/workbook/members.xls"), File("members.xls")));
    const std::vector<TWorkbookSheet> sheets = ReadWorkbook(File("members.xls"));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].Name, QStringLiteral("公司股票池"));
    ASSERT_EQ(sheets[0].Rows.size(), 4u);
    EXPECT_EQ(sheets[0].Rows[1], (QStringList{QStringLiteral("浦发银行"), QStringLiteral("600000"), QString(),
                                              QStringLiteral("1"), QStringLiteral("长期持有")}));
    EXPECT_EQ(sheets[0].Rows[2],
              (QStringList{QStringLiteral("平安银行"), QStringLiteral("000001"), QString(), QStringLiteral("2")}));
    // The two empty cells before the fraction keep their places, and 2.5 comes back without
    // padding zeros.
    EXPECT_EQ(sheets[0].Rows[3], (QStringList{QString(), QString(), QStringLiteral("2.5")}));
    EXPECT_EQ(sheets[1].Name, QStringLiteral("空表"));
    // A sheet without cells is still listed by its name, with no rows.
    EXPECT_TRUE(sheets[1].Rows.empty());
}

// Workbooks other programs write read to the cells their users see, one text for a date in
// both formats: texts inline in the cells, a book of numbers only (no shared strings), dates
// and times by their cells' formats, formulas by their last results, booleans.
struct OutsideBook {
    // The file's name under the workbook resources, and with its dot replaced also the suffix of
    // the test.
    const char* name;
    std::vector<TWorkbookSheet> sheets;
};

class OutsideBooks : public WorkbookTest, public ::testing::WithParamInterface<OutsideBook> { };

TEST_P(OutsideBooks, ReadToTheirCells)
{
    const QString name = QString::fromUtf8(GetParam().name);
    // The copy is called "book", without an extension, so the reader cannot tell the format by the
    // name and has to find it in the content.
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/workbook/") + name, File("book")));
    const std::vector<TWorkbookSheet> sheets = ReadWorkbook(File("book"));
    ASSERT_EQ(sheets.size(), GetParam().sheets.size());
    for (size_t s = 0; s < sheets.size(); ++s) {
        EXPECT_EQ(sheets[s].Name, GetParam().sheets[s].Name);
        EXPECT_EQ(sheets[s].Rows, GetParam().sheets[s].Rows) << sheets[s].Name.toStdString();
    }
}

// One constant serves the three books that hold this sheet, so both formats must give the same
// texts. A date without a time reads as the day alone, one with a time as day and time to the
// second.
const TWorkbookSheet kTexts{QStringLiteral("文字"),
                            {{QStringLiteral("证券代码"), QStringLiteral("数量"), QStringLiteral("日期")},
                             {QStringLiteral("000001"), QStringLiteral("1500"), QStringLiteral("2027-01-04")},
                             {QStringLiteral("浦发银行"), QStringLiteral("2.5"), QStringLiteral("2027-01-04 09:30:00")}}};
const TWorkbookSheet kCodes{QStringLiteral("代码"),
                            {{QStringLiteral("1")}, {QStringLiteral("600000"), QStringLiteral("0.25")}}};
// An error result comes back as the text its cell shows, #DIV/0!, and does not fail the whole
// read.
const TWorkbookSheet kFormulas{QStringLiteral("公式"),
                               {{QStringLiteral("10000"), QStringLiteral("500"), QStringLiteral("10500"),
                                 QStringLiteral("TRUE"), QStringLiteral("FALSE"), QStringLiteral("TRUE"),
                                 QStringLiteral("合计10000"), QStringLiteral("2027-01-04"), QStringLiteral("#DIV/0!")}}};

INSTANTIATE_TEST_SUITE_P(
    Workbook, OutsideBooks,
    ::testing::Values(OutsideBook{"openpyxl.xlsx", {kTexts, kCodes}},
                      OutsideBook{"libreoffice.xlsx", {kTexts, kCodes, kFormulas}},
                      OutsideBook{"libreoffice.xls", {kTexts, kCodes, kFormulas}},
                      OutsideBook{"numbers.xlsx",
                                  {{QStringLiteral("Sheet"),
                                    {{QStringLiteral("1")},
                                     {QStringLiteral("600000"), QStringLiteral("0.25")},
                                     {QStringLiteral("2"), QStringLiteral("1234567.89")}}}}}),
    [](const ::testing::TestParamInfo<OutsideBook>& info) {
        // gtest takes only letters, digits and underscores in a test's name: openpyxl.xlsx becomes
        // openpyxl_xlsx, and the two libreoffice books stay apart by their extensions.
        return QString::fromUtf8(info.param.name).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
    });

// A formula its writer never calculated is refused with the cell, never read as an empty cell.
TEST_F(WorkbookTest, AnUncalculatedFormulaIsRefusedByItsCell)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/workbook/uncalculated.xlsx"), File("book.xlsx")));
    const QString error = testing_support::ErrorOf([&] { ReadWorkbook(File("book.xlsx")); });
    // Only the part of the message that names the cell is compared, so the words around it may
    // change.
    EXPECT_TRUE(error.contains(QStringLiteral("单元格C1的公式没有计算结果"))) << error.toStdString();
}

// A day is a date cell's text or eight digits of a real day; a serial, a month 13 and a text
// are none.
TEST(WorkbookDay, TakesRealDaysOnly)
{
    // A day is the number year * 10000 + month * 100 + day, so 2027-01-04 gives 20270104, and 0
    // means no day. Blanks around the digits are accepted. "-2027010" has eight characters but
    // only seven digits, so the length alone does not decide.
    const std::pair<const char*, int> cases[] = {
        {"2027-01-04", 20270104}, {"20270104", 20270104},     {" 20260630 ", 20260630}, {"46391", 0}, {"20261301", 0},
        {"2027-02-30", 0},        {"2027-01-04 09:30:00", 0}, {"-2027010", 0},          {"", 0},      {"明天", 0},
    };
    for (const auto& [text, day] : cases)
        EXPECT_EQ(WorkbookDay(QString::fromUtf8(text)), day) << text;
}

// Files that are no workbook are reported, never read as empty ones.
TEST_F(WorkbookTest, WhatIsNoWorkbookRaises)
{
    QFile text(File("a.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("证券代码,市场\n600000,1\n");
    text.close();
    QFile zip(File("b.xlsx"));
    ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
    // Begins with a zip's signature and then breaks off, so a look at the first bytes would not be
    // enough to refuse it. The blank after \x04 ends the hex escape, which would otherwise take in
    // the letter b.
    zip.write("PK\x03\x04 broken");
    zip.close();
    for (const char* name : {"a.xlsx", "b.xlsx", "missing.xlsx"})
        EXPECT_THROW(ReadWorkbook(File(name)), KwError) << name;
}

}  // namespace
