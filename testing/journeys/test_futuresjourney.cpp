// The futures desk "期货交易" as lina works it: opened from the side menu bar, a contract
// chosen in "行情查询" by a double click shows on the quote panel from the feed and follows
// a quote the back office pushes, her
// holdings, entrusts and deals list her rows, and F6 walks the desk's pages. On "普通委托" she
// enters IF2701 and reads her figures on the panel; "参数定制" keeps a market price for her.
#include "testing/journeys/desk.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "testing/backoffice_fixture.h"
#include "framework/data/common/syspublic.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::RowsShowing;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

using journeys::ClickTab;

// lina's entrusts of the demo day on this desk ("F", "K"): her two of the morning (filled,
// withdrawn) and six more in the other statuses the list tells apart, three of them open.
constexpr int kHerDay = 8;
// Both counts are the base for the row checks in the tests below: the list holds kHerOpen rows
// while "未成" is ticked, kHerDay once the statuses are all shown, and kHerDay + 1, + 2 and so on as
// a test sends orders. The three open ones are 12911 ("未报"), 12912 ("待报") and 12913 ("正报"). A row
// added to her demo day on this desk shifts those checks together, so change the constants along
// with the data.
constexpr int kHerOpen = 3;

// The shown columns of a grid titled with a store field's name ("c_invest_type") for a caption.
QStringList FieldNamedTitles(const QAbstractItemView* grid)
{
    // One to three letters, an underscore, then letters, digits or underscores, from end to end:
    // "c_invest_type" and "vc_value" match, while a caption such as "投资类型" does not. It is static,
    // so the pattern is compiled once for the calls that follow.
    static const QRegularExpression field(QStringLiteral("^[A-Za-z]{1,3}_[A-Za-z0-9_]+$"));
    // A grid that is no QTableView gives null here. The test below then treats no column as
    // hidden, so the title of each model column is checked.
    const auto* table = qobject_cast<const QTableView*>(grid);
    const QAbstractItemModel* m = grid->model();
    QStringList named;
    for (int c = 0; c < m->columnCount(); ++c) {
        // The title comes from the model, which also knows the hidden columns. A hidden column may
        // keep a field's name as its title without being reported, because the operator does not
        // see it.
        const QString title = m->headerData(c, Qt::Horizontal).toString();
        if (!(table && table->isColumnHidden(c)) && field.match(title).hasMatch())
            named << title;
    }
    return named;
}

// Each row's text under the column titled Caption.
QStringList TextsUnder(const QAbstractItemView* grid, const QString& Caption)
{
    // The caption must match exactly, and the texts come back in row order. An empty list means
    // either no such column or no rows, so a loop over the result passes without checking a cell.
    // Callers that need rows test for that first, as the check on "投资类型" does.
    const QAbstractItemModel* m = grid->model();
    QStringList texts;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == Caption)
            for (int r = 0; r < m->rowCount(); ++r)
                texts << m->index(r, c).data().toString();
    return texts;
}

// Sends a key the way a keyboard would: to the widget that has the focus, when it lies inside the
// window. The tests use it for the desk's function keys and Delete, whose effect can depend on the
// grid that was clicked before.
void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QWidget* focus = QApplication::focusWidget();
    // With no active window Qt reports no focus widget, and the key goes to the window itself.
    // That is why the tests wait for the desk to be active again after a dialog before they call
    // this. isAncestorOf is false for the window itself, but the fallback then sends the key to
    // the same widget.
    QTest::keyClick(focus && window->isAncestorOf(focus) ? focus : window, key, mods);
}

