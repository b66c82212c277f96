// "资产分析" as zhangwei works it from "查询统计": all six pages by his rights; "查询" lists his
// accounts with their net assets, "+/_" opens one to its cash, subjects and securities, "高级查询"
// for the day before reads that day; the exchange repos and the pledged bonds on their pages.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QDateTimeEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

QStringList VisibleTabs(QTabWidget* tabs)
{
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            shown << tabs->tabText(i).trimmed();
    return shown;
}

int Rows(const QAbstractItemView* grid)
{
    return grid && grid->model() ? grid->model()->rowCount() : 0;
}

// The texts of one column of the grid's rows, by its title.
QStringList Column(const QAbstractItemView* grid, const QString& title)
{
    QStringList texts;
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            for (int r = 0; r < m->rowCount(); ++r)
                texts << m->index(r, c).data().toString();
    return texts;
}

void Click(QWidget* page, const char* name)
{
    auto* b = Child<QAbstractButton>(page, name);
    ASSERT_TRUE(b) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// The last weekday before the date.
QDate DayBefore(QDate d)
{
    do
        d = d.addDays(-1);
    while (d.dayOfWeek() > 5);
    return d;
}

TEST(AssetAnalysisJourney, ZhangweiSeesHisAccountsTodayAndTheDayBeforeWithRepoAndPledgedBondPages)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("查询统计"), QStringLiteral("资产分析"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("资产分析"), 0);
        ASSERT_TRUE(w);
        auto* tabs = Child<QTabWidget>(w, "PageControl1");
        ASSERT_TRUE(tabs);
        EXPECT_EQ(VisibleTabs(tabs),
                  (QStringList{QStringLiteral("资产分析"), QStringLiteral("资产查询"), QStringLiteral("持仓查询"),
                               QStringLiteral("质押券查询"), QStringLiteral("交易所回购"), QStringLiteral("银行间回购")}));
        EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("tsFundUnit"));
        QWidget* page = Child<QWidget>(w, "tsFundUnit");
        ASSERT_TRUE(page);
        auto* grid = Child<QTreeView>(page, "DBGridEh1");
        ASSERT_TRUE(grid);

        // Today: one collapsed row per account, its net assets and today's date.
        Click(page, "KwBitBtn1");
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                if (QWidget* box = QApplication::activeModalWidget())
                    ADD_FAILURE() << testing_support::BoxText(box).toStdString();
                return Rows(grid) > 0;
            },
            kStepMs, "the accounts"));
        const QString today = Column(grid, QStringLiteral("证券名称")).value(0);
        EXPECT_EQ(Rows(grid), 5);
        EXPECT_TRUE(Column(grid, QStringLiteral("持仓市值")).value(0).startsWith(QStringLiteral("净资产:")));
        EXPECT_TRUE(journeys::RowHolds(grid, {QStringLiteral("恒远稳健增长混合"), today}));
        // "+/_" on the first account opens it to its cash, subjects and securities.
        // A click on the row's figures picks it (one on the tree column would fold it).
        int figures = 0;
        while (figures + 1 < grid->model()->columnCount() &&
               grid->model()->headerData(figures, Qt::Horizontal).toString() != QStringLiteral("持仓市值"))
            ++figures;
        journeys::ClickCell(grid, grid->model()->index(0, figures));
        Click(page, "SpeedButton1");
        ASSERT_TRUE(desk.WaitFor([&] { return Rows(grid) > 5; }, kStepMs, "the first account opened"));
        const QStringList keys = Column(grid, QStringLiteral("维度分类"));
        for (const char* k : {"资金", "科目", "证券", "600000", "2202"})
            EXPECT_TRUE(keys.contains(QString::fromUtf8(k))) << k;
        EXPECT_TRUE(
            journeys::RowHolds(grid, {QStringLiteral("2202"), QStringLiteral("应付账款"), QStringLiteral("120,000.00")}));
        desk.Picture("asset-analysis");

        // "高级查询" for the day before: that day's figures.
        const QDate before = DayBefore(QDate::fromString(today, QStringLiteral("yyyy-MM-dd")));
        bool answered = false;
        WhenModalNamed(
            QStringLiteral("frmSearchFormCurrent"),
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("资产分析条件设置"));
                auto* date = Child<QDateTimeEdit>(dialog, "dtpDateBegin");
                ASSERT_TRUE(date);
                journeys::TypeDate(date, before);
                QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOk"), Qt::LeftButton);
                answered = true;
            },
            kStepMs);
        Click(page, "btnReflush");
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                return answered && !QApplication::activeModalWidget() &&
                       Column(grid, QStringLiteral("证券名称")).value(0) == before.toString(QStringLiteral("yyyy-MM-dd"));
            },
            kStepMs, "the day before"));
        EXPECT_TRUE(Column(grid, QStringLiteral("持仓市值")).value(0).startsWith(QStringLiteral("净资产:")));

        // The exchange repos and the pledged bonds on their own pages.
        ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("交易所回购")));
        QWidget* repos = Child<QWidget>(w, "frmHGRegisterQuery");
        ASSERT_TRUE(repos);
        Click(repos, "btnRefresh");
        auto* registered = Child<QAbstractItemView>(repos, "dbgHGRegister");
        ASSERT_TRUE(desk.WaitFor([&] { return Rows(registered) > 0; }, kStepMs, "his repos"));
        ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("质押券查询")));
        QWidget* bonds = Child<QWidget>(w, "fmZyqQuery");
        ASSERT_TRUE(bonds);
        Click(bonds, "btnBaseQuery");
        auto* pledged = Child<QAbstractItemView>(bonds, "dbgrdh1");
        ASSERT_TRUE(desk.WaitFor([&] { return Rows(pledged) > 0; }, kStepMs, "his pledgeable bonds"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("资产分析")));
    });
}

}  // namespace
