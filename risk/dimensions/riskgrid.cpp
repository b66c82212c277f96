/*
 * Gives the risk grids a common model, a name for the layer a row was measured on, and a common
 * export. ExportRiskGridAsked drives the export: it asks for a file through the replaceable hook,
 * completes the name, writes the grid and reports the outcome.
 */
#include "risk/dimensions/riskgrid.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/data/common/refnames.h"

#include <QFileDialog>
#include <QTableView>

namespace risk {

TDataGridModel* MakeRiskGridModel(TKwDataSet* DataSet, QObject* Parent)
{
    auto* model = new TDataGridModel(DataSet, Parent);
    model->SetShowByKind(false);
    return model;
}

QString FactLayerName(const QString& Layer, const QString& LayerId, const QString& FactLayerId, TKwDataSet* GroupTypes)
{
    if (Layer == QLatin1String("1") || Layer == QLatin1String("7"))
        return FundName(LayerId.toInt());
    if (Layer == QLatin1String("2"))
        return AssetName(FactLayerId.toInt());
    // Locate moves the current row of GroupTypes, so a caller looping over that dataset would lose
    // its place.
    if (!GroupTypes || !GroupTypes->Active() ||
        !GroupTypes->Locate(QStringLiteral("c_risk_layer;c_risk"), QVariantList{Layer, QStringLiteral("1")}))
        return QString();
    const QString kind = GroupTypes->FieldByName(QStringLiteral("c_layer")).AsString();
    if (kind == QLatin1String("1"))
        return FundName(FactLayerId.toInt());
    if (kind == QLatin1String("2"))
        return AssetName(FactLayerId.toInt());
    return QString();
}

QString ExportFileName(const QString& Chosen, int Filter)
{
    const QString name = Chosen.trimmed();
    const QString ext = Filter == 2 ? QStringLiteral(".txt") : QStringLiteral(".xlsx");
    // The added letter follows the case of the last one: "a.xls" becomes "a.xlsx" and "A.XLS"
    // becomes "A.XLSX". With the text filter, "a.xls" becomes "a.xls.txt".
    if (Filter != 2 && name.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return name + QLatin1Char(name.back().isUpper() ? 'X' : 'x');
    return name.endsWith(ext, Qt::CaseInsensitive) ? name : name + ext;
}

TChooseExportFile& ChooseExportFileHook()
{
    // There is one hook for the whole process, returned by reference, so an assignment replaces
    // the dialog for every later export.
    static TChooseExportFile hook = [](QWidget* parent, QString& fileName, int& filter) {
        const QString excel = QStringLiteral("Excel 文件(*.xlsx)"), text = QStringLiteral("文本文件(*.txt)");
        QString selected;
        fileName = QFileDialog::getSaveFileName(parent, QStringLiteral("导出"), QString(),
                                                excel + QStringLiteral(";;") + text, &selected);
        // Anything but the text filter counts as a workbook.
        filter = selected == text ? 2 : 1;
        return !fileName.isEmpty();
    };
    return hook;
}

void ExportRiskGrid(const QTableView* Grid, const QString& FileName, int Filter)
{
    ExportGridToFile(Grid, FileName, Filter == 2 ? TGridExportKind::Text : TGridExportKind::Xlsx);
}

void ExportRiskGridAsked(QWidget* Parent, const QTableView* Grid, const QString& DoneText, const QString& FailText)
{
    QString name;
    int filter = 1;
    if (!ChooseExportFileHook()(Parent, name, filter))
        return;
    try {
        // The same filter picks the extension and the format, so the two agree.
        ExportRiskGrid(Grid, ExportFileName(name, filter), filter);
    } catch (const KwError& e) {
        ShowInfoBox(FailText + e.message(), QStringLiteral("提示"));
        return;
    }
    ShowMessageBox(DoneText, QStringLiteral("提示"));
}

}  // namespace risk
