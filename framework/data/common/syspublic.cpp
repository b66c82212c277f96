/*
 * Holds shared helpers for figures, dates and text: tolerant comparison and rounding, parsing and
 * mask formatting, amounts in Chinese capital words, dates and times kept as integers, and the
 * cutting of delimited text. Rounding rests on the Float comparisons, so a change to their
 * tolerance also moves rounding results. Formatting for grids takes short cuts through FixedDigits
 * and DigitGroups, which must give the same text as Qt's own way. Text that does not parse gives a
 * default or comes back unchanged, while the integer date and time converters such as DateFromInt
 * raise KwError.
 */
#include "framework/data/common/syspublic.h"

#include "framework/data/common/kwerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

long double ToleranceOf(long double a)
{
    return a > 10 ? 1e-5L : 1e-9L;
}

// Integer part clamped to the 64-bit range, so absurd inputs saturate instead of wrapping.
std::int64_t ToInt64(long double v)
{
    constexpr long double lo = static_cast<long double>(std::numeric_limits<std::int64_t>::min());
    constexpr long double hi = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
    // NaN goes first: it would pass both range tests below, and casting it is undefined.
    if (std::isnan(v))
        return 0;
    if (v <= lo)
        return std::numeric_limits<std::int64_t>::min();
    // Where long double cannot hold the largest 64-bit value, hi is rounded up to 2^63, which no
    // longer fits; the test for equality keeps that value away from the cast.
    if (v >= hi)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v);
}

QString Pad(int value, int width)
{
    // A number longer than width is not cut.
    return QString::number(value).rightJustified(width, u'0');
}

QString Joined(QChar sep, std::initializer_list<QString> parts)
{
    QString out;
    for (const QString& p : parts) {
        // A null separator runs the parts together: 2024, 01 and 31 give "20240131".
        if (!out.isEmpty() && !sep.isNull())
            out += sep;
        out += p;
    }
    return out;
}

bool IsNonNegativeNumberText(const QString& text, int* value)
{
    bool ok = false;
    // On failure value stays untouched, so it is only to be read after a true result.
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 0)
        return false;
    *value = n;
    return true;
}

}  // namespace

bool FloatEqual(long double A, long double B)
{
    // The tolerance is taken from the first operand: 1e-5 above 10, 1e-9 otherwise.
    return std::fabs(A - B) < ToleranceOf(A);
}
bool FloatGreater(long double A, long double B)
{
    return A - B > ToleranceOf(A);
}
bool FloatLess(long double A, long double B)
{
    // The operands are swapped, so here the tolerance follows B.
    return FloatGreater(B, A);
}
bool FloatGreaterEqual(long double A, long double B)
{
    return FloatGreater(A, B) || FloatEqual(A, B);
}
bool FloatLessEqual(long double A, long double B)
{
    return FloatLess(A, B) || FloatEqual(A, B);
}

std::int64_t RoundHalfAway(long double X)
{
    // The fraction d keeps the sign of X: -2.5 splits into -2 and -0.5 and becomes -3. The
    // comparison with a half is tolerant, so a product such as 1.005 * 100, which lies a hair
    // below 100.5 in binary, still rounds to 101.
    const long double i = std::trunc(X);
    const long double d = X - i;
    const std::int64_t whole = ToInt64(i);
    // A saturated value is returned at once, as one step further would overflow.
    if (whole == std::numeric_limits<std::int64_t>::min() || whole == std::numeric_limits<std::int64_t>::max())
        return whole;
    if (FloatLessEqual(d, 0))
        return FloatGreaterEqual(std::fabs(d), 0.5L) ? whole - 1 : whole;
    return FloatGreaterEqual(d, 0.5L) ? whole + 1 : whole;
}

double RoundToDigits(long double X, int Digits)
{
    std::int64_t p = 1;
    // 10^18 is the largest power of ten that fits into 64 bits. A negative Digits leaves p at 1
    // and rounds to a whole number.
    for (int i = 0; i < Digits && i < 18; ++i)
        p *= 10;
    return static_cast<double>(static_cast<long double>(RoundHalfAway(X * p)) / p);
}

