/*
 * Checks the footer macros and the page count of a printed grid. ExpandMacros gets the page and
 * the total from its caller and the time from the replaceable Now. Print puts the grid set in
 * DBGridEh on the printer and returns the number of pages, 0 when no grid is set.
 */
#include "framework/ui/forms/gridprint.h"

#include <QFile>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(GridPrint, FooterMacros)
{
    TGridPrinter printer;
    // A fixed clock makes the output comparable. The one-digit month and day show the padding:
    // LongDate gives 3月5日, Date gives 03-05.
    printer.Now = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 30, 5)); };
    const struct {
        const char* text;
        const char* out;
    } cases[] = {{"第&[Page]页/共&[Pages]页", "第2页/共7页"},
                 {"打印时间:&[LongDate] &[Time]", "打印时间:2026年3月5日 09:30:05"},
                 {"&[Date]", "2026-03-05"},
                 {"无宏", "无宏"}};
    for (const auto& c : cases)
        EXPECT_EQ(printer.ExpandMacros(QString::fromUtf8(c.text), 2, 7), QString::fromUtf8(c.out)) << c.text;
}

TEST(GridPrint, RowsRunOverPages)
{
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("数量")});
    QTableView grid;
    grid.setModel(&model);
    TGridPrinter printer;
    printer.DBGridEh = &grid;
    QTemporaryDir dir;
    // Sets the row count on the shared model and prints with a fresh printer over the same file.
    const auto print = [&](int rows) {
        model.setRowCount(rows);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.filePath(QStringLiteral("grid.pdf")));
        return printer.Print(&pdf);
    };
    EXPECT_EQ(print(0), 1) << "an empty grid still prints its titles";
    EXPECT_EQ(print(5), 1);
    const int many = print(200);
    EXPECT_GT(many, 5);
    EXPECT_GT(QFile(dir.filePath(QStringLiteral("grid.pdf"))).size(), 1000);
    // print holds printer by reference, so the next call sees the cleared grid.
    printer.DBGridEh = nullptr;
    EXPECT_EQ(print(5), 0);
}

}  // namespace
