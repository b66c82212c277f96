// The compact futures desk "期货精简交易": lina opens the five-panel desk from the side menu bar
// and finds her own contracts and the Shanghai list, her asset bar and her fund cash, the
// pre-entrust page of her enhanced right; "参数定制" turns her desk horizontal for the next
// opening. zhangwei works the horizontal desk without the enhanced right: F3 skips the
// pre-entrust page and F7 lists the units of his account with their sums.
#include "testing/journeys/desk.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "testing/backoffice_fixture.h"
#include "framework/data/common/syspublic.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using journeys::RowsShowing;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// Used to open the desk, to find its window and to close its tab, so the three steps agree on one
// caption in all the journeys below.
const QString kCaption = QStringLiteral("期货精简交易");

using journeys::ClickTab;
using journeys::TicketClashes;

// Strips the "&" of a Qt shortcut from the tab text before it is compared. Without a current page
// the answer is an empty string.
QString CurrentTab(QTabWidget* pages)
{
    return pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')).trimmed();
}

// The answer is false both for a tab that is hidden and for one that does not exist, so a true
// answer is the stronger statement. Captions are compared whole after the shortcut mark is
// removed: "F9预埋单监控" is found only under its full text.
bool TabShown(QTabWidget* pages, const QString& caption)
{
    for (int i = 0; i < pages->count(); ++i)
        if (pages->tabText(i).remove(QLatin1Char('&')).trimmed() == caption)
            return pages->isTabVisible(i);
    return false;
}

// Sends the key where a user's key press would land: to the focused widget if it lies inside the
// desk, otherwise to the desk's window itself. Focus left in another window therefore cannot
// swallow the desk's function keys.
void Key(QWidget* window, Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && window->isAncestorOf(focus) ? focus : window, key);
}

// The grid of a pane, by the pane's object name.
QAbstractItemView* PaneGrid(QWidget* w, const char* pane, const char* grid)
{
    // Grid names such as "dbgBaseHQ" occur in more than one pane, so the pane is found first and
    // the grid inside it. The result is null while either is missing, which also makes the call
    // usable as a wait condition. With several panes of the same name it looks into just one of
    // them.
    QWidget* p = w->findChild<QWidget*>(QLatin1String(pane));
    return p ? p->findChild<QAbstractItemView*>(QLatin1String(grid)) : nullptr;
}

// The column of a grid's title; -1 without it.
int ColumnTitled(QAbstractItemView* grid, const QString& title)
{
    // Columns are found by their title, so the journeys do not depend on the column order. The
    // comparison is exact, and the first match wins.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

// The text of a contract's cell in a quote grid; empty without the row.
QString QuoteCell(QAbstractItemView* grid, const QString& code, const QString& title)
{
    // Both columns are looked up on each call, so the function can be polled while the grid is
    // still filling. A title that is not there gives column -1, an invalid index, and thus an
    // empty text, the same answer as for a missing row.
    const int codes = ColumnTitled(grid, QStringLiteral("合约代码")), column = ColumnTitled(grid, title);
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, codes).data().toString() == code)
            return grid->model()->index(r, column).data().toString();
    return QString();
}

// The feed sets the quote and pushes it, again every half second, until Shown: the list
// subscribes once the desk's quote link is up, and a push before that reaches no one.
bool PushUntilShown(Desk& desk, QJsonObject Quote, const std::function<bool()>& Shown, const char* What)
{
    // The quote is passed by value, so the command is added to a private copy and callers write
    // down only market, code and fields.
    Quote.insert(QStringLiteral("command"), QStringLiteral("setQuote"));
    // Not started yet, and therefore invalid. That makes the first poll push at once instead of
    // waiting out half a second.
    QElapsedTimer since;
    return desk.WaitFor(
        [&] {
            // Polls between two pushes only look at the screen. With a push at 0 ms, a poll at 200
            // ms just calls Shown, and the first poll at or after 500 ms pushes again. Since the
            // same quote may be sent many times, it must be harmless to repeat.
            if (!since.isValid() || since.elapsed() >= 500) {
                since.start();
                const QJsonObject pushed = desk.Admin(Quote);
                // A push the back office rejects is reported here with its own error text, which
                // is easier to read than the timeout that would follow.
                EXPECT_TRUE(pushed.value(QStringLiteral("ok")).toBool())
                    << pushed.value(QStringLiteral("error")).toString().toStdString();
            }
            return Shown();
        },
        kStepMs, What);
}

