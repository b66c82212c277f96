// The dimension import window as the administrator meets it, from "维度维护" → "导入": a
// workbook replaces the securities of a weighted node, the report says what went in, and the
// node's list, its weights and the adjustment log follow; the bond among them shows its pages
// and takes the administrator's own rating.
#include "backoffice/core/database.h"
#include "framework/ui/forms/workbook.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

TEST(DimImportJourney, TheAdministratorReplacesANodesSecuritiesFromAWorkbook)
{
    // The folder and the workbook in it are removed when this object goes out of scope, so it is
    // declared outside the journey and lives until the file dialog has read the book.
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("成长.xlsx"));
    {
        // The writer has a block of its own, so it is gone before the journey opens the file it
        // wrote.
        TWorkbookWriter writer(book);
        const int sheet = writer.AddSheet();
        // One heading row and four securities, each for a case: two stocks with weights in percent
        // (60 is stored as 0.6), a code the import must refuse (888888) and a bond with weight 0.
        // The market column decides the suffix of the stored code: 上海 gives 600519SS, 深圳 gives
        // 000858SZ.
        const QStringList rows[] = {
            {QStringLiteral("证券代码"), QStringLiteral("证券权重"), QStringLiteral("交易市场"), QStringLiteral("参考股本")},
            {QStringLiteral("600519"), QStringLiteral("60"), QStringLiteral("上海"), QStringLiteral("1256197800")},
            {QStringLiteral("000858"), QStringLiteral("40"), QStringLiteral("深圳"), QStringLiteral("0")},
            {QStringLiteral("888888"), QStringLiteral("10"), QStringLiteral("上海"), QStringLiteral("0")},
            {QStringLiteral("019703"), QStringLiteral("0"), QStringLiteral("上海"), QStringLiteral("0")}};
        // The bounds repeat the size of the table above and must change with it. Every cell goes
        // in as text, which keeps the leading zeros of 000858 and 019703.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                writer.WriteText(sheet, r, c, rows[r][c]);
        writer.Save();
    }
    journeys::RunJourney(
        DemoOperator("admin"),
        [&](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("风险管理"), QStringLiteral("维度维护"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("维度维护"), 0);
            ASSERT_TRUE(w);
            auto* classes = Child<QComboBox>(w, "cboTradeType");
            auto* tree = Child<QTreeView>(w, "tvtreeType");
            auto* count = Child<QLabel>(w, "stbCount");
            ASSERT_TRUE(classes && tree && count);
            journeys::ChooseItem(classes, QStringLiteral("主题配置"), Qt::MatchContains);
            // The wildcard lets any text follow the node's code, and the recursive flag finds the
            // node at any depth. The search stops at the first hit, so a size of 1 means found,
            // not unique.
            const QModelIndexList growth = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole,
                                                                QStringLiteral("成长(T02)*"), 1,
                                                                Qt::MatchWildcard | Qt::MatchRecursive);
            ASSERT_EQ(growth.size(), 1);
            tree->scrollTo(growth.front());
            // An item view takes its mouse events on the viewport, and visualRect is in viewport
            // coordinates. Without the scrollTo before it, the rectangle could lie outside the
            // visible part.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(growth.front()).center());
            // This is the starting point for the replacement: 1 security now and 3 after the
            // import. Had the import appended instead, the count would end at 4.
            ASSERT_TRUE(desk.WaitFor([&] { return count->text() == QStringLiteral("记录数（条）：1"); }, kStepMs,
                                     "the node's one security"));

            QStringList added, refused;
            bool imported = false;
            // Handlers are armed before the click that raises their window, because a modal window
            // may hold up the code after the click until it closes. So the code reads inside out:
            // the click on btnImport comes last but happens first.
            testing_support::WhenModalNamed(
                QStringLiteral("frmDimImpEmp"),
                [&](QWidget* imp) {
                    EXPECT_TRUE(Child<QRadioButton>(imp, "RBImpStock")->isChecked());
                    // "▼" beside "证券导入": its menu, then R for "替换方式导入(&R)".
                    QTest::mouseClick(Child<QToolButton>(imp, "sbtnImpMod"), Qt::LeftButton);
                    auto* menu = Child<QMenu>(imp, "pmImp");
                    // The key must not be sent before the menu is up to take its mnemonic. The
                    // second wait, for the menu to hide, shows that R was accepted before the
                    // import starts.
                    ASSERT_TRUE(desk.WaitFor([&] { return menu->isVisible(); }, kStepMs, "the import modes"));
                    QTest::keyClick(menu, Qt::Key_R);
                    ASSERT_TRUE(desk.WaitFor([&] { return !menu->isVisible(); }, kStepMs, "the mode chosen"));
                    testing_support::WhenModal(
                        [&](QWidget* dialog) {
                            auto* files = qobject_cast<QFileDialog*>(dialog);
                            ASSERT_TRUE(files);
                            // Accepting the file is what leads to the report, so the report's
                            // handler is set up while the file dialog is still open.
                            testing_support::WhenModalNamed(
                                QStringLiteral("frmImpReport"),
                                [&](QWidget* report) {
                                    // Empty parts are skipped because a trailing line break would
                                    // otherwise count as one more entry and upset the sizes
                                    // checked below.
                                    added = Child<QPlainTextEdit>(report, "moSuccess")
                                                ->toPlainText()
                                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                                    refused = Child<QPlainTextEdit>(report, "moFail")
                                                  ->toPlainText()
                                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                                    testing_support::CloseBox(report);
                                },
                                kStepMs);
                            testing_support::ChooseFile(files, book);
                            // The accept is queued so that this handler returns before the dialog
                            // acts on the file. Calling it by name also gets round QFileDialog
                            // declaring accept as protected.
                            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                        },
                        imp, kStepMs);
                    QTest::mouseClick(Child<QPushButton>(imp, "KwBitBtn1"), Qt::LeftButton);
                    // A failed ASSERT leaves only the lambda it stands in. If one of the menu
                    // waits above fails, this flag stays false and the wait after the click fails
                    // too.
                    imported = true;
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(w, "btnImport"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return imported && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the import window closed"));
            // The sizes are asserted first because the indexing below needs them. Successes are
            // expected in workbook order, so 600519 comes before 000858.
            ASSERT_EQ(added.size(), 3);
            EXPECT_TRUE(added[0].startsWith(QStringLiteral("600519"))) << added[0].toStdString();
            EXPECT_TRUE(added[1].startsWith(QStringLiteral("000858"))) << added[1].toStdString();
            ASSERT_EQ(refused.size(), 1);
            EXPECT_TRUE(refused[0].contains(QStringLiteral("输入的证券代码不存在！"))) << refused[0].toStdString();
            EXPECT_TRUE(desk.WaitFor([&] { return count->text() == QStringLiteral("记录数（条）：3"); }, kStepMs,
                                     "the node's new securities"));

            // The bond's pages, and a rating of his own.
            auto* list = Child<QTableView>(w, "DBStockList");
            const QModelIndexList bond = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                                              QStringLiteral("019703"), 1, Qt::MatchExactly);
            // A model's match looks only in the column of its start index. Column 0 is tried
            // first, then the loop goes through the columns until one shows the code. With no hit
            // the cell stays invalid and the ASSERT below ends the steps.
            QModelIndex cell = bond.isEmpty() ? QModelIndex() : bond.front();
            for (int c = 0; !cell.isValid() && c < list->model()->columnCount(); ++c) {
                const QModelIndexList m = list->model()->match(list->model()->index(0, c), Qt::DisplayRole,
                                                               QStringLiteral("019703"), 1, Qt::MatchExactly);
                if (!m.isEmpty())
                    cell = m.front();
            }
            ASSERT_TRUE(cell.isValid());
            list->scrollTo(cell);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
            QTest::mouseClick(Child<QToolButton>(w, "spbtnExpand"), Qt::LeftButton);
            auto* pages = Child<QTabWidget>(w, "PageControl");
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    // If the page were not in the tab widget, indexOf would give -1 and the tab
                    // would count as not visible, so the wait covers that case too.
                    return pages->isVisible() && pages->isTabVisible(pages->indexOf(Child<QWidget>(w, "TB_BondProperty")));
                },
                kStepMs, "the bond's properties"));
            bool rated = false;
            testing_support::WhenModalNamed(
                QStringLiteral("frmStockInfoAppraise"),
                [&](QWidget* d) {
                    // The summary text is also the key by which the database check finds this
                    // rating.
                    QTest::keyClicks(Child<QLineEdit>(d, "bcSummary"), QStringLiteral("journey"));
                    QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
                    rated = true;
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(w, "btnAppraise"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return rated && !QApplication::activeModalWidget(); }, kStepMs, "the rating"));
            ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("维度维护")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto text = [&bo](const char* sql) {
                return bo.office().database().scalar(QString::fromUtf8(sql)).toString();
            };
            // The inner select sorts the rows before they are joined, which fixes the order of the
            // expected string. 000001SZ, the node's security before the import, must no longer
            // appear, and 40 percent reads 0.4.
            EXPECT_EQ(text("select group_concat(vc_inter_code || '=' || en_stock_power, ',') from (select * from "
                           "ttradestock where l_serial_id = 1014 order by vc_inter_code)"),
                      QStringLiteral("000858SZ=0.4,019703SS=0,600519SS=0.6"));
            // The rating is stored under the code with its market suffix, and under the operator
            // number of the administrator, 1.
            EXPECT_EQ(text("select l_operator_no || '/' || vc_inter_code from tstockappraise where vc_summary = 'journey'"),
                      QStringLiteral("1/019703SS"));
            // Replacing logs one line for the security removed and one for each added, while the
            // refused 888888 leaves none. The sort is by text, not by time: 删除 precedes 增加 in code
            // point order.
            EXPECT_EQ(text("select group_concat(vc_opcontent || '/' || vc_inter_code, ',') from (select * from "
                           "ttradestockadjust where l_serial_id = 1014 order by vc_opcontent, vc_inter_code)"),
                      QStringLiteral("【证券导入】->删除/000001SZ,【证券导入】->增加/000858SZ,【证券导入】->增加/019703SS,"
                                     "【证券导入】->增加/600519SS"));
        });
}
