// "大宗交易" and "固定收益" as zhangwei works them from "交易管理": his bulk-trade lines newest
// first, at the market price and in their four colours, the finished line with "成交已完成",
// the advanced query over today's and yesterday's tables, the preview and the workbook; his
// fixed-income lines alone on the other window, one on its deal entry panel, its unit dialog.
// The demo reviews both classes (60037 names "E" and "I"): lina sees both review tabs and
// zhangwei neither.
#include "framework/ui/forms/workbook.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"
#include "testing/drawn.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPrintPreviewDialog>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// Hidden tabs still count in tabs->count(), so visibility is asked tab by tab. The labels come
// back in tab order and trimmed, which lets a test compare the whole list and so catch a tab that
// is extra, lacking or out of place.
QStringList VisibleTabs(QTabWidget* tabs)
{
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            shown << tabs->tabText(i).trimmed();
    return shown;
}

// The texts of one column by its title, row by row.
QStringList Column(const QAbstractItemView* grid, const QString& title)
{
    // This reads the model, not the view, so a hidden column is found as well. An unknown title
    // gives an empty list. If two columns share the title, the texts of the leftmost come first
    // and those of the other follow, so value(row) reads the leftmost one.
    QStringList texts;
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            for (int r = 0; r < m->rowCount(); ++r)
                texts << m->index(r, c).data().toString();
    return texts;
}

// The same of the shown column of that title.
QStringList ShownColumn(const QTableView* grid, const QString& title)
{
    const QAbstractItemModel* m = grid->model();
    // Unlike Column, the texts come from the one column ColumnTitled picks. A title it does not
    // find gives an empty list, so value(row) in a caller yields an empty string and the
    // comparison fails without a crash.
    const int c = testing_support::ColumnTitled(grid, title);
    if (c < 0)
        return {};
    QStringList texts;
    for (int r = 0; r < m->rowCount(); ++r)
        texts << m->index(r, c).data().toString();
    return texts;
}

// The font colour of the row showing the instruction number.
QColor RowColour(const QAbstractItemView* grid, const QString& number)
{
    // The row is looked up by its number on each call, since filters and reloads move lines. The
    // colour is read from the cell in model column 1. A number that is not listed gives black,
    // which differs from the four colours the tests expect, so a missing line fails the
    // comparison.
    const QStringList numbers = Column(grid, QStringLiteral("指令序号"));
    const int row = int(numbers.indexOf(number));
    return row < 0 ? QColor(Qt::black) : grid->model()->index(row, 1).data(Qt::ForegroundRole).value<QColor>();
}

void Click(QWidget* page, const char* name)
{
    // ASSERT_TRUE returns from this helper alone. The failure is recorded and the caller carries
    // on, so a missing button usually shows up a second time as a wait that runs out.
    auto* b = Child<QAbstractButton>(page, name);
    ASSERT_TRUE(b) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// "高级查询" answered: the instruction number typed, or both dates ticked on yesterday.
void AdvancedQuery(Desk& desk, QWidget* page, const QString& number, bool yesterday)
{
    // Set as the last act of the handler below. An ASSERT that leaves the handler early keeps it
    // false, and the wait at the end then fails instead of taking a half-filled dialog for an
    // answered one.
    bool answered = false;
    // The handler is set up before the click that opens the dialog, because a modal dialog can
    // hold that click until it is closed. It works on this function's locals by reference, so the
    // function has to stay until the dialog is done.
    WhenModalNamed(
        QStringLiteral("frmBulkInstrQryDlg"),
        [&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("大宗交易交易确认查询"));
            auto* no = Child<QLineEdit>(dialog, "edtInstrDailyNo");
            ASSERT_TRUE(no);
            // An empty number means a query without one. The field is cleared by keys, select all
            // and delete, so that a number left in it from an earlier query cannot narrow the new
            // one.
            if (number.isEmpty()) {
                no->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(no, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(no, Qt::Key_Delete);
            } else {
                journeys::TypeOver(no, number);
            }
            if (yesterday) {
                auto* from = Child<QDateTimeEdit>(dialog, "kwdtpDateFrom");
                auto* to = Child<QDateTimeEdit>(dialog, "kwdtpDateTo");
                ASSERT_TRUE(from && to);
                auto* tick = from->findChild<QCheckBox*>();
                ASSERT_TRUE(tick);
                // The click goes near the left edge, where the tick mark is drawn. A check box
                // reacts on its mark and label, and the middle of a wide one may lie beyond both.
                QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(6, tick->height() / 2));
                EXPECT_TRUE(to->findChild<QCheckBox*>()->isChecked()) << "ticking one date ticks the other";
                // Yesterday is counted back from the date the dialog itself shows, so the test
                // holds no fixed day. Both ends move by one day, which makes the range a single
                // day: yesterday to yesterday.
                journeys::TypeDate(from, from->date().addDays(-1));
                journeys::TypeDate(to, to->date().addDays(-1));
            }
            QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOk"), Qt::LeftButton);
            answered = true;
        },
        kStepMs);
    Click(page, "btnAdvQuery");
    // Both conditions count: the handler has run to its end and no modal window is left. Without
    // the second, the next clicks could go to a page still blocked by the dialog.
    EXPECT_TRUE(desk.WaitFor([&] { return answered && !QApplication::activeModalWidget(); }, kStepMs, "高级查询"));
}

