#pragma once
// The depository's settlement library as the reversals ask it: "zhongzhaidengjs.dll", loaded
// by file name at each use, export isAllowRBDeal.

#include <QString>

namespace bank {

// Below 0 the deal's settlement instruction exists and forbids the reversal, above 0 it exists
// and the dealer must agree, 0 nothing stands in the way (also for a deal without instruction
// id, which is not asked). Raises KwError when the library or its export is missing.
int AskSettlementLibrary(const QString& InstrId, const QString& InstrDate);

}  // namespace bank
