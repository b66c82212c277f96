// The day-end liquidation as admin runs it: "清算流程" from the side menu bar, settlement for
// the accounts it ticks with the failed one listed and the flow advancing when the back
// office's progress message comes, the trade data handed to the data-receiving agent; then
// "资金持仓核对", a difference booked onto the default unit and gone from the difference
// filter, and the unit dialog left with "取消"; "交易日初始化": the system, two markets and three
// accounts initialised, the check of the two that succeeded with a clearing difference booked,
// and the marks and opening snapshot its close writes.
#include "testing/journeys/desk.h"
#include "testing/modal.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "testing/backoffice_fixture.h"
#include "testing/testclock.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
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

// Scans the top-level rows left to right and returns the first cell whose display text equals the
// text exactly; a partial match does not count. The index is that of the matching cell, not of
// column 0, so callers can use both its row and its column. With no match it is an invalid index,
// whose row and column are -1.
QModelIndex RowWith(QAbstractItemView* grid, const QString& text)
{
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == text)
                return m->index(r, c);
    return {};
}

// Returns void because gtest's ASSERT macros need it. A failed ASSERT leaves this helper and marks
// the test failed, but the caller carries on with its next statement.
void ClickCell(QAbstractItemView* grid, const QModelIndex& at)
{
    ASSERT_TRUE(at.isValid());
    // visualRect() is in viewport coordinates and follows the scroll position, so the cell has to
    // be brought into view before its centre is taken. The click goes to the viewport, which is
    // the widget that receives mouse events in an item view.
    grid->scrollTo(at);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
}

