/*
 * Exercises TKwForm, a QDialog that draws its own frame, caption and caption buttons from skin
 * pictures, and a dialog built on it. The tests send mouse events to the form itself and read back
 * the state, rectangle and pictures of its buttons. A click on Close or Maximise posts a command,
 * so processEvents has to run before its effect can be checked. Other tests put forms into pages,
 * tabs and an MDI area and watch frame, size and skin follow. The fixture's skin has to exist
 * before a form is made.
 */
#include "framework/ui/forms/kwforms.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/kwtitlebutton.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "framework/ui/forms/ubasedialogform.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class KwFormTest : public ::testing::Test {
protected:
    // Built before the test body and destroyed after it, so it outlives the forms a test keeps as
    // locals.
    ProbeSkin skin;
};

// The rectangle is in the form's coordinates, so its centre can be used as a mouse position on the
// form.
QPoint Centre(TKwTitleButton* b)
{
    return b->GetButtonRect().center();
}

TEST_F(KwFormTest, CaptionButtonVisibilityFollowsBorderAndIcons)
{
    // Without biSystemMenu the sizeable form shows no button, whatever else is set. A dialog shows
    // Close alone even when minimise and maximise are asked for. bsNone takes no button away: it
    // drops the drawn frame only, and the icons decide as before.
    const struct {
        TFormBorderStyle border;
        int icons;
        bool min, max, close;
    } cases[] = {
        {TFormBorderStyle::bsDialog, biSystemMenu | biMinimize | biMaximize, false, false, true},
        {TFormBorderStyle::bsSizeable, biSystemMenu | biMinimize | biMaximize, true, true, true},
        {TFormBorderStyle::bsSizeable, biSystemMenu | biMaximize, false, true, true},
        {TFormBorderStyle::bsSingle, biSystemMenu | biMinimize, true, false, true},
        {TFormBorderStyle::bsSingle, biSystemMenu, false, false, true},
        {TFormBorderStyle::bsSizeable, biMinimize | biMaximize, false, false, false},
        {TFormBorderStyle::bsNone, biSystemMenu | biMinimize | biMaximize, true, true, true},
    };
    for (const auto& c : cases) {
        TKwForm form;
        form.SetBorderStyle(c.border);
        form.SetBorderIcons(c.icons);
        EXPECT_EQ(form.MinButton()->Visible, c.min) << int(c.border) << "/" << c.icons;
        EXPECT_EQ(form.MaxButton()->Visible, c.max) << int(c.border) << "/" << c.icons;
        EXPECT_EQ(form.CloseButton()->Visible, c.close) << int(c.border) << "/" << c.icons;
        EXPECT_FALSE(form.MenuButton()->Visible);
    }
}

TEST_F(KwFormTest, ButtonsSitFromTheRightEdgeAndDropWhenMaximised)
{
    TKwForm form;
    form.resize(771, 500);
    const int f = TKwForm::kSystemFrame;
    // The distances add up from the right, inside the frame: 44 for Close, 44 + 24 = 68 for
    // Maximise, 68 + 24 = 92 for Minimise. The menu button leaves a gap of 2, so 92 + 2 + 24 =
    // 118, and it has its rectangle even while hidden.
    EXPECT_EQ(form.CloseButton()->GetButtonRect(), QRect(771 - 44 - f, 0, 44, 18));
    EXPECT_EQ(form.MaxButton()->GetButtonRect(), QRect(771 - 68 - f, 0, 24, 18));
    EXPECT_EQ(form.MinButton()->GetButtonRect(), QRect(771 - 92 - f, 0, 24, 18));
    EXPECT_EQ(form.MenuButton()->GetButtonRect(), QRect(771 - 118 - f, 0, 24, 18));
    form.show();
    // Called directly, SysCommand acts at once, so the new position can be checked without
    // processing events.
    form.SysCommand(SC_MAXIMIZE);
    EXPECT_EQ(form.CloseButton()->GetButtonRect().top(), 4);
}

