// The open-fund desk: chenjie subscribes 10,000 yuan of 明川稳健债券 on "开放式基金指令" and
// finds it on "指令管理"; zhangwei's "开放式基金交易" lists his lines, the confirmations of
// his executions (a batch as one row) and the deal query; lina has no confirmation page.
// zhangwei executes three selected lines after their check lines and revokes one of them.
// zhangwei files the fund company's figures of an execution for review, chenjie passes them,
// zhangwei rolls the deal back.
#include "framework/data/common/progdir.h"
#include "framework/data/query/kwdataset.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"
#include "testing/testclock.h"
#include "testing/drawn.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDateTimeEdit>
#include <QContextMenuEvent>
#include <QMenu>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

using journeys::ClickTab;

QTableView* GridShowing(Desk& desk, QWidget* w, const char* Grid, const QString& Text, const char* What)
{
    // The grid is searched again at each poll, so one created after the window opened is still
    // found. It must be visible and show the text. The result is null when no table of that name
    // turned up.
    QTableView* grid = nullptr;
    desk.WaitFor(
        [&] {
            // The search starts at w, and the grid names are not unique in the trading window:
            // "dbgrdhApply" is on the confirmation page and on the review page. Where the page
            // matters, callers pass the page instead of the window.
            grid = w->findChild<QTableView*>(QLatin1String(Grid));
            return grid && grid->isVisible() && journeys::GridShows(grid, Text);
        },
        kStepMs, What);
    return grid;
}

// Button clicked on w opens the dialog named Dialog, which Use works and closes.
void RunDialog(Desk& desk, QWidget* w, const char* Button, const char* Dialog, const std::function<void(QWidget*)>& Use)
{
    bool done = false;
    // Registered before the click below, since a modal dialog can keep mouseClick from returning
    // until it is closed. Use therefore has to close the dialog itself, or the test cannot go on.
    testing_support::WhenModalNamed(
        QLatin1String(Dialog),
        [&](QWidget* d) {
            Use(d);
            done = true;
        },
        kStepMs);
    auto* b = Child<QAbstractButton>(w, Button);
    // Checked before the click so that a missing, hidden or disabled button is reported under its
    // own name instead of as a dialog that did not open. The return leaves this helper, not the
    // calling journey.
    ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << Button;
    QTest::mouseClick(b, Qt::LeftButton);
    // Waits for both conditions: Use has finished and no modal widget is left. The caller's next
    // click then goes to the window and not to a dialog that is still closing.
    EXPECT_TRUE(desk.WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kStepMs, Dialog));
}