double RoundDecimalsByMode(long double X, int Digits, int Mode)
{
    const long double p = std::pow(10.0L, Digits);
    // Mode 0 rounds, 1 cuts toward zero, 2 goes up toward positive infinity: 1.234 at 2 digits
    // gives 1.23, 1.23 and 1.24, and -1.234 in mode 2 gives -1.23. Only mode 0 uses the tolerance;
    // the others take the product as it comes.
    switch (Mode) {
    case 0:
        return static_cast<double>(RoundHalfAway(X * p) / p);
    case 1:
        return static_cast<double>(std::trunc(X * p) / p);
    case 2:
        // Kept in 64 bits: a 32-bit ceiling breaks amounts above 21 million at 2 digits.
        return static_cast<double>(static_cast<long double>(ToInt64(std::ceil(X * p))) / p);
    default:
        return 0;
    }
}

double TruncToUnits(long double X, int Units)
{
    // Units is the number of steps in one: 1.37 with 4 units gives trunc(5.48) / 4 = 1.25. With 0
    // there are no steps and X stays whole, which also avoids a division by zero.
    if (Units == 0)
        return static_cast<double>(X);
    return static_cast<double>(std::trunc(Units * X) / Units);
}

double SafeDivide(long double A, long double B, double Default)
{
    if (B == 0)
        return Default;
    const long double r = A / B;
    // Also catches an overflowing quotient and operands that were infinite or NaN already.
    return std::isfinite(r) ? static_cast<double>(r) : Default;
}

bool IsFloatText(const QString& Text)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    // Qt reads "inf" and "nan" as numbers, so a successful conversion alone is not enough.
    return ok && std::isfinite(v);
}

bool IsIntText(const QString& Text)
{
    bool ok = false;
    Text.trimmed().toLongLong(&ok);
    return ok;
}

std::int64_t StrToIntNoComma(const QString& Text)
{
    bool ok = false;
    const qlonglong v = RemoveCommas(Text).trimmed().toLongLong(&ok);
    // "1,234" gives 1234, while "12.5" is no integer and gives 0, the same as text that is no
    // number.
    return ok ? v : 0;
}

double StrToFloatNoComma(const QString& Text)
{
    bool ok = false;
    const double v = RemoveCommas(Text).trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

double TextToDouble(const QString& Text, bool* Ok)
{
    char bytes[32];
    const qsizetype n = Text.size();
    // Short text of digits, points and minus signs takes the quick way through from_chars; blanks,
    // exponents, a plus sign or longer text are left to Qt below.
    if (n > 0 && n < qsizetype(sizeof bytes)) {
        bool plain = true;
        for (qsizetype i = 0; i < n && plain; ++i) {
            const char16_t c = Text[i].unicode();
            plain = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
            bytes[i] = char(c);
        }
        double v = 0;
        if (plain) {
            const auto [end, ec] = std::from_chars(bytes, bytes + n, v);
            // from_chars stops at the first character it cannot use, so "1.2.3" would pass as 1.2
            // without the test of end. Such text goes on to Qt, which also sets Ok.
            if (ec == std::errc() && end == bytes + n) {
                if (Ok)
                    *Ok = true;
                return v;
            }
        }
    }
    return Text.toDouble(Ok);
}

QString RemoveCommas(const QString& Text)
{
    QString s = Text;
    return s.remove(u',');
}

namespace {

// The digits of a non-negative figure with the decimals given, as QString::number(X, 'f', n)
// gives them: std::to_chars rounds as Qt does but for exact halves (Qt rounds them away from
// zero), so those and the odd values keep Qt's way; grids format figures by the thousand.
QString FixedDigits(double X, int Decimals)
{
    // X lies exactly halfway between two results when X times 2^(Decimals + 1) is an odd whole
    // number: 0.125 at 2 decimals gives 0.125 * 8 = 1. Scaling by a power of two adds no rounding
    // error of its own, as a multiplication by 100 could.
    const double twice = std::ldexp(X, Decimals + 1);
    const bool half = twice == std::trunc(twice) && std::fmod(twice, 2.0) == 1.0;
    // Within these limits the text has at most 16 digits, a point and 9 decimals, so the buffer
    // suffices.
    if (X < 1e15 && Decimals <= 9 && !half) {
        char digits[40];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, X, std::chars_format::fixed, Decimals);
        if (ec == std::errc())
            return QString::fromLatin1(digits, end - digits);
    }
    return QString::number(X, 'f', Decimals);
}

}  // namespace

