// The futures queries as lina works them from "期货查询": today's entrusts grouped by batch and a
// batch withdrawn by its summary row; yesterday's deals paged from the history tables; both
// queries on the two tabs of "委托成交查询".
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/journal.h"
#include "framework/data/common/syspublic.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// Opens an entry of the "期货查询" group and waits for its window; the same text serves as menu entry
// and window name. The failure here is not fatal, since gtest's ASSERT macros need a void
// function, so the result may be null and callers assert it before use.
QWidget* OpenFutureQuery(Desk& desk, const char* item)
{
    desk.OpenFromSideBar(QStringLiteral("期货查询"), QString::fromUtf8(item));
    QWidget* w = desk.WaitForWindow(QString::fromUtf8(item), 0);
    EXPECT_TRUE(w) << item;
    return w;
}

// The top row of the grid whose tree column shows text; -1 when none does.
int TopRow(const QTreeView* grid, const QString& text)
{
    // A grid may have no model yet, in which case the loop ends at once and the answer is -1. Only
    // top rows are visited, so an entrust nested under a summary row is not found by its own text.
    for (int r = 0; grid->model() && r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 0).data().toString() == text)
            return r;
    return -1;
}

}  // namespace

TEST(FutureQueryJourney, LinaGroupsWithdrawsAndPagesYesterdaysDeals)
{
    // The withdraw comes first because it needs today's open entrusts; the same window is then
    // turned to history, where withdrawing is disabled. The deals and the two-tab window follow,
    // and the last lambda checks the database and the journal.
    journeys::RunJourney(
        DemoOperator("lina"),
        [](Desk& desk) {
            // "委托查询": the batch of three under one summary row, its open entrusts withdrawn.
            QWidget* entrusts = OpenFutureQuery(desk, "委托查询");
            ASSERT_TRUE(entrusts);
            auto* grid = entrusts->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
            // The combo box has no name of its own to search by, so it is reached through the
            // named control around it.
            auto* mode = Child<QWidget>(entrusts, "bcShowModel")->findChild<QComboBox*>();
            ASSERT_TRUE(grid && mode);
            EXPECT_EQ(grid->model()->rowCount(), 0) << "the window opens empty";
            // Matched by part of the text, so the item may carry more than these words.
            journeys::ChooseItem(mode, QStringLiteral("委托合笔"), Qt::MatchContains);
            // 已撤 beside 未成: the withdrawn member of the batch shows as well.
            journeys::Tick(Child<QAbstractButton>(entrusts, "chkwithdraw"), true);
            ASSERT_TRUE(desk.WaitFor([&] { return TopRow(grid, QStringLiteral("2310")) >= 0; }, kStepMs,
                                     "batch 2310 under its summary row"));
            // The row is looked up only after the wait, and reused for the click further down;
            // nothing in between asks for a new load.
            const int head = TopRow(grid, QStringLiteral("2310"));
            int amount = -1;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("委托数量"))
                    amount = c;
            ASSERT_GE(amount, 0);
            // The batch consists of 9861, 9862 and 9863, of which 9863 is already withdrawn; the
            // total of 3 counts the withdrawn member too.
            EXPECT_EQ(grid->model()->index(head, amount).data().toString(), QStringLiteral("3"))
                << "the summary row sums the batch's three entrusts";
            // These two rows check the status filter from both sides: 2302 is listed because "已撤"
            // was ticked, and 2301 must be absent because "已成" is not ticked yet.
            EXPECT_GE(TopRow(grid, QStringLiteral("2302")), 0) << "the withdrawn entrust of the morning";
            EXPECT_LT(TopRow(grid, QStringLiteral("2301")), 0) << "the dealt one is not asked for";
            EXPECT_TRUE(journeys::GridShows(grid, QStringLiteral("IF2701")));
            desk.Picture("futures-queries");
            auto* count = Child<QLabel>(entrusts, "lblCount");
            ASSERT_TRUE(count);
            // Only the unit at the end is checked, so the number of listed entrusts may change
            // without breaking the journey.
            EXPECT_TRUE(count->text().endsWith(QStringLiteral(" (笔)"))) << count->text().toStdString();

            // Filled by the handlers below and also used as signals: a text that is still empty
            // means its dialog has not come up yet.
            QString listed, reported;
            int rows = 0;
            // The confirmation and the result are both named frmErrorDlg. The handler for the
            // second is therefore set up from inside the first, with the first dialog handed
            // along, and before "btnEnter" lets the withdraw go out.
            WhenModalNamed(
                QStringLiteral("frmErrorDlg"),
                [&](QWidget* dialog) {
                    listed = dialog->windowTitle() + QLatin1Char('|') + testing_support::BoxText(dialog);
                    // The confirmation's list is counted while the dialog is still open; without
                    // such a list rows stays 0 and the later check for 2 fails.
                    if (auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("dbghListMsg")))
                        rows = list->model()->rowCount();
                    // The withdraw service's own result list follows.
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
            const QModelIndex at = grid->model()->index(head, 0);
            // A row scrolled out of sight has its rectangle outside the viewport and the click
            // would miss it, so it is brought into view before the rectangle is taken.
            grid->scrollTo(at);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
            QTest::mouseClick(Child<QAbstractButton>(entrusts, "btnWithDrawSelected"), Qt::LeftButton);
            // Three conditions at once: both dialogs were read and no modal window is left, as one
            // would block the check box and buttons used next.
            ASSERT_TRUE(
                desk.WaitFor([&] { return !listed.isEmpty() && !reported.isEmpty() && !QApplication::activeModalWidget(); },
                             kStepMs, "the withdraw confirmation and its result"));
            // Two and not three: clicking the summary row covers the whole batch, but 9863 was
            // withdrawn before, so only 9861 and 9862 go out.
            EXPECT_TRUE(reported.contains(QStringLiteral("共2笔下达成功"))) << reported.toStdString();
            EXPECT_TRUE(listed.contains(QStringLiteral("委托撤单确认"))) << listed.toStdString();
            EXPECT_TRUE(listed.contains(QStringLiteral("共撤销 2条"))) << listed.toStdString();
            // The row count backs up the text "共撤销 2条": a member listed twice, or the withdrawn
            // one listed as well, would give 3 or more.
            EXPECT_EQ(rows, 2) << "the open ones, once each";

            // "已成" too, for yesterday's dealt entrusts: a box within two seconds of the last load is
            // set back, so it is ticked again until it holds.
            auto* finished = Child<QAbstractButton>(entrusts, "chkfinish");
            ASSERT_TRUE(finished);
            // The polled condition also acts. Space toggles the box, so it is pressed only while
            // the box is clear; pressing it on every round would untick it again.
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    if (!finished->isChecked()) {
                        finished->setFocus(Qt::TabFocusReason);
                        QTest::keyClick(finished, Qt::Key_Space);
                    }
                    return finished->isChecked();
                },
                kStepMs, "已成 ticked"));
            // "高级查询": yesterday with today is refused; yesterday alone reads the history tables.
            auto* pagerInfo = Child<QLabel>(entrusts, "txtPagerInfo");
            ASSERT_TRUE(pagerInfo);
            bool refusedMixed = false;
            // Prepared before "btnQuery" is clicked, like the other dialog handlers. The dialog is
            // confirmed twice in one visit, first with a range that must be refused and then with
            // one that must pass.
            WhenModalNamed(
                QStringLiteral("frmFtrSearchFormUnitEntrust"),
                [&](QWidget* dialog) {
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("委托查询条件设置"));
                    auto* begin = Child<QDateTimeEdit>(dialog, "dtpDateBegin");
                    auto* end = Child<QDateTimeEdit>(dialog, "dtpDateEnd");
                    ASSERT_TRUE(begin && end);
                    // Counted back from the day the dialog itself offers and not from the
                    // computer's clock, so the journey follows the desk's own date.
                    const QDate yesterday = end->date().addDays(-1);
                    // Only the start is moved at first: with D as the offered day the range is D-1
                    // to D, which mixes history with today.
                    journeys::TypeDate(begin, yesterday);
                    const QStringList mixed = testing_support::RefuseBoxesDuring(
                        [dialog] { QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOk"), Qt::LeftButton); });
                    // Exactly one box with this text counts; a second message, or another reason
                    // for refusal, fails the check.
                    refusedMixed = mixed.size() == 1 && mixed[0].contains(QStringLiteral("当天记录不能与历史记录一起查询."));
                    EXPECT_TRUE(refusedMixed) << mixed.join(QLatin1Char('/')).toStdString();
                    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
                    // Now the range is D-1 to D-1, history alone, and the same button must raise
                    // no box.
                    journeys::TypeDate(end, yesterday);
                    const QStringList none = testing_support::RefuseBoxesDuring(
                        [dialog] { QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOk"), Qt::LeftButton); });
                    EXPECT_TRUE(none.isEmpty()) << none.join(QLatin1Char('/')).toStdString();
                },
                kStepMs);
            QTest::mouseClick(Child<QAbstractButton>(entrusts, "btnQuery"), Qt::LeftButton);
            // The first number is the size of the page shown and the second the total, so 250
            // entrusts give "100/250" on the first page. The label must also be visible, not just
            // hold the text.
            EXPECT_TRUE(
                desk.WaitFor([&] { return pagerInfo->isVisible() && pagerInfo->text() == QStringLiteral("100/250 (笔)"); },
                             kStepMs, "yesterday's entrusts"))
                << pagerInfo->text().toStdString();
            EXPECT_FALSE(Child<QAbstractButton>(entrusts, "btnWithDrawSelected")->isEnabled()) << "history: no withdraw";
            // Closed before the next window opens, so each query is worked with its own window
            // only.
            desk.CloseWithTab(QStringLiteral("委托查询"));

            // "成交查询": yesterday's 250 deals from the history tables, the last of three pages.
            QWidget* deals = OpenFutureQuery(desk, "成交查询");
            ASSERT_TRUE(deals);
            // This window's grid has the same object name as that of the entrust query, so the
            // search starts from deals and not from the desk.
            auto* dealGrid = deals->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
            auto* pages = Child<QLabel>(deals, "txtPageInfoCount");
            ASSERT_TRUE(dealGrid && pages);
            // Tells that the conditions dialog was really answered; the wait below would otherwise
            // accept a page count without it.
            bool asked = false;
            WhenModalNamed(
                QStringLiteral("frmFtrSearchFormUnitRealDeal"),
                [&](QWidget* dialog) {
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("成交查询条件设置"));
                    auto* begin = Child<QDateTimeEdit>(dialog, "dtpDateBegin");
                    auto* end = Child<QDateTimeEdit>(dialog, "dtpDateEnd");
                    ASSERT_TRUE(begin && end);
                    const QDate yesterday = end->date().addDays(-1);
                    // Both ends are moved before "btnOk", so the mixed range refused in the
                    // entrust query never arises here.
                    journeys::TypeDate(begin, yesterday);
                    journeys::TypeDate(end, yesterday);
                    const QStringList refused = testing_support::RefuseBoxesDuring(
                        [dialog] { QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOk"), Qt::LeftButton); });
                    EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('/')).toStdString();
                    asked = true;
                },
                kStepMs);
            QTest::mouseClick(Child<QAbstractButton>(deals, "btnQuery"), Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return asked && pages->text() == QStringLiteral("100/250 (笔)"); }, kStepMs,
                                     "the first page of yesterday's deals"))
                << pages->text().toStdString();
            EXPECT_EQ(dealGrid->model()->rowCount(), 100);
            // Page 3 on the pager bar; a page change within two seconds of the last refresh is
            // dropped, so the click is made again until it is taken.
            const auto pageThree = [&]() -> QToolButton* {
                // Looked up anew for each click, so a button replaced when the pager is rebuilt is
                // not used again. Hidden buttons with the same number are passed over.
                for (QToolButton* b : deals->findChildren<QToolButton*>())
                    if (b->isVisible() && b->text() == QStringLiteral("3"))
                        return b;
                return nullptr;
            };
            // A pager without page 3 fails here at once instead of running the wait to its end.
            ASSERT_TRUE(pageThree());
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    // Checked before clicking, so a page that arrived between two rounds ends the
                    // wait and no further load is asked for. The 250 deals split into 100, 100 and
                    // 50, hence "50/250" for the third page.
                    if (pages->text() == QStringLiteral("50/250 (笔)"))
                        return true;
                    if (QToolButton* b = pageThree())
                        QTest::mouseClick(b, Qt::LeftButton);
                    return pages->text() == QStringLiteral("50/250 (笔)");
                },
                kStepMs, "the third page"))
                << pages->text().toStdString();
            // The label alone could change while the grid keeps the old page, so the rows are
            // counted as well.
            EXPECT_EQ(dealGrid->model()->rowCount(), 50);
            desk.CloseWithTab(QStringLiteral("成交查询"));

            // "委托成交查询": both queries on their own tabs.
            QWidget* both = OpenFutureQuery(desk, "委托成交查询");
            ASSERT_TRUE(both);
            // Titles are collected from every tab bar in the window, since the two queries' forms
            // may hold bars of their own, and trimmed so that padding does not matter.
            QStringList tabs;
            for (QTabBar* bar : both->findChildren<QTabBar*>())
                for (int i = 0; i < bar->count(); ++i)
                    tabs << bar->tabText(i).trimmed();
            EXPECT_TRUE(tabs.contains(QStringLiteral("委托查询")) && tabs.contains(QStringLiteral("成交查询")))
                << tabs.join(QLatin1Char('|')).toStdString();
            QWidget* entrustTab = Child<QWidget>(both, "frmFutureUnitEntrust");
            ASSERT_TRUE(entrustTab);
            // Searched inside the entrust form: the deals form in the same window can have a grid
            // of the same name.
            auto* tabGrid = entrustTab->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
            // The tab is loaded by its own refresh button, without the conditions dialog.
            QTest::mouseClick(Child<QAbstractButton>(entrustTab, "btnReflush"), Qt::LeftButton);
            EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(tabGrid, QStringLiteral("IF2701")); }, kStepMs,
                                     "today's entrusts on the first tab"));
            desk.CloseWithTab(QStringLiteral("委托成交查询"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            // Asks for what is left over: neither of the two may still have status '1'. 9863 is
            // checked apart, because it was withdrawn from the start and has to keep its status 9.
            EXPECT_EQ(db.scalar(u"select count(*) from tentrusts where l_entrust_serial_no in (9861, 9862) "
                                "and c_entrust_status = '1'"_qs)
                          .toInt(),
                      0)
                << "both open entrusts of the batch withdrawn";
            EXPECT_EQ(db.scalar(u"select c_entrust_status from tentrusts where l_entrust_serial_no = 9863"_qs).toString(),
                      u"9"_qs);
            // Shows that page 3 was fetched as a page and not cut from a full load. With 100 rows
            // a page it covers rows 2 x 100 + 1 = 201 to 3 x 100 = 300, although only 250 exist.
            bool paged = false;
            for (const JournalEntry& e : bo.office().journal().entries())
                if (e.service.contains(u"HIS"_qs) && e.request.contains(u"FtrUnitRealDeal_GetDataByPage"_qs) &&
                    (e.request.contains(u"rownum&lt;=300"_qs) || e.request.contains(u"rownum<=300"_qs)) &&
                    (e.request.contains(u"rn&gt;=201"_qs) || e.request.contains(u"rn>=201"_qs)))
                    paged = true;
            EXPECT_TRUE(paged) << "page 3 through the history gate";
        });
}

