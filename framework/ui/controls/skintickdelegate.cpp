/*
 * Paints tick cells with skin pictures in place of the style's check box and hands the remaining
 * cells to a wrapped delegate, or to the stock Qt one when there is none. Painting, sizing, input
 * and editor creation first ask Takes whether the cell is a tick; the other editor methods and the
 * help event forward without asking. A user's tick goes to OnTick if that is set, otherwise into
 * the model under Qt::CheckStateRole. InstallSkinTicks puts the delegate on a grid, wrapping the
 * one already there.
 */
#include "framework/ui/controls/skintickdelegate.h"

#include "framework/ui/forms/skinresmanager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TSkinTickDelegate::TSkinTickDelegate(QObject* Parent, QAbstractItemDelegate* Others)
    : QStyledItemDelegate(Parent), others_(Others)
{
    // With no delegate to wrap there is nothing to relay: others_ stays null and the methods fall
    // back to QStyledItemDelegate.
    if (!Others)
        return;
    // The other cells' editors report through the delegate the grid knows.
    connect(Others, &QAbstractItemDelegate::commitData, this, &QAbstractItemDelegate::commitData);
    connect(Others, &QAbstractItemDelegate::closeEditor, this, &QAbstractItemDelegate::closeEditor);
    connect(Others, &QAbstractItemDelegate::sizeHintChanged, this, &QAbstractItemDelegate::sizeHintChanged);
}

const char* TSkinTickDelegate::PictureOf(Qt::CheckState State)
{
    switch (State) {
    case Qt::Checked:
        return "png.inscheckbox.checked";
    case Qt::PartiallyChecked:
        return "png.inscheckbox.partcheck";
    case Qt::Unchecked:
        break;
    }
    // Reached for Unchecked, and also for a value outside the enum, so the result is never null.
    return "png.inscheckbox.uncheck";
}

void TSkinTickDelegate::PaintPicture(QPainter* Painter, const QRect& Cell, Qt::CheckState State)
{
    DrawSkinImageCentered(PictureOf(State), Painter, Cell);
}

bool TSkinTickDelegate::Takes(const QModelIndex& Index, QVariant& Tick) const
{
    // Once State is set, every cell counts as a tick cell, even when it returns an invalid value.
    // Such a cell is drawn blank and gets no editor, and the wrapped delegate does not paint it.
    if (State) {
        Tick = State(Index);
        return true;
    }
    Tick = Index.data(Qt::CheckStateRole);
    return Tick.isValid();
}

void TSkinTickDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    QVariant tick;
    if (!Takes(Index, tick)) {
        if (others_)
            others_->paint(Painter, Option, Index);
        else
            QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    const bool selected = Option.state & QStyle::State_Selected;
    // The row's own colour applies only while the cell is unselected; without a valid
    // BackgroundRole colour the palette's base fills in.
    if (SelectedBack.isValid()) {
        // A grid that draws its rows itself: the cell flat in the row's colour.
        const QColor back = Index.data(Qt::BackgroundRole).value<QColor>();
        Painter->fillRect(Option.rect, selected ? SelectedBack : back.isValid() ? back : Option.palette.base().color());
    } else {
        // The cell as the style draws an empty one of the row: selection, background, bands.
        QStyleOptionViewItem cell(Option);
        // This call loads text, icon and check state from the model, so the stripping below has to
        // come after it; done earlier, it would be undone here.
        initStyleOption(&cell, Index);
        cell.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                           QStyleOptionViewItem::HasDecoration);
        cell.text.clear();
        cell.icon = QIcon();
        const QWidget* view = Option.widget;
        (view ? view->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &cell, Painter, view);
    }
    bool ok = false;
    const int state = tick.toInt(&ok);
    // Tested only after the background is painted, so a blank cell still shows its selection and
    // row colour. The accepted values are 0, 1 and 2.
    if (!tick.isValid() || !ok || state < Qt::Unchecked || state > Qt::Checked)
        return;
    PaintPicture(Painter, Option.rect, Qt::CheckState(state));
}

QSize TSkinTickDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    QVariant tick;
    if (!Takes(Index, tick))
        return others_ ? others_->sizeHint(Option, Index) : QStyledItemDelegate::sizeHint(Option, Index);
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    // The ticked picture is measured whatever the cell's state, so ticking does not change the
    // hint. A 16 by 16 picture asks for at least 20 by 18.
    if (const QImage* picture = GetSkinGraphic(PictureOf(Qt::Checked)); picture && !picture->isNull())
        size = size.expandedTo(picture->size() + QSize(4, 2));
    return size;
}

