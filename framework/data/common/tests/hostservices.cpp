// The main program's services as a test executable exports them. Kept apart from the
// wrappers' translation units: the C names would otherwise sit beside their overloads.
#include "framework/data/common/exportdef.h"

#include "framework/data/common/tests/hostservices.h"

#include <stdexcept>

namespace hostservices {
QString operatorNo = QStringLiteral("8");
QString failSqlWith;
int sqlCalls = 0;
QString lastSql;
QString loginId = QStringLiteral("L1");
}  // namespace hostservices

TARN_EXPORT void GetOperatorNo(char16_t* value, int size)
{
    ToExportText(hostservices::operatorNo, value, size);
}

TARN_EXPORT int ExecuteSQL(const char16_t* sql, int reserved)
{
    ++hostservices::sqlCalls;
    hostservices::lastSql = FromExportText(sql);
    if (!hostservices::failSqlWith.isEmpty())
        throw std::runtime_error(hostservices::failSqlWith.toStdString());
    return reserved;
}

TARN_EXPORT long long GetSystemDateTime() { return 1700000000000LL; }

TARN_EXPORT void GetLoginID(char16_t* value, int size)
{
    ToExportText(hostservices::loginId, value, size);
}
