#pragma once
// The small routines the service-charge pages and their condition dialogs share, and the
// outline builders that turn the pages' ordered fee rows into subtotalled trees.

#include <QString>

#include <vector>

namespace orders {

// The UTC date and time parts without leading zeros, then a random number 0-9999.
QString MakeInstanceTag();
// A key of a subtotal row: the common value of its rows, else -1 (and -1 stays).
void MergeIntKey(int& Key, int Value);
void MergeTextKey(QString& Key, const QString& Value);
// Security codes: at most 8 asterisks and the last character, after trimming.
QString MaskAllButLast(const QString& Text);
// Quantities: every character an asterisk but commas, blanks and points (trimmed first;
// longer texts than 24 characters are masked the same way).
QString MaskDigits(const QString& Text);
// The business date of the reference-data cache as yyyymmdd (its server date without one).
int GetCacheDateNum();
// The trade day of market "1" before / after the date.
int PrevTradeDay(int Date);
int NextTradeDay(int Date);
void WriteLogWhen(bool Flag, const QString& Text);

// One fee row of the pages' queries; Layer is the tree level (1 as the query delivers it).
struct TFeeRow {
    int Date = 0;
    int FundId = 0;
    int AssetId = 0;
    QString Market;
    QString InterCode;
    QString Currency;
    double DealAmount = 0;
    double DealBalance = 0;
    double Fee = 0;
    int Layer = 1;
};

// The key columns the account page groups by, in the order of its dimension.
enum class TFeeKey { Date, Fund, Asset };

// The rows with subtotal rows inserted and every row's level set: level-1 totals over runs
// of one first key (above a run of two or more), level-2 subtotals over runs of one second
// key inside them (two or more rows; a single row is itself level 2), the rest level 3.
std::vector<TFeeRow> InsertTwoLevelTotals(const std::vector<TFeeRow>& Rows, TFeeKey First, TFeeKey Second, TFeeKey Third);
// One level: a total row above every run of two or more rows of one key (keys merged, sums),
// its rows level 2; a run of one row is level 1.
std::vector<TFeeRow> InsertGroupTotals(const std::vector<TFeeRow>& Rows, TFeeKey Key);

// One row of the commission page: the asset-day totals as the named query delivers them and
// the day values computed from them.
struct TCommissionRow {
    int Date = 0;
    int FundId = 0;
    int AssetId = 0;
    double TotalYj = 0;
    double TotalRealYj = 0;
    double DayYj = 0;
    double DayRealYj = 0;
    double DayYjDiff = 0;
    double YjDiff = 0;
    QString Key;  // date "|" unit
};

// The day commissions: Current (the day table's rows) go on top of History (newest first),
// each unit's rows are walked from its oldest, every row relabelled with the trade day its
// totals close (Prev of the unit's oldest, then the date of the row before it), the day
// values taken as differences to the unit's previous totals, and the rows of BaseDay dropped.
std::vector<TCommissionRow> CalcDailyCommission(const std::vector<TCommissionRow>& Current,
                                                const std::vector<TCommissionRow>& History, int BaseDay, int (*Prev)(int));

}  // namespace orders
