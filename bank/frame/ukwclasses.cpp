/*
 * Maps class names to factories in one process-wide list guarded by a mutex. The first
 * registration of a name wins; a later one under the same name, in whatever case, only leaves a
 * log line.
 */
#include "bank/frame/ukwclasses.h"

#include "framework/data/common/syspublicdb.h"

#include <mutex>
#include <vector>

namespace bank {
namespace {

struct TFrameClass {
    QString Name;
    TFrameClassFactory Factory;
};

// A static inside a function is built on its first call, so classes can be registered from other
// static initialisers whatever order these run in.
std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<TFrameClass>& Registry()
{
    static std::vector<TFrameClass> classes;
    return classes;
}

}  // namespace

int RegisterFrameClass(const QString& ClassName, TFrameClassFactory Factory)
{
    std::lock_guard guard(RegistryLock());
    std::vector<TFrameClass>& classes = Registry();
    bool known = false;
    for (const TFrameClass& c : classes)
        known = known || c.Name.compare(ClassName, Qt::CaseInsensitive) == 0;
    const QString head = QStringLiteral("[新版交易]Class (") + ClassName + QStringLiteral(") ");
    if (known)
        WriteDebugLog(head + QStringLiteral("已经注册,直接退出"));
    else
        classes.push_back({ClassName, std::move(Factory)});
    // Written after both outcomes; the count is that of the list as it now stands, so it does not
    // grow for a known name.
    WriteDebugLog(head + QStringLiteral("注册结束,已注册成功") + QString::number(classes.size()) + QStringLiteral("个类"));
    return int(classes.size());
}

TFrameClassFactory FindFrameClass(const QString& ClassName)
{
    // The factory is returned as a copy and the lock ends with this call, so the caller runs the
    // factory unlocked and it may itself use the registry.
    std::lock_guard guard(RegistryLock());
    for (const TFrameClass& c : Registry())
        if (c.Name.compare(ClassName, Qt::CaseInsensitive) == 0)
            return c.Factory;
    return {};
}

int RegisteredFrameClassCount()
{
    std::lock_guard guard(RegistryLock());
    return int(Registry().size());
}

}  // namespace bank
