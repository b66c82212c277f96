// The check tabs of "大宗交易" and "固定收益" as zhangwei works them from "交易管理": he declines
// and then confirms the withdraw of a reported bulk-trade entrust, which reads withdrawn; he
// traces a fixed-income deal back, is refused for the deal whose transfer went out and prints
// its ticket. lina lists his confirmations waiting on "固定收益成交确认复核".
#include "testing/journeys/desk.h"
#include "testing/modal.h"
#include "testing/drawn.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

// The texts of one shown column by its title, row by row.
QStringList Column(const QTableView* grid, const QString& title)
{
    // A negative column leaves the list empty, so callers see no match instead of reading a wrong
    // column. The texts keep the model's row order, which is why the helpers below can use a
    // position in this list as a model row.
    QStringList texts;
    const QAbstractItemModel* m = grid->model();
    const int c = testing_support::ColumnTitled(grid, title);
    for (int r = 0; c >= 0 && r < m->rowCount(); ++r)
        texts << m->index(r, c).data().toString();
    return texts;
}

// The text in column Title of the row whose column Key shows Value.
QString Cell(const QTableView* grid, const QString& key, const QString& value, const QString& title)
{
    // The first matching row wins when the value appears twice. A missing row and a cell that is
    // blank both come back as an empty string, so a caller that must tell them apart checks for
    // the row first.
    const int row = int(Column(grid, key).indexOf(value));
    return row < 0 ? QString() : Column(grid, title).value(row);
}

void OpenTab(Desk& desk, QTabWidget* tabs, const QString& caption)
{
    // Hidden tabs are passed over because they have no place on the bar to click. If no visible
    // tab carries the caption, nothing is clicked and the wait below reports it, unless that tab
    // is already current.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).trimmed() == caption && tabs->isTabVisible(i))
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    EXPECT_TRUE(desk.WaitFor([&] { return tabs->tabText(tabs->currentIndex()).trimmed() == caption; }, kStepMs,
                             caption.toUtf8().constData()));
}

// A click on the row showing Value in column Key, off any cell that acts.
void ClickRow(Desk& desk, QTableView* grid, const QString& key, const QString& value)
{
    const int row = int(Column(grid, key).indexOf(value));
    // A fatal assertion returns from this helper only. The calling script goes on, so its later
    // checks can fail as well when the row was not there.
    ASSERT_GE(row, 0) << value.toStdString();
    // Finds the first shown column, since a hidden cell has no area to click. With columns 0 and 1
    // hidden the click goes to column 2. The bound on column + 1 stops at the last column, so the
    // index stays valid even if none is shown.
    int column = 0;
    while (column + 1 < grid->model()->columnCount() && grid->isColumnHidden(column))
        ++column;
    const QModelIndex at = grid->model()->index(row, column);
    // The rectangle of a cell is given in viewport coordinates and lies outside the viewport while
    // the row is scrolled away, so the scroll has to come before the rectangle is asked for.
    grid->scrollTo(at);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
    EXPECT_TRUE(desk.WaitFor([&] { return grid->currentIndex().row() == row; }, kStepMs, "the row"));
}

