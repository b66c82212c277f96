/*
 * Converts packet values between forms: text to integer or floating point, a QVariant to either of
 * these or to text, and a double to text. The wide-character parsers narrow their input to ASCII
 * and hand it to the byte parsers, and the variant conversions choose a parser by the type they
 * find. The typed reads of TBizField go through the variant conversions and turn a failure into 0.
 * A conversion that can fail answers with a bool and writes its result only on success.
 */
#include "framework/data/middleware/bizpacket.h"

#include "framework/data/common/gbktext.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Digits of the wire are ASCII; a wider character can only make the text no number.
template <typename Fn>
bool withAscii(QStringView text, Fn fn)
{
    // Up to 64 characters are narrowed on the stack; longer text takes a heap buffer.
    char small[64];
    QByteArray large;
    char* out = small;
    if (text.size() > qsizetype(sizeof small)) {
        large.resize(text.size());
        out = large.data();
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // The test must come before the cast: narrowing U+0131 would leave 0x31, the digit '1',
        // and a foreign letter would pass for a number.
        if (c >= 0x80)
            return false;
        out[i] = char(c);
    }
    return fn(QByteArrayView(out, text.size()));
}

bool roundToInt64(double d, qint64& out)
{
    if (!std::isfinite(d))
        return false;
    const double r = std::nearbyint(d);  // the default rounding mode: halves to even
    // The upper bound is excluded because 2^63 itself does not fit, while -2^63 does. Casting a
    // double outside this range to qint64 is undefined, so the test comes first.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        return false;
    out = qint64(r);
    return true;
}

}  // namespace

QString TBizField::AsString() const
{
    return BizValueToString(GetValue());
}

qint64 TBizField::AsInt64() const
{
    qint64 v = 0;
    return BizValueToInt64(GetValue(), v) ? v : 0;
}

double TBizField::AsFloat() const
{
    double v = 0;
    return BizValueToFloat(GetValue(), v) ? v : 0.0;
}

bool BizTextToInt64(QByteArrayView text, qint64& value)
{
    const char* p = text.data();
    const char* end = p + text.size();
    if (BizSimpleDigitsToInt64(text, value))
        return true;
    while (p < end && isBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p == end)
        return false;
    quint64 magnitude = 0;
    // The negative side reaches one further: 9223372036854775808 is allowed after '-' only.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (; p < end; ++p) {
        // Characters below '0' wrap to huge unsigned values, so the one comparison refuses both
        // sides of the digit range.
        const unsigned d = unsigned(*p) - '0';
        if (d > 9)
            return false;
        // Asks whether magnitude * 10 + d would pass the limit, without computing it. With the
        // positive limit and d = 8 the bound is 922337203685477579, so 922337203685477580 is
        // refused; with d = 7 the bound is one higher and it is accepted.
        if (magnitude > (limit - d) / 10)
            return false;
        magnitude = magnitude * 10 + d;
    }
    // The subtraction is done unsigned because a magnitude of 2^63 has no positive qint64 to
    // negate.
    value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    return true;
}

bool BizTextToInt64(QStringView text, qint64& value)
{
    return withAscii(text, [&](QByteArrayView b) { return BizTextToInt64(b, value); });
}

