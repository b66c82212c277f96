/*
 * A radio button that follows the entry protocol: gaining focus runs the predecessor walk when
 * IsEntering says so, and arrows and Enter move on between controls. The base class therefore
 * never sees the arrows and cannot use them to change the choice within the group.
 */
#include "framework/ui/controls/kwradiobutton.h"

#include <QFocusEvent>
#include <QKeyEvent>

TKwRadioButton::TKwRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) { }

void TKwRadioButton::focusInEvent(QFocusEvent* e)
{
    QRadioButton::focusInEvent(e);
    if (kwentry::IsEntering(e))
        kwentry::RunPredecessorWalk(this, false);
}

void TKwRadioButton::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
        kwentry::MoveOn(this, false, false);
        break;
    case Qt::Key_Right:
        kwentry::MoveOn(this, true, false);
        break;
    case Qt::Key_Up:
        kwentry::MoveOn(this, false);
        break;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        kwentry::MoveOn(this, true);
        break;
    default:
        QRadioButton::keyPressEvent(e);
        return;
    }
    // Keeps Enter from reaching a dialog's default button.
    e->accept();
}
