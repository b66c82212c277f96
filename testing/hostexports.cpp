#include "testing/hostexports.h"

#include "framework/data/common/exportdef.h"

#include <stdexcept>
#include <thread>

namespace testing_support::host {

HostState& State()
{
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
    ++s.sqlCalls;
    s.lastSql = FromExportText(sql);
    if (!s.sqlFailure.isEmpty())
        throw std::runtime_error(s.sqlFailure.toStdString());
    return reserved;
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
    return t.isValid() ? t.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}

TARN_EXPORT void WriteLog(int level, const char16_t* text)
{
    std::lock_guard<std::mutex> g(Lock());
    State().logLines << QString::number(level) + QLatin1Char('|') + FromExportText(text);
}

// The main program runs the routine on its background pool; here it runs on its own thread
// and is waited for, so a test sees its effects when the call returns.
TARN_EXPORT int ExecuteInThread(void (*proc)(void* data, const char16_t* name), void* data, const char16_t* name)
{
    const QString task = FromExportText(name);
    {
        std::lock_guard<std::mutex> g(Lock());
        State().threadTasks << task;
        if (State().threadResult != 0)
            return State().threadResult;
    }
    std::function<void()> enter, leave;
    {
        std::lock_guard<std::mutex> g(Lock());
        enter = State().threadEnter;
        leave = State().threadLeave;
    }
    std::thread worker([proc, data, task, enter, leave] {
        if (enter)
            enter();
        proc(data, reinterpret_cast<const char16_t*>(task.utf16()));
        if (leave)
            leave();
    });
    worker.join();
    return 0;
}

TARN_EXPORT int PushMsg(unsigned char kind, const char16_t* msgNo, const char16_t* filter, const char* packed,
                        int packedLen, char16_t* errMsg, int errSize)
{
    auto& s = State();
    s.pushes << FromExportText(msgNo) + QLatin1Char('|') + FromExportText(filter);
    s.lastPushBody = QByteArray(packed, packedLen);
    if (s.pushFailWith != 0) {
        ToExportText(QStringLiteral("推送通道已断开"), errMsg, errSize);
        return s.pushFailWith;
    }
    if (s.pushRelay)
        return s.pushRelay(kind, FromExportText(msgNo), FromExportText(filter), s.lastPushBody);
    return kind == 50 ? 0 : -1;
}