// "高级查询" with a number typed into its number box and "确定".
void QueryByNumber(Desk& desk, QWidget* w, const char* Button, const char* Dialog, const QString& Number)
{
    // Serves two dialogs, the confirmation query and the deal query, because both name their
    // number box "kwEdConfirmNo" and their button "btnOk".
    RunDialog(desk, w, Button, Dialog, [&](QWidget* d) {
        auto* number = Child<QLineEdit>(d, "kwEdConfirmNo");
        ASSERT_TRUE(number);
        journeys::TypeAndTab(number, Number);
        QTest::mouseClick(Child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
    });
}

// "参数定制": the parameter dialog of that set, closed as it was.
void LookAtParameters(Desk& desk, QWidget* w, const char* Button, bool Folders)
{
    // Folders picks which of two layouts is expected. With true the template path is visible and
    // the second-confirm box hidden, as for the trading window; with false it is the reverse, as
    // for the instruction entry.
    RunDialog(desk, w, Button, "frmBankParamSetting", [&](QWidget* d) {
        EXPECT_EQ(Child<QWidget>(d, "edtTemplatePath")->isVisible(), Folders);
        EXPECT_TRUE(Child<QWidget>(d, "chkSecondConfirm")->isVisible() != Folders);
        QTest::mouseClick(Child<QAbstractButton>(d, "BtnNo"), Qt::LeftButton);
    });
}

// The three lambdas are the sessions of three logins, handed to RunJourneys at the end in the
// order they are to run. The last lambda then reads the database for what the first login filed.
TEST(OpenFundJourney, ChenjieSubscribesAndZhangweiFollowsTheDesk)
{
    const auto chenjie = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("开放式基金指令"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("开放式基金指令"), 0);
        ASSERT_TRUE(w);
        // The root for the lookups of the entry's own fields further down, so that equally named
        // widgets elsewhere in the window are not picked up.
        auto* entry = w->findChild<QWidget*>(QStringLiteral("OpenFundTradeInstrForm"));
        ASSERT_TRUE(entry);
        // His holdings of open funds below the entry.
        ASSERT_TRUE(GridShowing(desk, w, "dbghcombistock", QStringLiteral("明川稳健债券"), "the holdings"));
        // The code box is a composite widget. The line edit that takes the keys is its child, so
        // it is looked up in a second step.
        auto* code = Child<QWidget>(entry, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        auto* cash = Child<QLineEdit>(entry, "edtCash");
        ASSERT_TRUE(code && cash);
        w->window()->activateWindow();
        // Collects the texts of boxes that come up during the steps. None is expected here, and
        // any that appear are printed joined by "|" so the failure names the complaint.
        QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            code->setFocus(Qt::MouseFocusReason);
            // Selects what the box holds, so the typed code replaces it instead of being added to
            // it.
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
        // The units are worked out by the form once Tab has left the cash box. Thousands
        // separators are removed first, so "9,502.99" and "9502.99" count as the same result.
        EXPECT_EQ(Child<QLineEdit>(entry, "edtAmount")->text().remove(QLatin1Char(',')), QStringLiteral("9502.99"));
        boxes = testing_support::RefuseBoxesDuring(
            [&] { QTest::mouseClick(Child<QPushButton>(entry, "btnOK"), Qt::LeftButton); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();

        // A double click on his holding prepares its redemption: every unit still available.
        QTableView* holdings = Child<QTableView>(entry, "dbghcombistock");
        w->window()->activateWindow();
        // The double click comes after the first instruction was sent off, so the window is
        // awaited as active again before the mouse is used.
        ASSERT_TRUE(desk.WaitFor([&] { return w->window()->isActiveWindow(); }, kStepMs, "the desk active"));
        boxes = testing_support::RefuseBoxesDuring([&] {
            const QAbstractItemModel* m = holdings->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (!holdings->isColumnHidden(c) && m->index(r, c).data().toString() == QStringLiteral("明川稳健债券")) {
                        // Has to come before visualRect, which gives the cell's place relative to
                        // the current scroll position. Without it the centre of a row further down
                        // could lie outside the viewport.
                        holdings->scrollTo(m->index(r, c));
                        const QPoint at = holdings->visualRect(m->index(r, c)).center();
                        QTest::mouseClick(holdings->viewport(), Qt::LeftButton, {}, at);
                        QTest::mouseDClick(holdings->viewport(), Qt::LeftButton, {}, at);
                        // Leaves the lambda after the first match. The double click changes the
                        // entry, so the loops do not go on over the model afterwards.
                        return;
                    }
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(desk.WaitFor([&] { return Child<QLineEdit>(entry, "edtAmount")->isEnabled(); }, kStepMs,
                                 "the redemption's units"));
        // Compared as numbers with the separators removed, so a different number of decimals in
        // the two boxes does not matter. The database check at the end looks for the same
        // redemption by its c_full_flag.
        EXPECT_EQ(Child<QLineEdit>(entry, "edtAmount")->text().remove(QLatin1Char(',')).toDouble(),
                  Child<QLineEdit>(entry, "edtUseAmount")->text().remove(QLatin1Char(',')).toDouble());
        boxes = testing_support::RefuseBoxesDuring(
            [&] { QTest::mouseClick(Child<QPushButton>(entry, "btnOK"), Qt::LeftButton); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        // "参数定制" of the entry: the prompts only.
        LookAtParameters(desk, entry, "btnSetParam", false);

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
        // The counterpart is in the third session, where the same number must be listed for the
        // login it belongs to.
        EXPECT_FALSE(journeys::GridShows(lines, QStringLiteral("107109"))) << "lina's";
        // "显示已完成有效指令" with Space: the executed lines join.
        w->window()->activateWindow();
        auto* completed = Child<QAbstractButton>(w, "chkListEntrustCompleted");
        ASSERT_TRUE(completed);
        // The box is ticked through the keyboard: the focus is set as if by Tab, then Space
        // toggles it. Space is pressed once in this session, so the executed lines stay in the
        // list.
        completed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(completed, Qt::Key_Space);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(lines, QStringLiteral("107110")); }, kStepMs,
                                 "his executed lines"));
        // Selecting the row fills the details beside the list. The next two checks read the
        // issuer's name and the state of the execution button for exactly this line.
        ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("107101")));
        EXPECT_EQ(Child<QLineEdit>(w, "edtIssuerName")->text(), QStringLiteral("明川基金管理有限公司"));
        EXPECT_TRUE(Child<QPushButton>(w, "kwbtbtnOk")->isEnabled());

        // "高级查询": 270002 only; "参数定制": the ticket folders.
        RunDialog(desk, w, "btnQuery", "frmOpenFundTradeApplyQry", [&](QWidget* d) {
            auto* code = Child<QWidget>(d, "bcReportCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
            ASSERT_TRUE(code);
            code->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(code, QStringLiteral("270002"));
            // Return hands the typed code over to the code box before "btnOk" reads the
            // conditions.
            QTest::keyClick(code, Qt::Key_Return);
            QTest::mouseClick(Child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
        });
        EXPECT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(lines, QStringLiteral("107108")); }, kStepMs, "his 270002 lines"));
        // 107101 was listed before the query and is a line of 270001, so its absence shows that
        // the condition took effect.
        EXPECT_FALSE(journeys::GridShows(lines, QStringLiteral("107101")));
        LookAtParameters(desk, w, "kwbtbtnParam", true);

        ASSERT_TRUE(ClickTab(pages, QStringLiteral("开放式基金成交")));
        QTableView* executions = GridShowing(desk, w, "dbgrdhApply", QStringLiteral("1071001"), "his executions");
        ASSERT_TRUE(executions);
        auto* dealt = Child<QAbstractButton>(w, "chkDeal");
        dealt->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dealt, Qt::Key_Space);
        // Ticking the box brings in the dealt executions. Three of them share a batch and stand in
        // the list as one row labelled "混合".
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(executions, QStringLiteral("混合")); }, kStepMs,
                                 "the batch of three as one row"));
        ASSERT_TRUE(journeys::ClickRowShowing(executions, QStringLiteral("混合")));
        // Selecting the batch row loads the confirmations of its executions into the lower grid.
        // Finding 1071103 there shows that the row stands for the batch.
        EXPECT_TRUE(GridShowing(desk, w, "dbgrdhConfirm", QStringLiteral("1071103"), "the batch's confirmations"));
        QueryByNumber(desk, w, "kwbtbtnQuery", "frmOpenFundTradeConfirmQry", QStringLiteral("1071001"));
        // The batch row was listed before the query, so its disappearance marks the moment the
        // narrowed list has arrived. After that the number asked for is checked to be there.
        EXPECT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(executions, QStringLiteral("混合")); }, kStepMs,
                                 "the one execution asked for"));
        EXPECT_TRUE(journeys::GridShows(executions, QStringLiteral("1071001")));

        ASSERT_TRUE(ClickTab(pages, QStringLiteral("成交查询")));
        QTableView* deals = GridShowing(desk, w, "dbgrdhOutDeal", QStringLiteral("1071102"), "the deal query");
        ASSERT_TRUE(deals);
        EXPECT_FALSE(journeys::GridShows(deals, QStringLiteral("1071104"))) << "rolled back";
        QueryByNumber(desk, w, "btnAdvQuery", "frmOutDealAdvQry", QStringLiteral("1071103"));
        // Waits for a deal that was listed before to go away, as with the executions above.
        // Waiting for 1071103 to appear would not prove that the query had run.
        EXPECT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(deals, QStringLiteral("1071102")); }, kStepMs,
                                 "the one deal asked for"));
        EXPECT_TRUE(journeys::GridShows(deals, QStringLiteral("1071103")));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("开放式基金交易")));
    };
    const auto lina = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("开放式基金交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("开放式基金交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgcMain");
        ASSERT_TRUE(pages);
        EXPECT_TRUE(GridShowing(desk, w, "dbgrdhInstr", QStringLiteral("107109"), "her line"));
        // The confirmation page is missing for this login altogether, not just empty, while the
        // deal query next to it can still be opened.
        EXPECT_FALSE(journeys::HasTab(pages, QStringLiteral("开放式基金成交")));
        EXPECT_TRUE(ClickTab(pages, QStringLiteral("成交查询")));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("开放式基金交易")));
    };
    // Each entry pairs a login with its session. The empty argument after the list means that no
    // preparation of the database is needed, and the lambda after it checks the result.
    journeys::RunJourneys(
        {{DemoOperator("chenjie"), chenjie}, {DemoOperator("zhangwei"), zhangwei}, {DemoOperator("lina"), lina}}, {},
        [](testing_support::BackOfficeFixture& bo) {
            // The subscription must exist exactly once, so a second filing fails as well as a
            // missing one. It is found by operator 5, direction 'p', fund 270001OF and the typed
            // 10000, with the trade date equal to the instruction's date.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) from tinstruction i join tinstructionstock s on "
                                                 "s.l_daily_instruction_no = i.l_daily_instruction_no where "
                                                 "i.c_busin_class = 'A' and i.l_direct_operator = 5 and "
                                                 "s.vc_inter_code = '270001OF' and s.c_entrust_direction = 'p' and "
                                                 "s.en_balance = 10000 and s.l_trade_date = i.l_date"))
                          .toInt(),
                      1);
            // The redemption from the double click has direction 'q'. It is recognised by
            // c_full_flag '1' rather than by its units, so the check does not depend on how many
            // were available.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) from tinstruction i join tinstructionstock s on "
                                                 "s.l_daily_instruction_no = i.l_daily_instruction_no where "
                                                 "i.c_busin_class = 'A' and i.l_direct_operator = 5 and "
                                                 "s.c_entrust_direction = 'q' and s.c_full_flag = '1'"))
                          .toInt(),
                      1)
                << "the redemption of every unit available";
        });
}

// Adds the row showing Text to the selection, as a Ctrl-click does.
bool CtrlClickRowShowing(QTableView* grid, const QString& Text)
{
    // Looks at visible columns and takes the first match. Ctrl toggles a row, so calling this for
    // a row that is already selected would take it out of the selection. False means that no
    // visible cell shows the text.
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (!grid->isColumnHidden(c) && m->index(r, c).data().toString() == Text) {
                // The row is scrolled into view before its rectangle is taken, since the click
                // goes to a position in the viewport.
                grid->scrollTo(m->index(r, c));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  grid->visualRect(m->index(r, c)).center());
                return true;
            }
    return false;
}

