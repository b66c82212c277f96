// "申购/投票交易" as zhangwei works it: opened from the side menu bar, the dispensed IPO
// instruction double-clicked in "指令查询", the issue price standing, "确定", the confirmation
// and the result answered; "委托查询" lists the subscriptions at once and the back office keeps
// them. In the company's trade mode neither tab offers an instruction page.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// Both query panes hold a grid with the same object name, DBGridEh1, so the search goes through
// the pane first; asking the window directly could return the other tab's grid. Null means that
// the pane or its grid is absent, and callers assert on it.
QAbstractItemView* PaneGrid(QWidget* w, const char* pane)
{
    QWidget* p = w->findChild<QWidget*>(QString::fromLatin1(pane));
    return p ? p->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1")) : nullptr;
}

// The tab of this caption on the tab widget, clicked.
using journeys::ClickTab;

// Hidden tabs are left out, so a page that exists but is switched off counts as not offered. The
// captions keep the tab order, which the list comparisons in the tests depend on.
QStringList TabCaptions(QTabWidget* tabs)
{
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            shown << tabs->tabText(i).trimmed();
    return shown;
}

// "确定" on the ticket, "申购确认" and the result answered: the confirmation's caption and text
// ("caption|text") and the result's text (empty when none came).
std::pair<QString, QString> SendIpoTicket(Desk& desk, QWidget* ticket)
{
    // Filled by the nested handlers through references, so this function must not return while a
    // handler could still run; the wait at its end covers that.
    QString confirmed, reported;
    testing_support::WhenModalNamed(
        QStringLiteral("frmErrorDlg"),
        [&](QWidget* confirmation) {
            // The caption and text are taken before the button is pressed, while the box is still
            // there to be read.
            confirmed = confirmation->windowTitle() + QLatin1Char('|') + testing_support::BoxText(confirmation);
            // The handler for the result is set up before the confirmation is accepted, because
            // that click is what brings the result. Both boxes are named frmErrorDlg, so the name
            // alone cannot tell them apart; the confirmation is passed along with the request.
            testing_support::WhenModalNamed(
                QStringLiteral("frmErrorDlg"),
                [&](QWidget* result) {
                    reported = testing_support::BoxText(result);
                    QTest::mouseClick(Child<QPushButton>(result, "btnEnter"), Qt::LeftButton);
                },
                kStepMs, confirmation);
            QTest::mouseClick(Child<QPushButton>(confirmation, "btnEnter"), Qt::LeftButton);
        },
        kStepMs);
    // Pressed only after the handler above is in place; in the other order the confirmation could
    // open with nobody to answer it.
    QTest::mouseClick(Child<QPushButton>(ticket, "btnYes"), Qt::LeftButton);
    // EXPECT is used because gtest's ASSERT macros need a function returning void. On a timeout
    // the caller gets an empty result text and has to judge that itself.
    EXPECT_TRUE(desk.WaitFor([&] { return !reported.isEmpty(); }, kStepMs, "the subscriptions' result"));
    return {confirmed, reported};
}

