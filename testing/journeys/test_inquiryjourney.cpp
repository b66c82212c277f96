// The dealers' inquiry lists of "银行间交易": zhangwei on "询价结果" sees his valid dispensed
// inquiries, the repo's bonds, "查询" with an issue date two days back lists the expired one
// once and F5 drops it again; lina on "询价复核" finds zhangwei's records waiting, not her own.
// zhangwei records a bond and a repo result (the full amount follows his amount and price, the
// repo keeps two of its three bonds), lina passes the bond result and refuses the older one,
// and zhangwei completes the inquiry.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "testing/backoffice_fixture.h"
#include "testing/testclock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

using journeys::ClickTab;

// The list of the inquiry window on the desk's page, once it shows Text.
QTableView* ListShowing(Desk& desk, QWidget* Page, const char* Text)
{
    // The answer is null when the page has no such grid by the end of the wait, so callers assert
    // on it before use.
    QTableView* list = nullptr;
    desk.WaitFor(
        [&] {
            // Looked up on each try, as the grid may appear late. The search starts at the page
            // and not at the window, because the lists of "询价结果" and "询价复核" share this object
            // name.
            list = Page->findChild<QTableView*>(QStringLiteral("dbgridEhInfo"));
            return list && journeys::GridShows(list, QString::fromUtf8(Text));
        },
        kStepMs, Text);
    return list;
}

