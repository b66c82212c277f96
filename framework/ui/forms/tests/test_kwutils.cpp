/*
 * Pins the text, number, date, colour and width helpers, mostly through tables of inputs and
 * expected results that a loop runs through, printing the input when a row fails. The rows favour
 * edges such as empty text, signs, rounding, overflow and indexes out of range. The overlay switch
 * test changes the process environment and clears its variable again at the end.
 */
#include "framework/ui/forms/kwutils.h"

#include <QDate>
#include <QFontMetrics>
#include <QTime>

#include <gtest/gtest.h>

namespace {

// Decodes UTF-8, so the tables can hold Chinese text as plain char literals.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// A run of zeros inside the number is read as one 零: 1010101 splits into 101 and 0101, giving
// 壹佰零壹万 and 零壹佰零壹. Decimals are read digit by digit and keep their trailing zeros, so 20.00 ends
// in 点零零. Text that is no number gives 零, and 9999900000001 is past the range for words and comes
// back as a grouped figure.
TEST(KwUtils, AmountInChineseCapitalNumerals)
{
    const struct {
        const char* text;
        const char* words;
    } cases[] = {
        {"100", "壹佰"},
        {"10000", "壹万"},
        {"120000000", "壹亿贰仟万"},
        {"0.5", "零点伍"},
        {"-3.20", "负叁点贰零"},
        {"20.00", "贰拾点零零"},
        {"1005", "壹仟零伍"},
        {"1010101", "壹佰零壹万零壹佰零壹"},
        {"1000000000000", "壹万亿"},
        {"100000001", "壹亿零壹"},
        {"1234567.89", "壹佰贰拾叁万肆仟伍佰陆拾柒点捌玖"},
        {"9999900000000", "玖万玖仟玖佰玖拾玖亿"},
        {"9999900000001", "9,999,900,000,001.00"},
        {"0.0000001", "零"},
        {"abc", "零"},
        {"", "零"},
        {"+7.", "柒"},
        {"-8", "负捌"},
        {"--8", "零"},  // no number
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAmountInWords(u(c.text)), u(c.words)) << c.text;
}

// With 4 decimals trailing zeros are dropped, so 1.5 stays "1.5" and 2 stays "2", whereas 2 or 3
// decimals pad with zeros. A negative count acts like 0 here: 7.7 becomes "8".
TEST(KwUtils, NumberMasks)
{
    const struct {
        int decimals;
        bool grouped;
        // Least number of integer digits; 3 turns 5 into "005.00".
        int intDigits;
        double value;
        const char* text;
    } cases[] = {
        {4, true, 1, 1.5, "1.5"},
        {2, true, 1, 1234.5, "1,234.50"},
        {0, true, 1, 1234.5, "1,235"},
        {3, false, 1, 1234.5, "1234.500"},
        {5, false, 1, 0.123456, "0.12346"},
        {2, false, 3, 5, "005.00"},
        {-1, false, 1, 7.7, "8"},
        {4, true, 1, 2, "2"},
        {2, true, 1, -9876543.2161, "-9,876,543.22"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGroupedNumber(c.decimals, c.grouped, c.intDigits, c.value), u(c.text))
            << c.decimals << " " << c.value;
    EXPECT_EQ(FormatMoney(false, 1234567.5), u("1,234,567.50"));
    // The flag selects three decimals instead of two.
    EXPECT_EQ(FormatMoney(true, 0.5), u("0.500"));
    EXPECT_EQ(StripCommas(u("1,234,567.5")), u("1234567.5"));
}

TEST(KwUtils, SplitItemsNeverBreakADoubleByteCharacter)
{
    // U+4E85 is 0x81 0x7C in GBK: its second byte is the '|' separator.
    const QString tricky = QString(QChar(0x4E85)) + u("a|b");
    // A split on raw GBK bytes would cut the tricky text into three pieces and return "a" for
    // index 1. A negative index, one past the end, and the place after a trailing separator all
    // give an empty item.
    const struct {
        QString text;
        int index;
        QString item;
    } cases[] = {
        {u("a|b|"), 2, QString()},
        {u("a|b"), 5, QString()},
        {u("a|b"), -1, QString()},
        {u("a|b"), 1, u("b")},
        {tricky, 0, QString(QChar(0x4E85)) + u("a")},
        {tricky, 1, u("b")},
        {u("证券|600000|浦发"), 2, u("浦发")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSplitItem(c.text, c.index, u'|'), c.item) << c.text.toStdString() << " " << c.index;
}

TEST(KwUtils, LeftPadAndChineseDates)
{
    EXPECT_EQ(LeftPad(u("7"), u("0"), 3), u("007"));
    // Text that is already too long is cut to its first characters, not returned whole.
    EXPECT_EQ(LeftPad(u("12345"), u("0"), 3), u("123"));
    EXPECT_EQ(LeftPad(u("ab"), QString(), 4), u("  ab"));
    // The pad is added in whole copies, so the result may exceed the width: "a" grows to 3 and
    // then to 5 characters for a width of 4.
    EXPECT_EQ(LeftPad(u("a"), u("xy"), 4), u("xyxya"));

    // The number is cut up as digits with no calendar check, hence month 56. Short values are
    // filled with zeros to eight digits, so 990101 is year 0099, and a ninth digit is dropped.
    const struct {
        int date;
        const char* text;
    } cases[] = {
        {20240105, "2024年01月05日"},  {990101, "0099年01月01日"}, {-20240105, "-2024年01月05日"},
        {123456789, "1234年56月78日"}, {0, "0000年00月00日"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatIntDateCn(c.date), u(c.text)) << c.date;

    const int today = TodayAsInt();
    EXPECT_EQ(QDate(today / 10000, today / 100 % 100, today % 100), QDate::currentDate());
    // Only validity is checked, because the clock may tick between two readings. 93005 splits into
    // 9, 30 and 5.
    const int now = NowTimeAsInt();
    EXPECT_TRUE(QTime(now / 10000, now / 100 % 100, now % 100).isValid());
}

TEST(KwUtils, SqlGuardRefusesQuotes)
{
    // Starts with old text to show that an accepted input clears the message.
    QString msg = u("stale");
    CheckSqlKeywords(u("浦发银行"), msg);
    EXPECT_TRUE(msg.isEmpty());
    CheckSqlKeywords(u("a' or '1'='1"), msg);
    EXPECT_EQ(msg, u("不能含有SQL关键字: [']"));
}

TEST(KwUtils, HueSaturationLightness)
{
    // For (64, 128, 192) the extremes are 64 and 192: lightness is 256/510, saturation
    // 128/(510-256), and hue (4 - 64/128)/6 = 7/12.
    const struct {
        QColor color;
        double h, s, l;
    } cases[] = {
        {QColor(0, 0, 0), 0, 0, 0},
        {QColor(255, 255, 255), 0, 0, 1},
        {QColor(255, 0, 0), 0, 1, 0.5},
        {QColor(0, 255, 0), 1.0 / 3, 1, 0.5},
        {QColor(0, 0, 255), 2.0 / 3, 1, 0.5},
        {QColor(255, 0, 255), 5.0 / 6, 1, 0.5},
        {QColor(64, 128, 192), 7.0 / 12, 128.0 / 254, 128.0 / 255},
    };
    for (const auto& c : cases) {
        // Values outside the range reveal an output left unwritten, which matters for greys, where
        // hue and saturation must come back as 0.
        double h = -1, s = -1, l = -1;
        ColorToHSL(c.color, h, s, l);
        EXPECT_NEAR(h, c.h, 1e-6) << c.color.name().toStdString();
        EXPECT_NEAR(s, c.s, 1e-6) << c.color.name().toStdString();
        EXPECT_NEAR(l, c.l, 1e-6) << c.color.name().toStdString();
        // The arguments run lightness, saturation, hue, the reverse of ColorToHSL; swapping them
        // still compiles.
        EXPECT_EQ(HSLToColor(l, s, h), c.color) << c.color.name().toStdString();
    }
    // Without saturation the hue has no effect, and 127.5 rounds up to 128.
    EXPECT_EQ(HSLToColor(0.5, 0, 0.3), QColor(128, 128, 128));
}

TEST(KwUtils, WidestItem)
{
    const QFont font;
    const QFontMetrics metrics(font);
    const QStringList lines{u("1|短"), u("2|much longer text"), u("3")};
    // The expected width includes one space after the text. The line "3" has no second item and
    // must not upset the maximum.
    EXPECT_EQ(MaxItemTextWidth(font, lines, 1, u'|'), metrics.horizontalAdvance(u("much longer text ")));
    EXPECT_EQ(MaxItemTextWidth(font, {}, 1, u'|'), 0);
}

TEST(KwUtils, CountOverlaySwitch)
{
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"1", true}, {"0", false}, {" 1", false}, {"", false}};
    for (const auto& c : cases) {
        // Changing the variable between calls shows that the switch is read afresh, not remembered
        // from the first call. Only the exact text "1" turns it on.
        qputenv("KW_SHOW_VALID_COUNT", c.value);
        EXPECT_EQ(ShowValidCountEnabled(), c.on) << c.value;
    }
    qunsetenv("KW_SHOW_VALID_COUNT");
    EXPECT_FALSE(ShowValidCountEnabled());
}

}  // namespace