// The cell is scrolled into view first, because its rectangle is measured within the viewport and
// a point outside it would hit nothing. The single click goes ahead of the double click, so the
// row has been clicked before it is acted on.
void DoubleClickCell(QAbstractItemView* grid, int row, int column)
{
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// Walks one desk from panel to panel and then opens it a second time. The order matters at several
// points: the colour check needs the Shanghai list in front, the pushed quote needs her own list
// back in front, and the layout change comes last because it shows at the next opening.
TEST(FuturesLiteJourney, LinaWorksTheFivePanelDeskAndTurnsItHorizontal)
{
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              QWidget* w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              // The class is checked by its name through Qt's meta-object, so the test needs no
              // header of the desk. The namespace is part of the name and must be written out.
              ASSERT_TRUE(w->inherits("futures::TfrmFuturesDealFiveMain")) << w->metaObject()->className();
              // Her own list, then the Shanghai exchange's.
              QAbstractItemView* own = PaneGrid(w, "frmHQQueryLite", "dbgBaseHQ");
              ASSERT_TRUE(own);
              ASSERT_TRUE(desk.WaitFor([&] { return RowsShowing(own, QStringLiteral("CU2703")) == 1; }, kStepMs,
                                       "CU2703 in her own list"));
              EXPECT_EQ(RowsShowing(own, QStringLiteral("IF2701")), 1);
              // Checked after CU2703 has appeared. Asked of a list that was still empty, a count
              // of 0 would prove nothing.
              EXPECT_EQ(RowsShowing(own, QStringLiteral("T2703")), 0) << "the ended contract of her list";
              // Her positions beside the quotes: IH2701's 25 long lots and her two working orders of it.
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      // The title describes the cell as total, today's part, opening and closing.
                      // Only the total is pinned: the text must begin with 25 followed by the
                      // bracket, so "250[" would not pass, while the rest of the cell is left
                      // open.
                      return QuoteCell(own, QStringLiteral("IH2701"), QStringLiteral("多仓(总[今]+开-平)"))
                          .startsWith(QLatin1String("25["));
                  },
                  kStepMs, "her IH2701 position"))
                  << QuoteCell(own, QStringLiteral("IH2701"), QStringLiteral("多仓(总[今]+开-平)")).toStdString();
              // The starting colour, kept here as the reference for the later step in which the
              // Shanghai list changes colour and this one must not.
              EXPECT_EQ(own->palette().color(QPalette::Base), QColor(Qt::black)) << "her list's black grid";
              auto* quotes = w->findChild<QTabWidget*>(QStringLiteral("pgHQ"));
              ClickTab(quotes, QStringLiteral("上期所"));
              QAbstractItemView* sq = PaneGrid(w, "frmFutureMarketHQQuery", "dbgBaseHQ");
              ASSERT_TRUE(sq);
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      return RowsShowing(sq, QStringLiteral("CU2703")) == 1 &&
                             RowsShowing(sq, QStringLiteral("RB2705")) == 1;
                  },
                  kStepMs, "the Shanghai contracts"));
              // A contract of the financial exchange has no place in the Shanghai list. The wait
              // above makes sure that the list has been filled before this absence is tested.
              EXPECT_EQ(RowsShowing(sq, QStringLiteral("IF2701")), 0);
              // Her one futures unit: the asset bar with its row.
              QAbstractItemView* bar = PaneGrid(w, "frmSingFundCash", "dbgMain");
              ASSERT_TRUE(bar);
              EXPECT_TRUE(bar->isVisible());
              EXPECT_EQ(bar->model()->rowCount(), 1);
              // The trend panel is blank until a contract comes; a double click on CU2703's row
              // brings its quote there.
              auto* title = w->findChild<QLabel*>(QStringLiteral("lbl_Lite_ReportTitle"));
              auto* ask = w->findChild<QLabel*>(QStringLiteral("lbl_Lite_SellP1"));
              ASSERT_TRUE(title && ask);
              // Nothing may stand in the title before the double click, so the contract name found
              // later must come from that action.
              EXPECT_EQ(title->text(), QString());
              int cuRow = -1;
              const int cuColumn = ColumnTitled(sq, QStringLiteral("合约代码"));
              ASSERT_GE(cuColumn, 0);
              for (int r = 0; r < sq->model()->rowCount(); ++r)
                  if (sq->model()->index(r, cuColumn).data().toString() == QLatin1String("CU2703"))
                      cuRow = r;
              ASSERT_GE(cuRow, 0);
              // The double click runs while boxes are being collected, so an unexpected message is
              // reported by its text instead of leaving the desk blocked behind a modal box.
              const QStringList refused = testing_support::RefuseBoxesDuring([&] { DoubleClickCell(sq, cuRow, cuColumn); });
              EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('|')).toStdString();
              // Waits for the title and for an ask price above zero. The title alone could be set
              // from the contract's name before the quote has reached the panel.
              EXPECT_TRUE(desk.WaitFor(
                  [&] { return title->text() == QStringLiteral("沪铜2703(CU2703)") && StrToFloatNoComma(ask->text()) > 0; },
                  kStepMs, "CU2703's quote on the trend panel"))
                  << title->text().toStdString() << " " << ask->text().toStdString();
              desk.Picture("futures-lite-desk");
              // The ordinary ticket's figures of CU2703 as she reads them: money with separators and
              // two decimals, lots grouped.
              const QRegularExpression money(QStringLiteral("^\\d{1,3}(,\\d{3})+\\.\\d\\d$"));
              // Accepts "7" and "1,234" but not "1234", since more than three digits need a
              // separator. The money pattern is stricter: it requires at least one separator, so
              // "12,345.60" passes while "0.00" does not, and the wait goes on until real figures
              // have arrived.
              const QRegularExpression lots(QStringLiteral("^\\d{1,3}(,\\d{3})*$"));
              QWidget* ordinary = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrustLite"));
              ASSERT_TRUE(ordinary);
              // Each figure is paired with the address of its pattern, so the two local
              // expressions are shared and not copied. Three figures are money and one is a number
              // of lots.
              for (const auto& [name, format] :
                   {std::pair{"edtdeposit", &money}, std::pair{"edtBalance", &money}, std::pair{"bcdtCanUseBalance", &money},
                    std::pair{"bcdtCanUseAmount", &lots}}) {
                  auto* figure = Child<QWidget>(ordinary, name)->findChild<QLineEdit*>(QStringLiteral("edtValue"));
                  ASSERT_TRUE(figure) << name;
                  EXPECT_TRUE(desk.WaitFor([&] { return format->match(figure->text()).hasMatch(); }, kStepMs, name))
                      << name << ": " << figure->text().toStdString();
              }
              // "背景" on "上期所": the colour dialog, "OK"; the list in front takes the colour.
              bool coloured = false;
              QColor chosen;
              WhenModalNamed(
                  QStringLiteral("dlgHQColor"),
                  [&](QWidget* dialog) {
                      // The cast is unchecked and relies on the object name "dlgHQColor" belonging
                      // to a QColorDialog. The colour is read before OK is pressed, so the test
                      // compares with whatever the dialog offered and does not have to know a
                      // colour in advance.
                      chosen = static_cast<QColorDialog*>(dialog)->currentColor();
                      auto* buttons = dialog->findChild<QDialogButtonBox*>();
                      ASSERT_TRUE(buttons);
                      QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                      coloured = true;
                  },
                  kStepMs);
              QTest::mouseClick(Child<QAbstractButton>(w, "btnBG"), Qt::LeftButton);
              // The flag is set after the OK click inside the handler, so a handler that gave up
              // early leaves it false and this wait fails. Waiting for the dialog to go as well
              // keeps the next steps from running behind it.
              ASSERT_TRUE(
                  desk.WaitFor([&] { return coloured && !QApplication::activeModalWidget(); }, kStepMs, "the colour"));
              // Only the list in front may change. The Shanghai list must show the chosen colour
              // while her own list, now behind it, keeps the black read earlier.
              EXPECT_EQ(sq->palette().color(QPalette::Base), chosen);
              EXPECT_EQ(own->palette().color(QPalette::Base), QColor(Qt::black)) << "her list keeps its colour";
              // The dialog took the activation with it. The desk must be active again before the
              // function keys are sent, since focus decides where they go.
              w->window()->activateWindow();
              ASSERT_TRUE(
                  desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk again"));

              // F7: the detail panel alone for her one unit.
              Key(w, Qt::Key_F7);
              QWidget* cash = w->findChild<QWidget*>(QStringLiteral("frmFormFundCashQuery"));
              ASSERT_TRUE(cash);
              QWidget* begin = cash->findChild<QWidget*>(QStringLiteral("edtBeginCash"));
              ASSERT_TRUE(begin);
              auto* beginText = begin->findChild<QLineEdit*>();
              ASSERT_TRUE(beginText);
              // The text sits in a line edit inside the named entry and is compared as drawn, with
              // separators and two decimals. The wait covers the time the figures need to arrive.
              EXPECT_TRUE(desk.WaitFor([&] { return beginText->text() == QStringLiteral("80,000,000.00"); }, kStepMs,
                                       "her opening equity"));
              EXPECT_FALSE(cash->findChild<QWidget*>(QStringLiteral("pnlGrid"))->isVisible()) << "one unit: no grid";
              // Her enhanced right: F9 brings the pre-entrust monitor.
              auto* data = w->findChild<QTabWidget*>(QStringLiteral("pgDataQuery"));
              // Her right to the enhanced page shows in the tab being visible. This is asserted
              // before F9 is pressed, as the key has no page to bring without it.
              ASSERT_TRUE(TabShown(data, QStringLiteral("F9预埋单监控")));
              Key(w, Qt::Key_F9);
              EXPECT_EQ(CurrentTab(data), QStringLiteral("F9预埋单监控"));
              // The pane may be created after its tab comes to the front, so the grid is polled
              // for. The pointer returned by the lambda counts as true once it is no longer null.
              EXPECT_TRUE(desk.WaitFor([&] { return PaneGrid(w, "frmPreEntrustLite", "dbgPreEntrust"); }, kStepMs,
                                       "the pre-entrust monitor"));

              // Back on "自选行情": a quote of the feed reaches her row in place; the row she clicked stays chosen.
              ClickTab(quotes, QStringLiteral("自选行情"));
              const int codeColumn = ColumnTitled(own, QStringLiteral("合约代码"));
              const int lastColumn = ColumnTitled(own, QStringLiteral("最新价"));
              ASSERT_TRUE(codeColumn >= 0 && lastColumn >= 0);
              // The row number is remembered and used both for the click and for reading the
              // pushed price, so the update has to arrive in the same row. A list that rebuilt or
              // sorted itself on a quote would fail one of the two checks below.
              int cu = -1;
              for (int r = 0; r < own->model()->rowCount(); ++r)
                  if (own->model()->index(r, codeColumn).data().toString() == QLatin1String("CU2703"))
                      cu = r;
              ASSERT_GE(cu, 0);
              QTest::mouseClick(own->viewport(), Qt::LeftButton, {},
                                own->visualRect(own->model()->index(cu, codeColumn)).center());
              // The feed counts in thousandths: 72550000 must appear as 72550 in the list. The
              // cell is read again on each poll, while the row and column stay fixed.
              EXPECT_TRUE(PushUntilShown(
                  desk, {{"market", "3"}, {"code", "CU2703"}, {"fields", QJsonObject{{"last", 72550000}}}},
                  [&] { return StrToFloatNoComma(own->model()->index(cu, lastColumn).data().toString()) == 72550.0; },
                  "CU2703's pushed last price in her list"));
              // The row clicked before the push must still be selected afterwards. This tells an
              // update in place from a reload, which would lose the selection.
              EXPECT_TRUE(own->selectionModel()->isRowSelected(cu, QModelIndex()));
              // "参数定制" of the ordinary ticket: "普通委托横向排版", "确认".
              QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrustLite"));
              ASSERT_TRUE(ticket);
              bool set = false;
              WhenModalNamed(
                  QStringLiteral("frmFutureParamMainLite"),
                  [&](QWidget* dialog) {
                      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("参数定制"));
                      auto* style = Child<QCheckBox>(dialog, "chkStyleHorizontal");
                      ASSERT_TRUE(style);
                      // The box must be clear at first. Otherwise ticking it would change nothing,
                      // and the horizontal desk at the next opening would prove nothing.
                      EXPECT_FALSE(style->isChecked());
                      journeys::Tick(style, true);
                      QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOK"), Qt::LeftButton);
                      set = true;
                  },
                  kStepMs);
              QTest::mouseClick(Child<QAbstractButton>(ticket, "sbSetParam"), Qt::LeftButton);
              ASSERT_TRUE(
                  desk.WaitFor([&] { return set && !QApplication::activeModalWidget(); }, kStepMs, "the parameters"));
              // An ASSERT, since the second opening is meaningful only if the first desk is really
              // gone. A desk still open could be found again in its old layout.
              ASSERT_TRUE(desk.CloseWithTab(kCaption));

              // Opened again: the horizontal desk.
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              // The variable now holds the window of the second opening. Widgets found earlier,
              // such as own, data or ticket, belong to the closed desk and are not used again.
              EXPECT_TRUE(w->inherits("futures::TfrmFuturesDealHorizontal")) << w->metaObject()->className();
              EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("frmFutureSingleHorizontal")));
              desk.CloseWithTab(kCaption);
          }}},
        {});
}