TEST(InquiryJourney, ZhangweiWorksHisInquiriesWithTheQueryDialog)
{
    // A journey of one operator, without checks on the database afterwards; what it proves is read
    // from the window.
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
        ASSERT_TRUE(w);
        auto* page = Child<QWidget>(w, "tsInquery");
        ASSERT_TRUE(page);
        // 958001 serves as the sign that the list has loaded. The checks below do not wait, and
        // the ones for absent rows would pass on an empty list, so this has to come first.
        QTableView* list = ListShowing(desk, page, "958001");
        ASSERT_TRUE(list);
        for (const char* id : {"958002", "958003", "958004", "958006"})
            EXPECT_TRUE(journeys::GridShows(list, QString::fromLatin1(id))) << id;
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("958005"))) << "expired";
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("959001"))) << "lina's";
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("958008"))) << "cancelled, box clear";
        // Counts rows instead of asking whether the number shows at all: a replaced version listed
        // beside the current one would give 2.
        EXPECT_EQ(journeys::RowsShowing(list, QStringLiteral("958007")), 1) << "the version in force";

        // The repo: its three bonds, its result and the other requirements.
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("958003")));
        auto* bonds = page->findChild<QTableView*>(QStringLiteral("dbgdInquireRepoBond"));
        ASSERT_TRUE(bonds);
        // Waits for one known bond before counting, since the bonds arrive after the click. With
        // 240210 there, the total of 3 can be read directly.
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(bonds, QStringLiteral("240210")) == 1; }, kStepMs,
                                 "the repo's bonds"));
        EXPECT_EQ(bonds->model()->rowCount(), 3);
        EXPECT_TRUE(journeys::GridShows(bonds, QStringLiteral("24国开10")));
        auto* results = page->findChild<QTableView*>(QStringLiteral("grdDetail"));
        ASSERT_TRUE(results);
        EXPECT_TRUE(journeys::GridShows(results, QStringLiteral("1.8600%")));
        EXPECT_EQ(page->findChild<QPlainTextEdit*>(QStringLiteral("menLine"))->toPlainText(),
                  QStringLiteral("其它要求：押三只券"));
        // "查看指令明细(&Q)" from the list's pop-up: the repo's sheet with its bonds.
        QStringList sheet;
        // Set before the menu is opened, as the sheet is modal and must be read and closed while
        // it is up. Column 1 of every row goes into the list, which is checked after the sheet has
        // gone.
        testing_support::WhenModalNamed(QStringLiteral("frmInquireDetailSheet"), [&sheet](QWidget* d) {
            auto* cells = d->findChild<QTableWidget*>(QStringLiteral("kwpggdMortInquireDetail"));
            ASSERT_TRUE(cells);
            for (int r = 0; r < cells->rowCount(); ++r)
                sheet << cells->item(r, 1)->text();
            QTest::mouseClick(Child<QAbstractButton>(d, "btnClose"), Qt::LeftButton);
        });
        {
            // The context menu event is built by hand for the middle of the current cell. It goes
            // to the viewport, whose coordinates visualRect uses, and carries the global position
            // too, where a menu is normally placed.
            const QRect cell = list->visualRect(list->currentIndex());
            QContextMenuEvent menu(QContextMenuEvent::Mouse, cell.center(), list->viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(list->viewport(), &menu);
        }
        QWidget* popup = nullptr;
        // The pop-up is taken from the application and kept in the condition itself, since the
        // window gives no handle to it.
        ASSERT_TRUE(desk.WaitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }, kStepMs,
                                 "the list's pop-up"));
        // Q is the mnemonic of "查看指令明细(&Q)", so the entry is chosen without knowing its place in
        // the menu.
        QTest::keyClick(popup, Qt::Key_Q);
        EXPECT_TRUE(desk.WaitFor([&] { return !sheet.isEmpty(); }, kStepMs, "the detail sheet"));
        EXPECT_TRUE(sheet.contains(QStringLiteral("回购询价"))) << sheet.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(sheet.contains(QStringLiteral("2,100"))) << "the bonds' face total";
        // filter() keeps the cells that contain the number, so 1 means the bond is named in a
        // single cell of the sheet.
        EXPECT_EQ(sheet.filter(QStringLiteral("240210")).size(), 1);

        // The bond buy: its valid result; the pledge panel goes.
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("958001")));
        // The grid is the one that showed the repo's rate before; the price with "元" appears once
        // the bond buy's results have replaced it.
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(results, QStringLiteral("101.2000元")); }, kStepMs,
                                 "the bond buy's result"));
        EXPECT_EQ(results->model()->rowCount(), 1) << "the replaced and deleted stay hidden";
        EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("pnlResultRepoBond"))->isVisible());
        desk.Picture("inquiry-results");
        {
            // The term left: by its unit where asked, "不限制" on a bond inquiry asking none, nothing on a repo.
            const int term = testing_support::ColumnTitled(list, QStringLiteral("剩余期限"));
            ASSERT_GE(term, 0);
            const int number = testing_support::ColumnTitled(list, QStringLiteral("询价序号"));
            const auto shownTerm = [&](const QString& no) {
                for (int r = 0; r < list->model()->rowCount(); ++r)
                    if (list->model()->index(r, number).data().toString() == no)
                        return journeys::Drawn(list, list->model()->index(r, term)).text;
                return QStringLiteral("<none>");
            };
            EXPECT_EQ(shownTerm(QStringLiteral("958001")), QStringLiteral("不限制"));
            EXPECT_EQ(shownTerm(QStringLiteral("958002")), QStringLiteral("5年"));
            EXPECT_EQ(shownTerm(QStringLiteral("958003")), QString());
        }

        // "查询": an issue date two days back lists the expired one once.
        const QDate back = testing_support::TestBusinessDate().addDays(-2);
        // Widens the issue date, checks which filters the list offers and presses the fund's "全部",
        // then confirms.
        testing_support::WhenModalNamed(QStringLiteral("frmBankInquireQuery"), [back](QWidget* d) {
            auto* date = d->findChild<QDateTimeEdit*>(QStringLiteral("dtDate"));
            ASSERT_TRUE(date);
            // Space toggles, so a tick is touched only while it is off; one already set would
            // otherwise be cleared.
            for (QCheckBox* tick : date->findChildren<QCheckBox*>())
                if (!tick->isChecked()) {
                    tick->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(tick, Qt::Key_Space);
                }
            journeys::TypeDate(date, back);
            EXPECT_TRUE(Child<QWidget>(d, "fmDicDispenseStatus")->isHidden()) << "the list's inquiries are dispensed";
            EXPECT_TRUE(Child<QWidget>(d, "fmDctBusinClass")->isVisible());
            // "全部" of the fund, to be remembered.
            QTest::mouseClick(Child<QAbstractButton>(d, "btnFund"), Qt::LeftButton);
            QTest::mouseClick(Child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
        });
        auto* query = page->findChild<QAbstractButton*>(QStringLiteral("btnQuery"));
        ASSERT_TRUE(query);
        // A queued click lets the test go on to the wait below, during which the dialog opens and
        // is answered.
        testing_support::ClickQueued(query);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(list, QStringLiteral("958005")) == 1; }, kStepMs,
                                 "the expired inquiry"));
        // F5 brings the valid-date restriction back.
        w->window()->activateWindow();
        // After the modal dialog the main window has to be active again before a click can move
        // the focus and F5 can reach the list.
        EXPECT_TRUE(desk.WaitFor([&] { return w->window()->isActiveWindow(); }, kStepMs, "the main window"));
        // The click is there for the focus; a point near the corner is enough, as the checks that
        // follow do not depend on the current row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(desk.WaitFor([&] { return QApplication::focusWidget() == list; }, kStepMs, "the list's focus"));
        QTest::keyClick(list, Qt::Key_F5);
        EXPECT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(list, QStringLiteral("958005")); }, kStepMs,
                                 "the expired one gone"));
        EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("958001")));

        // The dialog again: the fund's "全部" is down as he left it; cancel changes nothing.
        bool allFund = false;
        // The flag starts false and is set from the button as the dialog opens, so the wait below
        // succeeds only if the earlier choice was remembered.
        testing_support::WhenModalNamed(QStringLiteral("frmBankInquireQuery"), [&allFund](QWidget* d) {
            allFund = Child<QAbstractButton>(d, "btnFund")->isChecked();
            QTest::mouseClick(Child<QAbstractButton>(d, "btnCancel"), Qt::LeftButton);
        });
        testing_support::ClickQueued(query);
        EXPECT_TRUE(desk.WaitFor([&] { return allFund; }, kStepMs, "the remembered 全部"));
        // The date two days back was not kept in force by opening the dialog: after Cancel the
        // list still has the restriction that F5 restored.
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("958005")));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
    });
}

