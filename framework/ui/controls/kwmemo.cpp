#include "framework/ui/controls/kwmemo.h"

#include <QFocusEvent>
#include <QKeyEvent>

TKwMemo::TKwMemo(QWidget* parent) : QPlainTextEdit(parent) { }

void TKwMemo::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    if (kwentry::IsEntering(e))
        kwentry::RunPredecessorWalk(this, false);
}

void TKwMemo::keyPressEvent(QKeyEvent* e)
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
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    e->accept();
}
