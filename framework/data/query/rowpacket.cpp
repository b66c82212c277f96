/*
 * Reads and writes the byte packet that carries a row set: a header, the field definitions closed
 * by kEnd, then each row as its length, kSep, its values and kEnd. For reading, ReadFields
 * collects the definitions and returns where the rows begin, and IndexValues locates the values
 * inside one row. For writing, RowPacketWriter gathers definitions and rows in separate buffers,
 * which Finish joins. Text is GBK, and since the separators are not escaped, values containing
 * them are refused.
 */
#include "framework/data/query/rowpacket.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <charconv>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace rowpacket {

QByteArray EmptyPacket()
{
    // The pieces are separate literals because "\x010" would be read as one longer hex escape.
    return QByteArray("\x01"
                      "0"
                      "\x01"
                      "0"
                      "\x01"
                      "0"
                      "\x01"
                      "\x08",
                      8);
}

bool IsRowPacket(QByteArrayView data)
{
    // Only the first 11 bytes are searched; a header from AppendHeader matches on its first byte.
    const qsizetype n = std::min<qsizetype>(data.size(), 11);
    return std::memchr(data.data(), kSep, static_cast<size_t>(n)) != nullptr;
}

// Matching is exact and case-sensitive, and unknown type texts count as strings. TypeTextOf is the
// reverse mapping.
void ClassifyType(QByteArrayView typeText, uint8_t& fieldType, int32_t& nominalWidth)
{
    if (typeText == "r8") {
        fieldType = kwfield::ftFloat;
        nominalWidth = 20;
    } else if (typeText == "i4") {
        fieldType = kwfield::ftInteger;
        nominalWidth = 15;
    } else if (typeText == "dateTime") {
        fieldType = kwfield::ftDateTime;
        nominalWidth = 18;
    } else {
        fieldType = kwfield::ftString;
        nominalWidth = 0;
    }
}

void ThrowLength(QByteArrayView text)
{
    throw KwError(QStringLiteral("'%1'不是有效的整数").arg(GbkDecode(text)));
}

void ThrowLost()
{
    throw KwError(QStringLiteral("传回的数据存在丢失现象！"));
}

