#pragma once
// The compact futures desk's entrust view (launch flags "FKJ") and deal view ("JFK", the
// layered deal view with the compact desk's trunk).

#include "futures/queries/futurequeryviews.h"
#include "orders/realdeal/realdealviews.h"

class QTableView;

namespace futures {

class TfrmFutureEntrustViewRootLite : public TfrmFutureEntrustViewRoot {
    Q_OBJECT
public:
    TfrmFutureEntrustViewRootLite(QWidget* owner, const QString& LaunchFlags);
    // The desk passes itself; the view reloads from the store.
    void RefreshView(QWidget* Desk = nullptr);
    QTableView* LeafGrid() const { return dbgEntrust; }
};

class TfrmFutureRealDealViewRootLite : public orders::TfrmRealDealViewRoot {
    Q_OBJECT
public:
    TfrmFutureRealDealViewRootLite(QWidget* owner, const QString& LaunchFlags);
    void RefreshView();
    QTableView* LeafGrid() const;
};

TfrmFutureEntrustViewRootLite* CreateFutureEntrustViewLite(QWidget* Owner, const QString& LaunchFlags);
TfrmFutureRealDealViewRootLite* CreateFutureRealDealViewLite(QWidget* Owner, const QString& LaunchFlags);

}  // namespace futures
