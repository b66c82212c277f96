#pragma once
// The compact futures desks' deal view ("JFK", the layered deal view with the compact desk's
// trunk); their entrust view is TfrmFutureEntrustViewRootLite.

#include "futures/queries/futurequeryviews.h"

class QTableView;

namespace futures {

class TfrmFutureRealDealViewRootLite : public TfrmFutureRealDealViewRoot {
    Q_OBJECT
public:
    TfrmFutureRealDealViewRootLite(QWidget* owner, const QString& LaunchFlags);
    void RefreshView() { RefreshTrunk(); }
};

// The store made sure of; 200 a page, the leaf alone.
TfrmFutureRealDealViewRootLite* CreateFutureRealDealViewLite(QWidget* Owner, const QString& LaunchFlags);

}  // namespace futures
