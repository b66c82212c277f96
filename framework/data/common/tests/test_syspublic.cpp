/*
 * Checks the shared helpers for tolerant comparison, rounding, number and date texts, masks,
 * flags, text cutting, command-line values and amounts in words, mostly by tables of inputs and
 * expected results. Two ways of failing recur: the converters of integer dates and times raise an
 * error with their own name and the number, whereas the functions that format a text for display
 * hand back what they cannot read. Where a helper does the work of a Qt conversion, some tests
 * compare the two directly.
 */
#include "framework/data/common/syspublic.h"

#include "framework/data/common/kwerror.h"

#include "testing/testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using testing_support::ErrorOf;

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(SysPublic, ToleranceFollowsTheFirstValue)
{
    // The deciding value sets the tolerance: 1e-5 above 10, otherwise 1e-9. In the first row the
    // values differ by 1e-7. That is too much for FloatEqual, which goes by 10, and too little for
    // FloatLess, which goes by 10.0000001, so all three answers are false.
    const struct {
        long double a, b;
        bool equal, greater, less;
    } cases[] = {
        {10, 10.0000001L, false, false, false},   // 10 is not above 10: 1e-9; less uses 1e-5
        {10.5L, 10.500001L, true, false, false},  // above 10: 1e-5
        {10.500001L, 10.5L, true, false, false},
        {10.5L, 10.50002L, false, false, true},
        {1, 1.0000000001L, true, false, false},  // within 1e-9
        {1, 1.00000001L, false, false, true},
        {-10.5L, -10.500001L, false, true, false},  // negatives stay on the fine tolerance
        {0, 0, true, false, false},
        {100, 99.999995L, true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatEqual(c.a, c.b), c.equal) << double(c.a) << " " << double(c.b);
        EXPECT_EQ(FloatGreater(c.a, c.b), c.greater) << double(c.a) << " " << double(c.b);
        EXPECT_EQ(FloatLess(c.a, c.b), c.less) << double(c.a) << " " << double(c.b);
        // The combined forms are just "one or the other". For the first row both are therefore
        // false, although 10 is the smaller value.
        EXPECT_EQ(FloatGreaterEqual(c.a, c.b), c.greater || c.equal);
        EXPECT_EQ(FloatLessEqual(c.a, c.b), c.less || c.equal);
    }
    // FloatLess takes the tolerance of its second value: 11 - 10.999995 < 1e-5.
    EXPECT_FALSE(FloatLess(10.999995L, 11));
    // The difference of 2e-5 exceeds the 1e-5 that applies to 11.
    EXPECT_TRUE(FloatGreater(11, 10.99998L));
}

