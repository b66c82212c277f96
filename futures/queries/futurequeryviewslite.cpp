#include "futures/queries/futurequeryviewslite.h"

#include "orders/realdeal/realdealstoremanager.h"

namespace futures {

TfrmFutureRealDealViewRootLite::TfrmFutureRealDealViewRootLite(QWidget* owner, const QString& LaunchFlags)
    : TfrmFutureRealDealViewRoot(owner, LaunchFlags, true)
{
}

TfrmFutureRealDealViewRootLite* CreateFutureRealDealViewLite(QWidget* Owner, const QString& LaunchFlags)
{
    // The deal view reads the plug-in's real-deal store, made once.
    orders::InitRealDealStoreInstance();
    return new TfrmFutureRealDealViewRootLite(Owner, LaunchFlags);
}

}  // namespace futures
