#pragma once
// The "同反向指令信息提示" dialog: other instructions on the same security in the same and in
// the opposite direction, before a new one is issued.

#include <QString>

namespace instructions {

// Runs both statements (an empty one has no panel); a panel without rows is hidden. True when
// the user continues, or when neither statement finds a row.
bool ShowSameReverseHint(int PresetFlag, const QString& SameSql, const QString& ReverseSql, int CombiId, int FundId);

}  // namespace instructions
