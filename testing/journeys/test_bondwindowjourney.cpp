// "现券买卖" as chenjie works it: "银行间指令" opened from the side menu bar, the bond page in
// front with the bond window; fund 1's fixed-income unit and its trader chosen from their
// lists, the treasury's code typed, T+1 clicked, net price 99.5 and face 100 typed: the full
// price, yield, total interest and settlement amount follow, the left side shows the bond and
// its trial row with its durations; "确定" with the confirmation answered issues it, and the
// management page lists it; the window closed with its tab. Then his locks, contacts and schemas.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "client/frmmain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::TypeAndTab;
using journeys::ValueOf;
using testing_support::Child;

namespace {

// Plays three sessions of one operator at the bond entry window, by mouse and key events on its
// widgets. The first issues a treasury from a typed price, the second closes and reopens the
// window to find its locks kept, the third issues from an inquiry result and turns a holding into
// a sale. Within a session the steps build on each other and must keep their order. Modal dialogs
// are answered by handlers set before the click that opens them, and what they saw is checked
// afterwards. Number reads "9,950.00" as 9950, and gives 0 for a null field or unreadable text.
double Number(const QLineEdit* e)
{
    return e ? e->text().remove(QLatin1Char(',')).toDouble() : 0;
}

TEST(BondWindowJourney, ChenjieEntersATreasuryOnItsNetPrice)
{
    // chenjie confirms his interbank instructions ("OutMarket"/"SecondConfirm").
    const auto confirming = [](testing_support::BackOfficeFixture& bo) {
        // The old row is deleted first, so exactly one setting remains whether or not the demo
        // data already had one, and the insert cannot meet a duplicate.
        bo.exec(QStringLiteral("delete from toperconfigure where l_operator_no = 5 and vc_section = 'OutMarket' and "
                               "vc_key = 'SecondConfirm'"));
        bo.exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                               "values (5, 'OutMarket', 'SecondConfirm', '1')"));
    };
    // Takes a list of sessions, each an operator with his steps, and after it the function that
    // prepares the back office. The confirmation awaited near the end of the steps counts on that
    // preparation.
    journeys::RunJourneys(
        {{DemoOperator("chenjie"),
          [](Desk& desk) {
              // A common desk screen's size: the offscreen one leaves the entry right of the bond panel
              // outside the window.
              desk.Main()->showNormal();
              // The window is brought to its normal state first, as a size given to a maximized
              // window would not be the one on the screen.
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("银行间指令"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("银行间指令"), 0);
              ASSERT_TRUE(w);
              auto* pages = Child<QTabWidget>(w, "pgMain");
              ASSERT_TRUE(pages);
              QWidget* trade = nullptr;
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      // Looked up again on each poll, as the bond window may come later than the
                      // window around it. After the wait trade is not null and serves as the root
                      // of the searches below.
                      trade = w->findChild<QWidget*>(QStringLiteral("frmFixedTrade"));
                      return trade && trade->isVisible();
                  },
                  kStepMs, "the bond window on its page"));
              EXPECT_EQ(pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')).trimmed(),
                        QStringLiteral("债券买卖指令"));
              // The text is read as a property, so the check does not depend on which button class
              // stands behind the name.
              EXPECT_EQ(Child<QWidget>(trade, "btnClose")->property("text").toString(), QStringLiteral("重置"));
              w->window()->activateWindow();

              // Fund 1 stands first; its second unit is the fixed-income one.
              QWidget* fund = Child<QWidget>(trade, "bcFund");
              QWidget* asset = Child<QWidget>(trade, "bcAsset");
              ASSERT_TRUE(fund && asset);
              // The pickers are compound widgets; keys and texts go to the combo box inside them.
              auto* fundCombo = fund->findChild<QComboBox*>();
              auto* assetCombo = asset->findChild<QComboBox*>();
              ASSERT_TRUE(fundCombo && assetCombo);
              EXPECT_TRUE(fundCombo->currentText().contains(QStringLiteral("稳健增长")))
                  << fundCombo->currentText().toStdString();
              // Up and Down move between the fields here: the unit's list opened by Alt+Down, the
              // second unit taken with Return.
              QTest::mouseClick(assetCombo, Qt::LeftButton);
              // If the click has opened the list, Escape closes it again, so that Alt+Down starts
              // from a closed list in either case.
              if (QWidget* popup = QApplication::activePopupWidget())
                  QTest::keyClick(popup, Qt::Key_Escape);
              QTest::keyClick(assetCombo, Qt::Key_Down, Qt::AltModifier);
              QWidget* popup = QApplication::activePopupWidget();
              // Without an open popup view stays null, and the assertion stops the test before
              // keys are sent to nothing.
              auto* view = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
              ASSERT_TRUE(view) << "the unit list";
              // One step down from the first unit reaches the second. The caption is compared
              // afterwards, so a list that started elsewhere would be noticed.
              QTest::keyClick(view, Qt::Key_Down);
              QTest::keyClick(view, Qt::Key_Return);
              EXPECT_TRUE(assetCombo->currentText().contains(QStringLiteral("固收")))
                  << assetCombo->currentText().toStdString();

              // The unit's trader, the one trader of its combination, from his list.
              QWidget* traderPicker = Child<QWidget>(trade, "bcOperator");
              ASSERT_TRUE(traderPicker);
              auto* trader = traderPicker->findChild<QComboBox*>();
              ASSERT_TRUE(trader);
              QTest::keyClick(trader, Qt::Key_Down, Qt::AltModifier);
              popup = QApplication::activePopupWidget();
              view = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
              ASSERT_TRUE(view) << "the trader list";
              // A list may open without a current item, and Return would then have nothing to
              // take; Home sets the first. With a current item the key is not sent.
              if (!view->currentIndex().isValid())
                  QTest::keyClick(view, Qt::Key_Home);
              QTest::keyClick(view, Qt::Key_Return);
              EXPECT_TRUE(trader->currentText().contains(QStringLiteral("张伟"))) << trader->currentText().toStdString();

              // The treasury by its code: the list's first match chosen, then on to the direction.
              QWidget* bond = Child<QWidget>(trade, "bcStockCode");
              ASSERT_TRUE(bond);
              auto* code = Child<QLineEdit>(bond, "edtStockCode");
              ASSERT_TRUE(code);
              QTest::mouseClick(code, Qt::LeftButton);
              // Gathers the texts of the message boxes that come up while the keys are typed. An
              // empty result means that the code was accepted without complaint.
              const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
                  // Everything in the field is selected first, so the typed code replaces what
                  // stands there instead of being added to it.
                  QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
                  QTest::keyClicks(code, QStringLiteral("250003"));
                  QTest::keyClick(code, Qt::Key_Down);
                  QTest::keyClick(code, Qt::Key_Return);
                  QTest::keyClick(code, Qt::Key_Return);
              });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              QLineEdit* name = Child<QLineEdit>(trade, "ledtBondName");
              ASSERT_TRUE(name);
              // The name on the left shows that the bond's data has arrived. The issuer is read
              // only after that, and the prices typed below are for this bond.
              ASSERT_TRUE(desk.WaitFor([&] { return name->text() == QStringLiteral("25附息国债03"); }, kStepMs,
                                       "the bond's data on the left"));
              EXPECT_EQ(Child<QLineEdit>(trade, "ledtPublishComp")->text(), QStringLiteral("财政部"));

              auto* t1 = Child<QRadioButton>(trade, "rbT1");
              ASSERT_TRUE(t1);
              // Clicked near the left edge, where the round mark is: a radio button reacts on its
              // mark and label only, and the middle of a wide one may lie beyond them.
              QTest::mouseClick(t1, Qt::LeftButton, {}, QPoint(5, t1->height() / 2));
              EXPECT_TRUE(t1->isChecked());

              QLineEdit* net = ValueOf(trade, "edtNetPrice");
              QLineEdit* face = ValueOf(trade, "edtBalance");
              ASSERT_TRUE(net && face);
              const QStringList priceBoxes = testing_support::RefuseBoxesDuring([&] {
                  // The face amount goes in before the net price, so when the price field is left
                  // both inputs of the settlement amount are there.
                  TypeAndTab(face, QStringLiteral("100"));
                  TypeAndTab(net, QStringLiteral("99.5"));
              });
              EXPECT_TRUE(priceBoxes.isEmpty()) << priceBoxes.join(QLatin1Char('|')).toStdString();
              QLineEdit* full = ValueOf(trade, "edtFullPrice");
              QLineEdit* yield = ValueOf(trade, "edtProfitRatio");
              QLineEdit* interest = ValueOf(trade, "edtBondInterest");
              QLineEdit* settle = ValueOf(trade, "edtFullBalance");
              // Empty fields read as 0, so neither condition can hold before the calculation has
              // filled them. The full price must exceed the net price by the interest accrued.
              ASSERT_TRUE(desk.WaitFor([&] { return Number(full) > 99.5 && Number(yield) > 0; }, kStepMs,
                                       "full price and yield from the net price"));
              // The accrued interest on 100 of face value, taken from the fields themselves
              // because it changes with the settlement day. A full price of 99.9123, for example,
              // gives 0.4123.
              const double I = Number(full) - 99.5;
              EXPECT_GT(I, 0);
              // The face of 100 is in 万元, that is 1,000,000 yuan or 10,000 lots of 100, hence the
              // two factors of 100: 0.4123 gives 4,123. The tolerance is 1 because the full price
              // is shown rounded: an error of 0.00005 in it already moves the product by 0.5.
              EXPECT_NEAR(Number(interest), 100 * I * 100, 1);
              // The net amount is 100 * 99.5 * 100 = 995,000, and with an interest of 4,123 the
              // settlement comes to 999,123. The interest is taken as shown and not derived from
              // the price again, so a hundredth is tolerance enough.
              EXPECT_NEAR(Number(settle), 100 * 99.5 * 100 + Number(interest), 0.01);
              // A band and not a figure, since the yield moves with the days left from settlement
              // to maturity.
              EXPECT_GT(Number(yield), 2.5);
              EXPECT_LT(Number(yield), 3);
              // The trial row of the settlement date with its durations.
              EXPECT_EQ(Child<QLineEdit>(trade, "lbledt4")->text(), QStringLiteral("99.5"));
              // A field that is missing or empty counts as 0 and so fails the bound.
              EXPECT_GT(Number(Child<QLineEdit>(trade, "lbledt11")), 5) << "Macaulay duration";
              EXPECT_GT(Number(Child<QLineEdit>(trade, "lbledt12")), 5) << "modified duration";
              EXPECT_FALSE(Child<QLineEdit>(trade, "lbledt2")->text().isEmpty());

              // "确定": the confirmation shows the entry and is answered; the instruction goes out and
              // the entry is new again.
              auto* save = Child<QPushButton>(trade, "btnSave");
              ASSERT_TRUE(save);
              EXPECT_EQ(save->text(), QStringLiteral("确定"));
              QString confirmation;
              // The dialog runs its own event loop inside the click on "确定", so its handler has to
              // be set before. It writes to confirmation by reference; if the dialog never came,
              // the text would stay empty and the checks below would fail.
              testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), [&](QWidget* box) {
                  confirmation = testing_support::BoxText(box);
                  testing_support::CloseBox(box);
              });
              // Any other box raised by the issue is gathered here, so an empty list means that
              // the confirmation was all the operator was asked.
              const QStringList sendBoxes = testing_support::RefuseBoxesDuring(
                  [&] { QTest::mouseClick(save, Qt::LeftButton); });
              EXPECT_TRUE(sendBoxes.isEmpty()) << sendBoxes.join(QLatin1Char('|')).toStdString();
              // Code and name are separated by two spaces, and the search is for this exact piece
              // of the dialog's text.
              EXPECT_TRUE(confirmation.contains(QStringLiteral("债券代码：250003  25附息国债03")))
                  << confirmation.toStdString();
              // The 100 typed above comes back with two decimals and its unit, which shows the
              // amount was taken as 万元.
              EXPECT_TRUE(confirmation.contains(QStringLiteral("券面金额：100.00 万元"))) << confirmation.toStdString();
              // The emptied code field is the sign that the issue is finished. Only then does the
              // test leave the page to look for the instruction.
              EXPECT_TRUE(desk.WaitFor([&] { return code->text().isEmpty(); }, kStepMs, "the entry reset after the issue"));

              // The management page lists the instruction.
              QTabBar* bar = pages->tabBar();
              // Stays -1 if no tab bears the caption, and the assertion below then stops before
              // the index is used for a click.
              int mgnt = -1;
              for (int i = 0; i < bar->count(); ++i)
                  if (bar->tabText(i).remove(QLatin1Char('&')).trimmed() == QStringLiteral("指令管理"))
                      mgnt = i;
              ASSERT_GE(mgnt, 0);
              QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(mgnt).center());
              QTableView* list = nullptr;
              // The instruction is sought by its bond's name, as the number it was given is not
              // known here. An EXPECT is enough: nothing after it uses the list, and the tab is
              // still closed.
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                      return list && journeys::GridShows(list, QStringLiteral("25附息国债03"));
                  },
                  kStepMs, "the issued treasury on the management page"));
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间指令")));
          }}},
        confirming);
}

