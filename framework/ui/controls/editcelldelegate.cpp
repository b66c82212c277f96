#include "framework/ui/controls/editcelldelegate.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>

TEditCellDelegate::TEditCellDelegate(QObject* parent, int EditorTextRole)
    : QStyledItemDelegate(parent), textRole_(EditorTextRole)
{
}

QWidget* TEditCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const std::optional<QStringList> items = PickItems ? PickItems(index) : std::nullopt;
    if (!items)
        return TypedAsText ? new QLineEdit(parent) : QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    if (!PickEditorName.isEmpty())
        box->setObjectName(PickEditorName);
    box->setEditable(true);
    box->addItems(*items);
    return box;
}

void TEditCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        box->setCurrentText(index.data(Qt::DisplayRole).toString());
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(index.data(textRole_).toString());
        line->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TEditCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void TEditCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected) || !IsEditingCell || !IsEditingCell(index))
        return;
    const QColor editing(247, 99, 49);
    option->backgroundBrush = editing;
    option->palette.setColor(QPalette::HighlightedText, Qt::white);
    option->palette.setColor(QPalette::Highlight, editing);
}
