// "套利交易" as lina uses it: the template "石化民生" built ("K") against IF2703 at one copy, "确定",
// the confirmation answered; the result lists both legs, "委托查询" shows them at once (under their
// batch's row) and the simulated market fills them.
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "framework/data/common/progdir.h"
#include "testing/drawn.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// Both the menu entry and the title of the window it opens, so one constant serves opening,
// waiting and closing.
const QString kCaption = QStringLiteral("套利交易");

// The basis board's choice of contracts, per operator.
QString SelectionFile()
{
    // One test deletes this file and another writes it, each before the page is opened, so that
    // neither depends on the choice a former run left behind.
    return ProgramFile(QStringLiteral("config\\spreadingtrade\\SelectSpreadStock.ini"));
}

using journeys::ClickTab;

// True when a visible item view anywhere under the page shows the code. Views on hidden tabs are
// passed over, as they may hold the code without the operator seeing it.
bool Listed(QWidget* page, const QString& code)
{
    for (QAbstractItemView* v : page->findChildren<QAbstractItemView*>())
        if (v->model() && v->isVisible() && journeys::RowsShowing(v, code) > 0)
            return true;
    return false;
}

// Both codes on the page, its batch rows opened while they are not.
bool LegsListed(QWidget* page, const QString& one, const QString& other)
{
    // Serves as a wait condition and so runs many times; batch rows are opened only in rounds
    // where a code is still missing. The two codes may stand in different views of the page.
    if (Listed(page, one) && Listed(page, other))
        return true;
    journeys::OpenBatchRows(page);
    return Listed(page, one) && Listed(page, other);
}

// The lines of a list dialog's grid, its title and caption.
struct Shown {
    // caption is the window title. title is the heading label inside the dialog, or the whole box
    // text where that label is missing or empty.
    QString caption, title;
    // One entry per grid row with its cells joined by "|", so that section('|', 0, 0) gets the
    // first cell back. Stays empty for a box without a grid.
    QStringList lines;
};

// Reads the next list dialog and the one it raises into Seen, each answered "确定".
void WatchListDialogs(std::vector<Shown>& Seen)
{
    // Holds Seen by reference, and the copies handed to the watchers do too. The caller's vector
    // has to outlive both dialogs, which is why the tests keep it in the script and wait for two
    // entries.
    const auto read = [&Seen](QWidget* box) {
        Shown s{box->windowTitle(), QString(), {}};
        if (auto* sub = Child<QLabel>(box, "lblSecTitle"))
            s.title = sub->text();
        if (auto* list = box->findChild<QAbstractItemView*>(); list && list->model())
            for (int r = 0; r < list->model()->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < list->model()->columnCount(); ++c)
                    cells << list->model()->index(r, c).data().toString();
                s.lines << cells.join(QLatin1Char('|'));
            }
        if (s.title.isEmpty())
            s.title = testing_support::BoxText(box);
        // Stored before the button is pressed. The click may raise the next dialog and return only
        // after that one is closed, so storing afterwards would put the result ahead of the
        // confirmation.
        Seen.push_back(s);
        // The first of the two buttons that is visible is pressed; a dialog with neither is closed
        // instead, so that it cannot block the script.
        for (const char* name : {"btnEnter", "btnOK"})
            if (auto* b = Child<QPushButton>(box, name); b && b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        box->close();
    };
    // Only sets up the watch and returns. It has to be called before the click that opens the
    // first dialog, because that click may not come back until the dialogs are gone.
    testing_support::WhenModal(
        [read](QWidget* box) {
            // The second watch is set before the first dialog is answered, since the answer is
            // what brings the second one up. Set after read(), it could come too late for a dialog
            // that the click itself waits on.
            testing_support::WhenModal(read, box, kStepMs);
            read(box);
        },
        nullptr, kStepMs);
}

