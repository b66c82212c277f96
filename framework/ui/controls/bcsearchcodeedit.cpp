/*
 * A line edit with a clear button inside its right edge, which reports where the focus went when
 * it loses it. The button's place and the text margin are set again on each resize.
 */
#include "framework/ui/controls/bcsearchcodeedit.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/skinresmanager.h"

#include <QApplication>
#include <QFocusEvent>
#include <QToolButton>

TBcSearchCodeEdit::TBcSearchCodeEdit(QWidget* parent) : QLineEdit(parent), clear_(new QToolButton(this))
{
    setFixedHeight(20);
    // Clicking the button must not take the focus from the edit, or FocusLost would be emitted.
    clear_->setFocusPolicy(Qt::NoFocus);
    clear_->setAutoRaise(true);
    clear_->setCursor(Qt::ArrowCursor);
    const QImage* pic = nullptr;
    try {
        pic = GetSkinGraphic("png.common.menuclose.hover");
    } catch (const KwError&) {
        pic = nullptr;
    }
    if (pic && !pic->isNull())
        clear_->setIcon(QIcon(QPixmap::fromImage(*pic)));
    else
        clear_->setAutoRaise(false);  // without its picture the button is a bare border
    connect(clear_, &QToolButton::clicked, this, &QLineEdit::clear);
}

void TBcSearchCodeEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    // The skin draws every control, so the themed geometry holds on every system.
    clear_->setGeometry(width() - 16, 0, 15, height());
    // Keeps text out of the 16 pixels where the button sits.
    setTextMargins(0, 0, 16, 0);
}

void TBcSearchCodeEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // The argument is null when no widget of the application has the focus.
    emit FocusLost(QApplication::focusWidget());
}