TEST(SysPublic, RoundHalfAwayFromZero)
{
    // A value a hair below the half counts as the half: 2.4999999999 is short by 1e-10 and goes to
    // 3, while 0.4999999 is short by 1e-7 and goes to 0.
    const struct {
        long double x;
        std::int64_t r;
    } cases[] = {
        {2.5L, 3}, {-2.5L, -3}, {2.4999999999L, 3}, {-2.4999999999L, -3}, {2.49L, 2}, {-2.49L, -2}, {2.51L, 3},      {0, 0},
        {0.5L, 1}, {-0.5L, -1}, {12.5L, 13},        {-12.5L, -13},        {7, 7},     {-7, -7},     {0.4999999L, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfAway(c.x), c.r) << double(c.x);
    // Converting a floating value outside the integer's range is undefined in C++, so the limits
    // have to be checked before the cast.
    EXPECT_EQ(RoundHalfAway(1e30L), std::numeric_limits<std::int64_t>::max());  // saturates, never wraps
    EXPECT_EQ(RoundHalfAway(-1e30L), std::numeric_limits<std::int64_t>::min());
}

TEST(SysPublic, RoundingToDigitsAndModes)
{
    EXPECT_DOUBLE_EQ(RoundToDigits(1.005, 2), 1.01);  // 100.4999... lies within the half
    EXPECT_DOUBLE_EQ(RoundToDigits(-1.005, 2), -1.01);
    EXPECT_DOUBLE_EQ(RoundToDigits(1234.5678, 0), 1235);
    // A negative digit count acts like 0, so the result is 1235 and not 1200.
    EXPECT_DOUBLE_EQ(RoundToDigits(1234.5, -2), 1235);  // no power below 1
    EXPECT_DOUBLE_EQ(RoundToDigits(12.344, 2), 12.34);

    // Mode 0 rounds to the nearest, 1 cuts toward zero and 2 goes up, so -1.009 becomes -1.00. Any
    // other mode tried here, 3 or -1, gives 0 and not the unrounded value. In the last row the
    // scaled value is 3,000,000,000.1, more than 32 signed bits hold.
    const struct {
        double x;
        int digits, mode;
        double r;
    } cases[] = {
        {1.005, 2, 0, 1.01}, {1.239, 2, 1, 1.23}, {-1.239, 2, 1, -1.23},
        {1.001, 2, 2, 1.01}, {1.0, 2, 2, 1.0},    {-1.009, 2, 2, -1.0},
        {1.5, 2, 3, 0},      {1.5, 2, -1, 0},     {30000000.001, 2, 2, 30000000.01},  // beyond a 32-bit ceiling
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundDecimalsByMode(c.x, c.digits, c.mode), c.r) << c.x << " mode " << c.mode;

    EXPECT_DOUBLE_EQ(TruncToUnits(1.239, 100), 1.23);
    EXPECT_DOUBLE_EQ(TruncToUnits(-1.239, 100), -1.23);
    // Zero units leave the value as it is, and a zero divisor below returns the third argument, so
    // neither call divides by zero.
    EXPECT_DOUBLE_EQ(TruncToUnits(1.239, 0), 1.239);
    EXPECT_DOUBLE_EQ(SafeDivide(1, 4, -1), 0.25);
    EXPECT_DOUBLE_EQ(SafeDivide(1, 0, -1), -1);
}

TEST(SysPublic, NumberTexts)
{
    // The two Is... checks refuse commas, while the NoComma readers drop them first. What is not a
    // whole number reads as integer 0, so "1,234.5" gives 0 and not 1234.
    const struct {
        const char* text;
        bool isFloat, isInt;
        std::int64_t noCommaInt;
        double noCommaFloat;
    } cases[] = {
        {"12", true, true, 12, 12},
        {"1,234", false, false, 1234, 1234},
        {"1,234.5", false, false, 0, 1234.5},
        {"-0.5", true, false, 0, -0.5},
        {"abc", false, false, 0, 0},
        {"", false, false, 0, 0},
        {"12345678901", true, true, 12345678901LL, 12345678901.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFloatText(u(c.text)), c.isFloat) << c.text;
        EXPECT_EQ(IsIntText(u(c.text)), c.isInt) << c.text;
        EXPECT_EQ(StrToIntNoComma(u(c.text)), c.noCommaInt) << c.text;
        EXPECT_DOUBLE_EQ(StrToFloatNoComma(u(c.text)), c.noCommaFloat) << c.text;
    }
    EXPECT_EQ(RemoveCommas(u("1,2,,3")), u("123"));

    // Read in place or by Qt, the same double and the same verdict as QString::toDouble.
    for (const char* t : {"0",
                          "-0",
                          "12",
                          "-0.5",
                          "1.",
                          ".5",
                          "-.5",
                          "0.1",
                          "123456789.123456789",
                          "9007199254740993",
                          "1-2",
                          "--1",
                          "-",
                          ".",
                          "1.2.3",
                          " 12",
                          "12 ",
                          "1e5",
                          "inf",
                          "",
                          "0.0000000000000000000000000001",
                          "12345678901234567890123456789012345",
                          "1,234"}) {
        bool ok = false, qtOk = false;
        // The list holds awkward inputs on purpose: 9007199254740993 is 2^53 + 1, which no double
        // can represent, so it shows whether the rounding agrees with Qt's.
        const double v = TextToDouble(u(t), &ok);
        const double qt = u(t).toDouble(&qtOk);
        EXPECT_EQ(ok, qtOk) << t;
        // Compared byte by byte, because == takes -0 and 0 for equal.
        EXPECT_EQ(std::memcmp(&v, &qt, sizeof v), 0) << t << ": " << v << " against " << qt;
    }
}

TEST(SysPublic, ThousandsAndMasks)
{
    // The masks round the stored double without a tolerance: 2.675 and 1.005 lie just below the
    // half and give 2.67 and 1.00, whereas RoundToDigits turns 1.005 into 1.01. Exact halves such
    // as 0.125 and -2.5 go away from zero.
    const struct {
        double x;
        const char* mask;
        const char* text;
    } cases[] = {
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0, "#,##0.00", "0.00"},
        {-1234.5, "#,##0.000", "-1,234.500"},
        {-0.001, "#,##0.00", "0.00"},
        {1.5, "#,#0.####", "1.5"},
        {1234.5, "#,#0.00", "1,234.50"},
        {7, "000", "007"},
        {0.25, "#.##", ".25"},
        {999.999, "#,##0.00", "1,000.00"},
        {1234.5, "0", "1235"},
        {0, "###,##0.##", "0"},
        {0.5, "###,##0.##", "0.5"},
        {123, "###,##0.##", "123"},
        {1234567, "###,##0.##", "1,234,567"},
        {-0.004, "###,##0.##", "0"},
        {-0.0, "###,##0.##", "0"},
        {0.125, "###,##0.##", "0.13"},
        {0.375, "#,##0.00", "0.38"},
        {-2.5, "#,##0", "-3"},
        {2.675, "#,##0.00", "2.67"},
        {1.005, "#,##0.00", "1.00"},
        {123456789012.345, "#,##0.00", "123,456,789,012.35"},
        {0.1 + 0.2, "#,##0.##########", "0.3"},
        {1e15, "###,##0.##", "1,000,000,000,000,000"},
        {12.5, "000,000", "000,013"},
        {0.25, "#,###", ""},
        {3, "0条", "3条"},
        {1234, "#,##0条", "1,234条"},
        {12.5, "约#,##0.0元", "约12.5元"},
    };
    // A 0 in the mask forces a digit and a # does not, so 0.25 under "#,###" leaves an empty text.
    // Forced zeros are grouped too: 12.5 under "000,000" gives 000,013. A negative number that
    // rounds to zero loses its sign, and other characters of the mask stay around the number.
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloatMask(c.x, u(c.mask)), u(c.text)) << c.x << " " << c.mask;
    // The flag chooses three decimals instead of two.
    EXPECT_EQ(FormatThousands(1234.5, false), u("1,234.50"));
    EXPECT_EQ(FormatThousands(1234.5, true), u("1,234.500"));
}