namespace {

int32_t ToInt(QByteArrayView text)
{
    // Decimal with an optional sign and surrounding blanks, as the definitions carry it.
    QByteArrayView t = text.trimmed();
    int32_t value = 0;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    // from_chars takes a minus sign but not a plus.
    if (first != last && *first == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // Blank text, a number beyond 32 bits and trailing characters, as in "12a", all throw.
    if (t.isEmpty() || ec != std::errc() || ptr != last)
        ThrowLength(text);
    return value;
}

bool ToBool(QByteArrayView text)
{
    return text == "1" || text.compare("true", Qt::CaseInsensitive) == 0;
}

// Takes up to five parts in order: name, type, size, second number, required. The type has to come
// before the numbers, since those are parsed for string fields only and set to 0 for others. An
// empty part leaves the default in place, and parts after the fifth are ignored.
void ReadDefinition(const char* def, qsizetype len, QList<Field>& fields)
{
    Field f;
    int part = 0;
    qsizetype start = 0;
    // Running to i == len closes a last part that has no separator after it.
    for (qsizetype i = 0; i <= len && part < 5; ++i) {
        if (i < len && def[i] != kPartSep)
            continue;
        const QByteArrayView text(def + start, i - start);
        start = i + 1;
        const int index = part++;
        if (text.isEmpty())
            continue;
        switch (index) {
        case 0:
            f.name = GbkLeftBytes(text, 200);
            break;
        case 1:
            f.typeText = text.first(std::min<qsizetype>(text.size(), 10)).toByteArray();
            ClassifyType(f.typeText, f.fieldType, f.nominalWidth);
            break;
        case 2:
            f.size = f.fieldType == kwfield::ftString ? ToInt(text) : 0;
            break;
        case 3:
            f.second = f.fieldType == kwfield::ftString ? ToInt(text) : 0;
            break;
        case 4:
            f.required = ToBool(text);
            break;
        }
    }
    fields.append(std::move(f));
}

}  // namespace

qsizetype ReadFields(const char* data, qsizetype len, QList<Field>& fields)
{
    const void* hdrEnd = std::memchr(data, kEnd, static_cast<size_t>(len));
    if (!hdrEnd)
        return len;
    // Steps over kEnd and the one byte after it. For EmptyPacket kEnd is at 7, so pos becomes 9,
    // past the length of 8; the loop is skipped and no fields are added.
    qsizetype pos = static_cast<const char*>(hdrEnd) - data + 2;
    qsizetype defStart = pos;
    while (pos < len) {
        const char c = data[pos];
        if (c == kSep) {
            // Only a definition closed by kSep is read. An overlong one is cut for parsing, while
            // the scan still runs on to its real end.
            ReadDefinition(data + defStart, std::min<qsizetype>(pos - defStart, kMaxDefinitionBytes), fields);
            defStart = ++pos;
        } else if (c == kEnd) {
            return pos + 1;
        } else {
            ++pos;
        }
    }
    // Without a closing kEnd the result is len, meaning that no rows follow.
    return len;
}

// Fills fieldCount + 1 entries: value i starts at ends[i] and its separator is at ends[i + 1] - 1.
// An end of 0 marks a missing value, which can't be confused with an empty one, as a present value
// ends at 1 or later. With four fields, "ab", kSep, kSep, "c", kSep gives 0, 3, 4, 6, 0.
void IndexValues(const char* row, int32_t rowLen, int fieldCount, int32_t* ends)
{
    ends[0] = 0;
    int32_t p = 0;
    int i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: every 0x01 ends a value, a 0x08 or 0x00 ends the row.
    const __m128i sep = _mm_set1_epi8(kSep);
    const __m128i end = _mm_set1_epi8(kEnd);
    const __m128i nul = _mm_setzero_si128();
    // Only full blocks inside the row are loaded; the byte loop below takes up the rest from the
    // same i and p.
    while (i < fieldCount && p + 16 <= rowLen) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + p));
        const __m128i isSep = _mm_cmpeq_epi8(v, sep);
        unsigned stops = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(isSep, _mm_or_si128(_mm_cmpeq_epi8(v, end), _mm_cmpeq_epi8(v, nul)))));
        const unsigned seps = static_cast<unsigned>(_mm_movemask_epi8(isSep));
        while (stops) {
            const int b = __builtin_ctz(stops);
            // The lowest stop is not a separator, so the row ends here and the remaining fields
            // are missing.
            if (!((seps >> b) & 1u)) {
                for (; i < fieldCount; ++i)
                    ends[i + 1] = 0;
                return;
            }
            ends[++i] = p + b + 1;
            if (i == fieldCount)
                return;
            // Clears the lowest set bit, moving on to the next stop in the block.
            stops &= stops - 1;
        }
        p += 16;
    }
#endif
    for (; i < fieldCount; ++i) {
        while (p < rowLen) {
            const char c = row[p];
            if (c == kSep || c == kEnd || c == 0)
                break;
            ++p;
        }
        // A last value without its separator counts as missing, not as a shortened value.
        if (p >= rowLen || row[p] != kSep)
            break;
        ends[i + 1] = ++p;
    }
    for (; i < fieldCount; ++i)
        ends[i + 1] = 0;
}

QByteArray FormatInteger(qint64 value)
{
    return QByteArray::number(value);
}

QByteArray FormatFloat(double value)
{
    // NaN and infinities become empty, the same bytes that Null writes.
    if (!std::isfinite(value))
        return {};
    // Fixed notation can need over 300 characters, for very large and for very small doubles
    // alike.
    char buf[400];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc())
        return {};
    return QByteArray(buf, ptr - buf);
}

QByteArray FormatDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    return value.toString(QStringLiteral("yyyyMMdd HH:mm:ss")).toLatin1();
}

namespace {

[[noreturn]] void ThrowBadByte()
{
    throw KwError(QStringLiteral("行数据包的内容含有分隔符，无法写入"));
}

}  // namespace

// Any of these bytes would make IndexValues end the value or row early. Testing single bytes is
// enough, because the second byte of a GBK character is 0x40 or higher.
void CheckValue(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (c == kSep || c == kEnd || c == 0)
            ThrowBadByte();
}

void AppendHeader(QByteArray& out)
{
    // The header numbers are not read by anyone; the skipped byte after 0x08 is a 0x01.
    out.append("\x01"
               "0"
               "\x01"
               "0"
               "\x01"
               "0"
               "\x01"
               "\x08"
               "\x01",
               9);
}

