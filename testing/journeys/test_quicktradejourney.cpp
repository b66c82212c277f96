// "快速交易" as zhangwei works it: opened from the side menu bar, his two visible schemas and
// the add tile shown, "参数设置" opened and cancelled, Ctrl+B places A03's orders after the
// confirmation, its orders (one per account) reach the entrust page, the tile's deal bar follows
// the matcher's fills, and "撤销本方案的所有委托" withdraws the rest.
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// The tile whose number label reads "NO." + number.
QWidget* Tile(QWidget* desk, const QString& number)
{
    for (QWidget* t : desk->findChildren<QWidget*>(QStringLiteral("frmQuickEntrustExample")))
        if (auto* no = Child<QLabel>(t, "lblRapidNo"); no && no->text() == QStringLiteral("NO.") + number)
            return t;
    return nullptr;
}

// Answers the next box or list with its OK (or Yes) button and keeps its text.
void Accept(QString* seen)
{
    testing_support::WhenModal(
        [seen](QWidget* box) {
            *seen = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
            for (const char* name : {"btnEnter", "btnYes", "btnOK"})
                if (auto* b = Child<QPushButton>(box, name); b && b->isVisible()) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            testing_support::CloseBox(box);
        },
        nullptr, kStepMs);
}

TEST(QuickTradeJourney, ZhangweiPlacesA03ByHotKeyFollowsItsFillsAndWithdrawsTheRest)
{
    const journeys::Script script = [](Desk& desk) {
        desk.Admin({{"command", "match"}, {"mode", "never"}});
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("快速交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("快速交易"), 0);
        ASSERT_TRUE(w);
        QWidget* a03 = Tile(w, QStringLiteral("A03"));
        ASSERT_TRUE(a03);
        EXPECT_TRUE(Tile(w, QStringLiteral("A01")));
        EXPECT_FALSE(Tile(w, QStringLiteral("A02"))) << "hidden";
        EXPECT_EQ(w->findChildren<QWidget*>(QStringLiteral("frmQuickEntrustExample")).size(), 3) << "and the add tile";
        EXPECT_EQ(Child<QLabel>(a03, "lblHotKey")->text(), QStringLiteral("(Ctrl + B)"));
        EXPECT_EQ(Child<QLabel>(a03, "lblStockName")->text(), QStringLiteral("中国平安"));
        auto* target = Child<QLabel>(a03, "lblTargetPrice");
        ASSERT_TRUE(desk.WaitFor([&] { return target->text() != QStringLiteral("0.00"); }, kStepMs, "A03's first quote"));
        QWidget* bar = a03->findChild<QWidget*>(QStringLiteral("pbDeal"));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->toolTip(), QStringLiteral("成交0/委托0"));

        // The station settings: opened, read, cancelled.
        QString settings;
        testing_support::WhenModal(
            [&settings](QWidget* dialog) {
                settings = dialog->windowTitle();
                QTest::mouseClick(Child<QPushButton>(dialog, "btn2"), Qt::LeftButton);
            },
            nullptr, kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnParam"), Qt::LeftButton);
        EXPECT_EQ(settings, QStringLiteral("参数设置"));

        // Ctrl+B: the detailed confirmation of the two orders, answered.
        QString confirmed;
        Accept(&confirmed);
        // The desk's shortcuts act while the focus is in it: a click on its log first.
        w->window()->activateWindow();
        auto* log = w->findChild<QWidget*>(QStringLiteral("lstLog"));
        ASSERT_TRUE(log);
        QTest::mouseClick(log, Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()); },
                                 kStepMs, "the focus in the desk"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(desk.WaitFor([&] { return !confirmed.isEmpty(); }, kStepMs, "the confirmation"));
        ASSERT_TRUE(desk.WaitFor([&] { return bar->toolTip() == QStringLiteral("成交0/委托400"); }, kStepMs,
                                 "the two accepted orders in the tile's total"))
            << bar->toolTip().toStdString();

        QWidget* pane = w->findChild<QWidget*>(QStringLiteral("frmMainEntrustQuery"));
        ASSERT_TRUE(pane);
        // The page groups by security: one row of 601318 holding both orders' 400.
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                for (QAbstractItemView* v : pane->findChildren<QAbstractItemView*>())
                    for (int r = 0; v->model() && r < v->model()->rowCount(); ++r) {
                        QStringList cells;
                        for (int c = 0; c < v->model()->columnCount(); ++c)
                            cells << v->model()->index(r, c).data().toString();
                        if (cells.contains(QStringLiteral("601318")) && cells.contains(QStringLiteral("400")))
                            return true;
                    }
                return false;
            },
            kStepMs, "the schema's orders on the entrust page"));

        // Half of each filled: the bar follows the deal pushes.
        desk.Admin({{"command", "match"}, {"mode", "partial"}});
        desk.Admin({{"command", "match"}, {"mode", "never"}});
        EXPECT_TRUE(desk.WaitFor([&] { return bar->toolTip() == QStringLiteral("成交200/委托400"); }, kStepMs,
                                 "the fills in the tile's bar"))
            << bar->toolTip().toStdString();

        // The rest withdrawn from the tile's own button, shown while the pointer is on it.
        QTest::mouseMove(a03, a03->rect().center());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), a03->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(a03, &enter);
        auto* cancel = Child<QPushButton>(a03, "btnCancel");
        ASSERT_TRUE(desk.WaitFor([&] { return cancel->isVisible(); }, kStepMs, "the hot tile's withdraw button"));
        QString asked, reported;
        testing_support::WhenModal(
            [&](QWidget* question) {
                asked = testing_support::BoxText(question);
                Accept(&reported);
                QTest::mouseClick(Child<QPushButton>(question, "btnYes"), Qt::LeftButton);
            },
            nullptr, kStepMs);
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_TRUE(asked.contains(QStringLiteral("确认要撤销编号为[A03]的方案的所有委托？"))) << asked.toStdString();
        ASSERT_TRUE(desk.WaitFor([&] { return !reported.isEmpty(); }, kStepMs, "the withdraw's outcome"));
        EXPECT_TRUE(reported.contains(QStringLiteral("共撤销2笔委托，全部成功。"))) << reported.toStdString();
        EXPECT_TRUE(reported.startsWith(QStringLiteral("撤单全部成功|"))) << reported.toStdString();
        EXPECT_TRUE(desk.WaitFor([&] { return bar->toolTip() == QStringLiteral("成交200/委托200"); }, kStepMs,
                                 "the withdrawn rest off the tile's entrust total"))
            << bar->toolTip().toStdString();
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("快速交易")));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), script}}, {}, [](testing_support::BackOfficeFixture& bo) {
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select group_concat(l_deal_amount || '/' || l_cancel_amount || '/' || "
                                             "c_entrust_status, ',') from (select * from tentrusts where c_launch_flag = "
                                             "'6' and l_autotrade_no = 103 order by l_asset_id)"))
                      .toString(),
                  QStringLiteral("100/100/8,100/100/8"));
    });
}

}  // namespace
