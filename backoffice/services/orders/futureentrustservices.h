#pragma once
// The futures send's checks and write of one order, shared by "svc_future_entr" and the
// executor that releases the desk's batches, and the 1026 and 1020 pushes of what they placed.

#include "backoffice/services/orders/orderbook.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QString>

#include <vector>

class BackOffice;
class Database;

namespace futureorders {

struct Placed {
    int errCode = 0;
    QString errMsg;
    qint64 serial = 0, batch = 0, report = 0;
    double balance = 0;
    // The new entrust as 1026 tells its operator (placed rows only).
    pushes::TPUSH_FUTUREENTADD added;
};

// One order for the operator op, who must hold the trade right on its unit or combination;
// batch 0 takes a new batch serial. The caller holds the database lock and the transaction.
Placed PlaceFutureEntrust(Database& db, qint64 op, orders::TFUTURE_ENTRUST& e, qint64& batch,
                          std::vector<orderbook::EntrustChange>& changes);
// To each operator of the changes: 1026 of the new entrusts among added, then 1020.
void PublishFutureEntrusts(BackOffice& office, const std::vector<orderbook::EntrustChange>& changes,
                           const std::vector<pushes::TPUSH_FUTUREENTADD>& added);

}  // namespace futureorders
