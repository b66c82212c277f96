// "债券分销指令" as chenjie works it: opened from the side menu bar under "指令管理", the
// distribution page in front with the bonds on issue; 26国开01 double-clicked in the list,
// the syndicate chosen as counterparty, 1000 万元 at 100.5 with a fee of 5,000: the balance
// and the payment follow; "确定" with the payment question and "指令确认" answered issues it;
// 800 万元 and "确定" again modify it; "指令管理" lists it; the counterparty locked comes back
// locked when the window opens again; a bond without a latest price opens "维护", where he sets it, and
// "参数定制" its parameters.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "client/frmmain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::TypeAndTab;
using journeys::ValueOf;
using testing_support::Child;

namespace {

// Reads an editor's text as a number without its thousands separators: "10,050,000.00" gives
// 10050000. A null editor, an empty text and an unreadable one give 0, so it can be polled while a
// field is still being filled.
double Number(const QLineEdit* e)
{
    return e ? e->text().remove(QLatin1Char(',')).toDouble() : 0;
}

using journeys::ClickTab;

// One session issues an instruction, modifies it and then reopens the window, so later steps rely
// on what earlier ones stored. A step before it switches the confirmation box on for this
// operator; the one after it reads both states of the instruction and the bond's price from the
// database.
TEST(PrimaryMarketJourney, ChenjieIssuesADistributionBuyFromTheIssueList)
{
    // chenjie confirms his off-exchange instructions ("OutMarket"/"SecondConfirm").
    const auto confirming = [](testing_support::BackOfficeFixture& bo) {
        // An existing setting is deleted before the insert, so that one row remains for this
        // operator and key whatever the demo data holds. The handlers for "FrmEntrustConfirm"
        // below count on that box coming up.
        bo.exec(QStringLiteral("delete from toperconfigure where l_operator_no = 5 and vc_section = 'OutMarket' and "
                               "vc_key = 'SecondConfirm'"));
        bo.exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                               "values (5, 'OutMarket', 'SecondConfirm', '1')"));
    };
    journeys::RunJourneys(
        {{DemoOperator("chenjie"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("债券分销指令"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("债券分销指令"), 0);
              ASSERT_TRUE(w);
              auto* pages = Child<QTabWidget>(w, "pgcMain");
              ASSERT_TRUE(pages);
              QWidget* dialog = nullptr;
              // Here the distribution dialog is embedded in the window's page, so it is looked up
              // as a child and polled for visibility instead of being awaited as a modal dialog.
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      dialog = w->findChild<QWidget*>(QStringLiteral("frmPriMarketConfirm"));
                      return dialog && dialog->isVisible();
                  },
                  kStepMs, "the distribution dialog on its page"));
              EXPECT_EQ(pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')).trimmed(),
                        QStringLiteral("债券分销指令"));
              // The text is read as a Qt property, which does not tie the check to a particular
              // button class.
              EXPECT_EQ(Child<QWidget>(dialog, "btnClose")->property("text").toString(), QStringLiteral("重置"));
              w->window()->activateWindow();

              // The bonds on issue: the one whose payment period ended is not listed.
              auto* issues = Child<QTableView>(dialog, "dbgdStockIssueInfo");
              ASSERT_TRUE(issues);
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(issues, QStringLiteral("26国开01")); }, kStepMs,
                                       "26国开01 in the issue list"));
              // An empty grid would pass this as well; it counts because the wait before it has
              // seen the list filled.
              EXPECT_FALSE(journeys::GridShows(issues, QStringLiteral("25农发09")));
              ASSERT_TRUE(journeys::ClickRowShowing(issues, QStringLiteral("26国开01")));
              EXPECT_EQ(Child<QLineEdit>(dialog, "LabeledEdit1")->text(), QStringLiteral("26国开01"));
              EXPECT_EQ(Child<QLineEdit>(dialog, "LabeledEdit3")->text(), QStringLiteral("国家开发银行"));
              // The rectangle belongs to the row just clicked, now the current index. It is in
              // viewport coordinates, which is why the double click goes to the viewport and not
              // to the table itself.
              const QRect row = issues->visualRect(issues->currentIndex());
              // RefuseBoxesDuring hands back the boxes raised while the lambda runs. The pick must
              // go through without one, so the list has to be empty.
              const QStringList pickBoxes = testing_support::RefuseBoxesDuring(
                  [&] { QTest::mouseDClick(issues->viewport(), Qt::LeftButton, {}, row.center()); });
              EXPECT_TRUE(pickBoxes.isEmpty()) << pickBoxes.join(QLatin1Char('|')).toStdString();
              QWidget* bond = Child<QWidget>(dialog, "bcStockCode");
              auto* code = Child<QLineEdit>(bond, "edtStockCode");
              ASSERT_TRUE(code);
              EXPECT_EQ(code->text(), QStringLiteral("260201"));
              // Looked up by type alone: the combo box is an inner part of the named control, and
              // the control itself is not the widget to read or choose from.
              auto* direction = Child<QWidget>(dialog, "bcEntrustDirection")->findChild<QComboBox*>();
              ASSERT_TRUE(direction);
              EXPECT_TRUE(direction->currentText().contains(QStringLiteral("分销买入")))
                  << direction->currentText().toStdString();

              // The syndicate from the counterparty list: its dealer on the button.
              auto* rival = Child<QWidget>(dialog, "bcTradeRival")->findChild<QComboBox*>();
              ASSERT_TRUE(rival);
              // Matched by part of the text, so the entry may carry more than the name.
              journeys::ChooseItem(rival, QStringLiteral("东江银行承销团"), Qt::MatchContains);
              // The dealer's name is polled for because it may reach the button after the choice
              // itself has returned.
              EXPECT_TRUE(desk.WaitFor(
                  [&] { return Child<QPushButton>(dialog, "btnRivalOperator")->text() == QStringLiteral("孙丽"); }, kStepMs,
                  "the syndicate's dealer"));

              // The unit's trader from his list.
              auto* trader = Child<QWidget>(dialog, "bcOperator")->findChild<QComboBox*>();
              ASSERT_TRUE(trader);
              journeys::ChooseItem(trader, QStringLiteral("张伟"), Qt::MatchContains);

              QLineEdit* amount = ValueOf(dialog, "edtAmount");
              QLineEdit* price = ValueOf(dialog, "edtPrice");
              QLineEdit* fee = ValueOf(dialog, "edtFee");
              // One check covers the three editors; the typing below uses the pointers without
              // further tests.
              ASSERT_TRUE(amount && price && fee);
              // Each value is typed and left with Tab, so the field takes it over before the next
              // is entered. The amount and price come before the fee, and a box raised on the way
              // is collected and fails the test.
              const QStringList typingBoxes = testing_support::RefuseBoxesDuring([&] {
                  TypeAndTab(amount, QStringLiteral("1000"));
                  TypeAndTab(price, QStringLiteral("100.5"));
                  TypeAndTab(fee, QStringLiteral("5000"));
              });
              EXPECT_TRUE(typingBoxes.isEmpty()) << typingBoxes.join(QLatin1Char('|')).toStdString();
              // The limit shows that both inputs have been counted: 1000 万元 is 10,000,000 of face
              // amount, and only a price above 100 lifts the balance over 1e7.
              EXPECT_TRUE(desk.WaitFor([&] { return Number(ValueOf(dialog, "edtBalance")) > 1e7; }, kStepMs,
                                       "the balance from face amount and price"));
              // 10,000,000 × 100.5 / 100 = 10,050,000.
              EXPECT_NEAR(Number(ValueOf(dialog, "edtBalance")), 10050000.00, 0.001);
              // The fee is taken off the payment: 10,050,000 − 5,000 = 10,045,000.
              EXPECT_NEAR(Number(ValueOf(dialog, "edtPayFee")), 10045000.00, 0.001);

              // "确定": the payment deadline question is answered yes, the confirmation shows the
              // entry and is accepted; the instruction goes out.
              auto* save = Child<QPushButton>(dialog, "btnSave");
              ASSERT_TRUE(save);
              EXPECT_EQ(save->text(), QStringLiteral("确定"));
              QStringList seen;
              // Both handlers are in place before the click, because the question and the
              // confirmation come up one after the other while it is processed. The first answers
              // one box; the second waits for the confirmation by its name.
              testing_support::AnswerBoxes(&seen, 1);
              QString confirmation;
              testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), [&](QWidget* box) {
                  confirmation = testing_support::BoxText(box);
                  testing_support::CloseBox(box);
              });
              QTest::mouseClick(save, Qt::LeftButton);
              // Compared as a whole list, so a second question or a different text fails. There is
              // no wait: the check relies on the click returning after both boxes are gone.
              EXPECT_EQ(seen, QStringList{QStringLiteral("未到缴款截止日期，是否继续下达？")});
              EXPECT_TRUE(confirmation.contains(QStringLiteral("委托方向：分销买入"))) << confirmation.toStdString();
              EXPECT_TRUE(confirmation.contains(QStringLiteral("债券代码：260201   26国开01")))
                  << confirmation.toStdString();
              EXPECT_TRUE(confirmation.contains(QStringLiteral("全价价格：100.5000"))) << confirmation.toStdString();
              EXPECT_TRUE(confirmation.contains(QStringLiteral("券面金额：1,000.00 万元"))) << confirmation.toStdString();
              EXPECT_TRUE(confirmation.contains(QStringLiteral("分销金额：10,050,000.00 元"))) << confirmation.toStdString();
              // The entry stays on the issued instruction: 800 万元 and "确定" modify it, the fee
              // following its ratio.
              w->window()->activateWindow();
              // The modal boxes took the activation away. Typing and leaving a field with Tab
              // depend on focus, so the window has to be active again before the amount is
              // changed.
              ASSERT_TRUE(desk.WaitFor([&] { return w->window()->isActiveWindow(); }, kStepMs, "the window active again"));
              const QStringList modifyBoxes = testing_support::RefuseBoxesDuring(
                  [&] { TypeAndTab(amount, QStringLiteral("800")); });
              EXPECT_TRUE(modifyBoxes.isEmpty()) << modifyBoxes.join(QLatin1Char('|')).toStdString();
              // The limit lies between the old balance of 10,050,000 and the new one of 8,040,000,
              // so the wait cannot end on the old figure.
              EXPECT_TRUE(desk.WaitFor([&] { return Number(ValueOf(dialog, "edtBalance")) < 9e6; }, kStepMs,
                                       "the balance of the smaller amount"));
              // 8,000,000 × 100.5 / 100 = 8,040,000; the price typed earlier still applies.
              EXPECT_NEAR(Number(ValueOf(dialog, "edtBalance")), 8040000.00, 0.001);
              // The fee was not typed again: 5,000 on 1000 万元 becomes 5,000 × 800 / 1000 = 4,000.
              EXPECT_NEAR(Number(ValueOf(dialog, "edtFee")), 4000.00, 0.001);
              // 8,040,000 − 4,000 = 8,036,000, so the payment follows the recalculated fee too.
              EXPECT_NEAR(Number(ValueOf(dialog, "edtPayFee")), 8036000.00, 0.001);
              // The list and the confirmation text are emptied before the second save; otherwise
              // the checks after it could pass on what the first one left. The handlers are set up
              // again as well, since the earlier answer was meant for one box.
              seen.clear();
              testing_support::AnswerBoxes(&seen, 1);
              confirmation.clear();
              testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), [&](QWidget* box) {
                  confirmation = testing_support::BoxText(box);
                  testing_support::CloseBox(box);
              });
              QTest::mouseClick(save, Qt::LeftButton);
              EXPECT_EQ(seen, QStringList{QStringLiteral("未到缴款截止日期，是否继续下达？")});
              EXPECT_TRUE(confirmation.contains(QStringLiteral("券面金额：800.00 万元"))) << confirmation.toStdString();

              // "指令管理" lists the instruction.
              ASSERT_TRUE(ClickTab(pages, QStringLiteral("指令管理")));
              QTableView* list = nullptr;
              // The grid is looked up inside the wait, so it may be created or filled after the
              // tab has changed.
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                      return list && list->isVisible() && journeys::GridShows(list, QStringLiteral("26国开01"));
                  },
                  kStepMs, "the issued distribution on the management page"));

              // The counterparty locked (the account with it) comes back locked when the window
              // opens again.
              ASSERT_TRUE(ClickTab(pages, QStringLiteral("债券分销指令")));
              auto* lockRival = Child<QAbstractButton>(dialog, "btnLockRival");
              ASSERT_TRUE(lockRival);
              // One click on the counterparty's lock is expected to lock the account as well. The
              // caption names the next action, so "解锁" on a button means that it is locked now.
              QTest::mouseClick(lockRival, Qt::LeftButton);
              EXPECT_EQ(lockRival->text(), QStringLiteral("解锁"));
              EXPECT_EQ(Child<QAbstractButton>(dialog, "btnLockFund")->text(), QStringLiteral("解锁"));
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("债券分销指令")));
              desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("债券分销指令"));
              // The first window was closed, so w, pages and dialog must not be used from here on;
              // again and reopened replace them. As the widgets are looked up anew, the lock found
              // below must have been kept outside the closed window.
              QWidget* again = desk.WaitForWindow(QStringLiteral("债券分销指令"), 0);
              ASSERT_TRUE(again);
              QWidget* reopened = nullptr;
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      reopened = again->findChild<QWidget*>(QStringLiteral("frmPriMarketConfirm"));
                      return reopened && reopened->isVisible();
                  },
                  kStepMs, "the distribution dialog again"));
              EXPECT_EQ(Child<QAbstractButton>(reopened, "btnLockRival")->text(), QStringLiteral("解锁"));
              EXPECT_EQ(Child<QAbstractButton>(reopened, "btnLockFund")->text(), QStringLiteral("解锁"));
              auto* rivalAgain = Child<QWidget>(reopened, "bcTradeRival");
              // The lock shows in two ways: the control is disabled, and it still holds the
              // syndicate chosen before the window was closed.
              EXPECT_FALSE(rivalAgain->isEnabled());
              EXPECT_TRUE(rivalAgain->findChild<QComboBox*>()->currentText().contains(QStringLiteral("东江银行承销团")));
              reopened->window()->activateWindow();
              ASSERT_TRUE(
                  desk.WaitFor([&] { return reopened->window()->isActiveWindow(); }, kStepMs, "the window active again"));

              // 26江城城投01 has no latest price: Yes opens "维护" on it with 100 as its one entry;
              // 101.25 typed and saved, the code is refused this once (confirmed again afterwards).
              auto* codeAgain = Child<QLineEdit>(Child<QWidget>(reopened, "bcStockCode"), "edtStockCode");
              ASSERT_TRUE(codeAgain);
              QStringList asked;
              // Both handlers are ready before the code is typed: the question about the zero
              // price comes first, and answering it opens the maintenance dialog.
              testing_support::AnswerBoxes(&asked, 1);
              QString title;
              double latest = 0;
              bool priceOpen = false;
              testing_support::WhenModalNamed(
                  QStringLiteral("frmStockInfoDlg"),
                  [&](QWidget* maintain) {
                      title = Child<QLabel>(maintain, "lblTitleDetail")->text();
                      QLineEdit* price = ValueOf(maintain, "edtLatestPrice");
                      // Read before anything is typed, to catch the price the dialog offers by
                      // itself. Number accepts a null editor, so this line may stand before the
                      // assertion on price.
                      latest = Number(price);
                      priceOpen = price && price->isEnabled();
                      ASSERT_TRUE(price);
                      journeys::TypeOver(price, QStringLiteral("101.25"));
                      // Tab leaves the field, so the typed price is taken over before the save
                      // button is clicked.
                      QTest::keyClick(price, Qt::Key_Tab);
                      QTest::mouseClick(Child<QAbstractButton>(maintain, "btnEnter"), Qt::LeftButton);
                      // Saving is expected to close the dialog within the click. If it stays open,
                      // the failure is recorded and the dialog closed here, so that the key press
                      // which opened it can return.
                      if (maintain->isVisible()) {
                          ADD_FAILURE() << "维护 stayed open";
                          testing_support::CloseBox(maintain);
                      }
                  },
                  kStepMs);
              // The code's list match chosen, then on.
              QTest::mouseClick(codeAgain, Qt::LeftButton);
              // Ctrl+A selects whatever the field holds, so the new code replaces it instead of
              // being added to it.
              QTest::keyClick(codeAgain, Qt::Key_A, Qt::ControlModifier);
              QTest::keyClicks(codeAgain, QStringLiteral("262501"));
              QTest::keyClick(codeAgain, Qt::Key_Down);
              QTest::keyClick(codeAgain, Qt::Key_Return);
              QTest::keyClick(codeAgain, Qt::Key_Return);
              // Both conditions are needed: before the dialog opens there is no modal widget
              // either, and the title alone would be set while the dialog is still open.
              EXPECT_TRUE(
                  desk.WaitFor([&] { return !title.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs, "维护"));
              EXPECT_EQ(asked, QStringList{QStringLiteral("当前证券的最新价格为0，是否现在就维护最新价格？")});
              EXPECT_EQ(title, QStringLiteral("更新证券的最新价格"));
              EXPECT_DOUBLE_EQ(latest, 100);
              EXPECT_TRUE(priceOpen);
              // The code is cleared from the entry, so the parameter step and the closing of the
              // window do not start from a half-accepted bond.
              codeAgain->setFocus();
              QTest::keyClick(codeAgain, Qt::Key_A, Qt::ControlModifier);
              QTest::keyClick(codeAgain, Qt::Key_Delete);

              // "参数定制": the interbank parameters of kind "3", the confirmation group only.
              bool shown = false;
              testing_support::WhenModalNamed(
                  QStringLiteral("frmBankParamSetting"),
                  [&](QWidget* settings) {
                      shown = true;
                      EXPECT_TRUE(Child<QWidget>(settings, "grpConfrim")->isVisible());
                      EXPECT_FALSE(Child<QWidget>(settings, "edtTemplatePath")->isVisible());
                      QTest::mouseClick(Child<QAbstractButton>(settings, "BtnNo"), Qt::LeftButton);
                  },
                  kStepMs);
              auto* setParam = Child<QAbstractButton>(reopened, "btnSetParam");
              ASSERT_TRUE(setParam && setParam->isVisible());
              EXPECT_EQ(setParam->text(), QStringLiteral("参数定制"));
              QTest::mouseClick(setParam, Qt::LeftButton);
              EXPECT_TRUE(desk.WaitFor([&] { return shown && !QApplication::activeModalWidget(); }, kStepMs, "参数定制"));
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("债券分销指令")));
          }}},
        confirming, [](testing_support::BackOfficeFixture& bo) {
            // The line as the back office keeps it: 100,000 pieces, the fee kept off the payment;
            // its modification 80,000 pieces with the fee of 4,000.
            const auto lines = [&](int Index, int Amount, int Fee) {
                return bo.office()
                    .database()
                    .scalar(QStringLiteral("select count(*) from tinstructionstock s join tinstruction i on "
                                           "i.l_daily_instruction_no = s.l_daily_instruction_no and "
                                           "i.l_index_daily_modify = s.l_index_daily_modify where i.c_busin_class = 'D' "
                                           "and s.vc_inter_code = '260201IB' and s.l_index_daily_modify = %1 and "
                                           "s.l_amount = %2 and s.en_fee_stock = %3 and s.c_entrust_direction = 'K' and "
                                           "i.l_trade_rival_no = 21")
                                .arg(Index)
                                .arg(Amount)
                                .arg(Fee))
                    .toInt();
            };
            // The typed 1000 万元 is stored in pieces of 100: 10,000,000 / 100 = 100,000. Index 1 is
            // the first issue, which must still be there after the modification.
            EXPECT_EQ(lines(1, 100000, 5000), 1);
            // Index 2 is the modification: 8,000,000 / 100 = 80,000 pieces with the recalculated
            // fee. A count of exactly 1 also rules out a second save stored twice.
            EXPECT_EQ(lines(2, 80000, 4000), 1);
            // Price and issue amount are read as one string, so a save that kept the price but
            // changed the issue amount on the same row would fail.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select en_last_price || '/' || l_total_amount from tstockinfo where "
                                                 "vc_inter_code = '262501IB'"))
                          .toString(),
                      QStringLiteral("101.25/8000000"))
                << "chenjie's price kept, the issue amount whole";
        });
}

}  // namespace
