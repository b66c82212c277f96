// "确定" on the compact futures desk: lina buys one lot of CU2703 to open with the confirmation
// and the result, sees it at once on "F4委托查询" and filled into her holdings; "试算风险" at 11
// lots shows the warning window that only closes. With intelligent open/close her sale of 4
// goes out as one call of a close of her 3 long lots and an opening of 1. zhangwei sends from
// the horizontal ticket and the desk turns to his entrusts.
#include "testing/journeys/desk.h"
#include "framework/data/common/syspublic.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::RowsShowing;
using journeys::ValueOf;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// One caption serves three lookups in each journey: the side bar entry to open, the window to wait
// for and the tab to close. It has to match the desk's text exactly.
const QString kCaption = QStringLiteral("期货精简交易");

// tabText returns a copy, so stripping the ampersands that mark keyboard shortcuts leaves the tab
// itself unchanged: "&F4委托查询" compares as "F4委托查询". With no current tab the index is -1 and the
// result is an empty string, which matches none of the expected captions.
QString CurrentTab(QTabWidget* pages)
{
    return pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')).trimmed();
}

// The contract typed and taken from the list, the side when one is named, then the amount; the
// open/close key left as the ticket offers it.
void EnterOrder(Desk& desk, QWidget* ticket, const QString& code, const QString& lots, const QString& side = QString(),
                const QString& typedPrice = QString())
{
    auto* contract = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
    QLineEdit* amount = ValueOf(ticket, "edtEntrustAmount");
    QLineEdit* price = ValueOf(ticket, "edtEntrustPrice");
    // A failed ASSERT returns from EnterOrder alone. The calling journey carries on with its next
    // step, so later failures may only be the echo of this one.
    ASSERT_TRUE(contract && amount && price);
    ticket->window()->activateWindow();
    // Clicks move the keyboard focus reliably only in the active window, and the steps below
    // depend on focus entering and leaving the inputs.
    ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == ticket->window(); }, kStepMs, "the desk"));
    // All typing runs inside the box watcher, so a message raised by any input's check is
    // collected and reported by its text in the expectation below, rather than holding up the
    // journey.
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        QTest::mouseClick(contract, Qt::LeftButton);
        // Selecting everything first makes the typed code replace what the input holds instead of
        // being added to it.
        QTest::keyClick(contract, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(contract, code);
        QTest::keyClick(contract, Qt::Key_Down);
        QTest::keyClick(contract, Qt::Key_Return);
        if (!side.isEmpty()) {
            auto* sides = Child<QWidget>(ticket, "bcEntrustDirection")->findChild<QComboBox*>();
            // This ends the lambda only: price and amount stay untyped, and the checks after the
            // lambda still run.
            ASSERT_TRUE(sides);
            // Matching on a part of the text lets the caller name a side by one character, such as
            // "卖", whatever else the item's label carries.
            journeys::ChooseItem(sides, side, Qt::MatchContains);
        }
        // Clicking the price takes the focus off the contract and the side, and processEvents lets
        // what was queued by that run before a price is typed. In the other order a proposed price
        // could overwrite the typed one.
        QTest::mouseClick(price, Qt::LeftButton);
        QApplication::processEvents();
        if (!typedPrice.isEmpty())
            journeys::TypeOver(price, typedPrice);
        QTest::mouseClick(amount, Qt::LeftButton);
        journeys::TypeOver(amount, lots);
        // The amount is left again in the same way, so that its editing is finished, and any box
        // this raises is still caught inside the watcher.
        QTest::mouseClick(price, Qt::LeftButton);
        QApplication::processEvents();
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    // The price may arrive after the contract is chosen, hence the wait. A typed price such as
    // 3215 meets the condition by itself; without one, the ticket has to fill in something above
    // zero.
    EXPECT_TRUE(desk.WaitFor([&] { return StrToFloatNoComma(price->text()) > 0; }, kStepMs, "the proposed price"));
}

