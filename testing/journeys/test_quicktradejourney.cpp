// "快速交易" as zhangwei works it: opened from the side menu bar, his two visible schemas and
// the add tile shown, "参数设置" opened and cancelled, Ctrl+B places A03's orders after the
// confirmation, its orders (one per account) reach the entrust page, the tile's deal bar follows
// the matcher's fills, and "撤销本方案的所有委托" withdraws the rest.
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QEnterEvent>
#include <QFontInfo>
#include <QJsonObject>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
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

// The tile whose number label reads "NO." + number.
QWidget* Tile(QWidget* desk, const QString& number)
{
    // Tile looks through the object tree and does not ask about visibility, so a null result means
    // that no tile with this number is left under the desk. A tile without a number label is
    // passed over. The add tile shares the same object name, so code that counts these widgets
    // must count it too.
    for (QWidget* t : desk->findChildren<QWidget*>(QStringLiteral("frmQuickEntrustExample")))
        if (auto* no = Child<QLabel>(t, "lblRapidNo"); no && no->text() == QStringLiteral("NO.") + number)
            return t;
    return nullptr;
}

// Answers the next box or list with its OK (or Yes) button and keeps its text.
void Accept(QString* seen)
{
    // The answer is only armed here and Accept returns at once, so it has to be called before the
    // step that opens the box. The string behind seen is written later, when the box shows, and
    // must still exist then.
    testing_support::WhenModal(
        [seen](QWidget* box) {
            *seen = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
            // The text is stored before a button is pressed, since the press ends the box. The
            // names are tried in order and the first visible button is clicked once; a box with
            // none of them is closed instead, so that it cannot hold up the journey.
            for (const char* name : {"btnEnter", "btnYes", "btnOK"})
                if (auto* b = Child<QPushButton>(box, name); b && b->isVisible()) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            testing_support::CloseBox(box);
        },
        nullptr, kStepMs);
}

