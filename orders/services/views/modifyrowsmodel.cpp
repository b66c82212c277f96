#include "orders/services/views/modifyrowsmodel.h"

#include "framework/data/query/kwdataset.h"

#include <QHeaderView>
#include <QTableView>

TModifyRowsModel::TModifyRowsModel(TKwDataSet* Rows, QObject* Parent, const char* FrozenField,
                                   std::vector<TEditable> Editable, std::function<bool()> Sending)
    : TKwDataSetModel(Rows, Parent), frozen_(FrozenField), editable_(std::move(Editable)), sending_(std::move(Sending))
{
}

Qt::ItemFlags TModifyRowsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = TKwDataSetModel::flags(index);
    if (!index.isValid())
        return f;
    const QLatin1StringView field = FieldOf(index.column());
    if (field.isEmpty())
        return f;
    if (field == QLatin1StringView(frozen_))
        return f | Qt::ItemIsUserCheckable;
    for (const TEditable& e : editable_)
        if (field == QLatin1StringView(e.Field))
            return f | Qt::ItemIsEditable;
    return f;
}

bool TModifyRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || sending_())
        return false;
    const QLatin1StringView field = FieldOf(index.column());
    if (field.isEmpty())
        return false;
    TKwDataSet* rows = DataSet();
    rows->SetRecNo(index.row() + 1);
    if (field == QLatin1StringView(frozen_) && role == Qt::CheckStateRole) {
        rows->Edit();
        rows->FieldByName(QString::fromLatin1(frozen_)).SetValue(value.toInt() == Qt::Checked);
        rows->Post();
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    for (const TEditable& e : editable_) {
        if (field != QLatin1StringView(e.Field))
            continue;
        if (e.SetText)
            return e.SetText(value.toString());
        rows->Edit();
        rows->FieldByName(QString::fromLatin1(e.Field)).SetValue(value.toString());
        rows->Post();
        return true;
    }
    return false;
}

QTableView* NewModifyGrid(QWidget* Parent)
{
    auto* grid = new QTableView(Parent);
    grid->setObjectName(QStringLiteral("dbgrdhEntrust"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->verticalHeader()->hide();
    grid->setSortingEnabled(true);
    return grid;
}
