// "增强交易" of the compact futures desk: lina takes M2705 on the all-kinds ticket and steps
// through the eight order types, each with its own fields and captions; a take-profit and
// stop-loss buy fills its conditions from her presets, and one whose take-profit lies under her
// price is refused by its text; "参数定制" turns on "触发价格优先于委托价格输入", and the desk
// opened again brings the plus-style ticket. "确定" sends: a quote condition waits on
// "F9预埋单监控" until two quotes meet it, a take-profit and stop-loss buy goes out at once and
// its stop fires after the fill; zhangwei's session is refused the pre-entrust service.
#include "backoffice/core/database.h"
#include "backoffice/core/journal.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::RowsShowing;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// One string serves as the side-bar entry, the window caption waited for and the tab to close, so
// both journeys here follow it. It has to match the desk's caption exactly.
const QString kCaption = QStringLiteral("期货精简交易");

// The ticket's entries are composite widgets: the name belongs to the outer box, and the text sits
// in an inner line edit called "edtValue" that many entries share. Searching inside the box is
// what picks the right one. The result is null when either step finds nothing, so callers assert
// it before use.
QLineEdit* ValueOf(QWidget* ticket, const char* edit)
{
    QWidget* w = Child<QWidget>(ticket, edit);
    return w ? w->findChild<QLineEdit*>(QStringLiteral("edtValue")) : nullptr;
}

// A widget that does not exist counts as hidden, without a failure of its own. That lets the
// journeys ask about fields a ticket may not have, but a false answer says nothing about whether
// the name exists. Qt also reports a widget as not visible while one of its parents is hidden.
bool Shows(QWidget* ticket, const char* name)
{
    QWidget* w = ticket->findChild<QWidget*>(QLatin1String(name));
    return w && w->isVisible();
}

// Clicks "增强交易" and polls for the ticket by object name, because which ticket the page holds
// depends on her saved parameters. The name passed in is therefore itself a check: the wait fails
// if the desk brings the other style.
QWidget* EnhancedTicket(Desk& desk, QWidget* w, const char* name)
{
    // A non-fatal check, since a gtest ASSERT cannot be used in a function that returns a value.
    // Callers assert the returned pointer instead.
    EXPECT_TRUE(journeys::ClickTab(w->findChild<QTabWidget*>(QStringLiteral("pgEntrust")), QStringLiteral("增强交易")));
    QWidget* ticket = nullptr;
    // The condition stores the pointer as a side effect while it polls, so the widget found by the
    // last poll is the one returned. It stays null if no widget of that name ever turns up.
    desk.WaitFor([&] { return (ticket = w->findChild<QWidget*>(QLatin1String(name))) && ticket->isVisible(); }, kStepMs,
                 name);
    return ticket;
}

// The caption an entry shows beside its value.
QString CaptionOf(QWidget* ticket, const char* edit)
{
    // Reads the first label inside the entry and strips colons and outer blanks, so a label drawn
    // as "止盈触发:" compares equal to "止盈触发". Without a widget or a label the answer is an empty
    // string, which then fails the caller's comparison instead of crashing.
    QWidget* w = Child<QWidget>(ticket, edit);
    QLabel* l = w ? w->findChild<QLabel*>() : nullptr;
    return l ? l->text().remove(QLatin1Char(':')).trimmed() : QString();
}

// The order type as she picks it from the list.
void ChooseType(QWidget* ticket, const QString& caption)
{
    // The function returns void so that it may use ASSERT. A failure there leaves only this
    // function, and the journey that called it runs on.
    auto* types = Child<QWidget>(ticket, "bcdctnryEntrustType")->findChild<QComboBox*>();
    ASSERT_TRUE(types);
    // Matching by the ending lets an item carry other text before its caption. Several captions
    // end alike, for example "浮动止损单" also ends with "止损单", so keep this in mind when a type is
    // added or renamed.
    journeys::ChooseItem(types, caption, Qt::MatchEndsWith);
    // Lets events posted by the change run before the caller looks at which fields are visible.
    QApplication::processEvents();
}

