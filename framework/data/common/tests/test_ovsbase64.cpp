/*
 * Pins down the Base64 pair with known texts in both directions, encoded lengths, a long round
 * trip and damaged input. Encoding pads to groups of four letters, while decoding skips whatever
 * is outside the alphabet.
 */
#include "framework/data/common/ovsbase64.h"

#include <gtest/gtest.h>

namespace {

TEST(OvsBase64, KnownTextsAndLengths)
{
    const struct {
        QByteArray bytes;
        QByteArray text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {QByteArray("\x00\xFF\xFE", 3), "AP/+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text.constData();
    }
    // Every started group of 3 bytes takes 4 letters: 57 bytes fill 19 groups, 76 letters, and
    // byte 58 opens a 20th, 80 letters.
    const struct {
        int bytes, chars;
    } lengths[] = {{0, 0}, {1, 4}, {2, 4}, {3, 4}, {4, 8}, {57, 76}, {58, 80}};
    for (const auto& l : lengths)
        EXPECT_EQ(Base64Encode(QByteArray(l.bytes, 'x')).size(), l.chars) << l.bytes;
}

TEST(OvsBase64, LongRunHasNoLineBreaksAndRoundTrips)
{
    QByteArray all;
    // 37 is odd, so i * 37 runs through all 256 byte values before it repeats.
    for (int i = 0; i < 1000; ++i)
        all += char(i * 37);
    const QByteArray text = Base64Encode(all);
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_EQ(Base64Decode(text), all);
}

TEST(OvsBase64, DecodingSkipsWhatIsNotInTheAlphabet)
{
    const QByteArray plain = Base64Encode("The quick brown fox jumps over the lazy dog");
    QByteArray broken;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        broken += plain[i];
        // Breaks after letters 19, 38 and 57 fall inside groups of four, so the decoder must carry
        // its bits across them.
        if (i % 19 == 18)
            broken += "\r\n";
    }
    EXPECT_EQ(Base64Decode(broken), Base64Decode(plain));
    EXPECT_EQ(Base64Decode(" Zm\t9v\n"), QByteArray("foo"));
    EXPECT_EQ(Base64Decode("Zm8"), QByteArray("fo"));  // no padding: 3 letters give 2 bytes
    EXPECT_EQ(Base64Decode("Zg"), QByteArray("f"));
    EXPECT_EQ(Base64Decode("Z"), QByteArray());                    // a lone letter gives nothing
    // Without the padding ZgZg is one full group, so it gives three bytes.
    EXPECT_EQ(Base64Decode("Zg==Zg=="), QByteArray("f\x06`", 3));  // padding is skipped, not an end
    EXPECT_EQ(Base64Decode("!!@@"), QByteArray());
}

}  // namespace
