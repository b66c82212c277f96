/*
 * Appends two datasets to a reply its caller is still packing; each AddDataset has to come right
 * before the PackObjectRows call that fills the dataset it names.
 */
#include "backoffice/services/orders/basketreply.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/returninterface.h"

namespace orderbook {

void AppendBasketDatasets(TBiz2Packer& Out, const std::vector<orders::TOUT_SINGLE_ENTRUST>& Rows)
{
    Out.AddDataset("main");
    const TOUT_ERRMSG read;
    PackObjectRows(&Out, std::span<const TOUT_ERRMSG>(&read, 1), 0);
    Out.AddDataset("succStock");
    PackObjectRows<orders::TOUT_SINGLE_ENTRUST>(&Out, Rows, 4);
}

}  // namespace orderbook
