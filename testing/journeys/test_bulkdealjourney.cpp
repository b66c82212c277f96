// "大宗交易" → "大宗交易成交确认" and "大宗交易成交查询" as zhangwei works them: he double-clicks
// his reported entrust, is asked about a price above the line's limit, is refused a deal number
// already used and confirms the deal with a new one; the deal shows below the entrusts and on
// the deal query, narrows the deal query to one deal, rolls his deal back and prints the ticket
// of his partly dealt entrust. With cash transfers on he sends a deal's transfer.
#include "testing/journeys/desk.h"
#include "testing/modal.h"
#include "testing/drawn.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// Reads the displayed text of every row in the titled column straight from the model, so rows
// scrolled out of view count too. List positions equal model row numbers, and Cell, RowRect and
// ClickRow rely on that when they turn a position back into a row.
QStringList Column(const QTableView* grid, const QString& title)
{
    QStringList texts;
    const QAbstractItemModel* m = grid->model();
    const int c = testing_support::ColumnTitled(grid, title);
    // A negative c marks a title that was not found. The loop then never runs and the list stays
    // empty, so lookups on it end in "not found" and no invalid column is read.
    for (int r = 0; c >= 0 && r < m->rowCount(); ++r)
        texts << m->index(r, c).data().toString();
    return texts;
}

// Finds the first row whose key column holds exactly this text, then reads the other column at the
// same row. A missing row or title gives an empty string, so comparing it with an expected text
// fails without a crash. For example, key 成交编号 with 880001 and title 成交价格 gives "10.85".
QString Cell(const QTableView* grid, const QString& key, const QString& value, const QString& title)
{
    const int row = int(Column(grid, key).indexOf(value));
    return row < 0 ? QString() : Column(grid, title).value(row);
}

// Clicks the visible tab whose trimmed caption matches, then waits until that tab is the current
// one. With no match nothing is clicked and the wait fails under the caption's name, unless the
// tab was already open. The tabs pointer is used unchecked, so callers must pass a real widget.
void OpenTab(Desk& desk, QTabWidget* tabs, const QString& caption)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).trimmed() == caption && tabs->isTabVisible(i))
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    EXPECT_TRUE(desk.WaitFor([&] { return tabs->tabText(tabs->currentIndex()).trimmed() == caption; }, kStepMs,
                             caption.toUtf8().constData()));
}

// Gives the on-screen rectangle of one cell in the row, in viewport coordinates, or an invalid
// rectangle when the key text is not in the grid. Callers check isValid() before they click.
QRect RowRect(QTableView* grid, const QString& key, const QString& value)
{
    const int row = int(Column(grid, key).indexOf(value));
    if (row < 0)
        return {};
    int column = 0;
    // A hidden column has no area to click, so this moves on to the first visible one. The bound
    // keeps the index within the model, stopping at the last column even if that is hidden too.
    while (column + 1 < grid->model()->columnCount() && grid->isColumnHidden(column))
        ++column;
    const QModelIndex at = grid->model()->index(row, column);
    // Scrolling has to come before visualRect, because the rectangle is relative to the viewport
    // and moves with it.
    grid->scrollTo(at);
    return grid->visualRect(at);
}

// Selects a row as a user would and waits until the grid's current row is that one. It does not
// wait for whatever the selection loads elsewhere, so callers wait for the dependent grid
// themselves. A failed ASSERT here returns from this helper only, and the calling script goes on.
void ClickRow(Desk& desk, QTableView* grid, const QString& key, const QString& value)
{
    const QRect at = RowRect(grid, key, value);
    ASSERT_TRUE(at.isValid()) << value.toStdString();
    const int row = int(Column(grid, key).indexOf(value));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_TRUE(desk.WaitFor([&] { return grid->currentIndex().row() == row; }, kStepMs, "the row"));
}

