// "组合管理" → "多账户交易": the administrator keeps a company trade strategy on "公司级策略"
// (added, saved through the back office, deleted after the question); zhangwei, without the
// company right, has four tabs and F6 skips the hidden one.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractItemView>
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
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

QStringList TabCaptions(QTabWidget* tabs)
{
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            shown << tabs->tabText(i).trimmed();
    return shown;
}

void ClickTab(QTabWidget* tabs, const QString& caption)
{
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i).trimmed() == caption && bar->isTabVisible(i)) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            return;
        }
    ADD_FAILURE() << "no tab " << caption.toStdString();
}

// The message box's first line into Seen, then its OK or "是".
void AnswerNext(const char* name, QString* seen)
{
    WhenModalNamed(
        QString::fromLatin1(name),
        [seen](QWidget* box) {
            *seen = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
            auto* yes = box->findChild<QPushButton*>(QStringLiteral("btnYes"));
            QTest::mouseClick(yes ? yes : Child<QPushButton>(box, "btnOK"), Qt::LeftButton);
        },
        kStepMs);
}

TEST(PortfolioDeskJourney, TheAdministratorAddsAndDeletesACompanyTradeStrategy)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("组合管理"), QStringLiteral("多账户交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("多账户交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "PageControl1");
        ASSERT_TRUE(pages);
        EXPECT_EQ(TabCaptions(pages),
                  (QStringList{QStringLiteral("交易主界面"), QStringLiteral("资产分析"), QStringLiteral("委托查询"),
                               QStringLiteral("成交查询"), QStringLiteral("公司级策略")}));
        ClickTab(pages, QStringLiteral("公司级策略"));
        QWidget* trade = w->findChild<QWidget*>(QStringLiteral("frmMESPriceAmount"));
        ASSERT_TRUE(trade);
        auto* list = Child<QTableView>(trade, "dbgridStrList");
        ASSERT_TRUE(list);
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("公司平均分配")); }, kStepMs,
                                 "the company's trade strategy"));
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("绝对数量限价"))) << "zhangwei's own stay his";

        w->window()->activateWindow();
        QTest::mouseClick(Child<QPushButton>(trade, "btnAdd"), Qt::LeftButton);
        QWidget* name = trade->findChild<QWidget*>(QStringLiteral("bcStrategyName"));
        ASSERT_TRUE(name);
        journeys::TypeOver(name->findChild<QLineEdit*>(), QStringLiteral("公司行情限价"));
        QString saved;
        AnswerNext("frmAppMsgBox", &saved);
        QTest::mouseClick(Child<QPushButton>(trade, "btnYes"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !saved.isEmpty(); }, kStepMs, "the save's message"));
        EXPECT_EQ(saved, QStringLiteral("策略保存成功。"));
        ASSERT_TRUE(journeys::GridShows(list, QStringLiteral("公司行情限价")));

        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("公司行情限价")));
        QString asked, deleted;
        WhenModalNamed(
            QStringLiteral("frmAppMsgYesNo"),
            [&](QWidget* box) {
                asked = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
                AnswerNext("frmAppMsgBox", &deleted);
                QTest::mouseClick(Child<QPushButton>(box, "btnYes"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(trade, "btnDelete"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !deleted.isEmpty(); }, kStepMs, "the delete's message"));
        EXPECT_EQ(asked, QStringLiteral("确认删除策略: [公司行情限价]？"));
        EXPECT_EQ(deleted, QStringLiteral("策略删除成功。"));
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("公司行情限价")));
        desk.Picture("multiaccount", w);
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("多账户交易")));
    };
    journeys::RunJourney(DemoOperator("admin"), script, [](testing_support::BackOfficeFixture& bo) {
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select c_oper_type || '|' || l_coperator_no || '|' || c_effect_type from "
                                             "TSTRATEGYS where vc_strategy_name = '公司行情限价'"))
                      .toString(),
                  QStringLiteral("2|1|0"))
            << "kept as the company's, by the administrator, out of effect";
    });
}

TEST(PortfolioDeskJourney, WithoutTheCompanyRightFourTabsAndF6SkipsTheHiddenOne)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("组合管理"), QStringLiteral("多账户交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("多账户交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "PageControl1");
        ASSERT_TRUE(pages);
        const QStringList tabs{QStringLiteral("交易主界面"), QStringLiteral("资产分析"), QStringLiteral("委托查询"),
                               QStringLiteral("成交查询")};
        EXPECT_EQ(TabCaptions(pages), tabs);
        EXPECT_EQ(pages->tabText(pages->currentIndex()).trimmed(), QStringLiteral("交易主界面"));
        w->window()->activateWindow();
        pages->setFocus(Qt::TabFocusReason);
        QStringList walked;
        for (int i = 0; i < tabs.size(); ++i) {
            QTest::keyClick(pages, Qt::Key_F6);
            walked << pages->tabText(pages->currentIndex()).trimmed();
        }
        EXPECT_EQ(walked, (QStringList{QStringLiteral("资产分析"), QStringLiteral("委托查询"), QStringLiteral("成交查询"),
                                       QStringLiteral("交易主界面")}));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("多账户交易")));
    };
    journeys::RunJourney(DemoOperator("zhangwei"), script);
}

}  // namespace
