// The query windows' own dialogs, each opened from its window as zhangwei does it: the
// condition dialogs of "高级查询" (a security typed, past days picked on the calendar, an
// account ticked), the export setting of "参数定制" and the column chooser of "字段选择";
// the window shows what each changed.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// The window of a menu row once its tab shows.
QWidget* OpenQuery(Desk& desk, const char* group, const char* item, int rows = 0)
{
    desk.OpenFromSideBar(QString::fromUtf8(group), QString::fromUtf8(item));
    QWidget* w = desk.WaitForWindow(QString::fromUtf8(item), rows);
    EXPECT_TRUE(w) << item;
    return w;
}

int Rows(const QTreeView* grid)
{
    return grid->model() ? grid->model()->rowCount() : 0;
}

// Whether every top row shows text in one of its cells (and there is one).
bool EveryRowShows(const QTreeView* grid, const QString& text)
{
    const QAbstractItemModel* m = grid->model();
    if (!m || m->rowCount() == 0)
        return false;
    for (int r = 0; r < m->rowCount(); ++r) {
        bool found = false;
        for (int c = 0; c < m->columnCount() && !found; ++c)
            found = m->index(r, c).data().toString() == text;
        if (!found)
            return false;
    }
    return true;
}

// The security code typed into the condition dialog's picker, as the keyboard user does.
void TypeCode(QWidget* dialog, const QString& code)
{
    auto* picker = Child<QWidget>(dialog, "bcStockCode");
    ASSERT_TRUE(picker);
    auto* edit = picker->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
    ASSERT_TRUE(edit);
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, code);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The date picker's calendar dropped down by its arrow, daysBack days stepped back with the
// left key, taken with Return.
void PickDaysBack(Desk& desk, QDateTimeEdit* edit, int daysBack)
{
    ASSERT_TRUE(edit);
    const QDate want = edit->date().addDays(-daysBack);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
    QCalendarWidget* calendar = nullptr;
    ASSERT_TRUE(desk.WaitFor(
        [&] {
            calendar = edit->findChild<QCalendarWidget*>();
            return calendar && calendar->isVisible();
        },
        kStepMs, "the date picker's calendar"));
    auto* days = calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_TRUE(days);
    for (int i = 0; i < daysBack; ++i)
        QTest::keyClick(days, Qt::Key_Left);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_TRUE(desk.WaitFor([&] { return !calendar->isVisible(); }, kStepMs, "the calendar closed"));
    EXPECT_EQ(edit->date(), want) << edit->objectName().toStdString();
}

// The first account of a multiple-choice picker ticked: the picker entered, its list dropped
// down with Alt+Down, the item clicked, Return; the item's text.
QString TickFirstItem(QWidget* dialog, const char* name)
{
    auto* picker = Child<QWidget>(dialog, name);
    auto* list = picker ? picker->findChild<QListView*>(QStringLiteral("PopupGrid")) : nullptr;
    auto* edit = list ? qobject_cast<QLineEdit*>(list->parentWidget()) : nullptr;
    if (!edit || !edit->isVisible()) {
        ADD_FAILURE() << name << " shows no ticked list";
        return {};
    }
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    if (!list->isVisible() || !list->model() || list->model()->rowCount() == 0) {
        ADD_FAILURE() << name << ": no list dropped down";
        return {};
    }
    const QModelIndex first = list->model()->index(0, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    return first.data().toString();
}

// "参数定制": the export setting of the window's kind shown under its caption; "1:分笔记录"
// chosen and kept; a second open shows it.
void KeepSplitExport(Desk& desk, QWidget* window, const QString& caption)
{
    for (int pass = 0; pass < 2; ++pass) {
        bool done = false;
        WhenModalNamed(
            QStringLiteral("frmParamSettingEntrustDeal"),
            [&, pass](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), caption);
                QRadioButton* merged = nullptr;
                QRadioButton* split = nullptr;
                for (QRadioButton* b : Child<QWidget>(dialog, "rgExportSet")->findChildren<QRadioButton*>()) {
                    if (b->text() == QStringLiteral("0:合笔记录"))
                        merged = b;
                    if (b->text() == QStringLiteral("1:分笔记录"))
                        split = b;
                }
                ASSERT_TRUE(merged && split);
                if (pass == 0) {
                    EXPECT_TRUE(merged->isChecked()) << "merged rows until chosen otherwise";
                    split->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(split, Qt::Key_Space);
                    EXPECT_TRUE(split->isChecked());
                    QTest::mouseClick(Child<QPushButton>(dialog, "BtnYes"), Qt::LeftButton);
                } else {
                    EXPECT_TRUE(split->isChecked()) << "the kept setting";
                    QTest::mouseClick(Child<QPushButton>(dialog, "BtnNo"), Qt::LeftButton);
                }
                done = true;
            },
            kStepMs);
        QTest::mouseClick(Child<QAbstractButton>(window, "sbSetParam"), Qt::LeftButton);
        EXPECT_TRUE(
            desk.WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kStepMs, "the parameter dialog"));
    }
}