// The steps run on one open desk and lean on each other: the double click fills the panel, the
// pushed quote changes it, the ticket then adds her own figures, and the page walk starts from her
// holdings. The parameter changed in the middle is checked in the database at the end.
TEST(FuturesJourney, LinaFollowsAContractOnThePanelAndReadsHerRows)
{
    // The first lambda drives the desk, the second gets the back office fixture and reads what the
    // steps left in the database. An ASSERT inside a lambda returns from that lambda only, so a
    // failed step ends the desk's part without leaving the test function itself.
    journeys::RunJourney(
        DemoOperator("lina"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("期货交易"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("期货交易"), 0);
            ASSERT_TRUE(w);
            // Widgets are found by their object name throughout. findChild gives null when none
            // has the name and type, so the pointer is asserted before its first use.
            auto* quotes = w->findChild<QAbstractItemView*>(QStringLiteral("dbgBaseHQ"));
            ASSERT_TRUE(quotes);
            // The rows arrive after the window does, so the contract is awaited before its cell is
            // searched for. ASSERT stops here because the following steps click on that row.
            ASSERT_TRUE(desk.WaitFor([&] { return RowsShowing(quotes, QStringLiteral("IF2701")) == 1; }, kStepMs,
                                     "IF2701 in the quote list"));
            // A double click on the contract's row: the panel takes it and fills from the feed.
            const QAbstractItemModel* m = quotes->model();
            // A default QModelIndex is invalid, and both loops run only while it is. The first
            // match in row order therefore ends the inner and the outer loop, and an index that is
            // still invalid after them means the code was not shown.
            QModelIndex at;
            for (int r = 0; r < m->rowCount() && !at.isValid(); ++r)
                for (int c = 0; c < m->columnCount() && !at.isValid(); ++c)
                    if (m->index(r, c).data().toString() == QLatin1String("IF2701"))
                        at = m->index(r, c);
            ASSERT_TRUE(at.isValid());
            // visualRect gives viewport coordinates, so the row is scrolled into view first; the
            // centre of a row outside the visible part would lie where no click can reach it.
            quotes->scrollTo(at);
            const QPoint centre = quotes->visualRect(at).center();
            QTest::mouseClick(quotes->viewport(), Qt::LeftButton, {}, centre);
            // The plain click before it makes the row current, as a user's first press does. Both
            // are sent to the viewport, because an item view takes the mouse there and not on its
            // frame.
            QTest::mouseDClick(quotes->viewport(), Qt::LeftButton, {}, centre);
            auto* code = w->findChild<QLabel*>(QStringLiteral("Lbl_ReportCode"));
            // The object name holds Chinese characters, so it is built with fromUtf8.
            // QLatin1String would turn each byte into a character of its own and the label would
            // not be found.
            auto* last = w->findChild<QLabel*>(QString::fromUtf8("Lab_最新"));
            ASSERT_TRUE(code && last);
            EXPECT_TRUE(desk.WaitFor([&] { return code->text() == QLatin1String("IF2701"); }, kStepMs, "the panel's code"));
            // "——" stands in the label while there is no price. Waiting for it to go shows that a
            // quote came, whatever its value, since the feed's price is not known to the test at
            // this point.
            EXPECT_TRUE(desk.WaitFor([&] { return last->text() != QString::fromUtf8("——"); }, kStepMs,
                                     "the panel's last price of IF2701"));
            // The feed's futures source ("H5") sends the last trades with the snapshot: three rows
            // of time, price, volume and open-interest change under the figures.
            const auto trade = [&](int r, int c) {
                // The names count from 0, row first and then column: "lblTrade2_0" is the time of
                // the third trade. The label is looked up at each call, so the lambda can be used
                // inside a wait.
                return w->findChild<QLabel*>(QStringLiteral("lblTrade%1_%2").arg(r).arg(c));
            };
            // The third row is awaited because it is the last of the three to be needed. Once it
            // is visible, the loop below reads the rows without further waits.
            EXPECT_TRUE(desk.WaitFor([&] { return trade(2, 0)->isVisible(); }, kStepMs, "the panel's three last trades"));
            for (int r = 0; r < 3; ++r) {
                // Checks the shape only, two digits, a colon and two digits, as in "10:05". The
                // trades come from the running feed, so no fixed time could be expected here.
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(trade(r, 0)->text()).hasMatch())
                    << r << ": " << trade(r, 0)->text().toStdString();
                // The price goes through StrToFloatNoComma because the desk may write thousands
                // with separators, which QString's plain number parsing would not take. Text that
                // gives no positive number fails the check.
                EXPECT_GT(StrToFloatNoComma(trade(r, 1)->text()), 0) << r;
                // toInt gives 0 for text that is no whole number, so this one comparison catches
                // an empty or malformed volume as well as a zero one.
                EXPECT_GT(trade(r, 2)->text().toInt(), 0) << r;
            }
            EXPECT_TRUE(FieldNamedTitles(quotes).isEmpty()) << FieldNamedTitles(quotes).join(u',').toStdString();
            // A quote the back office pushes is drawn on the panel.
            const QJsonObject pushed = desk.Admin({{"command", "setQuote"},
                                                   {"market", "7"},
                                                   {"code", "IF2701"},
                                                   {"fields", QJsonObject{{"last", 4012200},
                                                                          {"replace", 3912600},
                                                                          {"volume", 25000},
                                                                          {"open", 3950000},
                                                                          {"high", 4020000},
                                                                          {"low", 3940000},
                                                                          {"bid1", 4012000},
                                                                          {"ask1", 4012400},
                                                                          {"openInterest", 80000}}}});
            // The answer's "ok" is checked before the screen is. A push that the back office
            // turned down then shows with its own error text, and not merely as a price that never
            // appeared.
            EXPECT_TRUE(pushed.value(QStringLiteral("ok")).toBool())
                << pushed.value(QStringLiteral("error")).toString().toStdString();
            // The panel writes the price without a separator, "4012.2", while the quote list
            // writes "4,012.2"; the two waits therefore look for different texts of the same push.
            // Only the start is compared, so what follows the price does not matter.
            EXPECT_TRUE(desk.WaitFor([&] { return last->text().startsWith(QLatin1String("4012.2")); }, kStepMs,
                                     "the pushed last price on the panel"));
            // One push, one price: the list beside the panel shows it too.
            EXPECT_TRUE(desk.WaitFor(
                [&] { return TextsUnder(quotes, QStringLiteral("最新价")).join(u'|').contains(QLatin1String("4,012.2")); },
                kStepMs, "the pushed last price in the quote list"))
                << TextsUnder(quotes, QStringLiteral("最新价")).join(u'|').toStdString();
            desk.Picture("futures-desk");
            // The trade table keeps its rows under the figures: each line as tall as its text,
            // one under the other (squeezed, the four lines were one strip).
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) {
                    QLabel* cell = trade(r, c);
                    // Row 0 is measured against the column's title label and rows 1 and 2 against
                    // the trade above them. With four columns that gives twelve pairs, and the
                    // title line is held to the same spacing as the trades.
                    QLabel* above = r ? trade(r - 1, c) : w->findChild<QLabel*>(QStringLiteral("lblTradeTitle%1").arg(c));
                    ASSERT_TRUE(above);
                    // A label squeezed by its layout still has its text, so text checks alone
                    // would pass. Its height must hold one line of its font, and the next check
                    // wants it to start at least one line below its neighbour above.
                    EXPECT_GE(cell->height(), cell->fontMetrics().height()) << r << "," << c;
                    EXPECT_GE(cell->y(), above->y() + above->fontMetrics().height()) << r << "," << c;
                }
            // The quote list: whole titles; prices, changes and profits with their separators.
            auto* table = qobject_cast<QTableView*>(quotes);
            ASSERT_TRUE(table);
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString title = m->headerData(c, Qt::Horizontal).toString();
                // A hidden column has width 0 in a QTableView and would fail the comparison, so
                // only the shown ones are measured.
                if (!table->isColumnHidden(c)) {
                    // The width must be strictly greater than the title's text width. An equal
                    // width would leave nothing for the header's own margins, and the title would
                    // be cut.
                    EXPECT_GT(table->columnWidth(c), table->horizontalHeader()->fontMetrics().horizontalAdvance(title))
                        << title.toStdString();
                }
            }
            // Digits in groups of three, any decimals, then at most one arrow or blank. "4,012.2↑"
            // and "-12.4" match; "4012.2" does not, since after at most three digits the pattern
            // wants a comma, a point or the end. The ideographic space is allowed because a price
            // without an arrow may be padded with it.
            const QRegularExpression grouped(QStringLiteral("^-?\\d{1,3}(,\\d{3})*(\\.\\d+)?[↑↓ \u3000]?$"));
            // Money is stricter than a price: exactly two decimals and nothing after them.
            // "12,345.60" matches, "12345.60" and "12,345.6" do not.
            const QRegularExpression money(QStringLiteral("^-?\\d{1,3}(,\\d{3})*\\.\\d\\d$"));
            // Pairs each caption with the pattern it must keep; pointers are stored so that the
            // expressions are not copied. Empty cells pass, because a contract in which she holds
            // nothing has no average price or profit to show.
            for (const auto& [caption, format] :
                 {std::pair{QStringLiteral("最新价"), &grouped}, std::pair{QStringLiteral("涨跌"), &grouped},
                  std::pair{QStringLiteral("持仓均价"), &grouped}, std::pair{QStringLiteral("持仓盈亏"), &money}})
                for (const QString& text : TextsUnder(quotes, caption))
                    EXPECT_TRUE(text.isEmpty() || format->match(text).hasMatch())
                        << caption.toStdString() << ": " << text.toStdString();
            // The loop above would also pass with profits that are blank or below a thousand. This
            // asks for at least one profit with a comma, so the grouping has really been
            // exercised.
            EXPECT_TRUE(TextsUnder(quotes, QStringLiteral("持仓盈亏")).join(u'|').contains(u','))
                << "a profit of thousands with its separator";

            // "普通委托": she types IF2701 and leaves the code; the panel shows her figures of it.
            auto* ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrust"));
            ASSERT_TRUE(ticket);
            // The edit is reached through its composite control, since the same inner name,
            // "edtStockCode", is used by the code inputs of other forms too. Searching the whole
            // window could return another form's edit.
            auto* contract = testing_support::Child<QWidget>(ticket, "bcStockCode")
                                 ->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
            ASSERT_TRUE(contract);
            // The ticket's window must be active for the click to give the edit the focus. Without
            // it the typed keys and the steps that run on leaving a field would not behave as they
            // do for a user.
            w->window()->activateWindow();
            QTest::mouseClick(contract, Qt::LeftButton);
            // Collects the texts of the message boxes that come up while the keys are typed. An
            // empty list is the expected outcome, and when it is not empty the texts go into the
            // failure message.
            const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
                // The double click above already chose it: the code is typed over.
                QTest::keyClick(contract, Qt::Key_A, Qt::ControlModifier);
                // The characters are sent one by one, so the edit's list of matches follows the
                // typing as it does for her. Setting the text directly would skip that list, which
                // the next key needs.
                QTest::keyClicks(contract, QStringLiteral("IF2701"));
                QTest::keyClick(contract, Qt::Key_Down);    // the list's first match
                QTest::keyClick(contract, Qt::Key_Return);  // chosen
                QTest::keyClick(contract, Qt::Key_Return);  // on to the side
            });
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
            // Caption and value are joined into one string, as in "多头可平=5". A single comparison
            // then fails when the figure is wrong and also when it stands beside the wrong
            // caption.
            const auto infoRow = [&](int n) {
                return w->findChild<QLabel*>(QStringLiteral("Lbl_Cap%1").arg(n))->text() + QLatin1Char('=') +
                       w->findChild<QLabel*>(QStringLiteral("Lbl_Value%1").arg(n))->text();
            };
            // This row is awaited because her figures come from the back office after the contract
            // was chosen. The rows below are read straight after it without a wait of their own.
            EXPECT_TRUE(desk.WaitFor([&] { return infoRow(15) == QStringLiteral("多头可平=5"); }, kStepMs,
                                     "her closable IF2701 on the panel"));
            // Two of her five long lots were opened today. The quote list tells the same in its
            // own form, "5[2]", which the test of her quote list checks.
            EXPECT_EQ(infoRow(3), QStringLiteral("今多开=2"));
            // The caption stands on row 9, with only its beginning compared, and the amount itself
            // is the value of row 10. The amount is merely required to differ from the "——"
            // placeholder, as its size depends on the demo account.
            EXPECT_TRUE(infoRow(9).startsWith(QStringLiteral("可用保证金")));
            EXPECT_NE(w->findChild<QLabel*>(QStringLiteral("Lbl_Value10"))->text(), QStringLiteral("——"))
                << "her usable margin";

            // "参数定制": "市价" for opening buys empties its tick edit; "确认" keeps it.
            bool customised = false;
            // The handler is set up before the click that opens the dialog. A modal dialog can
            // hold that click until it is closed, and then no later line of the test could press
            // its buttons.
            testing_support::WhenModalNamed(
                QStringLiteral("frmFutureParamMain"),
                [&](QWidget* dialog) {
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("参数定制"));
                    ClickTab(testing_support::Child<QTabWidget>(dialog, "pgMain"), QStringLiteral("开仓平仓"));
                    // Each price choice of the parameters has a tick count beside it. "1" is
                    // expected at first, so the empty text seen after the change is known to come
                    // from choosing "市价" and not from a field that was blank all along.
                    auto* price = testing_support::Child<QComboBox>(dialog, "sBuyKCEntr");
                    auto* ticks = testing_support::Child<QLineEdit>(dialog, "iBuyKCEntr");
                    ASSERT_TRUE(price && ticks);
                    EXPECT_EQ(ticks->text(), QStringLiteral("1"));
                    // Home in a closed combo box takes the first entry, which works only with the
                    // focus on the box. Going through the keyboard lets the dialog's own reaction
                    // to the change run, and that reaction is what the tick edit shows.
                    price->setFocus();
                    QTest::keyClick(price, Qt::Key_Home);  // "市价", the first of the list
                    EXPECT_EQ(price->currentText(), QStringLiteral("市价"));
                    // A market price has no ticks to add, so the edit is both emptied and
                    // disabled. The empty text matters later: it is what "确认" stores, and the
                    // database check at the end expects it.
                    EXPECT_TRUE(ticks->text().isEmpty());
                    EXPECT_FALSE(ticks->isEnabled());
                    QTest::mouseClick(testing_support::Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
                    // Set as the last statement of the handler. If an ASSERT above returns early,
                    // the flag stays false and the wait after the click fails, so a half-finished
                    // dialog cannot pass for a completed one.
                    customised = true;
                },
                kStepMs);
            QTest::mouseClick(testing_support::Child<QAbstractButton>(ticket, "sbSetParam"), Qt::LeftButton);
            // Waits for both the handler's flag and the end of the modal state. The flag alone
            // turns true while the dialog may still be closing, and clicks on the desk would then
            // be swallowed.
            ASSERT_TRUE(desk.WaitFor([&] { return customised && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the desk parameters"));
            w->window()->activateWindow();
            // Activation is asynchronous, so it is awaited rather than assumed. It is an ASSERT
            // because the tab clicks and function keys that follow depend on the desk having the
            // focus.
            ASSERT_TRUE(
                desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active again"));

            // Her holdings: IF2701 long and IF2703 short.
            auto* inner = w->findChild<QTabWidget*>(QStringLiteral("pgMain"));
            // This is the desk's own "pgMain", found under the desk window. The parameter dialog
            // has a tab widget of the same name, which is why that one was looked up from the
            // dialog.
            ClickTab(inner, QStringLiteral("持仓查询"));
            auto* holdings = w->findChild<QAbstractItemView*>(QStringLiteral("dbgrHolding"));
            ASSERT_TRUE(holdings);
            // Both positions are awaited together. The grid fills from the back office, and a look
            // at it between two updates could show one row without the other.
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    return RowsShowing(holdings, QStringLiteral("IF2701")) == 1 &&
                           RowsShowing(holdings, QStringLiteral("IF2703")) == 1;
                },
                kStepMs, "her two futures positions"));
            EXPECT_TRUE(FieldNamedTitles(holdings).isEmpty()) << FieldNamedTitles(holdings).join(u',').toStdString();
            // Without this the loop below would pass on a missing column or an empty grid, since
            // TextsUnder returns an empty list for both.
            EXPECT_FALSE(TextsUnder(holdings, QStringLiteral("投资类型")).isEmpty());
            for (const QString& type : TextsUnder(holdings, QStringLiteral("投资类型")))
                EXPECT_EQ(type, QStringLiteral("投机")) << "her positions' investment type by its name";
            // "布局设置" beside the tabs: the chooser lists the holdings' columns; "取消" keeps them.
            bool chose = false;
            // As with the parameters, the answer is prepared before the button is pressed. The
            // chooser is left with "取消", so the test can tell that opening it alone changes
            // nothing.
            testing_support::WhenModalNamed(
                QStringLiteral("SelectFieldsForm"),
                [&](QWidget* dialog) {
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("布局设置"));
                    auto* rows = testing_support::Child<QTableWidget>(dialog, "grdColInfo");
                    ASSERT_TRUE(rows);
                    // The chooser has one line for each column of the model, hidden ones included,
                    // since columnCount does not depend on what the view shows. A hidden column
                    // has to be listed, or she could not bring it back.
                    EXPECT_EQ(rows->rowCount(), holdings->model()->columnCount());
                    QTest::mouseClick(testing_support::Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
                    chose = true;
                },
                kStepMs);
            // Taken before the dialog opens, so the comparison after "取消" is with the state she
            // started from.
            const int columns = holdings->model()->columnCount();
            QTest::mouseClick(testing_support::Child<QAbstractButton>(w, "btnset"), Qt::LeftButton);
            ASSERT_TRUE(
                desk.WaitFor([&] { return chose && !QApplication::activeModalWidget(); }, kStepMs, "the column chooser"));
            EXPECT_EQ(holdings->model()->columnCount(), columns);
            // The offscreen platform leaves no window active once a dialog has gone; she clicks back
            // into her holdings.
            w->window()->activateWindow();
            // Key relies on the focus widget, which is null while no window is active. F6 would
            // then go to the desk window and not to the grid she works in.
            ASSERT_TRUE(
                desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active again"));
            // The click puts the focus on the holdings grid. The walk below then begins from
            // inside the first page, as it does when she has been reading her positions.
            QTest::mouseClick(holdings->viewport(), Qt::LeftButton, {},
                              holdings->visualRect(holdings->model()->index(0, 0)).center());

            // F6 walks the pages: her entrusts, her pre-entrusts, her deal, then back.
            auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pgcMain"));
            ASSERT_TRUE(pages);
            // The order checked is "期货交易", "委托查询", "预埋单监控", "成交查询" and then "期货交易" again. Each
            // page's grid is checked before the next F6, so a page that is reached but stays empty
            // fails at its own step.
            Key(w, Qt::Key_F6);
            // A tab's text may hold "&" as the mark of its shortcut key and blanks around the
            // caption. Both are removed so that only the caption is compared.
            EXPECT_EQ(pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')).trimmed(), QStringLiteral("委托查询"));
            auto* entrusts = w->findChild<QAbstractItemView*>(QStringLiteral("dbgEntrust"));
            ASSERT_TRUE(entrusts);
            // "未成" ticked at first: her open ones only; she unticks it to see her whole day.
            EXPECT_TRUE(
                desk.WaitFor([&] { return entrusts->model()->rowCount() == kHerOpen; }, kStepMs, "her open entrusts"));
            // Called after the count of three was seen, so both states of the filter are covered:
            // first the open entrusts alone, then the whole day of eight.
            journeys::ShowEveryEntrustStatus(w);
            EXPECT_TRUE(desk.WaitFor([&] { return entrusts->model()->rowCount() == kHerDay; }, kStepMs,
                                     "her desk's entrusts of the day (\"F\" and \"K\")"));
            EXPECT_TRUE(FieldNamedTitles(entrusts).isEmpty()) << FieldNamedTitles(entrusts).join(u',').toStdString();
            // The size is compared first: it fails when the column is missing or appears twice,
            // cases in which the loop over the texts would not tell.
            EXPECT_EQ(TextsUnder(entrusts, QStringLiteral("委托方向")).size(), kHerDay);
            for (const QString& direction : TextsUnder(entrusts, QStringLiteral("委托方向")))
                EXPECT_FALSE(direction.isEmpty()) << "every entrust names its direction";
            Key(w, Qt::Key_F6);
            EXPECT_EQ(pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')).trimmed(),
                      QStringLiteral("预埋单监控"));
            auto* pre = w->findChild<QAbstractItemView*>(QStringLiteral("dbgPreEntrust"));
            ASSERT_TRUE(pre);
            // The six are the demo data's waiting pre-entrusts. The page loads on its own, so the
            // count is awaited.
            EXPECT_TRUE(
                desk.WaitFor([&] { return pre->model()->rowCount() == 6; }, kStepMs, "her untriggered pre-entrusts"));
            Key(w, Qt::Key_F6);
            EXPECT_EQ(pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')).trimmed(), QStringLiteral("成交查询"));
            auto* deals = w->findChild<QAbstractItemView*>(QStringLiteral("dbgRealDeal"));
            ASSERT_TRUE(deals);
            EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(deals, QStringLiteral("IF2701")) == 1; }, kStepMs,
                                     "her deal of IF2701"));
            // From the last page F6 wraps to the first. The next step shows that the other
            // direction does not: Shift+F6 on the first page leaves her there and does not jump to
            // "成交查询".
            Key(w, Qt::Key_F6);
            EXPECT_EQ(pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')).trimmed(), QStringLiteral("期货交易"));
            Key(w, Qt::Key_F6, Qt::ShiftModifier);
            EXPECT_EQ(pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')).trimmed(), QStringLiteral("期货交易"))
                << "Shift+F6 stays on the first page";
            desk.CloseWithTab(QStringLiteral("期货交易"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // One query reads both parameters as "mode/ticks", so "市价/" means the mode was saved
            // and the tick count is empty. coalesce is needed because a null joined to text makes
            // the whole result null in SQL; a missing tick row and an empty value thus read the
            // same. Operator 3 is lina.
            EXPECT_EQ(
                bo.office()
                    .database()
                    .scalar(QStringLiteral("select vc_value || '/' || coalesce((select vc_value from toperconfigure where "
                                           "l_operator_no = 3 and vc_section = 'FutureEntrsut_Param' and "
                                           "vc_key = 'iBuyKCEntr'), '') from toperconfigure where l_operator_no = 3 and "
                                           "vc_section = 'FutureEntrsut_Param' and vc_key = 'sBuyKCEntr'"))
                    .toString(),
                QStringLiteral("市价/"));
        });
}

// Whether one row of the grid shows every text.
bool RowHolds(const QAbstractItemView* grid, const QStringList& texts)
{
    // A null grid is allowed here: the model is null, the loop does not start and the answer is
    // false. This suits calls inside a wait.
    const QAbstractItemModel* m = grid ? grid->model() : nullptr;
    for (int r = 0; m && r < m->rowCount(); ++r) {
        // The cells of one row are gathered first, so the texts must stand in the same row but may
        // be in any columns and in any order.
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c)
            row << m->index(r, c).data().toString();
        // contains compares whole cells, so "6" is not found in "16" or "6.00". An empty list of
        // texts would match the first row there is.
        if (std::all_of(texts.cbegin(), texts.cend(), [&row](const QString& t) { return row.contains(t); }))
            return true;
    }
    return false;
}

// One futures order on "普通委托": the contract typed, the letter and price left as proposed, one
// lot; "确定", its confirmation and its result box accepted. The texts of both boxes.
std::pair<QString, QString> PlaceOneLot(Desk& desk, QWidget* w, QWidget* ticket)
{
    // Each input is a composite control with an inner edit, and the price, amount and margin
    // controls all call theirs "edtValue". The outer name is what tells them apart.
    auto* contract = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
    auto* letter = Child<QWidget>(ticket, "bcCloseType")->findChild<QComboBox*>();
    auto* price = Child<QWidget>(ticket, "edtEntrustPrice")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
    auto* amount = Child<QWidget>(ticket, "edtEntrustAmount")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
    // EXPECT and an early return are used because the function returns a value, and gtest allows
    // ASSERT only where the return type is void. On a missing field both strings come back empty,
    // and the callers' text checks then fail.
    EXPECT_TRUE(contract && letter && price && amount);
    if (!contract || !letter || !price || !amount)
        return {};
    w->window()->activateWindow();
    // The steps follow the ticket's own order: contract, letter, price, amount. Each proposal is
    // made when the field before it is left, so skipping a field or changing the order would leave
    // a later one without its default.
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        QTest::mouseClick(contract, Qt::LeftButton);
        QTest::keyClick(contract, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(contract, QStringLiteral("IF2701"));
        QTest::keyClick(contract, Qt::Key_Down);
        QTest::keyClick(contract, Qt::Key_Return);
        // Leaving the letter proposes her price; leaving the price proposes her two lots.
        QTest::mouseClick(letter, Qt::LeftButton);
        // The click opened the combo's list. Escape closes it without choosing, so the proposed
        // letter stays.
        QTest::keyClick(letter, Qt::Key_Escape);
        QTest::mouseClick(price, Qt::LeftButton);
        QTest::mouseClick(amount, Qt::LeftButton);
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    // The price depends on a quote and may come after the keys have been sent. The amount below is
    // read only once a positive price is there.
    EXPECT_TRUE(desk.WaitFor([&] { return StrToFloatNoComma(price->text()) > 0; }, kStepMs, "her proposed price"));
    EXPECT_EQ(amount->text(), QStringLiteral("2")) << "her default opening amount";
    // The margin of two lots, in money: separators and two decimals.
    auto* margin = Child<QWidget>(ticket, "edtdeposit")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
    // The pattern needs at least one comma group, so the margin has to be a thousand or more and
    // fully formatted: "282,268.80" passes, "0.00" and "282268.80" do not. For scale, two lots at
    // 3920.4 with 300 a point and 12 % come to 282,268.8.
    EXPECT_TRUE(
        margin &&
        desk.WaitFor(
            [&] {
                return QRegularExpression(QStringLiteral("^\\d{1,3}(,\\d{3})+\\.\\d\\d$")).match(margin->text()).hasMatch();
            },
            kStepMs, "the margin with its separators"))
        << (margin ? margin->text().toStdString() : "no margin");
    // The price's held leading digits stand right before the typed ones, the edit's frame on the
    // held box's right line: together the price.
    auto* held = Child<QWidget>(ticket, "edtEntrustPrice")->findChild<QLabel*>(QStringLiteral("lblFrozen"));
    // The check applies only when the control holds leading digits. For a price typed in full the
    // label is hidden or empty, and there are no two parts to line up.
    if (held && held->isVisible() && !held->text().isEmpty()) {
        // QRect's right() is the left edge plus the width minus one, that is, the last pixel
        // column inside the label. Equality therefore means that the edit's frame is drawn on that
        // very column, with no gap and no doubled line between the two.
        EXPECT_EQ(held->geometry().right(), price->geometry().left());
    }
    // A contract is counted in lots.
    const auto* unit = ticket->findChild<QLabel*>(QStringLiteral("edtEntrustAmountUnit"));
    EXPECT_TRUE(unit && unit->isVisible() && unit->text() == QStringLiteral("手"))
        << (unit ? unit->text().toStdString() : "no unit");
    // Home and then Shift+End select the whole text, so the "1" typed next replaces the proposed
    // "2". Without the selection the field would read "12" or "21".
    QTest::keyClick(amount, Qt::Key_Home);
    QTest::keyClick(amount, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(amount, QStringLiteral("1"));
    EXPECT_EQ(amount->text(), QStringLiteral("1"));
    QString confirmed, result;
    // The handler takes the first modal box whatever it is, not one with a given name. A refusal
    // that opens in place of the confirmation is then caught and reported at once, where a named
    // handler would only run into its time limit.
    testing_support::WhenModal(
        [&confirmed, &result](QWidget* box) {
            confirmed = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
            if (box->objectName() != QLatin1String("FrmEntrustConfirm")) {
                ADD_FAILURE() << "not the confirmation: " << confirmed.toStdString();
                // The result is filled even on this wrong path. The wait at the end looks for a
                // non-empty result, so it ends promptly and the failure shown is the one with the
                // box's text.
                result = confirmed;
                testing_support::CloseBox(box);
                return;
            }
            // The confirmation and the result box share one object name. The second handler is
            // therefore set up from within the first, before its "btnEnter" is pressed, and is
            // handed the box that is already open.
            WhenModalNamed(
                QStringLiteral("FrmEntrustConfirm"),
                [&result](QWidget* box) {
                    result = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                    QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                },
                kStepMs, box);
            QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
        },
        nullptr, kStepMs);
    QTest::mouseClick(Child<QPushButton>(ticket, "btnYes"), Qt::LeftButton);
    // Waits for the second box's text and for the last modal window to go, so the caller gets the
    // desk back free for further clicks.
    EXPECT_TRUE(desk.WaitFor([&] { return !result.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                             "the confirmation and the result"));
    // The confirmation comes first and the result second, each as "title|text". Callers check the
    // title with startsWith and the content with contains.
    return {confirmed, result};
}

// The column of a grid whose title is Caption; -1 when none.
int TitledColumn(const QAbstractItemView* grid, const QString& Caption)
{
    // Compares whole titles and returns the first match. The grid must not be null, and callers
    // check for -1 before using the column, since an index built from it would be invalid and show
    // no text.
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == Caption)
            return c;
    return -1;
}

// The row of a grid whose column shows Text; -1 when none.
int RowWith(const QAbstractItemView* grid, int Column, const QString& Text)
{
    // Compares the whole cell of one column, so a code that happens to appear in another column
    // does not count. The row is valid only until the list is reordered, which is why the tests
    // look it up again for each use.
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, Column).data().toString() == Text)
            return r;
    return -1;
}

// Three things are followed on one list: what it holds at first, a contract added through "自选行情",
// and a pushed quote with its arrow and profit. The double click at the end ties the list to the
// ticket.
TEST(FuturesJourney, LinaKeepsHerContractsInHerQuoteList)
{
    journeys::RunJourney(DemoOperator("lina"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("期货交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("期货交易"), 0);
        ASSERT_TRUE(w);
        auto* quotes = w->findChild<QAbstractItemView*>(QStringLiteral("dbgBaseHQ"));
        ASSERT_TRUE(quotes);
        // Columns are found by caption, so the test does not depend on their order. They are
        // looked up once and asserted together, before any cell is read through them.
        const int code = TitledColumn(quotes, QStringLiteral("合约代码"));
        const int longs = TitledColumn(quotes, QStringLiteral("多仓(总[今]+开-平)"));
        const int last = TitledColumn(quotes, QStringLiteral("最新价"));
        const int profit = TitledColumn(quotes, QStringLiteral("持仓盈亏"));
        const int bid = TitledColumn(quotes, QStringLiteral("买价"));
        ASSERT_TRUE(code >= 0 && longs >= 0 && last >= 0 && profit >= 0 && bid >= 0);
        // Her own list, the ended T2703 left out; her positions beside their contracts.
        ASSERT_TRUE(desk.WaitFor([&] { return RowWith(quotes, code, QStringLiteral("IF2701")) >= 0; }, kStepMs,
                                 "IF2701 in her quote list"));
        // Both checks come after IF2701 was awaited. That matters most for T2703: its absence says
        // something only once the list has been filled.
        EXPECT_GE(RowWith(quotes, code, QStringLiteral("CU2703")), 0);
        EXPECT_LT(RowWith(quotes, code, QStringLiteral("T2703")), 0);
        // The row is searched for at each call, because IF2703 joins at the top later and moves
        // the others down. A contract that is not listed gives an empty text, which the waits
        // simply treat as not yet there.
        const auto cell = [&](const char* contract, int column) {
            const int r = RowWith(quotes, code, QLatin1String(contract));
            return r < 0 ? QString() : quotes->model()->index(r, column).data().toString();
        };
        // The column's title gives the form: the total, today's part in brackets, then what is
        // being opened and closed. "5[2]" is five lots with two of today. Only the beginning is
        // compared, as the pending part after it is not the subject here.
        EXPECT_TRUE(cell("IF2701", longs).startsWith(QStringLiteral("5[2]"))) << cell("IF2701", longs).toStdString();
        EXPECT_TRUE(cell("CU2703", longs).startsWith(QStringLiteral("3[1]"))) << cell("CU2703", longs).toStdString();

        // "自选行情": IF2703 with a reminder at or above 0 joins at the top.
        bool saved = false;
        WhenModalNamed(
            QStringLiteral("frmFutureSelectStock"),
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("自选行情"));
                auto* list = Child<QAbstractItemView>(dialog, "dbgSelectStock");
                ASSERT_TRUE(list);
                // Her six lines are the base for the count of seven after the contract is added.
                // The list may hold contracts the quote list leaves out, such as the ended one.
                EXPECT_EQ(list->model()->rowCount(), 6) << "her six lines";
                auto* contract = Child<QWidget>(dialog, "bcStock")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
                ASSERT_TRUE(contract);
                QTest::mouseClick(contract, Qt::LeftButton);
                // The form opens on the list's top row, so the code field already holds a
                // contract. This is why the new code is typed over a selection and not just
                // appended.
                EXPECT_EQ(contract->text(), QStringLiteral("CU2703")) << "the top row's contract";
                QTest::keyClick(contract, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(contract, QStringLiteral("IF2703"));
                QTest::keyClick(contract, Qt::Key_Down);
                QTest::keyClick(contract, Qt::Key_Return);
                QTest::keyClick(contract, Qt::Key_Return);  // chosen, on to the reminders
                auto* direction = Child<QComboBox>(dialog, "cboPrice1");
                ASSERT_TRUE(direction);
                // The price field of a reminder is enabled once a direction has been chosen, so
                // this step comes before the price is typed. The assertion on isEnabled covers
                // that link.
                journeys::ChooseItem(direction, 1);
                EXPECT_EQ(direction->currentText(), QStringLiteral("1|大于等于"));
                auto* price = Child<QLineEdit>(dialog, "edtRemindPrice1");
                ASSERT_TRUE(price->isEnabled());
                // With "大于等于" and 0 the reminder's condition holds for any price the feed can
                // send, so the test does not depend on where the market stands.
                QTest::keyClicks(price, QStringLiteral("0"));
                QTest::keyClicks(Child<QLineEdit>(dialog, "edtDefalultAmount"), QStringLiteral("1"));
                const QStringList refused = testing_support::RefuseBoxesDuring(
                    [&] { QTest::mouseClick(Child<QAbstractButton>(dialog, "btnAddStock"), Qt::LeftButton); });
                EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('|')).toStdString();
                // ASSERT, because the checks on the new row below and the save question have no
                // meaning if the contract was not added.
                ASSERT_EQ(list->model()->rowCount(), 7);
                EXPECT_TRUE(RowsShowing(list, QStringLiteral("IF2703")) == 1);
                EXPECT_EQ(RowWith(list, 0, QStringLiteral("IF2703")), 0) << "a new contract heads the list";
                QStringList asked;
                // One answer is prepared for the question that "btnConfirm" raises, and its text
                // is kept in asked. It has to be ready before the click, since the question is
                // modal over the dialog.
                testing_support::AnswerBoxes(&asked, 1, dialog);
                QTest::mouseClick(Child<QAbstractButton>(dialog, "btnConfirm"), Qt::LeftButton);
                EXPECT_EQ(asked, QStringList{QStringLiteral("自选股信息发生变化,是否保存？")});
                // Reached only when the ASSERTs above held. The wait after the button needs this
                // flag as well as the end of the modal state.
                saved = true;
            },
            kStepMs);
        QTest::mouseClick(Child<QAbstractButton>(w, "btnDefineStock"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return saved && !QApplication::activeModalWidget(); }, kStepMs, "自选行情 saved"));
        // The row must be 0, not merely present: the quote list takes over the order of "自选行情",
        // where a new contract heads the list.
        ASSERT_TRUE(desk.WaitFor([&] { return RowWith(quotes, code, QStringLiteral("IF2703")) == 0; }, kStepMs,
                                 "IF2703 at the top of her list"));

        // A quote the back office pushes: a rise with its arrow and a new profit. The feed's own
        // walk may stand anywhere by now, so a first push sets the price the rise starts from.
        const QJsonObject settled = desk.Admin(
            {{"command", "setQuote"}, {"market", "7"}, {"code", "IF2701"}, {"fields", QJsonObject{{"last", 3912600}}}});
        EXPECT_TRUE(settled.value(QStringLiteral("ok")).toBool())
            << settled.value(QStringLiteral("error")).toString().toStdString();
        EXPECT_TRUE(desk.WaitFor([&] { return cell("IF2701", last).startsWith(QLatin1String("3,912.6")); }, kStepMs,
                                 "IF2701 at 3,912.6"))
            << cell("IF2701", last).toStdString();
        // Read after the first price has been seen in the list, so it is the profit at 3,912.6.
        // The second push raises the price by 99.6 points to 4,012.2, and with five long lots the
        // profit has to change.
        const QString before = cell("IF2701", profit);
        const QJsonObject pushed = desk.Admin(
            {{"command", "setQuote"}, {"market", "7"}, {"code", "IF2701"}, {"fields", QJsonObject{{"last", 4012200}}}});
        EXPECT_TRUE(pushed.value(QStringLiteral("ok")).toBool())
            << pushed.value(QStringLiteral("error")).toString().toStdString();
        // Here the whole cell is compared, arrow included. That is possible because the starting
        // price was fixed just before, so the move is known to be a rise.
        EXPECT_TRUE(desk.WaitFor([&] { return cell("IF2701", last) == QStringLiteral("4,012.2↑"); }, kStepMs,
                                 "the pushed rise of IF2701"))
            << cell("IF2701", last).toStdString();
        EXPECT_NE(cell("IF2701", profit), before);

        // A double click on IF2701's bid fills "普通委托".
        w->window()->activateWindow();
        // The row is looked up again, since IF2703 was put above it in the meantime. The bid's
        // column is used because the double click is made on that price.
        const QModelIndex at = quotes->model()->index(RowWith(quotes, code, QStringLiteral("IF2701")), bid);
        quotes->scrollTo(at);
        const QPoint centre = quotes->visualRect(at).center();
        // The pointer is moved there before the clicks, as a real mouse would be, so the view has
        // seen it over the cell before the press comes.
        QTest::mouseMove(quotes->viewport(), centre);
        QTest::mouseClick(quotes->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(quotes->viewport(), Qt::LeftButton, {}, centre);
        auto* ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrust"));
        ASSERT_TRUE(ticket);
        auto* contract = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        ASSERT_TRUE(contract);
        // Only the contract is checked. The wait is needed because the ticket is filled from the
        // list's double click through the desk and not by typing.
        EXPECT_TRUE(
            desk.WaitFor([&] { return contract->text() == QLatin1String("IF2701"); }, kStepMs, "the ticket's contract"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("期货交易")));
    });
}

