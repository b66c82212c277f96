// A notice entered, decided and read by three operators: admin adds it in "公告信息维护"
// ("新增"), where it waits as a request his own "复核" is refused; his "查询" favourite set as the
// default applies when he opens the window again; chenjie approves it from "复核表"; zhangwei's
// "公告信息查询" shows it.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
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
using testing_support::Child;

namespace {

// Contains "清算", the part the favourite searches for, so this notice stays in the list when the
// condition cuts "系统升级通知" away. Another title must keep that part.
const char* const kTitle = "盘后清算时间调整";

// First row with a cell whose whole text equals the given one, in any column; -1 when there is
// none. Callers look the row up again each time, because a reload can move it.
int RowOf(const QTableView* grid, const QString& text)
{
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == text)
                return r;
    return -1;
}

// The text under a caption in the given row. An unknown caption gives an empty string, which none
// of the expected states equals, so it shows up as a failed comparison.
QString Cell(const QTableView* grid, int row, const QString& caption)
{
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == caption)
            return m->index(row, c).data().toString();
    return QString();
}

// Goes through the bar because the notice dialog has a "btnCheck" of its own; the name alone would
// not say which one is meant. Null when the bar or the button is missing.
QToolButton* BarButton(QWidget* w, const char* name)
{
    QWidget* bar = w->findChild<QWidget*>(QStringLiteral("pnlBar"));
    return bar ? bar->findChild<QToolButton*>(QString::fromLatin1(name)) : nullptr;
}

// Clicks the second tab, index 1, at the middle of its rectangle as a user would. A failing ASSERT
// leaves just this helper; the calling script goes on, and its next wait for the request then
// fails.
void ShowCheckTab(QWidget* w)
{
    auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pgClient"));
    ASSERT_TRUE(pages);
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
}

