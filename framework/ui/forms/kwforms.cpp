/*
 * Runs a frameless dialog that paints its own caption, border and title buttons and handles the
 * mouse on them itself. MetricsFor turns the border style into caption and frame sizes, from which
 * layout, painting and edge tests are worked out. A mouse press goes through HitTest and EdgesAt
 * and becomes a move, a resize or a button press; button commands are queued and reach SysCommand,
 * which acts on the form or on the MDI subwindow around it. Content belongs in client_, which is
 * kept inside the frame. A form placed in an ordinary parent widget loses its frame and gets it
 * back once it is a window again.
 */
#include "framework/ui/forms/kwforms.h"

#include "framework/ui/forms/faceinterface.h"
#include "framework/ui/forms/kwtitlebutton.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <exception>

namespace {

// Shared by every skinned form of the module; set from the form being painted.
int gCaptionHeight = 30;
int gFrameThickness = 3;

struct Metrics {
    // Covers the whole top strip, border included: heights add caption and frame once each, while
    // widths add the frame twice.
    int caption;
    int frame;
};

// Depends on the style alone, so sizes can be worked out for a form that was never shown or
// painted.
Metrics MetricsFor(TFormBorderStyle style)
{
    if (style == TFormBorderStyle::bsNone)
        return {0, 0};
    if (style == TFormBorderStyle::bsSizeable)
        return {30, TKwForm::kSystemFrame};
    return {TKwForm::kSystemCaption + 3, 3};
}

// Paint and queued commands run from the event loop, where nothing may throw: a picture the
// skin cannot give is simply not drawn there.
const QImage* PictureOrNone(const char* key)
{
    try {
        return GetSkinGraphic(key);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// In the same order as the pieces in PaintSkinFrame; entry 1, the top middle, is drawn there a
// second time.
const char* const kBorderKeys[8] = {"png.common.border.topleft",   "png.common.border.topmid",
                                    "png.common.border.topright",  "png.common.border.leftmid",
                                    "png.common.border.rightmid",  "png.common.border.bottomleft",
                                    "png.common.border.bottommid", "png.common.border.bottomright"};

}  // namespace

TKwForm::TKwForm(QWidget* parent) : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // connectSignals writes into the buttons that setupUi creates, so the order is fixed.
    setupUi();
    connectSignals();
}

void TKwForm::setupUi()
{
    icon_ = LoadFaceIcon(QStringLiteral("tarnclient"), QString());
    setObjectName(QStringLiteral("TKwForm"));
    setWindowTitle(QStringLiteral("新界面基类窗口"));
    setFont(SkinFont(QStringLiteral("宋体"), 12));
    setPalette(SkinPalette());
    // Without tracking, move events come only while a button is held, and neither the resize
    // cursors nor the title buttons could follow the pointer.
    setMouseTracking(true);
    setSizeGripEnabled(false);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("Client"));
    client_->setAutoFillBackground(true);
    CreateCaptionButtons();
    resize(771, 500);
    UpdateCaptionButtons();
}

TKwForm::~TKwForm() = default;

int TKwForm::CaptionHeight()
{
    return gCaptionHeight;
}
int TKwForm::FrameThickness()
{
    return gFrameThickness;
}

// Copies this form's sizes to the values shared by all forms. A borderless form leaves them alone,
// so CaptionHeight and FrameThickness keep giving the last framed form's sizes and not zeros.
void TKwForm::UpdateFrameMetrics() const
{
    const Metrics m = MetricsFor(borderStyle_);
    if (borderStyle_ != TFormBorderStyle::bsNone) {
        gCaptionHeight = m.caption;
        gFrameThickness = m.frame;
    }
}

QRect TKwForm::CaptionRect() const
{
    const Metrics m = MetricsFor(borderStyle_);
    return QRect(0, 0, width(), m.caption + borderWidth_);
}

// From the form's size, so a form not yet shown (no resize event yet) answers right too.
int TKwForm::ClientWidth() const
{
    return qMax(0, width() - 2 * (MetricsFor(borderStyle_).frame + borderWidth_));
}

int TKwForm::ClientHeight() const
{
    const Metrics m = MetricsFor(borderStyle_);
    return qMax(0, height() - m.caption - m.frame - 2 * borderWidth_);
}

