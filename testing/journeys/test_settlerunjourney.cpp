// "交收管理" settling: admin settles the DVP bond buy's cash with "资金交收" (the row shows
// "已交收", "交收流水信息" its current), takes it back with "资金回溯" from the arrow beside the
// button, and settles the open-fund dividend as corrected in "分红修正"; for chenjie the
// trace-back of admin's own settlement stays disabled. With failures applied at once, admin
// fails the deposit falling due tomorrow and takes the failure back from the arrow beside
// "交收失败", then ticks and clears the list from its own menu. With cash transfers on, admin
// tells the bank side that an interbank buy paid against its bonds may now be paid.
#include "testing/journeys/desk.h"
#include "client/frmmain.h"
#include "testing/modal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::Visible;
using testing_support::Child;

namespace {

// The desk menu dropped by an arrow: open, or false.
QMenu* DropMenu(Desk& desk, QWidget* Window, const char* Arrow)
{
    // The one menu pmOutSettle serves both btnCash and btnfail, with different items visible for
    // each. It is found even while hidden, but the arrow must be on screen. Null when either is
    // missing or the menu does not open in time.
    auto* arrow = Visible<QToolButton>(Window, Arrow);
    auto* menu = Window->findChild<QMenu*>(QStringLiteral("pmOutSettle"));
    if (!arrow || !menu)
        return nullptr;
    // Tries again until the menu is up, activating the window each time. The arrow is clicked only
    // while the menu is closed, as a second click could close it again.
    desk.WaitFor(
        [&] {
            Window->window()->activateWindow();
            if (!menu->isVisible())
                QTest::mouseClick(arrow, Qt::LeftButton);
            return menu->isVisible();
        },
        kStepMs, "the desk menu");
    return menu->isVisible() ? menu : nullptr;
}

// Only visible items count, so null means that the arrow does not offer the item. A disabled item
// is still returned; callers test isEnabled themselves, which keeps an item not shown apart from
// one shown but greyed.
QAction* Item(QMenu* Menu, const QString& Text)
{
    for (QAction* a : Menu->actions())
        if (a->isVisible() && a->text() == Text)
            return a;
    return nullptr;
}

// Two sessions, with nothing prepared beforehand. chenjie's works on 192453, which is already
// settled when admin lists the settled rows, and not on 192451, which admin has traced back by
// then.
TEST(SettleRunJourney, AdminSettlesTracesBackAndCorrectsADividendChenjieMayNotTakeAdminsBack)
{
    journeys::RunJourneys(
        {{DemoOperator("admin"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("交收管理"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("交收管理"), 0);
              ASSERT_TRUE(w);
              QTableView* list = Visible<QTableView>(w, "dbehOutSettle");
              ASSERT_TRUE(list);
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(list, QStringLiteral("192451")) == 1; }, kStepMs,
                                       "the DVP buy"));

              // 资金交收 on the DVP buy, asked and confirmed.
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192451")));
              auto* settle = Visible<QPushButton>(w, "btnAstSettle");
              // The button follows the selected row, so it is waited for after the click rather
              // than read at once.
              ASSERT_TRUE(desk.WaitFor([&] { return settle->isEnabled(); }, kStepMs, "资金交收 offered"));
              QStringList seen;
              // Armed before the click, because the confirmation box holds up mouseClick until it
              // is answered. seen keeps the text of the box.
              testing_support::AnswerBoxes(&seen, 1);
              QTest::mouseClick(settle, Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      return journeys::RowHolds(list, {QStringLiteral("192451"), QStringLiteral("已交收")});
                  },
                  kStepMs, "the cash settled"));
              EXPECT_EQ(seen, QStringList{QStringLiteral("确认对该记录交收吗？")});
              // The same row carries a cash state and a securities state, and only the cash may
              // have moved. The trace-back below relies on this: with the securities unsettled,
              // 已交收 on this row stands for the cash, so its going means that the cash is back.
              EXPECT_TRUE(journeys::RowHolds(list, {QStringLiteral("192451"), QStringLiteral("未交收")}))
                  << "its securities";
              // The currents belong to the selected row, so the settled row is clicked before
              // their tab is read.
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192451")));
              ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("交收流水信息")));
              QTableView* currents = Visible<QTableView>(w, "dbehSettleCurrents");
              ASSERT_TRUE(currents);
              EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(currents, QStringLiteral("1,012,500.00")); },
                                       kStepMs, "its current"));

              // 资金回溯 from the arrow beside 资金交收.
              QMenu* menu = DropMenu(desk, w, "btnCash");
              ASSERT_TRUE(menu);
              QAction* back = Item(menu, QStringLiteral("资金回溯"));
              ASSERT_TRUE(back);
              EXPECT_TRUE(back->isEnabled());
              // The arrows share one menu, so the securities' item has to be hidden here for Item
              // to give null.
              EXPECT_FALSE(Item(menu, QStringLiteral("证券回溯"))) << "the securities' item is the other arrow's";
              seen.clear();
              testing_support::AnswerBoxes(&seen, 1);
              const QPoint at = menu->actionGeometry(back).center();
              // A zero timer makes the click from the event loop that the next wait runs. With
              // menu as its context, the click is dropped if the menu is destroyed first.
              QTimer::singleShot(0, menu, [menu, at] { QTest::mouseClick(menu, Qt::LeftButton, {}, at); });
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      return !journeys::RowHolds(list, {QStringLiteral("192451"), QStringLiteral("已交收")});
                  },
                  kStepMs, "the cash traced back"));
              EXPECT_EQ(seen, QStringList{QStringLiteral("确认对该记录回溯吗？")});

              // The dividend: 分红修正 shows the cash dividend, corrected by keys and confirmed; the
              // settled ones listed too, as it has no securities to keep it on the list.
              journeys::Tick(Visible<QCheckBox>(w, "chkCshSettled"), true);
              // 192453 is a settled row, so its appearance shows that the list has been read again
              // with the settled ones. The dividend is clicked after that, so that the reload does
              // not come between the click and the settlement.
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("192453")); }, kStepMs,
                                       "the settled listed"));
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192466")));
              ASSERT_TRUE(desk.WaitFor([&] { return settle->isEnabled(); }, kStepMs, "the dividend's 资金交收"));
              QString question;
              // Two modal windows, the second over the first: this handler answers the dialog, and
              // the boxes armed inside it answer the question that the OK button raises. The
              // question's text is copied out, as the handler's own list is gone when it is
              // compared.
              testing_support::WhenModalNamed(
                  QStringLiteral("fmOutInputNewValue"),
                  [&desk, &question](QWidget* dialog) {
                      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("分红修正"));
                      EXPECT_EQ(Child<QLabel>(dialog, "lbl4")->text(), QStringLiteral("现金分红修正:"));
                      EXPECT_EQ(Child<QLineEdit>(dialog, "edtOldBonus")->text(), QStringLiteral("18,500.00"));
                      EXPECT_FALSE(Child<QWidget>(dialog, "pnl4")->isVisible()) << "only the dividend's panel";
                      // The dividend goes from 18,500.00 to 18,600.00. It is typed without
                      // separators, the question repeats it as 18600, and the booked current shows
                      // 18,600.00. The Tab leaves the field before OK is clicked.
                      journeys::TypeAndTab(Child<QLineEdit>(dialog, "edtNewBonus"), QStringLiteral("18600"));
                      QStringList asked;
                      testing_support::AnswerBoxes(&asked, 1, dialog);
                      const QPointer<QWidget> open(dialog);
                      QTest::mouseClick(Child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
                      EXPECT_TRUE(desk.WaitFor([&] { return !open || !open->isVisible(); }, kStepMs, "分红修正 closed"));
                      // value(0) gives an empty text when no question came, so the comparison
                      // further down fails instead of an index running off the list.
                      question = asked.value(0);
                  },
                  30000);
              QTest::mouseClick(settle, Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      return journeys::RowHolds(list, {QStringLiteral("192466"), QStringLiteral("已交收")});
                  },
                  kStepMs, "the dividend settled"));
              EXPECT_EQ(question, QStringLiteral("现金分红修正为:18600人民币，请确认！"));
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192466")));
              EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(currents, QStringLiteral("18,600.00")); }, kStepMs,
                                       "the corrected amount booked"));
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交收管理")));
          }},
         {DemoOperator("chenjie"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("交收管理"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("交收管理"), 0);
              ASSERT_TRUE(w);
              QTableView* list = Visible<QTableView>(w, "dbehOutSettle");
              ASSERT_TRUE(list);
              journeys::Tick(Visible<QCheckBox>(w, "chkCshSettled"), true);
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(list, QStringLiteral("192453")) == 1; }, kStepMs,
                                       "admin's settled bond sell"));
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192453")));
              QMenu* menu = DropMenu(desk, w, "btnCash");
              ASSERT_TRUE(menu);
              QAction* back = Item(menu, QStringLiteral("资金回溯"));
              ASSERT_TRUE(back);
              // The item is visible but greyed: who settled the row decides here, not just that it
              // is settled.
              EXPECT_FALSE(back->isEnabled()) << "admin settled it";
              // An open popup menu takes the mouse and the keyboard, so it is closed before the
              // window is.
              QTest::keyClick(menu, Qt::Key_Escape);
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交收管理")));
          }}},
        {});
}

