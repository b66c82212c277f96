/*
 * Turns a list of account ids into a packed request of one record each.
 */
#include "liquidate/liquidatecalls.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/liquidateinterface.h"

namespace liquidate {

void PackFunds(const QStringList& Funds, TBiz2Packer& Request)
{
    Request.BeginPack();
    TObjectRowPacker rows(&Request, IN_CLEARSTEP(), 12);
    for (const QString& f : Funds) {
        IN_CLEARSTEP r;
        // Text that is no number becomes 0 and is still packed.
        r.l_fund_id = f.trimmed().toInt();
        rows.Put(r);
    }
    Request.EndPack();
}

}  // namespace liquidate
