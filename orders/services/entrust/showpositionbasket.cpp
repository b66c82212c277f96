/*
 * Holds one replaceable callback in a function-local static, built on first use, so installing it
 * does not depend on static initialization order.
 */
#include "orders/services/entrust/showpositionbasket.h"

namespace orders {

namespace {
TShowPositionBasketHook& Hook()
{
    static TShowPositionBasketHook hook;
    return hook;
}
}  // namespace

void SetShowPositionBasketHook(TShowPositionBasketHook NewHook)
{
    Hook() = std::move(NewHook);
}

bool ShowPositionBasket(QWidget* Owner, TKwDataSet& Positions)
{
    return Hook() ? Hook()(Owner, Positions) : false;
}

}  // namespace orders
