#include "futures/queries/futurequeryviewslite.h"

#include "orders/realdeal/realdealstoremanager.h"

#include <QTableView>

namespace futures {

TfrmFutureEntrustViewRootLite::TfrmFutureEntrustViewRootLite(QWidget* owner, const QString& LaunchFlags)
    : TfrmFutureEntrustViewRoot(owner, LaunchFlags)
{
    setObjectName(QStringLiteral("frmFutureEntrustViewRootLite"));
}

void TfrmFutureEntrustViewRootLite::RefreshView(QWidget*)
{
    RefreshData();
}

TfrmFutureRealDealViewRootLite::TfrmFutureRealDealViewRootLite(QWidget* owner, const QString& LaunchFlags)
    : orders::TfrmRealDealViewRoot(owner, true)
{
    setObjectName(QStringLiteral("frmFutureRealDealViewRootLite"));
    SetGroupType(orders::kRealDealGroupInterCode);
    SetLaunchFlags(LaunchFlags);
    SetLayoutSuffix(QStringLiteral("_FutureLite"));
}

void TfrmFutureRealDealViewRootLite::RefreshView()
{
    RefreshTrunk();
}

QTableView* TfrmFutureRealDealViewRootLite::LeafGrid() const
{
    return RealDealLeaf() ? RealDealLeaf()->grdMain : nullptr;
}

TfrmFutureEntrustViewRootLite* CreateFutureEntrustViewLite(QWidget* Owner, const QString& LaunchFlags)
{
    return new TfrmFutureEntrustViewRootLite(Owner, LaunchFlags);
}

TfrmFutureRealDealViewRootLite* CreateFutureRealDealViewLite(QWidget* Owner, const QString& LaunchFlags)
{
    // The deal view reads the plug-in's real-deal store, made once.
    orders::InitRealDealStoreInstance();
    return new TfrmFutureRealDealViewRootLite(Owner, LaunchFlags);
}

}  // namespace futures
