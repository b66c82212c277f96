#pragma once
// The one-letter vocabulary every futures window shares: futures markets, the four
// direction letters, close types, grid state icons and the text of a shortcut.

#include <QKeySequence>
#include <QString>

namespace futures {

// "3", "4", "7", "9"; an empty code is none.
bool IsFutureMarket(const QString& Market);
// A futures market and "V" or "W".
bool IsFutureLongSideDirection(const QString& Market, const QString& Direction);
// A futures market and "V" or "X".
bool IsFutureOpenDirection(const QString& Market, const QString& Direction);
// A futures market and price type "1".
bool IsFutureMarketOrder(const QString& Market, const QString& PriceType);
// V<->X, W<->Y on a futures market; Result is left alone otherwise.
void GetReverseFutureDirection(const QString& Market, const QString& Direction, QString& Result);
// As the value forms of futureorderservices.h; other letters leave Text as it was.
void GetFutureBuySellText(const QString& Direction, QString& Text);
void GetFutureOpenCloseText(const QString& Direction, QString& Text);
// From the direction cache: class "B" buys, "S" sells, else the letter is "Y" or "V".
bool IsBuyDirection(const QString& Market, const QString& Direction);
// The close type of a close letter under the desk's two close settings; combinations the
// desk never sends leave CloseType as it was.
void MapCloseTypeCode(bool SetA, bool SetB, const QString& Letter, QString& CloseType);
// Icon key and text of a state code in a grid column kind "1000".."1009"; codes not listed
// leave both alone. Always true.
bool GetStateIconText(const QString& Kind, const QString& Code, QString& IconKey, QString& Text);
// "Ctrl + Shift + Alt + A" of the first key of the sequence.
QString HotKeyToText(const QKeySequence& Key);

}  // namespace futures