// The choices go in on the ticket and come out as lines in the basket: the template gives two
// shares, the contract one futures line. Each wait holds until the basket has caught up with the
// last choice, so "确定" sends three lines. The back office is asked at the end whether all three
// were dealt.
TEST(SpreadTradingJourney, LinaSendsATemplateAgainstIF2703AndThePanesFollow)
{
    const journeys::Script script = [](Desk& desk) {
        // A station where nobody chose the basis board's contracts yet: the demo's are there.
        QFile::remove(SelectionFile());
        desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
        QWidget* w = desk.WaitForWindow(kCaption, 0);
        ASSERT_TRUE(w);
        QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmFuturequerydesk"));
        QWidget* basket = w->findChild<QWidget*>(QStringLiteral("frmFQCombiEntrust"));
        ASSERT_TRUE(ticket && basket);
        auto* board = Child<QTableView>(w->findChild<QWidget*>(QStringLiteral("frmSpreadHQQuery")), "dbgBaseHQ");
        ASSERT_TRUE(board);
        const int lastColumn = testing_support::ColumnTitled(board, QStringLiteral("最新价"));
        ASSERT_GE(lastColumn, 0);
        // Satisfied only when each contract has exactly one row and no row on the board lacks a
        // last price. A board that lists the contracts before their quotes arrive keeps the wait
        // going.
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                const QAbstractItemModel* m = board->model();
                if (journeys::RowsShowing(board, QStringLiteral("IF2701")) != 1 ||
                    journeys::RowsShowing(board, QStringLiteral("IF2703")) != 1)
                    return false;
                for (int r = 0; r < m->rowCount(); ++r)
                    if (m->index(r, lastColumn).data().toString().isEmpty())
                        return false;
                return true;
            },
            kStepMs, "the demo's two index futures on \"股指行情\" with their last prices"))
            <<
            [&] {
                // Evaluated only on failure. An entry that ends after the code points to the
                // contract whose price did not come.
                QStringList lines;
                const QAbstractItemModel* m = board->model();
                for (int r = 0; r < m->rowCount(); ++r)
                    lines << m->index(r, 0).data().toString() + QLatin1Char(' ') + m->index(r, lastColumn).data().toString();
                return lines.join(QLatin1String(", ")).toStdString();
            }();
        // The named control is a composite; the combo box to be operated is a child inside it.
        auto* templates = Child<QWidget>(ticket, "bscCombiName")->findChild<QComboBox*>();
        ASSERT_TRUE(templates);
        QAbstractItemView* grid = Child<QAbstractItemView>(basket, "dbgrdhEntrust");
        ASSERT_TRUE(grid);

        // The template by mouse; the basket lists its two shares.
        w->window()->activateWindow();
        // Matched by part of the text, so the item may show more than the template's name.
        journeys::ChooseItem(templates, QStringLiteral("石化民生"), Qt::MatchContains);
        // Waits for the combo box to be enabled again as well as for the rows, so that the
        // contract is not typed while the template is still being worked on.
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                return journeys::RowsShowing(grid, QStringLiteral("600028")) == 1 &&
                       journeys::RowsShowing(grid, QStringLiteral("600016")) == 1 && templates->isEnabled();
            },
            kStepMs, "the template's shares in the basket"));

        // The contract typed and taken from the list, then the copies.
        auto* contract = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        // "edtValue" occurs in several composites of the ticket, so it is looked up through its
        // own parent and not from the ticket directly.
        auto* copies = Child<QWidget>(ticket, "bcdtTradeAmount")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
        ASSERT_TRUE(contract && copies);
        w->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk"));
        // Clicking the copies box makes the contract box lose the focus, and the events are then
        // run. A complaint about the contract on leaving it would thus fall inside the watched
        // stretch.
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            QTest::mouseClick(contract, Qt::LeftButton);
            QTest::keyClicks(contract, QStringLiteral("IF2703"));
            QTest::keyClick(contract, Qt::Key_Down);
            QTest::keyClick(contract, Qt::Key_Return);
            QTest::mouseClick(copies, Qt::LeftButton);
            QApplication::processEvents();
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        // The text is put together here, so later failures in this script report the contract and
        // the focus as they were right after typing, not as they are when the failure occurs.
        SCOPED_TRACE((QStringLiteral("contract ") + contract->text() + QStringLiteral(", focus ") +
                      (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()))
                         .toStdString());
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(grid, QStringLiteral("IF2703")) == 1; }, kStepMs,
                                 "the futures line"));
        // The script only clicked this box and typed nothing, so the 1 is what the ticket itself
        // supplies.
        EXPECT_EQ(copies->text(), QStringLiteral("1"));
        auto* usable = Child<QWidget>(ticket, "bcdtEnableCopy")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
        ASSERT_TRUE(usable);
        // The commas go first because toInt() gives 0 for text such as "1,250". An empty box also
        // gives 0 and keeps the wait going. text() returns a copy, so the box itself is not
        // altered.
        EXPECT_TRUE(desk.WaitFor([&] { return usable->text().remove(QLatin1Char(',')).toInt() >= 1; }, kStepMs,
                                 "the copies her unit allows"));
        desk.Picture("spread-trading");

        // "确定": the list of the three orders, "确定"; the result, "确定".
        std::vector<Shown> shown;
        WatchListDialogs(shown);
        QTest::mouseClick(Child<QPushButton>(ticket, "btnYes"), Qt::LeftButton);
        // Two entries alone do not mean that the dialogs are gone, as each is stored before its
        // button is pressed. The second condition waits until the result is closed too. Being
        // fatal, the assertion also guards shown[0] and shown[1] below.
        ASSERT_TRUE(desk.WaitFor([&] { return shown.size() >= 2 && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the confirmation and the result"));
        QStringList seen;
        for (const Shown& s : shown)
            seen << s.caption + QLatin1Char('/') + s.title + QLatin1Char('/') + s.lines.join(QLatin1Char(','));
        SCOPED_TRACE(seen.join(QStringLiteral(" ; ")).toStdString());
        EXPECT_EQ(shown[0].caption, QStringLiteral("委托确认"));
        // Three orders: the shares 600028 and 600016 bought, the contract IF2703 sold.
        EXPECT_TRUE(shown[0].title.contains(QStringLiteral("共3笔委托，买入2笔，卖出1笔。")));
        EXPECT_EQ(shown[1].caption, QStringLiteral("信息提示"));
        EXPECT_TRUE(shown[1].title.contains(QStringLiteral("成功下达委托3笔，触发风控0条。")));
        QStringList codes;
        // Keeps the first cell of each result line, the code. Sorting makes the comparison
        // independent of the order in which the orders were listed; digits sort before letters, so
        // IF2703 comes last.
        for (const QString& l : shown[1].lines)
            codes << l.section(QLatin1Char('|'), 0, 0);
        codes.sort();
        EXPECT_EQ(codes, (QStringList{QStringLiteral("600016"), QStringLiteral("600028"), QStringLiteral("IF2703")}))
            << "both legs";
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(grid, QStringLiteral("600028")) == 0; }, kStepMs,
                                 "the basket emptied for the next one"));

        // "委托查询" lists them without a refresh.
        QWidget* lower = w->findChild<QWidget*>(QStringLiteral("pgcfuturestock"));
        ASSERT_TRUE(lower);
        ClickTab(lower, QStringLiteral("委托查询"));
        QWidget* entrusts = w->findChild<QWidget*>(QStringLiteral("tsfuturestockentrust"));
        ASSERT_TRUE(entrusts);
        // One share stands for the stock leg here; 600016 is covered by the result list above and
        // the back-office count below.
        EXPECT_TRUE(desk.WaitFor([&] { return LegsListed(entrusts, QStringLiteral("600028"), QStringLiteral("IF2703")); },
                                 kStepMs, "both legs on the entrust page"));
        // The simulated market fills them.
        desk.Admin({{"command", "match"}, {"mode", "immediate"}});
        desk.CloseWithTab(kCaption);
    };
    journeys::RunJourneys({{DemoOperator("lina"), script}}, {}, [](testing_support::BackOfficeFixture& bo) {
        // Counting distinct codes keeps an instrument with several entrusts from counting twice.
        // Any dealt amount above zero is enough, so the 3 says that every instrument was dealt in,
        // not that each was filled completely.
        Statement s = bo.office().database().prepare(
            QStringLiteral("select count(distinct vc_report_code) from tentrusts where c_launch_flag = 'D' and "
                           "l_deal_amount > 0 and vc_report_code in ('600028', '600016', 'IF2703')"));
        // A prepared statement has no row to read until it is stepped. A count without grouping
        // gives exactly one row, even when nothing matches.
        EXPECT_TRUE(s.step());
        EXPECT_EQ(s.integer(0), 3) << "the market filled both legs";
    });
}

