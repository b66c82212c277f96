#pragma once
// The names the desks show for the codes and ids of the reference tables, from the cache:
// empty when the cache (or the table) does not know the code.

#include <QHash>
#include <QString>

QString FundName(int FundId);
QString AssetName(int AssetId);
QString CombiName(int CombiId);
QString MarketName(const QString& Market);
QString DirectionName(const QString& Market, const QString& Direction);
QString OperatorName(int OperatorNo);
QString StockName(const QString& InterCode);
// The name of a security type in its market.
QString StockTypeName(const QString& Market, const QString& Type);
// The caption of a dictionary item.
QString DictionaryName(int Dictionary, const QString& Key);
// The name the market gives the price type for the direction.
QString PriceTypeName(const QString& Market, const QString& Direction, const QString& PriceType);

// What a code the rows hold as text reads when the cache has no name for it. An empty code
// reads empty whatever the fallback.
enum class TNameFallback {
    Empty,   // nothing
    Code,    // the code itself
    Mixed,   // the code itself; "-1" (several at once) reads "混合"
    Nobody,  // the code itself; "-1" (several at once) and an operator "0" (nobody yet) read empty
};
QString FundName(const QString& Id, TNameFallback Fallback);
QString AssetName(const QString& Id, TNameFallback Fallback);
QString CombiName(const QString& Id, TNameFallback Fallback);
QString OperatorName(const QString& No, TNameFallback Fallback);
QString MarketName(const QString& Market, TNameFallback Fallback);
QString DirectionName(const QString& Market, const QString& Direction, TNameFallback Fallback);
QString StockName(const QString& InterCode, TNameFallback Fallback);
QString DictionaryName(int Dictionary, const QString& Key, TNameFallback Fallback);
// The same for an id the rows hold as a number.
QString FundName(int FundId, TNameFallback Fallback);
QString AssetName(int AssetId, TNameFallback Fallback);
// The name of a combination's asset unit; empty when the cache does not know the combination
// or its unit.
QString CombiAssetName(int CombiId);
// The same as the instruction windows show it: "-1" is "混合", empty for a combination the cache
// does not know, the unit's number for a unit it does not know.
QString CombiAssetName(const QString& CombiId);
// The same for a combination the rows hold as text, by the fallback.
QString CombiAssetName(const QString& CombiId, TNameFallback Fallback);
// A security's name by its market and report code; empty when the cache does not know it.
QString StockNameByReport(const QString& Market, const QString& ReportCode);
// A counterparty's name; empty when the cache does not know it.
QString TradeRivalName(int RivalId);
QString TradeRivalName(const QString& RivalId, TNameFallback Fallback);
// The decimals a price of the security is shown with, from its tick (a futures contract's
// tick, else the step of the band its last price lies in); -1 when the cache does not know it.
int StockPriceDecimals(const QString& InterCode);
// The same by market and report code.
int StockPriceDecimals(const QString& Market, const QString& ReportCode);
// The decimals of a row's price: by its inter code, else by its market and report code; -1
// when neither is known.
int RowPriceDecimals(const QString& InterCode, const QString& Market, const QString& ReportCode);
// Decimals of a tick: 0.01 gives 2, 0.2 gives 1, 5 gives 0; -1 for no tick.
int TickDecimals(double Tick);
// A price with the given decimals and thousands separators; two decimals for -1 (a security
// the cache does not know).
QString PriceTextWithDecimals(double Price, int Decimals);

// The names for a window that asks them per painted cell: each code asked of the cache once
// until Clear (a reload). Empty when the cache does not know the code, as the functions above.
class TNameMemo {
public:
    QString FundName(int FundId);
    QString AssetName(int AssetId);
    QString CombiName(int CombiId);
    QString MarketName(const QString& Market);
    QString OperatorName(int OperatorNo);
    QString StockName(const QString& InterCode);
    void Clear();

private:
    QHash<int, QString> funds_, assets_, combis_, operators_;
    QHash<QString, QString> markets_, stocks_;
};

// Prices by the security's decimals for a grid that paints them again and again: each
// security's decimals asked of the cache once until Clear (a reload, whose prices may lie in
// other bands). A price of nought reads empty.
class TStockPriceTexts {
public:
    QString Text(const QString& InterCode, double Price);
    void Clear() { decimals_.clear(); }

private:
    QHash<QString, int> decimals_;
};