TEST(IpoVoteJourney, ZhangweiSubscribesTheDispensedInstructionAndFindsItListed)
{
    // An ASSERT that fails in here leaves only this lambda, not the whole test.
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("申购/投票交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("申购/投票交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "PageControl1");
        ASSERT_TRUE(pages);
        EXPECT_EQ(TabCaptions(pages), (QStringList{QStringLiteral("指令查询"), QStringLiteral("委托查询")}));
        QAbstractItemView* instructions = PaneGrid(w, "frmIpoVoteInstrQuery");
        ASSERT_TRUE(instructions);
        // The instruction is polled for because the grid may still be empty when the window
        // appears. The steps below need its row, so a timeout ends the script.
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(instructions, QStringLiteral("[732981]华辰申购")); },
                                 kStepMs, "the dispensed IPO instruction"));

        w->window()->activateWindow();
        // The security's row, double-clicked beside its caption (a click on the caption opens it).
        auto* tree = static_cast<QTreeView*>(instructions);
        // The search starts at 1 to stay off column 0, which holds the caption, and passes hidden
        // columns because they have no area to click. If column 1 is hidden and column 2 is shown,
        // the double click lands in column 2.
        int column = 1;
        while (tree->isColumnHidden(column))
            ++column;
        const QModelIndex row = instructions->model()->index(0, column);
        // Scrolling comes before visualRect is asked for: the rectangle of a cell outside the
        // visible area lies outside the viewport, and the click would miss it.
        instructions->scrollTo(row);
        // Item views receive mouse input on their viewport, and visualRect is given in viewport
        // coordinates, so both must refer to the same widget.
        QTest::mouseDClick(instructions->viewport(), Qt::LeftButton, {}, instructions->visualRect(row).center());

        QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmIpoGrid"));
        ASSERT_TRUE(ticket);
        auto* price = Child<QLineEdit>(ticket, "edtPrice2");
        ASSERT_TRUE(price);
        // The price arriving shows that the double click has filled the ticket. Only the start is
        // compared, so further decimals such as 12.360 pass too.
        ASSERT_TRUE(desk.WaitFor([&] { return price->text().startsWith(QStringLiteral("12.36")); }, kStepMs,
                                 "the issue price on the ticket"));
        EXPECT_TRUE(price->isReadOnly()) << "the issue price stands";
        auto* units = Child<QAbstractItemView>(ticket, "dbgEntrust");
        ASSERT_TRUE(units);
        EXPECT_TRUE(journeys::GridShows(units, QStringLiteral("恒远稳健增长混合")));

        // "参数定制": "申购参数设置" with its two ticks as zhangwei keeps them (none stored: off), left
        // unchanged.
        QString caption;
        // Each entry is a tick's label followed by its state, and the closing "-" stands for off.
        // The dialog's title comes back through caption.
        const QStringList ticks = journeys::ParamDialogTicks(desk, Child<QPushButton>(ticket, "sbSetParam"), caption);
        EXPECT_EQ(caption, QStringLiteral("申购参数设置"));
        EXPECT_EQ(ticks, (QStringList{QStringLiteral("委托数量截位需要提示-"), QStringLiteral("精简模式-")}));
        w->window()->activateWindow();
        // Activation goes through the window system and may take effect later, so the script waits
        // until the dialog has given the window back before it sends the ticket.
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs,
                                 "the window after 申购参数设置"));

        const auto [confirmed, reported] = SendIpoTicket(desk, ticket);
        ASSERT_FALSE(reported.isEmpty());
        EXPECT_TRUE(confirmed.startsWith(QStringLiteral("申购确认|"))) << confirmed.toStdString();
        EXPECT_TRUE(confirmed.contains(QStringLiteral("共2笔申购委托。"))) << confirmed.toStdString();
        EXPECT_TRUE(reported.contains(QStringLiteral("共2笔下达成功"))) << reported.toStdString();
        // The reset is checked on two sides: no rows are left in the units grid, and the issue
        // price is gone from its field.
        EXPECT_EQ(units->model()->rowCount(), 0) << "the ticket is reset";
        EXPECT_FALSE(price->text().startsWith(QStringLiteral("12.36"))) << price->text().toStdString();

        ClickTab(pages, QStringLiteral("委托查询"));
        QAbstractItemView* entrusts = PaneGrid(w, "frmIpoVoteEntrustQuery");
        ASSERT_TRUE(entrusts);
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                // The model is fetched anew on each poll and may be null, which counts as not
                // listed yet. Only column 0 of the top-level rows is searched.
                const QAbstractItemModel* m = entrusts->model();
                for (int r = 0; m && r < m->rowCount(); ++r)
                    if (m->index(r, 0).data().toString().contains(QStringLiteral("华辰申购")))
                        return true;
                return false;
            },
            kStepMs, "the subscriptions in the entrust query"));
        desk.Picture("ipovote", w);
        // The refresh hint shows once under the list.
        int hints = 0;
        // Each label adds 0 or 1. The visibility test keeps out labels on pages that are not in
        // front, so the sum counts what the user sees at this moment.
        for (QLabel* l : w->findChildren<QLabel*>())
            hints += l->isVisible() && l->text() == QStringLiteral("F5刷新当前数据");
        EXPECT_EQ(hints, 1);
        // The security's caption reads whole in the tree column.
        auto* entrustTree = qobject_cast<QTreeView*>(entrusts);
        ASSERT_TRUE(entrustTree);
        // The size hint is asked through the base class pointer because QTreeView redeclares
        // sizeHintForColumn as protected. A column narrower than the hint would cut the caption
        // short.
        EXPECT_GE(entrustTree->columnWidth(0), entrusts->sizeHintForColumn(0));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("申购/投票交易")));
    };
    journeys::RunJourney(DemoOperator("zhangwei"), script, [](testing_support::BackOfficeFixture& bo) {
        // The instruction number 981095 limits the count to rows born from the instruction; a
        // subscription typed by hand carries 0 there, as the next test checks.
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select count(*) from tentrusts where c_entrust_direction = 'C' and "
                                             "c_launch_flag = '7' and l_operator_no = 2 and l_daily_instruction_no = "
                                             "981095 and c_entrust_status = '4' and l_deal_amount = 0"))
                      .toInt(),
                  2)
            << "the back office keeps both subscriptions, reported and unfilled";
    });
}

