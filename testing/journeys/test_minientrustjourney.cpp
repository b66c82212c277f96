// The mini order ticket: lina locks IF2701 on the compact desk's ticket, opens "窗口" →
// "迷你委托" and finds it locked there, sells one lot to open at the proposed price through
// the confirmation, sees it on "F4委托查询", and closing the ticket brings the main window back
// with the desk's ticket holding the mini ticket's values and locks.
#include "testing/journeys/desk.h"
#include "client/frmmain.h"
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

// The same text names the menu entry, the window to wait for and the tab to close, so the three
// have to stay equal.
const QString kCaption = QStringLiteral("期货精简交易");

// Serves both tickets, since the desk's and the mini one each hold a "bcStockCode" with the edit
// inside. The outer control is dereferenced at once and must exist; a missing inner edit comes
// back as null.
QLineEdit* ContractEdit(QWidget* ticket)
{
    return Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
}

// Searched among the application's top-level windows because the mini ticket is a window of its
// own and not a child of the desk. Hidden ones are passed over, so null means "not on screen",
// which lets a wait poll this function until the ticket appears.
QWidget* MiniTicket()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMiniEntrust") && w->isVisible())
            return w;
    return nullptr;
}

// The steps build on each other: the lock set on the desk's ticket is what the mini ticket must
// show, and the sale entered there is what the desk's ticket must hold afterwards. The database
// check at the end looks at the entrust itself.
TEST(MiniEntrustJourney, LinaSellsOneLotFromTheMiniTicketAndHandsItBack)
{
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              QWidget* w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrustLite"));
              ASSERT_TRUE(ticket);
              // Finding the ticket is not enough, as a widget can exist before it is shown, and
              // the mouse clicks below need it on screen.
              ASSERT_TRUE(desk.WaitFor([&] { return ticket->isVisible(); }, kStepMs, "the ordinary ticket"));

              // IF2701 on the desk's ticket, locked.
              QLineEdit* contract = ContractEdit(ticket);
              ASSERT_TRUE(contract);
              ticket->window()->activateWindow();
              // Returns the texts of the message boxes that came up while the steps ran. An empty
              // list is expected, and if there are some they are joined into the failure message.
              QStringList boxes = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(contract, Qt::LeftButton);
                  // Selects what the field holds, so the typed code replaces it and is not added
                  // to it.
                  QTest::keyClick(contract, Qt::Key_A, Qt::ControlModifier);
                  QTest::keyClicks(contract, QStringLiteral("IF2701"));
                  // Down and Return take the first match from the list that the typing brings up;
                  // the typed text alone is not yet a chosen contract.
                  QTest::keyClick(contract, Qt::Key_Down);
                  QTest::keyClick(contract, Qt::Key_Return);
                  QTest::mouseClick(Child<QAbstractButton>(ticket, "btnLockStockCode"), Qt::LeftButton);
              });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              // The button's text names what the next click would do, so "解锁" (unlock) means that
              // the contract is locked now. This is an ASSERT because the rest of the journey is
              // about that lock.
              ASSERT_EQ(Child<QAbstractButton>(ticket, "btnLockStockCode")->text(), QStringLiteral("解锁"));

              // "窗口" → "迷你委托": the ticket in front, the main window out of the way.
              desk.ChooseFromMenuBar(QStringLiteral("窗口"), QStringLiteral("迷你委托"));
              QWidget* mini = nullptr;
              // The pointer is assigned inside the condition on each poll, so once the wait
              // succeeds mini holds the visible ticket.
              ASSERT_TRUE(desk.WaitFor([&] { return (mini = MiniTicket()) != nullptr; }, kStepMs, "the mini ticket"));
              EXPECT_TRUE(desk.Main()->isMinimized());
              QWidget* miniCode = Child<QWidget>(mini, "bcStockCode");
              // The lock shows as a disabled contract control, while the button's text checked
              // next gives the same state from the other side.
              EXPECT_FALSE(miniCode->isEnabled()) << "the contract comes locked";
              EXPECT_EQ(Child<QAbstractButton>(mini, "btnLockStockCode")->text(), QStringLiteral("解锁"));
              // Only the beginning is compared, which leaves room for whatever the field shows
              // after the code.
              EXPECT_TRUE(ContractEdit(mini)->text().startsWith(QLatin1String("IF2701")))
                  << ContractEdit(mini)->text().toStdString();

              // Sell, open, at the proposed price: one lot.
              mini->activateWindow();
              // Typing and focus depend on the active window, and activation can take effect later
              // than the call, hence the wait before the first input.
              ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == mini; }, kStepMs, "the ticket"));
              auto* side = Child<QWidget>(mini, "bcEntrustDirection")->findChild<QComboBox*>();
              QLineEdit* price = ValueOf(mini, "edtEntrustPrice");
              QLineEdit* amount = ValueOf(mini, "edtEntrustAmount");
              ASSERT_TRUE(side && price && amount);
              boxes = testing_support::RefuseBoxesDuring([&] {
                  // Matching by "卖" within the item's text is enough here; the full item, which
                  // contains "卖出", is checked on the desk's ticket at the end.
                  journeys::ChooseItem(side, QStringLiteral("卖"), Qt::MatchContains);
                  // Opens the list of close kinds and leaves it with Escape, so the field is
                  // visited without a choice being made. The key goes to the widget that has the
                  // focus after the click. The database check below expects this entrust to carry
                  // "0" as its close type.
                  QTest::mouseClick(Child<QWidget>(mini, "bcCloseType")->findChild<QComboBox*>(), Qt::LeftButton);
                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                  QTest::mouseClick(price, Qt::LeftButton);
                  QApplication::processEvents();
              });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              // The price is not typed: the ticket has to fill it in by itself, and any value
              // above zero will do. The amount is entered after this wait, so the order is not
              // sent without a price.
              EXPECT_TRUE(desk.WaitFor([&] { return StrToFloatNoComma(price->text()) > 0; }, kStepMs, "the proposed price"))
                  << price->text().toStdString();
              boxes = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(amount, Qt::LeftButton);
                  journeys::TypeOver(amount, QStringLiteral("1"));
              });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();

              // "确定": the confirmation, OK.
              QString confirmed;
              // Set up before "确定" is clicked, since the confirmation is modal and may hold that
              // click until it is answered.
              WhenModalNamed(
                  QStringLiteral("FrmEntrustConfirm"),
                  [&](QWidget* box) {
                      // Title and text are joined by "|" so that one string serves all the checks
                      // below. The separator also makes the string non-empty even for a box
                      // without text, which is why isEmpty() can mean "not yet answered".
                      confirmed = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                      QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                  },
                  kStepMs);
              QTest::mouseClick(Child<QAbstractButton>(mini, "btnYes"), Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return !confirmed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the confirmation"));
              EXPECT_TRUE(confirmed.startsWith(QStringLiteral("委托确认|"))) << confirmed.toStdString();
              EXPECT_TRUE(confirmed.contains(QStringLiteral("IF2701"))) << confirmed.toStdString();
              // Sent: the locked contract stays, price and amount start again.
              EXPECT_FALSE(miniCode->isEnabled());
              // Compared as a number, so the check does not depend on how many decimals the field
              // shows for zero.
              EXPECT_EQ(StrToFloatNoComma(amount->text()), 0) << amount->text().toStdString();

              // Closed by its button: the main window is back and the desk's ticket holds the sale.
              QTest::mouseClick(Child<QAbstractButton>(mini, "btnMini"), Qt::LeftButton);
              // The condition still reads mini after its button was clicked, so closing has to
              // hide the ticket and keep the object alive for as long as this wait polls it.
              EXPECT_TRUE(desk.WaitFor([&] { return !mini->isVisible() && !desk.Main()->isMinimized(); }, kStepMs,
                                       "the main window back"));
              EXPECT_TRUE(ContractEdit(ticket)->text().startsWith(QLatin1String("IF2701")));
              // Nobody has touched the desk's ticket since the lock was set there, so the sale
              // checked below can only have come from the mini ticket.
              EXPECT_FALSE(Child<QWidget>(ticket, "bcStockCode")->isEnabled()) << "the contract lock handed back";
              EXPECT_TRUE(Child<QWidget>(ticket, "bcEntrustDirection")
                              ->findChild<QComboBox*>()
                              ->currentText()
                              .contains(QStringLiteral("卖出")));

              // Her entrust on "F4委托查询".
              auto* data = w->findChild<QTabWidget*>(QStringLiteral("pgDataQuery"));
              ASSERT_TRUE(data);
              desk.Main()->activateWindow();
              // The function key is meant for the desk, so its window must be the active one again
              // after the mini ticket has gone.
              ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk"));
              QTest::keyClick(w, Qt::Key_F4);
              QWidget* view = nullptr;
              // The view is looked up anew on each poll because it may not exist until the key has
              // been handled. One row or more is accepted, as other entrusts in the same contract
              // may be listed as well.
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      view = w->findChild<QWidget*>(QStringLiteral("frmFutureEntrustViewRootLite"));
                      QTableView* grid = view ? view->findChild<QTableView*>() : nullptr;
                      return grid && RowsShowing(grid, QStringLiteral("IF2701")) >= 1;
                  },
                  kStepMs, "her IF2701 entrust"));
              desk.CloseWithTab(kCaption);
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            // "insert or replace" lets this run whether or not the operator already has a value
            // under this key. Operator 3 is also the one whose entrust is read back below.
            bo.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                   "values (3, 'FutureEntrsut_Param', 'chkKPCSecond', '1')"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // Her newest IF2701 entrust: a sale to open of one lot, no close kind.
            EXPECT_EQ(db.scalar(QStringLiteral("select c_entrust_direction || l_entrust_amount || c_launch_flag || "
                                               "c_close_type from tentrusts where l_operator_no = 3 and "
                                               "vc_inter_code = 'IF2701ZJ' order by l_entrust_serial_no desc limit 1"))
                          .toString(),
                      QStringLiteral("X1F0"));
        });
}

}  // namespace
