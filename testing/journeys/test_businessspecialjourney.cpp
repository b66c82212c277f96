// "特殊业务" as chenjie keeps it: opened from the side menu bar under "风险管理"; the bulk-trade
// defaults and the company's row listed; the condition dialog narrowed to "大宗交易"; a company
// row on Shenzhen shares entered in the add dialog, its upper limit above the default refused
// first; the new row waiting on the review page; the window closed with its tab.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "testing/backoffice_fixture.h"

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
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

QComboBox* ComboOf(QWidget* dialog, const char* picker)
{
    QWidget* p = Child<QWidget>(dialog, picker);
    return p ? p->findChild<QComboBox*>() : nullptr;
}

TEST(BusinessSpecialJourney, ChenjieEntersACompanyRowInsideTheDefaults)
{
    journeys::RunJourney(
        DemoOperator("chenjie"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("风险管理"), QStringLiteral("特殊业务"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("特殊业务"), 5);
            ASSERT_TRUE(w);
            auto* list = Child<QTableView>(w, "dbgridEhInfo");
            ASSERT_TRUE(list);
            EXPECT_TRUE(journeys::RowHolds(list, {QStringLiteral("大宗交易"), QStringLiteral("上海"),
                                                  QStringLiteral("不区分方向"), QStringLiteral("数量控制"),
                                                  QStringLiteral("8,000"), QStringLiteral("200"), QStringLiteral("是")}))
                << "the company's row";
            EXPECT_TRUE(journeys::RowHolds(list, {QStringLiteral("深圳"), QStringLiteral("价格比例"), QStringLiteral("0.1"),
                                                  QStringLiteral("0.05"), QStringLiteral("否")}))
                << "a default";
            desk.Picture("businessspecial");

            // The conditions: only the bulk-trade class.
            bool asked = false;
            WhenModalNamed(
                QStringLiteral("QuerydeskSpecialForm"),
                [&](QWidget* d) {
                    asked = true;
                    EXPECT_EQ(d->windowTitle(), QStringLiteral("特殊业务查询"));
                    journeys::ClickItems(d, "bcBusinClass", {QStringLiteral("大宗交易")});
                    QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
                },
                kStepMs);
            testing_support::ClickQueued(Child<QPushButton>(w, "btnQuery"));
            ASSERT_TRUE(desk.WaitFor([&] { return asked && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the condition dialog closed"));
            const bool narrowed = desk.WaitFor([&] { return list->model()->rowCount() == 13; }, kStepMs,
                                               "the twelve defaults and the company's row of class E");
            ASSERT_TRUE(narrowed) << list->model()->rowCount();

            // A company row for Shenzhen shares: 20000 above the default is refused, 9000 saved.
            QStringList seen;
            bool added = false;
            WhenModalNamed(
                QStringLiteral("EditBusinessSpecialForm"),
                [&](QWidget* d) {
                    EXPECT_EQ(d->windowTitle(), QStringLiteral("新增"));
                    journeys::ChooseItem(ComboOf(d, "bcBusinClass"), QStringLiteral("大宗交易"), Qt::MatchContains);
                    journeys::ChooseItem(ComboOf(d, "bcmrkt"), QStringLiteral("深圳"), Qt::MatchContains);
                    journeys::ChooseItem(ComboOf(d, "bcstcktyp"), QStringLiteral("股票"), Qt::MatchContains);
                    EXPECT_TRUE(ComboOf(d, "bcentrustdirection")->currentText().contains(QStringLiteral("不区分方向")));
                    journeys::ChooseItem(Child<QComboBox>(d, "fmDicControlType"), QStringLiteral("数量控制"),
                                         Qt::MatchContains);
                    // The keys go to the dialog once it is the active window: leaving a field
                    // checks it then, whatever the machine's speed.
                    d->activateWindow();
                    ASSERT_TRUE(desk.WaitFor([d] { return d->isActiveWindow(); }, kStepMs, "the dialog in front"));
                    auto* up = Child<QLineEdit>(d, "edtUpLimit");
                    journeys::TypeOver(up, QStringLiteral("20000"));
                    // Leaving the upper limit refuses it; the answer is in place before.
                    testing_support::AnswerBoxes(&seen, 1, d);
                    journeys::TypeOver(Child<QLineEdit>(d, "edtDownLimit"), QStringLiteral("200"));
                    ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1; }, kStepMs, "the upper limit refused"));
                    journeys::TypeOver(up, QStringLiteral("9000"));
                    QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
                    added = !d->isVisible();
                },
                kStepMs);
            testing_support::ClickQueued(Child<QPushButton>(w, "btnAdd"));
            ASSERT_TRUE(
                desk.WaitFor([&] { return added && !QApplication::activeModalWidget(); }, kStepMs, "the add dialog closed"));
            ASSERT_EQ(seen.size(), 1);
            EXPECT_EQ(seen[0], QStringLiteral("最大值不能大于系统默认最大值，可取区间(100 , 10000)"));

            // The new row waits for review.
            ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("复核表")));
            auto* check = Child<QTableView>(w, "dbgrdhCheck");
            ASSERT_TRUE(check);
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    return journeys::RowHolds(check,
                                              {QStringLiteral("增加"), QStringLiteral("未复核"), QStringLiteral("陈杰")});
                },
                kStepMs, "the new row on the review page"));
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("特殊业务")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            auto guard = bo.office().database().lock();
            const auto scalar = [&](const char* sql) {
                return bo.office().database().scalar(QString::fromUtf8(sql)).toString();
            };
            EXPECT_EQ(scalar("select count(*) from tbusinessspecialchk"), QStringLiteral("1"));
            EXPECT_EQ(scalar("select count(*) from tbusinessspecialchk where c_input_flag = '1' and l_company_no = 1 and "
                             "c_market_no = '2' and c_stock_type = '0' and c_entrust_direction = '!' and "
                             "c_control_type = '1' and en_uplimit = 9000 and en_downlimit = 200 and l_input_operator = 5"),
                      QStringLiteral("1"));
            EXPECT_EQ(scalar("select count(*) from tbusinessspecial where l_company_no = 1 and c_market_no = '2'"),
                      QStringLiteral("0"))
                << "not before its review";
        });
}

}  // namespace
