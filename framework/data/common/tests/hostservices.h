#pragma once
// Knobs of the services the test executable exports.
#include <QString>

namespace hostservices {
extern QString operatorNo;
extern QString failSqlWith;  // non-empty: ExecuteSQL fails with this text
extern int sqlCalls;
extern QString lastSql;
extern QString loginId;
}  // namespace hostservices
