#pragma once
// Whether an availability shortfall of the open-fund desk refuses the action rather than
// asking, as the desk reads its fund's controls.

#include <QString>

namespace otc {

// Check kind "1" (cash) never refuses. With a business code other than 0 the off-exchange
// configuration "market|business class|code" whose first switch is "0" lets it pass; else
// the fund's position-control points (of the combination's fund) holding one of
// ControlKinds refuse, and so does a units shortfall (kind "2") with the second switch "1"
// on a fund whose points hold "3".
bool IsShortfallBlocking(const QString& ControlKinds, const QString& CheckKind, int CombiId, int BusinessCode,
                         const QString& MarketNo, const QString& BusinClass);

}  // namespace otc
