/*
 * Checks two modal list dialogs by opening them for real and reading their widgets while they are
 * up. The callback given to WhenModal has to be armed before the blocking Show call, because it is
 * what inspects the dialog and brings it to an end. Values are copied from the dialog into locals
 * of the test, and those copies are compared once the call has returned. Rows are strings with
 * fields split by |, while the column list splits columns by ^ and the fields of a column by |.
 */
#include "framework/ui/forms/errordlg.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "testing/modal.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using testing_support::WhenModal;

namespace {

// A column is given as title, width, a third field and an optional fourth that turns on its footer
// sum. Only quantity and amount have the fourth here: 1-1 shows 1,000 without decimals, 1 shows
// 10,500.50 with two.
const QString kSpec = QStringLiteral(
    "证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2|1-1^委托金额|85|2|1^账户|65|1");

// The quantity carries a thousands comma and the amount a single decimal, so sums and formatting
// cannot come out right by passing the text through unparsed.
QStringList Rows(int n)
{
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << QStringLiteral("600000|浦发银行|买入|10.50|1,000|10500.5|A001");
    return rows;
}

// Run gives the tests one way in, with defaults for what a case does not care about. The bool it
// returns is the one from ShowErrorDlg, so a case can check the answer as well as the contents.
class ErrorDlgTest : public ::testing::Test {
protected:
    // Runs the dialog, inspecting it once it shows, then answering with OK or Cancel.
    bool Run(std::function<void(TfrmErrorDlg*)> inspect, bool ok, const QStringList& rows, const QString& spec = kSpec,
             int gridWidth = 560, bool showCancel = true, const QString& mode = QString(), int seconds = 0,
             bool cancelFirst = false, const QString& title = QStringLiteral("批量委托"))
    {
        // Armed first because ShowErrorDlg does not return until done() is called. The cast is
        // unchecked, so the modal widget that comes up must be a TfrmErrorDlg.
        WhenModal([inspect, ok](QWidget* w) {
            auto* dlg = static_cast<TfrmErrorDlg*>(w);
            inspect(dlg);
            dlg->done(ok ? mrOk : mrCancel);
        });
        return ShowErrorDlg(QStringLiteral("共有委托如下"), spec, rows, 1, title, gridWidth, QStringLiteral("委托确认"),
                            cancelFirst, showCancel, mode, seconds);
    }
    ProbeSkin skin;
};

// The grid takes 26 pixels a row plus 40: 1 row gives 66, 9 rows 274, 10 rows 300. From the tenth
// row on the case expects a scroll bar as needed instead of none. The client area is 110 pixels
// higher than the grid.
TEST_F(ErrorDlgTest, GridHeightFollowsTheRowCount)
{
    const struct {
        int rows;
        int height;
        Qt::ScrollBarPolicy vertical;
    } cases[] = {{1, 66, Qt::ScrollBarAlwaysOff}, {9, 274, Qt::ScrollBarAlwaysOff}, {10, 300, Qt::ScrollBarAsNeeded}};
    // No column has a fourth field, so no footer sum adds to the heights under test.
    const QString plain = QStringLiteral("代码|65|1^名称|80|1");
    for (const auto& c : cases) {
        int height = 0, clientHeight = 0;
        Qt::ScrollBarPolicy policy{};
        Run(
            [&](TfrmErrorDlg* d) {
                height = d->dbghListMsg->height();
                policy = d->dbghListMsg->verticalScrollBarPolicy();
                clientHeight = d->ClientHeight();
            },
            true, Rows(c.rows), plain);
        EXPECT_EQ(height, c.height) << c.rows;
        EXPECT_EQ(policy, c.vertical) << c.rows;
        EXPECT_EQ(clientHeight, c.height + 60 + 50) << c.rows;
    }
}

// Three good rows and one with unreadable numbers show that bad cells add nothing: 3 x 1,000 stays
// 3,000 beside an "x", and 3 x 10500.5 stays 31,501.50 beside an empty amount. The price has no
// fourth field, so its footer cell is empty and its text is left as it came.
TEST_F(ErrorDlgTest, SumsFormatsAndHiddenColumns)
{
    QStringList footer;
    QString quantity, amount, price;
    int gridHeight = 0;
    bool footerShown = false;
    const bool ok = Run(
        [&](TfrmErrorDlg* d) {
            footer = d->FooterTexts();
            footerShown = d->FooterVisible();
            quantity = d->cdsListMsg->index(0, 4).data().toString();
            amount = d->cdsListMsg->index(0, 5).data().toString();
            price = d->cdsListMsg->index(0, 3).data().toString();
            gridHeight = d->dbghListMsg->height();
        },
        true, Rows(3) << QStringLiteral("600036|招商银行|卖出|abc|x|"));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(footerShown);
    EXPECT_EQ(gridHeight, 4 * 26 + 40) << "the footer's 23 pixels come on top";
    EXPECT_EQ(footer.value(0), QStringLiteral("合计："));
    EXPECT_EQ(footer.value(4), QStringLiteral("3,000"));
    EXPECT_EQ(footer.value(5), QStringLiteral("31,501.50"));
    EXPECT_EQ(footer.value(3), QString());
    EXPECT_EQ(quantity, QStringLiteral("1,000"));
    EXPECT_EQ(amount, QStringLiteral("10,500.50"));
    EXPECT_EQ(price, QStringLiteral("10.50"));

    // Width 0 hides the middle column but keeps it in the model, so the column count stays 3 and
    // later indexes do not shift. The first column sums 5 + 6 to 11, which replaces the total
    // caption seen in the first run.
    bool hidden = false;
    int columns = 0;
    Run(
        [&](TfrmErrorDlg* d) {
            footer = d->FooterTexts();
            hidden = d->dbghListMsg->isColumnHidden(1);
            columns = d->cdsListMsg->columnCount();
        },
        true, {QStringLiteral("5|x|7"), QStringLiteral("6|y|8")}, QStringLiteral("数量|60|2|1-1^隐藏|0|1^值|60|2|0-9"));
    EXPECT_EQ(footer.value(0), QStringLiteral("11")) << "a summed first column shows its sum";
    EXPECT_TRUE(hidden);
    EXPECT_EQ(columns, 3);
}

TEST_F(ErrorDlgTest, ButtonsTitlesAndResults)
{
    QStringList texts;
    bool cancelHidden = false;
    QPoint enterPos;
    int width = 0;
    // A grid width of 500 gives a client width of 510. The mbtYesNo mode changes both captions,
    // even that of the cancel button, which is hidden in this run.
    EXPECT_FALSE(Run(
        [&](TfrmErrorDlg* d) {
            texts << d->btnEnter->text() << d->btnCancel->text();
            width = d->ClientWidth();
            cancelHidden = d->btnCancel->isHidden();
            enterPos = d->btnEnter->pos();
        },
        false, Rows(2), kSpec, 500, false, QStringLiteral("mbtYesNo")));
    EXPECT_EQ(width, 510);
    EXPECT_TRUE(cancelHidden);
    EXPECT_EQ(enterPos.x(), 510 - 90) << "the one button takes the cancel button's place";
    EXPECT_EQ(texts, (QStringList{QStringLiteral("是"), QStringLiteral("否")}));

    QWidget* focus = nullptr;
    QPushButton* cancel = nullptr;
    int titleTop = 0, subTop = 0;
    bool titleShown = true;
    // With an empty title the title label is hidden and the second label moves up to the vertical
    // middle of the icon. The cancelFirst flag puts the initial focus on the cancel button.
    Run(
        [&](TfrmErrorDlg* d) {
            focus = d->focusWidget();
            cancel = d->btnCancel;
            titleShown = d->lblTitle->isVisibleTo(d);
            subTop = d->lblSecTitle->y();
            titleTop = d->imgInfo->y() + d->imgInfo->height() / 2 - d->lblSecTitle->height() / 2;
        },
        true, Rows(1), kSpec, 560, true, QString(), 0, true, QString());
    // Both pointers were taken while the dialog was up and are only compared here, never
    // dereferenced.
    EXPECT_EQ(focus, cancel);
    EXPECT_FALSE(titleShown);
    EXPECT_EQ(subTop, titleTop);
}

TEST_F(ErrorDlgTest, EmptyListIsNotShownAndBadWidthRaises)
{
    // No callback is armed in this test, so both calls have to come back without a modal loop. An
    // empty list answers false at once, and a width that is not a number raises KwError.
    EXPECT_FALSE(ShowErrorDlg(QString(), kSpec, {}, 1, QString(), 500, QStringLiteral("x"), false, true, QString(), 0));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_THROW(ShowErrorDlg(QString(), QStringLiteral("代码|宽|1"), Rows(1), 1, QString(), 500, QStringLiteral("x"), false,
                              true, QString(), 0),
                 KwError);
}

// The single column is 4 pixels narrower than the list: 300 gives 296.
TEST_F(ErrorDlgTest, AnEmptyColumnListGivesOneTextColumnAsWideAsTheList)
{
    int columns = 0, width = 0;
    QString first;
    Run(
        [&](TfrmErrorDlg* d) {
            columns = d->cdsListMsg->columnCount();
            width = d->dbghListMsg->columnWidth(0);
            first = d->cdsListMsg->index(1, 0).data().toString();
        },
        true, {QStringLiteral("4"), QStringLiteral("5")}, QString(), 300);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(width, 296);
    EXPECT_EQ(first, QStringLiteral("5"));
}

// Nothing in the callback answers the dialog, so the false result comes from the countdown itself.
// Starting at 5, the first tick shows 4 and the fifth shows 0; five captions mean that it was
// still visible before the fifth tick.
TEST_F(ErrorDlgTest, CountdownShowsTheSecondsAndClosesWithFalse)
{
    QStringList captions;
    WhenModal([&captions](QWidget* w) {
        auto* d = static_cast<TfrmErrorDlg*>(w);
        EXPECT_TRUE(d->tmr1->isActive());
        EXPECT_EQ(d->tmr1->interval(), 1000);
        d->tmr1->stop();  // the ticks are driven here, not by the clock
        for (int i = 0; i < 5 && d->isVisible(); ++i) {
            d->tmr1Timer();
            captions << d->windowTitle();
        }
    });
    EXPECT_FALSE(
        ShowErrorDlg(QString(), kSpec, Rows(1), 1, QString(), 500, QStringLiteral("委托确认"), false, true, QString(), 5));
    ASSERT_EQ(captions.size(), 5);
    EXPECT_EQ(captions.first(), QStringLiteral("委托确认  (4秒后关闭)"));
    EXPECT_EQ(captions.last(), QStringLiteral("委托确认  (0秒后关闭)"));
}

// Three moves in a row check that the hint follows the mouse: a short text in the last column
// gives none, the long one gives its full text, and leaving for the first column clears it again.
TEST_F(ErrorDlgTest, LastColumnHintsTextsTooLongForTheirCell)
{
    QStringList hints;
    Run(
        [&hints](TfrmErrorDlg* d) {
            QTableView* grid = d->dbghListMsg;
            const auto hover = [&](int row, int column) {
                const QRect cell = grid->visualRect(d->cdsListMsg->index(row, column));
                QMouseEvent move(QEvent::MouseMove, QPointF(cell.center()),
                                 grid->viewport()->mapToGlobal(QPointF(cell.center())), Qt::NoButton, Qt::NoButton, {});
                // Sent straight to the viewport and handled before sendEvent returns, so the
                // tooltip can be read on the next line. The position is in viewport coordinates,
                // as visualRect delivers it.
                QCoreApplication::sendEvent(grid->viewport(), &move);
                hints << grid->toolTip();
            };
            hover(0, 1);
            hover(1, 1);
            hover(0, 0);
        },
        true, {QStringLiteral("600000|成功"), QStringLiteral("600036|失败：可用资金不足，本次委托需要资金一百二十五万元")},
        QStringLiteral("代码|60|1^结果|60|1"));
    EXPECT_EQ(hints,
              (QStringList{QString(), QStringLiteral("失败：可用资金不足，本次委托需要资金一百二十五万元"), QString()}));
}

// ShowErrorList has measures of its own: 30 pixels a row plus 50, so 2 rows give 110, and a client
// width equal to the width passed in. The second row has no third field, so reading index(1, 2)
// gives an empty string.
TEST_F(ErrorDlgTest, PlainListSizesToItsRows)
{
    QStringList cells;
    int height = 0, width = 0, cancelX = 0;
    WhenModal([&](QWidget* w) {
        auto* d = static_cast<TfrmErrorDlg*>(w);
        cells << d->cdsListMsg->index(1, 0).data().toString() << d->cdsListMsg->index(1, 2).data().toString()
              << d->cdsListMsg->headerData(1, Qt::Horizontal).toString();
        height = d->dbghListMsg->height();
        width = d->ClientWidth();
        cancelX = d->btnCancel->x();
        d->btnEnter->click();
    });
    EXPECT_TRUE(ShowErrorList(QStringLiteral("以下证券未通过检查"), QStringLiteral("代码|60|1^原因|200|1"),
                              {QStringLiteral("600000|停牌|x"), QStringLiteral("000001|超过限额")}, 400, false));
    EXPECT_EQ(cells, (QStringList{QStringLiteral("000001"), QString(), QStringLiteral("原因")}));
    EXPECT_EQ(height, 2 * 30 + 50);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(cancelX, 300);
}

}  // namespace
