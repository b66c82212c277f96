// The dealers' inquiry lists of "银行间交易": zhangwei on "询价结果" sees his valid dispensed
// inquiries, the repo's bonds, "查询" with an issue date two days back lists the expired one
// once and F5 drops it again; lina on "询价复核" finds zhangwei's records waiting, not her own.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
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

// The list of the inquiry window on the desk's page, once it shows Text.
QTableView* ListShowing(Desk& desk, QWidget* Page, const char* Text)
{
    QTableView* list = nullptr;
    desk.WaitFor(
        [&] {
            list = Page->findChild<QTableView*>(QStringLiteral("dbgridEhInfo"));
            return list && journeys::GridShows(list, QString::fromUtf8(Text));
        },
        kStepMs, Text);
    return list;
}

TEST(InquiryJourney, ZhangweiWorksHisInquiriesWithTheQueryDialog)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
        ASSERT_TRUE(w);
        auto* page = Child<QWidget>(w, "tsInquery");
        ASSERT_TRUE(page);
        QTableView* list = ListShowing(desk, page, "958001");
        ASSERT_TRUE(list);
        for (const char* id : {"958002", "958003", "958004", "958006"})
            EXPECT_TRUE(journeys::GridShows(list, QString::fromLatin1(id))) << id;
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("958005"))) << "expired";
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("959001"))) << "lina's";
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("958008"))) << "cancelled, box clear";
        EXPECT_EQ(journeys::RowsShowing(list, QStringLiteral("958007")), 1) << "the version in force";

        // The repo: its three bonds, its result and the other requirements.
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("958003")));
        auto* bonds = page->findChild<QTableView*>(QStringLiteral("dbgdInquireRepoBond"));
        ASSERT_TRUE(bonds);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(bonds, QStringLiteral("240210")) == 1; }, kStepMs,
                                 "the repo's bonds"));
        EXPECT_EQ(bonds->model()->rowCount(), 3);
        EXPECT_TRUE(journeys::GridShows(bonds, QStringLiteral("24国开10")));
        auto* results = page->findChild<QTableView*>(QStringLiteral("grdDetail"));
        ASSERT_TRUE(results);
        EXPECT_TRUE(journeys::GridShows(results, QStringLiteral("1.8600%")));
        EXPECT_EQ(page->findChild<QPlainTextEdit*>(QStringLiteral("menLine"))->toPlainText(),
                  QStringLiteral("其它要求：押三只券"));
        // "查看指令明细(&Q)" from the list's pop-up: the repo's sheet with its bonds.
        QStringList sheet;
        testing_support::WhenModalNamed(QStringLiteral("frmInquireDetailSheet"), [&sheet](QWidget* d) {
            auto* cells = d->findChild<QTableWidget*>(QStringLiteral("kwpggdMortInquireDetail"));
            ASSERT_TRUE(cells);
            for (int r = 0; r < cells->rowCount(); ++r)
                sheet << cells->item(r, 1)->text();
            QTest::mouseClick(Child<QAbstractButton>(d, "btnClose"), Qt::LeftButton);
        });
        {
            const QRect cell = list->visualRect(list->currentIndex());
            QContextMenuEvent menu(QContextMenuEvent::Mouse, cell.center(), list->viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(list->viewport(), &menu);
        }
        QWidget* popup = nullptr;
        ASSERT_TRUE(desk.WaitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }, kStepMs,
                                 "the list's pop-up"));
        QTest::keyClick(popup, Qt::Key_Q);
        EXPECT_TRUE(desk.WaitFor([&] { return !sheet.isEmpty(); }, kStepMs, "the detail sheet"));
        EXPECT_TRUE(sheet.contains(QStringLiteral("回购询价"))) << sheet.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(sheet.contains(QStringLiteral("2,100"))) << "the bonds' face total";
        EXPECT_EQ(sheet.filter(QStringLiteral("240210")).size(), 1);

        // The bond buy: its valid result; the pledge panel goes.
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("958001")));
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(results, QStringLiteral("101.2000元")); }, kStepMs,
                                 "the bond buy's result"));
        EXPECT_EQ(results->model()->rowCount(), 1) << "the replaced and deleted stay hidden";
        EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("pnlResultRepoBond"))->isVisible());
        desk.Picture("inquiry-results");

        // "查询": an issue date two days back lists the expired one once.
        const QDate back = QDate::currentDate().addDays(-2);
        testing_support::WhenModalNamed(QStringLiteral("frmBankInquireQuery"), [back](QWidget* d) {
            auto* date = d->findChild<QDateTimeEdit*>(QStringLiteral("dtDate"));
            ASSERT_TRUE(date);
            for (QCheckBox* tick : date->findChildren<QCheckBox*>())
                if (!tick->isChecked()) {
                    tick->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(tick, Qt::Key_Space);
                }
            journeys::TypeDate(date, back);
            EXPECT_TRUE(Child<QWidget>(d, "fmDicDispenseStatus")->isHidden()) << "the list's inquiries are dispensed";
            EXPECT_TRUE(Child<QWidget>(d, "fmDctBusinClass")->isVisible());
            // "全部" of the fund, to be remembered.
            QTest::mouseClick(Child<QAbstractButton>(d, "btnFund"), Qt::LeftButton);
            QTest::mouseClick(Child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
        });
        auto* query = page->findChild<QAbstractButton*>(QStringLiteral("btnQuery"));
        ASSERT_TRUE(query);
        testing_support::ClickQueued(query);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(list, QStringLiteral("958005")) == 1; }, kStepMs,
                                 "the expired inquiry"));
        // F5 brings the valid-date restriction back.
        w->window()->activateWindow();
        EXPECT_TRUE(desk.WaitFor([&] { return w->window()->isActiveWindow(); }, kStepMs, "the main window"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(desk.WaitFor([&] { return QApplication::focusWidget() == list; }, kStepMs, "the list's focus"));
        QTest::keyClick(list, Qt::Key_F5);
        EXPECT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(list, QStringLiteral("958005")); }, kStepMs,
                                 "the expired one gone"));
        EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("958001")));

        // The dialog again: the fund's "全部" is down as he left it; cancel changes nothing.
        bool allFund = false;
        testing_support::WhenModalNamed(QStringLiteral("frmBankInquireQuery"), [&allFund](QWidget* d) {
            allFund = Child<QAbstractButton>(d, "btnFund")->isChecked();
            QTest::mouseClick(Child<QAbstractButton>(d, "btnCancel"), Qt::LeftButton);
        });
        testing_support::ClickQueued(query);
        EXPECT_TRUE(desk.WaitFor([&] { return allFund; }, kStepMs, "the remembered 全部"));
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("958005")));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
    });
}