// One long journey over three kinds of orders: a new one that fills, the eight seeded ones with
// their differing statuses, and a second new one that is withdrawn. The matching mode is switched
// between the orders, so the sequence of the steps decides which of them can fill.
TEST(FuturesJourney, LinaPlacesAFuturesOrderSeesItFilledAndWithdrawsAnother)
{
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("期货交易"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("期货交易"), 0);
              ASSERT_TRUE(w);
              auto* ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrust"));
              ASSERT_TRUE(ticket);
              // The parameters stored before the journey ask for a result box and set "卖一价" plus
              // one tick, and PlaceOneLot counts on both: it waits for a second box after the
              // confirmation and for a proposed price.
              const auto [confirmed, result] = PlaceOneLot(desk, w, ticket);
              EXPECT_TRUE(confirmed.startsWith(QStringLiteral("委托确认|"))) << confirmed.toStdString();
              EXPECT_TRUE(confirmed.contains(QStringLiteral("合约代码：IF2701"))) << confirmed.toStdString();
              EXPECT_TRUE(confirmed.contains(QStringLiteral("委托数量：1手"))) << confirmed.toStdString();
              EXPECT_TRUE(result.startsWith(QStringLiteral("信息提示|"))) << result.toStdString();
              EXPECT_TRUE(result.contains(QStringLiteral("下达成功"))) << result.toStdString();
              // The edit is looked up again at each try, and an empty code is the sign that the
              // ticket has been reset. The second order later in this journey uses the same
              // ticket.
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      auto* code =
                          Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
                      return code && code->text().isEmpty();
                  },
                  kStepMs, "the ticket reset for the next order"));

              // "委托查询" lists it at once, beside her entrusts of the day.
              auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pgcMain"));
              ASSERT_TRUE(pages);
              ClickTab(pages, QStringLiteral("委托查询"));
              auto* entrusts = w->findChild<QTableView*>(QStringLiteral("dbgEntrust"));
              ASSERT_TRUE(entrusts);
              journeys::ShowEveryEntrustStatus(w);
              // Nine rows: the eight of the demo day and the new one. The filter was widened
              // first, because with "未成" ticked an order that had already filled would not be
              // listed.
              EXPECT_TRUE(desk.WaitFor([&] { return entrusts->model()->rowCount() == kHerDay + 1; }, kStepMs,
                                       "her new entrust in the list"));

              // Her day in every status the list tells apart; withdraw is offered for the open
              // ones it allows ("未报", "正报") and refused, with the row's status, for the others.
              const int serialColumn = TitledColumn(entrusts, QStringLiteral("委托序号"));
              const int stateColumn = TitledColumn(entrusts, QStringLiteral("状态"));
              const int causeColumn = TitledColumn(entrusts, QStringLiteral("说明"));
              const int ratioColumn = TitledColumn(entrusts, QStringLiteral("成交%"));
              ASSERT_TRUE(serialColumn >= 0 && stateColumn >= 0 && causeColumn >= 0 && ratioColumn >= 0);
              // Finds an entrust by its serial number. The cell goes through StrToFloatNoComma
              // first, so the comparison is between numbers and does not depend on how the grid
              // writes them.
              const auto rowOf = [&](qint64 number) {
                  for (int r = 0; r < entrusts->model()->rowCount(); ++r)
                      if (qint64(StrToFloatNoComma(entrusts->model()->index(r, serialColumn).data().toString())) == number)
                          return r;
                  return -1;
              };
              // Looks the row up for each read, as new or changed entrusts can move the others. An
              // unknown serial number gives an empty text.
              const auto cellOf = [&](qint64 number, int column) {
                  const int r = rowOf(number);
                  return r < 0 ? QString() : entrusts->model()->index(r, column).data().toString();
              };
              // The row chosen by the mouse, the key pressed on the list and the first box that
              // opens answered; its title and text.
              const auto pressOn = [&](qint64 number, Qt::Key key, const std::function<void(QWidget*)>& answer) {
                  // After a box no window is active: she clicks back into the desk.
                  w->window()->activateWindow();
                  EXPECT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs,
                                           "the desk active again"));
                  // The lambda returns the box's text, so a missing row is reported with EXPECT
                  // and an empty result, ASSERT not being possible here. The caller's startsWith
                  // then fails too.
                  const int r = rowOf(number);
                  EXPECT_GE(r, 0) << number;
                  if (r < 0)
                      return QString();
                  entrusts->scrollTo(entrusts->model()->index(r, serialColumn));
                  QTest::mouseClick(entrusts->viewport(), Qt::LeftButton, {},
                                    entrusts->visualRect(entrusts->model()->index(r, serialColumn)).center());
                  // A click normally moves the focus to the grid. If it did not, the focus is set
                  // by hand, because Key sends to the focus widget and the key would otherwise go
                  // elsewhere in the desk.
                  if (!entrusts->hasFocus())
                      entrusts->setFocus(Qt::MouseFocusReason);
                  QString seen;
                  // Takes any modal box, since the same helper serves refusals, confirmations and
                  // the "委托修改" window. The text is stored before the answer runs, because the
                  // answer closes the box.
                  testing_support::WhenModal(
                      [&seen, &answer](QWidget* box) {
                          seen = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                          answer(box);
                      },
                      nullptr, kStepMs);
                  Key(w, key);
                  // A key that opens no box leaves seen empty and fails here after the step's
                  // time, so "nothing happened" is reported as such.
                  EXPECT_TRUE(desk.WaitFor([&] { return !seen.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                           "the box of the key"));
                  return seen;
              };
              // The list and the refusal may name a status differently, hence the two text
              // columns: 12912 reads "待报" in the list but "未报(待报)" in the message. A null refusal
              // marks the two that can be withdrawn, 12911 and 12913; the loop over the refusals
              // skips them.
              const struct {
                  qint64 number;
                  const char* status;
                  const char* refusal;  // the status text of a refusal; none when withdrawable
              } day[] = {{9851, "已成", "已成"},        {9852, "已撤", "已撤"},   {12911, "未报", nullptr},
                         {12912, "待报", "未报(待报)"}, {12913, "正报", nullptr}, {12914, "废单", "废单"},
                         {12915, "废单", "废单"},       {12916, "部撤", "部撤"}};
              // The eight statuses are compared before a key is pressed, so this loop sees the day
              // as it was seeded. Withdrawing 12911 further down changes its status.
              for (const auto& e : day)
                  EXPECT_EQ(cellOf(e.number, stateColumn), QString::fromUtf8(e.status)) << e.number;
              EXPECT_EQ(cellOf(12914, causeColumn), QStringLiteral("委托价格超出涨停价"));
              EXPECT_EQ(cellOf(12915, causeColumn), QStringLiteral("可用保证金不足"));
              // The ratio is a part of the ordered amount, so a partly withdrawn entrust keeps
              // what was dealt: half filled stays at "50%" after the rest has gone.
              EXPECT_EQ(cellOf(12916, ratioColumn), QStringLiteral("50%")) << "half dealt, the rest withdrawn";
              for (const auto& e : day) {
                  if (!e.refusal)
                      continue;
                  // Delete is pressed on each of the six that cannot be withdrawn. The box is
                  // simply closed, and its text names both the serial number and the status, for
                  // example "提示|委托[9851],当前委托状态为[已成]，不允许撤销。", so a message about the wrong row
                  // would fail.
                  const QString told = pressOn(e.number, Qt::Key_Delete, testing_support::CloseBox);
                  EXPECT_TRUE(told.startsWith(QStringLiteral("提示|委托[%1],当前委托状态为[%2]，不允许撤销。")
                                                  .arg(e.number)
                                                  .arg(QString::fromUtf8(e.refusal))))
                      << told.toStdString();
              }
              // "正报": the confirmation, which she cancels; "未报": withdrawn.
              const QString kept = pressOn(12913, Qt::Key_Delete, [](QWidget* box) {
                  QTest::mouseClick(Child<QPushButton>(box, "btnCancel"), Qt::LeftButton);
              });
              EXPECT_TRUE(kept.startsWith(QStringLiteral("委托撤单确认|"))) << kept.toStdString();
              EXPECT_EQ(cellOf(12913, stateColumn), QStringLiteral("正报")) << "nothing sent";
              QString withdrawn;
              // Two boxes of the same name follow each other, the confirmation and then the
              // result. The second handler is set up inside the first before the confirmation is
              // accepted, in the same manner as in PlaceOneLot.
              const QString withdrawAsked = pressOn(12911, Qt::Key_Delete, [&withdrawn](QWidget* box) {
                  WhenModalNamed(
                      QStringLiteral("FrmEntrustConfirm"),
                      [&withdrawn](QWidget* result) {
                          withdrawn = testing_support::BoxText(result);
                          QTest::mouseClick(Child<QPushButton>(result, "btnEnter"), Qt::LeftButton);
                      },
                      kStepMs, box);
                  QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
              });
              EXPECT_TRUE(withdrawAsked.startsWith(QStringLiteral("委托撤单确认|"))) << withdrawAsked.toStdString();
              // pressOn has already waited for the first box, and this wait is for the second one.
              // An empty text here would mean that the withdrawal was confirmed but no result was
              // shown.
              EXPECT_TRUE(desk.WaitFor([&] { return !withdrawn.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the withdraw's result"));
              EXPECT_TRUE(withdrawn.contains(QStringLiteral("撤单下达成功"))) << withdrawn.toStdString();
              // Two statuses are accepted, because the back office handles the request in its own
              // time: the list may show it still waiting for withdrawal or already withdrawn.
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      const QString st = cellOf(12911, stateColumn);
                      return st == QStringLiteral("待撤") || st == QStringLiteral("已撤");
                  },
                  kStepMs, "her unreported entrust 待撤 or 已撤"));
              // F8: a waste may not be modified; her entrust waiting to be reported opens "委托修改".
              const QString unmodifiable = pressOn(12914, Qt::Key_F8, testing_support::CloseBox);
              EXPECT_TRUE(unmodifiable.startsWith(QStringLiteral("提示|委托[12914],当前委托状态为[废单],不允许修改")))
                  << unmodifiable.toStdString();
              QString listed;
              // The window's grid is read only when it has exactly one row. With more rows or
              // none, listed stays empty and the comparison with "12912" fails, so the window must
              // hold just the chosen entrust. It is left with "btnNo", which changes nothing.
              const QString modify = pressOn(12912, Qt::Key_F8, [&listed](QWidget* window) {
                  auto* grid = Child<QTableView>(window, "dbgrdhEntrust");
                  if (grid && grid->model()->rowCount() == 1)
                      listed = grid->model()->index(0, TitledColumn(grid, QStringLiteral("委托序号"))).data().toString();
                  QTest::mouseClick(Child<QPushButton>(window, "btnNo"), Qt::LeftButton);
              });
              EXPECT_TRUE(modify.startsWith(QStringLiteral("委托修改|"))) << modify.toStdString();
              EXPECT_EQ(listed, QStringLiteral("12912"));

              // "成交查询" open before the fill: her deal of the morning.
              ClickTab(pages, QStringLiteral("成交查询"));
              auto* deals = w->findChild<QAbstractItemView*>(QStringLiteral("dbgRealDeal"));
              ASSERT_TRUE(deals);
              // One deal is the base for the later count of two. The page is visited before the
              // market fills the new order, so the second row has to arrive on a list that is
              // already loaded.
              ASSERT_TRUE(desk.WaitFor([&] { return RowsShowing(deals, QStringLiteral("IF2701")) == 1; }, kStepMs,
                                       "her deal of the morning"));

              // The market fills it: six long lots of IF2701.
              desk.Admin({{"command", "match"}, {"mode", "immediate"}});
              ClickTab(pages, QStringLiteral("期货交易"));
              auto* inner = w->findChild<QTabWidget*>(QStringLiteral("pgMain"));
              ClickTab(inner, QStringLiteral("持仓查询"));
              auto* holdings = w->findChild<QAbstractItemView*>(QStringLiteral("dbgrHolding"));
              ASSERT_TRUE(holdings);
              w->window()->activateWindow();
              // A click near the grid's corner is enough to give it the focus. F5 is then sent to
              // the holdings and reloads them, not another list of the desk.
              QTest::mouseClick(holdings->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
              Key(w, Qt::Key_F5);
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      // "6" must stand as a whole cell in the same row as IF2701. RowHolds does
                      // not say which column it is, so the database check at the end confirms the
                      // amount for the long side.
                      return RowHolds(holdings, {QStringLiteral("IF2701"), QStringLiteral("6")});
                  },
                  kStepMs, "six long IF2701 in her holdings"));

              // The filled entrust is the newest on "委托查询": its bar reads "100%"; "成交查询"
              // shows the deal at the top without a reload.
              const auto column = [](const QAbstractItemView* grid, const QString& title) {
                  for (int c = 0; c < grid->model()->columnCount(); ++c)
                      if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
                          return c;
                  return -1;
              };
              ClickTab(pages, QStringLiteral("委托查询"));
              const int ratio = column(entrusts, QStringLiteral("成交%"));
              ASSERT_GE(ratio, 0);
              // Row 0 is read because the list puts the newest entrust first. The new order has
              // the highest serial number, so it stands above the eight seeded ones.
              EXPECT_TRUE(desk.WaitFor(
                  [&] { return entrusts->model()->index(0, ratio).data().toString() == QStringLiteral("100%"); }, kStepMs,
                  "the filled entrust's bar at 100%"));
              ClickTab(pages, QStringLiteral("成交查询"));
              // Nothing is reloaded between the fill and this count. The second row can only come
              // from the deal pushed to the desk.
              EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(deals, QStringLiteral("IF2701")) == 2; }, kStepMs,
                                       "the pushed deal beside her morning one"));
              ClickTab(pages, QStringLiteral("期货交易"));

              // A second lot stays open; she withdraws it with Delete.
              desk.Admin({{"command", "match"}, {"mode", "never"}});
              const auto second = PlaceOneLot(desk, w, ticket);
              EXPECT_TRUE(second.second.contains(QStringLiteral("下达成功"))) << second.second.toStdString();
              ClickTab(pages, QStringLiteral("委托查询"));
              // Ten rows now: eight seeded and her two new ones.
              ASSERT_TRUE(
                  desk.WaitFor([&] { return entrusts->model()->rowCount() == kHerDay + 2; }, kStepMs, "her second entrust"));
              // The newest entrust (the highest serial): the one still open at the market.
              int open = -1;
              double newest = 0;
              for (int r = 0; r < entrusts->model()->rowCount(); ++r) {
                  const double serial = StrToFloatNoComma(entrusts->model()->index(r, 0).data().toString());
                  if (serial > newest) {
                      newest = serial;
                      open = r;
                  }
              }
              ASSERT_GE(open, 0) << "no entrust in the list";
              // After the result box no window is active: she clicks back into the desk.
              w->window()->activateWindow();
              ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs,
                                       "the desk active again"));
              // The newest entrust is chosen by a click on its first cell. Delete acts on the
              // chosen row, so both the selection and the focus are checked before the key is
              // sent.
              QTest::mouseClick(entrusts->viewport(), Qt::LeftButton, {},
                                entrusts->visualRect(entrusts->model()->index(open, 0)).center());
              if (!entrusts->hasFocus())
                  entrusts->setFocus(Qt::MouseFocusReason);
              QString asked, told;
              // Asked for by name here, unlike in pressOn, because the confirmation is the
              // expected box. The inner handler for the result is registered before the click that
              // leads to it.
              WhenModalNamed(
                  QStringLiteral("FrmEntrustConfirm"),
                  [&asked, &told](QWidget* box) {
                      asked = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                      WhenModalNamed(
                          QStringLiteral("FrmEntrustConfirm"),
                          [&told](QWidget* box) {
                              told = testing_support::BoxText(box);
                              QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                          },
                          kStepMs, box);
                      QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                  },
                  kStepMs);
              // Exactly one row must be chosen. The confirmation's "撤单数量：1" below is then the
              // amount of that one order and not a sum over several.
              EXPECT_EQ(entrusts->selectionModel()->selectedRows().size(), 1) << "her open entrust chosen";
              // Key would fall back to the desk window if the focus were outside it. This makes
              // sure that Delete really goes through the widget she clicked.
              ASSERT_TRUE(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()));
              Key(w, Qt::Key_Delete);
              EXPECT_TRUE(desk.WaitFor([&] { return !told.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the withdraw's confirmation and result"));
              EXPECT_TRUE(asked.startsWith(QStringLiteral("委托撤单确认|"))) << asked.toStdString();
              EXPECT_TRUE(asked.contains(QStringLiteral("撤单数量：1"))) << asked.toStdString();
              EXPECT_TRUE(told.contains(QStringLiteral("撤单下达成功"))) << told.toStdString();
              const int status = column(entrusts, QStringLiteral("状态"));
              ASSERT_GE(status, 0);
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      // The row number found above is still used, since no order was added after
                      // the second one. Either status is accepted, as with 12911.
                      const QString s = entrusts->model()->index(open, status).data().toString();
                      return s == QStringLiteral("待撤") || s == QStringLiteral("已撤");
                  },
                  kStepMs, "her withdrawn entrust 待撤 or 已撤"));
              desk.CloseWithTab(QStringLiteral("期货交易"));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            // She asks for the result box of her opening orders and buys at the ask plus a tick.
            bo.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                   "values (3, 'FutureEntrsut_Param', 'chkKCSuccess', '1'), (3, 'FutureEntrsut_Param', "
                                   "'sBuyKCEntr', '卖一价'), (3, 'FutureEntrsut_Param', 'iBuyKCEntr', '1')"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // Joins direction, amount, status and flag of her new "F" entrusts in serial order;
            // the listed numbers are the demo day's own. "V17F V19F" reads as two orders V of 1
            // lot, the first with status 7 after its fill, the second with status 9 after its
            // withdrawal. The ordered inner select gives group_concat its sequence.
            EXPECT_EQ(
                db.scalar(QStringLiteral(
                              "select group_concat(c_entrust_direction || l_entrust_amount || "
                              "c_entrust_status || c_launch_flag, ' ') from (select * from tentrusts "
                              "where l_operator_no = 3 and c_launch_flag = 'F' and l_entrust_serial_no "
                              "not in (9851, 9852, 12911, 12912, 12913, 12914, 12915, 12916) order by l_entrust_serial_no)"))
                    .toString(),
                QStringLiteral("V17F V19F"));
            // Five lots from the demo plus the one that was filled make six. The second order must
            // not have added to the position, as it was withdrawn before it could match.
            EXPECT_EQ(db.scalar(QStringLiteral("select l_current_amount from tunitstock where l_basecombi_id = 311 and "
                                               "vc_inter_code = 'IF2701ZJ' and c_position_direction = '1'"))
                          .toInt(),
                      6);
        });
}