// The three scripts depend on their order: admin's request is what chenjie decides, and her
// approval is what lets zhangwei read the notice. What passes between them is the store's content
// and the shared title, and the last lambda reads the outcome from the database.
TEST(NoticeDialogsJourney, AdminEntersANoticeChenjieApprovesItZhangweiReadsIt)
{
    const QString title = QString::fromUtf8(kTitle);
    journeys::RunJourneys(
        {{DemoOperator("admin"),
          [&](Desk& desk) {
              // Used twice by admin, for the first visit and for the one that shows the default
              // condition at work.
              const auto open = [&]() -> QWidget* {
                  desk.OpenFromSideBar(QStringLiteral("系统管理"), QStringLiteral("公告信息维护"));
                  return desk.WaitForWindow(QStringLiteral("公告信息维护"), 0);
              };
              QWidget* w = open();
              ASSERT_TRUE(w);
              auto* grid = w->findChild<QTableView*>(QStringLiteral("dbgridEhInfo"));
              ASSERT_TRUE(grid);
              // A notice that is already there marks the list as loaded, before anything is added
              // to it.
              ASSERT_TRUE(desk.WaitFor([&] { return RowOf(grid, QStringLiteral("系统升级通知")) >= 0; }, kStepMs,
                                       "the notices on 正式表"));

              // "新增": the dialog proposes the next number and today's dates; the notice is typed.
              QString proposed;
              bool sent = false;
              testing_support::WhenModalNamed(
                  QStringLiteral("frmNoticeOpt"),
                  [&](QWidget* dlg) {
                      EXPECT_EQ(dlg->windowTitle(), QStringLiteral("新增"));
                      // Read while the dialog is still open and compared after it has closed. The
                      // same number leads the row checked in the store at the end.
                      proposed = Child<QLineEdit>(dlg, "edtSerialNo")->text();
                      journeys::TypeOver(Child<QLineEdit>(dlg, "edtTitle"), title);
                      auto* content = Child<QPlainTextEdit>(dlg, "mmoContent");
                      content->setFocus(Qt::MouseFocusReason);
                      QTest::keyClicks(content, QStringLiteral("abc"));
                      QTest::mouseClick(Child<QAbstractButton>(dlg, "btnOk"), Qt::LeftButton);
                      // True only if the click closed the dialog. An entry that is refused leaves
                      // it visible, and the wait below then fails.
                      sent = !dlg->isVisible();
                  },
                  kStepMs);
              testing_support::ClickQueued(BarButton(w, "btnAdd"));
              // "sent" is set while the handler is still running; the second half waits until no
              // modal dialog is left, so that the next step meets a free window.
              ASSERT_TRUE(
                  desk.WaitFor([&] { return sent && !QApplication::activeModalWidget(); }, kStepMs, "the notice entered"));
              EXPECT_EQ(proposed, QStringLiteral("5"));
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      // The row is looked up on each poll and tested first, since the list may not
                      // hold the new notice yet.
                      const int row = RowOf(grid, title);
                      return row >= 0 && Cell(grid, row, QStringLiteral("复核状态")) == QStringLiteral("未复核");
                  },
                  kStepMs, "the addition waiting"));
              EXPECT_EQ(Cell(grid, RowOf(grid, title), QStringLiteral("操作类型")), QStringLiteral("增加"));

              // His own request is not his to decide.
              ShowCheckTab(w);
              auto* checks = w->findChild<QTableView*>(QStringLiteral("dbgridEhChkInfo"));
              ASSERT_TRUE(checks);
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(checks, title); }, kStepMs, "the request"));
              // Selects the request that the bar's "复核" is to act on.
              ASSERT_TRUE(journeys::ClickRowShowing(checks, title));
              QStringList seen;
              testing_support::AnswerBoxes(&seen, 1);
              testing_support::ClickQueued(BarButton(w, "btnCheck"));
              ASSERT_TRUE(desk.WaitFor([&] { return !seen.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the refusal"));
              // Comparing the whole list proves that exactly one box came up, with this text.
              EXPECT_EQ(seen, QStringList{QStringLiteral("不能复核自己录入的记录")});

              // "查询" on 正式表: the title's part, kept as the favourite "清算", made the default.
              auto* pages = w->findChild<QTabWidget*>(QStringLiteral("pgClient"));
              QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
              bool asked = false;
              QStringList saved;
              testing_support::WhenModalNamed(
                  QStringLiteral("frmNoticeQry"),
                  [&](QWidget* dlg) {
                      journeys::TypeOver(Child<QLineEdit>(dlg, "edtTitle"), QStringLiteral("清算"));
                      // Opens the favourites' part first, so that the save tick and the name below
                      // it can be reached.
                      QTest::mouseClick(Child<QToolButton>(dlg, "spbFav"), Qt::LeftButton);
                      journeys::Tick(Child<QCheckBox>(dlg, "chkFavSave"), true);
                      journeys::TypeOver(Child<QComboBox>(dlg, "cboFavorite")->lineEdit(), QStringLiteral("清算"));
                      // Set up before btnOk is clicked, because that click saves the condition and
                      // brings the message.
                      testing_support::AnswerBoxes(&saved, 1, dlg);
                      QTest::mouseClick(Child<QAbstractButton>(dlg, "btnOk"), Qt::LeftButton);
                      asked = true;
                  },
                  kStepMs);
              testing_support::ClickQueued(BarButton(w, "btnQuery"));
              ASSERT_TRUE(
                  desk.WaitFor([&] { return asked && !QApplication::activeModalWidget(); }, kStepMs, "the condition saved"));
              EXPECT_EQ(saved, QStringList{QStringLiteral("保存条件成功")});
              // "系统升级通知" lacks "清算", so its disappearance shows that the condition has been
              // applied; the check below makes sure that the new notice stayed.
              ASSERT_TRUE(desk.WaitFor([&] { return RowOf(grid, QStringLiteral("系统升级通知")) < 0; }, kStepMs,
                                       "the list cut to the condition"));
              EXPECT_GE(RowOf(grid, title), 0);
              // Reset for the second visit to the dialog; left true, it could let the next wait
              // pass before that dialog has opened.
              asked = false;
              testing_support::WhenModalNamed(
                  QStringLiteral("frmNoticeQry"),
                  [&](QWidget* dlg) {
                      EXPECT_EQ(Child<QComboBox>(dlg, "cboFavorite")->currentText(), QStringLiteral("清算"))
                          << "the list's condition is the favourite";
                      QTest::mouseClick(Child<QToolButton>(dlg, "spbFav"), Qt::LeftButton);
                      testing_support::AnswerBoxes(&saved, 1, dlg);
                      QTest::mouseClick(Child<QToolButton>(dlg, "spbDefault"), Qt::LeftButton);
                      // Cancel is enough to leave, since "spbDefault" has stored the default by
                      // itself; the reopened window and the store check both bear this out.
                      QTest::mouseClick(Child<QAbstractButton>(dlg, "btnCancel"), Qt::LeftButton);
                      asked = true;
                  },
                  kStepMs);
              testing_support::ClickQueued(BarButton(w, "btnQuery"));
              ASSERT_TRUE(
                  desk.WaitFor([&] { return asked && !QApplication::activeModalWidget(); }, kStepMs, "the default set"));
              // The second message was added to the same list, behind "保存条件成功". value(1) gives an
              // empty string if it never came, so the test fails here without reading past the
              // end.
              EXPECT_EQ(saved.value(1), QStringLiteral("设置默认条件成功"));
              ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("公告信息维护")));

              // Opened again: the default condition applies.
              w = open();
              // Window and grid are fetched anew, as the old pointers belong to the window that
              // was just closed.
              ASSERT_TRUE(w);
              grid = w->findChild<QTableView*>(QStringLiteral("dbgridEhInfo"));
              ASSERT_TRUE(desk.WaitFor([&] { return RowOf(grid, title) >= 0; }, kStepMs, "the list"));
              // Looked at only after the new notice is showing, so the absence comes from the
              // default condition and not from a list still loading.
              EXPECT_LT(RowOf(grid, QStringLiteral("系统升级通知")), 0);
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("公告信息维护")));
          }},
         {DemoOperator("chenjie"),
          [&](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("系统管理"), QStringLiteral("公告信息维护"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("公告信息维护"), 0);
              ASSERT_TRUE(w);
              ShowCheckTab(w);
              auto* checks = w->findChild<QTableView*>(QStringLiteral("dbgridEhChkInfo"));
              ASSERT_TRUE(checks);
              ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(checks, title); }, kStepMs, "the request"));
              ASSERT_TRUE(journeys::ClickRowShowing(checks, title));
              bool decided = false;
              testing_support::WhenModalNamed(
                  QStringLiteral("frmNoticeOpt"),
                  [&](QWidget* dlg) {
                      // The dialog for adding has the same object name, so the title tells that
                      // this one was opened for a decision.
                      EXPECT_EQ(dlg->windowTitle(), QStringLiteral("复核"));
                      auto* shown = Child<QLineEdit>(dlg, "edtTitle");
                      EXPECT_EQ(shown->text(), title);
                      EXPECT_FALSE(shown->isEnabled()) << "a request is shown, not edited";
                      // In this mode btnOk is the refusal, unlike in the dialog for adding; the
                      // approval is btnCheck. Pressing btnOk here out of habit would reject the
                      // request.
                      EXPECT_EQ(Child<QAbstractButton>(dlg, "btnOk")->text(), QStringLiteral("复核拒绝(&N)"));
                      QTest::mouseClick(Child<QAbstractButton>(dlg, "btnCheck"), Qt::LeftButton);
                      decided = !dlg->isVisible();
                  },
                  kStepMs);
              testing_support::ClickQueued(BarButton(w, "btnCheck"));
              ASSERT_TRUE(
                  desk.WaitFor([&] { return decided && !QApplication::activeModalWidget(); }, kStepMs, "the approval"));
              // A decided request leaves the list of "复核表", so its absence confirms the approval
              // on screen.
              EXPECT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(checks, title); }, kStepMs, "the request decided"));
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("公告信息维护")));
          }},
         {DemoOperator("zhangwei"),
          [&](Desk& desk) {
              desk.OpenFromSideBar(QStringLiteral("查询统计"), QStringLiteral("公告信息查询"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("公告信息查询"), 1);
              ASSERT_TRUE(w);
              auto* grid = w->findChild<QTableView*>();
              ASSERT_TRUE(grid);
              // The notice reaches this reader only if the approval before it went through.
              EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(grid, title); }, kStepMs, "the notice read"));
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("公告信息查询")));
          }}},
        {}, [&](testing_support::BackOfficeFixture& bo) {
            const auto scalar = [&](const QString& sql) { return bo.office().database().scalar(sql).toString(); };
            // Three columns run together: serial number 5, the one proposed in the dialog, then
            // status 1 and operators -1.
            EXPECT_EQ(scalar(QStringLiteral("select l_serial_no || c_status || vc_operator_nos from tsysnotice where "
                                            "vc_title = '") +
                             title + QLatin1Char('\'')),
                      QStringLiteral("51-1"));
            // Read digit by digit: input flag 1, check flag 2, entered by operator 1, decided by
            // operator 5. The last two differ, in keeping with the refusal admin met on his own
            // request.
            EXPECT_EQ(scalar(QStringLiteral("select t.c_input_flag || t.c_check_flag || t.l_input_operator || "
                                            "t.l_check_operator from tcheck t join tchecksysnotice c on c.l_input_no = "
                                            "t.l_input_no where c.vc_title = '") +
                             title + QLatin1Char('\'')),
                      QStringLiteral("1215"));
            // The favourite's name followed by its default mark 1, stored for operator 1, the
            // number that also entered the request.
            EXPECT_EQ(scalar(QStringLiteral("select vc_config_name || c_default from ttemplatequeryconfig where "
                                            "c_config_type = '2' and l_operator_no = 1")),
                      QStringLiteral("清算1"));
        });
}

}  // namespace
