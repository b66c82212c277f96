/*
 * Passes the main dataset's CurrentChanged signal on as TrunkRowChanged, which a derived view
 * overrides to drive its leaf; while the dataset is closed nothing is passed on.
 */
#include "orders/services/views/formdataviewtrunk.h"

#include "framework/data/query/kwdataset.h"

namespace orders {

TfrmDataViewTrunk::TfrmDataViewTrunk(QWidget* root, const TBaseQueryInitInfo* info) : TfrmQueryClientDataBase(root, info)
{
    KeyFieldName = QStringLiteral("vc_layout_identify");
    connect(cdsMain, &TKwDataSet::CurrentChanged, this, [this](int) { cdsMainAfterScroll(); });
}

void TfrmDataViewTrunk::cdsMainAfterScroll()
{
    if (cdsMain->Active())
        TrunkRowChanged(cdsMain);
}

}  // namespace orders
