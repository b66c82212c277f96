#include "framework/data/common/gbktext.h"

#include <QStringDecoder>
#include <QStringEncoder>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Code page 936 as two flat tables, built once from the platform's converter: the wire and
// the row store decode text on every cell read, so a table walk beats a converter call.
struct GbkTables {
    char16_t pair[0x10000] = {};    // lead << 8 | trail -> UTF-16, 0 when not a character
    char16_t single[0x100] = {};    // bytes >= 0x80 that stand alone (0x80 is the euro sign)
    quint16 reverse[0x10000] = {};  // UTF-16 -> GBK bytes (high byte 0: one byte), 0 when absent

    GbkTables()
    {
        QStringDecoder d("GBK", QStringConverter::Flag::Stateless);
        for (int b = 0; b < 0x80; ++b) {
            single[b] = char16_t(b);
            reverse[b] = quint16(b);
        }
        for (int b : {0x80, 0xFF}) {
            const char c = char(b);
            const QString u = d.decode(QByteArrayView(&c, 1));
            if (!d.hasError() && u.size() == 1 && u.at(0).unicode() != 0xFFFD) {
                single[b] = u.at(0).unicode();
                reverse[u.at(0).unicode()] = quint16(b);
            }
            d.resetState();
        }
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char bytes[2] = {char(lead), char(trail)};
                const QString u = d.decode(QByteArrayView(bytes, 2));
                if (d.hasError() || u.size() != 1 || u.at(0).unicode() == 0xFFFD) {
                    d.resetState();
                    continue;
                }
                const char16_t ch = u.at(0).unicode();
                pair[(lead << 8) | trail] = ch;
                if (!reverse[ch])
                    reverse[ch] = quint16((lead << 8) | trail);
            }
    }
};

const GbkTables& tables()
{
    static const GbkTables t;
    return t;
}

}  // namespace

namespace {

// Writes text's GBK bytes from o (room for two bytes a character); returns the end.
char* EncodeGbk(QStringView text, char* o)
{
    const GbkTables& t = tables();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            *o++ = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;  // one code point outside the code page: one '?'
        const quint16 g = (QChar::isSurrogate(c)) ? 0 : t.reverse[c];
        if (!g) {
            *o++ = '?';
        } else if (g > 0xFF) {
            *o++ = char(g >> 8);
            *o++ = char(g & 0xFF);
        } else {
            *o++ = char(g);
        }
    }
    return o;
}

}  // namespace

QByteArray GbkEncode(QStringView text)
{
    if (isAscii(text))
        return text.toLatin1();
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    out.truncate(EncodeGbk(text, out.data()) - out.data());
    return out;
}

void GbkEncodeInto(QStringView text, QByteArray& out)
{
    out.resize(text.size() * 2);
    out.truncate(EncodeGbk(text, out.data()) - out.data());
}

void GbkAppendUtf8(QByteArrayView utf8, QByteArray& out)
{
    const qsizetype n = utf8.size();
    const qsizetype start = out.size();
    // GBK never takes more bytes than well-formed UTF-8 of the same text.
    out.resize(start + n);
    char* o = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const GbkTables& t = tables();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            *o++ = char(c);
            ++i;
            continue;
        }
        char16_t u = 0;
        if (c >= 0xC2 && c <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            u = char16_t(((c & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80 &&
                   (c != 0xE0 || p[i + 1] >= 0xA0) && (c != 0xED || p[i + 1] < 0xA0) &&
                   !(c == 0xEF && p[i + 1] == 0xBB && p[i + 2] == 0xBF)) {
            u = char16_t(((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            i += 3;
        } else {
            // Four-byte, broken or marked text: the converter's own rules, for all of it.
            out.truncate(start);
            out.append(GbkEncode(QString::fromUtf8(utf8)));
            return;
        }
        const quint16 g = t.reverse[u];
        if (!g) {
            *o++ = '?';
        } else if (g > 0xFF) {
            *o++ = char(g >> 8);
            *o++ = char(g & 0xFF);
        } else {
            *o++ = char(g);
        }
    }
    out.truncate(o - out.constData());
}

QString GbkDecode(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    if (n == 0)
        return QString::fromLatin1(bytes.data(), 0);
    // One pass straight into the string's buffer: ASCII runs widened sixteen bytes at a
    // time, pairs through the table.
    QString out(n, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    char16_t* const first = o;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype i = 0;
    const GbkTables* t = nullptr;
    while (i < n) {
#ifdef __SSE2__
        while (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            if (_mm_movemask_epi8(v) != 0)
                break;
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
            o += 16;
            i += 16;
        }
        if (i >= n)
            break;
#endif
        const unsigned char b = p[i];
        if (b < 0x80) {
            *o++ = b;
            ++i;
            continue;
        }
        if (!t)
            t = &tables();
        if (GbkIsLeadByte(b) && i + 1 < n) {
            const char16_t ch = t->pair[(b << 8) | p[i + 1]];
            if (ch) {
                *o++ = ch;
                i += 2;
            } else {
                // A broken pair: the lead byte is lost, an ASCII trail is read on its own.
                *o++ = 0xFFFD;
                i += p[i + 1] >= 0x80 ? 2 : 1;
            }
        } else {
            *o++ = t->single[b] ? t->single[b] : char16_t(0xFFFD);
            ++i;
        }
    }
    if (o - first != n)
        out.truncate(o - first);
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
    // Windows editors save "Unicode" as UTF-16 behind its byte-order mark.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                             QStringConverter::Flag::Stateless);
        return utf16.decode(bytes.sliced(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return GbkDecode(bytes);
}