// "股指行情": lina picks IF2703 in "行情设置" by mouse, the board lists it with its live quote and
// its basis against the CSI 300 index, and a double click hands it to the ticket of "期现交易".
TEST(SpreadTradingJourney, LinaPicksAnIndexFutureOnTheBasisBoardAndTradesItFromADoubleClick)
{
    const journeys::Script script = [](Desk& desk) {
        // Her own choice so far: IF2703 offered, not shown.
        {
            // Opening a file for writing does not create missing folders, so the path is made
            // first.
            QDir().mkpath(QFileInfo(SelectionFile()).absolutePath());
            // The block around it matters: the file is closed, and its content written out, when
            // selection goes out of scope, before the page is opened.
            QFile selection(SelectionFile());
            ASSERT_TRUE(selection.open(QIODevice::WriteOnly | QIODevice::Truncate));
            selection.write("[TfrmSelectSpreadStock-3]\nHqSpreadStock1=false|IF2703ZJ\n");
        }
        desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
        QWidget* w = desk.WaitForWindow(kCaption, 0);
        ASSERT_TRUE(w);
        QWidget* board = w->findChild<QWidget*>(QStringLiteral("frmSpreadHQQuery"));
        QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmFuturequerydesk"));
        ASSERT_TRUE(board && ticket);
        auto* grid = Child<QTableView>(board, "dbgBaseHQ");
        ASSERT_TRUE(grid && grid->isVisible());
        // The empty board is the starting point that makes the single row after the picker mean
        // something.
        EXPECT_EQ(grid->model()->rowCount(), 0) << "nothing chosen yet";

        // "行情设置": IF2703 ticked by a click on its check cell, "确认".
        bool picked = false;
        // Registered before the button is clicked, as that click may last as long as the picker is
        // open. The handler works on the picker meanwhile and reports through picked, which
        // belongs to the script.
        testing_support::WhenModal(
            [&](QWidget* picker) {
                auto* list = Child<QTableView>(picker, "dbgSelectStock");
                ASSERT_TRUE(list);
                int row = -1;
                // The code stands in column 1 and the tick in column 0, so the row is found by one
                // and clicked in the other.
                for (int r = 0; r < list->model()->rowCount() && row < 0; ++r)
                    if (list->model()->index(r, 1).data().toString() == QStringLiteral("IF2703"))
                        row = r;
                ASSERT_GE(row, 0) << "IF2703 on offer";
                // visualRect() answers in viewport coordinates, which is why the click goes to the
                // viewport and not to the table.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(list->model()->index(row, 0)).center());
                // Read from the model before "确认", while the picker is still up; the result is
                // checked after it has closed.
                picked = list->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
                QTest::mouseClick(Child<QPushButton>(picker, "btnConfirm"), Qt::LeftButton);
            },
            nullptr, kStepMs);
        QTest::mouseClick(Child<QToolButton>(board, "btnDefineStock"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !QApplication::activeModalWidget(); }, kStepMs, "the picker closed"));
        EXPECT_TRUE(picked);
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(grid, QStringLiteral("IF2703")) == 1; }, kStepMs,
                                 "IF2703 on the board"));
        // The feed's quote arrives: the last price column fills.
        EXPECT_TRUE(desk.WaitFor([&] { return !grid->model()->index(0, 4).data().toString().isEmpty(); }, kStepMs,
                                 "its last price"));
        // "基差": the contract's last price less the CSI 300 index's, tens of points, not the price.
        int basisColumn = -1, lastColumn = -1;
        // Both positions come from one pass over the headers and stay at -1 when a title is
        // missing, which the two assertions below turn into a clear failure.
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
            if (title == QStringLiteral("基差"))
                basisColumn = c;
            else if (title == QStringLiteral("最新价"))
                lastColumn = c;
        }
        ASSERT_GE(basisColumn, 0);
        ASSERT_GE(lastColumn, 0);
        // The shown number, without its thousands commas and the rise or fall arrow.
        const auto number = [&](int Column) {
            // Works on a copy of the text. "3,912.4↑" loses its comma, then characters from the
            // end up to the last digit, and gives 3912.4. A minus sign in front survives, and an
            // empty cell gives 0.
            QString t = grid->model()->index(0, Column).data().toString().remove(QLatin1Char(','));
            while (!t.isEmpty() && !t.back().isDigit())
                t.chop(1);
            return t.toDouble();
        };
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                // A last price over 1000 shows that a quote has come. The basis must stay under 5%
                // of it: at 3900 that is below 195, so a basis equal to the price itself, as with
                // no index value to subtract, is turned down.
                const double last = number(lastColumn), basis = number(basisColumn);
                // The raw text is needed as well. An empty cell counts as 0 in number() and would
                // pass the 5% limit, so it is excluded by itself. What follows the decimal point,
                // arrow included, may take four characters at most, which catches an unrounded
                // difference.
                const QString shown = grid->model()->index(0, basisColumn).data().toString();
                return last > 1000 && !shown.isEmpty() && std::abs(basis) < last * 0.05 &&
                       shown.section(QLatin1Char('.'), 1).size() <= 4;
            },
            kStepMs, "the basis against the index"))
            << grid->model()->index(0, basisColumn).data().toString().toStdString() << " at "
            << grid->model()->index(0, lastColumn).data().toString().toStdString();

        // The double click: the trade page with the contract on the ticket.
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            // An operator's double click starts with a plain click on the same row, so both are
            // sent, to the middle of the first cell.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
            QApplication::processEvents();
        });
        // Boxes raised by the double click are not failures in themselves here; their text only
        // goes along with any later failure.
        SCOPED_TRACE(boxes.join(QLatin1Char('|')).toStdString());
        auto* lower = w->findChild<QTabWidget*>(QStringLiteral("pgcfuturestock"));
        ASSERT_TRUE(lower);
        EXPECT_EQ(lower->currentWidget()->objectName(), QStringLiteral("tsfuturestocktrade"));
        auto* contract = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        ASSERT_TRUE(contract);
        // Looks for the code within the text, as the box may show more than the code once the
        // contract is taken.
        EXPECT_TRUE(desk.WaitFor([&] { return contract->text().contains(QStringLiteral("IF2703")); }, kStepMs,
                                 "the contract on the ticket"));
        desk.CloseWithTab(kCaption);
    };
    journeys::RunJourney(DemoOperator("lina"), script);
}