void Click(QWidget* page, const char* name)
{
    auto* b = Child<QAbstractButton>(page, name);
    ASSERT_TRUE(b) << name;
    // A disabled button swallows a simulated click silently. Checking first reports the button by
    // name, where otherwise a later wait would time out with a less helpful message.
    ASSERT_TRUE(b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

TEST(BulkDealJourney, ZhangweiConfirmsRollsBackAndTicketsABulkTradeDeal)
{
    // An ASSERT inside this lambda ends the script at that point but not the test body, so it is
    // used where the following steps would have nothing to work on. EXPECT records the failure and
    // lets the script continue.
    const journeys::Script zhangwei = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("大宗交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("大宗交易"), 0);
        ASSERT_TRUE(w);
        auto* tabs = Child<QTabWidget>(w, "pgMain");
        OpenTab(desk, tabs, QStringLiteral("大宗交易成交确认"));
        QWidget* page = Child<QWidget>(w, "fmBulkEntrustDeal");
        ASSERT_TRUE(page);
        auto* entrusts = Child<QTableView>(page, "dbgdExecuteInfo");
        auto* deals = Child<QTableView>(page, "dbgrdhInfo");
        const QString serial = QStringLiteral("委托序号"), dealNo = QStringLiteral("成交编号");
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(entrusts, QStringLiteral("964002")); }, kStepMs,
                                 "his reported entrust"));
        EXPECT_FALSE(Child<QWidget>(page, "BtnCashStatus")->isVisible()) << "hidden with cash transfers off";
        // A dealt entrust stays listed with "显示已成交".
        journeys::Tick(Child<QAbstractButton>(page, "ckbDealed"), true);

        // The partly dealt entrust: its valid deals below, the rolled-back one only when asked.
        ClickRow(desk, entrusts, serial, QStringLiteral("964001"));
        // The deal grid follows the selected entrust, and ClickRow has only confirmed the
        // selection, so the deals need their own wait before any cell is read.
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(deals, QStringLiteral("880001")); }, kStepMs,
                                 "the deals of 930003"));
        EXPECT_EQ(Cell(deals, dealNo, QStringLiteral("880001"), QStringLiteral("成交状态")), QStringLiteral("有效"));
        // Prices by the stock's tick, 0 as the market's price.
        EXPECT_EQ(Cell(deals, dealNo, QStringLiteral("880001"), QStringLiteral("成交价格")), QStringLiteral("10.85"));
        EXPECT_EQ(Cell(entrusts, serial, QStringLiteral("964003"), QStringLiteral("委托价格")), QStringLiteral("33.60"));
        EXPECT_EQ(Cell(entrusts, serial, QStringLiteral("964001"), QStringLiteral("委托价格")), QStringLiteral("市价"));
        // This absence means something only because 880001 has already been seen in the same grid.
        // An empty grid would pass it as well.
        EXPECT_FALSE(journeys::GridShows(deals, QStringLiteral("880003")));
        EXPECT_FALSE(Child<QWidget>(page, "BtnDeal")->isEnabled()) << "a partly dealt entrust takes no confirmation";
        desk.Picture("deal-bulkconfirm");
        journeys::Tick(Child<QAbstractButton>(page, "chkRoback"), true);
        ASSERT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(deals, QStringLiteral("880003")); }, kStepMs, "显示已回溯"));
        EXPECT_EQ(Cell(deals, dealNo, QStringLiteral("880003"), QStringLiteral("成交状态")), QStringLiteral("已回溯"));
        // Clears the filter again so that the rolled-back deals stay out of the grid for the steps
        // that follow.
        journeys::Tick(Child<QAbstractButton>(page, "chkRoback"), false);

        // The deal of the reported entrust, typed in the dialog.
        QStringList asked, refused, result;
        // Set as the last step of the dialog handler. If an ASSERT leaves the handler early it
        // stays false, and the wait after the double click reports the failure.
        bool entered = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmBulkEntrustDealItem"),
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("大宗交易成交确认"));
                EXPECT_FALSE(Child<QWidget>(dialog, "btnCheckOk")->isVisible());
                auto* price = Child<QLineEdit>(dialog, "edtPrice");
                auto* number = Child<QLineEdit>(dialog, "edtDealId");
                ASSERT_TRUE(price && number);
                EXPECT_TRUE(Child<QLineEdit>(dialog, "edtParAmount")->isReadOnly());
                // The price question depends on focus leaving edtPrice, and Qt delivers focus
                // changes to the active window, so the dialog must be in front before typing
                // starts.
                dialog->activateWindow();
                EXPECT_TRUE(desk.WaitFor([&] { return dialog->isActiveWindow(); }, kStepMs, "the dialog in front"));
                journeys::TypeOver(price, QStringLiteral("10.9"));
                // Going on to the deal number asks about the price left behind.
                testing_support::AnswerBoxes(&asked, 1, dialog);
                // 880001 already belongs to a deal of entrust 964001, so this one entry both moves
                // focus off the price and prepares the refusal that btnOk brings.
                journeys::TypeOver(number, QStringLiteral("880001"));
                EXPECT_TRUE(desk.WaitFor([&] { return !asked.isEmpty(); }, kStepMs, "the limit question"));
                // The amount follows the typed price: 436000.00 at 10.9 corresponds to a quantity
                // of 40,000.
                EXPECT_EQ(Child<QLineEdit>(dialog, "edtBalance")->text(), QStringLiteral("436000.00"));
                testing_support::AnswerBoxes(&refused, 1, dialog);
                QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOk"), Qt::LeftButton);
                EXPECT_TRUE(desk.WaitFor([&] { return !refused.isEmpty(); }, kStepMs, "the used number"));
                // A refusal must leave the dialog open. Only the deal number is typed again, and
                // the price of 10.9 already accepted is kept.
                EXPECT_TRUE(dialog->isVisible());
                journeys::TypeOver(number, QStringLiteral("880010"));
                testing_support::AnswerBoxes(&result, 1, dialog);
                QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOk"), Qt::LeftButton);
                entered = true;
            },
            kStepMs);
        // The rectangle is taken once and used for both the single and the double click, so the
        // row must stay in place between them. The single click comes first so that BtnDeal can be
        // checked for this selection before the dialog opens.
        const QRect reported = RowRect(entrusts, serial, QStringLiteral("964002"));
        ASSERT_TRUE(reported.isValid());
        QTest::mouseClick(entrusts->viewport(), Qt::LeftButton, {}, reported.center());
        ASSERT_TRUE(Child<QWidget>(page, "BtnDeal")->isEnabled());
        QTest::mouseDClick(entrusts->viewport(), Qt::LeftButton, {}, reported.center());
        // All three conditions are needed: the handler ran to its end, the result box was
        // recorded, and no modal window is left to block the clicks that follow.
        EXPECT_TRUE(desk.WaitFor([&] { return entered && !result.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "委托成交成功"));
        // value(0) yields an empty string when no box was recorded, so a missing message shows up
        // as a failed comparison and not as an out-of-range access.
        EXPECT_EQ(asked.value(0), QStringLiteral("输入的价格不符合指令限价是否继续？"));
        EXPECT_EQ(refused.value(0), QStringLiteral("成交编号已被使用，请尝试其他成交编号。"));
        EXPECT_EQ(result.value(0), QStringLiteral("委托成交成功!"));
        ClickRow(desk, entrusts, serial, QStringLiteral("964002"));
        ASSERT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(deals, QStringLiteral("880010")); }, kStepMs, "the new deal"));
        EXPECT_EQ(Cell(entrusts, serial, QStringLiteral("964002"), QStringLiteral("委托状态")), QStringLiteral("已成"));

        // On the deal query beside the seeded ones; the rolled-back one never.
        OpenTab(desk, tabs, QStringLiteral("大宗交易成交查询"));
        QWidget* query = Child<QWidget>(w, "FmBatchTradeDealQry");
        ASSERT_TRUE(query);
        auto* found = Child<QTableView>(query, "dealdbgrid");
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(found, QStringLiteral("880010")); }, kStepMs,
                                 "the deal on the query"));
        EXPECT_TRUE(journeys::GridShows(found, QStringLiteral("880001")));
        EXPECT_FALSE(journeys::GridShows(found, QStringLiteral("880003")));
        // A deal reads on the query as on the confirmation tab.
        EXPECT_EQ(Cell(found, dealNo, QStringLiteral("880010"), QStringLiteral("成交价格")), QStringLiteral("10.90"));
        EXPECT_EQ(Cell(found, dealNo, QStringLiteral("880001"), QStringLiteral("成交价格")), QStringLiteral("10.85"));
        // The comparison is on displayed text. The grid groups thousands, so the dialog's
        // 436000.00 is expected here as 436,000.00.
        EXPECT_EQ(Cell(found, dealNo, QStringLiteral("880010"), QStringLiteral("成交金额")), QStringLiteral("436,000.00"));
        desk.Picture("deal-bulkquery");
        // "高级查询" by the deal serial of 880001 keeps that deal only; "查询" keeps the condition.
        const QString seeded = Cell(found, dealNo, QStringLiteral("880001"), QStringLiteral("成交序号"));
        // An empty serial would leave the condition blank, and the narrowing below would then
        // prove nothing.
        ASSERT_FALSE(seeded.isEmpty());
        bool narrowed = false;
        testing_support::WhenModalNamed(
            QStringLiteral("fmBatchTradeDealQryCond"),
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("查询"));
                EXPECT_TRUE(Child<QWidget>(dialog, "bcEntrustDirection")->isVisible());
                auto* serialNo = Child<QLineEdit>(dialog, "edtDealNo");
                ASSERT_TRUE(serialNo);
                dialog->activateWindow();
                EXPECT_TRUE(desk.WaitFor([&] { return dialog->isActiveWindow(); }, kStepMs, "the dialog in front"));
                journeys::TypeOver(serialNo, seeded);
                QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOk"), Qt::LeftButton);
                narrowed = true;
            },
            kStepMs);
        Click(query, "btnQueryRealdeal");
        EXPECT_TRUE(desk.WaitFor([&] { return narrowed && !QApplication::activeModalWidget(); }, kStepMs, "高级查询"));
        EXPECT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(found, QStringLiteral("880010")); }, kStepMs,
                                 "the other deals left out"));
        // 880010 would also be gone from an empty grid, so the remaining 880001 shows that the
        // condition matched its deal.
        EXPECT_TRUE(journeys::GridShows(found, QStringLiteral("880001")));
        Click(query, "btnReflashRealdeal");
        EXPECT_TRUE(journeys::GridShows(found, QStringLiteral("880001")));
        EXPECT_FALSE(journeys::GridShows(found, QStringLiteral("880010")));

        // Rolled back without a question.
        OpenTab(desk, tabs, QStringLiteral("大宗交易成交确认"));
        ClickRow(desk, entrusts, serial, QStringLiteral("964002"));
        ASSERT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(deals, QStringLiteral("880010")); }, kStepMs, "the new deal"));
        ClickRow(desk, deals, dealNo, QStringLiteral("880010"));
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 1);
        Click(page, "BtnRolBack");
        EXPECT_TRUE(desk.WaitFor([&] { return !seen.isEmpty(); }, kStepMs, "the roll-back"));
        // The first recorded box must already be the success message. A confirmation question
        // shown before it would take index 0 and fail this check.
        EXPECT_EQ(seen.value(0), QStringLiteral("回溯对应的成交确认成功"));

        // The ticket of the partly dealt entrust and its deal.
        ClickRow(desk, entrusts, serial, QStringLiteral("964001"));
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(deals, QStringLiteral("880001")); }, kStepMs,
                                 "the deals of 930003"));
        ClickRow(desk, deals, dealNo, QStringLiteral("880001"));
        QString preview;
        testing_support::WhenModal(
            [&](QWidget* view) {
                preview = view->windowTitle();
                // The cast is unchecked and relies on the modal window being a QDialog. reject()
                // closes it as a cancel, which lets the wait below see that no modal window
                // remains.
                static_cast<QDialog*>(view)->reject();
            },
            nullptr, kStepMs);
        Click(page, "kwbitPrint");
        EXPECT_TRUE(
            desk.WaitFor([&] { return !preview.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs, "打印预览"));
        EXPECT_EQ(preview, QStringLiteral("打印预览"));

        // "参数定制": the two ticket folders, closed as they were.
        bool shown = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmBankParamSetting"),
            [&](QWidget* dialog) {
                EXPECT_TRUE(Child<QWidget>(dialog, "edtTemplatePath")->isVisible());
                QTest::mouseClick(Child<QAbstractButton>(dialog, "BtnNo"), Qt::LeftButton);
                shown = true;
            },
            kStepMs);
        Click(page, "btnSet");
        EXPECT_TRUE(desk.WaitFor([&] { return shown && !QApplication::activeModalWidget(); }, kStepMs, "参数定制"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("大宗交易")));
    };
    // Cash transfers off: a deal's settlement needs no transfer, so the new deal rolls back at once.
    const auto transfersOff = [](testing_support::BackOfficeFixture& bo) {
        // Must be in place for the BtnCashStatus check, which expects the button hidden. The other
        // test passes no setup and so keeps the shipped value.
        bo.exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 60254"));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), zhangwei}}, transfersOff, [](testing_support::BackOfficeFixture& bo) {
        const auto value = [&](const char* sql) { return bo.office().database().scalar(QString::fromUtf8(sql)).toString(); };
        // The rolled-back deal is still found by its number, so a roll-back marks the row and does
        // not delete it.
        EXPECT_EQ(value("select c_valid from trealdeal where vc_deal_no = '880010'"), QStringLiteral("2"));
        EXPECT_EQ(value("select c_busin_class from trealdeal where vc_deal_no = '880010'"), QStringLiteral("E"));
        // Read after the script, so this is the entrust's status once deal 880010 has been taken
        // back, not the dealt state seen on screen earlier.
        EXPECT_EQ(value("select c_entrust_status from tentrusts where l_entrust_serial_no = 964002"), QStringLiteral("4"));
    });
}