// The shown text of the ticket's column of that title on the row (an account or one of its
// units) whose first shown cell reads First; the cell's index into At.
QString CellOf(QAbstractItemView* Grid, const QString& First, const QString& Title, QModelIndex* At = nullptr)
{
    const QAbstractItemModel* m = Grid->model();
    // The column is looked up by its header title, so the tests do not depend on column order. A
    // title that is not found gives "?", which no expected value equals.
    int column = -1;
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == Title)
            column = c;
    if (column < 0)
        return QStringLiteral("?");
    // A std::function is needed because the lambda calls itself. The walk is depth first: a row is
    // tested, then the rows beneath it, then its next sibling, so an account's units are reached
    // before the following account.
    std::function<QString(const QModelIndex&)> walk = [&](const QModelIndex& Parent) -> QString {
        for (int r = 0; r < m->rowCount(Parent); ++r) {
            // The text may match in whichever column of the row holds it, and the first matching
            // row wins, so First has to be distinctive within the grid.
            for (int c = 0; c < m->columnCount(Parent); ++c)
                if (m->index(r, c, Parent).data().toString().trimmed() == First) {
                    // At is written only on a match. Otherwise the caller's index stays invalid,
                    // which is how the test below notices a missing row.
                    if (At)
                        *At = m->index(r, column, Parent);
                    return m->index(r, column, Parent).data().toString();
                }
            // Child rows hang under the parent's column 0, the usual convention for Qt tree
            // models.
            const QString below = walk(m->index(r, 0, Parent));
            if (below != QStringLiteral("?"))
                return below;
        }
        return QStringLiteral("?");
    };
    return walk(QModelIndex());
}