// Finds a column by its header text, so the journeys do not depend on column order. Gives -1 when
// no header matches, which ClickCellOf turns into a failure naming the title.
int ColumnTitled(QAbstractItemView* grid, const QString& title)
{
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

// A click on the title's cell of the row that shows text.
void ClickCellOf(QAbstractItemView* grid, const QString& text, const QString& title)
{
    const QModelIndex row = RowWith(grid, text);
    ASSERT_TRUE(row.isValid()) << text.toStdString();
    const int c = ColumnTitled(grid, title);
    ASSERT_GE(c, 0) << title.toStdString();
    // The row comes from the cell that showed the text and the column from the title, so the
    // clicked cell is usually a different one from the cell that identified the row.
    ClickCell(grid, grid->model()->index(row.row(), c));
}

int Lines(QPlainTextEdit* memo)
{
    // Empty parts are skipped so that a closing line break does not count as a line: "a\nb\n"
    // gives 2, and an empty memo gives 0.
    return int(memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

// Drives the steps by button: a step button chooses the step and ticks accounts, then Button1 runs
// it. Which step buttons are enabled shows how far the accounts have come, so the journey reads
// progress from isEnabled() instead of from the database.
TEST(LiquidateJourney, AdminSettlesTheTickedAccountsAndHandsTheTradeDataToTheAgent)
{
    journeys::RunJourney(DemoOperator("admin"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("清算流程"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("清算流程"), 0);
        ASSERT_TRUE(w);
        auto* tree = w->findChild<QAbstractItemView*>(QStringLiteral("dgLiqstatusList"));
        ASSERT_TRUE(tree);
        // The tree is filled after the window appears, so the journey waits for a known account
        // before it judges the buttons, whose state depends on the accounts.
        ASSERT_TRUE(desk.WaitFor([&] { return RowsShowing(tree, QStringLiteral("恒远安心债券")) == 1; }, kStepMs,
                                 "the accounts in the status tree"));
        auto* settle = w->findChild<QAbstractButton*>(QStringLiteral("BtnSettle"));
        auto* initial = w->findChild<QAbstractButton*>(QStringLiteral("BtnInitial"));
        auto* trade = w->findChild<QAbstractButton*>(QStringLiteral("BtnTradeData"));
        auto* run = w->findChild<QAbstractButton*>(QStringLiteral("Button1"));
        ASSERT_TRUE(settle && initial && trade && run);
        ASSERT_TRUE(settle->isEnabled());
        EXPECT_FALSE(initial->isEnabled());  // one account settled, one initialised
        auto* all = w->findChild<QCheckBox*>(QStringLiteral("chkAll"));
        ASSERT_TRUE(all);
        EXPECT_FALSE(all->isEnabled()) << "no step chosen yet";

        // "结算处理" ticks 4 and 5; 5 is overdrawn and its settlement fails.
        QTest::mouseClick(settle, Qt::LeftButton);
        EXPECT_TRUE(all->isEnabled());
        desk.Picture("liquidation", w);
        QStringList listed;
        // The handler is set up before the click on run. A dialog that runs modally keeps control
        // inside the click, and a handler set up after it would come too late to close the dialog.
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
        // The list is filled while the dialog is still open, so a non-empty list alone is not
        // enough. The second half waits until the dialog is gone, because the clicks that follow
        // are meant for the window behind it.
        ASSERT_TRUE(desk.WaitFor([&] { return !listed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the failed settlement listed"));
        // The whole list is compared, not searched: account 5 must be the one failure, so a
        // failure of account 4 would show up here as an extra entry.
        EXPECT_EQ(listed, QStringList{QStringLiteral("5")});
        // The back office announces progress: day initialisation opens for account 4.
        EXPECT_TRUE(desk.WaitFor([&] { return initial->isEnabled(); }, kStepMs, "日初始化 open after the progress message"));

        // "交易数据接收" for the accounts whose data is not processed: the agent receives it and
        // the step is done for every account.
        w->window()->activateWindow();
        // The dialog took the activation, so it is handed back to the main window before input
        // goes on. The step must still be open here, since the wait further down takes the button
        // turning disabled as proof that the step was done.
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
                // The header and a broker node are checked together because regrouping changes
                // both. An invalid index has column -1, so column() == 0 also proves that the
                // broker was found, and that it stands in the first column.
                return tree->model()->headerData(0, Qt::Horizontal).toString() == QStringLiteral("券商、账户") &&
                       RowWith(tree, QStringLiteral("联信证券")).column() == 0;
            },
            kStepMs, "the broker nodes"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("清算流程")));
    });
}

// Goes through the two ways of booking on the same row. The cancelled dialog comes first, so the
// later success also shows that cancelling left the difference there to be booked.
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
        // The flag shows that the dialog really came up and was answered. Without it the wait
        // would be satisfied at once, as no modal window is open before the dialog appears.
        ASSERT_TRUE(desk.WaitFor([&] { return asked && !QApplication::activeModalWidget(); }, kStepMs, "the unit dialog"));

        // To the default unit: booked, and the row leaves the difference filter.
        w->window()->activateWindow();
        // The row is looked up again instead of reusing the earlier index: a QModelIndex is meant
        // for immediate use and may no longer fit once the model has changed.
        ClickCell(cash, RowWith(cash, QStringLiteral("10880003")));
        QString said;
        // This box is not awaited by name, so its text is kept and compared after it has closed.
        // The text is read before CloseBox, while the box still exists.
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
        // Waits for the row to go, since the filtered list may arrive after the key press has been
        // handled.
        EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(cash, QStringLiteral("10880003")) == 0; }, kStepMs,
                                 "account 3 gone from the differences"));
        // Account 2's row must remain. An empty grid would also satisfy the wait above, so this
        // line tells a working filter from a list that failed to load.
        EXPECT_EQ(RowsShowing(cash, QStringLiteral("10880002")), 1);

        // The position page hides the fee button.
        auto* pages = testing_support::Child<QTabWidget>(w, "pgCaptial");
        ASSERT_TRUE(pages);
        QTabBar* bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        // isHidden() reports the button's own state. A button that is out of view only because its
        // parent is hidden would not pass, so the page change must hide the button itself.
        EXPECT_TRUE(testing_support::Child<QAbstractButton>(w, "btnFeeClear")->isHidden());
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("资金持仓核对")));
    });
}

