#pragma once
// The order context of a buy of 600000 at 7.60 in lots of 100, as the ticket hands it to its
// grid once security, direction and price are checked (the grid tests and the bench).

#include "orders/desk/frmmultisingleentrust.h"

namespace deskfixture {

inline orders::TMultiEntrustInfo Buy600000()
{
    orders::TMultiEntrustInfo i;
    i.MarketNo = QStringLiteral("1");
    i.InterCode = QStringLiteral("600000SS");
    i.ReportCode = QStringLiteral("600000");
    i.StockType = QStringLiteral("0");
    i.AssetClass = QStringLiteral("2");
    i.CurrencyNo = QStringLiteral("CNY");
    i.EntrustDirection = QStringLiteral("1");
    i.PriceType = QStringLiteral("0");
    i.IsBuy = true;
    i.BuyUnit = i.SaleUnit = i.TradeUnit = 100;
    i.Price = i.FullPrice = i.DefaultPrice = 7.6;
    return i;
}

}  // namespace deskfixture
