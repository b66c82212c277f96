#pragma once
// What the multi-asset combination window and its parameter-set window share: the items of
// the dimension and template-kind pickers, the price rules of a set and their text in
// vc_prices_set, the price levels a direction offers, and the operator's "MultiAC_Instr"
// settings.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orders {

// "1|公司", ... by the company's account mode (1, 2 or 3).
QStringList CombiDimensionOneItems(int AccountMode);
// Dimension two for the chosen dimension one.
QStringList CombiDimensionTwoItems(const QString& DimensionOne, int AccountMode);
// "0|无", "3|指数", "4|公司", "5|个人".
QStringList CombiTemplateKindItems();
// Whether a template may be used with these dimensions.
bool CombiTemplateAllowed(const QString& DimensionOne, const QString& DimensionTwo, int AccountMode);

// One price rule: per market, asset class and direction a price type, a level and points.
struct TCombiPriceRule {
    QString Market, StockType, AssetClass, Direction, PriceType, PriceLevel;
    double Points = 0;
    bool SameKey(const TCombiPriceRule& o) const
    {
        return Market == o.Market && AssetClass == o.AssetClass && Direction == o.Direction;
    }
};
// Each rule's seven fields followed by "|", then ","; empty for no rule.
QString FormatPricesSet(const std::vector<TCombiPriceRule>& Rules);
// The rules of a text; empty parts (a trailing ",") give no rule.
std::vector<TCombiPriceRule> ParsePricesSet(const QString& Text);
// "spreading_stock_price": market, asset class, direction, price type, level and points joined
// by ",", each rule followed by "|"; no stock type.
QString FormatSpreadStockPrices(const std::vector<TCombiPriceRule>& Rules);
// Stops at the first rule whose market is empty.
std::vector<TCombiPriceRule> ParseSpreadStockPrices(const QString& Text);
// The level items a direction offers: the buying ones the selling side's levels, and back.
QStringList CombiPriceLevelItems(bool Buying);
// "最新价" for "1", ...; empty for an unknown level.
QString CombiPriceLevelName(const QString& Level);

// The operator's "MultiAC_Instr" settings; a missing or unreadable value takes its default.
struct TMultiACSettings {
    QString BuyPriceMode = QStringLiteral("0"), SalePriceMode = QStringLiteral("0");
    double BuyCloseMargin = 0, SaleCloseMargin = 0, BuyLastMargin = 0, SaleLastMargin = 0;
    QString InstrMode = QStringLiteral("0");
    bool DropSmallAmounts = false;
    int DropMinimum = 100;
    bool NeedConfirm = true, SuccessHint = true, SellOddShares = true;
};
TMultiACSettings ReadMultiACSettings();
inline const QString kMultiACSection = QStringLiteral("MultiAC_Instr");

// A typed target ratio: "+N", "-N", "*N", "/N" against the last accepted ratio, else the number
// itself; false for anything else and for a division by zero.
bool TypedRatioValue(const QString& Text, double LastRatio, double& Value);
// A typed number: false for anything that is not a finite number.
bool TypedNumber(const QString& Text, double& Value);

// A typed price against its security, for the portfolio and combination grids: the down and up
// limits (refused, or asked about under system parameter 10124; past the down limit the up limit
// is not looked at), the fixed-price mode at a price of 0 and the tick. Empty when it passes;
// Discard when the operator chose not to go on past a limit.
struct TTypedPriceLimits {
    QString ObjectWord, AskAtLimits, AssetClass, PriceMode;
    double UpLimit = 0, DownLimit = 0;
    std::function<bool(double Price)> TickValid;
    std::function<QString(double Limit)> FormatLimit;
    std::function<bool(const QString& Question)> Ask;
};
QString CheckTypedPriceLimits(double Price, const TTypedPriceLimits& Checks, bool& Discard);
// A limit price as its message shows it: with the decimals of the security's tick (0.01 without).
QString PriceLimitText(const QString& Market, const QString& StockType, double Limit);

// The numbers of a comma list of account ids; false when an entry is not a whole number.
bool ParseFundIdList(const QString& List, QStringList& Ids);

}  // namespace orders
