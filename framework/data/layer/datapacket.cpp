/*
 * Converts field values and whole data packets between Qt types and the XML text in which rows and
 * deltas travel. ReadDataPacket parses the XML, builds the field list and then passes each ROW
 * attribute through XmlUnescape and ParsePacketValue; WriteDataPacket goes the other way through
 * FormatPacketValue and EscapeXmlText. Both take type names from one table, so a type added there
 * is known to reader and writer alike. Text is GBK bytes in the packet and QString in memory, and
 * null is the absence of an attribute. Malformed input ends in a KwError raised through bad().
 */
#include "framework/data/layer/datapacket.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/ovsbase64.h"
#include "framework/data/layer/ovsxmlparser.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

namespace cds {

// The range test relies on the order of the enum: a type placed between ftBlob and ftTypedBinary
// becomes a blob here. The two Oracle types are named separately.
bool IsBlobType(TFieldType t)
{
    return (t >= ftBlob && t <= ftTypedBinary) || t == ftOraBlob || t == ftOraClob;
}

bool IsStringType(TFieldType t)
{
    return t == ftString || t == ftFixedChar || t == ftWideString || t == ftGuid;
}

bool IsDateTimeType(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp;
}

// These blobs hold characters: their value in memory is a QString, and they are GBK-encoded before
// Base64. Other blobs stay a QByteArray throughout.
static bool isTextBlob(TFieldType t)
{
    return t == ftMemo || t == ftFmtMemo || t == ftOraClob;
}

// Linear search ignoring case. With duplicate names the first wins, and -1 means there is no such
// field.
int TDataPacket::FieldIndex(const QString& name) const
{
    for (size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Brings a value to the one Qt type used for its field type. Null input gives an invalid QVariant
// with ok true, and a failed conversion gives an invalid QVariant with ok false, so only ok tells
// the two apart. ok may be null.
QVariant ConvertToFieldType(TFieldType t, const QVariant& v, bool* ok)
{
    bool good = true;
    QVariant out;
    if (!v.isValid() || v.isNull()) {
        if (ok)
            *ok = true;
        return {};
    }
    switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint: {
        qlonglong n = v.toLongLong(&good);
        // Text that is not a plain integer gets a second try as a double and passes only if
        // nothing is lost: "12.0" becomes 12, while "12.5" fails because 12 != 12.5.
        if (!good) {
            const double d = v.toString().trimmed().toDouble(&good);
            n = qlonglong(d);
            good = good && double(n) == d;
        }
        out = n;
        break;
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        out = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&good) : v.toDouble(&good);
        break;
    case ftBoolean: {
        // Numbers are judged by their text as well, so integer 1 and 0 are accepted and 2 fails.
        const QString s = v.toString().trimmed();
        if (v.typeId() == QMetaType::Bool)
            out = v.toBool();
        else if (s.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"))
            out = true;
        else if (s.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0"))
            out = false;
        else
            good = false;
        break;
    }
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
        // A string also passes canConvert, so it is the isValid check that turns away text which
        // is not a date.
        if (v.canConvert<QDateTime>() && v.toDateTime().isValid())
            out = v.toDateTime();
        else if (v.typeId() == QMetaType::QDate)
            out = QDateTime(v.toDate(), QTime(0, 0));
        else
            good = false;
        break;
    default:
        // Binary blobs must end up as bytes, so anything that is not already a QByteArray is taken
        // as text and GBK-encoded.
        if (IsBlobType(t) && !isTextBlob(t))
            out = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : GbkEncode(v.toString());
        else
            out = v.toString();
    }
    if (ok)
        *ok = good;
    return good ? out : QVariant();
}

// Gives the attribute text before XML escaping. Null and an empty string both come out empty here,
// so the caller has to test the value itself to keep them apart.
QByteArray FormatPacketValue(TFieldType t, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
        return QByteArray::number(v.toLongLong());
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        // The shortest form that reads back as the same double, so 0.1 is written as 0.1 and not
        // with a tail of digits.
        return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case ftBoolean:
        return v.toBool() ? "TRUE" : "FALSE";
    case ftDate:
        return v.toDateTime().date().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    case ftTime:
        // Milliseconds follow the seconds with no separator: 08:05:09 and 250 ms gives
        // 08:05:09250. parseTime counts on these positions.
        return v.toDateTime().time().toString(QStringLiteral("hh:mm:sszzz")).toLatin1();
    case ftDateTime:
    case ftTimeStamp:
        return v.toDateTime().toString(QStringLiteral("yyyyMMdd'T'hh:mm:sszzz")).toLatin1();
    default:
        if (IsBlobType(t))
            return Base64Encode(isTextBlob(t) ? GbkEncode(v.toString()) : v.toByteArray());
        return GbkEncode(v.toString());
    }
}

// Reads count decimal digits at a fixed position; for "20240305", from 4 and count 2 give 3. ok is
// only ever cleared, never set, so several calls can share one flag that the caller starts as
// true. Running past the end counts as a failure.
static int digits(const QByteArray& s, int from, int count, bool* ok)
{
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') {
            *ok = false;
            return 0;
        }
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

static QTime parseTime(const QByteArray& s, int at, bool* ok)
{
    // hh:nn:ss, milliseconds optional
    const int h = digits(s, at, 2, ok), m = digits(s, at + 3, 2, ok), sec = digits(s, at + 6, 2, ok);
    bool msOk = true;
    // Milliseconds sit at offsets 8 to 10 from the start of the time. They have their own flag, so
    // unreadable ones become 0 without rejecting the whole value.
    const int ms = s.size() >= at + 11 ? digits(s, at + 8, 3, &msOk) : 0;
    const QTime time(h, m, sec, msOk ? ms : 0);
    *ok = *ok && time.isValid();
    return time;
}

// Inverse of FormatPacketValue, for text already unescaped. On failure it returns an invalid
// QVariant, which looks like null, so callers need ok.
QVariant ParsePacketValue(TFieldType t, const QByteArray& text, bool* ok)
{
    bool good = true;
    QVariant out;
    switch (t) {
    case ftDate: {
        const QDate d(digits(text, 0, 4, &good), digits(text, 4, 2, &good), digits(text, 6, 2, &good));
        good = good && d.isValid();
        out = QDateTime(d, QTime(0, 0));
        break;
    }
    case ftTime:
        // A time is held as a date-time on a fixed day. FormatPacketValue writes only the time
        // part, so the day never reaches the packet.
        out = QDateTime(QDate(1899, 12, 30), parseTime(text, 0, &good));
        break;
    case ftDateTime:
    case ftTimeStamp: {
        const QDate d(digits(text, 0, 4, &good), digits(text, 4, 2, &good), digits(text, 6, 2, &good));
        // The date takes offsets 0 to 7 and the T offset 8, so the time starts at 9. Text with the
        // date alone means midnight.
        const QTime tm = text.size() > 9 ? parseTime(text, 9, &good) : QTime(0, 0);
        good = good && d.isValid();
        out = QDateTime(d, tm);
        break;
    }
    default:
        if (IsBlobType(t)) {
            const QByteArray bytes = Base64Decode(text);
            out = isTextBlob(t) ? QVariant(GbkDecode(bytes)) : QVariant(bytes);
        } else if (IsStringType(t)) {
            out = GbkDecode(text);
        } else {
            // Numbers and booleans share the conversion rules of ConvertToFieldType, including
            // "12.0" for an integer field.
            out = ConvertToFieldType(t, QString::fromLatin1(text), &good);
        }
    }
    if (ok)
        *ok = good;
    return good ? out : QVariant();
}

// Works on raw GBK bytes, before decoding. That is possible because the second byte of a GBK
// character is 0x40 or higher, so it can't be mistaken for an ampersand or a semicolon. References
// it does not know are copied unchanged.
QByteArray XmlUnescape(const QByteArray& text)
{
    if (!text.contains('&'))
        return text;
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype semi = text[i] == '&' ? text.indexOf(';', i) : -1;
        if (semi < 0) {
            out += text[i];
            continue;
        }
        const QByteArray name = text.mid(i + 1, semi - i - 1);
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name.startsWith('#')) {
            bool good = false;
            const uint code = name.startsWith("#x") ? name.mid(2).toUInt(&good, 16) : name.mid(1).toUInt(&good, 10);
            if (!good) {
                out += text.mid(i, semi - i + 1);
            } else {
                // The output is a byte string, so a numeric reference adds exactly one byte:
                // &#x41; gives the letter A.
                out += char(code & 0xFF);
            }
        } else {
            out += text.mid(i, semi - i + 1);
        }
        // Continues at the semicolon, which the loop increment then steps over.
        i = semi;
    }
    return out;
}

namespace {

// A null subtype means the type is written without a SUBTYPE attribute; when reading it matches an
// empty one.
struct TypeName {
    TFieldType type;
    const char* name;
    const char* subtype;
};

// Writing takes the first line of a type; reading takes the first line of a name/subtype.
const TypeName typeNames[] = {
    {ftString, "string", nullptr},
    {ftFixedChar, "string", "FixedChar"},
    {ftWideString, "string.uni", nullptr},
    {ftGuid, "string", "Guid"},
    {ftSmallint, "i2", nullptr},
    {ftInteger, "i4", nullptr},
    {ftAutoInc, "i4", "Autoinc"},
    {ftWord, "ui2", nullptr},
    {ftLargeint, "i8", nullptr},
    {ftBoolean, "boolean", nullptr},
    {ftFloat, "r8", nullptr},
    {ftCurrency, "r8", "Money"},
    {ftBCD, "fixed", nullptr},
    {ftFMTBcd, "fixedFMT", nullptr},
    {ftDate, "date", nullptr},
    {ftTime, "time", nullptr},
    {ftDateTime, "dateTime", nullptr},
    {ftTimeStamp, "SQLdateTime", nullptr},
    {ftBlob, "bin.hex", "Binary"},
    {ftMemo, "bin.hex", "Text"},
    {ftGraphic, "bin.hex", "Graphics"},
    {ftFmtMemo, "bin.hex", "Formatted"},
    {ftTypedBinary, "bin.hex", "TypedBinary"},
    {ftOraBlob, "bin.hex", "Oracle BLOB"},
    {ftOraClob, "bin.hex", "Oracle CLOB"},
    {ftBytes, "bin.hex", "Bytes"},
    {ftVarBytes, "bin.hex", "VarBytes"},
};

const TypeName* findType(TFieldType t)
{
    for (const auto& n : typeNames)
        if (n.type == t)
            return &n;
    return nullptr;
}

// Tries the exact pair first, then the name alone. "i4" with "Autoinc" gives ftAutoInc, and "i4"
// with an unknown subtype gives ftInteger. "bin.hex" with no subtype has no exact line and falls
// to the first one, ftBlob, so the order of the table matters.
const TypeName* findType(const QByteArray& name, const QByteArray& subtype)
{
    for (const auto& n : typeNames)
        if (name == n.name && subtype == (n.subtype ? n.subtype : ""))
            return &n;
    for (const auto& n : typeNames)  // an unknown subtype keeps the base type
        if (name == n.name)
            return &n;
    return nullptr;
}

// Never returns, which lets callers use a pointer right after checking it.
[[noreturn]] void bad(const QString& why)
{
    throw KwError(QStringLiteral("数据包格式错误: ") + why);
}

}  // namespace

// METADATA/FIELDS is required, while a packet without ROWDATA is valid and has no rows. The fields
// must be read first, since row attributes are matched and typed by them.
TDataPacket ReadDataPacket(const QByteArray& xml)
{
    TOvsXMLParser parser;
    try {
        parser.ParseXML(xml);
    } catch (const KwError& e) {
        bad(e.message());
    }
    TXMLElement* root = parser.GetDocument() ? parser.GetDocument()->FindChild("DATAPACKET") : nullptr;
    if (!root)
        bad(QStringLiteral("DATAPACKET"));
    TXMLElement* meta = root->FindChild("METADATA");
    TXMLElement* fields = meta ? meta->FindChild("FIELDS") : nullptr;
    if (!fields)
        bad(QStringLiteral("METADATA/FIELDS"));

    TDataPacket packet;
    QHash<QByteArray, int> byName;
    for (int i = 0; i < fields->ChildCount(); ++i) {
        const TXMLElement* f = fields->Child(i);
        if (f->Kind != nkElement || !XmlSameName(f->Name, "FIELD"))
            continue;
        TFieldDef def;
        const QByteArray rawName = f->Attributes.Value("attrname");
        def.Name = GbkDecode(XmlUnescape(rawName));
        if (def.Name.isEmpty())
            bad(QStringLiteral("FIELD attrname"));
        const TypeName* type = findType(f->Attributes.Value("fieldtype"), f->Attributes.Value("SUBTYPE"));
        if (!type)
            bad(QStringLiteral("fieldtype ") + GbkDecode(f->Attributes.Value("fieldtype")));
        def.DataType = type->type;
        // Auto-increment is kept as a plain integer plus a flag, so value handling needs no extra
        // case. WriteDataPacket joins the two again.
        if (def.DataType == ftAutoInc) {
            def.DataType = ftInteger;
            def.AutoGenerate = true;
        }
        def.Size = f->Attributes.Value("WIDTH").toInt();
        def.Required = XmlSameName(f->Attributes.Value("required"), "true");
        def.ReadOnly = XmlSameName(f->Attributes.Value("readonly"), "true");
        // Keyed by the name as it stands in the XML, still escaped and encoded, so row attributes
        // can be looked up without decoding each one. The size before push_back is the index the
        // new field will get.
        byName.insert(rawName.toUpper(), int(packet.Fields.size()));
        packet.Fields.push_back(def);
    }
    // Has to come before the rows, because each row copies this flag into BlobsOmitted.
    if (const TXMLElement* params = meta->FindChild("PARAMS"))
        packet.BlobsOnDemand = params->Attributes.Value("BLOBSONDEMAND") == "1";

    if (const TXMLElement* rows = root->FindChild("ROWDATA")) {
        packet.Rows.reserve(size_t(rows->ChildCount()));
        for (int r = 0; r < rows->ChildCount(); ++r) {
            const TXMLElement* row = rows->Child(r);
            if (row->Kind != nkElement || !XmlSameName(row->Name, "ROW"))
                continue;
            TPacketRow out;
            // Every value starts as an invalid QVariant, so a field with no attribute in the row
            // stays null.
            out.Values.resize(packet.Fields.size());
            out.BlobsOmitted = packet.BlobsOnDemand;
            for (const auto& [name, value] : row->Attributes.Items()) {
                if (XmlSameName(name, "RowState")) {
                    out.State = value.toInt();
                    continue;
                }
                // Attributes that match no field are ignored, but a known field with an unreadable
                // value rejects the whole packet.
                const auto it = byName.constFind(name.toUpper());
                if (it == byName.constEnd())
                    continue;
                bool ok = false;
                const TFieldDef& def = packet.Fields[size_t(*it)];
                out.Values[size_t(*it)] = ParsePacketValue(def.DataType, XmlUnescape(value), &ok);
                if (!ok)
                    bad(QStringLiteral("%1 = %2").arg(def.Name, GbkDecode(value)));
            }
            packet.Rows.push_back(std::move(out));
        }
    }
    return packet;
}

QByteArray WriteDataPacket(const TDataPacket& packet)
{
    QByteArray out =
        "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<DATAPACKET Version=\"2.0\">\r\n<METADATA>\r\n<FIELDS>\r\n";
    for (const TFieldDef& f : packet.Fields) {
        // A type missing from the table is declared as a string, and FormatPacketValue still
        // formats its values by the field's own type.
        const TypeName* type = findType(f.AutoGenerate && f.DataType == ftInteger ? ftAutoInc : f.DataType);
        if (!type)
            type = findType(ftString);
        out += "<FIELD attrname=\"" + EscapeXmlText(GbkEncode(f.Name)) + "\" fieldtype=\"" + type->name + '"';
        if (type->subtype)
            out += QByteArray(" SUBTYPE=\"") + type->subtype + '"';
        if (f.Size > 0 && (IsStringType(f.DataType) || f.DataType == ftBytes || f.DataType == ftVarBytes))
            out += " WIDTH=\"" + QByteArray::number(f.Size) + '"';
        if (f.Required)
            out += " required=\"true\"";
        if (f.ReadOnly)
            out += " readonly=\"true\"";
        out += "/>\r\n";
    }
    out += "</FIELDS>\r\n";
    out += packet.BlobsOnDemand ? "<PARAMS BLOBSONDEMAND=\"1\"/>\r\n" : "<PARAMS/>\r\n";
    out += "</METADATA>\r\n<ROWDATA>\r\n";
    // Names are escaped and encoded once, not again for each row; the index runs parallel to
    // packet.Fields.
    std::vector<QByteArray> names;
    for (const TFieldDef& f : packet.Fields)
        names.push_back(EscapeXmlText(GbkEncode(f.Name)));
    for (const TPacketRow& row : packet.Rows) {
        out += "<ROW";
        if (row.State != rsUnmodified)
            out += " RowState=\"" + QByteArray::number(row.State) + '"';
        // A row may hold fewer values than there are fields; the remaining ones are left out and
        // read back as null.
        for (size_t i = 0; i < packet.Fields.size() && i < row.Values.size(); ++i) {
            // Blobs left out here are announced by BLOBSONDEMAND in the header, so the reader can
            // tell an omitted blob from a null one.
            if (packet.BlobsOnDemand && IsBlobType(packet.Fields[i].DataType))
                continue;
            const QByteArray text = FormatPacketValue(packet.Fields[i].DataType, row.Values[i]);
            // Tests the value, not the text: null gets no attribute, while an empty string is
            // written as an empty attribute.
            if (!row.Values[i].isNull() && row.Values[i].isValid())
                out += ' ' + names[i] + "=\"" + EscapeXmlText(text) + '"';
        }
        out += "/>\r\n";
    }
    out += "</ROWDATA>\r\n</DATAPACKET>\r\n";
    return out;
}

}  // namespace cds
