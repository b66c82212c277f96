// "银行间交易" as zhangwei works it: opened from the side menu bar, turned to "交易确认", his
// lines listed (not lina's), "显示已完成" ticked, a repo line's deal and pledges looked at,
// "高级查询" on the last trade day lists that day's line, "交易信息汇总" lists his deals; the
// desk closed with its tab.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "framework/data/query/kwdataset.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateTimeEdit>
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

namespace {

void ClickTab(QTabWidget* Pages, const QString& Caption)
{
    QTabBar* bar = Pages->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i).remove(QLatin1Char('&')).trimmed() == Caption && Pages->isTabVisible(i)) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            return;
        }
    ADD_FAILURE() << "no tab " << Caption.toStdString();
}

TEST(BankDealJourney, ZhangweiFollowsHisLinesTheirDealsAndTheSummary)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgMain");
        ASSERT_TRUE(pages);
        ClickTab(pages, QStringLiteral("交易确认"));
        QTableView* list = nullptr;
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                return list && journeys::GridShows(list, QStringLiteral("956001"));
            },
            kStepMs, "his dispensed lines"));
        EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("956003")));
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("957001"))) << "lina's";
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("956004"))) << "completed, box clear";

        // "显示已完成" with Space, as the keyboard user ticks it.
        w->window()->activateWindow();
        auto* complete = Child<QAbstractButton>(w, "chkComplete");
        ASSERT_TRUE(complete);
        complete->setFocus(Qt::TabFocusReason);
        QTest::keyClick(complete, Qt::Key_Space);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("956004")); }, kStepMs,
                                 "the completed line"));
        QTest::keyClick(complete, Qt::Key_Space);

        // The financing repo: its deal and the bonds it pledges.
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("956003")));
        auto* deals = w->findChild<QTableView*>(QStringLiteral("dbgdOutDeal"));
        auto* pledges = w->findChild<QTableView*>(QStringLiteral("dbgdDealMortagage"));
        ASSERT_TRUE(deals && pledges);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(deals, QStringLiteral("CFETS1102")); }, kStepMs,
                                 "the repo's deal"));
        EXPECT_TRUE(journeys::GridShows(pledges, QStringLiteral("24附息国债01")));
        EXPECT_TRUE(Child<QPushButton>(w, "btnInstrDone")->isEnabled()) << "95 % done";

        // "高级查询" on the last trade day: that day's line from the history tables.
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select max(l_date) from ttradedate where c_trade_date = '1' and l_date < ") +
                     QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        q.Open();
        const QDate day = QDate::fromString(q.Fields(0).AsString(), QStringLiteral("yyyyMMdd"));
        ASSERT_TRUE(day.isValid());
        testing_support::WhenModalNamed(QStringLiteral("frmDealMgntQry"), [day](QWidget* d) {
            for (const char* name : {"kwDateBegin", "kwDateEnd"}) {
                auto* date = d->findChild<QDateTimeEdit*>(QLatin1String(name));
                ASSERT_TRUE(date) << name;
                date->setDate(day);
                // Its tick box ticked with Space.
                for (QCheckBox* tick : date->findChildren<QCheckBox*>())
                    if (!tick->isChecked()) {
                        tick->setFocus(Qt::TabFocusReason);
                        QTest::keyClick(tick, Qt::Key_Space);
                    }
            }
            QTest::mouseClick(Child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
        });
        testing_support::ClickQueued(Child<QPushButton>(w, "kwAdvQuery"));
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("946001")); }, kStepMs,
                                 "the last trade day's line"));
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("956001")));

        // "交易信息汇总": his deals, the repo among them.
        ClickTab(pages, QStringLiteral("交易信息汇总"));
        QTableView* summary = nullptr;
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                summary = w->findChild<QTableView*>(QStringLiteral("dbgridInstrDealInfo"));
                return summary && journeys::GridShows(summary, QStringLiteral("CFETS1102"));
            },
            kStepMs, "the deal summary"));
        EXPECT_FALSE(journeys::GridShows(summary, QStringLiteral("CFETS1105"))) << "lina's fund";
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
    });
}

}  // namespace
