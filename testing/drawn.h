#pragma once
// What a view's delegate paints in a cell, as the user sees it: the texts it writes, joined, and
// the pictures it puts there with the place of each in the cell. A cell the view does not lay
// out (no row of its own) paints nothing.
#include <QList>
#include <QModelIndex>
#include <QRect>
#include <QString>

class QAbstractItemView;

namespace testing_support {

struct DrawnCell {
    QString text;
    int pictures = 0;
    QList<QRect> places;
};
DrawnCell DrawnIn(QAbstractItemView* grid, const QModelIndex& cell);

}  // namespace testing_support
