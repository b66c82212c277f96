/*
 * Wires a dataset to a grid model whose ticks and typed cells are written straight back to the
 * rows. The model's callbacks share one list of editable fields and ask Sending at the moment of
 * the edit, so a send that starts later still blocks them. They hold Rows as a plain pointer, so
 * the dataset must outlive the model.
 */
#include "orders/services/views/modifyrowsmodel.h"

#include "framework/data/query/kwdataset.h"

#include <QHeaderView>
#include <QTableView>

#include <memory>

TDataGridModel* NewModifyRowsModel(TKwDataSet* Rows, QObject* Parent, const char* FrozenField,
                                   std::vector<TModifyEditable> Editable, std::function<bool()> Sending)
{
    auto* model = new TDataGridModel(Rows, Parent);
    // Shared, because the lambdas outlive this call and get copied with their std::function; the
    // pointers that find returns point into this one list.
    auto editable = std::make_shared<std::vector<TModifyEditable>>(std::move(Editable));
    const auto find = [editable](const QString& Field) -> const TModifyEditable* {
        for (const TModifyEditable& e : *editable)
            if (Field.compare(QLatin1StringView(e.Field), Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    };
    const QString frozen = QString::fromLatin1(FrozenField);
    model->TickField = frozen;
    model->TickStored = true;
    model->OnTick = [Rows, frozen, Sending](int Row, bool On) {
        if (Sending())
            return;
        // Model rows count from 0 and records from 1, so a tick in row 0 edits record 1.
        Rows->SetRecNo(Row + 1);
        Rows->Edit();
        Rows->FieldByName(frozen).SetValue(On);
        Rows->Post();
    };
    model->Editable = [find](int, const QString& Field) { return find(Field) != nullptr; };
    model->Store = [Rows, find, Sending](int Row, const QString& Field, const QVariant& Value) {
        const TModifyEditable* e = find(Field);
        if (!e || Sending())
            return false;
        Rows->SetRecNo(Row + 1);
        // The row is already current here, so SetText can work on the current record; storing is
        // then left to it, and its result becomes the cell's.
        if (e->SetText)
            return e->SetText(Value.toString());
        Rows->Edit();
        Rows->FieldByName(QString::fromLatin1(e->Field)).SetValue(Value.toString());
        Rows->Post();
        return true;
    };
    return model;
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
