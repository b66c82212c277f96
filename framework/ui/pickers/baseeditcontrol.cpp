#include "framework/ui/pickers/baseeditcontrol.h"

#include "framework/ui/pickers/basecontrol.h"

#include <QEvent>

TBoundLabel::TBoundLabel(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("SubLabel"));
}

TBoundStaticText::TBoundStaticText(QWidget* parent) : TKwStaticText(QStringLiteral("元"), parent)
{
    setObjectName(QStringLiteral("SubStaticText"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));  // sky blue
    setPalette(p);
}

TBcCustomLabelEdit::TBcCustomLabelEdit(QWidget* parent)
    : TCustomKwEdit(parent), label_(new TBoundLabel(parent)), unit_(new TBoundStaticText(parent))
{
    label_->setBuddy(this);
    unit_->hide();
    SetCaption(QStringLiteral("文本控件"));
}

TBcCustomLabelEdit::~TBcCustomLabelEdit()
{
    delete label_.data();
    delete unit_.data();
}

void TBcCustomLabelEdit::SetCaption(const QString& text)
{
    const QString c = BareCaption(text);
    caption_ = c;
    TCustomKwEdit::SetCaption(c);
    if (label_) {
        label_->setText(c + QLatin1Char(':'));
        label_->adjustSize();
    }
    Place();
}

void TBcCustomLabelEdit::SetUnitVisible(bool on)
{
    unitVisible_ = on;
    Place();
}

void TBcCustomLabelEdit::SetUnitCaption(const QString& c)
{
    if (unit_) {
        unit_->setText(c);
        unit_->adjustSize();
    }
    Place();
}

// Label 2 pixels left of the edit, unit text 2 pixels right of it, on the edit's parent.
void TBcCustomLabelEdit::Place()
{
    QWidget* p = parentWidget();
    for (QWidget* w : {static_cast<QWidget*>(label_.data()), static_cast<QWidget*>(unit_.data())})
        if (w && p && w->parentWidget() != p)
            w->setParent(p);
    if (label_) {
        label_->move(x() - label_->width() - 2, y() + (height() - label_->height()) / 2);
        label_->setVisible(isVisible());
        label_->setEnabled(isEnabled());
    }
    if (unit_) {
        unit_->setFixedHeight(qMax(1, height() - 2));
        unit_->adjustSize();
        unit_->move(x() + width() + 2, y() + 1);
        unit_->setVisible(isVisible() && unitVisible_);
        unit_->setEnabled(isEnabled());
    }
}

void TBcCustomLabelEdit::moveEvent(QMoveEvent* e)
{
    TCustomKwEdit::moveEvent(e);
    Place();
}

void TBcCustomLabelEdit::resizeEvent(QResizeEvent* e)
{
    TCustomKwEdit::resizeEvent(e);
    Place();
}

void TBcCustomLabelEdit::showEvent(QShowEvent* e)
{
    TCustomKwEdit::showEvent(e);
    Place();
}

void TBcCustomLabelEdit::hideEvent(QHideEvent* e)
{
    TCustomKwEdit::hideEvent(e);
    Place();
}

void TBcCustomLabelEdit::changeEvent(QEvent* e)
{
    TCustomKwEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange && label_) {
        label_->setFont(font());
        label_->adjustSize();
        if (unit_)
            unit_->setFont(label_->font());
        Place();
    } else if (e->type() == QEvent::EnabledChange || e->type() == QEvent::ParentChange) {
        Place();
    }
}