// wangfang watches lina's abnormal trading: "查询" shows the four sections of the day; the
// risk lines are set in "参数定制" and the conditions looked at in "高级查询".
TEST(FutureQueryJourney, WangfangWatchesAbnormalTradingAndSetsHerRiskLines)
{
    // The script loads once by "btnReflush" and once through the conditions dialog, with the risk
    // lines set in between; the journal check at the end counts on exactly these two loads.
    journeys::RunJourney(
        DemoOperator("wangfang"),
        [](Desk& desk) {
            QWidget* monitor = OpenFutureQuery(desk, "期货异常交易监控");
            ASSERT_TRUE(monitor);
            auto* grid = monitor->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
            ASSERT_TRUE(grid);
            EXPECT_EQ(grid->model()->rowCount(), 0) << "nothing loads at show";
            QTest::mouseClick(Child<QAbstractButton>(monitor, "btnReflush"), Qt::LeftButton);
            // The wait is for one section only. The other three are then checked without waiting,
            // so all four have to come with the same load.
            ASSERT_TRUE(desk.WaitFor([&] { return TopRow(grid, QStringLiteral("日内过度交易")) >= 0; }, kStepMs,
                                     "the four sections"));
            desk.Picture("futures-exception");
            for (const char* section : {"自成交", "频繁报撤单", "大额报撤单"})
                EXPECT_GE(TopRow(grid, QString::fromUtf8(section)), 0) << section;
            EXPECT_TRUE(journeys::GridShows(grid, QStringLiteral("IC2701")));

            // The risk lines: 0 is refused and the dialog stays; 30 is kept.
            bool refused = false, saved = false;
            // The one handler covers the refusal and the accepted save, because the dialog stays
            // open after the first click on "BtnYes".
            WhenModalNamed(
                QStringLiteral("frmFutureExceptionParamSetting"),
                [&](QWidget* dialog) {
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("异常监控参数设置"));
                    auto* line = Child<QLineEdit>(dialog, "edtFundSelfReal");
                    ASSERT_TRUE(line);
                    // The allowed range is 1 to 99, so 0 is the nearest value below it.
                    journeys::TypeOver(line, QStringLiteral("0"));
                    const QStringList boxes = testing_support::RefuseBoxesDuring(
                        [dialog] { QTest::mouseClick(Child<QAbstractButton>(dialog, "BtnYes"), Qt::LeftButton); });
                    refused = boxes.size() == 1 && boxes[0].contains(QStringLiteral("账户自成交风险线设置需要在[1-99]。"));
                    EXPECT_TRUE(refused) << boxes.join(QLatin1Char('/')).toStdString();
                    EXPECT_TRUE(dialog->isVisible());
                    // Every line with an "edt" name is filled, which also replaces the refused 0
                    // in edtFundSelfReal. A line left out of range would raise a box on the next
                    // click.
                    for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
                        if (e->objectName().startsWith(QStringLiteral("edt")))
                            journeys::TypeOver(e, QStringLiteral("30"));
                    const QStringList none = testing_support::RefuseBoxesDuring(
                        [dialog] { QTest::mouseClick(Child<QAbstractButton>(dialog, "BtnYes"), Qt::LeftButton); });
                    EXPECT_TRUE(none.isEmpty()) << none.join(QLatin1Char('/')).toStdString();
                    // Taken from the dialog's disappearance: no message alone would not prove that
                    // the values were accepted.
                    saved = !dialog->isVisible();
                },
                kStepMs);
            QTest::mouseClick(Child<QAbstractButton>(monitor, "btnSetParam"), Qt::LeftButton);
            EXPECT_TRUE(desk.WaitFor([&] { return saved; }, kStepMs, "the risk lines kept"));

            // "高级查询": the conditions of today, taken as they are.
            bool asked = false;
            WhenModalNamed(
                QStringLiteral("frmFtrSearchFormFutureException"),
                [&](QWidget* dialog) {
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("期货异常交易查询条件设置"));
                    QTest::mouseClick(Child<QAbstractButton>(dialog, "btnOk"), Qt::LeftButton);
                    asked = true;
                },
                kStepMs);
            QTest::mouseClick(Child<QAbstractButton>(monitor, "btnQuery"), Qt::LeftButton);
            // The sections of the first load may still be in the grid, so the row by itself would
            // prove nothing; asked makes sure the conditions were confirmed first.
            EXPECT_TRUE(desk.WaitFor([&] { return asked && TopRow(grid, QStringLiteral("自成交")) >= 0; }, kStepMs,
                                     "the sections again"));
            desk.CloseWithTab(QStringLiteral("期货异常交易监控"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // Only calls that ended "ok" are counted: one for "btnReflush" and one for "btnQuery".
            // Saving the risk lines must not add a third.
            int calls = 0;
            for (const JournalEntry& e : bo.office().journal().entries())
                if (e.service == QStringLiteral("svc_fuquery_exception") && e.outcome == QStringLiteral("ok"))
                    ++calls;
            EXPECT_EQ(calls, 2) << "one load per click";
        });
}

