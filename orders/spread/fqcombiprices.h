#pragma once
// How the futures-spot basket prices its lines: the operator's settings of section
// "FutureSpreading_Param", the base price they name, and the order price and price type of a
// line from a quote detail or a pushed quote.

#include "orders/desk/gethqservice.h"

#include <QString>

#include <vector>

namespace orders {

// One row of "spreading_stock_price": market, asset class, direction, price type, base-price
// code, points.
struct TSpreadStockPriceSet {
    QString Market, AssetClass, Direction, PriceType, BaseCode;
    double Points = 0;
};

class TSpreadPriceSettings {
public:
    QString SaleText = QStringLiteral("买一价");  // opening futures order ("X")
    int SaleTicks = 0;
    QString BuyText = QStringLiteral("卖一价");  // closing futures order ("Y")
    int BuyTicks = 0;
    bool UseHQ = false;
    // The template form's investment type: fixed ("chkInvestType") to "dirInvestType".
    bool FixedInvestType = false;
    QString InvestTypeValue = QStringLiteral("a");
    std::vector<TSpreadStockPriceSet> Stocks;

    // From the operator-configuration cache.
    void Load();
    // Rows by "|", fields by ","; stops at the first row whose first field is empty.
    void ParseStockPrices(const QString& Text);
    const TSpreadStockPriceSet* Find(const QString& Market, const QString& AssetClass, const QString& Direction) const;
};

// The prices a quote gives, in the price unit.
struct TBasketQuote {
    double Last = 0, Bid1 = 0, Ask1 = 0, Bid3 = 0, Ask3 = 0, Bid5 = 0, Ask5 = 0, DownLimit = 0, UpLimit = 0;
};
TBasketQuote QuoteOfDetail(const TOutHQDetail& Detail);

// A basket line's identity as the price rules read it.
struct TBasketLineKey {
    QString Market, AssetClass, Direction;
};

// Futures ("3,4,7,9"): "X" the sale text's base less its ticks, "Y" the buy text's base plus
// its ticks, else the last price. Stocks: the located setting's base plus points x tick for
// directions "1" and "2", else the last price.
double CalcLinePrice(const TSpreadPriceSettings& Settings, const TBasketLineKey& Line, double Tick,
                     const TBasketQuote& Quote);
// Futures: "1" when the base text is "市价", else "2"; stocks: the setting's price type, else "0".
QString LinePriceType(const TSpreadPriceSettings& Settings, const TBasketLineKey& Line);

bool IsBasketFutureMarket(const QString& Market);

}  // namespace orders
