/*
 * Calls services that the running program exports, each found by name through FindHostFunction and
 * cast to the signature its wrapper expects. Text goes out as pointers into the caller's QStrings
 * and comes back through zeroed buffers owned by the wrapper. Calls into an export run inside
 * Guarded, so callers see a std::exception from there as a KwError, the same type a failed lookup
 * raises. The flow-line functions at the end build on this: they stamp an item with ServerNow and
 * hand it to AddFlowInfo.
 */
#include "framework/data/common/tarninterface.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/middleware/bizpacket.h"

#include <QFileInfo>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <vector>
#include <stdexcept>

namespace {

// The pointer refers to the string's own zero-terminated buffer, so it holds only while that
// string lives unchanged. The wrappers take it inside the call expression for that reason.
const char16_t* U16(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.utf16());
}

// Nothing checks the cast: the lookup knows only the name, so Fn must match the export's real
// signature or the call is undefined. The result is never null, because a missing export throws.
template <typename Fn>
Fn Host(const char* name)
{
    return reinterpret_cast<Fn>(FindHostFunction(name));
}

// Runs an export call, turning its std::exception into the framework's error.
template <typename Call>
auto Guarded(Call&& call) -> decltype(call())
{
    try {
        return call();
    } catch (const KwError&) {
        // Caught ahead of std::exception so that a KwError passes through as it is instead of
        // being rebuilt from what().
        throw;
    } catch (const std::exception& e) {
        throw KwError(QString::fromUtf8(e.what()));
    }
}

void FillText(const char* name, QString& value, const QString& preset)
{
    // Set before the lookup, so the preset is what the caller is left with when the lookup or the
    // call throws. GetLoginID without its export leaves "0" and still raises KwError; after a call
    // that succeeds the export's text replaces the preset, even when it is empty.
    value = preset;
    const auto fn = Host<void (*)(char16_t*, int)>(name);
    // Zero-filled, so an export that writes nothing yields an empty text. The 1024 units include
    // the terminator, at which fromUtf16 stops.
    std::array<char16_t, 1024> buffer{};
    Guarded([&] { fn(buffer.data(), int(buffer.size())); });
    value = QString::fromUtf16(buffer.data());
}

template <typename R>
R CallNoArgs(const char* name)
{
    const auto fn = Host<R (*)()>(name);
    return Guarded([&] { return fn(); });
}

}  // namespace

void* FindHostFunction(const char* name)
{
    // The program's name only for the error: hot callers (flow lines per deal) find it.
    const auto fileName = [] { return QFileInfo(ExecutableFilePath()).fileName(); };
    // The program stays loaded: its handle is kept and each export searched once.
    static const struct Self {
        // A null file name means the main program itself. The static is initialised once, also
        // when threads race for it, so a failed open is kept too and reported on each later call.
        void* handle = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
        // Must stay declared after handle: members are initialised in that order, and dlerror
        // tells of the most recent failure only.
        QString error = [this] {
            const char* err = handle ? nullptr : dlerror();
            return QString::fromLocal8Bit(err ? err : "");
        }();
    } self;
    // The leading "[" is more than decoration: AddFlowInfo tells this failure from a missing
    // export by it.
    if (!self.handle)
        throw KwError(QLatin1Char('[') + fileName() + QLatin1Char(']') + self.error);
    void* fn = FindKeptExport(self.handle, name);
    if (!fn)
        throw KwError(fileName() + QStringLiteral("文件中未找到函数") + QString::fromLatin1(name));
    return fn;
}

int ExecuteSQL(const QString& SQL, int Reserved)
{
    const auto fn = Host<int (*)(const char16_t*, int)>("ExecuteSQL");
    return Guarded([&] { return fn(U16(SQL), Reserved); });
}

void GetActiveMenuNo(QString& MenuNo)
{
    FillText("GetActiveMenuNo", MenuNo, QString());
}

void WriteLog(int Level, const QString& Text)
{
    const auto fn = Host<void (*)(int, const char16_t*)>("WriteLog");
    Guarded([&] { fn(Level, U16(Text)); });
}

void GetSessionID(QString& SessionID)
{
    FillText("GetSessionID", SessionID, QStringLiteral("0"));
}
void GetLoginID(QString& LoginID)
{
    FillText("GetLoginID", LoginID, QStringLiteral("0"));
}
void GetOperatorNo(QString& OperatorNo)
{
    FillText("GetOperatorNo", OperatorNo, QStringLiteral("0"));
}
void GetCompanyNo(QString& CompanyNo)
{
    FillText("GetCompanyNo", CompanyNo, QStringLiteral("0"));
}
int GetHqMode()
{
    return CallNoArgs<int>("GetHqMode");
}

