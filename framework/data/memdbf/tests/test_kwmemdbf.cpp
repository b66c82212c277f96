/*
 * Runs CreateMemDbfFile and TKwMemDBF against real files in a temporary directory. A typical test
 * creates a table from field lines, fills records through Append, the field setters and Post, and
 * then compares what the fields read back, or the raw bytes on disk, with worked-out values. Other
 * tests open one file twice or fork a child to show that the region lock serialises writers and
 * that records of one opener reach the other. Failures are mostly checked by their exact message,
 * which is the file path plus a reason for errors of the file and the bare reason for misuse of
 * the object.
 */
#include "framework/data/memdbf/kwmemdbf.h"

#include "framework/data/common/kwerror.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::gbk;

using testing_support::ErrorOf;

namespace {

// Reads through its own handle, so it shows what has reached the file and not the table's memory
// image. A file that cannot be opened gives an empty array.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes the bytes through uint8_t so that none is sign-extended, and widens the top one before the
// shift by 24, which could overflow an int.
uint32_t Le32(const QByteArray& b, int at)
{
    return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

// The header length 141 has the low byte 0x8D, negative as a signed char; without the casts the
// sum would be wrong.
uint16_t Le16(const QByteArray& b, int at)
{
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

class DbfTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // CreateMemDbfFile replaces an existing file, so a test that needs two tables at once must
    // pass different names.
    QString Make(const QStringList& specs, const char* name = "t.dbf")
    {
        const QString p = Path(name);
        EXPECT_TRUE(CreateMemDbfFile(p, specs));
        return p;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(DbfTest, GoldenLayout)
{
    const QString p = Make({"a|C|5", "b|N|8|2"});
    const QByteArray f = ReadFile(p);
    // 32 bytes of header, two descriptors of 54 and the closing 0x0D. The record length checked
    // below is the flag byte plus 5 plus 8, which is 14.
    ASSERT_EQ(f.size(), 141);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(f[0], 3);
    EXPECT_EQ(uint8_t(f[1]), today.year() % 100);
    EXPECT_EQ(f[2], today.month());
    EXPECT_EQ(f[3], today.day());
    EXPECT_EQ(Le32(f, 4), 0u);
    EXPECT_EQ(Le16(f, 8), 141);
    EXPECT_EQ(Le16(f, 10), 14);
    EXPECT_EQ(f.mid(12, 20), QByteArray(20, '\0'));
    struct Desc {
        int at;
        const char* name;
        char type;
        uint32_t disp;
        int len, dec;
    };
    // The second descriptor starts at 32 + 54 = 86. Its field lies at 6 in the record: the flag
    // byte, then the 5 bytes of a.
    for (const Desc& d : {Desc{32, "a", 'C', 1, 5, 0}, Desc{86, "b", 'N', 6, 8, 2}}) {
        // The type letter stands at 33, so 32 name bytes leave one NUL before it; displacement,
        // length and decimals follow at 34, 38 and 39, and 14 zero bytes fill the descriptor up to
        // 54.
        EXPECT_EQ(f.mid(d.at, 33), QByteArray(d.name).leftJustified(33, '\0'));
        EXPECT_EQ(f[d.at + 33], d.type);
        EXPECT_EQ(Le32(f, d.at + 34), d.disp);
        EXPECT_EQ(f[d.at + 38], d.len);
        EXPECT_EQ(f[d.at + 39], d.dec);
        EXPECT_EQ(f.mid(d.at + 40, 14), QByteArray(14, '\0'));
    }
    EXPECT_EQ(f[140], 0x0D);

    TKwMemDBF t;
    t.SetFileName(p);
    t.Open();
    EXPECT_EQ(t.RecordCount(), 0);
    // An empty table has no current record, and its number is 0, not 1.
    EXPECT_EQ(t.RecNo(), 0);
    t.Append();
    // Field names are found without regard to case: the file holds a small a.
    t.FieldByName("A")->SetAsString("abc");
    t.FieldByName("b")->SetAsFloat(3.14159);
    t.Post();
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.RecNo(), 1);
    const QByteArray g = ReadFile(p);
    // One record of 14 bytes and the end marker follow the 141 header bytes. The text is padded on
    // the right, the number on the left, so six blanks stand between abc and 3.14.
    ASSERT_EQ(g.size(), 156);
    EXPECT_EQ(g.mid(141, 14), QByteArray(" abc      3.14"));
    EXPECT_EQ(g[155], 0x1A);
    EXPECT_EQ(Le32(g, 4), 1u);
}

TEST_F(DbfTest, AppendReopenAndWalk)
{
    // The inner block closes the writing table first, so everything read afterwards comes from the
    // file. A record takes 1 + 8 + 12 + 12 = 33 bytes.
    const QString p = Make({"l_date|N|8", "vc_name|C|12", "en_amount|N|12|2"});
    {
        TKwMemDBF t;
        t.SetFileName(p);
        t.Open();
        for (int i = 1; i <= 3; ++i) {
            t.Append();
            t.GetField(0)->SetAsInteger(20260300 + i);
            t.GetField(1)->SetAsString(QStringLiteral("名称%1").arg(i));
            t.GetField(2)->SetAsFloat(i * 1.5);
            t.Post();
        }
        t.Post();  // browse state: writes nothing
        EXPECT_EQ(t.RecordCount(), 3);
    }
    EXPECT_EQ(ReadFile(p).size(), 32 + 3 * 54 + 1 + 3 * 33 + 1);

    TKwMemDBF t;
    t.SetFileName(p);
    t.Open();
    // Open places the table on record 1 without a call of First.
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.FieldByName("L_DATE")->AsInteger(), 20260301);
    QStringList names;
    for (t.First(); !t.Eof(); t.Next())
        names << t.GetField(1)->AsString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("名称1"), QStringLiteral("名称2"), QStringLiteral("名称3")}));
    // After the walk the position is one past the last record, where the fields read blank.
    // Another Next stays at the end and raises no error.
    EXPECT_EQ(t.RecNo(), 4);
    EXPECT_EQ(t.GetField(1)->AsString(), "");
    t.Next();
    EXPECT_TRUE(t.Eof());
    t.Go(2);
    EXPECT_DOUBLE_EQ(t.GetField(2)->AsFloat(), 3.0);
    EXPECT_EQ(ErrorOf([&] { t.FieldByName("nope"); }), p + QStringLiteral("找不到字段nope"));
    EXPECT_EQ(ErrorOf([&] { t.SetFileName("x"); }), QStringLiteral("文件已经打开"));

    // Emptying cuts the file back to the bare header, so the last byte is 0x0D again and no end
    // marker remains.
    t.EmptyTable();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_TRUE(t.Bof());
    EXPECT_TRUE(t.Eof());
    const QByteArray f = ReadFile(p);
    EXPECT_EQ(f.size(), 32 + 3 * 54 + 1);
    EXPECT_EQ(f.back(), 0x0D);
    t.Close();
    EXPECT_EQ(ErrorOf([&] { t.First(); }), QStringLiteral("文件尚未打开"));
}

