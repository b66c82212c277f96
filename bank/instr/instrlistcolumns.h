#pragma once
// The columns of "指令管理"'s instruction list: titles, the texts the operator reads for the
// stored codes, ids and numbers (names and captions from the reference cache, dates, "N/A" and
// "混合" where they apply), footers, which columns print and which the chooser offers, and the
// deal-progress bar.

#include <QString>
#include <QStyledItemDelegate>

#include <optional>

class QTableView;

class TDataGridModel;

namespace bank {

// The text of a list cell (its field named upper case) from its stored value; nullopt leaves the
// stored text. Market, direction and class come from the same row.
std::optional<QString> InstrListText(const TDataGridModel& Model, int Row, const QString& Field, const QString& Value);

// The list's column table installed in its order, its texts, footers and the chooser's and
// printer's columns; the fields the list has no column for stay hidden and are neither offered
// nor printed.
void SetUpInstrListColumns(TDataGridModel* Model, QTableView* Grid);

// Mode 0 hides the column and takes it out of the chooser, 1 shows and offers it, 2 hides it
// but offers it. False when the grid has no column of that field.
bool SetFieldDisplayMode(QTableView* Grid, const QString& FieldName, int Mode);

// "成交进度": the dealt share as a bar over the cell with its percentage at the left.
class TDealRatioDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    // The bar's width in a cell of the width given, and the text: 0.5 of 100 is 50 and "50%".
    static int BarWidth(double Ratio, int CellWidth);
    static QString PercentText(double Ratio);
};

}  // namespace bank