TEST(DealJourney, ZhangweiConfirmsHisBulkTradeAndFixedIncomeLines)
{
    // The first function drives the windows as zhangwei. The second, at the end of the test, looks
    // into the back office database for what the clicks left behind.
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("大宗交易"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("大宗交易"), 0);
            ASSERT_TRUE(w);
            auto* tabs = Child<QTabWidget>(w, "pgMain");
            ASSERT_TRUE(tabs);
            // The whole list is compared, so the order of the tabs matters and one tab too many
            // fails the test, not just a review tab.
            EXPECT_EQ(VisibleTabs(tabs),
                      (QStringList{QStringLiteral("大宗交易交易确认"), QStringLiteral("大宗交易委托查询"),
                                   QStringLiteral("大宗交易成交确认"), QStringLiteral("大宗交易成交查询")}))
                << "no review right: no review tab";
            EXPECT_EQ(tabs->tabText(tabs->currentIndex()).trimmed(), QStringLiteral("大宗交易交易确认"));
            // The fixed-income window further down holds a page with this same object name. Each
            // search therefore starts from its own window, not from the application.
            QWidget* page = Child<QWidget>(w, "BulkTradeConfirmForm");
            ASSERT_TRUE(page);
            auto* grid = Child<QTableView>(page, "dbgrdInstr");
            ASSERT_TRUE(grid);
            ASSERT_TRUE(
                desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("930001")); }, kStepMs, "the open line"));
            // value(0) is the first row of the list. This relies on 930001 heading the list under
            // the filters the page opens with, so the check comes before the boxes below bring in
            // more lines.
            EXPECT_EQ(Column(grid, QStringLiteral("指令价格")).value(0), QStringLiteral("市价"));
            EXPECT_EQ(Column(grid, QStringLiteral("证券名称")).value(0), QStringLiteral("招商银行"));

            // The modified and cancelled lines, then "成交已完成", which ticks "委托已完成" too.
            journeys::Tick(Child<QAbstractButton>(page, "chkShowModified"), true);
            journeys::Tick(Child<QAbstractButton>(page, "chkShowCanceled"), true);
            journeys::Tick(Child<QAbstractButton>(page, "chkDealFinished"), true);
            // This box was not touched by the test. It is read right after the tick above, so the
            // page has to set it while handling that click, not after a later reload.
            EXPECT_TRUE(Child<QAbstractButton>(page, "chkEntrustFinished")->isChecked());
            ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("930004")); }, kStepMs,
                                     "the finished line"));
            // One snapshot serves the order check and, further down, the row of 930003. Nothing
            // between the two may change the filters or the sorting, or the row number would point
            // at another line.
            const QStringList numbers = Column(grid, QStringLiteral("指令序号"));
            QStringList mine;
            for (const QString& n : numbers)
                if (n.startsWith(QStringLiteral("9300")))
                    mine << n;
            // Lines with other numbers were left out by the prefix, so they cannot disturb the
            // order. 930005 passes the filter and 930101, a fixed-income number, would not.
            EXPECT_EQ(mine, (QStringList{QStringLiteral("930005"), QStringLiteral("930004"), QStringLiteral("930003"),
                                         QStringLiteral("930002"), QStringLiteral("930001")}))
                << "newest first";
            // The comparison is exact: (128, 0, 0) is a dark red and Qt::red is (255, 0, 0), so
            // 930003 and 930005 stay apart even though both look red.
            EXPECT_EQ(RowColour(grid, QStringLiteral("930003")), QColor(128, 0, 0));
            EXPECT_EQ(RowColour(grid, QStringLiteral("930004")), QColor(0, 128, 0));
            EXPECT_EQ(RowColour(grid, QStringLiteral("930002")), QColor(Qt::blue));
            EXPECT_EQ(RowColour(grid, QStringLiteral("930005")), QColor(Qt::red));
            EXPECT_EQ(Column(grid, QStringLiteral("约定号")).value(int(numbers.indexOf(QStringLiteral("930003")))),
                      QStringLiteral("YD0003"));
            desk.Picture("deal-bulktrade", w);

            // "高级查询": one line by its number, then yesterday's tables.
            AdvancedQuery(desk, page, QStringLiteral("930001"), false);
            // The row count shows that the query narrowed the list, and the next line shows that
            // it kept the right one. Waiting for 930001 alone would prove nothing, since it was
            // listed before the query too.
            EXPECT_TRUE(desk.WaitFor([&] { return grid->model()->rowCount() == 1; }, kStepMs, "the one line"));
            EXPECT_TRUE(journeys::GridShows(grid, QStringLiteral("930001")));
            // The empty number takes out the 930001 typed for the query before. With it still
            // there, 930009 could not be listed.
            AdvancedQuery(desk, page, QString(), true);
            EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("930009")); }, kStepMs,
                                     "yesterday's line"));

            // F5 lists the same lines again; Ctrl+Alt+P shows the statement in "查看器".
            // Back from the dialogs: the main window is in front again before keys go to it.
            w->window()->activateWindow();
            EXPECT_TRUE(desk.WaitFor([&] { return w->window()->isActiveWindow(); }, kStepMs, "the main window"));
            // A click on a line, off its "锁定" cell, which would lock it.
            int column = 0;
            // This walks right past hidden columns and the lock column. The test on column + 1
            // stops at the last column, so the index stays valid even if no column suits. With the
            // lock column at 0 and column 1 shown, the walk ends at 1.
            while (column + 1 < grid->model()->columnCount() &&
                   (grid->isColumnHidden(column) ||
                    grid->model()->headerData(column, Qt::Horizontal).toString() == QStringLiteral("锁定")))
                ++column;
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(0, column)).center());
            EXPECT_TRUE(desk.WaitFor([&] { return QApplication::focusWidget() == grid; }, kStepMs, "the list's focus"));
            QTest::keyClick(grid, Qt::Key_F5);
            EXPECT_TRUE(journeys::GridShows(grid, QStringLiteral("930009")));
            // The text doubles as the sign that the viewer came up. It stays empty if the viewer
            // lacks its memo, and the wait below then runs out.
            QString statement;
            WhenModalNamed(
                QStringLiteral("frmSqlTextView"),
                [&](QWidget* viewer) {
                    if (auto* memo = viewer->findChild<QPlainTextEdit*>(QStringLiteral("moSQLText")))
                        statement = memo->toPlainText();
                    // The viewer is closed from inside the handler, because the keys sent below
                    // may not return while it is open.
                    QTest::mouseClick(Child<QAbstractButton>(viewer, "btnClose"), Qt::LeftButton);
                },
                kStepMs);
            QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
            EXPECT_TRUE(
                desk.WaitFor([&] { return !statement.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs, "查看器"));
            // Only the table list of the statement is compared. It shows that the viewer holds the
            // query over today's tables and leaves the conditions, which change with the filters,
            // out of the test.
            EXPECT_TRUE(statement.contains(QStringLiteral("from thisinstruction a,thisinstructionstock b,thisstockinfo c")))
                << statement.toStdString();

            // "打印": the preview, closed; "导出": the workbook.
            QString previewed;
            testing_support::WhenModal(
                [&](QWidget* dialog) {
                    // An empty string means that no preview has been seen yet. The added full stop
                    // keeps the text non-empty even for a dialog without a title.
                    previewed = dialog->windowTitle() + QLatin1Char('.');
                    // The cast holds as long as the window that comes up is a QDialog, as a print
                    // preview is. Rejecting it closes the preview without printing.
                    static_cast<QDialog*>(dialog)->reject();
                },
                nullptr, kStepMs);
            Click(page, "btnPrint");
            EXPECT_TRUE(desk.WaitFor([&] { return !previewed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the print preview"));
            // The folder and the workbook in it are deleted when this object goes out of scope, so
            // it has to live until the workbook has been read.
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            const QString book = folder.filePath(QStringLiteral("bulk.xlsx"));
            WhenModalNamed(
                QStringLiteral("ExportDialog"),
                [&](QWidget* dialog) {
                    // The path is chosen before the dialog is accepted, as accepting it is what
                    // lets the export write to that path.
                    testing_support::ChooseFile(dialog, book);
                    static_cast<QDialog*>(dialog)->accept();
                },
                kStepMs);
            Click(page, "btnExport");
            ASSERT_TRUE(desk.WaitFor([&] { return QFileInfo::exists(book); }, kStepMs, "the exported workbook"));
            const std::vector<TWorkbookSheet> sheets = ReadWorkbook(book);
            // This guards sheets[0] below, which would be out of bounds if nothing could be read.
            ASSERT_FALSE(sheets.empty());
            bool listed = false;
            // A cell has to equal 930009 as a whole, in whatever column it stands. That is
            // yesterday's line, so finding it shows that the export follows the query on the page
            // and not just today's list.
            for (const QStringList& row : sheets[0].Rows)
                listed = listed || row.contains(QStringLiteral("930009"));
            EXPECT_TRUE(listed);
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("大宗交易")));

            desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("固定收益"));
            QWidget* f = desk.WaitForWindow(QStringLiteral("固定收益"), 0);
            ASSERT_TRUE(f);
            auto* fTabs = Child<QTabWidget>(f, "pgMain");
            EXPECT_EQ(VisibleTabs(fTabs), (QStringList{QStringLiteral("固定收益成交确认"), QStringLiteral("成交查询")}));
            QWidget* fPage = Child<QWidget>(f, "BulkTradeConfirmForm");
            ASSERT_TRUE(fPage);
            auto* fGrid = Child<QTableView>(fPage, "dbgrdInstr");
            ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(fGrid, QStringLiteral("930101")); }, kStepMs,
                                     "the fixed-income lines"));
            // 930101 being listed does not show that the bulk-trade lines are absent, so the
            // number of every listed line is checked. A 9300 number here would mean that the two
            // classes are mixed.
            for (const QString& n : Column(fGrid, QStringLiteral("指令序号")))
                EXPECT_TRUE(n.startsWith(QStringLiteral("9301"))) << n.toStdString() << ": class I only";
            EXPECT_FALSE(Child<QWidget>(fPage, "chkEntrustFinished")->isVisible());
            EXPECT_EQ(Column(fGrid, QStringLiteral("指令价格")).value(0), QStringLiteral("100.600"));
            // A double click on 930101 puts it on the panel: the 5,000 units left, what is available.
            {
                // The row is searched for, since 930101 need not be the first line. The column is
                // chosen as on the bulk-trade page, because a click on the lock cell would lock
                // the line instead of loading it.
                const QStringList fNumbers = Column(fGrid, QStringLiteral("指令序号"));
                const int row = int(fNumbers.indexOf(QStringLiteral("930101")));
                int column = 0;
                while (column + 1 < fGrid->model()->columnCount() &&
                       (fGrid->isColumnHidden(column) ||
                        fGrid->model()->headerData(column, Qt::Horizontal).toString() == QStringLiteral("锁定")))
                    ++column;
                const QPoint at = fGrid->visualRect(fGrid->model()->index(row, column)).center();
                QTest::mouseClick(fGrid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(fGrid->viewport(), Qt::LeftButton, {}, at);
            }
            auto* amount = Child<QLineEdit>(fPage, "edtAmount");
            ASSERT_TRUE(amount);
            // The amount is compared as the panel writes it, with the thousands separator. It
            // appears once the line is loaded, so the checks on the panel come after this wait.
            EXPECT_TRUE(desk.WaitFor([&] { return amount->text() == QStringLiteral("5,000"); }, kStepMs, "the panel"));
            EXPECT_FALSE(amount->isReadOnly());
            EXPECT_FALSE(Child<QLineEdit>(fPage, "edtEnableBalance")->text().isEmpty()) << "可用金额";
            EXPECT_EQ(Child<QLabel>(fPage, "txtAmountUnit")->text(), QStringLiteral("张"));
            EXPECT_TRUE(Child<QAbstractButton>(fPage, "btnConfirm")->isEnabled());
            // "参数定制": lots, and back to units on the next opening.
            bool set = false;
            // The option is chosen with the keyboard: focus first, then Space, which checks a
            // focused radio button. The flag is set after the click on OK, so the wait below
            // covers the whole dialog.
            WhenModalNamed(
                QStringLiteral("fmFixedIncomeConfPara"),
                [&](QWidget* dialog) {
                    auto* lots = Child<QRadioButton>(dialog, "ParAmount");
                    ASSERT_TRUE(lots);
                    lots->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(lots, Qt::Key_Space);
                    EXPECT_TRUE(lots->isChecked());
                    QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOK"), Qt::LeftButton);
                    set = true;
                },
                kStepMs);
            Click(fPage, "btnParamSet");
            EXPECT_TRUE(desk.WaitFor([&] { return set && !QApplication::activeModalWidget(); }, kStepMs, "参数定制"));
            // In lots the panel shows the line's 500 lots; "重置" empties it.
            EXPECT_EQ(Child<QLineEdit>(fPage, "edtParAmount")->text(), QStringLiteral("500.0"));
            EXPECT_EQ(Child<QLabel>(fPage, "txtAmountUnit")->text(), QStringLiteral("手"));
            desk.Picture("deal-fixedincome", f);
            // Reset has to empty the available cash as well as the amount, or the next line would
            // start beside the figure of this one.
            Click(fPage, "btnReset");
            EXPECT_TRUE(Child<QLineEdit>(fPage, "edtParAmount")->text().isEmpty());
            EXPECT_TRUE(Child<QLineEdit>(fPage, "edtEnableBalance")->text().isEmpty());
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("固定收益")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // Operator 2 is zhangwei and the value '1' stands for lots. The count must be exactly
            // 1: 0 means the choice was not stored, and 2 that a second row was added beside the
            // first.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) from toperconfigure where l_operator_no = 2 and "
                                                 "vc_section = 'FixedIncomeConfirm' and vc_value = '1'"))
                          .toInt(),
                      1)
                << "lots kept for zhangwei";
        });
}

