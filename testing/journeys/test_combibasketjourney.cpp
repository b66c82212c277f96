// "平仓" as zhangwei uses it: "多账户交易", its position page, the button under the positions;
// "组合委托" lists every position the page shows as a row to close, the holding without a
// price (one of the basket rows the journey adds) unticked with its reason, and "取消" closes it.
#include "orders/combi/tests/basketrows.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

void ClickTab(QWidget* w, const QString& caption)
{
    for (QTabBar* bar : w->findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i).remove(QLatin1Char('&')).trimmed() == caption) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                return;
            }
    ADD_FAILURE() << "no tab " << caption.toStdString();
}

int Column(const QAbstractItemModel* m, const QString& title)
{
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

TEST(CombiBasketJourney, ZhangweiClosesOutFromThePositionPageAndCancels)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("多账户交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("多账户交易"), 0);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("持仓查询"));
        QWidget* pane = w->findChild<QWidget*>(QStringLiteral("frmFormUnitStockQuery"));
        ASSERT_TRUE(pane);
        QAbstractItemView* positions = nullptr;
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                for (QAbstractItemView* v : pane->findChildren<QAbstractItemView*>())
                    if (v->model() && journeys::RowsShowing(v, QStringLiteral("603999")) > 0)
                        positions = v;
                return positions != nullptr;
            },
            kStepMs, "his holding without a price on the position page"));
        const int shown = positions->model()->rowCount();

        int rows = -1;
        QString count, memo, tick, closedBy;
        bool ticked = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmCombiEntrustTrade"),
            [&](QWidget* basket) {
                auto* grid = Child<QTableView>(basket, "dbgrdhEntrust");
                ASSERT_TRUE(grid);
                const QAbstractItemModel* m = grid->model();
                rows = m->rowCount();
                count = Child<QLabel>(basket, "lblRecNum")->text();
                const int code = Column(m, QStringLiteral("证券代码")), reason = Column(m, QStringLiteral("提示信息"));
                for (int r = 0; r < rows; ++r) {
                    const QString state = m->index(r, 0).data(Qt::EditRole).toString();
                    if (m->index(r, code).data().toString() == QStringLiteral("603999")) {
                        memo = m->index(r, reason).data().toString();
                        tick = state;
                    }
                    ticked = ticked || state == QStringLiteral("True");
                }
                // The row is read with the mouse before leaving.
                const QModelIndex cell = m->index(0, code);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
                auto* cancel = Child<QPushButton>(basket, "btnNo");
                closedBy = cancel->text();
                QTest::mouseClick(cancel, Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(pane, "btnWithDrawAll"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return rows >= 0 && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the basket shown and closed"));
        EXPECT_EQ(rows, shown) << "every position of the page";
        EXPECT_EQ(count, QString::number(rows));
        EXPECT_EQ(tick, QStringLiteral("False"));
        EXPECT_EQ(memo, QStringLiteral("[委托价格]必须大于零|无法获取行情价格信息,需手工输入"));
        EXPECT_TRUE(ticked) << "the priced positions are ticked to close";
        EXPECT_EQ(closedBy, QStringLiteral("取消"));
        desk.CloseWithTab(QStringLiteral("多账户交易"));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), script}},
                          [](testing_support::BackOfficeFixture& bo) { bo.exec(QString::fromUtf8(kCombiBasketRows)); });
}

}  // namespace
