// "组合管理" → "组合交易" as zhangwei: three of his instructions ticked on "指令查询" become
// entrust rows with amounts, prices and an empty memo by "生成委托"; "参数定制", "重置" (kept) and
// "布局设置" open and close; "确定" sends them in one call, the rows leave, "委托查询" lists them
// and the instruction lines show what was entrusted.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// The column is looked up by its shown caption, so the checks survive a change of column order.
// The comparison is exact and the first match wins. With no match the result is -1, and callers
// assert on it first, because an index built with column -1 is not valid and its data would read
// as an empty cell.
int Column(const QAbstractItemModel* m, const QString& title)
{
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

// Looks through the top-level rows only, comparing the text of column 0 as a whole. Callers ask
// again instead of keeping the number, since a reload may move the row; -1 means the instruction
// is not listed now.
int RowOf(const QAbstractItemModel* m, const QString& instruction)
{
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == instruction)
            return r;
    return -1;
}

// The next dialogs of the send answered with OK; what each showed.
void AnswerEach(QStringList* captions, int count)
{
    // Ends the recursion: a count of 2 arms a watcher twice, and the third call arms nothing, so a
    // further dialog would be left unanswered by this helper.
    if (count <= 0)
        return;
    // The list is captured as a pointer and written when the dialog appears, after this function
    // has returned. The caller's list must therefore live until the last dialog is gone.
    testing_support::WhenModal(
        [captions, count](QWidget* w) {
            *captions << w->windowTitle();
            // The watcher for the next dialog is armed before the button is clicked. The click may
            // open that dialog from inside its own handler and not return until it closes, and by
            // then it would be too late to arm anything.
            AnswerEach(captions, count - 1);
            // Dialogs name their accepting button differently, so the names are tried in this
            // order and the first visible one is clicked.
            for (const char* name : {"btnEnter", "btnOK", "btnYes"})
                if (auto* b = Child<QPushButton>(w, name); b && b->isVisible()) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            // A dialog with none of these buttons visible is closed, so that it doesn't hold up
            // the rest of the run; its title is already in the list.
            w->close();
        },
        nullptr, kStepMs);
}