QString FormatFloatMask(double X, QStringView Mask)
{
    // Text around the picture stands as written ("0条" counts rows as "3条").
    const auto picture = [](QChar c) { return c == u'0' || c == u'#' || c == u',' || c == u'.'; };
    qsizetype from = 0, to = Mask.size();
    while (from < to && !picture(Mask[from]))
        ++from;
    while (to > from && !picture(Mask[to - 1]))
        --to;
    // Calls itself once with the bare picture; that mask starts and ends with picture characters,
    // so it does not come here again.
    if (from > 0 || to < Mask.size())
        return Mask.left(from).toString() + FormatFloatMask(X, Mask.mid(from, to - from)) + Mask.mid(to).toString();
    const qsizetype dot = Mask.indexOf(u'.');
    const QStringView intPart = dot < 0 ? Mask : Mask.left(dot);
    const QStringView fracPart = dot < 0 ? QStringView() : Mask.mid(dot + 1);
    const bool grouped = intPart.contains(u',');
    // Each 0 is a digit that is always shown, each # behind the point one shown only when needed:
    // "#,##0.0#" means at least one whole digit, one to two decimals and grouping.
    const int minInt = int(intPart.count(u'0'));
    const int minFrac = int(fracPart.count(u'0'));
    const int maxFrac = minFrac + int(fracPart.count(u'#'));

    if (!std::isfinite(X))
        return QString::number(X);
    // Grids format every figure they show: the text is put together in one buffer.
    const QString digits = FixedDigits(std::fabs(X), maxFrac);
    const qsizetype point = digits.indexOf(u'.');
    QStringView whole = point < 0 ? QStringView(digits) : QStringView(digits).left(point);
    QStringView frac = point < 0 ? QStringView() : QStringView(digits).mid(point + 1);
    // Trailing zeros go only as far as the mask allows: "0.0#" shows 2.50 as 2.5 and 2.00 as 2.0.
    while (frac.size() > minFrac && frac.endsWith(u'0'))
        frac.chop(1);
    // Without a 0 before the point a lone zero is dropped: "#.00" shows 0.5 as .50.
    if (whole == u"0" && minInt == 0)
        whole = QStringView();
    const qsizetype pad = std::max<qsizetype>(0, minInt - whole.size());
    const qsizetype length = pad + whole.size();
    // Looks at the rounded digits, not at X, so -0.001 at two decimals reads 0.00 without a minus
    // sign.
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
    QString out;
    out.reserve(2 + length + length / 3 + frac.size());
    if (X < 0 && !zero)
        out += u'-';
    for (qsizetype i = 0; i < length; ++i) {
        // A comma goes where the number of digits still to come is a multiple of three: with 7
        // digits before the second and the fifth.
        if (grouped && i > 0 && (length - i) % 3 == 0)
            out += u',';
        out += i < pad ? QChar(u'0') : whole[i - pad];
    }
    if (!frac.isEmpty()) {
        out += u'.';
        out += frac;
    }
    return out;
}

QString FormatThousands(double X, bool ThreeDecimals)
{
    return FormatFloatMask(X, ThreeDecimals ? u"#,##0.000" : u"#,##0.00");
}

QString AmountInCapitalWords(double Value)
{
    const long double size = std::fabs(static_cast<long double>(Value));
    if (size < 0.01L)
        return QStringLiteral("零");
    // The units below cover 15 places down to 分; a larger amount might need one more, so it is
    // shown in figures.
    if (size > 9.9999e12L)
        return FormatThousands(static_cast<double>(size), false);
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    static const QString units = QStringLiteral("万仟佰拾亿仟佰拾万仟佰拾元角分");
    // The amount in 分 is padded to one digit per unit, so the same index serves digit and unit: 0
    // is the upper 万, 4 is 亿, 8 the lower 万 and 12 is 元.
    const QString fen = QString::number(RoundHalfAway(size * 100)).rightJustified(units.size(), u'0');
    // 万 stays away for an amount of 亿 whose four places from 万 to its 仟 are all zero.
    const bool skipWan = fen.left(5).contains(QRegularExpression(QStringLiteral("[1-9]"))) && fen.mid(5, 4) == u"0000";
    QString words = Value < 0 ? QStringLiteral("负") : QString();
    bool zero = false;
    int place = 0;
    while (place < units.size() && fen.at(place) == u'0')
        ++place;
    for (; place < units.size(); ++place) {
        const int digit = fen.at(place).digitValue();
        const QChar unit = units.at(place);
        if (digit != 0) {
            // A run of zeros is written as a single 零, and only once another digit follows:
            // 1005.00 reads 壹仟零伍元整.
            if (zero)
                words += u'零';
            words += digits.at(digit);
            words += unit;
            zero = false;
            continue;
        }
        zero = true;
        // These units close a group and are written even when their own digit is zero: 100000.00
        // reads 壹拾万元整. The index 8 tells the lower 万 from the one at place 0.
        if (unit == u'亿' || unit == u'元' || (place == 8 && !skipWan))
            words += unit;
    }
    if (fen.endsWith(u'0'))
        words += u'整';
    return words;
}