bool BizTextToFloat(QByteArrayView text, double& value)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isBlank(*p))
        ++p;
    while (end > p && isBlank(end[-1]))
        --end;
    // std::from_chars takes no leading '+', so it is skipped here. "+-5" keeps its plus and fails
    // the next test.
    if (p < end && *p == '+' && end - p > 1 && p[1] != '-')
        ++p;
    // Only plain numbers: no "inf" or "nan" words.
    const char* q = p < end && *p == '-' ? p + 1 : p;
    if (q == end || !(*q == '.' || (*q >= '0' && *q <= '9')))
        return false;
    // Plain decimals of up to 15 digits are exact as digits / 10^k; the rest go the long way.
    {
        const char* x = p;
        const bool negative = *x == '-';
        x += negative;
        quint64 digits = 0;
        const char* first = x;
        // A very long run wraps this unsigned sum, but count is then above 15 and the sum is not
        // used.
        while (x < end && unsigned(*x - '0') <= 9)
            digits = digits * 10 + unsigned(*x++ - '0');
        qsizetype count = x - first;
        int decimals = 0;
        if (x < end && *x == '.') {
            const char* frac = ++x;
            while (x < end && unsigned(*x - '0') <= 9 && x - frac < 16)
                digits = digits * 10 + unsigned(*x++ - '0');
            decimals = int(x - frac);
            count += decimals;
        }
        // "12.50" gives digits 1250, two decimals and a count of 4, hence 1250 / 100 = 12.5. The
        // limit on count also keeps decimals inside the table.
        if (x == end && count > 0 && count <= 15) {
            static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            const double d = double(digits) / kPow10[decimals];
            value = negative ? -d : d;
            return true;
        }
    }
    double d = 0;
    // Reads exponents and long digit runs, whatever the locale. A tail such as the "abc" of
    // "12abc" leaves res.ptr short of end and fails, as does a number out of range.
    const auto res = std::from_chars(p, end, d, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != end)
        return false;
    value = d;
    return true;
}

bool BizTextToFloat(QStringView text, double& value)
{
    return withAscii(text, [&](QByteArrayView b) { return BizTextToFloat(b, value); });
}

bool BizValueToInt64(const QVariant& value, qint64& out)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
        out = value.toLongLong();
        return true;
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong u = value.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return false;
        out = qint64(u);
        return true;
    }
    case QMetaType::Bool:
        out = value.toBool() ? -1 : 0;  // the class library's True is -1 as a number
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        return roundToInt64(value.toDouble(), out);
    case QMetaType::QChar:
        out = value.toChar().unicode();
        return true;
    case QMetaType::QString: {
        const QString s = value.toString();
        // The integer parser goes first so that long digit runs keep all their digits; a double is
        // exact only up to 2^53. What it refuses is tried as floating text: "1e3" gives 1000 and
        // "2.5" gives 2.
        if (BizTextToInt64(QStringView(s), out))
            return true;
        double d = 0;
        return BizTextToFloat(QStringView(s), d) && roundToInt64(d, out);
    }
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        if (BizTextToInt64(QByteArrayView(b), out))
            return true;
        double d = 0;
        return BizTextToFloat(QByteArrayView(b), d) && roundToInt64(d, out);
    }
    default:
        return false;
    }
}

bool BizValueToFloat(const QVariant& value, double& out)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        out = value.toDouble();
        return true;
    case QMetaType::Bool:
        out = value.toBool() ? -1.0 : 0.0;
        return true;
    case QMetaType::QString: {
        const QString s = value.toString();
        return BizTextToFloat(QStringView(s), out);
    }
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        return BizTextToFloat(QByteArrayView(b), out);
    }
    default:
        return false;
    }
}

