// "固定收益指令" as chenjie issues one: a net price and the size typed, "试算风险", "确定" and the
// confirmation window, the instruction found on the "指令管理" tab and modified there with a
// lower amount in "固定收益平台指令修改".
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModal;
using testing_support::WhenModalNamed;

// The amounts follow from the net price of 100.5: 1,000 gives 100,500.00 and, after the
// modification, 800 gives 80,400.00. Most steps move the focus on purpose, because the form works
// out its fields when one of them is left.
TEST(FixedIncomeDirectJourney, ChenjieIssuesAtANetPriceAndModifiesFromTheDesk)
{
    journeys::RunJourney(
        DemoOperator("chenjie"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("固定收益指令"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("固定收益指令"), 0);
            ASSERT_TRUE(w);
            QWidget* form = Child<QWidget>(w, "FixedIncomeInstrForm_I");
            ASSERT_TRUE(form && desk.WaitFor([&] { return form->isVisible(); }, kStepMs, "the entry form"));
            w->window()->activateWindow();
            // Focus changes reach the fields only in the active window, so nothing is entered
            // until the desk is active.
            ASSERT_TRUE(
                desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));

            // The name belongs to a composite widget, so the combo box is looked up inside it. The
            // code field below is reached the same way.
            QComboBox* account = Child<QWidget>(form, "bcFund")->findChild<QComboBox*>();
            ASSERT_TRUE(account);
            account->setFocus(Qt::TabFocusReason);
            journeys::ChooseItem(account, QStringLiteral("稳健增长"), Qt::MatchContains);
            auto* code = Child<QWidget>(form, "BcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
            ASSERT_TRUE(code);
            code->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(code, QStringLiteral("122801"));
            auto* price = Child<QLineEdit>(form, "edtPrice");
            // Moving to the price leaves the code field, which is what brings up the bond. The
            // wait for its type comes before any typing, so that the loading bond cannot interfere
            // with the price.
            price->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(
                desk.WaitFor([&] { return Child<QLabel>(form, "lbledtPayType")->text() == QStringLiteral("附息券"); },
                             kStepMs, "the bond pane"));
            // Selecting first makes the typed price replace whatever the field already holds.
            price->selectAll();
            QTest::keyClicks(price, QStringLiteral("100.5"));
            auto* amount = Child<QLineEdit>(form, "edtAmount");
            // Leaving the price yields the full price: 100.5 net plus 2.186 of accrued interest
            // makes 102.686.
            amount->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(desk.WaitFor([&] { return Child<QLineEdit>(form, "edtFullprice")->text() == u"102.686"; }, kStepMs,
                                     "the full price"));
            QTest::keyClicks(amount, QStringLiteral("1000"));
            // The amount has to be left before the balance is worked out. It uses the net price:
            // 1,000 at 100.5 is 100,500.00, while the full price would give 102,686.00.
            Child<QWidget>(form, "edtBalance")->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(desk.WaitFor([&] { return Child<QLineEdit>(form, "edtBalance")->text() == u"100,500.00"; }, kStepMs,
                                     "the balance"));
            // Beside the form the quote panel repeats what the bonds held allow (rows 7 and 8).
            EXPECT_TRUE(journeys::QuotePanelShows(form, QStringLiteral("可卖数量")));
            EXPECT_TRUE(journeys::QuotePanelShows(form, QStringLiteral("20,000")));

            // "试算风险": the trial alone, passed.
            const QString trial = journeys::RunRiskTrial(desk, form);
            EXPECT_TRUE(trial.contains(QStringLiteral("风险试算通过，您可以下达该指令"))) << trial.toStdString();

            // "确定": the confirmation window lists the instruction; "确认" issues it.
            const QString shown = journeys::IssueThroughConfirmation(desk, form, "fixedincome-confirm",
                                                                     [&] { return amount->text().isEmpty(); });
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_TRUE(shown.contains(QStringLiteral("证券代码:122801"))) << shown.toStdString();
            // The window formats its numbers: the price has three decimals, and the amounts are
            // grouped by thousands.
            EXPECT_TRUE(shown.contains(QStringLiteral("指令价格:100.500"))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("指令数量:1,000"))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("指令金额:100,500.00"))) << shown.toStdString();

            // On the desk tab: the new instruction, modified to 800 with a reason.
            ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("指令管理")));
            auto* grid = Child<QTableView>(w, "dbgdInstrInfo");
            ASSERT_TRUE(grid);
            // The row must hold both the bond's name and 1,000, so another instruction on the same
            // bond with a different amount does not count.
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    return journeys::RowHolds(grid, {QStringLiteral("22平台债01"), QStringLiteral("1,000")});
                },
                kStepMs, "the issued instruction listed"));
            // The click selects the instruction that the modification then works on.
            ASSERT_TRUE(journeys::ClickRowShowing(grid, QStringLiteral("22平台债01")));
            ASSERT_TRUE(journeys::ModifyWithReason(desk, w, "FixedIncomeInstrForm_I", [&](QWidget* m) {
                EXPECT_EQ(m->windowTitle(), QStringLiteral("固定收益平台指令修改"));
                auto* size = Child<QLineEdit>(m, "edtAmount");
                // The form opens with the issued amount filled in, which shows that it is working
                // on the instruction just selected.
                EXPECT_EQ(size->text(), QStringLiteral("1,000"));
                EXPECT_FALSE(Child<QWidget>(m, "sbLockStockCode")->isVisible());
                EXPECT_EQ(Child<QPushButton>(m, "btnno")->text(), QStringLiteral("取消"));
                // Typed into once the form is the active window, as the desk user finds it: only
                // then does leaving the amount reach the form.
                ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == m->window(); }, kStepMs,
                                         "the modify form active"));
                journeys::TypeOver(size, QStringLiteral("800"));
                // The tab key leaves the field, and only then is the balance recalculated: 800 at
                // 100.5 is 80,400.00.
                QTest::keyClick(size, Qt::Key_Tab);
                EXPECT_TRUE(
                    desk.WaitFor([&] { return Child<QLineEdit>(m, "edtBalance")->text() == QStringLiteral("80,400.00"); },
                                 kStepMs, "the balance of 800 at the net price"));
                desk.Picture("fixedincome-modify", m);
                // Queued, so that this handler has returned before the click is handled and the
                // form can go on to its next window.
                testing_support::ClickQueued(Child<QPushButton>(m, "btnYes"));
            }));
            // Kept as a named condition because it is tested only after the query button has
            // refreshed the list.
            const auto listed = [&] {
                return journeys::RowHolds(grid, {QStringLiteral("22平台债01"), QStringLiteral("800")});
            };
            QTest::mouseClick(Child<QPushButton>(w, "btnQuery"), Qt::LeftButton);
            // On a timeout all rows of the grid go into the failure message, one line per row with
            // the cells parted by bars, to show what was listed instead. The failure is not fatal:
            // the tab is still closed afterwards.
            if (!desk.WaitFor(listed, kStepMs, "the modified instruction listed")) {
                QStringList rows;
                for (int r = 0; r < grid->model()->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < grid->model()->columnCount(); ++c)
                        cells << grid->model()->index(r, c).data().toString();
                    rows << cells.join(u'|');
                }
                ADD_FAILURE() << rows.join(u'\n').toStdString();
            }
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("固定收益指令")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // The second version carries the lower amount at the net price.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral(
                              "select l_index_daily_modify || '/' || l_amount || '/' || en_price1 from tinstructionstock "
                              "where vc_inter_code = '122801SS' order by l_daily_instruction_no desc, "
                              "l_index_daily_modify desc limit 1"))
                          .toString(),
                      QStringLiteral("2/800/100.5"));
        });
}