void Click(QWidget* page, const char* name)
{
    // Looked up and checked before the press, because Qt drops mouse events on a disabled button
    // and the test would then only time out later. A press that opens a modal box may not return
    // until the box is closed, so callers arm their answer before calling this.
    auto* b = Child<QAbstractButton>(page, name);
    ASSERT_TRUE(b) << name;
    ASSERT_TRUE(b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// "复核" on the review list's record ConfirmNo, its question answered by Button ("btnYes"
// passes, "btnNo" refuses). The first line of the box that follows.
QString Review(Desk& desk, QWidget* review, const QString& confirmNo, const char* button)
{
    ClickRow(desk, Child<QTableView>(review, "dbgdExecuteInfo"), QStringLiteral("复核序号"), confirmNo);
    // Receives two texts in order: the question, put in by the handler below, and then the box
    // that tells the result, put in by AnswerBoxes. The handler holds this list by reference, so
    // the wait further down must run before the function returns.
    QStringList seen;
    testing_support::WhenModalNamed(
        QStringLiteral("frmAppYesNoCancel"),
        [&, button](QWidget* box) {
            seen << testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0).trimmed();
            // Armed before the button is pressed, because the result box can come up while that
            // press is still being handled.
            testing_support::AnswerBoxes(&seen, 1);
            QTest::mouseClick(Child<QAbstractButton>(box, button), Qt::LeftButton);
        },
        kStepMs);
    Click(review, "btnCheck");
    // Both conditions are needed. Two texts show that the question and the result were seen, and
    // the absence of a modal widget shows that the page can be clicked again.
    EXPECT_TRUE(desk.WaitFor([&] { return seen.size() == 2 && !QApplication::activeModalWidget(); }, kStepMs, "复核"));
    EXPECT_EQ(seen.value(0), QStringLiteral("复核成交确认[") + confirmNo + QStringLiteral("]："));
    return seen.value(1);
}

// As the demo ships, fixed-income confirmations go through review and lina may query 利率债组合
// beside reviewing it; the line of the waiting confirmations has its deals left to their review.
void WaitingReviews(testing_support::BackOfficeFixture& bo)
{
    // The instruction and its stock row are given the same status, so the two tables agree about
    // instruction 964151.
    for (const char* table : {"tinstruction", "tinstructionstock"})
        bo.exec(QStringLiteral("update %1 set c_deal_execute_status = '1' where l_daily_instruction_no = 964151")
                    .arg(QLatin1String(table)));
    // Quantity and balance are cleared together, so the line does not keep money for a quantity it
    // no longer has.
    bo.exec(QStringLiteral("update tinstructionstock set l_today_deal_amount = 0, en_today_deal_balance = 0 where "
                           "l_daily_instruction_no = 964151"));
}

// The review list of "固定收益" as its reviewer opens it from "交易管理"; null when it did not open.
QWidget* OpenReviewList(Desk& desk)
{
    desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("固定收益"));
    QWidget* f = desk.WaitForWindow(QStringLiteral("固定收益"), 0);
    if (!f)
        return nullptr;
    // The query tab 成交查询 is also worked through a widget named FixedIncomeCheckForm, so the wanted
    // tab is brought to the front before the lookup.
    OpenTab(desk, Child<QTabWidget>(f, "pgMain"), QStringLiteral("固定收益成交确认复核"));
    return Child<QWidget>(f, "FixedIncomeCheckForm");
}