// A key as the user presses it on the desk: to the focused input when it lies in the window.
void Key(Desk& desk, QWidget* window, Qt::Key key)
{
    // QApplication has no focus widget while none of its windows is active, so activation comes
    // before the focus is read.
    window->window()->activateWindow();
    EXPECT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == window->window(); }, kStepMs, "the desk"));
    QWidget* focus = QApplication::focusWidget();
    // A focused input outside the given window, or no focus at all, sends the key to the window
    // itself. The helper can thus be called after steps that left the focus elsewhere.
    QTest::keyClick(focus && window->isAncestorOf(focus) ? focus : window, key);
}

// Returns null both when the entrust page does not exist and when it holds no table, so callers
// assert the result before counting rows.
QTableView* EntrustGrid(QWidget* w)
{
    QWidget* view = w->findChild<QWidget*>(QStringLiteral("frmFutureEntrustViewRootLite"));
    return view ? view->findChild<QTableView*>() : nullptr;
}

// The steps build on each other: the order must be sent before the market is told to match, and
// matched before the holdings can show it. The trial comes last, and the database check at the end
// shows that it left no entrust behind.
TEST(FuturesLiteSendJourney, LinaBuysOneLotFollowsItToHerHoldingsAndTrialsEleven)
{
    // RunJourneys receives the operators with their desk steps, then a callback that prepares the
    // office's data, then one that reads the database for the outcome.
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              QWidget* w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrustLite"));
              ASSERT_TRUE(ticket);
              ASSERT_TRUE(desk.WaitFor([&] { return ticket->isVisible(); }, kStepMs, "the ordinary ticket"));
              auto* data = w->findChild<QTabWidget*>(QStringLiteral("pgDataQuery"));
              ASSERT_TRUE(data);
              // No side is named, so the order goes out with the direction the ticket offers; the
              // V in the final database check confirms which one that was.
              EnterOrder(desk, ticket, QStringLiteral("CU2703"), QStringLiteral("1"));

              // "确定": the confirmation, "确定"; the result, "确定".
              QString confirmed, result;
              // The handler is set up before "btnYes" is clicked, because a modal box can keep
              // that click from returning until the box is closed.
              WhenModalNamed(
                  QStringLiteral("FrmEntrustConfirm"),
                  [&](QWidget* box) {
                      confirmed = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                      // Confirmation and result share one object name. The second handler is
                      // therefore set up from within the first, before the click that closes the
                      // confirmation, and is handed the current box along with the time limit.
                      WhenModalNamed(
                          QStringLiteral("FrmEntrustConfirm"),
                          [&](QWidget* box) {
                              result = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                              QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                          },
                          kStepMs, box);
                      QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                  },
                  kStepMs);
              QTest::mouseClick(Child<QAbstractButton>(ticket, "btnYes"), Qt::LeftButton);
              // The result text always contains the "|" separator once its handler has run, so a
              // non-empty string means the second box was reached. The modal check then waits
              // until that box has gone too.
              ASSERT_TRUE(desk.WaitFor([&] { return !result.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the confirmation and the result"));
              EXPECT_TRUE(confirmed.startsWith(QStringLiteral("委托确认|"))) << confirmed.toStdString();
              EXPECT_TRUE(confirmed.contains(QStringLiteral("CU2703"))) << confirmed.toStdString();
              EXPECT_TRUE(result.startsWith(QStringLiteral("信息提示|"))) << result.toStdString();
              EXPECT_TRUE(result.contains(QStringLiteral("下达成功"))) << result.toStdString();
              // The desk shows her entrusts with the new one at once; the ticket starts again.
              EXPECT_EQ(CurrentTab(data), QStringLiteral("F4委托查询"));
              QTableView* entrusts = EntrustGrid(w);
              ASSERT_TRUE(entrusts);
              EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(entrusts, QStringLiteral("CU2703")) >= 1; }, kStepMs,
                                       "her CU2703 entrust"));
              auto* contract = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
              // The emptied contract is why the trial further down enters the whole order anew.
              EXPECT_TRUE(contract->text().isEmpty());

              // The market fills it: 4 lots long in her holdings.
              desk.Admin({{"command", "match"}, {"mode", "immediate"}});
              // The 4 lots expected below are the 3 long lots she starts with plus the 1 just
              // bought.
              Key(desk, w, Qt::Key_F8);
              EXPECT_EQ(CurrentTab(data), QStringLiteral("F8持仓查询"));
              QWidget* holdings = nullptr;
              // The lambda assigns the pointer and returns it, so the wait repeats the search
              // until the page exists and leaves it in holdings for the lines below.
              ASSERT_TRUE(
                  desk.WaitFor([&] { return holdings = w->findChild<QWidget*>(QStringLiteral("frmStockHoldingLite")); },
                               kStepMs, "the holdings page"));
              QAbstractItemView* held = holdings->findChild<QAbstractItemView*>();
              ASSERT_TRUE(held);
              Key(desk, w, Qt::Key_F5);
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      for (int r = 0; r < held->model()->rowCount(); ++r) {
                          // Both flags are reset for each row, so the code and the amount must
                          // stand in the same row. The amount is compared as a number in any
                          // column, which spares the test from knowing the column order or number
                          // format.
                          bool cu = false, four = false;
                          for (int c = 0; c < held->model()->columnCount(); ++c) {
                              const QString t = held->model()->index(r, c).data().toString();
                              cu = cu || t == QLatin1String("CU2703");
                              four = four || StrToFloatNoComma(t) == 4;
                          }
                          if (cu && four)
                              return true;
                      }
                      return false;
                  },
                  kStepMs, "4 lots of CU2703 in her holdings"));

              // "试算风险" at 11 lots: the warning window, "关闭" only.
              EnterOrder(desk, ticket, QStringLiteral("CU2703"), QStringLiteral("11"));
              bool warned = false;
              WhenModalNamed(
                  QStringLiteral("frmJudgeRisk"),
                  [&](QWidget* window) {
                      // The button exists in the window but must be hidden, so the test looks it
                      // up and checks its visibility.
                      EXPECT_FALSE(Child<QPushButton>(window, "btnOK")->isVisible()) << "no 继续";
                      auto* close = Child<QPushButton>(window, "btnCancel");
                      EXPECT_EQ(close->text(), QStringLiteral("关闭"));
                      QTest::mouseClick(close, Qt::LeftButton);
                      // Set after the checks and the click, so the wait below cannot succeed
                      // unless the handler ran through.
                      warned = true;
                  },
                  kStepMs);
              QTest::mouseClick(Child<QAbstractButton>(ticket, "btnCheckRisk"), Qt::LeftButton);
              EXPECT_TRUE(
                  desk.WaitFor([&] { return warned && !QApplication::activeModalWidget(); }, kStepMs, "the warning"));
              desk.CloseWithTab(kCaption);
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            // her CU2703 lots free of the pre-entrust's close the modify window works on
            bo.exec(QStringLiteral("delete from tentrusts where l_entrust_serial_no = 12522"));
            // Both keys are switched on for operator 3, whose journey expects a confirmation and a
            // result box. The selling journey sets neither and expects no box.
            bo.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                   "values (3, 'FutureEntrsut_Param', 'chkKPCSecond', '1'), (3, 'FutureEntrsut_Param', "
                                   "'chkKPCSuccess', '1')"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // Each entrust is joined without separators as direction, amount, launch flag and
            // status: V, 1, F, 7. Further rows would follow after a space, so the exact match also
            // proves that the 11-lot trial stored nothing.
            EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(c_entrust_direction || l_entrust_amount || "
                                               "c_launch_flag || c_entrust_status, ' ') from tentrusts where "
                                               "l_operator_no = 3 and vc_inter_code = 'CU2703SQ'"))
                          .toString(),
                      QStringLiteral("V1F7"));
        });
}

