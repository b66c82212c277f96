// "固定收益指令" as chenjie enters one: account 1, unit 11 and the platform bond chosen by mouse
// and keys, its cash, holding, bond pane and quote rows read; the parameter window opened and
// left; his class "I" instruction on the desk tab; the locked account there again when the
// window is opened anew. "交易所大宗交易指令" as admin: his class "E" instruction on its desk.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QApplication>
#include <QComboBox>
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
using testing_support::WhenModalNamed;

namespace {

const QString kLocked = QStringLiteral("解锁");

QComboBox* ComboOf(QWidget* form, const char* picker)
{
    QWidget* p = Child<QWidget>(form, picker);
    return p ? p->findChild<QComboBox*>() : nullptr;
}

QWidget* OpenFixedIncome(Desk& desk)
{
    desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("固定收益指令"));
    return desk.WaitForWindow(QStringLiteral("固定收益指令"), 0);
}

TEST(FixedIncomeJourney, ChenjieChoosesThePlatformBondAndSeesItsFigures)
{
    journeys::RunJourney(DemoOperator("chenjie"), [](Desk& desk) {
        QWidget* w = OpenFixedIncome(desk);
        ASSERT_TRUE(w);
        QWidget* form = Child<QWidget>(w, "FixedIncomeInstrForm_I");
        ASSERT_TRUE(form && desk.WaitFor([&] { return form->isVisible(); }, kStepMs, "the entry form"));
        // Fields check their values when the focus leaves them, in the active window only.
        w->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));

        QComboBox* account = ComboOf(form, "bcFund");
        QComboBox* unit = ComboOf(form, "bcAsset");
        ASSERT_TRUE(account && unit);
        account->setFocus(Qt::TabFocusReason);
        journeys::ChooseItem(account, QStringLiteral("稳健增长"), Qt::MatchContains);
        // The demo company keeps no unit level: the account's first unit stands.
        EXPECT_TRUE(unit->currentText().contains(QStringLiteral("稳健增长-权益单元")));
        auto* code = Child<QWidget>(form, "BcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        ASSERT_TRUE(code);
        code->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(code, QStringLiteral("122801"));
        // On to the price as Tab takes the operator there: the security is checked on leaving.
        Child<QWidget>(form, "edtPrice")->setFocus(Qt::TabFocusReason);

        auto* payType = Child<QLabel>(form, "lbledtPayType");
        ASSERT_TRUE(payType);
        ASSERT_TRUE(desk.WaitFor([&] { return payType->text() == QStringLiteral("附息券"); }, kStepMs, "the bond pane"));
        EXPECT_EQ(Child<QLabel>(form, "lbledtCurrentAmount")->text(), QStringLiteral("20,000"));
        EXPECT_EQ(Child<QLabel>(form, "lbledtInvestPrice")->text(), QStringLiteral("101.0000"));
        EXPECT_EQ(Child<QLabel>(form, "lbledtLeftTerm")->text(), QStringLiteral("800 天"));
        EXPECT_EQ(Child<QLabel>(form, "lbledtOptionsYield")->text(), QStringLiteral("0.0000 %"));
        // The ratings as the rating dictionary names them, the holding again in sheets beside.
        EXPECT_EQ(Child<QLabel>(form, "lbledtInnerAppraise")->text(), QStringLiteral("AA+"));
        EXPECT_EQ(Child<QLabel>(form, "lbledtOutterAppraise")->text(), QStringLiteral("AAA"));
        EXPECT_EQ(Child<QLabel>(form, "lbledtCurrentAmountTop")->text(), QStringLiteral("20,000 张"));
        EXPECT_TRUE(Child<QWidget>(form, "edtEngageNo")->isVisible());
        const QString cash = Child<QLabel>(form, "lbledtAvailableBalance")->text();
        EXPECT_FALSE(cash.isEmpty());
        // The quote rows: the limits and the cash beside them.
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::QuotePanelShows(form, QStringLiteral("111.210")); }, kStepMs,
                                 "the limit-up price"));
        EXPECT_TRUE(journeys::QuotePanelShows(form, QStringLiteral("90.990")));
        EXPECT_TRUE(journeys::QuotePanelShows(form, QStringLiteral("百元债券利息")));
        EXPECT_TRUE(journeys::QuotePanelShows(form, cash)) << "the cash as the pane writes it: " << cash.toStdString();
        EXPECT_EQ(ComboOf(form, "fmEntrustDirection")->currentText().contains(QStringLiteral("债券买入")), true);
        desk.Picture("fixedincome");

        // "参数定制" opens the operator's settings of the form; cancelled, nothing changes.
        bool asked = false;
        WhenModalNamed(
            QStringLiteral("frmInstrParamSet"),
            [&](QWidget* d) {
                asked = true;
                QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
            },
            kStepMs);
        testing_support::ClickQueued(Child<QPushButton>(form, "sbSetParam"));
        ASSERT_TRUE(desk.WaitFor([&] { return asked && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the parameter window closed"));

        // The account locked for the next instruction.
        auto* lock = Child<QPushButton>(form, "sbLockAccount");
        QTest::mouseClick(lock, Qt::LeftButton);
        EXPECT_EQ(lock->text(), kLocked);

        // His class "I" instruction on the desk tab.
        ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("指令管理")));
        auto* grid = Child<QTableView>(w, "dbgdInstrInfo");
        ASSERT_TRUE(grid);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("南银转债")); }, kStepMs,
                                 "his instruction of the platform"));
        EXPECT_FALSE(journeys::GridShows(grid, QStringLiteral("600036")));
        desk.Picture("fixedincome-desk");
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("固定收益指令")));

        w = OpenFixedIncome(desk);
        ASSERT_TRUE(w);
        form = Child<QWidget>(w, "FixedIncomeInstrForm_I");
        ASSERT_TRUE(form);
        lock = Child<QPushButton>(form, "sbLockAccount");
        EXPECT_TRUE(desk.WaitFor([&] { return lock->text() == kLocked; }, kStepMs, "the account's lock restored"));
        EXPECT_TRUE(ComboOf(form, "bcFund")->currentText().contains(QStringLiteral("稳健增长")));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("固定收益指令")));
    });
}

TEST(FixedIncomeJourney, AdminsBulkTradeDeskListsItsClass)
{
    journeys::RunJourney(DemoOperator("admin"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("交易所大宗交易指令"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("交易所大宗交易指令"), 0);
        ASSERT_TRUE(w);
        ASSERT_TRUE(Child<QWidget>(w, "BulkTradeInstr"));
        ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("指令管理")));
        auto* grid = Child<QTableView>(w, "dbgdInstrInfo");
        ASSERT_TRUE(grid);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("浦发银行")); }, kStepMs,
                                 "his bulk-trade instruction"));
        EXPECT_FALSE(journeys::GridShows(grid, QStringLiteral("南银转债")));
        desk.Picture("bulktrade-desk");
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("交易所大宗交易指令")));
    });
}

}  // namespace
