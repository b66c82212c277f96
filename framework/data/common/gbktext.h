#pragma once
// The one text boundary of the system: QString inside, GBK bytes on the wire and in
// store files. Widths, cuts and byte counts of fields are GBK byte counts.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <concepts>
#include <type_traits>

// GBK bytes of text; characters GBK lacks become '?'.
QByteArray GbkEncode(QStringView text);
// The same bytes into out, in the room it has: rows built by the hundred thousand do not
// allocate each text.
void GbkEncodeInto(QStringView text, QByteArray& out);
// Appends the GBK bytes of UTF-8 text to out: the bytes GbkEncode(QString::fromUtf8(utf8))
// gives, without the string in between (the back office's SQLite texts are UTF-8).
void GbkAppendUtf8(QByteArrayView utf8, QByteArray& out);
// Text of GBK bytes; a broken pair decodes to U+FFFD and never stops the rest.
QString GbkDecode(QByteArrayView bytes);
// The same for a cache row's text: a null pointer (a field the row does not keep) is empty.
// A template, so a QByteArray still takes the view.
template <typename C>
requires std::same_as < std::remove_cv_t<C>,
char > QString GbkDecode(C* gbk)
{
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

// A byte that opens a double-byte character.
constexpr bool GbkIsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

// Number of GBK bytes text takes.
qsizetype GbkByteLength(QStringView text);

// Largest n <= maxBytes such that bytes[0, n) ends on a character boundary.
qsizetype GbkCutPos(QByteArrayView bytes, qsizetype maxBytes);
// The first maxBytes bytes at most, never half a character.
QByteArray GbkLeftBytes(QByteArrayView bytes, qsizetype maxBytes);
// Text cut so that its GBK form is at most maxBytes bytes, never half a character.
QString GbkLeft(QStringView text, qsizetype maxBytes);

// Text files (XML, INI) are UTF-8 and fall back to GBK when they are not valid UTF-8; behind a
// UTF-16 byte-order mark they are UTF-16.
QString DecodeConfigText(QByteArrayView bytes);