// Each script keeps to its own records: zhangwei works entrusts and the deals GS0001 and GS0002,
// lina the confirmations 964301 and 964302. The last function passed to RunJourneys then reads the
// tables, so the outcome is checked in the database as well as on the screen.
TEST(DealCheckJourney, ZhangweiWithdrawsAnEntrustAndTracesBackAndTicketsADeal)
{
    const journeys::Script zhangwei = [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("大宗交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("大宗交易"), 0);
        ASSERT_TRUE(w);
        OpenTab(desk, Child<QTabWidget>(w, "pgMain"), QStringLiteral("大宗交易委托查询"));
        QWidget* page = Child<QWidget>(w, "BulkEntructionCheckForm");
        ASSERT_TRUE(page);
        auto* grid = Child<QTableView>(page, "dbgdExecuteInfo");
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("964002")); }, kStepMs,
                                 "his reported entrust"));
        const QString serial = QStringLiteral("委托序号"), status = QStringLiteral("委托状态");
        EXPECT_FALSE(journeys::GridShows(grid, QStringLiteral("964003"))) << "done entrusts wait for 显示已成交";
        EXPECT_EQ(Cell(grid, serial, QStringLiteral("964002"), QStringLiteral("证券名称")), QStringLiteral("平安银行"));
        // The status is kept as the grid words it, so that the check after the declined withdraw
        // compares against what was shown before and needs no fixed text.
        const QString reported = Cell(grid, serial, QStringLiteral("964002"), status);

        // Declined: as it was.
        ClickRow(desk, grid, serial, QStringLiteral("964002"));
        // Filled from inside the handler, so a text here proves that the box came up. Waiting only
        // for no modal widget could succeed before the box had even opened.
        QString asked;
        testing_support::WhenModal(
            [&](QWidget* box) {
                asked = box->windowTitle();
                QTest::keyClick(box, Qt::Key_Escape);
            },
            nullptr, kStepMs);
        Click(page, "btnBack");
        EXPECT_TRUE(
            desk.WaitFor([&] { return !asked.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs, "撤单确认"));
        EXPECT_EQ(asked, QStringLiteral("撤单确认"));
        EXPECT_EQ(Cell(grid, serial, QStringLiteral("964002"), status), reported);

        // Confirmed: "撤单下达成功。", and with "显示已撤销" it reads withdrawn.
        ClickRow(desk, grid, serial, QStringLiteral("964002"));
        QString outcome;
        testing_support::WhenModal(
            [&](QWidget* box) {
                // The result box follows from pressing btnEnter, so its handler is armed inside
                // the first one and ahead of that press. The confirmation is passed along as the
                // box already on the screen.
                testing_support::WhenModal(
                    [&](QWidget* result) {
                        outcome = testing_support::BoxText(result);
                        testing_support::CloseBox(result);
                    },
                    box, kStepMs);
                QTest::mouseClick(Child<QAbstractButton>(box, "btnEnter"), Qt::LeftButton);
            },
            nullptr, kStepMs);
        Click(page, "btnBack");
        EXPECT_TRUE(
            desk.WaitFor([&] { return !outcome.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs, "撤单下达成功"));
        EXPECT_TRUE(outcome.contains(QStringLiteral("撤单下达成功。"))) << outcome.toStdString();
        QStringList seen;
        // Without 显示已撤销 ticked, a withdrawn entrust leaves the list. Its absence here followed by
        // its return after the tick shows that the filter works, and not just that the status text
        // changed.
        EXPECT_FALSE(journeys::GridShows(grid, QStringLiteral("964002")));
        journeys::Tick(Child<QAbstractButton>(page, "ckbCancel"), true);
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("964002")); }, kStepMs,
                                 "the withdrawn entrust"));
        EXPECT_EQ(Cell(grid, serial, QStringLiteral("964002"), status), QStringLiteral("已撤"));

        // "高级查询" over a past day: his done entrust from the history table.
        journeys::Tick(Child<QAbstractButton>(page, "ckbDealed"), true);
        // Set as the last step of the handler. A failed assertion in there leaves only the
        // handler, so this stays false and the wait after the click reports the query as
        // unanswered.
        bool answered = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmBulkEntrustQryDlg"),
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("查询"));
                auto* from = Child<QDateTimeEdit>(dialog, "kwdtpDateFrom");
                auto* to = Child<QDateTimeEdit>(dialog, "kwdtpDateTo");
                ASSERT_TRUE(from && to);
                auto* tick = from->findChild<QCheckBox*>();
                ASSERT_TRUE(tick);
                // Clicks near the left edge, where the check indicator is drawn, at half the
                // height of the box. The centre of a wide check box can fall outside the part that
                // reacts.
                QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(6, tick->height() / 2));
                EXPECT_TRUE(to->findChild<QCheckBox*>()->isChecked()) << "ticking one date ticks the other";
                // Each date is moved back 12 days from what its own box shows, so a box reading
                // the 20th is typed as the 8th. Both ends move, which keeps the range in the past
                // instead of stretching it up to today.
                journeys::TypeDate(from, from->date().addDays(-12));
                journeys::TypeDate(to, to->date().addDays(-12));
                QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOk"), Qt::LeftButton);
                answered = true;
            },
            kStepMs);
        Click(page, "btnQuery");
        EXPECT_TRUE(desk.WaitFor([&] { return answered && !QApplication::activeModalWidget(); }, kStepMs, "高级查询"));
        EXPECT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(grid, QStringLiteral("964009")); }, kStepMs, "the past entrust"));
        // Checked only after 964009 has arrived, because until then the grid may still hold the
        // rows of the earlier query.
        EXPECT_FALSE(journeys::GridShows(grid, QStringLiteral("964001")));

        // Ctrl+Alt+P with the main window in front: the statement in "查看器".
        w->window()->activateWindow();
        // Activation is only a request to the window system and takes effect later. Qt matches
        // shortcuts against the active window, so the key press has to wait for it.
        EXPECT_TRUE(desk.WaitFor([&] { return w->window()->isActiveWindow(); }, kStepMs, "the main window"));
        ClickRow(desk, grid, serial, QStringLiteral("964009"));
        QString statement;
        testing_support::WhenModalNamed(
            QStringLiteral("frmSqlTextView"),
            [&](QWidget* viewer) {
                // If the memo is not found the statement stays empty, and the wait below fails
                // with a message instead of the handler crashing on a null pointer. The viewer is
                // closed either way, so it cannot block the steps that follow.
                if (auto* memo = viewer->findChild<QPlainTextEdit*>(QStringLiteral("moSQLText")))
                    statement = memo->toPlainText();
                QTest::mouseClick(Child<QAbstractButton>(viewer, "btnClose"), Qt::LeftButton);
            },
            kStepMs);
        QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(
            desk.WaitFor([&] { return !statement.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs, "查看器"));
        EXPECT_TRUE(statement.contains(QStringLiteral("from thisentrusts a"))) << statement.toStdString();

        // "打印" previews the list; "导出" writes it.
        QString previewed;
        testing_support::WhenModal(
            [&](QWidget* dialog) {
                // The added full stop makes the text non-empty even for a preview without a title,
                // so the wait can use it as the sign that the dialog was seen.
                previewed = dialog->windowTitle() + QLatin1Char('.');
                static_cast<QDialog*>(dialog)->reject();
            },
            nullptr, kStepMs);
        Click(page, "btnPrint");
        EXPECT_TRUE(desk.WaitFor([&] { return !previewed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the print preview"));
        // The folder is new and empty, so a workbook found at this path can only come from this
        // export. It is deleted with its contents when the script ends, and must therefore outlive
        // the wait for the file.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString book = folder.filePath(QStringLiteral("entrusts.xlsx"));
        testing_support::WhenModalNamed(
            QStringLiteral("ExportDialog"),
            [&](QWidget* dialog) {
                testing_support::ChooseFile(dialog, book);
                static_cast<QDialog*>(dialog)->accept();
            },
            kStepMs);
        Click(page, "btnExport");
        EXPECT_TRUE(desk.WaitFor([&] { return QFileInfo::exists(book); }, kStepMs, "the exported workbook"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("大宗交易")));

        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("固定收益"));
        QWidget* f = desk.WaitForWindow(QStringLiteral("固定收益"), 0);
        ASSERT_TRUE(f);
        OpenTab(desk, Child<QTabWidget>(f, "pgMain"), QStringLiteral("成交查询"));
        QWidget* deals = Child<QWidget>(f, "FixedIncomeCheckForm");
        ASSERT_TRUE(deals);
        auto* list = Child<QTableView>(deals, "dbgdExecuteInfo");
        const QString dealNo = QStringLiteral("成交编号");
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("GS0002")); }, kStepMs, "his deals"));
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("GS0003"))) << "traced deals wait for 显示已回溯";

        // The deal whose transfer went out is refused.
        ClickRow(desk, list, dealNo, QStringLiteral("GS0001"));
        // The list is reused from the steps above and the wait tests only that it is not empty, so
        // an old text left in it would end the wait at once.
        seen.clear();
        testing_support::AnswerBoxes(&seen, 1);
        Click(deals, "btnBack");
        EXPECT_TRUE(desk.WaitFor([&] { return !seen.isEmpty(); }, kStepMs, "the refusal"));
        EXPECT_EQ(seen.value(0), QStringLiteral("回溯对应的成交确认出错。"));

        ClickRow(desk, list, dealNo, QStringLiteral("GS0002"));
        seen.clear();
        testing_support::AnswerBoxes(&seen, 1);
        Click(deals, "btnBack");
        EXPECT_TRUE(desk.WaitFor([&] { return !seen.isEmpty(); }, kStepMs, "the trace-back"));
        EXPECT_EQ(seen.value(0), QStringLiteral("回溯对应的成交确认成功"));
        // On this page ckbDealed brings in the traced deals, while on the bulk-trade page the same
        // name brought in the done ones. GS0003 was hidden until now, so its arrival shows that
        // the list has been reloaded before the state of GS0002 is read.
        journeys::Tick(Child<QAbstractButton>(deals, "ckbDealed"), true);
        ASSERT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("GS0003")); }, kStepMs, "显示已回溯"));
        EXPECT_EQ(Cell(list, dealNo, QStringLiteral("GS0002"), QStringLiteral("状态")), QStringLiteral("已回溯"));
        // The row is looked up again because the reload may have moved it. If the deal were
        // missing, the index would be invalid and the colour with it, so the comparison with red
        // would fail.
        const int traced = int(Column(list, dealNo).indexOf(QStringLiteral("GS0002")));
        EXPECT_EQ(list->model()->index(traced, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

        // "打印交易单" of the deal that stays: its ticket in "打印预览".
        ClickRow(desk, list, dealNo, QStringLiteral("GS0001"));
        QString preview;
        testing_support::WhenModal(
            [&](QWidget* view) {
                preview = view->windowTitle();
                static_cast<QDialog*>(view)->reject();
            },
            nullptr, kStepMs);
        Click(deals, "kwbitPrint");
        EXPECT_TRUE(
            desk.WaitFor([&] { return !preview.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs, "打印预览"));
        EXPECT_EQ(preview, QStringLiteral("打印预览"));

        // "参数定制": the two ticket folders only, closed as they were.
        bool shown = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmBankParamSetting"),
            [&](QWidget* dialog) {
                // The check box must exist in the dialog but be hidden, so this tests that the
                // page narrows a dialog that holds more settings. BtnNo leaves without confirming.
                EXPECT_TRUE(Child<QWidget>(dialog, "edtTemplatePath")->isVisible());
                EXPECT_TRUE(Child<QWidget>(dialog, "edtSavePath")->isVisible());
                EXPECT_FALSE(Child<QWidget>(dialog, "chkSecondConfirm")->isVisible());
                QTest::mouseClick(Child<QAbstractButton>(dialog, "BtnNo"), Qt::LeftButton);
                shown = true;
            },
            kStepMs);
        Click(deals, "KwBitSet");
        EXPECT_TRUE(desk.WaitFor([&] { return shown && !QApplication::activeModalWidget(); }, kStepMs, "参数定制"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("固定收益")));
    };
    const journeys::Script lina = [](Desk& desk) {
        QWidget* review = OpenReviewList(desk);
        ASSERT_TRUE(review);
        auto* list = Child<QTableView>(review, "dbgdExecuteInfo");
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("964301")); }, kStepMs,
                                 "zhangwei's waiting confirmations"));
        EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("964302")));
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("964303"))) << "passed ones wait for 显示复核通过";
        EXPECT_EQ(Cell(list, QStringLiteral("复核序号"), QStringLiteral("964301"), QStringLiteral("状态")),
                  QStringLiteral("未复核"));
        // The button exists on this form too, and zhangwei uses it to trace deals back, but the
        // review list must not offer it.
        EXPECT_FALSE(Child<QWidget>(review, "btnBack")->isVisible());
        // This tick is also needed further down: with passed confirmations shown, 964301 stays in
        // the list after its review and its new status can be read there.
        journeys::Tick(Child<QAbstractButton>(review, "chkCheck"), true);
        ASSERT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("964303")); }, kStepMs, "显示复核通过"));
        // "复核": "是" passes 964301 (its deal booked as zhangwei's), "否" refuses 964302.
        const auto review1 = [&](const QString& confirmNo, const char* button, const QString& told) {
            EXPECT_EQ(Review(desk, review, confirmNo, button), told);
        };
        review1(QStringLiteral("964301"), "btnYes", QStringLiteral("复核通过！"));
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                return Cell(list, QStringLiteral("复核序号"), QStringLiteral("964301"), QStringLiteral("状态")) ==
                       QStringLiteral("复核通过");
            },
            kStepMs, "passed"));
        review1(QStringLiteral("964302"), "btnNo", QStringLiteral("复核拒绝！"));
        // The filter for refused confirmations is left unticked, so a refusal shows as the row
        // leaving the list, unlike the pass above.
        EXPECT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(list, QStringLiteral("964302")); }, kStepMs,
                                 "refused ones wait for 显示复核拒绝"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("固定收益")));
    };
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"), zhangwei}, {DemoOperator("lina"), lina}}, WaitingReviews,
        [](testing_support::BackOfficeFixture& bo) {
            // Reads a single value as text, so that codes, counts and joined rows can be compared
            // with plain strings.
            const auto value = [&](const char* sql) {
                return bo.office().database().scalar(QString::fromUtf8(sql)).toString();
            };
            EXPECT_EQ(value("select c_entrust_status from tentrusts where l_entrust_serial_no = 964002"),
                      QStringLiteral("9"));
            // Tracing back keeps the row and marks it: the traced deal reads 2, and the deal that
            // was refused still reads 1.
            EXPECT_EQ(value("select c_valid from trealdeal where l_deal_no = 4102"), QStringLiteral("2"));
            EXPECT_EQ(value("select c_valid from trealdeal where l_deal_no = 4101"), QStringLiteral("1"));
            // The inner query sorts by confirmation number so that the joined text has a fixed
            // order. In 2:3,3:3 the first pair is 964301, passed, and the second 964302, refused,
            // both by operator 3, who is lina.
            EXPECT_EQ(value("select group_concat(c_check_status || ':' || l_check_operator, ',') from (select * from "
                            "tcheckoutconfirm where l_confirm_no in (964301, 964302) order by l_confirm_no)"),
                      QStringLiteral("2:3,3:3"));
            // The cast drops the fraction, so the amount reads 1500 and not 1500.0. The deal
            // carries operator 2 and not the reviewer's 3, which shows that passing a review books
            // it for the one who asked for it.
            EXPECT_EQ(value("select c_busin_class || '|' || cast(en_deal_amount as integer) || '|' || l_operator_no from "
                            "trealdeal where vc_deal_no = 'GS0011'"),
                      QStringLiteral("I|1500|2"));
        });
}

