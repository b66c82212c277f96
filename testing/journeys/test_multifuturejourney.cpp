// "期货业务" → "多账户交易": lina enters IF2701 and "买入开仓" with her strategies; the grid lists her
// units with margin and openable lots, "账户未设置信息" names the account without holder, she
// picks another trade strategy and F6 walks the pages. With a holder on that account she splits
// ten lots equally over her three units, corrects one line, confirms and sends them, and "委托查询"
// lists them. The administrator also has "公司级策略".
#include "testing/journeys/desk.h"
#include "testing/modal.h"
#include "futures/quick/tests/multifutureaccount.h"

#include "framework/data/common/syspublic.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using journeys::ClickTab;
using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// One caption serves as the side bar entry, the window title waited for and the tab closed at the
// end, so the three have to read alike.
const QString kCaption = QStringLiteral("多账户交易");

// Captions of the pages an operator can see, in tab order. QTabWidget::count() includes hidden
// tabs, so each is asked for its visibility; a page kept from the operator drops out of the list
// instead of failing the comparison.
QStringList TabCaptions(QTabWidget* tabs)
{
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            shown << tabs->tabText(i).trimmed();
    return shown;
}

// The figure a column shows in the first row whose account column ("账户") reads Caption.
double Figure(QTreeView* grid, const QString& Caption, const QString& Title)
{
    const QAbstractItemModel* m = grid->model();
    // Both columns are found by their header text, so moving columns about does no harm. -1 stands
    // for a header not met yet.
    int column = -1, key = -1;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString head = m->headerData(c, Qt::Horizontal).toString().trimmed();
        if (head == Title)
            column = c;
        if (head == QStringLiteral("账户"))
            key = c;
    }
    // A missing column and a missing account both give -1, which is distinct from a shown 0. An
    // expectation of 0 therefore also proves that the row is there, and a wait for more than 0
    // goes on until the row appears.
    if (column < 0 || key < 0)
        return -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, key).data().toString().trimmed() == Caption)
            return StrToFloatNoComma(m->index(r, column).data().toString());
    return -1;
}

// The named edit is a composite widget; the field that takes the typing is the line edit
// "edtValue" inside it. The result is null when either is missing, so callers assert on it before
// typing.
QLineEdit* ValueOf(QWidget* ticket, const char* edit)
{
    QWidget* w = Child<QWidget>(ticket, edit);
    return w ? w->findChild<QLineEdit*>(QStringLiteral("edtValue")) : nullptr;
}

// A key as the user presses it on the desk: to the focused input when it lies in the window.
void Key(Desk& desk, QWidget* window, Qt::Key key)
{
    // Qt reports a focus widget only for the active window, so the window is activated and waited
    // for before the focus is read. After a timeout the key is still sent, with the failure
    // recorded.
    window->window()->activateWindow();
    EXPECT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == window->window(); }, kStepMs, "the desk"));
    QWidget* focus = QApplication::focusWidget();
    // With no focus, or with the focus outside the given window, the key goes to the window
    // itself. Callers pass the ticket or the whole desk window, depending on how far the focus may
    // have wandered.
    QTest::keyClick(focus && window->isAncestorOf(focus) ? focus : window, key);
}

