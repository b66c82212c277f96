// "预埋单监控" of the futures desk as lina works it: her pre-entrusts in words, the batch as
// one row, the triggered time condition ticked and its two entrusts listed below with the
// pre-entrust's number, the working one followed through a fill, and a status box that clears
// the ticks. Then the same on the compact desk's "F9预埋单监控": buy/sell and open/close words,
// its buttons on the list's bar, never disabled, saying so when no ticked row qualifies.
#include "testing/journeys/desk.h"
#include "testing/backoffice_fixture.h"
#include "testing/drawn.h"
#include "testing/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::RowsShowing;
using testing_support::ColumnTitled;

namespace {

// The row whose cells show both texts; -1 when none.
int RowWith(const QAbstractItemView* grid, const QString& a, const QString& b)
{
    // Both texts must equal a whole cell, so a condition has to be given in full, down to its
    // count such as 共：3笔. The columns they stand in don't matter.
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        bool hasA = false, hasB = false;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString t = m->index(r, c).data().toString();
            hasA = hasA || t == a;
            hasB = hasB || t == b;
        }
        if (hasA && hasB)
            return r;
    }
    return -1;
}

// The "序号" the user reads on the rows of one type, top down.
QStringList ShownSerials(QTableView* grid, const QString& type)
{
    // If either title is missing its column is -1 and the loop never starts, so the caller
    // compares against an empty list.
    const int serial = ColumnTitled(grid, QStringLiteral("序号")), kind = ColumnTitled(grid, QStringLiteral("类型"));
    QStringList shown;
    for (int r = 0; serial >= 0 && kind >= 0 && r < grid->model()->rowCount(); ++r) {
        // The row is scrolled into view before its cells are read through Drawn. That way the
        // check covers the number as displayed, such as a batch's number, and not the raw value in
        // the model.
        grid->scrollTo(grid->model()->index(r, serial));
        if (journeys::Drawn(grid, grid->model()->index(r, kind)).text == type)
            shown << journeys::Drawn(grid, grid->model()->index(r, serial)).text;
    }
    return shown;
}

QString CurrentTab(QTabWidget* pages)
{
    // An ampersand in a tab's text marks its keyboard shortcut and isn't shown, so it is dropped
    // before the compare: &F9预埋单监控 would become F9预埋单监控. With no current tab the index is -1 and
    // the text is empty.
    return pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')).trimmed();
}

// A double click on the row's "触发条件" cell ticks or unticks it.
void ToggleRow(QTableView* grid, int row)
{
    const QModelIndex at = grid->model()->index(row, ColumnTitled(grid, QStringLiteral("触发条件")));
    grid->scrollTo(at);
    // The single click makes the row current and leaves its tick alone; the double click then
    // changes the tick once, so two calls on a row cancel out.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
}

int CheckedRows(const QAbstractItemView* grid)
{
    int n = 0;
    // The tick is held in column 0. A cell without a check state reads as 0, the value of
    // Qt::Unchecked, and Qt::Checked is 2, so a partly checked cell, 1, isn't counted either.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        n += grid->model()->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0;
    return n;
}