// The lock column's cell of the line showing the number.
QRect LockCell(QTableView* grid, const QString& number)
{
    // The lock column is taken to be model column 0. A number that is not listed gives an empty
    // rectangle, whose centre is no place to click, so the tests wait for the line before they ask
    // for its cell.
    const QStringList numbers = Column(grid, QStringLiteral("指令序号"));
    const int row = int(numbers.indexOf(number));
    if (row < 0)
        return QRect();
    const QModelIndex at = grid->model()->index(row, 0);
    // visualRect is measured in the viewport as it stands, so the line is scrolled into view
    // first. Otherwise the click could land outside the visible part of the list.
    grid->scrollTo(at);
    return grid->visualRect(at);
}

// zhangwei locks his open fixed-income line with a click on its "锁定" cell, frees it with
// "全部解锁" from the list's menu and locks it again; the finished line has a modification
// waiting, and its lock is refused with the page's text.
TEST(DealJourney, ZhangweiLocksHisFixedIncomeLineAndAModifiedOneIsRefused)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("固定收益"));
        QWidget* f = desk.WaitForWindow(QStringLiteral("固定收益"), 0);
        ASSERT_TRUE(f);
        QWidget* page = Child<QWidget>(f, "BulkTradeConfirmForm");
        ASSERT_TRUE(page);
        auto* grid = Child<QTableView>(page, "dbgrdInstr");
        ASSERT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("930101")); }, kStepMs, "the open line"));
        // The row is looked up anew on each call, because a reload can move the line. A number
        // that is not listed gives index -1, value(-1) gives an empty string, and the line then
        // reads as not locked.
        const auto ticked = [&](const char* number) {
            const QStringList numbers = Column(grid, QStringLiteral("指令序号"));
            return Column(grid, QStringLiteral("锁定")).value(int(numbers.indexOf(QString::fromLatin1(number)))) ==
                   QStringLiteral("√");
        };
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, LockCell(grid, QStringLiteral("930101")).center());
        EXPECT_TRUE(desk.WaitFor([&] { return ticked("930101"); }, kStepMs, "the lock"));

        // "全部解锁" from the list's menu: a right click as the window system hands it on.
        auto* menu = Child<QMenu>(page, "pmInstr");
        ASSERT_TRUE(menu);
        // The wait calls this function again and again until the menu is open. The check on
        // isVisible keeps a later round from sending a second right click to a menu that is
        // already showing.
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                if (!menu->isVisible()) {
                    const QPoint at = LockCell(grid, QStringLiteral("930101")).center();
                    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
                    // QTest sends the bare mouse events and no context menu request, which
                    // normally comes from the window system. It is therefore built by hand, at the
                    // same point and between the press and the release.
                    QContextMenuEvent e(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
                    QApplication::sendEvent(grid->viewport(), &e);
                    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
                }
                return menu->isVisible();
            },
            kStepMs, "the list's menu"));
        QAction* unlockAll = nullptr;
        // The entry is looked up by its text, so the test does not depend on its place in the
        // menu. If it is missing, the ASSERT below stops the script before a null action is used.
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("全部解锁"))
                unlockAll = a;
        ASSERT_TRUE(unlockAll);
        // The click goes to the entry's place in the open menu instead of triggering the action
        // directly, so a disabled entry would not pass for a working one.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(unlockAll).center());
        EXPECT_TRUE(desk.WaitFor([&] { return !ticked("930101"); }, kStepMs, "全部解锁"));
        // The lock is set a second time so that the line ends up locked. The database check at the
        // end expects flag 1 for 930101, which the unlocking alone would have left at 0.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, LockCell(grid, QStringLiteral("930101")).center());
        EXPECT_TRUE(desk.WaitFor([&] { return ticked("930101"); }, kStepMs, "locked again"));

        journeys::Tick(Child<QAbstractButton>(page, "chkDealFinished"), true);
        ASSERT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("930103")); }, kStepMs, "the finished line"));
        QStringList seen;
        // The answer is arranged before the click, because the refusal is a modal box that comes
        // up while the click is being handled.
        testing_support::AnswerBoxes(&seen, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, LockCell(grid, QStringLiteral("930103")).center());
        EXPECT_TRUE(desk.WaitFor([&] { return !seen.isEmpty(); }, kStepMs, "the refusal"));
        EXPECT_EQ(seen.value(0), QStringLiteral("提示：锁定指令失败，指令可能已被修改、转发或撤销。"));
        // The list is checked as well as the message: a refused lock must not leave a tick behind.
        EXPECT_FALSE(ticked("930103"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("固定收益")));
    };
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"), script}},
        [](testing_support::BackOfficeFixture& bo) {
            // A modification of 930103 waits for approval.
            bo.exec(QStringLiteral("insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, "
                                   "l_basecombi_id, l_date, c_instruction_status, c_busin_class, l_operator_no) select "
                                   "930103, 2, 1, 121, l_date, '7', 'I', 2 from tinstruction where "
                                   "l_daily_instruction_no = 930103"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // Modify index 1 picks the original row, as 930103 has a second one from the
            // preparation above. A flag that was not set may be null, and coalesce reads it as
            // '0'.
            const auto lock = [&](int number) {
                return bo.office()
                    .database()
                    .scalar(QStringLiteral("select coalesce(c_lock_flag, '0') from tinstruction where "
                                           "l_daily_instruction_no = %1 and l_index_daily_modify = 1")
                                .arg(number))
                    .toString();
            };
            EXPECT_EQ(lock(930101), QStringLiteral("1"));
            EXPECT_EQ(lock(930103), QStringLiteral("0"));
        });
}

