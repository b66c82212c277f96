#pragma once
// What the open-fund windows show for stored codes: the local cache's captions, dates and
// times, and a text written into a statement as a quoted literal.

#include <QString>

namespace otc {

QString DictionaryCaption(int DictionaryNo, const QString& Key);
QString OperatorCaption(const QString& OperatorNo);
// The asset unit the combination belongs to (0 when the cache does not know it).
int AssetOfCombi(int CombiId);
int CombiOfAsset(int AssetId);
// The name of the asset unit of the combination.
QString CombiUnitCaption(const QString& CombiId);
QString SecurityReportCode(const QString& InterCode);
// yyyymmdd as "yyyy-mm-dd" (empty for 0), hhmmss as "hh:nn:ss".
QString IntDateCaption(const QString& Value);
QString IntTimeCaption(const QString& Value);
// 'text' with every quote doubled.
QString SqlLiteral(const QString& Text);

}  // namespace otc
