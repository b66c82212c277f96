// The two confirmations of a single withdraw. lina withdraws one of her two working IH2701 orders
// from "期货查询" "委托查询" ("委托撤单确认", as that window asks for what it selected), then on
// "期货精简交易" the "撤单" under her own list takes the contract's last working order: being one,
// it is confirmed in words under "委托撤销确认", and the back office withdraws both.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// The cell showing TEXT, in the column titled TITLE when one is given; invalid when none does.
QModelIndex CellShowing(const QAbstractItemView* grid, const QString& text, const QString& title = QString())
{
    // A view without a model yields an invalid index here, as does a text that no cell shows.
    // Columns are walked before rows, so with no title the leftmost column holding the text wins,
    // and its topmost row.
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; m && c < m->columnCount(); ++c) {
        if (!title.isEmpty() && m->headerData(c, Qt::Horizontal).toString() != title)
            continue;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, c).data().toString() == text)
                return m->index(r, c);
    }
    return {};
}

// The click goes to the viewport because visualRect answers in viewport coordinates. A row
// scrolled out of sight has its rectangle outside the viewport, so scrollTo must come first or the
// click would miss the row.
void ClickCell(QAbstractItemView* grid, const QModelIndex& at)
{
    grid->scrollTo(at);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
}

// What one withdraw showed: title and text come from the confirmation, reported from the result
// box as "caption|text". The bar is always written, so a non-empty reported means the result box
// was read, even when its labels are blank.
struct TAsked {
    QString title, text, reported;
};

// The next text confirmation answered with OK, and the withdraw's result after it closed.
void ConfirmInWords(TAsked& asked)
{
    // Must be called before the click that opens the box: it only arms a hook and returns. The
    // hook keeps a reference to asked, which therefore has to live until both boxes are answered.
    WhenModalNamed(
        QStringLiteral("FrmEntrustConfirm"),
        [&asked](QWidget* box) {
            asked.title = box->windowTitle();
            asked.text = testing_support::BoxText(box);
            // The hook for the result is armed before btnEnter is clicked, as the result may open
            // inside that click. At this moment the confirmation is still the active modal window,
            // so it is passed as the one to ignore.
            testing_support::WhenModal(
                [&asked](QWidget* result) {
                    asked.reported = result->windowTitle() + QLatin1Char('|') + testing_support::BoxText(result);
                    testing_support::CloseBox(result);
                },
                box, kStepMs);
            QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
        },
        kStepMs);
}

TEST(WithdrawConfirmJourney, LinaWithdrawsIH2701sOrdersOneByOne)
{
    journeys::RunJourneys(
        {{DemoOperator("lina"),
          [](Desk& desk) {
              desk.Admin({{"command", "match"}, {"mode", "never"}});
              desk.OpenFromSideBar(QStringLiteral("期货查询"), QStringLiteral("委托查询"));
              QWidget* entrusts = desk.WaitForWindow(QStringLiteral("委托查询"), 0);
              ASSERT_TRUE(entrusts);
              auto* grid = entrusts->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
              ASSERT_TRUE(grid);
              QTest::mouseClick(Child<QAbstractButton>(entrusts, "btnReflush"), Qt::LeftButton);
              // The column title keeps the same digits in some other column from passing for the
              // order number.
              ASSERT_TRUE(desk.WaitFor([&] { return CellShowing(grid, u"12592"_qs, u"委托序号"_qs).isValid(); }, kStepMs,
                                       "order 12592 among today's"));
              TAsked selected;
              ConfirmInWords(selected);
              // The cell is looked up again instead of being kept from the wait, since a model
              // index does not survive a reload of the grid.
              ClickCell(grid, CellShowing(grid, u"12592"_qs, u"委托序号"_qs));
              QTest::mouseClick(Child<QAbstractButton>(entrusts, "btnWithDrawSelected"), Qt::LeftButton);
              // reported is filled just before the result box is closed, so the text alone is not
              // enough: the next click must also wait until no modal window blocks the main one.
              ASSERT_TRUE(desk.WaitFor([&] { return !selected.reported.isEmpty() && !QApplication::activeModalWidget(); },
                                       kStepMs, "the selected order's confirmation and result"));
              EXPECT_EQ(selected.title, QStringLiteral("委托撤单确认"));
              EXPECT_TRUE(selected.text.contains(QStringLiteral("IH2701"))) << selected.text.toStdString();
              desk.CloseWithTab(QStringLiteral("委托查询"));

              desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("期货精简交易"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("期货精简交易"), 0);
              ASSERT_TRUE(w);
              QWidget* pane = w->findChild<QWidget*>(QStringLiteral("frmHQQueryLite"));
              auto* own = pane ? pane->findChild<QAbstractItemView*>(QStringLiteral("dbgBaseHQ")) : nullptr;
              ASSERT_TRUE(own);
              // No column title here: a cell in whichever column reads IH2701 will do.
              ASSERT_TRUE(
                  desk.WaitFor([&] { return CellShowing(own, u"IH2701"_qs).isValid(); }, kStepMs, "IH2701 in her own list"));
              TAsked last;
              ConfirmInWords(last);
              ClickCell(own, CellShowing(own, u"IH2701"_qs));
              QTest::mouseClick(Child<QAbstractButton>(Child<QWidget>(w, "pnlWithdraw"), "btnWithDraw"), Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return !last.reported.isEmpty() && !QApplication::activeModalWidget(); },
                                       kStepMs, "the last order's confirmation and result"));
              EXPECT_EQ(last.title, QStringLiteral("委托撤销确认"));
              EXPECT_TRUE(last.text.contains(QStringLiteral("IH2701"))) << last.text.toStdString();
              // Only this withdraw has its result text compared. For the first one the journey
              // waits for a result, and the database check at the end covers its outcome.
              EXPECT_TRUE(last.reported.contains(QStringLiteral("撤单下达成功"))) << last.reported.toStdString();
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("期货精简交易")));
          }}},
        {}, [](testing_support::BackOfficeFixture& bo) {
            // The second step picks its order by contract and never names 12591, so this query is
            // what ties the click to that order. A count of 0 means neither order is left in
            // status '1' or '4'.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(u"select count(*) from tentrusts where l_entrust_serial_no in (12591, 12592) and "
                                  "c_entrust_status in ('1', '4')"_qs)
                          .toInt(),
                      0)
                << "both working orders withdrawn";
        });
}

}  // namespace
