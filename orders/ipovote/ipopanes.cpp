/*
 * Draws status fields as icons, gives their texts as hints, words the footer count and decides
 * whether a timer tick may reload a pane. The delegate and the hint both look a column up by field
 * name in a map from field to status kind, then hand kind and cell value to GetStatusIconText, so
 * a cell's icon and its hint rest on the same code. The free functions keep no state; what they
 * need comes from the pane's tree or the arguments.
 */
#include "orders/ipovote/ipopanes.h"

#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/forms/skinresmanager.h"
#include "orders/queries/forminstrpublic.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace orders {

TIpoStatusDelegate::TIpoStatusDelegate(TfrmMainDetailBase* Pane, std::map<QString, QString> KindByField)
    : TDetailPaneDelegate(Pane), kinds_(std::move(KindByField))
{
}

void TIpoStatusDelegate::PaintField(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index,
                                    const QColor& fill) const
{
    TKWTreeQry* tree = pane_->kwtrqrybase;
    const auto kind = kinds_.find(tree->Fields(index.column()).FieldName);
    if (kind == kinds_.end()) {
        TDetailPaneDelegate::PaintField(p, o, index, fill);
        return;
    }
    // The base painter is not called for a status field, so the background has to be filled here;
    // a value without an icon leaves a plain coloured cell.
    p->fillRect(o.rect, fill);
    QString icon, text;
    GetStatusIconText(kind->second, tree->TextAt(index.row(), index.column()).trimmed(), icon, text);
    // The 16 pixel icon is centred by height: a cell 24 high puts it 4 below the top.
    if (!icon.isEmpty())
        DrawSkinImage(icon.toLatin1().constData(), o.rect.left() + 2, o.rect.top() + (o.rect.height() - 16) / 2, p);
}

QString IpoStatusText(const QString& Kind, const QString& Value)
{
    QString icon, text;
    GetStatusIconText(Kind, Value, icon, text);
    return text;
}

bool IpoPaneHint(TfrmMainDetailBase* Pane, QObject* Watched, QEvent* Event, const std::map<QString, QString>& KindByField,
                 const QString& TextField)
{
    QAbstractItemView* grid = Pane->DBGridEh1;
    // Qt sends the tool-tip event to the viewport, not to the view itself. False tells the caller
    // to pass the event on.
    if (Watched != grid->viewport() || Event->type() != QEvent::ToolTip)
        return false;
    auto* help = static_cast<QHelpEvent*>(Event);
    const QModelIndex index = grid->indexAt(help->pos());
    TKWTreeQry* tree = Pane->kwtrqrybase;
    QString hint;
    if (index.isValid() && tree->Active() && index.column() < tree->FieldCount()) {
        const QString name = tree->Fields(index.column()).FieldName;
        const QString value = tree->TextAt(index.row(), index.column()).trimmed();
        if (const auto kind = KindByField.find(name); kind != KindByField.end())
            hint = IpoStatusText(kind->second, value);
        else if (name == TextField)
            hint = value;
    }
    // Moving onto a cell without a hint must also remove the tip left from the cell before.
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), hint, grid->viewport());
    return true;
}

QString IpoFooterCountText(TKWTreeQry* Tree)
{
    // With 7 nodes of which 5 carry a data row, the text counts 2 class nodes and 5 securities.
    const int all = Tree->AllChildCount();
    const int rows = Tree->StockDataCount();
    return QString::number(all - rows) + QStringLiteral("个分类结点;") + QString::number(rows) + QStringLiteral("条证券");
}

QString CurrentMenuNo()
{
    QString menu;
    GetActiveMenuNo(menu);
    return menu.trimmed();
}

bool IpoPaneMayReload(const QWidget* Pane, const QString& ActiveMenu)
{
    return ActiveMenu == QLatin1String(kIpoVoteMenuNo) && Pane->isActiveWindow() && Pane->isVisible() && Pane->isEnabled();
}

}  // namespace orders