TEST_F(KwFormTest, PressOffReleaseFiresNothingAndReturnsToNormal)
{
    TKwForm form;
    form.show();
    // Counts how often the dialog was closed with a result; it has to stay at 0 after a release
    // off the button.
    QSignalSpy finished(&form, &QDialog::finished);
    TKwTitleButton* close = form.CloseButton();
    QTest::mouseMove(&form, Centre(close));
    EXPECT_EQ(close->state(), TKwTitleButton::Hover);
    QTest::mousePress(&form, Qt::LeftButton, {}, Centre(close));
    EXPECT_EQ(close->state(), TKwTitleButton::Down);
    // Off the button and back: a held button stays down, not hover.
    form.HitTest(QPoint(10, 10));
    EXPECT_EQ(close->state(), TKwTitleButton::Normal);
    form.HitTest(Centre(close));
    EXPECT_TRUE(close->pressed());
    // The last move was over the button, but the release comes at 200, 12 on the caption, and its
    // own position decides.
    QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(200, 12));
    // Gives a wrongly posted command the chance to arrive before the form is checked to be still
    // open.
    QCoreApplication::processEvents();
    EXPECT_EQ(close->state(), TKwTitleButton::Normal);
    EXPECT_FALSE(close->pressed());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(finished.count(), 0);

    QTest::mousePress(&form, Qt::LeftButton, {}, Centre(close));
    QTest::mouseRelease(&form, Qt::LeftButton, {}, Centre(close));
    EXPECT_TRUE(form.isVisible()) << "the command is posted, not sent";
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(KwFormTest, ReleaseWithoutPressFiresNothing)
{
    TKwForm form;
    form.show();
    // A release counts only after a press on the button; otherwise a press made elsewhere and let
    // go here would close the form.
    QTest::mouseRelease(&form, Qt::LeftButton, {}, Centre(form.CloseButton()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(KwFormTest, HitTestTurnsButtonSpotsIntoButtonsAndTheRestIntoCaption)
{
    TKwForm form;
    form.resize(600, 400);
    EXPECT_EQ(form.HitTest(Centre(form.CloseButton())), HTTITLEBUTTON);
    EXPECT_EQ(form.HitTest(Centre(form.MinButton())), HTTITLEBUTTON);
    // The menu button is hidden: its spot is plain caption.
    EXPECT_EQ(form.HitTest(Centre(form.MenuButton())), HTCAPTION);
    // Three pixels from the right edge, below the buttons, the form still answers caption and no
    // resize border.
    EXPECT_EQ(form.HitTest(QPoint(600 - 3, 25)), HTCAPTION);
    EXPECT_EQ(form.HitTest(QPoint(300, 200)), HTCLIENT);
    // HitTest changes the hover state as well as giving an answer. The first call was over Close,
    // and the last one, in the client area, must have taken the hover off again.
    EXPECT_EQ(form.CloseButton()->state(), TKwTitleButton::Normal);
}

TEST_F(KwFormTest, CaptionDoubleClickMaximisesAndSwapsPictures)
{
    TKwForm form;
    form.show();
    // Pictures with normal in the middle of their name belong to a form that is not maximised,
    // those with max to a maximised one; the last part of the name is the state of the button.
    // Both sets have to be swapped when the window state changes, by double click or by command.
    EXPECT_EQ(form.MaxButton()->PngNormal, GetSkinGraphic("png.common.button.normal.normal"));
    QTest::mouseDClick(&form, Qt::LeftButton, {}, QPoint(200, 12));
    EXPECT_TRUE(form.isMaximized());
    EXPECT_EQ(form.MaxButton()->PngNormal, GetSkinGraphic("png.common.button.max.normal"));
    EXPECT_EQ(form.MaxButton()->PngHover, GetSkinGraphic("png.common.button.max.hover"));
    form.SysCommand(SC_RESTORE);
    EXPECT_FALSE(form.isMaximized());
    EXPECT_EQ(form.MaxButton()->PngDown, GetSkinGraphic("png.common.button.normal.down"));
}

TEST_F(KwFormTest, FrameMetricsAndClientArea)
{
    const struct {
        TFormBorderStyle border;
        int caption, frame;
    } cases[] = {
        {TFormBorderStyle::bsSizeable, 30, 4}, {TFormBorderStyle::bsDialog, 26, 3}, {TFormBorderStyle::bsSingle, 26, 3}};
    for (const auto& c : cases) {
        TKwForm form;
        form.SetBorderStyle(c.border);
        // The size given is that of the inside, and the frame goes around it. For a sizeable form
        // 300 by 200 becomes 300 + 2 * 4 = 308 by 200 + 30 + 4 = 234; for a dialog it is 306 by
        // 229, the caption counting once at the top and the frame at the sides and the bottom.
        form.SetClientSize(300, 200);
        EXPECT_EQ(form.size(), QSize(300 + 2 * c.frame, 200 + c.caption + c.frame));
        EXPECT_EQ(form.Client()->geometry(), QRect(c.frame, c.caption, 300, 200));
        // The two figures below are static, one value for the whole program, yet they differ from
        // case to case. The form is painted right before they are read.
        form.grab();
        EXPECT_EQ(TKwForm::CaptionHeight(), c.caption);
        EXPECT_EQ(TKwForm::FrameThickness(), c.frame);
    }
}

TEST_F(KwFormTest, BorderlessFormPaintsNoFrameButKeepsItsButtons)
{
    TKwForm framed;
    framed.resize(200, 100);
    // One pixel of the top border picture serves as the mark of the frame. The point 60, 5 lies in
    // the caption bar, left of the buttons even on a form 200 wide.
    const QColor border = GetSkinGraphic("png.common.border.topmid")->pixelColor(0, 0);
    EXPECT_EQ(framed.grab().toImage().pixelColor(60, 5), border);
    TKwForm bare;
    bare.SetBorderStyle(TFormBorderStyle::bsNone);
    bare.resize(200, 100);
    EXPECT_NE(bare.grab().toImage().pixelColor(60, 5), border);
    EXPECT_TRUE(bare.CloseButton()->Visible);
}

// However a window puts a form into one of its pages (a layout, a plain parent, the tab-page
// helper, a tab widget), the form shows no frame, caption or caption buttons there and its
// working area fills it; taken out as a window again it has its frame back.
TEST_F(KwFormTest, EmbeddedFormShowsNoFrameNorCaptionAndGetsThemBackAsAWindow)
{
    const QColor border = GetSkinGraphic("png.common.border.topmid")->pixelColor(0, 0);
    // The layout, the plain parent and the tab widget are ordinary Qt calls that tell the form
    // nothing, so it has to notice by itself that it now sits inside another widget.
    const struct {
        const char* how;
        std::function<void(QWidget& host, TKwForm* form)> embed;
    } ways[] = {
        {"layout", [](QWidget& host, TKwForm* form) { (new QVBoxLayout(&host))->addWidget(form); }},
        {"parent", [](QWidget& host, TKwForm* form) { form->setParent(&host); }},
        {"tab page helper", [](QWidget& host, TKwForm* form) { EmbedFormInTab(form, &host); }},
        {"tab widget",
         [](QWidget& host, TKwForm* form) {
             auto* tabs = new QTabWidget(&host);
             tabs->setGeometry(0, 0, 400, 300);
             tabs->addTab(form, QStringLiteral("成交查询"));
         }},
    };
    for (const auto& w : ways) {
        QWidget host;
        host.setWindowTitle(QStringLiteral("成交委托视图"));
        host.resize(400, 300);
        auto* form = new TKwForm;  // made as a window, as the windows make their forms
        form->SetCaption(QStringLiteral("委托查询_Root"));
        w.embed(host, form);
        // A plain parent has no layout to size the form, so it gets a size here that holds the
        // pixel looked at below. The layouts may change it, which is why the checks ask for rect()
        // and not for fixed numbers.
        form->resize(300, 200);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        EXPECT_TRUE(form->Embedded()) << w.how;
        EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::bsNone) << w.how;
        EXPECT_EQ(form->Client()->geometry(), form->rect()) << w.how << ": the working area fills the page";
        EXPECT_NE(form->grab().toImage().pixelColor(60, 5), border) << w.how << ": no caption bar drawn";
        for (TKwTitleButton* b : {form->MinButton(), form->MaxButton(), form->CloseButton()})
            EXPECT_FALSE(b->Visible) << w.how;
        // In a window this spot would belong to Close, whose 44 pixels at the right end cover it.
        EXPECT_NE(form->HitTest(QPoint(form->width() - 20, 8)), HTTITLEBUTTON) << w.how;
        // The form has a caption of its own, which must not end up on the window around it.
        EXPECT_EQ(host.windowTitle(), QStringLiteral("成交委托视图")) << w.how;

        // Taking the parent away has to bring the old border style back without a call to
        // SetBorderStyle. From here on no widget owns the form, hence the delete at the end of the
        // round.
        form->setParent(nullptr);
        EXPECT_FALSE(form->Embedded()) << w.how;
        EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::bsSizeable) << w.how << ": a window again";
        EXPECT_TRUE(form->CloseButton()->Visible) << w.how;
        form->resize(200, 100);
        EXPECT_EQ(form->grab().toImage().pixelColor(60, 5), border) << w.how;
        delete form;
    }
    // A form made with a parent stays a window of its own, framed.
    QWidget owner;
    // owner is declared first so that dialog is destroyed before it; the other way round the owner
    // would delete an object on the stack.
    TKwForm dialog(&owner);
    EXPECT_FALSE(dialog.Embedded());
    EXPECT_EQ(dialog.BorderStyle(), TFormBorderStyle::bsSizeable);
}

// A form laid out in rows, embedded in a window's tab page: the window opens tall enough for
// its rows, each input at its least height or more, and rows the form adds later raise what
// the page asks for.
TEST_F(KwFormTest, EmbeddedFormAsksForItsRowsHeight)
{
    TKwForm window;
    auto* tabs = new QTabWidget(window.Client());
    (new QVBoxLayout(window.Client()))->addWidget(tabs);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("触警参数"));
    auto* form = new TKwForm;
    auto* rows = new QVBoxLayout(form->Client());
    QList<QLineEdit*> edits;
    const auto addRows = [&](int count) {
        for (int i = 0; i < count; ++i) {
            edits << new QLineEdit(form->Client());
            rows->addWidget(edits.last());
        }
    };
    // The rows are in place before the form is embedded. A client height of 120 is far too little
    // for twelve of them, so the window has to grow when it is shown.
    addRows(12);
    EmbedFormInTab(form, page);
    window.SetClientSize(300, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QLineEdit* e : edits)
        EXPECT_GE(e->height(), e->minimumSizeHint().height());
    EXPECT_GE(form->height(), rows->minimumSize().height());

    // Noted before the new rows come, so that the growth can be measured at the outermost widget,
    // the one the window's own layout asks.
    const int asked = tabs->minimumSizeHint().height();
    addRows(6);
    // The new rows show, then each level of the page hears of the change, one round each.
    for (int round = 0; round < 8; ++round)
        QCoreApplication::processEvents();
    // Six more rows must add at least six times the least height of an edit; any spacing between
    // them comes on top, so this is a lower bound.
    EXPECT_GE(tabs->minimumSizeHint().height(), asked + 6 * edits.last()->minimumSizeHint().height());
}

