// "交收管理" settling: admin settles the DVP bond buy's cash with "资金交收" (the row shows
// "已交收", "交收流水信息" its current), takes it back with "资金回溯" from the arrow beside the
// button, and settles the open-fund dividend as corrected in "分红修正"; for chenjie the
// trace-back of admin's own settlement stays disabled.
#include "testing/journeys/desk.h"
#include "client/frmmain.h"
#include "testing/modal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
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
    auto* arrow = Visible<QToolButton>(Window, Arrow);
    auto* menu = Window->findChild<QMenu*>(QStringLiteral("pmOutSettle"));
    if (!arrow || !menu)
        return nullptr;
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

QAction* Item(QMenu* Menu, const QString& Text)
{
    for (QAction* a : Menu->actions())
        if (a->isVisible() && a->text() == Text)
            return a;
    return nullptr;
}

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
              ASSERT_TRUE(desk.WaitFor([&] { return settle->isEnabled(); }, kStepMs, "资金交收 offered"));
              QStringList seen;
              testing_support::AnswerBoxes(&seen, 1);
              QTest::mouseClick(settle, Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      return journeys::RowHolds(list, {QStringLiteral("192451"), QStringLiteral("已交收")});
                  },
                  kStepMs, "the cash settled"));
              EXPECT_EQ(seen, QStringList{QStringLiteral("确认对该记录交收吗？")});
              EXPECT_TRUE(journeys::RowHolds(list, {QStringLiteral("192451"), QStringLiteral("未交收")}))
                  << "its securities";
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
              EXPECT_FALSE(Item(menu, QStringLiteral("证券回溯"))) << "the securities' item is the other arrow's";
              seen.clear();
              testing_support::AnswerBoxes(&seen, 1);
              const QPoint at = menu->actionGeometry(back).center();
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
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("192453")); }, kStepMs,
                                       "the settled listed"));
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192466")));
              ASSERT_TRUE(desk.WaitFor([&] { return settle->isEnabled(); }, kStepMs, "the dividend's 资金交收"));
              QString question;
              testing_support::WhenModalNamed(
                  QStringLiteral("fmOutInputNewValue"),
                  [&desk, &question](QWidget* dialog) {
                      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("分红修正"));
                      EXPECT_EQ(Child<QLabel>(dialog, "lbl4")->text(), QStringLiteral("现金分红修正:"));
                      EXPECT_EQ(Child<QLineEdit>(dialog, "edtOldBonus")->text(), QStringLiteral("18,500.00"));
                      EXPECT_FALSE(Child<QWidget>(dialog, "pnl4")->isVisible()) << "only the dividend's panel";
                      journeys::TypeAndTab(Child<QLineEdit>(dialog, "edtNewBonus"), QStringLiteral("18600"));
                      QStringList asked;
                      testing_support::AnswerBoxes(&asked, 1, dialog);
                      const QPointer<QWidget> open(dialog);
                      QTest::mouseClick(Child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
                      EXPECT_TRUE(desk.WaitFor([&] { return !open || !open->isVisible(); }, kStepMs, "分红修正 closed"));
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
              EXPECT_FALSE(back->isEnabled()) << "admin settled it";
              QTest::keyClick(menu, Qt::Key_Escape);
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交收管理")));
          }}},
        {});
}

}  // namespace
