#pragma once
// What a view's delegate paints in a cell, as the user sees it: the texts it writes, joined, and
// the pictures it puts there with the place of each in the cell. A cell the view does not lay
// out (no row of its own) paints nothing. And the titles a view's header shows.
#include <QList>
#include <QModelIndex>
#include <QRect>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QHeaderView;
class QImage;
class TKwGridTreeEx;

namespace testing_support {

struct DrawnCell {
    QString text;
    int pictures = 0;
    QList<QRect> places;
};
DrawnCell DrawnIn(QAbstractItemView* grid, const QModelIndex& cell);

// The column titles a table's or tree's header shows, left to right as the sections stand (a
// moved column where it was moved to), hidden ones left out: each the text its section is
// drawn with. A view without a header shows none.
QStringList ShownTitles(const QAbstractItemView* view);
QStringList ShownTitles(const QHeaderView* header);
// The column (the model's) under the shown title; -1 when no shown column bears it.
int ColumnTitled(const QAbstractItemView* view, const QString& title);
int ColumnTitled(const QHeaderView* header, const QString& title);
// Whether a header section's text shows cut: the label drawn in its section and drawn with room
// to spare differ over the section's place.
bool SectionTextCut(const QHeaderView* header, int logical);
// What a table shows cut, for a test to expect none: each shown title drawn cut, and each cell
// its delegate draws shortened ("…"), as "title row N: text".
QStringList CutTexts(QAbstractItemView* grid);

// The pixels a tree grid's cell is drawn with, as the grid draws it (its font and palette), on
// a strip Width wide filled with Background: a tree column's connectors, glyph and caption show
// only here, not as texts. In tarn_drawn_tree, which links the tree grid.
QImage DrawnTreeCell(const TKwGridTreeEx& link, int row, int column, int width = 120,
                     Qt::GlobalColor background = Qt::white);

}  // namespace testing_support
