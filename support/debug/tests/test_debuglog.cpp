/*
 * Checks the log from its static helpers up to the loaded library. The fixture tests write a
 * properties file into a scoped program folder, configure a TDebugLog with it, hand lines over and
 * compare what reaches the log file. Lines are written by a worker, so Flush has to come between
 * the last DebugInfo and reading the file; the library test polls instead. log4cxx keeps its
 * configuration per process, so the fixture resets it around each test.
 */
#include <log4cxx/logger.h>
#include <log4cxx/logmanager.h>

#include "support/debug/debuglog.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/progdir.h"
#include "testing/testing.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A properties file with one file appender writing "<level>|<message>" lines.
QByteArray properties(const QString& logFile, const char* rootLevel, const char* extra = "")
{
    // The extra text goes last and must bring its own line ends. Append=false makes each
    // configuring start with an empty file. The message already has the thread prefix, so a line
    // reads like "INFO|[4711] t: hello".
    return QByteArray("log4j.rootLogger=") + rootLevel +
           ", F\n"
           "log4j.appender.F=org.apache.log4j.FileAppender\n"
           "log4j.appender.F.File=" +
           logFile.toUtf8() +
           "\n"
           "log4j.appender.F.Append=false\n"
           "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n"
           "log4j.appender.F.layout.ConversionPattern=%p|%m%n\n" +
           extra;
}

// A file that cannot be opened counts as having no lines, which lets the library test poll before
// the log exists.
QStringList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class DebugLogTest : public ::testing::Test {
protected:
    testing_support::ScopedProgramDir dir;
    // Declared after dir, whose path its initializer needs.
    QString logFile = dir.file(QStringLiteral("log/debug.log"));

    // Appenders and levels left by an earlier test would otherwise still be in force here.
    void SetUp() override { log4cxx::LogManager::resetConfiguration(); }
    // Runs after the test's own TDebugLog is gone and before dir is destroyed, so the file
    // appender is closed while its folder still exists.
    void TearDown() override { log4cxx::LogManager::resetConfiguration(); }

    QString writeConfig(const QByteArray& text)
    {
        dir.writeFile(QStringLiteral("debugcfg/log.properties"), text);
        return dir.file(QStringLiteral("debugcfg/log.properties"));
    }

    // Matches the logged prefix only for lines handed over on the thread that calls this.
    static QString tid() { return QString::number(::syscall(SYS_gettid)); }
};

TEST(DebugLogLevels, NumbersMapToTheSixLevelsAndAllOtherwise)
{
    // 6 and -1 are the nearest numbers on either side of the mapped range 0 to 5.
    const std::map<int, const char*> table = {{0, "FATAL"}, {1, "ERROR"}, {2, "WARN"}, {3, "INFO"}, {4, "DEBUG"},
                                              {5, "TRACE"}, {6, "ALL"},   {7, "ALL"},  {-1, "ALL"}, {255, "ALL"}};
    for (const auto& [number, name] : table)
        EXPECT_EQ(TDebugLog::LevelOf(number)->toString(), name) << number;
}

