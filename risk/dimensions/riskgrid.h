#pragma once
// What the risk grids share (the risk-watch windows, the risk-set window): the grid model, the
// layer names, and the export with its file-name rule.

#include "framework/ui/controls/datagrid.h"

#include <QString>

#include <functional>

class QTableView;
class QWidget;

namespace risk {

// The model of a risk grid: the window's texts on the recipe's model; a field they leave shows
// its stored value, never a name by its kind.
TDataGridModel* MakeRiskGridModel(TKwDataSet* DataSet, QObject* Parent);

// The name of the layer a row was measured on: the account of l_layer_id for account levels
// ("1", "7"), the unit l_fact_layer_id for unit levels ("2"), else by the account-group type
// of the level (its c_layer). Empty when the cache or the types do not know it.
QString FactLayerName(const QString& Layer, const QString& LayerId, const QString& FactLayerId, TKwDataSet* GroupTypes);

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
