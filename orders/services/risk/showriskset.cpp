/*
 * Keeps the installed routine in one function-local static, so installing an empty function brings
 * back the false answer.
 */
#include "orders/services/risk/showriskset.h"

namespace orders {

namespace {
TShowRiskSetHook& Hook()
{
    static TShowRiskSetHook hook;
    return hook;
}
}  // namespace

void SetShowRiskSetHook(TShowRiskSetHook NewHook)
{
    Hook() = std::move(NewHook);
}

bool ShowRiskSet(int SerialNo)
{
    return Hook() ? Hook()(SerialNo) : false;
}

}  // namespace orders
