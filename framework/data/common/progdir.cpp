#include "framework/data/common/progdir.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

QString ExecutableFilePath()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return QString();
    return QString::fromLocal8Bit(buf, n);
}

QString ProgramDir()
{
    const QString home = qEnvironmentVariable("TARN_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    return QFileInfo(ExecutableFilePath()).absolutePath();
}

QString NormalizeWindowsPath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.startsWith(QLatin1String("./")))
        p.remove(0, 2);
    return p;
}

QString ProgramFile(const QString& windowsRelativePath)
{
    QString p = NormalizeWindowsPath(windowsRelativePath);
    if (QDir::isAbsolutePath(p) && !windowsRelativePath.startsWith(QLatin1Char('\\')))
        return p;
    while (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    return QDir::cleanPath(ProgramDir() + QLatin1Char('/') + p);
}
