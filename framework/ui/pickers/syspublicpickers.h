#pragma once
// The picker helpers of the common toolbox: limiting a unit picker to account groups,
// refreshing every picker of a container, and finding the picker that has the focus.

#include <QString>

class QWidget;
class TBaseControl;

// Limits the picker to the units of the groups (ids joined by ",") and refreshes it; groups
// holding no unit leave it empty.
void FillAssetsOfGroups(TBaseControl* AssetPicker, const QString& GroupIds);
// Refreshes the pickers among Container's children, descending into panels, page controls
// and tab sheets. Returns true.
bool RefreshPickerItems(QWidget* Container);
// The business control around the active control of Form's top-level form (a radio button
// counts as itself); nullptr when none.
QWidget* GetActivePickerControl(QWidget* Form);
