/*
 * Plays the host program for libraries that look up its exports by name. The exports answer from
 * one shared HostState, which a test fills beforehand and reads afterwards for the statements, log
 * lines and pushes recorded there. ResetHost puts the defaults back between cases. The plain
 * getters and the log take Lock(); the SQL and push exports call the test's own functions without
 * it.
 */
#include "testing/hostexports.h"

#include "framework/data/common/exportdef.h"
#include "testing/testclock.h"

#include <stdexcept>

namespace testing_support::host {

HostState& State()
{
    // Built on first use, so it is ready however early an export is called.
    static HostState state;
    return state;
}

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

void ResetHost()
{
    std::lock_guard<std::mutex> g(Lock());
    // Drops the runners and the recorded calls along with the values.
    State() = HostState();
}

}  // namespace testing_support::host

namespace {
using testing_support::host::Lock;
using testing_support::host::State;

void Fill(const QString& value, char16_t* buffer, int size)
{
    ToExportText(value, buffer, size);
}
}  // namespace

TARN_EXPORT int ExecuteSQL(const char16_t* sql, int reserved)
{
    auto& s = State();
    // Counted and kept before the outcome is chosen, so a failing statement is recorded too. A set
    // failure wins over the runner; with neither, the caller gets its own reserved value back.
    ++s.sqlCalls;
    s.lastSql = FromExportText(sql);
    if (!s.sqlFailure.isEmpty())
        throw std::runtime_error(s.sqlFailure.toStdString());
    if (s.sqlRunner)
        return s.sqlRunner(s.lastSql);
    return reserved;
}

TARN_EXPORT int FetchSQL(const char16_t* sql, int, char16_t* value, int size)
{
    auto& s = State();
    QString text;
    // No runner, or one that returns false, gives 0 and an empty text; otherwise the result is 3
    // with the text filled in. The buffer is written either way.
    if (!s.fetchRunner || !s.fetchRunner(FromExportText(sql), text)) {
        Fill(QString(), value, size);
        return 0;
    }
    Fill(text, value, size);
    return 3;
}

TARN_EXPORT void GetOperatorNo(char16_t* value, int size)
{
    std::lock_guard<std::mutex> g(Lock());
    Fill(State().operatorNo, value, size);
}
TARN_EXPORT void GetCompanyNo(char16_t* value, int size)
{
    std::lock_guard<std::mutex> g(Lock());
    Fill(State().companyNo, value, size);
}
TARN_EXPORT void GetSessionID(char16_t* value, int size)
{
    std::lock_guard<std::mutex> g(Lock());
    Fill(State().sessionId, value, size);
}
TARN_EXPORT void GetLoginID(char16_t* value, int size)
{
    std::lock_guard<std::mutex> g(Lock());
    Fill(State().loginId, value, size);
}
TARN_EXPORT void GetMac(char16_t* value, int size)
{
    std::lock_guard<std::mutex> g(Lock());
    Fill(State().mac, value, size);
}
TARN_EXPORT void GetIP(char16_t* value, int size)
{
    std::lock_guard<std::mutex> g(Lock());
    Fill(State().ip, value, size);
}

TARN_EXPORT long long GetSystemDateTime()
{
    std::lock_guard<std::mutex> g(Lock());
    const QDateTime& t = State().systemDateTime;
    // Milliseconds since the epoch; without a valid time set by the test, the fixed test clock
    // answers.
    return t.isValid() ? t.toMSecsSinceEpoch() : testing_support::TestBusinessNow().toMSecsSinceEpoch();
}

TARN_EXPORT bool GetMountAutoSet()
{
    std::lock_guard<std::mutex> g(Lock());
    return State().mountAutoSet;
}

TARN_EXPORT bool GetSecConfirm()
{
    std::lock_guard<std::mutex> g(Lock());
    return State().secConfirm;
}

TARN_EXPORT bool GetNextdayEntrConfirm()
{
    std::lock_guard<std::mutex> g(Lock());
    return State().nextdayConfirm;
}

TARN_EXPORT bool GetResConfirm()
{
    std::lock_guard<std::mutex> g(Lock());
    return State().resConfirm;
}

TARN_EXPORT bool GetRefFundAsset()
{
    std::lock_guard<std::mutex> g(Lock());
    return State().refFundAsset;
}

TARN_EXPORT void WriteLog(int level, const char16_t* text)
{
    std::lock_guard<std::mutex> g(Lock());
    // Kept as level and text, such as "2|text".
    State().logLines << QString::number(level) + QLatin1Char('|') + FromExportText(text);
}

TARN_EXPORT int PushMsg(unsigned char kind, const char16_t* msgNo, const char16_t* filter, const char* packed, int packedLen,
                        char16_t* errMsg, int errSize)
{
    auto& s = State();
    s.pushes << FromExportText(msgNo) + QLatin1Char('|') + FromExportText(filter);
    // Copied by length, so zero bytes inside the body survive.
    s.lastPushBody = QByteArray(packed, packedLen);
    // The push is already recorded when it fails. A set failure comes before the relay, and only
    // it writes the error text; with neither, kind 50 succeeds and other kinds give -1.
    if (s.pushFailWith != 0) {
        ToExportText(QStringLiteral("推送通道已断开"), errMsg, errSize);
        return s.pushFailWith;
    }
    if (s.pushRelay)
        return s.pushRelay(kind, FromExportText(msgNo), FromExportText(filter), s.lastPushBody);
    return kind == 50 ? 0 : -1;
}