QString BizFloatToString(double value)
{
    // Whole amounts are most of what is packed: their digits without the slow 15-digit path
    // (the same text: below 1e15 a whole number prints without an exponent).
    if (value == std::trunc(value) && std::abs(value) < 1e15 && !(value == 0 && std::signbit(value)))
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

bool BizFloatKeepsItsText(double value)
{
    // value = m / 10^k with |m| below 10^15, m / 10^k rounded once: the text is m's digits
    // (trailing zeros dropped), and reading them rounds the same decimal to the same value.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (value == 0 && std::signbit(value))
        return false;  // written "0": it reads back without its sign
    // Whole amounts, most of what is packed, without a rounding call.
    if (std::abs(value) < 1e15 && double(qint64(value)) == value)
        return true;
    // Looks for the number of decimals that reproduces the value. 12.25 fails with 12 / 1 and 122
    // / 10, then matches with 1225 / 100.
    for (const double scale : kPow10) {
        const double scaled = value * scale;
        if (!(std::abs(scaled) < 1e15))
            return false;  // NaN and the infinities too
        if (std::nearbyint(scaled) / scale == value)
            return true;
    }
    // False means not shown, rather than not so: 1e-10 needs more than nine decimals and ends
    // here, so the caller has to make the text.
    return false;
}

QString BizValueToString(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return BizFloatToString(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return GbkDecode(value.toByteArray());
    case QMetaType::QChar:
        return QString(value.toChar());
    default:
        return value.toString();
    }
}

char* BizFormatFixed(char* out, char* end, double value, int scale)
{
    // Exact for the usual prices and amounts: the binary value times 10^scale is rounded half to
    // even in 128-bit integers, which is what "%.*f" does with the exact value.
    static constexpr quint64 kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    // The longest text of this path is a sign, 20 digits and a point, well within 48 bytes.
    if (scale >= 0 && scale <= 9 && std::isfinite(value) && end - out >= 48) {
        const auto bits = std::bit_cast<quint64>(value);
        const bool negative = bits >> 63;
        const int biased = int((bits >> 52) & 0x7FF);
        quint64 mantissa = bits & ((quint64(1) << 52) - 1);
        // The value is mantissa * 2^exponent. Subnormal numbers have no implicit top bit and share
        // the exponent -1074; normal ones get the bit added.
        int exponent = -1074;
        if (biased != 0) {
            mantissa |= quint64(1) << 52;
            exponent = biased - 1075;
        }
        // Below 2^53 times 10^9, so the product stays under 2^83 and is exact.
        unsigned __int128 x = static_cast<unsigned __int128>(mantissa) * kPow10[scale];
        bool fits = true;
        quint64 q = 0;
        if (exponent >= 0) {
            // The shift limit keeps the product within 128 bits, so no bit is lost before the
            // 64-bit test.
            fits = exponent <= 10 && (x << exponent) >> 64 == 0;
            if (fits)
                q = quint64(x << exponent);
        } else if (-exponent >= 128) {
            q = 0;  // below 2^-45: rounds to zero at nine decimals
        } else {
            const int shift = -exponent;
            const unsigned __int128 whole = x >> shift;
            fits = whole >> 64 == 0;
            q = quint64(whole);
            const unsigned __int128 rest = x - (whole << shift);
            const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
            // Halves go to the even neighbour: 0.125 with two decimals is 12.5 hundredths and
            // stays at 12, while 0.375 is 37.5 and becomes 38.
            if (rest > half || (rest == half && (q & 1))) {
                if (q == std::numeric_limits<quint64>::max())
                    fits = false;
                ++q;
            }
        }
        if (fits) {
            char digits[24];
            char* d = std::to_chars(digits, digits + sizeof digits, q).ptr;
            qsizetype n = d - digits;
            char* o = out;
            // The sign is kept even when the digits round to zero: -0.001 with two decimals is
            // "-0.00".
            if (negative)
                *o++ = '-';
            if (n <= scale) {
                // Leading zeros up to one integer digit.
                const qsizetype pad = scale + 1 - n;
                // 0.05 with two decimals has the single digit "5"; two zeros go before it, and
                // "005" is then split into "0.05". The ranges overlap, hence memmove.
                std::memmove(digits + pad, digits, std::size_t(n));
                std::memset(digits, '0', std::size_t(pad));
                n += pad;
            }
            const qsizetype integer = n - scale;
            std::memcpy(o, digits, std::size_t(integer));
            o += integer;
            if (scale > 0) {
                *o++ = '.';
                std::memcpy(o, digits + integer, std::size_t(scale));
                o += scale;
            }
            return o;
        }
    }
    // Takes what the integer path leaves: more than nine decimals, results above 64 bits, NaN and
    // the infinities, and short buffers.
    const auto res = std::to_chars(out, end, value, std::chars_format::fixed, scale);
    return res.ec == std::errc() ? res.ptr : out;
}