// The inverse of ClientWidth and ClientHeight. A sizeable form with a border width of 2 and a
// client 300 high becomes 300 + 30 + kSystemFrame + 4 high. The client is laid out here as well,
// because a hidden form gets its resize event later.
void TKwForm::SetClientSize(int w, int h)
{
    const Metrics m = MetricsFor(borderStyle_);
    const int b = borderWidth_;
    resize(w + 2 * (m.frame + b), h + m.caption + m.frame + 2 * b);
    LayoutClient();
}

// A window whose client is laid out opens at least as large as that layout's least size, within
// the screen: its rows are not squeezed below the height their inputs need.
void TKwForm::FitClientLayout()
{
    QLayout* layout = client_->layout();
    // The size of an embedded form belongs to its host, so the fit is for windows.
    if (!isWindow() || !layout)
        return;
    QSize least = layout->minimumSize();
    if (const QScreen* s = screen()) {
        const Metrics m = MetricsFor(borderStyle_);
        const int b = borderWidth_;
        least = least.boundedTo(s->availableGeometry().size() - QSize(2 * (m.frame + b), m.caption + m.frame + 2 * b));
    }
    // Grows but does not shrink: a least size of 500 by 200 on a client of 400 by 300 gives 500 by
    // 300.
    if (least.width() > ClientWidth() || least.height() > ClientHeight())
        SetClientSize(qMax(least.width(), ClientWidth()), qMax(least.height(), ClientHeight()));
}

QSize TKwForm::minimumSizeHint() const
{
    const QLayout* layout = client_->layout();
    // The form itself has no layout, so Qt's own hint knows nothing of what client_ needs. For an
    // embedded form the height is therefore worked out below.
    if (!Embedded() || !layout)
        return QDialog::minimumSizeHint();
    // The height only: the page's columns share out the width as they always have.
    const Metrics m = MetricsFor(borderStyle_);
    return QSize(0, layout->minimumSize().height() + m.caption + m.frame + 2 * borderWidth_);
}

bool TKwForm::event(QEvent* event)
{
    // The client's layout tells of a change here (the form has no layout of its own): the page
    // holding an embedded form asks again what it needs.
    if (event->type() == QEvent::LayoutRequest && Embedded())
        updateGeometry();
    return QDialog::event(event);
}

void TKwForm::LayoutClient()
{
    const Metrics m = MetricsFor(borderStyle_);
    const int b = borderWidth_;
    client_->setGeometry(m.frame + b, m.caption + b, ClientWidth(), ClientHeight());
}

void TKwForm::SetBorderStyle(TFormBorderStyle style)
{
    if (framedStyle_) {
        // embedded: the frame comes back with the style asked for once it is a window again
        framedStyle_ = style;
        return;
    }
    // Read before the style changes, since the client size is derived from it. The form is then
    // resized around the same client: the outer size changes, the content does not.
    const QSize clientSize(ClientWidth(), ClientHeight());
    borderStyle_ = style;
    SetClientSize(clientSize.width(), clientSize.height());
    LayoutClient();
    UpdateCaptionButtons();
    update();
}

void TKwForm::SetBorderIcons(int icons)
{
    borderIcons_ = icons;
    UpdateCaptionButtons();
    update();
}

void TKwForm::SetFormStyle(TFormStyle style)
{
    formStyle_ = style;
    UpdateMDIRegion();
}

// The outer size stays and the client gives way: a width of 5 takes 10 pixels from it in each
// direction. Negative widths count as 0.
void TKwForm::SetBorderWidth(int width)
{
    borderWidth_ = qMax(0, width);
    LayoutClient();
    update();
}

void TKwForm::SetPopupMenu(QMenu* menu)
{
    popupMenu_ = menu;
    MenuButton()->PopupMenu = menu;
}

// Inside an MDI area the subwindow is what moves, maximises and closes; elsewhere the form does so
// itself. State and geometry must therefore be asked of this widget.
QWidget* TKwForm::FrameWindow() const
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return const_cast<TKwForm*>(this);
}

bool TKwForm::IsMaximizedState() const
{
    return FrameWindow()->isMaximized();
}