QDateTime GetSystemDateTime()
{
    return QDateTime::fromMSecsSinceEpoch(CallNoArgs<long long>("GetSystemDateTime"));
}

// Guarded and FindHostFunction both raise KwError, so a missing and a failing export end alike in
// the fallback and the caller gets a usable time.
QDateTime ServerNow()
{
    try {
        const QDateTime now = GetSystemDateTime();
        // A count of zero or less is taken as no answer, so 1970 is never handed out as the
        // current time.
        if (now.isValid() && now.toMSecsSinceEpoch() > 0)
            return now;
    } catch (const KwError&) {
        // No frame time: the machine's clock below.
    }
    return QDateTime::currentDateTime();
}

bool IsDebug()
{
    return CallNoArgs<bool>("IsDebug");
}
void GetComputerName(QString& Value)
{
    FillText("GetComputerName", Value, QString());
}
void GetMac(QString& Value)
{
    FillText("GetMac", Value, QString());
}
void GetIP(QString& Value)
{
    FillText("GetIP", Value, QString());
}
void GetVolInfo(QString& Value)
{
    FillText("GetVolInfo", Value, QString());
}
bool GetMountAutoSet()
{
    return CallNoArgs<bool>("GetMountAutoSet");
}
bool GetSecConfirm()
{
    return CallNoArgs<bool>("GetSecConfirm");
}
bool GetNextdayEntrConfirm()
{
    return CallNoArgs<bool>("GetNextdayEntrConfirm");
}
bool GetResConfirm()
{
    return CallNoArgs<bool>("GetResConfirm");
}
bool GetRefFundAsset()
{
    return CallNoArgs<bool>("GetRefFundAsset");
}

int ExecuteInThread(tarn_host::TThreadProc Proc, void* Data, const QString& Name)
{
    const auto fn = Host<int (*)(tarn_host::TThreadProc, void*, const char16_t*)>("ExecuteInThread");
    return Guarded([&] { return fn(Proc, Data, U16(Name)); });
}

int PushMsg(quint8 Kind, const QString& MsgNo, const QString& Filter, const TBizPacker& Packer, QString& ErrMsg)
{
    const auto fn = Host<int (*)(unsigned char, const char16_t*, const char16_t*, const char*, int, char16_t*, int)>(
        "PushMsg");
    // Room for 1024 units and the terminator. ErrMsg is assigned after each call that returns,
    // whatever rc is, so an old message does not survive a success; if the export throws, ErrMsg
    // keeps its former text.
    std::array<char16_t, 1025> err{};
    const int rc = Guarded([&] {
        return fn(Kind, U16(MsgNo), U16(Filter), Packer.GetBuffer(), Packer.GetLength(), err.data(), int(err.size()));
    });
    ErrMsg = QString::fromUtf16(err.data());
    return rc;
}

int GetHQLevel()
{
    return CallNoArgs<int>("GetHQLevel");
}

void* LoadDLL(const QString& FileName)
{
    const auto fn = Host<void* (*)(const char16_t*)>("LoadDLL");
    return Guarded([&] { return fn(U16(FileName)); });
}

bool ChangeUserPassword(const QString& OperatorNo)
{
    const auto fn = Host<bool (*)(const char16_t*)>("ChangeUserPassword");
    return Guarded([&] { return fn(U16(OperatorNo)); });
}

bool KillThread(int ThreadId)
{
    const auto fn = Host<bool (*)(int)>("KillThread");
    return Guarded([&] { return fn(ThreadId); });
}

bool GetSubRealDeal()
{
    return CallNoArgs<bool>("GetSubRealDeal");
}