// wangfang reads the margins of the futures units after the first balance cycle, and the
// holdings of lina's loan unit under the grid.
TEST(FutureQueryJourney, WangfangReadsTheUnitsMarginsAndClosesALoanUnitOut)
{
    // The steps build on each other: the close through the ticket needs the unit's holding, and
    // the later query with zero positions relies on that holding having been closed.
    journeys::RunJourneys(
        {{DemoOperator("wangfang"),
          [](Desk& desk) {
              QWidget* w = OpenFutureQuery(desk, "期货持仓分析");
              ASSERT_TRUE(w);
              auto* grid = w->findChild<QTableView*>(QStringLiteral("DBGridEh1"));
              ASSERT_TRUE(grid);
              // Searched again at each use and not kept, because the balance cycle refreshes the
              // grid and a stored row number could come to point at another unit.
              const auto unitRow = [&]() {
                  for (int r = 0; r < grid->model()->rowCount(); ++r)
                      for (int c = 0; c < grid->model()->columnCount(); ++c)
                          if (grid->model()->index(r, c).data().toString() == QStringLiteral("安心债券-期货二号"))
                              return r;
                  return -1;
              };
              // Reads by column title; an unknown title gives an empty text, so the checks on its
              // content fail instead of reading a wrong column.
              const auto cell = [&](int row, const QString& title) {
                  for (int c = 0; c < grid->model()->columnCount(); ++c)
                      if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
                          return grid->model()->index(row, c).data().toString();
                  return QString();
              };
              // The unit can be listed before its margin has been worked out, so the wait asks for
              // a margin above 0 too. The text is read with its thousands commas ignored.
              ASSERT_TRUE(desk.WaitFor(
                  [&] { return unitRow() >= 0 && StrToFloatNoComma(cell(unitRow(), QStringLiteral("占用保证金"))) > 0; },
                  kStepMs, "the loan unit with its margin after the first cycle"));
              EXPECT_EQ(cell(unitRow(), QStringLiteral("单元状态")), QStringLiteral("预警"));
              EXPECT_FALSE(cell(unitRow(), QStringLiteral("可用保证金")).isEmpty());

              // "基本属性": the fields of the unit of the current row.
              const QModelIndex at = grid->model()->index(unitRow(), 0);
              // The tabs below follow the current row, so the unit has to be clicked before their
              // content is checked.
              QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
              auto* bottom = w->findChild<QTabWidget*>(QStringLiteral("pgcBottom"));
              ASSERT_TRUE(bottom);
              QTest::mouseClick(bottom->tabBar(), Qt::LeftButton, {}, bottom->tabBar()->tabRect(0).center());
              // Only visible fields of the first page count, and the text must match in full; a
              // value on a hidden field does not pass.
              const auto baseShows = [&](const QString& text) {
                  for (QLineEdit* e : bottom->widget(0)->findChildren<QLineEdit*>())
                      if (e->isVisible() && e->text() == text)
                          return true;
                  return false;
              };
              EXPECT_TRUE(baseShows(QStringLiteral("安心债券-期货二号"))) << "the unit's name among its fields";
              EXPECT_TRUE(baseShows(QStringLiteral("预警"))) << "and its status";
              // The buttons on the splitter close the part under the list and open it again.
              QTest::mouseClick(Child<QAbstractButton>(w, "btnCloseMenu"), Qt::LeftButton);
              // Checked straight after the click, without a wait: the part has to close and open
              // at once.
              EXPECT_FALSE(bottom->isVisible());
              QTest::mouseClick(Child<QAbstractButton>(w, "btnOpenMenu"), Qt::LeftButton);
              EXPECT_TRUE(bottom->isVisible());

              // "持仓明细": the holdings of the unit of the current row.
              QTest::mouseClick(bottom->tabBar(), Qt::LeftButton, {}, bottom->tabBar()->tabRect(1).center());
              // Found by form name within the window, since the analysis grid and the holdings
              // grid are both table views.
              QWidget* holdings = w->findChild<QWidget*>(QStringLiteral("frmStockHoldingLite"));
              ASSERT_TRUE(holdings);
              auto* held = holdings->findChild<QTableView*>(QStringLiteral("dbgrHolding"));
              ASSERT_TRUE(held);
              EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(held, QStringLiteral("IC2701")); }, kStepMs,
                                       "the unit's IC2701"));
              QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmFutureSingleEntrustLite"));
              ASSERT_TRUE(ticket) << "the ticket beside them";
              QWidget* trend = w->findChild<QWidget*>(QStringLiteral("frmFutureTrendForm"));
              ASSERT_TRUE(trend);
              EXPECT_TRUE(trend->isVisible()) << "and the compact quote panel beside the ticket";

              // A double click on the holding makes the ticket its close; "确定", the confirmation, the result.
              int heldRow = -1, heldColumn = -1;
              // Hidden columns are skipped because their cells have no area to click. The search
              // ends with the first row that shows the contract.
              for (int r = 0; r < held->model()->rowCount() && heldRow < 0; ++r)
                  for (int c = 0; c < held->model()->columnCount(); ++c)
                      if (!held->isColumnHidden(c) &&
                          held->model()->index(r, c).data().toString() == QStringLiteral("IC2701")) {
                          heldRow = r;
                          heldColumn = c;
                      }
              ASSERT_GE(heldRow, 0);
              // A user's double click is press, release, then the double click. QTest's widget
              // double click sends the last alone, and an item view takes it only on the index
              // the press landed on, so the press goes first as the mouse sends it.
              const QPoint heldAt = held->visualRect(held->model()->index(heldRow, heldColumn)).center();
              QTest::mouseClick(held->viewport(), Qt::LeftButton, {}, heldAt);
              QTest::mouseDClick(held->viewport(), Qt::LeftButton, {}, heldAt);
              auto* contract = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
              ASSERT_TRUE(contract);
              // Waits for the ticket to take over the contract, since confirming earlier could
              // send a ticket that is not filled yet.
              ASSERT_TRUE(desk.WaitFor([&] { return contract->text().contains(QStringLiteral("IC2701")); }, kStepMs,
                                       "the ticket takes the holding"));
              // Beside the holdings the ticket is narrow: the contract's name still reads whole.
              auto* name = Child<QWidget>(ticket, "bcStockCode")->findChild<QLabel*>(QStringLiteral("txtStockName"));
              ASSERT_TRUE(name);
              // The name may come later than the code, and an empty label would pass the width
              // check below without proving anything.
              EXPECT_TRUE(desk.WaitFor([&] { return !name->text().isEmpty(); }, kStepMs, "the contract's name"));
              // The drawn width of the whole text must fit the label's inner width; otherwise the
              // name would be cut off.
              EXPECT_GE(name->contentsRect().width(), name->fontMetrics().horizontalAdvance(name->text()))
                  << name->text().toStdString();
              const QStringList clashes = journeys::TicketClashes(ticket);
              EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
              QString confirmed, result;
              // The confirmation and the result share the name FrmEntrustConfirm, so the second
              // handler is set up inside the first before its "btnEnter" is pressed. Both boxes
              // depend on the two settings written for operator 4 in the preparation below.
              WhenModalNamed(
                  QStringLiteral("FrmEntrustConfirm"),
                  [&](QWidget* box) {
                      confirmed = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                      WhenModalNamed(
                          QStringLiteral("FrmEntrustConfirm"),
                          [&](QWidget* done) {
                              result = done->windowTitle() + QLatin1Char('|') + testing_support::BoxText(done);
                              QTest::mouseClick(Child<QPushButton>(done, "btnEnter"), Qt::LeftButton);
                          },
                          kStepMs, box);
                      QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                  },
                  kStepMs);
              QTest::mouseClick(Child<QAbstractButton>(ticket, "btnYes"), Qt::LeftButton);
              // The result is the last text to be filled, so once it is there the confirmation has
              // been read too.
              ASSERT_TRUE(desk.WaitFor([&] { return !result.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the confirmation and the result"));
              EXPECT_TRUE(confirmed.contains(QStringLiteral("IC2701"))) << confirmed.toStdString();
              EXPECT_TRUE(result.contains(QStringLiteral("下达成功"))) << result.toStdString();
              desk.Picture("margin-analysis");

              // "持仓查询": the units' futures positions, and under one its opening fills.
              auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("pgcMain"));
              ASSERT_TRUE(tabs);
              // The tabs are reached by position, so the second page of pgcMain has to remain the
              // positions.
              QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
              auto* positions = Child<QTableView>(w, "dbgrdhHolding");
              auto* fills = Child<QTableView>(w, "dbgrdhHoldingdetail");
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(positions, QStringLiteral("安心债券-期货三号")); },
                                       kStepMs, "the loan units' positions"));
              // Located by the unit's name and not by a fixed number, as the order of the
              // positions is not given.
              int third = -1;
              for (int r = 0; r < positions->model()->rowCount() && third < 0; ++r)
                  for (int c = 0; c < positions->model()->columnCount(); ++c)
                      if (positions->model()->index(r, c).data().toString() == QStringLiteral("安心债券-期货三号"))
                          third = r;
              ASSERT_GE(third, 0);
              // Makes the unit's row current; the lower grid lists the opening fills of the
              // current position, so without the click the fill of 10:02:30 could not be expected
              // there.
              QTest::mouseClick(positions->viewport(), Qt::LeftButton, {},
                                positions->visualRect(positions->model()->index(third, 0)).center());
              EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(fills, QStringLiteral("10:02:30")); }, kStepMs,
                                       "the unit's one opening fill"));
              // "高级查询" with zero positions shown: the closed-out unit's row stays listed.
              QString described;
              // The box is read before it is answered, and "chkShowZero" is ticked before "btnOk",
              // since only conditions set by then can take part in the query.
              WhenModalNamed(
                  QStringLiteral("frmSearchFormStockHoldingAnalysis"),
                  [&](QWidget* box) {
                      described = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
                      journeys::Tick(Child<QAbstractButton>(box, "chkShowZero"), true);
                      QTest::mouseClick(Child<QAbstractButton>(box, "btnOk"), Qt::LeftButton);
                  },
                  kStepMs);
              QTest::mouseClick(Child<QAbstractButton>(w, "kwbtbtnQuery"), Qt::LeftButton);
              ASSERT_TRUE(desk.WaitFor([&] { return !described.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the holdings conditions"));
              EXPECT_TRUE(described.contains(QStringLiteral("期货持仓查询"))) << described.toStdString();
              // This is the unit whose 2 lots were closed above. With nothing left it would drop
              // out of the list if zero positions were not asked for.
              EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(positions, QStringLiteral("安心债券-期货二号")); },
                                       kStepMs, "the closed unit among the positions"));
              desk.Picture("margin-analysis-holdings");
              // "字段选择" of the positions: a column switched off leaves the grid.
              journeys::HideLastShownColumn(desk, Child<QPushButton>(w, "kwbtbtnSelect"), positions);
              desk.CloseWithTab(QStringLiteral("期货持仓分析"));
          }}},
        [](testing_support::BackOfficeFixture& bo) {
            // the ticket asks before an order goes out and reports how it went
            bo.exec(QStringLiteral("insert or replace into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) "
                                   "values (4, 'FutureStockHolding_Param', 'chkKPCSecond', '1'), "
                                   "(4, 'FutureStockHolding_Param', 'chkKPCSuccess', '1')"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // The balance service runs in cycles, so the number of calls depends on how long the
            // journey takes; only the first one is required.
            int balanceCalls = 0;
            for (const JournalEntry& e : bo.office().journal().entries())
                if (e.service == QStringLiteral("svc_if_balance"))
                    ++balanceCalls;
            EXPECT_GE(balanceCalls, 1);
            // the close went out on the loan unit, launched from the analysis ("N")
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select group_concat(c_entrust_direction || l_entrust_amount || "
                                                 "c_launch_flag, ' ') from tentrusts where l_operator_no = 4 and "
                                                 "l_asset_id = 3832"))
                          .toString(),
                      QStringLiteral("W2N"));
        });
}
