// "交收管理" as admin and wangfang: opened under "清算管理"; admin narrows the day's pending
// settlements by "高级查询" (its date rule first), sets "场外交收个人参数设置", reads a pledged repo's
// "待交收明细", "交收流水信息" and "成交信息" and queries yesterday's on "历史交收查询"; wangfang
// lists the same records with every settling action disabled and may print a deal's confirmation.
#include "testing/journeys/desk.h"
#include "client/frmmain.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QLabel>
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

// Drives the settlement window through two operators' sessions and checks what the widgets show,
// without touching the database itself. Every step has the same shape: click a row, tab or button,
// wait until a text or row proves the window has caught up, then read the remaining fields. The
// steps build on each other, because the admin's search and row selection stay in force for the
// checks after them. Dialogs are handled by callbacks that are registered before the click that
// opens them. The helpers look at visible widgets, as several pages hold fields with equal
// captions.
QString FieldText(QWidget* Window, const QString& Caption)
{
    // Hidden pages keep their fields as children of the window, so without the visibility test a
    // field of another tab with the same caption could answer.
    for (QLineEdit* e : Window->findChildren<QLineEdit*>())
        if (e->isVisible() && e->property("caption").toString() == Caption)
            return e->text();
    // A marker instead of an empty string keeps "no such field visible" apart from "field visible
    // but blank"; checks for an empty text rely on that.
    return QStringLiteral("<none>");
}

// Compares the whole text, colon included: "交割日:" does not match a label reading "首期交割日:", which
// is how the tests tell an outright deal from a repo.
bool LabelShown(QWidget* Window, const QString& Text)
{
    for (QLabel* l : Window->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == Text)
            return true;
    return false;
}

// The search dialog opened by "高级查询": "确定" without a date answered by its message (into
// Seen), then Pick sets the conditions and "确定" closes it.
void SearchWith(Desk& desk, QWidget* Window, QStringList* Seen, const std::function<void(QWidget*)>& Pick)
{
    // Registered before "高级查询" is clicked, since a modal dialog runs its own event loop and the
    // click may not return until it is closed.
    testing_support::WhenModalNamed(
        QStringLiteral("fmSearchOutSettle"),
        [&desk, Seen, Pick](QWidget* dialog) {
            auto* ok = Child<QAbstractButton>(dialog, "btnOk");
            // A failed ASSERT leaves this callback alone; the test function itself goes on.
            ASSERT_TRUE(ok);
            // The answer to the message must be ready before "确定" is pressed, for the same reason
            // as the dialog's callback.
            testing_support::AnswerBoxes(Seen, 1, dialog);
            QTest::mouseClick(ok, Qt::LeftButton);
            // The result is not tested here because the callers compare Seen with the expected
            // message, which fails when nothing came.
            desk.WaitFor([&] { return !Seen->isEmpty(); }, kStepMs, "the date rule");
            EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
            Pick(dialog);
            // The pointer turns null if closing deletes the dialog, so the wait below copes with a
            // deleted dialog as well as a merely hidden one.
            const QPointer<QWidget> open(dialog);
            QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_TRUE(desk.WaitFor([&] { return !open || !open->isVisible(); }, kStepMs, "the search closed"));
        },
        30000);
    QTest::mouseClick(Visible<QPushButton>(Window, "btnSearch"), Qt::LeftButton);
}

// The check box of a date picker, ticked by the keyboard.
void TickDate(QWidget* Dialog, const char* Name)
{
    // The picker carries its check box as a child widget, so the box is reached through the picker
    // and not by a name of its own.
    auto* picker = Child<QDateTimeEdit>(Dialog, Name);
    ASSERT_TRUE(picker);
    journeys::Tick(picker->findChild<QCheckBox*>(), true);
}