// With cash transfers on (60254, as the demo ships) the page shows "生成划款指令" and the cash status;
// zhangwei sends the transfer of deal 880001, whose settlement waits, and it is marked sent.
TEST(BulkDealJourney, ZhangweiSendsABulkDealsCashTransfer)
{
    const journeys::Script zhangwei = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("大宗交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("大宗交易"), 0);
        ASSERT_TRUE(w);
        OpenTab(desk, Child<QTabWidget>(w, "pgMain"), QStringLiteral("大宗交易成交确认"));
        QWidget* page = Child<QWidget>(w, "fmBulkEntrustDeal");
        ASSERT_TRUE(page);
        auto* entrusts = Child<QTableView>(page, "dbgdExecuteInfo");
        auto* deals = Child<QTableView>(page, "dbgrdhInfo");
        const QString serial = QStringLiteral("委托序号"), dealNo = QStringLiteral("成交编号"),
                      cash = QStringLiteral("划款指令状态");
        journeys::Tick(Child<QAbstractButton>(page, "ckbDealed"), true);
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(entrusts, QStringLiteral("964001")); }, kStepMs,
                                 "his partly dealt entrust"));
        ClickRow(desk, entrusts, serial, QStringLiteral("964001"));
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(deals, QStringLiteral("880001")); }, kStepMs,
                                 "the deals of 930003"));
        auto* send = Child<QAbstractButton>(page, "BtnCashStatus");
        ASSERT_TRUE(send && send->isVisible());
        // Two deals of the same entrust cover both states: 880001 has no transfer yet, while
        // 880002 already has one.
        EXPECT_EQ(Cell(deals, dealNo, QStringLiteral("880001"), cash), QStringLiteral("未生成"));
        EXPECT_EQ(Cell(deals, dealNo, QStringLiteral("880002"), cash), QStringLiteral("已生成"));
        ClickRow(desk, deals, dealNo, QStringLiteral("880002"));
        EXPECT_FALSE(send->isEnabled()) << "a sent transfer is not sent again";
        // The button follows the selected deal, so the selection has to move to 880001 before
        // Click, which insists on an enabled button.
        ClickRow(desk, deals, dealNo, QStringLiteral("880001"));
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 1);
        Click(page, "BtnCashStatus");
        EXPECT_TRUE(desk.WaitFor([&] { return !seen.isEmpty(); }, kStepMs, "the transfer's answer"));
        EXPECT_EQ(seen.value(0), QStringLiteral("成功生成资金划拨指令！"));
        ClickRow(desk, entrusts, serial, QStringLiteral("964001"));
        // Waits on the cell's text because 880001 was listed before the transfer too, and its mere
        // presence would end the wait at once. While the row is missing, Cell returns an empty
        // string and the wait simply continues.
        EXPECT_TRUE(
            desk.WaitFor([&] { return Cell(deals, dealNo, QStringLiteral("880001"), cash) == QStringLiteral("已生成"); },
                         kStepMs, "marked sent"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("大宗交易")));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), zhangwei}}, nullptr, [](testing_support::BackOfficeFixture& bo) {
        // Confirms in the database that the sent state was stored with the pending settlement and
        // is not just shown in the grid.
        EXPECT_EQ(bo.office()
                      .database()
                      .scalar(QStringLiteral("select c_cash_status from tpendsettle where l_serial_no = 964221"))
                      .toString(),
                  QStringLiteral("2"));
    });
}

}  // namespace
