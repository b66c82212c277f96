/*
 * Finds the zip's end record, walks the central directory it points to and puts each member,
 * copied or inflated by zlib, into a map by its name. A file that cannot be opened or has no end
 * record gives an empty map.
 */
#pragma once
// Reads an exported workbook back the way a spreadsheet program unpacks it.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <zlib.h>

#include <map>

// The members of a zip file, inflated: enough to read back what a spreadsheet program reads.
inline std::map<QString, QByteArray> ReadZip(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = f.readAll();
    const auto u16 = [&zip](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    const auto u32 = [&zip](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    std::map<QString, QByteArray> members;
    qsizetype at = u32(end + 16);
    for (int i = 0, n = u16(end + 10); i < n; ++i) {
        const int method = u16(at + 10);
        const quint32 packed = u32(at + 20), size = u32(at + 24);
        const int nameLen = u16(at + 28), extra = u16(at + 30), comment = u16(at + 32);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLen));
        const qsizetype local = u32(at + 42);
        // The lengths come from the local header, whose extra field may differ in size from the
        // directory's.
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        QByteArray out(qsizetype(size), '\0');
        if (method == 0) {
            out = zip.mid(data, packed);
        } else {
            z_stream z{};
            // Negative window bits mean raw deflate data, without the zlib header that zip leaves
            // out.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = size;
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
        }
        members[name] = out;
        // An entry is 46 fixed bytes and three fields of varying length.
        at += 46 + nameLen + extra + comment;
    }
    return members;
}