QString BoolToFlag(bool B)
{
    return B ? QStringLiteral("1") : QStringLiteral("0");
}

bool FlagToBool(const QString& Text, bool Default)
{
    if (Text == u"1")
        return true;
    if (Text == u"0")
        return false;
    // The comparison is exact, so " 1" or "true" gives the default too.
    return Default;
}

QVariant IfThenVariant(bool Flag, const QVariant& A, const QVariant& B)
{
    return Flag ? A : B;
}

QVariant DefaultIfEmpty(const QVariant& Value, const QVariant& Default)
{
    if (!Value.isValid() || Value.isNull())
        return Default;
    // Only an empty string counts as empty here; 0 and false are values and stay.
    if (Value.typeId() == QMetaType::QString && Value.toString().isEmpty())
        return Default;
    return Value;
}

QDate DateFromInt(int N)
{
    // The digits are taken apart by place: 20240131 gives 2024, 1 and 31.
    const QDate d(N / 10000, (N % 10000) / 100, N % 100);
    // The number itself used to come back as a date far in the future; say what is wrong.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        throw KwError(QStringLiteral("[DateFromInt]该整数(%1)不能转换日期!").arg(N));
    return d;
}

QTime TimeFromInt(int N)
{
    // Leading zeros are not needed: 93005 gives 9, 30 and 5. The hour ends at 23, so 240000
    // raises.
    const QTime t(N / 10000, (N % 10000) / 100, N % 100);
    if (N < 0 || !t.isValid())
        throw KwError(QStringLiteral("[TimeFromInt]该整数(%1)不能转换时间!").arg(N));
    return t;
}

int DateTimeToIntDate(QDate T)
{
    // An invalid date gives 0, which DateFromInt does not take back.
    return T.isValid() ? T.toString(u"yyyyMMdd").toInt() : 0;
}
int DateTimeToIntDate(const QDateTime& T)
{
    return DateTimeToIntDate(T.date());
}
int DateTimeToIntTime(QTime T)
{
    // Midnight gives 0 as well, so the result cannot tell it from an invalid time.
    return T.isValid() ? T.toString(u"HHmmss").toInt() : 0;
}
int DateTimeToIntTime(const QDateTime& T)
{
    return DateTimeToIntTime(T.time());
}

namespace {

void PutDigits(char16_t*& out, int value, int width)
{
    // Fills the field from its right end, with zeros in front, and then moves out behind it, so
    // calls can follow one another. The value must not be negative or need more than width digits.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char16_t(u'0' + value % 10);
    out += width;
}

// Three groups of digits, the last two of two each, written straight: grids show dates and
// times per cell, and the format parser of QDate and QTime costs more than the rest of such a
// cell.
QString DigitGroups(int First, int FirstWidth, int Second, int Third, char16_t Sep)
{
    // A date needs 4 + 1 + 2 + 1 + 2 = 10 characters, a time 8.
    char16_t text[12];
    char16_t* at = text;
    PutDigits(at, First, FirstWidth);
    *at++ = Sep;
    PutDigits(at, Second, 2);
    *at++ = Sep;
    PutDigits(at, Third, 2);
    return QString(reinterpret_cast<const QChar*>(text), at - text);
}

}  // namespace

