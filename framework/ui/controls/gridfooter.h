#pragma once
// A grid's footer row: one cell under each visible column, kept in step with the columns'
// widths, order and the horizontal scroll. The owner says what each column's cell shows;
// the strip becomes the grid's footer, which the column chooser shows and hides.

#include <QColor>
#include <QWidget>

#include <functional>

class QAbstractItemView;

class TGridFooter : public QWidget {
    Q_OBJECT
public:
    // Lays itself under the grid inside the grid's parent layout is the owner's business.
    explicit TGridFooter(QAbstractItemView* grid, QWidget* parent = nullptr);

    // The text of a column's cell (logical index); empty cells are drawn blank. Figures end at
    // the cell's right edge; a label reads from its start, over the empty cells after it.
    // Unset, the cells show what the grid answers for its footer, if it answers any.
    std::function<QString(int logical)> CellText;
    // The text a column's cell shows (also for tests).
    Q_INVOKABLE QString TextOf(int logical) const;
    // Where a column's cell lies in the strip, after the grid's horizontal scroll.
    QRect CellRect(int logical) const;
    // The strip's background; invalid: the window colour.
    QColor Color;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QAbstractItemView* grid_;
};