// Runs in three stages that build on each other: system, then markets, then accounts, with the
// check of the accounts last. The second callback reads the tables the stages leave behind, so a
// changed click in the first one usually needs a changed number in the second.
TEST(LiquidateJourney, AdminInitialisesTheTradingDayAndKeepsTheCheckedOpening)
{
    // Shortens the queries of the second callback, which captures it by reference. It must
    // therefore stay a local of the test body, which outlives the RunJourney call.
    const auto scalar = [](testing_support::BackOfficeFixture& bo, const char* sql) {
        return bo.office().database().scalar(QString::fromUtf8(sql));
    };
    journeys::RunJourney(
        DemoOperator("admin"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("交易日初始化"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("交易日初始化"), 0);
            ASSERT_TRUE(w);
            auto* pages = testing_support::Child<QTabWidget>(w, "PageControl1");
            ASSERT_TRUE(pages);

            // The system: the dialog, its question and the service's answer.
            QStringList said;
            testing_support::WhenModalNamed(
                QStringLiteral("frmSystemInit"),
                [&](QWidget* dialog) {
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("系统初始化"));
                    // Set up inside the dialog's handler, before btnOK, because both boxes follow
                    // from that one click: first the question, then the service's answer. The
                    // texts are collected in the order in which the boxes appear.
                    testing_support::AnswerBoxes(&said, 2);
                    QTest::mouseClick(testing_support::Child<QAbstractButton>(dialog, "btnOK"), Qt::LeftButton);
                },
                kStepMs);
            QTest::mouseClick(testing_support::Child<QAbstractButton>(w, "btnSysInit"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return said.size() == 2 && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the system initialised"));
            EXPECT_EQ(said, (QStringList{QStringLiteral("确定要开始初始化么？"), QStringLiteral("调用服务成功！")}));

            // Two markets ticked and initialised.
            w->window()->activateWindow();
            QTabBar* bar = pages->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
            auto* markets = testing_support::Child<QTableView>(w, "dgMarket");
            ASSERT_TRUE(markets);
            ClickCellOf(markets, QStringLiteral("上海"), QStringLiteral("是否选择"));
            ClickCellOf(markets, QStringLiteral("深圳"), QStringLiteral("是否选择"));
            // The same list serves each stage, so it is emptied before the next boxes are awaited.
            // Texts left from the system stage would spoil the size checks and the comparisons.
            said.clear();
            testing_support::AnswerBoxes(&said, 1);
            QTest::mouseClick(testing_support::Child<QAbstractButton>(w, "btnMarketInit"), Qt::LeftButton);
            auto* marketMemo = testing_support::Child<QPlainTextEdit>(w, "Memo2");
            ASSERT_TRUE(desk.WaitFor([&] { return Lines(marketMemo) == 2; }, kStepMs, "a line per market"));
            // The number in the question is the count of ticked rows, so this text also proves
            // that both clicks on the tick cells took effect.
            EXPECT_EQ(said, QStringList{QStringLiteral("确认初始化这2个交易市场？")});

            // Three accounts: 恒远稳健增长混合 (1) is still in its liquidation.
            w->window()->activateWindow();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
            auto* tree = testing_support::Child<QAbstractItemView>(w, "dgInitstatusList");
            ASSERT_TRUE(tree);
            // These are accounts 1, 6 and 7. Account 1 is ticked on purpose so that one run
            // contains a failure beside two successes.
            for (const char* fund : {"恒远稳健增长混合", "恒远均衡配置混合", "恒远成长先锋混合"})
                ClickCellOf(tree, QString::fromUtf8(fund), QStringLiteral("是否选中"));
            said.clear();
            testing_support::AnswerBoxes(&said, 2);
            QTest::mouseClick(testing_support::Child<QAbstractButton>(w, "btnTradeInit"), Qt::LeftButton);
            auto* fundMemo = testing_support::Child<QPlainTextEdit>(w, "Memo1");
            // The memo lines and the boxes are separate outputs, so both are awaited. A failed
            // account writes its line too, which is why three lines are expected with only two
            // successes.
            ASSERT_TRUE(
                desk.WaitFor([&] { return Lines(fundMemo) == 3 && said.size() == 2; }, kStepMs, "a line per account"));
            // The second box names the accounts that now need checking. Account 1 is absent
            // because its initialisation failed.
            EXPECT_EQ(said.value(1), QStringLiteral("6,7需要做交易数据核对！"));
            // Only the fixed start of the message is compared; the reason that follows it is left
            // open.
            EXPECT_TRUE(fundMemo->toPlainText().contains(QStringLiteral("1初始化失败,错误信息：")));

            // The check: 6 against the clearing, 7 against the broker; 6's cash and positions
            // brought to the clearing's.
            w->window()->activateWindow();
            bool checked = false;
            // The handler holds three waits of up to kStepMs each, for the check, the cash and the
            // position, and it is given kStepMs * 3.
            testing_support::WhenModalNamed(
                QStringLiteral("FrmTradeCheckFrame"),
                [&](QWidget* check) {
                    auto* clearCash = testing_support::Child<QTableView>(check, "dgClearCash");
                    auto* clearStock = testing_support::Child<QTableView>(check, "dgClearStock");
                    auto* brokerCash = testing_support::Child<QTableView>(check, "dgCash");
                    ASSERT_TRUE(clearCash && clearStock && brokerCash);
                    EXPECT_EQ(RowsShowing(clearCash, QStringLiteral("恒远均衡配置混合")), 1);
                    EXPECT_EQ(RowsShowing(brokerCash, QStringLiteral("7")), 1);
                    ClickCellOf(clearCash, QStringLiteral("恒远均衡配置混合"), QStringLiteral("差异"));
                    QStringList booked;
                    // The texts arrive through the pointer after this call has returned, so booked
                    // must stay alive until the wait for them is over. Each of the three rounds in
                    // this handler therefore ends with its own wait.
                    testing_support::AnswerBoxes(&booked, 1);
                    QTest::mouseClick(testing_support::Child<QAbstractButton>(check, "btnClearAdjust"), Qt::LeftButton);
                    // Unlike the waits outside, this one does not ask for the absence of a modal
                    // widget: the check dialog itself is modal and stays open, so that condition
                    // would not come true here.
                    ASSERT_TRUE(desk.WaitFor([&] { return booked.size() == 1; }, kStepMs, "the clearing check"));
                    EXPECT_EQ(booked.value(0), QStringLiteral("核对服务调用成功！"));
                    auto* targets = testing_support::Child<QTabWidget>(check, "pgcheckTarget");
                    auto* clearPages = testing_support::Child<QTabWidget>(check, "pgclear");
                    ASSERT_TRUE(targets && clearPages);
                    // "同步到默认单元" sits on the broker's panel: shown with its target.
                    QTest::mouseClick(targets->tabBar(), Qt::LeftButton, {}, targets->tabBar()->tabRect(1).center());
                    EXPECT_TRUE(testing_support::Child<QWidget>(check, "pnlBranch")->isVisible());
                    // Back to the clearing target before anything is booked, as the bookings are
                    // meant to bring account 6 to the clearing's figures and not to the broker's.
                    QTest::mouseClick(targets->tabBar(), Qt::LeftButton, {}, targets->tabBar()->tabRect(0).center());
                    check->activateWindow();
                    // The row is clicked again because the target was switched in between and the
                    // window activated anew; the booking needs this row as the current one.
                    ClickCellOf(clearCash, QStringLiteral("恒远均衡配置混合"), QStringLiteral("差异"));
                    auto* adjust = testing_support::Child<QAbstractButton>(check, "btnAdjust");
                    booked.clear();
                    testing_support::AnswerBoxes(&booked, 1);
                    QTest::mouseClick(adjust, Qt::LeftButton);
                    ASSERT_TRUE(desk.WaitFor([&] { return booked.size() == 1; }, kStepMs, "the cash booked"));
                    EXPECT_EQ(booked.value(0), QStringLiteral("资金调整成功"));
                    QTest::mouseClick(clearPages->tabBar(), Qt::LeftButton, {}, clearPages->tabBar()->tabRect(1).center());
                    ClickCellOf(clearStock, QStringLiteral("600000"), QStringLiteral("差异"));
                    booked.clear();
                    testing_support::AnswerBoxes(&booked, 1);
                    // The same button as for the cash. The page in front decides what is booked,
                    // so the tab change has to come first; the two different messages, 资金调整成功 and
                    // 证券调整成功, tell the bookings apart.
                    QTest::mouseClick(adjust, Qt::LeftButton);
                    ASSERT_TRUE(desk.WaitFor([&] { return booked.size() == 1; }, kStepMs, "the position booked"));
                    EXPECT_EQ(booked.value(0), QStringLiteral("证券调整成功"));
                    // Set as the last step before closing. A failed ASSERT leaves the handler
                    // early with the flag still false, so the wait outside fails as well instead
                    // of passing over a half-done check.
                    checked = true;
                    QTest::keyClick(check, Qt::Key_Escape);
                },
                kStepMs * 3);
            QTest::mouseClick(testing_support::Child<QAbstractButton>(w, "btnCheck"), Qt::LeftButton);
            ASSERT_TRUE(
                desk.WaitFor([&] { return checked && !QApplication::activeModalWidget(); }, kStepMs, "the check closed"));
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交易日初始化")));
        },
        [&](testing_support::BackOfficeFixture& bo) {
            // Counts the whole log without a date filter, unlike the menu row's test further down,
            // which counts today's rows only.
            EXPECT_EQ(scalar(bo, "select count(*) from tsysteminitlog").toInt(), 2);
            // The date is stored as an integer in year, month, day order, so 5 March 2024 is
            // 20240305. SQLite's 'now' is in UTC; 'localtime' keeps the day right when the two
            // differ.
            EXPECT_EQ(scalar(bo, "select count(*) from tmarketinit where l_init_date = "
                                 "cast(strftime('%Y%m%d', 'now', 'localtime') as integer)")
                          .toInt(),
                      2);
            // Each account becomes its number followed by its two marks. "611" is account 6 with 1
            // and 1, after its cash and position were booked; "700" is account 7 with 0 and 0, as
            // nothing was booked for it. Account 1 has no entry because it failed. The inner
            // ordering puts 6 before 7.
            EXPECT_EQ(scalar(bo, "select group_concat(l_fund_id || c_asset_status || c_stock_status, ',') from "
                                 "(select * from tinitaccountstatus order by l_fund_id)")
                          .toString(),
                      QStringLiteral("611,700"));
            // The opening snapshot of 6, as the account stands after its bookings.
            EXPECT_GT(scalar(bo, "select count(*) from tinitassetday where l_fund_id = 6").toInt(), 0);
            // The snapshot is compared with the live table instead of a fixed amount, so it must
            // include the bookings just made. The row count above has to be positive first: a sum
            // over no rows is null and would read as 0.
            EXPECT_EQ(scalar(bo, "select sum(en_current_cash) from tinitassetday where l_fund_id = 6").toDouble(),
                      scalar(bo, "select sum(en_current_cash) from tassetday where l_fund_id = 6").toDouble());
            // For positions only the number of rows is compared, not their quantities.
            EXPECT_EQ(scalar(bo, "select count(*) from tinitunitstock where l_fund_id = 6").toInt(),
                      scalar(bo, "select count(*) from tunitstock where l_fund_id = 6").toInt());
            // Account 7 was initialised but not booked in the check, so it must have no opening
            // snapshot.
            EXPECT_EQ(scalar(bo, "select count(*) from tinitassetday where l_fund_id = 7").toInt(), 0);
        });
}

// The same initialisation as in the trading day window, but opened as a window of its own. It asks
// the same question and gets the same answer, then closes itself, so there is no CloseWithTab at
// the end.
TEST(LiquidateJourney, AdminInitialisesTheSystemFromItsOwnMenuRow)
{
    journeys::RunJourney(
        DemoOperator("admin"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("系统初始化"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("系统初始化"), 0);
            ASSERT_TRUE(w);
            auto* last = testing_support::Child<QLabel>(w, "lblInitDate");
            auto* next = testing_support::Child<QWidget>(w, "dtpNextDate");
            ASSERT_TRUE(last && next);
            // The last initialisation is one calendar day before the test's business date, with
            // weekends not skipped. The expected text is derived from the test date, so it moves
            // along with it.
            EXPECT_EQ(last->text(), testing_support::TestBusinessDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
            EXPECT_FALSE(next->isEnabled());
            // Taken before the click, since the window's closing is recognised by the count
            // falling by one, for example from 2 to 1. The pointer w should not be used after that
            // wait.
            const int open = desk.OpenWindowCount();
            QStringList said;
            testing_support::AnswerBoxes(&said, 2);
            QTest::mouseClick(testing_support::Child<QAbstractButton>(w, "btnOK"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return said.size() == 2 && desk.OpenWindowCount() == open - 1; }, kStepMs,
                                     "the system initialised and the window gone"));
            EXPECT_EQ(said, (QStringList{QStringLiteral("确定要开始初始化么？"), QStringLiteral("调用服务成功！")}));
        },
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) from tsysteminitlog where l_init_date = "
                                                 "cast(strftime('%Y%m%d', 'now', 'localtime') as integer)"))
                          .toInt(),
                      1);
        });
}

