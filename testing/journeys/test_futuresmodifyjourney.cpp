// "委托修改" of the futures desk as lina works it from "预埋单监控": her triggered single ticked,
// one of its working entrusts marked and F8 pressed; one tick up and one lot more, "确定",
// confirmed: the window closes and the view lists the replacement; Delete on the replacement
// asks "委托撤单确认".
#include "testing/journeys/desk.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// Returns the first column whose horizontal header reads exactly the title, or -1 when none does.
// Finding columns by title keeps the journey working when the grid's column order changes.
int ColumnTitled(const QAbstractItemView* grid, const QString& title)
{
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

// The row whose column shows the text; -1 when none.
int RowShowing(const QAbstractItemView* grid, int column, const QString& text)
{
    // The comparison is on the displayed text and exact, so a number has to be passed in the form
    // the grid shows it. With duplicates the topmost row wins.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, column).data().toString() == text)
            return r;
    return -1;
}

// A click on the cell, F2, the text typed over and Enter.
void TypeInto(QTableView* grid, int row, int column, const QString& text)
{
    // visualRect answers in viewport coordinates, so the click has to go to the viewport and not
    // to the grid itself.
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(grid, Qt::Key_F2);
    // A QPointer because Enter can delete the editor while the events below are run; it then turns
    // null, and the check after the loop reads that as closed.
    QPointer<QLineEdit> editor;
    // The viewport may hold line edits of other cells or hidden ones, so the editor must be
    // visible and cover the centre of the clicked cell.
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible() && e->geometry().contains(cell.center()))
            editor = e;
    // A fatal failure leaves only this helper; the journey that called it goes on with its next
    // line.
    ASSERT_TRUE(editor) << "an editor on the cell";
    editor->selectAll();
    QTest::keyClicks(editor, text);
    EXPECT_EQ(editor->text(), text);
    QTest::keyClick(editor, Qt::Key_Return);
    // the queued commit, then what it posts (the shared figures)
    for (int i = 0; i < 3; ++i) {
        // Posted events may post others in turn, so the pair runs three times instead of once.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(!editor || !editor->isVisible()) << "closed by Enter";
    // The edit value is compared without thousands commas, so "3,950.2" in the model matches the
    // typed "3950.2".
    EXPECT_EQ(grid->model()->index(row, column).data(Qt::EditRole).toString().remove(QLatin1Char(',')), text)
        << QApplication::activeModalWidget()->objectName().toStdString();
}

TEST(FuturesModifyJourney, LinaReplacesAndWithdrawsHerPreEntrustsWorkingEntrusts)
{
    // The script drives the desk and leaves the replacement working; the last lambda then reads
    // the database to see what the clicks really changed.
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("期货交易"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("期货交易"), 0);
              ASSERT_TRUE(w);
              auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pgcMain"));
              ASSERT_TRUE(pages);
              ASSERT_TRUE(journeys::ClickTab(pages, QStringLiteral("预埋单监控")));
              auto* pre = w->findChild<QTableView*>(QStringLiteral("dbgPreEntrust"));
              auto* untriggered = w->findChild<QCheckBox*>(QStringLiteral("chkUnTrigger"));
              ASSERT_TRUE(pre && untriggered);
              ASSERT_TRUE(desk.WaitFor([&] { return pre->model()->rowCount() > 0; }, kStepMs, "her pre-entrusts"));
              QTest::mouseClick(untriggered, Qt::LeftButton);
              const int condition = ColumnTitled(pre, QStringLiteral("触发条件"));
              const int state = ColumnTitled(pre, QStringLiteral("状态"));
              ASSERT_GE(condition, 0);
              ASSERT_GE(state, 0);
              // Set inside the polled lambda, because the click on the check box can change the
              // rows. The search stops at the first row that is both "已触发" and conditioned on
              // 09:30:00.
              int single = -1;
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      for (int r = 0; r < pre->model()->rowCount() && single < 0; ++r)
                          if (pre->model()->index(r, state).data().toString() == QStringLiteral("已触发") &&
                              pre->model()->index(r, condition).data().toString().contains(QStringLiteral("09:30:00")))
                              single = r;
                      return single >= 0;
                  },
                  kStepMs, "her triggered single"));
              const QRect at = pre->visualRect(pre->model()->index(single, condition));
              // The plain click goes before the double click because an item view takes a double
              // click only on the index the last press landed on.
              QTest::mouseClick(pre->viewport(), Qt::LeftButton, {}, at.center());
              QTest::mouseDClick(pre->viewport(), Qt::LeftButton, {}, at.center());

              QWidget* leafForm = w->findChild<QWidget*>(QStringLiteral("frmFuturePreEntrustViewLeaf"));
              ASSERT_TRUE(leafForm);
              QTableView* leaf = leafForm->findChild<QTableView*>();
              ASSERT_TRUE(leaf);
              // Four is the starting count, serials 12341, 12342, 12521 and 12522; the replacement
              // is later recognised as the fifth row.
              ASSERT_TRUE(desk.WaitFor([&] { return leaf->model()->rowCount() == 4; }, kStepMs, "its four entrusts"));
              const int serialColumn = ColumnTitled(leaf, QStringLiteral("委托序号"));
              ASSERT_GE(serialColumn, 0);
              const int sell = RowShowing(leaf, serialColumn, QStringLiteral("12521"));
              ASSERT_GE(sell, 0);
              QTest::mouseClick(leaf->viewport(), Qt::LeftButton, {},
                                leaf->visualRect(leaf->model()->index(sell, serialColumn)).center());

              // F8: her sell to open in the modify window, one tick up and one lot more.
              QStringList seen;
              bool closed = false;
              // The handler is set up before F8 is pressed, as a modal window with its own event
              // loop would hold up the key press until it is closed.
              WhenModalNamed(
                  QStringLiteral("frmFutureEntrustModify"),
                  [&](QWidget* window) {
                      auto* grid = Child<QTableView>(window, "dbgrdhEntrust");
                      ASSERT_TRUE(grid);
                      ASSERT_EQ(grid->model()->rowCount(), 1);
                      const int serial = ColumnTitled(grid, QStringLiteral("委托序号"));
                      EXPECT_EQ(grid->model()->index(0, serial).data().toString(), QStringLiteral("12521"));
                      // Column 0 carries the check box, and the one row has to arrive ticked: the
                      // script never ticks it.
                      EXPECT_EQ(grid->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
                      TypeInto(grid, 0, ColumnTitled(grid, QStringLiteral("委托数量")), QStringLiteral("3"));
                      TypeInto(grid, 0, ColumnTitled(grid, QStringLiteral("委托价格")), QStringLiteral("3950.2"));
                      // The quantity is read again after the price was typed, so a price edit that
                      // resets the quantity is caught here.
                      EXPECT_EQ(grid->model()->index(0, ColumnTitled(grid, QStringLiteral("委托数量"))).data().toString(),
                                QStringLiteral("3"));
                      desk.Picture("futuresmodify", window);
                      // Two boxes are expected from one click on "确定", the confirmation and then
                      // the result, so the answers are prepared before the click.
                      testing_support::AnswerBoxes(&seen, 2, window, true);
                      QTest::mouseClick(Child<QPushButton>(window, "btnYes"), Qt::LeftButton);
                      // Read as soon as the click returns: true only if the window went away as
                      // part of the accepted send.
                      closed = !window->isVisible();
                  },
                  kStepMs);
              QTest::keyClick(leaf, Qt::Key_F8);
              // An open modal window would block the clicks on the leaf grid that follow, so the
              // script waits until none is left.
              ASSERT_TRUE(desk.WaitFor([&] { return !QApplication::activeModalWidget(); }, kStepMs, "the window closed"));
              EXPECT_TRUE(closed) << "closed by the accepted send";
              // Fatal, because the next lines index both entries. Each entry is the box's title, a
              // bar and its text.
              ASSERT_EQ(seen.size(), 2);
              EXPECT_TRUE(seen[0].startsWith(QStringLiteral("委托修改确认|"))) << seen[0].toStdString();
              // The entrust stood at 2 lots and 3 was typed, so the confirmation must show the
              // change as "2 -> 3".
              EXPECT_TRUE(seen[0].contains(QStringLiteral("2 -> 3"))) << seen[0].toStdString();
              EXPECT_TRUE(seen[1].contains(QStringLiteral("下达成功"))) << seen[1].toStdString();
              // Four rows plus one: the replaced entrust stays listed beside its replacement.
              EXPECT_TRUE(desk.WaitFor([&] { return leaf->model()->rowCount() == 5; }, kStepMs, "the replacement listed"));

              // Delete on the replacement (reported): the withdraw's confirmation.
              w->window()->activateWindow();
              // The replacement's serial is not known beforehand, so it is found as the row whose
              // serial is none of the four that were there at the start.
              int close = -1;
              for (int r = 0; r < leaf->model()->rowCount(); ++r) {
                  const QString n = leaf->model()->index(r, serialColumn).data().toString();
                  if (n != QStringLiteral("12341") && n != QStringLiteral("12342") && n != QStringLiteral("12521") &&
                      n != QStringLiteral("12522"))
                      close = r;
              }
              ASSERT_GE(close, 0);
              QTest::mouseClick(leaf->viewport(), Qt::LeftButton, {},
                                leaf->visualRect(leaf->model()->index(close, serialColumn)).center());
              QString asked;
              WhenModalNamed(
                  QStringLiteral("FrmEntrustConfirm"),
                  [&asked](QWidget* box) {
                      asked = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                      // Cancelled on purpose: the replacement stays as it was, and the database
                      // check below looks for it with status '4'.
                      QTest::mouseClick(Child<QPushButton>(box, "btnCancel"), Qt::LeftButton);
                  },
                  kStepMs);
              QTest::keyClick(leaf, Qt::Key_Delete);
              EXPECT_TRUE(desk.WaitFor([&] { return !asked.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the withdraw's confirmation"));
              EXPECT_TRUE(asked.startsWith(QStringLiteral("委托撤单确认|"))) << asked.toStdString();
              desk.CloseWithTab(QStringLiteral("期货交易"));
          }}},
        [](testing_support::BackOfficeFixture&) {},
        [](testing_support::BackOfficeFixture& bo) {
            auto& db = bo.office().database();
            // Both status columns are joined into one text, so "93" means entrust status 9 and
            // modify status 3. A null in either would make the whole text null and fail the check.
            EXPECT_EQ(db.scalar(QStringLiteral("select c_entrust_status || c_modify_status from tentrusts where "
                                               "l_entrust_serial_no = 12521"))
                          .toString(),
                      QStringLiteral("93"));
            EXPECT_EQ(db.scalar(QStringLiteral("select l_entrust_amount || '@' || en_entrust_price from tentrusts where "
                                               "l_batch_serial_no = 12348 and c_entrust_direction = 'X' and "
                                               "c_entrust_status = '4'"))
                          .toString(),
                      QStringLiteral("3@3950.2"))
                << "replaced, and its withdraw not confirmed";
        });
}

}  // namespace
