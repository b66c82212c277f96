#include "framework/ui/controls/kwbutton.h"

#include <QFocusEvent>
#include <QKeyEvent>

TKwButton::TKwButton(const QString& text, QWidget* parent) : QPushButton(text, parent) { }

void TKwButton::focusInEvent(QFocusEvent* e)
{
    QPushButton::focusInEvent(e);
    refused_ = false;
    if (modalResult_ != mrCancel && kwentry::IsEntering(e))
        refused_ = !kwentry::RunPredecessorWalk(this, FrameRule());
}

void TKwButton::mousePressEvent(QMouseEvent* e)
{
    // The press that focused the button arrives after a refused entry: it must not click.
    if (refused_ || ((focusPolicy() & Qt::ClickFocus) && window()->isActiveWindow() && !hasFocus())) {
        refused_ = false;
        e->accept();
        return;
    }
    QPushButton::mousePressEvent(e);
}

void TKwButton::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        kwentry::MoveOn(this, false);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        kwentry::MoveOn(this, true);
        break;
    default:
        QPushButton::keyPressEvent(e);
        return;
    }
    e->accept();
}

TKwBitBtn::TKwBitBtn(const QString& text, QWidget* parent) : TKwButton(text, parent) { }