// Types the text over the edit's value and clicks the next input, whose entry checks the edit;
// the boxes that check showed, first lines.
QStringList LeaveWith(Desk& desk, QLineEdit* edit, const QString& text, QWidget* next)
{
    // A box refused before leaves the desk's window inactive: it takes the clicks again first.
    edit->window()->activateWindow();
    // Non-fatal because the function returns a list, and a gtest ASSERT is allowed only where
    // nothing is returned.
    EXPECT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == edit->window(); }, kStepMs, "the desk again"));
    // The checks run when an input is left, so the typing alone raises nothing. The click on the
    // next input triggers them, and the boxes are collected around the whole sequence.
    const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
        // The check of the input left before runs first, then the typing.
        QTest::mouseClick(edit, Qt::LeftButton);
        QApplication::processEvents();
        journeys::TypeOver(edit, text);
        QTest::mouseClick(next, Qt::LeftButton);
        QApplication::processEvents();
    });
    // Only the first line of each box is kept, so callers compare the message itself and not the
    // lines after it. An empty list means that the value was accepted.
    QStringList firsts;
    for (const QString& b : boxes)
        firsts << b.section(QLatin1Char('\n'), 0, 0);
    return firsts;
}

// The dialog is inspected entirely inside the handler, because the desk is blocked while it is
// open. The handler ends with "取消", so the journey leaves her stored list as it was for whatever
// is opened next.
TEST(FuturesLiteJourney, LinaOpensHerListEditorFromTheDesk)
{
    journeys::RunJourney(DemoOperator("lina"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
        QWidget* w = desk.WaitForWindow(kCaption, 0);
        ASSERT_TRUE(w);
        QAbstractItemView* own = PaneGrid(w, "frmHQQueryLite", "dbgBaseHQ");
        ASSERT_TRUE(own);
        ASSERT_TRUE(desk.WaitFor([&] { return RowsShowing(own, QStringLiteral("CU2703")) == 1; }, kStepMs,
                                 "CU2703 in her own list"));
        // "自选行情" opens the compact editor with her lines and its sell-open columns; "取消" keeps all.
        bool seen = false;
        WhenModalNamed(
            QStringLiteral("frmFutureSelectStockLite"),
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("自选行情"));
                auto* list = Child<QAbstractItemView>(dialog, "dbgSelectStock");
                ASSERT_TRUE(list);
                EXPECT_EQ(list->model()->rowCount(), 6) << "her six lines";
                EXPECT_EQ(RowsShowing(list, QStringLiteral("IF2701")), 1);
                // The column titles are gathered first, so the two columns can be asked for by
                // name, wherever the editor places them.
                QStringList titles;
                for (int c = 0; c < list->model()->columnCount(); ++c)
                    titles << list->model()->headerData(c, Qt::Horizontal).toString();
                EXPECT_TRUE(titles.contains(QStringLiteral("默认卖出开仓数量")) &&
                            titles.contains(QStringLiteral("超买超卖价位")));
                EXPECT_TRUE(Child<QWidget>(dialog, "edtSaleAmount") && Child<QWidget>(dialog, "edtOffsetPrice"));
                QTest::mouseClick(Child<QAbstractButton>(dialog, "btnCancel"), Qt::LeftButton);
                // Set as the last statement of the handler. An assertion that fails earlier leaves
                // it false, and the wait below then reports the editor as not finished.
                seen = true;
            },
            kStepMs);
        QTest::mouseClick(Child<QAbstractButton>(w, "btnSelectStock"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return seen && !QApplication::activeModalWidget(); }, kStepMs, "her list editor"));
        EXPECT_EQ(RowsShowing(own, QStringLiteral("CU2703")), 1);
        EXPECT_TRUE(desk.CloseWithTab(kCaption));
    });
}