TEST_F(DbfTest, EmptyTableReadsBlank)
{
    TKwMemDBF t;
    t.SetFileName(Make({"a|C|5", "n|N|6|1"}));
    t.Open();
    // First on an empty table is allowed and leaves both Bof and Eof set; the fields then read
    // from a blank record, and a blank number reads as 0.
    t.First();
    EXPECT_TRUE(t.Bof());
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.GetField(0)->AsString(), "");
    EXPECT_EQ(t.GetField(1)->AsInteger(), 0);
    EXPECT_EQ(t.GetField(1)->AsFloat(), 0.0);
}

// Cells are parsed where they lie: a number is the whole trimmed cell, anything else reads 0.
TEST_F(DbfTest, NumbersAreTheWholeCell)
{
    TKwMemDBF t;
    // A character field is used because a numeric one would right-align the text and hide which
    // leading blanks were given.
    t.SetFileName(Make({"n|C|10"}));
    t.Open();
    t.Append();
    struct Case {
        const char* cell;
        int integer;
        double number;
        const char* text;  // trailing blanks go, leading ones stay
    };
    // AsInteger does not cut a fraction or expand an exponent: -1.5 and 1e3 read as 0 there, while
    // AsFloat gives -1.5 and 1000. A thousands comma or trailing letters make both read 0.
    const Case cases[] = {
        {"  -1.5", 0, -1.5, "  -1.5"}, {"42", 42, 42.0, "42"}, {"  +7  ", 7, 7.0, "  +7"}, {"1,234", 0, 0.0, "1,234"},
        {"12abc", 0, 0.0, "12abc"},    {"", 0, 0.0, ""},       {"1e3", 0, 1000.0, "1e3"},  {"-0", 0, 0.0, "-0"},
    };
    for (const auto& c : cases) {
        TMemField* f = t.GetField(0);
        // The cases overwrite the same cell, so 42 after the longer -1.5 also shows that a setter
        // blanks what the previous value left behind. Nothing is posted; setters and getters work
        // on the record in memory.
        f->SetAsString(QString::fromLatin1(c.cell));
        EXPECT_EQ(f->AsInteger(), c.integer) << c.cell;
        EXPECT_DOUBLE_EQ(f->AsFloat(), c.number) << c.cell;
        EXPECT_EQ(f->AsString(), QString::fromLatin1(c.text)) << c.cell;
    }
}