// chenjie keeps fund, unit, its trader and counterparty for his next instructions: he adds a
// contact of 海湾证券 from "交易员" ("对手联系人维护") and it becomes the counterparty's trader; he
// locks the four, closes "银行间指令" and opens it again: they are back, locked; "关联" lists the
// schemas naming him.
TEST(BondWindowJourney, ChenjieKeepsHisLocksContactsAndSchemas)
{
    // This session needs nothing added to the demo data, so the function after the list is empty.
    journeys::RunJourneys(
        {{DemoOperator("chenjie"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              // Opens the desk and returns its bond window, or null when either does not appear in
              // time. It is used twice, before and after the window is closed, and the return type
              // is written out because the lambda returns both a pointer and nullptr.
              const auto openWindow = [&]() -> QWidget* {
                  desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("银行间指令"));
                  QWidget* w = desk.WaitForWindow(QStringLiteral("银行间指令"), 0);
                  QWidget* trade = nullptr;
                  if (!w || !desk.WaitFor(
                                [&] {
                                    trade = w->findChild<QWidget*>(QStringLiteral("frmFixedTrade"));
                                    return trade && trade->isVisible();
                                },
                                kStepMs, "the bond window on its page"))
                      return nullptr;
                  w->window()->activateWindow();
                  return trade;
              };
              // A picker's item chosen from its list by keys.
              const auto choose = [](QWidget* picker, const QString& text) {
                  // A missing picker, combo or list gives false, and so does a text that is not
                  // found: the result is always read from what the combo shows at the end.
                  auto* combo = picker ? picker->findChild<QComboBox*>() : nullptr;
                  if (!combo)
                      return false;
                  QTest::mouseClick(combo, Qt::LeftButton);
                  if (QWidget* popup = QApplication::activePopupWidget())
                      QTest::keyClick(popup, Qt::Key_Escape);
                  QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
                  QWidget* popup = QApplication::activePopupWidget();
                  auto* view = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
                  if (!view)
                      return false;
                  // Down the list from the top to the item, as the keys walk it.
                  QTest::keyClick(view, Qt::Key_Home);
                  // The row count bounds the walk, so a text that is not there ends it on the last
                  // row instead of looping forever. For the third item the keys are Home and two
                  // times Down.
                  for (int i = 0; i < view->model()->rowCount() && !view->currentIndex().data().toString().contains(text);
                       ++i)
                      QTest::keyClick(view, Qt::Key_Down);
                  QTest::keyClick(view, Qt::Key_Return);
                  return combo->currentText().contains(text);
              };
              const auto click = [](QWidget* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2)); };

              QWidget* trade = openWindow();
              ASSERT_TRUE(trade);
              QWidget* fund = Child<QWidget>(trade, "bcFund");
              QWidget* asset = Child<QWidget>(trade, "bcAsset");
              QWidget* rival = Child<QWidget>(trade, "bcTradeRival");
              ASSERT_TRUE(fund && asset && rival);
              // The unit comes before its trader, whose list depends on it. The counterparty is
              // chosen before its contacts are opened, as these are kept for one counterparty.
              EXPECT_TRUE(choose(asset, QStringLiteral("固收")));
              EXPECT_TRUE(choose(Child<QWidget>(trade, "bcOperator"), QStringLiteral("张伟")));
              EXPECT_TRUE(choose(rival, QStringLiteral("海湾证券")));

              // "交易员": the contact added is ticked and becomes the instruction's counterparty trader.
              auto* trader = Child<QPushButton>(trade, "btnRivalOperator");
              // The button has to be enabled by now, with a counterparty chosen.
              ASSERT_TRUE(trader && trader->isEnabled());
              // Filled by the dialog's handler. If the dialog does not appear it stays 0, and the
              // comparison with 3 fails.
              int contacts = 0;
              testing_support::WhenModalNamed(QStringLiteral("RivalTraderEdit"), [&](QWidget* dialog) {
                  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("对手联系人维护"));
                  auto* grid = Child<QTableView>(dialog, "dbgdRivalTrader");
                  ASSERT_TRUE(grid);
                  // A contact already kept for this counterparty is listed, so the grid is known
                  // to be loaded before another one is added.
                  EXPECT_TRUE(journeys::GridShows(grid, QStringLiteral("王强")));
                  const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
                      // The first character decides how a value is entered: "T1209" and
                      // "0755-82000009" begin below 0x80 and are typed key by key, "周敏" begins
                      // with U+5468 and is inserted whole.
                      for (const auto& [name, text] :
                           {std::pair{"edtTraderId", QStringLiteral("T1209")}, std::pair{"edtName", QStringLiteral("周敏")},
                            std::pair{"edtPhone", QStringLiteral("0755-82000009")}}) {
                          auto* e = Child<QLineEdit>(dialog, name);
                          ASSERT_TRUE(e) << name;
                          QTest::mouseClick(e, Qt::LeftButton);
                          // Chinese comes from the input method as committed text.
                          if (text.front().unicode() < 0x80)
                              QTest::keyClicks(e, text);
                          else
                              e->insert(text);
                      }
                      QTest::mouseClick(Child<QPushButton>(dialog, "btnAdd"), Qt::LeftButton);
                  });
                  // No box came up between the first field and "btnAdd", so the entry was accepted
                  // as typed.
                  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
                  EXPECT_TRUE(journeys::GridShows(grid, QStringLiteral("周敏")));
                  // Counted before "btnOk" is clicked, while the dialog and its grid are still
                  // there to be asked.
                  contacts = grid->model()->rowCount();
                  QTest::mouseClick(Child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
              });
              click(trader);
              // The three include the contact just added.
              EXPECT_EQ(contacts, 3);
              // The button bears the name of the chosen contact, so its own text shows that the
              // dialog's choice has arrived in the entry.
              EXPECT_EQ(trader->text(), QStringLiteral("周敏"));

              // The four locked (the unit's trader too, whom the bond's field asks for), the lock
              // buttons reading "解锁".
              for (const char* name : {"btnLockFund", "btnLockAsset", "btnLockRival", "btnLockOperator"}) {
                  auto* b = Child<QToolButton>(trade, name);
                  ASSERT_TRUE(b) << name;
                  // The caption names what the next click would do, so "解锁" stands on a lock that
                  // is closed. A button that reads so already is left alone, since a click would
                  // open it again.
                  if (b->text() != QStringLiteral("解锁"))
                      click(b);
                  EXPECT_EQ(b->text(), QStringLiteral("解锁")) << name;
              }
              // The pickers themselves must refuse input; a changed caption on the button would
              // not show that.
              EXPECT_FALSE(fund->isEnabled());
              EXPECT_FALSE(rival->isEnabled());
              // An assertion, because the rest only tells something about kept locks if the first
              // window is really gone.
              ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("银行间指令")));

              // Opened again: restored and locked.
              trade = openWindow();
              ASSERT_TRUE(trade);
              // The pointers taken before belong to the closed window. Each picker has to be
              // looked up again in the new one before it is touched.
              fund = Child<QWidget>(trade, "bcFund");
              asset = Child<QWidget>(trade, "bcAsset");
              rival = Child<QWidget>(trade, "bcTradeRival");
              for (QWidget* picker : {fund, asset, rival})
                  EXPECT_FALSE(picker->isEnabled()) << picker->objectName().toStdString();
              // A disabled picker could also be an empty one, so the chosen texts are compared as
              // well.
              EXPECT_TRUE(asset->findChild<QComboBox*>()->currentText().contains(QStringLiteral("固收")));
              EXPECT_TRUE(rival->findChild<QComboBox*>()->currentText().contains(QStringLiteral("海湾证券")));
              EXPECT_EQ(Child<QToolButton>(trade, "btnLockRival")->text(), QStringLiteral("解锁"));

              // "关联": only the schemas naming him, of matched trading class "1" or combination trading;
              // the first ticked with the space bar and taken.
              QStringList listed;
              // Runs while "关联" is open. It notes which of the four schemas the grid shows, and
              // the comparison is made after the dialog has closed.
              testing_support::WhenModalNamed(QStringLiteral("ConnSchema"), [&](QWidget* dialog) {
                  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("关联"));
                  auto* grid = Child<QTableView>(dialog, "dbgdSchema");
                  ASSERT_TRUE(grid);
                  // The numbers are tried in a fixed order, so listed does not depend on how the
                  // grid sorts its rows. All four are tried, so that one shown wrongly would be
                  // noticed too.
                  for (const char* no : {"FA20260001", "FA20260002", "FA20260003", "FA20260004"})
                      if (journeys::GridShows(grid, QString::fromLatin1(no)))
                          listed << QString::fromLatin1(no);
                  // A schema marked "无效" is listed as well; the state does not keep it out.
                  EXPECT_TRUE(journeys::GridShows(grid, QStringLiteral("无效")));
                  grid->setFocus();
                  // Ctrl+Home moves to the first row wherever the current cell was, so the space
                  // bar ticks the row that is checked next.
                  QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
                  QTest::keyClick(grid, Qt::Key_Space);
                  // The tick is read from the model in the first column, where it has to be set
                  // before "btnOk" takes the choice.
                  EXPECT_EQ(grid->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
                  QTest::mouseClick(Child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
              });
              click(Child<QPushButton>(trade, "btnConn"));
              // FA20260002 and FA20260004 must be missing. A dialog that never opened would leave
              // the list empty and fail here too.
              EXPECT_EQ(listed, (QStringList{QStringLiteral("FA20260001"), QStringLiteral("FA20260003")}));

              // The fund unlocked unlocks its unit and the counterparty.
              click(Child<QToolButton>(trade, "btnLockFund"));
              // Only the fund's button was clicked, so the counterparty being enabled again shows
              // that one unlocking releases what was locked with it.
              EXPECT_TRUE(fund->isEnabled());
              EXPECT_TRUE(rival->isEnabled());
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间指令")));
          }}},
        [](testing_support::BackOfficeFixture&) {});
}

