#pragma once
// The grid of a change of orders: the frozen box is ticked in place, a typed cell goes to the
// window's check of its field, and nothing is edited while the changes are being sent.

#include "framework/data/query/kwdatasetmodel.h"

#include <QLatin1StringView>

class QTableView;
class QWidget;

#include <functional>
#include <vector>

class TModifyRowsModel : public TKwDataSetModel {
public:
    struct TEditable {
        const char* Field;
        // Takes the typed text; none: stored as typed, nothing follows from it.
        std::function<bool(const QString&)> SetText;
    };
    TModifyRowsModel(TKwDataSet* Rows, QObject* Parent, const char* FrozenField, std::vector<TEditable> Editable,
                     std::function<bool()> Sending);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

protected:
    // The field of a shown column; empty past them.
    virtual QLatin1StringView FieldOf(int Column) const = 0;

private:
    const char* frozen_;
    std::vector<TEditable> editable_;
    std::function<bool()> sending_;
};

// The grid "dbgrdhEntrust" of the orders to change: one row chosen, a cell edited as it is
// typed over or double-clicked, rows 18 high without their numbers, sortable.
QTableView* NewModifyGrid(QWidget* Parent);