TEST(InquiryJourney, LinaFindsTheRecordsWaitingForHerCheck)
{
    journeys::RunJourney(DemoOperator("lina"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgMain");
        ASSERT_TRUE(pages);
        // Clicked before the page's list is looked for, so that the page is in front for the row
        // clicks that follow.
        ClickTab(pages, QStringLiteral("询价复核"));
        auto* page = Child<QWidget>(w, "tsCheckInquire");
        ASSERT_TRUE(page);
        QTableView* list = ListShowing(desk, page, "958001");
        ASSERT_TRUE(list);
        EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("958003")));
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("959001"))) << "only her own records";
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("958001")));
        auto* checks = page->findChild<QTableView*>(QStringLiteral("dbgrInquireCheck"));
        ASSERT_TRUE(checks);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(checks, QStringLiteral("待复核")); }, kStepMs,
                                 "zhangwei's waiting record"));
        // With "显示复核通过" still clear, the one waiting record is the whole grid; the passed one
        // appears after the tick below.
        EXPECT_EQ(checks->model()->rowCount(), 1) << "passed and refused hidden";
        // "显示复核通过" adds the passed one.
        auto* pass = page->findChild<QAbstractButton*>(QStringLiteral("chkShowPass"));
        ASSERT_TRUE(pass);
        // Changes the filter only: 958001 stays the current inquiry, so the record that turns up
        // belongs to it.
        journeys::Tick(pass, true);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(checks, QStringLiteral("复核通过")); }, kStepMs,
                                 "the passed record"));
        // The repo's waiting record shows its bond.
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("958003")));
        auto* bonds = page->findChild<QTableView*>(QStringLiteral("dbgrCheckRepoBond"));
        ASSERT_TRUE(bonds);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(bonds, QStringLiteral("240210")); }, kStepMs,
                                 "the record's bond"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
    });
}

// Whether a row of the grid shows both texts.
bool RowShowsBoth(const QAbstractItemView* Grid, const QString& A, const QString& B)
{
    // Asking the grid for each text on its own would also succeed when they stand in different
    // rows, for instance a number here and "已完成" on another inquiry.
    const QAbstractItemModel* m = Grid->model();
    for (int r = 0; m && r < m->rowCount(); ++r) {
        // Reset for every row, so a match in one row cannot complete a match in the next. Texts
        // are compared whole, not in part.
        bool a = false, b = false;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString t = m->index(r, c).data().toString();
            a = a || t == A;
            b = b || t == B;
        }
        if (a && b)
            return true;
    }
    return false;
}

// Double-clicks the first row of the grid that shows Text.
void DoubleClickRow(QTableView* Grid, const QString& Text)
{
    // The single click makes the row current, and the double click then goes to that same cell.
    // The editor it opens is modal, so callers arm their handler first and can read what it
    // collected once this returns.
    ASSERT_TRUE(journeys::ClickRowShowing(Grid, Text)) << Text.toStdString();
    const QModelIndex cell = Grid->currentIndex();
    // A cell outside the visible part has no usable rectangle, so it is scrolled into view before
    // its centre is taken.
    Grid->scrollTo(cell);
    QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, Grid->visualRect(cell).center());
}

