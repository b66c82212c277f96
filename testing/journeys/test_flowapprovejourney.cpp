// "指令审批" as the two approvers meet it: wangfang passes one of the versions waiting at her
// step, narrows the list to an account with "高级查询" and refuses two with a reason; the pass
// moves to chenjie's list, and a pass sent by lina, who lacks the right, is refused.
#include "backoffice/core/database.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/instrbatchinterface.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// Runs the approval window through two operators' sessions in turn on shared data, then checks the
// database and sends one service request directly. The second session depends on the first,
// because the instruction passed there must turn up in the next approver's list. The number in the
// page caption is followed through the first session, from 4 to 3 after the pass and to 1 after
// two refusals. Small helpers open the window, read that caption and click a list row by its text.
// Handlers for modal boxes are set up before the click that opens them, and the results are then
// polled with WaitFor.
QString PageCaption(QWidget* w)
{
    // A missing tab widget gives an empty caption, so a comparison with the expected count fails
    // instead of crashing.
    auto* pages = Child<QTabWidget>(w, "pgMain");
    return pages ? pages->tabText(0).trimmed() : QString();
}

// Clicks the list row showing Text (with Ctrl: adds it to the selection).
bool ClickRow(QTableView* grid, const QString& Text, Qt::KeyboardModifiers Keys = {})
{
    // The whole cell text must match, and the first match in row order is the one clicked. Hidden
    // columns are passed over because their cells have no area on screen to click.
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (!grid->isColumnHidden(c) && m->index(r, c).data().toString() == Text) {
                // Scrolling comes first: visualRect is in viewport coordinates, and a row out of
                // view would give a point outside the viewport.
                grid->scrollTo(m->index(r, c));
                // The click goes to the viewport, the child widget in which an item view receives
                // its mouse events.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Keys, grid->visualRect(m->index(r, c)).center());
                return true;
            }
    // No match clicks nothing and returns false, which the callers turn into a fatal failure
    // before they press a button on the wrong selection.
    return false;
}

QWidget* OpenApproval(Desk& desk)
{
    desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("指令审批"));
    return desk.WaitForWindow(QStringLiteral("指令审批"), 0);
}