// One long session in two openings of the desk. The steps depend on each other: the contract
// entered first serves the later price checks, and the parameter ticked near the end decides which
// ticket the second opening brings. Everything is judged on screen, so no back-office check is
// passed at the end.
TEST(FuturesLiteEnhancedJourney, LinaLaysOutEachOrderTypeAndTurnsToThePlusStyleTicket)
{
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              QWidget* w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              QWidget* ticket = EnhancedTicket(desk, w, "frmFuturesDealForAllLite");
              ASSERT_TRUE(ticket);
              // The window has to be active before any typing, because Qt gives keyboard focus to
              // a widget only in the active window. The checks in this journey hang on entries
              // gaining and losing focus.
              ticket->window()->activateWindow();
              ASSERT_TRUE(
                  desk.WaitFor([&] { return QApplication::activeWindow() == ticket->window(); }, kStepMs, "the desk"));
              auto* contract = Child<QWidget>(ticket, "BcStockCode1")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
              ASSERT_TRUE(contract);
              const QStringList entered = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(contract, Qt::LeftButton);
                  QTest::keyClicks(contract, QStringLiteral("M2705"));
                  QTest::keyClick(contract, Qt::Key_Down);
                  QTest::keyClick(contract, Qt::Key_Return);
                  QApplication::processEvents();
              });
              EXPECT_TRUE(entered.isEmpty()) << entered.join(QLatin1Char('|')).toStdString();

              // Each type with the fields it asks for; the open/close row only where it closes.
              const struct {
                  // Comma-separated object names, split in the loop below. For "止盈单" the shown
                  // list yields grpZY, bcdtZY and bcdctnryPM, and the hidden list yields
                  // bcdtFloat, grpHQCondition and dtmpBeginTime.
                  const char *caption, *shown, *hidden;
                  // Whether bcdctnryPK, the open/close choice, is expected on the ticket for this
                  // type. EnterBuy relies on the same difference further down when it skips a
                  // hidden choice.
                  bool openClose;
              } types[] = {
                  {"时间条件单", "dtmpBeginTime", "grpHQCondition,grpZY,grpZYORZS", true},
                  {"行情条件单", "grpHQCondition,bcdtTriggerValue,dtmpStartTime,dtmpEndTime", "dtmpBeginTime,grpZY", true},
                  {"止盈单", "grpZY,bcdtZY,bcdctnryPM", "bcdtFloat,grpHQCondition,dtmpBeginTime", false},
                  {"止损单", "grpZY,bcdtZY", "bcdtFloat,grpZYORZS", false},
                  {"浮动止损单", "grpZY,bcdtFloat", "grpZYORZS", false},
                  {"止盈止损单", "grpZYORZS,bcdtZYOffset,bcdtZSOffset", "bcdtZSFloat,grpZY", false},
                  {"止盈浮动止损单", "grpZYORZS,bcdtZSFloat", "grpZY", false},
                  {"手工预埋单", "", "dtmpBeginTime,grpHQCondition,grpZY,grpZYORZS", true}};
              auto* group = Child<QGroupBox>(ticket, "grpZY");
              ASSERT_TRUE(group);
              // The types are picked one after another on the same ticket, so each row starts from
              // the layout the previous one left. The hidden lists thus also prove that old fields
              // go away: "止盈单" follows "行情条件单" and must no longer show grpHQCondition.
              for (const auto& t : types) {
                  ChooseType(ticket, QString::fromUtf8(t.caption));
                  for (const QString& n : QString::fromLatin1(t.shown).split(QLatin1Char(','), Qt::SkipEmptyParts))
                      EXPECT_TRUE(Shows(ticket, n.toLatin1().constData())) << t.caption << " " << n.toStdString();
                  for (const QString& n : QString::fromLatin1(t.hidden).split(QLatin1Char(','), Qt::SkipEmptyParts))
                      EXPECT_FALSE(Shows(ticket, n.toLatin1().constData())) << t.caption << " " << n.toStdString();
                  EXPECT_EQ(Shows(ticket, "bcdctnryPK"), t.openClose) << t.caption;
                  // Wrapping the caption in a QByteArray compares the characters; two plain char
                  // pointers would compare addresses. The match is exact, so "浮动止损单" does not
                  // enter here. The group grpZY is shared by several types, and its title is what
                  // tells the stop-loss from the take-profit.
                  if (QByteArray(t.caption) == "止损单") {
                      EXPECT_EQ(group->title(), QStringLiteral("止损条件"));
                      EXPECT_EQ(Child<QLabel>(ticket, "lbl12")->text(), QStringLiteral("大于等于"));
                  }
              }
              desk.Picture("futures-lite-enhanced");

              // "时间条件单" at her price: a billion lots and none are refused in the enhanced tickets' words.
              ChooseType(ticket, QStringLiteral("时间条件单"));
              ticket->window()->activateWindow();
              ASSERT_TRUE(
                  desk.WaitFor([&] { return QApplication::activeWindow() == ticket->window(); }, kStepMs, "the desk back"));
              QLineEdit* timedPrice = ValueOf(ticket, "edtEntrustPrice");
              QLineEdit* timedAmount = ValueOf(ticket, "edtEntrustAmount");
              // The trigger time comes after the amount: entering it checks the amount.
              QWidget* timedAt = Child<QWidget>(ticket, "dtmpBeginTime");
              ASSERT_TRUE(timedPrice && timedAmount && timedAt);
              // Types a number of lots, leaves the amount by clicking the trigger time, and
              // returns the first line of each box that came up. An empty list means the amount
              // was accepted. It can be called repeatedly because it reactivates the window and
              // types over the old value.
              const auto leaveAmount = [&](const QString& lots) {
                  // A box refused before leaves the desk's window inactive.
                  ticket->window()->activateWindow();
                  EXPECT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == ticket->window(); }, kStepMs,
                                           "the desk once more"));
                  QStringList said = testing_support::RefuseBoxesDuring([&] {
                      // The click and the event processing come before the typing, so that
                      // whatever entering the field sets off is finished and cannot disturb the
                      // new text.
                      QTest::mouseClick(timedAmount, Qt::LeftButton);
                      QApplication::processEvents();
                      journeys::TypeOver(timedAmount, lots);
                      QTest::mouseClick(timedAt, Qt::LeftButton);
                      QApplication::processEvents();
                  });
                  for (QString& b : said)
                      b = b.section(QLatin1Char('\n'), 0, 0);
                  return said;
              };
              // The price goes in first and is left by a click on the amount, so its own check has
              // run without a box before the amounts are tried. A box seen later then belongs to
              // the amount.
              const QStringList priced = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(timedPrice, Qt::LeftButton);
                  journeys::TypeOver(timedPrice, QStringLiteral("2890"));
                  QTest::mouseClick(timedAmount, Qt::LeftButton);
                  QApplication::processEvents();
              });
              EXPECT_TRUE(priced.isEmpty()) << priced.join(QLatin1Char('|')).toStdString();
              // One billion is the limit itself, and the message says "greater than or equal", so
              // the boundary value is already refused. Comparing the whole list also proves that
              // exactly one box appeared.
              EXPECT_EQ(leaveAmount(QStringLiteral("1000000000")),
                        QStringList{QStringLiteral("委托数量不能大于等于001,000,000,000。")});
              EXPECT_EQ(leaveAmount(QStringLiteral("0")), QStringList{QStringLiteral("委托数量必须大于零")});
              // An ordinary amount after two refusals shows that a refused value leaves nothing
              // behind that blocks the next one.
              EXPECT_TRUE(leaveAmount(QStringLiteral("2")).isEmpty());

              // A take-profit and stop-loss buy at 3000 taking profit at 2990 is refused.
              ChooseType(ticket, QStringLiteral("止盈止损单"));
              QLineEdit* price = ValueOf(ticket, "edtEntrustPrice");
              QLineEdit* profit = ValueOf(ticket, "bcdtZYOffset");
              QLineEdit* loss = ValueOf(ticket, "bcdtZSOffset");
              ASSERT_TRUE(price && profit && loss);
              // The list closed leaves the desk's window to be activated again.
              ticket->window()->activateWindow();
              ASSERT_TRUE(
                  desk.WaitFor([&] { return QApplication::activeWindow() == ticket->window(); }, kStepMs, "the desk again"));
              // The price must be entered before the take-profit, since the check compares the
              // two. Clicking on to the stop-loss makes the ticket leave the take-profit field:
              // 2990 is not above 3000, so the box comes up at that moment.
              QStringList refused = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(price, Qt::LeftButton);
                  journeys::TypeOver(price, QStringLiteral("3000"));
                  QTest::mouseClick(profit, Qt::LeftButton);
                  QApplication::processEvents();
                  journeys::TypeOver(profit, QStringLiteral("2990"));
                  QTest::mouseClick(loss, Qt::LeftButton);
                  QApplication::processEvents();
              });
              for (QString& b : refused)
                  b = b.section(QLatin1Char('\n'), 0, 0);
              // Asks whether the expected text is among the boxes, not whether it is the only one,
              // so other boxes raised while these fields are passed do not fail the step.
              EXPECT_TRUE(refused.contains(QStringLiteral("止盈触发价格需要大于委托价格。")))
                  << refused.join(QLatin1Char('|')).toStdString();

              // Her presets came with the checked price: the long position stops at the market after
              // two bids, so its ticks are off.
              auto* stopKind = Child<QWidget>(ticket, "bcdctnryZSPM")->findChild<QComboBox*>();
              ASSERT_TRUE(stopKind);
              EXPECT_TRUE(stopKind->currentText().contains(QStringLiteral("市价"))) << stopKind->currentText().toStdString();
              EXPECT_EQ(ValueOf(ticket, "bcdtZSTimes")->text().toDouble(), 2);
              // With a market-price stop there is no price to shift by ticks, which is why the
              // tick entry is expected to be disabled while the number of times stays filled in.
              EXPECT_FALSE(ValueOf(ticket, "bcdtZSJW")->isEnabled());
              auto* profitKind = Child<QWidget>(ticket, "bcdctnryZYPM")->findChild<QComboBox*>();
              EXPECT_TRUE(profitKind->currentText().contains(QStringLiteral("卖一价")))
                  << profitKind->currentText().toStdString();

              // "参数定制": her enhanced page, "触发价格优先于委托价格输入", "确认".
              bool set = false;
              // The handler is set up before the button is clicked, because a modal dialog holds
              // up the code that opened it until it is answered. It writes to a local flag, so the
              // journey must wait for that flag before leaving the block.
              WhenModalNamed(
                  QStringLiteral("frmFutureParamMainLite"),
                  [&](QWidget* dialog) {
                      ASSERT_TRUE(journeys::ClickTab(dialog, QStringLiteral("增强交易")));
                      auto* style = Child<QCheckBox>(dialog, "chkPlusTradeStyle");
                      ASSERT_TRUE(style);
                      EXPECT_EQ(style->text(), QStringLiteral("触发价格优先于委托价格输入"));
                      journeys::Tick(style, true);
                      QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOK"), Qt::LeftButton);
                      set = true;
                  },
                  kStepMs);
              ticket->window()->activateWindow();
              QTest::mouseClick(Child<QAbstractButton>(ticket, "sbSetParam"), Qt::LeftButton);
              // Waits for both the flag and the end of the modal dialog. If an ASSERT inside the
              // handler fails, the flag stays false and this wait reports it as "the parameters".
              ASSERT_TRUE(
                  desk.WaitFor([&] { return set && !QApplication::activeModalWidget(); }, kStepMs, "the parameters"));
              ASSERT_TRUE(desk.CloseWithTab(kCaption));

              // Opened again: the plus-style ticket, its take-profit and stop-loss under their captions.
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              // The window and ticket are looked up afresh. Pointers taken from the first opening,
              // such as price, profit or group, belong to the closed desk and must not be used
              // from here on.
              w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              ticket = EnhancedTicket(desk, w, "frmFuturePlusTradeStyleTwo");
              ASSERT_TRUE(ticket);
              // The two tickets exclude each other: once the plus-style one is there, the former
              // must not exist anywhere in the window, not even hidden.
              EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("frmFuturesDealForAllLite")));
              ChooseType(ticket, QStringLiteral("止盈止损单"));
              EXPECT_TRUE(Shows(ticket, "bcdtZYTrigger"));
              EXPECT_TRUE(Shows(ticket, "bcdtZSTrigger"));
              EXPECT_EQ(CaptionOf(ticket, "bcdtZYTrigger"), QStringLiteral("止盈触发"));
              EXPECT_EQ(CaptionOf(ticket, "bcdtZSTrigger"), QStringLiteral("止损触发"));
              ChooseType(ticket, QStringLiteral("行情条件单"));
              EXPECT_TRUE(Shows(ticket, "bcdtTriggerPrice"));
              EXPECT_FALSE(Shows(ticket, "btnLastPrice"));
              desk.CloseWithTab(kCaption);
          }}},
        {});
}

}  // namespace

