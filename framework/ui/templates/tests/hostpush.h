#pragma once
// The main program's push service as the test executable exports it.
#include <QString>
#include <QStringList>

namespace hostpush {
extern QStringList pushes;   // "msgNo|filter" in order
extern int failWith;         // non-zero: PushMsg answers this code
extern QByteArray lastBody;  // packed record of the last push
extern QString sqlFailure;   // non-empty: ExecuteSQL fails with it
extern QString lastSql;
}  // namespace hostpush
