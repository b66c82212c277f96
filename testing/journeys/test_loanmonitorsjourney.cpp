// The two other loan monitors as wangfang works them. "监控平仓": the units at a line under a
// footer "合计(n条)" with the four sums; picking a unit filters the position view below to its
// positions; a ticked "零持仓" is kept when the window is closed and opened again. "借贷管理":
// with "零持仓" ticked 孙婷's margin unit shows its lines raised by the loan, 105,000 and 90,000,
// and the box is kept across a reopen as well; "高级查询" narrows the list by a unit's name, and
// its own "字段选择", "打印" and "导出" buttons open the chooser, the preview and the export.
#include "framework/ui/forms/workbook.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"
#include "testing/drawn.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// The footer's text under the column titled so.
QString FooterUnder(QWidget* footer, QTableView* grid, const QString& title)
{
    // A title that matches no column makes ColumnTitled negative, and the function then falls
    // through to the empty string. The empty string so stands for both "no such column" and
    // "nothing under it", which matters to callers that expect an empty footer.
    if (const int c = testing_support::ColumnTitled(grid, title); c >= 0) {
        QString text;
        // TextOf is called by name through the meta-object system, so this test needs no header of
        // the footer's class. The name, the int argument and the QString result have to match an
        // invokable method there; otherwise the call fails at run time, not at build time, and
        // text stays empty.
        QMetaObject::invokeMethod(footer, "TextOf", Q_RETURN_ARG(QString, text), Q_ARG(int, c));
        return text;
    }
    return QString();
}

// The text of the cell in the row showing Row and the column titled Title.
QString CellOf(QTableView* grid, const QString& row, const QString& title)
{
    const QAbstractItemModel* m = grid->model();
    // Looked up once before the scan. A missing title gives a negative column, the loop condition
    // then fails at once and the result is the empty string.
    const int column = testing_support::ColumnTitled(grid, title);
    // The row is found by its content, not by a key: each cell is compared with the whole text,
    // and the first row with an equal cell wins. The text passed in should therefore be one that a
    // single row shows, such as a unit's full name.
    for (int r = 0; column >= 0 && r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == row)
                return m->index(r, column).data().toString();
    return QString();
}

}  // namespace

