#include "risk/dimensions/riskgrid.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "orders/services/send/cachenames.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTableView>

#include <utility>
#include <vector>

namespace risk {

QVariant TRiskGridModel::FieldValue(int Row, const QString& Field) const
{
    TKwDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return QVariant();
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i).FieldName().compare(Field, Qt::CaseInsensitive) == 0)
            return ds->ValueAt(Row, i);
    return QVariant();
}

QVariant TRiskGridModel::data(const QModelIndex& index, int role) const
{
    TKwDataSet* ds = DataSet();
    if (!index.isValid() || !ds || index.column() >= ds->FieldCount())
        return TKwDataSetModel::data(index, role);
    const QString& field = ds->Fields(index.column()).FieldName();
    if (role == Qt::DisplayRole && ColumnText) {
        try {
            return ColumnText(index.row(), index.column());
        } catch (const KwError&) {
            return TKwDataSetModel::data(index, role);
        }
    }
    if (role == Qt::DisplayRole && Text) {
        try {
            return Text(index.row(), field, ds->ValueAt(index.row(), index.column()));
        } catch (const KwError&) {
            return TKwDataSetModel::data(index, role);
        }
    }
    if (role == Qt::BackgroundRole && Background) {
        const QColor c = Background(index.row(), field);
        return c.isValid() ? QVariant(c) : QVariant();
    }
    if (role == Qt::ForegroundRole && Background && Background(index.row(), field).isValid())
        return QColor(Qt::black);
    return TKwDataSetModel::data(index, role);
}

QString FactLayerName(const QString& Layer, const QString& LayerId, const QString& FactLayerId, TKwDataSet* GroupTypes)
{
    if (Layer == QLatin1String("1") || Layer == QLatin1String("7"))
        return orders::FundName(LayerId.toInt());
    if (Layer == QLatin1String("2"))
        return orders::AssetName(FactLayerId.toInt());
    if (!GroupTypes || !GroupTypes->Active() ||
        !GroupTypes->Locate(QStringLiteral("c_risk_layer;c_risk"), QVariantList{Layer, QStringLiteral("1")}))
        return QString();
    const QString kind = GroupTypes->FieldByName(QStringLiteral("c_layer")).AsString();
    if (kind == QLatin1String("1"))
        return orders::FundName(FactLayerId.toInt());
    if (kind == QLatin1String("2"))
        return orders::AssetName(FactLayerId.toInt());
    return QString();
}

void ArrangeGridColumns(QTableView* Grid, const std::vector<TGridColumn>& Columns)
{
    auto* model = dynamic_cast<TKwDataSetModel*>(Grid->model());
    if (!model || !model->DataSet() || !model->DataSet()->Active())
        return;
    TKwDataSet* ds = model->DataSet();
    QHeaderView* header = Grid->horizontalHeader();
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(Grid);
    for (int i = 0; i < ds->FieldCount(); ++i) {
        header->setSectionHidden(i, true);
        features->SetPrintVisible(ds->Fields(i).FieldName(), false);
        features->SetSelectVisible(ds->Fields(i).FieldName(), false);
    }
    std::vector<std::pair<int, const TGridColumn*>> listed;
    for (const TGridColumn& c : Columns) {
        const QString field = QString::fromLatin1(c.Field);
        int logical = -1;
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i).FieldName().compare(field, Qt::CaseInsensitive) == 0)
                logical = i;
        if (logical >= 0)
            listed.emplace_back(logical, &c);
    }
    // Every section is moved while all are hidden: a move measures the shown titles again, and
    // the row titles too, so those are out of the way meanwhile.
    QHeaderView* rows = Grid->verticalHeader();
    const bool rowTitles = !rows->isHidden();
    rows->setHidden(true);
    int visual = 0;
    for (const auto& [logical, c] : listed)
        header->moveSection(header->visualIndex(logical), visual++);
    rows->setHidden(!rowTitles);
    for (const auto& [logical, c] : listed) {
        const QString& name = ds->Fields(logical).FieldName();
        if (c->Title && *c->Title)
            model->setHeaderData(logical, Qt::Horizontal, QString::fromUtf8(c->Title));
        header->setSectionHidden(logical, !c->Shown);
        features->SetPrintVisible(name, c->Shown && c->Printed);
        features->SetSelectVisible(name, c->Offered);
    }
    // The view is laid out for the shown columns now, as their moves used to leave it.
    QMetaObject::invokeMethod(Grid, "updateGeometries", Qt::DirectConnection);
}

QString ExportFileName(const QString& Chosen, int Filter)
{
    const QString name = Chosen.trimmed();
    const QString ext = Filter == 2 ? QStringLiteral(".txt") : QStringLiteral(".xlsx");
    if (Filter != 2 && name.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return name + QLatin1Char(name.back().isUpper() ? 'X' : 'x');
    return name.endsWith(ext, Qt::CaseInsensitive) ? name : name + ext;
}

TChooseExportFile& ChooseExportFileHook()
{
    static TChooseExportFile hook = [](QWidget* parent, QString& fileName, int& filter) {
        const QString excel = QStringLiteral("Excel 文件(*.xlsx)"), text = QStringLiteral("文本文件(*.txt)");
        QString selected;
        fileName = QFileDialog::getSaveFileName(parent, QStringLiteral("导出"), QString(),
                                                excel + QStringLiteral(";;") + text, &selected);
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
        ExportRiskGrid(Grid, ExportFileName(name, filter), filter);
    } catch (const KwError& e) {
        ShowInfoBox(FailText + e.message(), QStringLiteral("提示"));
        return;
    }
    ShowMessageBox(DoneText, QStringLiteral("提示"));
}

}  // namespace risk
