// The workstation's template window as zhangwei works it over the demo cache: the import's
// row limit, what it counts as failed, and the template key after a sorted grid.

#include "orders/combi/frmdimnewmodel.h"
#include "orders/multiaccount/frmdimnewlocal.h"

#include "framework/ui/forms/workbook.h"
#include "orders/services/entrust/tests/orderdesk.h"
#include "framework/ui/forms/frmwaittipbox.h"
#include "testing/modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace orders;

// Fixture for the template window and its import dialog. The temporary directory holds both the
// combiinfo.ini path given to each window and the workbooks written by Book. A new fixture object
// is made for each test, so no template or workbook carries over from one test to the next.
class LocalWindow : public OrderDesk {
protected:
    // Writes Rows into a one-sheet workbook in the temporary directory and returns its path. Cells
    // go in as text, quantities too, so the import has to parse "300" itself. The rows may differ
    // in length: the inner loop runs to the size of its own row, which lets the total row have two
    // cells under a four-column head.
    QString Book(const char* Name, const std::vector<QStringList>& Rows)
    {
        const QString path = dir_.filePath(QString::fromLatin1(Name));
        TWorkbookWriter writer(path);
        const int sheet = writer.AddSheet();
        for (int r = 0; r < int(Rows.size()); ++r)
            for (int c = 0; c < Rows[size_t(r)].size(); ++c)
                writer.WriteText(sheet, r, c, Rows[size_t(r)][c]);
        writer.Save();
        return path;
    }
    // Runs Fn and returns the first line of each message box it raised. Comparing the whole list
    // with the expected one checks the number and the order of the boxes as well as their words;
    // an empty list means Fn told nothing.
    static QStringList Boxes(const std::function<void()>& Fn)
    {
        QStringList out;
        for (const QString& b : testing_support::RefuseBoxesDuring(Fn))
            out << b.section(QLatin1Char('\n'), 0, 0);
        return out;
    }
    QTemporaryDir dir_;
};

TEST_F(LocalWindow, ImportsCountTheirRowsAndStopAtFiveHundred)
{
    TfrmDimNewLocal w(nullptr, dir_.filePath(QStringLiteral("combiinfo.ini")));
    // AddModel gives the number under which the template is found later. The import dialogs get
    // this number, so the test first makes sure that the window has the same template selected.
    const int n = w.Store().AddModel(QStringLiteral("篮子"), QStringLiteral("2"), 1, QString());
    w.LoadSelectStock();
    ASSERT_EQ(w.SelectedNumber(), n);
    const QStringList head = {QStringLiteral("证券代码"), QStringLiteral("证券名称"), QStringLiteral("交易市场"),
                              QStringLiteral("证券数量")};
    // 500 data rows of one code pass the size check (and stop at the repeated code); 501 do not.
    for (const int rows : {500, 501}) {
        SCOPED_TRACE(rows);
        // The head row comes on top of the data rows: the two sheets have 501 and 502 lines, and
        // the one of 501 still passes. The limit therefore counts data rows, not lines of the
        // sheet.
        std::vector<QStringList> lines{head};
        for (int i = 0; i < rows; ++i)
            lines.push_back({QStringLiteral("600000"), QString(), QStringLiteral("1"), QStringLiteral("100")});
        TfrmClassPoolimpLocal d(&w, n);
        const QString book = Book(rows == 500 ? "a.xlsx" : "b.xlsx", lines);
        // The rows all name 600000, so the smaller file is refused as well, but by a later check.
        // The different text shows that 500 rows got past the size check.
        EXPECT_EQ(Boxes([&] { d.ImportFile(book); }),
                  QStringList{rows == 500 ? QStringLiteral("请检查导入文件,导入文件中有相同的证券代码。")
                                          : QStringLiteral("导入文件证券条数超过500条，不允许导入。")});
    }
    // A good row, an unknown code, a zero quantity and the export's total row.
    TfrmClassPoolimpLocal d(&w, n);
    const QString book = Book("c.xlsx",
                              {head,
                               {QStringLiteral("600000"), QString(), QStringLiteral("上交所A"), QStringLiteral("300")},
                               {QStringLiteral("888888"), QString(), QStringLiteral("1"), QStringLiteral("100")},
                               {QStringLiteral("000001"), QString(), QStringLiteral("深交所A"), QStringLiteral("0")},
                               {QStringLiteral("合  计:"), QStringLiteral("3")}});
    bool ok = false;
    // Of the four rows below the head, 600000 is imported, 888888 and the row of quantity 0 are
    // failures, and the total row is in neither count: 1 + 2, not 1 + 3.
    EXPECT_EQ(Boxes([&] { ok = d.ImportFile(book); }), QStringList{QStringLiteral("成功导入1条,失败2条")});
    EXPECT_TRUE(ok);
    ASSERT_EQ(w.Store().Find(n)->Stocks.size(), 1u);
    // The market was given by its name here, where the other files give the digit "1"; both forms
    // are accepted. The stored code has the market suffix added to the six digits of the file.
    EXPECT_EQ(w.Store().Find(n)->Stocks[0].InterCode, QStringLiteral("600000SS"));
    EXPECT_EQ(w.Store().Find(n)->Stocks[0].Amount, 300);
}