TEST(SysPublic, FlagsAndVariants)
{
    EXPECT_EQ(BoolToFlag(true), u("1"));
    EXPECT_EQ(BoolToFlag(false), u("0"));
    // Blanks are not trimmed and numbers not read, so " 1" and "01" are no flags and yield the
    // default.
    for (const char* other : {"", "2", "true", " 1", "01"}) {
        EXPECT_TRUE(FlagToBool(u(other), true)) << other;
        EXPECT_FALSE(FlagToBool(u(other), false)) << other;
    }
    EXPECT_TRUE(FlagToBool(u("1"), false));
    EXPECT_FALSE(FlagToBool(u("0"), true));
    EXPECT_EQ(IfThenVariant(true, 1, u("b")), QVariant(1));
    EXPECT_EQ(IfThenVariant(false, 1, u("b")), QVariant(u("b")));
    EXPECT_EQ(DefaultIfEmpty(QVariant(), 5), QVariant(5));
    EXPECT_EQ(DefaultIfEmpty(QString(), 5), QVariant(5));
    // The number 0 is a value and stays; an invalid variant and an empty text are what the default
    // replaces.
    EXPECT_EQ(DefaultIfEmpty(0, 5), QVariant(0));
    EXPECT_EQ(DefaultIfEmpty(u("x"), 5), QVariant(u("x")));
}

