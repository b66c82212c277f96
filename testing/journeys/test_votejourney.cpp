// The 投票 tab of "申购/投票交易" as zhangwei works it: the vote code typed, "1,2" for (his three
// accounts holding 600000, two motions each), "确定",
// the confirmation and the result answered; "委托查询" lists the votes after F5 and the back
// office keeps them. Then the dispensed cumulative vote instruction double-clicked in "指令查询"
// fills the grid with its rows, which a Space does not untick.
#include "testing/drawn.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// Grids in different panes share the object name DBGridEh1, so the search starts from the pane and
// not from the window. A missing pane or a missing grid both come back as null, which callers must
// check before use.
QAbstractItemView* PaneGrid(QWidget* w, const char* pane)
{
    QWidget* p = w->findChild<QWidget*>(QString::fromLatin1(pane));
    return p ? p->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1")) : nullptr;
}

using journeys::ClickTab;

// The shown row whose tree caption holds the text, or -1.
int RowOf(QAbstractItemView* grid, const QString& text)
{
    // Rows are asked for without a parent index, so only the model's top-level rows are searched.
    // The first caption containing the text wins: "1.01" would also match a row reading "11.01". A
    // view with no model yet gives -1 like a missing row, so a wait can keep polling.
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; m && r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString().contains(text))
            return r;
    return -1;
}

// The texts of a column over the shown rows.
QStringList ColumnTexts(QAbstractItemView* grid, int column)
{
    // A copy of the texts, so a list taken before a key press can be compared with one taken after
    // it. Without a model the list is empty.
    QStringList out;
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; m && r < m->rowCount(); ++r)
        out << m->index(r, column).data().toString();
    return out;
}

