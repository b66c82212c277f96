/*
 * Finds the program folder and maps Windows-style relative paths to files below it. ProgramFile
 * normalizes its argument and appends it to ProgramDir, which takes TARN_HOME when that is set and
 * the executable's folder otherwise, and shares the remembered answer between threads under a
 * mutex.
 */
#include "framework/data/common/progdir.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

#include <mutex>

QString ExecutableFilePath()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return QString();
    // readlink writes no closing zero, so the length has to be passed along; sizeof buf - 1 bounds
    // it.
    return QString::fromLocal8Bit(buf, n);
}

QString ProgramDir()
{
    // Asked at every quote binding call: the folder is worked out again only when
    // TARN_HOME changes; the executable's own folder once.
    static std::mutex mutex;
    static QByteArray lastHome;
    static QString lastDir;
    const QByteArray home = qgetenv("TARN_HOME");
    std::lock_guard lock(mutex);
    if (lastDir.isEmpty() || home != lastHome) {
        lastHome = home;
        lastDir = home.isEmpty() ? QFileInfo(ExecutableFilePath()).absolutePath()
                                 : QDir::cleanPath(QString::fromLocal8Bit(home));
    }
    return lastDir;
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
    // "\config\x.xml" becomes "/config/x.xml" and would pass for absolute, so the original text is
    // asked for its leading backslash; such a path still lands below the program folder, while
    // "/etc/x.xml" is returned as it is.
    if (QDir::isAbsolutePath(p) && !windowsRelativePath.startsWith(QLatin1Char('\\')))
        return p;
    while (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    return QDir::cleanPath(ProgramDir() + QLatin1Char('/') + p);
}
