// "公告信息维护" as the administrator works it: opened from the side menu bar under
// "系统管理", the notices listed as "正常"; a logout and a deletion become "未复核" requests,
// the logout withdrawn again from its pending row; "复核表" lists the deletion waiting;
// Ctrl+Alt+P shows the statement in "查看器"; F5 keeps the row.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;

namespace {

// The row of the grid that shows the text; -1 when none does.
int RowOf(const QTableView* grid, const QString& text)
{
    // Scans row by row and compares the whole display text, so part of a title does not match.
    // When two rows show the same text the upper one wins.
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == text)
                return r;
    return -1;
}

// The text the grid's row shows in the column of that caption.
QString Cell(const QTableView* grid, int row, const QString& caption)
{
    // The column is found by its caption rather than by number, so the checks hold when the grid's
    // columns are reordered.
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == caption)
            return m->index(row, c).data().toString();
    // An unknown caption gives an empty string, which fails the comparison with a status in the
    // caller.
    return QString();
}

TEST(NoticeMgntJourney, AdminFilesALogoutAndADeletionAndWithdrawsTheLogout)
{
    journeys::RunJourney(
        DemoOperator("admin"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("系统管理"), QStringLiteral("公告信息维护"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("公告信息维护"), 0);
            // On failure ASSERT_TRUE returns from this lambda, so the pointer is not used further
            // down. gtest allows that here because the lambda returns void.
            ASSERT_TRUE(w);
            auto* grid = w->findChild<QTableView*>(QStringLiteral("dbgridEhInfo"));
            ASSERT_TRUE(grid);
            ASSERT_TRUE(desk.WaitFor([&] { return RowOf(grid, QStringLiteral("系统升级通知")) >= 0; }, kStepMs,
                                     "the notices on 正式表"));
            EXPECT_EQ(Cell(grid, RowOf(grid, QStringLiteral("系统升级通知")), QStringLiteral("复核状态")),
                      QStringLiteral("正常"));
            QWidget* bar = w->findChild<QWidget*>(QStringLiteral("pnlBar"));
            ASSERT_TRUE(bar && bar->isVisible());
            // Looks below the button bar, not the whole window, and gives null for a name that is
            // not there. The next line checks the two buttons that get clicked.
            const auto button = [&](const char* name) { return bar->findChild<QToolButton*>(QString::fromLatin1(name)); };
            ASSERT_TRUE(button("btnLogout") && button("btnDelete"));

            // The logout of the upgrade notice and the deletion of the threshold notice.
            const struct {
                // The title finds the row, the question is the exact text of the confirmation box,
                // and the kind is what "操作类型" must show afterwards.
                const char *title, *button, *question, *kind;
            } requests[] = {
                {"系统升级通知", "btnLogout", "确实要注销选中的公告记录吗?", "注销"},
                {"权益单元风控阈值调整", "btnDelete", "确实要删除选中的公告记录吗?", "删除"},
            };
            // The order counts: the logout is filed first, and the final check sorts by l_input_no
            // and expects its title in front.
            for (const auto& r : requests) {
                const QString title = QString::fromUtf8(r.title);
                w->window()->activateWindow();
                ASSERT_TRUE(journeys::ClickRowShowing(grid, title));
                QStringList seen;
                // Armed before the click is queued, because the question box comes up while that
                // click is being handled. The texts of the answered boxes land in seen.
                testing_support::AnswerBoxes(&seen, 1);
                testing_support::ClickQueued(button(r.button));
                ASSERT_TRUE(desk.WaitFor(
                    [&] {
                        // Looked up again at each poll, since filing a request may reload the list
                        // and move the row.
                        const int row = RowOf(grid, title);
                        return row >= 0 && Cell(grid, row, QStringLiteral("复核状态")) == QStringLiteral("未复核");
                    },
                    kStepMs, "the request shown as pending"));
                // Comparing the whole list checks both the wording and that exactly one box came
                // up.
                EXPECT_EQ(seen, QStringList{QString::fromUtf8(r.question)});
                EXPECT_EQ(Cell(grid, RowOf(grid, title), QStringLiteral("操作类型")), QString::fromUtf8(r.kind));
            }

            // The logout's pending row deleted: withdrawn, the notice "正常" again.
            w->window()->activateWindow();
            ASSERT_TRUE(journeys::ClickRowShowing(grid, QStringLiteral("系统升级通知")));
            QStringList seen;
            testing_support::AnswerBoxes(&seen, 1);
            // The same button as for the deletion request, but on a row that is already pending it
            // withdraws the request. The question compared below names "[未复核]" instead of the
            // notice.
            testing_support::ClickQueued(button("btnDelete"));
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    const int row = RowOf(grid, QStringLiteral("系统升级通知"));
                    return row >= 0 && Cell(grid, row, QStringLiteral("复核状态")) == QStringLiteral("正常");
                },
                kStepMs, "the logout withdrawn"));
            EXPECT_EQ(seen, QStringList{QStringLiteral("确实要删除该 [未复核] 记录吗?")});

            // F5 keeps the row.
            const int kept = RowOf(grid, QStringLiteral("权益单元风控阈值调整"));
            w->window()->activateWindow();
            // The grid can hold the keyboard focus only in an active window, so the activation is
            // awaited before hasFocus() is asserted.
            ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
            ASSERT_TRUE(journeys::ClickRowShowing(grid, QStringLiteral("权益单元风控阈值调整")));
            ASSERT_TRUE(grid->hasFocus());
            QTest::keyClick(grid, Qt::Key_F5);
            EXPECT_EQ(grid->currentIndex().row(), kept);

            // Ctrl+Alt+P: the list's statement in the viewer.
            QString statement;
            // Armed before the key press, because the viewer is modal and keyClick comes back
            // after it has closed. The statement is therefore filled when the next check reads it,
            // without a wait.
            testing_support::WhenModal([&](QWidget* viewer) {
                EXPECT_EQ(viewer->windowTitle(), QStringLiteral("查看器"));
                auto* text = viewer->findChild<QPlainTextEdit*>();
                ASSERT_TRUE(text);
                statement = text->toPlainText();
                QTest::mouseClick(viewer->findChild<QAbstractButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
            });
            QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
            EXPECT_TRUE(statement.contains(QStringLiteral("tchecksysnotice"), Qt::CaseInsensitive))
                << "[" << statement.toStdString() << "]";

            // "复核表": the deletion waits, the withdrawn logout does not.
            auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pgClient"));
            ASSERT_TRUE(pages);
            QTabBar* tabs = pages->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            auto* checks = w->findChild<QTableView*>(QStringLiteral("dbgridEhChkInfo"));
            ASSERT_TRUE(checks);
            // This wait also gives the next check its meaning: an empty grid would not show the
            // withdrawn logout either.
            EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(checks, QStringLiteral("权益单元风控阈值调整")); },
                                     kStepMs, "the deletion on 复核表"));
            EXPECT_FALSE(journeys::GridShows(checks, QStringLiteral("系统升级通知")));
            // The bar changes with the page: on "复核表" the delete button is hidden and the review
            // button shown.
            EXPECT_FALSE(button("btnDelete")->isVisible());
            EXPECT_TRUE(button("btnCheck")->isVisible());
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("公告信息维护")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto scalar = [&](const char* sql) {
                return bo.office().database().scalar(QString::fromUtf8(sql)).toString();
            };
            // The withdrawn request stays on record. Each title is followed by c_input_flag and
            // c_check_flag, in filing order: 4 and 4 for the withdrawn logout, 2 and 1 for the
            // deletion still waiting.
            EXPECT_EQ(scalar("select group_concat(c.vc_title || ':' || t.c_input_flag || t.c_check_flag, ',') from "
                             "(select * from tchecksysnotice order by l_input_no) c join tcheck t on "
                             "t.l_input_no = c.l_input_no"),
                      QStringLiteral("系统升级通知:44,权益单元风控阈值调整:21"));
            EXPECT_EQ(scalar("select count(*) from tsysnotice where c_status = '0'"), QStringLiteral("0"));
            // The deletion must be recorded under operator 1, the number expected for the login of
            // this journey.
            EXPECT_EQ(scalar("select l_input_operator from tcheck t join tchecksysnotice c on "
                             "c.l_input_no = t.l_input_no where c.vc_title = '权益单元风控阈值调整'"),
                      QStringLiteral("1"));
        });
}

}  // namespace