// The cell of the grid that shows Text; invalid when none.
QModelIndex CellShowing(const QAbstractItemView* grid, const QString& Text)
{
    // Goes through the grid row by row and returns the first cell whose whole text matches. The
    // caller gets an invalid index when nothing matches, and has to check it before asking for its
    // rectangle.
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == Text)
                return m->index(r, c);
    return {};
}

// "持仓查询": "平仓" on her long IF2701 row sends the close after "平仓确认" and the market fills
// it away; "锁仓" on her short IF2703 row opens the long side after "锁仓确认".
TEST(FuturesJourney, LinaClosesHerLongRowAndLocksHerShortOne)
{
    // The close and the lock are told apart by the direction the back office stores, so the last
    // lambda reads it there. No preparation is needed, which is why the middle argument is empty.
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("期货交易"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("期货交易"), 0);
              ASSERT_TRUE(w);
              // Matching is switched off before anything is sent. The close order then waits until
              // the test lets the market fill it, and the confirmation can be checked against an
              // unchanged position of five lots.
              desk.Admin({{"command", "match"}, {"mode", "never"}});
              auto* inner = w->findChild<QTabWidget*>(QStringLiteral("pgMain"));
              ClickTab(inner, QStringLiteral("持仓查询"));
              auto* holdings = w->findChild<QAbstractItemView*>(QStringLiteral("dbgrHolding"));
              ASSERT_TRUE(holdings);
              // Climbs from the grid to its nearest parent that also contains the close button.
              // The buttons are then taken from this pane and belong to the holdings shown. At the
              // top of the tree pane becomes null, which the assertion after the loop catches.
              QWidget* pane = holdings->parentWidget();
              while (pane && !pane->findChild<QAbstractButton*>(QStringLiteral("btnClosePosition")))
                  pane = pane->parentWidget();
              ASSERT_TRUE(pane);
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      return RowsShowing(holdings, QStringLiteral("IF2701")) == 1 &&
                             RowsShowing(holdings, QStringLiteral("IF2703")) == 1;
                  },
                  kStepMs, "her two futures positions"));
              // Chooses the contract's row, presses one of the pane's buttons and accepts the
              // confirmation, whose text goes into asked. An ASSERT in here leaves only this
              // lambda; asked then stays empty, and the caller's check of the title fails.
              const auto act = [&](const char* code, const char* button, QString& asked) {
                  w->window()->activateWindow();
                  ASSERT_TRUE(
                      desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));
                  const QModelIndex cell = CellShowing(holdings, QLatin1String(code));
                  ASSERT_TRUE(cell.isValid());
                  holdings->scrollTo(cell);
                  QTest::mouseClick(holdings->viewport(), Qt::LeftButton, {}, holdings->visualRect(cell).center());
                  // One chosen row keeps the amount in the confirmation readable: it is that row's
                  // own amount and not the sum of several.
                  EXPECT_EQ(holdings->selectionModel()->selectedRows().size(), 1);
                  // The order matters: the row is chosen first, the handler is set up next, and
                  // the button is pressed last. The confirmation is modal, so the handler has to
                  // exist before the press.
                  WhenModalNamed(
                      QStringLiteral("FrmEntrustConfirm"),
                      [&asked](QWidget* box) {
                          asked = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                          QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                      },
                      kStepMs);
                  QTest::mouseClick(Child<QAbstractButton>(pane, button), Qt::LeftButton);
                  EXPECT_TRUE(desk.WaitFor([&] { return !asked.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                           "the confirmation"));
              };
              QString closing;
              act("IF2701", "btnClosePosition", closing);
              EXPECT_TRUE(closing.startsWith(QStringLiteral("平仓确认|"))) << closing.toStdString();
              // The whole long position is offered for closing, today's two lots and the earlier
              // three together.
              EXPECT_TRUE(closing.contains(QStringLiteral("委托数量：5手"))) << closing.toStdString();
              // The market fills it; the reload after the send already runs, F5 reads the fill.
              desk.Admin({{"command", "match"}, {"mode", "immediate"}});
              w->window()->activateWindow();
              ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs,
                                       "the desk active again"));
              QTest::mouseClick(holdings->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
              // F5 until the fill shows: the market fills on its own pass.
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      // The key is pressed again at each try of the wait. A single F5 could be
                      // answered before the market's pass has filled the order, and the row would
                      // then stay in the grid until the next reload.
                      Key(w, Qt::Key_F5);
                      return RowsShowing(holdings, QStringLiteral("IF2701")) == 0;
                  },
                  kStepMs, "the closed row gone"));
              QString locking;
              act("IF2703", "btnLockPosition", locking);
              EXPECT_TRUE(locking.startsWith(QStringLiteral("锁仓确认|"))) << locking.toStdString();
              // A lock opens the opposite side with the same amount: two short lots of IF2703 are
              // met by two long ones. The stored order is therefore an opening buy, "V2", and not
              // a close.
              EXPECT_TRUE(locking.contains(QStringLiteral("委托数量：2手"))) << locking.toStdString();
              desk.CloseWithTab(QStringLiteral("期货交易"));
          }}},
        {}, [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // "W5F V2F" is the close of five lots followed by the lock's two, both with flag F.
            // The status is left out, because the second order goes out while the market fills at
            // once and its state at this moment is not fixed.
            EXPECT_EQ(
                db
                    .scalar(QStringLiteral(
                        "select group_concat(c_entrust_direction || l_entrust_amount || "
                        "c_launch_flag, ' ') from (select * from tentrusts where l_operator_no = 3 "
                        "and l_entrust_serial_no not in (9851, 9852, 12911, 12912, 12913, 12914, 12915, 12916) and c_launch_flag = 'F' "
                        "order by l_entrust_serial_no)"))
                    .toString(),
                QStringLiteral("W5F V2F"));
            // coalesce turns the null of an empty sum into 0, so the check holds whether the
            // closed position's row is gone or kept with amount 0.
            EXPECT_EQ(db.scalar(QStringLiteral("select coalesce(sum(l_current_amount), 0) from tunitstock where "
                                               "l_basecombi_id = 311 and vc_inter_code = 'IF2701ZJ' and "
                                               "c_position_direction = '1'"))
                          .toInt(),
                      0);
        });
}

// The row of the grid whose cells show every one of Texts; -1 when none.
int RowShowingAll(const QAbstractItemView* grid, const QStringList& Texts)
{
    // Like RowHolds, but it returns the row's number, so the test can click on it. The grid must
    // not be null, and rows with the same contract are told apart by naming a second cell, such as
    // the fund's.
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        if (std::all_of(Texts.begin(), Texts.end(), [&](const QString& t) { return cells.contains(t); }))
            return r;
    }
    return -1;
}

// The cells of a list dialog's rows, each row joined by "|".
QStringList DialogRows(QWidget* Dialog)
{
    // Takes the first item view found in the dialog and returns no rows when there is none. Each
    // line begins with the first column and ends with the last, which the checks use: startsWith
    // for the contract, endsWith for the reason.
    QStringList rows;
    if (auto* list = Dialog->findChild<QAbstractItemView*>())
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->model()->columnCount(); ++c)
                cells << list->model()->index(r, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
    return rows;
}

