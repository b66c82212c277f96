/*
 * Tests IniFile through parsing, lookup, changing and saving. Most cases parse a text or write a
 * small file in a chosen encoding, then read it back by section and key in differing letter case.
 * The saving tests also compare raw bytes, since reading back through IniFile alone would not show
 * that the encoding had changed.
 */
#include "framework/data/common/inifile.h"

#include "framework/data/common/gbktext.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(IniFile, ReadsKeysVerbatimAndWithoutCase)
{
    IniFile ini;
    ini.parse(
        u("; comment\r\n[QueryGate]\r\nWriteSQL=1\r\nShowStatus = 0 \r\n[用户]\r\n名称=张三=李四\r\nwritesql=dup\r\n"));
    EXPECT_TRUE(ini.readBool(u("querygate"), u("writesql")));
    // The default is true, so false proves that the key was found and the spaces around name and
    // value did not matter.
    EXPECT_FALSE(ini.readBool(u("QueryGate"), u("ShowStatus"), true));
    // Only the first "=" separates key and value; later ones belong to the value.
    EXPECT_EQ(ini.readString(u("用户"), u("名称")), u("张三=李四"));
    EXPECT_EQ(ini.readString(u("QueryGate"), u("Missing"), u("d")), u("d"));
    // A value that is no number yields the caller's default.
    EXPECT_EQ(ini.readInteger(u("用户"), u("名称"), 7), 7);
    EXPECT_EQ(ini.sections(), QStringList({u("QueryGate"), u("用户")}));
}

TEST(IniFile, WritesBackInTheFilesEncoding)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u("trade.ini"));
    {
        // The inner block closes the file, and so flushes it, before IniFile opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GbkEncode(u("[界面]\r\n颜色=红\r\n")));
    }
    IniFile ini(path);
    EXPECT_EQ(ini.readString(u("界面"), u("颜色")), u("红"));
    ini.writeString(u("界面"), u("字体"), u("宋体"));
    ini.writeInteger(u("新节"), u("n"), 5);
    ASSERT_TRUE(ini.save());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // These characters have other bytes in UTF-8, so a save that switched encoding would fail
    // here.
    EXPECT_TRUE(bytes.contains(GbkEncode(u("字体=宋体"))));
    IniFile again(path);
    EXPECT_EQ(again.readString(u("界面"), u("字体")), u("宋体"));
    EXPECT_EQ(again.readInteger(u("新节"), u("N")), 5);
}

// A file a Windows editor saved as "Unicode" reads, and is written back in its own byte order
// behind its mark.
TEST(IniFile, Utf16FileReadsAndWritesBackAsUtf16)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u("trade.ini"));
    for (const auto form : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        {
            QStringEncoder utf16(form, QStringConverter::Flag::WriteBom);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(utf16.encode(u("[界面]\r\n颜色=红\r\n")));
        }
        IniFile ini(path);
        EXPECT_EQ(ini.readString(u("界面"), u("颜色")), u("红")) << int(form);
        ini.writeString(u("界面"), u("字体"), u("宋体"));
        ASSERT_TRUE(ini.save());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringEncoder utf16(form, QStringConverter::Flag::WriteBom);
        // Compares the whole file, so a lost mark or swapped byte order shows even where the text
        // would still read back.
        EXPECT_EQ(f.readAll(), QByteArray(utf16.encode(ini.text()))) << int(form);
        IniFile again(path);
        EXPECT_EQ(again.readString(u("界面"), u("字体")), u("宋体")) << int(form);
    }
}

// A section named twice is one section: its keys in first-seen order, the first of a key kept,
// also when the duplicate comes in the second block; erasing a section keeps the others found.
TEST(IniFile, RepeatedSectionsMergeAndEraseKeepsTheRest)
{
    IniFile ini;
    ini.parse(u("[A]\nk1=a\n[B]\nx=1\n[a]\nK1=dup\nk2=b\nk2=dup\n[C]\ny=2"));
    EXPECT_EQ(ini.sections(), QStringList({u("A"), u("B"), u("C")}));
    // The second [a] block adds only k2 to the keys of [A]; its K1 is the k1 already there.
    EXPECT_EQ(ini.keys(u("a")), QStringList({u("k1"), u("k2")}));
    EXPECT_EQ(ini.readString(u("A"), u("k1")), u("a"));
    EXPECT_EQ(ini.readString(u("A"), u("k2")), u("b"));
    ini.eraseSection(u("b"));
    EXPECT_EQ(ini.readString(u("C"), u("y")), u("2"));
    ini.writeString(u("D"), u("z"), u("3"));
    EXPECT_EQ(ini.sections(), QStringList({u("A"), u("C"), u("D")}));
    EXPECT_EQ(ini.readString(u("d"), u("Z")), u("3"));

    // without case beyond ASCII too, also for letters outside the first plane
    ini.parse(u("[Äpfel]\nk=1\n[\xF0\x90\x90\x80]\nk=2\n[äPFEL]\nk=dup"));
    // Two sections, not three, because äPFEL joins Äpfel; the count also shows that parse dropped
    // A, C and D from before.
    EXPECT_EQ(ini.sections().size(), 2);
    EXPECT_EQ(ini.readString(u("äpfel"), u("K")), u("1"));
    // The section was written as U+10400 and is looked up as U+10428, its lower-case form. Both
    // are surrogate pairs in a QString, so folding single QChars would miss the match.
    EXPECT_EQ(ini.readString(u("\xF0\x90\x90\xA8"), u("k")), u("2"));
}

TEST(IniFile, MissingFileIsEmpty)
{
    IniFile ini(u("/nonexistent/x.ini"));
    EXPECT_TRUE(ini.sections().isEmpty());
    // Saving does not create the missing folder; it reports false.
    EXPECT_FALSE(ini.save());
}

}  // namespace
