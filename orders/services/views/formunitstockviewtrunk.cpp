#include "orders/services/views/formunitstockviewtrunk.h"

#include "orders/services/entrust/entrustsupport.h"

#include <QHeaderView>
#include <QTableView>

namespace orders {

TfrmUnitStockViewTrunk::TfrmUnitStockViewTrunk(QWidget* root, const TBaseQueryInitInfo* info) : TfrmDataViewTrunk(root, info)
{
    setObjectName(QStringLiteral("frmUnitStockViewTrunk"));
    SetViewKey(objectName());
    SetLayoutKey(QString());
    grdMain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdMain->horizontalHeader()->setSectionsClickable(true);
    // The view's log lines carry its own key, as two trunks may be open at once.
    logName_ = objectName() + MakeUniqueKey();
}

TfrmUnitStockViewTrunk::~TfrmUnitStockViewTrunk()
{
    FormDestroy();
}

}  // namespace orders
