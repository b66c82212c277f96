// The standard table reader: headers it refuses, the layout CreateDbfFile writes, moving past
// the known end while another writer appends, short reads of a record being written, the
// shared lock, and appends from two objects and a child process that never tear a record.
#include "framework/data/memdbf/kwdbf.h"

#include "framework/data/common/kwerror.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <map>

#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testing_support::ErrorOf;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file looks like an empty
// one. The size assertion in the layout test has to come before the byte checks for that reason.
QByteArray ReadFile(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertion inside a void helper ends only the helper: the calling test is marked failed but
// runs on. The bytes are flushed when the local QFile goes out of scope, so callers can open the
// file at once.
void WriteFile(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Bytes);
}

// The casts keep a byte of 0x80 or more from being sign-extended. The header length of a
// three-field table is 129, low byte 0x81, which a signed char would turn into -127.
int Le16(const QByteArray& b, int at)
{
    return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8;
}

int Le32(const QByteArray& b, int at)
{
    // The top byte is widened to uint32_t before the shift, since shifting a value over 127 by 24
    // would not fit an int.
    return int(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24);
}

// Gives every test its own temporary directory, deleted with the fixture, so the default name
// t.dbf cannot clash between tests.
class KwDbf : public ::testing::Test {
protected:
    // CreateDbfFile also returns true for a file that already exists and leaves it as it was. Two
    // calls with one name in the same test would therefore hand back the first layout.
    QString Make(const QStringList& Specs, const char* Name = "t.dbf")
    {
        const QString p = dir_.filePath(QString::fromLatin1(Name));
        EXPECT_TRUE(CreateDbfFile(p, Specs));
        return p;
    }
    // Fits tables with at least two fields; the values reach the file at Post, not at the setters.
    static void AppendRow(TKwDBF& t, const QString& A, const QString& B)
    {
        t.Append();
        t.GetField(0)->SetAsString(A);
        t.GetField(1)->SetAsString(B);
        t.Post();
    }
    QTemporaryDir dir_;
};

TEST_F(KwDbf, CreatesTheStandardLayoutAndLeavesAnExistingFileAlone)
{
    const QString p = Make({QStringLiteral("code|Character|6|0"), QStringLiteral("amount|Numeric|12|2"),
                            QStringLiteral("证券名称超长字段|C|8|0")});
    const QByteArray b = ReadFile(p);
    // Header 32, three descriptors of 32 and the closing 0x0D make 129 bytes; the same sum is
    // stored at offset 8.
    ASSERT_EQ(b.size(), 32 * 3 + 33);
    EXPECT_EQ(b[0], 3);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(int(b[1]), today.year() % 100);
    EXPECT_EQ(int(b[2]), today.month());
    EXPECT_EQ(int(b[3]), today.day());
    EXPECT_EQ(Le32(b, 4), 0);
    EXPECT_EQ(Le16(b, 8), 32 * 3 + 33);
    // The leading 1 is the deletion flag byte in front of the fields, which is also why the first
    // displacement below is 1, the second 1 + 6 = 7 and the third 7 + 12 = 19.
    EXPECT_EQ(Le16(b, 10), 1 + 6 + 12 + 8);
    EXPECT_EQ(b.mid(12, 17), QByteArray(17, '\0'));
    EXPECT_EQ(uint8_t(b[29]), 0x7A) << "the GBK language driver";
    EXPECT_EQ(b.mid(30, 2), QByteArray(2, '\0'));
    // Descriptors: name (NUL-padded to 11), type letter, running displacement, length, decimals.
    EXPECT_EQ(b.mid(32, 11), QByteArray("code\0\0\0\0\0\0\0", 11));
    EXPECT_EQ(b[32 + 11], 'C');
    EXPECT_EQ(Le32(b, 32 + 12), 1);
    EXPECT_EQ(b[64 + 11], 'N');
    EXPECT_EQ(Le32(b, 64 + 12), 7);
    EXPECT_EQ(int(b[64 + 16]), 12);
    EXPECT_EQ(int(b[64 + 17]), 2);
    EXPECT_EQ(Le32(b, 96 + 12), 19);
    EXPECT_EQ(b.mid(96, 11), testing_support::gbk("证券名称超") + '\0');  // 10 bytes, never half a character
    EXPECT_EQ(b.back(), '\x0D');

    // The kept file is not even a table, which shows that success here says only that a file of
    // that name exists.
    WriteFile(p + QStringLiteral(".keep"), "kept");
    EXPECT_TRUE(CreateDbfFile(p + QStringLiteral(".keep"), {QStringLiteral("x|C|1|0")}));
    EXPECT_EQ(ReadFile(p + QStringLiteral(".keep")), QByteArray("kept"));
    EXPECT_FALSE(CreateDbfFile(dir_.filePath(QStringLiteral("none/t.dbf")), {QStringLiteral("x|C|1|0")}));
}

