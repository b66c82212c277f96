#include "bank/frame/toolbar.h"

#include "bank/frame/udatamd.h"

#include "framework/ui/controls/containers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QResizeEvent>

namespace bank {

TToolButton::TToolButton(QWidget* Parent) : QToolButton(Parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

void TToolButton::SetStyle(TToolButtonStyle Style)
{
    style_ = Style;
    setCheckable(Style == TToolButtonStyle::tbsCheck);
    if (Style == TToolButtonStyle::tbsSeparator) {
        setEnabled(false);
        setFixedWidth(8);
    }
}

void TToolButton::SetDown(bool Down)
{
    if (!isCheckable())
        return;
    setChecked(Down);
    if (Down && Grouped)
        if (auto* bar = qobject_cast<TToolBar*>(parentWidget()))
            for (TToolButton* b : bar->Buttons())
                if (b != this && b->Grouped && b->isCheckable())
                    b->setChecked(false);
}

void TToolButton::Click()
{
    if (isCheckable() && Grouped) {
        SetDown(true);
        emit clicked(true);
        return;
    }
    click();
}

TToolBar::TToolBar(QWidget* Parent) : QWidget(Parent) { }

QList<TToolButton*> TToolBar::Buttons() const
{
    QList<TToolButton*> list;
    for (const QPointer<TToolButton>& b : buttons_)
        if (b)
            list << b.data();
    return list;
}

void TToolBar::InsertButton(TToolButton* Button, int Left)
{
    buttons_.removeAll(Button);
    buttons_.removeAll(nullptr);
    qsizetype at = buttons_.size();
    for (qsizetype i = 0; i < buttons_.size(); ++i)
        if (!buttons_.at(i)->isHidden() && buttons_.at(i)->x() >= Left) {
            at = i;
            break;
        }
    buttons_.insert(at, Button);
    Adopt(Button);
    Relayout();
}

void TToolBar::Adopt(TToolButton* Button)
{
    if (Button->parentWidget() == this)
        return;
    const bool hidden = Button->isHidden();
    Button->setParent(this);
    Button->setVisible(!hidden);
    connect(Button, &QToolButton::clicked, this, [this, Button] { ButtonClicked(Button); });
}

void TToolBar::SetButtons(const QList<TToolButton*>& Ordered)
{
    for (TToolButton* b : Buttons())
        if (!Ordered.contains(b)) {
            buttons_.removeAll(b);
            TakeButton(b);
        }
    buttons_.clear();
    for (TToolButton* b : Ordered) {
        Adopt(b);
        buttons_ << b;
    }
    Relayout();
}

void TToolBar::TakeButton(TToolButton* Button)
{
    buttons_.removeAll(Button);
    if (Button->parentWidget() == this) {
        disconnect(Button, &QToolButton::clicked, this, nullptr);
        Button->hide();
        Button->setParent(nullptr);
    }
    Relayout();
}

void TToolBar::ButtonClicked(TToolButton* Button)
{
    if (Button->isCheckable() && Button->Grouped)
        Button->SetDown(true);
}

void TToolBar::SetImages(TImageList* Images)
{
    images_ = Images;
    Relayout();
}

void TToolBar::SetButtonHeight(int Height)
{
    buttonHeight_ = Height;
    Relayout();
}

void TToolBar::Relayout()
{
    if (laying_)
        return;
    laying_ = true;
    int x = 0;
    for (TToolButton* b : Buttons()) {
        if (b->Style() != TToolButtonStyle::tbsSeparator) {
            b->setToolButtonStyle(!ShowCaptions ? Qt::ToolButtonIconOnly
                                  : List        ? Qt::ToolButtonTextBesideIcon
                                                : Qt::ToolButtonTextUnderIcon);
            if (images_ && b->ImageIndex >= 0 && b->ImageIndex < images_->Count()) {
                b->setIcon(images_->Icon(b->ImageIndex));
                b->setIconSize(QSize(images_->Width(), images_->Height()));
            } else {
                b->setIcon(QIcon());
            }
        }
        if (b->isHidden())
            continue;
        const int w = b->Style() == TToolButtonStyle::tbsSeparator ? 8 : b->sizeHint().width();
        b->setGeometry(x, 0, w, buttonHeight_);
        x += w;
    }
    laying_ = false;
}

void TToolBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize();
}

bool TToolBar::event(QEvent* event)
{
    // A button shown or hidden from outside the bar moves the ones after it.
    if (event->type() == QEvent::ChildRemoved || event->type() == QEvent::LayoutRequest)
        Relayout();
    return QWidget::event(event);
}

TPanel* AddToolBarPanel(QWidget* Parent, QHBoxLayout* Row, const char* Name, TToolBar*& Bar, const char* BarName)
{
    auto* p = new TPanel(Parent);
    p->setObjectName(QString::fromLatin1(Name));
    auto* box = new QHBoxLayout(p);
    box->setContentsMargins(0, 0, 0, 0);
    Bar = new TToolBar(p);
    Bar->setObjectName(QString::fromLatin1(BarName));
    Bar->setFixedHeight(22);
    box->addWidget(Bar);
    Row->addWidget(p);
    return p;
}

TToolButton* AddToolBarButton(TToolBar* Bar, const char* Name, const QString& Caption)
{
    auto* b = new TToolButton(Bar);
    b->setObjectName(QString::fromLatin1(Name));
    b->SetCaption(Caption);
    Bar->InsertButton(b, 1 << 20);
    return b;
}

}  // namespace bank
