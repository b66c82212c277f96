#pragma once
// Repo and bond checks of the instruction and entrust windows: the bond yield, repo day counts,
// the actual repo rate with its fees against the set break-even price, bond end dates, and the
// actual price of special directions. Reference rows from the cache, figures from the back office.

#include <QString>

namespace orders {

// Yield in percent of the clean price; 0 when the database's figure is outside 0..100.
// Kind is the yield kind the database function takes ("1": to maturity).
double CalcBondYield(const QString& InterCode, int Date, double Price, const QString& Kind = QStringLiteral("1"));
int CalcTradeSpanDays(int Days, const QString& Market);
// The rate with the fees of the fund's seat and holder folded in, annualised over the occupied
// days; rounded halves to even, as the exchanges quote repo rates.
double CalcRepoActualPrice(int FundId, int CombiId, const QString& InterCode, const QString& Direction, int TermDays,
                           int UsedDays, double Rate);
// The formula alone, once the fee ratio of the seat and holder is known; TermDays and UsedDays
// as the market counts them (360 days a year in market "1", 365 elsewhere).
double RepoActualRate(const QString& Market, const QString& Direction, int TermDays, int UsedDays, double Rate,
                      double FeeRatio, int Decimals);
double GetRepoBasePrice(int FundId, const QString& Direction, int Days, QString& ControlType);
bool CheckRepoBreakEvenPrice(int FundId, int CombiId, const QString& Direction, const QString& InterCode, int Days,
                             double Price, double& Actual, QString& Message, bool Ask);
QString GetVirtualStockholder(const QString& Market, QString& Holder);
// The interbank market's virtual seat and holder; raises when either is missing.
void GetVirtualSeatAndHolder(const QString& Market, QString& Seat, QString& Holder);
// True when the user stopped the order.
bool ConfirmBondEndDate(const QString& InterCode, int EndDate, int Kind);
bool CheckBondEndDate(const QString& InterCode, int EndDate, int Kind, QString& Message);
double GetBondInterest(const QString& InterCode);
double GetSpecialFactPrice(const QString& InterCode, const QString& Direction, double Price);
// The price of an ordinary line: the face value of frozen class "2", else Price, or the last
// price (yesterday's close without one) when Price is 0.
double GetValuedPrice(const QString& InterCode, double Price);
int GetStockCategory(const QString& InterCode);
double ClearForRepoDirection(double Value, const QString& Direction);

// Rounding to Decimals places with halves to even.
double RoundHalfEven(double Value, int Decimals);

}  // namespace orders