// The next weekday from the day after d on.
QDate NextWeekday(QDate d)
{
    // The step comes before the test, so d itself is not returned even if it is a weekday. Qt
    // numbers Monday 1 to Sunday 7: from a Friday it passes 6 and 7 and stops at Monday, from a
    // Tuesday it stops at Wednesday. Holidays are not considered.
    do
        d = d.addDays(1);
    while (d.dayOfWeek() > 5);
    return d;
}

// The amount doubles as the row's mark in the grid: 0.35 after adding, 0.36 after modifying. Both
// values must be absent from the other rows shown, or the waits for exactly one row would not
// hold.
TEST(LiquidateJourney, AdminAddsAndModifiesADividendAndCannotDeleteAProcessedAction)
{
    journeys::RunJourney(
        DemoOperator("admin"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("公司行为数据管理"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("公司行为数据管理"), 1);
            ASSERT_TRUE(w);
            auto* grid = testing_support::Child<QTableView>(w, "dbgridEhInfo");
            ASSERT_TRUE(grid);
            ASSERT_TRUE(desk.WaitFor([&] { return RowsShowing(grid, QStringLiteral("浦发银行年度分红")) == 1; }, kStepMs,
                                     "the demo dividend"));
            EXPECT_EQ(RowsShowing(grid, QStringLiteral("平安银行拆细")), 0);  // processed: not in the default list

            // Both dates are weekdays after the business date, and the deal date is later than the
            // ex date. With a business date on a Wednesday, two days on is Friday, so ex is the
            // following Monday and deal the Tuesday.
            const QDate ex = NextWeekday(testing_support::TestBusinessDate().addDays(2));
            const QDate deal = NextWeekday(ex);
            // "新增": a dividend of 600036 on the first page.
            bool added = false;
            testing_support::WhenModalNamed(
                QStringLiteral("frmCoacInfoEdit"),
                [&](QWidget* dialog) {
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("新增"));
                    auto* stock = testing_support::Child<QWidget>(dialog, "bcStock431");
                    ASSERT_TRUE(stock);
                    auto* code = stock->findChild<QLineEdit*>();
                    ASSERT_TRUE(code);
                    code->setFocus();
                    QTest::keyClicks(code, QStringLiteral("600036"));
                    QWidget* found = nullptr;
                    // The list that typing opens is a top-level widget, not a child of the dialog,
                    // so it is searched among the application's windows by class name. Only a
                    // visible one counts, as a hidden list may exist as well.
                    for (QWidget* t : QApplication::topLevelWidgets())
                        if (t->isVisible() &&
                            QLatin1String(t->metaObject()->className()) == QLatin1String("TBcStockCodeList"))
                            found = t;
                    ASSERT_TRUE(found) << "the search list";
                    // The point lies near the top of the list so that the first entry is taken. It
                    // is worked out from the edit's height: at 24 pixels, y is 1 + 22 / 2 = 12.
                    QTest::mouseClick(found, Qt::LeftButton, {}, QPoint(10, 1 + (code->height() - 2) / 2));
                    for (const char* picker : {"dtpExDate431", "dtpAnnounce431", "dtpRecord431"})
                        journeys::TypeDate(testing_support::Child<QDateTimeEdit>(dialog, picker), ex);
                    journeys::TypeDate(testing_support::Child<QDateTimeEdit>(dialog, "dtpDealDate431"), deal);
                    auto* dividend = testing_support::Child<QLineEdit>(dialog, "edtDividend431");
                    dividend->setFocus();
                    // Selecting the content first lets the typed amount replace what the field
                    // holds; otherwise the digits would be inserted into the old text.
                    dividend->selectAll();
                    QTest::keyClicks(dividend, QStringLiteral("0.35"));
                    QTest::mouseClick(testing_support::Child<QAbstractButton>(dialog, "btnOk"), Qt::LeftButton);
                    added = true;
                },
                kStepMs);
            QTest::mouseClick(testing_support::Child<QAbstractButton>(w, "btnAdd"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return added && RowsShowing(grid, QStringLiteral("0.35")) == 1; }, kStepMs,
                                     "the dividend added"));

            // "修改": the dividend's own page only, its amount changed.
            w->window()->activateWindow();
            ClickCellOf(grid, QStringLiteral("0.35"), QStringLiteral("每股红利金额"));
            bool modified = false;
            testing_support::WhenModalNamed(
                QStringLiteral("frmCoacInfoEdit"),
                [&](QWidget* dialog) {
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("修改"));
                    auto* dividend = testing_support::Child<QLineEdit>(dialog, "edtDividend431");
                    // Being found is not enough, since a field on a page not in front is found
                    // too. Its visibility shows that the dialog opened on the page for this kind
                    // of action.
                    ASSERT_TRUE(dividend && dividend->isVisible());
                    dividend->setFocus();
                    dividend->selectAll();
                    QTest::keyClicks(dividend, QStringLiteral("0.36"));
                    QTest::mouseClick(testing_support::Child<QAbstractButton>(dialog, "btnOk"), Qt::LeftButton);
                    modified = true;
                },
                kStepMs);
            QTest::mouseClick(testing_support::Child<QAbstractButton>(w, "btnUpdate"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return modified && RowsShowing(grid, QStringLiteral("0.36")) == 1; }, kStepMs,
                                     "the dividend modified"));

            // "高级查询" for the processed actions; deleting one is refused before any question.
            w->window()->activateWindow();
            bool asked = false;
            testing_support::WhenModalNamed(
                QStringLiteral("frmCoacMgQry"),
                [&](QWidget* dialog) {
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("公司行为数据查询"));
                    auto* deal = testing_support::Child<QComboBox>(dialog, "cboDeal");
                    ASSERT_TRUE(deal);
                    // Chosen by its leading code; the full text is checked on the next line, so a
                    // changed label is reported there.
                    journeys::ChooseItem(deal, QStringLiteral("2|"), Qt::MatchStartsWith);
                    EXPECT_EQ(deal->currentText(), QStringLiteral("2|已处理"));
                    QTest::mouseClick(testing_support::Child<QAbstractButton>(dialog, "btnOk"), Qt::LeftButton);
                    asked = true;
                },
                kStepMs);
            QTest::mouseClick(testing_support::Child<QAbstractButton>(w, "btnQuery"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return asked && RowsShowing(grid, QStringLiteral("平安银行拆细")) == 1; },
                                     kStepMs, "the processed actions"));
            // The dividend from the steps above is not processed, so it must be missing here. This
            // shows that the query replaced the default list and did not add to it.
            EXPECT_EQ(RowsShowing(grid, QStringLiteral("0.36")), 0);
            w->window()->activateWindow();
            ClickCellOf(grid, QStringLiteral("平安银行拆细"), QStringLiteral("备注信息"));
            QStringList said;
            // One box is expected. A question asked before the refusal would be the first text
            // collected, and the comparison below would fail.
            testing_support::AnswerBoxes(&said, 1);
            QTest::mouseClick(testing_support::Child<QAbstractButton>(w, "btnDelete"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return said.size() == 1 && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the refusal"));
            EXPECT_EQ(said, QStringList{QStringLiteral("不能删除正处理或已处理的记录!")});
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("公司行为数据管理")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // Six columns are joined into one text so that a single query covers them: type 431,
            // market 1, price 0.36, modify number 2, status 3 and operator 1. The price shows that
            // the modified amount was stored, not the first one.
            EXPECT_EQ(
                db.scalar(QStringLiteral("select vc_business_type || '/' || c_market_no || '/' || en_dividend_price || "
                                         "'/' || l_modify_no || '/' || c_status_flag || '/' || l_operator_no from "
                                         "tcorpactioninfo where vc_inter_code = '600036SS' and vc_business_type = '431'"))
                    .toString(),
                QStringLiteral("431/1/0.36/2/3/1"));
            // The refusal has to hold in the database as well as on the screen: the record is
            // still there after the attempt to delete.
            EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tcorpactioninfo where l_serial_no = 9104")).toInt(), 1);
        });
}

}  // namespace