// The boxes that open next, one after the other: the first line of each into Seen, then "Yes"
// or "No" as Yes says (a box that only tells is closed).
void AnswerInTurn(QStringList* Seen, QList<bool> Yes)
{
    // The end of the recursion: one answer is taken off per box, so {true, true} becomes {true}
    // and then the empty list, which waits for no further box.
    if (Yes.isEmpty())
        return;
    // The handler runs after this function has returned. The answers are therefore captured by
    // value, while Seen is a bare pointer whose list must outlive the last box.
    testing_support::WhenModal([Seen, Yes](QWidget* box) {
        Seen->append(testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0).trimmed());
        // The next answer is arranged before this box is clicked away, since the following box may
        // open while that click is still being handled.
        AnswerInTurn(Seen, Yes.mid(1));
        if (auto* b = box->findChild<QPushButton*>(Yes.first() ? QStringLiteral("btnYes") : QStringLiteral("btnNo")))
            QTest::mouseClick(b, Qt::LeftButton);
        else
            testing_support::CloseBox(box);
    });
}

// zhangwei opens the deal window of that menu row and puts the open line on its entry panel by a
// double click on its first shown cell that is no lock; the page once its amount reads Shown.
QWidget* LoadLine(Desk& desk, const QString& Caption, const QString& Line, const QString& Shown, QWidget*& Window)
{
    // Null comes back as soon as a step fails: no window, no page, no list, or a panel that does
    // not fill in time. The caller tests this one result, and Window may already be set even then.
    desk.OpenFromSideBar(QStringLiteral("交易管理"), Caption);
    Window = desk.WaitForWindow(Caption, 0);
    QWidget* page = Window ? Child<QWidget>(Window, "BulkTradeConfirmForm") : nullptr;
    auto* grid = page ? Child<QTableView>(page, "dbgrdInstr") : nullptr;
    if (!grid || !desk.WaitFor([&] { return journeys::GridShows(grid, Line); }, kStepMs, "the open line"))
        return nullptr;
    const int row = int(Column(grid, QStringLiteral("指令序号")).indexOf(Line));
    int column = 0;
    while (column + 1 < grid->model()->columnCount() &&
           (grid->isColumnHidden(column) ||
            grid->model()->headerData(column, Qt::Horizontal).toString() == QStringLiteral("锁定")))
        ++column;
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    // The amount serves as the sign that the line has loaded. Shown is the text as the field
    // writes it, such as "5,000" or "50,000", so a plain 5000 would not match.
    auto* amount = Child<QLineEdit>(page, "edtAmount");
    if (!desk.WaitFor([&] { return amount->text() == Shown; }, kStepMs, "the panel"))
        return nullptr;
    return page;
}

