/*
 * Turns mouse input on a thin widget into either a resize of the neighbouring aligned control or a
 * toggle that hides and shows a region. A press picks the control and records its size, moves
 * resize it and realign the parent, and a release that ended no drag goes to ClickAt. Mouse moves
 * set the hot-zone state that the press, the cursor and the painting read. ClickAt acts only
 * inside a TSplitPanel whose area type is ATSplit.
 */
#include "bank/frame/usplitline.h"

#include "framework/ui/business/banklists.h"
#include "bank/frame/usplitpanel.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace bank {
namespace {

qint64 SteadyMs()
{
    // The timer starts on the first call, which returns about 0; lastDoubleClick_ starts at
    // -1000000, so CanResize does not take a new line for one just double-clicked.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

}  // namespace

TSplitLine::TSplitLine(QWidget* Parent) : QWidget(Parent), Clock(SteadyMs)
{
    // Without tracking, moves arrive only while a button is down, and mousePressEvent would read a
    // stale inHotZone_.
    setMouseTracking(true);
    UpdateCursor();
}

bool TSplitLine::Horizontal() const
{
    const TAlign a = Align();
    return a == TAlign::alTop || a == TAlign::alBottom;
}

// The lock stops dragging only: ClickAt does not look at lock_, so quick-hide still works on a
// locked line.
void TSplitLine::SetIsLock(bool Lock)
{
    lock_ = Lock;
    UpdateCursor();
}

QRect TSplitLine::GetHotZone() const
{
    if (Horizontal())
        return QRect(width() / 2 - 15, 0, 31, height());
    return QRect(0, height() / 2 - 15, width(), 31);
}

bool TSplitLine::CanResize() const
{
    // After a double click at 5000 ms, sizing is refused up to 5299 and allowed again from 5300.
    return !lock_ && Clock() - lastDoubleClick_ >= 300;
}

QWidget* TSplitLine::SizedControl() const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    QWidget* best = nullptr;
    for (QWidget* w : ChildControls(parent)) {
        if (w == this || w->isHidden() || AlignOf(w) != Align())
            continue;
        // Keeps the nearest candidate that lies wholly on the edge side of the line. For a top
        // line at y 100, controls ending at 40 and at 100 both qualify, and the one with the
        // greater y wins.
        switch (Align()) {
        case TAlign::alTop:
            if (w->y() + w->height() <= y() && (!best || w->y() > best->y()))
                best = w;
            break;
        case TAlign::alBottom:
            if (w->y() >= y() + height() && (!best || w->y() < best->y()))
                best = w;
            break;
        case TAlign::alLeft:
            if (w->x() + w->width() <= x() && (!best || w->x() > best->x()))
                best = w;
            break;
        case TAlign::alRight:
            if (w->x() >= x() + width() && (!best || w->x() < best->x()))
                best = w;
            break;
        default:
            break;
        }
    }
    return best;
}

void TSplitLine::UpdateCursor()
{
    if (inHotZone_ || lock_)
        setCursor(Qt::ArrowCursor);
    else
        setCursor(Horizontal() ? Qt::SplitVCursor : Qt::SplitHCursor);
}

void TSplitLine::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressAt_ = last_ = event->globalPosition().toPoint();
    moved_ = false;
    sized_ = SizedControl();
    // Decided once at the press, so crossing the hot zone later does not break off a drag.
    dragging_ = sized_ && !inHotZone_;
    if (sized_)
        startSize_ = Horizontal() ? sized_->height() : sized_->width();
}

void TSplitLine::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    inHotZone_ = IsCanQuickHide && GetHotZone().contains(at);
    UpdateCursor();
    update();
    if (!dragging_ || !(event->buttons() & Qt::LeftButton) || !sized_)
        return;
    const QPoint delta = event->globalPosition().toPoint() - pressAt_;
    if (!CanResize())
        return;
    // Set only when sizing is allowed, so pulling at a locked line still ends as a click.
    moved_ = true;
    int d = 0;
    switch (Align()) {
    case TAlign::alTop:
        d = delta.y();
        break;
    case TAlign::alBottom:
        d = -delta.y();
        break;
    case TAlign::alLeft:
        d = delta.x();
        break;
    case TAlign::alRight:
        d = -delta.x();
        break;
    default:
        break;
    }
    // Counts from the size at the press, not from the last step, so clamping to MinSize causes no
    // drift. On a bottom line with startSize_ 120, moving up 30 gives delta.y() -30, d 30 and size
    // 150.
    const int size = std::max(MinSize, startSize_ + d);
    if (Horizontal())
        sized_->resize(sized_->width(), size);
    else
        sized_->resize(size, sized_->height());
    RealignControls(parentWidget());
}

