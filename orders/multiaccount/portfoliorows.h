#pragma once
// The rules of "组合分析" that work on row values alone: a security row's order from a typed
// amount or ratio, the cash its unit's buys reserve and what is left to buy with, and the
// marks of a unit against its warning and stop lines.

#include "orders/combi/combiinstrsupport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orders {

// The fields of a security row an order reads and writes.
struct TPortfolioOrderRow {
    int Layer = 4;
    QString InterCode, AssetClass, Market, StockType, Direction, PriceType, PriceTypeKey;
    double TotalValue = 0, AvgPrice = 0, CurrentAmount = 0, BuyUnit = 0, SaleUnit = 0, EnableAmount = 0;
    int CombiId = 0;
    int InputPrice = 1;  // 1 priced by the settings, 2 typed
    double Price = 0, LastPrice = 0, UpLimit = 0, DownLimit = 0;
    double BuyPrice1 = 0, SalePrice1 = 0, BuyPrice3 = 0, SalePrice3 = 0, BuyPrice5 = 0, SalePrice5 = 0;
    double CurrencyRate = 1;
    double InstrValue = 0, TargetAmount = 0, TargetValue = 0, TargetValueCurrency = 0, InstrAmount = 0, TargetRatio = 0;
    bool SaleFlag = false;
    QStringList PriceTypeNames, PriceTypeKeys;  // the row's pick lists
};

// What the rules look up: the buy ("1") or sell ("2") direction of a security, a price type's
// name and its direction-detail flag ("1": priced at the last price), a bond's interest.
struct TPortfolioLookups {
    std::function<QString(const QString& Side, const QString& Market, const QString& StockType, int CombiId)> Direction;
    std::function<QString(const QString& Market, const QString& Direction, const QString& PriceType)> PriceTypeName;
    std::function<QString(const QString& Market, const QString& Direction, const QString& PriceType)> PriceTypeFlag;
    // The interest a bond is priced with, or nothing (false).
    std::function<bool(const QString& InterCode, double& Interest)> BondInterest;
};
// The cache's lookups.
TPortfolioLookups CachePortfolioLookups();

// "1" for "1" and "3" (buying), "2" for "2" and "4" (selling), else "0".
QString DirectionKind(const QString& Direction);
// The row field a price level code prices at.
QString PriceLevelField(const QString& Code);
// The value of an order: amount × price (the last price without one), bonds with interest.
double EntrustValue(const QString& AssetClass, const QString& InterCode, double LastPrice, double Price, double Amount,
                    const TPortfolioLookups& Lookups);
// Price with a bond's interest.
double PricedWithInterest(const QString& AssetClass, const QString& InterCode, double Price,
                          const TPortfolioLookups& Lookups);

// A wished amount (Kind 3, signed) or target ratio in percent (Kind 4) turned into a whole-lot
// order with direction and price; only on a security row. False on any other row.
bool ApplyRowOrder(TPortfolioOrderRow& Row, int Kind, double X, const std::vector<TCombiPriceRule>& Settings,
                   const TPortfolioLookups& Lookups);

// One balance line: an account's unit's cash in a currency and market.
struct TBalanceLine {
    QString Fund, Asset, Currency, Market;
    double Enable = 0;   // as queried
    double Reserve = 0;  // left after the buys entered
};
// The line a security of the market uses: markets "1" and "2" share the "1" line (the "2" line
// without one). With an empty Fund any account matches. -1 when none.
int FindBalanceLine(const std::vector<TBalanceLine>& Lines, const QString& Fund, const QString& Asset,
                    const QString& Currency, const QString& Market);

// A security row's availability figures.
struct TReserveRow {
    int Layer = 4;  // rows of other layers carry only their layer
    QString Fund, Asset, Currency, Market, AssetClass, InterCode;
    double InstrAmount = 0, InstrValue = 0, Price = 0, LastPrice = 0, BuyUnit = 0;
    double EnableBuyAmount = 0, CurEnableBalance = 0;
};
// The unit's reserves after its buys, and what each of its rows may still buy.
void RecomputeReserves(std::vector<TBalanceLine>& Lines, std::vector<TReserveRow>& Rows, const QString& Asset,
                       const TPortfolioLookups& Lookups);
// After a typed value changed a reserve: the rows of the account, unit, currency and market
// (markets "1" and "2" as one) from the group of row From (its nearest row below layer 4) to the
// next first-level row may buy what the reserve allows.
void UpdateEnableBuyAmounts(std::vector<TReserveRow>& Rows, size_t From, const QString& Fund, const QString& Asset,
                            double Reserve, const QString& Currency, const QString& Market,
                            const TPortfolioLookups& Lookups);
