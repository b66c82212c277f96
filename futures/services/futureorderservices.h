#pragma once
// The futures order services the entrust store reads: the texts of the four futures
// direction letters.

#include <QString>

namespace futures {

// "V", "Y": "买入"; "X", "W": "卖出"; other letters: empty.
QString GetFutureBuySellText(const QString& Direction);
// "V", "X": "开仓"; "Y", "W": "平仓"; other letters: empty.
QString GetFutureOpenCloseText(const QString& Direction);

}  // namespace futures