TEST_F(KwFormTest, FramesTopLineRunsOverTheCaptionButtons)
{
    TKwForm form;
    form.resize(400, 200);
    // The button rectangles start at row 0, the same row as the border's line. The line therefore
    // has to end up on top of the buttons: row 0 shows its colour and row 1 the button.
    const QImage shot = form.grab().toImage();
    const QColor line = GetSkinGraphic("png.common.border.topmid")->pixelColor(0, 0);
    for (TKwTitleButton* b : {form.MinButton(), form.MaxButton(), form.CloseButton()}) {
        const QRect r = b->GetButtonRect();
        EXPECT_EQ(shot.pixelColor(r.center().x(), 0), line) << "no notch over the button at " << r.x();
        EXPECT_NE(shot.pixelColor(r.center().x(), 1), line) << "the button itself is painted below it";
    }
}

TEST_F(KwFormTest, ControlsAreSkinnedOnceWhenShown)
{
    TKwForm form;
    auto* edit = new QLineEdit(form.Client());
    // Skinning waits until the form is shown, so that controls added after its constructor, like
    // this edit, are included.
    EXPECT_FALSE(form.ControlsSkinned());
    form.show();
    EXPECT_TRUE(form.ControlsSkinned());
    EXPECT_TRUE(edit->property("tnSkinKind").isValid());
    // Controls made later are left alone until their creator skins them.
    auto* late = new QPushButton(form.Client());
    // ControlsSkinned is already true, so another AfterConstruction must not go through the
    // controls again.
    form.AfterConstruction();
    EXPECT_FALSE(late->property("tnSkinKind").isValid());
}