TEST(PreEntrustMonitorJourney, LinaTicksHerTriggeredConditionAndFollowsItsEntrusts)
{
    // Before she starts, the second argument moves entrust 12342 to status 4, where the simulated
    // market will fill it; after her steps, the third reads that entrust back from the database.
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
              // The 未触发 box comes ticked, so the list opens filtered. The row count serves as the
              // sign that a reload has arrived, here and after the clicks on the boxes: 6, then
              // 10, then 2 under 已暂停.
              ASSERT_TRUE(desk.WaitFor([&] { return pre->model()->rowCount() == 6; }, kStepMs,
                                       "her untriggered pre-entrusts under 未触发"));
              auto* untriggered = w->findChild<QCheckBox*>(QStringLiteral("chkUnTrigger"));
              auto* paused = w->findChild<QCheckBox*>(QStringLiteral("chkPause"));
              ASSERT_TRUE(untriggered && paused);
              EXPECT_TRUE(untriggered->isChecked());

              // No box: every state of hers, the batch of three as one row.
              QTest::mouseClick(untriggered, Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return pre->model()->rowCount() == 10; }, kStepMs, "all her pre-entrusts"));
              EXPECT_EQ(RowsShowing(pre, QStringLiteral("触发时间：09:30:00")), 2) << "the paused and the triggered one";
              EXPECT_EQ(RowsShowing(pre, QStringLiteral("混合")), 3) << "her three batches, the three folded into one";
              EXPECT_EQ(RowsShowing(pre, QStringLiteral("手工触发")), 2);
              // The comparison covers order as well as content, so the batches must appear top
              // down as 9860, 12340, 12350, and a batch that was not folded would add entries.
              EXPECT_EQ(ShownSerials(pre, QStringLiteral("批量单")),
                        (QStringList{QStringLiteral("9860"), QStringLiteral("12340"), QStringLiteral("12350")}))
                  << "a batch under its batch's number";
              EXPECT_FALSE(ShownSerials(pre, QStringLiteral("偏移价格单")).contains(QStringLiteral("0")));
              // The batch is described in one text: interval 5, start price 3,900.00 with a step
              // of 0.20, start quantity 1 with a step of 0, 3 orders. The match is exact, so the
              // double spaces and the thousands separator count too.
              const int batch = RowWith(pre,
                                        QStringLiteral("触发间隔：5  起始价/增幅：3,900.00/0.20  起始量/增幅：1/0  共：3笔"),
                                        QStringLiteral("未触发"));
              EXPECT_GE(batch, 0) << "triggered and untriggered make the batch untriggered";

              // She ticks the triggered single with a double click: its two entrusts below.
              const int single = RowWith(pre, QStringLiteral("已触发"), QStringLiteral("触发时间：09:30:00"));
              ASSERT_GE(single, 0);
              const int condition = ColumnTitled(pre, QStringLiteral("触发条件"));
              ASSERT_GE(condition, 0);
              // The condition column may lie outside the view, and visualRect() gives a usable
              // place to click only for a cell that is in it, hence the scroll before both clicks.
              pre->scrollTo(pre->model()->index(single, condition));
              QTest::mouseClick(pre->viewport(), Qt::LeftButton, {},
                                pre->visualRect(pre->model()->index(single, condition)).center());
              QTest::mouseDClick(pre->viewport(), Qt::LeftButton, {},
                                 pre->visualRect(pre->model()->index(single, condition)).center());
              EXPECT_EQ(CheckedRows(pre), 1);
              auto* del = w->findChild<QWidget*>(QStringLiteral("kwbtbtnDel"));
              ASSERT_TRUE(del);
              EXPECT_TRUE(del->isEnabled()) << "one of its entrusts still works";
              QWidget* leafForm = w->findChild<QWidget*>(QStringLiteral("frmFuturePreEntrustViewLeaf"));
              ASSERT_TRUE(leafForm);
              QTableView* leaf = leafForm->findChild<QTableView*>();
              ASSERT_TRUE(leaf);
              // its two finished or at the market, and two more still working to modify
              ASSERT_TRUE(desk.WaitFor([&] { return leaf->model()->rowCount() == 4; }, kStepMs, "its four entrusts"));
              pre->scrollTo(pre->model()->index(single, 0));  // back to the list's first columns
              desk.Picture("preentrust");
              const int number = ColumnTitled(leaf, QStringLiteral("预埋单序号"));
              ASSERT_GE(number, 0);
              EXPECT_FALSE(leaf->isColumnHidden(number));
              // Each entrust must carry the number of the ticked pre-entrust, 12348, so a row
              // belonging to another one would fail here.
              for (int r = 0; r < 4; ++r)
                  EXPECT_EQ(leaf->model()->index(r, number).data().toString(), QStringLiteral("12348"));
              EXPECT_EQ(RowsShowing(leaf, QStringLiteral("100%")), 1) << "the first dealt, the second waiting";
              const int type = ColumnTitled(leaf, QStringLiteral("价格类型"));
              ASSERT_GE(type, 0);
              for (int r = 0; r < 4; ++r) {
                  leaf->scrollTo(leaf->model()->index(r, type));
                  EXPECT_EQ(journeys::Drawn(leaf, leaf->model()->index(r, type)).text, QStringLiteral("限价")) << r;
              }

              // The market fills the working one: its row follows the push.
              desk.Admin({{"command", "match"}, {"mode", "immediate"}});
              EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(leaf, QStringLiteral("100%")) == 2; }, kStepMs,
                                       "the working entrust dealt"));
              QTest::mouseClick(leaf->viewport(), Qt::LeftButton, {},
                                leaf->visualRect(leaf->model()->index(0, number)).center());

              // "已暂停" clears the ticks: the paused two alone, nothing below.
              QTest::mouseClick(paused, Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return pre->model()->rowCount() == 2; }, kStepMs, "her paused ones"));
              EXPECT_EQ(CheckedRows(pre), 0);
              EXPECT_TRUE(desk.WaitFor([&] { return leaf->model()->rowCount() == 0; }, kStepMs, "no entrust below"));
              desk.CloseWithTab(QStringLiteral("期货交易"));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            // At the market: the simulated market fills it when asked.
            bo.exec(QStringLiteral("update tentrusts set c_entrust_status = '4' where l_entrust_serial_no = 12342"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // Status and dealt amount are joined into one text: 7/1 is status 7 with 1 dealt. It
            // shows that the fill was stored and not just pushed to the screen.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select c_entrust_status || '/' || l_deal_amount from tentrusts where "
                                                 "l_entrust_serial_no = 12342"))
                          .toString(),
                      QStringLiteral("7/1"));
        });
}

