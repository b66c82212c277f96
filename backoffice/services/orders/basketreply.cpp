#include "backoffice/services/orders/basketreply.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"

namespace orderbook {

void AppendBasketDatasets(TBiz2Packer& Out, const std::vector<orders::TOUT_SINGLE_ENTRUST>& Rows)
{
    Out.AddDataset("main");
    Out.AddIntField("ErrCode");
    Out.AddStrField("ErrMsg", 255);
    Out.FindField("ErrCode")->SetValue(0);
    Out.FindField("ErrMsg")->SetValue(QString());
    Out.AddDataset("succStock");
    PackObjectRows<orders::TOUT_SINGLE_ENTRUST>(&Out, Rows, 4);
}

}  // namespace orderbook