// "撤单" and "平仓" under her own list act on its current row, IH2701: her two working orders of
// it are withdrawn after "委托撤单确认", her 25 lots close as 10, 10 and 5 after "平仓确认";
// "中金所" lists the exchange's live contracts.
TEST(FuturesLiteJourney, LinaWithdrawsAndClosesFromHerListAndReadsTheExchangeBoard)
{
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              // The market is kept from filling anything. Her working orders can still be
              // withdrawn, and the closing entrusts stay as they were sent, so their sizes can be
              // read afterwards.
              desk.Admin({{"command", "match"}, {"mode", "never"}});
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              QWidget* w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              QAbstractItemView* own = PaneGrid(w, "frmHQQueryLite", "dbgBaseHQ");
              ASSERT_TRUE(own);
              ASSERT_TRUE(desk.WaitFor([&] { return RowsShowing(own, QStringLiteral("IH2701")) == 1; }, kStepMs,
                                       "IH2701 in her own list"));
              // Makes IH2701 the current row by clicking the first cell that shows the code. It is
              // called before each of the two actions, because the buttons work on the current
              // row. If the code is not there it does nothing, and the following wait fails.
              const auto pick = [&] {
                  for (int r = 0; r < own->model()->rowCount(); ++r)
                      for (int c = 0; c < own->model()->columnCount(); ++c)
                          if (own->model()->index(r, c).data().toString() == QLatin1String("IH2701")) {
                              const QModelIndex at = own->model()->index(r, c);
                              own->scrollTo(at);
                              QTest::mouseClick(own->viewport(), Qt::LeftButton, {}, own->visualRect(at).center());
                              return;
                          }
              };
              // Prepares for two dialogs in a row, the confirmation and then its result. It
              // returns before either has opened, and the handlers write to the caller's
              // variables, so those must stay alive until both dialogs have been answered.
              const auto answer = [&](QString& first, QString& second, int& rows) {
                  WhenModalNamed(
                      QStringLiteral("frmErrorDlg"),
                      [&](QWidget* dialog) {
                          first = dialog->windowTitle() + QLatin1Char('|') + testing_support::BoxText(dialog);
                          // The count is written only if the dialog has a list. It starts at 0, so
                          // a dialog without one fails the later comparison.
                          if (auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("dbghListMsg")))
                              rows = list->model()->rowCount();
                          // The second handler is set up while the first dialog is still open,
                          // before its button is clicked, so the result cannot come up unattended.
                          // Both dialogs have the same object name; the first is passed along so
                          // that it is not taken for the second.
                          WhenModalNamed(
                              QStringLiteral("frmErrorDlg"),
                              [&second](QWidget* result) {
                                  second = testing_support::BoxText(result);
                                  QTest::mouseClick(Child<QPushButton>(result, "btnEnter"), Qt::LeftButton);
                              },
                              kStepMs, dialog);
                          QTest::mouseClick(Child<QPushButton>(dialog, "btnEnter"), Qt::LeftButton);
                      },
                      kStepMs);
              };
              QString listed, reported;
              int rows = 0;
              // Comes before the click on the withdraw button, because once the confirmation is
              // open the journey cannot go on until the handler has answered it.
              answer(listed, reported, rows);
              pick();
              // the list's own buttons, not the entrust page's "撤单"
              QTest::mouseClick(Child<QAbstractButton>(Child<QWidget>(w, "pnlWithdraw"), "btnWithDraw"), Qt::LeftButton);
              // Both texts must have been read and no dialog may be left. Waiting for the first
              // alone could let the journey run on while the result is still being shown.
              ASSERT_TRUE(desk.WaitFor(
                  [&] { return !listed.isEmpty() && !reported.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                  "the withdraw confirmation and its result"));
              EXPECT_TRUE(listed.contains(QStringLiteral("委托撤单确认"))) << listed.toStdString();
              EXPECT_EQ(rows, 2);

              // her settings confirm a close and report no success
              QString closing;
              // The variable still holds the 2 of the withdrawal. Without the reset, a close
              // dialog lacking its list would leave that old count behind and make the failure
              // misleading.
              rows = 0;
              // One handler is enough here, unlike for the withdrawal, because no message follows
              // a successful close under her settings.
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
              QTest::mouseClick(Child<QAbstractButton>(Child<QWidget>(w, "pnlQicEntrusts"), "btnQicEntrusts"),
                                Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return !closing.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the close confirmation"));
              EXPECT_TRUE(closing.contains(QStringLiteral("平仓确认"))) << closing.toStdString();
              // One line per closing entrust: 25 lots split into 10 + 10 + 5 give three lines. The
              // sizes themselves are checked in the stored entrusts at the end.
              EXPECT_EQ(rows, 3);

              // "中金所": the exchange's live contracts, the ended T2703 and other exchanges' left out.
              auto* quotes = w->findChild<QTabWidget*>(QStringLiteral("pgHQ"));
              ClickTab(quotes, QStringLiteral("中金所"));
              QAbstractItemView* zj = nullptr;
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      // Panes of the same object name can exist side by side after more than one
                      // exchange has been opened, so all of them are examined and the visible one
                      // is taken. PaneGrid would return whichever comes first.
                      for (auto* board : w->findChildren<QWidget*>(QStringLiteral("frmFutureMarketHQQuery")))
                          if (board->isVisible())
                              zj = board->findChild<QAbstractItemView*>(QStringLiteral("dbgBaseHQ"));
                      return zj && RowsShowing(zj, QStringLiteral("IF2701")) == 1 &&
                             RowsShowing(zj, QStringLiteral("IH2701")) == 1;
                  },
                  kStepMs, "the financial exchange's contracts"));
              // Both absences are tested after IF2701 and IH2701 have appeared, so the board is
              // known to be filled and a count of 0 means that the contract was left out.
              EXPECT_EQ(RowsShowing(zj, QStringLiteral("T2703")), 0);
              EXPECT_EQ(RowsShowing(zj, QStringLiteral("CU2703")), 0);
              // The quotes come in bulk after the rows: IF2701's last price and limits.
              const auto cell = [&](const QString& Code, const QString& Title) {
                  // Expects the contract code in the first column, and finds the other column by
                  // its title. The model is read on each call, because the quotes reach the rows
                  // later than the codes do.
                  QAbstractItemModel* m = zj->model();
                  for (int r = 0; r < m->rowCount(); ++r)
                      if (m->index(r, 0).data().toString() == Code)
                          for (int c = 0; c < m->columnCount(); ++c)
                              if (m->headerData(c, Qt::Horizontal).toString() == Title)
                                  return m->index(r, c).data().toString();
                  return QString();
              };
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      // The rows may stand there before they carry a price. An empty cell or one
                      // starting with "0" counts as not yet quoted, so "0.000" keeps the wait
                      // going and "3,885" ends it.
                      const QString last = cell(QStringLiteral("IF2701"), QStringLiteral("最新价"));
                      return !last.isEmpty() && !last.startsWith(QLatin1Char('0'));
                  },
                  kStepMs, "IF2701's quote on the board"))
                  << cell(QStringLiteral("IF2701"), QStringLiteral("最新价")).toStdString();
              EXPECT_FALSE(cell(QStringLiteral("IF2701"), QStringLiteral("涨停")).isEmpty());
              EXPECT_TRUE(desk.CloseWithTab(kCaption));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            bo.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                   "values (3, 'FutureEntrsut_Param', 'chkKPCSecond', '1')"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // Entrusts 12591 and 12592 are left out, which leaves the ones this journey sent for
            // IH2701. The inner select sorts them by number, so the text reads in the order of
            // sending: 10, 10 and then the remaining 5 of 25 lots.
            EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(c_entrust_direction || l_entrust_amount, ' ') from "
                                               "(select * from tentrusts where l_operator_no = 3 and vc_inter_code = "
                                               "'IH2701ZJ' and l_entrust_serial_no not in (12591, 12592) order by "
                                               "l_entrust_serial_no)"))
                          .toString(),
                      QStringLiteral("W10 W10 W5"));
        });
}

// Declared ahead of its definition further down, because the next journey already uses it for the
// proposed price.
bool ShowsPrice(QLineEdit* edit, double price);

