#pragma once
// A grid's footer row: one cell under each visible column, kept in step with the columns'
// widths, order and the horizontal scroll. The owner says what each column's cell shows.

#include <QWidget>

#include <functional>

class QTableView;

class TGridFooter : public QWidget {
    Q_OBJECT
public:
    // Lays itself under the grid inside the grid's parent layout is the owner's business.
    explicit TGridFooter(QTableView* grid, QWidget* parent = nullptr);

    // The text of a column's cell (logical index); empty cells are drawn blank.
    std::function<QString(int logical)> CellText;
    // The text a column's cell showed at the last paint (also for tests).
    QString TextOf(int logical) const { return CellText ? CellText(logical) : QString(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView* grid_;
};
