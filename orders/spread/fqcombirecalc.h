#pragma once
// The basket's arithmetic of copies: each row's amount for the direction and copies chosen,
// the share of the sellable amount it takes, and the copies the account can trade.

#include <QString>

#include <vector>

namespace orders {

// A row's order amount. Directions "1"/"2" buy/sell the stock, "X"/"Y" open/close the futures
// line; "2" and "Y" are capped by Cap. StockOneCopy: 0 copies give one copy of a stock (the
// futures line always gets one copy at 0 copies).
double TargetAmount(const QString& Direction, double BaseAmount, int FutureLots, int Copies, double Cap, bool StockOneCopy);

// The share (in %) of the sellable or closable amount the copies take; 0 without one.
double CalcWeightRatio(double BaseAmount, int Copies, double EnableAmount);

// One selected row as the copies calculation reads it.
struct TCopiesRow {
    bool Future = false;
    double BaseAmount = 0;  // one copy
    double EntrustPrice = 0, LastPrice = 0, PreClose = 0;
    double Multiple = 0, DepositRatio = 0;
    double EnableBalance = 0;  // cash (stocks) or margin (futures)
    double EnableAmount = 0;   // sellable or closable
};

// The price a row is valued at: the order's, else the last, else the previous close.
double CopiesPrice(const TCopiesRow& Row);

// Copies an opening allows: the cash over one copy's stock value, the margin over one copy's
// futures margin, the smaller of the two when both kinds are selected; never below 0.
int CalcOpenCopies(const std::vector<TCopiesRow>& Rows, double& StockValue, double& FutureMargin);
// Copies a closing allows: the smallest sellable (closable) over one copy's amount.
int CalcCloseCopies(const std::vector<TCopiesRow>& Rows);

}  // namespace orders
