// The day-end liquidation as admin runs it: "清算流程" from the side menu bar, settlement for
// the accounts it ticks with the failed one listed and the flow advancing when the back
// office's progress message comes, the trade data handed to the data-receiving agent; then
// "资金持仓核对", a difference booked onto the default unit and gone from the difference
// filter, and the unit dialog left with "取消".
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::RowsShowing;

namespace {

QModelIndex RowWith(QAbstractItemView* grid, const QString& text)
{
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == text)
                return m->index(r, c);
    return {};
}

void ClickCell(QAbstractItemView* grid, const QModelIndex& at)
{
    ASSERT_TRUE(at.isValid());
    grid->scrollTo(at);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
}

TEST(LiquidateJourney, AdminSettlesTheTickedAccountsAndHandsTheTradeDataToTheAgent)
{
    journeys::RunJourney(DemoOperator("admin"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("清算流程"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("清算流程"), 0);
        ASSERT_TRUE(w);
        auto* tree = w->findChild<QAbstractItemView*>(QStringLiteral("dgLiqstatusList"));
        ASSERT_TRUE(tree);
        ASSERT_TRUE(desk.WaitFor([&] { return RowsShowing(tree, QStringLiteral("恒远安心债券")) == 1; }, kStepMs,
                                 "the accounts in the status tree"));
        auto* settle = w->findChild<QAbstractButton*>(QStringLiteral("BtnSettle"));
        auto* initial = w->findChild<QAbstractButton*>(QStringLiteral("BtnInitial"));
        auto* trade = w->findChild<QAbstractButton*>(QStringLiteral("BtnTradeData"));
        auto* run = w->findChild<QAbstractButton*>(QStringLiteral("Button1"));
        ASSERT_TRUE(settle && initial && trade && run);
        ASSERT_TRUE(settle->isEnabled());
        EXPECT_FALSE(initial->isEnabled());  // one account settled, one initialised
        desk.Picture("liquidation", w);

        // "结算处理" ticks 4 and 5; 5 is overdrawn and its settlement fails.
        QTest::mouseClick(settle, Qt::LeftButton);
        QStringList listed;
        testing_support::WhenModalNamed(
            QStringLiteral("frmErrorDlg"),
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("信息提示"));
                auto* rows = dialog->findChild<QTableView*>(QStringLiteral("dbghListMsg"));
                ASSERT_TRUE(rows);
                for (int r = 0; r < rows->model()->rowCount(); ++r)
                    listed << rows->model()->index(r, 0).data().toString();
                testing_support::CloseBox(dialog);
            },
            kStepMs);
        QTest::mouseClick(run, Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !listed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the failed settlement listed"));
        EXPECT_EQ(listed, QStringList{QStringLiteral("5")});
        // The back office announces progress: day initialisation opens for account 4.
        EXPECT_TRUE(desk.WaitFor([&] { return initial->isEnabled(); }, kStepMs, "日初始化 open after the progress message"));

        // "交易数据接收" for the accounts whose data is not processed: the agent receives it and
        // the step is done for every account.
        w->window()->activateWindow();
        ASSERT_TRUE(trade->isEnabled());
        QTest::mouseClick(trade, Qt::LeftButton);
        QTest::mouseClick(run, Qt::LeftButton);
        EXPECT_TRUE(desk.WaitFor([&] { return !trade->isEnabled(); }, kStepMs, "交易数据接收 done by the agent"));

        // Regrouped by broker, the tree shows the settlement of account 4 (and the broker column goes).
        auto* byBroker = w->findChild<QCheckBox*>(QStringLiteral("chkBroker"));
        ASSERT_TRUE(byBroker);
        byBroker->setFocus(Qt::TabFocusReason);
        QTest::keyClick(byBroker, Qt::Key_Space);
        ASSERT_TRUE(byBroker->isChecked());
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                return tree->model()->headerData(0, Qt::Horizontal).toString() == QStringLiteral("券商、账户") &&
                       RowWith(tree, QStringLiteral("联信证券")).column() == 0;
            },
            kStepMs, "the broker nodes"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("清算流程")));
    });
}

TEST(LiquidateJourney, AdminBooksACashDifferenceOntoTheDefaultUnit)
{
    journeys::RunJourney(DemoOperator("admin"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("资金持仓核对"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("资金持仓核对"), 0);
        ASSERT_TRUE(w);
        auto* cash = w->findChild<QTableView*>(QStringLiteral("dgCash"));
        ASSERT_TRUE(cash);
        ASSERT_TRUE(desk.WaitFor([&] { return RowsShowing(cash, QStringLiteral("10880003")) == 1; }, kStepMs,
                                 "account 3's cash row"));
        desk.Picture("capital-check", w);

        // The unit dialog: "取消" books nothing.
        ClickCell(cash, RowWith(cash, QStringLiteral("10880003")));
        bool asked = false;
        testing_support::WhenModalNamed(
            QStringLiteral("FrmSelectAssetQry"),
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("选择资产同步的指定单元："));
                QTest::mouseClick(testing_support::Child<QAbstractButton>(dialog, "btnCancel"), Qt::LeftButton);
                asked = true;
            },
            kStepMs);
        QTest::mouseClick(testing_support::Child<QAbstractButton>(w, "btnAdjustAsset"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return asked && !QApplication::activeModalWidget(); }, kStepMs, "the unit dialog"));

        // To the default unit: booked, and the row leaves the difference filter.
        w->window()->activateWindow();
        ClickCell(cash, RowWith(cash, QStringLiteral("10880003")));
        QString said;
        testing_support::WhenModal(
            [&](QWidget* box) {
                said = testing_support::BoxText(box);
                testing_support::CloseBox(box);
            },
            nullptr, kStepMs);
        QTest::mouseClick(testing_support::Child<QAbstractButton>(w, "btnAdjust"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !said.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the booking's message"));
        EXPECT_TRUE(said.contains(QStringLiteral("资金调整成功"))) << said.toStdString();
        w->window()->activateWindow();
        // Space on the box, as a keyboard user ticks it (a click on the middle of the wide box
        // misses its text).
        auto* differences = testing_support::Child<QCheckBox>(w, "ckbAdjust");
        ASSERT_TRUE(differences);
        differences->setFocus(Qt::TabFocusReason);
        QTest::keyClick(differences, Qt::Key_Space);
        ASSERT_TRUE(differences->isChecked());
        EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(cash, QStringLiteral("10880003")) == 0; }, kStepMs,
                                 "account 3 gone from the differences"));
        EXPECT_EQ(RowsShowing(cash, QStringLiteral("10880002")), 1);

        // The position page hides the fee button.
        auto* pages = testing_support::Child<QTabWidget>(w, "pgCaptial");
        ASSERT_TRUE(pages);
        QTabBar* bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        EXPECT_TRUE(testing_support::Child<QAbstractButton>(w, "btnFeeClear")->isHidden());
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("资金持仓核对")));
    });
}

}  // namespace