// Reserve changed by Delta: false (nothing changed) without a line or above the queried cash.
bool ReserveBalance(std::vector<TBalanceLine>& Lines, const QString& Fund, const QString& Asset, double Delta,
                    const QString& Currency, const QString& Market, double& Reserve);
// The buyable amount at a reserve.
double BuyableAmount(double Reserve, double Price, double BuyUnit);

// A unit against its lines: "显示正常", "显示触警" and "显示止损" as checked.
bool UnitShown(double Value, double Warning, double Stop, bool Normal, bool Warned, bool Stopped);
// "平仓", "预警" or "正常" for the export.
QString UnitState(double Value, double Warning, double Stop);

}  // namespace orders

namespace orders {

// ----- typed input in the grid --------------------------------------------------------------

// What the checks of a typed ratio, amount or price read of the row and its security.
struct TTypedRow {
    double CopyRatio = 0, CurrentRatio = 0, TotalValue = 0, EnableBalance = 0, EnableAmount = 0, OldBalance = 0;
    double Price = 0, LastPrice = 0, InstrAmount = 0, UpLimit = 0, DownLimit = 0;
    QString Direction, PriceTypeKey, AssetClass, PriceMode;
};
struct TTypedChecks {
    bool CheckBalance = true, CheckAmount = true;
    QString ObjectWord = QStringLiteral("委托");
    QString AskAtLimits = QStringLiteral("1");  // system parameter 10124
    // The direction-detail flag of a price-type code for the row ("1": a market-price type).
    std::function<QString(const QString& Code)> TypeFlag;
    std::function<bool(double Price)> TickValid;
    std::function<QString(double Limit)> FormatLimit;
    std::function<bool(const QString& Question)> Ask;
};
struct TTypedResult {
    enum { Store, Refuse, Discard } Result = Store;
    QString Message;
    double Value = 0;
    int InputPrice = 0;           // a price: 1 priced by the settings, 2 kept as typed
    bool TakesLimitType = false;  // a price on a row without a type: "限价" from now on
};
TTypedResult CheckTypedRatio(const QString& Text, const TTypedRow& Row, const TTypedChecks& Checks);
TTypedResult CheckTypedAmount(const QString& Text, const TTypedRow& Row, const TTypedChecks& Checks);
TTypedResult CheckTypedPrice(const QString& Text, const TTypedRow& Row, const TTypedChecks& Checks);

// ----- a group's change shared over its rows ----------------------------------------------

inline constexpr double kShareStop = -1e17;  // a child value left here stops the group's share

struct TShareAccumulators {
    double Given = 0, WeightDone = 0, Frozen = 0, WeightTotal = 0, Target = 0;
};
// A child row of the group being shared, with what the share writes.
struct TShareRow : TPortfolioOrderRow {
    bool CashNode = false, Frozen = false;
    QString StopFlag;
    double CopyRatio = 0, CurrentRatio = 0, CurrentValueCurrency = 0;
    double AmountShare = 0, BalanceShare = 0, FrozenAmount = 0, FrozenBalance = 0, FroamtShare = 0, FrobleShare = 0;
};
struct TShareOptions {
    bool SaleSkipStop = false, SaleUseStockTypes = false;
    QString UseStockTypes;
};
enum class TShareEdit { Ratio, Amount, Frozen, Sale, Select };
// One child's part of a group's edit. NewValue starts at kShareStop and returns the value the
// tree writes into the child's edited field; left at kShareStop, the tree stops sharing. Child
// fields besides the edited one are written into Child.
void ShareChild(TShareEdit Edit, double GroupNew, double Remainder, double ChildOld, TShareRow& Child,
                TShareAccumulators& Acc, const std::vector<TCombiPriceRule>& Settings, const TPortfolioLookups& Lookups,
                const TShareOptions& Options, double& NewValue);

// One security row of a securities group adjusted to a template: its weight (BalanceShare) takes
// its part of what is left of the group's value (Acc.Target) in whole lots, a sale capped by the
// sellable amount, priced always by the settings, at 0 when that price lies beyond the day's
// limits. A row out of the template that would be sold is left as it is (false, not counted)
// unless SellUnweighted.
bool ShareByTemplate(TShareRow& Child, TShareAccumulators& Acc, bool SellUnweighted,
                     const std::vector<TCombiPriceRule>& Settings, const TPortfolioLookups& Lookups);

}  // namespace orders
