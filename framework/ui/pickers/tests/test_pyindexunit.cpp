#include "framework/ui/pickers/pyindexunit.h"

#include "testing/testing.h"

#include <gtest/gtest.h>

namespace {

using testing_support::gbk;

TEST(PYIndexUnit, InitialsOfTellingCharacters)
{
    const struct {
        const char* ch;
        const char* first;
        const char* all;
    } cases[] = {
        {"啊", "a", "a"},  {"阿", "a", "ae"}, {"八", "b", "b"}, {"长", "c", "cz"}, {"单", "d", "dcs"}, {"乐", "l", "ly"},
        {"行", "x", "xh"}, {"重", "z", "zc"}, {"中", "z", "z"}, {"国", "g", "g"},  {"亍", "c", "c"},  // GB2312 level 2
        {"丂", "k", "k"},  {"亅", "j", "j"},  {"怭", "b", "b"},                                       // GBK/3
        {"癅", "l", "l"},  {"葊", "a", "a"},  {"龥", "y", "y"},                                       // GBK/4
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPinyinInitials(gbk(c.ch), true), QByteArray(c.first)) << c.ch;
        EXPECT_EQ(GetPinyinInitials(gbk(c.ch), false), QByteArray(c.all)) << c.ch;
    }
    // Only the first two bytes count.
    EXPECT_EQ(GetPinyinInitials(gbk("中国"), true), QByteArray("z"));
}

TEST(PYIndexUnit, PairsOutsideTheTablesComeBackUnchanged)
{
    const QByteArray outside[] = {QByteArray("ab"), QByteArray("a"), QByteArray(),
                                  gbk("，"),                   // full-width punctuation, lead A3
                                  QByteArray("\xD7\xFA", 2)};  // unassigned end of level 1
    for (const QByteArray& text : outside)
        EXPECT_EQ(GetPinyinInitials(text, false), text) << text.toHex().constData();
}

TEST(PYIndexUnit, LowerAsciiLettersSkipsDoubleByteCharacters)
{
    // 0x81 0x5A: the trail byte is 'Z' and stays.
    QByteArray text = QByteArray("AbZ\x81\x5A", 5) + gbk("中X");
    LowerAsciiLetters(text);
    EXPECT_EQ(text, QByteArray("abz\x81\x5A", 5) + gbk("中x"));
}

TEST(PYIndexUnit, FuzzyPositions)
{
    const struct {
        const char* pattern;
        const char* text;
        int pos;
        bool whole;
    } cases[] = {
        {"zg", "中国", 1, true},       {"zx", "中国", 0, false},      {"ZG", "中国", 1, true},
        {"xh", "行货", 1, true},       {"hh", "行货", 1, true},  // 行 also reads hang
        {"abc", "abc", 1, true},       {"", "abc", 0, false},         {"", "", 1, true},
        {"bc", "abc", 2, false},  // a plain substring first
        {"gh", "中国行", 3, false},    {"zgyh", "中国银行", 1, true}, {"zgy", "中国银行", 1, false},
        {"y", "中国银行", 5, false},   {"中g", "中国", 1, true},  // a double-byte pattern character matches itself
        {"a1", "阿1", 1, true},        {"A1", "阿1", 1, true},        {"Z", "中", 1, true},
        {"zgx", "中国", 0, false},                             // past the end of the text
        {"p", "600000浦发", 7, false}, {"s", "，", 0, false},  // punctuation has no initials
    };
    for (const auto& c : cases) {
        bool whole = !c.whole;
        EXPECT_EQ(PinyinPosEx(gbk(c.pattern), gbk(c.text), whole), c.pos) << c.pattern << " in " << c.text;
        EXPECT_EQ(whole, c.whole) << c.pattern << " in " << c.text;
        EXPECT_EQ(PinyinPos(gbk(c.pattern), gbk(c.text)), c.pos) << c.pattern << " in " << c.text;
    }
}

TEST(PYIndexUnit, UnknownPairBytesAreNoInitials)
{
    // 0xA1 0x61 is no character with a reading; its trail byte 'a' must not match.
    EXPECT_EQ(PinyinPos("a", QByteArray("\xA1\x61", 2)), 2);  // plain byte match at the trail
    EXPECT_EQ(PinyinPos("ab", QByteArray("\xA1\x61", 2)), 0);
}

}  // namespace