// She types CU2703 into "普通委托": the ticket takes the contract and proposes the feed's ask of
// it for her opening buy, then checks ticks and amounts as she types.
TEST(FuturesLiteJourney, LinaEntersAShanghaiContractOnTheOrdinaryTicket)
{
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              QWidget* w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrustLite"));
              ASSERT_TRUE(ticket);
              ASSERT_TRUE(desk.WaitFor([&] { return ticket->isVisible(); }, kStepMs, "the ordinary ticket"));
              // Her one account and unit: neither picker in the way.
              EXPECT_FALSE(Child<QWidget>(ticket, "bcFund")->isVisible());
              // The contract code, the drop-down lists and the plain values use different inner
              // widgets: "edtStockCode" for the code, an unnamed combo box for a choice and
              // "edtValue" for a number.
              auto* contract = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
              auto* letter = Child<QWidget>(ticket, "bcCloseType")->findChild<QComboBox*>();
              auto* price = Child<QWidget>(ticket, "edtEntrustPrice")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
              auto* amount = Child<QWidget>(ticket, "edtEntrustAmount")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
              auto* longs = Child<QWidget>(ticket, "bcdtLongAmount")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
              // "确定" checks what is still unchecked when it is entered; sending is not there yet.
              auto* yes = Child<QAbstractButton>(ticket, "btnYes");
              ASSERT_TRUE(contract && letter && price && amount && longs && yes);
              // The feed's quote of CU2703, in her list first.
              QAbstractItemView* own = PaneGrid(w, "frmHQQueryLite", "dbgBaseHQ");
              ASSERT_TRUE(own);
              // The quote must be visible in her list before the contract is typed, so the ticket
              // has a known ask to propose. In thousandths, 72360000 is the ask of 72360 that is
              // expected in the price field below.
              ASSERT_TRUE(PushUntilShown(
                  desk,
                  {{"market", "3"},
                   {"code", "CU2703"},
                   {"fields", QJsonObject{{"last", 72350000}, {"bid1", 72340000}, {"ask1", 72360000}}}},
                  [&] {
                      return StrToFloatNoComma(QuoteCell(own, QStringLiteral("CU2703"), QStringLiteral("最新价"))) == 72350;
                  },
                  "the pushed last price of CU2703"));
              w->window()->activateWindow();
              const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(contract, Qt::LeftButton);
                  // Clears whatever the field holds by selecting it, so the typed code stands
                  // alone. Down and Return then take the entry from the list that the typing
                  // offers.
                  QTest::keyClick(contract, Qt::Key_A, Qt::ControlModifier);
                  QTest::keyClicks(contract, QStringLiteral("CU2703"));
                  QTest::keyClick(contract, Qt::Key_Down);
                  QTest::keyClick(contract, Qt::Key_Return);
                  // Leaving the contract checks it.
                  QTest::mouseClick(letter, Qt::LeftButton);
                  // The click opens the drop-down list, and Escape closes it without changing the
                  // choice. The click is wanted only because it takes the focus away from the
                  // contract.
                  QTest::keyClick(letter, Qt::Key_Escape);
              });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              // The panel: her 3 lots long; Shanghai offers close-today.
              EXPECT_TRUE(desk.WaitFor([&] { return StrToFloatNoComma(longs->text()) == 3; }, kStepMs,
                                       "her CU2703 long on the ticket"))
                  << contract->text().toStdString() << " " << longs->text().toStdString();
              // The number of choices depends on the exchange of the contract, so this is checked
              // after the holdings show that the ticket has taken CU2703.
              EXPECT_EQ(letter->count(), 3) << "K, P and J";
              EXPECT_GE(letter->findText(QStringLiteral("平今"), Qt::MatchContains), 0);
              // A commodity contract is counted in lots too.
              const auto* unit = ticket->findChild<QLabel*>(QStringLiteral("edtEntrustAmountUnit"));
              EXPECT_TRUE(unit && unit->isVisible() && unit->text() == QStringLiteral("手"))
                  << (unit ? unit->text().toStdString() : "no unit");
              // Leaving "开仓" proposes her price.
              const QStringList proposing = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(letter, Qt::LeftButton);
                  QTest::keyClick(letter, Qt::Key_Escape);
                  // Clicking the price is what leaves the open/close choice, and that is the
                  // moment the ticket fills in its proposal. The price is therefore read after
                  // this step and not before.
                  QTest::mouseClick(price, Qt::LeftButton);
              });
              EXPECT_TRUE(proposing.isEmpty()) << proposing.join(QLatin1Char('|')).toStdString();
              EXPECT_TRUE(desk.WaitFor([&] { return ShowsPrice(price, 72360); }, kStepMs, "the feed's ask"))
                  << price->text().toStdString();
              const auto* name = Child<QWidget>(ticket, "bcStockCode")->findChild<QLabel*>(QStringLiteral("txtStockName"));
              EXPECT_TRUE(name && !name->text().isEmpty()) << "the contract's name beside its code";
              // A price off the 10-yuan tick, then a fair one; a billion lots is too many.
              EXPECT_EQ(LeaveWith(desk, price, QStringLiteral("72305"), amount),
                        QStringList{QStringLiteral("委托价格必须是最小价差(10.000)的整数倍。")});
              // 72305 leaves a remainder of 5 on a tick of 10 and was refused; 72300 divides
              // evenly and passes. The accepted price stays in the field, so the boxes of the next
              // steps belong to the amount.
              EXPECT_TRUE(LeaveWith(desk, price, QStringLiteral("72300"), amount).isEmpty());
              // The value equals the limit named in the message, so the boundary itself is
              // covered. The confirm button serves as the next input, since entering it is what
              // checks the amount.
              EXPECT_EQ(LeaveWith(desk, amount, QStringLiteral("1000000000"), yes),
                        QStringList{QStringLiteral("委托数量不能大于等于001,000,000,000。")})
                  << amount->text().toStdString();
              EXPECT_TRUE(LeaveWith(desk, amount, QStringLiteral("1"), yes).isEmpty());
              desk.CloseWithTab(kCaption);
          }}},
        {});
}

// "普通委托" of the compact desk reads cleanly on a common screen and on a large one, in the
// five-panel desk and in the horizontal one: no text or input over another, no text cut.
// The row of the grid whose cells show the text; -1 when none.
int RowOf(QAbstractItemView* grid, const QString& text)
{
    // Looks for a cell with exactly this text in any column, row by row, and returns the first
    // hit. The caller needs no column title, but the text has to be one that other columns do not
    // show by chance.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->index(r, c).data().toString() == text)
                return r;
    return -1;
}

// The price edit's value: its frozen leading digits stand in a label before the edit's text.
bool ShowsPrice(QLineEdit* edit, double price)
{
    // The plain text is tried first, for the case that the edit holds the whole number.
    if (StrToFloatNoComma(edit->text()) == price)
        return true;
    // Each label beside the edit is put in front of its text and the result read as one number: a
    // label "72" and an edit with "330" give 72330. The edit must have a parent widget, since the
    // labels are searched from there.
    for (QLabel* l : edit->parentWidget()->findChildren<QLabel*>())
        if (StrToFloatNoComma(l->text() + edit->text()) == price)
            return true;
    return false;
}