TEST(CombiTradeJourney, ZhangweiSendsTickedInstructionsAsCombinationEntrusts)
{
    // The script does all the work on screen. A failed ASSERT inside it returns from this lambda
    // only, not from the test function.
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("组合管理"), QStringLiteral("组合交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("组合交易"), 0);
        ASSERT_TRUE(w);
        QWidget* pane = w->findChild<QWidget*>(QStringLiteral("frmMainInstrQuery"));
        ASSERT_TRUE(pane);
        auto* tree = pane->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        ASSERT_TRUE(tree);
        const QAbstractItemModel* m = tree->model();
        // The page may fill after the window appears, so the first instruction is awaited before
        // any cell is read. The model pointer taken above is used to the end of the script, which
        // relies on the page keeping that one model.
        ASSERT_TRUE(
            desk.WaitFor([&] { return RowOf(m, QStringLiteral("912491")) >= 0; }, kStepMs, "his dispensed instructions"));
        {
            // Directions read as their names.
            const int direction = Column(m, QStringLiteral("委托方向"));
            ASSERT_GE(direction, 0);
            ASSERT_FALSE(tree->isColumnHidden(direction));
            const QString sell = m->index(RowOf(m, QStringLiteral("912491")), direction).data().toString();
            EXPECT_EQ(sell, QStringLiteral("卖出"));
            // A direction left as its raw code would begin with a digit: "1" fails here, "卖出"
            // passes, and an empty cell is accepted.
            for (int r = 0; r < m->rowCount(); ++r) {
                const QString shown = m->index(r, direction).data().toString();
                EXPECT_FALSE(!shown.isEmpty() && shown.at(0).isDigit()) << shown.toStdString();
            }
        }
        // The tick column is recognised by its checkable flag on row 0, not by a caption. Row 0 is
        // sure to exist after the wait above, and the loop stops at the first hit.
        int check = -1;
        for (int c = 0; c < m->columnCount() && check < 0; ++c)
            if (m->flags(m->index(0, c)) & Qt::ItemIsUserCheckable)
                check = c;
        ASSERT_GE(check, 0) << "the tick column";
        for (const char* no : {"912491", "910001", "912493"}) {
            const int row = RowOf(m, QString::fromLatin1(no));
            ASSERT_GE(row, 0) << no;
            const QModelIndex cell = m->index(row, check);
            // Scrolling comes before the rectangle is taken: visualRect gives viewport
            // coordinates, and a click on a row outside the visible area would not reach it.
            tree->scrollTo(cell);
            // A click on the cell's check box, where the style draws it.
            const QRect r = tree->visualRect(cell);
            QStyle* style = tree->style();
            // The click must hit the indicator, not just the cell. With a focus margin of 2 and an
            // indicator 13 wide, the margin becomes 3 and the click lands 3 + 6 = 9 pixels right
            // of the cell's left edge, at mid height.
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
            const int box = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, tree);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(r.left() + margin + box / 2, r.center().y()));
            ASSERT_TRUE(desk.WaitFor([&] { return cell.data(Qt::CheckStateRole).toInt() == Qt::Checked; }, kStepMs,
                                     "the instruction ticked"))
                << no << " " << cell.data(Qt::CheckStateRole).toInt();
        }
        QWidget* gridForm = w->findChild<QWidget*>(QStringLiteral("frmCombiEntrust"));
        ASSERT_TRUE(gridForm);
        auto* grid = Child<QTableView>(gridForm, "dbgrdhEntrust");
        ASSERT_TRUE(grid);
        QTest::mouseClick(Child<QPushButton>(gridForm, "kwbitbtnInstEnt"), Qt::LeftButton);
        const QAbstractItemModel* rows = grid->model();
        // Three ticks must give exactly three rows. The cells are read only after this, as the
        // rows may be built after the click returns.
        ASSERT_TRUE(desk.WaitFor([&] { return rows->rowCount() == 3; }, kStepMs, "three entrust rows"));
        const int code = Column(rows, QStringLiteral("证券代码")), amount = Column(rows, QStringLiteral("委托数量")),
                  price = Column(rows, QStringLiteral("委托价格")), memo = Column(rows, QStringLiteral("提示信息"));
        ASSERT_TRUE(code >= 0 && amount >= 0 && price >= 0 && memo >= 0);
        // Prices with the shares' two decimals.
        EXPECT_TRUE(journeys::RowHolds(grid, {QStringLiteral("600000"), QStringLiteral("3,000"), QStringLiteral("7.85")}))
            << "the sell of his holding at the higher price";
        EXPECT_TRUE(journeys::RowHolds(grid, {QStringLiteral("600036"), QStringLiteral("10,000"), QStringLiteral("33.60")}));
        EXPECT_TRUE(journeys::RowHolds(grid, {QStringLiteral("600030"), QStringLiteral("2,000"), QStringLiteral("21.45")}))
            << "the market instruction at the last price";
        {
            // This price column belongs to the instruction page's model and hides the outer one of
            // the entrust grid. The market instruction must show the same 21.45 in both places.
            const int price = Column(m, QStringLiteral("指令价格"));
            ASSERT_GE(price, 0);
            EXPECT_EQ(m->index(RowOf(m, QStringLiteral("912493")), price).data().toString(), QStringLiteral("21.45"));
        }
        // New rows start ticked in column 0 and with no memo; an empty and a null string compare
        // equal here.
        for (int r = 0; r < rows->rowCount(); ++r) {
            EXPECT_EQ(rows->index(r, memo).data().toString(), QString()) << r;
            EXPECT_EQ(rows->index(r, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked)) << r;
        }
        // Before any row is read the board shows no placeholder; a click on another row than the
        // current one brings its security's quote there.
        QWidget* board = w->findChild<QWidget*>(QStringLiteral("grpHqInfo"));
        ASSERT_TRUE(board);
        for (const QLabel* l : board->findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains(QLatin1String("N/A"))) << l->objectName().toStdString();
        // The click has to change the current row. If row 0 is current, row 1 is taken; otherwise,
        // also when there is no current row (-1), row 0 is.
        const int read = grid->currentIndex().row() == 0 ? 1 : 0;
        const QString security = rows->index(read, code).data().toString();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(rows->index(read, code)).center());
        // A missing, a hidden and a blank label all give an empty string, so the wait below simply
        // goes on for any of them.
        const auto shown = [board](const char* name) {
            auto* l = board->findChild<QLabel*>(QLatin1String(name));
            return l && l->isVisible() ? l->text() : QString();
        };
        // The code must match the clicked row, and the decimal point shows that the price label
        // holds a figure and not a placeholder.
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                return shown("Lbl_StockCode") == security && shown("Lbl_NewPrice").contains(QLatin1Char('.')) &&
                       !shown("Lab_5").isEmpty();
            },
            kStepMs, "the security's quote on the board"))
            << shown("Lbl_StockCode").toStdString() << " " << shown("Lbl_NewPrice").toStdString();
        desk.Picture("combi-trade");
        // "参数定制" shows the parameter dialog, cancelled; "重置" asks first and "取消" keeps the rows.
        QString paramCaption, resetText;
        // The handler is armed before the click, since a modal dialog can keep the click from
        // returning. The caption doubles as the sign that the dialog was shown, and the check for
        // an active modal widget tells that it has closed again.
        testing_support::WhenModalNamed(
            QStringLiteral("frmParamSetCombiEntrust"),
            [&](QWidget* dialog) {
                paramCaption = dialog->windowTitle();
                QTest::mouseClick(Child<QPushButton>(dialog, "BtnNo"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(gridForm, "sbSetParam"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !paramCaption.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the parameter dialog shown and closed"));
        EXPECT_EQ(paramCaption, QStringLiteral("委托参数设置"));
        testing_support::WhenModalNamed(
            QStringLiteral("frmAppMsgYesNo"),
            [&](QWidget* box) {
                resetText = testing_support::BoxText(box);
                QTest::mouseClick(Child<QPushButton>(box, "btnNo"), Qt::LeftButton);
            },
            kStepMs);
        // "btnNo" on the entrust form is the reset button, while "btnNo" in the question box is
        // the refusal; the parent passed to Child tells them apart.
        QTest::mouseClick(Child<QPushButton>(gridForm, "btnNo"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !resetText.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the reset question answered"));
        EXPECT_TRUE(resetText.contains(QStringLiteral("是否清空所有委托记录?"))) << resetText.toStdString();
        EXPECT_EQ(rows->rowCount(), 3) << "kept";
        // "布局设置" on the instruction page opens the column chooser, cancelled.
        bool chooser = false;
        testing_support::WhenModalNamed(
            QStringLiteral("SelectFieldsForm"),
            [&](QWidget* dialog) {
                chooser = true;
                QTest::mouseClick(Child<QWidget>(dialog, "btnCancel"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QWidget>(w, "btnset"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return chooser && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the column chooser shown and closed"));
        // The row is read with the mouse before sending.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(rows->index(0, code)).center());
        QStringList captions;
        // The confirmation, then the result.
        AnswerEach(&captions, 2);
        QTest::mouseClick(Child<QPushButton>(gridForm, "btnYes"), Qt::LeftButton);
        // Both conditions are needed: the rows may leave while the result dialog is still open,
        // and the captions are compared right after.
        ASSERT_TRUE(desk.WaitFor([&] { return rows->rowCount() == 0 && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the accepted rows gone"));
        EXPECT_EQ(captions, (QStringList{QStringLiteral("委托确认"), QStringLiteral("提示信息")}))
            << captions.join(u' ').toStdString();
        // The entrust page lists them at once, the instruction page shows the entrusted amount.
        journeys::ClickTab(w, QStringLiteral("委托查询"));
        // The instruction page has a grid of the same name, "DBGridEh1", so the search starts from
        // the entrust page's own frame.
        QWidget* entrusts = w->findChild<QWidget*>(QStringLiteral("frmMainEntrustQuery"));
        ASSERT_TRUE(entrusts);
        auto* entrustGrid = entrusts->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1"));
        ASSERT_TRUE(entrustGrid);
        // A page that loads after the send shows them under their batch's row, folded.
        const auto listed = [&] {
            return journeys::GridShows(entrustGrid, QStringLiteral("600000")) &&
                   journeys::GridShows(entrustGrid, QStringLiteral("600036")) &&
                   journeys::GridShows(entrustGrid, QStringLiteral("600030"));
        };
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                // Batches are unfolded only when the securities aren't visible yet, then the grid
                // is read again. This is repeated on every poll, because the page may load between
                // two of them.
                if (listed())
                    return true;
                journeys::OpenBatchRows(entrusts);
                return listed();
            },
            kStepMs, "the three entrusts on the entrust page"))
            << [&] {
                   // Evaluated only if the wait fails: it prints at most 10 rows of 8 cells,
                   // enough to see what the page showed instead.
                   QStringList cells;
                   const QAbstractItemModel* em = entrustGrid->model();
                   for (int r = 0; em && r < em->rowCount() && r < 10; ++r)
                       for (int c = 0; c < em->columnCount() && c < 8; ++c)
                           cells << em->index(r, c).data().toString();
                   return cells.join(u'|').toStdString();
               }();
        journeys::ClickTab(w, QStringLiteral("指令查询"));
        const int entrusted = Column(m, QStringLiteral("已委托"));
        ASSERT_GE(entrusted, 0);
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                // The sell may already have left the page, which counts as done; if it is still
                // listed, its entrusted amount must read "3,000".
                const int row = RowOf(m, QStringLiteral("912491"));
                return row < 0 || m->index(row, entrusted).data().toString() == QStringLiteral("3,000");
            },
            kStepMs, "the sell instruction entrusted"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("组合交易")));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), script}}, nullptr, [](testing_support::BackOfficeFixture& bo) {
        // The inner select sorts by instruction number, so 910001 comes first although 912491 was
        // ticked first. Comparing the whole string also catches a second entrust for one
        // instruction, which would add another entry. Amounts are stored without the grid's
        // thousands separator.
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select group_concat(l_daily_instruction_no || '/' || c_launch_flag || '/' || "
                                             "l_entrust_amount, ' ') from (select * from tentrusts where "
                                             "l_daily_instruction_no in (912491, 910001, 912493) order by "
                                             "l_daily_instruction_no)"))
                      .toString(),
                  QStringLiteral("910001/A/10000 912491/A/3000 912493/A/2000"));
    });
}

}  // namespace
