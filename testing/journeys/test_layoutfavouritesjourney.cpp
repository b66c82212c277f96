// The favourite layouts of a split window: chenjie on "银行间指令" "质押式回购指令" presses
// Shift+Ctrl+D, keeps the window's layout under a name through "保存布局", and
// "整理布局" opens "整理收藏的布局" listing it; the back office holds the layout under his number.
// By mouse too: design mode on and off, saved, loaded back, renamed; the availability panel read.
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
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// Both names are plain ASCII because the tests type them key by key with QTest::keyClicks. They
// differ only after "repo-", so a check for one has to compare the whole text.
const QString kLayoutName = QStringLiteral("repo-wide");
const QString kRenamed = QStringLiteral("repo-narrow");

// Shift+Ctrl+D in the window, then the layout menu's item by its accelerator key.
bool ChooseFromLayoutMenu(Desk& desk, QWidget* form, Qt::Key accelerator)
{
    // Activation is a request to the window system and may take effect later, so the wait has to
    // come before the key press.
    form->window()->activateWindow();
    if (!desk.WaitFor([&] { return QApplication::activeWindow() == form->window(); }, kStepMs, "the window in front"))
        return false;
    QTest::keyClick(form, Qt::Key_D, Qt::ShiftModifier | Qt::ControlModifier);
    QMenu* menu = nullptr;
    // The lambda assigns menu as it polls, so a successful wait also guarantees a non-null
    // pointer. A popup that isn't a QMenu casts to null and the polling goes on.
    if (!desk.WaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, kStepMs,
                      "the layout menu"))
        return false;
    // An open QMenu takes a bare letter as the mnemonic of one of its items, so no Alt is needed.
    // True means only that the key was sent; callers prove the effect by waiting for the dialog
    // that the item opens.
    QTest::keyClick(menu, accelerator);
    return true;
}

// The open layout menu's item whose text starts with Text, clicked with the mouse; a sub-menu's
// owner item is pointed at and its sub-menu returned.
QMenu* ClickMenuItem(Desk& desk, QMenu* Menu, const QString& Text)
{
    QAction* item = nullptr;
    // Matching by prefix lets an item's text carry more after Text. Hidden items are skipped, and
    // if several match, the last one wins.
    for (QAction* a : Menu->actions())
        if (a->isVisible() && a->text().startsWith(Text))
            item = a;
    // A null result has two meanings: no such item, which is recorded here as a failure, or a
    // plain item that was clicked. Only callers that expect a sub-menu can therefore assert on the
    // result.
    if (!item) {
        ADD_FAILURE() << "no item " << Text.toStdString();
        return nullptr;
    }
    // actionGeometry is in the menu's own coordinates, which is what the mouse calls below expect
    // for a position in Menu.
    const QPoint at = Menu->actionGeometry(item).center();
    QTest::mouseMove(Menu, at);
    // Pointing at the owner item is enough to open its sub-menu, though not at once, hence the
    // wait. The parent menu stays open beneath it, and the caller has both to close.
    if (item->menu()) {
        QMenu* sub = item->menu();
        desk.WaitFor([&] { return sub->isVisible(); }, kStepMs, "the sub-menu");
        return sub;
    }
    QTest::mouseClick(Menu, Qt::LeftButton, {}, at);
    return nullptr;
}

// Shift+Ctrl+D in the window: the layout menu, open.
QMenu* LayoutMenu(Desk& desk, QWidget* form)
{
    // Works like ChooseFromLayoutMenu up to the open menu, but hands the menu over instead of
    // choosing from it. The result is null if the window never came to the front or no menu
    // appeared. The caller must close the menu, by an item or Escape, before asking for it again.
    form->window()->activateWindow();
    if (!desk.WaitFor([&] { return QApplication::activeWindow() == form->window(); }, kStepMs, "the window in front"))
        return nullptr;
    QTest::keyClick(form, Qt::Key_D, Qt::ShiftModifier | Qt::ControlModifier);
    QMenu* menu = nullptr;
    desk.WaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, kStepMs,
                 "the layout menu");
    return menu;
}

