#include "framework/data/middleware/bizpacket.h"

#include "framework/data/common/gbktext.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Digits of the wire are ASCII; a wider character can only make the text no number.
template <typename Fn>
bool withAscii(QStringView text, Fn fn)
{
    char small[64];
    QByteArray large;
    char* out = small;
    if (text.size() > qsizetype(sizeof small)) {
        large.resize(text.size());
        out = large.data();
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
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
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        return false;
    out = qint64(r);
    return true;
}

}  // namespace

QString TBizField::AsString() const { return BizValueToString(GetValue()); }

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
    while (p < end && isBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p == end)
        return false;
    quint64 magnitude = 0;
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1 : quint64(std::numeric_limits<qint64>::max());
    for (; p < end; ++p) {
        const unsigned d = unsigned(*p) - '0';
        if (d > 9)
            return false;
        if (magnitude > (limit - d) / 10)
            return false;
        magnitude = magnitude * 10 + d;
    }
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
    if (p < end && *p == '+' && end - p > 1 && p[1] != '-')
        ++p;
    // Only plain numbers: no "inf" or "nan" words.
    const char* q = p < end && *p == '-' ? p + 1 : p;
    if (q == end || !(*q == '.' || (*q >= '0' && *q <= '9')))
        return false;
    double d = 0;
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
    return QString::number(value, 'g', 15);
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