QString FormatIntDateText(const QString& Text)
{
    int n = 0;
    if (!IsNonNegativeNumberText(Text, &n))
        return Text;
    const int y = n / 10000, m = (n % 10000) / 100, d = n % 100;
    // Checked before DigitGroups, which trusts its numbers; text that is no date comes back just
    // as it was passed.
    if (y < 1 || y > 9999 || !QDate::isValid(y, m, d))
        return Text;
    return DigitGroups(y, 4, m, d, u'-');
}

QString FormatIntDayText(const QString& Text)
{
    const QString t = Text.trimmed();
    // Blank text, 0 and these two far-off dates read as no date at all.
    if (t.isEmpty() || t == u"0" || t == u"20991231" || t == u"99991231")
        return QString();
    return FormatIntDateText(t);
}

QString FormatIntDateAs(const QString& Format, int Date)
{
    QString qt = Format;
    // Qt wants small letters for year and day, while MM already means the month: "YYYY-MM-DD" with
    // 20240131 gives 2024-01-31.
    qt.replace(QLatin1String("YYYY"), QLatin1String("yyyy")).replace(QLatin1String("YY"), QLatin1String("yy"));
    qt.replace(QLatin1String("DD"), QLatin1String("dd"));
    return DateFromInt(Date).toString(qt);
}

QString FormatIntTimeText(const QString& Text)
{
    int n = 0;
    if (!IsNonNegativeNumberText(Text, &n))
        return Text;
    const int h = n / 10000, m = (n % 10000) / 100, sec = n % 100;
    // Takes real times of day only: 240000 comes back unchanged, whereas kwIntToTime formats it.
    if (!QTime::isValid(h, m, sec))
        return Text;
    return DigitGroups(h, 2, m, sec, u':');
}

void kwIntToDate(int N, QChar Sep, QString& Text)
{
    const int y = N / 10000, m = (N % 10000) / 100, d = N % 100;
    if (y < 1 || y > 9999 || !QDate::isValid(y, m, d))
        throw KwError(QStringLiteral("[kwIntToDate]该整数(%1)不能转换日期!").arg(N));
    // Assigned last, so Text keeps its old content when the number is refused.
    Text = Joined(Sep, {Pad(y, 4), Pad(m, 2), Pad(d, 2)});
}

QString kwIntToCDate(int N)
{
    const int y = N / 10000, m = (N % 10000) / 100, d = N % 100;
    if (y < 1 || y > 9999 || !QDate::isValid(y, m, d))
        throw KwError(QStringLiteral("[kwIntToCDate]该整数(%1)不能转换日期!").arg(N));
    return Pad(y, 4) + QStringLiteral("年") + Pad(m, 2) + QStringLiteral("月") + Pad(d, 2) + QStringLiteral("日");
}

void kwIntToTime(int N, QChar Sep, QString& Text)
{
    const int h = N / 10000, m = (N % 10000) / 100, s = N % 100;
    // The limits include 24 hours and 60 minutes or seconds, so 240000 gives 24:00:00 with a
    // colon.
    if (h < 0 || h > 24 || m < 0 || m > 60 || s < 0 || s > 60)
        throw KwError(QStringLiteral("[kwIntToTime]该整数(%1)不能转换时间!").arg(N));
    Text = Joined(Sep, {Pad(h, 2), Pad(m, 2), Pad(s, 2)});
}

QString GetSeparatedItem(QStringView Text, int Index, QChar Sep)
{
    if (Index < 0)
        return {};
    // Index counts from 0: in "a,b,c" index 1 moves start behind the first comma and gives "b". An
    // index past the last item gives an empty text, just as an empty item does.
    qsizetype start = 0;
    for (int i = 0; i < Index; ++i) {
        const qsizetype at = Text.indexOf(Sep, start);
        if (at < 0)
            return {};
        start = at + 1;
    }
    const qsizetype end = Text.indexOf(Sep, start);
    return (end < 0 ? Text.mid(start) : Text.mid(start, end - start)).toString();
}

namespace {

// One cut; false when Sep does not occur (Head then takes the whole text).
bool CutAtSeparator(QString& Head, QString& Text, QStringView Sep)
{
    // An empty separator counts as not found, so a loop over the cuts comes to an end.
    const qsizetype at = Sep.isEmpty() ? -1 : Text.indexOf(Sep);
    if (at < 0) {
        Head = Text;
        Text.clear();
        return false;
    }
    Head = Text.left(at);
    Text.remove(0, at + Sep.size());
    return true;
}

}  // namespace

