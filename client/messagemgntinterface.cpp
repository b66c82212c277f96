#include "client/messagemgntinterface.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/kwerror.h"

namespace {

constexpr char kFile[] = "msghub.dll";

void* Bind(const char* name)
{
    QString error;
    void* lib = OpenSharedLibrary(QString::fromLatin1(kFile), &error);
    if (!lib)
        throw KwError(QStringLiteral("[msghub.dll]") + error);
    void* fn = FindExport(lib, name);
    if (!fn)
        throw KwError(QStringLiteral("[msghub.dll]加载") + QString::fromLatin1(name) + QStringLiteral("函数失败!"));
    return fn;
}

void CallQuiet(const char* name)
{
    try {
        reinterpret_cast<void (*)()>(Bind(name))();
    } catch (const KwError&) {
        // A message module without this call has nothing to do.
    }
}

}  // namespace

void InitMessageMgnt(QObject* window)
{
    reinterpret_cast<void (*)(void*)>(Bind("InitMessageMgnt"))(window);
}
void FreeMessageMgnt()
{
    CallQuiet("FreeMessageMgnt");
}
void ShowInstantMsg()
{
    reinterpret_cast<void (*)()>(Bind("ShowInstantMsg"))();
}
void SetAllMsgReaded()
{
    CallQuiet("SetAllMsgReaded");
}
