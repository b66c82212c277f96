// The favourite layouts of a split window: chenjie on "银行间指令" "质押式回购指令" presses
// Shift+Ctrl+D, keeps the window's layout under a name through "保存布局", and
// "整理布局" opens "整理收藏的布局" listing it; the back office holds the layout under his number.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "client/frmmain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

const QString kLayoutName = QStringLiteral("repo-wide");

// Shift+Ctrl+D in the window, then the layout menu's item by its accelerator key.
bool ChooseFromLayoutMenu(Desk& desk, QWidget* form, Qt::Key accelerator)
{
    form->window()->activateWindow();
    if (!desk.WaitFor([&] { return QApplication::activeWindow() == form->window(); }, kStepMs, "the window in front"))
        return false;
    QTest::keyClick(form, Qt::Key_D, Qt::ShiftModifier | Qt::ControlModifier);
    QMenu* menu = nullptr;
    if (!desk.WaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, kStepMs,
                      "the layout menu"))
        return false;
    QTest::keyClick(menu, accelerator);
    return true;
}

TEST(LayoutFavouritesJourney, ChenjieKeepsTheRepoWindowsLayoutAndFindsItAmongHisFavourites)
{
    journeys::RunJourneys(
        {{DemoOperator("chenjie"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              desk.OpenFromSideBar(QStringLiteral("指令管理"), QStringLiteral("银行间指令"));
              QWidget* w = desk.WaitForWindow(QStringLiteral("银行间指令"), 0);
              ASSERT_TRUE(w);
              ASSERT_TRUE(journeys::ClickTab(w, QStringLiteral("质押式回购指令")));
              QWidget* repo = nullptr;
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      repo = w->findChild<QWidget*>(QStringLiteral("frmMortagageRepoTrade"));
                      return repo && repo->isVisible();
                  },
                  kStepMs, "the repo window on its page"));

              // "保存布局": the name typed, kept as an ordinary favourite.
              bool saved = false;
              WhenModalNamed(
                  QStringLiteral("frmInputCaptionNew"),
                  [&saved](QWidget* dialog) {
                      auto* name = Child<QComboBox>(dialog, "cboCaption");
                      QTest::mouseClick(name->lineEdit(), Qt::LeftButton);
                      QTest::keyClicks(name->lineEdit(), kLayoutName);
                      QTest::mouseClick(Child<QPushButton>(dialog, "kwbtbtnEnter"), Qt::LeftButton);
                      saved = true;
                  },
                  kStepMs);
              ASSERT_TRUE(ChooseFromLayoutMenu(desk, repo, Qt::Key_S));
              ASSERT_TRUE(desk.WaitFor([&] { return saved && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the layout kept under its name"));

              // "整理布局": the favourites listed, closed unchanged.
              QString title, detail;
              QStringList names;
              WhenModalNamed(
                  QStringLiteral("frmOptTemplateConfigNew"),
                  [&](QWidget* dialog) {
                      title = dialog->windowTitle();
                      detail = Child<QLabel>(dialog, "lblTitleDetail")->text();
                      auto* list = Child<QTableWidget>(dialog, "grdConfigInfo");
                      for (int r = 0; list && r < list->rowCount(); ++r)
                          names << (list->item(r, 1) ? list->item(r, 1)->text() : QString());
                      QTest::mouseClick(Child<QPushButton>(dialog, "kwbtbtn1"), Qt::LeftButton);
                  },
                  kStepMs);
              ASSERT_TRUE(ChooseFromLayoutMenu(desk, repo, Qt::Key_L));
              ASSERT_TRUE(desk.WaitFor([&] { return !title.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the favourites' dialog to come and go"));
              EXPECT_EQ(title, QStringLiteral("整理收藏的布局"));
              EXPECT_EQ(detail, QStringLiteral("整理布局设置收藏夹"));
              EXPECT_EQ(names, QStringList{kLayoutName});
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间指令")));
          }}},
        {}, [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) || '|' || max(c_default) from tformstate where "
                                                 "l_operator_no = 5 and vc_formname = ?"),
                                  {kLayoutName})
                          .toString(),
                      QStringLiteral("1|0"));
        });
}

}  // namespace
