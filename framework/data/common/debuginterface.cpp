#include "framework/data/common/debuginterface.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/progdir.h"

#include <QFileInfo>

#include <mutex>

namespace {
using DebugInfoFn = void (*)(const char16_t*, const char16_t*, int);

using DebugFlushFn = void (*)();
DebugFlushFn g_flush = nullptr;

DebugInfoFn BoundDebugInfo()
{
    static std::once_flag once;
    static DebugInfoFn fn = nullptr;
    std::call_once(once, [] {
        // kept for the life of the process; from the program folder only, never the search path.
        // The file's name is lower case as the build makes it: the name is looked up as written.
        const QString path = ProgramDir() + QLatin1Char('/') + SharedLibraryFileName(QStringLiteral("debug.dll"));
        if (void* lib = QFileInfo::exists(path) ? OpenSharedLibraryPath(path) : nullptr) {
            fn = FindExportAs<DebugInfoFn>(lib, "DebugInfo");
            g_flush = FindExportAs<DebugFlushFn>(lib, "DebugFlush");
        }
    });
    return fn;
}
}  // namespace

void DebugInfo(const QString& Tag, const QString& Msg, int Level)
{
    if (const DebugInfoFn fn = BoundDebugInfo()) {
        try {
            fn(Tag.utf16() ? reinterpret_cast<const char16_t*>(Tag.utf16()) : u"",
               reinterpret_cast<const char16_t*>(Msg.utf16()), Level);
        } catch (...) {
            // the log reports nothing to its caller
        }
    }
}

void FlushDebugInfo()
{
    BoundDebugInfo();
    if (g_flush)
        g_flush();
}