// The check dialog lists another operator's line, a short redemption and a subscription; he
// ticks the redemption and goes on, both are executed; then he takes the subscription back.
TEST(OpenFundJourney, ZhangweiExecutesCheckedLinesAndRevokesOne)
{
    const auto zhangwei = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("开放式基金交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("开放式基金交易"), 0);
        ASSERT_TRUE(w);
        QTableView* lines = GridShowing(desk, w, "dbgrdhInstr", QStringLiteral("107113"), "his waiting lines");
        ASSERT_TRUE(lines);
        // 107102 was given to operator 3 in the preparation below. That he sees it at all rests on
        // the menu right changed in the same place.
        ASSERT_TRUE(journeys::GridShows(lines, QStringLiteral("107102"))) << "lina's now, with the branch desk's right";
        desk.Picture("open-funds");
        w->window()->activateWindow();
        // A plain click starts a new selection, and the two Ctrl clicks add to it. With a plain
        // click for the second line the first would drop out, and the dialog would not list three
        // rows.
        ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("107102")));
        ASSERT_TRUE(CtrlClickRowShowing(lines, QStringLiteral("107113")));
        ASSERT_TRUE(CtrlClickRowShowing(lines, QStringLiteral("107101")));
        QStringList checks, results;
        // Registered before the queued click that opens the dialog. The lists are captured by
        // reference and read after the wait, once both dialogs have been worked.
        testing_support::WhenModalNamed(QStringLiteral("frmMultiInstrDlg"), [&](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("开放式基金执行确认提示"));
            auto* grid = Child<QTableView>(d, "dbgdDual");
            ASSERT_TRUE(grid);
            const QAbstractItemModel* m = grid->model();
            // Three rows are needed here because row 1 is addressed directly below. By the texts
            // checked afterwards, row 0 is the other operator's line, row 1 the short redemption
            // and row 2 the subscription.
            ASSERT_EQ(m->rowCount(), 3);
            for (int r = 0; r < m->rowCount(); ++r)
                checks << m->index(r, 8).data().toString();
            // The redemption's tick: its cell, then Space.
            const QModelIndex tick = m->index(1, 7);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(tick).center());
            // The click makes the tick's cell current, and Space then toggles it. The state is
            // read back from the model, so a click that missed the cell is noticed here and not
            // later in the results.
            QTest::keyClick(grid->viewport(), Qt::Key_Space);
            EXPECT_EQ(m->index(1, 7).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
            // The result dialog has the same object name as the check dialog, so its handler is
            // registered from inside the first one, just before "btnGoOn" opens it. Registered
            // outside, the two handlers would wait for the same name.
            testing_support::WhenModalNamed(QStringLiteral("frmMultiInstrDlg"), [&](QWidget* r) {
                auto* done = Child<QTableView>(r, "dbgdDual");
                ASSERT_TRUE(done);
                for (int i = 0; i < done->model()->rowCount(); ++i)
                    results << done->model()->index(i, 8).data().toString();
                QTest::mouseClick(Child<QPushButton>(r, "btnOk"), Qt::LeftButton);
            });
            QTest::mouseClick(Child<QPushButton>(d, "btnGoOn"), Qt::LeftButton);
        });
        // The click is queued so that the test moves on to the wait below, and the two dialogs are
        // worked while it waits.
        testing_support::ClickQueued(Child<QPushButton>(w, "kwbtbtnOk"));
        // Three lines were checked but two results are expected: the ticked redemption and the
        // subscription that could go straight on. The other operator's line is left out.
        EXPECT_TRUE(desk.WaitFor([&] { return results.size() == 2; }, kStepMs, "the results"));
        // A failed assertion inside the dialog handler leaves just that handler, so the size is
        // asserted again before the three entries are read by index.
        ASSERT_EQ(checks.size(), 3);
        // The first two messages are compared by their beginning, as the rest of the text is not
        // fixed here. The third is compared as a whole.
        EXPECT_TRUE(checks[0].startsWith(QStringLiteral("指令执行人是:"))) << checks[0].toStdString();
        EXPECT_TRUE(checks[1].startsWith(QStringLiteral("可用数量小于指令数量"))) << checks[1].toStdString();
        EXPECT_EQ(checks[2], QStringLiteral("可以直接确认"));
        // The blank at the end is part of the message, and the comparison is exact.
        EXPECT_EQ(results, (QStringList{QStringLiteral("确认已成功 "), QStringLiteral("确认已成功 ")}));

        // The executed lines with "显示已完成有效指令"; 107101 taken back.
        auto* completed = Child<QAbstractButton>(w, "chkListEntrustCompleted");
        completed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(completed, Qt::Key_Space);
        // The subscription has left the list of waiting lines by being executed. It can be
        // selected for the revocation once the box has brought the completed lines back.
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(lines, QStringLiteral("107101")); }, kStepMs,
                                 "the executed subscription"));
        ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("107101")));
        QStringList revoked;
        // The revocation answers in a dialog of the same name as the execution, so the window
        // title checked first tells the two apart. It lists results straight away, without a check
        // step before it.
        testing_support::WhenModalNamed(QStringLiteral("frmMultiInstrDlg"), [&](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("开放式基金撤销确认提示"));
            auto* grid = Child<QTableView>(d, "dbgdDual");
            ASSERT_TRUE(grid);
            for (int i = 0; i < grid->model()->rowCount(); ++i)
                revoked << grid->model()->index(i, 8).data().toString();
            QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
        });
        testing_support::ClickQueued(Child<QPushButton>(w, "kwbtnBK"));
        EXPECT_TRUE(desk.WaitFor([&] { return !revoked.isEmpty(); }, kStepMs, "the revocation's result"));
        EXPECT_EQ(revoked, QStringList{QStringLiteral("回溯成功 ")});
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("开放式基金交易")));
    };
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"), zhangwei}},
        [](testing_support::BackOfficeFixture& bo) {
            // He sees the branch desk's lines; one of his redemptions was given to lina.
            bo.exec(QStringLiteral("update topmenurights set vc_menu_rights = '123' where l_operator_no = 2 and "
                                   "vc_menu_no = '1625'"));
            bo.exec(QStringLiteral("update tinstruction set l_operator_no = 3 where l_daily_instruction_no = 107102"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // The condition is appended behind "and", so it has to be a complete condition of its
            // own. Each count is limited to rows with c_busin_pro_type '1'.
            const auto count = [&](const char* Where) {
                return bo.office()
                    .database()
                    .scalar(QStringLiteral("select count(*) from toutconfirm where c_busin_pro_type = '1' and ") +
                            QLatin1String(Where))
                    .toInt();
            };
            EXPECT_EQ(count("l_daily_instruction_no in (107113, 107101)"), 2) << "two executions";
            // The execution that was taken back keeps its row and gets c_status '2'. That is why
            // the count before still finds two rows.
            EXPECT_EQ(count("l_daily_instruction_no = 107101 and c_status = '2'"), 1) << "one taken back";
            EXPECT_EQ(count("l_daily_instruction_no = 107102"), 0) << "lina's line is hers";
        });
}

// A trade day of the calendar the demo keeps: the first on or after today ("asc") or the last
// on or before it ("desc").
QDate TradeDay(const char* Compare, const char* Order)
{
    // The comparison and the order have to fit together. With ">=" and "asc" the first row is the
    // nearest trade day from the business date on, and with "<=" and "desc" the nearest one up to
    // it. Dates written as yyyyMMdd sort in calendar order.
    TKwDataSet q;
    // The first row is read straight after Open, so the request has to be finished by then.
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select l_date from ttradedate where c_trade_date = '1' and l_date %1 %2 order by l_date %3")
                     .arg(QLatin1String(Compare), testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")),
                          QLatin1String(Order)));
    q.Open();
    // Text that is not a date of eight digits gives an invalid QDate.
    return QDate::fromString(q.Fields(0).AsString().trimmed(), QStringLiteral("yyyyMMdd"));
}

// The page of the trading window a tab shows.
QWidget* TradePage(QWidget* w, const char* Name)
{
    // Lookups start at the page because the confirmation page and the review page both have a grid
    // named "dbgrdhApply". The result is null when the window has no such page.
    return w->findChild<QWidget*>(QLatin1String(Name));
}

