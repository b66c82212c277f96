/*
 * Paints a button from one picture per drawing state and centres its caption on top. Mouse and
 * enabled-state events are turned into drawState_ by SetDrawState, which repaints; paintEvent then
 * asks ShownImage for the picture. The handlers call the base class first, because they read
 * isDown and isEnabled as the base leaves them.
 */
#include "framework/ui/controls/pngbutton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

TPNGButton::TPNGButton(QWidget* parent) : QAbstractButton(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void TPNGButton::SetImageNormal(const QImage& picture)
{
    imageNormal_ = picture;
    update();
}

void TPNGButton::SetImageOver(const QImage& picture)
{
    imageOver_ = picture;
    update();
}

void TPNGButton::SetImageDown(const QImage& picture)
{
    imageDown_ = picture;
    update();
}

void TPNGButton::SetImageDisabled(const QImage& picture)
{
    imageDisabled_ = picture;
    update();
}

QImage TPNGButton::ShownImage() const
{
    switch (drawState_) {
    case TDrawState::Over:
        return imageOver_.isNull() ? imageNormal_ : imageOver_;
    case TDrawState::Down:
        return imageDown_.isNull() ? imageNormal_ : imageDown_;
    case TDrawState::Disabled:
        if (!imageDisabled_.isNull())
            return imageDisabled_;
        return imageNormal_.isNull() ? QImage() : imageNormal_.convertToFormat(QImage::Format_Grayscale8);
    case TDrawState::Normal:
        break;
    }
    return imageNormal_;
}

QSize TPNGButton::sizeHint() const
{
    // With no normal picture the hint is a fixed 75 x 25.
    return imageNormal_.isNull() ? QSize(75, 25) : imageNormal_.size();
}

void TPNGButton::SetDrawState(TDrawState state)
{
    // No repaint when the state stays the same.
    if (drawState_ == state)
        return;
    drawState_ = state;
    update();
}

void TPNGButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QImage shown = ShownImage();
    if (!shown.isNull())
        p.drawImage(QRect(QPoint(0, 0), size()), shown);
    const QString caption = text();
    if (caption.isEmpty())
        return;
    p.setFont(font());
    const QSize s = p.fontMetrics().size(Qt::TextSingleLine, caption);
    // A 30 x 15 caption on a 75 x 25 button goes to (22, 5), and one pixel right and down, (23,
    // 6), while pressed.
    QPoint pos((width() - s.width()) / 2, (height() - s.height()) / 2);
    if (drawState_ == TDrawState::Down)
        pos += QPoint(1, 1);
    DrawCaption(p, pos, caption);
}

void TPNGButton::DrawCaption(QPainter& canvas, const QPoint& pos, const QString& text)
{
    const QSize s = canvas.fontMetrics().size(Qt::TextSingleLine, text);
    canvas.drawText(QRect(pos, s), Qt::AlignLeft | Qt::AlignTop, text);
}

void TPNGButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    if (isEnabled())
        SetDrawState(isDown() ? TDrawState::Down : TDrawState::Over);
}

void TPNGButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    if (isEnabled())
        SetDrawState(TDrawState::Normal);
}

void TPNGButton::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    // The base sets isDown only for the left button, so other buttons leave the picture alone.
    if (isEnabled() && isDown())
        SetDrawState(TDrawState::Down);
}

void TPNGButton::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractButton::mouseReleaseEvent(event);
    // The base emits clicked before this line; if a slot disabled the button, the check keeps the
    // disabled picture in place.
    if (isEnabled())
        SetDrawState(rect().contains(event->position().toPoint()) ? TDrawState::Over : TDrawState::Normal);
}

void TPNGButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        EnabledChanged();
}

void TPNGButton::EnabledChanged()
{
    // Enabling starts from the normal picture even under the mouse; the over picture comes with
    // the next enter event.
    SetDrawState(isEnabled() ? TDrawState::Normal : TDrawState::Disabled);
}
