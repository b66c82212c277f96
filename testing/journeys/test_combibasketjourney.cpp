// "平仓" as zhangwei uses it: "多账户交易", its position page, the button under the positions;
// "组合委托" lists every position the page shows as a row to close, the holding without a
// price (one of the basket rows the journey adds) unticked with its reason, and "取消" closes it.
// Then "确定" with one confirmation: the result names the sent entrusts, they leave the basket,
// the entrust page lists them at once and the simulated market fills them. On "套利交易" lina fills
// the page "组合交易" from a workbook ("导入") and one security at a time ("增加证券").
#include "orders/combi/tests/basketrows.h"
#include "testing/journeys/desk.h"
#include "framework/data/common/progdir.h"
#include "framework/ui/forms/workbook.h"
#include "testing/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

using journeys::ClickTab;

// Gives the first column whose header equals the title exactly, or -1 when there is none.
int Column(const QAbstractItemModel* m, const QString& title)
{
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

// The basket is a modal dialog, so its part of the script runs in a handler that is set up first
// and called while the click on "btnWithDrawAll" is still in progress. The handler copies what it
// sees into locals of the script, and these are compared only after the dialog is gone.
// RunJourneys gets no database check here, as nothing is sent.
TEST(CombiBasketJourney, ZhangweiClosesOutFromThePositionPageAndCancels)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("多账户交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("多账户交易"), 0);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("持仓查询"));
        QWidget* pane = w->findChild<QWidget*>(QStringLiteral("frmFormUnitStockQuery"));
        ASSERT_TRUE(pane);
        QAbstractItemView* positions = nullptr;
        // The view is not looked up by name but by what it shows: each poll goes through the views
        // of the page that have a model and keeps one that lists 603999. The pointer doubles as
        // the sign of success.
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                for (QAbstractItemView* v : pane->findChildren<QAbstractItemView*>())
                    if (v->model() && journeys::RowsShowing(v, QStringLiteral("603999")) > 0)
                        positions = v;
                return positions != nullptr;
            },
            kStepMs, "his holding without a price on the position page"));
        // Counted before the basket opens, as the measure for the number of its rows.
        const int shown = positions->model()->rowCount();

        // Starts at -1 so that the wait below can tell a handler that has not run from a basket
        // with no rows, which would give 0.
        int rows = -1;
        QString count, memo, tick, closedBy;
        bool ticked = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmCombiEntrustTrade"),
            [&](QWidget* basket) {
                auto* grid = Child<QTableView>(basket, "dbgrdhEntrust");
                ASSERT_TRUE(grid);
                const QAbstractItemModel* m = grid->model();
                rows = m->rowCount();
                count = Child<QLabel>(basket, "lblRecNum")->text();
                const int code = Column(m, QStringLiteral("证券代码")), reason = Column(m, QStringLiteral("提示信息"));
                for (int r = 0; r < rows; ++r) {
                    // Column 0 holds the tick; its edit value reads as the text "True" or "False".
                    const QString state = m->index(r, 0).data(Qt::EditRole).toString();
                    if (m->index(r, code).data().toString() == QStringLiteral("603999")) {
                        memo = m->index(r, reason).data().toString();
                        tick = state;
                    }
                    // Becomes true with the first ticked row and stays so. As the row of 603999 is
                    // expected to read "False", the tick has to come from another position.
                    ticked = ticked || state == QStringLiteral("True");
                }
                // The row is read with the mouse before leaving.
                const QModelIndex cell = m->index(0, code);
                // visualRect is in viewport coordinates, so the click goes to the viewport and not
                // to the grid around it.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
                // The caption is read before the click, while the button is certain to exist.
                auto* cancel = Child<QPushButton>(basket, "btnNo");
                closedBy = cancel->text();
                QTest::mouseClick(cancel, Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(pane, "btnWithDrawAll"), Qt::LeftButton);
        // rows >= 0 says the basket was read, and no modal widget says that "取消" closed it. The
        // second alone would already hold before the dialog opened.
        ASSERT_TRUE(desk.WaitFor([&] { return rows >= 0 && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the basket shown and closed"));
        EXPECT_EQ(rows, shown) << "every position of the page";
        // The label carries the bare number of rows, without any words around it.
        EXPECT_EQ(count, QString::number(rows));
        EXPECT_EQ(tick, QStringLiteral("False"));
        // Two reasons joined by '|': the entrust price must be above zero, and no quote could be
        // had, so a price has to be typed in.
        EXPECT_EQ(memo, QStringLiteral("[委托价格]必须大于零|无法获取行情价格信息,需手工输入"));
        EXPECT_TRUE(ticked) << "the priced positions are ticked to close";
        EXPECT_EQ(closedBy, QStringLiteral("取消"));
        desk.CloseWithTab(QStringLiteral("多账户交易"));
    };
    // The added rows bring the holding without a price, on which the reason and the missing tick
    // are checked.
    journeys::RunJourneys({{DemoOperator("zhangwei"), script}},
                          [](testing_support::BackOfficeFixture& bo) { bo.exec(QString::fromUtf8(kCombiBasketRows)); });
}

// What one dialog of the send showed.
struct Shown {
    // The window title and the text of "lblSecTitle"; the second stays empty for a dialog that has
    // no such label.
    QString caption, subTitle;
    int rows = 0;
    QString text;
    // One entry per list row with its cells joined by '|', so that a single cell can be taken out
    // again by its position. Empty, like rows at 0, when the dialog has no list with a model.
    QStringList lines;
};

// Every dialog over the basket until the result ("提示信息"), each answered with OK.
void AnswerUntilResult(QWidget* basket, std::vector<Shown>& shown)
{
    // Handles one dialog per call and sets itself up again for the next. basket is captured by
    // value because the handler runs after this function has returned; shown is a reference, so
    // the caller's vector must live until the last dialog has been answered.
    testing_support::WhenModal(
        [basket, &shown](QWidget* w) {
            // The dialogs live in the plug-in: read by their widgets, not their class.
            Shown s{w->windowTitle(), QString(), 0, QString(), {}};
            if (auto* sub = Child<QLabel>(w, "lblSecTitle"))
                s.subTitle = sub->text();
            // The first item view found is taken as the dialog's list; a view without a model is
            // left out, as it has no rows to read.
            if (auto* list = w->findChild<QAbstractItemView*>(); list && list->model()) {
                const QAbstractItemModel* m = list->model();
                s.rows = m->rowCount();
                for (int r = 0; r < m->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < m->columnCount(); ++c)
                        cells << m->index(r, c).data().toString();
                    s.lines << cells.join(QLatin1Char('|'));
                }
            }
            s.text = testing_support::BoxText(w);
            shown.push_back(s);
            // Set up again before the button is pressed, because the press may bring up the next
            // dialog at once. "委托确认" leads to another round, while "提示信息" or "提示" ends the chain.
            if (s.caption != QStringLiteral("提示信息") && s.caption != QStringLiteral("提示"))
                AnswerUntilResult(basket, shown);
            // The dialogs name their OK button differently. A button that exists but is hidden is
            // passed over, and if neither can be clicked the dialog is closed, so that it does not
            // block the script.
            for (const char* name : {"btnEnter", "btnOK"})
                if (auto* b = Child<QPushButton>(w, name); b && b->isVisible()) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            w->close();
        },
        basket, kStepMs);
}

// Here two levels of modal dialogs are at work: the basket's handler presses "btnYes", and
// AnswerUntilResult deals with whatever opens above the basket. The handler stays inside the
// basket until the result has been answered, then reads the remaining rows and leaves. Three
// records are then held against each other: the codes ticked before the send, the lines of the
// result, and the codes left in the basket.
TEST(CombiBasketJourney, ZhangweiSendsTheBasketAfterOneConfirmationAndThePagesFollow)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("多账户交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("多账户交易"), 0);
        ASSERT_TRUE(w);
        // The entrust page was looked at before: it then follows without a refresh.
        ClickTab(w, QStringLiteral("委托查询"));
        QWidget* entrusts = w->findChild<QWidget*>(QStringLiteral("frmMainEntrustQuery"));
        ASSERT_TRUE(entrusts);
        // Tells whether some view on the page shows the text; the pages are searched this way
        // because their views are not known by name here. It serves for codes and, further down,
        // for the batch number.
        const auto listed = [](QWidget* page, const QString& code) {
            for (QAbstractItemView* v : page->findChildren<QAbstractItemView*>())
                if (v->model() && journeys::RowsShowing(v, code) > 0)
                    return true;
            return false;
        };
        // The starting point: the entrust page has nothing of 600036 before the send.
        ASSERT_FALSE(listed(entrusts, QStringLiteral("600036")));
        ClickTab(w, QStringLiteral("持仓查询"));
        QWidget* pane = w->findChild<QWidget*>(QStringLiteral("frmFormUnitStockQuery"));
        ASSERT_TRUE(pane);
        // The basket is built from the positions, so it may be opened only once his shares are
        // listed.
        ASSERT_TRUE(desk.WaitFor([&] { return listed(pane, QStringLiteral("600036")); }, kStepMs,
                                 "his shares on the position page"));

        // sent holds the codes ticked before the send, left the codes still in the basket after
        // it.
        QStringList sent, left;
        std::vector<Shown> shown;
        bool done = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmCombiEntrustTrade"),
            [&](QWidget* basket) {
                auto* grid = Child<QTableView>(basket, "dbgrdhEntrust");
                ASSERT_TRUE(grid);
                const QAbstractItemModel* m = grid->model();
                const int code = Column(m, QStringLiteral("证券代码"));
                // Only ticked rows are sent, so only these are noted. This has to happen before
                // "btnYes", since accepted rows leave the grid.
                for (int r = 0; r < m->rowCount(); ++r)
                    if (m->index(r, 0).data(Qt::EditRole).toString() == QStringLiteral("True"))
                        sent << m->index(r, code).data().toString();
                // Must come before the click on "btnYes", which can open the confirmation while
                // the click is still being handled.
                AnswerUntilResult(basket, shown);
                QTest::mouseClick(Child<QPushButton>(basket, "btnYes"), Qt::LeftButton);
                // The result being the last dialog noted is not enough, as it is noted before it
                // is answered. Only when the basket is the active modal widget again has the
                // result been closed, and the rows can be read.
                desk.WaitFor(
                    [&] {
                        return !shown.empty() && shown.back().caption == QStringLiteral("提示信息") &&
                               QApplication::activeModalWidget() == basket;
                    },
                    kStepMs, "the send's result");
                // Read before "btnNo", because the grid goes away with the dialog.
                for (int r = 0; r < m->rowCount(); ++r)
                    left << m->index(r, code).data().toString();
                QTest::mouseClick(Child<QPushButton>(basket, "btnNo"), Qt::LeftButton);
                done = true;
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(pane, "btnWithDrawAll"), Qt::LeftButton);
        ASSERT_TRUE(
            desk.WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kStepMs, "the basket sent and closed"));
        // With nothing sent, the comparisons of the sets below would have little to compare.
        ASSERT_FALSE(sent.isEmpty());
        QStringList seen;
        // Each dialog as caption/subtitle/row count/lines. SCOPED_TRACE adds this to the failures
        // reported from here to the end of the script.
        for (const Shown& x : shown)
            seen << x.caption + QLatin1Char('/') + x.subTitle + QLatin1Char('/') + QString::number(x.rows) +
                        QLatin1Char('/') + x.lines.join(QLatin1Char(','));
        SCOPED_TRACE(seen.join(QStringLiteral(" ; ")).toStdString());
        // Protects size() - 2 in the next line: the size is unsigned, so with fewer than two
        // dialogs the subtraction would wrap round or point before the confirmation.
        ASSERT_GE(shown.size(), 2u);
        // The dialog just before the result, whatever number came earlier.
        const Shown& confirm = shown[shown.size() - 2];
        EXPECT_EQ(confirm.caption, QStringLiteral("委托确认"));
        EXPECT_EQ(confirm.rows, sent.size()) << confirm.subTitle.toStdString();
        // Every sent row has its line: the accepted ones with their serial, the refused ones (rows
        // of his query-only fund, holdings the back office has no usable part of) with the reason.
        const Shown& result = shown.back();
        EXPECT_EQ(result.caption, QStringLiteral("提示信息"));
        QSet<QString> accepted, refused;
        QString batch;
        // Cell 0 is the code, cell 3 the serial and cell 4 the batch, counted from 0. A line
        // "a|b|c|0|e" has serial 0 and so counts "a" as refused; with another serial "a" is
        // accepted and "e" is its batch.
        for (const QString& line : result.lines) {
            const bool ok = line.section(QLatin1Char('|'), 3, 3) != QStringLiteral("0");
            (ok ? accepted : refused) << line.section(QLatin1Char('|'), 0, 0);
            if (ok)
                batch = line.section(QLatin1Char('|'), 4, 4);
        }
        // Together both sets must give back the codes sent, none lost and none added. They work by
        // code and not by row, so a share accepted in one row and refused in another stands in
        // both.
        EXPECT_EQ(accepted + refused, QSet<QString>(sent.begin(), sent.end()));
        EXPECT_TRUE(accepted.contains(QStringLiteral("600036")));
        // The first four characters decide: "下达成功" when nothing was refused, "下达部分" when something
        // was. What follows them is not compared.
        EXPECT_EQ(result.subTitle.isEmpty() ? QString() : result.subTitle.left(4),
                  refused.isEmpty() ? QStringLiteral("下达成功") : QStringLiteral("下达部分"));
        // 603999 was not ticked for lack of a price. It was therefore neither accepted nor
        // refused, and has to be added to the rows that stay.
        QSet<QString> stays = refused;
        stays << QStringLiteral("603999");
        EXPECT_EQ(QSet<QString>(left.begin(), left.end()), stays) << "the accepted rows leave, the others stay";

        // The entrust page lists them without a refresh; the simulated market fills them.
        ClickTab(w, QStringLiteral("委托查询"));
        // The page groups by batch: the send's batch is its row.
        EXPECT_TRUE(desk.WaitFor([&] { return listed(entrusts, batch); }, kStepMs, "the send's batch on the entrust page"));
        ClickTab(w, QStringLiteral("成交查询"));
        QWidget* deals = w->findChild<QWidget*>(QStringLiteral("frmMainRealDeal"));
        ASSERT_TRUE(deals);
        // Filling happens some time after the send, hence a wait and not a single look.
        EXPECT_TRUE(
            desk.WaitFor([&] { return listed(deals, QStringLiteral("600036")); }, kStepMs, "his sell of 600036 filled"));
        desk.CloseWithTab(QStringLiteral("多账户交易"));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), script}},
                          [](testing_support::BackOfficeFixture& bo) { bo.exec(QString::fromUtf8(kCombiBasketRows)); });
}

}  // namespace

