#pragma once
// Minutes of the day against trading-minute indexes of the futures markets: the quote
// library counts trade times in trading minutes only, without the midday gap.

#include <QString>

namespace futures {

// 1 for the first morning minute; -1 outside the sessions; 0 for a market without a table.
int MinuteToIndex(const QString& Market, int Minute);
// -1 for an index past the table; 0 for a market without a table.
int IndexToMinute(const QString& Market, int Index);
int CurrentMinuteIndex(const QString& Market);
// "hh:mm"; "00:00" for an index past the table.
QString IndexToTimeText(const QString& Market, int Index);

}  // namespace futures
