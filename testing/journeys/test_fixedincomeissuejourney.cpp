// "固定收益指令" as chenjie prices one: the platform bond chosen, a net price typed, the full
// price, yield and analytics read, the size typed in 张 and its balance read.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

// Opens one window as chenjie and works down its entry form, each figure read only after the field
// it depends on has been left. Account, bond code, net price and size are entered in that order,
// and moving the focus on is what hands each value to the form. Figures that take time to appear
// are polled with WaitFor, and the figures beside them are read once that wait ends. An ASSERT
// ends the lambda, so the later steps never run on a form that did not load.
TEST(FixedIncomeIssueJourney, ChenjieTypesANetPriceAndReadsTheOtherFigures)
{
    journeys::RunJourney(DemoOperator("chenjie"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("固定收益指令"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("固定收益指令"), 0);
        ASSERT_TRUE(w);
        QWidget* form = Child<QWidget>(w, "FixedIncomeInstrForm_I");
        ASSERT_TRUE(form && desk.WaitFor([&] { return form->isVisible(); }, kStepMs, "the entry form"));
        w->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));

        QComboBox* account = Child<QWidget>(form, "bcFund")->findChild<QComboBox*>();
        ASSERT_TRUE(account);
        account->setFocus(Qt::TabFocusReason);
        journeys::ChooseItem(account, QStringLiteral("稳健增长"), Qt::MatchContains);
        auto* code = Child<QWidget>(form, "BcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        ASSERT_TRUE(code);
        code->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(code, QStringLiteral("122801"));
        auto* price = Child<QLineEdit>(form, "edtPrice");
        ASSERT_TRUE(price);
        price->setFocus(Qt::TabFocusReason);
        // Leaving the code field starts the bond's loading, so this text is the signal that the
        // bond is known before a price is typed.
        ASSERT_TRUE(desk.WaitFor([&] { return Child<QLabel>(form, "lbledtPayType")->text() == QStringLiteral("附息券"); },
                                 kStepMs, "the bond pane"));

        // The net price typed; leaving it works out the full price, the yield and the analytics.
        QTest::mouseDClick(price, Qt::LeftButton);
        // Selects whatever the field already holds, so the typed price replaces it and is not
        // appended to it.
        price->selectAll();
        QTest::keyClicks(price, QStringLiteral("100.5"));
        auto* full = Child<QLineEdit>(form, "edtFullprice");
        full->setFocus(Qt::TabFocusReason);
        // The full price is the net price plus accrued interest: 102.686 - 100.5 leaves 2.186 yuan
        // per 100 of face value.
        ASSERT_TRUE(desk.WaitFor([&] { return full->text() == QStringLiteral("102.686"); }, kStepMs, "the full price"));
        EXPECT_EQ(Child<QLabel>(form, "lbledtNetPrice")->text(), QStringLiteral("100.500 元/百元面值"));
        EXPECT_EQ(Child<QLabel>(form, "lbledtFullPrice")->text(), QStringLiteral("102.686 元/百元面值"));
        EXPECT_GT(Child<QLineEdit>(form, "edtBondYield")->text().toDouble(), 0);
        EXPECT_EQ(Child<QLabel>(form, "lbledtMaturity")->text(), QStringLiteral("2.08 年"));
        EXPECT_EQ(Child<QLabel>(form, "lbledtBasePointValue")->text(), QStringLiteral("0.0212 元/百元面值"));

        // The size in 张: the balance at the net price.
        auto* amount = Child<QLineEdit>(form, "edtAmount");
        amount->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(amount, QStringLiteral("1000"));
        Child<QWidget>(form, "edtBalance")->setFocus(Qt::TabFocusReason);
        // 1,000 张 at 100.5 each give 100,500.00, so one 张 stands for 100 yuan of face value.
        EXPECT_TRUE(
            desk.WaitFor([&] { return Child<QLineEdit>(form, "edtBalance")->text() == QStringLiteral("100,500.00"); },
                         kStepMs, "the balance"));
        // The same size at the full price: 1,000 x 102.686 = 102,686.00.
        EXPECT_EQ(Child<QLabel>(form, "lbledtFullBalance")->text(), QStringLiteral("102,686.00 元"));
        desk.Picture("fixedincome-price");
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("固定收益指令")));
    });
}