// The ticket is filled by double clicks, first from the quote list and then from the holdings,
// without anything being typed. The second fill replaces the first, and the locks are set on its
// result, so the reopened desk must show the sell side and CU2703.
TEST(FuturesLiteJourney, LinaFillsHerTicketFromTheQuotesAndHoldingsAndKeepsHerLocks)
{
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              QWidget* w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrustLite"));
              ASSERT_TRUE(ticket);
              ASSERT_TRUE(desk.WaitFor([&] { return ticket->isVisible(); }, kStepMs, "the ordinary ticket"));
              QAbstractItemView* own = PaneGrid(w, "frmHQQueryLite", "dbgBaseHQ");
              ASSERT_TRUE(own);
              ASSERT_TRUE(desk.WaitFor([&] { return RowOf(own, QStringLiteral("CU2703")) >= 0; }, kStepMs,
                                       "CU2703 in her own list"));
              auto* contract = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
              auto* direction = Child<QWidget>(ticket, "bcEntrustDirection")->findChild<QComboBox*>();
              auto* letter = Child<QWidget>(ticket, "bcCloseType")->findChild<QComboBox*>();
              auto* price = Child<QWidget>(ticket, "edtEntrustPrice")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
              auto* amount = Child<QWidget>(ticket, "edtEntrustAmount")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
              ASSERT_TRUE(contract && direction && letter && price && amount);

              // Her ask-1 of CU2703: buy to open at the ask plus her list's two 10-yuan ticks, her 5 lots.
              const int cu = RowOf(own, QStringLiteral("CU2703"));
              const int askColumn = ColumnTitled(own, QStringLiteral("卖价"));
              ASSERT_GE(askColumn, 0);
              // Reads the cell anew on each call, so it serves both as the wait condition and as
              // the value. The row is fixed, which assumes that the list keeps its order while the
              // quote is updated.
              const auto ask = [&] { return StrToFloatNoComma(own->model()->index(cu, askColumn).data().toString()); };
              // The quote is pushed until the list shows it, because the double click takes its
              // price from the quote. The expected figures below are worked out from this ask of
              // 72310.
              ASSERT_TRUE(PushUntilShown(
                  desk,
                  {{"market", "3"},
                   {"code", "CU2703"},
                   {"fields",
                    QJsonObject{
                        {"last", 72300000}, {"bid1", 72290000}, {"ask1", 72310000}, {"bidvol1", 5}, {"askvol1", 6}}}},
                  [&] { return ask() == 72310; }, "the pushed ask of CU2703"))
                  << own->model()->index(cu, askColumn).data().toString().toStdString();
              w->window()->activateWindow();
              QStringList boxes = testing_support::RefuseBoxesDuring([&] { DoubleClickCell(own, cu, askColumn); });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              EXPECT_TRUE(desk.WaitFor([&] { return contract->text().startsWith(QLatin1String("CU2703")); }, kStepMs,
                                       "CU2703 on the ticket"))
                  << contract->text().toStdString();
              EXPECT_TRUE(direction->currentText().contains(QStringLiteral("买入")))
                  << direction->currentText().toStdString();
              EXPECT_TRUE(letter->currentText().contains(QStringLiteral("开"))) << letter->currentText().toStdString();
              // The ask of 72310 plus two ticks of 10 gives 72330. ShowsPrice is used because the
              // leading digits of the price may stand in a label outside the edit.
              EXPECT_TRUE(ShowsPrice(price, 72330)) << price->text().toStdString();
              // The price in the contract's currency: its unit reads whole and nothing covers another.
              const auto* priceUnit = ticket->findChild<QLabel*>(QStringLiteral("edtEntrustPriceUnit"));
              ASSERT_TRUE(priceUnit);
              EXPECT_EQ(priceUnit->text(), QStringLiteral("人民币"));
              const QStringList clashes = TicketClashes(ticket);
              EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
              EXPECT_EQ(StrToFloatNoComma(amount->text()), 5);
              EXPECT_EQ(QApplication::focusWidget(), amount) << "her amount to confirm";
              // The chart beside the ticket follows: its compact title names CU2703, its rows her margin.
              auto* title = w->findChild<QLabel*>(QStringLiteral("lbl_Lite_ReportTitle"));
              ASSERT_TRUE(title);
              EXPECT_TRUE(desk.WaitFor([&] { return title->text().endsWith(QLatin1String("(CU2703)")); }, kStepMs,
                                       "the chart on CU2703"))
                  << title->text().toStdString();
              EXPECT_TRUE(title->isVisible());
              auto* sellPrice = w->findChild<QLabel*>(QStringLiteral("lbl_Lite_SellP1"));
              ASSERT_TRUE(sellPrice);
              // The chart shows the feed's ask as it is, 72310, while the ticket carries 72330
              // with the two ticks added. The two numbers must not be brought into line with each
              // other.
              EXPECT_TRUE(desk.WaitFor([&] { return StrToFloatNoComma(sellPrice->text()) == 72310; }, kStepMs,
                                       "her ask on the chart"))
                  << sellPrice->text().toStdString();
              EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblLbl_Lite_Cap9"))->text(), QStringLiteral("可用保证金"));
              // Only the form is checked: the value must be a percentage. The number depends on
              // her holdings and is left open.
              EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("lblLbl_Lite_Value17"))->text().endsWith(QLatin1Char('%')));

              // Her long CU2703 in the holdings: sell, close (Shanghai's "平仓" without both close settings: today's).
              Key(w, Qt::Key_F8);
              QAbstractItemView* holdings = PaneGrid(w, "frmStockHoldingLite", "dbgrHolding");
              ASSERT_TRUE(holdings);
              ASSERT_TRUE(desk.WaitFor([&] { return RowOf(holdings, QStringLiteral("CU2703")) >= 0; }, kStepMs,
                                       "her CU2703 holding"));
              int column = 0;
              const int held = RowOf(holdings, QStringLiteral("CU2703"));
              // Walks along the row to the cell that shows the code. The loop is sure to end,
              // because RowOf has just found that text in one of the row's cells.
              while (holdings->model()->index(held, column).data().toString() != QLatin1String("CU2703"))
                  ++column;
              boxes = testing_support::RefuseBoxesDuring([&] { DoubleClickCell(holdings, held, column); });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              // The ticket still held the buy from the quote list, so the change of side shows
              // that the double click in the holdings has taken effect.
              EXPECT_TRUE(
                  desk.WaitFor([&] { return direction->currentText().contains(QStringLiteral("卖出")); }, kStepMs, "a sell"))
                  << direction->currentText().toStdString();
              EXPECT_TRUE(letter->currentText().contains(QStringLiteral("平今"))) << letter->currentText().toStdString();
              // Her three lots of today less the one her working close 12522 holds.
              EXPECT_EQ(StrToFloatNoComma(amount->text()), 2) << "the two lots she may still close";

              // Her one account shows no picker: she locks the contract and the side.
              auto* lockContract = Child<QAbstractButton>(ticket, "btnLockStockCode");
              auto* lockSide = Child<QAbstractButton>(ticket, "btnLockEntir");
              ASSERT_TRUE(lockContract && lockSide);
              boxes = testing_support::RefuseBoxesDuring([&] {
                  QTest::mouseClick(lockContract, Qt::LeftButton);
                  QTest::mouseClick(lockSide, Qt::LeftButton);
              });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              // After the click the button offers the opposite action, so "解锁" on it means that
              // the contract is now locked. The same reading applies to the side.
              EXPECT_EQ(lockContract->text(), QStringLiteral("解锁"));
              EXPECT_EQ(lockSide->text(), QStringLiteral("解锁"));
              // The desk has to be closed for good before the locks can be seen to survive. The
              // pointers to its widgets end here and are all fetched again after the second
              // opening.
              ASSERT_TRUE(desk.CloseWithTab(kCaption));

              // Opened again: both come back locked.
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrustLite"));
              ASSERT_TRUE(ticket);
              ASSERT_TRUE(desk.WaitFor([&] { return ticket->isVisible(); }, kStepMs, "the ordinary ticket again"));
              QWidget* code = Child<QWidget>(ticket, "bcStockCode");
              QWidget* side = Child<QWidget>(ticket, "bcEntrustDirection");
              // A locked entry shows as disabled. The wait is needed because the ticket may become
              // visible before her saved locks have been put back.
              EXPECT_TRUE(
                  desk.WaitFor([&] { return !code->isEnabled() && !side->isEnabled(); }, kStepMs, "her locks restored"));
              EXPECT_TRUE(
                  code->findChild<QLineEdit*>(QStringLiteral("edtStockCode"))->text().startsWith(QLatin1String("CU2703")));
              EXPECT_TRUE(side->findChild<QComboBox*>()->currentText().contains(QStringLiteral("卖出")));
              // Ctrl+U frees them.
              w->window()->activateWindow();
              ASSERT_TRUE(
                  desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk again"));
              // Done by hand and not through Key, which sends keys without a modifier. The target
              // is chosen by the same rule: the focused widget inside the desk, or else the desk
              // itself.
              boxes = testing_support::RefuseBoxesDuring([&] {
                  QWidget* focus = QApplication::focusWidget();
                  QTest::keyClick(focus && w->isAncestorOf(focus) ? focus : w, Qt::Key_U, Qt::ControlModifier);
              });
              EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
              EXPECT_TRUE(code->isEnabled() && side->isEnabled());
              EXPECT_EQ(Child<QAbstractButton>(ticket, "btnLockStockCode")->text(), QStringLiteral("锁定"));
              desk.CloseWithTab(kCaption);
          }}},
        {});
}

// The last entrust number of the demo seed, as the journey below found it.
qint64& SeededEntrusts()
{
    // A function-local static, so the value set by the preparing function can be read by the final
    // check, although the two are separate lambdas without captures. It is 0 until the preparation
    // has run.
    static qint64 last = 0;
    return last;
}

