// "债券一级市场确认业务" as zhangwei, chenjie and zhangwei again: opened from the side menu bar under
// "交易管理"; on "一级市场确认" zhangwei locks 965001 (its cash falls short: the question answered
// Yes), "确认" on 965002 opens the distribution dialog and "成交确认" files the deal for review;
// on "一级市场确认复核[2]" chenjie refuses an older review ("复核拒绝") and passes the new one
// ("复核通过"); zhangwei traces the booked deal back with "按成交回溯",
// and "交易信息汇总" lists the day's deals, its "打印交易单" showing "打印预览".
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "client/frmmain.h"
#include "testing/drawn.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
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

using journeys::ClickTab;

// Column of the grid whose header reads Title. The callers take a negative result as "no such
// column", and RowOf turns it into -1 instead of reading cells from a wrong place.
int Column(const QTableView* Grid, const QString& Title)
{
    return testing_support::ColumnTitled(Grid, Title);
}

// Finds the first row whose displayed text under the header Title equals Text exactly; a longer
// cell that merely contains it does not count. No match and a missing column both give -1. The
// number is a model position at the moment of the call, so after a reload it may point to another
// line.
int RowOf(const QTableView* Grid, const QString& Title, const QString& Text)
{
    const int c = Column(Grid, Title);
    const QAbstractItemModel* m = Grid->model();
    // The test on c stands first in the loop condition, so with c = -1 the body is never entered.
    for (int r = 0; c >= 0 && r < m->rowCount(); ++r)
        if (m->index(r, c).data().toString() == Text)
            return r;
    return -1;
}

// The grid of the frame on the host's page of that caption, once it shows.
QTableView* FrameGrid(Desk& desk, QWidget* Window, const char* Name)
{
    // Stays null when the wait runs out; the callers assert on the result before they touch the
    // grid.
    QTableView* grid = nullptr;
    desk.WaitFor(
        [&] {
            // Pages of one window share grid names: "dbgrdhPrimaryMarketInstr" is asked for on the
            // confirmation page and on the review page. isVisible() is false for a widget on a tab
            // page that is not in front, so this picks the grid of the page shown. Were several
            // visible, the last one found would win.
            for (QTableView* g : Window->findChildren<QTableView*>(QString::fromLatin1(Name)))
                if (g->isVisible())
                    grid = g;
            return grid != nullptr;
        },
        kStepMs, Name);
    return grid;
}

// Looks once, without waiting, and gives the first visible button of that name or null, so the
// page must already be in front. A disabled button is returned too; where a selection enables it,
// the caller waits for isEnabled() itself.
QPushButton* VisibleButton(QWidget* Window, const char* Name)
{
    for (QPushButton* b : Window->findChildren<QPushButton*>(QString::fromLatin1(Name)))
        if (b->isVisible())
            return b;
    return nullptr;
}

// Every box opened over Dialog while this lives: its first line into Seen, then its "btnYes"
// when it asks, else it is closed.
class TBoxAnswerer {
public:
    // Seen is filled from the timer and must outlive this object. Dialog names one modal widget to
    // leave alone; with null, as DealThroughDialog passes it, just the object name below protects
    // the distribution dialog.
    TBoxAnswerer(QStringList* Seen, const QWidget* Dialog)
    {
        // No context object is given, so the connection lasts as long as its sender timer_, a
        // member: once the answerer is destroyed the captured pointers are not used again.
        QObject::connect(&timer_, &QTimer::timeout, [Seen, Dialog] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The distribution dialog is modal itself, and is the active modal widget while no box
            // covers it. Without the test on its name the timer would close it before its action
            // button is clicked. With nothing modal open, box is null and the tick does nothing.
            if (!box || box == Dialog || box->objectName() == QLatin1String("frmPriMarketConfirm"))
                return;
            // The text is taken before the box is answered, since answering may destroy it. A text
            // of "A", a line break and "B" is kept as "A".
            Seen->append(testing_support::BoxText(box).section(QLatin1Char('\n'), 0, 0).trimmed());
            if (auto* yes = box->findChild<QAbstractButton*>(QStringLiteral("btnYes")))
                yes->click();
            else
                testing_support::CloseBox(box);
        });
        // A box running its own event loop still delivers timer events, so polling reaches it
        // while the call that opened it has not returned. A look every 50 ms finds boxes that come
        // one after the other.
        timer_.start(50);
    }

private:
    QTimer timer_;
};