TEST(FlowApproveJourney, WangfangPassesAndRefusesAndChenjieGetsThePass)
{
    // The legs run in the order listed. The first lambda after them prepares the data, the second
    // examines what the sessions left behind.
    journeys::RunJourneys(
        {journeys::Leg{
             DemoOperator("wangfang"),
             [](Desk& desk) {
                 QWidget* w = OpenApproval(desk);
                 ASSERT_TRUE(w);
                 auto* list = Child<QTableView>(w, "dbgdInstrInfo");
                 ASSERT_TRUE(list);
                 // The list fills some time after the window opens, so the checks below start only
                 // when a known instruction is in it.
                 ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("191001")); }, kStepMs,
                                          "her waiting instructions"));
                 EXPECT_EQ(list->window(), w->window()) << "the approval list inside its window's page";
                 EXPECT_TRUE(list->isVisible());
                 desk.Picture("flow-approve");
                 EXPECT_EQ(journeys::CaptionAroundEditor(Child<QAbstractButton>(w, "chkAutoRefresh"),
                                                         Child<QWidget>(w, "spedtInterval")),
                           QStringLiteral("自动刷新 频率 [60] 秒"));
                 {
                     // Both steps of the current instruction's approval lines whole.
                     auto* steps = Child<QTableView>(w, "dbgdRisk");
                     ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(steps, QStringLiteral("指令复审")); },
                                              kStepMs, "the approval lines"));
                     // Finds the first column that is not hidden, since a cell in a hidden column
                     // has no rectangle to measure.
                     int shown = 0;
                     while (shown < steps->model()->columnCount() && steps->isColumnHidden(shown))
                         ++shown;
                     // Checks at most two lines. The viewport must contain the cell's whole
                     // rectangle, so a line cut off at the bottom edge fails.
                     for (int r = 0; r < steps->model()->rowCount() && r < 2; ++r)
                         EXPECT_TRUE(steps->viewport()->rect().contains(steps->visualRect(steps->model()->index(r, shown))))
                             << "approval line " << r + 1 << " in a grid " << steps->height() << " px high";
                     // The remark in one place, right of its caption.
                     QLabel* caption = nullptr;
                     // The caption is found by its text among the visible labels only, because a
                     // hidden label with the same words proves nothing about the layout.
                     for (QLabel* l : w->findChildren<QLabel*>())
                         if (l->isVisible() && l->text() == QStringLiteral("指令备注:"))
                             caption = l;
                     ASSERT_TRUE(caption);
                     // Takes the widget 12 pixels right of the caption at half its height. Both
                     // the caption's geometry and childAt use the parent's coordinates, so no
                     // mapping is needed.
                     QWidget* beside = caption->parentWidget()->childAt(caption->geometry().right() + 12,
                                                                        caption->geometry().center().y());
                     auto* memo = Child<QWidget>(w, "redtSummary");
                     // childAt returns the innermost widget at the point, which can be a child of
                     // the memo such as its viewport, so a descendant of the memo counts as well.
                     ASSERT_TRUE(beside && (beside == memo || memo->isAncestorOf(beside)))
                         << "beside the caption: " << (beside ? beside->objectName().toStdString() : "nothing");
                     EXPECT_FALSE(Child<QLineEdit>(w, "ledtSummary")->isVisible()) << "no second, empty box";
                 }
                 // The detail's date reads as the list's does.
                 int dated = -1;
                 // The date column is looked up by its heading, so the check does not depend on
                 // the column order. The -1 stays if there is no such heading, and the assertion
                 // below stops there.
                 for (int c = 0; c < list->model()->columnCount(); ++c)
                     if (list->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("日期"))
                         dated = c;
                 ASSERT_GE(dated, 0);
                 ASSERT_TRUE(list->currentIndex().isValid());
                 // Compares with the text as the list draws it, which may differ from the raw
                 // value in the model.
                 EXPECT_EQ(Child<QLineEdit>(w, "ledtDate")->text(),
                           journeys::Drawn(list, list->model()->index(list->currentIndex().row(), dated)).text);
                 // Ties the date to the test's business date as well; the comparison above would
                 // also pass if both places showed the same wrong day.
                 EXPECT_EQ(Child<QLineEdit>(w, "ledtDate")->text(),
                           testing_support::TestBusinessDate().toString(QStringLiteral("yyyy-MM-dd")));
                 // An exchange instruction has no settlement dates: nothing in their place.
                 for (const char* e : {"ledtFirstSettleDate", "ledtSecondSettleDate"})
                     EXPECT_EQ(Child<QLineEdit>(w, e)->text(), QString()) << e;
                 EXPECT_EQ(PageCaption(w), QStringLiteral("流程审批(4)"));
                 EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("浦发银行")));
                 EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("191003"))) << "chenjie's step";

                 // One pass, announced by its number.
                 ASSERT_TRUE(ClickRow(list, QStringLiteral("191001")));
                 auto* lines = Child<QTableView>(w, "dbgdRisk");
                 ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(lines, QStringLiteral("指令初审")); }, kStepMs,
                                          "the approval lines"));
                 QStringList seen;
                 // Set up before the click because the boxes are modal and hold up the code that
                 // opens them. Two answers are expected: the question, then the result.
                 testing_support::AnswerBoxes(&seen, 2);
                 testing_support::ClickQueued(Child<QPushButton>(w, "btnPass"));
                 ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 2; }, kStepMs, "the pass"));
                 // The texts are kept in the order the boxes appeared, so this also proves that
                 // the question came before the pass was carried out.
                 EXPECT_EQ(seen, (QStringList{"确定通过吗?", "指令序号为191001的指令流程审批成功。"}));
                 // One of the four waiting instructions has left her step: 4 - 1 = 3.
                 EXPECT_TRUE(
                     desk.WaitFor([&] { return PageCaption(w) == QStringLiteral("流程审批(3)"); }, kStepMs, "the count"));
                 EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("191001")));

                 // "高级查询" by account: 恒远安心债券 only.
                 testing_support::WhenModalNamed(QStringLiteral("FrmFlowApproveQry"), [](QWidget* dlg) {
                     EXPECT_EQ(dlg->windowTitle(), QStringLiteral("设置指令审批的详细查询条件"));
                     journeys::ClickItems(dlg, "BcFund1", {QStringLiteral("安心债券")});
                     QTest::mouseClick(Child<QWidget>(dlg, "btnOk"), Qt::LeftButton);
                 });
                 testing_support::ClickQueued(Child<QPushButton>(w, "btnQuery"));
                 // The departure of 191005 marks the end of the reload. Only then do the two
                 // checks below say something about the narrowed list.
                 ASSERT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(list, QStringLiteral("191005")); }, kStepMs,
                                          "the list narrowed to the account"));
                 EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("191002")));
                 EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("191004")));

                 // Both refused in the reason dialog.
                 ASSERT_TRUE(ClickRow(list, QStringLiteral("191002")));
                 // Ctrl adds this row to the selection; a plain click would replace it, and only
                 // 191004 would be refused.
                 ASSERT_TRUE(ClickRow(list, QStringLiteral("191004"), Qt::ControlModifier));
                 QString title;
                 // The list still holds the two texts of the pass. Left there, the wait below for
                 // exactly one entry could not succeed.
                 seen.clear();
                 // The title is copied while the dialog is open, for the check made after it has
                 // closed.
                 testing_support::WhenModal([&title, &seen](QWidget* dlg) {
                     title = dlg->windowTitle();
                     // The answer to the result box is arranged before the dialog is closed, as
                     // closing it lets the refusal go ahead and its message appear.
                     testing_support::AnswerBoxes(&seen, 1, dlg);
                     // If the field were not found, no reason would be typed, and the check of the
                     // stored reason at the end would fail.
                     if (auto* reason = dlg->findChild<QLineEdit*>(QStringLiteral("displayreason")))
                         journeys::TypeOver(reason, QStringLiteral("超出单元仓位上限"));
                     testing_support::CloseBox(dlg);
                 });
                 testing_support::ClickQueued(Child<QPushButton>(w, "btnRefuse"));
                 ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1; }, kStepMs, "the refusals"));
                 EXPECT_EQ(title, QStringLiteral("确定拒绝吗?"));
                 EXPECT_EQ(seen.value(0).trimmed(), QStringLiteral("流程审批拒绝成功！"));
                 // Two refusals take the count from 3 to 1.
                 EXPECT_TRUE(
                     desk.WaitFor([&] { return PageCaption(w) == QStringLiteral("流程审批(1)"); }, kStepMs, "the count"));

                 // "显示已拒绝" brings them back; F5 reloads with the box still ticked. The
                 // boxes reload only in the active desk: the closed dialogs left none active.
                 w->window()->activateWindow();
                 ASSERT_TRUE(desk.WaitFor([&] { return w->window()->isActiveWindow(); }, kStepMs, "the desk"));
                 auto* refused = Child<QAbstractButton>(w, "chkListRefused");
                 journeys::Tick(refused, true);
                 ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("191004")); }, kStepMs,
                                          "the refused instructions"));
                 // The key is meant for the list, so the list takes the focus from the check box
                 // first.
                 list->setFocus(Qt::MouseFocusReason);
                 QTest::keyClick(list, Qt::Key_F5);
                 EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("191002")));
                 EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("191004")));
                 journeys::Tick(refused, false);
                 EXPECT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(list, QStringLiteral("191004")); }, kStepMs,
                                          "the refused ones hidden again"));
                 // "字段选择" works on the list, the grid entered last.
                 journeys::HideLastShownColumn(desk, Child<QAbstractButton>(w, "btnSelectFields"), list);
                 EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("指令审批")));
             }},
         journeys::Leg{DemoOperator("chenjie"),
                       [](Desk& desk) {
                           QWidget* w = OpenApproval(desk);
                           ASSERT_TRUE(w);
                           auto* list = Child<QTableView>(w, "dbgdInstrInfo");
                           // This instruction was absent from his step until the first leg passed
                           // it, so its arrival links the two sessions.
                           ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("191001")); },
                                                    kStepMs, "wangfang's pass at his step"));
                           EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("191003")));
                           // The two are 191003, which was already at his step, and 191001, just
                           // passed on to him.
                           EXPECT_EQ(PageCaption(w), QStringLiteral("流程审批(2)"));
                           EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("指令审批")));
                       }}},
        [](testing_support::BackOfficeFixture& bo) {
            // lina joins wangfang's group: only the right of the menu is missing.
            bo.exec(QStringLiteral("insert into topworkgroup (l_workgroup_id, l_operator_no, l_begin_date, l_end_date, "
                                   "vc_rights) values (3, 3, 0, 0, '1')"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // Each entry is the instruction number followed by its status digit: 1910011 is 191001
            // with status 1, and 1910024 is 191002 with status 4. The passed instruction still has
            // status 1 because chenjie's step is open, while both refused ones have 4. A second
            // row for one of them would add a fourth entry and fail the comparison.
            EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(l_daily_instruction_no || c_flow_approve_status, ',') "
                                               "from (select * from tinstruction where l_daily_instruction_no in "
                                               "(191001, 191002, 191004) order by 1)"))
                          .toString(),
                      QStringLiteral("1910011,1910024,1910044"));
            // The reason typed in the dialog must have reached the instruction's row.
            EXPECT_EQ(db.scalar(QStringLiteral("select vc_approve_refuse_reason from tinstruction where "
                                               "l_daily_instruction_no = 191004"))
                          .toString(),
                      QStringLiteral("超出单元仓位上限"));
            // The request is built by hand and given to the service directly, so no window stands
            // between the operator and the check of the right. Operator 3 is lina, both as the
            // approver in the record and as the sender. The instruction is 191005, which neither
            // session passed or refused.
            instructions::IN_FLOW_APPROVE pass;
            pass.L_DAILY_INSTRUCTION_NO = 191005;
            pass.L_INDEX_DAILY_MODIFY = 2;
            pass.L_APPROVE_OPERATOR = 3;
            pass.l_company_no = 1;
            pass.C_APPROVE_STATUS = QStringLiteral("3");
            const ServiceRequest r = testing_support::RequestAs(3, QStringLiteral("svc_flow_approve"),
                                                                testing_support::PackedRecord(pass));
            const ServiceReply reply = bo.services().find(r.service)(r);
            // The reply is a packed record set: it has to be opened and moved to its first record
            // before a field can be read.
            TBiz2Unpacker in;
            in.Open(reply.data.constData(), int(reply.data.size()));
            in.First();
            EXPECT_EQ(in.FindField("ErrCode")->AsInteger(), 46);
            // An error code alone would not show that nothing was written, so the row is read too:
            // version 2 of the instruction still has status 1.
            EXPECT_EQ(db.scalar(QStringLiteral("select c_flow_approve_status from tinstruction where "
                                               "l_daily_instruction_no = 191005 and l_index_daily_modify = 2"))
                          .toString(),
                      QStringLiteral("1"));
        });
}

}  // namespace