// chenjie on "银行间指令" "质押式回购指令" reads the availability panel's figures, turns design mode
// on and off, keeps the window's layout, loads it back from "加载布局" and renames it in
// "整理收藏的布局", every item clicked with the mouse.
TEST(LayoutFavouritesJourney, ChenjieDesignsKeepsLoadsAndRenamesTheRepoWindowsLayoutByMouse)
{
    // The first argument pairs an operator with the steps he carries out at his desk; the last is
    // a check on the back office's database. An ASSERT that fails inside one of these lambdas
    // leaves that lambda only.
    journeys::RunJourneys(
        {{DemoOperator("chenjie"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              QWidget* repo = journeys::OpenInterbankPage(desk, QStringLiteral("质押式回购指令"), "frmMortagageRepoTrade");
              ASSERT_TRUE(repo);

              // The availability panel: the unit's cash for today and tomorrow.
              QWidget* panel = repo->findChild<QWidget*>(QStringLiteral("EnableInfo"));
              ASSERT_TRUE(panel);
              QLineEdit* cash0 = journeys::ValueOf(panel, "ledtEnableBalanceT0");
              QLineEdit* cash1 = journeys::ValueOf(panel, "ledtEnableBalanceT1");
              ASSERT_TRUE(cash0 && cash1);
              // The figures may arrive after the page has opened, so empty fields are polled
              // rather than read once. The pattern below accepts "1,234,567.00" and "-12.50" but
              // rejects "1234.00", since after at most three digits it needs a comma group or the
              // decimal point.
              EXPECT_TRUE(desk.WaitFor([&] { return !cash0->text().isEmpty() && !cash1->text().isEmpty(); }, kStepMs,
                                       "the panel's figures"));
              // Both days' cash read as money, grouped by thousands.
              for (QLineEdit* cash : {cash0, cash1})
                  EXPECT_TRUE(
                      QRegularExpression(QStringLiteral("^-?\\d{1,3}(,\\d{3})*\\.\\d{2}$")).match(cash->text()).hasMatch())
                      << cash->objectName().toStdString() << " " << cash->text().toStdString();

              // Design mode on, then off; the menu's first item says which way it goes.
              const auto designItem = [](QMenu* Menu) {
                  // The item is found by object name because its text changes with the mode. If it
                  // is missing, the empty string returned fails each of the comparisons below.
                  for (QAction* a : Menu->actions())
                      if (a->objectName() == QLatin1String("mnOpenLayoutSet"))
                          return a->text();
                  return QString();
              };
              QMenu* menu = LayoutMenu(desk, repo);
              ASSERT_TRUE(menu);
              EXPECT_TRUE(designItem(menu).startsWith(QStringLiteral("开启布局设置")));
              ClickMenuItem(desk, menu, QStringLiteral("开启布局设置"));
              // Choosing an item closes the menu, so it is opened afresh to read the text after
              // the switch.
              menu = LayoutMenu(desk, repo);
              ASSERT_TRUE(menu);
              EXPECT_EQ(designItem(menu), QStringLiteral("关闭布局设置"));
              ClickMenuItem(desk, menu, QStringLiteral("关闭布局设置"));
              menu = LayoutMenu(desk, repo);
              ASSERT_TRUE(menu);
              EXPECT_EQ(designItem(menu), QStringLiteral("开启布局设置"));
              // The menu was opened only to read its text. Left open, it would still be the active
              // popup when the next step looks for a new one.
              QTest::keyClick(menu, Qt::Key_Escape);

              // "保存布局": the name typed, kept.
              bool saved = false;
              // Set up before the menu item is chosen: a modal dialog can run its own event loop
              // inside the click, so nothing after the click could be relied on to fill it in.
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
              menu = LayoutMenu(desk, repo);
              ASSERT_TRUE(menu);
              ClickMenuItem(desk, menu, QStringLiteral("保存布局"));
              // Both conditions are needed. Without the flag, the wait could succeed before the
              // dialog had appeared; without the modal check, it could succeed while the dialog
              // was still closing.
              ASSERT_TRUE(desk.WaitFor([&] { return saved && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the layout kept under its name"));

              // "加载布局": the kept layout listed and loaded; the window stays whole.
              menu = LayoutMenu(desk, repo);
              ASSERT_TRUE(menu);
              QMenu* kept = ClickMenuItem(desk, menu, QStringLiteral("加载布局"));
              ASSERT_TRUE(kept);
              QStringList listed;
              for (QAction* a : kept->actions())
                  listed << a->text();
              // Comparing whole lists also catches a second entry or a duplicate, not just a
              // missing name.
              EXPECT_EQ(listed, QStringList{kLayoutName});
              QTest::mouseClick(kept, Qt::LeftButton, {}, kept->actionGeometry(kept->actions().at(0)).center());
              EXPECT_TRUE(desk.WaitFor([&] { return !QApplication::activePopupWidget(); }, kStepMs, "the menu closed"));
              // panel is the pointer found before the layout was loaded, so this checks that the
              // same widget is still shown.
              EXPECT_TRUE(panel->isVisible());
              EXPECT_TRUE(repo->findChild<QWidget*>(QStringLiteral("bcFund"))->isVisible());

              // "整理布局": renamed in the list, and the load menu follows.
              bool organised = false;
              WhenModalNamed(
                  QStringLiteral("frmOptTemplateConfigNew"),
                  [&organised](QWidget* dialog) {
                      auto* list = Child<QTableWidget>(dialog, "grdConfigInfo");
                      // If this fails, the handler returns with organised still false, and the
                      // wait after the menu click fails too.
                      ASSERT_TRUE(list && list->rowCount() == 1);
                      // The name clicked, the new one typed over it.
                      const QRect cell = list->visualItemRect(list->item(0, 1));
                      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
                      // The first letter, "r", makes the table open its cell editor. keyClicks
                      // sends to the widget it is given, so the remaining "epo-narrow" must go to
                      // the editor itself, once that is found.
                      QTest::keyClicks(list->viewport(), kRenamed.left(1));
                      QLineEdit* editor = nullptr;
                      // The table places its cell editors directly under the viewport. The
                      // visibility test passes over an editor that is hidden.
                      for (QLineEdit* e : list->viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
                          if (e->isVisible())
                              editor = e;
                      ASSERT_TRUE(editor);
                      QTest::keyClicks(editor, kRenamed.mid(1));
                      QTest::keyClick(editor, Qt::Key_Return);
                      // The editor hands its text over once the key is through.
                      EXPECT_TRUE(QTest::qWaitFor([&] { return list->item(0, 1)->text() == kRenamed; }, kStepMs))
                          << list->item(0, 1)->text().toStdString();
                      // Pressed only after the wait for the cell to show the new name, so that the
                      // dialog isn't confirmed while the edit is still pending.
                      QTest::mouseClick(Child<QPushButton>(dialog, "kwbtbtnEnter"), Qt::LeftButton);
                      organised = true;
                  },
                  kStepMs);
              menu = LayoutMenu(desk, repo);
              ASSERT_TRUE(menu);
              ClickMenuItem(desk, menu, QStringLiteral("整理布局"));
              ASSERT_TRUE(desk.WaitFor([&] { return organised && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the favourites organised"));
              menu = LayoutMenu(desk, repo);
              ASSERT_TRUE(menu);
              kept = ClickMenuItem(desk, menu, QStringLiteral("加载布局"));
              ASSERT_TRUE(kept);
              // value(0) yields null on an empty list where at(0) would not be allowed, so an
              // empty sub-menu fails as an empty string against the new name.
              EXPECT_EQ(kept->actions().value(0) ? kept->actions().value(0)->text() : QString(), kRenamed);
              desk.Picture("bank-frame-layouts", repo->window());
              // One Escape for each level, the sub-menu first and then its parent, so that no
              // popup is left to take the input when the tab is closed.
              QTest::keyClick(kept, Qt::Key_Escape);
              QTest::keyClick(menu, Qt::Key_Escape);
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间指令")));
          }}},
        {}, [](testing_support::BackOfficeFixture& bo) {
            // group_concat joins every name stored for operator 5, so equality proves that the
            // rename replaced the row. Had the old one remained, the result would hold both names,
            // such as "repo-wide,repo-narrow".
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select group_concat(vc_formname) from tformstate where l_operator_no = 5"))
                          .toString(),
                      kRenamed);
        });
}

// The keyboard route through the same two dialogs: S saves the layout and L opens the list.
// Nothing is renamed here, so the back office must end with the name as first typed.
TEST(LayoutFavouritesJourney, ChenjieKeepsTheRepoWindowsLayoutAndFindsItAmongHisFavourites)
{
    journeys::RunJourneys(
        {{DemoOperator("chenjie"),
          [](Desk& desk) {
              desk.Main()->showNormal();
              desk.Main()->resize(1366, 768);
              QWidget* repo = journeys::OpenInterbankPage(desk, QStringLiteral("质押式回购指令"), "frmMortagageRepoTrade");
              ASSERT_TRUE(repo);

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
              // The texts are copied out while the dialog is alive and compared after it has gone.
              // The handler writes to the locals by reference, which holds because the wait below
              // keeps them in scope.
              WhenModalNamed(
                  QStringLiteral("frmOptTemplateConfigNew"),
                  [&](QWidget* dialog) {
                      title = dialog->windowTitle();
                      detail = Child<QLabel>(dialog, "lblTitleDetail")->text();
                      auto* list = Child<QTableWidget>(dialog, "grdConfigInfo");
                      // A missing table gives no names and an empty cell gives an empty string, so
                      // either shows up as a failed comparison below.
                      for (int r = 0; list && r < list->rowCount(); ++r)
                          names << (list->item(r, 1) ? list->item(r, 1)->text() : QString());
                      QTest::mouseClick(Child<QPushButton>(dialog, "kwbtbtn1"), Qt::LeftButton);
                  },
                  kStepMs);
              ASSERT_TRUE(ChooseFromLayoutMenu(desk, repo, Qt::Key_L));
              // The title doubles as the sign that the handler ran: it starts empty and is filled
              // only from the dialog.
              ASSERT_TRUE(desk.WaitFor([&] { return !title.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the favourites' dialog to come and go"));
              EXPECT_EQ(title, QStringLiteral("整理收藏的布局"));
              EXPECT_EQ(detail, QStringLiteral("整理布局设置收藏夹"));
              EXPECT_EQ(names, QStringList{kLayoutName});
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间指令")));
          }}},
        {}, [](testing_support::BackOfficeFixture& bo) {
            // The row count and the highest c_default are joined into one string, so "1|0" means
            // exactly one row under this name, with c_default 0. With no row, max is NULL, which
            // makes the whole concatenation NULL and the text empty, so the comparison fails.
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
