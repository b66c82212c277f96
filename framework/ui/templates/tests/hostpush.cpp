/*
 * Records what the code under test pushes and executes in globals of hostpush, and answers as
 * operator 2 of company 1. A test sets failWith or sqlFailure before the call and reads the
 * recorded texts after it; nothing here resets them between tests.
 */
#include "framework/ui/templates/tests/hostpush.h"

#include "framework/data/common/exportdef.h"

#include <QDateTime>

#include <stdexcept>

namespace hostpush {
QStringList pushes;
int failWith = 0;
QByteArray lastBody;
}  // namespace hostpush

TARN_EXPORT int PushMsg(unsigned char kind, const char16_t* msgNo, const char16_t* filter, const char* packed,
                        int packedLen, char16_t* errMsg, int errSize)
{
    hostpush::pushes << FromExportText(msgNo) + QLatin1Char('|') + FromExportText(filter);
    hostpush::lastBody = QByteArray(packed, packedLen);
    // The push is recorded before it fails, so a test can still check what a refused push carried.
    if (hostpush::failWith != 0) {
        ToExportText(QStringLiteral("推送通道已断开"), errMsg, errSize);
        return hostpush::failWith;
    }
    // Without failWith, kind 50 succeeds; another kind gives -1 and leaves errMsg untouched.
    return kind == 50 ? 0 : -1;
}

TARN_EXPORT void GetOperatorNo(char16_t* value, int size) { ToExportText(QStringLiteral("2"), value, size); }
TARN_EXPORT void GetCompanyNo(char16_t* value, int size) { ToExportText(QStringLiteral("1"), value, size); }

namespace hostpush {
QString sqlFailure;
QString lastSql;
}  // namespace hostpush

TARN_EXPORT int ExecuteSQL(const char16_t* sql, int reserved)
{
    hostpush::lastSql = FromExportText(sql);
    if (!hostpush::sqlFailure.isEmpty())
        throw std::runtime_error(hostpush::sqlFailure.toStdString());
    return reserved;
}

TARN_EXPORT long long GetSystemDateTime() { return QDateTime::currentMSecsSinceEpoch(); }