// One sign-in covers both windows, one after the other, each opened twice. Round 0 starts from the
// defaults and ticks the box; round 1 changes no setting and checks what was kept. The order
// matters, as the second half also relies on the first monitor's box having been ticked before.
TEST(LoanMonitorsJourney, WangfangWatchesTheUnitsAndTheFirstMonitorsLines)
{
    journeys::RunJourney(DemoOperator("wangfang"), [](Desk& desk) {
        const QString stop = QStringLiteral("成长先锋-融资四号");
        const QString warning = QStringLiteral("成长先锋-融资三号");
        // The rounds share no widgets: everything is looked up again after the reopen, since
        // pointers from round 0 belong to the window that was closed.
        for (int round = 0; round < 2; ++round) {
            desk.OpenFromSideBar(QStringLiteral("风险管理"), QStringLiteral("监控平仓"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("监控平仓"), 0);
            ASSERT_TRUE(w);
            auto* grid = Child<QTableView>(w, "DBGridEh1");
            auto* footer = w->findChild<QWidget*>(QStringLiteral("grdFooter"));
            ASSERT_TRUE(grid && footer);
            // Waits for a row and not just for the window, so the footer and box checks below read
            // a grid that has its data.
            ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, stop); }, kStepMs, "the stop unit"));
            EXPECT_TRUE(journeys::GridShows(grid, warning));
            EXPECT_FALSE(journeys::GridShows(grid, QStringLiteral("汇总"))) << "no borrower summaries";
            // The count is taken from the model at this moment, so the check holds for whatever
            // number of units the demo data has: with 4 rows the footer must read "合计(4条)".
            EXPECT_EQ(FooterUnder(footer, grid, QStringLiteral("单元")),
                      QStringLiteral("合计(%1条)").arg(grid->model()->rowCount()));
            // The titles are narrow literals, so they go through fromUtf8 to become the column
            // titles; streaming the same literal names the failing column in the test's output.
            for (const char* summed : {"净资产", "总盈亏", "现金资产", "持仓市值"})
                EXPECT_FALSE(FooterUnder(footer, grid, QString::fromUtf8(summed)).isEmpty()) << summed;
            // A column of lines is not summed, so its footer stays blank while its neighbours
            // carry totals.
            EXPECT_TRUE(FooterUnder(footer, grid, QStringLiteral("预警值")).isEmpty());
            auto* holding0 = Child<QCheckBox>(w, "chkHolding0");
            // False is expected in round 0 and true in round 1. Round 0 thereby also proves that
            // the operator starts without the tick, without which round 1 would prove nothing.
            EXPECT_EQ(holding0->isChecked(), round == 1) << "the box kept from the first round";
            EXPECT_FALSE(Child<QCheckBox>(w, "chkIsFrozen0")->isVisible());

            // The position view below follows the unit picked: 704 holds 浦发银行, 703 招商银行.
            auto* view = w->findChild<QWidget*>(QStringLiteral("frmLoanUnitStockView"));
            ASSERT_TRUE(view);
            auto* held = Child<QTableView>(view, "grdMain");
            ASSERT_TRUE(held);
            ASSERT_TRUE(journeys::ClickRowShowing(grid, stop));
            // Both halves are needed. The first shows that the picked unit's position has arrived,
            // the second that rows of another unit are not listed beside it.
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    return journeys::GridShows(held, QStringLiteral("浦发银行")) &&
                           !journeys::GridShows(held, QStringLiteral("招商银行"));
                },
                kStepMs, "the stop unit's positions"));
            // Picking the second unit swaps the expected pair, which shows that the view follows
            // each pick and does not just keep its first filling.
            ASSERT_TRUE(journeys::ClickRowShowing(grid, warning));
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    return journeys::GridShows(held, QStringLiteral("招商银行")) &&
                           !journeys::GridShows(held, QStringLiteral("浦发银行"));
                },
                kStepMs, "the warning unit's positions"));
            // The box is ticked in the first round alone. Ticking it again in round 1 would hide a
            // setting that had been lost on closing.
            if (round == 0) {
                journeys::Tick(holding0, true);
                EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("成长先锋-融资九号")); },
                                         kStepMs, "孙婷's unit without positions"));
            }
            // The window has to be really closed here, or the next round would look at the same
            // window with its box still ticked and the check on the kept setting would be empty.
            ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("监控平仓")));
        }

        for (int round = 0; round < 2; ++round) {
            desk.OpenFromSideBar(QStringLiteral("风险管理"), QStringLiteral("借贷管理"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("借贷管理"), 0);
            ASSERT_TRUE(w);
            auto* grid = Child<QTableView>(w, "DBGridEh1");
            ASSERT_TRUE(grid);
            ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, stop); }, kStepMs, "the stop unit"));
            auto* holding0 = Child<QCheckBox>(w, "chkHolding0");
            // In round 0 this expects an unticked box although the first monitor's box of the same
            // name was left ticked, so the two windows must keep their settings apart.
            EXPECT_EQ(holding0->isChecked(), round == 1) << "the box kept from the first round";
            const QString margin = QStringLiteral("成长先锋-融资九号");
            if (round == 0) {
                // Checked before the tick, so that the unit's appearance below can be put down to
                // the box.
                EXPECT_FALSE(journeys::GridShows(grid, margin)) << "no positions: hidden by the defaults";
                journeys::Tick(holding0, true);
            }
            // Runs in both rounds. In round 1 nobody ticks the box, so the unit can show only if
            // the kept setting also reaches the list and not just the check mark. It also means
            // that the name condition set in round 0 must not survive the reopen.
            ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, margin); }, kStepMs, "孙婷's unit"));
            // The two lines enclose the unit's total assets checked below: 100,000 is under the
            // warning line of 105,000 and above the stop line of 90,000. The cells are compared as
            // formatted text, so the commas and the two decimals are part of the expectation.
            EXPECT_EQ(CellOf(grid, margin, QStringLiteral("预警参考值")), QStringLiteral("105,000.00"));
            EXPECT_EQ(CellOf(grid, margin, QStringLiteral("止损参考值")), QStringLiteral("90,000.00"));
            EXPECT_EQ(CellOf(grid, margin, QStringLiteral("预警类型")), QStringLiteral("2-保证金比例"));
            EXPECT_EQ(CellOf(grid, margin, QStringLiteral("总资产")), QStringLiteral("100,000.00"));
            auto* footer = w->findChild<QWidget*>(QStringLiteral("grdFooter"));
            ASSERT_TRUE(footer);
            EXPECT_EQ(FooterUnder(footer, grid, QStringLiteral("单元")),
                      QStringLiteral("合计(%1条)").arg(grid->model()->rowCount()));
            // The query, the chooser, the print and the export run once; round 1 is there for the
            // kept box and the positions.
            if (round == 0) {
                // "高级查询" ("借贷管理高级查询"): the units whose name holds "融资四".
                bool conditioned = false;
                // The handler is set up before the click that opens the dialog, because a modal
                // dialog may hold that click until it is closed. It writes to locals by reference,
                // so they have to live until the wait below has ended.
                testing_support::WhenModalNamed(
                    QStringLiteral("frmLoanManageQry"),
                    [&](QWidget* dialog) {
                        conditioned = true;
                        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("借贷管理高级查询"));
                        journeys::TypeOver(Child<QLineEdit>(dialog, "BcEdit2"), QStringLiteral("融资四"));
                        testing_support::ClickQueued(Child<QPushButton>(dialog, "btnOk"));
                    },
                    kStepMs);
                QTest::mouseClick(Child<QPushButton>(w, "btnAdvQuery"), Qt::LeftButton);
                // Two conditions: the handler has run, and no modal window is left. Without the
                // second the next click could meet a dialog that is still closing.
                ASSERT_TRUE(desk.WaitFor([&] { return conditioned && !QApplication::activeModalWidget(); }, kStepMs,
                                         "the advanced conditions"));
                // "融资四" is part of "成长先锋-融资四号" but not of "成长先锋-融资九号", so the margin unit has to
                // go while the stop unit stays.
                EXPECT_TRUE(
                    desk.WaitFor([&] { return !journeys::GridShows(grid, margin); }, kStepMs, "the other units gone"));
                EXPECT_TRUE(journeys::GridShows(grid, stop));

                // Its own buttons for what "更多..." holds in the newer monitors: "字段选择", "打印", "导出".
                journeys::HideLastShownColumn(desk, Child<QPushButton>(w, "btnFieldSelect"), grid);
                QString previewed;
                // Any modal dialog is accepted here and its title noted, so a wrong dialog shows
                // up in the title check below and not as a bare timeout. Rejecting it leaves
                // without printing.
                testing_support::WhenModal(
                    [&](QWidget* dialog) {
                        previewed = dialog->windowTitle();
                        static_cast<QDialog*>(dialog)->reject();
                    },
                    nullptr, kStepMs);
                QTest::mouseClick(Child<QPushButton>(w, "btnPrint"), Qt::LeftButton);
                ASSERT_TRUE(desk.WaitFor([&] { return !previewed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                         "the print preview"));
                EXPECT_EQ(previewed, QStringLiteral("打印预览"));
                // The folder and the workbook in it are removed when this block ends, so the file
                // has to be read back before that.
                QTemporaryDir folder;
                ASSERT_TRUE(folder.isValid());
                const QString book = folder.filePath(QStringLiteral("loans.xlsx"));
                testing_support::WhenModalNamed(
                    QStringLiteral("ExportDialog"),
                    [&](QWidget* dialog) {
                        testing_support::ChooseFile(dialog, book);
                        static_cast<QDialog*>(dialog)->accept();
                    },
                    kStepMs);
                QTest::mouseClick(Child<QPushButton>(w, "btnExport"), Qt::LeftButton);
                ASSERT_TRUE(desk.WaitFor([&] { return QFileInfo::exists(book); }, kStepMs, "the exported workbook"));
                const std::vector<TWorkbookSheet> sheets = ReadWorkbook(book);
                // Guards the access to the first sheet below; an empty result would otherwise be
                // indexed.
                ASSERT_FALSE(sheets.empty());
                bool listed = false;
                // QStringList::contains compares whole cells, so a cell that merely includes the
                // unit's name does not count.
                for (const QStringList& row : sheets[0].Rows)
                    listed = listed || row.contains(stop);
                EXPECT_TRUE(listed) << "the workbook holds the narrowed list";
            }
            // Its positions below: none for the margin unit, 浦发银行 for the stop unit.
            ASSERT_TRUE(journeys::ClickRowShowing(grid, stop));
            auto* view = w->findChild<QWidget*>(QStringLiteral("frmLoanUnitStockView"));
            ASSERT_TRUE(view);
            auto* held = Child<QTableView>(view, "grdMain");
            // The grid pointer is tested inside the condition, so a missing grid ends as a failed
            // wait with its label and not as a null access.
            EXPECT_TRUE(desk.WaitFor([&] { return held && journeys::GridShows(held, QStringLiteral("浦发银行")); }, kStepMs,
                                     "the stop unit's positions"));
            ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("借贷管理")));
        }
    });
}
