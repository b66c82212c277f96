#include "risk/rules/risksetmodels.h"

#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/skinresmanager.h"

#include <QApplication>
#include <QPainter>

namespace risk {

QString TRiskCheckModel::FieldName(int Column) const
{
    TKwDataSet* ds = DataSet();
    return ds && ds->Active() && Column >= 0 && Column < ds->FieldCount() ? ds->Fields(Column).FieldName() : QString();
}

int TRiskCheckModel::selectedColumn() const
{
    TKwDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return -1;
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i).FieldName().compare(QLatin1String("Selected"), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TRiskCheckModel::IsWaiting(int Row) const
{
    return FieldValue(Row, QStringLiteral("c_check_flag")).toString() == QLatin1String("1");
}

bool TRiskCheckModel::IsSelected(int Row) const
{
    return selected_.contains(FieldValue(Row, QStringLiteral("l_input_no")).toLongLong());
}

void TRiskCheckModel::SetSelected(int Row, bool On)
{
    if (!IsWaiting(Row))
        return;
    const qint64 input = FieldValue(Row, QStringLiteral("l_input_no")).toLongLong();
    if (On)
        selected_.insert(input);
    else
        selected_.remove(input);
    const int column = selectedColumn();
    if (column >= 0)
        emit dataChanged(index(Row, column), index(Row, column));
}

void TRiskCheckModel::ClearSelection()
{
    selected_.clear();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant TRiskCheckModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && index.column() == selectedColumn()) {
        if (role == Qt::CheckStateRole)
            return IsSelected(index.row()) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole)
            return QString();
    }
    if (role == Qt::ForegroundRole && Foreground && index.isValid())
        return Foreground(index.row());
    return TRiskGridModel::data(index, role);
}

Qt::ItemFlags TRiskCheckModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = TRiskGridModel::flags(index);
    if (index.isValid() && index.column() == selectedColumn() && IsWaiting(index.row()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool TRiskCheckModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != selectedColumn() || !IsWaiting(index.row()))
        return TRiskGridModel::setData(index, value, role);
    SetSelected(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QList<const char*> TRiskSetDelegate::IconKeys(const QString& Field, const QString& Value)
{
    const QString f = Field.toLower();
    if (f == QLatin1String("c_valve1_operation") || f == QLatin1String("c_valve2_operation") ||
        f == QLatin1String("c_valve3_operation")) {
        if (Value == QLatin1String("1"))
            return {"png.risk.warn"};
        if (Value == QLatin1String("2"))
            return {"png.risk.forbit"};
        if (Value == QLatin1String("5"))
            return {"png.risk.noalter"};
        return {};
    }
    if (f == QLatin1String("l_company_no"))
        return Value == QLatin1String("-1") ? QList<const char*>{"png.risk.model"} : QList<const char*>{};
    if (f == QLatin1String("c_switch")) {
        if (Value == QLatin1String("1"))
            return {"png.risk.status.use"};
        if (Value == QLatin1String("2"))
            return {"png.risk.status.stop"};
        if (Value == QLatin1String("z"))
            return {"png.risk.status.unuse"};
        return {};
    }
    if (f == QLatin1String("vc_effect_range")) {
        QList<const char*> keys;
        if (Value.contains(QLatin1Char('1')))
            keys << "png.risk.range.trade";
        if (Value.contains(QLatin1Char('2')))
            keys << "png.risk.range.instruction";
        if (Value.contains(QLatin1Char('4')))
            keys << "png.risk.range.static";
        return keys;
    }
    return {};
}

void TRiskSetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = dynamic_cast<const TRiskGridModel*>(index.model());
    TKwDataSet* ds = model ? model->DataSet() : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty() || index.column() >= ds->FieldCount()) {
        TSkinGridDelegate::paint(painter, option, index);
        return;
    }
    const QString& field = ds->Fields(index.column()).FieldName();
    // Asked for every cell painted: the name is compared as it is, never lowered into a copy.
    const auto is = [&field](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    const bool range = is("vc_effect_range");
    const bool iconColumn = range || is("c_valve1_operation") || is("c_valve2_operation") || is("c_valve3_operation") ||
                            is("l_company_no") || is("c_switch");
    if (!iconColumn) {
        TSkinGridDelegate::paint(painter, option, index);
        return;
    }
    // The cell is cleared first: the icon stands for the text.
    QStyleOptionViewItem blank = option;
    initStyleOption(&blank, index);
    blank.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &blank, painter, blank.widget);
    const QList<const char*> keys = IconKeys(field, ds->ValueAt(index.row(), index.column()).toString());
    if (range) {
        const int slot = option.rect.width() / 3;
        for (int i = 0; i < keys.size() && i < 3; ++i)
            DrawSkinImageCentered(keys[i], painter,
                                  QRect(option.rect.left() + i * slot, option.rect.top(), slot, option.rect.height()));
        return;
    }
    if (!keys.isEmpty())
        DrawSkinImageCentered(keys.front(), painter, option.rect);
}

}  // namespace risk