// One damaged file and the message it must give; error holds just the part after the path, in
// UTF-8.
struct BadHeader {
    const char* name;
    QByteArray bytes;
    const char* error;
};

class KwDbfHeader : public KwDbf, public ::testing::WithParamInterface<BadHeader> { };

// Builds a header whose claimed length and actual number of descriptors are chosen separately, so
// that they can disagree. The record length of 2 is the flag plus the one-character field A.
QByteArray HeaderOf(int HeaderLength, int Descriptors)
{
    QByteArray h(32, '\0');
    h[0] = 3;
    h[8] = char(HeaderLength & 0xFF);
    h[9] = char(HeaderLength >> 8);
    h[10] = 2;
    QByteArray d(32, '\0');
    d[0] = 'A';
    d[11] = 'C';
    d[16] = 1;
    for (int i = 0; i < Descriptors; ++i)
        h += d;
    return h;
}

TEST_P(KwDbfHeader, IsRefusedAndLeavesTheTableClosed)
{
    const QString p = dir_.filePath(QStringLiteral("bad.dbf"));
    WriteFile(p, GetParam().bytes);
    TKwDBF t;
    t.SetFileName(p);
    // Open reports the path followed by the reason, while a call on a closed table gives its
    // message without a path.
    EXPECT_EQ(ErrorOf([&] { t.Open(); }), p + QString::fromUtf8(GetParam().error));
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(ErrorOf([&] { t.Next(); }), QStringLiteral("文件尚未打开"));
}

// Short is one byte under a header. Lengths 32 and 33 leave no room for a descriptor, 32 + 8160
// leaves room for 255 of them, and 97 claims two where the file holds one.
INSTANTIATE_TEST_SUITE_P(Cases, KwDbfHeader,
                         ::testing::Values(BadHeader{"Short", QByteArray(31, '\3'), "不是有效的DBF文件"},
                                           BadHeader{"NoField32", HeaderOf(32, 0), "的字段个数无效"},
                                           BadHeader{"NoField33", HeaderOf(33, 0) + '\x0D', "的字段个数无效"},
                                           BadHeader{"TooManyFields", HeaderOf(32 + 8160, 1), "的字段个数无效"},
                                           BadHeader{"DescriptorsMissing", HeaderOf(32 * 3 + 1, 1), "的字段个数错误"}),
                         testing_support::ByName());

