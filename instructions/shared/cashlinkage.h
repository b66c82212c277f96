#pragma once
// The deal desks' shared routines around settlement cash: which way a business flag moves
// the settlement cash server's freeze, and the tolerance limits of entered values.

#include <QString>
#include <QVariant>

namespace instructions {

// 0 freeze, 1 unfreeze, -1 no linkage; the flag is a number in text.
int GetCashLinkageType(const QString& BusinFlag);

// Kind "1": the integer part of Value raised by parameter 60398 percent; kind "2": Value
// raised by parameter 60399 percent; any other kind answers an invalid variant.
QVariant GetToleranceLimit(const QString& Kind, double Value);

// The bank-account and offer screens vet an entered balance through this; every one passes.
bool CheckBalanceDeviation(const QString& Caption, double Entered, double Computed);

}  // namespace instructions