// 107201's money has settled: zhangwei types the fund company's net value on "成交确认" and
// files it for review; he cannot pass his own filing, neither on 开放式基金成交复核 nor by a
// statement of his own; chenjie passes it there, the deal is booked; zhangwei's 回溯 takes it
// back and voids the passed review.
TEST(OpenFundJourney, ZhangweiConfirmsChenjieReviewsZhangweiRollsBack)
{
    // The first of three sessions that build on each other: this one leaves a filed review behind,
    // the second passes it and the third rolls the booked deal back.
    const auto file = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("开放式基金交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("开放式基金交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgcMain");
        ASSERT_TRUE(pages && ClickTab(pages, QStringLiteral("开放式基金成交")));
        QWidget* page = TradePage(w, "tsOpenFundConfirm");
        QTableView* executions = GridShowing(desk, page, "dbgrdhApply", QStringLiteral("1072001"), "his executions");
        ASSERT_TRUE(executions);
        w->window()->activateWindow();
        ASSERT_TRUE(journeys::ClickRowShowing(executions, QStringLiteral("1072001")));
        QStringList boxes;
        QString shares;
        // The boxes and the units are captured by reference. The units are read while the dialog
        // is open, because its edits cannot be relied on after it has closed.
        testing_support::WhenModalNamed(QStringLiteral("frmOpenFundConfirmDlgFrom"), [&](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("成交确认"));
            auto* cash = Child<QLineEdit>(d, "edtcash");
            auto* price = Child<QLineEdit>(d, "edtprice");
            ASSERT_TRUE(cash && price);
            EXPECT_EQ(cash->text(), QStringLiteral("20,000.00"));
            EXPECT_FALSE(Child<QWidget>(d, "pnlStockOther")->isVisible()) << "a subscription's layout";
            d->activateWindow();
            // The calculation of the units hangs on the focus leaving the price box, and focus
            // moves need an active window. The wait comes before the first key for that reason.
            EXPECT_TRUE(desk.WaitFor([&] { return d->isActiveWindow(); }, kStepMs, "the dialog in front"));
            QTest::mouseClick(price, Qt::LeftButton);
            QTest::keyClick(price, Qt::Key_End);
            // End puts the cursor behind the last character, so each Backspace takes one away
            // until the box is empty. The loop depends on the box accepting an empty text.
            while (!price->text().isEmpty())
                QTest::keyClick(price, Qt::Key_Backspace);
            QTest::keyClicks(price, QStringLiteral("1.0523"));
            // Leaving the price box makes the dialog work out the units, which the next line
            // reads. Typing alone is not taken as the end of the input.
            QTest::keyClick(price, Qt::Key_Tab);
            shares = Child<QLineEdit>(d, "edtamount")->text();
            // The first date is the nearest trade day from the business date on, the second the
            // nearest up to it. Both are the same day when the business date is itself a trade
            // day.
            journeys::TypeDate(Child<QDateTimeEdit>(d, "kwdtmpckdate"), TradeDay(">=", "asc"));
            journeys::TypeDate(Child<QDateTimeEdit>(d, "kwdtmpckrTA"), TradeDay("<=", "desc"));
            // Armed as the last step before the click, so the answer goes to the box that follows
            // the filing.
            testing_support::AnswerBoxes(&boxes, 1);
            QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
        });
        testing_support::ClickQueued(Child<QPushButton>(page, "btnConfirm"));
        EXPECT_TRUE(desk.WaitFor([&] { return !boxes.isEmpty(); }, kStepMs, "the filing's answer"));
        EXPECT_EQ(boxes, QStringList{QStringLiteral("确认成功（待复核）！")});
        // 20,000 / 1.0523 is about 19,005.9869. Rounding would give 19,005.99, so the expected .98
        // tells cutting from rounding.
        EXPECT_EQ(shares, QStringLiteral("19,005.98")) << "20,000 at 1.0523, cut after two decimals";

        // His own filing on the review page: listed, not his to pass.
        ASSERT_TRUE(ClickTab(pages, QStringLiteral("开放式基金成交复核")));
        QWidget* review = TradePage(w, "tsOpenFundConfirmCheck");
        QTableView* reviewed = GridShowing(desk, review, "dbgrdhApply", QStringLiteral("1072001"), "the filed execution");
        // Selecting the execution loads its review records into the lower grid, where the record
        // just filed is awaited next.
        ASSERT_TRUE(reviewed && journeys::ClickRowShowing(reviewed, QStringLiteral("1072001")));
        EXPECT_TRUE(GridShowing(desk, review, "dbgrdhCheckInfo", QStringLiteral("未复核"), "his waiting review"));
        // The rule on the screen: the operator who filed the figures cannot pass them. The second
        // session sees the same button enabled for the same record.
        EXPECT_FALSE(Child<QPushButton>(review, "btnCheck")->isEnabled());
        // The same rule without the screen: the update is sent from his session and must be turned
        // down. The condition on c_check_status '1' aims it at the review that is still waiting.
        TKwDataSet own;
        own.SetSyncReq(true);
        own.SetSQLText(QStringLiteral("update tcheckoutconfirm set c_check_status = '2', l_check_operator = 2 where "
                                      "l_execconfirm_no = 1072001 and c_check_status = '1'"));
        QString refused;
        // A refusal arrives as an exception, and its text is kept for the check below. If the
        // statement went through, the text would stay empty and the check would fail.
        try {
            own.ExecSQL();
        } catch (const std::exception& e) {
            refused = QString::fromUtf8(e.what());
        }
        // ORA-01031 is the error for insufficient privileges, so a statement refused for another
        // reason, such as a mistake in its syntax, does not pass.
        EXPECT_TRUE(refused.contains(QStringLiteral("ORA-01031"))) << refused.toStdString();
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("开放式基金交易")));
    };
    // Needs the review left behind by the first session: the execution and its "未复核" record are
    // looked up by what was filed there.
    const auto pass = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("开放式基金交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("开放式基金交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgcMain");
        ASSERT_TRUE(pages && ClickTab(pages, QStringLiteral("开放式基金成交复核")));
        QWidget* review = TradePage(w, "tsOpenFundConfirmCheck");
        QTableView* executions = GridShowing(desk, review, "dbgrdhApply", QStringLiteral("1072001"), "the filed execution");
        ASSERT_TRUE(executions);
        w->window()->activateWindow();
        ASSERT_TRUE(journeys::ClickRowShowing(executions, QStringLiteral("1072001")));
        QTableView* records = GridShowing(desk, review, "dbgrdhCheckInfo", QStringLiteral("未复核"), "the waiting review");
        // Two selections are needed: the execution loads its records, and the record is what the
        // review button acts on. The button is therefore awaited as enabled and not read at once.
        ASSERT_TRUE(records && journeys::ClickRowShowing(records, QStringLiteral("未复核")));
        auto* check = Child<QPushButton>(review, "btnCheck");
        EXPECT_TRUE(desk.WaitFor([&] { return check->isEnabled(); }, kStepMs, "复核 for another's filing"));
        QStringList boxes;
        // The dialog that took the figures opens again for the review. Here the cash cannot be
        // changed, and refusing and passing have buttons of their own.
        testing_support::WhenModalNamed(QStringLiteral("frmOpenFundConfirmDlgFrom"), [&](QWidget* d) {
            auto* cash = Child<QLineEdit>(d, "edtcash");
            ASSERT_TRUE(cash);
            EXPECT_FALSE(cash->isEnabled()) << "read-only for the reviewer";
            EXPECT_EQ(cash->text(), QStringLiteral("20,000.00"));
            // The units must arrive as the first session filed them. Separators are removed, so
            // the check is on the value and not on its format.
            EXPECT_EQ(Child<QLineEdit>(d, "edtamount")->text().remove(QLatin1Char(',')), QStringLiteral("19005.98"));
            EXPECT_TRUE(Child<QPushButton>(d, "btnRefuse")->isVisible());
            auto* ok = Child<QPushButton>(d, "btnCheckOk");
            ASSERT_TRUE(ok && ok->isVisible());
            testing_support::AnswerBoxes(&boxes, 1);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        testing_support::ClickQueued(check);
        EXPECT_TRUE(desk.WaitFor([&] { return !boxes.isEmpty(); }, kStepMs, "the deal's answer"));
        EXPECT_EQ(boxes, QStringList{QStringLiteral("成交完成")});
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("开放式基金交易")));
    };
    const auto rollBack = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("开放式基金交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("开放式基金交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgcMain");
        ASSERT_TRUE(pages && ClickTab(pages, QStringLiteral("开放式基金成交")));
        QWidget* page = TradePage(w, "tsOpenFundConfirm");
        // The list is awaited by 1072002, another execution of his. 1072001 is confirmed by now
        // and is looked for after the box for dealt executions has been ticked.
        ASSERT_TRUE(GridShowing(desk, page, "dbgrdhApply", QStringLiteral("1072002"), "his executions"));
        w->window()->activateWindow();
        auto* dealt = Child<QAbstractButton>(page, "chkDeal");
        dealt->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dealt, Qt::Key_Space);
        QTableView* executions = GridShowing(desk, page, "dbgrdhApply", QStringLiteral("1072001"), "the confirmed one");
        ASSERT_TRUE(executions && journeys::ClickRowShowing(executions, QStringLiteral("1072001")));
        // The deal is found by its units. The grid shows three decimals where the dialog showed
        // two, so the text looked for is "19,005.980" and not "19,005.98".
        QTableView* deals = GridShowing(desk, page, "dbgrdhConfirm", QStringLiteral("19,005.980"), "its deal");
        ASSERT_TRUE(deals && journeys::ClickRowShowing(deals, QStringLiteral("19,005.980")));
        auto* back = Child<QPushButton>(page, "btnBack");
        // The button follows the selected deal, so it is awaited after the row has been clicked.
        // Clicked while still disabled, it would bring up no box to answer.
        EXPECT_TRUE(desk.WaitFor([&] { return back->isEnabled(); }, kStepMs, "回溯 for today's deal"));
        QStringList boxes;
        testing_support::AnswerBoxes(&boxes, 1);
        testing_support::ClickQueued(back);
        EXPECT_TRUE(desk.WaitFor([&] { return !boxes.isEmpty(); }, kStepMs, "the rollback's answer"));
        EXPECT_EQ(boxes, QStringList{QStringLiteral("回溯成功")});
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("开放式基金交易")));
    };
    // The first login comes back for the third session. The order is fixed, as each session starts
    // from the state the one before it left in the database.
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"), file}, {DemoOperator("chenjie"), pass}, {DemoOperator("zhangwei"), rollBack}}, {},
        [](testing_support::BackOfficeFixture& bo) {
            const auto value = [&](const char* Sql) {
                return bo.office().database().scalar(QString::fromUtf8(Sql)).toString();
            };
            // The deal is found through l_execconfirm_no, the number of its execution. The price
            // is formatted with four decimals so the text does not depend on how the number is
            // stored. The parts read operator 2, units 19005.98, price 1.0523 and status 2.
            EXPECT_EQ(value("select l_operator_no || '/' || en_amount || '/' || printf('%.4f', en_price) || '/' || "
                            "c_status from toutconfirm where l_execconfirm_no = 1072001 and c_busin_pro_type = '2'"),
                      QStringLiteral("2/19005.98/1.0523/2"))
                << "booked as zhangwei's at the net value he filed, then rolled back";
            // The rollback changes the status of the review to 4 but keeps the people: 2 filed it
            // and 5 passed it.
            EXPECT_EQ(value("select c_check_status || '/' || l_input_operator || '/' || l_check_operator from "
                            "tcheckoutconfirm where l_execconfirm_no = 1072001"),
                      QStringLiteral("4/2/5"))
                << "passed by chenjie, void after the rollback";
            // This row is the execution itself, found by l_confirm_no, while the deal above points
            // to it. After the rollback its deal status must read 1.
            EXPECT_EQ(value("select c_deal_status from toutconfirm where l_confirm_no = 1072001"), QStringLiteral("1"));
        });
}

