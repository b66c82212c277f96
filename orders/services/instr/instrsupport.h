#pragma once
// The instruction support unit: single values from the back office (sequences, server date
// and time, trade-day offsets, asset totals, one locked statement, one scalar), the asset-value
// expressions, and the small look-ups and batch-line routines of the instruction windows.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct REntrustDirection;

namespace orders {

class TIN_SINGLE_ENTRUST;
class TMULTIENTRUST;
class TMULTIFutureENTRUST;

// ----- asset-value expressions -----
// Net assets: cash, other profit less other expense, and every asset column of the row.
QString BuildNetAssetSql(const QString& Alias);
// Total assets: cash and every asset column, without other profit and expense.
QString BuildAssetSumSql(const QString& Alias);

// ----- single values -----
// Name must be an identifier (letters, digits, "_", "$", "#", an optional owner); raises otherwise.
int GetNextSequenceValue(const QString& Name);
int GetServerDateNum();
int GetServerTimeNum();
void BuildDateAddSql(int Date, int Days, QString& Sql);
// Mode 1: the nearest trade day at or beyond the calendar shift; 2: the N-th trade day, days
// the calendar lacks counted as calendar days; other: calendar days.
int OffsetTradeDate(int Date, int Days, const QString& Market, int Mode);
double GetFundAssetValue(int FundId);
// CombiId: an integer in text; raises otherwise.
double GetCombiAssetValue(const QString& CombiId);
// One statement at a time per module; a failure is logged and raised with the SQL.
void ExecuteSql(const QString& Sql);
// The first column of the first row; no row or null: 0 for numeric and date columns, empty
// text for strings, no value for other types.
void QueryScalarValue(const QString& Sql, QVariant& Value);

// ----- batch lines -----
// Lines of each asset unit keep their positions; within them the prices of type other than "0"
// come first (PriceTypesFirst) or last, then ascending (Ascending) or descending prices.
using TMultiEntrustList = std::vector<std::unique_ptr<TMULTIENTRUST>>;
bool GroupMultiEntrustsByAsset(TMultiEntrustList& List, bool Ascending, bool PriceTypesFirst);
// The futures build over the lines of multi-account futures trading.
using TMultiFutureEntrustList = std::vector<std::unique_ptr<TMULTIFutureENTRUST>>;
bool GroupMultiEntrustsByAsset(TMultiFutureEntrustList& List, bool Ascending, bool PriceTypesFirst);
// The list by RandomNum, then each asset unit's orders sorted among the positions that unit
// holds (GoesFirst(current, previous) exchanges the two); the units keep their random places.
void SortMultiEntrustsWithinUnits(
    TMultiEntrustList& List,
    const std::function<bool(const TMULTIENTRUST& Current, const TMULTIENTRUST& Previous)>& GoesFirst);
void SwapMultiEntrusts(TMULTIENTRUST& X, TMULTIENTRUST& Y);
void CopyMultiEntrust(TMULTIENTRUST& Dest, const TMULTIENTRUST& Source);
// Counterparty seat, engaged number and conditional-order fields keep the destination's values.
bool CopySingleEntrust(TIN_SINGLE_ENTRUST& Dest, const TIN_SINGLE_ENTRUST& Source);

// ----- look-ups -----
void MapAssetClassCodeCopy(const QString& Class, QString& Code);
void GetTimeInForce(const QString& PriceType, const QString& Market, QString& Text);
bool IsModeOneTarget(char Kind);
void GetDirectionDetailFlag(const QString& Market, const QString& Direction, const QString& PriceType, QString& Flag);
// Kind 1 instruction status, 2 or 3 execution progress; other kinds leave Text as it is.
void GetInstructionStatusName(int Kind, int Code, QString& Text);
void GetInstructionTargetAmountType(const QString& Section, const QString& Key, const QString& Default, QString& Value);
// The operator's configuration value of the section and key; Default when it is empty.
void ReadOperatorConfigValue(const QString& Section, const QString& Key, const QString& Default, QString& Value);
bool IsFlagOne(const QString& Text);
// "1" (or empty) rounds halves up, "2" truncates, "3" rounds any fraction up; other modes 0.
std::int64_t RoundByMode(const QString& Mode, double Amount);
// The first of the market's directions in "1;2;3;4;p;q" the stock type allows with that side.
void FindEntrustDirection(const QString& Side, const QString& Market, const QString& StockType, int CombiId, QString& Code);
int GetTradeUnitForDirection(const QString& InterCode, const QString& Direction);
// "1" for a buying direction row, "2" for a selling one, empty otherwise (or without a row).
QString DirectionSide(const REntrustDirection* Row);

}  // namespace orders
