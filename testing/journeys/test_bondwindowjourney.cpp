// "现券买卖" as chenjie works it: "银行间指令" opened from the side menu bar, the bond page in
// front with the bond window; fund 1's fixed-income unit and its trader chosen from their
// lists, the treasury's code typed, T+1 clicked, net price 99.5 and face 100 typed: the full
// price, yield, total interest and settlement amount follow, the left side shows the bond and
// its trial row with its durations; "确定" with the confirmation answered issues it, and the
// management page lists it; the window closed with its tab.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "client/frmmain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

double Number(const QLineEdit* e)
{
    return e ? e->text().remove(QLatin1Char(',')).toDouble() : 0;
}

QLineEdit* ValueOf(QWidget* w, const char* name)
{
    QWidget* edit = w->findChild<QWidget*>(QString::fromLatin1(name));
    return edit ? edit->findChild<QLineEdit*>() : nullptr;
}

void TypeInto(QLineEdit* e, const QString& text)
{
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(5, e->height() / 2));
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
}

TEST(BondWindowJourney, ChenjieEntersATreasuryOnItsNetPrice)
{
    // chenjie confirms his interbank instructions ("OutMarket"/"SecondConfirm").
    const auto confirming = [](testing_support::BackOfficeFixture& bo) {
        bo.exec(QStringLiteral("delete from toperconfigure where l_operator_no = 5 and vc_section = 'OutMarket' and "
                               "vc_key = 'SecondConfirm'"));
        bo.exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                               "values (5, 'OutMarket', 'SecondConfirm', '1')"));
    };
    journeys::RunJourneys(
        {{DemoOperator("chenjie"),
          [](Desk& desk) {
              // A common desk screen's size: the offscreen one leaves the entry right of the bond panel
              // outside the window.
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("银行间指令"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("银行间指令"), 0);
              ASSERT_TRUE(w);
              auto* pages = Child<QTabWidget>(w, "pgMain");
              ASSERT_TRUE(pages);
              QWidget* trade = nullptr;
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      trade = w->findChild<QWidget*>(QStringLiteral("frmFixedTrade"));
                      return trade && trade->isVisible();
                  },
                  kStepMs, "the bond window on its page"));
              EXPECT_EQ(pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')).trimmed(),
                        QStringLiteral("债券买卖指令"));
              EXPECT_EQ(Child<QWidget>(trade, "btnClose")->property("text").toString(), QStringLiteral("重置"));
              w->window()->activateWindow();

              // Fund 1 stands first; its second unit is the fixed-income one.
              QWidget* fund = Child<QWidget>(trade, "bcFund");
              QWidget* asset = Child<QWidget>(trade, "bcAsset");
              ASSERT_TRUE(fund && asset);
              auto* fundCombo = fund->findChild<QComboBox*>();
              auto* assetCombo = asset->findChild<QComboBox*>();
              ASSERT_TRUE(fundCombo && assetCombo);
              EXPECT_TRUE(fundCombo->currentText().contains(QStringLiteral("稳健增长")))
                  << fundCombo->currentText().toStdString();
              // Up and Down move between the fields here: the unit's list opened by Alt+Down, the
              // second unit taken with Return.
              QTest::mouseClick(assetCombo, Qt::LeftButton);
              if (QWidget* popup = QApplication::activePopupWidget())
                  QTest::keyClick(popup, Qt::Key_Escape);
              QTest::keyClick(assetCombo, Qt::Key_Down, Qt::AltModifier);
              QWidget* popup = QApplication::activePopupWidget();
              auto* view = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
              ASSERT_TRUE(view) << "the unit list";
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
              if (!view->currentIndex().isValid())
                  view->setCurrentIndex(view->model()->index(0, 0));
              QTest::keyClick(view, Qt::Key_Return);
              EXPECT_TRUE(trader->currentText().contains(QStringLiteral("张伟"))) << trader->currentText().toStdString();

              // The treasury by its code: the list's first match chosen, then on to the direction.
              QWidget* bond = Child<QWidget>(trade, "bcStockCode");
              ASSERT_TRUE(bond);
              auto* code = Child<QLineEdit>(bond, "edtStockCode");
              ASSERT_TRUE(code);
              QTest::mouseClick(code, Qt::LeftButton);
              const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
                  QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
                  QTest::keyClicks(code, QStringLiteral("250003"));
                  QTest::keyClick(code, Qt::Key_Down);
                  QTest::keyClick(code, Qt::Key_Return);
                  QTest::keyClick(code, Qt::Key_Return);
              });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              QLineEdit* name = Child<QLineEdit>(trade, "ledtBondName");
              ASSERT_TRUE(name);
              ASSERT_TRUE(desk.WaitFor([&] { return name->text() == QStringLiteral("25附息国债03"); }, kStepMs,
                                       "the bond's data on the left"));
              EXPECT_EQ(Child<QLineEdit>(trade, "ledtPublishComp")->text(), QStringLiteral("财政部"));

              auto* t1 = Child<QRadioButton>(trade, "rbT1");
              ASSERT_TRUE(t1);
              QTest::mouseClick(t1, Qt::LeftButton, {}, QPoint(5, t1->height() / 2));
              EXPECT_TRUE(t1->isChecked());

              QLineEdit* net = ValueOf(trade, "edtNetPrice");
              QLineEdit* face = ValueOf(trade, "edtBalance");
              ASSERT_TRUE(net && face);
              const QStringList priceBoxes = testing_support::RefuseBoxesDuring([&] {
                  TypeInto(face, QStringLiteral("100"));
                  TypeInto(net, QStringLiteral("99.5"));
              });
              EXPECT_TRUE(priceBoxes.isEmpty()) << priceBoxes.join(QLatin1Char('|')).toStdString();
              QLineEdit* full = ValueOf(trade, "edtFullPrice");
              QLineEdit* yield = ValueOf(trade, "edtProfitRatio");
              QLineEdit* interest = ValueOf(trade, "edtBondInterest");
              QLineEdit* settle = ValueOf(trade, "edtFullBalance");
              ASSERT_TRUE(desk.WaitFor([&] { return Number(full) > 99.5 && Number(yield) > 0; }, kStepMs,
                                       "full price and yield from the net price"));
              const double I = Number(full) - 99.5;
              EXPECT_GT(I, 0);
              EXPECT_NEAR(Number(interest), 100 * I * 100, 1);
              EXPECT_NEAR(Number(settle), 100 * 99.5 * 100 + Number(interest), 0.01);
              EXPECT_GT(Number(yield), 2.5);
              EXPECT_LT(Number(yield), 3);
              // The trial row of the settlement date with its durations.
              EXPECT_EQ(Child<QLineEdit>(trade, "lbledt4")->text(), QStringLiteral("99.5"));
              EXPECT_GT(Number(Child<QLineEdit>(trade, "lbledt11")), 5) << "Macaulay duration";
              EXPECT_GT(Number(Child<QLineEdit>(trade, "lbledt12")), 5) << "modified duration";
              EXPECT_FALSE(Child<QLineEdit>(trade, "lbledt2")->text().isEmpty());

              // "确定": the confirmation shows the entry and is answered; the instruction goes out and
              // the entry is new again.
              auto* save = Child<QPushButton>(trade, "btnSave");
              ASSERT_TRUE(save);
              EXPECT_EQ(save->text(), QStringLiteral("确定"));
              QString confirmation;
              testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), [&](QWidget* box) {
                  confirmation = testing_support::BoxText(box);
                  testing_support::CloseBox(box);
              });
              const QStringList sendBoxes = testing_support::RefuseBoxesDuring(
                  [&] { QTest::mouseClick(save, Qt::LeftButton); });
              EXPECT_TRUE(sendBoxes.isEmpty()) << sendBoxes.join(QLatin1Char('|')).toStdString();
              EXPECT_TRUE(confirmation.contains(QStringLiteral("债券代码：250003  25附息国债03")))
                  << confirmation.toStdString();
              EXPECT_TRUE(confirmation.contains(QStringLiteral("券面金额：100.00 万元"))) << confirmation.toStdString();
              EXPECT_TRUE(desk.WaitFor([&] { return code->text().isEmpty(); }, kStepMs, "the entry reset after the issue"));

              // The management page lists the instruction.
              QTabBar* bar = pages->tabBar();
              int mgnt = -1;
              for (int i = 0; i < bar->count(); ++i)
                  if (bar->tabText(i).remove(QLatin1Char('&')).trimmed() == QStringLiteral("指令管理"))
                      mgnt = i;
              ASSERT_GE(mgnt, 0);
              QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(mgnt).center());
              QTableView* list = nullptr;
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

}  // namespace
