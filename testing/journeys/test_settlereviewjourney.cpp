// "交收复核" on the settlement window: chenjie reads admin's waiting submissions, narrows them in
// "查询", passes the bond buy's securities settlement and refuses the deposit's failure, each with
// its remark in "请输入备注"; admin's pass of his own deferral is refused by the desk and, sent
// bare, by the back office.
#include "testing/journeys/desk.h"
#include "backoffice/core/backoffice.h"
#include "client/frmmain.h"
#include "backoffice/core/database.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/tuxedo.h"
#include "testing/modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::Visible;
using testing_support::Child;

namespace {

// The first visible button at any depth below Dialog whose caption equals Text exactly, or null.
// Hidden ones are passed over, so a button with the same caption that is not on screen can't be
// picked.
QPushButton* ButtonShowing(QWidget* Dialog, const QString& Text)
{
    for (QPushButton* b : Dialog->findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == Text)
            return b;
    return nullptr;
}

// The review page of the settlement window, opened from the side bar; its list.
QTableView* OpenReviewPage(Desk& desk, QWidget*& Window)
{
    desk.Main()->showNormal();
    desk.Main()->resize(1366, 768);
    desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("交收管理"));
    Window = desk.WaitForWindow(QStringLiteral("交收管理"), 0);
    // Window is handed back even when the list is not: null here means that the window or its tab
    // was not found.
    if (!Window || !journeys::ClickTab(Window, QStringLiteral("交收复核")))
        return nullptr;
    QTableView* list = nullptr;
    // The grid is looked up anew at each try, as it counts once it is visible on the chosen tab.
    // If the wait runs out on an empty grid, that grid is still returned, so callers must check
    // for their rows and not just for null.
    desk.WaitFor(
        [&] {
            list = Visible<QTableView>(Window, "dbehOutSettleChk");
            return list && list->model()->rowCount() > 0;
        },
        kStepMs, "the review list");
    return list;
}

// "查询" with the contents ticked (clicked in the list) and "确定".
void SearchContents(Desk& desk, QWidget* Window, const QStringList& Clicked)
{
    bool closed = false;
    // Set up before the button is clicked: the dialog is modal and has to be answered while it is
    // open. The handler sets closed, which the last wait reads.
    testing_support::WhenModalNamed(
        QStringLiteral("fmSearchOutSettleChk"),
        [&](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("查询"));
            journeys::ClickItems(d, "cboChkSettleCnt", Clicked);
            // The dialog may be destroyed as it closes; the guarded pointer then turns null, so
            // gone and merely hidden both count as closed.
            const QPointer<QWidget> open(d);
            QTest::mouseClick(ButtonShowing(d, QStringLiteral("确定")), Qt::LeftButton);
            closed = desk.WaitFor([&] { return !open || !open->isVisible(); }, kStepMs, "the search closed");
        },
        kStepMs);
    testing_support::ClickQueued(Visible<QPushButton>(Window, "btnSearch"));
    // Both conditions matter: the flag says that the handler got through, the second that no modal
    // window is left to block the next click on the page.
    desk.WaitFor([&] { return closed && !QApplication::activeModalWidget(); }, kStepMs, "查询");
}

// The action's button, then the remark typed in "请输入备注" and "确定".
void ActWithRemark(Desk& desk, QWidget* Window, const char* Button, const QString& Remark)
{
    bool closed = false;
    testing_support::WhenModalNamed(
        QStringLiteral("frmReasonDlg"),
        [&](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("请输入备注"));
            auto* edit = Child<QLineEdit>(d, "displayreason");
            // Leaves this handler alone, not ActWithRemark or the test; closed then stays false
            // and the wait at the end runs out.
            ASSERT_TRUE(edit);
            journeys::TypeOver(edit, Remark);
            desk.Picture("out-settlement-review-remark", d);
            const QPointer<QWidget> open(d);
            QTest::mouseClick(ButtonShowing(d, QStringLiteral("确定")), Qt::LeftButton);
            closed = desk.WaitFor([&] { return !open || !open->isVisible(); }, kStepMs, "the remark closed");
        },
        kStepMs);
    QPushButton* b = Visible<QPushButton>(Window, Button);
    // A disabled button would ignore the click and the remark dialog would not open. A failure
    // here returns from ActWithRemark alone; the calling test goes on to its wait for the list.
    ASSERT_TRUE(b && b->isEnabled()) << Button;
    testing_support::ClickQueued(b);
    desk.WaitFor([&] { return closed && !QApplication::activeModalWidget(); }, kStepMs, Button);
}

