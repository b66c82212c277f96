#include "orders/ipovote/ipocheckdelegate.h"

#include "framework/ui/forms/skinresmanager.h"
#include "orders/queries/forminstrpublic.h"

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

}  // namespace orders
