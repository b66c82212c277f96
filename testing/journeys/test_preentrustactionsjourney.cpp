// What lina does with her pre-entrusts in "预埋单监控": she pauses an untriggered one and
// activates it again, cancels her triggered single (its working entrust withdrawn first),
// launches her manual one (its entrust listed below, the row triggered) and pauses a batch from
// "批量委托明细" → "批量委托执行情况".
#include "testing/journeys/desk.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::RowsShowing;

namespace {

// The first row showing both texts (the second may open a cell); -1 when none.
int RowWith(const QAbstractItemView* grid, const QString& a, const QString& b)
{
    // The first text must equal a cell and the second need only begin one. Both are looked for in
    // every column, so callers pass a status and a condition without saying where they stand.
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        bool hasA = false, hasB = false;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString t = m->index(r, c).data().toString();
            hasA = hasA || t == a;
            hasB = hasB || t.startsWith(b);
        }
        if (hasA && hasB)
            return r;
    }
    return -1;
}

int ColumnTitled(const QAbstractItemView* grid, const QString& title)
{
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

QString Cell(const QTableView* grid, int row, const QString& title)
{
    // An unknown title gives column -1, whose index is invalid and reads as empty text, so a wait
    // on the cell runs out instead of matching.
    return grid->model()->index(row, ColumnTitled(grid, title)).data().toString();
}

// A click on the row's "触发条件" cell: the current row and its buttons.
void ClickRow(QTableView* grid, int row)
{
    const QModelIndex at = grid->model()->index(row, ColumnTitled(grid, QStringLiteral("触发条件")));
    // visualRect() is in viewport coordinates and gives no usable place to click for a cell
    // scrolled away, so the cell is brought in before its centre is clicked.
    grid->scrollTo(at);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
}

// A toggle: a second call on the same row takes the tick off, which the journey does after an
// action so that the next one finds no other row ticked.
void TickRow(QTableView* grid, int row)
{
    ClickRow(grid, row);
    const QModelIndex at = grid->model()->index(row, ColumnTitled(grid, QStringLiteral("触发条件")));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
}

TEST(PreEntrustActionsJourney, LinaPausesActivatesCancelsAndLaunchesAndPausesABatch)
{
    // The three parts are the operator with her steps, a preparation of the back office, left
    // empty here because the journey uses the data as it stands, and the checks on the stored rows
    // afterwards.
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
              ASSERT_TRUE(pre);
              auto* untriggered = w->findChild<QCheckBox*>(QStringLiteral("chkUnTrigger"));
              ASSERT_TRUE(untriggered);
              // With the box ticked the list holds 6 rows; unticking it lifts the filter and gives
              // 10. The journey needs the unfiltered list, since a row whose status changes must
              // stay in it, at the same place, to be read again.
              ASSERT_TRUE(desk.WaitFor([&] { return pre->model()->rowCount() == 6; }, kStepMs, "her untriggered ones"));
              QTest::mouseClick(untriggered, Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return pre->model()->rowCount() == 10; }, kStepMs, "all her pre-entrusts"));
              auto* pause = w->findChild<QPushButton*>(QStringLiteral("btnPause"));
              auto* active = w->findChild<QPushButton*>(QStringLiteral("btnActive"));
              auto* del = w->findChild<QPushButton*>(QStringLiteral("kwbtbtnDel"));
              auto* man = w->findChild<QPushButton*>(QStringLiteral("btnMan"));
              auto* batch = w->findChild<QPushButton*>(QStringLiteral("btnShowBatch"));
              ASSERT_TRUE(pause && active && del && man && batch);
              // Answers are set up before the click, because a modal box runs its own event loop
              // and may hold the click until it closes. The wait needs the full number of boxes
              // and no modal left. EXPECT is used since a fatal assertion can't stand in a lambda
              // that returns a value; callers check the size before they index the list.
              const auto answered = [&](QPushButton* button, int boxes, const char* what) {
                  QStringList seen;
                  testing_support::AnswerBoxes(&seen, boxes, nullptr, true);
                  QTest::mouseClick(button, Qt::LeftButton);
                  EXPECT_TRUE(desk.WaitFor([&] { return seen.size() == boxes && !QApplication::activeModalWidget(); },
                                           kStepMs, what));
                  return seen;
              };

              // Her waiting quote condition: paused, then activated.
              int row = RowWith(pre, QStringLiteral("未触发"), QStringLiteral("当最新价"));
              ASSERT_GE(row, 0);
              TickRow(pre, row);
              ASSERT_TRUE(pause->isEnabled());
              QStringList seen = answered(pause, 2, "the question and the results");
              ASSERT_EQ(seen.size(), 2);
              EXPECT_TRUE(seen[0].contains(QStringLiteral("是否要暂停？"))) << seen[0].toStdString();
              EXPECT_TRUE(seen[1].contains(QStringLiteral("共[1]条成功,[0]失败"))) << seen[1].toStdString();
              ASSERT_TRUE(desk.WaitFor([&] { return Cell(pre, row, QStringLiteral("状态")) == QStringLiteral("已暂停"); },
                                       kStepMs, "paused"));
              // A click on the row that is already current would not change the current row, so
              // another is visited first (row 1 if ours is 0, otherwise row 0). Single clicks
              // leave the tick in place for the activation.
              ClickRow(pre, row == 0 ? 1 : 0);
              ClickRow(pre, row);
              ASSERT_TRUE(active->isEnabled());
              seen = answered(active, 2, "activated");
              EXPECT_TRUE(desk.WaitFor([&] { return Cell(pre, row, QStringLiteral("状态")) == QStringLiteral("未触发"); },
                                       kStepMs, "waiting again"));
              TickRow(pre, row);  // unticked

              // The triggered single: its three working entrusts (one at the market, two more for the
              // modify window) withdrawn as a list ("委托撤单确认"), then cancelled.
              row = RowWith(pre, QStringLiteral("已触发"), QStringLiteral("触发时间：09:30:00"));
              ASSERT_GE(row, 0);
              TickRow(pre, row);
              ASSERT_TRUE(del->isEnabled());
              // Cancelling chains four boxes, answered in turn: the question at 0, the
              // withdrawal's confirmation at 1, its result at 2, which is counted but not read,
              // and the totals at 3.
              seen = answered(del, 4, "the question, the withdraw, its result and the results");
              ASSERT_EQ(seen.size(), 4);
              EXPECT_TRUE(seen[0].contains(QStringLiteral("是否要撤销？"))) << seen[0].toStdString();
              EXPECT_TRUE(seen[1].startsWith(QStringLiteral("委托撤单确认")) &&
                          seen[1].contains(QStringLiteral("共撤销 3条")))
                  << seen[1].toStdString();
              EXPECT_TRUE(seen[3].contains(QStringLiteral("共[1]条成功,[0]失败"))) << seen[3].toStdString();
              EXPECT_TRUE(desk.WaitFor([&] { return Cell(pre, row, QStringLiteral("状态")) == QStringLiteral("已删除"); },
                                       kStepMs, "cancelled"));
              TickRow(pre, row);

              // Her manual one: "委托确认", OK; its entrust below, the row triggered.
              row = RowWith(pre, QStringLiteral("IF2701"), QStringLiteral("手工触发"));
              ASSERT_GE(row, 0);
              TickRow(pre, row);
              seen = answered(man, 2, "the order's confirmation and its result");
              ASSERT_EQ(seen.size(), 2);
              EXPECT_TRUE(seen[0].startsWith(QStringLiteral("委托确认"))) << seen[0].toStdString();
              EXPECT_TRUE(seen[1].contains(QStringLiteral("委托下达成功"))) << seen[1].toStdString();
              EXPECT_TRUE(desk.WaitFor([&] { return Cell(pre, row, QStringLiteral("状态")) == QStringLiteral("已触发"); },
                                       kStepMs, "launched"));
              QWidget* leafForm = w->findChild<QWidget*>(QStringLiteral("frmFuturePreEntrustViewLeaf"));
              ASSERT_TRUE(leafForm);
              // The table is searched for inside the leaf form, as an unnamed lookup from the
              // whole window could return another grid, such as the pre-entrust list.
              QTableView* leaf = leafForm->findChild<QTableView*>();
              ASSERT_TRUE(leaf);
              EXPECT_TRUE(desk.WaitFor([&] { return leaf->model()->rowCount() == 1; }, kStepMs, "its entrust below"))
                  << leaf->model()->rowCount() << " ticked: " << RowsShowing(pre, QStringLiteral("已触发"));
              TickRow(pre, row);

              // The batch of three: its window pauses it, and "暂停" becomes "激活".
              row = RowWith(pre, QStringLiteral("未触发"), QStringLiteral("触发间隔：5  起始价/增幅：3,900.00/0.20"));
              ASSERT_GE(row, 0);
              ClickRow(pre, row);
              ASSERT_TRUE(batch->isEnabled());
              bool paused = false;
              QString caption;
              // Registered before the button is clicked, since the batch window is modal and may
              // hold that click until it closes. Results go into caption and paused, which are
              // checked once the window is gone.
              testing_support::WhenModal(
                  [&](QWidget* window) {
                      caption = window->windowTitle();
                      auto* stop = window->findChild<QPushButton*>(QStringLiteral("btnStop"));
                      auto* close = window->findChild<QPushButton*>(QStringLiteral("btnClose"));
                      // The button must offer 暂停 at first, or finding 激活 later would prove
                      // nothing. On failure the window is closed here so that the journey isn't
                      // left behind a modal.
                      if (!stop || !close || stop->text() != QStringLiteral("暂停")) {
                          ADD_FAILURE() << "no 暂停 on the batch window";
                          testing_support::CloseBox(window);
                          return;
                      }
                      QStringList asked;
                      testing_support::AnswerBoxes(&asked, 1, window, true);
                      QTest::mouseClick(stop, Qt::LeftButton);
                      // Read straight after the click without a wait, so the question must be
                      // asked and answered, and the button relabelled, before the click returns.
                      EXPECT_EQ(asked.size(), 1);
                      paused = stop->text() == QStringLiteral("激活");
                      QTest::mouseClick(close, Qt::LeftButton);
                  },
                  nullptr, kStepMs);
              QTest::mouseClick(batch, Qt::LeftButton);
              // The caption is empty until the window has been seen, so this cannot pass before it
              // opens; the second half waits for it to close.
              EXPECT_TRUE(desk.WaitFor([&] { return !caption.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the batch window"));
              EXPECT_EQ(caption, QStringLiteral("批量委托执行情况"));
              EXPECT_TRUE(paused) << "the reloaded batch is paused";
              EXPECT_TRUE(desk.WaitFor([&] { return Cell(pre, row, QStringLiteral("状态")) == QStringLiteral("已暂停"); },
                                       kStepMs, "the batch paused on the monitor"));
              desk.CloseWithTab(QStringLiteral("期货交易"));
          }}},
        [](testing_support::BackOfficeFixture&) {},
        [](testing_support::BackOfficeFixture& bo) {
            auto& db = bo.office().database();
            // Each item is the serial number followed by its status digit: 421 is number 42 at
            // status 1, 485 is number 48 at status 5. The inner select sorts first because
            // group_concat promises no order of its own.
            EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(l_serial_no || c_status, ',') from (select * from "
                                               "tfuturepreentrust where l_serial_no in (42, 45, 46, 47, 48) order by "
                                               "l_serial_no)"))
                          .toString(),
                      QStringLiteral("421,454,464,472,485"));
            EXPECT_NE(db.scalar(QStringLiteral("select c_entrust_status from tentrusts where l_entrust_serial_no = 12342"))
                          .toString(),
                      QStringLiteral("2"))
                << "withdrawn before the cancel";
        });
}

}  // namespace