TEST(SysPublic, IntegerDates)
{
    EXPECT_EQ(DateFromInt(20240229), QDate(2024, 2, 29));
    // Month 13, 29 February of a common year, day 0, zero, a negative number and month 99 are all
    // refused, with the number in the message.
    for (int bad : {20231301, 20230229, 20240100, 0, -20240101, 99999999})
        EXPECT_EQ(ErrorOf([&] { DateFromInt(bad); }), QStringLiteral("[DateFromInt]该整数(%1)不能转换日期!").arg(bad));

    EXPECT_EQ(DateTimeToIntDate(QDateTime(QDate(2024, 1, 5), QTime(9, 3, 7))), 20240105);
    // An integer has no leading zero, so 09:03:07 becomes 90307.
    EXPECT_EQ(DateTimeToIntTime(QDateTime(QDate(2024, 1, 5), QTime(9, 3, 7))), 90307);
    EXPECT_EQ(DateTimeToIntTime(QTime(23, 59, 59)), 235959);

    // A day to show: a date, but no day (0) and the open ends blank.
    const struct {
        const char* in;
        const char* date;
        const char* time;
        const char* day;
    } texts[] = {
        {"20240105", "2024-01-05", "20240105", "2024-01-05"},  // no time: unchanged
        {"93005", "93005", "09:30:05", "93005"},
        {"20231301", "20231301", "20231301", "20231301"},
        {"-1", "-1", "-1", "-1"},
        {"abc", "abc", "abc", "abc"},
        {"", "", "", ""},
        {"0", "0", "00:00:00", ""},
        {"20991231", "2099-12-31", "20991231", ""},
        {"99991231", "9999-12-31", "99991231", ""},
        {" 20240105 ", "2024-01-05", " 20240105 ", "2024-01-05"},
    };
    // The same text can mean different things. "0" is midnight as a time, blank as a day and
    // unchanged as a date; "93005" is a time but no date. The date functions read past surrounding
    // blanks, while the time function returns the eight-digit text with its blanks.
    for (const auto& t : texts) {
        EXPECT_EQ(FormatIntDateText(u(t.in)), u(t.date)) << t.in;
        EXPECT_EQ(FormatIntTimeText(u(t.in)), u(t.time)) << t.in;
        EXPECT_EQ(FormatIntDayText(u(t.in)), u(t.day)) << t.in;
    }
    // The texts are written from their digits: they match Qt's own formats at the edges.
    for (int n : {10101, 9991231, 10000101, 19000228, 20000229, 21000228, 99991231, 99999999, 20241131, 1}) {
        // Splits the number by its digits: 10101 is 1 January of year 1, while 1 has month 0 and
        // is invalid, so the text must come back as it was.
        const QDate d(n / 10000, (n % 10000) / 100, n % 100);
        const QString in = QString::number(n);
        EXPECT_EQ(FormatIntDateText(in), d.isValid() ? d.toString(u"yyyy-MM-dd") : in) << n;
    }
    for (int n : {0, 1, 59, 60, 959, 5959, 10000, 235959, 240000, 236000, 235960, 1000000}) {
        // 240000, 236000 and 235960 each overstep one part, which makes QTime invalid and leaves
        // the text unchanged.
        const QTime t(n / 10000, (n % 10000) / 100, n % 100);
        const QString in = QString::number(n);
        EXPECT_EQ(FormatIntTimeText(in), t.isValid() ? t.toString(u"HH:mm:ss") : in) << n;
    }
}

TEST(SysPublic, IntegerTimes)
{
    EXPECT_EQ(TimeFromInt(93005), QTime(9, 30, 5));
    EXPECT_EQ(TimeFromInt(0), QTime(0, 0, 0));
    // Hour 24, minute 60 and second 60 are refused here. kwIntToTime lets them through, so the two
    // are not interchangeable.
    for (int bad : {240000, 126000, 120060, -1})
        EXPECT_EQ(ErrorOf([&] { TimeFromInt(bad); }), QStringLiteral("[TimeFromInt]该整数(%1)不能转换时间!").arg(bad));
}

