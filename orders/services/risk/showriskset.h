#pragma once
// Opening a risk rule's settings by its serial number belongs to the risk-setting forms; they
// install the routine here. Until then ShowRiskSet does nothing and answers false.

#include <functional>

namespace orders {

using TShowRiskSetHook = std::function<bool(int SerialNo)>;

void SetShowRiskSetHook(TShowRiskSetHook Hook);
bool ShowRiskSet(int SerialNo);

}  // namespace orders