// One long walk in which each step leans on the state left by the one before: the contract fills
// the directions, leaving the direction loads the units, leaving the account strategy fills the
// trade strategies. Steps can't be reordered without breaking the waits between them. The setup
// passed at the end adds the account whose missing holder the first dialog reports.
TEST(MultiFutureJourney, LinaSeesHerUnitsForABuyWithHerStrategiesAndF6WalksThePages)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("期货业务"), kCaption);
        QWidget* w = desk.WaitForWindow(kCaption, 0);
        ASSERT_TRUE(w);
        QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmMultiFutureEntrust"));
        // A failing ASSERT returns from the enclosing function only, here the script's lambda,
        // which is why the lambda returns nothing. It is used where a later line would dereference
        // the pointer, EXPECT where the walk can go on.
        ASSERT_TRUE(ticket);
        auto* pages = Child<QTabWidget>(w, "PageControl1");
        ASSERT_TRUE(pages);
        const QStringList tabs{QStringLiteral("交易主界面"), QStringLiteral("资产分析"), QStringLiteral("委托查询"),
                               QStringLiteral("成交查询")};
        // The whole list is compared, so a fifth page such as "公司级策略" becoming visible to lina
        // fails here.
        EXPECT_EQ(TabCaptions(pages), tabs);
        auto* grid = w->findChild<QTreeView*>(QStringLiteral("dbgEntrust"));
        auto* contract = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        auto* directions = Child<QWidget>(ticket, "bcEntrustDirection")->findChild<QComboBox*>();
        auto* trades = Child<QWidget>(ticket, "bctradestr")->findChild<QComboBox*>();
        ASSERT_TRUE(grid && contract && directions && trades);

        ticket->window()->activateWindow();
        // The clicks and keys below need the keyboard focus, which a line edit gets only in the
        // active window.
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == ticket->window(); }, kStepMs, "the desk"));
        QTest::mouseClick(contract, Qt::LeftButton);
        QTest::keyClicks(contract, QStringLiteral("IF2701"));
        QTest::keyClick(contract, Qt::Key_Down);    // the list's first match
        QTest::keyClick(contract, Qt::Key_Return);  // chosen
        QTest::keyClick(contract, Qt::Key_Return);  // on to the direction
        // The directions combo is filled after the contract is chosen, so a count above zero also
        // shows that the typed code was accepted.
        ASSERT_TRUE(desk.WaitFor([&] { return directions->count() > 0; }, kStepMs, "the contract's directions"));

        // Leaving the direction loads her units; the account without holder is listed.
        QString missing;
        // Registered before the Tab that brings up the dialog: a modal dialog can hold up the code
        // that raised it, so the handler has to be in place to read and close it.
        WhenModalNamed(
            QStringLiteral("frmErrorDlg"),
            [&missing](QWidget* d) {
                // Only the text's second line is kept, "账户未设置信息". Each list row then appends its
                // two cells behind bars, so one row gives "账户未设置信息|恒远期货策略|股东未设置". The equality
                // below thus also proves that the account is listed once, although it has two
                // units.
                missing = testing_support::BoxText(d).section(QLatin1Char('\n'), 1, 1);
                // The list's rows: account and message.
                if (auto* rows = d->findChild<QAbstractItemView*>())
                    for (int r = 0; r < rows->model()->rowCount(); ++r)
                        missing += QLatin1Char('|') + rows->model()->index(r, 0).data().toString() + QLatin1Char('|') +
                                   rows->model()->index(r, 1).data().toString();
                // Closed last, since the text and the rows are read from the living dialog.
                testing_support::CloseBox(d);
            },
            kStepMs);
        journeys::ChooseItem(directions, QStringLiteral("买入开仓"), Qt::MatchContains);
        QTest::keyClick(directions, Qt::Key_Tab);
        ASSERT_TRUE(desk.WaitFor([&] { return !missing.isEmpty(); }, kStepMs, "账户未设置信息"));
        EXPECT_EQ(missing, QStringLiteral("账户未设置信息|恒远期货策略|股东未设置"));
        // Two rows for the futures account and one for the bond fund make the three units that
        // "全选" is counted against further down.
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(grid, QStringLiteral("恒远期货策略")) == 2; }, kStepMs,
                                 "the two units of her futures account"));
        EXPECT_EQ(journeys::RowsShowing(grid, QStringLiteral("恒远安心债券")), 1);
        EXPECT_GT(Figure(grid, QStringLiteral("恒远安心债券"), QStringLiteral("可用保证金")), 0) << "her margin";
        // Figure gives -1 for an account it can't find, so this 0 is a figure really shown by the
        // account's first row.
        EXPECT_EQ(Figure(grid, QStringLiteral("恒远期货策略"), QStringLiteral("可用保证金")), 0);
        // The panel beside the chart has no one account to show: its margins read "——", not 0.00.
        for (const char* value : {"Lbl_Value8", "Lbl_Value10"}) {
            auto* label = w->findChild<QLabel*>(QLatin1String(value));
            ASSERT_TRUE(label) << value;
            EXPECT_EQ(label->text(), QStringLiteral("——")) << value;
        }

        // Leaving her account strategy offers the trade strategies; she picks the equal one,
        // types a total and a limit price and sees the lots it opens.
        auto* accounts = Child<QWidget>(ticket, "bcfundstr")->findChild<QComboBox*>();
        ASSERT_TRUE(accounts);
        // Nothing has been picked in this combo so far; her account strategy is expected to be
        // chosen already.
        EXPECT_TRUE(accounts->currentText().contains(QStringLiteral("期货三单元")));
        // The Tab below goes to whatever holds the focus, so the combo must hold it for the key to
        // count as leaving the account strategy.
        if (!accounts->hasFocus())
            accounts->setFocus(Qt::TabFocusReason);
        Key(desk, ticket, Qt::Key_Tab);
        // The count is exact: a strategy added to or taken from those offered to her makes this
        // wait run out, here and in the next test.
        ASSERT_TRUE(desk.WaitFor([&] { return trades->count() == 4; }, kStepMs, "her trade strategies"));
        journeys::ChooseItem(trades, QStringLiteral("期货平均分配"), Qt::MatchContains);
        QLineEdit* amount = ValueOf(ticket, "bcTradeInput");
        QLineEdit* price = ValueOf(ticket, "bcInputPrice");
        ASSERT_TRUE(amount && price);
        // Finding a child says nothing about its being shown, so the price is waited for until it
        // is visible under the chosen strategy; a click on a hidden field would be lost.
        ASSERT_TRUE(desk.WaitFor([&] { return price->isVisible(); }, kStepMs, "the limit price"));
        QTest::mouseClick(amount, Qt::LeftButton);
        journeys::TypeOver(amount, QStringLiteral("10"));
        QTest::mouseClick(price, Qt::LeftButton);
        journeys::TypeOver(price, QStringLiteral("3900"));
        // Tab leaves the price field, and with the total, the price and the strategy all given the
        // openable lots can be worked out.
        QTest::keyClick(price, Qt::Key_Tab);
        EXPECT_TRUE(
            desk.WaitFor([&] { return Figure(grid, QStringLiteral("恒远安心债券"), QStringLiteral("可开仓数量")) > 0; },
                         kStepMs, "the lots her margin opens"));
        // The same account showed a margin of 0 above, and no margin opens no lots.
        EXPECT_EQ(Figure(grid, QStringLiteral("恒远期货策略"), QStringLiteral("可开仓数量")), 0);

        // "交易策略" picks another: the split one shows no price of its own.
        journeys::ChooseItem(trades, QStringLiteral("期货持仓比例拆十手"), Qt::MatchContains);
        EXPECT_EQ(trades->currentText().contains(QStringLiteral("拆十手")), true);
        desk.Picture("multifutures", w);

        // The pick button opens "交易策略" on her strategies: she takes the single-unit one there.
        QString offered;
        WhenModalNamed(
            QStringLiteral("frmFutureMESPriceAmount"),
            [&offered](QWidget* d) {
                auto* list = Child<QTableView>(d, "dbgridStrList");
                // Both conditions have to hold before the name is noted: the list shows the
                // company's strategy, and the row of the single-unit one could be clicked.
                // Otherwise "offered" stays empty, and the failure message of the wait below
                // prints it.
                if (list && journeys::GridShows(list, QStringLiteral("公司期货平均")) &&
                    journeys::ClickRowShowing(list, QStringLiteral("期货单账户数量")))
                    offered = QStringLiteral("期货单账户数量");
                // Pressed whether or not the row was found, so that a failed pick doesn't leave
                // the modal dialog standing in the way of the following steps.
                QTest::mouseClick(Child<QPushButton>(d, "btnYes"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QToolButton>(ticket, "SpeedButton2"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return trades->currentText().contains(QStringLiteral("期货单账户数量")); }, kStepMs,
                                 "the strategy taken in 交易策略"))
            << offered.toStdString();
        EXPECT_EQ(ValueOf(ticket, "bcTradeInput")->isVisible(), true);
        // "帐户策略" lists her account strategy; closing it keeps hers.
        QString accountList;
        WhenModalNamed(
            QStringLiteral("frmMESFundInfo"),
            [&accountList](QWidget* d) {
                // The name is noted only when the list exists and shows the strategy. The dialog
                // is closed in either case, and an empty name lets the wait below fail.
                if (auto* list = Child<QTableView>(d, "dbgridStrategy"))
                    if (journeys::GridShows(list, QStringLiteral("期货三单元")))
                        accountList = QStringLiteral("期货三单元");
                testing_support::CloseBox(d);
            },
            kStepMs);
        QTest::mouseClick(Child<QToolButton>(ticket, "SpeedButton1"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !accountList.isEmpty(); }, kStepMs, "her account strategy in 帐户策略"));
        EXPECT_TRUE(accounts->currentText().contains(QStringLiteral("期货三单元")));
        // "参数定制" and "策略维护" open their dialogs.
        for (const auto& [button, dialog] :
             {std::pair{"sbSetParam", "frmParSetMultiEntrust"}, std::pair{"btnMstr", "frmMaintainStrategy"}}) {
            // Declared inside the loop so that each dialog has a flag of its own; a flag left true
            // by the first would let the second pass unopened.
            bool opened = false;
            WhenModalNamed(
                QString::fromLatin1(dialog),
                [&opened](QWidget* d) {
                    opened = true;
                    testing_support::CloseBox(d);
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(ticket, button), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return opened; }, kStepMs, dialog));
        }
        // "全选" ticks every unit, the one without holder too; again unticks them all.
        auto* all = Child<QCheckBox>(ticket, "chkSelAll");
        ASSERT_TRUE(all);
        // Counts the rows ticked in column 1, reading the model afresh on each poll. A cell
        // without a check state converts to 0, which is Qt::Unchecked, and a partly checked one is
        // not counted either, so only full ticks add up to the 3 expected below.
        const auto ticked = [&] {
            const QAbstractItemModel* m = grid->model();
            int n = 0;
            for (int r = 0; r < m->rowCount(); ++r)
                n += m->index(r, 1).data(Qt::CheckStateRole).toInt() == Qt::Checked;
            return n;
        };
        journeys::Tick(all, true);
        // Three is the bond fund's unit plus the two of the futures account, whose holder is
        // missing in this test.
        EXPECT_TRUE(desk.WaitFor([&] { return ticked() == 3; }, kStepMs, "全选 on every unit")) << ticked();
        journeys::Tick(all, false);
        EXPECT_TRUE(desk.WaitFor([&] { return ticked() == 0; }, kStepMs, "全选 off")) << ticked();

        // F6 walks the four pages and comes back to the trade page.
        QStringList walked;
        // Starting on tab 0, the four presses land on tabs 1, 2, 3 and 0 again. The current page
        // is read straight after each key, so the change has to be done by the time the key press
        // returns.
        for (int i = 0; i < tabs.size(); ++i) {
            // Sent with the whole window as its bounds, not the ticket, since the focus may lie on
            // another page once the first F6 has left the trade page.
            Key(desk, w, Qt::Key_F6);
            walked << pages->tabText(pages->currentIndex()).trimmed();
        }
        EXPECT_EQ(walked, (QStringList{tabs[1], tabs[2], tabs[3], tabs[0]}));
        EXPECT_TRUE(desk.CloseWithTab(kCaption));
    };
    // Her futures account without holder beside her bond fund's unit (the demo keeps her one
    // futures unit, which her other futures desks are built on).
    journeys::RunJourneys({{DemoOperator("lina"), script}}, multifuture_testing::AddFuturesAccountWithoutHolder);
}