TEST_F(DbfTest, SettersAtTheirWidths)
{
    TKwMemDBF t;
    t.SetFileName(Make({"c|C|5", "n|N|5", "f|N|8|2", "g|C|4", "wide|C|600"}));
    t.Open();
    t.Append();
    struct Case {
        int field;
        QString text;
        QByteArray stored;
    };
    // Text that is too long is cut without an error, even in a number field, where 1234567 becomes
    // 12345. In the last case a takes one byte and the first character two; the second needs two
    // where one is left, so a blank fills it.
    const Case cases[] = {
        {0, "abc", "abc  "},        {0, "abcdefg", "abcde"},
        {1, "42", "   42"},         {1, "1234567", "12345"},
        {2, "  12.50", "   12.50"}, {3, QStringLiteral("a中文"), gbk("a中") + " "},  // never half a character
    };
    for (const auto& c : cases) {
        TMemField* f = t.GetField(c.field);
        f->SetAsString(c.text);
        // AsBytes drops trailing blanks, so they are put back up to the field width before
        // comparing with the stored cell.
        EXPECT_EQ(f->AsBytes() + QByteArray(f->Length() - f->AsBytes().size(), ' '), c.stored) << c.text.toStdString();
    }
    // The cell holds 12.50, which is not whole-number text, so AsInteger gives 0 and not 12.
    EXPECT_EQ(t.GetField(2)->AsInteger(), 0);
    EXPECT_DOUBLE_EQ(t.GetField(2)->AsFloat(), 12.5);

    // Whole numbers take a shorter way to the same text.
    for (const double v : {0.0, -0.0, 12.0, -1234.0, 99999.0, 3.14159, -0.5}) {
        char expected[32];
        // The expected text comes from printf with the field's width and decimals, so both ways of
        // formatting are held to it. 99999.00 and -1234.00 fill the 8 bytes exactly, and -0.0 must
        // keep its sign.
        std::snprintf(expected, sizeof expected, "%8.2f", v);
        t.GetField(2)->SetAsFloat(v);
        EXPECT_EQ(t.GetField(2)->AsBytes(), QByteArray(expected)) << v;
    }
    EXPECT_EQ(t.GetField(2)->AsBytes(), "   -0.50");
    t.GetField(2)->SetAsFloat(3.14159);
    EXPECT_EQ(t.GetField(2)->AsBytes(), "    3.14");
    // 123456.79 takes 9 characters in a field of 8. The message shows the text already rounded to
    // the field's decimals, and the whole number below is refused the same way; the cell keeps its
    // earlier 3.14.
    EXPECT_EQ(ErrorOf([&] { t.GetField(2)->SetAsFloat(123456.789); }), QStringLiteral("字段f的值123456.79超出了字段宽度8"));
    EXPECT_EQ(ErrorOf([&] { t.GetField(2)->SetAsFloat(123456); }), QStringLiteral("字段f的值123456.00超出了字段宽度8"));
    EXPECT_EQ(t.GetField(2)->AsBytes(), "    3.14");  // unchanged
    EXPECT_THROW(t.GetField(1)->SetAsInteger(123456), KwError);
    t.GetField(1)->SetAsInteger(-1234);
    EXPECT_EQ(t.GetField(1)->AsInteger(), -1234);

    EXPECT_EQ(t.GetField(4)->Length(), 600);
    const QString longText(590, QLatin1Char('x'));
    t.GetField(4)->SetAsString(longText);
    t.Post();
    // A second object opens the file while the first is still open, so the long text and the width
    // 600 are read from disk and not from the memory that set them.
    TKwMemDBF again;
    again.SetFileName(t.FileName());
    again.Open();
    EXPECT_EQ(again.RecordLength(), 1 + 5 + 5 + 8 + 4 + 600);
    EXPECT_EQ(again.GetField(4)->AsString(), longText);
    EXPECT_EQ(again.GetField(1)->AsInteger(), -1234);
}

