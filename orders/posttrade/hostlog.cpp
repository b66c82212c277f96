/*
 * Derives the settings and log file names from the program's path, reads the level, and appends
 * lines. ReadLogLevel and AppendLogLine know nothing of each other, so comparing a line with the
 * level is left to the caller.
 */
#include "orders/posttrade/hostlog.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace orders {

namespace {

QString WithSuffix(const QString& ProgramPath, const QString& Folder, const char* Suffix)
{
    QString name = QFileInfo(ProgramPath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is part of the name, not the start of an extension: "a.b.exe" becomes
    // "a.b", while ".tool" stays whole.
    if (dot > 0)
        name.truncate(dot);
    return Folder + QLatin1Char('/') + name + QLatin1String(Suffix);
}

}  // namespace

QString LogSettingsFileFor(const QString& ProgramPath, const QString& Folder)
{
    if (ProgramPath.toUpper().contains(QLatin1String("CLEARHOST")))
        return Folder + QStringLiteral("/KwServerInfo.ini");
    return WithSuffix(ProgramPath, Folder, ".ini");
}

QString LogFileNameFor(const QString& ProgramPath, const QString& Folder)
{
    return WithSuffix(ProgramPath, Folder, ".log");
}

int ReadLogLevel(const QString& SettingsFile)
{
    return IniFile(SettingsFile).readInteger(QStringLiteral("Custom"), QStringLiteral("LogLevel"), 0);
}

bool AppendLogLine(const QString& FileName, const QString& Text)
{
    // One lock for the whole process, held from opening the file to closing it, so lines from two
    // threads cannot mix.
    static std::mutex lock;
    std::lock_guard g(lock);
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                         QStringLiteral("  ") + Text + QStringLiteral("\r\n");
    const QByteArray bytes = GbkEncode(line);
    return file.write(bytes) == bytes.size();
}

}  // namespace orders
