// "银行间指令" as chenjie works it: opened from the side menu bar, turned to "指令管理", the
// repo's details and the bonds its deal pledges looked at, the partly dealt bond instruction
// marked, "撤销" and yes; the list drops it and the back office holds it cancelled by him; F5
// refreshes; "高级查询" with yesterday's date lists the history; F5 on the bond and repo pages
// reads their lists again.
#include "testing/journeys/desk.h"
#include "testing/modal.h"
#include "testing/drawn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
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

// Works through the interbank desk in one session, by mouse and key events on its widgets, and
// then reads the outcome from the back office's database. The first lambda holds the steps on
// screen, the second the query made after them. The steps lean on each other: the management grid
// found early on serves to the end of the page's part, and the history query comes after the
// cancelling because it replaces the rows of that grid. Nearly every action is followed by a wait
// for its visible effect, so that the next step does not read the row shown before. An ASSERT
// leaves only the lambda it stands in.
TEST(BankInstrJourney, ChenjieCancelsHisPartlyDealtBondInstruction)
{
    journeys::RunJourney(
        DemoOperator("chenjie"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("银行间指令"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("银行间指令"), 0);
            ASSERT_TRUE(w);
            auto* pages = Child<QTabWidget>(w, "pgMain");
            ASSERT_TRUE(pages);
            QTabBar* bar = pages->tabBar();
            // Stays -1 when no caption matches. The captions are gathered on the way, so that the
            // failure message can list what the bar did show.
            int mgnt = -1;
            QStringList tabs;
            for (int i = 0; i < bar->count(); ++i) {
                tabs << bar->tabText(i);
                // tabText returns the mnemonic mark with the caption, so "&指令管理" becomes "指令管理"
                // before it is compared.
                if (bar->tabText(i).remove(QLatin1Char('&')).trimmed() == QStringLiteral("指令管理"))
                    mgnt = i;
            }
            ASSERT_GE(mgnt, 0) << tabs.join(QLatin1Char('|')).toStdString();
            // A hidden tab keeps its index, so this is asked of the pages by number and does not
            // move mgnt.
            EXPECT_TRUE(pages->isTabVisible(0) && pages->isTabVisible(1)) << "chenjie holds rights 4 and 5";
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(mgnt).center());
            QTableView* list = nullptr;
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    // The grid is looked up afresh on each poll and need not exist yet when the
                    // tab is clicked. Once the wait has passed, list is not null, and the steps
                    // below use it without asking again.
                    list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                    return list && journeys::GridShows(list, QStringLiteral("950101"));
                },
                kStepMs, "his partly dealt bond instruction"));
            EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("950104")));
            // The two absences mean something only because the wait above has already seen 950101:
            // a list still empty would pass them as well.
            EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("950103"))) << "no box ticked: only the valid ones";
            EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("950105"))) << "the administrator's";
            desk.Picture("interbank-desk");
            w->window()->activateWindow();
            // The repo's details: its fields on "指令明细", its pledged bonds, and under its deal the
            // bonds the deal pledges.
            auto* detail = Child<QTabWidget>(pages->widget(mgnt), "pgcDetail");
            ASSERT_TRUE(detail);
            // Clicks the detail tab of that caption and tells whether it could. A hidden tab
            // counts as missing, so a false result means that the operator is not offered the tab,
            // and nothing has been clicked.
            const auto tab = [&](const QString& caption) {
                QTabBar* tabs = detail->tabBar();
                for (int i = 0; i < tabs->count(); ++i)
                    if (detail->isTabVisible(i) && tabs->tabText(i).trimmed() == caption) {
                        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
                        return true;
                    }
                return false;
            };
            // A missing grid counts -1 rows, which equals none of the counts waited for: the wait
            // then fails with its own words instead of reading a null pointer.
            const auto rows = [](QTableView* grid) { return grid ? grid->model()->rowCount() : -1; };
            ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("950102")));
            auto* number = Child<QLineEdit>(detail, "ledtDailyInstrNo");
            ASSERT_TRUE(number);
            // The instruction's number in the detail shows that the detail has followed the click.
            // Asking for the tabs before that could meet those of the row chosen earlier.
            EXPECT_TRUE(
                desk.WaitFor([&] { return number->text() == QStringLiteral("950102"); }, kStepMs, "the repo on 指令明细"));
            ASSERT_TRUE(tab(QStringLiteral("抵押债券"))) << "a repo shows its pledged bonds";
            auto* pledged = Child<QTableView>(detail, "dbgdMortagage");
            EXPECT_TRUE(desk.WaitFor([&] { return rows(pledged) == 2; }, kStepMs, "its two pledged bonds"));
            ASSERT_TRUE(tab(QStringLiteral("指令成交")));
            auto* deals = Child<QTableView>(detail, "dbgdDeal");
            ASSERT_TRUE(desk.WaitFor([&] { return rows(deals) == 1; }, kStepMs, "its deal"));
            // The deal in words: its titles and its state's name.
            const QStringList titles = testing_support::ShownTitles(deals);
            EXPECT_TRUE(titles.contains(QStringLiteral("状态")) && titles.contains(QStringLiteral("首次交割方式")) &&
                        titles.contains(QStringLiteral("回购利率(%)")))
                << titles.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(journeys::RowHolds(deals, {QStringLiteral("TARN0002"), QStringLiteral("已处理")}));
            // No title may consist of Latin letters and underscores alone, as a bare column name
            // would. In "状态|c_status|首次交割方式" the piece between the bars matches and fails the
            // check, while "回购利率(%)" does not match.
            EXPECT_FALSE(
                titles.join(QLatin1Char('|')).contains(QRegularExpression(QStringLiteral("(^|\\|)[A-Za-z_]+(\\||$)"))))
                << titles.join(QLatin1Char('|')).toStdString();
            ASSERT_TRUE(journeys::ClickRowShowing(deals, QStringLiteral("TARN0002")));
            auto* dealPledges = Child<QTableView>(detail, "dbgdDealMortagage");
            // Visibility is asked together with the count, since a model can hold its two rows
            // while the grid that shows them is still hidden.
            EXPECT_TRUE(desk.WaitFor([&] { return dealPledges && dealPledges->isVisible() && rows(dealPledges) == 2; },
                                     kStepMs, "the bonds its deal pledges"));
            ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("950101")));
            EXPECT_TRUE(
                desk.WaitFor([&] { return number->text() == QStringLiteral("950101"); }, kStepMs, "the bond instruction"));
            // Asked after the number has changed to 950101, so the answer belongs to the bond
            // instruction and not to the repo chosen before it.
            EXPECT_FALSE(tab(QStringLiteral("抵押债券"))) << "a bond instruction pledges nothing";
            // Its dealt figures on 指令明细: 4,000 dealt, at an average price; 950104, with nothing
            // dealt, reads neither, on the detail nor in the list's 成交均价.
            auto* dealt = Child<QLineEdit>(detail, "ledtDealAmount");
            auto* avg = Child<QLineEdit>(detail, "ledtDealAvgPrice");
            ASSERT_TRUE(dealt && avg);
            EXPECT_EQ(dealt->text(), QStringLiteral("4,000.00"));
            // Thousands in groups of three and exactly four decimals: "1,234.5678" and "100.7800"
            // match, "1234.5678" and "99.5" do not. The form is checked and not the figure.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3}(,\\d{3})*\\.\\d{4}$")).match(avg->text()).hasMatch())
                << avg->text().toStdString();
            ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("950104")));
            EXPECT_TRUE(desk.WaitFor([&] { return number->text() == QStringLiteral("950104"); }, kStepMs,
                                     "the instruction with nothing dealt"));
            // Both fields must be empty; a "0.00" would fail here. As 950101 filled them just
            // before, this also shows that they are cleared when the row changes.
            EXPECT_EQ(dealt->text(), QString());
            EXPECT_EQ(avg->text(), QString());
            // The columns are found by their titles, so the check holds when their order changes.
            // A title that is not found must stop the test here, before the index is used.
            const int numberColumn = testing_support::ColumnTitled(list, QStringLiteral("指令序号"));
            const int avgColumn = testing_support::ColumnTitled(list, QStringLiteral("成交均价"));
            ASSERT_TRUE(numberColumn >= 0 && avgColumn >= 0);
            for (int r = 0; r < list->model()->rowCount(); ++r) {
                // The text comes from what the grid draws and not from the model's raw value, as
                // an empty price is a matter of how the cell is shown.
                const QString no = testing_support::DrawnIn(list, list->model()->index(r, numberColumn)).text;
                const QString shown = testing_support::DrawnIn(list, list->model()->index(r, avgColumn)).text;
                if (no == QLatin1String("950104")) {
                    EXPECT_EQ(shown, QString()) << "nothing dealt, no average price";
                } else if (no == QLatin1String("950101")) {
                    EXPECT_FALSE(shown.isEmpty()) << "its average price";
                }
            }
            // The comparison above left 950104 chosen. "撤销" has to meet 950101 again, the
            // instruction whose state is read from the database at the end.
            ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("950101")));
            EXPECT_TRUE(
                desk.WaitFor([&] { return number->text() == QStringLiteral("950101"); }, kStepMs, "the bond instruction"));
            // The page's own "撤销": the bond page's button bar holds a btnCancel too.
            auto* cancel = Child<QPushButton>(pages->widget(mgnt), "btnCancel");
            ASSERT_TRUE(cancel);
            ASSERT_TRUE(cancel->isEnabled());
            QStringList seen;
            // The answer is prepared before the click, because the question appears as a result of
            // it. The box's text lands in seen, which the wait below reads.
            testing_support::AnswerBoxes(&seen, 1);
            testing_support::ClickQueued(cancel);
            // Both must hold: exactly one box was shown and the row is gone. A second box would
            // make the size 2 and fail the wait, and the texts of the boxes are then printed.
            ASSERT_TRUE(
                desk.WaitFor([&] { return seen.size() == 1 && !journeys::GridShows(list, QStringLiteral("950101")); },
                             kStepMs, "the instruction cancelled and the list refreshed"))
                << seen.join(QLatin1Char('\n')).toStdString();
            // Index 0 exists here, as the assertion above has secured a size of 1.
            EXPECT_EQ(seen[0], QStringLiteral("确定撤销吗?"));
            // F5 on the page refreshes the list again; the other ones stay.
            w->window()->activateWindow();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            QTest::keyClick(list, Qt::Key_F5);
            EXPECT_TRUE(
                desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("950104")); }, kStepMs, "after F5"));
            // "高级查询" with yesterday's date: the list reads the history tables.
            testing_support::WhenModalNamed(QStringLiteral("frmBankInstrMgntAdvQuery"), [](QWidget* d) {
                auto* date = d->findChild<QDateTimeEdit*>(QStringLiteral("kwInstrDate"));
                ASSERT_TRUE(date);
                // Typed, as the day's arrow stops at the 1st of a month.
                const QDate yesterday = date->date().addDays(-1);
                journeys::TypeDate(date, yesterday);
                // The date is read back before the query is sent, so a wrongly typed date shows up
                // here and not as a missing row in the list.
                ASSERT_EQ(date->date(), yesterday) << date->text().toStdString();
                QTest::mouseClick(Child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
            });
            testing_support::ClickQueued(Child<QPushButton>(pages->widget(mgnt), "btnAdvQuery"));
            EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("940101")); }, kStepMs,
                                     "yesterday's instruction"));
            // The list was replaced and not extended: today's instruction is gone while
            // yesterday's is shown.
            EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("950104")));
            // F5 on the bond and the repo page: the window's key reaches the page's lists, which
            // read their requests again.
            for (const char* caption : {"债券买卖指令", "质押式回购指令"}) {
                // Both pages run through the same lines, and the trace adds the caption to a
                // failure so that it tells which page it was.
                SCOPED_TRACE(caption);
                int page = -1;
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->tabText(i).remove(QLatin1Char('&')).trimmed() == QString::fromUtf8(caption))
                        page = i;
                ASSERT_GE(page, 0);
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
                QTableView* requests = nullptr;
                ASSERT_TRUE(desk.WaitFor(
                    [&] {
                        // Searched inside the page and not the whole window, since the grid of the
                        // other page bears the same name. At least one row is needed for the click
                        // on row 0 below.
                        requests = pages->widget(page)->findChild<QTableView*>(QStringLiteral("dbgdRequest"));
                        return requests && requests->isVisible() && requests->model()->rowCount() > 0;
                    },
                    kStepMs, "the page's requests"));
                // The query dialog just closed: the desk is in front again before the key.
                w->window()->activateWindow();
                ASSERT_TRUE(
                    desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk in front"));
                QTest::mouseClick(requests->viewport(), Qt::LeftButton, {},
                                  requests->visualRect(requests->model()->index(0, 1)).center());
                // Counting begins after the click on the row, so only a reset that follows the key
                // is waited for. The reset shows a new reading even when the same rows come back.
                int reread = 0;
                const QMetaObject::Connection counted = QObject::connect(requests->model(), &QAbstractItemModel::modelReset,
                                                                         [&reread] { ++reread; });
                QTest::keyClick(requests, Qt::Key_F5);
                EXPECT_TRUE(desk.WaitFor([&] { return reread > 0; }, kStepMs, "F5 reads the requests again"));
                // The lambda holds a reference to reread, which ends with this pass of the loop;
                // the connection must not outlive it.
                QObject::disconnect(counted);
            }
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间指令")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // Status and cancelling operator are joined into one text, 3 and 5 into "3|5", so one
            // comparison covers both. If either were null, the joined value would be null too and
            // the comparison would fail.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select c_instruction_status || '|' || l_cancel_operator from tinstruction "
                                                 "where l_daily_instruction_no = 950101"))
                          .toString(),
                      QStringLiteral("3|5"));
        });
}

}  // namespace