// The deal bar's tooltip carries the state from step to step: 0 dealt of 0 entrusted, then 0 of
// 400, 200 of 400 after the partial fills, and 200 of 200 once the rest is withdrawn. Each step
// needs the one before it, so the order cannot be changed.
TEST(QuickTradeJourney, ZhangweiPlacesA03ByHotKeyFollowsItsFillsAndWithdrawsTheRest)
{
    const journeys::Script script = [](Desk& desk) {
        // Matching is held off before any order exists, so that the total of 0 dealt and 400
        // entrusted stands still long enough to be seen.
        desk.Admin({{"command", "match"}, {"mode", "never"}});
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("快速交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("快速交易"), 0);
        ASSERT_TRUE(w);
        QWidget* a03 = Tile(w, QStringLiteral("A03"));
        ASSERT_TRUE(a03);
        EXPECT_TRUE(Tile(w, QStringLiteral("A01")));
        EXPECT_FALSE(Tile(w, QStringLiteral("A02"))) << "hidden";
        // Two visible schemas, A01 and A03, and the add tile make three.
        EXPECT_EQ(w->findChildren<QWidget*>(QStringLiteral("frmQuickEntrustExample")).size(), 3) << "and the add tile";
        EXPECT_EQ(Child<QLabel>(a03, "lblHotKey")->text(), QStringLiteral("(Ctrl + B)"));
        EXPECT_EQ(Child<QLabel>(a03, "lblStockName")->text(), QStringLiteral("中国平安"));
        auto* target = Child<QLabel>(a03, "lblTargetPrice");
        // The labels start at 0.00 until a quote arrives. Waiting here means that the font and
        // width checks below measure a real price and not the placeholder.
        ASSERT_TRUE(desk.WaitFor([&] { return target->text() != QStringLiteral("0.00"); }, kStepMs, "A03's first quote"));
        desk.Picture("quick-trade", w);
        // The last price stands out: larger than the tile's other labels, and whole in its place.
        auto* last = Child<QLabel>(a03, "lblLastPrice");
        auto* code = Child<QLabel>(a03, "lblStockCode");
        ASSERT_TRUE(last && code);
        EXPECT_GT(QFontInfo(last->font()).pixelSize(), QFontInfo(code->font()).pixelSize());
        // The text is measured in the label's own font and compared with the label's size, because
        // a label too small for its text would cut digits off without any error.
        const QRect drawn = last->fontMetrics().boundingRect(last->text());
        EXPECT_LE(drawn.width(), last->width()) << last->text().toStdString();
        EXPECT_LE(last->fontMetrics().height(), last->height());
        QWidget* bar = a03->findChild<QWidget*>(QStringLiteral("pbDeal"));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->toolTip(), QStringLiteral("成交0/委托0"));

        // A01's change is the last price against 600000's previous close (7.85 in the demo):
        // a rise, then a fall, each with its arrow.
        QWidget* a01 = Tile(w, QStringLiteral("A01"));
        ASSERT_TRUE(a01);
        // One pushed quote and what the tile should show for it.
        struct Move {
            // In thousandths: 7970 is shown as 7.97.
            int last;
            const char* shown;
            // The size of the change without a sign; falling tells the direction.
            const char* change;
            bool falling;
        };
        // Both quotes are measured against the previous close of 7.85, not against each other, so
        // the second is a fall of 0.23 and not of 0.35.
        for (const Move& m : {Move{7970, "7.97", "0.12", false}, Move{7620, "7.62", "0.23", true}}) {
            SCOPED_TRACE(m.shown);
            const QJsonObject set = desk.Admin({{"command", "setQuote"},
                                                {"market", "1"},
                                                {"code", "600000"},
                                                {"fields", QJsonObject{{"last", m.last}, {"ask1", m.last + 10}}}});
            EXPECT_TRUE(set.value(QStringLiteral("ok")).toBool());
            // Only the price is waited for. The change, its colour and the arrow are read straight
            // afterwards, so the tile has to set them in the same update as the price.
            EXPECT_TRUE(desk.WaitFor([&] { return Child<QLabel>(a01, "lblLastPrice")->text() == QLatin1String(m.shown); },
                                     kStepMs, "A01's pushed last price"));
            // 7.97 less 7.85 is 0.12. 7.62 less 7.85 is -0.23 and is shown as 0.23, which leaves
            // the colour and the arrow to tell a fall from a rise.
            EXPECT_EQ(Child<QLabel>(a01, "lblDiffPrice")->text(), QLatin1String(m.change));
            // Red for a rise, the frame's blue for a fall; a fall's arrow says so.
            EXPECT_EQ(Child<QLabel>(a01, "lblDiffPrice")->palette().color(QPalette::WindowText),
                      m.falling ? QColor(24, 118, 165) : QColor(194, 39, 45));
            auto* arrow = Child<QLabel>(a01, "imgPriceUpDown");
            EXPECT_TRUE(arrow->isVisible());
            if (m.falling) {
                EXPECT_EQ(arrow->toolTip(), QStringLiteral("跌价"));
            }
        }

        // The station settings: opened, read, cancelled.
        QString settings;
        // The handler is armed before the click because the dialog runs inside that click. The
        // click returns after the dialog has closed, which is why settings can be compared on the
        // next line without a wait.
        testing_support::WhenModal(
            [&settings](QWidget* dialog) {
                settings = dialog->windowTitle();
                QTest::mouseClick(Child<QPushButton>(dialog, "btn2"), Qt::LeftButton);
            },
            nullptr, kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnParam"), Qt::LeftButton);
        EXPECT_EQ(settings, QStringLiteral("参数设置"));

        // Ctrl+B: the detailed confirmation of the two orders, answered.
        QString confirmed;
        Accept(&confirmed);
        // The desk's shortcuts act while the focus is in it: a click on its log first.
        w->window()->activateWindow();
        auto* log = w->findChild<QWidget*>(QStringLiteral("lstLog"));
        ASSERT_TRUE(log);
        QTest::mouseClick(log, Qt::LeftButton);
        // A null focus widget has to be ruled out first: nothing has the focus while the window is
        // still being activated, and the key press below is sent to whatever widget holds it.
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()); },
                                 kStepMs, "the focus in the desk"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(desk.WaitFor([&] { return !confirmed.isEmpty(); }, kStepMs, "the confirmation"));
        // Two accounts with 200 each give 400. The confirmation being answered is not enough to go
        // on, as the orders count in the total only after they are accepted.
        ASSERT_TRUE(desk.WaitFor([&] { return bar->toolTip() == QStringLiteral("成交0/委托400"); }, kStepMs,
                                 "the two accepted orders in the tile's total"))
            << bar->toolTip().toStdString();

        QWidget* pane = w->findChild<QWidget*>(QStringLiteral("frmMainEntrustQuery"));
        ASSERT_TRUE(pane);
        // The page groups by security: one row of 601318 holding both orders' 400.
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                // The pane is searched through all its item views, and views without a model are
                // skipped. The match is on whole cells of one row, so a 400 inside a longer
                // number, or in another security's row, does not count.
                for (QAbstractItemView* v : pane->findChildren<QAbstractItemView*>())
                    for (int r = 0; v->model() && r < v->model()->rowCount(); ++r) {
                        QStringList cells;
                        for (int c = 0; c < v->model()->columnCount(); ++c)
                            cells << v->model()->index(r, c).data().toString();
                        if (cells.contains(QStringLiteral("601318")) && cells.contains(QStringLiteral("400")))
                            return true;
                    }
                return false;
            },
            kStepMs, "the schema's orders on the entrust page"));

        // Half of each filled: the bar follows the deal pushes.
        desk.Admin({{"command", "match"}, {"mode", "partial"}});
        // Matching is stopped again right after the partial fill, which took 100 of each order's
        // 200. The other halves must stay open, or there would be nothing left to withdraw below.
        desk.Admin({{"command", "match"}, {"mode", "never"}});
        EXPECT_TRUE(desk.WaitFor([&] { return bar->toolTip() == QStringLiteral("成交200/委托400"); }, kStepMs,
                                 "the fills in the tile's bar"))
            << bar->toolTip().toStdString();

        // The rest withdrawn from the tile's own button, shown while the pointer is on it.
        QTest::mouseMove(a03, a03->rect().center());
        // The enter event is sent to the tile directly, so that its hover state does not depend on
        // the platform turning a simulated pointer move into one.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), a03->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(a03, &enter);
        auto* cancel = Child<QPushButton>(a03, "btnCancel");
        ASSERT_TRUE(desk.WaitFor([&] { return cancel->isVisible(); }, kStepMs, "the hot tile's withdraw button"));
        QString asked, reported;
        // Two boxes follow one click: the question, then the report of the outcome. The answer to
        // the second is armed inside the handler of the first, before Yes is pressed, because the
        // report may open while that press is still being handled.
        testing_support::WhenModal(
            [&](QWidget* question) {
                asked = testing_support::BoxText(question);
                Accept(&reported);
                QTest::mouseClick(Child<QPushButton>(question, "btnYes"), Qt::LeftButton);
            },
            nullptr, kStepMs);
        // The click returns after the question is answered, so asked can be checked at once. The
        // report is waited for separately, since it depends on the back office's reply.
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_TRUE(asked.contains(QStringLiteral("确认要撤销编号为[A03]的方案的所有委托？"))) << asked.toStdString();
        ASSERT_TRUE(desk.WaitFor([&] { return !reported.isEmpty(); }, kStepMs, "the withdraw's outcome"));
        EXPECT_TRUE(reported.contains(QStringLiteral("共撤销2笔委托，全部成功。"))) << reported.toStdString();
        // Accept stores the title, a bar and then the text, so matching the start together with
        // the bar checks the whole title.
        EXPECT_TRUE(reported.startsWith(QStringLiteral("撤单全部成功|"))) << reported.toStdString();
        // The withdrawn 200 leaves the entrust total, 400 less 200, while the deals stay, so the
        // bar ends full at 200 of 200.
        EXPECT_TRUE(desk.WaitFor([&] { return bar->toolTip() == QStringLiteral("成交200/委托200"); }, kStepMs,
                                 "the withdrawn rest off the tile's entrust total"))
            << bar->toolTip().toStdString();
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("快速交易")));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), script}}, {}, [](testing_support::BackOfficeFixture& bo) {
        // The tile's figures are checked against the stored orders. Each of the two has 100 dealt
        // and 100 cancelled, which adds up to the 200 it was placed with. The number 103 selects
        // the schema's own orders, as l_autotrade_no holds the schema's l_rapid_id.
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select group_concat(l_deal_amount || '/' || l_cancel_amount || '/' || "
                                             "c_entrust_status, ',') from (select * from tentrusts where c_launch_flag = "
                                             "'6' and l_autotrade_no = 103 order by l_asset_id)"))
                      .toString(),
                  QStringLiteral("100/100/8,100/100/8"));
    });
}