using testing_support::ColumnTitled;

// zhangwei ticks 锁定 on his subscription 107101 (click, Space): the lock holds over a requery;
// 全部解锁 from the list's popup releases it; he merges 107101 with 107501, executes the merged row
// and splits it again.
TEST(OpenFundJourney, ZhangweiLocksMergesAndSplitsHisLines)
{
    const auto zhangwei = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("开放式基金交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("开放式基金交易"), 0);
        ASSERT_TRUE(w);
        QTableView* lines = GridShowing(desk, w, "dbgrdhInstr", QStringLiteral("107101"), "his waiting lines");
        ASSERT_TRUE(lines);
        // The column is found by its caption, and the number is used for reading the tick as well
        // as for clicking it. A negative value would make both useless, hence the assertion.
        const int lock = ColumnTitled(lines, QStringLiteral("锁定"));
        ASSERT_GE(lock, 0);
        // Finds the line again at each call, because a requery can move it. It gives -1 when the
        // line is not listed, which equals neither Checked nor Unchecked, so a wait does not end
        // on a list that is still empty.
        const auto tickOf = [&] {
            const QAbstractItemModel* m = lines->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (m->index(r, c).data().toString() == QStringLiteral("107101"))
                        return m->index(r, lock).data(Qt::CheckStateRole).toInt();
            return -1;
        };
        EXPECT_EQ(tickOf(), int(Qt::Unchecked));
        w->window()->activateWindow();
        ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("107101")));
        const QModelIndex box = lines->model()->index(lines->currentIndex().row(), lock);
        lines->scrollTo(box);
        // The wait for the tick is inside the guarded steps, so a box that comes up late, while
        // the tick is being handled, is caught too.
        QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualRect(box).center());
            QTest::keyClick(lines->viewport(), Qt::Key_Space);
            EXPECT_TRUE(desk.WaitFor([&] { return tickOf() == int(Qt::Checked); }, kStepMs, "his lock"));
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        // 查询 until the list reads the lock back (the tick's handler runs once the key has ended).
        auto* query = Child<QPushButton>(w, "btnRefresh");
        // The condition does work of its own: each poll clicks the query button and then reads the
        // tick. A single requery could run before the lock was stored and show the old state.
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                QTest::mouseClick(query, Qt::LeftButton);
                return tickOf() == int(Qt::Checked);
            },
            kStepMs, "the lock read back"));

        auto* menu = w->findChild<QMenu*>(QStringLiteral("pmLock"));
        ASSERT_TRUE(menu);
        // Each poll opens the popup if it is not there yet and then tests whether it is. The check
        // at the start keeps a second menu event from being sent while the menu is open.
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                if (!menu->isVisible()) {
                    // A right click as the window system hands it on: the press, then its menu event.
                    const QPoint at = lines->visualRect(box).center();
                    QTest::mousePress(lines->viewport(), Qt::RightButton, {}, at);
                    // A simulated mouse press does not bring a context menu event with it, so the
                    // event is sent by hand. It carries the position in the viewport and the same
                    // point on the screen.
                    QContextMenuEvent e(QContextMenuEvent::Mouse, at, lines->viewport()->mapToGlobal(at));
                    QApplication::sendEvent(lines->viewport(), &e);
                    QTest::mouseRelease(lines->viewport(), Qt::RightButton, {}, at);
                }
                return menu->isVisible();
            },
            kStepMs, "the list's popup"));
        QAction* unlockAll = w->findChild<QAction*>(QStringLiteral("UnlockAllInstr"));
        ASSERT_TRUE(unlockAll && unlockAll->text() == QStringLiteral("全部解锁"));
        // The item is clicked at its place inside the menu instead of being triggered in code, so
        // it must really be shown there, and the menu closes as it does for a user.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(unlockAll).center());
        EXPECT_TRUE(desk.WaitFor([&] { return tickOf() == int(Qt::Unchecked); }, kStepMs, "全部解锁"));

        // 107101 and 107501 of one fund's account merged from the popup into one row "混合", then split.
        const auto choose = [&](const char* Action, const QString& At, const char* What) {
            QAction* item = w->findChild<QAction*>(QLatin1String(Action));
            ASSERT_TRUE(item);
            // The lambda is called on the spot and searches the list as it is now, since merging
            // and splitting change its rows between two calls. An invalid index means that the row
            // is not there.
            const QModelIndex cell = [&] {
                const QAbstractItemModel* m = lines->model();
                for (int r = 0; r < m->rowCount(); ++r)
                    for (int c = 0; c < m->columnCount(); ++c)
                        if (!lines->isColumnHidden(c) && m->index(r, c).data().toString() == At)
                            return m->index(r, c);
                return QModelIndex();
            }();
            ASSERT_TRUE(cell.isValid()) << What;
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    if (!menu->isVisible()) {
                        const QPoint p = lines->visualRect(cell).center();
                        // Just the menu event is sent, without a mouse press before it. No press
                        // reaches the list that could reduce the two selected rows to one.
                        QContextMenuEvent e(QContextMenuEvent::Mouse, p, lines->viewport()->mapToGlobal(p));
                        QApplication::sendEvent(lines->viewport(), &e);
                    }
                    return menu->isVisible();
                },
                kStepMs, What));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        };
        ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("107101")));
        ASSERT_TRUE(CtrlClickRowShowing(lines, QStringLiteral("107501")));
        // The popup is opened over 107501, one of the two selected rows, while both stay selected
        // for the merge.
        choose("N2MergeEntrust", QStringLiteral("107501"), "合笔");
        EXPECT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(lines, QStringLiteral("混合")); }, kStepMs, "the merged row"));
        // Once merged, a line no longer has a row of its own. The split at the end is recognised
        // by this same number coming back.
        EXPECT_FALSE(journeys::GridShows(lines, QStringLiteral("107501"))) << "inside the merged row";

        // 执行确认 on "混合": its two lines checked, 继续, both confirmed under one batch.
        ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("混合")));
        QStringList checks, results;
        // One row is selected but two check lines are expected, one for each line inside the
        // merge. The second handler is again registered from within the first, because both
        // dialogs have the same name.
        testing_support::WhenModalNamed(QStringLiteral("frmMultiInstrDlg"), [&](QWidget* d) {
            auto* grid = Child<QTableView>(d, "dbgdDual");
            ASSERT_TRUE(grid);
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                checks << grid->model()->index(r, 8).data().toString();
            testing_support::WhenModalNamed(QStringLiteral("frmMultiInstrDlg"), [&](QWidget* r) {
                // A merged execution is answered as a whole, so the result is read from the
                // message label and not from the rows of the grid.
                results << Child<QLabel>(r, "lblMsg")->text();
                QTest::mouseClick(Child<QPushButton>(r, "btnOk"), Qt::LeftButton);
            });
            QTest::mouseClick(Child<QPushButton>(d, "btnGoOn"), Qt::LeftButton);
        });
        testing_support::ClickQueued(Child<QPushButton>(w, "kwbtbtnOk"));
        EXPECT_TRUE(desk.WaitFor([&] { return !results.isEmpty(); }, kStepMs, "the merged execution"));
        EXPECT_EQ(checks, (QStringList{QStringLiteral("可以直接确认"), QStringLiteral("可以直接确认")}));
        EXPECT_EQ(results, QStringList{QStringLiteral("合笔执行确认成功")});

        // The executed merge with "显示已完成有效指令", split again.
        auto* completed = Child<QAbstractButton>(w, "chkListEntrustCompleted");
        completed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(completed, Qt::Key_Space);
        // The merge left the waiting lines when it was executed, and it is still one row when the
        // completed lines are shown. The split needs that row selected.
        EXPECT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(lines, QStringLiteral("混合")); }, kStepMs, "the executed merge"));
        ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("混合")));
        choose("N3SplitEntrust", QStringLiteral("混合"), "拆分");
        EXPECT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(lines, QStringLiteral("107501")); }, kStepMs, "the lines again"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("开放式基金交易")));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), zhangwei}}, {}, [](testing_support::BackOfficeFixture& bo) {
        // The flags are joined without a separator, in the order of the instruction numbers: the
        // first "1" belongs to 107101, the second to 107501.
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select group_concat(c_lock_flag, '') from (select c_lock_flag from "
                                             "tinstruction where l_daily_instruction_no in (107101, 107501) order by "
                                             "l_daily_instruction_no)"))
                      .toString(),
                  QStringLiteral("11"))
            << "unlocked by 全部解锁, locked again by the merge; the split keeps locks while 10502 is \"1\"";
        // The record of the merge outlives the split. It holds both instruction numbers and shows
        // operator 2 as the one who merged and the one who split.
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select vc_instruction_no || '/' || l_merge_operator || '/' || "
                                             "l_split_operator || '/' || c_status from toutmergerentrust"))
                      .toString(),
                  QStringLiteral("107501,107101/2/2/2"));
        // Three figures in one text: 2 confirmed lines, 1 distinct batch number, and 1 as the
        // smallest result of "greater than 0", so both batch numbers are positive. Without the
        // last part, two lines with batch number 0 would also look like one batch.
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select count(*) || '/' || count(distinct l_batch_serial_no) || '/' || "
                                             "min(l_batch_serial_no > 0) from toutconfirm where c_busin_pro_type = '1' "
                                             "and c_status = '1' and l_daily_instruction_no in (107101, 107501)"))
                      .toString(),
                  QStringLiteral("2/1/1"))
            << "both lines confirmed under one batch";
    });
}