namespace {

// The basket's workbook: two lines of one share (the first wins), a line of an unknown code and
// the total row.
QString BasketBook(const QString& path)
{
    TWorkbookWriter w(path);
    const int s = w.AddSheet();
    // The order of the titles fixes the column numbers used below: 0 is the code, 5 the price, 6
    // the quantity. Columns 1 and 7, name and money amount, get a title but no values.
    const QStringList titles = {QStringLiteral("证券代码"), QStringLiteral("证券名称"), QStringLiteral("交易市场"),
                                QStringLiteral("委托方向"), QStringLiteral("价格类型"), QStringLiteral("委托价格"),
                                QStringLiteral("委托数量"), QStringLiteral("委托金额")};
    for (int c = 0; c < titles.size(); ++c)
        w.WriteText(s, 0, c, titles[c]);
    // What the import should make of these: both lines of 600016 count as read, but the basket
    // keeps one row with 300; 999999 is the one failure; the total row counts as neither.
    const struct {
        const char *code, *amount;
    } lines[] = {{"600016", "300"}, {"600016", "500"}, {"999999", "100"}, {"合  计:", "900"}};
    // Row 0 holds the titles, so the data begin at row 1.
    int r = 1;
    for (const auto& l : lines) {
        w.WriteText(s, r, 0, QString::fromUtf8(l.code));
        w.WriteText(s, r, 2, QStringLiteral("上交所A"));
        w.WriteText(s, r, 3, QStringLiteral("买入"));
        w.WriteText(s, r, 4, QStringLiteral("限价"));
        // The price is written as a number while the quantity goes in as text, so the import meets
        // both kinds of cell.
        w.WriteNumber(s, r, 5, 5.2);
        w.WriteText(s, r, 6, QString::fromUtf8(l.amount));
        ++r;
    }
    // The file has to be written before its path is handed out, because the import opens it by
    // name.
    w.Save();
    return path;
}

}  // namespace

