// "技术服务费" as chenjie works it from "查询统计": four tabs with empty grids; "查询" lists the
// previous trade day's account fees, "日期+账户" their totals, "高级查询" a week, the columns,
// the preview and the workbook; the unit fees with masked codes; the fee-bearing deals; the
// day commissions. zhangwei's row under "交易管理" shows the deal query only.
#include "client/frmmain.h"
#include "framework/ui/forms/workbook.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// The window's tab of this caption, clicked.
using journeys::ClickTab;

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

// A page's button clicked with the mouse.
void Click(QWidget* page, const char* name)
{
    auto* b = Child<QAbstractButton>(page, name);
    ASSERT_TRUE(b) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// "高级查询" answered with its defaults (the previous trade day) or a start typed daysBack days
// earlier, then "确认".
void AdvancedQuery(Desk& desk, QWidget* page, const char* dialogName, const char* startName, int daysBack,
                   const char* detail)
{
    bool answered = false;
    WhenModalNamed(
        QString::fromLatin1(dialogName),
        [&](QWidget* dialog) {
            auto* start = Child<QDateTimeEdit>(dialog, startName);
            ASSERT_TRUE(start);
            bool hasDetail = false;
            for (QLabel* l : dialog->findChildren<QLabel*>())
                hasDetail = hasDetail || l->text() == QString::fromUtf8(detail);
            EXPECT_TRUE(hasDetail) << detail;
            if (daysBack > 0)
                journeys::TypeDate(start, start->date().addDays(-daysBack));
            QTest::mouseClick(Child<QAbstractButton>(dialog, "kwbtnOk"), Qt::LeftButton);
            answered = true;
        },
        kStepMs);
    Click(page, "kwbtnQuery");
    EXPECT_TRUE(desk.WaitFor([&] { return answered && !QApplication::activeModalWidget(); }, kStepMs, dialogName));
}

TEST(ChargesJourney, ChenjieCountsTheFeesAndCommissionsOfItsFourTabs)
{
    journeys::RunJourney(DemoOperator("chenjie"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("查询统计"), QStringLiteral("技术服务费"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("技术服务费"), 0);
        ASSERT_TRUE(w);
        auto* tabs = Child<QTabWidget>(w, "pgcMain");
        ASSERT_TRUE(tabs);
        EXPECT_EQ(VisibleTabs(tabs), (QStringList{QStringLiteral("账户技术服务费统计"), QStringLiteral("单元技术服务费统计"),
                                                  QStringLiteral("技术服务费查询"), QStringLiteral("佣金统计")}));
        EXPECT_EQ(tabs->currentIndex(), 0);

        // The account page opens empty; "查询" lists the previous trade day.
        QWidget* account = Child<QWidget>(w, "fmFormTchServCharAccount");
        ASSERT_TRUE(account);
        auto* grid = Child<QTreeView>(account, "dbgrdhMain");
        ASSERT_TRUE(grid);
        EXPECT_EQ(Rows(grid), 0) << "the first show loads nothing";
        Click(account, "kwbtnRefresh");
        ASSERT_TRUE(desk.WaitFor([&] { return Rows(grid) >= 3; }, kStepMs, "the previous trade day's fees"));
        const QStringList dates = Column(grid, QStringLiteral("日期"));
        ASSERT_FALSE(dates.isEmpty());
        const QDate day = QDate::fromString(dates[0], QStringLiteral("yyyy-MM-dd"));
        EXPECT_TRUE(day.isValid() && day < testing_support::TestBusinessDate() && day.dayOfWeek() <= 5)
            << dates[0].toStdString();
        EXPECT_EQ(dates.count(dates[0]), dates.size()) << "one day only";
        for (const QString& q : Column(grid, QStringLiteral("成交数量")))
            EXPECT_FALSE(q.contains(QRegularExpression(QStringLiteral("[0-9]")))) << q.toStdString();
        desk.Picture("charges-account", w);

        // "日期+账户": the date's total row on top.
        journeys::ChooseItem(Child<QComboBox>(account, "cbbSumVeidoo"), QStringLiteral("日期+账户"));
        ASSERT_TRUE(desk.WaitFor([&] { return Rows(grid) == 1; }, kStepMs, "the day's total row"));
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), dates[0]);
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("日期/账户"));
        // Opened with the keyboard: its accounts below it.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_TRUE(desk.WaitFor([&] { return Rows(grid) > 1; }, kStepMs, "the day's accounts"));

        // A week through "高级查询": several days, each a total row.
        AdvancedQuery(desk, account, "fmTecServCharFundQryBuil", "kwdtmpckrDateStart", 6, "账户级技术服务费查条件设置");
        EXPECT_TRUE(desk.WaitFor([&] { return Rows(grid) >= 3; }, kStepMs, "the week's days"));

        journeys::HideLastShownColumn(desk, Child<QAbstractButton>(account, "kwbtnSelectFiled"), grid);

        // " 打印": the landscape preview, closed.
        QString previewed;
        testing_support::WhenModal(
            [&](QWidget* dialog) {
                previewed = dialog->windowTitle();
                if (auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog)) {
                    EXPECT_EQ(preview->printer()->pageLayout().orientation(), QPageLayout::Landscape);
                }
                static_cast<QDialog*>(dialog)->reject();
            },
            nullptr, kStepMs);
        Click(account, "kwbtnPrint");
        EXPECT_TRUE(desk.WaitFor([&] { return !previewed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the print preview"));

        // " 导出": the workbook named in the save dialog.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString book = folder.filePath(QStringLiteral("fees.xlsx"));
        WhenModalNamed(
            QStringLiteral("ExportDialog"),
            [&](QWidget* dialog) {
                testing_support::ChooseFile(dialog, book);
                static_cast<QDialog*>(dialog)->accept();
            },
            kStepMs);
        Click(account, "kwbtnExport");
        ASSERT_TRUE(desk.WaitFor([&] { return QFileInfo::exists(book); }, kStepMs, "the exported workbook"));
        const std::vector<TWorkbookSheet> sheets = ReadWorkbook(book);
        ASSERT_FALSE(sheets.empty());
        bool titled = false;
        for (const QStringList& row : sheets[0].Rows)
            titled = titled || row.contains(QStringLiteral("成交金额"));
        EXPECT_TRUE(titled) << "the shown columns in the workbook";

        // The unit page: security by security, codes masked.
        ClickTab(tabs, QStringLiteral("单元技术服务费统计"));
        QWidget* asset = Child<QWidget>(w, "fmFormTchServCharAsset");
        ASSERT_TRUE(asset);
        auto* assetGrid = Child<QTreeView>(asset, "dbgrdhMain");
        EXPECT_EQ(Rows(assetGrid), 0);
        AdvancedQuery(desk, asset, "TfmTecServCharAssetQryBuil", "kwdtmpckrDateStart", 0, "单元级技术服务费查条件设置");
        ASSERT_TRUE(desk.WaitFor([&] { return Rows(assetGrid) >= 5; }, kStepMs, "the unit fees"));
        EXPECT_TRUE(journeys::GridShows(assetGrid, QStringLiteral("*****0"))) << "600000 masked";

        // The fee-bearing deals.
        ClickTab(tabs, QStringLiteral("技术服务费查询"));
        EXPECT_TRUE(desk.WaitFor([&] { return tabs->currentWidget()->isVisible(); }, kStepMs, "the deal query"));
        EXPECT_FALSE(tabs->currentWidget()->findChildren<QAbstractItemView*>().isEmpty());

        // The day commissions of the previous trade day, then through the dialog.
        ClickTab(tabs, QStringLiteral("佣金统计"));
        QWidget* yj = Child<QWidget>(w, "fmFormFeeQueryYJ");
        ASSERT_TRUE(yj);
        auto* yjGrid = Child<QTreeView>(yj, "dbgrdhMain");
        Click(yj, "kwbtnQuery");
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(yjGrid, QStringLiteral("64.00")); }, kStepMs,
                                 "the fixed-income unit's commission of the day"));
        EXPECT_TRUE(journeys::GridShows(yjGrid, QStringLiteral("57.00")));
        EXPECT_TRUE(journeys::GridShows(yjGrid, dates[0]));
        bool answered = false;
        WhenModalNamed(
            QStringLiteral("fmFormFeeQueryBuilderYJ"),
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("佣金查询条件设置"));
                QTest::mouseClick(Child<QAbstractButton>(dialog, "kwbtnOk"), Qt::LeftButton);
                answered = true;
            },
            kStepMs);
        Click(yj, "kwbtnRefresh");
        EXPECT_TRUE(desk.WaitFor([&] { return answered && journeys::GridShows(yjGrid, QStringLiteral("64.00")); }, kStepMs,
                                 "the dialog's day"));
        desk.Picture("charges-commission", w);

        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("技术服务费")));
    });
}