// The figures of a column in the rows that read Caption in column KeyTitle (the account's).
QList<double> Figures(QAbstractItemView* grid, const QString& Caption, const QString& Title,
                      const QString& KeyTitle = QStringLiteral("账户"))
{
    // Unlike Figure this collects every matching row, in the grid's order. Two calls on an
    // unchanged grid for the same account therefore line up by index, which the margin and lots
    // pairs rely on.
    const QAbstractItemModel* m = grid->model();
    QList<double> out;
    int column = -1;
    // An empty KeyTitle makes column 0 the key without looking at the headers; otherwise the key
    // stays -1 until its header is met.
    int key = KeyTitle.isEmpty() ? 0 : -1;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString head = m->headerData(c, Qt::Horizontal).toString().trimmed();
        if (head == Title)
            column = c;
        if (!KeyTitle.isEmpty() && head == KeyTitle)
            key = c;
    }
    // When either column is missing the loop never starts and the list comes back empty, where
    // Figure would return -1.
    for (int r = 0; column >= 0 && key >= 0 && r < m->rowCount(); ++r)
        if (m->index(r, key).data().toString().trimmed() == Caption)
            out << StrToFloatNoComma(m->index(r, column).data().toString());
    return out;
}

// Follows one order from calculation to store: the lots are split, one line is changed, the three
// are sent and then read back from the query page and from the database. The setup gives the
// second account a holder, without which its two units could not take part in the split.
TEST(MultiFutureJourney, LinaSplitsTenLotsEquallyOverHerThreeUnitsAndSendsThem)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("期货业务"), kCaption);
        QWidget* w = desk.WaitForWindow(kCaption, 0);
        ASSERT_TRUE(w);
        QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmMultiFutureEntrust"));
        ASSERT_TRUE(ticket);
        auto* grid = w->findChild<QTreeView*>(QStringLiteral("dbgEntrust"));
        auto* contract = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        auto* directions = Child<QWidget>(ticket, "bcEntrustDirection")->findChild<QComboBox*>();
        auto* trades = Child<QWidget>(ticket, "bctradestr")->findChild<QComboBox*>();
        auto* calc = Child<QPushButton>(ticket, "btnCalc");
        auto* yes = Child<QPushButton>(ticket, "btnYes");
        ASSERT_TRUE(grid && contract && directions && trades && calc && yes);

        ticket->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == ticket->window(); }, kStepMs, "the desk"));
        QTest::mouseClick(contract, Qt::LeftButton);
        QTest::keyClicks(contract, QStringLiteral("IF2701"));
        QTest::keyClick(contract, Qt::Key_Down);
        QTest::keyClick(contract, Qt::Key_Return);
        QTest::keyClick(contract, Qt::Key_Return);
        ASSERT_TRUE(desk.WaitFor([&] { return directions->count() > 0; }, kStepMs, "the contract's directions"));
        journeys::ChooseItem(directions, QStringLiteral("买入开仓"), Qt::MatchContains);
        QTest::keyClick(directions, Qt::Key_Tab);
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(grid, QStringLiteral("恒远期货策略")) == 2; }, kStepMs,
                                 "her three units"));
        auto* accounts = Child<QWidget>(ticket, "bcfundstr")->findChild<QComboBox*>();
        ASSERT_TRUE(accounts);
        if (!accounts->hasFocus())
            accounts->setFocus(Qt::TabFocusReason);
        // Leaving the account strategy by Tab is what brings the trade strategies into their
        // combo.
        Key(desk, ticket, Qt::Key_Tab);
        ASSERT_TRUE(desk.WaitFor([&] { return trades->count() == 4; }, kStepMs, "her trade strategies"));
        journeys::ChooseItem(trades, QStringLiteral("期货平均分配"), Qt::MatchContains);
        QLineEdit* amount = ValueOf(ticket, "bcTradeInput");
        QLineEdit* price = ValueOf(ticket, "bcInputPrice");
        ASSERT_TRUE(amount && price);
        ASSERT_TRUE(desk.WaitFor([&] { return price->isVisible(); }, kStepMs, "the limit price"));
        QTest::mouseClick(amount, Qt::LeftButton);
        journeys::TypeOver(amount, QStringLiteral("10"));
        QTest::mouseClick(price, Qt::LeftButton);
        journeys::TypeOver(price, QStringLiteral("3900"));
        QTest::keyClick(price, Qt::Key_Tab);

        // "计算": 3, 3 and 4 lots, the unit with most margin taking the rest.
        QTest::mouseClick(calc, Qt::LeftButton);
        // The bond fund's lots are read from its single row, the futures account's as a list
        // because it has two.
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                return Figure(grid, QStringLiteral("恒远安心债券"), QStringLiteral("委托数量")) > 0 &&
                       Figures(grid, QStringLiteral("恒远期货策略"), QStringLiteral("委托数量")).size() == 2;
            },
            kStepMs, "the lines"));
        QList<std::pair<double, double>> lines;  // margin, lots
        for (const QString& name : {QStringLiteral("恒远安心债券"), QStringLiteral("恒远期货策略")}) {
            const QList<double> margins = Figures(grid, name, QStringLiteral("可用保证金"));
            const QList<double> lots = Figures(grid, name, QStringLiteral("委托数量"));
            // The i-th margin and the i-th lots come from the same row, since both lists were
            // gathered from the same grid in row order.
            for (qsizetype i = 0; i < margins.size() && i < lots.size(); ++i)
                lines << std::make_pair(margins[i], lots[i]);
        }
        // Pairs sort by margin first and by lots where margins are equal, so the unit with the
        // most margin comes last. Ten lots over three units are 3 each with 1 left over; the last
        // one takes it, giving 3, 3, 4.
        std::stable_sort(lines.begin(), lines.end());
        // Has to hold before lines[0] to lines[2] are read.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ((QList<double>{lines[0].second, lines[1].second, lines[2].second}), (QList<double>{3, 3, 4}));

        // She corrects the four lots to two in the line's own cell: a double click, the figure, Return.
        const QAbstractItemModel* m = grid->model();
        int lotsColumn = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().trimmed() == QStringLiteral("委托数量"))
                lotsColumn = c;
        ASSERT_GE(lotsColumn, 0);
        QModelIndex four;
        // Stops at the first match. The check above allows 4 in just one of the three lines, so
        // this is the row that got the remainder.
        for (int r = 0; r < m->rowCount() && !four.isValid(); ++r)
            if (StrToFloatNoComma(m->index(r, lotsColumn).data().toString()) == 4)
                four = m->index(r, lotsColumn);
        ASSERT_TRUE(four.isValid());
        // The cell's rectangle is given in the viewport's coordinates; for a cell scrolled out of
        // sight it would lie outside, and the clicks would miss.
        grid->scrollTo(four);
        const QPoint at = grid->visualRect(four).center();
        // Item views take their mouse events on the viewport, not on the view itself. The plain
        // click selects the cell, the double click opens it for editing.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QLineEdit* cell = nullptr;
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                // The editor is created when the edit starts, so it is found through the focus.
                // The ancestor test keeps out the ticket's own line edits, such as the price that
                // was typed in before.
                cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                return cell && grid->isAncestorOf(cell);
            },
            kStepMs, "the cell's editor"));
        // Selecting the old figure lets the typed 2 replace the 4 instead of being added beside
        // it.
        cell->selectAll();
        QTest::keyClicks(cell, QStringLiteral("2"));
        QTest::keyClick(cell, Qt::Key_Return);
        // "four" is a plain model index, not a persistent one, so this reading counts on the edit
        // leaving the rows where they are.
        ASSERT_TRUE(
            desk.WaitFor([&] { return StrToFloatNoComma(four.data().toString()) == 2; }, kStepMs, "the corrected line"));

        // "确定": the confirmation of the three, then their results.
        QStringList seen;
        // Set up before the button is pressed, since two boxes follow from that one click. Their
        // texts arrive in order: the confirmation as seen[0], the results as seen[1].
        testing_support::AnswerBoxes(&seen, 2, nullptr, true);
        QTest::mouseClick(yes, Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 2; }, kStepMs, "the confirmation and the results"));
        // The count is of orders, not lots: the lines now hold 3, 3 and 2 lots, still three buys.
        EXPECT_TRUE(seen[0].contains(QStringLiteral("委托确认")) && seen[0].contains(QStringLiteral("共3笔委托,买入3笔。")))
            << seen.join(u'\n').toStdString();
        EXPECT_TRUE(seen[1].contains(QStringLiteral("成功，共3笔下达成功。"))) << seen.join(u'\n').toStdString();
        // The rows stay in the grid with their lots at 0; had they been removed, Figure would give
        // -1 and the list would be empty.
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                return Figure(grid, QStringLiteral("恒远安心债券"), QStringLiteral("委托数量")) == 0 &&
                       Figures(grid, QStringLiteral("恒远期货策略"), QStringLiteral("委托数量")) == QList<double>{0, 0};
            },
            kStepMs, "the rows cleared"));

        // "委托查询" lists the three at once, from the desk's own store.
        auto* pages = Child<QTabWidget>(w, "PageControl1");
        ASSERT_TRUE(pages);
        // The desk comes forward again once the results are closed, as the window manager has it.
        w->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk"));
        ClickTab(pages, QStringLiteral("委托查询"));
        // Searched under the current page because the trade page's grid goes by the same name, and
        // a search from the window could find that one.
        auto* entrusts = pages->currentWidget()->findChild<QAbstractItemView*>(QStringLiteral("dbgEntrust"));
        ASSERT_TRUE(entrusts);
        // Keyed by the contract, as the three orders belong to two accounts. Sorting makes the
        // comparison independent of the order in which the page lists them.
        const auto sent = [&] {
            QList<double> lots = Figures(entrusts, QStringLiteral("IF2701"), QStringLiteral("委托数量"),
                                         QStringLiteral("合约代码"));
            std::sort(lots.begin(), lots.end());
            return lots;
        };
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                return sent() == QList<double>{2, 3, 3};
            },
            kStepMs, "the three entrusts on 委托查询"))
            << journeys::RowsShowing(entrusts, QStringLiteral("IF2701"));

        // F5 reloads the page from the store; the three are still there afterwards. F5 within
        // the desk's refresh interval is let go, so it is pressed until a load starts.
        const auto loading = [&] {
            // Any loading sign on the current page counts. isHidden() asks whether the sign itself
            // has been hidden, whatever the state of the widgets around it.
            for (const QWidget* l : pages->currentWidget()->findChildren<QWidget*>(QStringLiteral("twcLoading")))
                if (!l->isHidden())
                    return true;
            return false;
        };
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                // This condition acts as well as asks: each poll without a load under way presses
                // F5 again, then looks whether that press started one. While a load runs no
                // further key is sent.
                if (!loading())
                    Key(desk, w, Qt::Key_F5);
                return loading();
            },
            kStepMs, "F5 reloading 委托查询"));
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                // Both parts are needed: rows from before the reload could still be showing while
                // it runs, so the lots count only once loading is over.
                return !loading() && sent() == QList<double>{2, 3, 3};
            },
            kStepMs, "the three entrusts after F5"))
            << journeys::RowsShowing(entrusts, QStringLiteral("IF2701"));

        EXPECT_TRUE(desk.CloseWithTab(kCaption));
    };
    journeys::RunJourneys(
        {{DemoOperator("lina"), script}},
        [](testing_support::BackOfficeFixture& bo) {
            // The order is fixed: the account has to exist before it can be given a holder.
            multifuture_testing::AddFuturesAccountWithoutHolder(bo);
            multifuture_testing::GiveFuturesAccountAHolder(bo);
        },
        [](testing_support::BackOfficeFixture& bo) {
            // The store must agree with the screen. The inner select orders the lots downwards, so
            // the corrected line comes last: "3,3,2" here against 2, 3, 3 in the page's ascending
            // check.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select group_concat(l_entrust_amount, ',') from (select "
                                                 "l_entrust_amount from tentrusts where c_launch_flag = 'L' and "
                                                 "vc_report_code = 'IF2701' order by l_entrust_amount desc)"))
                          .toString(),
                      QStringLiteral("3,3,2"));
        });
}