// chenjie takes his inquiry's valid result over from "询价信息": the entry fills from it, the
// prices, amount and speed the inquiry fixed are locked (10118 "4" leaves the counterparty
// open); "确定" with the confirmation answered issues it with the result's number, the
// management page lists it, the result turns maroon and a second double click is refused. Then
// a holding of "持仓信息", its availability fetched, becomes a sale of its bond.
TEST(BondWindowJourney, ChenjieIssuesOnHisInquiryResultAndSellsAHolding)
{
    // Switches the confirmation on for operator 5, as the handler for "FrmEntrustConfirm" below
    // counts on it. It is a function of its own so that the preparation below can call it.
    const auto confirming = [](testing_support::BackOfficeFixture& bo) {
        bo.exec(QStringLiteral("delete from toperconfigure where l_operator_no = 5 and vc_section = 'OutMarket' and "
                               "vc_key = 'SecondConfirm'"));
        bo.exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                               "values (5, 'OutMarket', 'SecondConfirm', '1')"));
    };
    // The journey takes one preparing function, so this one runs the setting above and then adds
    // the holding. The amount is in lots of 100: 80,000 of them are 8,000,000 or 800万, and a cost
    // of 8,060,000 makes 100.75 a lot. The date is today's in local time, written as one whole
    // number, and a row already there is left as it is.
    const auto holding = [confirming](testing_support::BackOfficeFixture& bo) {
        confirming(bo);
        // Fund 3's credit unit holds 800万 of 24国开05.
        bo.exec(QStringLiteral(
            "INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
            "c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_asset_class, "
            "l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest, c_position_flag) "
            "SELECT 132201, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, '240205IB', '5', '240205', "
            "'HOLDER5', 'SEAT5', '1', '1', '3', 80000, 80000, 80000, 8060000, 8060000, '1'"));
    };
    // Here a third function follows the preparation; it looks into the database once the steps are
    // done.
    journeys::RunJourneys(
        {{DemoOperator("chenjie"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("银行间指令"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("银行间指令"), 0);
              ASSERT_TRUE(w);
              QWidget* trade = nullptr;
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      trade = w->findChild<QWidget*>(QStringLiteral("frmFixedTrade"));
                      return trade && trade->isVisible();
                  },
                  kStepMs, "the bond window on its page"));
              w->window()->activateWindow();
              // The row of a grid showing text in one of its cells, or -1.
              const auto rowOf = [](QTableView* g, const QString& text) {
                  // Hidden columns are passed over, so a match is something the operator can see.
                  // The whole text has to be equal: 132001 is not found inside a longer number.
                  for (int r = 0; r < g->model()->rowCount(); ++r)
                      for (int c = 0; c < g->model()->columnCount(); ++c)
                          if (!g->isColumnHidden(c) && g->model()->index(r, c).data().toString() == text)
                              return r;
                  return -1;
              };
              const auto cellOf = [](QTableView* g, int row) {
                  // A hidden column has no area to click, so the first visible one is taken: with
                  // columns 0 and 1 hidden, c ends at 2.
                  int c = 0;
                  while (c < g->model()->columnCount() && g->isColumnHidden(c))
                      ++c;
                  const QModelIndex at = g->model()->index(row, c);
                  // Scrolled into view first, as the rectangle of a row outside the viewport would
                  // give a point that cannot be clicked. The point returned is in the viewport's
                  // coordinates, and the clicks go there.
                  g->scrollTo(at);
                  return g->visualRect(at).center();
              };

              auto* requests = Child<QTableView>(trade, "dbgdRequest");
              auto* results = Child<QTableView>(trade, "dbgdResult");
              ASSERT_TRUE(requests && results);
              // cellOf needs a real row, so the inquiry must be there before its place is
              // computed.
              ASSERT_TRUE(desk.WaitFor([&] { return rowOf(requests, QStringLiteral("132001")) >= 0; }, kStepMs,
                                       "his inquiry on the inquiry page"));
              EXPECT_GE(rowOf(requests, QStringLiteral("132002")), 0) << "lina's, of his inquiry group";
              // Choosing the inquiry fills the lower grid with its results, which the next wait
              // looks for.
              QTest::mouseClick(requests->viewport(), Qt::LeftButton, {},
                                cellOf(requests, rowOf(requests, QStringLiteral("132001"))));
              ASSERT_TRUE(
                  desk.WaitFor([&] { return rowOf(results, QStringLiteral("132101")) >= 0; }, kStepMs, "its results"));
              const int done = rowOf(results, QStringLiteral("132102"));
              ASSERT_GE(done, 0);
              // 132102 has been instructed already and shows how such a result is drawn. The same
              // colour is expected of 132101 after it has been issued.
              EXPECT_EQ(results->model()->index(done, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 0, 0));
              const int valid = rowOf(results, QStringLiteral("132101"));
              EXPECT_GE(rowOf(results, QStringLiteral("尚未下达")), 0);

              // The result chosen, then double-clicked.
              const QPoint at = cellOf(results, valid);
              // One click chooses the row before the double click takes it over; both go to the
              // same point.
              QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, at);
              QStringList boxes = testing_support::RefuseBoxesDuring(
                  [&] { QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, at); });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              auto* code = Child<QLineEdit>(Child<QWidget>(trade, "bcStockCode"), "edtStockCode");
              ASSERT_TRUE(code);
              EXPECT_EQ(code->text(), QStringLiteral("240205"));
              QLineEdit* net = ValueOf(trade, "edtNetPrice");
              QLineEdit* face = ValueOf(trade, "edtBalance");
              ASSERT_TRUE(net && face);
              // The amounts are compared as numbers, so separators and trailing zeros in the
              // fields do not matter.
              EXPECT_EQ(Number(face), 200);
              EXPECT_NEAR(Number(net), 100.78, 1e-9);
              EXPECT_FALSE(net->isEnabled()) << "the inquiry's price";
              EXPECT_FALSE(face->isEnabled()) << "the inquiry's amount";
              // Speed and direction come from the inquiry as well: their buttons are disabled, and
              // the direction is a purchase.
              EXPECT_FALSE(Child<QRadioButton>(trade, "rbT1")->isEnabled());
              EXPECT_FALSE(Child<QRadioButton>(trade, "rbSale")->isEnabled());
              EXPECT_TRUE(Child<QRadioButton>(trade, "rbBuy")->isChecked());
              // The unit was filled in from the result and not chosen by hand. The combo is kept,
              // as the holding taken over later has to change it.
              auto* assetCombo = Child<QWidget>(trade, "bcAsset")->findChild<QComboBox*>();
              ASSERT_TRUE(assetCombo);
              EXPECT_TRUE(assetCombo->currentText().contains(QStringLiteral("固收")))
                  << assetCombo->currentText().toStdString();

              // The unit's trader from his list.
              auto* trader = Child<QWidget>(trade, "bcOperator")->findChild<QComboBox*>();
              ASSERT_TRUE(trader);
              QTest::keyClick(trader, Qt::Key_Down, Qt::AltModifier);
              QWidget* popup = QApplication::activePopupWidget();
              auto* view = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
              ASSERT_TRUE(view) << "the trader list";
              // The same care as in the first journey: Home only when the list opens without a
              // current item.
              if (!view->currentIndex().isValid())
                  QTest::keyClick(view, Qt::Key_Home);
              QTest::keyClick(view, Qt::Key_Return);

              auto* save = Child<QPushButton>(trade, "btnSave");
              ASSERT_TRUE(save);
              QString confirmation;
              // Set before "btnSave" is clicked, as the click does not return while the
              // confirmation is open.
              testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), [&](QWidget* box) {
                  confirmation = testing_support::BoxText(box);
                  testing_support::CloseBox(box);
              });
              // The list of the double click is reused; from here on it holds only what the issue
              // raised.
              boxes = testing_support::RefuseBoxesDuring([&] { QTest::mouseClick(save, Qt::LeftButton); });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              EXPECT_TRUE(confirmation.contains(QStringLiteral("债券代码：240205  24国开05"))) << confirmation.toStdString();
              // An empty code field marks the end of the issue. It is also the state against which
              // the refused double click is checked later.
              EXPECT_TRUE(desk.WaitFor([&] { return code->text().isEmpty(); }, kStepMs, "the entry reset after the issue"));

              // The management page lists it.
              auto* pages = Child<QTabWidget>(w, "pgMain");
              ASSERT_TRUE(pages);
              QTabBar* bar = pages->tabBar();
              // Both places are noted, as the session goes to the management page and then back to
              // the bond page.
              int mgnt = -1, bond = -1;
              for (int i = 0; i < bar->count(); ++i) {
                  const QString t = bar->tabText(i).remove(QLatin1Char('&')).trimmed();
                  if (t == QStringLiteral("指令管理"))
                      mgnt = i;
                  if (t == QStringLiteral("债券买卖指令"))
                      bond = i;
              }
              ASSERT_GE(mgnt, 0);
              ASSERT_GE(bond, 0);
              QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(mgnt).center());
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      auto* list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                      return list && journeys::GridShows(list, QStringLiteral("24国开05"));
                  },
                  kStepMs, "the instruction on the management page"));

              // Back on the bond page, F5: the result is drawn maroon and refused a second time.
              QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(bond).center());
              // The grids found at the start are used again, since changing the tab does not close
              // the bond window. Only its being visible has to be waited for.
              ASSERT_TRUE(desk.WaitFor([&] { return results->isVisible(); }, kStepMs, "the bond page again"));
              // The inquiry is chosen again so that the results on show are its own when F5 reads
              // them anew.
              QTest::mouseClick(requests->viewport(), Qt::LeftButton, {},
                                cellOf(requests, rowOf(requests, QStringLiteral("132001"))));
              QTest::keyClick(requests, Qt::Key_F5);
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      // The row is sought on each poll and tested before its colour is read,
                      // because it may be missing for a moment while the lists are read again.
                      const int r = rowOf(results, QStringLiteral("132101"));
                      return r >= 0 &&
                             results->model()->index(r, 0).data(Qt::ForegroundRole).value<QColor>() == QColor(128, 0, 0);
                  },
                  kStepMs, "the result drawn as instructed"));
              // The place is computed anew; after the new reading the row need not stand where it
              // stood before.
              const QPoint again = cellOf(results, rowOf(results, QStringLiteral("132101")));
              QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, again);
              boxes = testing_support::RefuseBoxesDuring(
                  [&] { QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, again); });
              // value(0) gives an empty text when no box came up, so the comparison fails instead
              // of reading past the end. Only the first line is compared: section cuts "a", line
              // break, "b" down to "a".
              EXPECT_EQ(boxes.value(0).section(QLatin1Char('\n'), 0, 0),
                        QStringLiteral("系统已存在根据这个询价结果下达的有效指令，不能再下达新的指令。"));
              // The refusal leaves the entry untouched, with nothing taken over from the result.
              EXPECT_TRUE(code->text().isEmpty());

              // "持仓信息": the availability fetched, fund 3's holding becomes a sale.
              auto* lists = Child<QTabWidget>(trade, "pgBondReference");
              ASSERT_TRUE(lists);
              // This tab is reached by its position, the second of the reference lists, and not by
              // its caption.
              QTest::mouseClick(lists->tabBar(), Qt::LeftButton, {}, lists->tabBar()->tabRect(1).center());
              auto* holdings = Child<QTableView>(trade, "dbgdBondHold");
              ASSERT_TRUE(holdings);
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      // While the availability is being fetched a cell reads "获取中...", so none may
                      // be left. A grid without rows has no such cell either, which is why rows
                      // and the wanted unit are asked for as well.
                      return holdings->isVisible() && holdings->model()->rowCount() > 0 &&
                             rowOf(holdings, QStringLiteral("获取中...")) < 0 &&
                             rowOf(holdings, QStringLiteral("安心债券-主单元")) >= 0;
                  },
                  kStepMs, "the holdings with their availability"));
              const QPoint held = cellOf(holdings, rowOf(holdings, QStringLiteral("安心债券-主单元")));
              // Chosen by one click and then taken over by a double click, in the same way as the
              // inquiry result.
              QTest::mouseClick(holdings->viewport(), Qt::LeftButton, {}, held);
              boxes = testing_support::RefuseBoxesDuring(
                  [&] { QTest::mouseDClick(holdings->viewport(), Qt::LeftButton, {}, held); });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              EXPECT_EQ(code->text(), QStringLiteral("240205"));
              // The result before was a purchase; a holding turns the direction to a sale.
              EXPECT_TRUE(Child<QRadioButton>(trade, "rbSale")->isChecked());
              // The unit follows the holding: the combo that showed "固收" for the inquiry now shows
              // the unit that owns the bond.
              EXPECT_TRUE(assetCombo->currentText().contains(QStringLiteral("安心债券")))
                  << assetCombo->currentText().toStdString();
              // In this window "btnClose" reads "重置": it empties the entry and leaves the window
              // open, so the tab still has to be closed after it.
              QTest::mouseClick(Child<QPushButton>(trade, "btnClose"), Qt::LeftButton);
              EXPECT_TRUE(code->text().isEmpty()) << "重置";
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间指令")));
          }}},
        holding, [](testing_support::BackOfficeFixture& bo) {
            // Holds the database's lock until the function returns, so the query runs under it.
            auto guard = bo.office().database().lock();
            // Counts the pairs in which the instruction names the inquiry result and the result
            // names the same instruction. If either side lacked the link, the count would be 0.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) from tinstructionstock s, tbankinquireresult r where "
                                                 "s.l_inquire_id = 132101 and r.l_inquire_result_id = 132101 and "
                                                 "r.l_daily_instruction_no = s.l_daily_instruction_no"))
                          .toInt(),
                      1);
        });
}

}  // namespace