TEST_F(DbfTest, BadFilesAndFieldLines)
{
    QStringList many;
    for (int i = 0; i < 255; ++i)
        many << QStringLiteral("f%1|C|1").arg(i);
    // Creation accepts both no fields and 255 fields; it is Open that refuses them. The first file
    // is just the header and its closing byte, 33 bytes.
    const QString none = Make({}, "none.dbf");
    EXPECT_EQ(ReadFile(none).size(), 33);
    const QString tooMany = Make(many, "many.dbf");
    const QString shortFile = Path("short.dbf");
    {
        QFile f(shortFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(20, '\0'));
    }
    const QString cut = Path("cut.dbf");
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray h(40, '\0');
        // 141 is 33 + 2 * 54, hence two descriptors, but only 8 bytes follow the 32 of the header.
        h[8] = char(141);  // two fields claimed, 8 descriptor bytes present
        f.write(h);
    }
    struct Case {
        QString path;
        QString suffix;
    };
    const Case cases[] = {
        {none, QStringLiteral("的字段个数无效")},
        {tooMany, QStringLiteral("的字段个数无效")},
        {shortFile, QStringLiteral("不是有效的DBF文件")},
        {cut, QStringLiteral("的字段个数错误")},
    };
    for (const auto& c : cases) {
        TKwMemDBF t;
        t.SetFileName(c.path);
        EXPECT_EQ(ErrorOf([&] { t.Open(); }), c.path + c.suffix);
        // A failed Open must leave the object closed, not half open with the fields read so far.
        EXPECT_FALSE(t.Active());
    }
    TKwMemDBF missing;
    missing.SetFileName(Path("absent.dbf"));
    EXPECT_THROW(missing.Open(), KwError);

    // These lines are refused at creation: an empty type, a name of 33 bytes where 32 fit, and 300
    // decimals where one byte holds at most 255. The last one fails because its directory does not
    // exist.
    EXPECT_FALSE(CreateMemDbfFile(Path("x.dbf"), {"a||5"}));
    EXPECT_FALSE(CreateMemDbfFile(Path("x.dbf"), {QString(33, 'n') + "|C|5"}));
    EXPECT_FALSE(CreateMemDbfFile(Path("x.dbf"), {"a|N|5|300"}));
    EXPECT_FALSE(CreateMemDbfFile(Path("nodir/x.dbf"), {"a|C|5"}));
    // Replacing an existing file.
    const QString p = Make({"a|C|5"}, "r.dbf");
    // The size after the second call belongs to two fields, so the old one-field file was replaced
    // and not kept.
    EXPECT_TRUE(CreateMemDbfFile(p, {"a|C|5", "b|C|7"}));
    EXPECT_EQ(ReadFile(p).size(), 32 + 2 * 54 + 1);
}

TEST_F(DbfTest, SecondOpenerSeesAppends)
{
    const QString p = Make({"n|N|6"});
    TKwMemDBF reader, writer;
    reader.SetFileName(p);
    writer.SetFileName(p);
    reader.Open();
    writer.Open();
    for (int i = 1; i <= 2; ++i) {
        writer.Append();
        writer.GetField(0)->SetAsInteger(i);
        writer.Post();
    }
    // This table was opened while the file was empty. Post has to take over the other writer's two
    // records before it picks a place, or it would write over record 1.
    reader.Append();
    reader.GetField(0)->SetAsInteger(3);
    reader.Post();  // appends after the other writer's records
    EXPECT_EQ(reader.RecordCount(), 3);
    QList<int> seen;
    for (reader.First(); !reader.Eof(); reader.Next())
        seen << reader.GetField(0)->AsInteger();
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
    // It works in the other direction too: the writer posted two records itself and reaches the
    // third, which the reader added.
    writer.Go(3);
    EXPECT_EQ(writer.GetField(0)->AsInteger(), 3);
}

