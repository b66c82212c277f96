#include "orders/ipovote/ipocheckdelegate.h"

#include "framework/ui/forms/skinresmanager.h"
#include "orders/queries/forminstrpublic.h"

#include <QComboBox>
#include <QEvent>
#include <QPainter>

namespace orders {

TIpoCheckDelegate::TIpoCheckDelegate(QObject* Parent, std::function<QString(int Row)> Text,
                                     std::function<void(int Row, bool On)> Toggle)
    : QStyledItemDelegate(Parent), text_(std::move(Text)), toggle_(std::move(Toggle))
{
}

bool TIpoCheckDelegate::IsOn(const QString& Text)
{
    const QString t = Text.trimmed();
    return t == u"1" || t.compare(u"true", Qt::CaseInsensitive) == 0;
}

void TIpoCheckDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    p->fillRect(option.rect, option.state & QStyle::State_Selected ? QColor(255, 153, 102) : option.palette.base().color());
    const QString value = text_(index.row());
    if (value.isNull())
        return;
    QString key, text;
    GetStatusIconText(QStringLiteral("1007"), IsOn(value) ? QStringLiteral("1") : QStringLiteral("0"), key, text);
    if (!key.isEmpty())
        DrawSkinImageCentered(key.toLatin1().constData(), p, option.rect);
}

bool TIpoCheckDelegate::editorEvent(QEvent* e, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex& index)
{
    if (e->type() != QEvent::MouseButtonRelease)
        return false;
    const QString value = text_(index.row());
    if (value.isNull())
        return false;
    toggle_(index.row(), !IsOn(value));
    return true;
}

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
    for (const QString& item : Items())
        box->addItem(item.section(QLatin1Char('|'), 1), item.section(QLatin1Char('|'), 0, 0));
    return box;
}

void TVoteOpinionDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
    auto* box = qobject_cast<QComboBox*>(Editor);
    if (!box)
        return;
    const int at = box->findText(Index.data(Qt::DisplayRole).toString().trimmed());
    box->setCurrentIndex(at < 0 ? 0 : at);
}

void TVoteOpinionDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
    if (auto* box = qobject_cast<QComboBox*>(Editor))
        Model->setData(Index, box->currentData(), Qt::EditRole);
}

}  // namespace orders
