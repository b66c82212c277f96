#pragma once
// What the system's grids carry beyond a QTableView: per field name whether a column is
// printed (PrintVisible) and listed in the column chooser (SelectVisible), the frozen
// column count, the even-row and footer colours and PrintSameAsVisible. A column's Visible
// is the header's own section state, so layouts and the chooser agree on it.

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>

class QTableView;

class TDBGridEhFeatures : public QObject {
    Q_OBJECT
public:
    // The grid's features, made on first use (a child of the grid).
    static TDBGridEhFeatures* Of(QTableView* Grid);
    // The features when the grid has them, else nullptr.
    static TDBGridEhFeatures* Find(const QTableView* Grid);

    int FrozenCols = 0;
    QColor EvenRowColor;
    bool HighLightEnabled = false;
    QColor Color;
    QColor FooterColor;
    int FooterRowCount = 0;
    bool PrintSameAsVisible = false;

    bool PrintVisible(const QString& FieldName) const;
    void SetPrintVisible(const QString& FieldName, bool on);
    bool SelectVisible(const QString& FieldName) const;
    void SetSelectVisible(const QString& FieldName, bool on);
    // Puts the colours on the grid (even rows as its alternate base).
    void ApplyColours();
    // Keeps the first FrozenCols visible columns at the left while the grid scrolls, in a
    // view laid over the grid that shares its model, selection and painting.
    void ApplyFrozenCols();
    QTableView* FrozenView() const { return frozen_; }

private:
    explicit TDBGridEhFeatures(QTableView* grid);
    QTableView* grid_;
    QTableView* frozen_ = nullptr;
    QHash<QString, bool> print_, select_;  // by lower-case field name; absent = on
};

// The field name of a grid column: the dataset's field for a query grid, else the title.
QString GridFieldName(const QTableView* Grid, int Logical);
// The column's flags, defaults when the grid has no features.
bool GridColumnPrintVisible(const QTableView* Grid, int Logical);
bool GridColumnSelectVisible(const QTableView* Grid, int Logical);
int GridFrozenCols(const QTableView* Grid);
// Whether a printed copy of the grid shows the column: its Visible with PrintSameAsVisible,
// else its PrintVisible; a grid without features prints what it shows.
bool GridColumnPrinted(const QTableView* Grid, int Logical);
// After a layout is restored: the first columns (up to the frozen count of visible ones) that
// the chooser lists are shown again, so a frozen column cannot stay lost.
void ReshowFrozenColumns(QTableView* Grid);

// Opens the column chooser modally over the grid; returns its modal result.
int ShowColumnChooser(QTableView* Grid, bool SelectOnly, bool ShowPrint);
