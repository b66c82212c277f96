#pragma once
// The day's deals of one security as points of the intraday chart, read from the real-deal
// cache, which gives each deal's minute whether the deal was loaded or pushed.

#include "quotes/trendform/trenddata.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace trendform {
class TFrmTrendForm;
}

namespace orders {

// hhmm as the chart reads it: the hour and the minutes without leading zeros ("9:35", "10:5").
QString TradePointTime(int Hhmm);
// One point per line "amount|price|direction|hhmm" (a time that is no number counts as 1500);
// a direction whose buy flag (entrust directions of Market) is "1" is kind 0, the rest kind 1.
std::vector<TPPointValue> TradePointsOf(const QStringList& Deals, const QString& Market);
// The chart's point list becomes the security's deals, drawn when there is one; a failure is
// logged ("行情画点异常 ") and the chart goes on without them.
void ShowDayTradePoints(trendform::TFrmTrendForm* Trend, const QString& InterCode, const QString& Market);

// A security as a quote board shows it: its limits (ratio 0: none) fill rows 1 and 2.
struct TBoardSecurity {
    QString Market, ReportCode, InterCode, Name;
    double YesterdayClose = 0, Up = 0, Down = 0, UpRatio = 0, DownRatio = 0;
};
// Switches the board: the chart, the limit and bond rows, the asynchronous quote request
// (its number in RequestId) and the day's deals; false when the chart refused.
bool SwitchQuoteBoard(trendform::TFrmTrendForm* Board, const TBoardSecurity& Security, int& RequestId);

}  // namespace orders