TEST_F(KwDbf, AnEmptyTableSeesWhatAnotherWriterAppends)
{
    const QString p = Make({QStringLiteral("code|C|6|0"), QStringLiteral("amount|N|8|0")});
    TKwDBF reader;
    reader.SetFileName(p);
    reader.Open();
    EXPECT_TRUE(reader.Bof());
    EXPECT_TRUE(reader.Eof());
    // The name is refused while the table is open even when it is the same name.
    EXPECT_EQ(ErrorOf([&] { reader.SetFileName(p); }), QStringLiteral("文件已经打开"));

    TKwDBF writer;
    writer.SetFileName(p);
    writer.Open();
    AppendRow(writer, QStringLiteral("600000"), QStringLiteral("100"));
    AppendRow(writer, QStringLiteral("000001"), QStringLiteral("25"));

    // The reader still knows a count of 0 from its Open, so this step goes past its known end and
    // must take the new count from the file.
    reader.Next();
    ASSERT_FALSE(reader.Eof());
    EXPECT_EQ(reader.RecNo(), 1);
    EXPECT_EQ(reader.FieldByName(QStringLiteral("CODE"))->GetAsString(), QStringLiteral("600000"));
    reader.Next();
    // Numbers stand right-aligned; reading keeps the leading blanks.
    EXPECT_EQ(reader.FieldByName(QStringLiteral("Amount"))->GetAsString(), QStringLiteral("      25"));
    reader.Next();
    EXPECT_TRUE(reader.Eof());
    EXPECT_FALSE(reader.Bof());
    EXPECT_EQ(reader.FieldByName(QStringLiteral("code"))->GetAsString(), QString());
    EXPECT_EQ(ErrorOf([&] { reader.FieldByName(QStringLiteral("price")); }), p + QStringLiteral("找不到字段price"));

    // Past the end the header is read again: a third record is found.
    AppendRow(writer, QStringLiteral("600036"), QStringLiteral("7"));
    // The reader stands after record 2 with a known count of 2, so record 3 can be found only
    // through the file.
    reader.Go(3);
    EXPECT_FALSE(reader.Eof());
    EXPECT_EQ(reader.GetField(0)->GetAsString(), QStringLiteral("600036"));
    // Going before the first record sets Bof but still loads record 1.
    reader.Go(0);
    EXPECT_TRUE(reader.Bof());
    EXPECT_EQ(reader.GetField(0)->GetAsString(), QStringLiteral("600000"));

    // The file: records after the header, a space for a flag, the end marker after the last.
    const QByteArray b = ReadFile(p);
    const int header = Le16(b, 8), record = Le16(b, 10);
    EXPECT_EQ(Le32(b, 4), 3);
    // With two fields the header is 97 bytes and a record 1 + 6 + 8 = 15, so the file has 97 + 45
    // + 1 = 143 bytes.
    ASSERT_EQ(b.size(), header + 3 * record + 1);
    EXPECT_EQ(b.mid(header, record), QByteArray(" 600000     100"));
    EXPECT_EQ(b.back(), '\x1A');
}

TEST_F(KwDbf, ValuesAreCutToTheirFieldAndDeletedRecordsReadLikeOthers)
{
    const QString p = Make({QStringLiteral("name|C|4|0"), QStringLiteral("n|N|3|0")});
    TKwDBF t;
    t.SetFileName(p);
    t.Open();
    // Four characters of two GBK bytes lose the last two in a field of 4, and the number keeps its
    // leading digits, 123, instead of raising an error.
    AppendRow(t, QStringLiteral("招商银行"), QStringLiteral("12345"));
    AppendRow(t, QStringLiteral(" ab "), QStringLiteral("1"));
    QByteArray b = ReadFile(p);
    // The header length is the offset of the first record, whose first byte is the flag. The
    // reader is expected to return this record as if the flag were blank.
    b[Le16(b, 8)] = '*';  // the first record marked deleted
    WriteFile(p, b);
    TKwDBF r;
    r.SetFileName(p);
    r.Open();
    EXPECT_EQ(r.GetField(0)->GetAsString(), QStringLiteral("招商"));
    EXPECT_EQ(r.GetField(1)->GetAsString(), QStringLiteral("123"));
    r.Next();
    EXPECT_EQ(r.GetField(0)->GetAsString(), QStringLiteral(" ab"));
    EXPECT_EQ(r.GetField(1)->GetAsString(), QStringLiteral("  1"));
}

// A header counting a record whose bytes are not all there yet: the read is tried again for
// about a second, then fails naming the record, and the record read before stays current.
TEST_F(KwDbf, AShortRecordIsRetriedThenRefused)
{
    const QString p = Make({QStringLiteral("code|C|6|0"), QStringLiteral("n|N|4|0")});
    {
        TKwDBF w;
        w.SetFileName(p);
        w.Open();
        AppendRow(w, QStringLiteral("600000"), QStringLiteral("1"));
        AppendRow(w, QStringLiteral("000001"), QStringLiteral("2"));
    }
    QByteArray b = ReadFile(p);
    const int header = Le16(b, 8), record = Le16(b, 10);
    // Keeps record 1 whole and 4 of the 11 bytes of record 2, while the header still counts two.
    // Open then succeeds and the failure comes with Next.
    WriteFile(p, b.left(header + record + 4));
    TKwDBF t;
    t.SetFileName(p);
    t.Open();
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(ErrorOf([&] { t.Next(); }), p + QStringLiteral("读取记录失败(记录号:2,记录长度:%1, 读取长度:4)").arg(record));
    EXPECT_GE(timer.elapsed(), 50 * 20);
    EXPECT_EQ(t.GetField(0)->GetAsString(), QStringLiteral("600000"));
    EXPECT_EQ(t.RecNo(), 1);
}

