#pragma once
// What the fax forms of open-fund applications write into their places: the amount in its
// boxes and in capital numerals. The documents themselves are filled by the document layer.

#include <QString>

#include <utility>
#include <vector>

namespace otc {

using TBookmarkTexts = std::vector<std::pair<QString, QString>>;

// bmBalance10 … bmBalance1, bmBalance0, bmBalance01, bmBalance02 from "00000000000.00": for a
// subscription ("p", "D") the leading zeros blank and the last of them "￥" (below 1: nine
// blanks, "￥", then the units); for other directions every leading zero "X". Empty for an
// amount that needs more than the eleven integer boxes.
TBookmarkTexts FillAmountBoxes(double Value, const QString& Direction);

// bmBaiYi … bmFen: the amount in fen, halves up, right-aligned in 15 slots as 零 壹 … 玖 (at
// least down to the yuan), "X" in the slot before the highest digit, blanks elsewhere.
TBookmarkTexts FillCapitalAmount(double Value);

}  // namespace otc