namespace {

// Removes the "&" that marks a keyboard shortcut in a Qt tab text, so the caption compares as the
// user reads it. With no current page the index is -1 and the result is an empty string.
QString CurrentTab(QTabWidget* pages)
{
    return pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')).trimmed();
}

// The ticket's contract IF2701 from the list, buy and open.
void EnterBuy(Desk& desk, QWidget* ticket)
{
    // Callers must test HasFatalFailure afterwards, since an ASSERT in here ends only this helper.
    // The order type has to be chosen before the call, because changing it clears the contract.
    auto* contract = Child<QWidget>(ticket, "BcStockCode1")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
    ASSERT_TRUE(contract);
    ticket->window()->activateWindow();
    ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == ticket->window(); }, kStepMs, "the desk"));
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        QTest::mouseClick(contract, Qt::LeftButton);
        // Selecting the whole field first makes the typed code replace what an earlier order left
        // there, instead of being added to it.
        QTest::keyClick(contract, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(contract, QStringLiteral("IF2701"));
        QTest::keyClick(contract, Qt::Key_Down);
        QTest::keyClick(contract, Qt::Key_Return);
        QApplication::processEvents();
        // The side may be a radio button or a drop-down list. A visible buy button is preferred;
        // otherwise the list inside bcEntrustDirection is used.
        if (auto* buy = ticket->findChild<QAbstractButton*>(QStringLiteral("kwrbBuy")); buy && buy->isVisible()) {
            QTest::mouseClick(buy, Qt::LeftButton);
        } else if (auto* sides = Child<QWidget>(ticket, "bcEntrustDirection")->findChild<QComboBox*>()) {
            journeys::ChooseItem(sides, QStringLiteral("买"), Qt::MatchContains);
        }
        // The open/close choice is set only when it is on screen. The quote condition shows it,
        // while the take-profit and stop-loss type hides it, as the table in the first journey
        // lays down.
        if (auto* key = Child<QWidget>(ticket, "bcdctnryPK")->findChild<QComboBox*>(); key && key->isVisible())
            journeys::ChooseItem(key, QStringLiteral("开"), Qt::MatchContains);
        QApplication::processEvents();
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
}