TEST(SysPublic, JoinedIntegerDatesAndTimes)
{
    // The year is padded to four digits, so 990101 is the year 99. A zero character as separator
    // means none.
    const struct {
        int n;
        char sep;
        const char* text;
    } dates[] = {{20240105, '-', "2024-01-05"}, {990101, '/', "0099/01/01"}, {20240229, 0, "20240229"}};
    for (const auto& c : dates) {
        QString text;
        kwIntToDate(c.n, QChar::fromLatin1(c.sep), text);
        EXPECT_EQ(text, u(c.text)) << c.n;
    }
    for (int bad : {20231301, 20230230, 0}) {
        // The output is preset to show that a refused number leaves it untouched: the check comes
        // before any writing.
        QString text = u("kept");
        EXPECT_EQ(ErrorOf([&] { kwIntToDate(bad, u'-', text); }),
                  QStringLiteral("[kwIntToDate]该整数(%1)不能转换日期!").arg(bad));
        EXPECT_EQ(text, u("kept"));
    }
    // The faxes' dates in words.
    EXPECT_EQ(kwIntToCDate(20240105), u("2024年01月05日"));
    EXPECT_EQ(kwIntToCDate(990101), u("0099年01月01日"));
    // 2024010 lacks a digit and reads as year 202, month 40, day 10.
    for (int bad : {20231301, 20230230, 0, 2024010})
        EXPECT_EQ(ErrorOf([&] { kwIntToCDate(bad); }), QStringLiteral("[kwIntToCDate]该整数(%1)不能转换日期!").arg(bad));

    // The upper bounds count as valid: hour 24, minute 60 and second 60 pass, while 25, 61 and 61
    // are refused below.
    const struct {
        int n;
        const char* text;
    } times[] = {{240000, "24:00:00"}, {236060, "23:60:60"}, {90305, "09:03:05"}, {0, "00:00:00"}};
    for (const auto& c : times) {
        QString text;
        kwIntToTime(c.n, u':', text);
        EXPECT_EQ(text, u(c.text)) << c.n;
    }
    for (int bad : {250000, 126100, 120061, -5}) {
        QString text;
        EXPECT_EQ(ErrorOf([&] { kwIntToTime(bad, u':', text); }),
                  QStringLiteral("[kwIntToTime]该整数(%1)不能转换时间!").arg(bad));
    }
}

TEST(SysPublic, SeparatedTexts)
{
    const struct {
        const char* text;
        int index;
        const char* item;
    } items[] = {{"a,b,c", 0, "a"}, {"a,b,c", 2, "c"}, {"a,b,c", 3, ""},  {"a,b,c", -1, ""},
                 {"a,,c", 1, ""},   {"", 0, ""},       {"中,文", 1, "文"}};
    // An index outside the list gives an empty text, the same as an empty item, so the result does
    // not tell the two apart.
    for (const auto& c : items)
        EXPECT_EQ(GetSeparatedItem(u(c.text), c.index, u','), u(c.item)) << c.text << " " << c.index;

    QString head, text = u("key=>value=>more");
    CutFirstToken(head, text, u"=>");
    EXPECT_EQ(head, u("key"));
    EXPECT_EQ(text, u("value=>more"));
    // Without the separator the whole text becomes the head and the rest is empty, so a loop that
    // cuts until nothing is left comes to an end.
    CutFirstToken(head, text, u";");
    EXPECT_EQ(head, u("value=>more"));
    EXPECT_EQ(text, QString());

    QStringList list{u("old")};
    // An empty text leaves the list as it was, so a caller that reuses a list must clear it first.
    // Any other text replaces it, and empty items are kept, also the one after a final separator.
    SplitToList(QString(), u";", list);
    EXPECT_EQ(list, QStringList{u("old")});
    SplitToList(u("a;;b;"), u";", list);
    EXPECT_EQ(list, (QStringList{u("a"), u(""), u("b"), u("")}));
    SplitToList(u("a"), u";", list);
    EXPECT_EQ(list, QStringList{u("a")});
}

TEST(SysPublic, SubTexts)
{
    // Overlapping hits count: "aaa" holds "aa" at positions 0 and 1. An empty search text counts
    // 0.
    EXPECT_EQ(CountSubText(u"aaa", u"aa"), 2);
    EXPECT_EQ(CountSubText(u"abcabc", u"bc"), 2);
    EXPECT_EQ(CountSubText(u"abc", u""), 0);
    EXPECT_EQ(CountSubText(u("中中中"), u("中中")), 2);
    EXPECT_EQ(GetTextBefore(u("name=value=x"), u"="), u("name"));
    EXPECT_EQ(GetTextAfter(u("name=value=x"), u"="), u("value=x"));
    // Without the separator both sides are empty. GetTextBefore does not fall back to the whole
    // text as CutFirstToken does.
    EXPECT_EQ(GetTextBefore(u("name"), u"="), QString());
    EXPECT_EQ(GetTextAfter(u("name"), u"="), QString());
    EXPECT_EQ(ReplaceAllText(u("aAbab"), u("ab"), u("x")), u("aAbx"));
    // 0x817C: a character whose second GBK byte is '|' is no match for '|'.
    const QString tricky = QString(QChar(0x4E85)) + u("|");
    EXPECT_EQ(ReplaceAllText(tricky, u("|"), u(",")), QString(QChar(0x4E85)) + u(","));
    EXPECT_EQ(ReplaceAllText(u("abc"), QString(), u("x")), u("abc"));

    // Backslashes become slashes, doubled slashes shrink to one and the last slash stays. A bare
    // file name has an empty path.
    const struct {
        const char* file;
        const char* path;
    } paths[] = {{"/a/b/c.txt", "/a/b/"}, {"a\\b\\c.txt", "a/b/"}, {"/a//c.txt", "/a/"}, {"c.txt", ""}};
    for (const auto& c : paths)
        EXPECT_EQ(GetPathWithSlash(u(c.file)), u(c.path)) << c.file;
}

}  // namespace

