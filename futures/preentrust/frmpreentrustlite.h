#pragma once
// The compact futures desk's pre-entrust monitor: the same list, handed to the enhanced
// tickets, which add their pre-entrusts without batch information.

#include "futures/preentrust/frmpreentrust.h"

namespace futures {

class TfrmPreEntrustLite : public TfrmPreEntrust {
    Q_OBJECT
public:
    explicit TfrmPreEntrustLite(QWidget* owner);
    void AddPreEntrustRows(const std::vector<RFuturePreEntrustData>& Rows, const PBatchPreEntrustInfo* BatchInfo = nullptr);
};

TfrmPreEntrustLite* CreatePreEntrustLiteForm(QWidget* Owner);

}  // namespace futures
