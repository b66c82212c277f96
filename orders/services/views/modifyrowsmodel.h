#pragma once
// The grid of a change of orders: the frozen box is ticked in place, a typed cell goes to the
// window's check of its field, and nothing is edited while the changes are being sent.

#include "framework/ui/controls/datagrid.h"

#include <functional>
#include <vector>

class QTableView;
class QWidget;

struct TModifyEditable {
    const char* Field;
    // Takes the typed text; none: stored as typed, nothing follows from it.
    std::function<bool(const QString&)> SetText;
};

// A grid model of the rows with the frozen field as its stored tick and the editable fields'
// storing set; the window gives the shown texts and colours.
TDataGridModel* NewModifyRowsModel(TKwDataSet* Rows, QObject* Parent, const char* FrozenField,
                                   std::vector<TModifyEditable> Editable, std::function<bool()> Sending);

// The grid "dbgrdhEntrust" of the orders to change: one row chosen, a cell edited as it is
// typed over or double-clicked, rows 18 high without their numbers, sortable.
QTableView* NewModifyGrid(QWidget* Parent);