// A dialog whose working area its descendant lays out opens with room for those rows, skinned,
// whatever client size it was designed at; one with room to spare keeps its designed size.
TEST_F(KwFormTest, DialogsWorkingAreaHoldsTheRowsLaidOutInIt)
{
    // grows says whether the rows need more than the designed height together with the rest of the
    // dialog. The width stays at 360 in every case.
    const struct {
        const char* name;
        int designedHeight;
        int rows;
        bool grows;
    } cases[] = {
        {"one row of a box and an edit in a low dialog", 120, 1, true},
        {"three rows in the same", 120, 3, true},
        {"one row with room to spare", 350, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBaseDialogFrm dialog;
        // The layout goes on the working area itself, as in a descendant, so the dialog has to ask
        // pnlMainArea for the height its rows need.
        auto* grid = new QGridLayout(dialog.pnlMainArea);
        QList<QWidget*> inputs;
        for (int r = 0; r < c.rows; ++r) {
            auto* box = new QComboBox(dialog.pnlMainArea);
            box->addItem(QStringLiteral("修改原因"));
            auto* edit = new QLineEdit(QStringLiteral("备注"), dialog.pnlMainArea);
            grid->addWidget(box, r, 0);
            grid->addWidget(edit, r, 1);
            inputs << box << edit;
        }
        dialog.SetClientSize(360, c.designedHeight);
        dialog.show();
        QApplication::processEvents();
        // The height has to exceed the designed one exactly when grows is set: at 120 even one row
        // makes the dialog taller, while 350 already holds it and must not be raised.
        EXPECT_EQ(dialog.ClientHeight() > c.designedHeight, c.grows) << dialog.ClientHeight();
        EXPECT_EQ(dialog.ClientWidth(), 360);
        EXPECT_GE(dialog.pnlMainArea->height(), grid->minimumSize().height());
        for (QWidget* w : inputs) {
            EXPECT_TRUE(w->property("tnSkinKind").isValid()) << "skinned before it is measured";
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->metaObject()->className();
        }
        // the button bar stays below the working area
        EXPECT_GE(dialog.pnlRootArea->y(), dialog.pnlMainArea->geometry().bottom());
    }
}

TEST_F(KwFormTest, MissingSkinLibraryStopsTheForm)
{
    // While this object lives the skin library is not found, although the fixture has set one up,
    // so the form's constructor throws. FAIL is reached only if the constructor returns.
    testing_support::ScopedProgramDir empty;
    try {
        TKwForm form;
        FAIL() << "made without a skin";
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("[face.dll]文件不存在!"));
    }
}

