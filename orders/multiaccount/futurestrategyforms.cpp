/*
 * Binds the shared strategy editors to the futures effect type in their constructors and changes
 * nothing else about them.
 */
#include "orders/multiaccount/futurestrategyforms.h"

namespace orders {

TfrmFutureMESFundInfo::TfrmFutureMESFundInfo(QWidget* owner) : TfrmMESFundInfo(owner)
{
    EffectType = kFutureStrategyEffect;
}

TfrmFutureMaintainStrategy::TfrmFutureMaintainStrategy(QWidget* owner) : TfrmMaintainStrategy(owner)
{
    SetEffectType(kFutureStrategyEffect);
}

}  // namespace orders