TEST(SettleReviewJourney, ChenjiePassesAndRefusesAdminsSubmissionsAdminCannotPassHisOwn)
{
    journeys::RunJourneys(
        {{DemoOperator("chenjie"),
          [](Desk& desk) {
              QWidget* w = nullptr;
              QTableView* list = OpenReviewPage(desk, w);
              ASSERT_TRUE(list);
              // One deferral (192415), the cash and the securities of 192414, one failure
              // (192410): 1 + 2 + 1 = 4. A serial is thus not enough to name a submission; its
              // content is needed too.
              EXPECT_EQ(list->model()->rowCount(), 4) << "admin's four waiting submissions";
              EXPECT_TRUE(journeys::RowHolds(list, {QStringLiteral("192415"), QStringLiteral("交收延期"),
                                                    QStringLiteral("系统管理员"), QStringLiteral("未复核")}));
              EXPECT_TRUE(journeys::RowHolds(
                  list, {QStringLiteral("192414"), QStringLiteral("资金交收"), QStringLiteral("400,400.00")}));
              EXPECT_TRUE(journeys::RowHolds(
                  list, {QStringLiteral("192410"), QStringLiteral("交收失败"), QStringLiteral("CD2027001")}));
              desk.Picture("out-settlement-review", w);

              // 查询: the securities settlements; passed with a remark.
              SearchContents(desk, w, {QStringLiteral("证券交收")});
              // The filter also makes the click on 192414 unambiguous: that serial stands twice in
              // the full list, and its cash row is now left out.
              ASSERT_TRUE(desk.WaitFor([&] { return list->model()->rowCount() == 1; }, kStepMs, "one securities row"));
              EXPECT_TRUE(journeys::RowHolds(
                  list, {QStringLiteral("192414"), QStringLiteral("证券交收"), QStringLiteral("4,000.000")}));
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192414")));
              ActWithRemark(desk, w, "btnChkOK", QStringLiteral("券已到账"));
              ASSERT_TRUE(desk.WaitFor([&] { return list->model()->rowCount() == 0; }, kStepMs, "passed, off the list"));

              // The failures; refused.
              SearchContents(desk, w, {QStringLiteral("证券交收"), QStringLiteral("交收失败")});
              // Naming 证券交收 again brings no row back, as the one waiting submission of that
              // content has just been passed.
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(list, QStringLiteral("192410")) == 1; }, kStepMs,
                                       "the deposit's failure"));
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192410")));
              ActWithRemark(desk, w, "btnRefuse", QStringLiteral("存款已到期兑付"));
              ASSERT_TRUE(desk.WaitFor([&] { return list->model()->rowCount() == 0; }, kStepMs, "refused, off the list"));

              // The settlement page reads the passed securities.
              ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("交收管理")));
              QTableView* settle = Visible<QTableView>(w, "dbehOutSettle");
              ASSERT_TRUE(settle);
              journeys::Tick(Visible<QCheckBox>(w, "chkStkChecked"), true);
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      return journeys::RowHolds(settle, {QStringLiteral("192455"), QStringLiteral("交收复核通过")});
                  },
                  kStepMs, "交收复核通过"));
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交收管理")));
          }},
         {DemoOperator("admin"),
          [](Desk& desk) {
              QWidget* w = nullptr;
              QTableView* list = OpenReviewPage(desk, w);
              ASSERT_TRUE(list);
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192415")));
              QPushButton* pass = Visible<QPushButton>(w, "btnChkOK");
              ASSERT_TRUE(pass);
              // The button is not greyed for his own submission; the refusal comes after the
              // click, as a message box.
              EXPECT_TRUE(pass->isEnabled()) << "admin holds the review right";
              EXPECT_TRUE(Visible<QPushButton>(w, "btnDel")->isEnabled()) << "his own";
              QStringList seen;
              // Ready before the queued click, since the box is modal. Comparing the whole list of
              // texts below also proves that a single box came up.
              testing_support::AnswerBoxes(&seen, 1);
              testing_support::ClickQueued(pass);
              desk.WaitFor([&] { return !seen.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs, "the refusal");
              EXPECT_EQ(seen, QStringList{QStringLiteral("不允许复核自己的操作记录!")});
              // Sent bare, the back office refuses it too.
              TkwPackage bare;
              // The pass of the deferral without the window's check: content 4 of serial 192415,
              // status 2 for passed, operator 1 for admin. The window plays no part, so a refusal
              // must come from the service.
              for (const auto& [name, value] :
                   {std::pair{"l_serial_no", "192415"}, std::pair{"c_deal_type", "4"}, std::pair{"l_settle_flag", "72402"},
                    std::pair{"c_check_status", "2"}, std::pair{"l_check_operator", "1"}})
                  bare.SetValue(QString::fromLatin1(name), QString::fromLatin1(value));
              QString reply;
              EXPECT_NE(CallService(QStringLiteral("svc_SettleChk"), bare.GetText(), reply), 0);
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交收管理")));
          }}},
        {}, [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // Joins status, reviewer and remark with colons, so one comparison covers all three.
            // The row is picked by serial and content together, as 192414 has two submissions.
            const auto review = [&db](const char* Serial, const char* Content) {
                return db
                    .scalar(QStringLiteral("select c_check_status || ':' || l_check_operator || ':' || vc_remark from "
                                           "tchecksettle where l_serial_no = %1 and c_deal_type = '%2'")
                                .arg(QLatin1String(Serial), QLatin1String(Content)))
                    .toString();
            };
            // Status 2 is passed and 5 is chenjie's number, followed by the remark as typed; a
            // refusal has status 3.
            EXPECT_EQ(review("192414", "2"), QStringLiteral("2:5:券已到账"));
            EXPECT_EQ(review("192410", "3"), QStringLiteral("3:5:存款已到期兑付"));
            // Status 1 is still waiting and 0 is no reviewer: neither the click nor the direct
            // call left a trace on the row.
            EXPECT_EQ(review("192415", "4"), QStringLiteral("1:0:")) << "admin's own stays waiting";
            EXPECT_EQ(db.scalar(QStringLiteral("select c_stocksettle_flag from tpendsettle where l_serial_no = 192414"))
                          .toString(),
                      QStringLiteral("4"))
                << "交收复核通过";
            EXPECT_EQ(db.scalar(QStringLiteral("select c_status from tpendsettle where l_serial_no = 192410")).toString(),
                      QStringLiteral("1"))
                << "the refused failure changed nothing";
        });
}

}  // namespace