TEST_F(KwFormTest, MdiChildKeepsItsFrameAndButtons)
{
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    auto* form = new TKwForm;
    form->resize(500, 300);
    // The form is wrapped in a sub-window, which FrameWindow then names. Dragging and maximising
    // have to act on that sub-window and not on the form inside it.
    QMdiSubWindow* sub = TKwForm::ShowInMdiArea(&area, form);
    ASSERT_EQ(form->FrameWindow(), sub);
    EXPECT_EQ(form->geometry(), QRect(QPoint(0, 0), sub->size())) << "the sub-window draws no frame of its own";

    // Caption drag moves the sub-window.
    const QPoint before = sub->pos();
    QTest::mousePress(form, Qt::LeftButton, {}, QPoint(150, 12));
    // Built by hand so that it says the left button is held and carries a global position, taken
    // before anything moves. The pointer goes from 150, 12 to 190, 42, so the sub-window has to
    // move by 40, 30, and the release must add nothing to that.
    QMouseEvent move(QEvent::MouseMove, QPointF(190, 42), form->mapToGlobal(QPointF(190, 42)), Qt::NoButton, Qt::LeftButton,
                     {});
    QCoreApplication::sendEvent(form, &move);
    QTest::mouseRelease(form, Qt::LeftButton, {}, QPoint(190, 42));
    EXPECT_EQ(sub->pos(), before + QPoint(40, 30));

    // Maximise button maximises inside the area; the buttons follow the new width.
    QTest::mousePress(form, Qt::LeftButton, {}, Centre(form->MaxButton()));
    QTest::mouseRelease(form, Qt::LeftButton, {}, Centre(form->MaxButton()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sub->isMaximized());
    // QRect::right() is the last pixel inside the rectangle, hence the - 1.
    EXPECT_EQ(form->CloseButton()->GetButtonRect().right(), form->width() - TKwForm::kSystemFrame - 1);
    EXPECT_EQ(form->MaxButton()->PngNormal, GetSkinGraphic("png.common.button.max.normal"));

    QPointer<QMdiSubWindow> alive(sub);
    QTest::mousePress(form, Qt::LeftButton, {}, Centre(form->CloseButton()));
    QTest::mouseRelease(form, Qt::LeftButton, {}, Centre(form->CloseButton()));
    QCoreApplication::processEvents();
    // processEvents does not deliver the events of deleteLater when no event loop is running, so
    // they are sent by hand before the area is asked for its windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(KwFormTest, MenuButtonDropsTheAttachedMenu)
{
    TKwForm form;
    form.show();
    {
        QMenu menu;
        menu.addAction(QStringLiteral("关于"));
        form.SetPopupMenu(&menu);
        // The button is hidden by default, and the spot of a hidden button is plain caption, so
        // without this the click would not reach it.
        form.MenuButton()->Visible = true;
        QTest::mousePress(&form, Qt::LeftButton, {}, Centre(form.MenuButton()));
        QTest::mouseRelease(&form, Qt::LeftButton, {}, Centre(form.MenuButton()));
        // The menu is up as soon as the release has been handled. The call has already returned,
        // so the menu must not be run in a way that blocks until it is closed.
        EXPECT_TRUE(menu.isVisible());
        menu.hide();
    }
    EXPECT_EQ(form.PopupMenu(), nullptr) << "a removed menu is forgotten";
    // The menu was destroyed at the end of the block, but its button is still shown. Pressing it
    // now must get by without a menu; there is nothing more to check than that the click returns.
    QTest::mousePress(&form, Qt::LeftButton, {}, Centre(form.MenuButton()));
    QTest::mouseRelease(&form, Qt::LeftButton, {}, Centre(form.MenuButton()));
}

}  // namespace

namespace {

TEST_F(KwFormTest, MdiFrameFormKeepsRoundedCorners)
{
    TKwForm frame;
    frame.SetFormStyle(TFormStyle::fsMDIForm);
    for (QSize size : {QSize(400, 300), QSize(640, 480)}) {
        frame.resize(size);
        frame.show();
        QCoreApplication::processEvents();
        const QRegion mask = frame.mask();
        // The outermost pixels at two opposite corners are cut away, while the middle of the top
        // edge and the point 3, 3 remain, so the rounding has ended three pixels in. The last
        // pixel is at width - 1, height - 1.
        EXPECT_FALSE(mask.contains(QPoint(0, 0)));
        EXPECT_FALSE(mask.contains(QPoint(size.width() - 1, size.height() - 1)));
        EXPECT_TRUE(mask.contains(QPoint(size.width() / 2, 0)));
        EXPECT_TRUE(mask.contains(QPoint(3, 3)));
    }
}

}  // namespace

namespace {

// A plain QDialog presses its default button on Enter and closes on Escape. TKwForm is a QDialog
// too and has to hold both back, so that a key typed into a field neither sends an order nor
// closes the window.
TEST_F(KwFormTest, WorkingWindowIgnoresEnterAndEscape)
{
    TKwForm form;
    auto* price = new QLineEdit(form.Client());
    auto* buy = new QPushButton(QStringLiteral("买入"), form.Client());
    // Makes this the button a dialog would press on Enter; without it a count of 0 would prove
    // less.
    buy->setDefault(true);
    form.show();
    QSignalSpy clicked(buy, &QPushButton::clicked);
    price->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(price, key);
    EXPECT_EQ(clicked.count(), 0) << "Enter in a field never presses the order button";
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