TEST(ChargesJourney, ZhangweisTradingRowShowsTheFeeBearingDealsOnly)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("技术服务费"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("技术服务费"), 0);
        ASSERT_TRUE(w);
        auto* tabs = Child<QTabWidget>(w, "pgcMain");
        ASSERT_TRUE(tabs);
        EXPECT_EQ(VisibleTabs(tabs), QStringList{QStringLiteral("技术服务费查询")});
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()).trimmed(), QStringLiteral("技术服务费查询"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("技术服务费")));
    });
}

}  // namespace

// run.sh started on a Saturday: the back office runs at Monday's business, so chenjie's
// account page lists the Friday before it, as the guide shows on any trading day.
TEST(ClosedDayJourney, ASaturdayStartRunsAtMondayAndListsFridaysFees)
{
    journeys::Market saturday;
    saturday.startDay = QStringLiteral("20270102");
    journeys::RunJourneys(
        {{DemoOperator("chenjie"),
          [](Desk& desk) {
              EXPECT_EQ(testing_support::TestBusinessDate(), QDate(2027, 1, 4));
              // The status bar's clock is the back office's: Monday's date.
              QLabel* clock = desk.Main()->statPanels[5];
              EXPECT_TRUE(desk.WaitFor([&] { return clock->text().startsWith(QStringLiteral("2027-01-04 ")); }, kStepMs,
                                       "Monday's date on the status bar"))
                  << clock->text().toStdString();
              desk.OpenFromSideBar(QStringLiteral("查询统计"), QStringLiteral("技术服务费"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("技术服务费"), 0);
              ASSERT_TRUE(w);
              QWidget* account = Child<QWidget>(w, "fmFormTchServCharAccount");
              ASSERT_TRUE(account);
              auto* grid = Child<QTreeView>(account, "dbgrdhMain");
              ASSERT_TRUE(grid);
              Click(account, "kwbtnRefresh");
              ASSERT_TRUE(desk.WaitFor([&] { return Rows(grid) >= 3; }, kStepMs, "Friday's fees"));
              const QStringList dates = Column(grid, QStringLiteral("日期"));
              EXPECT_EQ(dates.count(QStringLiteral("2027-01-01")), dates.size()) << dates.join(u' ').toStdString();
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("技术服务费")));
          }}},
        {},
        [](testing_support::BackOfficeFixture& bo) {
            // The demo database was made at Monday's business, not at the closed day.
            EXPECT_EQ(bo.office().database().scalar(QStringLiteral("select l_init_date from tsysteminfo")).toInt(),
                      20270104);
        },
        saturday);
}
