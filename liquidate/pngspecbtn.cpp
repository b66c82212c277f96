/*
 * Paints a picture button and then lays a short text or a small icon over it. The setters store a
 * value and ask for a repaint; paintEvent reads the values back, and the icon type decides which
 * of the two overlays is drawn.
 */
#include "liquidate/pngspecbtn.h"

#include <QPainter>

namespace liquidate {

namespace {
// The design's colours are BGR values: $F3E8D5 and $A4A4A4.
const QColor kCaptionColor(213, 232, 243);
const QColor kDisabledTextColor(164, 164, 164);
}  // namespace

TPNGSpecBtn::TPNGSpecBtn(QWidget* parent) : TPNGButton(parent) { }

void TPNGSpecBtn::SetIconType(TIconType type)
{
    iconType_ = type;
    update();
}

void TPNGSpecBtn::SetIconFont(const QFont& font)
{
    iconFont_ = font;
    update();
}

void TPNGSpecBtn::SetIconText(const QString& text)
{
    iconText_ = text;
    update();
}

void TPNGSpecBtn::SetIconPng(const QImage& picture)
{
    // A deep copy, so the button does not depend on the pixel buffer of the caller's image.
    iconPng_ = picture.copy();
    update();
}

void TPNGSpecBtn::SetIconLeft(int left)
{
    iconLeft_ = left;
    update();
}

void TPNGSpecBtn::SetIconTop(int top)
{
    iconTop_ = top;
    update();
}

void TPNGSpecBtn::SetImageNormal(const QImage& picture)
{
    imageNormal_ = picture.copy();
    // The disabled picture has to be set again with each new normal one, or the button would show
    // the old picture when disabled.
    imageDisabled_ = imageNormal_;
    update();
}

void TPNGSpecBtn::EnabledChanged()
{
    // The disabled picture stays the normal one.
    SetDrawState(isEnabled() ? TDrawState::Normal : TDrawState::Disabled);
}

QPoint TPNGSpecBtn::OverlayPos() const
{
    // The overlay moves with the pressed picture: set at (143, 13), it is drawn at (145, 15) while
    // the button is down.
    const int shift = DrawState() == TDrawState::Down ? 2 : 0;
    return QPoint(iconLeft_ + shift, iconTop_ + shift);
}

QColor TPNGSpecBtn::CaptionColor() const
{
    // With an icon overlay the caption keeps its normal colour even when disabled; only a disabled
    // text button turns grey.
    return isEnabled() || iconType_ == TIconType::itIcon ? kCaptionColor : kDisabledTextColor;
}

void TPNGSpecBtn::DrawCaption(QPainter& canvas, const QPoint& pos, const QString& text)
{
    canvas.setPen(CaptionColor());
    canvas.drawText(QRect(pos, QSize(width() - pos.x(), height() - pos.y())), Qt::AlignLeft | Qt::AlignTop, text);
}

void TPNGSpecBtn::paintEvent(QPaintEvent* event)
{
    TPNGButton::paintEvent(event);
    QPainter p(this);
    const QPoint at = OverlayPos();
    if (iconType_ == TIconType::itIcon) {
        if (!iconPng_.isNull())
            p.drawImage(at, iconPng_);
        return;
    }
    p.setFont(iconFont_);
    p.setPen(CaptionColor());
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawText(QRect(at, QSize(width() - at.x(), height() - at.y())), Qt::AlignLeft | Qt::AlignTop, iconText_);
    p.setBackgroundMode(Qt::OpaqueMode);
}

void TPNGSpecBtn::ApplyFlowDesign()
{
    setFixedSize(170, 40);
    QFont caption = font();
    caption.setBold(true);
    caption.setPixelSize(14);
    setFont(caption);
    // Read after setFont, so the overlay shares the caption's family and differs only in weight
    // and size.
    QFont overlay = font();
    overlay.setBold(false);
    overlay.setPixelSize(12);
    SetIconFont(overlay);
    SetIconType(TIconType::itText);
    SetIconText(QStringLiteral("0%"));
    SetIconLeft(143);
    SetIconTop(13);
    setEnabled(false);
}

}  // namespace liquidate