// "持仓查询" of the compact desk: "平仓" on her long IF2701 row sends the close after "平仓确认"
// and the market fills it away; "锁仓" on her short IF2703 row opens the long side after
// "锁仓确认".
TEST(FuturesLiteJourney, LinaClosesAndLocksFromHerCompactHoldings)
{
    // The matching mode is switched around the two actions: off while the close is sent, on until
    // the position has gone, and off again before the lock. The result is judged in the database,
    // against the highest entrust number noted before the session.
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              // With matching off, the close is a pending entrust at first, and the moment of its
              // fill is decided by the journey.
              desk.Admin({{"command", "match"}, {"mode", "never"}});
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              QWidget* w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              Key(w, Qt::Key_F8);
              QWidget* pane = w->findChild<QWidget*>(QStringLiteral("frmStockHoldingLite"));
              ASSERT_TRUE(pane);
              QAbstractItemView* holdings = PaneGrid(w, "frmStockHoldingLite", "dbgrHolding");
              ASSERT_TRUE(holdings);
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      return RowOf(holdings, QStringLiteral("IF2701")) >= 0 &&
                             RowOf(holdings, QStringLiteral("IF2703")) >= 0;
                  },
                  kStepMs, "her two IF positions"));
              // Selects the row of a contract, presses one of the pane's buttons and confirms the
              // question that follows. An ASSERT in here ends just this lambda, and the text
              // handed back then stays empty, so the caller's check of the title fails.
              const auto act = [&](const char* code, const char* button, QString& asked) {
                  w->window()->activateWindow();
                  ASSERT_TRUE(
                      desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));
                  // The row is looked up on each call, because the grid loses a row between the
                  // two actions and a remembered number could point at another contract.
                  const int row = RowOf(holdings, QLatin1String(code));
                  ASSERT_GE(row, 0);
                  int column = 0;
                  while (holdings->model()->index(row, column).data().toString() != QLatin1String(code))
                      ++column;
                  const QModelIndex cell = holdings->model()->index(row, column);
                  holdings->scrollTo(cell);
                  QTest::mouseClick(holdings->viewport(), Qt::LeftButton, {}, holdings->visualRect(cell).center());
                  // Takes whichever modal box comes next, without asking for its name, so the
                  // titles checked by the caller are what tells the close from the lock. The
                  // answer is written through a reference to the caller's string, which lives
                  // until the wait below is over.
                  testing_support::WhenModal(
                      [&asked](QWidget* box) {
                          asked = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                          QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                      },
                      nullptr, kStepMs);
                  QTest::mouseClick(Child<QAbstractButton>(pane, button), Qt::LeftButton);
                  EXPECT_TRUE(desk.WaitFor([&] { return !asked.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                           "the confirmation"));
              };
              QString closing;
              act("IF2701", "btnClosePosition", closing);
              EXPECT_TRUE(closing.startsWith(QStringLiteral("平仓确认|"))) << closing.toStdString();
              desk.Admin({{"command", "match"}, {"mode", "immediate"}});
              w->window()->activateWindow();
              ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs,
                                       "the desk active again"));
              // F5 until the fill shows: the market fills on its own pass.
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      // The refresh is part of the condition, so F5 is pressed on each poll. The
                      // grid is not expected to learn of the fill by itself, and the desk must be
                      // active for the key to reach it.
                      Key(w, Qt::Key_F5);
                      return RowOf(holdings, QStringLiteral("IF2701")) < 0;
                  },
                  kStepMs, "the closed row gone"));
              // Switched off again before the lock is sent, so its opening entrust is not filled
              // while the journey is finishing.
              desk.Admin({{"command", "match"}, {"mode", "never"}});
              QString locking;
              act("IF2703", "btnLockPosition", locking);
              EXPECT_TRUE(locking.startsWith(QStringLiteral("锁仓确认|"))) << locking.toStdString();
              desk.CloseWithTab(kCaption);
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            bo.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                   "values (3, 'FutureEntrsut_Param', 'chkKPCSecond', '1')"));
            // The highest number before the session marks the border between seeded and new
            // entrusts. An empty table gives 0, and every number above that would count as new.
            SeededEntrusts() = bo.office()
                                   .database()
                                   .scalar(QStringLiteral("select coalesce(max(l_entrust_serial_no), 0) from tentrusts"))
                                   .toLongLong();
        },
        [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // Each part reads as contract, side and lots: "IF2701ZJW5" is the close of 5 lots and
            // "IF2703ZJV2" the opening of 2 for the lock. Sorting by number in the inner select
            // keeps the close in front.
            EXPECT_EQ(
                db.scalar(QStringLiteral("select group_concat(vc_inter_code || c_entrust_direction || "
                                         "l_entrust_amount, ' ') from (select * from tentrusts where l_operator_no = 3 "
                                         "and l_entrust_serial_no > %1 order by l_entrust_serial_no)")
                              .arg(SeededEntrusts()))
                    .toString(),
                QStringLiteral("IF2701ZJW5 IF2703ZJV2"));
            // The sum must be zero whether the position is kept with no lots or its row has gone;
            // coalesce turns the missing sum of the second case into 0.
            EXPECT_EQ(db.scalar(QStringLiteral("select coalesce(sum(l_current_amount), 0) from tunitstock where "
                                               "l_basecombi_id = 311 and vc_inter_code = 'IF2701ZJ' and "
                                               "c_position_direction = '1'"))
                          .toInt(),
                      0);
        });
}

// The counterpart to lina's desk: another layout, several units in place of one, and no
// pre-entrust page. The parts follow each other on the data pages, as the walk with F3 ends on the
// page that is read next.
TEST(FuturesLiteJourney, ZhangweiWorksTheHorizontalDeskWithoutTheEnhancedRight)
{
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"),
          [](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
              QWidget* w = desk.WaitForWindow(kCaption, 0);
              ASSERT_TRUE(w);
              EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("frmFutureSingleHorizontal")));
              QAbstractItemView* own = PaneGrid(w, "frmHQQueryLite", "dbgBaseHQ");
              ASSERT_TRUE(own);
              EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(own, QStringLiteral("RB2705")) == 1; }, kStepMs,
                                       "RB2705 in his own list"));
              // The pane itself is expected to be absent, not merely hidden, as PaneGrid finds
              // hidden panes too.
              EXPECT_FALSE(PaneGrid(w, "frmSingFundCash", "dbgMain")) << "several units: no asset bar";
              auto* data = w->findChild<QTabWidget*>(QStringLiteral("pgDataQuery"));
              ASSERT_TRUE(data);
              EXPECT_FALSE(TabShown(data, QStringLiteral("预埋单监控")));
              // F3 walks the four pages and wraps past the hidden one.
              const char* walk[] = {"F6成交查询", "F7资金查询", "F8持仓查询", "F4委托查询", "F6成交查询", "F7资金查询"};
              // The first press leads to F6, so the desk must start on "F4委托查询". Four presses make
              // a full round back to F4, and two more end on "F7资金查询", whose grid is examined next
              // without another key.
              for (const char* page : walk) {
                  Key(w, Qt::Key_F3);
                  EXPECT_EQ(CurrentTab(data), QString::fromUtf8(page));
              }
              // F7: the units of his account 7, his two and its seven loan units, with the footer's sums.
              QAbstractItemView* grid = PaneGrid(w, "frmFormFundCashQuery", "grdMain");
              ASSERT_TRUE(grid);
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      // Nine rows are his two units and the seven loan units. Three names are
                      // asked for as well, so nine rows of some other account would not pass.
                      return grid->model()->rowCount() == 9 && RowsShowing(grid, QStringLiteral("成长先锋-一号单元")) == 1 &&
                             RowsShowing(grid, QStringLiteral("成长先锋-二号单元")) == 1 &&
                             RowsShowing(grid, QStringLiteral("成长先锋-融资九号")) == 1;
                  },
                  kStepMs, "his account's futures units"));
              QWidget* footer = w->findChild<QWidget*>(QStringLiteral("grdFooter"));
              ASSERT_TRUE(footer);
              QStringList texts;
              for (int c = 0; c < grid->model()->columnCount(); ++c) {
                  QString text;
                  // The footer's method is called by name through Qt's meta-object, so its header
                  // is not needed. If the name or the signature no longer fits, the text stays
                  // empty and the checks below fail.
                  QMetaObject::invokeMethod(footer, "TextOf", Q_RETURN_ARG(QString, text), Q_ARG(int, c));
                  texts << text;
              }
              EXPECT_TRUE(texts.contains(QStringLiteral("合计："))) << texts.join(u'|').toStdString();
              // The sums are looked for in any column, so the check does not depend on the order
              // in which the grid shows its fields.
              EXPECT_TRUE(texts.contains(QStringLiteral("16,880,000.00"))) << texts.join(u'|').toStdString();
              // "字段选择" offers the grid's columns; "取消" keeps them.
              bool chose = false;
              WhenModalNamed(
                  QStringLiteral("SelectFieldsForm"),
                  [&](QWidget* dialog) {
                      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("布局设置"));
                      QTest::mouseClick(Child<QAbstractButton>(dialog, "btnCancel"), Qt::LeftButton);
                      chose = true;
                  },
                  kStepMs);
              QTest::mouseClick(Child<QAbstractButton>(w, "btnFieldSelect"), Qt::LeftButton);
              EXPECT_TRUE(desk.WaitFor([&] { return chose && !QApplication::activeModalWidget(); }, kStepMs, "the chooser"));
              desk.CloseWithTab(kCaption);
          }}},
        {});
}