// Two rows the demo leaves out (her other desks count her one futures unit): a futures account
// of lina's whose broker channel is not set, with a long IF2701 lot, and a unit of her bond fund
// with 1,000 in cash and a short IF2703 lot. "平仓" on her long IF2701 row and the account's lists
// the account's row in "不能平仓合约提示" and closes hers; "锁仓" on the poor unit's row stops at
// "锁仓保证金不足合约提示" (70008 "0": no going on).
TEST(FuturesJourney, LinaMeetsTheAccountWithoutChannelAndTheUnitShortOfMargin)
{
    // The two extra rows are written by the lambda after the steps, which prepares the database
    // the desk then loads. The last lambda proves that only one order resulted from the two
    // refused operations.
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("期货交易"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("期货交易"), 0);
              ASSERT_TRUE(w);
              desk.Admin({{"command", "match"}, {"mode", "never"}});
              ClickTab(w->findChild<QTabWidget*>(QStringLiteral("pgMain")), QStringLiteral("持仓查询"));
              auto* holdings = w->findChild<QAbstractItemView*>(QStringLiteral("dbgrHolding"));
              ASSERT_TRUE(holdings);
              QWidget* pane = holdings->parentWidget();
              while (pane && !pane->findChild<QAbstractButton*>(QStringLiteral("btnClosePosition")))
                  pane = pane->parentWidget();
              ASSERT_TRUE(pane);
              // Two rows for each contract: her own and the seeded one. Seeing all four shows that
              // the added rights and positions reached the grid before a row is chosen.
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      return RowsShowing(holdings, QStringLiteral("IF2701")) == 2 &&
                             RowsShowing(holdings, QStringLiteral("IF2703")) == 2;
                  },
                  kStepMs, "her rows and the two new ones"));
              // Her rows picked with the mouse, the first by a click, the others with Ctrl.
              // by its contract's cell, which the grid shows
              const int code = CellShowing(holdings, QStringLiteral("IF2701")).column();
              // Chooses several rows as a user does. The numbers must be those of the grid at this
              // moment, so they are looked up shortly before the call.
              const auto pick = [&](const std::vector<int>& rows) {
                  w->window()->activateWindow();
                  ASSERT_TRUE(
                      desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));
                  for (size_t i = 0; i < rows.size(); ++i) {
                      ASSERT_GE(rows[i], 0);
                      const QModelIndex cell = holdings->model()->index(rows[i], code);
                      holdings->scrollTo(cell);
                      // The first click carries no modifier and so replaces an earlier selection,
                      // while the later ones add their row with Ctrl. The second use, with a
                      // single row, therefore starts clean after the two chosen before.
                      QTest::mouseClick(holdings->viewport(), Qt::LeftButton,
                                        i == 0 ? Qt::KeyboardModifiers{} : Qt::ControlModifier,
                                        holdings->visualRect(cell).center());
                  }
                  EXPECT_EQ(holdings->selectionModel()->selectedRows().size(), int(rows.size()));
              };
              // Both rows show IF2701, so the fund's name is what tells hers from the account
              // without a channel.
              const int hers = RowShowingAll(holdings, {QStringLiteral("IF2701"), QStringLiteral("恒远安心债券")});
              const int noChannel = RowShowingAll(holdings, {QStringLiteral("IF2701"), QStringLiteral("恒远期货无通道")});
              pick({hers, noChannel});
              // An ASSERT inside pick returns from pick alone. This line carries a failure there
              // on to the steps, so the close button is not pressed with a wrong selection.
              ASSERT_FALSE(testing::Test::HasFatalFailure());

              QString refusedHead, closing;
              QStringList refused;
              // The list of refused rows comes first and the confirmation for the rest after it.
              // The handler for the confirmation is set up while the list is open, before its
              // "btnEnter" leads there.
              WhenModalNamed(
                  QStringLiteral("frmErrorDlg"),
                  [&](QWidget* d) {
                      refusedHead = d->windowTitle() + QLatin1Char('|') + testing_support::BoxText(d);
                      // The rows are read while the dialog is open, as its grid may be gone once
                      // it has been answered.
                      refused = DialogRows(d);
                      // "确定" goes on with the rows that can be closed
                      WhenModalNamed(
                          QStringLiteral("FrmEntrustConfirm"),
                          [&closing](QWidget* box) {
                              closing = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                              QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                          },
                          kStepMs);
                      QTest::mouseClick(Child<QPushButton>(d, "btnEnter"), Qt::LeftButton);
                  },
                  kStepMs);
              QTest::mouseClick(Child<QAbstractButton>(pane, "btnClosePosition"), Qt::LeftButton);
              // closing is filled by the second of the two boxes, so waiting for it covers both.
              // If the list of refusals did not lead on to the confirmation, the wait would run
              // out here.
              ASSERT_TRUE(desk.WaitFor([&] { return !closing.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "不能平仓合约提示, then 平仓确认"));
              EXPECT_TRUE(refusedHead.startsWith(QStringLiteral("不能平仓合约提示|"))) << refusedHead.toStdString();
              // The header counts both numbers: two rows were chosen and one of them cannot be
              // closed. The single line checked below has to be the one from the seeded account.
              EXPECT_TRUE(refusedHead.contains(QStringLiteral("合约共选中[2]条。不能进行平仓操作合约共[1]条。")))
                  << refusedHead.toStdString();
              ASSERT_EQ(refused.size(), 1) << refused.join(QLatin1Char('\n')).toStdString();
              EXPECT_TRUE(refused[0].startsWith(QStringLiteral("IF2701|"))) << refused[0].toStdString();
              EXPECT_TRUE(refused[0].contains(QStringLiteral("恒远期货无通道"))) << refused[0].toStdString();
              // The reason is the last column of the row, so the joined text must end with it.
              EXPECT_TRUE(refused[0].endsWith(QStringLiteral("|当前账户未设置缺省股东"))) << refused[0].toStdString();
              EXPECT_TRUE(closing.startsWith(QStringLiteral("平仓确认|"))) << closing.toStdString();
              // Five lots are the amount of her own row. Had the refused account's single lot been
              // carried along, the confirmation would not be for hers alone.
              EXPECT_TRUE(closing.contains(QStringLiteral("委托数量：5手"))) << closing.toStdString();

              // The poor unit's short row: its lock needs more margin than the unit has.
              int poor = RowShowingAll(holdings, {QStringLiteral("IF2703"), QStringLiteral("32")});
              if (poor < 0)  // the unit by its name
                  poor = RowShowingAll(holdings, {QStringLiteral("IF2703"), QStringLiteral("安心债券-保证金不足")});
              pick({poor});
              ASSERT_FALSE(testing::Test::HasFatalFailure());
              QString shortHead;
              QStringList shortRows;
              // Starts as true, the value the test does not want. The check for false can then
              // pass only if the handler really ran and looked at the button.
              bool cancelShown = true;
              WhenModalNamed(
                  QStringLiteral("frmErrorDlg"),
                  [&](QWidget* d) {
                      shortHead = d->windowTitle() + QLatin1Char('|') + testing_support::BoxText(d);
                      shortRows = DialogRows(d);
                      // Read inside the handler, while the dialog is on screen. The children of a
                      // closed dialog are not visible either, so a later look could not tell the
                      // two cases apart.
                      cancelShown = Child<QPushButton>(d, "btnCancel")->isVisible();
                      QTest::mouseClick(Child<QPushButton>(d, "btnEnter"), Qt::LeftButton);
                  },
                  kStepMs);
              QTest::mouseClick(Child<QAbstractButton>(pane, "btnLockPosition"), Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return !shortHead.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "锁仓保证金不足合约提示"));
              EXPECT_TRUE(shortHead.startsWith(QStringLiteral("锁仓保证金不足合约提示|"))) << shortHead.toStdString();
              EXPECT_TRUE(shortHead.contains(QStringLiteral("保证金不足或调可用服务失败共[1]条")))
                  << shortHead.toStdString();
              // With going on not allowed, the text must not ask whether to continue, and the
              // cancel button is hidden. Both are checked, as either alone would leave the
              // operator a choice that does not exist.
              EXPECT_FALSE(shortHead.contains(QStringLiteral("是否继续"))) << shortHead.toStdString();
              EXPECT_FALSE(cancelShown) << "70008 \"0\": OK only";
              ASSERT_EQ(shortRows.size(), 1);
              EXPECT_TRUE(shortRows[0].startsWith(QStringLiteral("IF2703|"))) << shortRows[0].toStdString();
              // The amount needed is left open, since it follows the price. The amount available
              // is fixed: 1000, the cash that was seeded for this unit.
              EXPECT_TRUE(shortRows[0].contains(QStringLiteral("|可用保证金不足。共需要[")) &&
                          shortRows[0].endsWith(QStringLiteral("],可用[1000]")))
                  << shortRows[0].toStdString();
              desk.CloseWithTab(QStringLiteral("期货交易"));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            // An SQL expression and not a value: the database works out today's local date as a
            // number such as 20260105. It is put into the statements below through %1, so the
            // seeded rows belong to the day on which the test runs.
            const QString today = QStringLiteral("cast(strftime('%Y%m%d', 'now', 'localtime') as integer)");
            // The last column, l_broker_channel, is 0: this is the account without a channel. The
            // closing of its position is turned down for that reason, while the fund is otherwise
            // set up like a working one.
            bo.exec(QStringLiteral("insert into tfundinfo (l_fund_id, vc_fund_code, vc_fund_name, l_company_no, "
                                   "l_business_date, l_day_switch_time, c_day_mode, vc_market_list, en_total_asset, "
                                   "c_fund_status, c_fund_kind, vc_invest_types, l_broker_channel) values (39, 'HY039', "
                                   "'恒远期货无通道', 1, %1, 0, '1', '7', 0, '1', '6', '1,2,3,4,a,b,c', 0)")
                        .arg(today));
            bo.exec(QStringLiteral("insert into tentruststockholder (l_fund_id, c_market_no, vc_stockholder_id, "
                                   "vc_seat_id, c_status) values (39, '7', 'F880100039', '0018', '1')"));
            // Unit 391 belongs to the new fund 39, unit 32 to the existing fund 3. The second is
            // therefore a further unit of a fund she already works with, and it differs from her
            // usual one by its cash.
            bo.exec(QStringLiteral("insert into tasset (l_asset_id, l_fund_id, vc_asset_name, c_status, vc_invest_types) "
                                   "values (391, 39, '无通道-期货单元', '1', '1,2,3,4,a,b,c'), (32, 3, "
                                   "'安心债券-保证金不足', '1', '1,2,3,4,a,b,c')"));
            // The combination numbers 3911 and 321 tie the chain together: the rights and the
            // positions below name the same fund, unit and combination. A number changed in one
            // statement has to be changed in the others.
            bo.exec(QStringLiteral("insert into tcombi (l_combi_id, l_fund_id, l_asset_id, vc_combi_code, vc_combi_name, "
                                   "c_status) values (3911, 39, 391, 'ZH3911', '无通道组合', '1'), (321, 3, 32, "
                                   "'ZH321', '保证金不足组合', '1')"));
            // Her rights are kept per layer: '1' for the fund, '2' for the unit, '3' for the
            // combination, with 0 in the columns below the layer. Fund 39 gets all three; for fund
            // 3 only the rows of the new unit and its combination are added.
            bo.exec(QStringLiteral("insert into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                                   "vc_rights) values (3, '1', 39, 0, 0, '12'), (3, '2', 39, 391, 0, '12'), "
                                   "(3, '3', 39, 391, 3911, '12'), (3, '2', 3, 32, 0, '12'), (3, '3', 3, 32, 321, '12')"));
            // The new fund's unit has 1,000,000 in cash and the other 1,000. The small amount is
            // what the refusal of the lock quotes as available.
            bo.exec(QStringLiteral("insert into tassetday (l_date, l_fund_id, l_asset_id, vc_currency_no, en_current_cash, "
                                   "en_begin_cash, en_tn_cash, en_stock_asset, en_bond_asset) values (%1, 39, 391, 'CNY', "
                                   "1000000, 1000000, 0, 0, 0), (%1, 3, 32, 'CNY', 1000, 1000, 0, 0, 0)")
                        .arg(today));
            // One arg call fills both places marked %1. The cost of 1173780 is one lot at 3912.6
            // with 300 a point: 3912.6 * 300 = 1,173,780. The first position is long ('1') and the
            // second short ('2'), so the same grid can offer one for closing and one for locking.
            bo.exec(QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                                   "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, "
                                   "c_invest_type, c_position_direction, c_position_flag, c_stock_type, l_begin_amount, "
                                   "l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) values "
                                   "(12841, %1, 39, 391, 3911, 'IF2701ZJ', '7', 'IF2701', 'F880100039', '0018', 'a', '1', "
                                   "'1', '0', 1, 1, 1, 1173780, 1173780), (12842, %1, 3, 32, 321, 'IF2703ZJ', '7', "
                                   "'IF2703', 'F880100003', '0018', 'a', '2', '2', '0', 1, 1, 1, 1173780, 1173780)")
                        .arg(today));
        },
        [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // "31W5" is unit 31, direction W, five lots. The unit's number leads each entry, so an
            // order for unit 391 or 32 would show at once as a second or a different item.
            EXPECT_EQ(
                db
                    .scalar(QStringLiteral(
                        "select group_concat(l_asset_id || c_entrust_direction || l_entrust_amount, "
                        "' ') from (select * from tentrusts where l_operator_no = 3 and "
                        "c_launch_flag = 'F' and l_entrust_serial_no not in (9851, 9852, 12911, 12912, 12913, 12914, 12915, 12916) order by "
                        "l_entrust_serial_no)"))
                    .toString(),
                QStringLiteral("31W5"))
                << "her own close only";
        });
}