// The order in the array is minimise, maximise, close, menu. connectSignals and the initial
// visibility, where just the menu button starts hidden, rely on these positions.
void TKwForm::CreateCaptionButtons()
{
    struct Spec {
        int margin;
        int width;
        const char* pictures;
    };
    // The margins build on one another: 44 for close, 44 + 24 = 68 for maximise, 68 + 24 = 92 for
    // minimise, and 118 for the menu button with 2 pixels more. A new width means new margins for
    // the buttons further from the edge.
    const Spec specs[4] = {{92, 24, "png.common.button.min"},
                           {68, 24, "png.common.button.normal"},
                           {44, 44, "png.common.button.close"},
                           {118, 24, "png.common.button.menubtn"}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new TKwTitleButton(this);
        b->Height = 18;
        b->RightMargin = specs[i].margin;
        b->Width = specs[i].width;
        const QByteArray base(specs[i].pictures);
        // Called without the catch of PictureOrNone, so a picture that cannot be loaded makes the
        // construction fail instead of leaving a blank button.
        b->PngNormal = GetSkinGraphic((base + ".normal").constData());
        b->PngDown = GetSkinGraphic((base + ".down").constData());
        b->PngHover = GetSkinGraphic((base + ".hover").constData());
        b->Visible = i < 3;
        buttons_[i] = b;
    }
    if (IsMaximizedState())
        SetMaxPictures(true);
}

void TKwForm::connectSignals()
{
    buttons_[0]->OnClick = [this](TKwTitleButton*) { PostSysCommand(SC_MINIMIZE); };
    // The state is read at the click, so one button serves both to maximise and to restore.
    buttons_[1]->OnClick = [this](TKwTitleButton*) { PostSysCommand(IsMaximizedState() ? SC_RESTORE : SC_MAXIMIZE); };
    buttons_[2]->OnClick = [this](TKwTitleButton*) { PostSysCommand(SC_CLOSE); };
}

void TKwForm::UpdateCaptionButtons()
{
    // Nothing to update until CreateCaptionButtons has filled the array.
    if (!buttons_[0])
        return;
    // The first case that fits wins: embedded, then dialog, then the icon flags. A dialog shows
    // its close button whatever borderIcons_ holds, and without biSystemMenu the other two flags
    // have no effect.
    if (framedStyle_) {
        // embedded: the host minimises, closes and captions it
        MinButton()->Visible = MaxButton()->Visible = CloseButton()->Visible = false;
    } else if (borderStyle_ == TFormBorderStyle::bsDialog) {
        MinButton()->Visible = false;
        MaxButton()->Visible = false;
        CloseButton()->Visible = true;
    } else if (borderIcons_ & biSystemMenu) {
        CloseButton()->Visible = true;
        MaxButton()->Visible = (borderIcons_ & biMaximize) != 0;
        MinButton()->Visible = (borderIcons_ & biMinimize) != 0;
    } else {
        MinButton()->Visible = MaxButton()->Visible = CloseButton()->Visible = false;
    }
}

// Swaps the three pictures of the middle button to match the window state. It runs from queued
// commands, so a picture that cannot be loaded becomes null and does not throw.
void TKwForm::SetMaxPictures(bool maximized)
{
    const QByteArray base = maximized ? "png.common.button.max" : "png.common.button.normal";
    MaxButton()->PngNormal = PictureOrNone((base + ".normal").constData());
    MaxButton()->PngDown = PictureOrNone((base + ".down").constData());
    MaxButton()->PngHover = PictureOrNone((base + ".hover").constData());
}

void TKwForm::SkinControls()
{
    if (controlsSkinned_)
        return;
    SkinControl(this);
    // Set after the skinning, so if that throws, the next show tries again. Once it is set,
    // controls added later are not reached from here.
    controlsSkinned_ = true;
    setProperty("kwControlsSkinned", true);
}

// Called from showEvent and not from the constructor, so it sees the style, icons and controls a
// derived class has set up by then. It runs at each show; the skinning inside it happens once.
void TKwForm::AfterConstruction()
{
    UpdateMDIRegion();
    UpdateCaptionButtons();
    if (skinControls_)
        SkinControls();
}

void TKwForm::showEvent(QShowEvent* event)
{
    // The fit may change the form's size, so it comes before the client is laid out.
    FitClientLayout();
    LayoutClient();
    AfterConstruction();
    QDialog::showEvent(event);
}

void TKwForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutClient();
    UpdateMDIRegion();
}

