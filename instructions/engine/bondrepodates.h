#pragma once
// Whether an interbank bond may be used on a business's dates: listed by the first date, still
// tradable and not matured by the second.

#include <QString>

namespace instructions {

// A bond without properties asks whether to go on (the answer is returned); a refusal shows
// its reason. SecondDate 0: no second date to check.
bool CheckBondRepoDates(const QString& InterCode, int BusinessDate, int FirstDate, int TradeWording, int SecondDate);

}  // namespace instructions