// "高级查询" with Steps in the named condition dialog, then "确定"; true once it has gone.
bool AskWith(Desk& desk, QWidget* window, const char* dialogName, const std::function<void(QWidget*)>& Steps)
{
    bool done = false;
    WhenModalNamed(
        QString::fromLatin1(dialogName),
        [&](QWidget* dialog) {
            Steps(dialog);
            const QStringList refused = testing_support::RefuseBoxesDuring(
                [dialog] { QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOk"), Qt::LeftButton); });
            EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('/')).toStdString();
            if (dialog->isVisible())
                QTest::mouseClick(Child<QAbstractButton>(dialog, "btnCancel"), Qt::LeftButton);
            done = true;
        },
        kStepMs);
    QTest::mouseClick(Child<QAbstractButton>(window, "btnQuery"), Qt::LeftButton);
    return desk.WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kStepMs, dialogName);
}

}  // namespace

// "委托查询" and "成交查询": today's rows, narrowed to one security by the condition dialog; the
// deals of the past days picked on its calendar; each window's export setting and columns.
TEST(QueryDialogJourney, ZhangweiNarrowsHisEntrustsAndDealsAndSetsTheirExportAndColumns)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        QWidget* entrusts = OpenQuery(desk, "交易管理", "委托查询");
        ASSERT_TRUE(entrusts);
        auto* grid = entrusts->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        ASSERT_TRUE(grid);
        QTest::mouseClick(Child<QAbstractButton>(entrusts, "btnReflush"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return Rows(grid) > 0; }, kStepMs, "today's entrusts"));
        ASSERT_FALSE(EveryRowShows(grid, QStringLiteral("600000"))) << "more than one security today";
        EXPECT_TRUE(AskWith(desk, entrusts, "frmSearchFormUnitEntrust", [](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("委托查询条件设置"));
            TypeCode(dialog, QStringLiteral("600000"));
        }));
        EXPECT_TRUE(
            desk.WaitFor([&] { return EveryRowShows(grid, QStringLiteral("600000")); }, kStepMs, "only 600000's entrusts"));
        KeepSplitExport(desk, entrusts, QStringLiteral("委托查询参数设置"));
        journeys::HideLastShownColumn(desk, Child<QAbstractButton>(entrusts, "btnSelectFiled"), grid);
        desk.CloseWithTab(QStringLiteral("委托查询"));

        QWidget* deals = OpenQuery(desk, "查询统计", "成交查询");
        ASSERT_TRUE(deals);
        auto* dealGrid = deals->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        auto* count = deals->findChild<QLabel*>(QStringLiteral("txtPageInfoCount"));
        ASSERT_TRUE(dealGrid && count);
        QTest::mouseClick(Child<QAbstractButton>(deals, "btnReflush"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return Rows(dealGrid) > 0; }, kStepMs, "today's deals"));
        ASSERT_FALSE(EveryRowShows(dealGrid, QStringLiteral("600036"))) << "more than one security today";
        EXPECT_TRUE(AskWith(desk, deals, "frmSearchFormUnitRealDeal", [](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("成交查询条件设置"));
            TypeCode(dialog, QStringLiteral("600036"));
        }));
        EXPECT_TRUE(
            desk.WaitFor([&] { return EveryRowShows(dealGrid, QStringLiteral("600036")); }, kStepMs, "only 600036's deals"));
        // The past days: the code cleared with "重置", the range picked on the calendars.
        EXPECT_TRUE(AskWith(desk, deals, "frmSearchFormUnitRealDeal", [&desk](QWidget* dialog) {
            QTest::mouseClick(Child<QAbstractButton>(dialog, "btnReset"), Qt::LeftButton);
            PickDaysBack(desk, Child<QDateTimeEdit>(dialog, "dtpDateBegin"), 10);
            PickDaysBack(desk, Child<QDateTimeEdit>(dialog, "dtpDateEnd"), 1);
        }));
        EXPECT_TRUE(
            desk.WaitFor([&] { return count->text() == QStringLiteral("8 (笔)"); }, kStepMs, "the two past days' deals"))
            << count->text().toStdString();
        KeepSplitExport(desk, deals, QStringLiteral("成交查询参数设置"));
        journeys::HideLastShownColumn(desk, Child<QAbstractButton>(deals, "btnSelectFiled"), dealGrid);
        desk.CloseWithTab(QStringLiteral("成交查询"));
    });
}

