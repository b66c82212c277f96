// "银行间交易" → "交易确认" → "查询" as zhangwei: the deal query dialog takes an instruction
// number and comes back with it at its next opening; Cancel leaves it; "查询当日全部指令" below the
// arrow drops it.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// Puts the dialog through four openings. The first confirms 956003, the second types 1 over it and
// cancels, the third must still find 956003, and the last, after the menu item, must find the
// field empty. Each later check reads what the steps before it left, so their order matters.
TEST(DealQueryJourney, ZhangweisQueryKeepsItsConditionForTheNextOpening)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgMain");
        ASSERT_TRUE(pages);
        journeys::ClickTab(pages, QStringLiteral("交易确认"));
        QTableView* list = nullptr;
        // Looked up afresh in each poll, as the table may not exist yet right after the tab is
        // clicked; 956001 showing means its rows have arrived too.
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                return list && journeys::GridShows(list, QStringLiteral("956001"));
            },
            kStepMs, "his dispensed lines"));
        auto* query = Child<QPushButton>(w, "btnQuery");
        ASSERT_TRUE(query && query->isVisible());

        // Opens the dialog once and hands it to fill, which has to close it with one of its
        // buttons; otherwise a modal widget stays active and the wait below runs out.
        const auto ask = [&](const std::function<void(QWidget*)>& fill, const char* what) {
            bool done = false;
            testing_support::WhenModalNamed(
                QStringLiteral("frmDealQueryDlg"),
                [&](QWidget* dlg) {
                    fill(dlg);
                    done = true;
                },
                kStepMs);
            testing_support::ClickQueued(query);
            // done only says that fill has returned; the second half waits until no modal dialog
            // is left to block the next click. A failed ASSERT here leaves ask, not the journey.
            ASSERT_TRUE(desk.WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kStepMs, what));
        };
        ask(
            [](QWidget* dlg) {
                EXPECT_EQ(dlg->windowTitle(), QStringLiteral("查询"));
                journeys::TypeOver(Child<QLineEdit>(dlg, "edtInstrDailyNo"), QStringLiteral("956003"));
                QTest::mouseClick(Child<QAbstractButton>(dlg, "btnOk"), Qt::LeftButton);
            },
            "the condition taken");
        // The condition is 956003 by now, yet 956001 must still be listed: confirming the dialog
        // does not narrow this table.
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("956001")); }, kStepMs,
                                 "the current lines still listed"));
        ask(
            [](QWidget* dlg) {
                EXPECT_EQ(Child<QLineEdit>(dlg, "edtInstrDailyNo")->text(), QStringLiteral("956003"));
                // Differs from 956003 on purpose: had Cancel stored it, the next opening would
                // show 1.
                journeys::TypeOver(Child<QLineEdit>(dlg, "edtInstrDailyNo"), QStringLiteral("1"));
                QTest::mouseClick(Child<QAbstractButton>(dlg, "btnCancel"), Qt::LeftButton);
            },
            "the dialog cancelled");
        ask(
            [](QWidget* dlg) {
                EXPECT_EQ(Child<QLineEdit>(dlg, "edtInstrDailyNo")->text(), QStringLiteral("956003"))
                    << "Cancel kept the condition";
                QTest::mouseClick(Child<QAbstractButton>(dlg, "btnCancel"), Qt::LeftButton);
            },
            "the dialog cancelled again");

        // Below the arrow: "查询当日全部指令" drops the condition.
        auto* arrow = Child<QToolButton>(w, "spbDropDown");
        ASSERT_TRUE(arrow);
        QTest::mouseClick(arrow, Qt::LeftButton);
        QMenu* menu = nullptr;
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu != nullptr;
            },
            kStepMs, "the drop-down"));
        // value(0) gives null for an empty menu, where at(0) would be out of range; the ASSERT
        // then reports it.
        QAction* all = menu->actions().value(0);
        ASSERT_TRUE(all);
        EXPECT_EQ(all->text(), QStringLiteral("查询当日全部指令"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(all).center());
        // The last two openings were cancelled, so 956003 was still in force and only the menu
        // item can have emptied the field.
        ask(
            [](QWidget* dlg) {
                EXPECT_TRUE(Child<QLineEdit>(dlg, "edtInstrDailyNo")->text().isEmpty());
                QTest::mouseClick(Child<QAbstractButton>(dlg, "btnCancel"), Qt::LeftButton);
            },
            "the condition dropped");
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
    });
}

}  // namespace
