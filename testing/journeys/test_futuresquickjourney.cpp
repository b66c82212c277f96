// "期货业务" → "快速交易" as lina works it: her two visible futures schemas and the add tile, F8
// opens F01's order after "委托确认", the log and "委托信息" show it, "撤销本方案的所有委托"
// withdraws it; Ctrl+F8 (F01's close, "Y") meets the closable check of the short side and is
// declined; F02's "平仓" closes a long lot, dealt at once, and the bar follows; the hidden F03
// comes back through "显示方案"; "表格视图" lists the three.
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QEnterEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::ValueOf;
using testing_support::Child;

namespace {

// The add tile carries this object name as well as the schema tiles, so a lookup by name alone
// cannot tell them apart and Tile() goes on to the number label.
const char* kTileName = "frmFutureQuickEntrustExample";

// Finds a schema's tile by its number label, "NO.F01" for F01. Null means that no tile with that
// number exists below the desk; the test uses that both to prove a schema hidden and to wait for
// one to appear.
QWidget* Tile(QWidget* desk, const QString& number)
{
    // Visibility is not looked at, so a tile that exists but is not shown would still be found.
    for (QWidget* t : desk->findChildren<QWidget*>(QString::fromLatin1(kTileName)))
        if (auto* no = Child<QLabel>(t, "lblRapidNo"); no && no->text() == QStringLiteral("NO.") + number)
            return t;
    return nullptr;
}

// Answers the next box or list with its OK (or Yes) button, or with Cancel when Decline, and
// keeps its caption and text.
void Answer(QString* seen, bool Decline = false)
{
    // Must be armed before the click or key that opens the box, since a modal box runs its own
    // event loop inside that call. The text goes through the pointer later, so the caller's string
    // has to outlive the answer. The "|" put after the caption makes it non-empty for any box,
    // which is why callers can wait on isEmpty().
    testing_support::WhenModal(
        [seen, Decline](QWidget* box) {
            *seen = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
            // A list's rows too.
            for (QAbstractItemView* v : box->findChildren<QAbstractItemView*>())
                for (int r = 0; v->model() && r < v->model()->rowCount(); ++r)
                    for (int c = 0; c < v->model()->columnCount(); ++c)
                        *seen += QLatin1Char('|') + v->model()->index(r, c).data().toString();
            const std::initializer_list<const char*> accept{"btnEnter", "btnYes", "btnOK"};
            const std::initializer_list<const char*> decline{"btnCancel", "btnNo"};
            // The names are tried in order and a button counts only while visible, so a hidden
            // btnEnter does not keep btnYes from being clicked.
            for (const char* name : Decline ? decline : accept)
                if (auto* b = Child<QPushButton>(box, name); b && b->isVisible()) {
                    // Return straight after the click: it may close the box, and no second button
                    // may be pressed on it.
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            // None of the expected buttons was there. The box is closed all the same, because an
            // open modal box would hold up the step that raised it.
            testing_support::CloseBox(box);
        },
        nullptr, kStepMs);
}

// The desk's shortcut pressed with the focus in it.
void PressInDesk(Desk& desk, QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Shortcuts need an active window with the focus inside the desk, and a dialog answered just
    // before may have taken both. The click on the log brings the focus back without touching a
    // tile.
    w->window()->activateWindow();
    auto* log = w->findChild<QWidget*>(QStringLiteral("lstLog"));
    ASSERT_TRUE(log);
    QTest::mouseClick(log, Qt::LeftButton);
    // A failed ASSERT leaves this helper only, not the test; the caller then runs on into its own
    // wait for what the key should have done.
    ASSERT_TRUE(desk.WaitFor([&] { return QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()); },
                             kStepMs, "the focus in the desk"));
    // The key goes to whichever widget holds the focus now, which need not be the log itself.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Makes a tile hot, which is what brings up its withdraw button. The enter event is sent by hand
// after the mouse move, so the step does not depend on the platform delivering one.
void Hover(QWidget* tile)
{
    QTest::mouseMove(tile, tile->rect().center());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), tile->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(tile, &enter);
}

// The whole log as one string, added to failure messages. It is empty when the list is missing, so
// building a message cannot crash.
QString LogText(QWidget* w)
{
    QStringList lines;
    auto* log = w->findChild<QListWidget*>(QStringLiteral("lstLog"));
    for (int i = 0; log && i < log->count(); ++i)
        lines << log->item(i)->text();
    return lines.join(QLatin1Char('\n'));
}

// Matches a part of a line, since log lines carry more than the words looked for. The list is read
// anew on each call, which lets it serve as a wait condition.
bool LogHas(QWidget* w, const QString& part)
{
    auto* log = w->findChild<QListWidget*>(QStringLiteral("lstLog"));
    for (int i = 0; log && i < log->count(); ++i)
        if (log->item(i)->text().contains(part))
            return true;
    return false;
}

// Looks through the item views below the page for a cell whose trimmed text equals the given one,
// whatever its column. The models are read, not the screen, so the page need not be in front.
// Child rows of a tree are not searched.
bool ViewShows(QWidget* page, const QString& text)
{
    for (QAbstractItemView* v : page->findChildren<QAbstractItemView*>())
        for (int r = 0; v->model() && r < v->model()->rowCount(); ++r)
            for (int c = 0; c < v->model()->columnCount(); ++c)
                if (v->model()->index(r, c).data().toString().trimmed() == text)
                    return true;
    return false;
}

// Finds a column by its header text, so the test does not depend on the column order. The answer
// is -1 for a null grid, a grid without a model or an unknown title; callers have to check it
// before building an index.
int ColumnTitled(const QAbstractItemView* grid, const QString& title)
{
    const QAbstractItemModel* m = grid ? grid->model() : nullptr;
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

TEST(FuturesQuickJourney, LinaOpensByF8WithdrawsClosesByClickAndShowsHerHiddenScheme)
{
    // The steps are only defined here; RunJourneys at the end runs them for lina and takes the
    // checks on the database as a separate function.
    const journeys::Script script = [](Desk& desk) {
        // With matching off, F01's order stays open: the total can be read at 0 dealt of 1, and
        // there is still something to withdraw later. The mode is switched to "immediate" before
        // F02's close.
        desk.Admin({{"command", "match"}, {"mode", "never"}});
        desk.OpenFromSideBar(QStringLiteral("期货业务"), QStringLiteral("快速交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("快速交易"), 0);
        ASSERT_TRUE(w);
        QWidget* f01 = Tile(w, QStringLiteral("F01"));
        QWidget* f02 = Tile(w, QStringLiteral("F02"));
        ASSERT_TRUE(f01 && f02);
        EXPECT_FALSE(Tile(w, QStringLiteral("F03"))) << "hidden";
        // Two schema tiles and the add tile make three, so a tile for F03 under any other label
        // would show up here as a fourth.
        EXPECT_EQ(w->findChildren<QWidget*>(QString::fromLatin1(kTileName)).size(), 3) << "and the add tile";
        EXPECT_EQ(Child<QLabel>(f01, "lblHotKeyOpenBig")->text(), QStringLiteral("(F8)"));
        EXPECT_EQ(Child<QLabel>(f01, "lblStockCode")->text(), QStringLiteral("IF2701"));
        // F01 buys: no short lots of IF2701, so no close button; F02 sells and closes her long 5.
        EXPECT_FALSE(Child<QAbstractButton>(f01, "btnFalt")->isVisible());
        EXPECT_TRUE(Child<QAbstractButton>(f02, "btnFalt")->isVisible());
        EXPECT_EQ(Child<QLabel>(f02, "pbCost")->text(), QStringLiteral("持仓：0 / 成本 0.00"));
        auto* target = Child<QLabel>(f01, "lblTargetPrice");
        // F01 is priced at the first bid less 0.20. Until a quote arrives the label shows the bare
        // offset, "-0.20", so any other text means that a price has come in. F8 below should not
        // be pressed before that.
        ASSERT_TRUE(desk.WaitFor([&] { return target->text() != QStringLiteral("-0.20"); }, kStepMs, "F01's first quote"));
        QWidget* bar = f01->findChild<QWidget*>(QStringLiteral("pbDeal"));
        ASSERT_TRUE(bar);
        // This is the wording before any order. Once the schema has sent one, the tip changes to
        // the form "成交0/委托1", dealt count first, then ordered count.
        EXPECT_EQ(bar->toolTip(), QStringLiteral("已成交：0% (0/委托0)"));

        // The desk's own settings and the editor of a new scheme: opened, read, cancelled.
        QString settings, editor;
        // The handler is set first and the button clicked after it: the click returns when the
        // dialog has been answered, so the caption can be compared on the next line.
        testing_support::WhenModal(
            [&settings](QWidget* dialog) {
                settings = dialog->windowTitle();
                QTest::mouseClick(Child<QPushButton>(dialog, "btn2"), Qt::LeftButton);
            },
            nullptr, kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnParam"), Qt::LeftButton);
        EXPECT_EQ(settings, QStringLiteral("参数设置"));
        QPushButton* add = nullptr;
        // The name btnAdd is not taken as unique on the desk, so all of them are listed and a
        // visible one is kept.
        for (auto* b : w->findChildren<QPushButton*>(QStringLiteral("btnAdd")))
            if (b->isVisible())
                add = b;
        ASSERT_TRUE(add) << "the add tile";
        testing_support::WhenModal(
            [&editor](QWidget* dialog) {
                editor = dialog->windowTitle();
                QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
            },
            nullptr, kStepMs);
        QTest::mouseClick(add, Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !editor.isEmpty(); }, kStepMs, "the scheme editor"));
        EXPECT_EQ(editor, QStringLiteral("新增快速交易方案"));

        // F8: the confirmation answered, one order per account.
        QString confirmed;
        // Confirms the order. The answer has to be waiting before F8 is pressed, because the
        // confirmation may open inside the key press.
        Answer(&confirmed);
        PressInDesk(desk, w, Qt::Key_F8, Qt::NoModifier);
        ASSERT_TRUE(desk.WaitFor([&] { return !confirmed.isEmpty(); }, kStepMs, "the confirmation"));
        EXPECT_TRUE(confirmed.startsWith(QStringLiteral("委托确认|"))) << confirmed.toStdString();
        // The tip moves from 0 ordered to 1 once the order is accepted, so this also shows that F8
        // sent a single order.
        ASSERT_TRUE(desk.WaitFor([&] { return bar->toolTip() == QStringLiteral("成交0/委托1"); }, kStepMs,
                                 "the accepted order in the tile's total"))
            << bar->toolTip().toStdString();
        EXPECT_TRUE(LogHas(w, QStringLiteral("[方案F01]"))) << "the send's log line";
        EXPECT_TRUE(LogHas(w, QStringLiteral("委托下达成功")));
        QWidget* entrusts = w->findChild<QWidget*>(QStringLiteral("tsEntrust"));
        ASSERT_TRUE(entrusts);
        EXPECT_TRUE(desk.WaitFor([&] { return ViewShows(entrusts, QStringLiteral("IF2701")); }, kStepMs,
                                 "the order on \"委托信息\""));

        // F5 reads the page in front again: the order stays listed.
        auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pgcQuery"));
        ASSERT_TRUE(pages);
        // F5 reloads the page in front, so the order page is brought forward first.
        pages->setCurrentWidget(entrusts);
        PressInDesk(desk, w, Qt::Key_F5, Qt::NoModifier);
        EXPECT_TRUE(
            desk.WaitFor([&] { return ViewShows(entrusts, QStringLiteral("IF2701")); }, kStepMs, "the order after F5"));

        // Ctrl+F8 closes with "Y": checked against the short side, which holds nothing.
        QString shortage;
        // Declined, so no closing order may follow. The check on tentrusts at the end confirms it:
        // just two orders are found, F01's opening and F02's close.
        Answer(&shortage, true);
        PressInDesk(desk, w, Qt::Key_F8, Qt::ControlModifier);
        ASSERT_TRUE(desk.WaitFor([&] { return !shortage.isEmpty(); }, kStepMs, "the closable check"));
        // F01 opens long, so its close with "Y" looks at the short side. That holds 0, and any
        // amount is more than 0, hence the shortage box instead of a plain confirmation.
        EXPECT_TRUE(shortage.startsWith(QStringLiteral("可用不足|"))) << shortage.toStdString();
        EXPECT_TRUE(shortage.contains(QStringLiteral("大于可卖数量0"))) << shortage.toStdString();

        // The schema's open order withdrawn from the tile's own button.
        Hover(f01);
        auto* cancel = Child<QPushButton>(f01, "btnCancel");
        ASSERT_TRUE(desk.WaitFor([&] { return cancel->isVisible(); }, kStepMs, "the hot tile's withdraw button"));
        QString asked, reported;
        // Two boxes follow one another, the question and then the report. The answer to the report
        // is armed inside the first handler, just before "Yes", since that click is what raises
        // the second box; armed earlier, it could take the question instead.
        testing_support::WhenModal(
            [&](QWidget* question) {
                asked = testing_support::BoxText(question);
                Answer(&reported);
                QTest::mouseClick(Child<QPushButton>(question, "btnYes"), Qt::LeftButton);
            },
            nullptr, kStepMs);
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_TRUE(asked.contains(QStringLiteral("确认要撤销编号为[F01]的方案的所有委托？"))) << asked.toStdString();
        ASSERT_TRUE(desk.WaitFor([&] { return !reported.isEmpty(); }, kStepMs, "the withdraw's outcome"));
        EXPECT_TRUE(reported.startsWith(QStringLiteral("撤单全部成功|"))) << reported.toStdString();
        EXPECT_TRUE(reported.contains(QStringLiteral("共撤销1笔委托，全部成功。"))) << reported.toStdString();
        // One withdrawn order takes the count from 1 to 0. If the same withdrawal were counted
        // twice the tip would not settle on 0, so the exact text matters.
        EXPECT_TRUE(desk.WaitFor([&] { return bar->toolTip() == QStringLiteral("成交0/委托0"); }, kStepMs,
                                 "the withdrawn order off the tile's total, once"))
            << bar->toolTip().toStdString() << LogText(w).toStdString();

        // F02's close by a click, dealt at once: the bar follows the store's deal.
        desk.Admin({{"command", "match"}, {"mode", "immediate"}});
        QString closed;
        Answer(&closed);
        QTest::mouseClick(Child<QAbstractButton>(f02, "btnFalt"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !closed.isEmpty(); }, kStepMs, "the close's confirmation"));
        QWidget* bar2 = f02->findChild<QWidget*>(QStringLiteral("pbDeal"));
        EXPECT_TRUE(
            desk.WaitFor([&] { return bar2->toolTip() == QStringLiteral("成交1/委托1"); }, kStepMs, "the deal in F02's bar"))
            << bar2->toolTip().toStdString() << LogText(w).toStdString();
        // The deal reaches the log separately from the bar, so it gets a wait of its own.
        EXPECT_TRUE(desk.WaitFor([&] { return LogHas(w, QStringLiteral("[成交数据]")); }, kStepMs, "the deal's log line"));

        // The hidden F03 back through "显示方案".
        QStringList listed;
        // Ticks F03 in the dialog and confirms. The loop notes the number of each row before it
        // skips the others, so the list can be compared as a whole afterwards.
        testing_support::WhenModal(
            [&](QWidget* dialog) {
                auto* grid = dialog->findChild<QTableView*>(QStringLiteral("dbgShowSchema"));
                const int number = ColumnTitled(grid, QStringLiteral("方案编号"));
                const int check = ColumnTitled(grid, QStringLiteral("选择"));
                for (int r = 0; grid && number >= 0 && r < grid->model()->rowCount(); ++r) {
                    const QString n = grid->model()->index(r, number).data().toString();
                    listed << n;
                    if (n != QStringLiteral("F03"))
                        continue;
                    // On the "选择" cell's box.
                    QStyleOptionViewItem cell;
                    // The style is asked where the check box lies within the cell, because the
                    // middle of the cell may be outside it. The option needs the cell's rectangle
                    // and the check indicator feature, or the style has no box to place.
                    cell.initFrom(grid);
                    cell.rect = grid->visualRect(grid->model()->index(r, check));
                    cell.features = QStyleOptionViewItem::HasCheckIndicator;
                    QTest::mouseClick(
                        grid->viewport(), Qt::LeftButton, {},
                        grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, grid).center());
                    // Read back from the model before OK, so a click that missed the box is
                    // reported here and not as a missing tile later.
                    EXPECT_EQ(grid->model()->index(r, check).data(Qt::CheckStateRole).toInt(), Qt::Checked) << "F03 ticked";
                }
                QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            },
            nullptr, kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnShowSchema"), Qt::LeftButton);
        // The exact list: F01 and F02, already on the desk, are not offered.
        EXPECT_EQ(listed, QStringList{QStringLiteral("F03")}) << "only her futures schemas";
        ASSERT_TRUE(desk.WaitFor([&] { return Tile(w, QStringLiteral("F03")) != nullptr; }, kStepMs, "F03 shown again"));
        // "表格视图": every futures scheme of hers as a row, the settings buttons away meanwhile.
        auto* main = w->findChild<QTabWidget*>(QStringLiteral("pgMain"));
        ASSERT_TRUE(main);
        journeys::ClickTab(main, QStringLiteral("表格视图"));
        auto* grid = w->findChild<QTableView*>(QStringLiteral("dbgrdhSchema"));
        ASSERT_TRUE(grid && grid->isVisible());
        EXPECT_FALSE(Child<QPushButton>(w, "btnParam")->isVisible());
        const QAbstractItemModel* m = grid->model();
        // F01, F02 and F03 in this order; the row numbers below rely on it.
        ASSERT_EQ(m->rowCount(), 3);
        // Reads a cell by row and header text. A missing column gives "no column" and its title,
        // so the failure names the column instead of showing an empty string.
        const auto cell = [&](int row, const QString& title) {
            const int c = ColumnTitled(grid, title);
            return c < 0 ? QStringLiteral("no column ") + title : m->index(row, c).data().toString();
        };
        EXPECT_EQ(cell(0, QStringLiteral("方案编号")), QStringLiteral("F01"));
        // The same offset as on the tile, here with three decimals and next to its base price. The
        // three rows cover the three ways of pricing: a quote with an offset, a fixed price and
        // the market price.
        EXPECT_EQ(cell(0, QStringLiteral("委托价格")), QStringLiteral("买一价-0.200"));
        EXPECT_EQ(cell(0, QStringLiteral("价格模式")), QStringLiteral("设置价格"));
        EXPECT_EQ(cell(0, QStringLiteral("快捷键")), QStringLiteral("F8"));
        EXPECT_EQ(cell(1, QStringLiteral("委托价格")), QStringLiteral("3,915.000"));
        EXPECT_EQ(cell(2, QStringLiteral("委托价格")), QStringLiteral("市价"));
        EXPECT_EQ(cell(2, QStringLiteral("是否显示")), QStringLiteral("是")) << "shown again";
        // No row has been clicked yet: F01 is the current row when the table opens, and the
        // account tree below belongs to it.
        EXPECT_EQ(Child<QLabel>(w, "lblAccountInfo")->text(), QStringLiteral("方案[F01]关联的账户:"));
        auto* accounts = w->findChild<QTreeView*>(QStringLiteral("dbgAccount"));
        ASSERT_TRUE(accounts);
        // The demo company shows accounts only: one root per row, the fund's name.
        ASSERT_EQ(accounts->model()->rowCount(), 1);
        const QModelIndex fund = accounts->model()->index(0, 0);
        EXPECT_EQ(fund.data().toString().trimmed(), QStringLiteral("恒远安心债券"));
        EXPECT_EQ(accounts->model()->rowCount(fund), 0);
        journeys::ClickTab(main, QStringLiteral("方案视图"));
        EXPECT_TRUE(Child<QPushButton>(w, "btnParam")->isVisible());

        // A new scheme through the editor: number, contract, amount and her account, "确定".
        QString failure;
        // Fills in the editor for F04. What goes wrong is collected in a string instead of
        // asserted, since an ASSERT would leave just this handler, with the modal editor still
        // open.
        testing_support::WhenModal(
            [&](QWidget* dialog) {
                dialog->activateWindow();
                if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, kStepMs))
                    failure = QStringLiteral("the editor not active; ");
                QLineEdit* number = ValueOf(dialog, "edtRapidNo");
                QLineEdit* code = ValueOf(dialog, "bcStockCode");
                if (!number || !code) {
                    failure += QStringLiteral("no number or code field");
                    // The editor has to be closed on this early way out, or the click that opened
                    // it would not return.
                    testing_support::CloseBox(dialog);
                    return;
                }
                journeys::TypeOver(number, QStringLiteral("F04"));
                QTest::mouseClick(code, Qt::LeftButton);
                QTest::keyClicks(code, QStringLiteral("IF2701"));
                QTest::keyClick(code, Qt::Key_Return);  // the list's match
                QTest::keyClick(code, Qt::Key_Return);  // on to the direction
                journeys::TypeOver(ValueOf(dialog, "edtAmount"), QStringLiteral("2"));
                // The accounts that may trade the contract, once it is chosen.
                auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("dbgAccount"));
                // The header here is "选", not "选择" as in the dialog for showing schemas.
                const int check = ColumnTitled(tree, QStringLiteral("选"));
                if (!tree || check < 0 || tree->model()->rowCount() < 1) {
                    // The three numbers are whether the tree was found, the tick's column and the
                    // row count, -1 standing for no tree or model; the contract text follows, so a
                    // code that was not accepted can be seen.
                    failure += QStringLiteral("no account tree: %1 %2 %3 ")
                                   .arg(tree != nullptr)
                                   .arg(check)
                                   .arg(tree && tree->model() ? tree->model()->rowCount() : -1) +
                               code->text();
                    testing_support::CloseBox(dialog);
                    return;
                }
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                  tree->visualRect(tree->model()->index(0, check)).center());
                // Lets the tick's pending events run before OK reads the form.
                QCoreApplication::processEvents();
                // A box raised by the OK click means the editor refused the scheme. Its text goes
                // into the failure string, which stays empty when the scheme is accepted.
                const QStringList refused = testing_support::RefuseBoxesDuring(
                    [&] { QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton); });
                failure += refused.join(QLatin1Char('|'));
            },
            nullptr, kStepMs);
        QPushButton* adder = nullptr;
        // Searched again instead of reusing the earlier pointer, since the tiles have changed with
        // F03's return.
        for (auto* b : w->findChildren<QPushButton*>(QStringLiteral("btnAdd")))
            if (b->isVisible())
                adder = b;
        ASSERT_TRUE(adder) << "the add tile";
        QTest::mouseClick(adder, Qt::LeftButton);
        // Either outcome ends the wait, so a refused scheme is reported at once with its reason
        // and not as a timeout.
        ASSERT_TRUE(desk.WaitFor([&] { return Tile(w, QStringLiteral("F04")) != nullptr || !failure.isEmpty(); }, kStepMs,
                                 "F04's tile"))
            << failure.toStdString();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        QWidget* f04 = Tile(w, QStringLiteral("F04"));
        ASSERT_TRUE(f04);
        EXPECT_EQ(Child<QLabel>(f04, "lblStockCode")->text(), QStringLiteral("IF2701"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("快速交易")));
    };
    // The checks on the store that follow need the journey's results: F01's withdrawn order, F02's
    // deal, F03's new setting and the scheme F04.
    journeys::RunJourneys({{DemoOperator("lina"), script}}, {}, [](testing_support::BackOfficeFixture& bo) {
        auto& db = bo.office().database();
        // The inner query sorts by serial number so that the joined text has a fixed order. 12581
        // is F01's order, at status 9 after its withdrawal; 12582 is F02's close, at status 7
        // after its deal. A third entry would mean that the declined Ctrl+F8 had sent an order.
        EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(l_autotrade_no || '/' || c_entrust_direction || '/' || "
                                           "c_entrust_status, ',') from (select * from tentrusts where c_launch_flag = "
                                           "'G' and l_autotrade_no > 0 order by l_entrust_serial_no)"))
                      .toString(),
                  QStringLiteral("12581/V/9,12582/W/7"));
        // 12583 is F03: the tick in the dialog was saved, not just shown on the desk.
        EXPECT_EQ(db.scalar(QStringLiteral("select c_visible from trapidtradeconf where l_rapid_id = 12583")).toString(),
                  QStringLiteral("1"));
        // Joins type, contract, amount and the linked accounts of F04 into one text. In
        // "2/IF2701ZJ/2/3:31" the second 2 is the amount typed, and 3:31 is the one ticked
        // account, as fund and asset number; a second account would add another pair after a
        // comma.
        EXPECT_EQ(db.scalar(QStringLiteral("select c_rapid_type || '/' || vc_inter_code || '/' || en_amount || '/' || "
                                           "(select group_concat(l_fund_id || ':' || l_asset_id) from trapidtradeaccount a "
                                           "where a.l_rapid_id = c.l_rapid_id) from trapidtradeconf c where l_operator_no "
                                           "= 3 and vc_rapid_no = 'F04'"))
                      .toString(),
                  QStringLiteral("2/IF2701ZJ/2/3:31"));
    });
}

}  // namespace