// In this window the basket is a page and not a dialog, so the script works on it directly and
// uses handlers only for the dialogs above it. The import comes first and leaves one row of
// 600016; adding a security must then raise the row count by exactly one. Nothing is sent, so the
// checks are all made on the window.
TEST(CombiBasketJourney, LinaImportsAWorkbookAndAddsAShareOnTheSpreadWindowsBasket)
{
    // Declared outside the script so that it outlives the whole journey; its destructor removes
    // the folder together with the workbook.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString book = BasketBook(folder.filePath(QStringLiteral("basket.xlsx")));
    const journeys::Script script = [book](Desk& desk) {
        // The basis board above with the demo's contracts, as on a station where nobody chose yet.
        QFile::remove(ProgramFile(QStringLiteral("config\\spreadingtrade\\SelectSpreadStock.ini")));
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("套利交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("套利交易"), 0);
        ASSERT_TRUE(w);
        ClickTab(w, QStringLiteral("组合交易"));
        QWidget* basket = nullptr;
        // The page is looked up again at each poll, as it may be created only after its tab was
        // clicked, and it also has to be visible.
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                basket = w->findChild<QWidget*>(QStringLiteral("frmCombiEntrustTrade"));
                return basket && basket->isVisible();
            },
            kStepMs, "the basket on its page"));
        auto* grid = Child<QTableView>(basket, "dbgrdhEntrust");
        ASSERT_TRUE(grid);

        // "导入": the file by "...", "确定", the count of what was read.
        QString picked, counted, tipAtEnd;
        bool quantityMode = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmClassPoolimpEntrust"),
            [&](QWidget* d) {
                d->activateWindow();
                // The dialog has to be the active window before the script goes on with it.
                ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == d; }, kStepMs, "the dialog"));
                // Nested inside the import dialog's handler and set up before "btnOpen", as the
                // file dialog opens over the import dialog during that click.
                testing_support::WhenModal(
                    [&](QWidget* files) {
                        auto* dialog = qobject_cast<QFileDialog*>(files);
                        ASSERT_TRUE(dialog);
                        testing_support::ChooseFile(dialog, book);
                        // accept() is protected in QFileDialog but public in QDialog. The call
                        // through the base class compiles, and being virtual it still runs the
                        // file dialog's own version.
                        static_cast<QDialog*>(dialog)->accept();
                    },
                    d, kStepMs);
                QTest::mouseClick(Child<QPushButton>(d, "btnOpen"), Qt::LeftButton);
                // The click on "btnOpen" comes back only after the file dialog has closed, so the
                // path is already in the field.
                picked = Child<QLineEdit>(d, "edtFilePath")->text();
                // On its round mark: the button is wider than its text.
                auto* quantity = Child<QRadioButton>(d, "rbAppend");
                QTest::mouseClick(quantity, Qt::LeftButton, {}, QPoint(6, quantity->height() / 2));
                // Noted before "btnOK", while the dialog still exists; the panels shown afterwards
                // depend on this choice.
                quantityMode = quantity->isChecked();
                testing_support::WhenModal(
                    [&](QWidget* box) {
                        // Only the first line of the box holds the counts; what follows is cut off
                        // at the line break.
                        counted = testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0);
                        // The progress tip is read while the result box is still open, and only if
                        // it is visible, so the text noted is the one the user sees beside the
                        // result.
                        if (auto* tip = d->findChild<QWidget*>(QStringLiteral("frmWaitTipBox")))
                            if (auto* label = Child<QLabel>(tip, "stxTip"); label && tip->isVisible())
                                tipAtEnd = label->text();
                        testing_support::CloseBox(box);
                    },
                    d, kStepMs);
                QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(basket, "kwbitbtnInstEnt"), Qt::LeftButton);
        // Exactly one row, although the workbook has two lines for 600016: the repeat must not add
        // a second.
        ASSERT_TRUE(desk.WaitFor(
            [&] { return journeys::RowsShowing(grid, QStringLiteral("600016")) == 1 && !QApplication::activeModalWidget(); },
            kStepMs, "the imported share in the basket"));
        EXPECT_EQ(picked, book);
        // Of the four lines, 600016 twice makes 2 and 999999 makes 1; the total row "合  计:"
        // appears in neither count.
        EXPECT_EQ(counted, QStringLiteral("成功导入2条,失败1条")) << "the repeat counts, the total row is no failure";
        EXPECT_EQ(tipAtEnd, QStringLiteral("读取文件完成"));
        EXPECT_TRUE(quantityMode);
        // The two panels are checked as a pair: the quantity import has to show one and hide the
        // other.
        EXPECT_TRUE(Child<QWidget>(basket, "Panel6")->isVisible()) << "the quantity ratio after a quantity import";
        EXPECT_FALSE(Child<QWidget>(basket, "Panel4")->isVisible());
        const QAbstractItemModel* m = grid->model();
        const int code = Column(m, QStringLiteral("证券代码")), amount = Column(m, QStringLiteral("导入数量"));
        ASSERT_GE(code, 0);
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->index(r, code).data().toString() == QStringLiteral("600016") && amount >= 0) {
                // Thousands separators are removed before comparing. 500 would mean that the
                // second line had replaced the first, 800 that the two had been added up.
                EXPECT_EQ(m->index(r, amount).data().toString().remove(QLatin1Char(',')), QStringLiteral("300"))
                    << "the first line of the share";
            }
        }

        // "增加证券": the code typed and taken from its list, a buy of 200 at 6.20, "确定", "关闭".
        int rowsBefore = m->rowCount();
        testing_support::WhenModalNamed(
            QStringLiteral("frmAddCombiStock"),
            [&](QWidget* d) {
                auto* code = Child<QWidget>(d, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
                ASSERT_TRUE(code);
                d->activateWindow();
                ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == d; }, kStepMs, "the dialog"));
                // The whole entry runs inside this call, including "btnYes". A box that complains
                // about the code, the price or the quantity therefore ends up in boxes, which is
                // expected to stay empty.
                const QStringList boxes = testing_support::RefuseBoxesDuring([&] {
                    QTest::mouseClick(code, Qt::LeftButton);
                    QTest::keyClicks(code, QStringLiteral("600028"));
                    // Down moves to the entry in the list under the field, and the Return after it
                    // takes that entry.
                    QTest::keyClick(code, Qt::Key_Down);
                    QTest::keyClick(code, Qt::Key_Return);
                    // Enter again leaves the code: it is checked and the unit's directions fill.
                    QTest::keyClick(code, Qt::Key_Return);
                    auto* direction = Child<QWidget>(d, "bcEntrustDirection")->findChild<QComboBox*>();
                    ASSERT_TRUE(direction);
                    // The directions depend on the checked code, so nothing can be chosen before
                    // they have arrived. The code field is printed on failure to show what was
                    // really entered.
                    ASSERT_TRUE(desk.WaitFor([&] { return direction->count() > 0; }, kStepMs, "the share's directions"))
                        << code->text().toStdString();
                    journeys::ChooseItem(direction, QStringLiteral("买入"), Qt::MatchContains);
                    auto* price = Child<QWidget>(d, "bcdtPrice")->findChild<QLineEdit*>();
                    QTest::mouseClick(price, Qt::LeftButton);
                    QTest::keyClicks(price, QStringLiteral("6.20"));
                    auto* lots = Child<QWidget>(d, "bcdtAmount")->findChild<QLineEdit*>();
                    QTest::mouseClick(lots, Qt::LeftButton);
                    QTest::keyClicks(lots, QStringLiteral("200"));
                    QTest::mouseClick(Child<QPushButton>(d, "btnYes"), Qt::LeftButton);
                });
                EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
                // "btnYes" adds the share but leaves the dialog open for another one, so it takes
                // a click of its own to close it.
                QTest::mouseClick(Child<QPushButton>(d, "btnClose"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(basket, "btnAdd"), Qt::LeftButton);
        // The row must be there and the dialog gone; the count after this is then final.
        ASSERT_TRUE(desk.WaitFor(
            [&] { return journeys::RowsShowing(grid, QStringLiteral("600028")) == 1 && !QApplication::activeModalWidget(); },
            kStepMs, "the added share in the basket"));
        // One row more than before, so the added share neither replaced the imported one nor came
        // in twice.
        EXPECT_EQ(grid->model()->rowCount(), rowsBefore + 1);
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->index(r, code).data().toString() == QStringLiteral("600028")) {
                const int lots = Column(m, QStringLiteral("委托数量"));
                ASSERT_GE(lots, 0);
                EXPECT_EQ(m->index(r, lots).data().toString().remove(QLatin1Char(',')), QStringLiteral("200"));
                const int price = Column(m, QStringLiteral("委托价格"));
                ASSERT_GE(price, 0);
                // Compared as text, because as a number 6.2 and 6.20 would be the same and the
                // lost zero would not show.
                EXPECT_EQ(m->index(r, price).data().toString(), QStringLiteral("6.20")) << "the share's two decimals";
            }
        }
        desk.Picture("spread-trading-basket", w);
        desk.CloseWithTab(QStringLiteral("套利交易"));
    };
    // No rows are added to the database and none are checked; the demo data are enough for lina's
    // steps.
    journeys::RunJourneys({{DemoOperator("lina"), script}}, {});
}
