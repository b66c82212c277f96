/*
 * Wraps dlopen and dlsym so that callers name libraries in the Windows manner and bind exports by
 * name. A name is turned into a .so file name, opened from the program folder or the search path,
 * and the handle then serves the export lookups.
 */
#include "framework/data/common/dynlib.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/common/progdir.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>

QString SharedLibraryFileName(const QString& name)
{
    QString base = QFileInfo(NormalizeWindowsPath(name)).fileName();
    if (base.endsWith(QLatin1String(".so")) || base.contains(QLatin1String(".so.")))
        return base;
    // "x.DLL" and "libx.dll" both become "libx.so"; the case of the rest is kept, which matters
    // where file names are case-sensitive.
    if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    if (!base.startsWith(QLatin1String("lib")))
        base.prepend(QLatin1String("lib"));
    return base + QLatin1String(".so");
}

void* OpenSharedLibraryPath(const QString& path, QString* error)
{
    dlerror();
    // RTLD_NOW makes unresolved functions fail here, with an error text, instead of at their first
    // call.
    void* h = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h && error) {
        const char* e = dlerror();
        *error = e ? QString::fromLocal8Bit(e) : (path + QLatin1String(": cannot be opened"));
    }
    return h;
}

void* OpenSharedLibrary(const QString& name, QString* error)
{
    const QString file = SharedLibraryFileName(name);
    const QString local = ProgramDir() + QLatin1Char('/') + file;
    // A local file that exists but fails to load is reported as the failure; the search path is
    // not tried after it.
    if (QFileInfo::exists(local))
        return OpenSharedLibraryPath(local, error);
    return OpenSharedLibraryPath(file, error);
}

void CloseSharedLibrary(void* handle)
{
    if (handle)
        ::dlclose(handle);
}

void* FindExport(void* handle, const char* name)
{
    if (!handle || !name)
        return nullptr;
    return ::dlsym(handle, name);
}

void RunPluginInstall(void* handle)
{
    if (auto install = FindExportAs<TPluginInstall>(handle, kPluginInstall))
        install();
}

void* FindKeptExport(void* handle, const char* name)
{
    if (!handle || !name)
        return nullptr;
    // Results are kept by handle value, so the handle must not be closed: a later library given
    // the same value would get the old addresses. Names not found are not kept and are searched
    // again.
    static std::mutex lock;
    static std::map<std::pair<void*, std::string>, void*, std::less<>> found;
    std::lock_guard guard(lock);
    auto key = std::make_pair(handle, std::string(name));
    if (const auto it = found.find(key); it != found.end())
        return it->second;
    void* fn = ::dlsym(handle, name);
    if (fn)
        found.emplace(std::move(key), fn);
    return fn;
}

void* FindHostExport(const char* name)
{
    // The main program is linked with its exports visible; a null path is the executable.
    static void* self = ::dlopen(nullptr, RTLD_NOW);
    return FindExport(self, name);
}