// "批量委托": a ladder of six IF2701 buys to open from 3900 by 0.2 to 3901, one lot up by one a
// second; "委托确认" lists the six, the monitor shows the batch, the executor's passes place them
// and "委托查询" lists each as it is placed.
TEST(FuturesJourney, LinaSendsABatchAndItsOrdersArriveOverTime)
{
    // The batch is followed from the form to the list of entrusts and then into the database. The
    // subscription is settled first, since the orders are placed by the back office later and
    // reach the list as pushed messages.
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("期货交易"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("期货交易"), 0);
              ASSERT_TRUE(w);
              // "委托查询" first: her entrusts of the day, and the entrust store listening for the
              // orders the back office will place (a probe row of a flag it drops tells when).
              auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pgcMain"));
              ASSERT_TRUE(pages);
              ClickTab(pages, QStringLiteral("委托查询"));
              auto* entrusts = w->findChild<QTableView*>(QStringLiteral("dbgEntrust"));
              ASSERT_TRUE(entrusts);
              journeys::ShowEveryEntrustStatus(w);
              // The base of eight must be complete before the batch is sent. Otherwise the later
              // count of fourteen could be mixed up with rows of the day that were still loading.
              ASSERT_TRUE(desk.WaitFor([&] { return entrusts->model()->rowCount() == kHerDay; }, kStepMs,
                                       "her entrusts of the day"));
              // Publishes until the answer says that at least one receiver got the message. An
              // order placed before the store listens would not show up without a reload, and the
              // test wants it to appear without one. The probe repeats at each try, which is
              // harmless as its row is dropped.
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      const QJsonArray probe{QJsonArray{QStringLiteral("l_operator_no"), QStringLiteral("3")},
                                             QJsonArray{QStringLiteral("c_launch_flag"), QStringLiteral("F")}};
                      return desk.Admin({{"command", "publish"},
                                         {"type", "1026"},
                                         {"filter", "l_operator_no=3"},
                                         {"fields", probe}})
                                 .value(QStringLiteral("delivered"))
                                 .toInt() > 0;
                  },
                  kStepMs, "the entrust store's subscriptions"));
              ClickTab(pages, QStringLiteral("期货交易"));
              ClickTab(w->findChild<QTabWidget*>(QStringLiteral("pgEntrust")), QStringLiteral("批量委托"));
              QWidget* form = nullptr;
              // The form is made on the first visit to its tab, so it is searched for until it
              // exists. The assignment sits inside the condition and leaves the pointer in form
              // for the steps after the wait.
              ASSERT_TRUE(desk.WaitFor(
                  [&] { return (form = w->findChild<QWidget*>(QStringLiteral("frmFutureMultiEntrusts"))) != nullptr; },
                  kStepMs, "the batch form on its first visit"));
              // Captures form by value and so has to be declared after the form was found. It
              // gives null for a missing control, and the group of pointers is asserted below
              // before use.
              const auto value = [form](const char* name) {
                  auto* edit = Child<QWidget>(form, name);
                  return edit ? edit->findChild<QLineEdit*>(QStringLiteral("edtValue")) : nullptr;
              };
              auto* contract = Child<QWidget>(form, "BcStockCode1")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
              auto* letter = Child<QWidget>(form, "bcdctnryPK")->findChild<QComboBox*>();
              auto* mode = Child<QWidget>(form, "bcdPriceType")->findChild<QComboBox*>();
              ASSERT_TRUE(contract && letter && mode);
              auto *begin = value("edtBatchBeginPrice"), *step = value("edtBatchAddPrice"), *end = value("edtBatchEndPrice"),
                   *count = value("edtBatchEntrustTimes"), *amount = value("edtBatchBeginAmount"),
                   *amountStep = value("edtBatchAddAmount"), *span = value("edtBatchEntrustSpan");
              ASSERT_TRUE(begin && step && end && count && amount && amountStep && span);
              EXPECT_TRUE(Child<QRadioButton>(form, "kwrbBuy")->isChecked()) << "buy is the first side";
              // Replaces the whole content of a field: the click gives it the focus, Home and
              // Shift+End select what is there, and the keys overwrite it. Clicking the next field
              // also makes the form run what it does when the former one is left.
              const auto type = [](QLineEdit* e, const QString& text) {
                  QTest::mouseClick(e, Qt::LeftButton);
                  QTest::keyClick(e, Qt::Key_Home);
                  QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
                  QTest::keyClicks(e, text);
              };
              w->window()->activateWindow();
              const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(contract, Qt::LeftButton);
                  QTest::keyClick(contract, Qt::Key_A, Qt::ControlModifier);
                  QTest::keyClicks(contract, QStringLiteral("IF2701"));
                  QTest::keyClick(contract, Qt::Key_Down);
                  QTest::keyClick(contract, Qt::Key_Return);
                  // A click opens the list; Escape goes to the open list, as her key does.
                  for (QComboBox* combo : {letter, mode}) {
                      // The list is opened and closed for both boxes although nothing is chosen,
                      // because passing through them is part of the operator's way to the prices.
                      // Each state is awaited, so Escape is not sent before the list is there.
                      QTest::mouseClick(combo, Qt::LeftButton);
                      ASSERT_TRUE(desk.WaitFor([&] { return combo->view()->isVisible(); }, kStepMs, "the list"));
                      QTest::keyClick(combo->view(), Qt::Key_Escape);
                      ASSERT_TRUE(desk.WaitFor([&] { return !combo->view()->isVisible(); }, kStepMs, "the list closed"));
                  }
                  type(begin, QStringLiteral("3900"));
                  type(step, QStringLiteral("0.2"));
                  type(end, QStringLiteral("3901"));
                  // Clicking the count leaves the end price, and at that moment the form works out
                  // how many orders the ladder holds. The test types no count itself.
                  QTest::mouseClick(count, Qt::LeftButton);
              });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              EXPECT_TRUE(mode->currentText().contains(QStringLiteral("固定价")));
              // The steps give 3900.0, 3900.2, 3900.4, 3900.6, 3900.8 and 3901.0. Both ends belong
              // to the ladder, hence the one added to the five intervals.
              EXPECT_EQ(count->text(), QStringLiteral("6")) << "Floor((3901 - 3900) / 0.2) + 1";
              // Its amounts are lots of the contract.
              for (const char* name : {"edtBatchBeginAmountUnit", "edtBatchAddAmountUnit", "edtBatchEndAmountUnit"}) {
                  const auto* unit = form->findChild<QLabel*>(QString::fromLatin1(name));
                  EXPECT_TRUE(unit && unit->isVisible() && unit->text() == QStringLiteral("手"))
                      << name << ": " << (unit ? unit->text().toStdString() : "no unit");
              }
              const QStringList more = testing_support::RefuseBoxesDuring([&] {
                  // One lot at first and one more each time make 1 to 6 lots, sent one second
                  // apart. The amounts are typed after the prices, when the count is already
                  // settled.
                  type(amount, QStringLiteral("1"));
                  type(amountStep, QStringLiteral("1"));
                  type(span, QStringLiteral("1"));
              });
              EXPECT_TRUE(more.isEmpty()) << more.join(QLatin1Char('|')).toStdString();
              EXPECT_EQ(amount->text(), QStringLiteral("1"));
              QString confirmed;
              int rows = 0;
              // The confirmation of several orders is the list dialog "frmErrorDlg", not the box
              // used for a single one. Its grid "dbghListMsg" gives the number of orders, which
              // stays 0 if the grid is not found.
              testing_support::WhenModalNamed(
                  QStringLiteral("frmErrorDlg"),
                  [&](QWidget* box) {
                      confirmed = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                      if (auto* grid = box->findChild<QAbstractItemView*>(QStringLiteral("dbghListMsg")))
                          rows = grid->model()->rowCount();
                      QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                  },
                  kStepMs);
              QTest::mouseClick(Child<QPushButton>(form, "btnYes"), Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return !confirmed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the confirmation"));
              EXPECT_TRUE(confirmed.contains(QStringLiteral("委托确认"))) << confirmed.toStdString();
              EXPECT_TRUE(confirmed.contains(QStringLiteral("共6笔委托，每隔1秒发送一笔。"))) << confirmed.toStdString();
              EXPECT_EQ(rows, 6);
              // The code field is emptied once the batch has been accepted, so this wait also
              // tells that sending is over before the monitor is opened.
              EXPECT_TRUE(desk.WaitFor([&] { return contract->text().isEmpty(); }, kStepMs, "the form reset"));

              // The monitor shows the batch with its ladder.
              ClickTab(pages, QStringLiteral("预埋单监控"));
              auto* pre = w->findChild<QAbstractItemView*>(QStringLiteral("dbgPreEntrust"));
              ASSERT_TRUE(pre);
              // One line stands for the whole batch: start price with its step, start amount with
              // its step, and the number of orders. The six single orders are found in the list of
              // entrusts instead.
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      return RowsShowing(pre, QStringLiteral("起始价/增幅：3,900.00/0.20  起始量/增幅：1/1  共：6笔")) == 1;
                  },
                  kStepMs, "her batch on the monitor"));

              // The back office places one a second; a pass at a later time places what is left at
              // once. Each shows on "委托查询" as it is placed, without F5.
              const int later =
                  testing_support::TestBusinessNow().time().addSecs(10).toString(QStringLiteral("hhmmss")).toInt();
              const int placed =
                  desk.Admin({{"command", "preentrust"}, {"time", later}}).value(QStringLiteral("entrusts")).toInt();
              // Any number from 0 to 6 is right, because the back office's own passes may have
              // placed some or all of them before this call. The count in the list below is the
              // exact check.
              EXPECT_TRUE(placed >= 0 && placed <= 6) << placed;
              ClickTab(pages, QStringLiteral("委托查询"));
              EXPECT_TRUE(desk.WaitFor([&] { return entrusts->model()->rowCount() == kHerDay + 6; }, kStepMs,
                                       "her six batch orders beside her entrusts of the day"));
              desk.CloseWithTab(QStringLiteral("期货交易"));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            bo.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                   "values (3, 'FutureEntrsut_Param', 'chkKCSecond', '1')"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // Reads amount and price of each order placed from the batch, in serial order. printf
            // with one decimal hides the tiny remainders of adding 0.2 repeatedly. These orders
            // carry flag K, unlike the F of a single ticket, and the serial limit of 100 sets her
            // new batch apart from the seeded ones.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral(
                              "select group_concat(l_entrust_amount || '@' || printf('%.1f', en_entrust_price), ' ') "
                              "from (select * from tentrusts where l_operator_no = 3 and "
                              "c_launch_flag = 'K' and l_batch_serial_no = (select "
                              "l_batch_serial_no from tfuturepreentrust where c_entrust_type = '2' "
                              "and l_serial_no >= 100) order by l_entrust_serial_no)"))
                          .toString(),
                      QStringLiteral("1@3900.0 2@3900.2 3@3900.4 4@3900.6 5@3900.8 6@3901.0"));
        });
}

// "增强交易": lina picks a quote condition; the price becomes its trigger and the window the
// session of IF2701; an end before the start is refused and "重置" clears the ticket. admin
// keeps his kinds on tabs of their own, each fixing its kind.
TEST(FuturesJourney, LinaLaysOutAQuoteConditionAndAdminsConditionTabsFixTheirKinds)
{
    // The settings go to RunJourneys as its last argument and apply to both operators' parts. With
    // other trading hours the expected window of 9:30 to 15:00 would not hold.
    journeys::Market market;
    market.seededHours = true;  // the window of a quote condition is the market's day
    // Returns the desk's window without checking it. Both callers assert the pointer first, as an
    // ASSERT could not be used in a lambda that returns a value.
    const auto open = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("期货交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("期货交易"), 0);
        return w;
    };
    // Only the visible tabs are listed, since the widget can keep tabs that an operator does not
    // get. Without the page widget the list is empty, and the comparison then fails.
    const auto tabs = [](QWidget* w) {
        QStringList shown;
        auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pgEntrust"));
        for (int i = 0; pages && i < pages->count(); ++i)
            if (pages->isTabVisible(i))
                shown << pages->tabText(i).trimmed();
        return shown;
    };
    // Two operators are run to show both layouts of the same feature: lina has one tab with a
    // choice of kinds, admin has a tab for each of four kinds.
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [&](Desk& desk) {
              QWidget* w = open(desk);
              ASSERT_TRUE(w);
              EXPECT_EQ(tabs(w),
                        (QStringList{QStringLiteral("普通委托"), QStringLiteral("批量委托"), QStringLiteral("增强交易")}));
              ClickTab(w->findChild<QTabWidget*>(QStringLiteral("pgEntrust")), QStringLiteral("增强交易"));
              QWidget* form = nullptr;
              ASSERT_TRUE(desk.WaitFor(
                  [&] { return (form = w->findChild<QWidget*>(QStringLiteral("frmFuturesDealForAll"))) != nullptr; },
                  kStepMs, "the enhanced ticket on its first visit"));
              auto* kind = Child<QWidget>(form, "bcdctnryEntrustType")->findChild<QComboBox*>();
              auto* contract = Child<QWidget>(form, "BcStockCode1")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
              auto* price = Child<QWidget>(form, "edtEntrustPrice");
              auto* amount = Child<QWidget>(form, "edtEntrustAmount")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
              auto* start = Child<QDateTimeEdit>(form, "dtmpStartTime");
              auto* end = Child<QDateTimeEdit>(form, "dtmpEndTime");
              ASSERT_TRUE(kind && contract && price && amount && start && end);
              auto* priceValue = price->findChild<QLineEdit*>(QStringLiteral("edtValue"));
              ASSERT_TRUE(priceValue);
              EXPECT_TRUE(kind->currentText().endsWith(QStringLiteral("时间条件单"))) << "the first of her eight kinds";
              EXPECT_EQ(kind->count(), 8);
              // Puts together the texts of all labels inside the price control. The caption
              // changes with the kind, and the test need not know which label carries it: "委托价格"
              // before the choice, "触发价格" after it.
              const auto captions = [price] {
                  QString texts;
                  for (auto* l : price->findChildren<QLabel*>())
                      texts += l->text() + QLatin1Char(' ');
                  return texts;
              };
              EXPECT_TRUE(captions().contains(QStringLiteral("委托价格")));
              w->window()->activateWindow();
              // She opens the kinds and goes down to "行情条件单".
              QTest::mouseClick(kind, Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return kind->view()->isVisible(); }, kStepMs, "the kinds"));
              // One step down from the first entry, "时间条件单", reaches "行情条件单". The keys go to the
              // open list and not to the box, because the list has the keyboard while it is shown.
              QTest::keyClick(kind->view(), Qt::Key_Down);
              QTest::keyClick(kind->view(), Qt::Key_Return);
              ASSERT_TRUE(desk.WaitFor([&] { return !kind->view()->isVisible(); }, kStepMs, "the kinds closed"));
              EXPECT_TRUE(kind->currentText().endsWith(QStringLiteral("行情条件单")));
              EXPECT_TRUE(captions().contains(QStringLiteral("触发价格"))) << captions().toStdString();
              EXPECT_FALSE(Child<QWidget>(form, "btnLastPrice")->isVisible()) << "a trigger has no market price";
              EXPECT_TRUE(start->isVisible() && end->isVisible());

              const auto type = [](QLineEdit* e, const QString& text) {
                  QTest::mouseClick(e, Qt::LeftButton);
                  QTest::keyClick(e, Qt::Key_Home);
                  QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
                  QTest::keyClicks(e, text);
              };
              // The hour of a time picker up or down by her arrow keys.
              const auto stepHours = [](QDateTimeEdit* e, Qt::Key key, int times) {
                  QTest::mouseClick(e, Qt::LeftButton);
                  QTest::keyClick(e, Qt::Key_Home);
                  for (int i = 0; i < times; ++i)
                      QTest::keyClick(e, key);
              };
              // The contract comes first, as the market's hours and her default amount depend on
              // it. The last click on the amount leaves the trigger price, so that check has also
              // run when the boxes are counted.
              QStringList boxes = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(contract, Qt::LeftButton);
                  QTest::keyClick(contract, Qt::Key_A, Qt::ControlModifier);
                  QTest::keyClicks(contract, QStringLiteral("IF2701"));
                  QTest::keyClick(contract, Qt::Key_Down);
                  QTest::keyClick(contract, Qt::Key_Return);
                  type(priceValue, QStringLiteral("3880"));
                  QTest::mouseClick(amount, Qt::LeftButton);
              });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              EXPECT_EQ(contract->text(), QStringLiteral("IF2701"));
              // Neither time was typed: the form sets the window from the contract's market. They
              // are the starting point for the steps below, which count hours from 9:30 and 15:00.
              EXPECT_EQ(start->time(), QTime(9, 30)) << "the opening of IF2701's market";
              EXPECT_EQ(end->time(), QTime(15, 0)) << "its close";
              EXPECT_TRUE(
                  desk.WaitFor([&] { return amount->text() == QLatin1String("2"); }, kStepMs, "her default open amount"))
                  << amount->text().toStdString();

              // From 10:30 to 10:00: the end is refused as she goes for "确定", which stays unpressed.
              QString refused;
              // One hour up turns 9:30 into 10:30, five hours down turn 15:00 into 10:00, so the
              // end lies before the start. The click on the button takes the focus from the end
              // time, and the check runs then.
              boxes = testing_support::RefuseBoxesDuring([&] {
                  stepHours(start, Qt::Key_Up, 1);
                  stepHours(end, Qt::Key_Down, 5);
                  QTest::mouseClick(Child<QPushButton>(form, "btnYes"), Qt::LeftButton);
              });
              for (const QString& b : boxes)
                  refused += b;
              EXPECT_TRUE(refused.contains(QStringLiteral("终止时间不能小于起始时间。"))) << refused.toStdString();
              EXPECT_FALSE(refused.contains(QStringLiteral("暂不能下达"))) << "nothing went to 确定";
              // The refusal leaves the times as she set them, so she can correct one without
              // entering both again. Only "重置" brings the day's window back.
              EXPECT_EQ(start->time(), QTime(10, 30));
              EXPECT_EQ(end->time(), QTime(10, 0));

              // "重置": the contract and the prices go, the window is the day again.
              boxes = testing_support::RefuseBoxesDuring(
                  [&] { QTest::mouseClick(Child<QPushButton>(form, "btnNo"), Qt::LeftButton); });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              EXPECT_TRUE(contract->text().isEmpty());
              // An empty field and "0" both count as cleared, since a numeric edit may write its
              // empty value either way.
              EXPECT_TRUE(priceValue->text().isEmpty() || priceValue->text() == QLatin1String("0"))
                  << priceValue->text().toStdString();
              EXPECT_EQ(start->time(), QTime(9, 30));
              EXPECT_EQ(end->time(), QTime(15, 0));
              desk.CloseWithTab(QStringLiteral("期货交易"));
          }},
         {DemoOperator("admin"),
          [&](Desk& desk) {
              QWidget* w = open(desk);
              ASSERT_TRUE(w);
              const QStringList kinds{QStringLiteral("时间条件单"), QStringLiteral("行情条件单"),
                                      QStringLiteral("止盈止损单"), QStringLiteral("手工预埋单")};
              // The two plain tabs come first and the four kinds after them, in the order in which
              // kinds lists them. The comparison covers order and number, so a further tab would
              // also fail it.
              EXPECT_EQ(tabs(w), QStringList{QStringLiteral("普通委托")} + QStringList{QStringLiteral("批量委托")} + kinds)
                  << tabs(w).join(QLatin1Char(' ')).toStdString();
              auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pgEntrust"));
              for (const QString& caption : kinds) {
                  // Adds the caption to each failure inside the loop, which would otherwise not
                  // tell for which of the four tabs it came.
                  SCOPED_TRACE(caption.toStdString());
                  const QStringList boxes = testing_support::RefuseBoxesDuring([&] { ClickTab(pages, caption); });
                  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
                  QWidget* form = nullptr;
                  // Each of these tabs has a ticket of its own with the same object name, so the
                  // search starts at the current page. From the whole window it could find the
                  // ticket of a tab visited earlier.
                  ASSERT_TRUE(desk.WaitFor(
                      [&] {
                          form = pages->currentWidget()->findChild<QWidget*>(QStringLiteral("frmFuturesDealForAll"));
                          return form && form->isVisible();
                      },
                      kStepMs, "the tab's ticket"));
                  auto* picker = Child<QWidget>(form, "bcdctnryEntrustType");
                  EXPECT_FALSE(picker->isVisible()) << "the tab fixes the kind";
                  EXPECT_FALSE(Child<QWidget>(form, "btnLockEntrustType")->isVisible());
                  // The picker is hidden but still holds the kind, and the ticket reads from it.
                  // Its text must therefore end with the tab's caption even though she cannot see
                  // or change it.
                  EXPECT_TRUE(picker->findChild<QComboBox*>()->currentText().endsWith(caption));
              }
              // Each tab shows its kind's inputs: the stop of "止盈止损单", the window of a quote condition.
              ClickTab(pages, QStringLiteral("止盈止损单"));
              // Both halves are needed: the stop-loss trigger is shown and the time window is not.
              // A ticket that showed the inputs of each kind at once would pass the first half
              // alone.
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      auto* f = pages->currentWidget()->findChild<QWidget*>(QStringLiteral("frmFuturesDealForAll"));
                      return f && Child<QWidget>(f, "bcdtZSTrigger")->isVisible() &&
                             !Child<QWidget>(f, "dtmpStartTime")->isVisible();
                  },
                  kStepMs, "the stop-loss trigger of 止盈止损单"));
              desk.CloseWithTab(QStringLiteral("期货交易"));
          }}},
        {}, {}, market);
}

