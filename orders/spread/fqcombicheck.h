#pragma once
// What keeps a basket line from being sent (its memo), and what refuses a price typed into
// the basket's grid.

#include "orders/services/entrust/uentrustpublic.h"

#include <QString>

namespace orders {

// Writes Memo, DetailFlag and IsMarketPrice; problems joined in a fixed order, the last "|" cut.
void CheckLine(TCombiStockInfo& Line);

// The cache's tick of a line at a price: the contract's for futures, the price band's for
// other securities; 0 when none is kept.
double LineTick(const QString& InterCode, const QString& Market, const QString& StockType, double Price);

// The row a typed price is judged against.
struct TTypedPriceRow {
    QString InterCode, Market, Direction, PriceType, StockType;
    double UpPrice = 0, DownPrice = 0, UpLimitedRatio = 0, DownLimitedRatio = 0;
};
// Empty when the text may stand as the row's price; Price gets the number.
QString CheckTypedPrice(const TTypedPriceRow& Row, const QString& Text, double& Price);

}  // namespace orders