// Her typing into an entry, leaving it by a click on the next: keys, as she types them.
void TypeInto(QWidget* ticket, const char* edit, const QString& text, const char* next)
{
    // Both entries are resolved before anything is clicked, so a wrong name fails here, labelled
    // with the entry's name, and leaves the ticket untouched.
    QLineEdit *e = ValueOf(ticket, edit), *n = ValueOf(ticket, next);
    ASSERT_TRUE(e && n) << edit;
    QTest::mouseClick(e, Qt::LeftButton);
    QApplication::processEvents();
    // Home and then Shift+End select the old value, and the first key typed replaces it. An empty
    // text would send no keys and so leave the old value standing.
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(e, text);
    QTest::mouseClick(n, Qt::LeftButton);
    QApplication::processEvents();
}

// "确定" with the confirmation answered "确定": its caption and text.
QString ConfirmAndSend(Desk& desk, QWidget* ticket)
{
    // Stays empty until the confirmation has been read, so it doubles as the signal for the wait.
    // If no confirmation comes, the caller receives an empty string and its content checks fail.
    QString confirmed;
    WhenModalNamed(
        QStringLiteral("FrmEntrustConfirm"),
        [&](QWidget* box) {
            // The title and text are taken before the button is clicked, because the dialog may be
            // gone afterwards. They are joined by "|", so a caller can check the title with
            // startsWith.
            confirmed = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
            QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
        },
        kStepMs);
    QTest::mouseClick(Child<QAbstractButton>(ticket, "btnYes"), Qt::LeftButton);
    desk.WaitFor([&] { return !confirmed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs, "委托确认");
    return confirmed;
}

// Her IF2701 entrusts on "F4委托查询".
int Rows(QAbstractItemView* grid)
{
    // A missing grid gives -1, which cannot be mistaken for a grid without such rows, where the
    // count is 0.
    return grid ? RowsShowing(grid, QStringLiteral("IF2701")) : -1;
}

// Her part is measured against the number of IF2701 rows at the start: the quote condition adds
// one entrust, the opening buy a second and the stop a third. The two orders share the ticket and
// the market, so they cannot be swapped. The last function then reads the stored entrusts and the
// journal.
TEST(FuturesLiteEnhancedJourney, LinaSendsAQuoteConditionAndAStopThatTheBackOfficeFiresAndZhangweiIsRefused)
{
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              QWidget* w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              auto* data = w->findChild<QTabWidget*>(QStringLiteral("pgDataQuery"));
              ASSERT_TRUE(data);
              QTableView* entrusts = nullptr;
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      QWidget* view = w->findChild<QWidget*>(QStringLiteral("frmFutureEntrustViewRootLite"));
                      return (entrusts = view ? view->findChild<QTableView*>(QStringLiteral("dbgEntrust")) : nullptr) !=
                             nullptr;
                  },
                  kStepMs, "her entrusts"));
              // every status: the filled ones stay listed
              ASSERT_TRUE(journeys::ClickTab(data, QStringLiteral("F4委托查询")));
              journeys::ShowEveryEntrustStatus(w);
              ASSERT_TRUE(desk.WaitFor([&] { return entrusts->model()->rowCount() > 0; }, kStepMs, "her morning"));
              // The baseline for the later counts. It is taken after the filter shows every status
              // and the rows have arrived; taken earlier, seeded rows loading late would be
              // counted as new entrusts.
              const int morning = Rows(entrusts);
              QWidget* ticket = EnhancedTicket(desk, w, "frmFuturesDealForAllLite");
              ASSERT_TRUE(ticket);

              // "行情条件单": IF2701 bought at 3885 once the last price is at or above 3885 twice.
              // The type comes first (a change forgets the contract); its check asks for the contract.
              testing_support::RefuseBoxesDuring([&] { ChooseType(ticket, QStringLiteral("行情条件单")); });
              EnterBuy(desk, ticket);
              // Stops the journey if EnterBuy gave up half way, as the steps below would otherwise
              // work on a ticket without a contract.
              ASSERT_FALSE(testing::Test::HasFatalFailure());
              auto* kind = Child<QWidget>(ticket, "bcdctnryTrigger")->findChild<QComboBox*>();
              auto* mode = Child<QWidget>(ticket, "bcTriggerMode")->findChild<QComboBox*>();
              ASSERT_TRUE(kind && mode);
              journeys::ChooseItem(kind, QStringLiteral("最新价"), Qt::MatchEndsWith);
              journeys::ChooseItem(mode, QStringLiteral("大于等于"), Qt::MatchEndsWith);
              ticket->window()->activateWindow();
              ASSERT_TRUE(
                  desk.WaitFor([&] { return QApplication::activeWindow() == ticket->window(); }, kStepMs, "the desk"));
              // the condition, then her price and lots over what the ticket proposed
              QStringList boxes = testing_support::RefuseBoxesDuring([&] {
                  // Each entry's "next" is the field filled after it, so every value is left, and
                  // checked, exactly once. The last click lands on the amount, which is
                  // deliberately not typed: the confirmation below then shows the default of 2
                  // lots.
                  TypeInto(ticket, "bcdt3", QStringLiteral("2"), "bcdtTriggerValue");
                  TypeInto(ticket, "bcdtTriggerValue", QStringLiteral("3885"), "edtEntrustPrice");
                  TypeInto(ticket, "edtEntrustPrice", QStringLiteral("3885"), "edtEntrustAmount");
              });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              const QString confirmed = ConfirmAndSend(desk, ticket);
              EXPECT_TRUE(confirmed.startsWith(QStringLiteral("委托确认|"))) << confirmed.toStdString();
              EXPECT_TRUE(confirmed.contains(QStringLiteral("触发条件：当最新价连续2次满足大于等于3,885")))
                  << confirmed.toStdString();
              EXPECT_TRUE(confirmed.contains(QStringLiteral("价    格：3,885"))) << confirmed.toStdString();
              // her default opening lots
              EXPECT_TRUE(confirmed.contains(QStringLiteral("委托数量：2手"))) << confirmed.toStdString();
              // The desk turns to its monitor, which lists it; the ticket starts again.
              EXPECT_TRUE(desk.WaitFor([&] { return CurrentTab(data) == QStringLiteral("F9预埋单监控"); }, kStepMs,
                                       "the monitor's page"));
              QAbstractItemView* pre = nullptr;
              ASSERT_TRUE(desk.WaitFor(
                  [&] { return (pre = w->findChild<QAbstractItemView*>(QStringLiteral("dbgPreEntrust"))) != nullptr; },
                  kStepMs, "the monitor"));
              EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(pre, QStringLiteral("IF2701")) >= 1; }, kStepMs,
                                       "her condition on the monitor"));
              // The emptied amount is the sign that the ticket has started again. Both a blank
              // field and a zero are accepted.
              EXPECT_TRUE(ValueOf(ticket, "edtEntrustAmount")->text().isEmpty() ||
                          StrToFloatNoComma(ValueOf(ticket, "edtEntrustAmount")->text()) == 0);

              // Two quotes at 3886, each met by a pass: its entrust on "F4委托查询".
              for (int pass = 0; pass < 2; ++pass) {
                  // The feed's prices are in thousandths, so 3886000 stands for 3886, which meets
                  // "at or above 3885". The condition asks for two hits in a row, hence two rounds
                  // of quote and pass; after a single round it would still be waiting.
                  const QJsonObject quoted = desk.Admin({{"command", "setQuote"},
                                                         {"market", "7"},
                                                         {"code", "IF2701"},
                                                         {"fields", QJsonObject{{"last", 3886000}}}});
                  EXPECT_TRUE(quoted.value(QStringLiteral("ok")).toBool())
                      << quoted.value(QStringLiteral("error")).toString().toStdString();
                  desk.Admin({{"command", "preentrust"}, {"time", 100000 + pass}});
              }
              ASSERT_TRUE(journeys::ClickTab(data, QStringLiteral("F4委托查询")));
              // Exactly one row more than in the morning: the condition has sent its entrust, and
              // the second pass has not sent it again.
              EXPECT_TRUE(desk.WaitFor([&] { return Rows(entrusts) == morning + 1; }, kStepMs, "the condition's entrust"));

              // "止盈止损单": IF2701 bought at 3885, profit at 3990, stop at 3870; the opening
              // entrust goes out at once, the stop waits for its fill.
              // After the reset the type's change may ask for the contract first: that box is refused.
              testing_support::RefuseBoxesDuring([&] { ChooseType(ticket, QStringLiteral("止盈止损单")); });
              EnterBuy(desk, ticket);
              ASSERT_FALSE(testing::Test::HasFatalFailure());
              boxes = testing_support::RefuseBoxesDuring([&] {
                  // The price comes first because the other two are judged against it: for a buy
                  // at 3885 the profit of 3990 lies above and the stop of 3870 below, so no box is
                  // expected. The amount is again left at its default.
                  TypeInto(ticket, "edtEntrustPrice", QStringLiteral("3885"), "bcdtZYOffset");
                  TypeInto(ticket, "bcdtZYOffset", QStringLiteral("3990"), "bcdtZSOffset");
                  TypeInto(ticket, "bcdtZSOffset", QStringLiteral("3870"), "edtEntrustAmount");
              });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              const QString plus = ConfirmAndSend(desk, ticket);
              // her price as she typed it
              EXPECT_TRUE(plus.contains(QStringLiteral("价    格：3,885"))) << plus.toStdString();
              EXPECT_TRUE(plus.contains(QStringLiteral("止盈条件：当"))) << plus.toStdString();
              EXPECT_TRUE(plus.contains(QStringLiteral("止损条件：当"))) << plus.toStdString();
              EXPECT_TRUE(desk.WaitFor([&] { return CurrentTab(data) == QStringLiteral("F9预埋单监控"); }, kStepMs,
                                       "the monitor's page again"));
              ASSERT_TRUE(journeys::ClickTab(data, QStringLiteral("F4委托查询")));
              // No quote or pass has been sent since the confirmation, so this second row can only
              // come from the opening entrust going out by itself.
              EXPECT_TRUE(
                  desk.WaitFor([&] { return Rows(entrusts) == morning + 2; }, kStepMs, "the opening entrust at once"));

              // Filled, then the market falls through the stop twice: a pass closes the lots.
              desk.Admin({{"command", "match"}, {"mode", "immediate"}});
              // The last price of 3860 lies under the stop of 3870. Two rounds are run because her
              // presets ask for two hits, the value read from bcdtZSTimes in the first journey.
              // The opening entrust must be filled beforehand, or the stop would have no lots to
              // close.
              for (int pass = 0; pass < 2; ++pass) {
                  desk.Admin({{"command", "setQuote"},
                              {"market", "7"},
                              {"code", "IF2701"},
                              {"fields", QJsonObject{{"last", 3860000}, {"bid1", 3859000}, {"ask1", 3861000}}}});
                  desk.Admin({{"command", "preentrust"}, {"time", 100100 + pass}});
              }
              EXPECT_TRUE(
                  desk.WaitFor([&] { return Rows(entrusts) >= morning + 3; }, kStepMs, "the stop's closing entrust"));
              desk.CloseWithTab(kCaption);
          }},
         {DemoOperator("zhangwei"),
          [](Desk&) {
              // His session asks for a manual pre-entrust as the ticket would send it.
              orders::TFUTURE_CON_ENTRUST e;
              // The request is built by hand and sent straight to the service, so the refusal is
              // shown to come from the back office and not from a ticket that merely hides the
              // function.
              e.c_action = QStringLiteral("1");
              e.c_entrust_type = QStringLiteral("5");
              e.c_price_mode = QStringLiteral("1");
              e.c_market_no = QStringLiteral("7");
              e.vc_report_code = QStringLiteral("IF2701");
              e.vc_inter_code = QStringLiteral("IF2701");
              e.c_entrust_direction = QStringLiteral("V");
              e.c_price_type = QStringLiteral("2");
              e.en_entrust_price = 3885;
              e.l_entrust_amount = 1;
              e.l_operator_no = 2;
              e.c_launch_flag = QStringLiteral("K");
              TBiz2Packer request;
              request.BeginPack();
              TObjectRowPacker rows(&request, e, 12);
              rows.Put(e);
              request.EndPack();
              char* out = nullptr;
              int outLen = 0;
              // The call itself is expected to succeed with rc 0. The refusal travels inside the
              // reply as an error code and a message, so the two are checked separately.
              const int rc = CallServiceBinary(QStringLiteral("svc_fut_preentr"), request.GetBuffer(),
                                               int(request.GetLength()), out, outLen, 60000);
              TBiz2Unpacker reply;
              if (rc == 0)
                  reply.Open(out, outLen);
              // The reply buffer is released before the return code is asserted, so a failed call
              // does not leak it. Freeing a null pointer is harmless, which covers a call that
              // returned no buffer.
              std::free(out);
              ASSERT_EQ(rc, 0);
              orders::TFUTURE_PREENTRUST_OUT last;
              // Each row overwrites the same object, so the last row is the one judged. A reply
              // without rows would leave the object as it was constructed.
              for (reply.First(); !reply.IsEOF(); reply.Next())
                  ReadRowToObject(&reply, &last);
              EXPECT_NE(last.ErrCode, 0);
              EXPECT_TRUE(last.ErrMsg.contains(QStringLiteral("没有增强交易的权限"))) << last.ErrMsg.toStdString();
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            // Operator 3 is lina, whose entrusts are read by the same number below. The setting is
            // stored before her session, and "insert or replace" makes it hold whether or not a
            // row already exists.
            bo.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                   "values (3, 'FutureEntrsut_Param', 'chkKPCSecond', '1')"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // the quote condition's entrust, launched "K"
            EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(c_entrust_direction || l_entrust_amount || '@' || "
                                               "printf('%.1f', en_entrust_price) || c_launch_flag, ' ') from tentrusts "
                                               "where l_batch_serial_no = (select l_batch_serial_no from "
                                               "tfuturepreentrust where c_entrust_type = '1' and l_operator_no = 3 "
                                               "order by l_serial_no desc limit 1)"))
                          .toString(),
                      QStringLiteral("V2@3885.0K"));
            // the stop closed the dealt lots of the opening entrust
            EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(c_entrust_direction || l_entrust_amount, ' ') from "
                                               "tentrusts where l_operator_no = 3 and l_entrust_serial_no > (select "
                                               "max(l_entrust_serial_no) from tfuturepredeepentrust)"))
                          .toString(),
                      QStringLiteral("W2"));
            // The refused request must leave no trace: operator 2 is the number sent in zhangwei's
            // request, and no pre-entrust may be stored under it.
            EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tfuturepreentrust where l_operator_no = 2")).toInt(),
                      0);
            // Looks through the journal for at least one successful call of the service. The count
            // does not matter, only that the take-profit and stop-loss order went that way.
            bool attached = false;
            for (const JournalEntry& e : bo.office().journal().entries())
                attached = attached || (e.service == QLatin1String("svc_fut_pluscof") && e.outcome == QLatin1String("ok"));
            EXPECT_TRUE(attached) << "svc_fut_pluscof in the journal";
        });
}

}  // namespace
