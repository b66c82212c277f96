#include "framework/ui/controls/kwtranwincontrol.h"

#include <QMouseEvent>

TKwTranWinControl::TKwTranWinControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void TKwTranWinControl::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    if (rect().contains(e->position().toPoint()))
        emit OnClick();
}

void TKwTranWinControl::mouseDoubleClickEvent(QMouseEvent* e)
{
    QWidget::mouseDoubleClickEvent(e);
    emit OnDblClick();
}