// "行情条件单" placed: lina buys 2 IF2701 at 3875 once the last price is at or below 3880 twice
// in a row; "委托确认" shows the condition, the monitor lists it at once, and after two scripted
// quotes at 3879 and the back office's passes its entrust is on "委托查询".
TEST(FuturesJourney, LinaPlacesAQuoteConditionThatTheBackOfficeFires)
{
    // Two conditions are placed on the same ticket, one after the other. The first fires after two
    // quotes, the second opens at once and is closed by its stop, so the expected number of
    // entrusts grows from eight to nine, ten and eleven.
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("期货交易"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("期货交易"), 0);
              ASSERT_TRUE(w);
              auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pgcMain"));
              ClickTab(pages, QStringLiteral("委托查询"));
              auto* entrusts = w->findChild<QTableView*>(QStringLiteral("dbgEntrust"));
              ASSERT_TRUE(entrusts);
              journeys::ShowEveryEntrustStatus(w);
              ASSERT_TRUE(desk.WaitFor([&] { return entrusts->model()->rowCount() == kHerDay; }, kStepMs,
                                       "her entrusts of the day"));
              // As in the batch test, the list has to be listening before the back office places
              // an order, since the entrusts below are awaited without a reload.
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      const QJsonArray probe{QJsonArray{QStringLiteral("l_operator_no"), QStringLiteral("3")},
                                             QJsonArray{QStringLiteral("c_launch_flag"), QStringLiteral("F")}};
                      return desk.Admin({{"command", "publish"},
                                         {"type", "1026"},
                                         {"filter", "l_operator_no=3"},
                                         {"fields", probe}})
                                 .value(QStringLiteral("delivered"))
                                 .toInt() > 0;
                  },
                  kStepMs, "the entrust store's subscriptions"));
              ClickTab(pages, QStringLiteral("预埋单监控"));
              auto* pre = w->findChild<QAbstractItemView*>(QStringLiteral("dbgPreEntrust"));
              ASSERT_TRUE(pre);
              // The monitor's rows are counted before the order and compared with one more after
              // it. The test thus does not depend on how many pre-entrusts the demo holds.
              const int kept = pre->model()->rowCount();
              ClickTab(pages, QStringLiteral("期货交易"));
              ClickTab(w->findChild<QTabWidget*>(QStringLiteral("pgEntrust")), QStringLiteral("增强交易"));
              QWidget* form = nullptr;
              ASSERT_TRUE(desk.WaitFor(
                  [&] { return (form = w->findChild<QWidget*>(QStringLiteral("frmFuturesDealForAll"))) != nullptr; },
                  kStepMs, "the enhanced ticket"));
              const auto value = [form](const char* name) {
                  auto* edit = Child<QWidget>(form, name);
                  return edit ? edit->findChild<QLineEdit*>(QStringLiteral("edtValue")) : nullptr;
              };
              auto* kind = Child<QWidget>(form, "bcdctnryEntrustType")->findChild<QComboBox*>();
              auto* contract = Child<QWidget>(form, "BcStockCode1")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
              // The names of the controls mislead here. "edtEntrustPrice" holds the trigger while
              // a quote condition is chosen, and the order's own price is in "bcdtTriggerPrice";
              // "bcdt3" is how many times in a row the condition must be met.
              auto *trigger = value("edtEntrustPrice"), *amount = value("edtEntrustAmount"), *times = value("bcdt3"),
                   *price = value("bcdtTriggerPrice");
              ASSERT_TRUE(kind && contract && trigger && amount && times && price);
              w->window()->activateWindow();
              QTest::mouseClick(kind, Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return kind->view()->isVisible(); }, kStepMs, "the kinds"));
              QTest::keyClick(kind->view(), Qt::Key_Down);
              QTest::keyClick(kind->view(), Qt::Key_Return);
              ASSERT_TRUE(desk.WaitFor([&] { return !kind->view()->isVisible(); }, kStepMs, "the kinds closed"));
              // ASSERT, because the fields mean something else for another kind: the 3880 typed
              // below would then be the order price and not the trigger.
              ASSERT_TRUE(kind->currentText().endsWith(QStringLiteral("行情条件单")));
              const auto type = [](QLineEdit* e, const QString& text) {
                  QTest::mouseClick(e, Qt::LeftButton);
                  QTest::keyClick(e, Qt::Key_Home);
                  QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
                  QTest::keyClicks(e, text);
              };
              const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(contract, Qt::LeftButton);
                  QTest::keyClick(contract, Qt::Key_A, Qt::ControlModifier);
                  QTest::keyClicks(contract, QStringLiteral("IF2701"));
                  QTest::keyClick(contract, Qt::Key_Down);
                  QTest::keyClick(contract, Qt::Key_Return);
                  type(trigger, QStringLiteral("3880"));
                  // Leaving the trigger for the amount makes the ticket propose her default of two
                  // lots. The amount is not typed, and the later wait for "2" covers that
                  // proposal.
                  QTest::mouseClick(amount, Qt::LeftButton);
                  type(times, QStringLiteral("2"));
                  type(price, QStringLiteral("3875"));
                  QTest::mouseClick(amount, Qt::LeftButton);
              });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              // The trigger shows its last digits beside the contract's frozen ones; 委托确认 reads it whole.
              EXPECT_TRUE(trigger->text().startsWith(QStringLiteral("80"))) << trigger->text().toStdString();
              // The order price is shown in full in its field, whereas the trigger is split into
              // held and typed digits. That is why one is compared as a number and the other by
              // the beginning of its text.
              EXPECT_EQ(StrToFloatNoComma(price->text()), 3875);
              EXPECT_EQ(times->text(), QStringLiteral("2"));
              EXPECT_TRUE(
                  desk.WaitFor([&] { return amount->text() == QLatin1String("2"); }, kStepMs, "her default open amount"))
                  << amount->text().toStdString();
              QString confirmed;
              testing_support::WhenModalNamed(
                  QStringLiteral("FrmEntrustConfirm"),
                  [&](QWidget* box) {
                      confirmed = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                      QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                  },
                  kStepMs);
              QTest::mouseClick(Child<QPushButton>(form, "btnYes"), Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return !confirmed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "委托确认"));
              // The text spells out what was entered: the last price, two times in a row, at or
              // below 3,880.0. It is the one place where the trigger can be read in full.
              EXPECT_TRUE(confirmed.contains(QStringLiteral("委托确认"))) << confirmed.toStdString();
              EXPECT_TRUE(confirmed.contains(QStringLiteral("触发条件：当最新价连续2次满足小于等于3,880.0")))
                  << confirmed.toStdString();
              EXPECT_TRUE(desk.WaitFor([&] { return contract->text().isEmpty(); }, kStepMs, "the ticket reset"));
              ClickTab(pages, QStringLiteral("预埋单监控"));
              EXPECT_TRUE(desk.WaitFor([&] { return pre->model()->rowCount() == kept + 1; }, kStepMs,
                                       "her condition on the monitor at once"));

              // Two quotes at 3879, each met by a pass: the entrust goes out.
              for (int pass = 0; pass < 2; ++pass) {
                  // 3879000 is 3879.0, below the trigger of 3880. The quote is pushed anew before
                  // each pass, because the condition counts quotes that meet it in a row and one
                  // alone does not reach the two required.
                  const QJsonObject quoted = desk.Admin({{"command", "setQuote"},
                                                         {"market", "7"},
                                                         {"code", "IF2701"},
                                                         {"fields", QJsonObject{{"last", 3879000}}}});
                  EXPECT_TRUE(quoted.value(QStringLiteral("ok")).toBool())
                      << quoted.value(QStringLiteral("error")).toString().toStdString();
                  // The passes run at 100000 and 100001, that is 10:00:00 and 10:00:01, so the
                  // second one is later than the first. The entrust is expected after the second.
                  desk.Admin({{"command", "preentrust"}, {"time", 100000 + pass}});
              }
              ClickTab(pages, QStringLiteral("委托查询"));
              EXPECT_TRUE(desk.WaitFor([&] { return entrusts->model()->rowCount() == kHerDay + 1; }, kStepMs,
                                       "the condition's entrust beside her entrusts of the day"));

              // "止盈止损单" on the same ticket: 1 IF2701 bought at 3880 with a take-profit at 3990 and
              // a stop at 3870; the opening order goes at once, its stop waits for the fill.
              ClickTab(pages, QStringLiteral("期货交易"));
              // Back from the confirmation, her click on the desk makes it the active window again.
              w->window()->activateWindow();
              ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs,
                                       "the desk active again"));
              // The entries carry something before the caption, so the kind is chosen by how its
              // text ends.
              journeys::ChooseItem(kind, QStringLiteral("止盈止损单"), Qt::MatchEndsWith);
              ASSERT_TRUE(kind->currentText().endsWith(QStringLiteral("止盈止损单")));
              auto *profit = value("bcdtZYTrigger"), *stop = value("bcdtZSTrigger");
              ASSERT_TRUE(profit && stop);
              QStringList plusBoxes = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(contract, Qt::LeftButton);
                  QTest::keyClick(contract, Qt::Key_A, Qt::ControlModifier);
                  QTest::keyClicks(contract, QStringLiteral("IF2701"));
                  QTest::keyClick(contract, Qt::Key_Down);
                  QTest::keyClick(contract, Qt::Key_Return);
                  // For this kind the same field is the price of the opening order again, so 3880
                  // is now what she pays and not a trigger. The two exits lie on either side of
                  // it: 3990 to take the profit, 3870 to stop the loss.
                  type(trigger, QStringLiteral("3880"));
                  type(amount, QStringLiteral("1"));
                  type(profit, QStringLiteral("3990"));
                  type(stop, QStringLiteral("3870"));
                  QTest::mouseClick(amount, Qt::LeftButton);
              });
              EXPECT_TRUE(plusBoxes.isEmpty()) << plusBoxes.join(QLatin1Char('|')).toStdString();
              QString plusConfirmed;
              testing_support::WhenModalNamed(
                  QStringLiteral("FrmEntrustConfirm"),
                  [&](QWidget* box) {
                      plusConfirmed = testing_support::BoxText(box);
                      QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                  },
                  kStepMs);
              // The confirmation is answered by the handler set up above, while refusals raised by
              // the button would be collected here. An empty list together with a filled
              // plusConfirmed means that the order went straight through.
              plusBoxes = testing_support::RefuseBoxesDuring(
                  [&] { QTest::mouseClick(Child<QPushButton>(form, "btnYes"), Qt::LeftButton); });
              EXPECT_TRUE(plusBoxes.isEmpty()) << plusBoxes.join(QLatin1Char('|')).toStdString();
              ASSERT_TRUE(desk.WaitFor([&] { return !plusConfirmed.isEmpty() && !QApplication::activeModalWidget(); },
                                       kStepMs, "委托确认 of the take-profit and stop-loss"));
              EXPECT_TRUE(desk.WaitFor([&] { return contract->text().isEmpty(); }, kStepMs, "the ticket reset"));
              ClickTab(pages, QStringLiteral("委托查询"));
              // The opening order does not wait for a quote, so the count rises before a further
              // pass is run: eight, the condition's entrust and this one.
              EXPECT_TRUE(desk.WaitFor([&] { return entrusts->model()->rowCount() == kHerDay + 2; }, kStepMs,
                                       "the opening order at once"));
              // Filled, then the market falls through the stop: a pass closes the lot ("W").
              desk.Admin({{"command", "match"}, {"mode", "immediate"}});
              // The last price of 3860 is below the stop of 3870, with bid and ask moved along to
              // 3859 and 3861. The opening order must be filled first, as the stop closes what was
              // dealt; the second round gives the back office another pass for that. The times,
              // 100100 and 100101, follow those of the first condition.
              for (int pass = 0; pass < 2; ++pass) {
                  desk.Admin({{"command", "setQuote"},
                              {"market", "7"},
                              {"code", "IF2701"},
                              {"fields", QJsonObject{{"last", 3860000}, {"bid1", 3859000}, {"ask1", 3861000}}}});
                  desk.Admin({{"command", "preentrust"}, {"time", 100100 + pass}});
              }
              // The third new row is the closing order that the back office placed by itself. The
              // last query checks that it is "W1", a close of the one lot.
              EXPECT_TRUE(desk.WaitFor([&] { return entrusts->model()->rowCount() == kHerDay + 3; }, kStepMs,
                                       "the stop's closing order"));
              desk.CloseWithTab(QStringLiteral("期货交易"));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            bo.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                   "values (3, 'FutureEntrsut_Param', 'chkKCSecond', '1')"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(
                bo.office()
                    .database()
                    .scalar(QStringLiteral("select group_concat(c_entrust_direction || l_entrust_amount || '@' || "
                                           "printf('%.1f', en_entrust_price) || c_launch_flag, ' ') from tentrusts where "
                                           "l_batch_serial_no = (select l_batch_serial_no from tfuturepreentrust where "
                                           "c_entrust_type = '1' and c_trigger_type = '2' and l_operator_no = 3 "
                                           "order by l_serial_no desc limit 1)"))
                    .toString(),
                QStringLiteral("V2@3875.0K"));
            // The stop closed the dealt lot of the take-profit and stop-loss's opening order.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select group_concat(c_entrust_direction || l_entrust_amount, ' ') "
                                                 "from tentrusts where l_operator_no = 3 and l_entrust_serial_no > "
                                                 "(select l_entrust_serial_no from tfuturepredeepentrust)"))
                          .toString(),
                      QStringLiteral("W1"));
        });
}

// "行情查询": "撤单" on her IH2701 row withdraws her two working orders of it after
// "委托撤单确认"; "平仓" closes her 25 long lots in orders of at most 10 after "平仓确认".
TEST(FuturesJourney, LinaWithdrawsAndClosesFromAQuoteRow)
{
    // The withdrawal comes before the close, on the same row of the quote list. The position
    // behind it is 25 lots, chosen larger than one order may be, so the close has to be split.
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              // Set before the desk is opened: neither her two working orders nor the three
              // closing ones can fill while the test looks at them.
              desk.Admin({{"command", "match"}, {"mode", "never"}});
              desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("期货交易"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("期货交易"), 0);
              ASSERT_TRUE(w);
              auto* quotes = w->findChild<QAbstractItemView*>(QStringLiteral("dbgBaseHQ"));
              ASSERT_TRUE(quotes);
              const int code = TitledColumn(quotes, QStringLiteral("合约代码"));
              ASSERT_GE(code, 0);
              ASSERT_TRUE(desk.WaitFor([&] { return RowWith(quotes, code, QStringLiteral("IH2701")) >= 0; }, kStepMs,
                                       "IH2701 in her quote list"))
                  << [&] {
                         // The lambda writes the codes that the list does show into the failure
                         // message. gtest evaluates what is streamed to an assertion only when it
                         // fails, so a passing run does not build the text.
                         QStringList c;
                         for (int r = 0; r < quotes->model()->rowCount(); ++r)
                             c << quotes->model()->index(r, code).data().toString();
                         return c.join(u',').toStdString();
                     }();
              // Makes the IH2701 row current, which is what the two buttons act on. It is called
              // again before the second button, because the dialogs in between took the activation
              // away and the list may have been redrawn.
              const auto pick = [&] {
                  w->window()->activateWindow();
                  ASSERT_TRUE(
                      desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));
                  const QModelIndex at = quotes->model()->index(RowWith(quotes, code, QStringLiteral("IH2701")), code);
                  quotes->scrollTo(at);
                  QTest::mouseClick(quotes->viewport(), Qt::LeftButton, {}, quotes->visualRect(at).center());
                  EXPECT_EQ(quotes->currentIndex().row(), at.row());
              };

              QString listed, reported;
              int rows = 0;
              // Both the confirmation and the report of the withdrawal use the list dialog
              // "frmErrorDlg". The handler for the second is therefore set up while the first is
              // open and is handed that dialog.
              WhenModalNamed(
                  QStringLiteral("frmErrorDlg"),
                  [&](QWidget* dialog) {
                      listed = dialog->windowTitle() + QLatin1Char('|') + testing_support::BoxText(dialog);
                      if (auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("dbghListMsg")))
                          rows = list->model()->rowCount();
                      // Registered before "btnEnter" is pressed below, since the report opens as a
                      // consequence of that press.
                      WhenModalNamed(
                          QStringLiteral("frmErrorDlg"),
                          [&reported](QWidget* result) {
                              reported = testing_support::BoxText(result);
                              QTest::mouseClick(Child<QPushButton>(result, "btnEnter"), Qt::LeftButton);
                          },
                          kStepMs, dialog);
                      QTest::mouseClick(Child<QPushButton>(dialog, "btnEnter"), Qt::LeftButton);
                  },
                  kStepMs);
              pick();
              QTest::mouseClick(Child<QAbstractButton>(w, "btnCancel"), Qt::LeftButton);
              // listed comes from the first dialog and reported from the second. Both are awaited,
              // so a failure at either stage is seen here and not in the text checks.
              ASSERT_TRUE(desk.WaitFor(
                  [&] { return !listed.isEmpty() && !reported.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                  "the withdraw confirmation and its result"));
              EXPECT_TRUE(listed.contains(QStringLiteral("委托撤单确认"))) << listed.toStdString();
              EXPECT_EQ(rows, 2) << "her two working orders of IH2701";
              EXPECT_TRUE(reported.contains(QStringLiteral("共2笔下达成功"))) << reported.toStdString();

              QString closing;
              // Set back to 0 so that the two orders counted in the withdrawal cannot stay behind
              // as the number of the next dialog.
              rows = 0;
              WhenModalNamed(
                  QStringLiteral("frmErrorDlg"),
                  [&](QWidget* dialog) {
                      closing = dialog->windowTitle() + QLatin1Char('|') + testing_support::BoxText(dialog);
                      if (auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("dbghListMsg")))
                          rows = list->model()->rowCount();
                      QTest::mouseClick(Child<QPushButton>(dialog, "btnEnter"), Qt::LeftButton);
                  },
                  kStepMs);
              pick();
              QTest::mouseClick(Child<QAbstractButton>(w, "btnQicEntrusts"), Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return !closing.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the close confirmation"));
              EXPECT_TRUE(closing.contains(QStringLiteral("平仓确认"))) << closing.toStdString();
              // 25 lots with at most 10 in an order make 10 + 10 + 5, three orders. The header
              // names the three, the grid lists them, and the database check below gives their
              // sizes.
              EXPECT_TRUE(closing.contains(QStringLiteral("共3笔委托，卖出3笔。"))) << closing.toStdString();
              EXPECT_EQ(rows, 3);
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("期货交易")));
          }}},
        {}, [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // Leaves out 12591 and 12592, her two working orders from the demo data, and reads
            // what was added for the contract. "W10 W10 W5" fixes the order too: the full portions
            // go first and the remainder last.
            EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(c_entrust_direction || l_entrust_amount, ' ') from "
                                               "(select * from tentrusts where l_operator_no = 3 and vc_inter_code = "
                                               "'IH2701ZJ' and l_entrust_serial_no not in (12591, 12592) order by "
                                               "l_entrust_serial_no)"))
                          .toString(),
                      QStringLiteral("W10 W10 W5"));
            // Three statuses are accepted, since the withdrawal may have got to different stages
            // by the time the query runs. The count of 2 requires that neither order was passed
            // over.
            EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tentrusts where l_entrust_serial_no in (12591, 12592) "
                                               "and c_entrust_status in ('a', '8', '9')"))
                          .toInt(),
                      2);
        });
}

