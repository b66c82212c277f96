#include "framework/data/common/gbktext.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(GbkText, RoundTripAndByteLength)
{
    const struct {
        const char* text;
        qsizetype bytes;
    } cases[] = {{"", 0}, {"abc", 3}, {"中文", 4}, {"A股600000", 9}, {"（全角）", 8}};
    for (const auto& c : cases) {
        const QByteArray b = GbkEncode(u(c.text));
        EXPECT_EQ(b.size(), c.bytes) << c.text;
        EXPECT_EQ(GbkByteLength(u(c.text)), c.bytes) << c.text;
        EXPECT_EQ(GbkDecode(b), u(c.text)) << c.text;
    }
}

TEST(GbkText, KnownBytes)
{
    // Code page 936 values the back office and store files hold.
    EXPECT_EQ(GbkEncode(u("中")), QByteArray("\xD6\xD0"));
    EXPECT_EQ(GbkDecode(QByteArray("\xCE\xC4")), u("文"));
}

TEST(GbkText, CutNeverSplitsADoubleByteCharacter)
{
    const QByteArray b = GbkEncode(u("a中b文"));  // 61 D6 D0 62 CE C4
    const struct {
        qsizetype max;
        qsizetype pos;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 4}, {5, 4}, {6, 6}, {99, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(GbkCutPos(b, c.max), c.pos) << c.max;
    EXPECT_EQ(GbkLeft(u("a中b文"), 5), u("a中b"));
    EXPECT_EQ(GbkLeft(u("abcdef"), 3), u("abc"));
}

TEST(GbkText, TrailBytesInAsciiRangeAreNotBoundaries)
{
    // 0x81 0x40 is one character although 0x40 is '@'.
    const QByteArray b("\x81\x40\x81\x40", 4);
    EXPECT_EQ(GbkCutPos(b, 3), 2);
    EXPECT_EQ(GbkCutPos(b, 1), 0);
}

TEST(GbkText, BrokenInputDecodesWithoutStopping)
{
    const QString s = GbkDecode(QByteArray("ab\xD6", 3));
    EXPECT_TRUE(s.startsWith(u("ab")));
    EXPECT_EQ(GbkCutPos(QByteArray("ab\xD6", 3), 3), 3);  // a lone lead byte at the end stands alone
}

// ASCII runs are widened sixteen bytes at a time: a pair, a broken pair or a lone lead byte
// at every place around those blocks decodes as it would alone.
TEST(GbkText, PairsAtEveryPlaceAroundAsciiBlocks)
{
    struct Piece {
        QByteArray bytes;
        QString text;
    };
    const Piece pieces[] = {
        {"\xD6\xD0", u("中")},
        {"\xD6"
         "1",
         QString(QChar(0xFFFD)) + "1"},        // broken pair, ASCII trail read on its own
        {"\xD6\xFF", QString(QChar(0xFFFD))},  // broken pair, both bytes lost
        {"\xD6\x7F", QString(QChar(0xFFFD)) + "\x7F"},
        {"\x80", u("€")},
    };
    for (const Piece& piece : pieces) {
        for (int at = 0; at <= 34; ++at) {
            const QByteArray ascii = QByteArray(40, 'x');
            const QByteArray bytes = ascii.left(at) + piece.bytes + ascii.mid(at, 40 - at - (at % 3));
            const QString want = QString::fromLatin1(ascii.left(at)) + piece.text +
                                 QString::fromLatin1(ascii.mid(at, 40 - at - (at % 3)));
            EXPECT_EQ(GbkDecode(bytes), want) << at << " " << piece.bytes.toHex().constData();
        }
        // The piece last: a lone lead byte at the very end.
        const QByteArray tail = QByteArray(17, 'y') + piece.bytes.left(1);
        EXPECT_EQ(GbkDecode(tail).left(17), QString(17, 'y'));
        EXPECT_EQ(GbkDecode(tail).size(), 18);
    }
    EXPECT_FALSE(GbkDecode(QByteArray("")).isNull());
    EXPECT_TRUE(GbkDecode(QByteArray()).isNull());
}

TEST(GbkText, Utf8StraightToGbkMatchesTheStringRoad)
{
    // Every form of UTF-8 the fast road takes or hands back: the bytes must be those of
    // GbkEncode(QString::fromUtf8(...)), appended behind what out already holds.
    const QByteArray cases[] = {
        "",
        "abc",
        "\xE4\xB8\xAD\xE6\x96\x87",
        "A\xE8\x82\xA1"
        "600000",
        "\xC2\xA7\xC3\xA9",
        "\xE2\x82\xAC",
        "\xEF\xBC\x88\xEF\xBC\x89",  // full-width brackets
        "\xF0\x9F\x98\x80x",         // outside the basic plane
        "\xED\xA0\x80",
        "\xE0\x80\xAF",  // an encoded surrogate, an overlong form
        "\xC0\xAF",
        "\xC3",
        "ab\xE4\xB8",
        "\x80\xBF",
        "\xFF",  // broken
        "\xEF\xBB\xBF"
        "abc",
        "a\xEF\xBB\xBF\xE4\xB8\xAD",  // byte-order marks
        "\xE4\xB8\xAD\xF0\x9F\x98\x80\xE4\xB8\xAD",
        "\xEE\x80\x80",  // private use
    };
    for (const QByteArray& c : cases) {
        QByteArray out("kept");
        GbkAppendUtf8(c, out);
        EXPECT_EQ(out, "kept" + GbkEncode(QString::fromUtf8(c))) << c.toHex().toStdString();
    }
}

TEST(GbkText, ConfigTextFallsBackToGbk)
{
    EXPECT_EQ(DecodeConfigText(QByteArray("\xEF\xBB\xBFkey=中")), u("key=中"));
    EXPECT_EQ(DecodeConfigText(u("键=值").toUtf8()), u("键=值"));
    EXPECT_EQ(DecodeConfigText(GbkEncode(u("键=值"))), u("键=值"));
}

}  // namespace

namespace {

// The table walk must agree with the platform's converter on every double-byte character.
TEST(GbkText, AgreesWithThePlatformConverterOnEveryPair)
{
    QStringDecoder dec("GBK", QStringConverter::Flag::Stateless);
    QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
    int checked = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const char bytes[2] = {char(lead), char(trail)};
            const QString expected = dec.decode(QByteArrayView(bytes, 2));
            const bool valid = !dec.hasError() && expected.size() == 1 && expected.at(0).unicode() != 0xFFFD;
            dec.resetState();
            if (!valid)
                continue;
            ++checked;
            ASSERT_EQ(GbkDecode(QByteArrayView(bytes, 2)), expected) << lead << ' ' << trail;
            const QByteArray back = enc.encode(expected);
            enc.resetState();
            ASSERT_EQ(GbkEncode(expected), back) << lead << ' ' << trail;
        }
    EXPECT_GT(checked, 21000);
    EXPECT_EQ(GbkEncode(QStringLiteral("€😀x")), QByteArray("\x80?x"));
}

}  // namespace