// The rows whose "选择" is ticked, by their serial.
int TickedRows(QTableView* List)
{
    // Finds the column by its header title, not by position. Without such a title tick stays -1,
    // the loop does not start and the result is 0, the same as for a list with nothing ticked.
    // Partly checked cells and cells without a check state do not count: checked, unchecked,
    // checked gives 2.
    const QAbstractItemModel* m = List->model();
    int tick = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("选择"))
            tick = c;
    int n = 0;
    for (int r = 0; tick >= 0 && r < m->rowCount(); ++r)
        n += m->index(r, tick).data(Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0;
    return n;
}

// A right click on the list: its selection menu, open, or null.
QMenu* SelectionMenu(Desk& desk, QWidget* Window, QTableView* List)
{
    auto* menu = Window->findChild<QMenu*>(QStringLiteral("pmSelect"));
    if (!menu)
        return nullptr;
    desk.WaitFor(
        [&] {
            Window->window()->activateWindow();
            if (!menu->isVisible()) {
                // The context-menu event is built and sent directly, to the viewport, where a
                // table receives its mouse input. It carries the point twice, local to the
                // viewport and on the screen.
                QWidget* viewport = List->viewport();
                const QPoint at = viewport->rect().center();
                QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
                QApplication::sendEvent(viewport, &click);
            }
            return menu->isVisible();
        },
        kStepMs, "the selection menu");
    return menu->isVisible() ? menu : nullptr;
}

