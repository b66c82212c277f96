#pragma once
// What the system's grids (table and tree views alike) carry beyond their view: per field name whether a column is
// printed (PrintVisible) and listed in the column chooser (SelectVisible), the frozen
// column count, the even-row and footer colours and PrintSameAsVisible. A column's Visible
// is the header's own section state, so layouts and the chooser agree on it.

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractItemView;
class QTableView;
class QHeaderView;
class TGridFooter;

// What a column's footer cell shows: nothing, the sum, average or count of its values over
// the grid's rows (those the dataset's filter lets through), or a fixed text.
enum class TFooterValueType { fvtNon, fvtSum, fvtAvg, fvtCount, fvtStaticText };

struct TColumnFooter {
    TFooterValueType ValueType = TFooterValueType::fvtNon;
    // A picture for FormatFloatMask; empty: "#,##0" for counts and sums of whole numbers,
    // else "#,##0.00".
    QString DisplayFormat;
    // The text of a static footer.
    QString Value;
};

class TDBGridEhFeatures : public QObject {
    Q_OBJECT
public:
    // The grid's features, made on first use (a child of the grid).
    static TDBGridEhFeatures* Of(QAbstractItemView* Grid);
    // The features when the grid has them, else nullptr.
    static TDBGridEhFeatures* Find(const QAbstractItemView* Grid);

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

    // The footer of a column, by field name (absent: none).
    TColumnFooter ColumnFooter(const QString& FieldName) const;
    void SetColumnFooter(const QString& FieldName, const TColumnFooter& footer);
    // The footer cell's text of a column (logical index), from its footer type over the rows.
    QString FooterValue(int Logical) const;
    // Shows the footer strip under the grid while FooterRowCount > 0, in FooterColor; a window
    // that made its own strip for the grid keeps it, with its own texts.
    void ApplyFooter();
    TGridFooter* Footer() const;
    // A strip made for the grid elsewhere becomes the grid's footer, shown (FooterRowCount 1).
    void AdoptFooter(TGridFooter* footer);

private:
    explicit TDBGridEhFeatures(QAbstractItemView* grid);
    QAbstractItemView* grid_;
    QTableView* frozen_ = nullptr;
    QHash<QString, bool> print_, select_;    // by lower-case field name; absent = on
    QHash<QString, TColumnFooter> footers_;  // by lower-case field name
    QPointer<TGridFooter> footer_;
    bool ownFooter_ = false;
    // Footer texts by logical column, made on the first paint after the rows changed.
    mutable QHash<int, QString> footerCache_;
    mutable bool footerValid_ = false;
    void WatchModel();
    QPointer<QObject> watched_;
};

// The column titles of a table or tree grid (nullptr for any other view).
QHeaderView* GridHeader(const QAbstractItemView* Grid);
// The field name of a grid column: the dataset's field for a query grid, else the title.
QString GridFieldName(const QAbstractItemView* Grid, int Logical);
// The column's flags, defaults when the grid has no features.
bool GridColumnPrintVisible(const QAbstractItemView* Grid, int Logical);
bool GridColumnSelectVisible(const QAbstractItemView* Grid, int Logical);
int GridFrozenCols(const QAbstractItemView* Grid);
// Whether a printed copy of the grid shows the column: its Visible with PrintSameAsVisible,
// else its PrintVisible; a grid without features prints what it shows.
bool GridColumnPrinted(const QAbstractItemView* Grid, int Logical);
// After a layout is restored: the first columns (up to the frozen count of visible ones) that
// the chooser lists are shown again, so a frozen column cannot stay lost.
void ReshowFrozenColumns(QAbstractItemView* Grid);

// Opens the column chooser modally over the grid; returns its modal result.
int ShowColumnChooser(QAbstractItemView* Grid, bool SelectOnly, bool ShowPrint);