QVariant FetchSQL(const QString& SQL, int Reserved)
{
    const auto fn = Host<int (*)(const char16_t*, int, char16_t*, int)>("FetchSQL");
    std::vector<char16_t> value(4096);
    const int kind = Guarded([&] { return fn(U16(SQL), Reserved, value.data(), int(value.size())); });
    const QString text = QString::fromUtf16(value.data());
    // A number outside the enum matches no case and ends like None, in an invalid QVariant.
    switch (TFetchKind(kind)) {
    case TFetchKind::Int:
        // Text that is no number converts to 0 here, not to an invalid value.
        return QVariant(text.toLongLong());
    case TFetchKind::Float:
        return QVariant(text.toDouble());
    case TFetchKind::Text:
        return QVariant(text);
    case TFetchKind::DateTime:
        // The pattern needs the milliseconds: "2024-03-05 09:07:05" without ".000" gives an
        // invalid QDateTime, though the QVariant around it still counts as valid.
        return QVariant(QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    case TFetchKind::None:
        break;
    }
    return QVariant();
}

int WriteOperateLog(const QString& OpClass, const QString& OpContent, const QString& Remarks)
{
    const auto fn = Host<int (*)(const char16_t*, const char16_t*, const char16_t*)>("WriteOperateLog");
    return Guarded([&] { return fn(U16(OpClass), U16(OpContent), U16(Remarks)); });
}

bool HaveMenuRight(const QString& MenuNo, const QString& Right)
{
    const auto fn = Host<bool (*)(const char16_t*, const char16_t*)>("HaveMenuRight");
    return Guarded([&] { return fn(U16(MenuNo), U16(Right)); });
}

void GetExtraMenuRightA(QString& Rights, void* Window)
{
    const auto fn = Host<void (*)(char16_t*, int, void*)>("GetExtraMenuRightA");
    // Filled locally and assigned last: unlike with FillText, Rights keeps its former content when
    // the lookup or the call throws.
    std::array<char16_t, 1024> buffer{};
    Guarded([&] { fn(buffer.data(), int(buffer.size()), Window); });
    Rights = QString::fromUtf16(buffer.data());
}

void GetExtraMenuRight(QString& Rights, const QString& MenuNo)
{
    const auto fn = Host<void (*)(char16_t*, int, const char16_t*)>("GetExtraMenuRight");
    std::array<char16_t, 1024> buffer{};
    Guarded([&] { fn(buffer.data(), int(buffer.size()), U16(MenuNo)); });
    Rights = QString::fromUtf16(buffer.data());
}

int AddFlowInfo(const TFlowInfoItem& Item)
{
    void* entry = nullptr;
    try {
        // Looked up here and not through Host, so that only lookup errors are reworded; a failure
        // inside the export keeps its own message by way of Guarded below.
        entry = FindHostFunction("AddFlowInfo");
    } catch (const KwError& e) {
        // The program itself not found keeps its text; only a missing export is named so.
        if (e.message().startsWith(QLatin1Char('[')))
            throw;
        throw KwError(QStringLiteral("[]加载AddFlowInfo函数失败!"));
    }
    const auto fn = reinterpret_cast<int (*)(const TFlowInfoItem*)>(entry);
    return Guarded([&] { return fn(&Item); });
}

namespace {
int SendFlowInfo(quint8 type, quint8 business, int serial, const QString& message)
{
    TFlowInfoItem item;
    item.type = type;
    item.businessType = business;
    item.serial = serial;
    // Counts UTF-16 units: of a message of 650 the last 50 are dropped, while one of 20 copies
    // just 20 and no terminator, leaving the rest of the array as the item's construction set it.
    const qsizetype n = std::min<qsizetype>(message.size(), 600);
    std::copy_n(reinterpret_cast<const char16_t*>(message.utf16()), n, item.message);
    // The desk's clock, as the shell's deal line reads it. A merge of thousands of deals sends
    // a line for each: yyyyMMdd and HHmmss are worked out once a second, by arithmetic.
    thread_local qint64 lastSecond = -1;
    // The cached values are per thread, so no lock is needed. The second starts at -1, which
    // ServerNow does not return in practice, so a thread's first line computes them.
    thread_local int lastDate = 0, lastTime = 0;
    const QDateTime desk = ServerNow();
    if (const qint64 now = desk.toSecsSinceEpoch(); now != lastSecond) {
        const QDateTime local = desk.toLocalTime();
        const QDate d = local.date();
        const QTime t = local.time();
        // 5 March 2024 gives 20240000 + 300 + 5 = 20240305.
        lastDate = d.year() * 10000 + d.month() * 100 + d.day();
        // 09:07:05 gives 90000 + 700 + 5 = 90705; as a number it has no leading zero.
        lastTime = t.hour() * 10000 + t.minute() * 100 + t.second();
        lastSecond = now;
    }
    item.date = lastDate;
    item.time = lastTime;
    return AddFlowInfo(item);
}
}  // namespace

int AddEntrustFlowInfo(int SerialNo, const QString& Message)
{
    return SendFlowInfo(1, 1, SerialNo, Message);
}
int AddDealFlowInfo(int SerialNo, const QString& Message)
{
    return SendFlowInfo(2, 4, SerialNo, Message);
}
