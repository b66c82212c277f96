/*
 * Caption buttons that are not widgets: the form passes them mouse points in its own coordinates,
 * and they track hover and press, then run a handler or open a menu on release. A change of state
 * repaints the form's caption.
 */
#include "framework/ui/forms/kwtitlebutton.h"

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QImage>
#include <QMenu>
#include <QPainter>

TKwTitleButton::TKwTitleButton(TKwForm* owner)
    : QObject(owner), Color(skin::WindowColor), form_(owner), frameOffset_(TKwForm::kSystemFrame)
{
}

QRect TKwTitleButton::GetButtonRect() const
{
    // RightMargin reaches to the button's left edge: a 400-pixel form with margin 66 and offset 4
    // puts it at 330.
    const int left = form_->width() - RightMargin - frameOffset_;
    const int top = form_->IsMaximizedState() ? 4 : 0;
    return QRect(left, top, Width, Height);
}

bool TKwTitleButton::ContainsPoint(const QPoint& formPoint) const
{
    return GetButtonRect().contains(formPoint);
}

void TKwTitleButton::Paint(QPainter* canvas) const
{
    if (!Visible)
        return;
    const QRect r = GetButtonRect();
    canvas->fillRect(r, skin::CaptionButtonFill);
    const QImage* picture = state_ == Down ? PngDown : state_ == Hover ? PngHover : PngNormal;
    if (picture && !picture->isNull())
        canvas->drawImage(r, *picture);
}

void TKwTitleButton::NCHitTest(const QPoint& formPoint, int& result)
{
    if (!Visible)
        return;
    // The first button hit replaces HTCAPTION, so those asked after it fall to the else branch and
    // drop their hover.
    if (result == HTCAPTION && ContainsPoint(formPoint)) {
        if (!pressed_)
            SetState(Hover);
        result = HTTITLEBUTTON;
    } else {
        // Leaves pressed_ set, so returning before the release still fires.
        SetState(Normal);
    }
}

void TKwTitleButton::NCMouseDown(const QPoint& formPoint)
{
    if (!Visible || !ContainsPoint(formPoint))
        return;
    pressed_ = true;
    SetState(Down);
}

void TKwTitleButton::MouseUp(const QPoint& formPoint)
{
    if (!Visible || !pressed_)
        return;
    pressed_ = false;
    if (!ContainsPoint(formPoint)) {
        SetState(Normal);
        return;
    }
    SetState(Hover);
    // OnClick takes precedence; the menu opens only without a handler.
    if (OnClick) {
        OnClick(this);
    } else if (PopupMenu) {
        const QRect r = GetButtonRect();
        PopupMenu->popup(form_->mapToGlobal(QPoint(r.left() - 92, r.bottom() + 1)));
    }
}

void TKwTitleButton::SetState(State s)
{
    // Avoids an immediate repaint for every mouse move within the same state.
    if (s == state_)
        return;
    state_ = s;
    form_->repaint(form_->CaptionRect());
}