// zhangwei opens "固定收益" and puts 930101 on its entry panel: a double click, the deal number
// and 1,000 units typed. The line's page.
QWidget* LoadFixedIncomeLine(Desk& desk, const QString& dealNo, const QString& Rival = QString())
{
    QWidget* f = nullptr;
    QWidget* page = LoadLine(desk, QStringLiteral("固定收益"), QStringLiteral("930101"), QStringLiteral("5,000"), f);
    if (!page)
        return nullptr;
    auto* amount = Child<QLineEdit>(page, "edtAmount");
    if (!Rival.isEmpty()) {
        // The combo box is searched for inside the counterparty control, which holds it as a
        // child. A part of the name is enough to pick an entry, and an empty Rival leaves the
        // choice as the page made it.
        auto* rivals = Child<QWidget>(page, "bcTradeRival")->findChild<QComboBox*>();
        if (!rivals)
            return nullptr;
        journeys::ChooseItem(rivals, Rival, Qt::MatchContains);
    }
    journeys::TypeOver(Child<QLineEdit>(page, "edtDealNo"), dealNo);
    journeys::TypeOver(amount, QStringLiteral("1000"));
    // Tab leaves the field, which ends the editing: the typed 1000 then reads 1,000. The amount is
    // typed last, so that the panel is complete by the time focus moves on.
    QTest::keyClick(amount, Qt::Key_Tab);
    return page;
}

// "确认" on the loaded panel, its boxes answered in turn; their first lines.
QStringList ConfirmAnswering(Desk& desk, QWidget* page, const QList<bool>& Yes)
{
    auto* confirm = Child<QAbstractButton>(page, "btnConfirm");
    EXPECT_TRUE(confirm->isEnabled());
    QStringList seen;
    // The answers are arranged before the click, since the boxes come up while it is being
    // handled.
    AnswerInTurn(&seen, Yes);
    QTest::mouseClick(confirm, Qt::LeftButton);
    // The number of boxes has to match the number of answers. With one box too few, the size is
    // not reached. With one too many, a modal window stays open. The wait fails in both cases.
    EXPECT_TRUE(
        desk.WaitFor([&] { return seen.size() == Yes.size() && !QApplication::activeModalWidget(); }, kStepMs, "确认"));
    return seen;
}

// zhangwei confirms 930101 from its entry panel, "确认", the box the confirmation ends with.
// The line is open the whole day, whenever the journey runs. With Seen given, the boxes are
// handed back instead of compared with Box; with Rival given, that counterparty is picked.
void ConfirmFixedIncomeLine(Desk& desk, const QString& dealNo, const QString& box, const std::function<void(QWidget*)>& then,
                            QStringList* Seen = nullptr, const QString& Rival = QString())
{
    QWidget* page = LoadFixedIncomeLine(desk, dealNo, Rival);
    ASSERT_TRUE(page);
    // One answer means that exactly one box is expected. A box without a "Yes" button is closed
    // instead, so this serves for the plain result messages too.
    const QStringList seen = ConfirmAnswering(desk, page, {true});
    if (Seen)
        *Seen = seen;
    else
        EXPECT_EQ(seen, QStringList{box});
    EXPECT_TRUE(Child<QLineEdit>(page, "edtAmount")->text().isEmpty()) << "the panel emptied";
    // The caller's own checks run here, after the confirmation and while the page is still open.
    // Once the tab is closed, the page must not be used.
    then(page);
    EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("固定收益")));
}

// The line open the whole day; with Direct, that class confirmed without review (taken out of
// 60037, which the demo ships naming it).
void OpenAllDay(testing_support::BackOfficeFixture& bo, const char* Direct = nullptr)
{
    // replace takes out the one letter and keeps the rest of the value, so the other class is
    // still reviewed. This has to run before the operator signs on to the windows, as part of the
    // preparation.
    if (Direct)
        bo.exec(QStringLiteral("update tsysparameter set vc_value = replace(vc_value, '%1', '') where l_serial_no = 60037")
                    .arg(QLatin1String(Direct)));
    // Without this the line would have its own trading hours, and the result would depend on when
    // the test runs. The range goes from 0 to 235959, the last second of the day.
    bo.exec(QStringLiteral("update tinstruction set l_begin_time = 0, l_end_time = 235959 where l_daily_instruction_no "
                           "= 930101"));
}