TEST(DebugLogFilters, ItemsAreReadFromKeysEndingInFilter)
{
    // The cases cover spaces around the key, repeated and empty items, and a carriage return at
    // the line end. A commented key and one ending in ".filterx" yield nothing. Two ".filter" keys
    // merge: "a" and "b;a" give a, b.
    struct Case {
        const char* text;
        QStringList expected;
    } cases[] = {
        {"log4j.filter=alpha;beta\n", {"alpha", "beta"}},
        {"a.b.filter = alpha;beta;alpha;;\n", {"alpha", "beta"}},
        {"x.filter=委托;撤单\r\n", {QStringLiteral("委托"), QStringLiteral("撤单")}},
        {"# log4j.filter=alpha\nlog4j.filterx=beta\nlog4j.rootLogger=INFO\n", {}},
        {"one.filter=a\ntwo.filter=b;a\n", {"a", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDebugLog::FiltersOf(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST_F(DebugLogTest, LevelsAndFilterDecideWhatIsWritten)
{
    TDebugLog log;
    log.Configure(writeConfig(properties(logFile, "DEBUG", "log4j.filter=alpha;委托\n")));
    EXPECT_EQ(log.filters(), (QStringList{"alpha", QStringLiteral("委托")}));
    struct Line {
        const char* tag;
        const char* message;
        int level;
        bool written;
    } lines[] = {
        {"kwWriteLog", "alpha at info", 3, true},   {"kwWriteLog", "gamma at info", 3, false},  // contains no filter item
        {"alpha", "tag matches too", 1, true},  // the tag is part of the text
        {"kwWriteLog", "下单委托成功", 4, true},    {"kwWriteLog", "alpha at trace", 5, false},  // below the root level
        {"kwWriteLog", "alpha at seven", 7, false},                                              // ALL is below DEBUG
        {"kwWriteLog", "alpha fatal", 0, true},
    };
    for (const Line& l : lines)
        log.DebugInfo(QString::fromUtf8(l.tag), QString::fromUtf8(l.message), l.level);
    log.Flush();
    // Comparing the whole list also checks the order and that no dropped line slipped in. Four of
    // the seven lines remain, the first as "INFO|[tid] kwWriteLog: alpha at info".
    QStringList expected;
    for (const Line& l : lines)
        if (l.written)
            expected << QStringLiteral("%1|[%2] %3: %4")
                            .arg(QString::fromStdString(TDebugLog::LevelOf(l.level)->toString()), tid(),
                                 QString::fromUtf8(l.tag), QString::fromUtf8(l.message));
    EXPECT_EQ(linesOf(logFile), expected);
}

// With the root at ALL and no ".filter" key, neither check drops a line, so 7 appears under the
// name ALL and 5 as TRACE.
TEST_F(DebugLogTest, AnyOtherLevelNumberIsLoggedAtAll)
{
    TDebugLog log;
    log.Configure(writeConfig(properties(logFile, "ALL")));
    EXPECT_TRUE(log.filters().isEmpty());
    log.DebugInfo(QStringLiteral("t"), QStringLiteral("seven"), 7);
    log.DebugInfo(QStringLiteral("t"), QStringLiteral("five"), 5);
    log.Flush();
    EXPECT_EQ(linesOf(logFile), (QStringList{QStringLiteral("ALL|[%1] t: seven").arg(tid()),
                                             QStringLiteral("TRACE|[%1] t: five").arg(tid())}));
}

TEST_F(DebugLogTest, TheShippedSettingsWriteLogBesideTheProgram)
{
    // Configure keeps a value that is already set, so one left by an earlier test would send the
    // log to that test's folder.
    qunsetenv("TARN_PROGRAM_DIR");
    QFile shipped(QStringLiteral(TARN_SHIPPED_LOG_PROPERTIES));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    TDebugLog log;
    log.Configure(writeConfig(shipped.readAll()));
    log.DebugInfo(QStringLiteral("t"), QStringLiteral("info line"), 3);
    log.DebugInfo(QStringLiteral("t"), QStringLiteral("debug line"), 4);
    log.Flush();
    const QStringList lines = linesOf(dir.file(QStringLiteral("Log/Debug.log")));
    // The line at level 4 is DEBUG and must be dropped by the settings, leaving the INFO line
    // alone. Only its tail is compared, so what the pattern puts before the level is not checked.
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("INFO  [%1] t: info line").arg(tid()))) << lines[0].toStdString();
    // Configure set this to the current test's folder; later tests must not inherit it.
    qunsetenv("TARN_PROGRAM_DIR");
}

TEST_F(DebugLogTest, LinesFromSeveralThreadsAreWholeAndInOrderPerThread)
{
    TDebugLog log;
    log.Configure(writeConfig(properties(logFile, "INFO")));
    const int perThread = 300;
    std::map<int, QString> ids;
    // The four threads insert into one map, which needs the lock; the checks further down read it
    // after the joins, without one.
    std::mutex idsLock;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            {
                std::lock_guard guard(idsLock);
                ids[t] = QString::number(::syscall(SYS_gettid));
            }
            for (int i = 0; i < perThread; ++i)
                log.DebugInfo(QStringLiteral("worker%1").arg(t),
                              QStringLiteral("line %1 %2").arg(i).arg(QString(40, QLatin1Char('x'))), 3);
        });
    }
    for (auto& th : threads)
        th.join();
    // Comes after the joins, so all 1200 lines are already queued when it starts waiting.
    log.Flush();

    // Anchored at both ends with exactly 40 x's, so a line cut short or mixed with another does
    // not match.
    const QRegularExpression form(QStringLiteral("^INFO\\|\\[(\\d+)\\] worker(\\d): line (\\d+) x{40}$"));
    std::map<int, int> next;
    const QStringList lines = linesOf(logFile);
    ASSERT_EQ(lines.size(), 4 * perThread);
    for (const QString& line : lines) {
        const auto m = form.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        const int t = m.captured(2).toInt();
        EXPECT_EQ(m.captured(1), ids[t]) << "each line carries its caller's thread";
        EXPECT_EQ(m.captured(3).toInt(), next[t]++) << "hand-over order per thread";
    }
}