// Runs the same check on two tickets, with the parameter change in between. Only the name of the
// ticket differs, and that name also proves which layout the desk has opened.
TEST(FuturesLiteJourney, LinasOrdinaryTicketReadsAtBothSizesInBothLayouts)
{
    journeys::RunJourney(DemoOperator("lina"), [](Desk& desk) {
        // Fetches the window and its widgets on each call, as the desk is closed and opened
        // between the two. An ASSERT ends only this lambda, so the journey still goes on to the
        // second layout.
        const auto check = [&](const char* Ticket) {
            QWidget* w = desk.WaitForWindow(kCaption, 0);
            ASSERT_TRUE(w);
            QWidget* ticket = w->findChild<QWidget*>(QLatin1String(Ticket));
            ASSERT_TRUE(ticket) << Ticket;
            // CU2703 from her own list brings the ticket its figures, her usable margin the widest.
            QAbstractItemView* own = PaneGrid(w, "frmHQQueryLite", "dbgBaseHQ");
            ASSERT_TRUE(own);
            ASSERT_TRUE(
                desk.WaitFor([&] { return RowOf(own, QStringLiteral("CU2703")) >= 0; }, kStepMs, "CU2703 in her own list"));
            DoubleClickCell(own, RowOf(own, QStringLiteral("CU2703")), ColumnTitled(own, QStringLiteral("合约代码")));
            // Two or more separators are required, so "1,234,567.00" matches and "234,567.00" does
            // not. The check of the widths then starts only once a figure of at least a million is
            // on the ticket.
            const QRegularExpression money(QStringLiteral("^\\d{1,3}(,\\d{3}){2,}\\.\\d\\d$"));
            // Unlike the plain lookups above, this one uses findChild and yields null for a
            // missing entry. The caller asserts the result with the entry's name.
            const auto figure = [&](const char* name) {
                auto* box = ticket->findChild<QWidget*>(QLatin1String(name));
                return box ? box->findChild<QLineEdit*>(QStringLiteral("edtValue")) : nullptr;
            };
            QLineEdit* margin = figure("bcdtCanUseBalance");
            ASSERT_TRUE(margin);
            ASSERT_TRUE(desk.WaitFor([&] { return money.match(margin->text()).hasMatch(); }, kStepMs, "her usable margin"))
                << margin->text().toStdString();
            QWidget* main = w->window();
            // The smaller size comes first. Both are run on the same open desk, so the ticket also
            // has to settle again after the window grows.
            for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
                // Adds the ticket and the size to each failure in this round; without it, a clash
                // could not be assigned to one of the four combinations.
                SCOPED_TRACE(QStringLiteral("%1 at %2x%3")
                                 .arg(QLatin1String(Ticket))
                                 .arg(size.width())
                                 .arg(size.height())
                                 .toStdString());
                // A maximised window would not take a size of its own, so it is set to normal
                // before it is resized.
                main->showNormal();
                main->resize(size);
                ASSERT_TRUE(desk.WaitFor([&] { return main->size() == size; }, kStepMs, "the window's size"));
                // Lets the layouts finish after the resize. Measured earlier, the widgets could
                // still have their old places.
                QApplication::processEvents();
                EXPECT_TRUE(ticket->isVisible());
                // Gives one line for each conflict found on the ticket, so an empty list is the
                // pass and the failure text names all of them at once.
                const QStringList clashes = TicketClashes(ticket);
                EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
                // The figures read whole as drawn, not scrolled to their end in a box too narrow.
                for (const char* name :
                     {"edtdeposit", "edtBalance", "bcdtCanUseBalance", "bcdtCanUseAmount", "bcdtUpPrice", "bcdtDownPrice"}) {
                    // the limit prices are the strip's own
                    if ((!qstrcmp(name, "bcdtUpPrice") || !qstrcmp(name, "bcdtDownPrice")) &&
                        !qstrcmp(Ticket, "frmFutureSingleEntrustLite"))
                        continue;
                    // The two limit prices are passed over for the five-panel ticket and tested
                    // for the horizontal one. qstrcmp returns 0 for equal texts, hence the
                    // negations in the condition above.
                    const QLineEdit* shown = figure(name);
                    ASSERT_TRUE(shown) << name;
                    // The text alone would not show a box that is too narrow, since a line edit
                    // keeps the whole value even when part of it is scrolled out of sight. The
                    // width is printed to help with a failure.
                    EXPECT_TRUE(journeys::EditDrawsWhole(shown))
                        << name << " \"" << shown->text().toStdString() << "\" in " << shown->width() << " pixels";
                }
            }
        };
        desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
        check("frmFutureSingleEntrustLite");
        // "参数定制": "普通委托横向排版", then the desk again.
        QWidget* w = desk.WaitForWindow(kCaption, 0);
        ASSERT_TRUE(w);
        QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrustLite"));
        ASSERT_TRUE(ticket);
        bool set = false;
        // Set up before the click on the parameter button, as the dialog blocks the desk until it
        // is confirmed. The change takes effect when the desk is opened again, which is why the
        // desk is closed right after.
        WhenModalNamed(
            QStringLiteral("frmFutureParamMainLite"),
            [&](QWidget* dialog) {
                journeys::Tick(Child<QCheckBox>(dialog, "chkStyleHorizontal"), true);
                QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOK"), Qt::LeftButton);
                set = true;
            },
            kStepMs);
        QTest::mouseClick(Child<QAbstractButton>(ticket, "sbSetParam"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return set && !QApplication::activeModalWidget(); }, kStepMs, "the parameters"));
        ASSERT_TRUE(desk.CloseWithTab(kCaption));
        desk.OpenFromSideBar(QStringLiteral("交易管理"), kCaption);
        // The name of the horizontal ticket is what confirms that the parameter was saved: with
        // the former layout it would not be found, and the check would stop at its first assertion
        // on the ticket.
        check("frmFutureSingleHorizontal");
        desk.CloseWithTab(kCaption);
    });
}

}  // namespace
