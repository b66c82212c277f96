#pragma once

#include "framework/ui/controls/kwentry.h"

#include <QAbstractScrollArea>
#include <QPlainTextEdit>
#include <QTextEdit>

// The least size of a memo: its frame round two whole lines of its text below the document's
// margin, or round its vertical bar's two arrows and a thumb as long as the bar is wide; the
// horizontal bar only when lines do not wrap. The base's least adds the full length of both
// bars, which a wrapping memo never shows, and asks 70 px of the forms' 40-60-px memos.
QSize MemoLeastSize(const QAbstractScrollArea* memo, qreal documentMargin, bool wraps);

// Holds a form's one-row memo no taller than its least size, followed as the skin's font,
// frame and scroll bar reach it after it is laid out.
void HoldMemoAtLeastHeight(QAbstractScrollArea* memo);

// A memo of the forms (plain, or rich text) with that least size.
template <class Edit>
class TMemoOf : public Edit {
public:
    using Edit::Edit;
    QSize minimumSizeHint() const override
    {
        return MemoLeastSize(this, this->document()->documentMargin(), this->lineWrapMode() != Edit::NoWrap);
    }
};
using TPlainMemo = TMemoOf<QPlainTextEdit>;
using TRichMemo = TMemoOf<QTextEdit>;

// The memo of the control set: the plain memo following the entry protocol.
class TKwMemo : public TMemoOf<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TKwMemo(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