// Types into a dialog's field the way a user does and then leaves it, because the field's check
// and the amounts that depend on it run on leaving.
void TypeAndLeave(QWidget* Dialog, const char* Edit, const QString& Text)
{
    auto* e = Child<QLineEdit>(Dialog, Edit);
    ASSERT_TRUE(e) << Edit;
    // The window system hands the focus over once the dialog is active; the field's check runs
    // when the focus leaves it.
    Dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([Dialog] { return Dialog->isActiveWindow(); }, journeys::kStepMs)) << "active dialog";
    e->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([e] { return e->hasFocus(); }, journeys::kStepMs)) << Edit;
    // The typed text has to replace the old value, not join it.
    e->selectAll();
    QTest::keyClicks(e, Text);
    QTest::keyClick(e, Qt::Key_Tab);
    // The caller reads dependent fields next, so the focus must really have gone. A field that
    // keeps the focus, say after a refused value, fails here under its own name.
    ASSERT_TRUE(QTest::qWaitFor([e] { return !e->hasFocus(); }, journeys::kStepMs)) << Edit << " left";
}

TEST(InquiryJourney, ZhangweiRecordsLinaChecksZhangweiCompletes)
{
    // Opens the window on the results page or, with Check, on the checking page, and hands back
    // the page and its list. If the window or the page is missing the list is null, so asserting
    // on the list covers both.
    const auto openList = [](Desk& desk, bool Check) -> std::pair<QWidget*, QTableView*> {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
        if (!w)
            return {};
        if (Check)
            ClickTab(Child<QTabWidget>(w, "pgMain"), QStringLiteral("询价复核"));
        QWidget* page = Child<QWidget>(w, Check ? "tsCheckInquire" : "tsInquery");
        return {page, page ? ListShowing(desk, page, "958001") : nullptr};
    };
    // The three legs work on the same data and their order counts: zhangwei records, lina judges
    // what he recorded, and zhangwei completes what she passed. The legs keep openList by
    // reference, which holds because it outlives this call.
    journeys::RunJourneys(
        {journeys::Leg{
             DemoOperator("zhangwei"),
             [&openList](Desk& desk) {
                 auto [page, list] = openList(desk, false);
                 ASSERT_TRUE(list);
                 // The bond buy: amount and price typed, the full amount follows.
                 QString balance;
                 // A double click on a bond buy opens the editor in its "新增" form with the bond
                 // page; the repo in the next step gets the other page of the same dialog.
                 testing_support::WhenModalNamed(QStringLiteral("frmBankInquireResultEdit"), [&balance](QWidget* d) {
                     EXPECT_EQ(d->windowTitle(), QStringLiteral("新增"));
                     EXPECT_EQ(Child<QLabel>(d, "lblTitle")->text(), QStringLiteral("新增交易员询价"));
                     EXPECT_TRUE(Child<QWidget>(d, "pnlBondPage")->isVisible());
                     EXPECT_FALSE(Child<QWidget>(d, "pnlRepoBond")->isVisible());
                     // The amount goes in before the price, and leaving the price is the last step
                     // before the full amount is read.
                     TypeAndLeave(d, "edtBondInquireAmount", QStringLiteral("10000"));
                     TypeAndLeave(d, "edtBondClearPrice", QStringLiteral("101.3"));
                     // Copied while the dialog is still open, since the field may be gone after
                     // OK. The comparison follows outside the handler.
                     balance = Child<QLineEdit>(d, "edtBondBalance")->text();
                     QTest::mouseClick(Child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
                 });
                 DoubleClickRow(list, QStringLiteral("958001"));
                 EXPECT_EQ(balance, QStringLiteral("1,013,000.00")) << "(101.3 + accrued interest 0) x 10,000 pieces";

                 // The repo of three bonds: one taken off, two stay.
                 int kept = 0;
                 QStringList seen;
                 testing_support::WhenModalNamed(QStringLiteral("frmBankInquireResultEdit"), [&](QWidget* d) {
                     EXPECT_TRUE(Child<QWidget>(d, "pnlHGPage")->isVisible());
                     EXPECT_EQ(Child<QLabel>(d, "stxHGCode")->text(), QStringLiteral("R001"));
                     auto* bonds = Child<QListWidget>(d, "lstHgBond");
                     ASSERT_EQ(bonds->count(), 3);
                     // Takes the second of the three bonds. It is 240205, the one that the later
                     // attempt tries to add again.
                     bonds->setCurrentRow(1);
                     // Removing asks for confirmation inside the click, so the answer must be
                     // ready beforehand.
                     testing_support::AnswerBoxes(&seen, 1, d);
                     QTest::mouseClick(Child<QAbstractButton>(d, "btnRemove"), Qt::LeftButton);
                     kept = bonds->count();
                     // The repo's amount is worked out again from the bonds that stay, without any
                     // typing.
                     EXPECT_EQ(Child<QLineEdit>(d, "edtHGBalance")->text(), QStringLiteral("1,455.0000"));
                     // "增加" 24国开05 back: kept at the other custodian, refused.
                     QStringList refusals;
                     // The repo window's pledged-bond dialog in its inquiry-result mode.
                     testing_support::WhenModalNamed(QStringLiteral("frmRepoBondModifyDlg"), [&refusals](QWidget* b) {
                         // The code's line edit sits inside a compound field, so the field is
                         // found first and its edit within it.
                         auto* code = Child<QLineEdit>(Child<QWidget>(b, "bcStockCode"), "edtStockCode");
                         QLineEdit* ratio = journeys::ValueOf(b, "edtMortagageRatio");
                         QLineEdit* face = journeys::ValueOf(b, "edtFaceBalance");
                         QLineEdit* trade = journeys::ValueOf(b, "edtTradeBalance");
                         ASSERT_TRUE(code && ratio && face && trade);
                         QTest::mouseClick(code, Qt::LeftButton);
                         // Clears the way for the new code: whatever the field holds is selected
                         // and the typing replaces it. Down and Return then take the entry from
                         // the list.
                         QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
                         QTest::keyClicks(code, QStringLiteral("240205"));
                         QTest::keyClick(code, Qt::Key_Down);
                         QTest::keyClick(code, Qt::Key_Return);
                         journeys::TypeAndTab(ratio, QStringLiteral("97"));
                         journeys::TypeAndTab(face, QStringLiteral("100"));
                         // Leaving the face amount works out the trade amount: 100 at a ratio of
                         // 97 percent gives 97.00.
                         EXPECT_EQ(trade->text(), QStringLiteral("97.00"));
                         // The refusal comes up during the OK click and leaves the bond dialog
                         // open, so Cancel follows to close it.
                         testing_support::AnswerBoxes(&refusals, 1, b);
                         QTest::mouseClick(Child<QAbstractButton>(b, "btnOk"), Qt::LeftButton);
                         QTest::mouseClick(Child<QAbstractButton>(b, "btnCancel"), Qt::LeftButton);
                     });
                     QTest::mouseClick(Child<QAbstractButton>(d, "btnAdd"), Qt::LeftButton);
                     EXPECT_EQ(refusals,
                               QStringList{QStringLiteral("不允许质押式回购使用分别托管在两家托管机构的债券进行抵押！")});
                     // Still the two that stayed after the removal: the refused bond did not get
                     // into the list, and this is the state that OK saves.
                     EXPECT_EQ(bonds->count(), 2);
                     QTest::mouseClick(Child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
                 });
                 DoubleClickRow(list, QStringLiteral("958003"));
                 EXPECT_EQ(kept, 2);
                 EXPECT_EQ(seen, QStringList{QStringLiteral("确定要删除选择的抵押债券吗?")});

                 // His own pass, sent as a statement, is refused by the back office.
                 TKwDataSet q;
                 q.SetSyncReq(true);
                 // Status '1' is waiting and '2' is passed; operator 2 is zhangwei, here as
                 // recorder and checker at once. The statement bypasses the window, so a refusal
                 // has to come from the back office.
                 q.SetSQLText(QStringLiteral("update tcheckbankinquireresult set c_status = '2', l_check_operator = 2 where "
                                             "l_inquire_id = 958001 and c_status = '1' and l_inquire_operator = 2"));
                 // Had it gone through, his records would no longer be waiting and lina's leg
                 // would not find the two it expects.
                 EXPECT_THROW(q.ExecSQL(), KwError);
                 EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
             }},
         journeys::Leg{
             DemoOperator("lina"),
             [&openList](Desk& desk) {
                 auto [page, list] = openList(desk, true);
                 ASSERT_TRUE(list);
                 ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("958001")));
                 auto* checks = page->findChild<QTableView*>(QStringLiteral("dbgrInquireCheck"));
                 ASSERT_TRUE(checks);
                 // The record that was there from the start plus the one zhangwei added in the
                 // first leg.
                 ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(checks, QStringLiteral("待复核")) == 2; },
                                          kStepMs, "zhangwei's two waiting records"));
                 // His new result: "银行间询价复核", passed.
                 QStringList seen;
                 testing_support::WhenModalNamed(QStringLiteral("frmBankInquireResultEdit"), [&seen](QWidget* d) {
                     EXPECT_EQ(d->windowTitle(), QStringLiteral("银行间询价复核"));
                     EXPECT_EQ(Child<QLabel>(d, "lblTitle")->text(), QStringLiteral("【新增】询价复核"));
                     // The checker judges the record and cannot change its price. The fund stays
                     // enabled, and btnPass and btnRefuse take the place of OK.
                     EXPECT_FALSE(Child<QWidget>(d, "edtBondClearPrice")->isEnabled());
                     EXPECT_TRUE(Child<QWidget>(d, "fmBondFund")->isEnabled());
                     EXPECT_FALSE(Child<QWidget>(d, "btnOk")->isVisible());
                     testing_support::AnswerBoxes(&seen, 1, d);
                     QTest::mouseClick(Child<QAbstractButton>(d, "btnPass"), Qt::LeftButton);
                 });
                 // Both rows show "待复核", so the new record is picked by its price, 101.3 as drawn
                 // in the grid.
                 DoubleClickRow(checks, QStringLiteral("101.3000元"));
                 EXPECT_EQ(seen, QStringList{QStringLiteral("确定要复核通过该条记录？")});
                 ASSERT_TRUE(desk.WaitFor([&] { return journeys::RowsShowing(checks, QStringLiteral("待复核")) == 1; },
                                          kStepMs, "one left waiting"));
                 // The older one refused.
                 seen.clear();
                 testing_support::WhenModalNamed(QStringLiteral("frmBankInquireResultEdit"), [&seen](QWidget* d) {
                     testing_support::AnswerBoxes(&seen, 1, d);
                     QTest::mouseClick(Child<QAbstractButton>(d, "btnRefuse"), Qt::LeftButton);
                 });
                 // With the new record passed, "待复核" can mean only the older one. This is why the
                 // pass comes first and the wait for a single row stands between them.
                 DoubleClickRow(checks, QStringLiteral("待复核"));
                 EXPECT_EQ(seen, QStringList{QStringLiteral("确定要复核拒绝该条记录？")});
                 EXPECT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(checks, QStringLiteral("待复核")); }, kStepMs,
                                          "none left waiting"));
                 EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
             }},
         journeys::Leg{
             DemoOperator("zhangwei"),
             [&openList](Desk& desk) {
                 auto [page, list] = openList(desk, false);
                 ASSERT_TRUE(list);
                 ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("958001")));
                 auto* results = page->findChild<QTableView*>(QStringLiteral("grdDetail"));
                 // The price is in the results now because lina passed the record; the wait also
                 // makes sure that row 0, clicked later, exists.
                 ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(results, QStringLiteral("101.3000元")); },
                                          kStepMs, "the passed result"));
                 // The lock tick of 958001: Space on its cell locks the version.
                 int tickColumn = -1;
                 // Kept before the walk across the row, so that the state is read from the same
                 // row afterwards.
                 const int row = list->currentIndex().row();
                 for (int c = 0; c < list->model()->columnCount() && tickColumn < 0; ++c)
                     if (list->model()->flags(list->model()->index(row, c)) & Qt::ItemIsUserCheckable)
                         tickColumn = c;
                 ASSERT_GE(tickColumn, 0);
                 // Space acts on the current cell, so the cursor has to be on the tick first.
                 ASSERT_TRUE(journeys::WalkToColumn(list, tickColumn));
                 QTest::keyClick(list, Qt::Key_Space);
                 EXPECT_TRUE(desk.WaitFor(
                     [&] { return list->model()->index(row, tickColumn).data(Qt::CheckStateRole).toInt() == Qt::Checked; },
                     kStepMs, "958001 locked"));
                 // "导出(&E)" over the results: the save dialog, cancelled.
                 bool asked = false;
                 // The flag records that a dialog came up. It is rejected, so no file is written.
                 testing_support::WhenModal(
                     [&asked](QWidget* d) {
                         asked = true;
                         if (auto* dialog = qobject_cast<QDialog*>(d))
                             dialog->reject();
                     },
                     nullptr, kStepMs);
                 // The export works on the grid the dealer was in last: she clicks into the results
                 // (with the desk in front, or the click moves no focus).
                 page->window()->activateWindow();
                 ASSERT_TRUE(
                     desk.WaitFor([&] { return QApplication::activeWindow() == page->window(); }, kStepMs, "the desk"));
                 journeys::ClickCell(results, results->model()->index(0, 0));
                 ASSERT_TRUE(desk.WaitFor([&] { return results->hasFocus(); }, kStepMs, "the results"));
                 testing_support::ClickQueued(Child<QAbstractButton>(page, "btnFixPrint"));
                 EXPECT_TRUE(desk.WaitFor([&] { return asked; }, kStepMs, "the export's save dialog"));
                 // "打印(&P)": the preview of the results.
                 bool previewed = false;
                 testing_support::WhenModal(
                     [&previewed](QWidget* d) {
                         // The caption is compared inside the handler, so a box of another kind
                         // would be closed as well but leave the flag false.
                         previewed = d->windowTitle() == QStringLiteral("打印预览");
                         testing_support::CloseBox(d);
                     },
                     nullptr, kStepMs);
                 // The focus may have left the grid with the save dialog, so it is set again
                 // before printing.
                 results->setFocus(Qt::MouseFocusReason);
                 testing_support::ClickQueued(Child<QAbstractButton>(page, "btnPrint"));
                 EXPECT_TRUE(desk.WaitFor([&] { return previewed; }, kStepMs, "the print preview"));
                 testing_support::ClickQueued(Child<QAbstractButton>(page, "btnComplete"));
                 // Number and state must stand in one row, since another inquiry in the list may
                 // be completed too.
                 EXPECT_TRUE(
                     desk.WaitFor([&] { return RowShowsBoth(list, QStringLiteral("958001"), QStringLiteral("已完成")); },
                                  kStepMs, "the inquiry completed"));
                 EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
             }}},
        {}, [](testing_support::BackOfficeFixture& bo) {
            // Runs a query that yields one value and gives it as text, so the checks below can
            // join several columns and compare a single string.
            const auto one = [&bo](const QString& Sql) { return bo.office().database().scalar(Sql).toString(); };
            // "21" is two columns side by side: execute status 2 after "完成" and lock flag 1 from
            // the Space on the tick.
            EXPECT_EQ(one(QStringLiteral("select c_execute_status || c_lock_flag from tbankinquire where l_inquire_id = "
                                         "958001")),
                      QStringLiteral("21"));
            // The inner query finds the record with price 101.3 that operator 3, lina, passed; the
            // outer one shows that a result with the same number now exists, in force with status
            // 1 and with the 10,000 typed by zhangwei.
            EXPECT_EQ(one(QStringLiteral(
                          "select c_status || '/' || cast(l_amount as integer) from tbankinquireresult where l_inquire_id = "
                          "958001 and l_inquire_result_id in (select l_inquire_result_id from tcheckbankinquireresult where "
                          "l_inquire_id = 958001 and en_price = 101.3 and c_status = '2' and l_check_operator = 3)")),
                      QStringLiteral("1/10000"));
            // 958111 is the older record: status 3, refused, and operator 3, lina.
            EXPECT_EQ(one(QStringLiteral("select c_status || l_check_operator from tcheckbankinquireresult where "
                                         "l_inquire_result_id = 958111")),
                      QStringLiteral("33"));
            // Counts the pledged bonds of the repo result zhangwei recorded. The join on the
            // modify number keeps to the same version of the record, and one repo day picks out
            // his R001 entry. Nobody judged it, so it is still waiting; three bonds less the one
            // removed gives 2.
            EXPECT_EQ(one(QStringLiteral("select count(*) from tcheckinquireresultmortagage m, tcheckbankinquireresult c "
                                         "where c.l_inquire_id = 958003 and c.c_status = '1' and c.l_inquire_operator = 2 "
                                         "and m.l_inquire_result_id = c.l_inquire_result_id and m.l_modify_id = "
                                         "c.l_modify_id and c.l_hg_days = 1")),
                      QStringLiteral("2"));
        });
}

}  // namespace
