// The deal and entrust views of the real-deal and entrust stores, as a desk embeds them by
// launch flag: zhangwei opens the journeys' host window "成交委托视图" (menu row 1099 of this
// journey only), reads his deals of flags "1" and "3" by security and direction under
// "所有成交", switches the trunk to "委托序号", sees his flag-"1" entrusts, and the matcher's
// fill of his buy shows in both pages at once; F5 reloads the deals and counts each fill once.
#include "testing/journeys/desk.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"
#include "testing/drawn.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::GridShows;
using journeys::kStepMs;
using journeys::RowsShowing;

namespace {

// The text of the cell of the row showing key, in the column titled title.
QString CellOf(const QAbstractItemView* grid, const QString& key, const QString& title)
{
    const QAbstractItemModel* m = grid->model();
    if (!m)
        return QString();
    const int column = testing_support::ColumnTitled(grid, title);
    for (int r = 0; r < m->rowCount() && column >= 0; ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == key)
                return m->index(r, column).data().toString();
    return QString();
}

using journeys::ClickTab;

TEST(DealViewJourney, ZhangweiFollowsHisDealsAndEntrustsInTheLaunchFlagViews)
{
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("成交委托视图"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("成交委托视图"), 0);
              ASSERT_TRUE(w);
              auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pgViews"));
              QWidget* trunkForm = w->findChild<QWidget*>(QStringLiteral("frmRealDealViewTrunk"));
              QWidget* leafForm = w->findChild<QWidget*>(QStringLiteral("frmRealDealViewLeaf"));
              ASSERT_TRUE(pages && trunkForm && leafForm);
              auto* trunk = trunkForm->findChild<QTableView*>(QStringLiteral("grdMain"));
              auto* leaf = leafForm->findChild<QTableView*>(QStringLiteral("grdMain"));
              ASSERT_TRUE(trunk && leaf);
              const QString all = QStringLiteral("所有成交");
              ASSERT_TRUE(desk.WaitFor([&] { return RowsShowing(trunk, all) == 1; }, kStepMs, "the totals row"));
              // 600000 sold from the trade window (flag 1) and from the fair-trading desk (flag 3): one row
              EXPECT_EQ(RowsShowing(trunk, QStringLiteral("600000")), 2) << "bought and sold";
              EXPECT_FALSE(GridShows(trunk, QStringLiteral("000001"))) << "the spread desk's deals (D) are not asked for";
              const QString before = CellOf(trunk, all, QStringLiteral("成交笔数"));
              EXPECT_FALSE(before.isEmpty());
              // The totals row's balance and count are in sight when the view opens on the guide's
              // 1366-px desk (a narrower screen squeezes the trunk).
              const bool guideDesk = QGuiApplication::primaryScreen()->size().width() >= 1366;
              for (const QString& title : {QStringLiteral("成交金额"), QStringLiteral("成交笔数")}) {
                  if (!guideDesk)
                      break;
                  const int c = testing_support::ColumnTitled(trunk, title);
                  ASSERT_GE(c, 0) << title.toStdString();
                  const QRect cell = trunk->visualRect(trunk->model()->index(0, c));
                  EXPECT_TRUE(trunk->viewport()->rect().contains(cell)) << title.toStdString() << " lies outside the trunk";
              }
              EXPECT_TRUE(desk.WaitFor([&] { return leaf->model() && leaf->model()->rowCount() == before.toInt(); }, kStepMs,
                                       "the leaf lists every deal under the totals row"));
              desk.Picture("deal-views");
              // Average prices by the security's decimals: a share's in cents, the repo's in its
              // tick; the totals row has none.
              const QRegularExpression cents(QStringLiteral("^\\d+\\.\\d\\d$"));
              EXPECT_TRUE(cents.match(CellOf(trunk, QStringLiteral("600036"), QStringLiteral("成交均价"))).hasMatch())
                  << CellOf(trunk, QStringLiteral("600036"), QStringLiteral("成交均价")).toStdString();
              EXPECT_EQ(CellOf(trunk, QStringLiteral("204007"), QStringLiteral("成交均价")), QStringLiteral("100.000"));
              EXPECT_EQ(CellOf(trunk, all, QStringLiteral("成交均价")), QString());

              // "汇总维度" → "委托序号": one row per entrust, the key column first
              auto* groupType = trunkForm->findChild<QPushButton*>(QStringLiteral("btnGroupType"));
              ASSERT_TRUE(groupType);
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      w->window()->activateWindow();
                      QTest::mouseClick(groupType, Qt::LeftButton);
                      auto* menu = trunkForm->findChild<QMenu*>(QStringLiteral("pmGroupType"));
                      if (!menu || !menu->isVisible())
                          return false;
                      QAction* byEntrust = trunkForm->findChild<QAction*>(QStringLiteral("actGroupType_Ent"));
                      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(byEntrust).center());
                      return CellOf(trunk, all, QStringLiteral("成交笔数")) == before &&
                             trunk->model()->headerData(trunk->horizontalHeader()->logicalIndex(0), Qt::Horizontal) ==
                                 QStringLiteral("委托序号");
                  },
                  kStepMs, "the trunk by entrust"));

              // his flag-1 entrusts on the other page
              ClickTab(pages, QStringLiteral("委托查询"));
              QWidget* entrustForm = w->findChild<QWidget*>(QStringLiteral("frmEntrustViewLeaf"));
              ASSERT_TRUE(entrustForm);
              auto* entrusts = entrustForm->findChild<QTableView*>(QStringLiteral("grdMain"));
              ASSERT_TRUE(entrusts);
              const QString buy = QStringLiteral("10490");
              EXPECT_TRUE(desk.WaitFor([&] { return GridShows(entrusts, buy); }, kStepMs, "his open buy, newest first"));
              EXPECT_EQ(CellOf(entrusts, buy, QStringLiteral("成交数量")), QStringLiteral("0"));

              // the market fills his open buy: both views follow at once
              desk.Admin({{"command", "match"}, {"mode", "immediate"}});
              EXPECT_TRUE(desk.WaitFor([&] { return CellOf(entrusts, buy, QStringLiteral("成交数量")) == "700"; }, kStepMs,
                                       "the buy dealt in the entrust view"));
              ClickTab(pages, QStringLiteral("成交查询"));
              // his other open entrusts of the trade window fill in the same pass
              QString after;
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      after = CellOf(trunk, all, QStringLiteral("成交笔数"));
                      return after.toInt() > before.toInt() && GridShows(trunk, buy);
                  },
                  kStepMs, "the fill in the deal view, a row of its entrust"));

              // F5 reloads from the back office: each fill once
              w->window()->activateWindow();
              QTest::mouseClick(trunk->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      QTest::keyClick(trunk, Qt::Key_F5);
                      return !trunkForm->findChild<QWidget*>(QStringLiteral("twcLoading"))->isVisible() &&
                             CellOf(trunk, all, QStringLiteral("成交笔数")) == after &&
                             leaf->model()->rowCount() == after.toInt();
                  },
                  kStepMs, "the reload counts the fills once"));
              EXPECT_EQ(CellOf(trunk, all, QStringLiteral("成交笔数")), after);
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("成交委托视图")));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            bo.exec(QStringLiteral(
                "INSERT OR IGNORE INTO tsysmenu (vc_menu_no, vc_menu_name, vc_parentmenu_no, c_menu_type, vc_dll_name, "
                "vc_func_name, vc_module_id, vc_parameter, vc_hotkey, vc_icon_name, c_multi, vc_hint, c_auto_open, "
                "c_forbid_close, l_order) VALUES ('1099', '成交委托视图', '1000', '1', 'dealviewhost.dll', 'OpenDealViews', "
                "'', '', '', 'menu1001', '0', '成交委托视图', '0', '0', 99)"));
            bo.exec(QStringLiteral(
                "INSERT OR IGNORE INTO topmenurights (l_operator_no, vc_menu_no, vc_menu_rights) VALUES (2, '1099', '1')"));
            // his buy of this morning from the trade window, still open
            bo.exec(QStringLiteral(
                "INSERT OR IGNORE INTO tentrusts (l_entrust_serial_no, l_date, l_entrust_time, l_report_serial_no, "
                "l_batch_serial_no, l_operator_no, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
                "vc_report_code, vc_stockholder_id, vc_report_seat, c_entrust_direction, c_price_type, en_entrust_price, "
                "l_entrust_amount, en_entrust_balance, l_deal_amount, en_deal_balance, c_entrust_status, c_launch_flag) "
                "VALUES (10490, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 101500, 10490, 10490, 2, 1, 11, "
                "111, '600000SS', '1', '600000', 'B880100001', '23560', '1', '0', 7.88, 700, 5516.0, 0, 0, '4', '1')"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_GE(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) from trealdeal where l_operator_no = 2 and "
                                                 "l_entrust_serial_no = 10490"))
                          .toInt(),
                      1);
        });
}

}  // namespace