TEST(SysPublic, CommandLineValuesMatchWholeNamesAndTheLastWins)
{
    const struct {
        QStringList args;
        const char* name;
        const char* value;
    } cases[] = {
        {{"START_CMD=INSTALL", "START_APP=tarnclient"}, "START_CMD", "INSTALL"},
        {{"START_APP=first", "START_APP=second"}, "START_APP", "second"},
        {{"X_START_APP=other"}, "START_APP", ""},  // a longer name is another name
        {{"START_APP=a", "X_START_APP=b"}, "START_APP", "a"},
        {{"START_APP="}, "START_APP", ""},
        {{"START_CMD=a=b"}, "START_CMD", "a=b"},          // value as typed after the first "="
        {{"start_cmd=INSTALL"}, "START_CMD", ""},         // names are case-sensitive
        {{"START_CMD=install"}, "START_CMD", "install"},  // values are kept as typed
        {{}, "START_CMD", ""},
        {{"START_CMD"}, "START_CMD", ""},
    };
    // A missing name, a name without "=" and an empty value all give the empty text.
    for (const auto& c : cases)
        EXPECT_EQ(GetCommandLineValue(c.args, u(c.name)), u(c.value)) << c.args.join(u' ').toStdString();
}

TEST(SysPublic, TextBetweenMarkers)
{
    const struct {
        const char* text;
        const char* start;
        const char* end;
        const char* result;
    } cases[] = {
        {"https://update.example:8443/tarn/", "//", ":", "update.example"},
        {"https://update.example/tarn/", "//", ":", ""},
        {"https://update.example/tarn/", "//", "/", "update.example"},
        {"abc", "x", "c", ""},
        {"a[b]c]", "[", "]", "b"},
        {"a[]", "[", "]", ""},
    };
    // The end marker is looked for behind the start marker. In the second row the ":" of "https:"
    // comes before "//" and does not count, so the result is empty. In "a[b]c]" the first "]" ends
    // the text.
    for (const auto& c : cases)
        EXPECT_EQ(TextBetween(u(c.text), u(c.start), u(c.end)), u(c.result)) << c.text;
}

TEST(SysPublic, AmountInCapitalWordsFollowsTheMoneyRules)
{
    // 整 closes an amount that has no fen, and 零 bridges skipped places, as in 10.05, which has no
    // jiao. Groups of four digits take 万 and 亿.
    const struct {
        double value;
        const char* words;
    } cases[] = {
        {0.005, "零"},  // below a fen, though it rounds to one
        {-0.004, "零"},
        {0.01, "壹分"},
        {0.5, "伍角整"},
        {10.00, "壹拾元整"},
        {10.05, "壹拾元零伍分"},
        {100000001.05, "壹亿零壹元零伍分"},
        {1000010, "壹佰万零壹拾元整"},
        {100000, "壹拾万元整"},
        {100001000, "壹亿零壹仟元整"},  // 万 left out: the four places below it are zero
        {110000000, "壹亿壹仟万元整"},
        {1000000000000, "壹万亿元整"},
        {-3.2, "负叁元贰角整"},
        {2.675, "贰元陆角捌分"},  // the nearest fen, a half away from zero
        {999999999999.99, "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {9999900000000.01, "9,999,900,000,000.01"},  // past the words
        {1e13, "10,000,000,000,000.00"},
        {-1e13, "10,000,000,000,000.00"},
    };
    // The result has two forms. 1,000,000,000,000 still comes in words, but the rows from
    // 9,999,900,000,000.01 on expect digits with separators, so a caller must be ready to show
    // either.
    for (const auto& c : cases)
        EXPECT_EQ(AmountInCapitalWords(c.value), u(c.words)) << c.value;
}
