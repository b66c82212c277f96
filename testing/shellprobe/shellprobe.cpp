// The probe's opener: moduleId "all" calls every export and answers one line per export,
// "name=value" (or "name!missing"); other module ids call one export with the parameter
// text as argument(s) separated by '|'. It never opens a window.
#include "client/serviceapinames.h"
#include "framework/data/common/dynlib.h"
#include "framework/data/common/exportdef.h"
#include "framework/ui/forms/basedockform.h"

#include <QStringList>

#include <array>
#include <stdexcept>

namespace {

// The pointer reaches into the string's own buffer. Given a temporary, as with U16(arg(0)), it is
// good only until the end of the full expression, which covers the call it is passed to.
const char16_t* U16(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.utf16());
}

// Nothing checks Fn against the export's real signature, so each type spelled out below has to
// match it exactly, parameter for parameter.
template <typename Fn>
Fn Host(const char* name)
{
    return FindHostExportAs<Fn>(name);
}

// The buffer starts zeroed and its size is passed in characters, not bytes; the text is read up to
// the first zero.
QString Text(const char* name)
{
    auto fn = Host<void (*)(char16_t*, int)>(name);
    std::array<char16_t, 1024> buf{};
    fn(buf.data(), int(buf.size()));
    return QString::fromUtf16(buf.data());
}

// Sorts the exports by signature: groups that share one are matched in the loops, the others one
// by one. The answers are reduced to plain text, with bools as 1 or 0 and pointers as a word, so
// that no address gets into a line.
QString Call(const QString& name, const QStringList& a)
{
    const QByteArray n = name.toLatin1();
    const char* c = n.constData();
    // Looked up once here, so the branches below may call what Host returns without a null check
    // of their own.
    if (!FindHostExport(c))
        return QStringLiteral("!missing");
    // value() yields an empty string past the end of the list, so a missing argument reads as an
    // empty one.
    const auto arg = [&a](int i) { return a.value(i); };
    for (const char* t : {"GetVolInfo", "GetIP", "GetMac", "GetComputerName", "GetCompanyNo", "GetOperatorNo", "GetLoginID",
                          "GetSessionID", "GetActiveMenuNo"})
        if (name == QLatin1String(t))
            return Text(c);
    for (const char* b : {"GetSubRealDeal", "GetResConfirm", "GetRefFundAsset", "GetNextdayEntrConfirm", "GetSecConfirm",
                          "GetMountAutoSet", "IsDebug"})
        if (name == QLatin1String(b))
            return Host<bool (*)()>(c)() ? QStringLiteral("1") : QStringLiteral("0");
    for (const char* i : {"GetHQLevel", "GetHqMode", "GetFlowInfoCount"})
        if (name == QLatin1String(i))
            return QString::number(Host<int (*)()>(c)());
    // Only whether the time is positive is told, as the time itself would differ on every run.
    if (name == QLatin1String("GetSystemDateTime"))
        return QString::number(Host<long long (*)()>(c)() > 0 ? 1 : 0);
    if (name == QLatin1String("LoadDLL"))
        return Host<void* (*)(const char16_t*)>(c)(U16(arg(0))) ? QStringLiteral("handle") : QStringLiteral("null");
    if (name == QLatin1String("ChangeUserPassword"))
        return Host<bool (*)(const char16_t*)>(c)(U16(arg(0))) ? QStringLiteral("1") : QStringLiteral("0");
    if (name == QLatin1String("GetFlowInfoLastItems"))
        return QString::number(Host<int (*)(int, void*, int)>(c)(8, nullptr, 0));
    if (name == QLatin1String("AddFlowInfo"))
        return QString::number(Host<int (*)(const void*)>(c)(nullptr));
    if (name == QLatin1String("FreeFlowInfoMgnt")) {
        Host<void (*)()>(c)();
        return QStringLiteral("done");
    }
    if (name == QLatin1String("InitFlowInfoMgnt")) {
        Host<void (*)(void*)>(c)(nullptr);
        return QStringLiteral("done");
    }
    if (name == QLatin1String("ShowFlowInfoQueryForm") || name == QLatin1String("ApplicationMain"))
        return Host<void* (*)()>(c)() ? QStringLiteral("object") : QStringLiteral("null");
    if (name == QLatin1String("ShowAbout")) {
        std::array<char16_t, 256> err{};
        return Host<void* (*)(const char16_t*, const char16_t*, char16_t*, int)>(c)(u"", u"", err.data(), 256)
                   ? QStringLiteral("object")
                   : QStringLiteral("null");
    }
    if (name == QLatin1String("PushMsg")) {
        std::array<char16_t, 256> err{};
        const int rc = Host<int (*)(unsigned char, const char16_t*, const char16_t*, const char*, int, char16_t*, int)>(c)(
            0, u"1", u"", nullptr, 0, err.data(), 256);
        return QString::number(rc);
    }
    // An empty argument becomes -1, while text that is no number becomes 0 through toInt.
    if (name == QLatin1String("KillThread"))
        return Host<bool (*)(int)>(c)(arg(0).isEmpty() ? -1 : arg(0).toInt()) ? QStringLiteral("1") : QStringLiteral("0");
    // Without a text nothing is started, so the "all" run leaves this export uncalled. The
    // callback captures nothing and so converts to a plain function pointer, which stays valid
    // after this call returns.
    if (name == QLatin1String("ExecuteInThread")) {
        if (arg(0).isEmpty())
            return QStringLiteral("skipped");
        return QString::number(Host<int (*)(void (*)(void*, const char16_t*), void*, const char16_t*)>(c)(
            [](void*, const char16_t*) {}, nullptr, U16(arg(0))));
    }
    if (name == QLatin1String("FetchSQL")) {
        std::array<char16_t, 1024> v{};
        const int kind = Host<int (*)(const char16_t*, int, char16_t*, int)>(c)(
            U16(arg(0).isEmpty() ? QStringLiteral("select 1 from dual") : arg(0)), 0, v.data(), int(v.size()));
        return QString::number(kind) + QLatin1Char(':') + QString::fromUtf16(v.data());
    }
    if (name == QLatin1String("WriteLog")) {
        Host<void (*)(int, const char16_t*)>(c)(3, U16(arg(0).isEmpty() ? QStringLiteral("probe") : arg(0)));
        return QStringLiteral("done");
    }
    // Tests the list, not the first argument. Splitting an empty parameter still gives one empty
    // string, so only the "all" run, which passes an empty list, skips the log entry; ExecuteSQL
    // below is also skipped for an empty text.
    if (name == QLatin1String("WriteOperateLog")) {
        if (a.isEmpty())
            return QStringLiteral("skipped");
        return QString::number(
            Host<int (*)(const char16_t*, const char16_t*, const char16_t*)>(c)(U16(arg(0)), U16(arg(1)), U16(arg(2))));
    }
    if (name == QLatin1String("ExecuteSQL")) {
        if (arg(0).isEmpty())
            return QStringLiteral("skipped");
        return QString::number(Host<int (*)(const char16_t*, int)>(c)(U16(arg(0)), 0));
    }
    if (name == QLatin1String("HaveMenuRight"))
        return Host<bool (*)(const char16_t*, const char16_t*)>(c)(U16(arg(0)), U16(arg(1))) ? QStringLiteral("1")
                                                                                             : QStringLiteral("0");
    if (name == QLatin1String("GetExtraMenuRightA")) {
        std::array<char16_t, 256> v{};
        Host<void (*)(char16_t*, int, void*)>(c)(v.data(), 256, nullptr);
        return QString::fromUtf16(v.data());
    }
    if (name == QLatin1String("GetExtraMenuRight")) {
        std::array<char16_t, 256> v{};
        Host<void (*)(char16_t*, int, const char16_t*)>(c)(v.data(), 256, U16(arg(0)));
        return QString::fromUtf16(v.data());
    }
    if (name == QLatin1String("GetDBConnection") || name == QLatin1String("GetSingleConnection")) {
        void* h = Host<void* (*)(const char16_t*)>(c)(u"");
        // The release function comes from the companion names and may be null. Only a
        // GetDBConnection handle is given back; one from GetSingleConnection is not. After the
        // release h is compared with null and no longer used.
        if (auto release = Host<void (*)(void*)>(kServiceApiCompanionNames[0]);
            release && name == QLatin1String("GetDBConnection"))
            release(h);
        return h ? QStringLiteral("handle") : QStringLiteral("null");
    }
    // Reached when the host has the export but no branch above knows its signature: a newly added
    // name needs its own branch.
    return QStringLiteral("!unknown");
}