// As the demo ships (60037 naming "I") the confirmation waits under "复核信息" as "未复核".
TEST(DealJourney, ZhangweiConfirmsAFixedIncomeLineForReview)
{
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"),
          [](Desk& desk) {
              ConfirmFixedIncomeLine(
                  desk, QStringLiteral("770001"), QStringLiteral("确认成功（未复核）！"), [&](QWidget* page) {
                      auto* reviews = Child<QTableView>(page, "dbgrdCheckInfo");
                      ASSERT_TRUE(reviews);
                      // The record is waited for, because the list of reviews may be refreshed
                      // after the box has been closed.
                      EXPECT_TRUE(desk.WaitFor(
                          [&] { return Column(reviews, QStringLiteral("状态")).contains(QStringLiteral("未复核")); },
                          kStepMs, "the waiting record"));
                  });
          }}},
        [](testing_support::BackOfficeFixture& bo) { OpenAllDay(bo); },
        [](testing_support::BackOfficeFixture& bo) {
            // scalar returns a single value, so the columns are joined with '|'. The cast to
            // integer drops the decimals from the text. 1000 is the amount typed, not the 5,000
            // the line has left, and status 1 is the one the page shows as waiting.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select c_check_status || '|' || cast(en_amount as integer) || '|' || "
                                                 "l_basecombi_id from tcheckoutconfirm where l_daily_instruction_no = "
                                                 "930101 and vc_deal_no = '770001'"))
                          .toString(),
                      QStringLiteral("1|1000|121"));
        });
}

// Without review the deal is recorded at once: "委托成交成功!", the line lists 1,000 dealt.
TEST(DealJourney, ZhangweiRecordsAFixedIncomeDeal)
{
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"),
          [](Desk& desk) {
              ConfirmFixedIncomeLine(desk, QStringLiteral("770002"), QStringLiteral("委托成交成功!"), [&](QWidget* page) {
                  auto* grid = Child<QTableView>(page, "dbgrdInstr");
                  // The row is searched for on each call, because the refresh after the deal may
                  // move the line. If the line is missing, the result is an empty string and the
                  // wait goes on.
                  const auto dealt = [&] {
                      const int row = int(Column(grid, QStringLiteral("指令序号")).indexOf(QStringLiteral("930101")));
                      return Column(grid, QStringLiteral("已成交数量")).value(row);
                  };
                  EXPECT_TRUE(desk.WaitFor([&] { return dealt() == QStringLiteral("1,000"); }, kStepMs, "the dealt amount"))
                      << dealt().toStdString();
              });
          }}},
        [](testing_support::BackOfficeFixture& bo) { OpenAllDay(bo, "I"); },
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select c_busin_class || '|' || cast(en_deal_amount as integer) from "
                                                 "trealdeal where vc_deal_no = '770002'"))
                          .toString(),
                      QStringLiteral("I|1000"));
        });
}

// His unit runs short of cash: "确认" asks whether to go on. "No" leaves the panel filled and
// writes nothing; asked again, "Yes" files the review record.
TEST(DealJourney, ZhangweiGoesOnWithAFixedIncomeLineHisCashDoesNotCover)
{
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"),
          [](Desk& desk) {
              QWidget* page = LoadFixedIncomeLine(desk, QStringLiteral("770003"));
              ASSERT_TRUE(page);
              const QString asked = QStringLiteral("可用金额小于指令金额，是否继续当前操作？");
              // A single answer is given because "No" ends the confirmation: no second box may
              // follow. If one did, the wait inside would fail on the window left open.
              EXPECT_EQ(ConfirmAnswering(desk, page, {false}), QStringList{asked});
              auto* amount = Child<QLineEdit>(page, "edtAmount");
              // The panel keeps the deal number and the amount, so the second attempt below needs
              // no typing.
              EXPECT_EQ(amount->text(), QStringLiteral("1,000")) << "the panel stays";
              // This time two boxes come in turn: the question, answered "Yes", and then the
              // result, which has no choice to make.
              EXPECT_EQ(ConfirmAnswering(desk, page, {true, true}),
                        (QStringList{asked, QStringLiteral("确认成功（未复核）！")}));
              EXPECT_TRUE(amount->text().isEmpty()) << "the panel emptied";
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("固定收益")));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            OpenAllDay(bo);
            // Both figures are lowered, the current cash and en_tn_cash, so that the available
            // cash falls below what 1,000 units cost and the question comes up.
            bo.exec(QStringLiteral("update tassetday set en_current_cash = 1000, en_tn_cash = 0 where l_asset_id = 12"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // The count covers both attempts, so 1 shows that the refused one left no record.
            // max() is there because the deal number stands beside an aggregate. With one row it
            // is simply that row's number.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) || '|' || max(vc_deal_no) from tcheckoutconfirm where "
                                                 "l_daily_instruction_no = 930101"))
                          .toString(),
                      QStringLiteral("1|770003"));
        });
}

// zhangwei opens "大宗交易" and puts 930001 on its entry panel (a double click), then types the
// price 33.5, the counterparty's seat and the engaged number. The page; Window the window.
QWidget* LoadBulkTradeLine(Desk& desk, QWidget*& Window)
{
    QWidget* page = LoadLine(desk, QStringLiteral("大宗交易"), QStringLiteral("930001"), QStringLiteral("50,000"), Window);
    if (!page)
        return nullptr;
    auto* price = Child<QLineEdit>(page, "edtPrice");
    journeys::TypeOver(price, QStringLiteral("33.5"));
    // Tab ends the editing of the price before the next field is filled, so the page works with
    // 33.5 and not with a value still being typed. The engaged number below gets the same
    // treatment.
    QTest::keyClick(price, Qt::Key_Tab);
    journeys::TypeOver(Child<QLineEdit>(page, "edtRivalSeat"), QStringLiteral("23561"));
    auto* engaged = Child<QLineEdit>(page, "edtEngagedNo");
    journeys::TypeOver(engaged, QStringLiteral("10001"));
    QTest::keyClick(engaged, Qt::Key_Tab);
    return page;
}

