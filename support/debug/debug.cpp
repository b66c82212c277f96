// The diagnostic log every module writes through by name; it reports nothing to callers.

#include "support/debug/debuglog.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/common/progdir.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The configuration sits in the current folder, which is the program folder when the desk
// is started normally; started from elsewhere, the program folder's copy is used.
QString propertiesFile()
{
    const QString relative = QStringLiteral("debugcfg/log.properties");
    const QString current = QDir::current().filePath(relative);
    if (QFileInfo::exists(current))
        return current;
    return ProgramFile(relative);
}

struct Instance {
    TDebugLog log;
    Instance() { log.Configure(propertiesFile()); }
};

Instance instance;

}  // namespace

TARN_EXPORT void DebugInfo(const char16_t* tag, const char16_t* msg, int level)
{
    try {
        instance.log.DebugInfo(FromExportText(tag), FromExportText(msg), level);
    } catch (...) {
        // The log is never a caller's failure.
    }
}

// Writes what is queued; the main program calls it before it ends the process at once.
TARN_EXPORT void DebugFlush()
{
    try {
        instance.log.Flush();
    } catch (...) {
        // The log is never a caller's failure.
    }
}
