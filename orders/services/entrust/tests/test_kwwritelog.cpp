// The client log writer: settings, file names, lines and the queue's life.
#include "orders/services/entrust/kwwritelog.h"
#include "testing/testing.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using orders::TKwWriteLog;
using testing_support::ScopedProgramDir;

// A file that cannot be opened reads as empty, so a missing log fails the comparison with the
// expected bytes.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text names no zone, so Qt reads it as local time; ISODateWithMs keeps the milliseconds the
// log lines show.
QDateTime At(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

TEST(KwWriteLog, LevelComesFromTheSettingsOrDefaultsToZero)
{
    struct Case {
        const char* what;
        QByteArray ini;
        const char* settings;
        const char* section;
        const char* key;
        int level;
    };
    // Section and key work as a pair. With Desk and Level the result is 3; with Desk alone it is
    // 1, taken from WriteLog and not from Desk.
    const Case cases[] = {
        {"no settings file", {}, "", "", "", 0},
        {"default section", "[WriteLog]\r\nLogLevel=2\r\n", "", "", "", 2},
        {"own section and key", "[Desk]\r\nLevel=3\r\n[WriteLog]\r\nLogLevel=1\r\n", "", "Desk", "Level", 3},
        {"section without key reads the defaults", "[Desk]\r\nLevel=3\r\n[WriteLog]\r\nLogLevel=1\r\n", "", "Desk", "", 1},
        {"own settings file", "[WriteLog]\r\nLogLevel=4\r\n", "config\\Other.ini", "", "", 4},
    };
    for (const Case& c : cases) {
        ScopedProgramDir dir;
        if (!c.ini.isEmpty())
            dir.writeFile(*c.settings ? QStringLiteral("config/Other.ini") : QStringLiteral("config/KwDebugInfo.ini"),
                          c.ini);
        // Built once the settings file is in place, since the level is asked for right after
        // construction.
        TKwWriteLog log(QString(), QString(), QString::fromLatin1(c.settings), QString::fromLatin1(c.section),
                        QString::fromLatin1(c.key));
        EXPECT_EQ(log.Level(), c.level) << c.what;
    }
}

TEST(KwWriteLog, FileNamesAndLines)
{
    ScopedProgramDir dir;
    // This folder exists for the row that names it. The row with no/such/folder names one that
    // does not, and its file lands in Log.
    QDir().mkpath(dir.file(QStringLiteral("own")));
    const QDateTime now = At("2026-03-05T09:08:07.006");
    struct Case {
        const char* key;
        const char* folder;
        const char* sub;
        const char* file;
    };
    // Key and sub-name are trimmed and joined with underscores, so "  Entrust " and " Send " give
    // Entrust_Send_2026-03-05.log. An empty key becomes ClientLog, and a sub-name of blanks adds
    // nothing.
    const Case cases[] = {
        {"", "", "", "Log/ClientLog_2026-03-05.log"},
        {"  Entrust ", "", " Send ", "Log/Entrust_Send_2026-03-05.log"},
        {"Entrust", "", "   ", "Log/Entrust_2026-03-05.log"},
        {"Entrust", "own", "", "own/Entrust_2026-03-05.log"},
        {"Entrust", "no/such/folder", "", "Log/Entrust_2026-03-05.log"},
    };
    for (const Case& c : cases) {
        const QString folder = *c.folder ? dir.file(QString::fromLatin1(c.folder)) : QString();
        {
            // The inner scope ends the writer before the file is read. Its destructor writes out
            // the queue; without that the read could come before the line is there.
            TKwWriteLog log(QString::fromLatin1(c.key), folder, {}, {}, {}, [&] { return now; });
            log.WriteLog(QStringLiteral("  委托成功  "), QString::fromLatin1(c.sub), 0);
        }
        // The file holds GBK bytes with a CRLF ending, and the blanks around the message are gone.
        EXPECT_EQ(Read(dir.file(QString::fromLatin1(c.file))),
                  testing_support::gbk("2026-03-05 09:08:07.006[0]: 委托成功\r\n"))
            << c.file;
        // Two rows expect the same Log/Entrust_2026-03-05.log, so a file left by the earlier one
        // could still hold its line when the later one is read.
        QFile::remove(dir.file(QString::fromLatin1(c.file)));
    }
}

TEST(KwWriteLog, EntriesAboveTheLevelAreDropped)
{
    ScopedProgramDir dir;
    const QDateTime now = At("2026-03-05T10:00:00.000");
    {
        // No settings file is written here, so the level is 0: an entry of level 0 is not above it
        // and passes, one of level 1 is dropped.
        TKwWriteLog log({}, {}, {}, {}, {}, [&] { return now; });
        log.WriteLog(QStringLiteral("kept"), {}, 0);
        log.WriteLog(QStringLiteral("dropped"), {}, 1);
    }
    EXPECT_EQ(Read(dir.file(QStringLiteral("Log/ClientLog_2026-03-05.log"))),
              QByteArray("2026-03-05 10:00:00.000[0]: kept\r\n"));
}

// Date and time are the writer's when it writes, not the caller's when it queued.
TEST(KwWriteLog, ALineQueuedBeforeMidnightAndWrittenAfterGoesToTheNewDay)
{
    ScopedProgramDir dir;
    // Atomic, since the writer calls the clock when it writes, which need not happen on the test's
    // own thread.
    std::atomic<int> calls{0};
    {
        // The first call answers one millisecond before midnight, later calls one millisecond
        // after it. The test therefore also needs a single clock call per line: a second call for
        // the first line would already give the new day.
        TKwWriteLog log({}, {}, {}, {}, {},
                        [&] { return ++calls == 1 ? At("2026-03-05T23:59:59.999") : At("2026-03-06T00:00:00.001"); });
        log.WriteLog(QStringLiteral("first"));
        log.WriteLog(QStringLiteral("second"));
    }
    EXPECT_EQ(Read(dir.file(QStringLiteral("Log/ClientLog_2026-03-05.log"))),
              QByteArray("2026-03-05 23:59:59.999[0]: first\r\n"));
    EXPECT_EQ(Read(dir.file(QStringLiteral("Log/ClientLog_2026-03-06.log"))),
              QByteArray("2026-03-06 00:00:00.001[0]: second\r\n"));
}

// Lines queued just before the owner goes are still written, in order.
TEST(KwWriteLog, DestructionDrainsTheQueue)
{
    ScopedProgramDir dir;
    const QDateTime now = At("2026-03-05T10:00:00.000");
    {
        TKwWriteLog log({}, {}, {}, {}, {}, [&] { return now; });
        for (int i = 0; i < 200; ++i)
            log.WriteLog(QString::number(i));
    }
    const QList<QByteArray> lines = Read(dir.file(QStringLiteral("Log/ClientLog_2026-03-05.log"))).split('\n');
    // 200 lines that each end in a line feed split into 201 parts, the last one empty. Splitting
    // at the line feed leaves the carriage return on each line.
    ASSERT_EQ(lines.size(), 201);
    EXPECT_EQ(lines[0], QByteArray("2026-03-05 10:00:00.000[0]: 0\r"));
    EXPECT_EQ(lines[199], QByteArray("2026-03-05 10:00:00.000[0]: 199\r"));
}

// A file that cannot be created loses its line, and the writer goes on with the next ones.
TEST(KwWriteLog, AnUnwritableFileLosesOnlyItsLine)
{
    ScopedProgramDir dir;
    const QDateTime now = At("2026-03-05T10:00:00.000");
    // A folder where the sub-name's file would be makes that file unopenable.
    QDir().mkpath(dir.file(QStringLiteral("Log/ClientLog_busy_2026-03-05.log")));
    {
        TKwWriteLog log({}, {}, {}, {}, {}, [&] { return now; });
        // Queued first, so that the second line proves the writer carried on after the failure.
        log.WriteLog(QStringLiteral("lost"), QStringLiteral("busy"));
        log.WriteLog(QStringLiteral("kept"));
    }
    EXPECT_EQ(Read(dir.file(QStringLiteral("Log/ClientLog_2026-03-05.log"))),
              QByteArray("2026-03-05 10:00:00.000[0]: kept\r\n"));
}

}  // namespace
