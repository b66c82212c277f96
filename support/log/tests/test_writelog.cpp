/*
 * Tests the log writer at three levels: the pure formatting of lines, a writer object working on a
 * temporary program folder, and the built library through its exported interface. Lines are queued
 * by the caller and reach the file later, so a test must destroy the writer, flush it or wait
 * before it reads the file. Expected texts are GBK bytes with CR LF line ends, and are compared as
 * bytes or through Latin-1, which keeps them one to one.
 */
#include "support/log/itnlog.h"
#include "support/log/writelog.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/progdir.h"
#include "testing/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty. A test that waits for output can therefore call
// this before the file exists.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Seconds are rounded to four places and grouped by thousands: 1234.56789 becomes 1,234.5679. With
// 999.99995 the rounding itself carries into a new group, so the separator has to be placed after
// rounding. The text is passed as finished bytes and goes into the line unchanged.
TEST(WriteLogFormat, LineForm)
{
    struct Case {
        QTime time;
        double seconds;
        qint64 thread;
        QByteArray text;
        QByteArray expected;
    } cases[] = {
        {QTime(9, 5, 7, 89), 0.0, 12, "abc", "09:05:07.089 (0.0000s)(Thread:12): abc\r\n"},
        {QTime(23, 59, 59, 999), 1234.56789, 4242, "x", "23:59:59.999 (1,234.5679s)(Thread:4242): x\r\n"},
        {QTime(0, 0, 0, 0), 999.99995, 1, "", "00:00:00.000 (1,000.0000s)(Thread:1): \r\n"},
        {QTime(12, 0, 0, 5), 1234567.25, 7, testing_support::gbk("委托"),
         "12:00:00.005 (1,234,567.2500s)(Thread:7): " + testing_support::gbk("委托") + "\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TWriteLogThread::FormatLine(c.time, c.seconds, c.thread, c.text), c.expected) << c.expected.constData();
}

TEST(WriteLogFormat, DataLinesShowCharactersThenHex)
{
    // The length is given because the data holds a zero byte, at which a plain string would end.
    const QByteArray data("A\0b\xab\x01", 5);
    const QByteArray lines = TWriteLogThread::FormatData(QTime(8, 30, 0, 1), 2.5, 99, QStringLiteral("包"), data);
    // Both lines carry the same head with the byte count. In the character line the zero becomes a
    // dot while the bytes AB and 01 stay as they are; in the hex line each byte is two capital
    // digits and a space, the last one included.
    const QByteArray head = "08:30:00.001 (2.5000s)(Thread:99): " + testing_support::gbk("包") + "(len=5)";
    EXPECT_EQ(lines, head + QByteArray("A.b\xab\x01", 5) + "\r\n" + head + "41 00 62 AB 01 \r\n");
}

class WriteLogTest : public ::testing::Test {
protected:
    testing_support::ScopedProgramDir dir;
    // Asks the kernel for the id of the thread that calls it, which is the number the writer puts
    // into its lines. It has to be called on the thread whose line is to be checked.
    static QString tid() { return QString::number(::syscall(SYS_gettid)); }
};

// A line is written when its level is not above the threshold, so with level=2 the levels -1 to 2
// appear and 3 and 4 do not. A missing file, a missing section and a value that is no number give
// the threshold 0.
TEST_F(WriteLogTest, ThresholdDecidesWhichLevelsAreWritten)
{
    struct Case {
        const char* name;
        QByteArray ini;  // empty: no file
        int threshold;
    } cases[] = {
        {"no file", {}, 0},
        {"level 2", "[debug]\nlevel=2\n", 2},
        {"other section", "[trace]\nlevel=5\n", 0},
        {"not a number", "[debug]\nlevel=high\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir.file(QStringLiteral("debugcfg/DefaultDebug.ini")));
        if (!c.ini.isEmpty())
            dir.writeFile(QStringLiteral("debugcfg/DefaultDebug.ini"), c.ini);
        // Three cases share the threshold 0, so the case name is added to keep their files apart:
        // "no file" writes to "t0.lognofile". Otherwise a later case would append to an earlier
        // one's lines.
        const QString name = QStringLiteral("t%1.log").arg(c.threshold) + QString::fromLatin1(c.name).remove(' ');
        {
            // The inner block ends the writer before the file is read, so the lines still queued
            // are written by then.
            TWriteLogThread writer(name);
            EXPECT_EQ(writer.GetLogLevel(), c.threshold);
            EXPECT_EQ(writer.fileName(), dir.file(QStringLiteral("log/") + name));
            for (int level = -1; level <= 4; ++level)
                writer.WriteLog(level, QStringLiteral("level %1").arg(level));
            // Data lines obey the same threshold. One level above it, this line must be missing
            // from the file, or the comparison below would find an extra entry.
            writer.WriteLogData(c.threshold + 1, QStringLiteral("data above"), "xyz");
        }
        QStringList written;
        for (const QByteArray& line : contentOf(dir.file(QStringLiteral("log/") + name)).split('\n'))
            if (!line.isEmpty())
                written << QString::fromLatin1(line.mid(line.indexOf("): ") + 3)).trimmed();
        QStringList expected;
        for (int level = -1; level <= c.threshold; ++level)
            expected << QStringLiteral("level %1").arg(level);
        EXPECT_EQ(written, expected);
    }
}

TEST_F(WriteLogTest, LinesAppendInOrderWithTheirCallersThread)
{
    const QString path = dir.file(QStringLiteral("log/order.log"));
    // The file exists beforehand, so the test also shows that the writer appends instead of
    // starting anew.
    dir.writeFile(QStringLiteral("log/order.log"), "kept\r\n");
    QString otherThread;
    {
        TWriteLogThread writer(path);
        writer.WriteLog(0, QStringLiteral("第一行"));
        // Joined at once, so this record is queued before the next call and the expected order is
        // fixed. Its lines must carry the worker's id, not that of the test or of the writer.
        std::thread([&] {
            otherThread = QString::number(::syscall(SYS_gettid));
            writer.WriteLogData(0, QStringLiteral("rec"), QByteArray("\0\x7f", 2));
        }).join();
        // Empty data gives one plain line, without a length or a hex line.
        writer.WriteLogData(0, QStringLiteral("empty"), QByteArray());
        // The content is read while the writer still exists, so this flush must have brought
        // something to the file; the full check waits until the writer is gone.
        writer.Flush();
        EXPECT_FALSE(contentOf(path).isEmpty()) << "flushed while the writer still runs";
    }
    const QList<QByteArray> lines = contentOf(path).split('\n');
    ASSERT_EQ(lines.size(), 6);  // five lines and the end after the last CR LF
    EXPECT_EQ(lines[0], "kept\r");
    const QRegularExpression form(
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\(\\d+\\.\\d{4}s\\)\\(Thread:(\\d+)\\): (.*)\r$"),
        QRegularExpression::DotMatchesEverythingOption);
    struct Expect {
        QString thread;
        QByteArray text;
    } expected[] = {{tid(), testing_support::gbk("第一行")},
                    {otherThread, QByteArray("rec(len=2).\x7f")},
                    {otherThread, "rec(len=2)00 7F "},
                    {tid(), "empty"}};
    for (int i = 0; i < 4; ++i) {
        const auto m = form.match(QString::fromLatin1(lines[i + 1]));
        ASSERT_TRUE(m.hasMatch()) << lines[i + 1].constData();
        EXPECT_EQ(m.captured(1), expected[i].thread);
        EXPECT_EQ(m.captured(2).toLatin1(), expected[i].text);
    }
}

TEST_F(WriteLogTest, AFileThatCannotBeWrittenDoesNotKeepTheWriterBusy)
{
    // A folder where the file should be: every write fails, and so does the report of it.
    QDir().mkpath(dir.file(QStringLiteral("log/blocked.log")));
    TWriteLogThread writer(QStringLiteral("blocked.log"));
    writer.WriteLog(0, QStringLiteral("lost"));
    // The test passes if these calls return. A writer that kept retrying the lost line would hang
    // here, and the second round shows that it still takes lines after a failure.
    writer.Flush();
    writer.WriteLog(0, QStringLiteral("lost again"));
    writer.Flush();
    SUCCEED();
}

TEST_F(WriteLogTest, TheLibraryHandsOutOneWriterOverTarnLog)
{
    // Written before the library is loaded, so that the threshold is in place whenever the writer
    // is created.
    dir.writeFile(QStringLiteral("debugcfg/DefaultDebug.ini"), "[debug]\nlevel=1\n");
    // Built from the executable's own folder, because the program folder now points to the
    // temporary one, which holds no library.
    const QString library = QFileInfo(ExecutableFilePath()).absolutePath() + QStringLiteral("/libtnlog.so");
    QString error;
    void* lib = OpenSharedLibraryPath(library, &error);
    ASSERT_NE(lib, nullptr) << error.toStdString();
    auto tnLog = FindExportAs<TnLogFn>(lib, "TnLog");
    ASSERT_NE(tnLog, nullptr);
    ITnLog* first = nullptr;
    ITnLog* second = nullptr;
    tnLog(&first);
    tnLog(&second);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Each call of TnLog has counted one reference, so the two releases return 1 and then 0.
    EXPECT_EQ(first->Release(), 1u);
    EXPECT_EQ(second->Release(), 0u);
    // Released to zero, the writer still works.
    first->WriteLog(2, u"above the threshold");
    first->WriteLog(1, u"成交回报");
    const char bytes[] = {'o', 0, 'k'};
    // The length is passed because the bytes hold a zero; the record gives a character line and a
    // hex line.
    first->WriteLogData(0, u"pkt", 3, bytes);

    const QString path = dir.file(QStringLiteral("log/tarn.log"));
    QList<QByteArray> lines;
    // The interface has no flush, so the file is read again every 10 ms, up to 300 times or about
    // three seconds. The loop ends early once the three expected lines are there: one plain line
    // and two for the data, as the level 2 line is dropped.
    for (int i = 0; i < 300 && lines.size() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lines = contentOf(path).split('\n');
        // The split leaves an empty piece after the last LF, which must not count as a line.
        lines.removeAll(QByteArray());
    }
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("): " + testing_support::gbk("成交回报") + "\r")) << lines[0].constData();
    EXPECT_TRUE(lines[1].endsWith("): pkt(len=3)o.k\r")) << lines[1].constData();
    EXPECT_TRUE(lines[2].endsWith("): pkt(len=3)6F 00 6B \r")) << lines[2].constData();
}

}  // namespace
