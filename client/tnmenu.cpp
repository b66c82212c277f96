/*
 * Implements a menu bar and its pop-up panels, whose buttons are plain objects that the owning
 * widget positions, hit-tests and paints. Pointer moves and leaves, from the bar or a panel, end
 * in UpdateHover, which keeps one current group and starts the delay timer; the timer then opens
 * that group's panel. A press and release on the same item runs its handler and closes the panel.
 * The bar's button pictures are copied when a group is added, so set them before AddGroup.
 */
#include "client/tnmenu.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <utility>

namespace {

// Blue comes first: BgrColor turns 0xA08741 into red 0x41, green 0x87, blue 0xA0.
constexpr unsigned kFontColour = 0xA08741;
constexpr unsigned kHoverColour = 0x83F2;
constexpr unsigned kPanelColour = 0xE5E5E5;
// Distance between item tops, and also the panel height per item: three items sit at 0, 35 and 70
// in a panel 105 high.
constexpr int kItemStep = 35;

QFont MenuFont()
{
    QFont f(QStringLiteral("微软雅黑"));
    f.setPointSize(9);
    return f;
}

}  // namespace

void TileImage(QPainter& p, const QRect& rect, const QImage& img)
{
    // The sizes are the loop steps below, so a zero would never end. A 40-high picture in a
    // rectangle 100 high from 0 is drawn at 0, 40 and 80.
    if (img.isNull() || img.width() <= 0 || img.height() <= 0)
        return;
    for (int y = rect.top(); y <= rect.bottom(); y += img.height())
        for (int x = rect.left(); x <= rect.right(); x += img.width())
            p.drawImage(x, y, img);
}

void TTnMenuBtn::SetHover(bool on)
{
    // Does not repaint; the owning widget has to call update().
    Hover = on;
}

void TTnMenuBtn::Paint(QPainter& p) const
{
    if (!Visible)
        return;
    const QRect r = Rect();
    // The pressed picture needs the pointer still on the button, so dragging off shows the normal
    // one. A missing picture falls through to the next choice.
    const QImage& face = (State == TState::Down && Hover && !ImageDown.isNull()) ? ImageDown
                         : (Hover && !ImageOver.isNull())                        ? ImageOver
                                                                                 : ImageNormal;
    if (!face.isNull())
        p.drawImage(r.left() + (r.width() - face.width()) / 2, r.top() + (r.height() - face.height()) / 2, face);
    const QImage& icon = Hover && !ImageIconOver.isNull() ? ImageIconOver : ImageIcon;
    // Clip, font and pen are restored at the end, so they do not leak into the next button drawn
    // with this painter.
    p.save();
    p.setClipRect(r);
    p.setFont(Font);
    p.setPen(BgrColor(Hover ? kHoverColour : kFontColour));
    const QFontMetrics fm(Font);
    const int textH = Caption.isEmpty() ? 0 : fm.height();
    const int block = icon.height() + textH;
    // Centres icon and caption as one block: in a button 60 high, a 24-high icon and 16-high text
    // make 40, so the icon starts at 10 and the text at 34. A null icon counts as height 0.
    const int top = r.top() + (r.height() - block) / 2;
    if (!icon.isNull())
        p.drawImage(r.left() + (r.width() - icon.width()) / 2, top, icon);
    if (!Caption.isEmpty()) {
        const QRect textRect(r.left(), top + icon.height(), r.width(), textH);
        p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, Caption);
    }
    p.restore();
}

// ---- TTnMenuSecond ------------------------------------------------------------------------

TTnMenuSecond::TTnMenuSecond(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TTnMenuSecond"));
    // Without tracking, moves arrive only while a mouse button is held and hovering would not
    // work.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BgrColor(kPanelColour));
    setPalette(pal);
    // An explicit hide keeps the panel from appearing along with its parent.
    hide();
}

TTnMenuSecond::~TTnMenuSecond() = default;

void TTnMenuSecond::SetPngBkgrd(const QImage& img)
{
    PngBkgrd = img;
    // The picture sets only the width; the height follows the item count in AddButton.
    if (!img.isNull())
        resize(img.width(), height());
}

TTnMenuBtn* TTnMenuSecond::AddButton(const QString& caption, const QImage& normal, const QImage& over)
{
    auto b = std::make_unique<TTnMenuBtn>();
    b->Caption = caption;
    b->ImageNormal = normal;
    b->ImageOver = over;
    b->Font = MenuFont();
    b->Top = kItemStep * int(buttons_.size());
    b->Left = 3;
    b->Width = 110;
    b->Height = normal.isNull() ? 30 : normal.height();
    buttons_.push_back(std::move(b));
    resize(width(), kItemStep * int(buttons_.size()));
    // Stays valid as more buttons are added, because the vector holds owning pointers and the
    // objects themselves do not move. The panel keeps ownership.
    return buttons_.back().get();
}

