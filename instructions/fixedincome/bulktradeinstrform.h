#pragma once
// The bulk-trade instruction form of the "交易所大宗交易指令" window's entry tab: an empty page
// until its entry is built; the window already refreshes it on F5.

#include "framework/ui/forms/kwforms.h"

namespace instructions {

class TBulkTradeInstrForm : public TKwForm {
    Q_OBJECT
public:
    explicit TBulkTradeInstrForm(QWidget* Owner = nullptr);
    // The form's position list again; nothing to refresh yet.
    void RefreshPositions() { }
};

}  // namespace instructions