// The distribution dialog opened by Button: its bar button Action ("成交确认" on a deal, "复核通过"
// or "复核拒绝" on a review) clicked, the boxes after it answered until the dialog closes; their
// first lines.
QStringList DealThroughDialog(Desk& desk, QPushButton* Button, const char* Action = "btnDeal",
                              const QString& Caption = QStringLiteral("成交确认"))
{
    // Declared before the answerer, so it is destroyed after it; the timer writes into this list
    // through a pointer.
    QStringList seen;
    // The handler is set up before the click at the end of the function. The list is returned
    // straight after that click with no wait, so the whole exchange has to take place while the
    // click is still being processed, inside the dialog's event loop.
    testing_support::WhenModalNamed(
        QStringLiteral("frmPriMarketConfirm"),
        [&](QWidget* dialog) {
            auto* deal = Child<QPushButton>(dialog, Action);
            ASSERT_TRUE(deal);
            EXPECT_TRUE(deal->isVisible() && deal->isEnabled()) << Action;
            EXPECT_EQ(deal->text(), Caption);
            // The dialog may be deleted as it closes, which would leave a plain pointer dangling.
            // QPointer turns null then, so the wait below accepts a deleted dialog as well as a
            // hidden one.
            const QPointer<QWidget> open(dialog);
            QTest::mouseClick(deal, Qt::LeftButton);
            EXPECT_TRUE(desk.WaitFor([&] { return !open || !open->isVisible(); }, kStepMs, "the dialog closed"));
            // True only after the wait has failed, which is already recorded. Closing the dialog
            // lets the click that opened it return, so the test reports the failure instead of
            // hanging.
            if (open && open->isVisible())
                testing_support::CloseBox(open);
        },
        30000);
    // The boxes before and over the dialog, answered as they come.
    TBoxAnswerer answers(&seen, nullptr);
    // The answerer must be running by now, because a box can come before the dialog and hold this
    // click up.
    QTest::mouseClick(Button, Qt::LeftButton);
    return seen;
}

