#pragma once
// The check column of the IPO and vote grids in the skin's pictures; a click toggles the row.
// The opinion column of the vote grids.

#include "framework/ui/controls/skintickdelegate.h"

#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

namespace orders {

// Text: the row's check value ("1"/"0", "TRUE"/"FALSE"); a null text for no row (a blank cell).
// Toggle: the click's new state for the row.
TSkinTickDelegate* NewIpoCheckDelegate(QObject* Parent, std::function<QString(int Row)> Text,
                                       std::function<void(int Row, bool On)> Toggle);

// The opinion column of the vote grids: the pick list "1|赞成", "2|反对", "3|弃权" as its
// editor (named "cbVoteOpinion"), the code committed; the cell is drawn by the grid's own
// delegate.
class TVoteOpinionDelegate : public QStyledItemDelegate {
public:
    TVoteOpinionDelegate(QObject* Parent, QAbstractItemDelegate* Painter);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

    // The pick items as "code|text".
    static QStringList Items();

private:
    QAbstractItemDelegate* painter_;
};

}  // namespace orders