void TKwForm::UpdateMDIRegion()
{
    if (formStyle_ != TFormStyle::fsMDIForm)
        return;
    QPainterPath path;
    // The mask is made for the current size, so resizeEvent has to build it anew; an old one would
    // cut off a form that has grown.
    path.addRoundedRect(QRectF(0, 0, width(), height()), 3, 3);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TKwForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The title is painted by the form itself, so a new one becomes visible only through a repaint
    // of the caption.
    if (event->type() == QEvent::WindowTitleChange)
        update(CaptionRect());
    else if (event->type() == QEvent::ParentChange)
        FollowParent();
}

void TKwForm::FollowParent()
{
    // A subwindow of an MDI area does not count as a host here: the form in it keeps its own
    // caption and frame.
    const bool embedded = !isWindow() && parentWidget() && !qobject_cast<QMdiSubWindow*>(parentWidget());
    if (embedded == Embedded())
        return;
    if (embedded) {
        const TFormBorderStyle framed = borderStyle_;
        // Must run before framedStyle_ is set, because SetBorderStyle merely notes the style while
        // that is filled. On the way back the reset comes first for the same reason.
        SetBorderStyle(TFormBorderStyle::bsNone);
        framedStyle_ = framed;
        // The call inside SetBorderStyle came before framedStyle_ was set, so the buttons are
        // updated again to hide them.
        UpdateCaptionButtons();
    } else {
        const TFormBorderStyle framed = *framedStyle_;
        framedStyle_.reset();
        SetBorderStyle(framed);
    }
}

void TKwForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintSkinFrame(p);
}