// With cash transfers on (60254) lina passes zhangwei's waiting confirmation 964301: its booked
// deal's settlement reaches the fund-transfer library and reads sent.
TEST(DealCheckJourney, LinaPassesAReviewAndTheDealsTransferGoesOut)
{
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              QWidget* review = OpenReviewList(desk);
              ASSERT_TRUE(review);
              auto* list = Child<QTableView>(review, "dbgdExecuteInfo");
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("964301")); }, kStepMs,
                                       "zhangwei's waiting confirmations"));
              // An empty journal at the start means that a line found after the review was written
              // by that review.
              EXPECT_TRUE(journeys::CashWireJournal().isEmpty());
              EXPECT_EQ(Review(desk, review, QStringLiteral("964301"), "btnYes"), QStringLiteral("复核通过！"));
              // Here the filter for passed confirmations stays unticked, so the pass shows as the
              // row leaving the list. In the journey above it was ticked and the row stayed.
              EXPECT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(list, QStringLiteral("964301")); }, kStepMs,
                                       "passed ones wait for 显示复核通过"));
              const QList<QJsonObject> lines = journeys::CashWireJournal();
              // Fatal on purpose, because the lookups below take the first line and an empty list
              // has none.
              ASSERT_EQ(lines.size(), 1) << "one command for the booked deal's one settlement";
              // The fields of a journal line are keyed by their offset written as text, so 312 is
              // looked up as "312". A key that is not there gives an empty string, and the check
              // on it then fails.
              const auto text = [&](int Offset) { return lines.first().value(QString::number(Offset)).toString(); };
              EXPECT_TRUE(text(312).contains(QStringLiteral("31001228010001"))) << "the fund's own account";
              EXPECT_TRUE(text(356).contains(QStringLiteral("23国债10"))) << text(356).toStdString();
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("固定收益")));
          }}},
        [](testing_support::BackOfficeFixture& bo) { WaitingReviews(bo); },
        [](testing_support::BackOfficeFixture& bo) {
            auto& db = bo.office().database();
            const QString deal = db.scalar(QStringLiteral("select cast(l_deal_no as text) from trealdeal where vc_deal_no = "
                                                          "'GS0011'"))
                                     .toString();
            ASSERT_FALSE(deal.isEmpty()) << "the deal booked as zhangwei's";
            // The confirmation must point at the very deal that was booked, which ties the review
            // to the settlement checked next.
            EXPECT_EQ(db.scalar(QStringLiteral("select l_execconfirm_no from tcheckoutconfirm where l_confirm_no = 964301"))
                          .toString(),
                      deal);
            // Joining the rows also checks their number: one settlement with status 2 gives 2,
            // while two of them would give 2,2 and fail.
            EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(c_cash_status) from tpendsettle where vc_original_no = "
                                               "? and c_busin_class = 'I'"),
                                {deal})
                          .toString(),
                      QStringLiteral("2"));
        });
}

}  // namespace