// A walk under one lock reads every record; a writer of another opener waits until it ends,
// and a table closed inside the walk leaves the next lock alone.
TEST_F(DbfTest, AWalkHoldsTheLockUntilItEnds)
{
    const QString p = Make({"n|N|6"});
    TKwMemDBF reader, writer;
    reader.SetFileName(p);
    writer.SetFileName(p);
    reader.Open();
    writer.Open();
    // Keeps the expected lock failure short; the default wait is 4000 ms.
    writer.LockTimeout = 50;
    for (int i = 1; i <= 3; ++i) {
        writer.Append();
        writer.GetField(0)->SetAsInteger(i);
        writer.Post();
    }
    {
        const TKwMemDBF::TReadBatch walk(reader);
        QList<int> seen;
        for (reader.First(); !reader.Eof(); reader.Next())
            seen << reader.GetField(0)->AsInteger();
        EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
        // Append changes only memory and passes while the walk holds the region; Post is the step
        // that needs the lock and fails.
        writer.Append();
        EXPECT_EQ(ErrorOf([&] { writer.Post(); }), p + QStringLiteral("加锁失败"));
    }
    // The walk ended with its block. A count of 4 shows that the record refused above was dropped,
    // not posted late.
    writer.Append();
    writer.GetField(0)->SetAsInteger(4);
    writer.Post();
    EXPECT_EQ(writer.RecordCount(), 4);

    {
        // Locals are destroyed in reverse order, so the batch ends first and the walk last. Close
        // and Open in between began another opening, and the walk must notice that its lock
        // belonged to the earlier one and release nothing.
        const TKwMemDBF::TReadBatch walk(reader);
        reader.Close();
        reader.Open();
        const TKwMemDBF::TAppendBatch batch(reader);  // takes the lock of the new file
    }
    // This Post gets through only if neither the closed walk nor the empty batch left the region
    // locked.
    writer.Append();
    writer.GetField(0)->SetAsInteger(5);
    writer.Post();
    EXPECT_EQ(writer.RecordCount(), 5);
}