TEST(VoteJourney, ZhangweiVotesTheHoldingsOfHisAccountsAndTakesAnInstruction)
{
    // A failed ASSERT returns from this lambda only: it skips the remaining steps of the script,
    // not the code of the enclosing test.
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("申购/投票交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("申购/投票交易"), 0);
        ASSERT_TRUE(w);
        ClickTab(Child<QTabWidget>(w, "pgcMain"), QStringLiteral("投票"));
        QWidget* entry = w->findChild<QWidget*>(QStringLiteral("frmVoteEntrust"));
        ASSERT_TRUE(entry);
        QWidget* vote = Child<QWidget>(entry, "bcVoteCode");
        ASSERT_TRUE(vote);
        auto* code = Child<QLineEdit>(vote, "edtStockCode");
        ASSERT_TRUE(code);
        w->window()->activateWindow();
        QTest::mouseClick(code, Qt::LeftButton);
        QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            // Selects whatever the edit already holds, so the typed code replaces it rather than
            // being added to it.
            QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(code, QStringLiteral("738000"));
            QTest::keyClick(code, Qt::Key_Down);
            QTest::keyClick(code, Qt::Key_Return);
            QTest::keyClick(code, Qt::Key_Return);
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        auto* forMotions = Child<QLineEdit>(entry, "edtComPrice1");
        ASSERT_TRUE(forMotions);
        QTest::mouseClick(forMotions, Qt::LeftButton);
        boxes = testing_support::RefuseBoxesDuring([&] {
            QTest::keyClicks(forMotions, QStringLiteral("1,2"));
            // Tab takes the focus out of the field, which ends the entry. It stays inside the
            // guarded block so that a box raised on leaving the field is caught too.
            QTest::keyClick(forMotions, Qt::Key_Tab);
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();

        QAbstractItemView* grid = PaneGrid(w, "frmVoteEntrustGrid");
        ASSERT_TRUE(grid);
        // The rows may arrive after the key presses have returned, so the grid is polled rather
        // than read once.
        ASSERT_TRUE(desk.WaitFor([&] { return RowOf(grid, QStringLiteral("恒远稳健增长混合")) >= 0; }, kStepMs,
                                 "fund 1's holding under each motion"));
        // The top row reads exactly "1", the first motion typed, so the fund found above stands
        // below a motion row.
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("1"));

        // The handlers below fill these by reference. The confirmation is read first and the
        // result last, so waiting for the second string covers both.
        QString confirmed, reported;
        // Armed before 确定 is clicked, since a modal box can hold that click until it is closed.
        // Both boxes have the same object name, so the handler for the result is armed only from
        // within the confirmation's, and before its button is pressed.
        testing_support::WhenModalNamed(
            QStringLiteral("frmErrorDlg"),
            [&](QWidget* confirmation) {
                // Title and text are joined by a bar, so "委托确认|" at the start matches the whole
                // title and not just its beginning.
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
        QTest::mouseClick(Child<QPushButton>(entry, "btnYes"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !reported.isEmpty(); }, kStepMs, "the votes' result"));
        EXPECT_TRUE(confirmed.startsWith(QStringLiteral("委托确认|"))) << confirmed.toStdString();
        // Three accounts times two motions make the 6 votes; the result and the stored rows must
        // give the same number.
        EXPECT_TRUE(confirmed.contains(QStringLiteral("对浦发投票[738000] 共投6票。"))) << confirmed.toStdString();
        EXPECT_TRUE(reported.startsWith(QStringLiteral("信息提示|"))) << reported.toStdString();
        EXPECT_TRUE(reported.contains(QStringLiteral("投票下达成功，共6笔下达成功。"))) << reported.toStdString();
        // The emptiness matters later too: the instruction's rows are awaited in this same grid,
        // and leftovers could be mistaken for them.
        EXPECT_EQ(grid->model()->rowCount(), 0) << "the grid is cleared";
        EXPECT_TRUE(code->text().isEmpty()) << "the entry is reset";

        auto* queries = Child<QTabWidget>(w, "pgcVoteQuery");
        ASSERT_TRUE(queries);
        ClickTab(queries, QStringLiteral("委托查询"));
        QAbstractItemView* entrusts = PaneGrid(w, "frmVoteEntrustQuery");
        ASSERT_TRUE(entrusts);
        QTest::keyClick(w->window(), Qt::Key_F5);
        EXPECT_TRUE(desk.WaitFor([&] { return RowOf(entrusts, QStringLiteral("738000")) >= 0; }, kStepMs,
                                 "the votes in the entrust query"));

        ClickTab(queries, QStringLiteral("指令查询"));
        QAbstractItemView* instructions = PaneGrid(w, "frmVoteInstrQuery");
        ASSERT_TRUE(instructions);
        ASSERT_TRUE(desk.WaitFor([&] { return RowOf(instructions, QStringLiteral("[738001]浦发累投")) >= 0; }, kStepMs,
                                 "the dispensed cumulative instruction"));
        auto* tree = static_cast<QTreeView*>(instructions);
        // Column 0 holds the tree caption, so the search starts after it. A hidden column has an
        // empty rectangle, and a click at its centre would miss the row.
        int column = 1;
        while (tree->isColumnHidden(column))
            ++column;
        const QModelIndex row = instructions->model()->index(RowOf(instructions, QStringLiteral("[738001]浦发累投")),
                                                             column);
        // visualRect is in viewport coordinates, so the row must be scrolled into view before its
        // centre can be clicked.
        instructions->scrollTo(row);
        QTest::mouseDClick(instructions->viewport(), Qt::LeftButton, {}, instructions->visualRect(row).center());
        ASSERT_TRUE(desk.WaitFor([&] { return RowOf(grid, QStringLiteral("1.02")) >= 0; }, kStepMs,
                                 "the instruction's motions in the grid"));
        EXPECT_EQ(code->text(), QStringLiteral("738001"));
        // Either way of locking passes: disabled, or enabled but read-only.
        EXPECT_FALSE(forMotions->isEnabled() && !forMotions->isReadOnly()) << "the instruction's fields are locked";
        // The tick column: the instruction's rows stay ticked.
        const QStringList before = ColumnTexts(grid, 1);
        // The click on the caption cell makes the row current for Space without touching the tick
        // cell itself.
        journeys::ClickCell(grid, grid->model()->index(RowOf(grid, QStringLiteral("1.01")), 0));
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(ColumnTexts(grid, 1), before);
        // Without this, two equally unticked lists would satisfy the comparison above.
        EXPECT_TRUE(before.contains(QStringLiteral("✓")));
        desk.Picture("vote", w);
        // The instruction's open end (20991231) shows no day; its start does.
        const int begins = testing_support::ColumnTitled(instructions, QStringLiteral("开始日期"));
        const int ends = testing_support::ColumnTitled(instructions, QStringLiteral("结束日期"));
        // A title not found would lead to an invalid index, which tells nothing about what the
        // cell draws.
        ASSERT_GE(begins, 0);
        ASSERT_GE(ends, 0);
        const int line = RowOf(instructions, QStringLiteral("[738001]浦发累投"));
        EXPECT_EQ(testing_support::DrawnIn(instructions, instructions->model()->index(line, ends)).text, QString());
        // Shows that this list does draw dates, so the blank end date is not just a column that
        // never draws.
        EXPECT_FALSE(testing_support::DrawnIn(instructions, instructions->model()->index(line, begins)).text.isEmpty());
        // The tree's captions read whole: its column as wide as its deepest, longest caption needs.
        EXPECT_GE(tree->columnWidth(0), instructions->sizeHintForColumn(0));
        auto* entryTree = qobject_cast<QTreeView*>(grid);
        ASSERT_TRUE(entryTree);
        EXPECT_GE(entryTree->columnWidth(0), grid->sizeHintForColumn(0)) << "the entry grid's accounts read whole";
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("申购/投票交易")));
    };
    journeys::RunJourney(DemoOperator("zhangwei"), script, [](testing_support::BackOfficeFixture& bo) {
        // Asks the database, not the window. The code 738000 keeps the instruction's 738001 out of
        // the count; the script loads that one but never confirms it.
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select count(*) from tentrusts where c_entrust_direction = 'O' and "
                                             "c_vote_type = '1' and l_operator_no = 2 and vc_report_code = '738000' "
                                             "and c_entrust_status = '4' and c_launch_flag = '8'"))
                      .toInt(),
                  6)
            << "the back office keeps the votes of his three accounts on both motions, reported";
    });
}

}  // namespace
