#pragma once
// Grid cells edited in place: a pick column offers its row's list, every other editable cell
// takes typed text (the form's checks read what was typed, not a spin box's value); the cells a
// selected row edits are painted in the editing colour.

#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class TEditCellDelegate : public QStyledItemDelegate {
public:
    // EditorTextRole: the model role a typed cell starts from.
    explicit TEditCellDelegate(QObject* parent, int EditorTextRole = Qt::EditRole);

    // The list of a pick cell, nothing for a typed one.
    std::function<std::optional<QStringList>(const QModelIndex&)> PickItems;
    // Whether a selected row paints the cell as one it edits.
    std::function<bool(const QModelIndex&)> IsEditingCell;
    // Off: a cell that is not picked edits with the model's own editor.
    bool TypedAsText = true;
    // The pick editor's object name, for the keys and tests that find it.
    QString PickEditorName;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int textRole_;
};