TEST(OutSettleJourney, AdminNarrowsReadsARepoAndQueriesThePastWangfangLists)
{
    journeys::RunJourneys(
        {{DemoOperator("admin"),
          [](Desk& desk) {
              // Leaves a maximised state first, so that the fixed size below takes effect and the
              // picture has the same size on each run.
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("交收管理"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("交收管理"), 0);
              ASSERT_TRUE(w);
              EXPECT_TRUE(journeys::HasTab(w, QStringLiteral("交收复核"))) << "30224 is \"1\"";
              QTableView* list = Visible<QTableView>(w, "dbehOutSettle");
              ASSERT_TRUE(list);
              // The list fills after the window appears; the record count and the rows below are
              // read once this row is there.
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(list, QStringLiteral("192451")) == 1; }, kStepMs,
                                       "the DVP buy"));
              // The count belongs to the demo data: a pending settlement added there or taken away
              // changes it.
              EXPECT_EQ(Visible<QLineEdit>(w, "edtRecCount")->text(), QStringLiteral("14"));
              EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("IB0001")));
              EXPECT_TRUE(
                  journeys::RowHolds(list, {QStringLiteral("192402"), QStringLiteral("192452"), QStringLiteral("未交收")}));
              // No row has been clicked yet, so both buttons answer for the row the list opens on.
              // A change of the sort order would change what is checked here.
              EXPECT_TRUE(Visible<QPushButton>(w, "btnAstSettle")->isEnabled()) << "the dividend on top is due today";
              EXPECT_FALSE(Visible<QPushButton>(w, "btnStkSettle")->isEnabled()) << "it has no securities side";
              desk.Picture("out-settlement", w);

              // 高级查询: no date refused; the settle dates up to today and fund 1.
              QStringList seen;
              // No date is typed, just ticked, so the search runs with the days the pickers offer;
              // the row due tomorrow must fall outside them.
              SearchWith(desk, w, &seen, [](QWidget* dialog) {
                  TickDate(dialog, "dtpMinSettle");
                  EXPECT_TRUE(Child<QDateTimeEdit>(dialog, "dtpMaxSettle")->findChild<QCheckBox*>()->isChecked())
                      << "both ends of the pair";
                  journeys::ClickItems(dialog, "BcFund1", {QStringLiteral("恒远稳健增长混合")});
              });
              // Comparing the whole list fails on a missing message as well as on a different one.
              EXPECT_EQ(seen, QStringList{QStringLiteral("历史交收查询必须指定交收日期或交易日期条件.")});
              ASSERT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(list, QStringLiteral("192453")); }, kStepMs,
                                       "fund 2 gone"));
              EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("192403"))) << "the buy-back leg is due tomorrow";
              // A row that must stay proves that the list was narrowed; an empty list would
              // satisfy the two checks for missing rows.
              EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("192401")));

              // 个人参数: the captions of 40711 "2", auto-refresh on; a box ticked and kept.
              testing_support::WhenModalNamed(
                  QStringLiteral("fmOutSettleOpCon"),
                  [&desk](QWidget* dialog) {
                      auto* apply = Child<QCheckBox>(dialog, "chkApply");
                      ASSERT_TRUE(apply);
                      EXPECT_EQ(apply->text(), QStringLiteral("网下新股申购，同资产单元、同股东、同证券的多条记录合并打印"));
                      EXPECT_TRUE(Child<QCheckBox>(dialog, "chkAutoRefresh")->isChecked());
                      journeys::Tick(apply, true);
                      const QPointer<QWidget> open(dialog);
                      QTest::mouseClick(Child<QPushButton>(dialog, "kwbtbtnOk"), Qt::LeftButton);
                      desk.WaitFor([&] { return !open || !open->isVisible(); }, kStepMs, "the parameters closed");
                  },
                  30000);
              QTest::mouseClick(Visible<QPushButton>(w, "btnOpConfig"), Qt::LeftButton);

              // The pledged repo's pages.
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192452")));
              // The detail follows the clicked row with a delay, so one known value is awaited
              // before its other fields are read.
              ASSERT_TRUE(
                  desk.WaitFor([&] { return FieldText(w, QStringLiteral("结算方式")) == QStringLiteral("见款付券"); },
                               kStepMs, "the pending detail"));
              EXPECT_EQ(FieldText(w, QStringLiteral("实际业务")), QStringLiteral("银行间质押式回购融资"));
              EXPECT_EQ(FieldText(w, QStringLiteral("市场")), QStringLiteral("银行间"));
              ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("交收流水信息")));
              QTableView* currents = Visible<QTableView>(w, "dbehSettleCurrents");
              ASSERT_TRUE(currents);
              EXPECT_EQ(currents->model()->rowCount(), 0) << "nothing settled yet";
              EXPECT_TRUE(Visible<QCheckBox>(w, "chkRBCur"));
              ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("成交信息")));
              // The page relabels itself by the kind of deal, and the label of the first leg shows
              // that the repo has replaced what was there before.
              ASSERT_TRUE(desk.WaitFor([&] { return LabelShown(w, QStringLiteral("首期交割日:")); }, kStepMs,
                                       "the repo's first leg"));
              EXPECT_TRUE(LabelShown(w, QStringLiteral("到期交割日:")));
              EXPECT_FALSE(LabelShown(w, QStringLiteral("债券代码:")));
              // The field is found by its caption property, which stays "交割金额(元)" for a repo
              // although its visible label speaks of the first leg.
              EXPECT_EQ(FieldText(w, QStringLiteral("交割金额(元)")), QStringLiteral("2,000,000.00"));
              // Parsing is strict about the dashes: "2024-03-05" is valid, while "20240305" or the
              // marker for a missing field gives an invalid date.
              EXPECT_TRUE(
                  QDate::fromString(FieldText(w, QStringLiteral("到期交割日")), QStringLiteral("yyyy-MM-dd")).isValid())
                  << "a date as the list writes one, not the deal order's yyyymmdd";

              // The transfer leg out of fund 1 has no market the back office knows: 市场 reads empty.
              ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("待交收明细")));
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192407")));
              // The settlement method reads the same for the repo shown just before, so waiting
              // for it alone could accept the old detail. The empty counterparty tells the two
              // apart.
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      return FieldText(w, QStringLiteral("结算方式")) == QStringLiteral("见款付券") &&
                             FieldText(w, QStringLiteral("交易对手")).isEmpty();
                  },
                  kStepMs, "the transfer leg's detail"));
              EXPECT_EQ(FieldText(w, QStringLiteral("市场")), QString());

              // 历史交收查询: nothing until asked; yesterday's trades by their trade date.
              ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("历史交收查询")));
              QTableView* past = nullptr;
              // Both desks name their grid "dbehOutSettle", so the lookup can still find the first
              // one while the page changes. The wait goes on until a different grid is visible.
              ASSERT_TRUE(desk.WaitFor([&] { return (past = Visible<QTableView>(w, "dbehOutSettle")) && past != list; },
                                       kStepMs, "the history desk"));
              EXPECT_EQ(past->model()->rowCount(), 0);
              // Ticking this box is enough to run a query; no search dialog is involved.
              journeys::Tick(Visible<QCheckBox>(w, "chkCshSettled"), true);
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(past, QStringLiteral("192381")) == 1; }, kStepMs,
                                       "yesterday's settled bond buy"));
              // Without this the old message would end the wait inside the next search at once,
              // and the comparison after it would not show that the rule was applied again.
              seen.clear();
              // Here a day is typed as well: with a business date of 2024-03-05 the trades are
              // asked for from 2024-03-04.
              SearchWith(desk, w, &seen, [](QWidget* dialog) {
                  TickDate(dialog, "dtpMinTrade");
                  journeys::TypeDate(Child<QDateTimeEdit>(dialog, "dtpMinTrade"),
                                     testing_support::TestBusinessDate().addDays(-1));
              });
              EXPECT_EQ(seen, QStringList{QStringLiteral("历史交收查询必须指定交收日期或交易日期条件.")});
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(past, QStringLiteral("192381")) == 1; }, kStepMs,
                                       "yesterday's trades"));
              EXPECT_TRUE(journeys::GridShows(past, QStringLiteral("192382")));
              // F5 on the history page re-queries the current desk.
              QTest::keyClick(past, Qt::Key_F5);
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交收管理")));
          }},
         {DemoOperator("wangfang"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("清算管理"), QStringLiteral("交收管理"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("交收管理"), 0);
              ASSERT_TRUE(w);
              QTableView* list = Visible<QTableView>(w, "dbehOutSettle");
              ASSERT_TRUE(list);
              // Her session opens its own window, and the row must be listed before it can be
              // clicked.
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(list, QStringLiteral("192451")) == 1; }, kStepMs,
                                       "her list"));
              ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("192402")));
              // A button passes when it is hidden or when it is disabled. The lookup gives null
              // for a hidden one, so it is tested before isEnabled is called.
              for (const char* b : {"btnAstSettle", "btnStkSettle", "btnPrint", "btnDelay"})
                  EXPECT_FALSE(Visible<QPushButton>(w, b) && Visible<QPushButton>(w, b)->isEnabled()) << b;
              // The repo's confirmation (its first leg) is for whoever lists it.
              auto* confirm = Visible<QPushButton>(w, "btnConfirm");
              ASSERT_TRUE(confirm);
              // The button is enabled in the wake of the row click, hence a wait and not a direct
              // check.
              EXPECT_TRUE(desk.WaitFor([&] { return confirm->isEnabled(); }, kStepMs, "打印成交单 offered"));
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交收管理")));
          }}},
        {});
}

}  // namespace
