#pragma once
// The compact futures desk's pre-entrust monitor: the same list with buy/sell and open/close
// words, its action buttons on the list's bar, without advanced conditions or row-change
// handling; the enhanced tickets add their pre-entrusts without batch information.

#include "futures/preentrust/frmpreentrust.h"

namespace futures {

class TfrmPreEntrustLite : public TfrmPreEntrust {
    Q_OBJECT
public:
    explicit TfrmPreEntrustLite(QWidget* owner);
    void AddPreEntrustRows(const std::vector<RFuturePreEntrustData>& Rows, const PBatchPreEntrustInfo* BatchInfo = nullptr);
    QPushButton* btnDel;
};

TfrmPreEntrustLite* CreatePreEntrustLiteForm(QWidget* Owner);
TfrmPreEntrustLite* CreatePreEntrustMonitorLite(QWidget* Owner);

}  // namespace futures