// The three sessions work on one database and build on each other: the first files a review, the
// second passes it, the third traces back the deal booked by that pass. Reordering or dropping one
// breaks those after it. The setup step raises the amount of 965001, and the closing queries read
// what the sessions left behind.
TEST(PrimaryConfirmJourney, ZhangweiLocksConfirmsAndTracesBackChenjieReviews)
{
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("债券一级市场确认业务"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("债券一级市场确认业务"), 0);
              // A failed ASSERT returns from the enclosing function, here the session's lambda, so
              // the lines below can use w unchecked. EXPECT is kept for findings after which the
              // session can still go on.
              ASSERT_TRUE(w);
              auto* pages = Child<QTabWidget>(w, "pgcMain");
              ASSERT_TRUE(pages);
              // A tab caption may carry "&" for its keyboard mnemonic; it is taken out before the
              // comparison.
              EXPECT_EQ(pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')).trimmed(),
                        QStringLiteral("一级市场确认"));
              QTableView* lines = FrameGrid(desk, w, "dbgrdhPrimaryMarketInstr");
              ASSERT_TRUE(lines);
              ASSERT_TRUE(
                  desk.WaitFor([&] { return RowOf(lines, QStringLiteral("指令序号"), QStringLiteral("965001")) >= 0; },
                               kStepMs, "zhangwei's open line"));
              desk.Picture("primary-market");
              EXPECT_EQ(journeys::CaptionAroundEditor(journeys::Visible<QAbstractButton>(w, "chkAutoRefresh"),
                                                      journeys::Visible<QWidget>(w, "spedtInterval")),
                        QStringLiteral("自动刷新 频率 [60] 秒"));
              // RowOf gives -1 for an empty grid or a missing header too. The absence means
              // something here because the wait above has already found 965001 under the same
              // header.
              EXPECT_LT(RowOf(lines, QStringLiteral("指令序号"), QStringLiteral("965005")), 0) << "cancelled lines wait";
              w->window()->activateWindow();

              // The lock of 965001: its 2亿 exceed the unit's cash; Yes locks it.
              const int row = RowOf(lines, QStringLiteral("指令序号"), QStringLiteral("965001"));
              const int tick = Column(lines, QStringLiteral("锁定"));
              ASSERT_GE(tick, 0);
              // Her row picked by its number, then the arrow keys to its tick.
              journeys::ClickCell(lines, lines->model()->index(row, Column(lines, QStringLiteral("指令序号"))));
              ASSERT_TRUE(journeys::WalkToColumn(lines, tick));
              QStringList asked;
              // Set up before the key press: the question is modal and can hold keyClick up until
              // it is answered.
              testing_support::AnswerBoxes(&asked, 1);
              QTest::keyClick(lines, Qt::Key_Space);
              ASSERT_TRUE(desk.WaitFor([&] { return !asked.isEmpty(); }, kStepMs, "the cash question"));
              EXPECT_EQ(asked.value(0).trimmed(), QStringLiteral("可用金额小于指令的投资金额，是否要继续当前操作？"));
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      // The row is looked up again at each poll, since locking may reload or
                      // reorder the list; an old row number could read another line's tick.
                      const int r = RowOf(lines, QStringLiteral("指令序号"), QStringLiteral("965001"));
                      return r >= 0 && lines->model()->index(r, tick).data(Qt::CheckStateRole).toInt() == Qt::Checked;
                  },
                  kStepMs, "965001 locked"));

              // "确认" on 965002: the dialog files the deal for review.
              ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("965002")));
              QPushButton* confirm = VisibleButton(w, "kwbtbtnPrimaryMarketExe");
              ASSERT_TRUE(confirm);
              // The button follows the selected line and may be enabled a little after the row
              // click. A mouse click on a disabled button does nothing, and the dialog would not
              // open.
              ASSERT_TRUE(desk.WaitFor([&] { return confirm->isEnabled(); }, kStepMs, "确认 enabled"));
              const QStringList filed = DealThroughDialog(desk, confirm);
              // Tested with contains() because other boxes may come up around the success message;
              // on failure their first lines are printed, joined with "|".
              EXPECT_TRUE(filed.contains(QStringLiteral("指令录入复核记录成功！")))
                  << filed.join(QLatin1Char('|')).toStdString();
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("债券一级市场确认业务")));
          }},
         {DemoOperator("chenjie"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("债券一级市场确认业务"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("债券一级市场确认业务"), 0);
              ASSERT_TRUE(w);
              auto* pages = Child<QTabWidget>(w, "pgcMain");
              // The caption ties this session to the one before: two reviews wait, 965101 from the
              // data and the one just filed. Without the first session's filing the tab would not
              // be found under this caption.
              ASSERT_TRUE(ClickTab(pages, QStringLiteral("一级市场确认复核[2]")));
              QTableView* lines = FrameGrid(desk, w, "dbgrdhPrimaryMarketInstr");
              ASSERT_TRUE(lines);
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(lines, QStringLiteral("965002")); }, kStepMs,
                                       "the line with reviews waiting"));
              w->window()->activateWindow();
              ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("965002")));
              QTableView* checks = FrameGrid(desk, w, "dbgrdhCheckInfo");
              ASSERT_TRUE(checks);
              QPushButton* check = VisibleButton(w, "btnCheck");
              ASSERT_TRUE(check);
              EXPECT_EQ(check->text(), QStringLiteral("复核"));
              // The oldest waiting review, 965101, refused in the dialog.
              ASSERT_TRUE(desk.WaitFor([&] { return checks->model()->rowCount() >= 2; }, kStepMs, "the waiting reviews"));
              journeys::ClickCell(checks, checks->model()->index(0, 0));
              ASSERT_TRUE(desk.WaitFor([&] { return check->isEnabled(); }, kStepMs, "复核 enabled"));
              const QStringList refused = DealThroughDialog(desk, check, "btnCheckCancel", QStringLiteral("复核拒绝"));
              // Refusing is expected to raise no box, so an error message or an unexpected
              // question shows up here as a non-empty list.
              EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('|')).toStdString();
              // The newest waiting review: zhangwei's of this morning, passed.
              ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("965002")));
              // One row is enough now that the older review is refused. Taking the last row gives
              // the newest whether the refused one has left the grid or not: index 0 of one row,
              // index 1 of two.
              ASSERT_TRUE(desk.WaitFor([&] { return checks->model()->rowCount() >= 1; }, kStepMs, "the waiting review"));
              const int last = checks->model()->rowCount() - 1;
              journeys::ClickCell(checks, checks->model()->index(last, 0));
              ASSERT_TRUE(desk.WaitFor([&] { return check->isEnabled(); }, kStepMs, "复核 enabled"));
              const QStringList booked = DealThroughDialog(desk, check, "btnCheckOK", QStringLiteral("复核通过"));
              EXPECT_TRUE(booked.contains(QStringLiteral("指令成交确认操作成功！")))
                  << booked.join(QLatin1Char('|')).toStdString();
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("债券一级市场确认业务")));
          }},
         {DemoOperator("zhangwei"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("债券一级市场确认业务"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("债券一级市场确认业务"), 0);
              ASSERT_TRUE(w);
              QTableView* lines = FrameGrid(desk, w, "dbgrdhPrimaryMarketInstr");
              ASSERT_TRUE(lines);
              w->window()->activateWindow();
              // The pass filled the line: "显示已成交" lists it.
              QAbstractButton* executed = nullptr;
              // The window may hold a check box of this name on more than one page; the visible
              // one belongs to the page in front.
              for (QAbstractButton* b : w->findChildren<QAbstractButton*>(QStringLiteral("chkExecuted")))
                  if (b->isVisible())
                      executed = b;
              ASSERT_TRUE(executed);
              journeys::Tick(executed, true);
              ASSERT_TRUE(
                  desk.WaitFor([&] { return journeys::GridShows(lines, QStringLiteral("965002")); }, kStepMs, "965002"));
              ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("965002")));
              QTableView* deals = FrameGrid(desk, w, "dbgrdhPrimaryMarketConfirm");
              ASSERT_TRUE(deals);
              // chenjie's booking is the newest deal of the line.
              ASSERT_TRUE(desk.WaitFor([&] { return deals->model()->rowCount() >= 2; }, kStepMs, "the line's deals"));
              const int last = deals->model()->rowCount() - 1;
              journeys::ClickCell(deals, deals->model()->index(last, 0));
              QPushButton* trace = VisibleButton(w, "kwbtbtnPrimaryMarketTrace");
              ASSERT_TRUE(trace);
              EXPECT_EQ(trace->text(), QStringLiteral("按成交回溯"));
              ASSERT_TRUE(desk.WaitFor([&] { return trace->isEnabled(); }, kStepMs, "按成交回溯 enabled"));
              QStringList seen;
              // Two answers are set up before the click: the first for the question, the second
              // for the message reporting the result.
              testing_support::AnswerBoxes(&seen, 2);
              QTest::mouseClick(trace, Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 2; }, kStepMs, "the trace-back's boxes"));
              // Only the beginning is compared, because the deal's number follows in the text.
              EXPECT_TRUE(seen[0].startsWith(QStringLiteral("确定要回溯成交序号为"))) << seen[0].toStdString();
              EXPECT_EQ(seen[1].trimmed(), QStringLiteral("银行间债券分销业务回溯确认操作成功！"));

              // "交易信息汇总": the day's deals with their footer; the ticket of one in the preview.
              auto* pages = Child<QTabWidget>(w, "pgcMain");
              ASSERT_TRUE(ClickTab(pages, QStringLiteral("交易信息汇总")));
              QTableView* summary = FrameGrid(desk, w, "dbgridEhInfo");
              ASSERT_TRUE(summary);
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(summary, QStringLiteral("26东江能源MTN01")); },
                                       kStepMs, "the distribution deals"));
              auto* count = w->findChild<QLabel*>(QStringLiteral("lblCount"));
              ASSERT_TRUE(count);
              // The expected footer is built from the grid's own row count, so three rows must
              // read "合计：3笔". The wait above ensures that the grid is filled before both are read.
              EXPECT_EQ(count->text(),
                        QStringLiteral("合计：") + QString::number(summary->model()->rowCount()) + QStringLiteral("笔"));
              ASSERT_TRUE(journeys::ClickRowShowing(summary, QStringLiteral("26国开01")));
              QString preview;
              // Set up before the click on the print button, as the preview is modal. The title is
              // checked right after that click without a wait, so the handler must have run by
              // then.
              testing_support::WhenModalNamed(QStringLiteral("frmPrintView"), [&](QWidget* d) {
                  preview = d->windowTitle();
                  testing_support::CloseBox(d);
              });
              QPushButton* ticket = VisibleButton(w, "btnPrint1");
              ASSERT_TRUE(ticket);
              QTest::mouseClick(ticket, Qt::LeftButton);
              EXPECT_TRUE(preview.contains(QStringLiteral("打印预览"))) << preview.toStdString();
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("债券一级市场确认业务")));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            // 965001 raised beyond its unit's cash, for the lock's cash question.
            bo.exec(QStringLiteral("update tinstructionstock set l_amount = 2000000, en_balance = 200000000 where "
                                   "l_daily_instruction_no = 965001"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // These read the stored rows, independent of what the windows showed. "3|5" is the
            // check status and the checking operator joined into one string. The last query must
            // count exactly 1, so a deal booked twice fails as surely as one not traced back.
            Database& db = bo.office().database();
            EXPECT_EQ(db.scalar(QStringLiteral("select c_lock_flag from tinstruction where l_daily_instruction_no = 965001"))
                          .toString(),
                      QStringLiteral("1"));
            // chenjie refused zhangwei's older review.
            EXPECT_EQ(db.scalar(QStringLiteral("select c_check_status || '|' || l_check_operator from tcheckoutconfirm "
                                               "where l_confirm_no = 965101"))
                          .toString(),
                      QStringLiteral("3|5"));
            // chenjie's pass booked the deal for zhangwei; his trace-back took it back and voided the review.
            EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tcheckoutconfirm c join toutconfirm o on o.l_date = "
                                               "c.l_date and o.l_confirm_no = c.l_busin_confirm_no where "
                                               "c.l_daily_instruction_no = 965002 and c.l_check_operator = 5 and "
                                               "c.c_check_status = '4' and o.c_status = '2' and o.l_operator_no = 2"))
                          .toInt(),
                      1);
        });
}

}  // namespace