void AppendDefinition(QByteArray& out, QByteArrayView gbkName, QByteArrayView typeText, int32_t width, int32_t scale,
                      bool required)
{
    // Both texts are checked before anything is appended, so a throw leaves out unchanged.
    // kPartSep is barred here as well, since it would shift the parts that follow.
    for (const char c : gbkName)
        if (c == kSep || c == kPartSep || c == kEnd || c == 0)
            ThrowBadByte();
    for (const char c : typeText)
        if (c == kSep || c == kPartSep || c == kEnd || c == 0)
            ThrowBadByte();
    out.append(gbkName).append(kPartSep);
    out.append(typeText).append(kPartSep);
    out.append(QByteArray::number(width)).append(kPartSep);
    out.append(QByteArray::number(scale)).append(kPartSep);
    out.append(required ? "True" : "False").append(kPartSep);
    out.append(kSep);
}

void EndDefinitions(QByteArray& out)
{
    out.append(kEnd);
}

void AppendRow(QByteArray& out, const char* rowBytes, int32_t len)
{
    char num[16];
    const auto [ptr, ec] = std::to_chars(num, num + sizeof num, len);
    // The length covers the values with their separators but not the closing kEnd: "ab" and its
    // kSep are written as 3.
    out.append(num, ptr - num).append(kSep).append(rowBytes, len).append(kEnd);
}

QByteArrayView TypeTextOf(uint8_t fieldType)
{
    switch (fieldType) {
    case kwfield::ftInteger:
        return "i4";
    case kwfield::ftFloat:
        return "r8";
    case kwfield::ftDateTime:
        return "dateTime";
    default:
        return "string";
    }
}

}  // namespace rowpacket

using namespace rowpacket;

RowPacketWriter::RowPacketWriter() = default;

void RowPacketWriter::AddField(QStringView name, uint8_t fieldType, int32_t width, int32_t scale, bool required)
{
    const QByteArrayView typeText = TypeTextOf(fieldType);
    // Width has a meaning for strings only; ReadDefinition ignores it for the other types.
    if (typeText != "string")
        width = 0;
    AddFieldRaw(GbkEncode(name), typeText, width, scale, required);
}

void RowPacketWriter::AddFieldRaw(QByteArrayView gbkName, QByteArrayView typeText, int32_t width, int32_t scale,
                                  bool required)
{
    // Rows already written would lack a value for the new field.
    if (rowCount_ > 0 || inRow_)
        throw KwError(QStringLiteral("行数据包已有数据行，不能再增加字段"));
    AppendDefinition(defs_, gbkName, typeText, width, scale, required);
    ++fieldCount_;
}

void RowPacketWriter::BeginRow()
{
    // An open row is finished and kept, not discarded.
    if (inRow_)
        EndRow();
    row_.clear();
    rowValues_ = 0;
    inRow_ = true;
}

void RowPacketWriter::CountValue()
{
    // The first value opens a row by itself, so BeginRow is optional after EndRow.
    if (!inRow_)
        BeginRow();
    if (++rowValues_ > fieldCount_)
        throw KwError(QStringLiteral("行数据包的值个数多于字段个数"));
}

void RowPacketWriter::Value(QStringView text)
{
    ValueGbk(GbkEncode(text));
}

void RowPacketWriter::ValueGbk(QByteArrayView bytes)
{
    CountValue();
    CheckValue(bytes);
    row_.append(bytes).append(kSep);
}

void RowPacketWriter::Null()
{
    CountValue();
    row_.append(kSep);
}

void RowPacketWriter::EndRow()
{
    // Fewer values than fields are accepted; IndexValues reports the rest as missing.
    if (!inRow_)
        return;
    inRow_ = false;
    AppendRow(rows_, row_.constData(), static_cast<int32_t>(row_.size()));
    ++rowCount_;
}

void RowPacketWriter::AddRow(const QList<std::optional<QString>>& values)
{
    BeginRow();
    for (const auto& v : values) {
        // An empty string and an absent value produce the same bytes, so a reader can't tell them
        // apart.
        if (v)
            Value(*v);
        else
            Null();
    }
    EndRow();
}

QByteArray RowPacketWriter::Finish()
{
    if (inRow_)
        EndRow();
    QByteArray out;
    // Without fields any rows are dropped and the fixed empty packet is returned.
    if (fieldCount_ == 0) {
        out = EmptyPacket();
    } else {
        out.reserve(10 + defs_.size() + 1 + rows_.size());
        AppendHeader(out);
        out.append(defs_);
        EndDefinitions(out);
        out.append(rows_);
    }
    // Resetting the buffers and counts lets the writer start another packet, fields first.
    defs_.clear();
    rows_.clear();
    row_.clear();
    fieldCount_ = 0;
    rowCount_ = 0;
    return out;
}