// zhangwei types the subscription code 732981 and an amount by hand on a row without
// instruction: "计算" cuts it to the 1,000 unit; "确定" sends it beside the instruction's two.
TEST(IpoVoteJourney, ZhangweiTypesAnAmountOnHisAccountByHand)
{
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("申购/投票交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("申购/投票交易"), 0);
        ASSERT_TRUE(w);
        QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmIpoGrid"));
        ASSERT_TRUE(ticket);
        auto* code = Child<QWidget>(ticket, "BcStockCode1")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        ASSERT_TRUE(code);
        w->window()->activateWindow();
        // A widget gains keyboard focus only while its window is active, so setFocus below would
        // have no effect yet without this wait.
        ASSERT_TRUE(desk.WaitFor([&] { return w->window()->isActiveWindow(); }, kStepMs, "the desk active"));
        // The typing runs inside the guard so that a message box raised by a keystroke ends up in
        // the list and fails the check, instead of holding up the script.
        QStringList boxes = testing_support::RefuseBoxesDuring([&] {
            code->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(code, QStringLiteral("732981"));
            QTest::keyClick(code, Qt::Key_Return);  // the list's match
            QTest::keyClick(code, Qt::Key_Return);  // on
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        auto* units = Child<QAbstractItemView>(ticket, "dbgEntrust");
        ASSERT_TRUE(units);
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(units, QStringLiteral("恒远稳健增长混合")); }, kStepMs,
                                 "his accounts on the ticket"));
        // 成长先锋's first unit has no instruction: 2,500 typed on its row (the demo lists units as
        // accounts) stays its own, "计算" cuts it to the unit; the account's other unit keeps none.
        const QString unit = QStringLiteral("成长先锋-一号单元");
        QModelIndex cell;
        // This reads the starting amount and also fetches the cell's index, which is then used to
        // scroll to it and click it.
        EXPECT_EQ(CellOf(units, unit, QStringLiteral("申购数量"), &cell), QStringLiteral("0"));
        ASSERT_TRUE(cell.isValid());
        units->scrollTo(cell);
        QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, units->visualRect(cell).center());
        QTest::keyClick(units, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        // The view creates its editors as children of the viewport. Only a visible one is
        // accepted, since an editor that has been closed can linger there hidden.
        for (QLineEdit* e : units->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_TRUE(editor) << "F2 opens the amount's editor";
        boxes = testing_support::RefuseBoxesDuring([&] {
            // Selecting everything first makes the typed digits replace the 0 already there
            // instead of joining it.
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("2500"));
            QTest::keyClick(editor, Qt::Key_Return);
        });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        // The amount has to reach the model before the calculation is started. The check is only
        // for a change from 0, as the cell may format the number its own way.
        EXPECT_TRUE(desk.WaitFor([&] { return CellOf(units, unit, QStringLiteral("申购数量")) != QStringLiteral("0"); },
                                 kStepMs, "the typed amount"));
        QTest::mouseClick(Child<QPushButton>(ticket, "btnCalc"), Qt::LeftButton);
        // 2,500 is two whole units of 1,000 and a rest of 500; the rest is dropped, which leaves
        // 2,000.
        EXPECT_TRUE(desk.WaitFor([&] { return CellOf(units, unit, QStringLiteral("申购数量")) == QStringLiteral("2,000"); },
                                 kStepMs, "cut to the 1,000 unit"))
            << CellOf(units, unit, QStringLiteral("申购数量")).toStdString();
        EXPECT_EQ(CellOf(units, QStringLiteral("成长先锋-二号单元"), QStringLiteral("申购数量")), QStringLiteral("0"));
        // The amount of money follows the cut quantity: 2,000 at 12.36 is 24,720.00, whereas the
        // typed 2,500 would have given 30,900.00.
        EXPECT_EQ(CellOf(units, unit, QStringLiteral("申购金额")), QStringLiteral("24,720.00"));
        const auto [confirmed, reported] = SendIpoTicket(desk, ticket);
        // The instruction's two subscriptions and the typed one go out together, hence three.
        EXPECT_TRUE(confirmed.contains(QStringLiteral("共3笔申购委托。"))) << confirmed.toStdString();
        EXPECT_TRUE(reported.contains(QStringLiteral("共3笔下达成功"))) << reported.toStdString();
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("申购/投票交易")));
    };
    journeys::RunJourney(DemoOperator("zhangwei"), script, [](testing_support::BackOfficeFixture& bo) {
        // All matching rows are joined into one string, so a single comparison checks asset,
        // amount and number of rows: a second row would add a comma and another pair, and no row
        // would give an empty string.
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select group_concat(l_asset_id || ':' || cast(l_entrust_amount as integer)) "
                                             "from tentrusts where c_entrust_direction = 'C' and l_operator_no = 2 and "
                                             "l_daily_instruction_no = 0 and vc_report_code = '732981'"))
                      .toString(),
                  QStringLiteral("71:2000"))
            << "the typed subscription, outside the instruction";
    });
}

TEST(IpoVoteJourney, InTheCompanysTradeModeNeitherTabHasAnInstructionPage)
{
    // The script relies on the trade mode set by the callback at the end of this test; with the
    // demo's own setting the first tab widget also shows the instruction page, as the first test
    // expects.
    const journeys::Script script = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("申购/投票交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("申购/投票交易"), 0);
        ASSERT_TRUE(w);
        auto* ipoPages = Child<QTabWidget>(w, "PageControl1");
        auto* votePages = Child<QTabWidget>(w, "pgcVoteQuery");
        ASSERT_TRUE(ipoPages && votePages);
        EXPECT_EQ(TabCaptions(ipoPages), QStringList{QStringLiteral("委托查询")});
        EXPECT_EQ(TabCaptions(votePages), QStringList{QStringLiteral("委托查询")});
        // TabCaptions would also pass over a page that is merely hidden; this makes sure that the
        // instruction pane does not exist in the window at all.
        EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("frmIpoVoteInstrQuery")));
        EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("frmIpoGrid"))) << "the ticket works without instructions";
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("申购/投票交易")));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), script}}, [](testing_support::BackOfficeFixture& bo) {
        // Here the callback prepares the data instead of checking it afterwards as in the other
        // tests. Only company 1 is switched.
        bo.exec(QStringLiteral("update tcompanyinfo set c_instruction_mode = '2' where l_company_no = 1"));
    });
}

}  // namespace
