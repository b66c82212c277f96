#pragma once
// The small checks the inquiry result form asks of the engine: the settlement types a
// combination may use for a bond, the DVP account at a pledged bond's custodian and the
// bond's price tick.

#include <QString>

class TBaseControl;

namespace instructions {

// The settlement types (dictionary 40334) into Picker; "3" (delivery versus payment) is left
// out when the combination has no DVP account at the bond's custodian. An empty code: all.
void FillSettleTypes(TBaseControl* Picker, int CombiId, const QString& InterCode);
// True when the combination's unit (or fund) has no DVP account at the bond's custodian, as
// the dealing desk checks it (BusinClasses as CheckDvpAccount takes them).
bool IsDvpAccountMissing(int CombiId, const QString& InterCode, const QString& BusinClasses);
// False when the bond's price interval of market "5" (tpriceinterval by its security type)
// gives a step and Price is no whole multiple of it; true without a step.
bool CheckPriceSpread(const QString& InterCode, double Price);

}  // namespace instructions