// Clicks a menu's item once the menu runs its own loop.
void ClickItem(QMenu* Menu, QAction* Action)
{
    // Returns before the click happens, so the caller must wait for its effect. The point is
    // worked out now, while the menu is open, and copied into the lambda that runs later. Whether
    // the item is enabled is not checked.
    const QPoint at = Menu->actionGeometry(Action).center();
    QTimer::singleShot(0, Menu, [Menu, at] { QTest::mouseClick(Menu, Qt::LeftButton, {}, at); });
}

// One session takes deposit 192410 into failure and back to 有效, each half as question, refresh and
// row state, then ticks the list. The parameter set before the session matters: were the failure
// held for review, the row would not turn to 回溯 on a refresh.
TEST(SettleRunJourney, AdminFailsTheDepositTakesItBackFromTheArrowAndTicksTheListByItsMenu)
{
    journeys::RunJourneys(
        {{DemoOperator("admin"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("交收管理"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("交收管理"), 0);
              ASSERT_TRUE(w);
              QTableView* list = Visible<QTableView>(w, "dbehOutSettle");
              ASSERT_TRUE(list);
              journeys::Tick(Visible<QCheckBox>(w, "chkCshSettled"), true);
              journeys::Tick(Visible<QCheckBox>(w, "chkStkSettled"), true);
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(list, QStringLiteral("192410")) == 1; }, kStepMs,
                                       "the deposit falling due tomorrow"));

              // 交收失败 on the deposit, asked and confirmed; 查询 shows it traced back.
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192410")));
              auto* fail = Visible<QPushButton>(w, "btnSettleFail");
              ASSERT_TRUE(fail);
              ASSERT_TRUE(desk.WaitFor([&] { return fail->isEnabled(); }, kStepMs, "交收失败 offered"));
              EXPECT_TRUE(Visible<QToolButton>(w, "btnfail")) << "its arrow beside it";
              QStringList seen;
              testing_support::AnswerBoxes(&seen, 1);
              QTest::mouseClick(fail, Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return !seen.isEmpty(); }, kStepMs, "the question"));
              EXPECT_EQ(seen, QStringList{QStringLiteral("确认对该记录交收失败吗？")});
              // The answered question shows only that the action was confirmed; what it did is
              // read from the row, after a refresh.
              QTest::mouseClick(Visible<QPushButton>(w, "btnRefresh"), Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      return journeys::RowHolds(list, {QStringLiteral("192410"), QStringLiteral("回溯")});
                  },
                  kStepMs, "the deposit traced back"));

              // 交收失败回溯 from the arrow: the menu holds it alone.
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192410")));
              // A failed deposit may not be failed again. The wait also makes sure that the window
              // has taken in the row's new state before the arrow is used.
              ASSERT_TRUE(desk.WaitFor([&] { return !fail->isEnabled(); }, kStepMs, "交收失败 done"));
              QMenu* menu = DropMenu(desk, w, "btnfail");
              ASSERT_TRUE(menu);
              QStringList items;
              for (QAction* a : menu->actions())
                  if (a->isVisible())
                      items << a->text();
              EXPECT_EQ(items, QStringList{QStringLiteral("交收失败回溯")});
              QAction* back = Item(menu, QStringLiteral("交收失败回溯"));
              ASSERT_TRUE(back);
              EXPECT_TRUE(back->isEnabled());
              seen.clear();
              testing_support::AnswerBoxes(&seen, 1);
              ClickItem(menu, back);
              ASSERT_TRUE(desk.WaitFor([&] { return !seen.isEmpty(); }, kStepMs, "the question"));
              EXPECT_EQ(seen, QStringList{QStringLiteral("确认对该记录交收失败回溯吗？")});
              QTest::mouseClick(Visible<QPushButton>(w, "btnRefresh"), Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      return journeys::RowHolds(list, {QStringLiteral("192410"), QStringLiteral("有效")});
                  },
                  kStepMs, "the deposit valid again"));

              // The list's own menu: every row ticked that may be, then none.
              QMenu* select = SelectionMenu(desk, w, list);
              ASSERT_TRUE(select);
              // All actions are taken, in order, because the clicks below go by position: 0 is 全选
              // and 2 is 撤销选择.
              QStringList choices;
              for (QAction* a : select->actions())
                  choices << a->text();
              EXPECT_EQ(choices, (QStringList{QStringLiteral("全选"), QStringLiteral("反选"), QStringLiteral("撤销选择")}));
              ClickItem(select, select->actions().value(0));
              // Not compared with the number of rows, as some may not be ticked. More than one
              // also proves that the 选择 column was found, so the count of 0 below does mean
              // cleared ticks.
              ASSERT_TRUE(desk.WaitFor([&] { return TickedRows(list) > 1; }, kStepMs, "the rows ticked"));
              select = SelectionMenu(desk, w, list);
              ASSERT_TRUE(select);
              ClickItem(select, select->actions().value(2));
              EXPECT_TRUE(desk.WaitFor([&] { return TickedRows(list) == 0; }, kStepMs, "the ticks cleared"));
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交收管理")));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            bo.exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30224"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // Three flags joined into one text: status 1, cash 1, securities 0. A failure taken
            // back only in part, say with the status restored but a settlement flag left changed,
            // would not match.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select c_status || c_cashsettle_flag || c_stocksettle_flag from "
                                                 "tpendsettle where l_serial_no = 192410"))
                          .toString(),
                      QStringLiteral("110"))
                << "failed and taken back";
        });
}