// With 60254 on zhangwei's "生成划款指令" on deal 1071102 sends its settlement to the
// fund-transfer library with counterparty, accounts and purpose and marks it; the fee's
// settlement, refused by the library's rule, is reported and waits to be sent again.
TEST(OpenFundJourney, ZhangweiSendsADealsCashTransfers)
{
    const auto zhangwei = [](Desk& desk) {
        // The rule has to stand before the button is clicked. Its text comes back at the end of
        // the message box checked below, which ties that failure to this rule.
        ASSERT_TRUE(journeys::RefuseCashTransfers(QStringLiteral("BusinFlag=40998"), QStringLiteral("划款额度不足")));
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("开放式基金交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("开放式基金交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgcMain");
        ASSERT_TRUE(pages && ClickTab(pages, QStringLiteral("开放式基金成交")));
        QWidget* page = TradePage(w, "tsOpenFundConfirm");
        QTableView* executions = GridShowing(desk, page, "dbgrdhApply", QStringLiteral("1071001"), "his executions");
        ASSERT_TRUE(executions);
        w->window()->activateWindow();
        auto* dealt = Child<QAbstractButton>(page, "chkDeal");
        dealt->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dealt, Qt::Key_Space);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(executions, QStringLiteral("混合")); }, kStepMs,
                                 "the batch of three as one row"));
        ASSERT_TRUE(journeys::ClickRowShowing(executions, QStringLiteral("混合")));
        QTableView* deals = GridShowing(desk, page, "dbgrdhConfirm", QStringLiteral("1071102"), "the batch's deals");
        // The batch row leads to its deals, and one deal is selected from them. The transfer is
        // sent for that deal and not for the batch.
        ASSERT_TRUE(deals && journeys::ClickRowShowing(deals, QStringLiteral("1071102")));
        auto* send = Child<QPushButton>(page, "btnCashTransfer");
        ASSERT_TRUE(send && send->isVisible());
        EXPECT_TRUE(desk.WaitFor([&] { return send->isEnabled(); }, kStepMs, "生成划款指令 for a deal to transfer"));
        QStringList boxes;
        testing_support::AnswerBoxes(&boxes, 1);
        testing_support::ClickQueued(send);
        EXPECT_TRUE(desk.WaitFor([&] { return !boxes.isEmpty(); }, kStepMs, "the transfer's answer"));
        // One box is expected for the two settlements. It names the refused one, 122802, with the
        // library's reason; that 122801 went through is checked in the database.
        EXPECT_EQ(boxes, QStringList{QStringLiteral("(122802)下达划款指令失败：划款额度不足")});
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("开放式基金交易")));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), zhangwei}}, nullptr, [](testing_support::BackOfficeFixture& bo) {
        const QList<QJsonObject> lines = journeys::CashWireJournal();
        // The journal holds the one transfer that was accepted. The size is asserted because
        // first() below must not be called on an empty list.
        ASSERT_EQ(lines.size(), 1);
        const auto text = [&](int Offset) { return lines.first().value(QString::number(Offset)).toString(); };
        EXPECT_EQ(text(4), QStringLiteral("122801"));
        EXPECT_EQ(text(336), QStringLiteral("1071102"));
        EXPECT_EQ(text(288), QStringLiteral("青松基金管理有限公司"));
        // These fields hold more than the part that matters here, so they are searched for the
        // account, the count and the purpose instead of being compared as a whole.
        EXPECT_TRUE(text(312).contains(QStringLiteral("31001228010001"))) << text(312).toStdString();
        EXPECT_TRUE(text(316).contains(QStringLiteral("<count>1</count>"))) << text(316).toStdString();
        EXPECT_TRUE(text(356).contains(QStringLiteral("开放式基金"))) << text(356).toStdString();
        EXPECT_EQ(lines.first().value(QStringLiteral("144")).toDouble(), 60000);
        const auto status = [&](int Serial) {
            return bo.office()
                .database()
                .scalar(QStringLiteral("select c_cash_status from tpendsettle where l_serial_no = ?"), {Serial})
                .toString();
        };
        // Each settlement has its own outcome: the accepted one is marked 2, and the refused one
        // gets 4 although both were sent with a single click.
        EXPECT_EQ(status(122801), QStringLiteral("2"));
        EXPECT_EQ(status(122802), QStringLiteral("4")) << "refused: to send again";
    });
}

