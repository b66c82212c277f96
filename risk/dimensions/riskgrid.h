#pragma once
// What the risk grids share (the risk-watch windows, the risk-set window): the grid model with
// display texts and cell colours, the column order, titles and print flags by field, the
// footer's row count, and the export with its file-name rule.

#include "framework/data/query/kwdatasetmodel.h"

#include <QColor>
#include <QString>

#include <functional>
#include <vector>

class QTableView;
class QWidget;

namespace risk {

class TRiskGridModel : public TKwDataSetModel {
    Q_OBJECT
public:
    using TKwDataSetModel::TKwDataSetModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The display text of a field's value on a row (the value's own text when not set).
    std::function<QString(int Row, const QString& Field, const QVariant& Value)> Text;
    // The display text of a cell, for a list that reads the values its texts need itself;
    // asked before Text.
    std::function<QString(int Row, int Column)> ColumnText;
    // Background of a cell; invalid for the grid's own.
    std::function<QColor(int Row, const QString& Field)> Background;
    // The field's value on a row (empty when missing).
    QVariant FieldValue(int Row, const QString& Field) const;
};

// The name of the layer a row was measured on: the account of l_layer_id for account levels
// ("1", "7"), the unit l_fact_layer_id for unit levels ("2"), else by the account-group type
// of the level (its c_layer). Empty when the cache or the types do not know it.
QString FactLayerName(const QString& Layer, const QString& LayerId, const QString& FactLayerId, TKwDataSet* GroupTypes);

struct TGridColumn {
    const char* Field;
    const char* Title;
    bool Shown = true;
    bool Printed = true;
    bool Offered = true;
};
// Orders the grid's sections as the list says, with the titles and flags; fields not listed
// are hidden and never printed or offered.
void ArrangeGridColumns(QTableView* Grid, const std::vector<TGridColumn>& Columns);

// The export's file: a workbook (filter 1, ".xlsx") or text (filter 2, ".txt"). The user's name
// (trimmed) gets the extension unless it already ends in it, in any case; an old ".xls" name
// becomes ".xlsx", the only workbook we write.
QString ExportFileName(const QString& Chosen, int Filter);
// The save dialog; false when cancelled. Tests replace it.
using TChooseExportFile = std::function<bool(QWidget* Parent, QString& FileName, int& Filter)>;
TChooseExportFile& ChooseExportFileHook();
// Writes the grid (every row, the shown columns); raises KwError with the reason.
void ExportRiskGrid(const QTableView* Grid, const QString& FileName, int Filter);
// "导出": the save dialog, the file, then DoneText in the "提示" box, or FailText followed by
// the reason; nothing when the dialog is cancelled.
void ExportRiskGridAsked(QWidget* Parent, const QTableView* Grid, const QString& DoneText,
                         const QString& FailText = QStringLiteral("文件保存失败！"));

}  // namespace risk