void TKwForm::PaintSkinFrame(QPainter& p)
{
    if (borderStyle_ == TFormBorderStyle::bsNone)
        return;
    UpdateFrameMetrics();
    const int C = gCaptionHeight;
    const int F = gFrameThickness;
    const int W = width();
    const int H = height();
    // Composed off-screen and copied in one go, so the frame never flickers.
    QImage canvas(size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(palette().color(QPalette::Window));
    {
        QPainter c(&canvas);
        // A QRect made from two points includes both, hence the - 1 in the far corners. With W =
        // 200 and F = 3 the top middle runs from x = 3 to 196 and the right corner from 197 to
        // 199.
        const QRect pieces[8] = {
            QRect(QPoint(0, 0), QPoint(F - 1, C - 1)),         QRect(QPoint(F, 0), QPoint(W - F - 1, C - 1)),
            QRect(QPoint(W - F, 0), QPoint(W - 1, C - 1)),     QRect(QPoint(0, C), QPoint(F - 1, H - F - 1)),
            QRect(QPoint(W - F, C), QPoint(W - 1, H - F - 1)), QRect(QPoint(0, H - F), QPoint(F - 1, H - 1)),
            QRect(QPoint(F, H - F), QPoint(W - F - 1, H - 1)), QRect(QPoint(W - F, H - F), QPoint(W - 1, H - 1))};
        for (int i = 0; i < 8; ++i)
            StretchDrawGraphic(PictureOrNone(kBorderKeys[i]), &c, pieces[i]);
        if (!icon_.isNull())
            c.drawPixmap(F + 4, (C - 16) / 2 + 1, icon_.pixmap(16, 16));
        c.setFont(SkinFont(QStringLiteral("Arial"), 12, true));
        c.setPen(Qt::white);
        // The text is centred vertically, so a box 4 pixels taller puts an MDI form's title 2
        // pixels lower.
        const int textBottom = formStyle_ == TFormStyle::fsMDIForm ? C + 4 : C;
        c.drawText(QRect(F + 24, 0, W - 2 * F - 24, textBottom), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   windowTitle());
        for (int i : {1, 0, 2, 3})
            buttons_[i]->Paint(&c);
        // The buttons' fill covers the frame's top line: the line goes back over them.
        c.setClipRect(QRect(F, 0, W - 2 * F, 1));
        StretchDrawGraphic(PictureOrNone(kBorderKeys[1]), &c, pieces[1]);
    }
    p.drawImage(0, 0, canvas);
}

// Starts from client or caption, then lets the buttons change the result, so a button wins over
// the caption beneath it. mouseMoveEvent calls this and drops the result: there it serves to tell
// the buttons where the pointer is.
int TKwForm::HitTest(const QPoint& pt)
{
    int result = HTCLIENT;
    if (borderStyle_ != TFormBorderStyle::bsNone && CaptionRect().contains(pt))
        result = HTCAPTION;
    for (TKwTitleButton* b : buttons_)
        b->NCHitTest(pt, result);
    return result;
}

Qt::Edges TKwForm::EdgesAt(const QPoint& pt) const
{
    Qt::Edges edges;
    if (borderStyle_ != TFormBorderStyle::bsSizeable && borderStyle_ != TFormBorderStyle::bsSizeToolWin)
        return edges;
    if (IsMaximizedState())
        return edges;
    // The grip is at least 5 pixels even with a thinner frame. At a width of 800 and a grip of 5,
    // x from 0 to 4 is the left edge and 795 to 799 the right. In a corner two edges are set
    // together.
    const int grip = qMax(MetricsFor(borderStyle_).frame, 5);
    if (pt.x() < grip)
        edges |= Qt::LeftEdge;
    if (pt.x() >= width() - grip)
        edges |= Qt::RightEdge;
    if (pt.y() < grip)
        edges |= Qt::TopEdge;
    if (pt.y() >= height() - grip)
        edges |= Qt::BottomEdge;
    return edges;
}

void TKwForm::PostSysCommand(int command)
{
    // Queued so that the mouse handler, which is still going through the buttons, finishes before
    // the window changes or closes. With this as context the call is dropped if the form is
    // destroyed first.
    QMetaObject::invokeMethod(
        this, [this, command] { SysCommand(command); }, Qt::QueuedConnection);
}

void TKwForm::SysCommand(int command)
{
    QWidget* frame = FrameWindow();
    switch (command) {
    case SC_MINIMIZE:
        frame->showMinimized();
        break;
    case SC_MAXIMIZE:
    case SC_MAXIMIZE_CAPTION:
        SetMaxPictures(true);
        frame->showMaximized();
        break;
    case SC_RESTORE:
    case SC_RESTORE_CAPTION:
        SetMaxPictures(false);
        frame->showNormal();
        break;
    case SC_CLOSE:
        frame->close();
        break;
    default:
        break;
    }
    // The form still exists after a close, even with WA_DeleteOnClose, because Qt deletes such a
    // widget later from the event loop.
    update(CaptionRect());
}

void TKwForm::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (drag_ != Drag::None && (event->buttons() & Qt::LeftButton)) {
        // Uses global positions, as the form moves under the pointer and local ones would move
        // with it. New geometry is worked out from the state at the press, so steps held back by
        // the minimum size do not add up to a drift.
        const QPoint delta = event->globalPosition().toPoint() - dragStart_;
        QWidget* frame = FrameWindow();
        if (drag_ == Drag::Move) {
            frame->move(dragGeometry_.topLeft() + delta);
        } else {
            QRect g = dragGeometry_;
            const QSize min = frame->minimumSizeHint().expandedTo(QSize(160, MetricsFor(borderStyle_).caption + 20));
            // The opposite edge stays fixed while the size is limited. With the right edge at 499
            // and a minimum width of 160 the left edge stops at 339, however far the pointer goes.
            if (dragEdges_ & Qt::LeftEdge)
                g.setLeft(qMin(g.left() + delta.x(), g.right() - min.width()));
            if (dragEdges_ & Qt::RightEdge)
                g.setRight(qMax(g.right() + delta.x(), g.left() + min.width()));
            if (dragEdges_ & Qt::TopEdge)
                g.setTop(qMin(g.top() + delta.y(), g.bottom() - min.height()));
            if (dragEdges_ & Qt::BottomEdge)
                g.setBottom(qMax(g.bottom() + delta.y(), g.top() + min.height()));
            frame->setGeometry(g);
        }
        return;
    }
    HitTest(pt);
    const Qt::Edges edges = EdgesAt(pt);
    if ((edges & Qt::LeftEdge && edges & Qt::TopEdge) || (edges & Qt::RightEdge && edges & Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if ((edges & Qt::RightEdge && edges & Qt::TopEdge) || (edges & Qt::LeftEdge && edges & Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    QDialog::mouseMoveEvent(event);
}

void TKwForm::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    // A left press is not passed on to QDialog, so the subwindow is activated here explicitly.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    const int hit = HitTest(pt);
    const Qt::Edges edges = EdgesAt(pt);
    // A title button wins over an edge, and an edge over the caption: the top few pixels of a
    // sizeable form resize it instead of moving it.
    if (edges && hit != HTTITLEBUTTON) {
        drag_ = Drag::Size;
        dragEdges_ = edges;
    } else if (hit == HTCAPTION && !IsMaximizedState()) {
        drag_ = Drag::Move;
    }
    dragStart_ = event->globalPosition().toPoint();
    // In an MDI area this is in the area's coordinates while dragStart_ is global. That works
    // because the move handler adds only the difference between two global points.
    dragGeometry_ = FrameWindow()->geometry();
    // A top-level window lets the window system move and size it where it can.
    if (isWindow() && windowHandle() && drag_ != Drag::None) {
        const bool system = drag_ == Drag::Move ? windowHandle()->startSystemMove()
                                                : windowHandle()->startSystemResize(edges);
        // Once the window system has taken over, the form's own dragging is switched off, or both
        // would move the window. Where it declines, mouseMoveEvent does the work.
        if (system)
            drag_ = Drag::None;
    }
    for (TKwTitleButton* b : buttons_)
        b->NCMouseDown(pt);
}

void TKwForm::mouseReleaseEvent(QMouseEvent* event)
{
    drag_ = Drag::None;
    if (event->button() == Qt::LeftButton)
        for (TKwTitleButton* b : buttons_)
            b->MouseUp(event->position().toPoint());
    QDialog::mouseReleaseEvent(event);
}

void TKwForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    // Double-clicking the caption does what the maximise button does, so it needs that button
    // visible. Elsewhere the second click counts as an ordinary press, so quick clicks on a title
    // button are not lost.
    if (event->button() == Qt::LeftButton && HitTest(pt) == HTCAPTION && MaxButton()->Visible)
        SysCommand(IsMaximizedState() ? SC_RESTORE_CAPTION : SC_MAXIMIZE_CAPTION);
    else
        mousePressEvent(event);
}

void TKwForm::keyPressEvent(QKeyEvent* event)
{
    // Only a modal box answers Enter with its default button and Escape by closing; on a
    // working window (an entrust window) Enter in a field must never press a button.
    const int key = event->key();
    if (!isModal() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TKwForm::leaveEvent(QEvent* event)
{
    for (TKwTitleButton* b : buttons_) {
        // After the pointer has left no move event follows, so the buttons are given a point
        // outside the form to drop their hover look. The result is not used.
        int outside = HTNOWHERE;
        b->NCHitTest(QPoint(-1, -1), outside);
    }
    QDialog::leaveEvent(event);
}

QMdiSubWindow* TKwForm::ShowInMdiArea(QMdiArea* area, TKwForm* form)
{
    // Taken before the form is handed over, as its new parent may resize it. The subwindow has no
    // frame of its own, so this outer size fits it exactly.
    const QSize outer = form->size();
    QMdiSubWindow* sub = area->addSubWindow(form, Qt::SubWindow | Qt::FramelessWindowHint);
    // Closing deletes the subwindow along with the form in it, so callers must not keep either
    // pointer beyond that.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(outer);
    form->show();
    sub->show();
    return sub;
}

void AddOkCancelRow(QBoxLayout* layout, QWidget* parent, QPushButton*& ok, QPushButton*& cancel)
{
    auto* row = new QHBoxLayout;
    ok = new QPushButton(QStringLiteral("确定"), parent);
    ok->setObjectName(QStringLiteral("btnOK"));
    cancel = new QPushButton(QStringLiteral("取消"), parent);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    // Cancel closes the dialog by itself. OK is left unconnected, so the caller can check the
    // input before accepting.
    SetModalResult(cancel, mrCancel);
}

void SetModalResult(QAbstractButton* button, int result)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [button, result] {
        // The dialog is looked up at the click, not when connecting, so a button may be wired
        // before it is placed in its dialog. The nearest QDialog above it is the one that ends.
        for (QWidget* w = button->parentWidget(); w; w = w->parentWidget())
            if (auto* dialog = qobject_cast<QDialog*>(w)) {
                dialog->done(result);
                return;
            }
    });
}
