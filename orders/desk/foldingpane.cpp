/*
 * Folds the left pane of a splitter away and brings it back, swapping two arrow buttons that float
 * over the handle. Folding, unfolding and dragging all end in PlaceButtons, because the arrows are
 * positioned by hand from the handle's place.
 */
#include "orders/desk/foldingpane.h"

#include <QSplitter>
#include <QToolButton>

#include <algorithm>

namespace orders {

namespace {

constexpr int kButtonHeight = 35;

QToolButton* FlatArrow(QWidget* Parent, const char* Name, Qt::ArrowType Arrow)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setAutoRaise(true);
    b->setArrowType(Arrow);
    b->resize(9, kButtonHeight);
    return b;
}

}  // namespace

TFoldingPane::TFoldingPane(QSplitter* Splitter, QWidget* Pane, QWidget* ButtonParent)
    : Close(FlatArrow(ButtonParent, "btnclose", Qt::LeftArrow)),
      Expand(FlatArrow(ButtonParent, "btnexpand", Qt::RightArrow)), splitter_(Splitter), pane_(Pane)
{
    Expand->hide();
}

void TFoldingPane::SetWidth(int Width)
{
    const QList<int> sizes = splitter_->sizes();
    // The total is held to at least Width + 1 so the right side keeps a share even when the
    // splitter has no sizes yet: 0 and 0 with Width 200 give 200 and 1.
    const int total = std::max(sizes.value(0) + sizes.value(1), Width + 1);
    splitter_->setSizes({Width, total - Width});
    pane_->resize(Width, pane_->height());
}

void TFoldingPane::PlaceButtons()
{
    const int top = (splitter_->height() - kButtonHeight) / 2;
    const int left = splitter_->handle(1)->geometry().x() + splitter_->x();
    for (QToolButton* b : {Close, Expand}) {
        b->move(left, std::max(0, top));
        b->raise();
    }
}

void TFoldingPane::Fold()
{
    pane_->hide();
    PlaceButtons();
    Close->hide();
    Expand->show();
    splitter_->setHandleWidth(10);
    for (QToolButton* b : {Close, Expand})
        b->resize(12, kButtonHeight);
}

void TFoldingPane::Unfold(int Width)
{
    pane_->show();
    SetWidth(std::max(0, Width));
    PlaceButtons();
    Close->show();
    Expand->hide();
    splitter_->setHandleWidth(7);
    for (QToolButton* b : {Close, Expand})
        b->resize(9, kButtonHeight);
}

void TFoldingPane::Moved()
{
    // A pane that is already folded is skipped, so its leftover width cannot fold it a second
    // time.
    if (!pane_->isHidden() && pane_->width() < 5)
        Fold();
    PlaceButtons();
}

}  // namespace orders