// "资金流水查询": the flows of the past days picked on the calendars replace today's; "资产查询":
// one ticked account's days; the columns of both chosen.
TEST(QueryDialogJourney, ZhangweiAsksForPastFlowsAndOneAccountsAssets)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        QWidget* flows = OpenQuery(desk, "查询统计", "资金流水查询", 3);
        ASSERT_TRUE(flows);
        auto* grid = flows->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        ASSERT_TRUE(grid);
        const auto texts = [grid] {
            QStringList out;
            for (int r = 0; r < Rows(grid); ++r)
                for (int c = 0; c < grid->model()->columnCount(); ++c)
                    out << grid->model()->index(r, c).data().toString();
            return out.join(u'|');
        };
        const QString today = texts();
        EXPECT_TRUE(AskWith(desk, flows, "frmSearchFormCurrent", [&desk](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("流水查询条件设置"));
            PickDaysBack(desk, Child<QDateTimeEdit>(dialog, "dtpDateBegin"), 10);
            PickDaysBack(desk, Child<QDateTimeEdit>(dialog, "dtpDateEnd"), 1);
        }));
        EXPECT_TRUE(desk.WaitFor([&] { return Rows(grid) > 0 && texts() != today; }, kStepMs, "the past days' flows"));
        journeys::HideLastShownColumn(desk, Child<QAbstractButton>(flows, "btnSelectFiled"), grid);
        desk.CloseWithTab(QStringLiteral("资金流水查询"));

        QWidget* assets = OpenQuery(desk, "查询统计", "资产查询");
        ASSERT_TRUE(assets);
        auto* assetGrid = assets->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        ASSERT_TRUE(assetGrid);
        QTest::mouseClick(Child<QAbstractButton>(assets, "btnReflush"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return Rows(assetGrid) >= 12; }, kStepMs, "his units' days"));
        const int all = Rows(assetGrid);
        QString account;
        EXPECT_TRUE(AskWith(desk, assets, "frmSearchFormFund", [&account](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("资产查询条件设置"));
            account = TickFirstItem(dialog, "bcFund");
        }));
        ASSERT_FALSE(account.isEmpty());
        EXPECT_TRUE(
            desk.WaitFor([&] { return Rows(assetGrid) > 0 && Rows(assetGrid) < all; }, kStepMs, "one account's days"))
            << account.toStdString() << ": " << Rows(assetGrid) << " of " << all;
        journeys::HideLastShownColumn(desk, Child<QAbstractButton>(assets, "btnSelectFiled"), assetGrid);
        desk.CloseWithTab(QStringLiteral("资产查询"));
    });
}