const QStringList& AllNames()
{
    static const QStringList names = ServiceApiNameList();
    return names;
}

}  // namespace

// How often the shell ran the probe's install step.
namespace {
int installs = 0;
}  // namespace

TARN_EXPORT void InstallPlugin()
{
    ++installs;
}

TARN_EXPORT int ProbeInstalls()
{
    return installs;
}

TARN_EXPORT void* OpenProbe(const char16_t* moduleId, const char16_t* parameter, char16_t* errorText, int errorSize)
{
    const QString id = FromExportText(moduleId);
    // The bar always separates, so "a|b" arrives as two arguments and an argument cannot hold a
    // bar itself.
    const QStringList args = FromExportText(parameter).split(QLatin1Char('|'));
    QStringList lines;
    const QStringList names = id == QLatin1String("all") ? AllNames() : QStringList{id};
    for (const QString& n : names) {
        // The try stands inside the loop, so an export that throws costs only its own line and the
        // remaining names are still called.
        try {
            // GetHQLevel answering 2 gives "GetHQLevel=2", and an absent export gives
            // "GetHQLevel=!missing". In the catch below, the exception's text follows a bare "!"
            // without the equals sign.
            lines << n + QLatin1Char('=') + Call(n, id == QLatin1String("all") ? QStringList{} : args);
        } catch (const std::exception& e) {
            lines << n + QStringLiteral("!") + QString::fromUtf8(e.what());
        }
    }
    // The answer travels in the error text and the returned pointer is always null, so null is no
    // sign of failure here.
    ToExportText(lines.join(QLatin1Char('\n')), errorText, errorSize);
    return nullptr;
}

TARN_EXPORT void* OpenDockProbe(const char16_t*, const char16_t*, char16_t*, int)
{
    // The cast to TKwForm comes before the pointer turns into void*, which forgets its type: a
    // receiver must cast back to exactly TKwForm*, as a base may lie at another address than the
    // whole object. The form is made with new and is not deleted here.
    return static_cast<TKwForm*>(new TfrmBaseDock);
}