TEST(PreEntrustMonitorJourney, LinaFollowsHerPreEntrustsOnTheCompactDesk)
{
    // Runs with the same operator and the same preparation as the journey above, so the counts of
    // 6, 10 and 2 pre-entrusts and 4 entrusts must agree between the two desks.
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              const QString caption = QStringLiteral("期货精简交易");
              desk.OpenFromSideBar(QStringLiteral("交易管理"), caption);
              QWidget* w = desk.WaitForWindow(caption, 0);
              ASSERT_TRUE(w);
              auto* data = w->findChild<QTabWidget*>(QStringLiteral("pgDataQuery"));
              ASSERT_TRUE(data);
              QWidget* focus = QApplication::focusWidget();
              // The key goes to the focused widget when that lies inside this window, as a user's
              // key press would, and to the window itself when nothing or something elsewhere has
              // the focus.
              QTest::keyClick(focus && w->isAncestorOf(focus) ? focus : w, Qt::Key_F9);
              ASSERT_TRUE(desk.WaitFor([&] { return CurrentTab(data) == QStringLiteral("F9预埋单监控"); }, kStepMs,
                                       "the pre-entrust page"));
              QWidget* monitor = nullptr;
              // The monitor may not exist at the moment the tab changes, so the lookup is repeated
              // until it finds one; the assignment inside the condition keeps the pointer for the
              // lines that follow.
              ASSERT_TRUE(desk.WaitFor(
                  [&] { return (monitor = w->findChild<QWidget*>(QStringLiteral("frmPreEntrustLite"))) != nullptr; },
                  kStepMs, "the compact monitor"));
              // The controls are looked up from the monitor and not from the window, because names
              // such as dbgPreEntrust and chkPause are used on the full desk as well. The cancel
              // button differs: btnDel here, kwbtbtnDel there.
              auto* pre = monitor->findChild<QTableView*>(QStringLiteral("dbgPreEntrust"));
              auto* untriggered = monitor->findChild<QCheckBox*>(QStringLiteral("chkUnTrigger"));
              auto* paused = monitor->findChild<QCheckBox*>(QStringLiteral("chkPause"));
              auto* pause = monitor->findChild<QPushButton*>(QStringLiteral("btnPause"));
              auto* active = monitor->findChild<QPushButton*>(QStringLiteral("btnActive"));
              auto* del = monitor->findChild<QPushButton*>(QStringLiteral("btnDel"));
              ASSERT_TRUE(pre && untriggered && paused && pause && active && del);
              ASSERT_TRUE(desk.WaitFor([&] { return pre->model()->rowCount() == 6; }, kStepMs,
                                       "her untriggered pre-entrusts under 未触发"));
              // These widgets are still children of the compact form and are found by name; they
              // are just not shown.
              for (const char* hidden : {"btnQuery", "btnShowBatch", "btnRefresh", "btnPrint"})
                  EXPECT_FALSE(monitor->findChild<QWidget*>(QLatin1String(hidden))->isVisible()) << hidden;

              // Every state: the buy/sell and open/close words, the price by its tick.
              QTest::mouseClick(untriggered, Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return pre->model()->rowCount() == 10; }, kStepMs, "all her pre-entrusts"));
              EXPECT_GE(ColumnTitled(pre, QStringLiteral("买卖")), 0);
              EXPECT_GE(ColumnTitled(pre, QStringLiteral("开平")), 0);
              // RowHolds asks for the texts together in one row, so 卖出, 开仓 and 手工触发 can't be
              // satisfied by different pre-entrusts.
              EXPECT_TRUE(
                  journeys::RowHolds(pre, {QStringLiteral("卖出"), QStringLiteral("开仓"), QStringLiteral("手工触发")}))
                  << "her manual sell to open";
              EXPECT_TRUE(
                  journeys::RowHolds(pre, {QStringLiteral("买入"), QStringLiteral("平仓"), QStringLiteral("最新价2价位")}))
                  << "the buy to close at two ticks";
              // 3905.0 has one decimal and no thousands separator, where the full desk writes a
              // price as 3,900.00.
              EXPECT_TRUE(journeys::RowHolds(
                  pre, {QStringLiteral("3905.0"), QStringLiteral("已触发"), QStringLiteral("触发时间：09:30:00")}))
                  << "her triggered single, its price without separators";
              EXPECT_EQ(RowsShowing(pre, QStringLiteral("混合")), 3);

              // She ticks the triggered single: its entrusts below, in the compact words.
              const int single = RowWith(pre, QStringLiteral("已触发"), QStringLiteral("触发时间：09:30:00"));
              ASSERT_GE(single, 0);
              ToggleRow(pre, single);
              EXPECT_EQ(CheckedRows(pre), 1);
              QWidget* leafForm = monitor->findChild<QWidget*>(QStringLiteral("frmFuturePreEntrustViewLeafLite"));
              ASSERT_TRUE(leafForm);
              QTableView* leaf = leafForm->findChild<QTableView*>();
              ASSERT_TRUE(leaf);
              ASSERT_TRUE(desk.WaitFor([&] { return leaf->model()->rowCount() == 4; }, kStepMs, "its four entrusts"));
              const int number = ColumnTitled(leaf, QStringLiteral("预埋单序号"));
              ASSERT_GE(number, 0);
              for (int r = 0; r < 4; ++r)
                  EXPECT_EQ(leaf->model()->index(r, number).data().toString(), QStringLiteral("12348"));
              // The four entrusts are two buys and two sells; the sells, 12521 and 12522, differ
              // in 开仓 and 平仓 and are checked by number.
              EXPECT_EQ(RowsShowing(leaf, QStringLiteral("买入")), 2) << "its two buys to open";
              EXPECT_TRUE(
                  journeys::RowHolds(leaf, {QStringLiteral("12521"), QStringLiteral("卖出"), QStringLiteral("开仓")}));
              EXPECT_TRUE(
                  journeys::RowHolds(leaf, {QStringLiteral("12522"), QStringLiteral("卖出"), QStringLiteral("平仓")}));
              EXPECT_EQ(RowsShowing(leaf, QStringLiteral("100%")), 1);
              pre->scrollTo(pre->model()->index(single, 0));  // back to the list's first columns
              desk.Picture("futures-lite-preentrust");
              desk.Admin({{"command", "match"}, {"mode", "immediate"}});
              EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(leaf, QStringLiteral("100%")) == 2; }, kStepMs,
                                       "the working entrust dealt"));

              // The bar's buttons stay enabled; a triggered row cannot be paused, and she is told.
              EXPECT_TRUE(pause->isEnabled() && active->isEnabled() && del->isEnabled());
              QStringList seen;
              testing_support::AnswerBoxes(&seen, 1, nullptr, true);
              QTest::mouseClick(pause, Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1 && !QApplication::activeModalWidget(); }, kStepMs,
                                       "nothing to pause"));
              EXPECT_TRUE(seen[0].contains(QStringLiteral("没有可以暂停的记录。"))) << seen[0].toStdString();

              // "已暂停" clears the ticks; her paused time condition activated from the bar.
              QTest::mouseClick(paused, Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return pre->model()->rowCount() == 2; }, kStepMs, "her paused ones"));
              EXPECT_EQ(CheckedRows(pre), 0);
              EXPECT_TRUE(desk.WaitFor([&] { return leaf->model()->rowCount() == 0; }, kStepMs, "no entrust below"));
              const int time = RowWith(pre, QStringLiteral("已暂停"), QStringLiteral("触发时间：09:30:00"));
              ASSERT_GE(time, 0);
              ToggleRow(pre, time);
              // The refusal's text is still in the list. Left there, it would be seen[0], and the
              // count of 2 would be reached with the question, before the results.
              seen.clear();
              testing_support::AnswerBoxes(&seen, 2, nullptr, true);
              QTest::mouseClick(active, Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 2 && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the question and the results"));
              EXPECT_TRUE(seen[0].contains(QStringLiteral("是否要激活？"))) << seen[0].toStdString();
              EXPECT_TRUE(seen[1].contains(QStringLiteral("共[1]条成功,[0]失败"))) << seen[1].toStdString();
              // 已暂停 is still ticked, so an activated row leaves the list and 2 rows become 1. Its
              // new status can't be read on the grid any more and is checked in the database
              // below.
              EXPECT_TRUE(desk.WaitFor([&] { return pre->model()->rowCount() == 1; }, kStepMs, "only the paused batch"));
              desk.CloseWithTab(caption);
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            bo.exec(QStringLiteral("update tentrusts set c_entrust_status = '4' where l_entrust_serial_no = 12342"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // Activated: still waiting, or already fired by the back office's pass once a second,
            // as its time is past.
            const QString status =
                db.scalar(QStringLiteral("select c_status from tfuturepreentrust where l_serial_no = 41")).toString();
            EXPECT_TRUE(status == QStringLiteral("1") || status == QStringLiteral("2")) << status.toStdString();
            EXPECT_EQ(db.scalar(QStringLiteral("select c_entrust_status || '/' || l_deal_amount from tentrusts "
                                               "where l_entrust_serial_no = 12342"))
                          .toString(),
                      QStringLiteral("7/1"));
        });
}

}  // namespace