// The column of a grid whose title reads Title; -1 when none.
int ColumnTitled(const QAbstractItemView* grid, const QString& title)
{
    // A missing grid or a grid without a model gives -1 like an unknown title, so callers can pass
    // the result of findChild unchecked and test only the column.
    const QAbstractItemModel* m = grid ? grid->model() : nullptr;
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

// The line edit inside a named composite of the form.
// Makes the tile hot as the pointer does, so that its hot buttons show.
void Hover(QWidget* tile)
{
    // Callers still have to wait for the hot button to become visible before they click it, as
    // Hover does not wait itself.
    QTest::mouseMove(tile, tile->rect().center());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), tile->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(tile, &enter);
}

// The desk's shortcut pressed with the focus in it.
void PressInDesk(Desk& desk, QWidget* w, Qt::Key key)
{
    w->window()->activateWindow();
    auto* log = w->findChild<QWidget*>(QStringLiteral("lstLog"));
    // A failed assertion in this helper leaves only the helper, not the test that called it. The
    // key is then not pressed, and the caller notices when its wait for the confirmation runs out.
    ASSERT_TRUE(log);
    QTest::mouseClick(log, Qt::LeftButton);
    ASSERT_TRUE(desk.WaitFor([&] { return QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()); },
                             kStepMs, "the focus in the desk"));
    // Ctrl is added here, so callers pass the letter alone.
    QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
}

