#pragma once
// Tick and check cells drawn with the skin's pictures of kind "1007" (ticked, not ticked, partly
// ticked) centred in the cell instead of the style's box; a click on the cell or Space on it turns
// the tick as the model takes it (Qt::CheckStateRole), or as the window does where it keeps the
// ticks itself (a tree's rows).

#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

class TSkinTickDelegate : public QStyledItemDelegate {
public:
    // Others: what draws and edits the cells that are no tick (nullptr: the stock drawing).
    explicit TSkinTickDelegate(QObject* Parent, QAbstractItemDelegate* Others = nullptr);

    // The skin's picture of a tick state, and that picture drawn in the middle of a cell (for a
    // grid's delegate that fills its tick cells itself).
    static const char* PictureOf(Qt::CheckState State);
    static void PaintPicture(QPainter* Painter, const QRect& Cell, Qt::CheckState State);

    // Where the window keeps the ticks of the cells given to this delegate (a column of a tree):
    // a cell's Qt::CheckState, anything else for a cell drawn blank. Unset: a cell with the
    // model's Qt::CheckStateRole is a tick, the others are drawn by Others.
    std::function<QVariant(const QModelIndex& Index)> State;
    // What the user's tick does where the window keeps the ticks (unset: the model takes it).
    std::function<void(const QModelIndex& Index, bool On)> OnTick;
    // A selected tick cell's fill where the grid's rows draw their own (invalid: the style's).
    QColor SelectedBack;

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    bool editorEvent(QEvent* Event, QAbstractItemModel* Model, const QStyleOptionViewItem& Option,
                     const QModelIndex& Index) override;
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    void destroyEditor(QWidget* Editor, const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;
    void updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    bool helpEvent(QHelpEvent* Event, QAbstractItemView* View, const QStyleOptionViewItem& Option,
                   const QModelIndex& Index) override;

private:
    // Whether a cell is drawn here, and its state (invalid: blank).
    bool Takes(const QModelIndex& Index, QVariant& Tick) const;
    QPointer<QAbstractItemDelegate> others_;
};

// The grid's tick and check cells drawn by a TSkinTickDelegate over the delegate it has now,
// which keeps the other cells; a grid that has one keeps it.
TSkinTickDelegate* InstallSkinTicks(QAbstractItemView* Grid);
