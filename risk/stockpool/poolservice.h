#pragma once
// Pool rows to "svc_stockpooloperator": a failed call or an error reply is shown after the
// caller's prefix; success refreshes the pool table copy "TTRADETYPES".

#include "framework/data/middleware/layouts/riskinterface.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace risk {

enum class TPoolCall { Ok, CallFailed, Refused };
// The rows in one call of Service; Text the call's failure or the reply's ErrMsg.
TPoolCall CallPoolRows(const QString& Service, std::span<const TInterfaceRecord* const> Rows, QString& Text);

bool CallPoolService(const std::vector<RIN_STOCKPOOL>& Rows, const QString& Prefix);

// Serial lists as the record's 99-byte text takes them: several texts rather than a cut one.
QStringList SplitSerialList(const QStringList& Serials, int Width = 99);

}  // namespace risk