void TSplitLine::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasDrag = dragging_ && moved_;
    dragging_ = false;
    if (event->button() == Qt::LeftButton && !wasDrag)
        ClickAt(event->position().toPoint());
}

void TSplitLine::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click counts as a hot-zone hit wherever on the line it lands.
    lastDoubleClick_ = Clock();
    ClickAt(event->position().toPoint(), true);
}

void TSplitLine::leaveEvent(QEvent* event)
{
    // Moves stop once the mouse is outside, so the hot state has to be cleared here.
    inHotZone_ = false;
    UpdateCursor();
    update();
    QWidget::leaveEvent(event);
}

void TSplitLine::contextMenuEvent(QContextMenuEvent* event)
{
    if (OnContextPopup && !OnContextPopup(this))
        return;
    if (PopupMenu && !PopupMenu->isEmpty())
        PopupMenu->popup(event->globalPos());
}

void TSplitLine::ClickAt(const QPoint& At, bool ForceHotZone)
{
    const bool inZone = ForceHotZone || GetHotZone().contains(At);
    auto* area = qobject_cast<TSplitPanel*>(parentWidget());
    if (!IsCanQuickHide || !inZone || !area || area->AreaType() != TAreaType::ATSplit)
        return;
    for (QWidget* w : ChildControls(area)) {
        // A hidden child qualifies whatever its alignment, so a closed region can be found again;
        // only the first match is toggled.
        if (w == this || !(w->isHidden() || AlignOf(w) != TAlign::alClient))
            continue;
        w->setVisible(w->isHidden());
        IsClose = w->isHidden();
        // Shown again, the region comes back on the far side of the line.
        if (!IsClose && AlignOf(w) == TAlign::alBottom)
            move(x(), w->y() - 1);
        else if (!IsClose && AlignOf(w) == TAlign::alRight)
            move(w->x() - 1, y());
        RealignControls(area);
        break;
    }
    update();
}

void TSplitLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::lightGray);
    p.setBrush(FromBgrValue(16499908));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!IsCanQuickHide)
        return;
    const QRect zone = GetHotZone().adjusted(Horizontal() ? -1 : 0, Horizontal() ? 0 : -1, 0, 0);
    p.fillRect(zone, Qt::white);
    // Which way the arrow points: toward the region the click would hide or show.
    bool up = false, left = false;
    switch (Align()) {
    case TAlign::alTop:
        up = !IsClose;
        break;
    case TAlign::alBottom:
        up = IsClose;
        break;
    case TAlign::alLeft:
        left = !IsClose;
        break;
    case TAlign::alRight:
        left = IsClose;
        break;
    default:
        break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(inHotZone_ ? QColor(Qt::red) : QColor(Qt::blue));
    QPolygon arrow;
    if (Horizontal()) {
        // At width 200 the arrow's base runs from x 97 to 103 with its tip at 100, inside the hot
        // zone of 85 to 115.
        const int x = width() / 2 - 3;
        arrow = up ? QPolygon({QPoint(x, height() - 1), QPoint(x + 6, height() - 1), QPoint(x + 3, 0)})
                   : QPolygon({QPoint(x, 0), QPoint(x + 6, 0), QPoint(x + 3, height() - 1)});
    } else {
        const int y = height() / 2 - 3;
        arrow = left ? QPolygon({QPoint(width() - 1, y), QPoint(width() - 1, y + 6), QPoint(0, y + 3)})
                     : QPolygon({QPoint(0, y), QPoint(0, y + 6), QPoint(width() - 1, y + 3)});
    }
    p.drawPolygon(arrow);
}

}  // namespace bank