// The desk part only sees that the order goes out without a box; how the 4 lots were split is
// visible in the database check alone.
TEST(FuturesLiteSendJourney, LinaSellsFourWithIntelligentOpenClose)
{
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              QWidget* w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrustLite"));
              ASSERT_TRUE(ticket);
              ASSERT_TRUE(desk.WaitFor([&] { return ticket->isVisible(); }, kStepMs, "the ordinary ticket"));
              EXPECT_FALSE(Child<QWidget>(ticket, "bcCloseType")->isVisible()) << "no open/close to pick";
              // Sell, from the direction picker.
              EnterOrder(desk, ticket, QStringLiteral("CU2703"), QStringLiteral("4"), QStringLiteral("卖"));
              auto* data = w->findChild<QTabWidget*>(QStringLiteral("pgDataQuery"));
              const QStringList boxes = testing_support::RefuseBoxesDuring(
                  [&] { QTest::mouseClick(Child<QAbstractButton>(ticket, "btnYes"), Qt::LeftButton); });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              // Read without waiting: the desk must have turned to the entrusts by the time the
              // click returns.
              EXPECT_EQ(CurrentTab(data), QStringLiteral("F4委托查询"));
              desk.CloseWithTab(kCaption);
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            // her CU2703 lots free of the pre-entrust's close the modify window works on
            bo.exec(QStringLiteral("delete from tentrusts where l_entrust_serial_no = 12522"));
            bo.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                   "values (3, 'FutureEntrsut_Param', 'chkIntelligentKP', '1')"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // One call: one batch with the close of her 3 long lots, then the opening of 1.
            EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(c_entrust_direction || l_entrust_amount || "
                                               "c_close_type, ' ') || '/' || count(distinct l_batch_serial_no) from "
                                               "(select * from tentrusts where l_operator_no = 3 and vc_inter_code = "
                                               "'CU2703SQ' order by l_entrust_serial_no)"))
                          .toString(),
                      QStringLiteral("W32 X10/1"));
        });
}

