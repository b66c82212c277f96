#include "framework/ui/controls/kwmemo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <cmath>

QSize MemoLeastSize(const QAbstractScrollArea* memo, qreal documentMargin, bool wraps)
{
    const QSize base = memo->QAbstractScrollArea::minimumSizeHint();
    const int frame = 2 * memo->frameWidth();
    const int lines = int(std::ceil(documentMargin)) + 2 * memo->fontMetrics().lineSpacing();
    const QScrollBar* vbar = memo->verticalScrollBar();
    const int bar = memo->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : 3 * vbar->sizeHint().width();
    const bool hbar = memo->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                      (!wraps && memo->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
    return {base.width(), frame + qMax(lines, bar) + (hbar ? memo->horizontalScrollBar()->sizeHint().height() : 0)};
}

TKwMemo::TKwMemo(QWidget* parent) : TMemoOf<QPlainTextEdit>(parent) { }

void TKwMemo::focusInEvent(QFocusEvent* e)
{
    TMemoOf<QPlainTextEdit>::focusInEvent(e);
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
        TMemoOf<QPlainTextEdit>::keyPressEvent(e);
        return;
    }
    e->accept();
}
