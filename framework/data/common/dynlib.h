#pragma once
// Run-time binding by file name and export name. No deliverable links another at build
// time: libraries are opened here and their exports found by name.

#include <QString>

// "x.dll" -> "libx.so"; "x" -> "libx.so"; names already ending in ".so" stay.
QString SharedLibraryFileName(const QString& name);

// Opens a library: the program folder first, then the system's search path.
// Returns nullptr and sets *error (dlerror text with the file looked for) on failure.
void* OpenSharedLibrary(const QString& name, QString* error = nullptr);
// Opens exactly this path.
void* OpenSharedLibraryPath(const QString& path, QString* error = nullptr);
void CloseSharedLibrary(void* handle);

// An export of an opened library, nullptr when absent.
void* FindExport(void* handle, const char* name);
// The same for a library that stays open for good: each name is searched once, as hot paths
// (a record's table lookups, a flow line per deal) ask by name again and again.
void* FindKeptExport(void* handle, const char* name);
// An export of the running executable (the host's service API), nullptr when absent.
void* FindHostExport(const char* name);
// A plug-in's install step (kPluginInstall) run where the opened library has one: whoever hands
// a plug-in out, the shell or a fixture, calls this.
void RunPluginInstall(void* handle);

template <typename Fn>
Fn FindExportAs(void* handle, const char* name)
{
    return reinterpret_cast<Fn>(FindExport(handle, name));
}

template <typename Fn>
Fn FindHostExportAs(const char* name)
{
    return reinterpret_cast<Fn>(FindHostExport(name));
}