// With cash transfers on (60254) the recorded deal's settlement goes to the fund-transfer library
// and reads sent; refused by the library's rule, the box adds the row's message and the
// settlement waits to be sent again.
void RecordFixedIncomeDealWithTransfers(const QString& dealNo, bool refused)
{
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"),
          [dealNo, refused](Desk& desk) {
              if (refused) {
                  // The refusal has to be in place before the deal is confirmed, since the
                  // transfer goes out as part of that confirmation.
                  ASSERT_TRUE(journeys::RefuseCashTransfers(QStringLiteral("BusinFlag=0"), QStringLiteral("划款额度不足")));
              }
              QStringList seen;
              // The expected text stays empty because the box is handed back in seen and compared
              // below, where the two cases differ.
              ConfirmFixedIncomeLine(
                  desk, dealNo, QString(), [](QWidget*) {}, &seen, QStringLiteral("青松基金"));
              ASSERT_EQ(seen.size(), 1);
              const QList<QJsonObject> lines = journeys::CashWireJournal();
              if (refused) {
                  // Only the beginning and the end of the message are compared, and the part in
                  // brackets between them is left open. The text begins with the success of the
                  // deal, as the refused transfer does not undo it.
                  EXPECT_TRUE(seen.first().startsWith(QStringLiteral("委托成交成功;(")) &&
                              seen.first().endsWith(QStringLiteral(")下达划款指令失败：划款额度不足")))
                      << seen.first().toStdString();
                  // The journal lists the commands that were sent, so a refused transfer must
                  // leave it empty.
                  EXPECT_TRUE(lines.isEmpty());
                  return;
              }
              EXPECT_EQ(seen.first(), QStringLiteral("委托成交成功!"));
              ASSERT_EQ(lines.size(), 1) << "one command for the deal's one settlement";
              // A journal entry is an object whose keys are offsets written as decimal text, so
              // the number is turned into a string for the lookup. An unknown key gives an empty
              // string.
              const auto text = [&](int Offset) { return lines.first().value(QString::number(Offset)).toString(); };
              // The counterparty was picked by a part of its name, and the command has to carry
              // the full one.
              EXPECT_EQ(text(288), QStringLiteral("青松基金管理有限公司"));
              EXPECT_TRUE(text(312).contains(QStringLiteral("31001228010001"))) << "the fund's own account";
              EXPECT_TRUE(text(316).contains(QStringLiteral("<count>"))) << text(316).toStdString();
              EXPECT_TRUE(text(356).contains(QStringLiteral("23国债10"))) << text(356).toStdString();
          }}},
        [](testing_support::BackOfficeFixture& bo) { OpenAllDay(bo, "I"); },
        [dealNo, refused](testing_support::BackOfficeFixture& bo) {
            // group_concat joins the status of all settlements of the deal. A single one gives "2"
            // or "4", while two would give something like "2,2" and fail, so the number of
            // settlements is checked along with the status.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select group_concat(s.c_cash_status) from tpendsettle s, trealdeal d "
                                                 "where d.vc_deal_no = ? and s.vc_original_no = "
                                                 "cast(d.l_realdeal_serial_no as text) and s.c_busin_class = 'I'"),
                                  {dealNo})
                          .toString(),
                      refused ? QStringLiteral("4") : QStringLiteral("2"));
        });
}

TEST(DealJourney, ZhangweiRecordsAFixedIncomeDealItsSettlementTransferred)
{
    RecordFixedIncomeDealWithTransfers(QStringLiteral("770003"), false);
}

TEST(DealJourney, ZhangweiRecordsAFixedIncomeDealTheTransferRefused)
{
    RecordFixedIncomeDealWithTransfers(QStringLiteral("770004"), true);
}

// Without review a bulk-trade line goes out as an entrust: zhangwei double-clicks 930001, types
// the price, the counterparty's seat and the engaged number, "确认", the entrust's confirmation
// and its result; the entrust waits for its deal confirmation, the market fills none of it.
TEST(DealJourney, ZhangweiSendsABulkTradeEntrust)
{
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"),
          [](Desk& desk) {
              QWidget* w = nullptr;
              QWidget* page = LoadBulkTradeLine(desk, w);
              ASSERT_TRUE(page);
              auto* amount = Child<QLineEdit>(page, "edtAmount");
              auto* confirm = Child<QAbstractButton>(page, "btnConfirm");
              EXPECT_TRUE(confirm->isEnabled()) << "60037 without \"E\": the entrust goes out at once";
              // The capital question when the unit runs short, then the confirmation and the result.
              QString confirmed, result;
              // This is a std::function and not a plain lambda because it hands itself on for the
              // next box. It is captured by reference, so it has to live until the last box is
              // closed.
              std::function<void(QWidget*)> answer = [&](QWidget* box) {
                  const bool entrust = box->objectName() == QLatin1String("FrmEntrustConfirm");
                  if (entrust)
                      (confirmed.isEmpty() ? confirmed : result) = testing_support::BoxText(box);
                  // A further box is expected until the result has been read. With a cash question
                  // first, the turns are: question, confirmation, result, and after the third
                  // nothing more is waited for.
                  if (result.isEmpty())
                      testing_support::WhenModal(answer, box, kStepMs);
                  // The two kinds of button are tried in this order: a box that asks has "Yes",
                  // and one that merely reports has "btnEnter".
                  if (auto* yes = box->findChild<QPushButton*>(QStringLiteral("btnYes")))
                      QTest::mouseClick(yes, Qt::LeftButton);
                  else
                      QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
              };
              testing_support::WhenModal(answer, nullptr, kStepMs);
              QTest::mouseClick(confirm, Qt::LeftButton);
              EXPECT_TRUE(desk.WaitFor([&] { return !result.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the confirmation and the result"));
              // The confirmation has to name the stock of the line, 600036, which shows that the
              // panel's own line is being sent.
              EXPECT_TRUE(confirmed.contains(QStringLiteral("600036"))) << confirmed.toStdString();
              // The panel may be emptied shortly after the result box has closed, so this is
              // waited for, not read at once.
              EXPECT_TRUE(desk.WaitFor([&] { return amount->text().isEmpty(); }, kStepMs, "the panel emptied"));
              // It waits on "大宗交易成交确认" under its engaged number.
              ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("大宗交易成交确认")));
              QWidget* deals = Child<QWidget>(w, "fmBulkEntrustDeal");
              ASSERT_TRUE(deals);
              auto* entrusts = Child<QTableView>(deals, "dbgdExecuteInfo");
              EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(entrusts, QStringLiteral("10001")); }, kStepMs,
                                       "the entrust to confirm"));
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("大宗交易")));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            bo.exec(QStringLiteral("update tsysparameter set vc_value = replace(vc_value, 'E', '') where l_serial_no = "
                                   "60037"));
            bo.exec(QStringLiteral("update tinstruction set l_begin_time = 0, l_end_time = 235959 where "
                                   "l_daily_instruction_no = 930001"));
            // The matcher is set to 'immediate' on purpose: the dealt amount of 0 checked below
            // then shows that this entrust is left out of the matching, not that the market was
            // slow.
            bo.exec(QStringLiteral("insert or replace into bo_matcher (l_id, vc_mode) values (1, 'immediate')"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // The expected text reads: class E, seat 23561 and engaged number 10001 as typed,
            // status 4, and nothing dealt yet.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select c_busin_class || '|' || vc_rival_seat || '|' || vc_engaged_no "
                                                 "|| '|' || c_entrust_status || '|' || cast(l_deal_amount as integer) "
                                                 "from tentrusts where l_daily_instruction_no = 930001 and "
                                                 "c_launch_flag = 'H'"))
                          .toString(),
                      QStringLiteral("E|23561|10001|4|0"));
        });
}

