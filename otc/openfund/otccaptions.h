#pragma once
// What the open-fund windows read of the cache beside the names of refnames.h (a combination's
// unit and back, a security's report code), dates and times, and a text written into a
// statement as a quoted literal.

#include <QString>

namespace otc {

// The asset unit the combination belongs to (0 when the cache does not know it).
int AssetOfCombi(int CombiId);
int CombiOfAsset(int AssetId);
QString SecurityReportCode(const QString& InterCode);
// yyyymmdd as "yyyy-mm-dd" (empty for 0), hhmmss as "hh:nn:ss".
QString IntDateCaption(const QString& Value);
QString IntTimeCaption(const QString& Value);

}  // namespace otc
