// The open-fund desk: chenjie subscribes 10,000 yuan of 明川稳健债券 on "开放式基金指令" and
// finds it on "指令管理"; zhangwei's "开放式基金交易" lists his lines, the confirmations of
// his executions (a batch as one row) and the deal query; lina has no confirmation page.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

bool ClickTab(QTabWidget* Pages, const QString& Caption)
{
    QTabBar* bar = Pages->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i).remove(QLatin1Char('&')).trimmed() == Caption && Pages->isTabVisible(i)) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            return true;
        }
    return false;
}

QTableView* GridShowing(Desk& desk, QWidget* w, const char* Grid, const QString& Text, const char* What)
{
    QTableView* grid = nullptr;
    desk.WaitFor(
        [&] {
            grid = w->findChild<QTableView*>(QLatin1String(Grid));
            return grid && grid->isVisible() && journeys::GridShows(grid, Text);
        },
        kStepMs, What);
    return grid;
}

TEST(OpenFundJourney, ChenjieSubscribesAndZhangweiFollowsTheDesk)
{
    const auto chenjie = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("开放式基金指令"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("开放式基金指令"), 0);
        ASSERT_TRUE(w);
        auto* entry = w->findChild<QWidget*>(QStringLiteral("OpenFundTradeInstrForm"));
        ASSERT_TRUE(entry);
        // His holdings of open funds below the entry.
        ASSERT_TRUE(GridShowing(desk, w, "dbghcombistock", QStringLiteral("明川稳健债券"), "the holdings"));
        auto* code = Child<QWidget>(entry, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        auto* cash = Child<QLineEdit>(entry, "edtCash");
        ASSERT_TRUE(code && cash);
        w->window()->activateWindow();
        QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            code->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(code, QStringLiteral("270001"));
            QTest::keyClick(code, Qt::Key_Return);
            QTest::keyClick(code, Qt::Key_Return);
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(
            desk.WaitFor([&] { return Child<QLineEdit>(entry, "lbledtFundName")->text() == QStringLiteral("明川稳健债券"); },
                         kStepMs, "the fund's facts"));
        EXPECT_EQ(Child<QLineEdit>(entry, "ledtCompany")->text(), QStringLiteral("明川基金管理有限公司"));
        // Subscription is the first direction: the cash is typed, the units follow.
        boxes = testing_support::RefuseBoxesDuring([&] {
            QTest::mouseClick(cash, Qt::LeftButton);
            QTest::keyClicks(cash, QStringLiteral("10000"));
            QTest::keyClick(cash, Qt::Key_Tab);
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Child<QLineEdit>(entry, "edtAmount")->text().remove(QLatin1Char(',')), QStringLiteral("9502.99"));
        boxes = testing_support::RefuseBoxesDuring(
            [&] { QTest::mouseClick(Child<QPushButton>(entry, "btnOK"), Qt::LeftButton); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();

        // "指令管理": the instruction he has just issued.
        auto* pages = Child<QTabWidget>(w, "pgcMain");
        ASSERT_TRUE(pages && ClickTab(pages, QStringLiteral("指令管理")));
        EXPECT_TRUE(GridShowing(desk, w, "dbgdInstrInfo", QStringLiteral("明川稳健债券"), "his open-fund instruction"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("开放式基金指令")));
    };
    const auto zhangwei = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("开放式基金交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("开放式基金交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgcMain");
        ASSERT_TRUE(pages);
        QTableView* lines = GridShowing(desk, w, "dbgrdhInstr", QStringLiteral("107101"), "his waiting lines");
        ASSERT_TRUE(lines);
        EXPECT_FALSE(journeys::GridShows(lines, QStringLiteral("107109"))) << "lina's";
        // "显示已完成有效指令" with Space: the executed lines join.
        w->window()->activateWindow();
        auto* completed = Child<QAbstractButton>(w, "chkListEntrustCompleted");
        ASSERT_TRUE(completed);
        completed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(completed, Qt::Key_Space);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(lines, QStringLiteral("107110")); }, kStepMs,
                                 "his executed lines"));
        ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("107101")));
        EXPECT_EQ(Child<QLineEdit>(w, "edtIssuerName")->text(), QStringLiteral("明川基金管理有限公司"));
        EXPECT_TRUE(Child<QPushButton>(w, "kwbtbtnOk")->isEnabled());

        ASSERT_TRUE(ClickTab(pages, QStringLiteral("开放式基金成交")));
        QTableView* executions = GridShowing(desk, w, "dbgrdhApply", QStringLiteral("1071001"), "his executions");
        ASSERT_TRUE(executions);
        auto* dealt = Child<QAbstractButton>(w, "chkDeal");
        dealt->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dealt, Qt::Key_Space);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(executions, QStringLiteral("混合")); }, kStepMs,
                                 "the batch of three as one row"));
        ASSERT_TRUE(journeys::ClickRowShowing(executions, QStringLiteral("混合")));
        EXPECT_TRUE(GridShowing(desk, w, "dbgrdhConfirm", QStringLiteral("1071103"), "the batch's confirmations"));

        ASSERT_TRUE(ClickTab(pages, QStringLiteral("成交查询")));
        QTableView* deals = GridShowing(desk, w, "dbgrdhOutDeal", QStringLiteral("1071102"), "the deal query");
        ASSERT_TRUE(deals);
        EXPECT_FALSE(journeys::GridShows(deals, QStringLiteral("1071104"))) << "rolled back";
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("开放式基金交易")));
    };
    const auto lina = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("开放式基金交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("开放式基金交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgcMain");
        ASSERT_TRUE(pages);
        EXPECT_TRUE(GridShowing(desk, w, "dbgrdhInstr", QStringLiteral("107109"), "her line"));
        EXPECT_FALSE(ClickTab(pages, QStringLiteral("开放式基金成交")));
        EXPECT_TRUE(ClickTab(pages, QStringLiteral("成交查询")));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("开放式基金交易")));
    };
    journeys::RunJourneys(
        {{DemoOperator("chenjie"), chenjie}, {DemoOperator("zhangwei"), zhangwei}, {DemoOperator("lina"), lina}}, {},
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) from tinstruction i join tinstructionstock s on "
                                                 "s.l_daily_instruction_no = i.l_daily_instruction_no where "
                                                 "i.c_busin_class = 'A' and i.l_direct_operator = 5 and "
                                                 "s.vc_inter_code = '270001OF' and s.en_balance = 10000"))
                          .toInt(),
                      1);
        });
}

}  // namespace