// The counterpart to lina's list of four pages: the same window opened by admin shows a fifth,
// whose list holds the futures strategies of the company and leaves out the equity ones.
TEST(MultiFutureJourney, TheAdministratorAlsoHasTheCompanyStrategies)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("期货业务"), kCaption);
        QWidget* w = desk.WaitForWindow(kCaption, 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "PageControl1");
        ASSERT_TRUE(pages);
        EXPECT_EQ(TabCaptions(pages),
                  (QStringList{QStringLiteral("交易主界面"), QStringLiteral("资产分析"), QStringLiteral("委托查询"),
                               QStringLiteral("成交查询"), QStringLiteral("公司级策略")}));
        // Found from the window before its tab is clicked, so the page's content has to be built
        // together with the window, not on the first visit.
        QWidget* company = w->findChild<QWidget*>(QStringLiteral("frmMESPriceAmount"));
        ASSERT_TRUE(company);
        ASSERT_TRUE(ClickTab(pages, QStringLiteral("公司级策略")));
        auto* list = Child<QAbstractItemView>(company, "dbgridStrList");
        ASSERT_TRUE(list);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("公司期货平均")); }, kStepMs,
                                 "the company's futures strategy"));
        // Checked after the wait above, when the list is known to be filled; on a list still empty
        // the absence would prove nothing.
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("公司平均分配"))) << "the equity desk's stays there";
        EXPECT_TRUE(desk.CloseWithTab(kCaption));
    };
    journeys::RunJourney(DemoOperator("admin"), script);
}

}  // namespace
