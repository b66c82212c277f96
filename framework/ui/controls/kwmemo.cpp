/*
 * Computes the least height of a memo, can hold a memo at that height, and makes TKwMemo follow
 * the entry protocol. The hold is an event filter that measures again whenever font, style or
 * visibility changes.
 */
#include "framework/ui/controls/kwmemo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <cmath>

QSize MemoLeastSize(const QAbstractScrollArea* memo, qreal documentMargin, bool wraps)
{
    // The qualified call bypasses virtual dispatch, so an override of minimumSizeHint can use this
    // function without recursing.
    const QSize base = memo->QAbstractScrollArea::minimumSizeHint();
    const int frame = 2 * memo->frameWidth();
    const int lines = int(std::ceil(documentMargin)) + 2 * memo->fontMetrics().lineSpacing();
    const QScrollBar* vbar = memo->verticalScrollBar();
    const int bar = memo->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : 3 * vbar->sizeHint().width();
    const bool hbar = memo->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                      (!wraps && memo->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
    // The larger of two text lines and three bar widths decides. With a margin of 4, lines of 16,
    // a bar of 17 and a frame of 1, that is 2 + max(36, 51) = 53, plus any horizontal bar.
    return {base.width(), frame + qMax(lines, bar) + (hbar ? memo->horizontalScrollBar()->sizeHint().height() : 0)};
}

namespace {

class TLeastHeightHold : public QObject {
public:
    explicit TLeastHeightHold(QAbstractScrollArea* memo) : QObject(memo), memo_(memo) { Hold(); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Polish:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Show:
            Hold();
            break;
        case QEvent::DynamicPropertyChange:
            // The skin marks the memo's kind in a property, and its frame follows once the mark
            // is taken.
            QMetaObject::invokeMethod(
                this, [this] { Hold(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        // Only observes; the events still reach the memo and its bar.
        return false;
    }

private:
    // Capping the maximum at the minimum hint leaves a layout no room to stretch the memo.
    void Hold() { memo_->setMaximumHeight(memo_->minimumSizeHint().height()); }
    QAbstractScrollArea* memo_;
};

}  // namespace

void HoldMemoAtLeastHeight(QAbstractScrollArea* memo)
{
    // Owned by the memo, so it is destroyed with it.
    auto* hold = new TLeastHeightHold(memo);
    memo->installEventFilter(hold);
    // Its bar's arrows and thumb are part of its least height, in the bar's own style.
    memo->verticalScrollBar()->installEventFilter(hold);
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
    // Arrow keys leave the field instead of moving the caret; other keys, Enter included, go to
    // the base class.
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
