#pragma once
// The framework's data grid: a model whose texts, colours and fonts come from one function per
// grid, the drawing of selected cells white on the row's colour, and the one recipe a window
// makes its grid by: a table of columns installed on the grid and its model.

#include "framework/data/query/kwdatasetmodel.h"

#include <QAbstractItemView>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class QTableView;
class QTreeView;

// The reference a column's codes are named from (the name kit's look-ups); the code itself where
// the cache does not know it.
enum class TColumnNames : uint8_t { None, Fund, Asset, Combi, Market, Operator, Stock };

// One column of a grid's table. The order of a table is the order of the fields a window makes
// itself (type and size are for those); a grid shows the fields its table names.
struct TDataGridColumn {
    const char* field = nullptr;  // UTF-8: a window's own dataset may name its fields in words
    uint8_t type = kwfield::ftString;
    int size = 0;
    const char* title = nullptr;  // nullptr: the caption the desks know the field by
    const char* format = "";      // a float picture ("#,##0.00"); empty: by the field's kind
    int dictionary = 0;           // codes shown as the captions of this dictionary's items
    bool shown = true;
    int width = 0;             // 0: the grid's own
    Qt::Alignment align = {};  // none: figures right, texts left
    TColumnNames names = TColumnNames::None;
    bool check = false;   // a check box of the stored "1"/"0" (the model's tick field: the user's)
    bool printed = true;  // with shown: printed (ArrangeColumns)
    bool offered = true;  // listed in the column chooser (ArrangeColumns)
};

// Whether a field's name is the literal given; the lengths first, as most names differ in
// them (a shown cell asks this of dozens of names).
template <qsizetype N>
bool IsField(const QString& Field, const char (&Name)[N])
{
    return Field.size() == N - 1 && Field == QLatin1StringView(Name, N - 1);
}

// A grid's model: Text gives the shown text of a field (nullopt: the stored text), Colour the
// row's font colour, Bold whether a cell is bold.
class TDataGridModel : public TKwDataSetModel {
public:
    explicit TDataGridModel(TKwDataSet* DataSet, QObject* Parent = nullptr);

    // The stored text of a field of a row; empty when the field is not there.
    QString Raw(int Row, const QString& Field) const;
    std::function<std::optional<QString>(int Row, const QString& Field, const QString& Value)> Text;
    std::function<QColor(int Row)> Colour;
    std::function<bool(int Row, const QString& Field)> Bold;
    // The hint over a cell (a null value: none).
    std::function<QVariant(int Row, const QString& Field)> Hint;
    // Fields (upper case) whose shown text depends on their value alone, as the reference
    // cache's captions do: each value's text (Text's or the field kind's) is made once until
    // the rows are read again.
    void SetCaptionFields(const QSet<QString>& Fields);
    // A cell's own font colour and background; an invalid colour: the row's colour, the
    // grid's background.
    std::function<QColor(int Row, const QString& Field)> CellColour;
    std::function<QColor(int Row, const QString& Field)> Background;
    // A cell's alignment where the window fixes it (none: figures right, texts left).
    std::function<Qt::Alignment(int Row, const QString& Field)> Alignment;
    // Cells the user edits in place: which, and what storing his text does (false: refused,
    // the cell keeps its value). An editor starts from what the cell shows.
    std::function<bool(int Row, const QString& Field)> Editable;
    std::function<bool(int Row, const QString& Field, const QVariant& Value)> Store;
    // What a cell gives for its edit role where the window says (invalid: as above, else the
    // stored value).
    std::function<QVariant(int Row, const QString& Field)> EditValue;
    // A tick box column: its field, the ticks by row, and what a tick by the user starts.
    // With TickStored the ticks are the field's stored values, which the window keeps (the
    // user ticks only where OnTick takes it).
    bool TickStored = false;
    QString TickField;
    QList<bool> Ticked;
    std::function<void(int Row, bool Ticked)> OnTick;
    bool IsTicked(int Row) const;
    void SetTick(int Row, bool On);