// Another writer left a header whose count the file does not back: the table reads the
// records that are there, and never sizes a buffer by the count.
TEST_F(DbfTest, HeaderCountTheFileDoesNotHoldReadsWhatIsThere)
{
    // The counts are little-endian: 00 E1 F5 05 is 0x05F5E100, 100000000, and 01 02 FF FF is
    // 0xFFFF0201, which is -65023 as a signed number.
    const struct {
        const char* what;
        unsigned char count[4];
        QList<int> seen;
    } cases[] = {
        {"100 million counted, none written", {0x00, 0xE1, 0xF5, 0x05}, {7}},
        {"a negative count: no records", {0x01, 0x02, 0xFF, 0xFF}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString p = Make({"n|N|6"});
        TKwMemDBF t;
        t.SetFileName(p);
        t.Open();
        t.Append();
        t.GetField(0)->SetAsInteger(7);
        t.Post();
        {
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // Offset 4 is the record count. ReadWrite opens without truncating, so the one real
            // record stays, and the table is still open, so the walk below must cope with a header
            // that changed under it.
            ASSERT_TRUE(f.seek(4));
            f.write(reinterpret_cast<const char*>(c.count), 4);
        }
        QList<int> seen;
        for (t.First(); !t.Eof(); t.Next())
            seen << t.GetField(0)->AsInteger();
        EXPECT_EQ(seen, c.seen);
        EXPECT_GE(t.RecordCount(), 0);
        t.Close();
        QFile::remove(p);
    }
}

TEST_F(DbfTest, LockHeldByAnotherProcessTimesOut)
{
    const QString p = Make({"n|N|6"});
    TKwMemDBF t;
    t.SetFileName(p);
    t.Open();
    // One pipe tells the parent whether the child got the lock, the other tells the child to let
    // go. Without the first, the parent could post before the region was taken.
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        alarm(30);
        // The child opens the file itself because a descriptor inherited through fork shares the
        // parent's open file description, and locks on one description do not conflict.
        const int fd = ::open(QFile::encodeName(p).constData(), O_RDWR);
        struct flock fl { };
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0x40000000;
        fl.l_len = 0xC0000000LL;
        const char ok = (fd >= 0 && fcntl(fd, F_OFD_SETLK, &fl) == 0) ? 'y' : 'n';
        (void)!write(toParent[1], &ok, 1);
        char c;
        (void)!read(toChild[0], &c, 1);
        // The end of the process closes the descriptor and so frees the region.
        _exit(0);
    }
    // Frees and reaps the child exactly once. The destructor calls it as well, so an assertion
    // that leaves the test early does not leave the child waiting for its byte; done turns the
    // second call into nothing.
    struct Release {
        int fd;
        pid_t pid;
        bool done = false;
        void operator()()
        {
            if (done)
                return;
            done = true;
            (void)!write(fd, "x", 1);
            int status = 0;
            waitpid(pid, &status, 0);
        }
        ~Release() { (*this)(); }
    } release{toChild[1], pid};
    char ok = 0;
    // Blocks until the child has tried to lock, then insists that it succeeded.
    ASSERT_EQ(read(toParent[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    t.LockTimeout = 150;
    t.Append();
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(ErrorOf([&] { t.Post(); }), p + QStringLiteral("加锁失败"));
    EXPECT_GE(timer.elapsed(), 140);
    // The refused Post must leave no trace: the count stays 0 and the file keeps its 32 + 54 + 1 =
    // 87 bytes.
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(ReadFile(p).size(), 32 + 54 + 1);

    // Waits for the child to exit, so the lock is certainly gone before the next Post with its
    // short timeout.
    release();
    t.Append();
    t.GetField(0)->SetAsInteger(7);
    t.Post();
    EXPECT_EQ(t.RecordCount(), 1);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(fd);
}

TEST_F(DbfTest, TwoProcessesAppendWithoutLosingRecords)
{
    const QString p = Make({"who|C|1", "n|N|6"});
    constexpr int kEach = 200;
    // Forked before a table is opened, so parent and child get open file descriptions of their own
    // and their locks exclude one another.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    auto run = [&](const char* who) {
        TKwMemDBF t;
        t.SetFileName(p);
        t.Open();
        for (int i = 0; i < kEach; ++i) {
            t.Append();
            t.GetField(0)->SetAsString(who);
            t.GetField(1)->SetAsInteger(i);
            t.Post();
        }
    };
    if (pid == 0) {
        // Ends a stuck child after 30 seconds so that the parent's waitpid returns. The _exit
        // calls skip the fixture's destructor, which would delete the directory under the parent.
        alarm(30);
        try {
            run("c");
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    run("p");
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    TKwMemDBF t;
    t.SetFileName(p);
    t.Open();
    ASSERT_EQ(t.RecordCount(), 2 * kEach);
    // Expected next number for the parent at 0 and the child at 1. Records of the two may
    // alternate freely, but those of one process must come in the order it posted them, with none
    // lost.
    int next[2] = {0, 0};
    for (t.First(); !t.Eof(); t.Next()) {
        const int who = t.GetField(0)->AsString() == "c" ? 1 : 0;
        EXPECT_EQ(t.GetField(1)->AsInteger(), next[who]++);
    }
    EXPECT_EQ(next[0], kEach);
    EXPECT_EQ(next[1], kEach);
    EXPECT_EQ(ReadFile(p).back(), 0x1A);
}

// A store's save appends its records in one batch: one lock, one write, the same file as
// single posts; an exception ends the batch with what was posted written.
TEST_F(DbfTest, BatchedAppendsWriteTheFileSinglePostsWould)
{
    const QStringList specs{"who|C|4", "n|N|6", "f|N|8|2"};
    const auto post = [](TKwMemDBF& t, int i) {
        t.Append();
        t.GetField(0)->SetAsString(i % 2 ? QStringLiteral("单") : QStringLiteral("ab"));
        t.GetField(1)->SetAsInteger(i);
        t.GetField(2)->SetAsFloat(i * 0.25);
        t.Post();
    };
    // Both files have the same fields and receive records 0 to 5, one by single posts and the
    // other mostly in batches, so their bytes can be compared whole at the end.
    const QString single = Make(specs, "single.dbf"), batched = Make(specs, "batched.dbf");
    {
        TKwMemDBF t;
        t.SetFileName(single);
        t.Open();
        for (int i = 0; i < 6; ++i)
            post(t, i);
    }
    TKwMemDBF t;
    t.SetFileName(batched);
    t.Open();
    // One ordinary post before the batch puts a count of 1 on disk; the check inside the batch can
    // then tell unwritten records from an empty file.
    post(t, 0);
    TKwMemDBF other;  // another opener: its own lock
    other.SetFileName(batched);
    other.Open();
    other.LockTimeout = 100;
    {
        TKwMemDBF::TAppendBatch batch(t);
        for (int i = 1; i < 4; ++i)
            post(t, i);
        // The table itself already counts the batch's records from memory, while the file still
        // says 1.
        EXPECT_EQ(t.RecordCount(), 4);
        EXPECT_EQ(Le32(ReadFile(batched), 4), 1u);  // nothing written before the commit
        other.Append();
        EXPECT_EQ(ErrorOf([&] { other.Post(); }), batched + QStringLiteral("加锁失败"));
        batch.Commit();
    }
    EXPECT_EQ(Le32(ReadFile(batched), 4), 4u);
    // Records 4 and 5 are posted, then a value of 7 digits is refused by a field of 6. While the
    // exception unwinds, the batch's destructor writes the two posted records; the half-filled
    // third was not posted and must not appear.
    EXPECT_THROW(
        {
            TKwMemDBF::TAppendBatch batch(t);
            post(t, 4);
            post(t, 5);
            t.Append();
            t.GetField(1)->SetAsInteger(1234567);  // wider than the field
        },
        KwError);
    EXPECT_EQ(ReadFile(batched), ReadFile(single));
    // The second opener could not post during the first batch. That it can now shows that the
    // exception also released the lock, and its record goes after the six already there.
    other.Append();
    other.GetField(1)->SetAsInteger(6);
    other.Post();
    EXPECT_EQ(other.RecordCount(), 7);
}

// A character field wider than 255 bytes keeps its length's high byte in the decimal count,
// as DBF readers know long character fields; narrow fields are written as before, and files
// of earlier builds (high byte in the first reserved byte) still read.
TEST_F(DbfTest, WideCharacterFieldsUseTheDecimalCountForTheHighByte)
{
    const QString wide = Make({"a|C|5", "wide|C|600", "n|N|8|2"}, "wide.dbf");
    QByteArray bytes = ReadFile(wide);
    const int d = 32 + 54;  // the wide field's descriptor
    // 600 is 2 * 256 + 88, so the length byte holds 88 and the decimal count 2.
    EXPECT_EQ(uint8_t(bytes[d + 38]), 600 & 0xFF);
    EXPECT_EQ(uint8_t(bytes[d + 39]), 600 >> 8);
    EXPECT_EQ(uint8_t(bytes[d + 40]), 0);
    EXPECT_EQ(uint8_t(bytes[32 + 2 * 54 + 39]), 2);  // a number keeps its decimals
    EXPECT_FALSE(CreateMemDbfFile(Path("x.dbf"), {"n|N|300"})) << "only character fields may be that wide";
    // The two uses of the decimal byte collide here: a length of 300 needs it for the high byte,
    // so a decimal count cannot be given as well.
    EXPECT_FALSE(CreateMemDbfFile(Path("x.dbf"), {"c|C|300|2"}));

    // the same file as an earlier build wrote it
    QByteArray older = bytes;
    // Moves the high byte from offset 39 to offset 40 of the descriptor and changes nothing else,
    // so both files must give the same lengths.
    older[d + 39] = 0;
    older[d + 40] = char(600 >> 8);
    const QString olderPath = Path("older.dbf");
    {
        QFile f(olderPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(older);
    }
    // a narrow character field with decimals, which the high-byte reading must not take
    const QString narrow = Make({"c|C|10|2", "b|C|3"}, "narrow.dbf");
    struct Case {
        QString path;
        std::vector<int> lengths;
        int decimalsOfLast;
    };
    const Case cases[] = {
        {wide, {5, 600, 8}, 2},
        {olderPath, {5, 600, 8}, 2},
        {narrow, {10, 3}, 0},
    };
    for (const Case& c : cases) {
        TKwMemDBF t;
        t.SetFileName(c.path);
        t.Open();
        ASSERT_EQ(t.FieldCount(), int(c.lengths.size())) << c.path.toStdString();
        // Starts at 1 for the flag byte and sums the field widths, so a misread length shows up in
        // the record length too. In the narrow table, taking the 2 decimals as a high byte would
        // make the first field 522 wide instead of 10.
        int record = 1;
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            EXPECT_EQ(t.GetField(int(i))->Length(), c.lengths[i]) << c.path.toStdString() << " " << i;
            record += c.lengths[i];
        }
        EXPECT_EQ(t.RecordLength(), record);
        EXPECT_EQ(t.GetField(int(c.lengths.size()) - 1)->Decimals(), c.decimalsOfLast);
    }
    TKwMemDBF t;
    t.SetFileName(narrow);
    t.Open();
    // The decimal count of the narrow character field must still read as 2 once it has been ruled
    // out as part of the length.
    EXPECT_EQ(t.GetField(0)->Decimals(), 2);
}