// "套利行情": on a fresh station the board holds the demo's pair IF2701/IF2703 with its quotes;
// lina adds the reversed pair in "行情设置" by keys and mouse, the board lists both, and a double
// click on the demo's pair shows the pair page "套利交易".
TEST(SpreadTradingJourney, LinaKeepsAPairOnThePairBoardAndADoubleClickShowsThePairPage)
{
    const journeys::Script script = [](Desk& desk) {
        // The pair board has a file of its own, apart from the one SelectionFile() names. It is
        // removed before the page opens, so a pair added in an earlier run cannot turn up here.
        QFile::remove(ProgramFile(QStringLiteral("config\\spreadingtrade\\SelectSpreadFutureStock.ini")));
        desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
        QWidget* w = desk.WaitForWindow(kCaption, 0);
        ASSERT_TRUE(w);
        ClickTab(w->findChild<QWidget*>(QStringLiteral("PageControl1")), QStringLiteral("套利行情"));
        QWidget* board = w->findChild<QWidget*>(QStringLiteral("frmSpreadFutureHQQuery"));
        ASSERT_TRUE(board);
        auto* grid = Child<QTableView>(board, "dbgBaseHQ");
        ASSERT_TRUE(grid);
        ASSERT_TRUE(desk.WaitFor([&] { return grid->isVisible(); }, kStepMs, "the pair board"));
        // Text for the failure messages: every shown column as "title=value". The row has to
        // exist, so the first use below tests the row count before calling it.
        const auto shownRow = [&](int Row) {
            QStringList cells;
            for (const QString& title : testing_support::ShownTitles(grid))
                cells << title + QLatin1Char('=') +
                             grid->model()->index(Row, testing_support::ColumnTitled(grid, title)).data().toString();
            return cells.join(QLatin1Char(' ')).toStdString();
        };
        const int last1 = testing_support::ColumnTitled(grid, QStringLiteral("最新价"));
        // The legs' bid volumes come only with their quotes.
        const int bids1 = testing_support::ColumnTitled(grid, QStringLiteral("买量1"));
        const int bids2 = testing_support::ColumnTitled(grid, QStringLiteral("买量2"));
        // Checked together before use, as an index with column -1 would read as empty and make the
        // waits below fail without saying why.
        ASSERT_TRUE(last1 >= 0 && bids1 >= 0 && bids2 >= 0);
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                // The row count is tested first and the conditions stop at the first that fails,
                // so the cells are read only when there is exactly one row. "1/1" is the pair's
                // ratio, one lot against one.
                const QAbstractItemModel* m = grid->model();
                return m->rowCount() == 1 && m->index(0, 0).data().toString() == QLatin1String("IF2701") &&
                       m->index(0, 1).data().toString() == QLatin1String("IF2703") &&
                       m->index(0, 2).data().toString() == QLatin1String("1/1") &&
                       !m->index(0, bids1).data().toString().isEmpty() && !m->index(0, bids2).data().toString().isEmpty();
            },
            kStepMs, "the demo's pair with both legs' quotes"))
            << (grid->model()->rowCount() ? shownRow(0) : std::string("no row"));
        desk.Picture("spread-trading-pairs", w);

        // "行情设置": the reversed pair typed and taken from the lists, "增加", "确认", "是".
        QStringList asked;
        // Set up before the button below opens the picker. Everything in the handler runs while
        // that click is still in progress, and asked is filled through a pointer, so it has to
        // live in the script and not in the handler.
        testing_support::WhenModal(
            [&](QWidget* picker) {
                auto* list = Child<QTableView>(picker, "dbgSelectStock");
                EXPECT_EQ(list->model()->rowCount(), 1) << "the demo's pair";
                // Enters one leg: the old content is marked and replaced, the code is taken from
                // the list by keys, and the events are run so that the first leg has settled
                // before the second box is clicked.
                const auto type = [&](const char* name, const QString& code) {
                    auto* edit = Child<QWidget>(picker, name)->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
                    ASSERT_TRUE(edit);
                    QTest::mouseClick(edit, Qt::LeftButton);
                    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(edit, code);
                    QTest::keyClick(edit, Qt::Key_Down);
                    QTest::keyClick(edit, Qt::Key_Return);
                    QApplication::processEvents();
                };
                type("bcstckfirst", QStringLiteral("IF2703"));
                type("bcstcksecond", QStringLiteral("IF2701"));
                // A refusal would show up as a box, for instance if the reversed pair were held to
                // be the same as the demo's. No box and a second row together show that the order
                // of the legs counts.
                const QStringList refused = testing_support::RefuseBoxesDuring(
                    [&] { QTest::mouseClick(Child<QPushButton>(picker, "btnAdd"), Qt::LeftButton); });
                EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(list->model()->rowCount(), 2) << "a reversed pair is another line";
                // The question about saving comes up inside the click on "确认", so the answer has
                // to be arranged first. Its text is kept in asked for the comparison after the
                // picker has closed.
                testing_support::AnswerBoxes(&asked, 1, picker);
                QTest::mouseClick(Child<QPushButton>(picker, "btnConfirm"), Qt::LeftButton);
            },
            nullptr, kStepMs);
        QTest::mouseClick(Child<QToolButton>(board, "btnDefineStock"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !QApplication::activeModalWidget(); }, kStepMs, "the picker closed"));
        EXPECT_EQ(asked, QStringList{QStringLiteral("行情设置信息发生变化,是否保存？")});
        ASSERT_TRUE(desk.WaitFor([&] { return grid->model()->rowCount() == 2; }, kStepMs, "both pairs on the board"));
        // The new pair heads the list.
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("IF2703"));
        EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("IF2701"));
        EXPECT_EQ(grid->model()->index(1, 0).data().toString(), QStringLiteral("IF2701"));
        EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("IF2703"));
        // Row 0 is the added pair, whose quotes are waited for separately; those of the demo's
        // pair were there before.
        EXPECT_TRUE(desk.WaitFor([&] { return !grid->model()->index(0, last1).data().toString().isEmpty(); }, kStepMs,
                                 "the new pair's quotes"))
            << shownRow(0);

        // Row 1, because the added pair has taken row 0 and moved the demo's pair down. Row 0
        // would put the legs on the ticket the other way round.
        const QPoint at = grid->visualRect(grid->model()->index(1, 0)).center();
        // Without live quotes both legs come at 0: the first price's check says so and keeps
        // the focus there.
        const QStringList told = testing_support::RefuseBoxesDuring([&] {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        });
        // Exactly one box is expected, and the assertion is fatal because told[0] is read next.
        ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(told[0].section(QLatin1Char('\n'), 0, 0), QStringLiteral("限价委托，委托价格必须大于零"));
        auto* lower = w->findChild<QTabWidget*>(QStringLiteral("pgcfuturestock"));
        ASSERT_TRUE(lower);
        // The page is shown in spite of the message about the price: the box interrupts the
        // filling of the ticket, not the change of page.
        EXPECT_EQ(lower->currentWidget()->objectName(), QStringLiteral("tsPairTrade"));

        // "两腿交易" holds the pair: IF2701 bought, IF2703 sold, one lot each at one copy.
        QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmPairTrade"));
        ASSERT_TRUE(ticket);
        ASSERT_TRUE(desk.WaitFor([&] { return ticket->isVisible(); }, kStepMs, "the pair ticket"));
        // Reads a composite's inner edit by the composite's name. A missing edit gives an empty
        // text, which equals no expected value and turns into 0 as a number, so the checks below
        // fail instead of crashing on it.
        const auto field = [&](const char* name) {
            auto* e = Child<QWidget>(ticket, name)->findChild<QLineEdit*>(QStringLiteral("edtValue"));
            return e ? e->text() : QString();
        };
        EXPECT_TRUE(Child<QRadioButton>(ticket, "rbBuy")->isChecked());
        EXPECT_EQ(field("edtEntrustAmount"), QStringLiteral("1"));
        EXPECT_EQ(field("edtEntrustAmount2"), QStringLiteral("1"));
        // The demo feed has no live quote for these contracts: lina types both prices.
        const auto typePrice = [&](const char* name, const QString& price) {
            // Selecting everything first makes the typed price replace the 0 or the former price,
            // and Tab leaves the box so that the entry is completed.
            auto* e = Child<QWidget>(ticket, name)->findChild<QLineEdit*>(QStringLiteral("edtValue"));
            ASSERT_TRUE(e);
            QTest::mouseClick(e, Qt::LeftButton);
            e->selectAll();
            QTest::keyClicks(e, price);
            QTest::keyClick(e, Qt::Key_Tab);
        };
        typePrice("edtEntrustPrice", QStringLiteral("3912.4"));
        // Page Up adds one tick (0.2 on IF).
        auto* firstPrice = Child<QWidget>(ticket, "edtEntrustPrice")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
        QTest::mouseClick(firstPrice, Qt::LeftButton);
        QTest::keyClick(firstPrice, Qt::Key_PageUp);
        // 3912.4 plus one tick of 0.2 gives 3912.6. The comparison has a tolerance because neither
        // decimal is exact in binary, and commas are taken out before converting.
        EXPECT_NEAR(field("edtEntrustPrice").remove(QLatin1Char(',')).toDouble(), 3912.6, 1e-6);
        typePrice("edtEntrustPrice2", QStringLiteral("3920.2"));
        // Repeated after the second price is typed: filling in one leg must not alter the other.
        EXPECT_NEAR(field("edtEntrustPrice").remove(QLatin1Char(',')).toDouble(), 3912.6, 1e-6);
        EXPECT_GT(field("edtcanusebalance").remove(QLatin1Char(',')).toDouble(), 0) << "the margin both legs take";

        // "参数定制" shows the spread parameters; "取消" keeps the ticket as it was.
        QString parameters;
        // Waits for the dialog by its object name, so another modal window coming up first would
        // not be taken for it.
        testing_support::WhenModalNamed(
            QStringLiteral("frmSpreadTradeParam"),
            [&](QWidget* d) {
                parameters = d->windowTitle();
                QTest::mouseClick(Child<QPushButton>(d, "BtnNo"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(ticket, "SpeedButton1"), Qt::LeftButton);
        // The title is tested as well because "no modal window" is already true before the dialog
        // opens; only a filled title shows that it was there.
        ASSERT_TRUE(desk.WaitFor([&] { return !parameters.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the spread parameters shown and cancelled"));
        EXPECT_EQ(parameters, QStringLiteral("参数设置"));
        EXPECT_NEAR(field("edtEntrustPrice").remove(QLatin1Char(',')).toDouble(), 3912.6, 1e-6);

        // "确定": the confirmation of both legs, then the result.
        std::vector<Shown> shown;
        // A fresh vector and a fresh watch, set before "确定" for the same reason as in the template
        // test: the click may not return until both dialogs are answered.
        WatchListDialogs(shown);
        QTest::mouseClick(Child<QPushButton>(ticket, "btnYes"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return shown.size() >= 2 && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the confirmation and the result"));
        QStringList seen;
        for (const Shown& s : shown)
            seen << s.caption + QLatin1Char('/') + s.title + QLatin1Char('/') + s.lines.join(QLatin1Char(','));
        SCOPED_TRACE(seen.join(QStringLiteral(" ; ")).toStdString());
        EXPECT_EQ(shown[0].caption, QStringLiteral("委托确认"));
        // Two orders, one for each leg: IF2701 bought and IF2703 sold.
        EXPECT_TRUE(shown[0].title.contains(QStringLiteral("共2笔委托，买入1笔，卖出1笔。")));
        EXPECT_EQ(shown[1].caption, QStringLiteral("信息提示"));
        EXPECT_TRUE(shown[1].title.contains(QStringLiteral("下达成功，共2笔下达成功，0触犯风控。")));

        // "委托查询" lists both legs at once.
        ClickTab(lower, QStringLiteral("委托查询"));
        QWidget* entrusts = w->findChild<QWidget*>(QStringLiteral("tsfuturestockentrust"));
        ASSERT_TRUE(entrusts);
        // The legs may lie folded under their batch's row, which LegsListed opens when it does not
        // find both codes.
        EXPECT_TRUE(desk.WaitFor([&] { return LegsListed(entrusts, QStringLiteral("IF2701"), QStringLiteral("IF2703")); },
                                 kStepMs, "both legs on the entrust page"));
        desk.CloseWithTab(kCaption);
    };
    journeys::RunJourney(DemoOperator("lina"), script);
}

// "参数定制" on the ticket of "期现交易": lina keeps a spot price rule (Shanghai stock sales at the
// third bid less two ticks) and her risk ratio; a ratio over 100 is refused first. The back
// office holds what she kept.
TEST(SpreadTradingJourney, LinaKeepsHerSpotPriceRuleAndRiskRatioInTheSpreadParameters)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
        QWidget* w = desk.WaitForWindow(kCaption, 0);
        ASSERT_TRUE(w);
        QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmFuturequerydesk"));
        ASSERT_TRUE(ticket);
        auto* button = Child<QPushButton>(ticket, "btnSetParam");
        ASSERT_TRUE(button && button->isVisible());

        // Filled inside the dialog and compared after it has closed. A check that fails then
        // cannot leave the dialog standing open.
        QString caption, refused, sign;
        QStringList markets;
        // -1 can only remain if the handler did not get as far as counting the rules, which sets
        // that case apart from an empty list.
        int rules = -1;
        // Needed because the absence of a modal window holds before the dialog opens as well; the
        // wait below asks for both.
        bool closed = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmSpreadTradeParam"),
            [&](QWidget* d) {
                caption = d->windowTitle();
                // Picks an item by its key, taken either from the text before "|" or from the
                // item's data. An item without "|" is compared with its full text. An unknown key
                // is recorded as a failure without ending the handler, so the dialog is still
                // worked through to its button.
                const auto choose = [d](const char* picker, const QString& key) {
                    auto* combo = Child<QWidget>(d, picker)->findChild<QComboBox*>();
                    ASSERT_TRUE(combo) << picker;
                    for (int i = 0; i < combo->count(); ++i)
                        if (combo->itemText(i).section(QLatin1Char('|'), 0, 0) == key ||
                            combo->itemData(i).toString() == key) {
                            journeys::ChooseItem(combo, i);
                            return;
                        }
                    ADD_FAILURE() << picker << " offers no " << key.toStdString();
                };
                auto* market = Child<QWidget>(d, "bcMarket")->findChild<QComboBox*>();
                ASSERT_TRUE(market);
                // The offered markets are noted before one is chosen, and their number is checked
                // after the dialog has closed.
                for (int i = 0; i < market->count(); ++i)
                    markets << market->itemText(i);
                choose("bcMarket", QStringLiteral("1"));
                choose("bcAssetClass", QStringLiteral("2"));
                choose("bcDirection", QStringLiteral("2"));
                choose("bcPriceLevel", QStringLiteral("4"));
                // Read after the direction is chosen, since the sign depends on it: for a sale the
                // points are taken off the price.
                sign = Child<QLabel>(d, "lblPointsSign")->text();
                auto* points = Child<QLineEdit>(d, "edtPrice");
                ASSERT_TRUE(points);
                QTest::mouseClick(points, Qt::LeftButton);
                // Replaces the points already in the box, so that the rule gets 2 and not a longer
                // number ending in 2.
                points->selectAll();
                QTest::keyClicks(points, QStringLiteral("2"));
                QTest::mouseClick(Child<QPushButton>(d, "btnaddprice"), Qt::LeftButton);
                rules = Child<QAbstractItemView>(d, "grdPriceSets")->model()->rowCount();

                auto* ratio = Child<QLineEdit>(d, "edtRiskRatio");
                ASSERT_TRUE(ratio);
                // Has to be in place before the press on "BtnYes", because the refusal is raised
                // inside that press. It keeps the first line of the message and closes the box,
                // which lets the press return.
                testing_support::WhenModal(
                    [&](QWidget* box) {
                        refused = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
                        testing_support::CloseBox(box);
                    },
                    d, kStepMs);
                QTest::mouseClick(ratio, Qt::LeftButton);
                ratio->selectAll();
                // 101 is the first whole number outside the allowed 0 to 100.
                QTest::keyClicks(ratio, QStringLiteral("101"));
                QTest::mouseClick(Child<QPushButton>(d, "BtnYes"), Qt::LeftButton);
                ASSERT_TRUE(d->isVisible()) << "a ratio over 100 keeps the dialog open";
                // Marks the refused 101 again, so that 80 takes its place instead of being typed
                // onto it.
                ratio->selectAll();
                QTest::keyClicks(ratio, QStringLiteral("80"));
                // Space presses a focused push button in Qt, so the second attempt goes by
                // keyboard where the first went by mouse.
                QTest::keyClick(Child<QPushButton>(d, "BtnYes"), Qt::Key_Space);
                closed = !d->isVisible();
            },
            kStepMs);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return closed && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the dialog kept and closed"));
        EXPECT_EQ(caption, QStringLiteral("参数设置"));
        EXPECT_EQ(markets.size(), 2) << markets.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(sign, QStringLiteral("-")) << "a sale takes the points off";
        EXPECT_EQ(rules, 1);
        EXPECT_EQ(refused, QStringLiteral("风控市值比例只能从[0-100]。"));
        desk.CloseWithTab(kCaption);
    };
    journeys::RunJourneys({{DemoOperator("lina"), script}}, {}, [](testing_support::BackOfficeFixture& bo) {
        // Fetches one stored setting of operator 3 by its key; all keys asked for below lie in the
        // same section.
        const auto value = [&bo](const char* key) {
            return bo.office()
                .database()
                .scalar(QStringLiteral("select vc_value from toperconfigure where l_operator_no = 3 and "
                                       "vc_section = 'FutureSpreading_Param' and vc_key = '%1'")
                            .arg(QString::fromLatin1(key)))
                .toString();
        };
        // The accepted 80 is stored, and nothing of the refused 101.
        EXPECT_EQ(value("dRiskRatio"), QStringLiteral("80"));
        // The rule is one text of comma-separated fields. The choices made in the dialog come back
        // in their order: market 1, asset class 2, direction 2, then a field left unchecked, price
        // level 4 and the points. The size is asserted before the fields are indexed.
        const QStringList rule = value("spreading_stock_price").split(QLatin1Char(','));
        ASSERT_EQ(rule.size(), 6) << rule.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(rule.mid(0, 3), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2")}));
        EXPECT_EQ(rule[4], QStringLiteral("4"));
        // The points and the "|" that ends the rule. The split is by commas only, so the mark
        // stays attached to the last field.
        EXPECT_EQ(rule[5], QStringLiteral("2|"));
        // The script did not touch this setting; it is expected among the stored values next to
        // the two that were changed.
        EXPECT_EQ(value("dirInvestType"), QStringLiteral("a"));
    });
}

}  // namespace
