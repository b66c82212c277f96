/*
 * Tests splitting and joining of lists, scrambled texts, the masking of passwords and the debug
 * dump file. The dump tests share a fixture that points TMPDIR to a folder of its own and switches
 * the dump on through TARN_DEBUG. Both variables take effect at the time of the call, so a test
 * can flip the switch midway. They check the written bytes, the file's mode and size, and that
 * links to other files are refused.
 */
#include "framework/data/common/ovsdbutils.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/ovsbase64.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(OvsDBUtils, SplitTrimsBlanksAndDropsEmptyItems)
{
    // The old item shows that the result replaces the list. An empty text empties it too, unlike
    // SplitToList, which then leaves the list alone.
    QStringList list{u("old")};
    SplitText(u(" a ;\tb\r\n; ;c "), u';', list);
    EXPECT_EQ(list, (QStringList{u("a"), u("b"), u("c")}));
    SplitText(QString(), u';', list);
    EXPECT_TRUE(list.isEmpty());
    SplitText(u("中 文;x"), u';', list);
    EXPECT_EQ(list, (QStringList{u("中 文"), u("x")}));

    // The separator also follows the last item. SplitText drops the empty piece behind it, so a
    // joined list splits back into the same items.
    EXPECT_EQ(JoinText({u("a"), u("b"), u("c")}, u';'), u("a;b;c;"));
    EXPECT_EQ(JoinText({}, u';'), QString());
}

TEST(OvsDBUtils, ScrambleRoundTripsAndIsNotDeterministic)
{
    QString thousand;
    for (int i = 0; i < 1000; ++i)
        thousand += QChar(u'a' + i % 26);
    const QString texts[] = {QString(), u("abc"), thousand, u("User_Name=张三\r\nPassword=x")};
    for (const QString& text : texts) {
        // Two runs over the same text must differ, even for the empty text, so scrambled texts
        // cannot be compared to find out whether their contents are equal.
        const QString a = ScrambleText(text);
        const QString b = ScrambleText(text);
        EXPECT_NE(a, b) << text.size();
        EXPECT_EQ(UnscrambleText(a), text);
        EXPECT_EQ(UnscrambleText(b), text);
        // The decoded form fills whole blocks of 128 bytes, so its size gives the text's length
        // only roughly.
        const QByteArray whole = Base64Decode(a.toLatin1());
        EXPECT_EQ(whole.size() % 128, 0);
        EXPECT_FALSE(a.contains(u("张三")));
    }
    EXPECT_EQ(RandomText(17).size(), 17);
}

TEST(OvsDBUtils, DamagedScrambledTextRaises)
{
    const QString good = ScrambleText(u("Password=secret"));
    QByteArray whole = Base64Decode(good.toLatin1());
    // The first four bytes are treated as a length, low byte first. 0x7F in byte 3 claims more
    // than two thousand million bytes, and 5 0 0 0 claims five; both must be refused.
    QByteArray hugeLength = whole;
    hugeLength[3] = char(0x7F);
    QByteArray shortLength = whole;
    shortLength[0] = 5;
    shortLength[1] = shortLength[2] = shortLength[3] = 0;
    // The cut text fails as well: 40 letters decode to 30 bytes, less than one block.
    const QString damaged[] = {QString(), u("AAA"), QString::fromLatin1(Base64Encode(hugeLength)),
                               QString::fromLatin1(Base64Encode(shortLength)), good.left(40)};
    for (const QString& text : damaged)
        EXPECT_THROW(UnscrambleText(text), KwError) << text.toStdString();
}

TEST(OvsDBUtils, PasswordsAreMasked)
{
    // The name matches in any case and also at the end of a longer name such as OldPassword, but
    // needs a value behind it, so PasswordHint stays. A value ends at its closing quote, a
    // semicolon, a blank, a line end or the next tag. The mask is six stars whatever the length,
    // even for an empty value.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {R"(<Conn User="a" Password="s3cret"/>)", R"(<Conn User="a" Password="******"/>)"},
        {"<p password='x y' a=1>", "<p password='******' a=1>"},
        {"User=a;PASSWORD = s3;Host=h", "User=a;PASSWORD = ******;Host=h"},
        {"Password=\r\nUser=u", "Password=******\r\nUser=u"},
        {"OldPassword=a NewPassword=b", "OldPassword=****** NewPassword=******"},
        {"<Password>s3</Password><User>u</User>", "<Password>******</Password><User>u</User>"},
        {"PasswordHint is not a value", "PasswordHint is not a value"},
        {"密码Password=口令", "密码Password=******"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskPasswords(u(c.in)), u(c.out)) << c.in;
}

