#pragma once
// A plug-in from the program's folder loaded as the shell hands it out: its install step run.

#include "framework/data/common/dynlib.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <dlfcn.h>

namespace testing_support {

// Null when it cannot be loaded (dlerror() says why).
inline void* LoadPlugin(const QString& FileName)
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + FileName;
    void* lib = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (lib)
        RunPluginInstall(lib);
    return lib;
}

}  // namespace testing_support