bool TSkinTickDelegate::editorEvent(QEvent* Event, QAbstractItemModel* Model, const QStyleOptionViewItem& Option,
                                    const QModelIndex& Index)
{
    QVariant tick;
    if (!Takes(Index, tick))
        return others_ ? others_->editorEvent(Event, Model, Option, Index)
                       : QStyledItemDelegate::editorEvent(Event, Model, Option, Index);
    bool turn = false;
    switch (Event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(Event);
        // The button must be let go inside the cell; dragging out of it before the release leaves
        // the tick as it was.
        turn = mouse->button() == Qt::LeftButton && Option.rect.contains(mouse->position().toPoint());
        break;
    }
    case QEvent::MouseButtonDblClick:
        // The second click of a double click is no second tick, nor an edit.
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        turn = key == Qt::Key_Space || key == Qt::Key_Select;
        break;
    }
    default:
        // A press still makes the row current.
        return false;
    }
    bool ok = false;
    const int state = tick.toInt(&ok);
    if (!turn || !tick.isValid() || !ok)
        return false;
    // A partly ticked cell becomes ticked: states 0 and 1 give true, 2 gives false.
    const bool on = state != Qt::Checked;
    // This comes before the model's flags are looked at, so a handler also receives ticks on cells
    // the model does not mark as checkable.
    if (OnTick) {
        OnTick(Index, on);
        return true;
    }
    if (!Model || !(Model->flags(Index) & Qt::ItemIsUserCheckable) || !(Model->flags(Index) & Qt::ItemIsEnabled))
        return false;
    // A model that refuses the change makes this return false, which tells the view the event was
    // not handled.
    return Model->setData(Index, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

QWidget* TSkinTickDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    QVariant tick;
    // A tick is turned in editorEvent, so no editor may open over its picture.
    if (Takes(Index, tick))
        return nullptr;
    return others_ ? others_->createEditor(Parent, Option, Index) : QStyledItemDelegate::createEditor(Parent, Option, Index);
}

void TSkinTickDelegate::destroyEditor(QWidget* Editor, const QModelIndex& Index) const
{
    // Editors come from the wrapped delegate when there is one, so it must also fill, read, place
    // and destroy them.
    if (others_)
        others_->destroyEditor(Editor, Index);
    else
        QStyledItemDelegate::destroyEditor(Editor, Index);
}

void TSkinTickDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
    if (others_)
        others_->setEditorData(Editor, Index);
    else
        QStyledItemDelegate::setEditorData(Editor, Index);
}

void TSkinTickDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
    if (others_)
        others_->setModelData(Editor, Model, Index);
    else
        QStyledItemDelegate::setModelData(Editor, Model, Index);
}

void TSkinTickDelegate::updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                                             const QModelIndex& Index) const
{
    if (others_)
        others_->updateEditorGeometry(Editor, Option, Index);
    else
        QStyledItemDelegate::updateEditorGeometry(Editor, Option, Index);
}

bool TSkinTickDelegate::helpEvent(QHelpEvent* Event, QAbstractItemView* View, const QStyleOptionViewItem& Option,
                                  const QModelIndex& Index)
{
    return others_ ? others_->helpEvent(Event, View, Option, Index)
                   : QStyledItemDelegate::helpEvent(Event, View, Option, Index);
}

TSkinTickDelegate* InstallSkinTicks(QAbstractItemView* Grid)
{
    if (!Grid)
        return nullptr;
    // Makes repeated calls harmless: a second one returns the same object with its callbacks
    // instead of wrapping it in another layer. The class has no Q_OBJECT, hence dynamic_cast.
    if (auto* present = dynamic_cast<TSkinTickDelegate*>(Grid->itemDelegate()))
        return present;
    // The current delegate is read before it is replaced. The grid owns the new one as its parent,
    // since setItemDelegate takes no ownership; the old one is not deleted and must outlive its
    // use here, though others_ turns null if it goes.
    auto* ticks = new TSkinTickDelegate(Grid, Grid->itemDelegate());
    Grid->setItemDelegate(ticks);
    return ticks;
}