TEST_F(DebugLogTest, WithoutAReadableConfigurationNothingIsWrittenAndNothingFails)
{
    // A folder at the configuration's path passes the existence check but cannot be read as a
    // file, so it reaches the error path, while the first case returns early. The folder stays, so
    // that case has to come last.
    struct Case {
        const char* name;
        bool asFolder;
    } cases[] = {{"no file", false}, {"unreadable file", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log4cxx::LogManager::resetConfiguration();
        const QString config = dir.file(QStringLiteral("debugcfg/log.properties"));
        if (c.asFolder)
            QDir().mkpath(config);
        // Created after the reset, because the constructor sets the root level to ALL. Finding ALL
        // and no appenders below shows that Configure applied nothing.
        TDebugLog log;
        log.Configure(config);
        log.DebugInfo(QStringLiteral("t"), QStringLiteral("goes nowhere"), 3);
        log.Flush();
        EXPECT_TRUE(log4cxx::Logger::getRootLogger()->getAllAppenders().empty());
        EXPECT_EQ(log4cxx::Logger::getRootLogger()->getLevel()->toString(), "ALL");
        EXPECT_FALSE(QFileInfo::exists(logFile));
    }
}

TEST_F(DebugLogTest, TheLibraryConfiguresItselfFromTheCurrentFolderWhenLoaded)
{
    writeConfig(properties(logFile, "INFO"));
    const QString previous = QDir::currentPath();
    const QString library = QFileInfo(ExecutableFilePath()).absolutePath() + QStringLiteral("/libdebug.so");
    // The library's global log configures itself while being loaded and looks in the current
    // folder first, so the folder is switched just for the load. It is restored before the
    // assertion, which may leave the test.
    QDir::setCurrent(dir.path());
    QString error;
    void* lib = OpenSharedLibraryPath(library, &error);
    QDir::setCurrent(previous);
    ASSERT_NE(lib, nullptr) << error.toStdString();
    using DebugInfoFn = void (*)(const char16_t*, const char16_t*, int);
    auto debugInfo = FindExportAs<DebugInfoFn>(lib, "DebugInfo");
    ASSERT_NE(debugInfo, nullptr);
    debugInfo(u"kwWriteLog", u"登录成功", 3);
    // A null tag is logged as empty text, leaving ": no tag" after the thread prefix.
    debugInfo(nullptr, u"no tag", 3);
    const QStringList expected{QStringLiteral("INFO|[%1] kwWriteLog: 登录成功").arg(tid()),
                               QStringLiteral("INFO|[%1] : no tag").arg(tid())};
    // The worker writes on its own; give it a moment.
    for (int i = 0; i < 200 && linesOf(logFile).size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait ends at two lines or after 200 pauses of 10 ms, about 2 seconds; if lines are still
    // absent then, this comparison fails.
    EXPECT_EQ(linesOf(logFile), expected);
}

}  // namespace