// The new schema Q01 goes through its whole life here: created in the editor, placed by its key,
// hidden and shown again. The database check at the end reads the state that the last step left,
// so it also proves that showing it again was saved.
TEST(QuickTradeJourney, ZhangweiAddsASchemaOn600000PlacesItByCtrlGHidesAndShowsItAgain)
{
    const journeys::Script script = [](Desk& desk) {
        desk.Admin({{"command", "match"}, {"mode", "never"}});
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("快速交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("快速交易"), 0);
        ASSERT_TRUE(w);
        QPushButton* add = nullptr;
        // Buttons of this name that are not on screen are passed over, since a click has to land
        // on one that the user could reach.
        for (auto* b : w->findChildren<QPushButton*>(QStringLiteral("btnAdd")))
            if (b->isVisible())
                add = b;
        ASSERT_TRUE(add) << "the add tile";

        // The editor: number, security, price, amount, Ctrl+G and two accounts.
        QString title, failure;
        // Trouble inside the editor is noted in failure and checked after the dialog is gone.
        // Leaving the handler early without closing the dialog would keep the click that opened it
        // from returning, so each early exit calls CloseBox first.
        testing_support::WhenModal(
            [&](QWidget* dialog) {
                title = dialog->windowTitle();
                dialog->activateWindow();
                // Typed keys and focus changes need an active window. A timeout is noted and the
                // steps still go on, so that the dialog is brought to its end.
                if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, kStepMs))
                    failure = QStringLiteral("the editor not active; ");
                QLineEdit* number = ValueOf(dialog, "edtRapidNo");
                QLineEdit* code = dialog->findChild<QWidget*>(QStringLiteral("bcStockCode"))
                                      ->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
                if (!number || !code) {
                    failure = QStringLiteral("no number or code field");
                    testing_support::CloseBox(dialog);
                    return;
                }
                journeys::TypeOver(number, QStringLiteral("Q01"));
                QTest::mouseClick(code, Qt::LeftButton);
                QTest::keyClicks(code, QStringLiteral("600000"));
                QTest::keyClick(code, Qt::Key_Return);  // the list's match
                QTest::keyClick(code, Qt::Key_Return);  // on to the direction
                journeys::TypeOver(ValueOf(dialog, "edtPrice"), QStringLiteral("7.85"));
                // The amount is per account: 200 for each of the two ticked rows gives the 400
                // expected in the tile's total later.
                journeys::TypeOver(ValueOf(dialog, "edtAmount"), QStringLiteral("200"));
                QWidget* hotKey = dialog->findChild<QWidget*>(QStringLiteral("hkHotKey"));
                QTest::mouseClick(hotKey, Qt::LeftButton);
                QTest::keyClick(hotKey, Qt::Key_G, Qt::ControlModifier);
                // The hot key field is handled as a plain widget, so its text is read through the
                // property system. The text shows that the chord was taken by the field and not by
                // something else in the dialog.
                if (hotKey->property("text").toString() != QStringLiteral("Ctrl + G"))
                    failure = QStringLiteral("hot key reads ") + hotKey->property("text").toString();
                auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("dbgAccount"));
                const int check = ColumnTitled(tree, QStringLiteral("选"));
                // The order of the tests matters: a column of 0 or more proves that the tree has a
                // model, so its rows can be counted without another null check. Fewer than three
                // rows counts as an account list that has not loaded properly.
                if (!tree || check < 0 || tree->model()->rowCount() < 3) {
                    // The message gives whether the tree was found, the tick column and the row
                    // count, with -1 for no model. The code field's text and the focused widget
                    // follow, which show how far the typing got.
                    failure += QStringLiteral("no account tree: %1 %2 %3")
                                   .arg(tree != nullptr)
                                   .arg(check)
                                   .arg(tree && tree->model() ? tree->model()->rowCount() : -1) +
                               code->text() + QLatin1Char(' ') +
                               (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() + QLatin1Char('/') +
                                                                  QApplication::focusWidget()->parentWidget()->objectName()
                                                            : QString());
                    testing_support::CloseBox(dialog);
                    return;
                }
                // The demo company shows no units: one row per account, the first two ticked.
                for (int r : {0, 1}) {
                    // visualRect gives viewport coordinates, so the click goes to the viewport and
                    // not to the tree, whose own origin also takes in the header.
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                      tree->visualRect(tree->model()->index(r, check)).center());
                    // Whatever the tick has queued runs before the next row's rectangle is read,
                    // in case it moves or redraws the rows.
                    QCoreApplication::processEvents();
                }
                QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            },
            nullptr, kStepMs);
        QTest::mouseClick(add, Qt::LeftButton);
        // A filled title shows that the handler ran at all. Without this check an editor that did
        // not open would leave failure empty and look like a success.
        ASSERT_TRUE(desk.WaitFor([&] { return !title.isEmpty(); }, kStepMs, "the schema editor"));
        EXPECT_EQ(title, QStringLiteral("新增快速交易方案"));
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        ASSERT_TRUE(desk.WaitFor([&] { return Tile(w, QStringLiteral("Q01")) != nullptr; }, kStepMs, "Q01's tile"));
        QWidget* q01 = Tile(w, QStringLiteral("Q01"));
        EXPECT_EQ(Child<QLabel>(q01, "lblHotKey")->text(), QStringLiteral("(Ctrl + G)"));
        // Two rows were ticked, but both belong to fund 1, with assets 11 and 12, and the tile
        // counts the fund once.
        EXPECT_EQ(Child<QLabel>(q01, "lblAccount")->text(), QStringLiteral("共1个账户"))
            << "fund 1 twice, as the demo files it";
        const auto tiles = w->findChildren<QWidget*>(QStringLiteral("frmQuickEntrustExample"));
        QWidget* last = nullptr;
        // The last tile is the lowest one, and the rightmost within the same row: one at x 0, y
        // 200 comes after one at x 300, y 0. Positions are taken from the parent because each tile
        // sits in a holder, and its own position would be relative to that.
        for (QWidget* t : tiles)
            if (!last || t->parentWidget()->pos().y() > last->parentWidget()->pos().y() ||
                (t->parentWidget()->pos().y() == last->parentWidget()->pos().y() &&
                 t->parentWidget()->pos().x() > last->parentWidget()->pos().x()))
                last = t;
        EXPECT_NE(last, q01) << "the add tile stays last";

        // Ctrl+G: the confirmation answered, the two orders in the tile's total.
        QString confirmed;
        // The confirmation is answered by Accept, armed before the key press for the same reason
        // as with a click: the box may open while the key is being handled.
        Accept(&confirmed);
        PressInDesk(desk, w, Qt::Key_G);
        ASSERT_TRUE(desk.WaitFor([&] { return !confirmed.isEmpty(); }, kStepMs, "the confirmation"));
        QWidget* bar = q01->findChild<QWidget*>(QStringLiteral("pbDeal"));
        ASSERT_TRUE(bar);
        EXPECT_TRUE(desk.WaitFor([&] { return bar->toolTip() == QStringLiteral("成交0/委托400"); }, kStepMs,
                                 "Q01's two orders in its total"))
            << bar->toolTip().toStdString();

        // Hidden from its own button, then brought back through "显示方案".
        Hover(q01);
        auto* hide = Child<QPushButton>(q01, "btnHide");
        ASSERT_TRUE(desk.WaitFor([&] { return hide->isVisible(); }, kStepMs, "the hot tile's hide button"));
        QString asked;
        Accept(&asked);
        QTest::mouseClick(hide, Qt::LeftButton);
        EXPECT_TRUE(asked.contains(QStringLiteral("确认要隐藏编号为[Q01]的方案？"))) << asked.toStdString();
        // Tile ignores visibility, so hiding has to take the tile out of the desk's tree. The
        // pointers q01 and bar must not be used from here on; the schema's tile is looked up again
        // when it returns.
        ASSERT_TRUE(desk.WaitFor([&] { return Tile(w, QStringLiteral("Q01")) == nullptr; }, kStepMs, "Q01 hidden"));

        QStringList listed;
        testing_support::WhenModal(
            [&](QWidget* dialog) {
                auto* grid = dialog->findChild<QTableView*>(QStringLiteral("dbgShowSchema"));
                const int number = ColumnTitled(grid, QStringLiteral("方案编号"));
                const int check = ColumnTitled(grid, QStringLiteral("选择"));
                // A missing grid or number column leaves the list empty, and the comparison after
                // the dialog then fails instead of the handler crashing.
                for (int r = 0; grid && number >= 0 && r < grid->model()->rowCount(); ++r) {
                    const QString n = grid->model()->index(r, number).data().toString();
                    // The number is noted before the row is skipped, so listed holds all the rows
                    // offered and not just the one that gets ticked.
                    listed << n;
                    if (n != QStringLiteral("Q01"))
                        continue;
                    // On the "选择" cell's box.
                    QStyleOptionViewItem cell;
                    // The style needs the cell's rectangle and the check indicator feature to work
                    // out where the box is drawn. The exact place matters, because Qt's standard
                    // delegate toggles a tick only for a click inside the box, not elsewhere in
                    // the cell.
                    cell.initFrom(grid);
                    cell.rect = grid->visualRect(grid->model()->index(r, check));
                    cell.features = QStyleOptionViewItem::HasCheckIndicator;
                    QTest::mouseClick(
                        grid->viewport(), Qt::LeftButton, {},
                        grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, grid).center());
                    EXPECT_EQ(grid->model()->index(r, check).data(Qt::CheckStateRole).toInt(), Qt::Checked) << "Q01 ticked";
                }
                QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            },
            nullptr, kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnShowSchema"), Qt::LeftButton);
        // Only the hidden schemas are offered, in this order: A02, hidden from the start, and Q01,
        // hidden a moment ago. A01 and A03 are on the desk and so are absent.
        EXPECT_EQ(listed, (QStringList{QStringLiteral("A02"), QStringLiteral("Q01")}));
        ASSERT_TRUE(desk.WaitFor([&] { return Tile(w, QStringLiteral("Q01")) != nullptr; }, kStepMs, "Q01 shown again"));
        EXPECT_FALSE(Tile(w, QStringLiteral("A02"))) << "not picked";
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("快速交易")));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), script}}, {}, [](testing_support::BackOfficeFixture& bo) {
        auto& db = bo.office().database();
        // The visible flag is back at 1 after the hiding and showing. The hot key is stored as one
        // number, 16384 for Ctrl plus the letter's code: G is 71, which gives 16455.
        EXPECT_EQ(db.scalar(QStringLiteral("select vc_inter_code || '/' || c_visible || '/' || l_hot_key || '/' || "
                                           "en_amount from trapidtradeconf where vc_rapid_no = 'Q01'"))
                      .toString(),
                  QStringLiteral("600000SS/1/16455/200"));
        // Both ticked rows are stored, though the tile speaks of one account: the same fund 1 with
        // assets 11 and 12.
        EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(a.l_fund_id || ':' || a.l_asset_id, ',') from "
                                           "trapidtradeaccount a join trapidtradeconf c on c.l_rapid_id = a.l_rapid_id "
                                           "where c.vc_rapid_no = 'Q01'"))
                      .toString(),
                  QStringLiteral("1:11,1:12"));
        // One order per ticked row, found through the schema's id because that id is given out
        // when the schema is saved and is not known to the test.
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tentrusts e join trapidtradeconf c on c.l_rapid_id = "
                                           "e.l_autotrade_no where e.c_launch_flag = '6' and c.vc_rapid_no = 'Q01'"))
                      .toInt(),
                  2);
    });
}

