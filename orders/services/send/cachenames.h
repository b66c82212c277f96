#pragma once
// Display names the order routines take from the cache library: empty when the cache does
// not know the code.

#include <QString>

namespace orders {

QString DirectionName(const QString& Market, const QString& Direction);
QString FundName(int FundId);
QString AssetName(int AssetId);
// The name, else the number itself: a grid's caption is never left blank.
QString FundCaption(int FundId);
QString AssetCaption(int AssetId);
QString MarketCaption(const QString& Market);
QString DirectionCaption(const QString& Market, const QString& Direction);

}  // namespace orders
