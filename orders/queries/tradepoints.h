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

}  // namespace orders