// As the demo ships (60037 naming "E") zhangwei's "确认" on 930001 files a review record (the cash question
// answered "Yes" when his unit runs short), and lina finds it waiting on "大宗交易确认复核".
TEST(DealJourney, ZhangweiFilesABulkTradeConfirmationThatLinaListsForReview)
{
    const journeys::Script zhangwei = [](Desk& desk) {
        QWidget* w = nullptr;
        QWidget* page = LoadBulkTradeLine(desk, w);
        ASSERT_TRUE(page);
        QStringList seen;
        const QString done = QStringLiteral("确认成功（未复核）！");
        // How many boxes come depends on the cash the unit has, so the chain is not counted. It
        // goes on answering until the box with the final text has been seen.
        std::function<void(QWidget*)> answer = [&](QWidget* box) {
            seen << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0).trimmed();
            // The next answer is arranged before this box is clicked. After the final text nothing
            // more is set up, so no handler is left over for a later dialog.
            if (seen.last() != done)
                testing_support::WhenModal(answer, box, kStepMs);
            if (auto* yes = box->findChild<QPushButton*>(QStringLiteral("btnYes")))
                QTest::mouseClick(yes, Qt::LeftButton);
            else
                testing_support::CloseBox(box);
        };
        testing_support::WhenModal(answer, nullptr, kStepMs);
        QTest::mouseClick(Child<QAbstractButton>(page, "btnConfirm"), Qt::LeftButton);
        EXPECT_TRUE(desk.WaitFor([&] { return seen.contains(done) && !QApplication::activeModalWidget(); }, kStepMs, "确认"))
            << seen.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(Child<QLineEdit>(page, "edtAmount")->text().isEmpty()) << "the panel emptied";
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("大宗交易")));
    };
    const journeys::Script lina = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("大宗交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("大宗交易"), 0);
        ASSERT_TRUE(w);
        ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("大宗交易确认复核")));
        QWidget* review = Child<QWidget>(w, "FixedIncomeCheckForm");
        ASSERT_TRUE(review);
        // The page for deal confirmations on this window has a list of the same object name, so
        // the search starts from the review page.
        auto* list = Child<QTableView>(review, "dbgdExecuteInfo");
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("930001")); }, kStepMs,
                                 "zhangwei's waiting confirmation"));
        const int row = int(Column(list, QStringLiteral("指令序号")).indexOf(QStringLiteral("930001")));
        // ShownColumn is used here so that the checks read what lina sees, and not a hidden column
        // that may carry the same title.
        EXPECT_EQ(ShownColumn(list, QStringLiteral("状态")).value(row), QStringLiteral("未复核"));
        EXPECT_EQ(ShownColumn(list, QStringLiteral("成交数量")).value(row), QStringLiteral("50,000"));
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("964301"))) << "the fixed-income records stay on their window";
        EXPECT_FALSE(Child<QWidget>(review, "btnBack")->isVisible());
        // Ticking the box for approved records must add to the list and not replace it: the
        // waiting record has to stay.
        journeys::Tick(Child<QAbstractButton>(review, "chkCheck"), true);
        EXPECT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("930001")); }, kStepMs, "显示复核通过"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("大宗交易")));
    };
    // The order of the two matters. zhangwei files the record first, and lina works on the same
    // back office afterwards, where she finds it.
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"), zhangwei}, {DemoOperator("lina"), lina}},
        [](testing_support::BackOfficeFixture& bo) {
            bo.exec(QStringLiteral("update tinstruction set l_begin_time = 0, l_end_time = 235959 where "
                                   "l_daily_instruction_no = 930001"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // The record has the full 50,000, as the test leaves the loaded amount alone. Operator
            // 2 is zhangwei, who entered it, and status 1 shows that lina's look at the list
            // changed nothing.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select c_busin_class || '|' || c_check_status || '|' || "
                                                 "cast(en_amount as integer) || '|' || l_input_operator from "
                                                 "tcheckoutconfirm where l_daily_instruction_no = 930001"))
                          .toString(),
                      QStringLiteral("E|1|50000|2"));
        });
}

TEST(DealJourney, ReviewTabsFollowTheClassesAndTheRights)
{
    // One check serves both outcomes: whether the tab is visible is compared with what the
    // operator should see. The window is closed again, so that the next call starts from a freshly
    // opened one.
    const auto tabsOf = [](Desk& desk, const char* item, const char* reviewTab, bool shown) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QString::fromUtf8(item));
        QWidget* w = desk.WaitForWindow(QString::fromUtf8(item), 0);
        ASSERT_TRUE(w);
        EXPECT_EQ(VisibleTabs(Child<QTabWidget>(w, "pgMain")).contains(QString::fromUtf8(reviewTab)), shown)
            << desk.Who().name << " " << item;
        EXPECT_TRUE(desk.CloseWithTab(QString::fromUtf8(item)));
    };
    // The empty second argument leaves the demo data as it ships, with both classes under review.
    // The operator is then the one thing that differs between the two halves, so the rights alone
    // decide about the tabs.
    journeys::RunJourneys({{DemoOperator("lina"),
                            [&](Desk& desk) {
                                tabsOf(desk, "大宗交易", "大宗交易确认复核", true);
                                tabsOf(desk, "固定收益", "固定收益成交确认复核", true);
                            }},
                           {DemoOperator("zhangwei"),
                            [&](Desk& desk) {
                                tabsOf(desk, "大宗交易", "大宗交易确认复核", false);
                                tabsOf(desk, "固定收益", "固定收益成交确认复核", false);
                            }}},
                          {});
}

}  // namespace