void TTnMenuSecond::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    TileImage(p, e->rect(), PngBkgrd);
    for (const auto& b : buttons_)
        b->Paint(p);
}

void TTnMenuSecond::mouseMoveEvent(QMouseEvent* e)
{
    for (const auto& b : buttons_)
        b->SetHover(b->Rect().contains(e->position().toPoint()));
    update();
}

void TTnMenuSecond::mousePressEvent(QMouseEvent* e)
{
    pressed_ = nullptr;
    for (const auto& b : buttons_)
        if (b->Rect().contains(e->position().toPoint())) {
            pressed_ = b.get();
            b->State = TTnMenuBtn::TState::Down;
        }
    update();
}

void TTnMenuSecond::mouseReleaseEvent(QMouseEvent* e)
{
    // A click counts only if the release falls inside the button that took the press. Both press
    // marks are reset before the handler runs, since it may destroy this panel and the button with
    // it; the guarded pointer covers the repaint afterwards.
    TTnMenuBtn* was = pressed_;
    pressed_ = nullptr;
    if (!was)
        return;
    was->State = TTnMenuBtn::TState::Normal;
    const QPointer<TTnMenuSecond> self(this);
    if (was->Rect().contains(e->position().toPoint()) && OnItemClicked)
        OnItemClicked(was);
    if (self)
        update();
}

void TTnMenuSecond::leaveEvent(QEvent*)
{
    for (const auto& b : buttons_)
        b->SetHover(false);
    update();
    // Called last because the bar may hide this panel in response.
    if (OnLeave)
        OnLeave();
}

// ---- TTnMenu ------------------------------------------------------------------------------

TTnMenu::TTnMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TTnMenu"));
    resize(100, 100);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BgrColor(0x83F2));
    setPalette(pal);
    showTimer_ = new QTimer(this);
    showTimer_->setSingleShot(true);
    connect(showTimer_, &QTimer::timeout, this, [this] {
        // The timer is not stopped when the pointer leaves, so check that a group is still
        // hovered. Entering another group restarts the delay.
        if (current_ && current_->Hover)
            ShowPanel(current_);
    });
}

TTnMenu::~TTnMenu()
{
    // Panels usually belong to the bar's parent, so the bar's own child clean-up would miss them.
    // The pointers are null for panels the parent has already deleted, and deleting null does
    // nothing.
    for (const auto& p : panels_)
        delete p.data();
}

TTnMenuSecond* TTnMenu::AddGroup(const QString& caption, const QImage& icon, const QImage& iconOver,
                                 const QImage& panelBkgrd)
{
    // Made a sibling of the bar where possible, because a child would be clipped to the bar's
    // area.
    auto* panel = new TTnMenuSecond(parentWidget() ? parentWidget() : this);
    panel->SetPngBkgrd(panelBkgrd);
    panel->OnLeave = [this] { UpdateHover(mapFromGlobal(QCursor::pos())); };
    panel->OnItemClicked = [this](TTnMenuBtn* b) { ItemClicked(b); };
    auto b = std::make_unique<TTnMenuBtn>();
    b->Caption = caption;
    b->ImageIcon = icon;
    b->ImageIconOver = iconOver;
    b->ImageNormal = PngNormal;
    b->ImageDown = PngDown;
    b->ImageOver = PngOver;
    b->Font = MenuFont();
    b->Left = 0;
    b->Width = PngNormal.isNull() ? 100 : PngNormal.width();
    b->Height = PngNormal.isNull() ? 60 : PngNormal.height();
    // Same formula as Relayout: the third group with height 60 and scroll position 60 lands at 120
    // - 60 = 60.
    b->Top = b->Height * int(buttons_.size()) - scrollPos_;
    b->Panel = panel;
    panel->PngBtn = b.get();
    if (!PngNormal.isNull())
        resize(PngNormal.width(), height());
    buttons_.push_back(std::move(b));
    panels_.push_back(panel);
    update();
    return panel;
}

void TTnMenu::ItemClicked(TTnMenuBtn* item)
{
    // The opener may run a modal dialog or free the bar (a user switch), and hiding the panel
    // under the pointer sends a leave that clears current_: hold what is needed first.
    const QPointer<TTnMenu> self(this);
    // A copy, so the handler stays alive while it runs even if the item is freed.
    const std::function<void()> click = item->OnClick;
    if (click)
        click();
    if (!self)
        return;
    if (TTnMenuBtn* group = std::exchange(current_, nullptr)) {
        group->SetHover(false);
        HidePanel(group);
    }
    update();
}