// "普通委托" checks a contract typed into it against the feed's quote of that contract, asked
// when the code is left (the panel's own fetch may not be back yet): "可买数量" from her
// margin at the last price, her proposed price "卖一价" and one tick, and a price above the
// day's limit refused (20211 unset).
TEST(FuturesJourney, LinaTypesAContractAndTheTicketChecksItAgainstTheFeed)
{
    journeys::RunJourney(DemoOperator("lina"), [](Desk& desk) {
        // The feed's quote of IF2701 held where it stands for the steps below.
        const QJsonObject fixed = desk.Admin({{"command", "setQuote"},
                                              {"market", "7"},
                                              {"code", "IF2701"},
                                              {"fields", QJsonObject{{"last", 3920000},
                                                                     {"replace", 3912600},
                                                                     {"bid1", 3919800},
                                                                     {"ask1", 3920200},
                                                                     {"upLimit", 4303800},
                                                                     {"downLimit", 3521400}}}});
        // ASSERT, because with another quote in force the exact figures below would not hold, and
        // their failures would hide the real cause.
        ASSERT_TRUE(fixed.value(QStringLiteral("ok")).toBool())
            << fixed.value(QStringLiteral("error")).toString().toStdString();
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("期货交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("期货交易"), 0);
        ASSERT_TRUE(w);
        auto* ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrust"));
        ASSERT_TRUE(ticket);
        auto* contract = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        auto* letter = Child<QWidget>(ticket, "bcCloseType")->findChild<QComboBox*>();
        auto* price = Child<QWidget>(ticket, "edtEntrustPrice")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
        auto* amount = Child<QWidget>(ticket, "edtEntrustAmount")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
        ASSERT_TRUE(contract && letter && price && amount);
        // Reads a value of the panel by its row: 10 is her usable margin and 12 the number of lots
        // it allows.
        const auto info = [&](int n) { return w->findChild<QLabel*>(QStringLiteral("Lbl_Value%1").arg(n))->text(); };
        w->window()->activateWindow();
        // Leaving the letter proposes her price; leaving the price counts her lots at it.
        QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            QTest::mouseClick(contract, Qt::LeftButton);
            QTest::keyClick(contract, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(contract, QStringLiteral("IF2701"));
            QTest::keyClick(contract, Qt::Key_Down);
            QTest::keyClick(contract, Qt::Key_Return);
            QTest::mouseClick(letter, Qt::LeftButton);
            QTest::keyClick(letter, Qt::Key_Escape);
            QTest::mouseClick(price, Qt::LeftButton);
            QTest::mouseClick(amount, Qt::LeftButton);
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        // Only a positive number is awaited here. The exact text is compared afterwards, so a
        // wrong price is told apart from one that never came.
        EXPECT_TRUE(desk.WaitFor([&] { return StrToFloatNoComma(price->text()) > 0; }, kStepMs, "her proposed price"));
        // 卖一价 3920.2 and one tick: the edit shows "20.4" after its frozen "39".
        EXPECT_EQ(price->text(), QStringLiteral("20.4")) << "卖一价 + 1 tick";
        // "可买数量": her usable margin over a lot's margin at that price, 12 % of 300 a point.
        const double usable = StrToFloatNoComma(info(10));
        ASSERT_GT(usable, 0) << info(10).toStdString();
        // One lot costs 3920.4 * 300 * 0.12 = 141,134.4 in margin. A usable 1,000,000 would give
        // 7.08 and so 7 lots: trunc drops the fraction, as a part of a lot cannot be bought. The
        // price is the proposed one and not the last price of 3920.0.
        EXPECT_EQ(StrToFloatNoComma(info(12)), std::trunc(usable / (3920.4 * 300 * 0.12)))
            << "可买数量 " << info(12).toStdString() << " of " << usable;

        // Above the day's limit: refused when the price is left.
        boxes = testing_support::RefuseBoxesDuring([&] {
            QTest::mouseClick(price, Qt::LeftButton);
            QTest::keyClick(price, Qt::Key_Home);
            QTest::keyClick(price, Qt::Key_End, Qt::ShiftModifier);
            // The whole price is typed, held digits included, over the selected rest. 4310 is
            // above the limit of 4303.8, and the click on the amount leaves the field, which is
            // when the range is checked.
            QTest::keyClicks(price, QStringLiteral("4310"));
            QTest::mouseClick(amount, Qt::LeftButton);
        });
        // Exactly one box: the refusal must not be repeated when the focus is put back or when the
        // amount is reached.
        EXPECT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxes.join(QLatin1Char('|')).contains(QStringLiteral("委托价格必须在涨跌停范围之内。")))
            << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("期货交易")));
    });
}

// "批量委托" in "最新价": lina types IF2701, takes the mode from its list and two lots one a second;
// "委托确认" lists them at the feed's last price, and the batch the back office keeps starts there.
TEST(FuturesJourney, LinaSendsABatchAtTheFeedsLastPrice)
{
    // In this mode the form has no price of its own to type, so the price of the orders has to
    // come from the quote. It is checked twice, in the confirmation she sees and in the batch the
    // back office stores.
    journeys::RunJourney(
        DemoOperator("lina"),
        [](Desk& desk) {
            const QJsonObject fixed = desk.Admin({{"command", "setQuote"},
                                                  {"market", "7"},
                                                  {"code", "IF2701"},
                                                  {"fields", QJsonObject{{"last", 3920000},
                                                                         {"replace", 3912600},
                                                                         {"bid1", 3919800},
                                                                         {"ask1", 3920200},
                                                                         {"upLimit", 4303800},
                                                                         {"downLimit", 3521400}}}});
            // The price of 3920.0 fixed here is the value that both later checks compare with, so
            // the test stops if the push was refused.
            ASSERT_TRUE(fixed.value(QStringLiteral("ok")).toBool())
                << fixed.value(QStringLiteral("error")).toString().toStdString();
            desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("期货交易"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("期货交易"), 0);
            ASSERT_TRUE(w);
            ClickTab(w->findChild<QTabWidget*>(QStringLiteral("pgEntrust")), QStringLiteral("批量委托"));
            QWidget* form = nullptr;
            ASSERT_TRUE(desk.WaitFor(
                [&] { return (form = w->findChild<QWidget*>(QStringLiteral("frmFutureMultiEntrusts"))) != nullptr; },
                kStepMs, "the batch form on its first visit"));
            const auto value = [form](const char* name) {
                auto* edit = Child<QWidget>(form, name);
                return edit ? edit->findChild<QLineEdit*>(QStringLiteral("edtValue")) : nullptr;
            };
            auto* contract = Child<QWidget>(form, "BcStockCode1")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
            auto* letter = Child<QWidget>(form, "bcdctnryPK")->findChild<QComboBox*>();
            auto* mode = Child<QWidget>(form, "bcdPriceType")->findChild<QComboBox*>();
            auto *count = value("edtBatchEntrustTimes"), *amount = value("edtBatchBeginAmount"),
                 *amountStep = value("edtBatchAddAmount"), *span = value("edtBatchEntrustSpan");
            ASSERT_TRUE(contract && letter && mode && count && amount && amountStep && span);
            const auto type = [](QLineEdit* e, const QString& text) {
                QTest::mouseClick(e, Qt::LeftButton);
                QTest::keyClick(e, Qt::Key_Home);
                QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
                QTest::keyClicks(e, text);
            };
            w->window()->activateWindow();
            const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
                QTest::mouseClick(contract, Qt::LeftButton);
                QTest::keyClick(contract, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(contract, QStringLiteral("IF2701"));
                QTest::keyClick(contract, Qt::Key_Down);
                QTest::keyClick(contract, Qt::Key_Return);
                QTest::mouseClick(letter, Qt::LeftButton);
                ASSERT_TRUE(desk.WaitFor([&] { return letter->view()->isVisible(); }, kStepMs, "the letters"));
                QTest::keyClick(letter->view(), Qt::Key_Escape);
                // The mode's list: down to "最新价", Return takes it.
                QTest::mouseClick(mode, Qt::LeftButton);
                ASSERT_TRUE(desk.WaitFor([&] { return mode->view()->isVisible(); }, kStepMs, "the modes"));
                // Goes down until the highlighted entry contains "最新价", which keeps the test
                // independent of its place in the list. The count of entries limits the key
                // presses, so the loop ends even if the entry does not exist; the check on the
                // chosen mode then fails.
                for (int i = 0;
                     i < mode->count() && !mode->view()->currentIndex().data().toString().contains(QStringLiteral("最新价"));
                     ++i)
                    QTest::keyClick(mode->view(), Qt::Key_Down);
                QTest::keyClick(mode->view(), Qt::Key_Return);
                ASSERT_TRUE(desk.WaitFor([&] { return !mode->view()->isVisible(); }, kStepMs, "the modes closed"));
                // The number of orders is typed here, since without a start and an end price there
                // is no ladder to derive it from. A step of 0 keeps both orders at one lot.
                type(count, QStringLiteral("2"));
                type(amount, QStringLiteral("1"));
                type(amountStep, QStringLiteral("0"));
                type(span, QStringLiteral("1"));
                // A last click on another field leaves the interval, so its check has run while
                // the boxes are still being collected.
                QTest::mouseClick(count, Qt::LeftButton);
            });
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(mode->currentText().contains(QStringLiteral("最新价"))) << mode->currentText().toStdString();
            // The start price is disabled and not merely ignored, which shows that choosing the
            // mode changed the form before the batch was sent.
            EXPECT_FALSE(value("edtBatchBeginPrice")->isEnabled()) << "the price is the quote's";
            QString confirmed;
            QStringList cells;
            testing_support::WhenModalNamed(
                QStringLiteral("frmErrorDlg"),
                [&](QWidget* box) {
                    confirmed = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                    // The texts of all cells are kept, row after row, because the dialog is gone
                    // when they are checked. Without the grid the list stays empty and the search
                    // for the price fails.
                    if (auto* grid = box->findChild<QAbstractItemView*>(QStringLiteral("dbghListMsg")))
                        for (int r = 0; r < grid->model()->rowCount(); ++r)
                            for (int c = 0; c < grid->model()->columnCount(); ++c)
                                cells << grid->model()->index(r, c).data().toString();
                    QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(form, "btnYes"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return !confirmed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the confirmation"));
            EXPECT_TRUE(confirmed.contains(QStringLiteral("委托确认"))) << confirmed.toStdString();
            // Separators are removed first, so "3,920.0" and "3920.0" are found alike. The bars
            // between the cells stay, and the next checks rely on them.
            const QString shown = cells.join(QLatin1Char('|')).remove(QLatin1Char(','));
            EXPECT_TRUE(shown.contains(QStringLiteral("3920.0"))) << shown.toStdString();
            // With a bar on either side the search hits a whole cell that reads 0.00, and not the
            // end of a number such as 100.00. A zero price in the list would mean that the quote
            // had not been taken.
            EXPECT_FALSE(shown.contains(QStringLiteral("|0.00|"))) << shown.toStdString();
            EXPECT_TRUE(desk.WaitFor([&] { return contract->text().isEmpty(); }, kStepMs, "the form reset"));
            desk.CloseWithTab(QStringLiteral("期货交易"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // Takes the newest batch, type '2' with a serial of 100 or more, and compares its
            // start price. A small tolerance is used because the price is stored as a
            // floating-point number.
            EXPECT_NEAR(bo.office()
                            .database()
                            .scalar(QStringLiteral("select en_begin_price from tfuturepreentrust where c_entrust_type = '2' "
                                                   "and l_serial_no >= 100 order by l_serial_no desc limit 1"))
                            .toDouble(),
                        3920, 1e-6);
        });
}

// "增强交易": a quote condition on IF2701 typed into the ticket, its order price above the day's
// limit the feed quotes, is refused when the price is left (20211 unset); one a tick under it,
// in the contract's decimals, is taken.
TEST(FuturesJourney, LinasQuoteConditionIsCheckedAgainstTheFeedsLimit)
{
    // Complements the ticket's limit test: the same rule, but for the order price of a condition,
    // which is checked while it is typed and long before the order is sent.
    journeys::RunJourney(DemoOperator("lina"), [](Desk& desk) {
        // The limits are set close to the price, 3950.0 above and 3880.0 below. The two prices
        // typed later, 3952 and 3949.8, then lie just on either side of the upper one.
        const QJsonObject fixed = desk.Admin({{"command", "setQuote"},
                                              {"market", "7"},
                                              {"code", "IF2701"},
                                              {"fields", QJsonObject{{"last", 3920000},
                                                                     {"replace", 3912600},
                                                                     {"bid1", 3919800},
                                                                     {"ask1", 3920200},
                                                                     {"upLimit", 3950000},
                                                                     {"downLimit", 3880000}}}});
        ASSERT_TRUE(fixed.value(QStringLiteral("ok")).toBool())
            << fixed.value(QStringLiteral("error")).toString().toStdString();
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("期货交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("期货交易"), 0);
        ASSERT_TRUE(w);
        ClickTab(w->findChild<QTabWidget*>(QStringLiteral("pgEntrust")), QStringLiteral("增强交易"));
        QWidget* form = nullptr;
        // The ticket is created on the first visit to its tab, so the search repeats until it is
        // there and leaves it in form.
        ASSERT_TRUE(
            desk.WaitFor([&] { return (form = w->findChild<QWidget*>(QStringLiteral("frmFuturesDealForAll"))) != nullptr; },
                         kStepMs, "the enhanced ticket on its first visit"));
        auto* kind = Child<QWidget>(form, "bcdctnryEntrustType")->findChild<QComboBox*>();
        auto* contract = Child<QWidget>(form, "BcStockCode1")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        auto* amount = Child<QWidget>(form, "edtEntrustAmount")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
        ASSERT_TRUE(kind && contract && amount);
        w->window()->activateWindow();
        QTest::mouseClick(kind, Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return kind->view()->isVisible(); }, kStepMs, "the kinds"));
        QTest::keyClick(kind->view(), Qt::Key_Down);
        QTest::keyClick(kind->view(), Qt::Key_Return);
        ASSERT_TRUE(desk.WaitFor([&] { return !kind->view()->isVisible(); }, kStepMs, "the kinds closed"));
        ASSERT_TRUE(kind->currentText().endsWith(QStringLiteral("行情条件单"))) << kind->currentText().toStdString();
        // The condition's order price, under its trigger.
        auto* price = Child<QWidget>(form, "bcdtTriggerPrice")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
        // The field must also be visible: it belongs to the quote condition, and a hidden one
        // would mean that the kind had not been applied.
        ASSERT_TRUE(price && price->isVisible());
        // Types a price and leaves the field with Tab, returning the boxes met on the way. Each
        // call selects the old text first, so the second price replaces the refused one.
        const auto leaveWith = [&](const QString& text) {
            return testing_support::RefuseBoxesDuring([&] {
                QTest::mouseClick(price, Qt::LeftButton);
                QTest::keyClick(price, Qt::Key_Home);
                QTest::keyClick(price, Qt::Key_End, Qt::ShiftModifier);
                QTest::keyClicks(price, text);
                QTest::keyClick(price, Qt::Key_Tab);
            });
        };
        QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            QTest::mouseClick(contract, Qt::LeftButton);
            QTest::keyClick(contract, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(contract, QStringLiteral("IF2701"));
            QTest::keyClick(contract, Qt::Key_Down);
            QTest::keyClick(contract, Qt::Key_Return);
            // Her trigger: a last price at or under 3930.
            auto* trigger = Child<QWidget>(form, "edtEntrustPrice")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
            // The trigger is filled as well, with 3930, which lies inside the limits. No box is
            // expected from it, so the one seen next can only come from the order price.
            QTest::mouseClick(trigger, Qt::LeftButton);
            QTest::keyClick(trigger, Qt::Key_Home);
            QTest::keyClick(trigger, Qt::Key_End, Qt::ShiftModifier);
            QTest::keyClicks(trigger, QStringLiteral("3930"));
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        boxes = leaveWith(QStringLiteral("3952"));
        // The size is asserted before boxes[0] is read, since an empty list has no first element.
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("委托价格必须在涨跌停范围之内。"))) << boxes[0].toStdString();
        // One tick of 0.2 below the limit of 3950. Its decimal is part of the test: the price must
        // be taken as 3949.8 in the contract's own decimals, and not be rounded up to the limit or
        // refused for its fraction.
        boxes = leaveWith(QStringLiteral("3949.8"));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("期货交易")));
    });
}

}  // namespace
