#pragma once
// The texts the instruction windows show for codes, numbers, dates and times: dictionary
// captions, the price modes, the status icons and the bounds of an approval step. Names are
// refnames.h's.

#include <QString>

namespace instructions::mgnt {

// The caption of a dictionary item; the key (or empty) when there is none or the look-up fails.
QString DictText(int No, const QString& Key, bool EmptyOnFailure = false);
// Empty for "0" and empty; else "hh:nn:ss" (other texts unchanged). A day is FormatIntDayText's.
QString TimeText(const QString& V);
// The instruction's price mode ("5" 市价, "1" 限价) and the entrust's price types.
QString PriceTypeText(const QString& V);
QString EntrustPriceTypeText(const QString& V);
// V as a number in the display format; empty stays empty.
QString Mask(const QString& V, const char* Picture);
// The status text of the icon map for a kind ("1001"...).
QString IconText(const char* Kind, const QString& V);
// "+∞"/"-∞" beyond ±9,999,999,990,000; else type "1" in 10,000s ("#,##0.0000"), type "2" in
// percent ("#,##0.00"), empty for other types.
QString FormatApproveBound(const QString& ControlType, double V);
// The icon kind of a status column ("1000"...), nullptr for other fields (upper-case names).
const char* IconKind(const QString& Field);

}  // namespace instructions::mgnt