// With 60254 on zhangwei's "生成划款指令" on his executed line 107103 ("显示已完成有效指令")
// answers in "资金划拨指令下达": the summary of the lines sent and each line's result. Its
// execution has no settlement waiting for a transfer, so the line fails and nothing reaches
// the fund-transfer library.
TEST(OpenFundJourney, ZhangweiSendsTheCashTransferOfAnExecutedLine)
{
    const auto zhangwei = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("开放式基金交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("开放式基金交易"), 0);
        ASSERT_TRUE(w);
        QTableView* lines = GridShowing(desk, w, "dbgrdhInstr", QStringLiteral("107113"), "his waiting lines");
        ASSERT_TRUE(lines);
        auto* completed = Child<QAbstractButton>(w, "chkListEntrustCompleted");
        w->window()->activateWindow();
        completed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(completed, Qt::Key_Space);
        // Asserted, not just expected, because the next step has to select this row, which the
        // list shows after the completed lines have joined.
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(lines, QStringLiteral("107103")); }, kStepMs,
                                 "his executed line"));
        ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("107103")));
        auto* send = Child<QPushButton>(w, "btnCashTransfer");
        ASSERT_TRUE(send && send->isVisible());
        QString caption, summary;
        QStringList results;
        // Everything is copied out while the dialog is open: title, summary and the message of
        // each line. Clicking "btnOk" then closes it, and the checks run on the copies.
        testing_support::WhenModalNamed(QStringLiteral("frmMultiInstrDlg"), [&](QWidget* d) {
            caption = d->windowTitle();
            summary = Child<QLabel>(d, "lblMsg")->text();
            auto* grid = Child<QTableView>(d, "dbgdDual");
            ASSERT_TRUE(grid);
            for (int i = 0; i < grid->model()->rowCount(); ++i)
                results << grid->model()->index(i, 8).data().toString();
            QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
        });
        testing_support::ClickQueued(send);
        EXPECT_TRUE(desk.WaitFor([&] { return !caption.isEmpty(); }, kStepMs, "资金划拨指令下达"));
        EXPECT_EQ(caption, QStringLiteral("资金划拨指令下达"));
        // The summary is checked in two parts, the number of lines sent and the split into success
        // and failure, so the wording between them is left open.
        EXPECT_TRUE(summary.startsWith(QStringLiteral("共对[1]条指令的执行确认下达资金划拨指令"))) << summary.toStdString();
        EXPECT_TRUE(summary.contains(QStringLiteral("成功：0 条， 失败：1 条"))) << summary.toStdString();
        EXPECT_EQ(results, QStringList{QStringLiteral("该指令的执行确认没有待划款的交收记录，未生成资金划拨指令！")});
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("开放式基金交易")));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), zhangwei}}, nullptr, [](testing_support::BackOfficeFixture& bo) {
        // An empty journal shows that the line failed before the library was asked. A refusal by
        // the library would have given another message.
        EXPECT_TRUE(journeys::CashWireJournal().isEmpty());
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral(
                          "select count(*) from tpendsettle where c_busin_class = 'A' and c_cash_status in ('2', '3')"))
                      .toInt(),
                  0)
            << "no settlement taken or marked sent";
    });
}

}  // namespace

