/*
 * Builds a minimal word-processor package byte by byte, so tests need no template files of their
 * own. WriteTemplate wraps the body markup through Document, adds the two parts that lead a reader
 * to it, and passes all three to WriteZip. Shape yields a run that can be placed inside a
 * paragraph of that body. The markup is joined as plain text, so callers must supply well-formed
 * XML with special characters already escaped.
 */
#pragma once
// Small DOCX templates written in the test: a main text of the given body, stored uncompressed
// (the layer reads any zip a word processor writes).

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

#include <zlib.h>

#include <utility>

namespace docx_fixture {

// Body is inserted unchanged and may use the prefixes w, wp and r, which are declared here. The
// section properties follow it because they must be the last child of the body element.
inline QByteArray Document(const QString& Body)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                           "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>") +
            Body + QStringLiteral("<w:sectPr/></w:body></w:document>"))
        .toUtf8();
}

// A floating shape named Name at Left, Top points of its column and paragraph.
inline QString Shape(const QString& Name, int Id, int LeftPt, int TopPt)
{
    // Offsets are stored in EMU, 12700 to the point, so 10 points become 127000. The product is
    // taken in 64 bits because a plain int would overflow beyond 169093 points. Name is filled in
    // last, so a percent sign in it cannot be taken for a later placeholder.
    return QStringLiteral("<w:r><w:drawing><wp:anchor allowOverlap=\"1\"><wp:positionH relativeFrom=\"column\">"
                          "<wp:posOffset>%1</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\">"
                          "<wp:posOffset>%2</wp:posOffset></wp:positionV><wp:extent cx=\"100\" cy=\"100\"/>"
                          "<wp:docPr id=\"%3\" name=\"%4\"/></wp:anchor></w:drawing></w:r>")
        .arg(qint64(LeftPt) * 12700)
        .arg(qint64(TopPt) * 12700)
        .arg(Id)
        .arg(Name);
}

// Writes the local headers and data to out while collecting the directory in central, then joins
// them and adds the end record. Sizes, counts and offsets use the classic 16 and 32 bit fields, so
// entries must stay within those limits.
inline bool WriteZip(const QString& Path, const QList<std::pair<QString, QByteArray>>& Entries)
{
    QByteArray out, central;
    // Zip fields are little-endian, so the low byte goes first: 0x04034b50 is written as 50 4b 03
    // 04, the "PK" signature of a local header.
    const auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); };
    const auto u32 = [&u16](QByteArray& b, quint32 v) {
        u16(b, quint16(v & 0xffff));
        u16(b, quint16(v >> 16));
    };
    for (const auto& [name, data] : Entries) {
        const QByteArray n = name.toUtf8();
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        // Taken before the local header is appended, because the directory must point at the
        // header's first byte. The first entry gets 0; after "[Content_Types].xml", 19 bytes long,
        // the second gets 30 + 19 + the size of the first data.
        const quint32 offset = quint32(out.size());
        u32(out, 0x04034b50);
        u16(out, 20);
        // This flag marks the entry name as UTF-8, matching toUtf8() above. The method that
        // follows is 0, stored, which is why the packed and unpacked sizes below are the same
        // number.
        u16(out, 0x0800);
        u16(out, 0);
        u16(out, 0);
        u16(out, 0x21);
        u32(out, crc);
        u32(out, quint32(data.size()));
        u32(out, quint32(data.size()));
        u16(out, quint16(n.size()));
        u16(out, 0);
        out += n + data;
        // The directory entry repeats the flags, checksum and sizes of the local header; a change
        // to one must be made to the other, or readers may reject the file.
        u32(central, 0x02014b50);
        u16(central, 20);
        u16(central, 20);
        u16(central, 0x0800);
        u16(central, 0);
        u16(central, 0);
        u16(central, 0x21);
        u32(central, crc);
        u32(central, quint32(data.size()));
        u32(central, quint32(data.size()));
        u16(central, quint16(n.size()));
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u32(central, 0);
        u32(central, offset);
        central += n;
    }
    // The start of the directory has to be noted before central is appended, since the end record
    // points back to it.
    const quint32 at = quint32(out.size());
    out += central;
    u32(out, 0x06054b50);
    u16(out, 0);
    u16(out, 0);
    // The count appears twice, for this disk and for the whole archive; a single-file archive has
    // both equal.
    u16(out, quint16(Entries.size()));
    u16(out, quint16(Entries.size()));
    u32(out, quint32(central.size()));
    u32(out, at);
    u16(out, 0);
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

// A template whose main text is Body.
inline bool WriteTemplate(const QString& Path, const QString& Body)
{
    // A reader finds the main text in steps: the content types name the kind of each part, the
    // package relationship points to word/document.xml, and that part holds the body. The part's
    // path must therefore read the same in all three places.
    return WriteZip(
        Path,
        {{QStringLiteral("[Content_Types].xml"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/></Types>"},
         {QStringLiteral("_rels/.rels"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
          "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"word/document.xml\"/></Relationships>"},
         {QStringLiteral("word/document.xml"), Document(Body)}});
}

}  // namespace docx_fixture
