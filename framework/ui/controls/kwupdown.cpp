#include "framework/ui/controls/kwupdown.h"

#include <QStyle>
#include <QStyleOptionSpinBox>

TKwUpDown::TKwUpDown(QWidget* parent) : QSpinBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // its inner edit would otherwise be a stop of its own on the way to the buttons
    for (QWidget* inner : findChildren<QWidget*>())
        inner->setFocusPolicy(Qt::NoFocus);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    lineEdit()->hide();  // no value field: the arrows take the whole control
}

QSize TKwUpDown::minimumSizeHint() const
{
    QStyleOptionSpinBox opt;
    initStyleOption(&opt);
    const QSize base = QSpinBox::minimumSizeHint();
    opt.rect = QRect(QPoint(0, 0), base);
    const QRect up = style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, this);
    return {base.width() - up.left(), base.height()};
}
