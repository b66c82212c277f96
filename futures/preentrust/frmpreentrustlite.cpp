#include "futures/preentrust/frmpreentrustlite.h"

namespace futures {

TfrmPreEntrustLite::TfrmPreEntrustLite(QWidget* owner) : TfrmPreEntrust(owner)
{
    setObjectName(QStringLiteral("frmPreEntrustLite"));
}

void TfrmPreEntrustLite::AddPreEntrustRows(const std::vector<RFuturePreEntrustData>& Rows,
                                           const PBatchPreEntrustInfo* BatchInfo)
{
    TfrmPreEntrust::AddPreEntrustRows(Rows, int(Rows.size()) - 1, BatchInfo);
}

TfrmPreEntrustLite* CreatePreEntrustLiteForm(QWidget* Owner)
{
    return new TfrmPreEntrustLite(Owner);
}

}  // namespace futures