// Takes a position in bar coordinates. An open panel counts as part of its button, which is what
// keeps the group current while the pointer is over the items.
bool TTnMenu::InsideWithPanel(TTnMenuBtn* b, const QPoint& pos) const
{
    if (b->Rect().contains(pos))
        return true;
    if (b->Panel && b->Panel->isVisible()) {
        const QPoint inPanel = b->Panel->mapFrom(parentWidget() ? parentWidget() : const_cast<TTnMenu*>(this),
                                                 parentWidget() ? mapToParent(pos) : pos);
        return b->Panel->rect().contains(inPanel);
    }
    return false;
}

void TTnMenu::UpdateHover(const QPoint& pos)
{
    if (current_) {
        // Still in the same group: the timer is left alone, so small moves do not prolong the
        // delay.
        if (InsideWithPanel(current_, pos)) {
            update();
            return;
        }
        // Cleared before hiding, so that a nested call does not find the old group still current.
        TTnMenuBtn* was = std::exchange(current_, nullptr);
        was->SetHover(false);
        HidePanel(was);  // may re-enter through the panel's leave
    }
    for (const auto& b : buttons_)
        if (b->Visible && InsideWithPanel(b.get(), pos)) {
            current_ = b.get();
            b->SetHover(true);
            showTimer_->start(ShowDelayMs);
            break;
        }
    update();
}

void TTnMenu::ShowPanel(TTnMenuBtn* button)
{
    TTnMenuSecond* panel = button->Panel;
    if (!panel)
        return;
    QWidget* mainWin = window();
    const int mainH = mainWin ? mainWin->height() : height();
    const int barTop = parentWidget() ? y() : 0;
    int top = button->Top;
    // Too low to open downwards, so align the bottoms. In a window 600 high with the bar at 0, a
    // button at 500 with height 60 and a panel of 175 reach 715, so top becomes 500 + 60 - 175 =
    // 385.
    if (mainH < barTop + top + panel->height() + 40)
        top = button->Top + button->Height - panel->height();
    if (top < 0)
        top = 0;
    // Keeps 40 pixels free at the bottom; a panel too tall for that starts at 0.
    if (top + panel->height() > mainH - 40)
        top = qMax(0, mainH - panel->height() - 40);
    const QPoint origin = parentWidget() ? mapToParent(QPoint(button->Left + button->Width, top))
                                         : QPoint(button->Left + button->Width, top);
    panel->move(origin);
    panel->show();
    // Siblings overlap in stacking order, so bring the panel to the front.
    panel->raise();
}

void TTnMenu::HidePanel(TTnMenuBtn* button)
{
    // Hiding a panel under the pointer can re-enter UpdateHover through OnLeave; callers clear
    // current_ first.
    if (button && button->Panel)
        button->Panel->hide();
}

void TTnMenu::Relayout()
{
    const int h = PngNormal.isNull() ? 60 : PngNormal.height();
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->Top = h * int(i) - scrollPos_;
    update();
}

void TTnMenu::ScrollUp()
{
    scrollPos_ = qMax(0, scrollPos_ - scrollStep_);
    Relayout();
}

void TTnMenu::ScrollDown()
{
    // Clamped to the overflow: eight groups of 60 in a bar 300 high give a limit of 180, so one
    // step of 300 stops at 180 and one step up returns to 0.
    scrollPos_ = qMin(scrollMax_, scrollPos_ + scrollStep_);
    Relayout();
}

void TTnMenu::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int h = PngNormal.isNull() ? 60 : PngNormal.height();
    const int total = h * int(buttons_.size());
    if (total > height()) {
        scrollMax_ = total - height();
        // 1 is the initial value and stands for not set; the first overflow makes a step one bar
        // height, and later resizes keep it.
        if (scrollStep_ == 1)
            scrollStep_ = height();
    } else {
        scrollMax_ = 0;
    }
}

void TTnMenu::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    TileImage(p, e->rect(), PngBkgrd);
    for (const auto& b : buttons_)
        b->Paint(p);
}

void TTnMenu::mouseMoveEvent(QMouseEvent* e)
{
    UpdateHover(e->position().toPoint());
}

void TTnMenu::leaveEvent(QEvent*)
{
    // A leave event carries no position, so ask for the cursor. Moving from the bar onto the open
    // panel also arrives here, and the mapped position keeps that group open.
    UpdateHover(mapFromGlobal(QCursor::pos()));
}
