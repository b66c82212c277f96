#include "futures/quick/frmfuturemespriceamount.h"

#include "framework/ui/pickers/basecontrol.h"
#include "orders/multiaccount/futurestrategyforms.h"

namespace futures {

TfrmFutureMESPriceAmount::TfrmFutureMESPriceAmount(QWidget* owner) : orders::TfrmMESPriceAmount(owner)
{
    setObjectName(QStringLiteral("frmFutureMESPriceAmount"));
    EffectType = orders::kFutureStrategyEffect;
    GridLayoutName = QStringLiteral("TfrmFutureMESPriceAmount");
    // A stored mode that is not offered shows none.
    vc_amount_mode->SetItems({QStringLiteral("1|绝对数量"), QStringLiteral("2|持仓数量比例"), QStringLiteral("3|总净值比例"),
                              QStringLiteral("6|单账户绝对数量")});
    vc_amount_mode->SetItemIndex(0);
    PriceModeItems = {QStringLiteral("1|绝对价格"), QStringLiteral("3|市价委托")};
    vc_price_mode->SetItems(PriceModeItems);
    vc_price_mode->SetItemIndex(0);
}

}  // namespace futures