// The import dialog of the company's templates and of the workstation's refuse a file alike
// before reading it, and a security named twice each in its own words; the dialog stays.
TEST_F(LocalWindow, BothImportDialogsRefuseTheFileBeforeTheTemplate)
{
    TfrmDimNewLocal w(nullptr, dir_.filePath(QStringLiteral("combiinfo.ini")));
    const int n = w.Store().AddModel(QStringLiteral("篮子"), QStringLiteral("2"), 1, QString());
    w.LoadSelectStock();
    const QString twice = Book("twice.xlsx",
                               {{QStringLiteral("证券代码"), QString(), QStringLiteral("交易市场"), QStringLiteral("数量")},
                                {QStringLiteral("600000"), QString(), QStringLiteral("1"), QStringLiteral("100")},
                                {QStringLiteral("600000"), QString(), QStringLiteral("1"), QStringLiteral("200")}});
    struct Case {
        QString path;
        const char* company;  // the box of each dialog
        const char* workstation;
    };
    const Case cases[] = {
        {QString(), "请选择导入文件", "请选择导入文件"},
        {dir_.filePath(QStringLiteral("list.txt")), "无法识别的文件类型:.txt", "无法识别的文件类型:.txt"},
        {dir_.filePath(QStringLiteral("missing.xlsx")), "打开EXCEL文件出错", "打开EXCEL文件出错"},
        {twice, "请检查模板,模板中有相同的证券代码。", "请检查导入文件,导入文件中有相同的证券代码。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        TfrmClassPoolimp company(nullptr);
        company.Caption = QStringLiteral("2-篮子");
        TfrmClassPoolimpLocal workstation(&w, n);
        // Both dialogs are driven through their common base, so the same path and the same click
        // on btnOK reach each of them and just the expected words differ.
        const std::pair<TTemplateImportForm*, const char*> dialogs[] = {{&company, c.company},
                                                                        {&workstation, c.workstation}};
        for (const auto& [d, told] : dialogs) {
            SCOPED_TRACE(d->objectName().toStdString());
            d->edtFilePath->setText(c.path);
            EXPECT_EQ(Boxes([&] { d->btnOK->click(); }), QStringList{QString::fromUtf8(told)});
            EXPECT_EQ(d->result(), 0) << "the dialog stays";
        }
    }
    // Four paths through two dialogs make eight refusals, and none of them may have added a
    // security to the template.
    EXPECT_TRUE(w.Store().Find(n)->Stocks.empty());
}

// The wait box reads the file, then writes the securities, and is gone when the counts are
// told; a refused file is told over the box that read it.
TEST_F(LocalWindow, TheWaitBoxReadsThenWritesAndClosesBeforeTheCounts)
{
    TfrmDimNewLocal w(nullptr, dir_.filePath(QStringLiteral("combiinfo.ini")));
    const int n = w.Store().AddModel(QStringLiteral("篮子"), QStringLiteral("2"), 1, QString());
    w.LoadSelectStock();
    const QStringList head = {QStringLiteral("证券代码"), QString(), QStringLiteral("交易市场"), QStringLiteral("证券数量")};
    const QStringList good = {QStringLiteral("600000"), QString(), QStringLiteral("1"), QStringLiteral("100")};
    const QStringList unknown = {QStringLiteral("888888"), QString(), QStringLiteral("1"), QStringLiteral("100")};
    // One file with the box it leads to and the state of the wait box at that moment. The bar
    // counts what the current stage handles: two rows read give 2 of 2, while in one.xlsx the one
    // good security is written as 1 of 1 and the unknown code is left out.
    struct Case {
        const char* file;
        std::vector<QStringList> rows;
        const char* told;
        bool upWhenTold;
        const char* tip;
        int value, maximum;
    };
    const Case cases[] = {
        {"twice.xlsx", {head, good, good}, "请检查导入文件,导入文件中有相同的证券代码。", true, "读取文件完成", 2, 2},
        {"one.xlsx", {head, good, unknown}, "成功导入1条,失败1条", false, "导入完成", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TfrmClassPoolimpLocal d(&w, n);
        const QString book = Book(c.file, c.rows);
        // Filled while the message box is open. The starting values of -1 and the empty texts
        // match no case, so an import that raises no box fails the comparisons below.
        struct {
            QString told, tip;
            bool up = false;
            int value = -1, maximum = -1;
        } seen;
        // The handler has to be set before ImportFile, which doesn't return until its modal box is
        // closed. It reads the wait box first and closes the message afterwards, because by the
        // time ImportFile is back the wait box is hidden in both cases.
        testing_support::WhenModal([&](QWidget* box) {
            seen = {testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0), d.WaitBox->stxTip->text(),
                    d.WaitBox->isVisible(), d.WaitBox->PrgBar->value(), d.WaitBox->PrgBar->maximum()};
            testing_support::CloseBox(box);
        });
        d.ImportFile(book);
        EXPECT_EQ(seen.told, QString::fromUtf8(c.told));
        EXPECT_EQ(seen.up, c.upWhenTold);
        EXPECT_EQ(seen.tip, QString::fromUtf8(c.tip));
        EXPECT_EQ(seen.value, c.value);
        EXPECT_EQ(seen.maximum, c.maximum);
        EXPECT_FALSE(d.WaitBox->isVisible()) << "closed in every case";
    }
}

}  // namespace
