#pragma once
// What the two IPO query panes share: their status cells, their hints, their footer count and
// when their timer may reload.

#include "orders/queries/formmaindetailbase.h"

#include <QString>

#include <functional>
#include <map>

class QEvent;

namespace orders {

inline constexpr const char* kIpoVoteMenuNo = "5515";

// The status fields drawn as the icon of their kind ("1001" instructions, "1002" entrusts) at
// the left of the cell; the rest as every pane draws them.
class TIpoStatusDelegate : public TDetailPaneDelegate {
public:
    TIpoStatusDelegate(TfrmMainDetailBase* Pane, std::map<QString, QString> KindByField);

protected:
    void PaintField(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index, const QColor& fill) const override;

private:
    std::map<QString, QString> kinds_;
};

// The status text of the kind for a value.
QString IpoStatusText(const QString& Kind, const QString& Value);

// A tool-tip event over the pane's grid: the status fields' texts, the full text of TextField,
// nothing elsewhere. True when the event was the grid's tool-tip.
bool IpoPaneHint(TfrmMainDetailBase* Pane, QObject* Watched, QEvent* Event, const std::map<QString, QString>& KindByField,
                 const QString& TextField);

// "n个分类结点;m条证券" of the open tree.
QString IpoFooterCountText(TKWTreeQry* Tree);

// The main program's active menu number.
QString CurrentMenuNo();
// A timer tick reloads only while the desk's menu is the active one, the program has the focus
// and the pane is shown and can take it.
bool IpoPaneMayReload(const QWidget* Pane, const QString& ActiveMenu);

}  // namespace orders
