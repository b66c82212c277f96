/*
 * Makes two cell delegates for the grids: a tick that reads and writes through callbacks, and a
 * pick list for a vote opinion. The tick holds no state of its own; it asks for the row's text
 * when it needs its state and reports a click, so the grid decides whether the click takes effect.
 * The opinion delegate leaves the drawing to another delegate and adds the editor, which shows the
 * text but commits the code.
 */
#include "orders/ipovote/ipocheckdelegate.h"

#include <QComboBox>

namespace orders {

TSkinTickDelegate* NewIpoCheckDelegate(QObject* Parent, std::function<QString(int Row)> Text,
                                       std::function<void(int Row, bool On)> Toggle)
{
    auto* ticks = new TSkinTickDelegate(Parent);
    ticks->SelectedBack = QColor(255, 153, 102);
    // A null text and an empty one differ: null gives no state and leaves the cell blank, empty
    // gives an unticked box. " TRUE " counts as ticked, since spaces and case are ignored. The
    // callback is copied into the lambda, so what it captures must live as long as the delegate.
    ticks->State = [Text](const QModelIndex& Index) -> QVariant {
        const QString stored = Text(Index.row());
        if (stored.isNull())
            return QVariant();
        const QString value = stored.trimmed();
        return value == u"1" || value.compare(u"true", Qt::CaseInsensitive) == 0 ? Qt::Checked : Qt::Unchecked;
    };
    ticks->OnTick = [Toggle](const QModelIndex& Index, bool On) { Toggle(Index.row(), On); };
    return ticks;
}

// Painter is kept as a bare pointer and not deleted here, so it must outlive this delegate. With
// null the base class draws.
TVoteOpinionDelegate::TVoteOpinionDelegate(QObject* Parent, QAbstractItemDelegate* Painter)
    : QStyledItemDelegate(Parent), painter_(Painter)
{
}

void TVoteOpinionDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (painter_)
        painter_->paint(p, option, index);
    else
        QStyledItemDelegate::paint(p, option, index);
}

QSize TVoteOpinionDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return painter_ ? painter_->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
}

QStringList TVoteOpinionDelegate::Items()
{
    return {QStringLiteral("1|赞成"), QStringLiteral("2|反对"), QStringLiteral("3|弃权")};
}

QWidget* TVoteOpinionDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(Parent);
    box->setObjectName(QStringLiteral("cbVoteOpinion"));
    // Splits "2|反对" into the text shown, 反对, and the item's data, "2".
    for (const QString& item : Items())
        box->addItem(item.section(QLatin1Char('|'), 1), item.section(QLatin1Char('|'), 0, 0));
    return box;
}

void TVoteOpinionDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
    auto* box = qobject_cast<QComboBox*>(Editor);
    if (!box)
        return;
    // Looks the cell up by its displayed text and not by the code. An empty or unknown text
    // selects the first item, so committing the editor then stores "1".
    const int at = box->findText(Index.data(Qt::DisplayRole).toString().trimmed());
    box->setCurrentIndex(at < 0 ? 0 : at);
}

void TVoteOpinionDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
    // Writes the code from the item's data; the text shown in the box does not reach the model.
    if (auto* box = qobject_cast<QComboBox*>(Editor))
        Model->setData(Index, box->currentData(), Qt::EditRole);
}

}  // namespace orders
