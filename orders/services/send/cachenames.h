#pragma once
// Display names the order routines take from the cache library: empty when the cache does
// not know the code.

#include "framework/data/common/refnames.h"

#include <QString>

namespace orders {

using ::AssetName;
using ::DirectionName;
using ::FundName;
// The name, else the number itself: a grid's caption is never left blank.
QString FundCaption(int FundId);
QString AssetCaption(int AssetId);
QString MarketCaption(const QString& Market);
QString DirectionCaption(const QString& Market, const QString& Direction);

}  // namespace orders