// zhangwei selects his subscription of 明川稳健债券 and his redemption of 青松红利混合, chooses
// "打印申请传真" from the list's popup: the print view shows the batch document with both forms
// filled; a second printing of the subscription keeps its prefix. He prints the redemption's
// cancellation form with the number of the application it cancels, chooses "发送给托管行", and
// previews the trade ticket of an executed subscription and faxes it through the stand-in fax
// client.
TEST(OpenFundJourney, ZhangweiPrintsTheFaxFormsOfTwoFundCompanies)
{
    const auto zhangwei = [](Desk& desk) {
        const QString home = ProgramDir();
        {
            // Written before the trading window opens, and replacing what an earlier run left. The
            // block closes the file at its end, so the settings are on disk before anything reads
            // them. The spool folder named here is the one counted near the end.
            QFile ini(home + QStringLiteral("/config/faxclient.ini"));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write("[FaxClient]\nBackend=spool\n[Spool]\nFolder=FaxSpool\nSimulate=0\n");
        }
        // Forms a run killed half way left behind would stand in this run's check of its own.
        for (const QString& day : QDir(home + QStringLiteral("/templates/openfundfax"))
                                      .entryList({QStringLiteral("faxclient_*")}, QDir::Dirs))
            QDir(home + QStringLiteral("/templates/openfundfax/") + day).removeRecursively();
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("开放式基金交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("开放式基金交易"), 0);
        ASSERT_TRUE(w);
        QTableView* lines = GridShowing(desk, w, "dbgrdhInstr", QStringLiteral("107113"), "his waiting lines");
        ASSERT_TRUE(lines);
        auto* menu = w->findChild<QMenu*>(QStringLiteral("pmLock"));
        ASSERT_TRUE(menu);
        // The list's popup over a row, and one of its items.
        const auto choose = [&](QAction* Item, const QString& At) {
            ASSERT_TRUE(Item);
            const QAbstractItemModel* m = lines->model();
            QModelIndex cell;
            // The outer loop stops as soon as a cell has been found, since the break below leaves
            // just the loop over the columns.
            for (int r = 0; r < m->rowCount() && !cell.isValid(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (!lines->isColumnHidden(c) && m->index(r, c).data().toString() == At) {
                        cell = m->index(r, c);
                        break;
                    }
            ASSERT_TRUE(cell.isValid());
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    if (!menu->isVisible()) {
                        const QPoint p = lines->visualRect(cell).center();
                        QContextMenuEvent e(QContextMenuEvent::Mouse, p, lines->viewport()->mapToGlobal(p));
                        QApplication::sendEvent(lines->viewport(), &e);
                    }
                    return menu->isVisible();
                },
                kStepMs, "the list's popup"));
            // The parent of the action tells where it is shown. If that is another menu, it has to
            // be opened first; if it is no menu at all, the cast gives null and the item is looked
            // for in the popup itself.
            QMenu* inside = qobject_cast<QMenu*>(Item->parent());
            if (inside && inside != menu) {
                // A sub-menu opens under its item first.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(inside->menuAction()).center());
                EXPECT_TRUE(desk.WaitFor([&] { return inside->isVisible(); }, kStepMs, "the sub-menu"));
                QTest::mouseClick(inside, Qt::LeftButton, {}, inside->actionGeometry(Item).center());
                return;
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Item).center());
        };
        // The print view the action opens: its text, closed with Esc (and the fax sent first when asked).
        const auto preview = [&](const std::function<void()>& Start, bool Fax, QStringList* Answers = nullptr) {
            QString shown;
            bool closed = false;
            testing_support::WhenModalNamed(
                QStringLiteral("frmPrintView"),
                [&](QWidget* d) {
                    EXPECT_EQ(d->windowTitle(), QStringLiteral("打印预览"));
                    EXPECT_TRUE(Child<QPushButton>(d, "btnPrint")->isVisible());
                    EXPECT_TRUE(Child<QPushButton>(d, "btnSendFax")->isVisible());
                    // Read first, because the view is gone once Esc has closed it. The plain text
                    // is what the checks search afterwards.
                    shown = d->findChild<QTextEdit*>(QStringLiteral("memoView"))->toPlainText();
                    if (Fax) {
                        // The fax dialog opens from within the print view, so its handler is
                        // registered here, before the button is clicked.
                        testing_support::WhenModalNamed(QStringLiteral("frmFaxSend"), [&](QWidget* f) {
                            auto* number = Child<QComboBox>(f, "cbbFaxNo");
                            number->setFocus();
                            QTest::keyClicks(number, QStringLiteral("021-60001235"));
                            testing_support::AnswerBoxes(Answers, 1);
                            QTest::mouseClick(Child<QPushButton>(f, "btnOk"), Qt::LeftButton);
                        });
                        QTest::mouseClick(Child<QPushButton>(d, "btnSendFax"), Qt::LeftButton);
                    }
                    // Closes the view whether or not a fax was sent. The wait below needs the flag
                    // set and no modal widget left, so the next step finds the window free.
                    QTest::keyClick(d, Qt::Key_Escape);
                    closed = true;
                },
                kStepMs);
            Start();
            EXPECT_TRUE(desk.WaitFor([&] { return closed && !QApplication::activeModalWidget(); }, kStepMs, "the preview"));
            return shown;
        };
        QAction* print = w->findChild<QAction*>(QStringLiteral("kwbtbtnPrint"));
        ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("107101")));
        ASSERT_TRUE(CtrlClickRowShowing(lines, QStringLiteral("107113")));
        // The popup is opened over one of the two selected lines, and both are printed. "第1页 共2页"
        // among the expected texts shows that they come as one document.
        QString shown = preview([&] { choose(print, QStringLiteral("107113")); }, false);
        // A label and its value are joined by a line break where they stand in neighbouring cells,
        // because the plain text puts each cell on a line of its own.
        for (const char* text :
             {"明川基金 申购申请表", "基金赎回申请表", "致：明川基金管理有限公司", "致：青松基金管理有限公司",
              "基金账号\nMC10000001", "前缀：A1", "前缀：B1", "第1页 共2页", "经办人\n林晓"})
            EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();
        // "[bm" is how a place in the form begins that has not been filled, so it must not be left
        // in the text.
        EXPECT_FALSE(shown.contains(QStringLiteral("[bm"))) << "a place left";

        // Printed again alone: the prefix it was given.
        ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("107101")));
        shown = preview([&] { choose(print, QStringLiteral("107101")); }, false);
        EXPECT_TRUE(shown.contains(QStringLiteral("前缀：A1"))) << shown.toStdString();

        // The redemption's cancellation form, the cancelled application's number asked first.
        ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("107113")));
        // Two handlers are waiting at once: this one takes the next modal box, which asks for the
        // number, and the one in preview waits for the print view by name. The box comes first, so
        // this one is registered first.
        testing_support::WhenModal([&](QWidget* box) {
            auto* number = Child<QLineEdit>(box, "edtValue");
            ASSERT_TRUE(number);
            EXPECT_EQ(number->text(), QStringLiteral("原撤销交易申请单编号"));
            // The box opens with a default text, checked just above. Selecting it makes the typed
            // number replace it.
            number->selectAll();
            QTest::keyClicks(number, QStringLiteral("QS-0815"));
            QTest::mouseClick(Child<QPushButton>(box, "btnOK"), Qt::LeftButton);
        });
        shown = preview(
            [&] { choose(w->findChild<QAction*>(QStringLiteral("kwbtbtnPrintCanle")), QStringLiteral("107113")); }, false);
        EXPECT_TRUE(shown.contains(QStringLiteral("交易撤销申请表"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("原申请单编号：QS-0815")));

        // The fax direction: the custodian bank, ticked instead of the fund company.
        QAction* toBank = w->findChild<QAction*>(QStringLiteral("mnFaxToBank"));
        choose(toBank, QStringLiteral("107113"));
        EXPECT_TRUE(desk.WaitFor([&] { return toBank->isChecked(); }, kStepMs, "发送给托管行"));
        // The two directions exclude each other: choosing the bank must take the tick off the fund
        // company without a click on that item.
        EXPECT_FALSE(w->findChild<QAction*>(QStringLiteral("mnFaxToFund"))->isChecked());

        // The trade ticket of an executed subscription, faxed from its preview.
        auto* completed = Child<QAbstractButton>(w, "chkListEntrustCompleted");
        completed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(completed, Qt::Key_Space);
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(lines, QStringLiteral("107110")); }, kStepMs,
                                 "his executed lines"));
        ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("107110")));
        QStringList answers;
        // Here a button of the window opens the preview instead of the popup. Its click is queued,
        // so Start returns and the wait in preview can begin.
        shown = preview([&] { testing_support::ClickQueued(Child<QPushButton>(w, "Button1")); }, true, &answers);
        for (const char* text : {"开放式基金申购交易单", "270001", "明川稳健债券", "申购", "30,000.00", "107110"})
            EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();
        EXPECT_EQ(answers, QStringList{QStringLiteral("传真发送成功")});
        // One job for the whole journey: the previews before this one were closed without sending,
        // so a fax sent by any of them would show up here.
        EXPECT_EQ(QDir(home + QStringLiteral("/FaxSpool/jobs")).entryList(QDir::Files).size(), 1);
        // The forms were removed once seen; their day's folder stays empty.
        const QDir forms(home + QStringLiteral("/templates/openfundfax"));
        for (const QString& day : forms.entryList({QStringLiteral("faxclient_*")}, QDir::Dirs)) {
            EXPECT_TRUE(QDir(forms.filePath(day)).entryList(QDir::Files).isEmpty()) << day.toStdString();
            // rmdir removes a folder only when it is empty, so a form left behind stays on disk
            // for a look at it.
            forms.rmdir(day);
        }
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("开放式基金交易")));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), zhangwei}}, {}, [](testing_support::BackOfficeFixture& bo) {
        // Printing 107101 and 107113 brought the counter to 2. Had the second printing of 107101
        // or the cancellation form drawn a new prefix, it would stand higher.
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = 60403"))
                      .toString(),
                  QStringLiteral("2"))
            << "two prefixes drawn, the second printing reused its own";
        // The prefixes are stored with the lines, 107101 first, and match the ones the preview
        // showed. A second printing can take its prefix from there.
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select group_concat(vc_pre_faxkey, '/') from (select vc_pre_faxkey from "
                                             "tinstructionstock where l_daily_instruction_no in (107101, 107113) order by "
                                             "l_daily_instruction_no)"))
                      .toString(),
                  QStringLiteral("A1/B1"));
    });
}