// This journey prepares no data of its own and types its price, so it does not depend on one being
// proposed.
TEST(FuturesLiteSendJourney, ZhangweiSendsFromTheHorizontalTicket)
{
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              QWidget* w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleHorizontal"));
              ASSERT_TRUE(ticket);
              ASSERT_TRUE(desk.WaitFor([&] { return ticket->isVisible(); }, kStepMs, "the horizontal ticket"));
              auto* data = w->findChild<QTabWidget*>(QStringLiteral("pgDataQuery"));
              ASSERT_TRUE(data);
              // Moving to another tab first gives the later check its meaning: the entrusts can
              // only be in front because sending turned the desk to them.
              Key(desk, w, Qt::Key_F6);
              EXPECT_EQ(CurrentTab(data), QStringLiteral("F6成交查询"));
              EnterOrder(desk, ticket, QStringLiteral("RB2705"), QStringLiteral("2"), QString(), QStringLiteral("3215"));
              // After the entries' checks no window is active: he clicks back into the desk first.
              w->window()->activateWindow();
              ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk"));
              const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(Child<QAbstractButton>(ticket, "btnYes"), Qt::LeftButton);
                  // Queued events are handled while the watcher is still active, so a box that
                  // opens just after the click is caught as well.
                  QApplication::processEvents();
              });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              EXPECT_EQ(CurrentTab(data), QStringLiteral("F4委托查询"));
              QTableView* entrusts = EntrustGrid(w);
              ASSERT_TRUE(entrusts);
              EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(entrusts, QStringLiteral("RB2705")) >= 1; }, kStepMs,
                                       "his RB2705 entrust"));
              desk.CloseWithTab(kCaption);
          }}},
        {}, [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // Direction V, 2 lots, launch flag F. A duplicate send would add a second group after
            // a space and fail the comparison.
            EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(c_entrust_direction || l_entrust_amount || "
                                               "c_launch_flag, ' ') from tentrusts where l_operator_no = 2 and "
                                               "vc_inter_code = 'RB2705SQ'"))
                          .toString(),
                      QStringLiteral("V2F"));
        });
}

}  // namespace