// Works on row 192420, made before the session with its dates copied from 192401. Its balance fits
// its amount and price: 5,000 × 101.25 = 506,250. Were there no 192401, the insert would add
// nothing and the first wait would fail.
TEST(SettleRunJourney, WithCashTransfersAdminNotifiesTheTransferOfABuyWhoseBondsAreSettled)
{
    journeys::RunJourneys(
        {{DemoOperator("admin"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("交收管理"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("交收管理"), 0);
              ASSERT_TRUE(w);
              QTableView* list = Visible<QTableView>(w, "dbehOutSettle");
              ASSERT_TRUE(list);
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(list, QStringLiteral("192420")) == 1; }, kStepMs,
                                       "the buy paid against its bonds"));
              EXPECT_TRUE(journeys::RowHolds(list, {QStringLiteral("192420"), QStringLiteral("已发送未执行")}));

              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192420")));
              QMenu* menu = DropMenu(desk, w, "btnCash");
              ASSERT_TRUE(menu);
              QAction* notify = Item(menu, QStringLiteral("通知资金划拨"));
              ASSERT_TRUE(notify) << "shown with cash transfers on";
              ASSERT_TRUE(notify->isEnabled());
              QStringList seen;
              testing_support::AnswerBoxes(&seen, 1);
              ClickItem(menu, notify);
              ASSERT_TRUE(desk.WaitFor([&] { return !seen.isEmpty(); }, kStepMs, "the notice's answer"));
              // The answer names the row by its vc_original_no, 192470, and not by the serial
              // 192420 under which the list is searched.
              EXPECT_EQ(seen, QStringList{QStringLiteral("更新原业务序号为192470对应的资金划拨指令可执行状态成功！")});

              // The repo's first leg still waits for its bonds: not offered.
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192402")));
              // The menu is dropped again, as the item's state goes with the row now selected. The
              // item stays visible but greyed, which tells a row that is not ready from cash
              // transfers being off.
              menu = DropMenu(desk, w, "btnCash");
              ASSERT_TRUE(menu);
              notify = Item(menu, QStringLiteral("通知资金划拨"));
              ASSERT_TRUE(notify);
              EXPECT_FALSE(notify->isEnabled());
              QTest::keyClick(menu, Qt::Key_Escape);
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交收管理")));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            // An interbank bond buy paid against its bonds (见券付款): the bonds are in, the transfer
            // went out and waits.
            bo.exec(QStringLiteral(
                "insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id, "
                "en_settle_balance, c_cash_direction, c_entrust_direction, c_market_no, l_trade_date, l_settle_date, "
                "c_status, c_busin_class, c_cash_status, c_cashsettle_flag, c_stocksettle_flag, c_settle_type, "
                "vc_inter_code, l_settle_amount, en_price, l_trade_rival_no, c_clear_speed, c_asset_settle_flag, "
                "c_cash_enable_change_flag, vc_remark) select 192420, l_date, '192470', 41000, 1, 111, 506250, '2', '3', "
                "'5', l_trade_date, l_settle_date, '1', '2', '2', '1', '2', '2', '240001IB', 5000, 101.25, 1, '0', '1', "
                "'0', '见券付款现券买入' from tpendsettle where l_serial_no = 192401"));
        });
}

}  // namespace
