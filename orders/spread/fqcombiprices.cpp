/*
 * Turns operator settings and one quote into the order price and price type of a basket line. Load
 * fills a TSpreadPriceSettings, which CalcLinePrice and LinePriceType then read without changing
 * it, so it has to run before either gives configured results. Both first ask IsBasketFutureMarket
 * which rules apply: futures lines go by the sale or buy text, other lines by the row Find returns
 * for market, asset class and direction. A missing setting or row falls back to a default or to
 * the last price, so pricing has no error result.
 */
#include "orders/spread/fqcombiprices.h"

#include "orders/combi/combiinstrsupport.h"
#include "orders/services/instr/instrsupport.h"

#include <QStringList>

namespace orders {

namespace {

const QString kSection = QStringLiteral("FutureSpreading_Param");

// The key the basket names first; the parameter dialog writes the second.
QString ReadSetting(const QString& Key, const QString& DialogKey)
{
    QString v;
    ReadOperatorConfigValue(kSection, Key, QString(), v);
    // An empty DialogKey means the setting has no second name; the result may then be empty, which
    // Load takes as not configured.
    if (v.isEmpty() && !DialogKey.isEmpty())
        ReadOperatorConfigValue(kSection, DialogKey, QString(), v);
    return v.trimmed();
}

double FuturesBase(const QString& Text, const TBasketQuote& Q)
{
    if (Text == QStringLiteral("买一价"))
        return Q.Bid1;
    if (Text == QStringLiteral("卖一价"))
        return Q.Ask1;
    // Any other text, "市价" included, is priced from the last price.
    return Q.Last;
}

// The parameter dialog's codes: 1 last, 2-3 bid/ask 1, 4-5 bid/ask 3, 6 bid 5, 7 ask 5,
// 8 limit-down, 9 limit-up; any other keeps the last price.
double StockBase(const QString& Code, const TBasketQuote& Q)
{
    // at(0) needs a character, and a longer code such as "25" must not be read as "2".
    if (Code.size() != 1)
        return Q.Last;
    switch (Code.at(0).unicode()) {
    case '2':
        return Q.Bid1;
    case '3':
        return Q.Ask1;
    case '4':
        return Q.Bid3;
    case '5':
        return Q.Ask3;
    case '6':
        return Q.Bid5;
    case '7':
        return Q.Ask5;
    case '8':
        return Q.DownLimit;
    case '9':
        return Q.UpLimit;
    default:
        return Q.Last;
    }
}

}  // namespace

bool IsBasketFutureMarket(const QString& Market)
{
    // The searched text holds the separators too, so a market of "," would match without the last
    // test.
    return Market.size() == 1 && QStringView(u"3,4,7,9").contains(Market.at(0)) && Market != QLatin1String(",");
}

void TSpreadPriceSettings::Load()
{
    // An unset text leaves the member as it was: the default, or the value of an earlier load.
    if (const QString v = ReadSetting(QStringLiteral("sSaleKCEntr"), QStringLiteral("sSaleKCPCEntr")); !v.isEmpty())
        SaleText = v;
    // Unlike the texts, a missing or non-numeric tick count becomes 0, because toInt() gives 0 on
    // failure.
    SaleTicks = ReadSetting(QStringLiteral("iSaleKCEntr"), QStringLiteral("iSaleKCPCEntr")).toInt();
    if (const QString v = ReadSetting(QStringLiteral("sBuyPCEntr"), QStringLiteral("sBuyKCPCEntr")); !v.isEmpty())
        BuyText = v;
    BuyTicks = ReadSetting(QStringLiteral("iBuyPCEntr"), QStringLiteral("iBuyKCPCEntr")).toInt();
    const QString hq = ReadSetting(QStringLiteral("chkUseHQ"), QString()).toLower();
    UseHQ = hq == QLatin1String("1") || hq == QLatin1String("true");
    ParseStockPrices(ReadSetting(QStringLiteral("spreading_stock_price"), QString()));
    const QString fixed = ReadSetting(QStringLiteral("chkInvestType"), QString()).toLower();
    FixedInvestType = fixed == QLatin1String("1") || fixed == QLatin1String("true");
    if (const QString v = ReadSetting(QStringLiteral("dirInvestType"), QString()); !v.isEmpty())
        InvestTypeValue = v;
}

void TSpreadPriceSettings::ParseStockPrices(const QString& Text)
{
    // Cleared first so that a reload replaces the rows; pointers from an earlier Find are invalid
    // from here on.
    Stocks.clear();
    for (const TCombiPriceRule& r : ParseSpreadStockPrices(Text))
        Stocks.push_back({r.Market, r.AssetClass, r.Direction, r.PriceType, r.PriceLevel, r.Points});
}

const TSpreadStockPriceSet* TSpreadPriceSettings::Find(const QString& Market, const QString& AssetClass,
                                                       const QString& Direction) const
{
    // With duplicate keys the first row in Stocks wins.
    for (const TSpreadStockPriceSet& s : Stocks)
        if (s.Market == Market && s.AssetClass == AssetClass && s.Direction == Direction)
            return &s;
    return nullptr;
}

TBasketQuote QuoteOfDetail(const TOutHQDetail& D)
{
    TBasketQuote q;
    q.Last = D.LastPrice;
    q.Bid1 = D.BuyPrice1;
    q.Ask1 = D.SellPrice1;
    q.Bid3 = D.BuyPrice3;
    q.Ask3 = D.SellPrice3;
    q.Bid5 = D.BuyPrice5;
    q.Ask5 = D.SellPrice5;
    q.DownLimit = D.DownLimitPrice;
    q.UpLimit = D.UpLimitPrice;
    return q;
}

double CalcLinePrice(const TSpreadPriceSettings& S, const TBasketLineKey& Line, double Tick, const TBasketQuote& Q)
{
    if (IsBasketFutureMarket(Line.Market)) {
        // With a bid 1 of 4000.2, 2 ticks and a tick of 0.2 the price is 4000.2 - 0.4 = 3999.8.
        if (Line.Direction == QLatin1String("X"))
            return FuturesBase(S.SaleText, Q) - S.SaleTicks * Tick;
        if (Line.Direction == QLatin1String("Y"))
            return FuturesBase(S.BuyText, Q) + S.BuyTicks * Tick;
        return Q.Last;
    }
    const TSpreadStockPriceSet* set = S.Find(Line.Market, Line.AssetClass, Line.Direction);
    if (!set)
        return Q.Last;
    const double base = StockBase(set->BaseCode, Q);
    // A base of 10.50 with 2 points and a tick of 0.01 gives 10.52. The sign is the same for both
    // directions, so a lower price takes negative points.
    if (Line.Direction == QLatin1String("1") || Line.Direction == QLatin1String("2"))
        return base + set->Points * Tick;
    return base;
}

QString LinePriceType(const TSpreadPriceSettings& S, const TBasketLineKey& Line)
{
    if (IsBasketFutureMarket(Line.Market)) {
        const QString& text = Line.Direction == QLatin1String("X") ? S.SaleText : S.BuyText;
        return text == QStringLiteral("市价") ? QStringLiteral("1") : QStringLiteral("2");
    }
    const TSpreadStockPriceSet* set = S.Find(Line.Market, Line.AssetClass, Line.Direction);
    return set ? set->PriceType : QStringLiteral("0");
}

}  // namespace orders
