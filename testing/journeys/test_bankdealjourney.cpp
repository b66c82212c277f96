// "银行间交易" as zhangwei works it: opened from the side menu bar, turned to "交易确认", his
// lines listed (not lina's), "显示已完成" ticked, a repo line's deal and pledges looked at,
// "高级查询" on the last trade day lists that day's line, "交易信息汇总" lists his deals; the
// desk closed with its tab. Then his repo confirmed, reversed and locked.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "framework/data/query/kwdataset.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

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
        desk.Picture("interbank-dealing");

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

// zhangwei's financing repo 956003: a double click opens "确认质押式回购买卖" with the deal number
// drawn for it, he types his own and confirms; the deal shows on "指令成交"; "按成交回溯" takes
// it back; then he ticks the line's lock and "质押式回购质押券锁定" registers its bonds.
TEST(BankDealJourney, ZhangweiConfirmsReversesAndLocksHisRepo)
{
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
            ASSERT_TRUE(w);
            ClickTab(Child<QTabWidget>(w, "pgMain"), QStringLiteral("交易确认"));
            QTableView* list = nullptr;
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                    return list && journeys::GridShows(list, QStringLiteral("956003"));
                },
                kStepMs, "his lines"));
            // "显示已完成" ticked with Space: the line dealt in full stays listed with its deal.
            w->window()->activateWindow();
            auto* complete = Child<QAbstractButton>(w, "chkComplete");
            ASSERT_TRUE(complete);
            complete->setFocus(Qt::TabFocusReason);
            QTest::keyClick(complete, Qt::Key_Space);
            EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("956004")); }, kStepMs,
                                     "the completed lines"));
            ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("956003")));
            // The cell the click went to: its number, shown and no tick box.
            QModelIndex cell;
            for (int c = 0; c < list->model()->columnCount() && !cell.isValid(); ++c) {
                const QModelIndex at = list->model()->index(list->currentIndex().row(), c);
                if (!list->isColumnHidden(c) && at.data().toString() == QLatin1String("956003"))
                    cell = at;
            }
            ASSERT_TRUE(cell.isValid());

            // The deal: its number typed, "确认" clicked; nothing else to answer.
            bool opened = false;
            testing_support::WhenModalNamed(QStringLiteral("frmHGDealOp"), [&opened](QWidget* d) {
                opened = true;
                EXPECT_EQ(d->windowTitle(), QStringLiteral("确认质押式回购买卖"));
                auto* no = d->findChild<QLineEdit*>(QStringLiteral("edtHgDealNo"));
                ASSERT_TRUE(no);
                EXPECT_FALSE(no->text().isEmpty()) << "a number drawn for the deal";
                EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("edtHgTradeBalance"))->text(), QStringLiteral("100.0000"));
                no->selectAll();
                QTest::keyClicks(no, QStringLiteral("IBJ001"));
                QTest::mouseClick(Child<QAbstractButton>(d, "btnDeal"), Qt::LeftButton);
            });
            list->scrollTo(cell);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
            EXPECT_TRUE(opened);
            auto* deals = w->findChild<QTableView*>(QStringLiteral("dbgdOutDeal"));
            ASSERT_TRUE(deals);
            EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(deals, QStringLiteral("IBJ001")); }, kStepMs,
                                     "the deal on 指令成交"));

            // 按成交回溯 on it: asked once, then gone.
            ASSERT_TRUE(journeys::ClickRowShowing(deals, QStringLiteral("IBJ001")));
            QStringList seen;
            testing_support::AnswerBoxes(&seen, 1);
            testing_support::ClickQueued(Child<QPushButton>(w, "btnDealRollBack"));
            EXPECT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(deals, QStringLiteral("IBJ001")); }, kStepMs,
                                     "the deal reversed"));
            EXPECT_EQ(seen, QStringList{"确定要回溯所选的成交记录吗?"});

            // The lock: the tick box of the line with Space, the bonds chosen in the lock dialog.
            ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("956003")));
            int tickColumn = -1;
            for (int c = 0; c < list->model()->columnCount() && tickColumn < 0; ++c)
                if (list->model()->flags(list->model()->index(list->currentIndex().row(), c)) & Qt::ItemIsUserCheckable)
                    tickColumn = c;
            ASSERT_GE(tickColumn, 0);
            list->setCurrentIndex(list->model()->index(list->currentIndex().row(), tickColumn));
            bool locked = false;
            testing_support::WhenModalNamed(QStringLiteral("frmHGDealOp"), [&locked](QWidget* d) {
                locked = true;
                EXPECT_EQ(d->windowTitle(), QStringLiteral("质押式回购质押券锁定"));
                EXPECT_EQ(d->findChild<QTreeWidget*>(QStringLiteral("lstHgBond"))->topLevelItemCount(), 2);
                QTest::mouseClick(Child<QAbstractButton>(d, "btnDeal"), Qt::LeftButton);
            });
            w->window()->activateWindow();
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Space);
            EXPECT_TRUE(desk.WaitFor([&] { return locked; }, kStepMs, "the lock dialog"));
            auto* bonds = w->findChild<QTableView*>(QStringLiteral("dbgrdhEntrust"));
            ASSERT_TRUE(bonds);
            EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(bonds, QStringLiteral("24附息国债01")); }, kStepMs,
                                     "the locked bonds"));
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto one = [&bo](const QString& Sql) { return bo.office().database().scalar(Sql).toString(); };
            EXPECT_EQ(one(QStringLiteral("select c_cancel_flag || c_source || c_status from tbankrealdeal where vc_deal_no "
                                         "= 'IBJ001'")),
                      QStringLiteral("123"))
                << "booked by hand, then reversed";
            EXPECT_EQ(one(QStringLiteral("select count(*) from tpendsettle where vc_original_no = (select "
                                         "cast(l_serial_no as text) from tbankrealdeal where vc_deal_no = 'IBJ001') and "
                                         "c_status = '0'")),
                      QStringLiteral("2"))
                << "both legs written and undone";
            EXPECT_EQ(one(QStringLiteral("select c_lock_flag from tinstruction where l_daily_instruction_no = 956003")),
                      QStringLiteral("1"));
            EXPECT_EQ(one(QStringLiteral("select count(*) from tentrusthgmortagage where l_daily_instruction_no = 956003 "
                                         "and c_status = '1'")),
                      QStringLiteral("2"));
        });
}

}  // namespace