// The region is taken through a separate descriptor. Open-file-description locks conflict between
// two opens even inside one process, which ordinary record locks would not.
TEST_F(KwDbf, AHeldLockFailsTheStepAfterTheWait)
{
    const QString p = Make({QStringLiteral("code|C|6|0"), QStringLiteral("n|N|4|0")});
    TKwDBF t;
    t.SetFileName(p);
    t.Open();
    // Another open of the file in this process holds the region.
    const int fd = ::open(QFile::encodeName(p).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    // Value-initialising the struct matters: the F_OFD commands require l_pid to be 0.
    struct flock fl { };
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0x40000000;
    fl.l_len = 0xC0000000LL;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    t.LockWait = 150;
    t.Append();
    t.GetField(0)->SetAsString(QStringLiteral("600000"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(ErrorOf([&] { t.Post(); }), p + QStringLiteral("加锁失败"));
    // The bound sits a little under LockWait to leave room for timer rounding.
    EXPECT_GE(timer.elapsed(), 140);
    ::close(fd);
    // Closing the descriptor has dropped its lock. The count of 1 after this Post shows that the
    // refused record was not kept.
    t.Append();
    t.GetField(0)->SetAsString(QStringLiteral("600000"));
    t.Post();
    EXPECT_EQ(t.RecordCount(), 1);
}

// Two objects on two threads and a child process append at once; every record is whole and
// in place, and the count holds them all.
TEST_F(KwDbf, AppendsFromObjectsAndProcessesNeverTearARecord)
{
    // The check column repeats writer and number, for example t1 and 7 as t10000000007, so bytes
    // mixed from two records show up as a mismatch.
    const QString p = Make({QStringLiteral("who|C|2|0"), QStringLiteral("n|N|6|0"), QStringLiteral("check|C|12|0")});
    constexpr int kEach = 150;
    const auto run = [p](const char* who) {
        TKwDBF t;
        t.SetFileName(p);
        t.Open();
        for (int i = 0; i < kEach; ++i) {
            t.Append();
            t.GetField(0)->SetAsString(QString::fromLatin1(who));
            t.GetField(1)->SetAsString(QString::number(i));
            t.GetField(2)->SetAsString(QString::fromLatin1(who) + QString::number(i).rightJustified(10, QLatin1Char('0')));
            t.Post();
        }
    };
    // The fork comes before the threads start, so the child is a copy of a process without them
    // and cannot inherit a lock held by one.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A child stuck on the lock is killed after 30 seconds, so the waitpid below returns. It
        // leaves through _exit because a normal return would run the fixture's cleanup and delete
        // the directory the parent is using.
        alarm(30);
        try {
            run("c");
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    std::thread first(run, "t1"), second(run, "t2");
    first.join();
    second.join();
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    TKwDBF r;
    r.SetFileName(p);
    r.Open();
    ASSERT_EQ(r.RecordCount(), 3 * kEach);
    std::map<QString, int> next;
    // Open already stands on the first record, so the walk needs no First.
    for (; !r.Eof(); r.Next()) {
        const QString who = r.GetField(0)->GetAsString();
        const int n = r.GetField(1)->GetAsString().trimmed().toInt();
        EXPECT_EQ(r.GetField(2)->GetAsString(), who + QString::number(n).rightJustified(10, QLatin1Char('0')));
        // A writer missing from the map starts at 0. The writers may interleave in any way, but
        // the numbers of one writer must rise without a gap or repeat.
        EXPECT_EQ(n, next[who]++) << "each writer's records in its order";
    }
    EXPECT_EQ(next.size(), 3u);
    const QByteArray b = ReadFile(p);
    // Records of 1 + 2 + 6 + 12 = 21 bytes give 129 + 450 * 21 + 1 = 9580; a gap or a leftover end
    // marker would change the size.
    EXPECT_EQ(b.size(), Le16(b, 8) + 3 * kEach * Le16(b, 10) + 1);
}

}  // namespace