// "修改方案" on A01's tile: "修改快速交易方案" opens with the schema's number and security fixed
// and its amount; Ctrl+K typed as its hot key and OK; the tile shows the key, and the schema
// keeps its security and amount with the new key.
TEST(QuickTradeJourney, ZhangweiGivesA01AHotKeyInItsEditor)
{
    const journeys::Script script = [](Desk& desk) {
        // No matching mode is set here, as this journey places no orders.
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("快速交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("快速交易"), 0);
        ASSERT_TRUE(w);
        QWidget* a01 = Tile(w, QStringLiteral("A01"));
        ASSERT_TRUE(a01);
        Hover(a01);
        auto* modify = Child<QPushButton>(a01, "btnModify");
        ASSERT_TRUE(desk.WaitFor([&] { return modify->isVisible(); }, kStepMs, "the hot tile's modify button"));

        // The dialog's values are copied into these while it is open and compared after it has
        // closed, when its fields can no longer be relied on to exist.
        QString title, number, code, amount, failure;
        bool numberFixed = false, codeFixed = false;
        testing_support::WhenModal(
            [&](QWidget* dialog) {
                title = dialog->windowTitle();
                QLineEdit* no = ValueOf(dialog, "edtRapidNo");
                QLineEdit* stock = dialog->findChild<QWidget*>(QStringLiteral("bcStockCode"))
                                       ->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
                QLineEdit* count = ValueOf(dialog, "edtAmount");
                if (!no || !stock || !count) {
                    failure = QStringLiteral("no number, code or amount field");
                    testing_support::CloseBox(dialog);
                    return;
                }
                number = no->text();
                numberFixed = !no->isEnabled();
                code = stock->text();
                // Either way of locking the field is accepted, disabled or read-only, since both
                // keep the user from changing the security.
                codeFixed = !stock->isEnabled() || stock->isReadOnly();
                amount = count->text();
                QWidget* hotKey = dialog->findChild<QWidget*>(QStringLiteral("hkHotKey"));
                QTest::mouseClick(hotKey, Qt::LeftButton);
                QTest::keyClick(hotKey, Qt::Key_K, Qt::ControlModifier);
                if (hotKey->property("text").toString() != QStringLiteral("Ctrl + K"))
                    failure = QStringLiteral("hot key reads ") + hotKey->property("text").toString();
                QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
            },
            nullptr, kStepMs);
        QTest::mouseClick(modify, Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !title.isEmpty(); }, kStepMs, "the schema editor"));
        EXPECT_EQ(title, QStringLiteral("修改快速交易方案"));
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        EXPECT_EQ(number, QStringLiteral("A01"));
        EXPECT_TRUE(numberFixed);
        // Only the start is compared, so the field may show more than the bare code.
        EXPECT_TRUE(code.startsWith(QStringLiteral("600000"))) << code.toStdString();
        EXPECT_TRUE(codeFixed);
        EXPECT_EQ(amount.remove(QLatin1Char(',')).toDouble(), 1000);
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                // The tile is looked up on each try and not kept from before, so the check holds
                // even if saving the schema replaces the tile with a new one.
                QWidget* t = Tile(w, QStringLiteral("A01"));
                return t && Child<QLabel>(t, "lblHotKey")->text() == QStringLiteral("(Ctrl + K)");
            },
            kStepMs, "A01's tile with its hot key"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("快速交易")));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), script}}, {}, [](testing_support::BackOfficeFixture& bo) {
        // The key is stored as 16384 for Ctrl plus 75 for K, 16459. The security and the amount of
        // 1000 are read with it to show that saving the editor with only the key changed left them
        // as they were.
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select vc_inter_code || '/' || l_hot_key || '/' || en_amount from "
                                             "trapidtradeconf where vc_rapid_no = 'A01'"))
                      .toString(),
                  QStringLiteral("600000SS/16459/1000"));
    });
}

}  // namespace
