// "异常撤单" as zhangwei works it: opened from the side menu bar beside his trade window, two of
// his stuck entrusts marked with the mouse, "撤单", the confirmation list answered, the result
// list read; both rows show "已撤", the trade window's entrust pane follows the cancel push, and
// "撤单查询" lists them after "查询".
#include "framework/ui/forms/workbook.h"
#include "orders/quick/tests/urgententrustrows.h"
#include "testing/drawn.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// Whether a row of the model (at any depth) shows both texts.
bool RowShowsBoth(const QAbstractItemModel* m, const QString& a, const QString& b, const QModelIndex& parent = {})
{
    // Both texts must stand in the same row at the same level: "6461" in one row and "已撤" in
    // another is no match. Cells are trimmed and compared whole. Children are looked for under
    // column 0, and the recursion ends at rows that have none, so it serves flat tables and trees
    // alike.
    for (int r = 0; r < m->rowCount(parent); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(parent); ++c)
            cells << m->index(r, c, parent).data().toString().trimmed();
        if (cells.contains(a) && cells.contains(b))
            return true;
        if (RowShowsBoth(m, a, b, m->index(r, 0, parent)))
            return true;
    }
    return false;
}

// The window's tab of this caption, clicked.
using journeys::ClickTab;

// A click on the row showing text, with the modifiers.
void ClickRow(QTableView* grid, const QString& text, Qt::KeyboardModifiers mods)
{
    // Hidden columns are passed over because a cell in one has no area to click. Only the first
    // match is clicked.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c) && grid->model()->index(r, c).data().toString().trimmed() == text) {
                // Scrolling comes before visualRect(): the rectangle is in viewport coordinates,
                // and a row scrolled out of sight would put the click outside the viewport.
                grid->scrollTo(grid->model()->index(r, c));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods,
                                  grid->visualRect(grid->model()->index(r, c)).center());
                return;
            }
    // ADD_FAILURE marks the test failed but does not stop it, so the caller goes on without the
    // click.
    ADD_FAILURE() << "no row shows " << text.toStdString();
}

