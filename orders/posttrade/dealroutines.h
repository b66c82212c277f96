#pragma once
// The trade routines the deal pages share with the transfer command sender: the trade side of
// an entrust direction, the withdrawal of one entrust, and a query opener that logs the time
// each statement takes. They keep no state.

#include <QString>

class TKwDataSet;

namespace orders {

// "B" buy side, "S" sell side, "0" neither, from the direction's codes as the cache holds
// them: Known is false for a direction the cache does not know.
QString TradeSideOf(bool Known, const QString& StockDirection, const QString& FundDirection, const QString& Direction);
// The same for the cached direction of (Market, Direction).
QString GetTradeSide(const QString& Market, const QString& Direction);

// True when the back office took the withdrawal; otherwise false with its text in ErrMsg
// (the call's failure text, or the reply's own error).
bool WithdrawEntrust(const QString& Market, const QString& LaunchFlag, int ReportSerialNo, int EntrustSerialNo,
                     int OperatorNo, QString& ErrMsg);

// Reopens Query on Sql; a failure is logged with the statement and raised with its message.
void OpenQueryLogged(TKwDataSet& Query, const QString& Sql);

}  // namespace orders