TEST(InquiryJourney, LinaFindsTheRecordsWaitingForHerCheck)
{
    journeys::RunJourney(DemoOperator("lina"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgMain");
        ASSERT_TRUE(pages);
        ClickTab(pages, QStringLiteral("询价复核"));
        auto* page = Child<QWidget>(w, "tsCheckInquire");
        ASSERT_TRUE(page);
        QTableView* list = ListShowing(desk, page, "958001");
        ASSERT_TRUE(list);
        EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("958003")));
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("959001"))) << "only her own records";
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("958001")));
        auto* checks = page->findChild<QTableView*>(QStringLiteral("dbgrInquireCheck"));
        ASSERT_TRUE(checks);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(checks, QStringLiteral("待复核")); }, kStepMs,
                                 "zhangwei's waiting record"));
        EXPECT_EQ(checks->model()->rowCount(), 1) << "passed and refused hidden";
        // "显示复核通过" adds the passed one.
        auto* pass = page->findChild<QAbstractButton*>(QStringLiteral("chkShowPass"));
        ASSERT_TRUE(pass);
        journeys::Tick(pass, true);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(checks, QStringLiteral("复核通过")); }, kStepMs,
                                 "the passed record"));
        // The repo's waiting record shows its bond.
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("958003")));
        auto* bonds = page->findChild<QTableView*>(QStringLiteral("dbgrCheckRepoBond"));
        ASSERT_TRUE(bonds);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(bonds, QStringLiteral("240210")); }, kStepMs,
                                 "the record's bond"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
    });
}

}  // namespace