void CutFirstToken(QString& Head, QString& Text, QStringView Sep)
{
    // Whether a separator was found is not passed on: "a" and "a," both leave "a" in Head and an
    // empty Text.
    CutAtSeparator(Head, Text, Sep);
}

void SplitToList(const QString& Text, QStringView Sep, QStringList& List)
{
    // Returns before the clear, so an empty text leaves List as it was.
    if (Text.isEmpty())
        return;
    List.clear();
    QString rest = Text;
    QString head;
    bool more = true;
    // The last piece is added as well, and empty pieces are kept, unlike in SplitText: "a,,b,"
    // gives "a", "", "b" and "".
    while (more) {
        more = CutAtSeparator(head, rest, Sep);
        List << head;
    }
}

int CountSubText(QStringView Text, QStringView Sub)
{
    if (Sub.isEmpty())
        return 0;
    int count = 0;
    // Moves on by one character, not by the length of Sub, so overlapping finds count: "aa" occurs
    // twice in "aaa".
    for (qsizetype at = Text.indexOf(Sub); at >= 0; at = Text.indexOf(Sub, at + 1))
        ++count;
    return count;
}

QString GetTextBefore(const QString& Text, QStringView Sub)
{
    const qsizetype at = Sub.isEmpty() ? -1 : Text.indexOf(Sub);
    return at < 0 ? QString() : Text.left(at);
}

QString GetTextAfter(const QString& Text, QStringView Sub)
{
    const qsizetype at = Sub.isEmpty() ? -1 : Text.indexOf(Sub);
    return at < 0 ? QString() : Text.mid(at + Sub.size());
}

QString ReplaceAllText(const QString& Text, const QString& Old, const QString& New)
{
    // Qt would put New between all the characters if Old were empty.
    if (Old.isEmpty())
        return Text;
    QString s = Text;
    return s.replace(Old, New, Qt::CaseSensitive);
}

QString GetPathWithSlash(const QString& FileName)
{
    QString path = FileName;
    path.replace(u'\\', u'/');
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    path.truncate(slash);
    // Repeated slashes at the cut shrink to one: "a\b\\c.txt" gives "a/b/", and "/c.txt" gives
    // "/".
    while (path.endsWith(u'/'))
        path.chop(1);
    return path + u'/';
}

QString GetWinErrorText()
{
    // Read before anything else, as later calls may overwrite errno; the caller has to ask right
    // after the failure.
    const int code = errno;
    return QString::number(code) + u':' + QString::fromLocal8Bit(std::strerror(code));
}

QString GetCommandLineValue(const QString& Name)
{
    // The first argument is the program itself.
    return GetCommandLineValue(QCoreApplication::arguments().mid(1), Name);
}

QString GetCommandLineValue(const QStringList& Args, const QString& Name)
{
    if (Name.isEmpty())
        return {};
    const QString prefix = Name + u'=';
    QString value;
    // The loop does not stop at the first match, so the last one wins: "port=1 port=2" gives "2".
    // The equals sign in the prefix keeps "port" from matching "ports=3".
    for (const QString& arg : Args) {
        if (arg.startsWith(prefix, Qt::CaseSensitive))
            value = arg.mid(prefix.size());
    }
    return value;
}

QString TextBetween(const QString& Text, const QString& StartMark, const QString& EndMark)
{
    const qsizetype start = Text.indexOf(StartMark);
    if (start < 0 || StartMark.isEmpty())
        return {};
    const qsizetype from = start + StartMark.size();
    // The search starts behind the first mark, so both marks may be the same: "|a|b" between bars
    // gives "a". A missing end mark gives an empty text, not the rest.
    const qsizetype end = EndMark.isEmpty() ? -1 : Text.indexOf(EndMark, from);
    if (end < 0)
        return {};
    return Text.mid(from, end - from);
}

void DelayWithMessages(int Ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < Ms) {
        // Handlers run inside this call, so the caller's state may have changed when it returns,
        // and a slow handler makes the wait longer than Ms. The short sleep keeps the loop from
        // taking a whole processor.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
}