    QVariant data(const QModelIndex& Index, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;

    // The stored text of a field named by a literal, without making a text of the name.
    QString Raw(int Row, QLatin1StringView Field) const;

    // A cell's picture beside its text (a null value: none).
    std::function<QVariant(int Row, const QString& Field)> Decoration;

    // The pictures and dictionaries of a table's columns (InstallColumns gives them): a field
    // Text gives nothing for shows by them.
    void SetColumns(std::span<const TDataGridColumn> Columns);

    // A shown text the window makes from the row's stored values itself (a figure read from its
    // stored digits), asked for fields not among the caption fields before their stored text is
    // made: nullopt leaves the cell to Text and the rest as above.
    std::function<std::optional<QString>(int Row, int Column, const QString& Field)> StoredText;

    // With TickStored: whether a row is ticked, where its stored value does not say so as true
    // or false (a "0" for chosen, a tick only on undecided rows); none: the stored value.
    std::function<bool(int Row)> TickedOf;
    // The rows whose tick box the user may tick; none: every row.
    std::function<bool(int Row)> Tickable;

    // A price of nought in a column with a picture shows empty (nobody gave it); false: the
    // nought in the picture, as the views of stored values show it.
    bool BlankNoughtPrices = true;

private:
    struct TColumnShow {
        QString format;
        int dictionary = 0;
        Qt::Alignment align = {};
        TColumnNames names = TColumnNames::None;
        bool check = false;
    };
    const TColumnShow* ShowOf(const QString& Field) const;
    QHash<QString, TColumnShow> columnShows_;  // by upper-case field name
    std::optional<QString> TableText(const QString& Field, const QVariant& Value) const;
    // Every shown cell asks for its field's upper-case name, whether it is a caption field and
    // for other fields of its row: all are kept, and checked against the dataset on each use
    // (a reopened query may give other fields).
    struct TColumnKeep {
        QString name, upper;  // name shares the field's own text while it is unchanged
        bool caption = false;
        QHash<QByteArray, QString> captions;  // by stored bytes
        // The caption last given: a column mostly holds the value of the row above (the bytes
        // share the kept key).
        QByteArray lastBytes;
        QString lastText;
        bool hasLast = false;
    };
    TColumnKeep& Kept(int Column) const;
    int ColumnOf(const QString& Field) const;
    int ColumnOf(QLatin1StringView Field) const;
    QSet<QString> captionFields_;
    mutable std::vector<TColumnKeep> kept_;
    // A column found by name, with the field's name as it was then: while the field still
    // holds that very text, the column needs no check.
    struct TFound {
        int column = -1;
        QString field;
    };
    bool Holds(const TFound& Found) const;
    mutable QHash<QString, TFound> columns_;
    struct TLiteral {
        const char* data;
        QByteArray text;
        TFound found;
    };
    mutable std::vector<TLiteral> literalColumns_;
};

// Selected cells: the row's font colour as the background (the highlight for plain rows),
// the text white.
class TRowColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;
};

// A table installed on a grid showing the model: titles by field (they hold before the rows open
// and after every reopen), the fields the table does not show hidden, widths, and the pictures
// and dictionaries the model shows by.
void InstallColumns(QTableView* Grid, TDataGridModel* Model, std::span<const TDataGridColumn> Columns);
// A column of an installed table shown or hidden by the window from now on (it holds after a
// reopen as the table's own visibility does).
void ShowColumn(QTableView* Grid, const QString& Field, bool Shown);

// Shown columns widened (never narrowed) to their titles and the texts, pictures beside, of the
// rows in view (a grid not shown: its first rows), and of rows as they scroll into view; a column
// sized by hand keeps its width. KeepColumnsFitted also measures on a reload or filter the rows
// in view again, on a push or change only the changed rows in view: never a whole column.
void WidenColumnsToFit(QTableView* Grid);
void KeepColumnsFitted(QTableView* Grid);
// The same for a grid of rows in a tree (the tree grids' rows measure their indent too).
void WidenColumnsToFit(QTreeView* Grid);
void KeepColumnsFitted(QTreeView* Grid);

// How a grid is made: whole rows, no editing; the rest as a window asks.
struct TDataGridOptions {
    QAbstractItemModel* model = nullptr;
    QAbstractItemView::SelectionMode selection = QAbstractItemView::SingleSelection;
    bool rowHeader = false;   // the rows' own header
    int rowHeight = 0;        // 0: the style's
    bool sorting = false;     // a title click sorts the rows
    bool sortAtOnce = false;  // with sorting: by the first column from the start
    bool mouseTracking = false;
    QColor alternateBase{};  // valid: alternate rows in this colour
    bool alternate = false;
    QColor evenRowColour{}, footerColour{};  // the skinned grid's; invalid: its own
    bool rowColours = false;                 // selected cells drawn on the row's colour
    Qt::ScrollBarPolicy verticalBar = Qt::ScrollBarAsNeeded;
    bool fill = false;  // fills its parent in a layout of its own
    int leastRows = 0;  // > 0: never lower than its titles, that many whole rows and its scroll bar
};

QTableView* MakeDataGrid(QWidget* Parent, const QString& Name, const TDataGridOptions& Options = {});

// InstallColumns for a grid whose statements bring fields besides the table's (detail pages, a
// list a reply widens): those show, titled as the desks know them; the table's hidden ones stay
// hidden: InstallColumns followed by ShowFieldsNotInTable.
void InstallColumnsShowingOthers(QTableView* Grid, TDataGridModel* Model, std::span<const TDataGridColumn> Columns);

// The fields an installed table does not name shown as the dataset brings them (by the desks'
// captions), now and after every reopen: for a grid whose table titles only some of its fields.
void ShowFieldsNotInTable(QTableView* Grid);

// What ArrangeColumns makes of the fields a table does not name; hidden either way.
enum class TOtherFields : uint8_t {
    Dropped,  // neither printed nor offered by the column chooser
    Offered,  // offered by the column chooser (the user may show them); print and chooser flags
              // are the grid's own, the table's included
};

// For a grid whose sections follow its table: the sections in the table's order ahead of the
// fields it does not name, its titles, its shown columns, and (Dropped) those printed and offered
// by the column chooser. The placing holds: it is made again after every reopen that brings the
// columns anew, while what the user made of them through a sort or refill stays; a window may
// also ask again after an open (a table of its mode). A grid installed with the table keeps the
// installed widths and pictures, and ShowFieldsNotInTable the others shown.
void ArrangeColumns(QTableView* Grid, std::span<const TDataGridColumn> Columns, TOtherFields Others = TOtherFields::Dropped);
