#include "framework/data/common/gbktext.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Converters are costly to make; one per thread, stateless so calls never leak into each other.
QStringEncoder& encoder()
{
    thread_local QStringEncoder e("GBK", QStringConverter::Flag::Stateless);
    return e;
}

QStringDecoder& decoder()
{
    thread_local QStringDecoder d("GBK", QStringConverter::Flag::Stateless);
    return d;
}

}  // namespace

QByteArray GbkEncode(QStringView text)
{
    if (isAscii(text))
        return text.toLatin1();
    QByteArray out = encoder().encode(text);
    return out;
}

QString GbkDecode(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.data(), bytes.size());
    QString out = decoder().decode(bytes);
    return out;
}

qsizetype GbkByteLength(QStringView text)
{
    if (isAscii(text))
        return text.size();
    return GbkEncode(text).size();
}

qsizetype GbkCutPos(QByteArrayView bytes, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return 0;
    if (maxBytes >= bytes.size())
        return bytes.size();
    // Trail bytes overlap ASCII, so only a forward walk knows where pairs start.
    qsizetype i = 0;
    while (i < maxBytes) {
        const qsizetype step = (GbkIsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size()) ? 2 : 1;
        if (i + step > maxBytes)
            break;
        i += step;
    }
    return i;
}

QByteArray GbkLeftBytes(QByteArrayView bytes, qsizetype maxBytes)
{
    return bytes.first(GbkCutPos(bytes, maxBytes)).toByteArray();
}

QString GbkLeft(QStringView text, qsizetype maxBytes)
{
    if (isAscii(text))
        return text.first(qMin<qsizetype>(qMax<qsizetype>(maxBytes, 0), text.size())).toString();
    return GbkDecode(GbkLeftBytes(GbkEncode(text), maxBytes));
}

QString DecodeConfigText(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return GbkDecode(bytes);
}