TEST(UrgentWithdrawJourney, ZhangweiWithdrawsTwoStuckEntrustsAndFindsThemWithdrawn)
{
    // A failed ASSERT leaves this lambda at once, skipping the steps after it.
    const journeys::Script script = [](Desk& desk) {
        // The trade window is opened first and stays open to the end, so its entrust pane already
        // holds 6461 before the withdraw. The last steps can then tell whether the pane changed
        // without being queried again.
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("普通交易"));
        QWidget* trade = desk.WaitForWindow(QStringLiteral("普通交易"), 0);
        ASSERT_TRUE(trade);
        ClickTab(trade, QStringLiteral("委托查询"));
        auto* pane = trade->findChild<QWidget*>(QStringLiteral("frmMainEntrustQuery"));
        ASSERT_TRUE(pane);
        QAbstractItemView* entrustPane = nullptr;
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                // The pane may hold several views, so the right one is known by its showing 6461.
                // The pointer is kept for the check at the end, which is why the trade window must
                // not be closed before that.
                for (QAbstractItemView* v : pane->findChildren<QAbstractItemView*>())
                    if (v->model() && journeys::GridShows(v, QStringLiteral("6461")))
                        entrustPane = v;
                return entrustPane != nullptr;
            },
            kStepMs, "his waiting entrust in the trade window's entrust pane"));

        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("异常撤单"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("异常撤单"), 0);
        ASSERT_TRUE(w);
        auto* grid = Child<QTableView>(w, "dbgrdhEntrust");
        ASSERT_TRUE(grid);
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("6463")); }, kStepMs,
                                 "his three abnormal entrusts"));
        // Taken before the box for others' entrusts is ticked, this gives the later appearance of
        // 6464 its meaning.
        EXPECT_FALSE(journeys::GridShows(grid, QStringLiteral("6464"))) << "lina's, until 显示他人委托";
        EXPECT_TRUE(journeys::GridShows(grid, QStringLiteral("中国石化")));
        EXPECT_TRUE(journeys::GridShows(grid, QStringLiteral("正报")));
        desk.Picture("urgent-withdraw", w);
        // Prices as drawn, by the security's decimals: the shares' in cents, the repo's in its tick.
        const int price = testing_support::ColumnTitled(grid, QStringLiteral("委托价格"));
        const int serial = testing_support::ColumnTitled(grid, QStringLiteral("委托序号"));
        ASSERT_GE(price, 0);
        ASSERT_GE(serial, 0);
        // The row is found by the model's serial number, but the price is read as painted, since
        // the decimals under test are those the user sees: two for 6462, "33.20", and three for
        // 5014, "2.050". A missing row gives "(no row)", which no expected price equals.
        const auto priceOf = [&](const char* entrust) {
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, serial).data().toString().trimmed() == QLatin1String(entrust))
                    return testing_support::DrawnIn(grid, grid->model()->index(r, price)).text;
            return QStringLiteral("(no row)");
        };
        EXPECT_EQ(priceOf("6461"), QStringLiteral("6.05"));
        EXPECT_EQ(priceOf("6462"), QStringLiteral("33.20"));
        EXPECT_EQ(priceOf("5014"), QStringLiteral("2.050"));
        // The status shows twice: as its icon under a blank title, then by name under "状态".
        QStringList titles;
        int icons = -1;
        // Walks the columns in the order shown: v is the place on screen and logicalIndex() gives
        // the model's column. Hidden ones do not count, so icons becomes the model column of the
        // fourth title the user sees, wherever the model keeps it.
        for (int v = 0; v < grid->horizontalHeader()->count(); ++v) {
            const int c = grid->horizontalHeader()->logicalIndex(v);
            if (grid->isColumnHidden(c))
                continue;
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
            if (titles.size() == 4)
                icons = c;
        }
        // Five titles or more also mean that the fourth was met, so icons is no longer -1 when it
        // is used below.
        ASSERT_GE(titles.size(), 5);
        EXPECT_EQ(titles.mid(0, 5), (QStringList{QStringLiteral("委托序号"), QStringLiteral("证券代码"),
                                                 QStringLiteral("证券名称"), QString(), QStringLiteral("状态")}));
        EXPECT_EQ(grid->columnWidth(icons), 24) << "the icon's narrow column";
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            // Each row must paint exactly one picture and no text in this column, as the status
            // name belongs to the column beside it.
            const journeys::DrawnCell cell = journeys::Drawn(grid, grid->model()->index(r, icons));
            EXPECT_TRUE(cell.text.isEmpty()) << "row " << r << " writes " << cell.text.toStdString();
            EXPECT_EQ(cell.pictures, 1) << "row " << r;
        }

        // "查询" while the back office refuses the list's statement: the footer tells why, the rows
        // stay; the next "查询" that answers clears it.
        auto* failure = Child<QLabel>(w, "lblFailureEntrust");
        ASSERT_TRUE(failure);
        // The refusal is set under each of these service names, and the loop further down clears
        // the same list. A name refused but not cleared would carry the failure into the later
        // queries.
        const char* const statements[] = {"EXECSQL", "EXECSQL_RC", "EXECSQL_HIS", "EXECSQLHIS"};
        for (const char* service : statements)
            desk.Admin({{"command", "fail"}, {"service", service}, {"code", 5}, {"text", "查询服务暂停"}});
        QTest::mouseClick(Child<QPushButton>(w, "btnQueryEntrust"), Qt::LeftButton);
        EXPECT_TRUE(desk.WaitFor([&] { return failure->text().startsWith(QStringLiteral("查询失败：")); }, kStepMs,
                                 "the footer's failure"));
        // The footer must name the statement that failed, besides starting with the general
        // failure words.
        EXPECT_TRUE(failure->text().contains(QStringLiteral("UrgentWd_EntQryCount"))) << failure->text().toStdString();
        EXPECT_TRUE(journeys::GridShows(grid, QStringLiteral("6463"))) << "the rows kept";
        for (const char* service : statements)
            desk.Admin({{"command", "clear"}, {"service", service}});
        QTest::mouseClick(Child<QPushButton>(w, "btnQueryEntrust"), Qt::LeftButton);
        EXPECT_TRUE(desk.WaitFor([&] { return failure->text().isEmpty(); }, kStepMs, "the footer cleared"));
        ASSERT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("6463")); }, kStepMs, "the list read again"));

        w->window()->activateWindow();
        // A plain click replaces the selection and a Ctrl click adds to it, so the order 6461 then
        // 6462 leaves both marked. selectedRows() counts rows selected across all their columns,
        // hence 2.
        ClickRow(grid, QStringLiteral("6461"), Qt::NoModifier);
        ClickRow(grid, QStringLiteral("6462"), Qt::ControlModifier);
        ASSERT_EQ(grid->selectionModel()->selectedRows().size(), 2);

        QString confirmed, reported;
        // Both dialogs bear the object name "frmErrorDlg", so the name cannot tell the result from
        // the confirmation; the inner call is handed the confirmation as well. It is set before
        // "btnEnter" is clicked, as that click leads to the result.
        testing_support::WhenModalNamed(
            QStringLiteral("frmErrorDlg"),
            [&](QWidget* confirmation) {
                // Title and text are joined by '|' so that one string serves both checks:
                // startsWith("委托确认|") pins the whole title and contains() the body.
                confirmed = confirmation->windowTitle() + QLatin1Char('|') + testing_support::BoxText(confirmation);
                testing_support::WhenModalNamed(
                    QStringLiteral("frmErrorDlg"),
                    [&](QWidget* result) {
                        reported = result->windowTitle() + QLatin1Char('|') + testing_support::BoxText(result);
                        QTest::mouseClick(Child<QPushButton>(result, "btnEnter"), Qt::LeftButton);
                    },
                    kStepMs, confirmation);
                QTest::mouseClick(Child<QPushButton>(confirmation, "btnEnter"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnWithdraw"), Qt::LeftButton);
        // The '|' makes reported non-empty even if the title and text were blank, so this ends as
        // soon as the second dialog has been read.
        ASSERT_TRUE(desk.WaitFor([&] { return !reported.isEmpty(); }, kStepMs, "the withdraw's result"));
        EXPECT_TRUE(confirmed.startsWith(QStringLiteral("委托确认|"))) << confirmed.toStdString();
        EXPECT_TRUE(confirmed.contains(QStringLiteral("共撤单笔数：2 笔"))) << confirmed.toStdString();
        EXPECT_TRUE(reported.startsWith(QStringLiteral("信息提示|"))) << reported.toStdString();
        EXPECT_TRUE(reported.contains(QStringLiteral("撤单成功，共 2 笔成功。"))) << reported.toStdString();
        EXPECT_TRUE(RowShowsBoth(grid->model(), QStringLiteral("6461"), QStringLiteral("已撤")));
        EXPECT_TRUE(RowShowsBoth(grid->model(), QStringLiteral("6462"), QStringLiteral("已撤")));
        // The unmarked entrust proves that the withdraw took the selection and not the whole list.
        EXPECT_TRUE(RowShowsBoth(grid->model(), QStringLiteral("6463"), QStringLiteral("待撤"))) << "not marked";
        EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 2) << "the selection as before the click";

        // The withdrawn tab lists them (and yesterday's) after "查询".
        ClickTab(w, QStringLiteral("撤单查询"));
        auto* withdrawn = Child<QTableView>(w, "dbgrdhWithdraw");
        ASSERT_TRUE(withdrawn);
        // Checked before "查询" is clicked, so this row is listed without the query; 6461 and 6462
        // are awaited only after it.
        EXPECT_TRUE(journeys::GridShows(withdrawn, QStringLiteral("6465")));
        QTest::mouseClick(Child<QPushButton>(w, "btnQueryWithdraw"), Qt::LeftButton);
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                return journeys::GridShows(withdrawn, QStringLiteral("6461")) &&
                       journeys::GridShows(withdrawn, QStringLiteral("6462"));
            },
            kStepMs, "the two withdrawn today"));
        EXPECT_TRUE(journeys::GridShows(withdrawn, QStringLiteral("异常撤单")));

        // "导出" writes the withdrawn list to the workbook named in the save dialog.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString book = folder.filePath(QStringLiteral("withdrawn.xlsx"));
        bool saved = false;
        testing_support::WhenModalNamed(
            QStringLiteral("ExportDialog"),
            [&](QWidget* dialog) {
                testing_support::ChooseFile(dialog, book);
                static_cast<QDialog*>(dialog)->accept();
                saved = true;
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnExportWithdraw"), Qt::LeftButton);
        // saved says only that the dialog was accepted; the file itself is waited for as well,
        // because it is written after that.
        ASSERT_TRUE(desk.WaitFor([&] { return saved && QFileInfo::exists(book); }, kStepMs, "the exported workbook"));
        const std::vector<TWorkbookSheet> sheets = ReadWorkbook(book);
        ASSERT_FALSE(sheets.empty());
        bool listed = false;
        // Both texts must be in one row of the first sheet. The result is gathered over all rows,
        // so the place of the heading or of the row does not matter.
        for (const QStringList& row : sheets[0].Rows)
            listed = listed || (row.contains(QStringLiteral("6461")) && row.contains(QStringLiteral("异常撤单")));
        EXPECT_TRUE(listed) << "the workbook holds the withdrawn entrust";

        // "打印" shows the landscape preview; the user closes it.
        QString previewed;
        testing_support::WhenModal(
            [&](QWidget* dialog) {
                previewed = dialog->windowTitle();
                // The orientation can be asked only of a QPrintPreviewDialog. For another kind of
                // dialog the check is passed over, and the title compared below is what tells them
                // apart.
                if (auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog)) {
                    EXPECT_EQ(preview->printer()->pageLayout().orientation(), QPageLayout::Landscape);
                }
                // The dialog is rejected from within the handler, since the script cannot close a
                // modal that is holding up its own click.
                static_cast<QDialog*>(dialog)->reject();
            },
            nullptr, kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnPrintWithdraw"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !previewed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the print preview"));
        EXPECT_EQ(previewed, QStringLiteral("打印预览"));

        journeys::HideLastShownColumn(desk, Child<QPushButton>(w, "btnFieldsWithdraw"), withdrawn);

        // "显示他人委托" brings lina's stuck one in.
        ClickTab(w, QStringLiteral("异常撤单"));
        QTest::mouseClick(Child<QAbstractButton>(w, "chkShowOthersEntrust"), Qt::LeftButton);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("6464")); }, kStepMs,
                                 "lina's entrust of the same company"));

        // The trade window's entrust pane followed the cancel push.
        ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("异常撤单")));
        desk.ChooseTab(QStringLiteral("普通交易"));
        // The view found at the start is read again, with no query made in that window since.
        // Number and status must stand in the same row, at whatever depth the pane's model keeps
        // it.
        EXPECT_TRUE(
            desk.WaitFor([&] { return RowShowsBoth(entrustPane->model(), QStringLiteral("6461"), QStringLiteral("已撤")); },
                         kStepMs, "the entrust pane shows the cancel"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("普通交易")));
    };
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"), script}},
        [](testing_support::BackOfficeFixture& bo) { bo.exec(QString::fromUtf8(kUrgentEntrustRows)); },
        [](testing_support::BackOfficeFixture& bo) {
            // The inner select orders the rows, so the joined text reads 6461, 6462, 6463. Each
            // part is the status followed by the cause: "9" with "异常撤单" for the two withdrawn, and
            // "a" with nothing after it for the one left alone. In SQL a null cause would make its
            // part null and group_concat would drop it, so the final "a" also shows that the cause
            // is empty and not null.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select group_concat(c_entrust_status || vc_revoke_cause, ',') from "
                                                 "(select * from tentrusts where l_entrust_serial_no in (6461, 6462, "
                                                 "6463) order by l_entrust_serial_no)"))
                          .toString(),
                      QStringLiteral("9异常撤单,9异常撤单,a"));
        });
}

}  // namespace