// Gives each test an empty temporary folder for the dump file and switches the dump on.
class DebugDumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", dir_.path().toUtf8());
        qputenv("TARN_DEBUG", "1");
    }
    void TearDown() override
    {
        qputenv("TMPDIR", previousTmp_);
        qunsetenv("TARN_DEBUG");
    }
    // A file that is absent or cannot be opened reads as empty.
    QByteArray content() const
    {
        QFile f(DebugDumpFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QByteArray previousTmp_;
};

TEST_F(DebugDumpTest, WritesOnlyWhenSwitchedOn)
{
    // SetUp has switched the dump on, so it is taken away first.
    qunsetenv("TARN_DEBUG");
    EXPECT_FALSE(DebugDumpEnabled());
    DebugDump(u("nothing"));
    EXPECT_FALSE(QFile::exists(DebugDumpFilePath()));

    qputenv("TARN_DEBUG", "1");
    EXPECT_TRUE(DebugDumpEnabled());
    EXPECT_EQ(QFileInfo(DebugDumpFilePath()).absolutePath(), QFileInfo(dir_.path()).absoluteFilePath());
    DebugDump(u("<Req Password=\"top\" Fund=\"基金一号\"/>"));
    DebugDump(u("second"));
    const QByteArray all = content();
    // An entry starts with a line break and its heading and ends with the bare text, hence the
    // checks at both ends.
    EXPECT_TRUE(all.startsWith("\r\n=====================")) << all.constData();
    EXPECT_EQ(all.count("=================\r\n"), 2);
    // The file is written in GBK, so the expected text is encoded the same way; its UTF-8 bytes
    // would not match the fund's name.
    EXPECT_TRUE(all.contains(GbkEncode(u("<Req Password=\"******\" Fund=\"基金一号\"/>"))));
    EXPECT_FALSE(all.contains("top"));
    EXPECT_TRUE(all.endsWith("second"));

    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(DebugDumpFilePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DebugDumpTest, LoosePermissionsAreTightened)
{
    QFile f(DebugDumpFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ::chmod(QFile::encodeName(f.fileName()).constData(), 0666);
    // The file already exists with mode 0666, set by chmod because the umask can trim the mode at
    // creation. Writing has to bring it down to 0600.
    DebugDump(u("x"));
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(f.fileName()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DebugDumpTest, SizeIsCapped)
{
    const QString chunk(300 * 1024, u'x');
    for (int i = 0; i < 20; ++i)
        DebugDump(chunk);
    const qint64 size = QFileInfo(DebugDumpFilePath()).size();
    EXPECT_LE(size, kDebugDumpMaxBytes);
    // An empty file would meet the cap as well, so something must have been kept.
    EXPECT_GT(size, 0);
    // A single entry longer than the cap must not break it either.
    DebugDump(QString(int(kDebugDumpMaxBytes) + 10, u'y'));
    EXPECT_LE(QFileInfo(DebugDumpFilePath()).size(), kDebugDumpMaxBytes);
}

TEST_F(DebugDumpTest, RefusesALinkInTheSharedFolder)
{
    const QString target = dir_.filePath(u("elsewhere.txt"));
    // The link's target does not exist. An open that followed the link would create it, which the
    // last check would notice.
    ASSERT_TRUE(QFile::link(target, DebugDumpFilePath()));
    EXPECT_THROW(DebugDump(u("x")), KwError);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(DebugDumpTest, RefusesASecondNameOfAnotherFile)
{
    const QString other = dir_.filePath(u("other.txt"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    // A hard link looks like a regular file, so a check for symbolic links does not catch it; its
    // link count of 2 gives it away. The other file's content must survive.
    ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(DebugDumpFilePath()).constData()), 0);
    EXPECT_THROW(DebugDump(u("x")), KwError);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
}

}  // namespace
