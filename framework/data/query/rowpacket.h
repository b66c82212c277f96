#pragma once
// The row packet: the query gate's reply to a query, and the form in which datasets hand
// rows around. One reader (used by TKwDBList) and one writer (used by BuildPacket's peers:
// the back office's query gate and anyone building a packet from plain rows).
//
// Layout: 0x01 then header numbers each followed by 0x01; 0x08 and one skipped byte; one
// definition per field (parts ended by 0x02, the definition ended by 0x01); 0x08; per row
// its byte length as decimal text, 0x01, the values each ended by 0x01, one 0x08; the end.
// All text is GBK.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace kwfield {
// Field-type numbering shared by the wire, the row store and filter typing.
enum : uint8_t {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftBCD = 8,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
    ftBytes = 12,
    ftVarBytes = 13,
    ftAutoInc = 14,
    ftBlob = 15,
    ftMemo = 16,
    ftGraphic = 17,
    ftFmtMemo = 18,
    ftParadoxOle = 19,
    ftDBaseOle = 20,
    ftTypedBinary = 21,
    ftCursor = 22,
    ftFixedChar = 23,
    ftWideString = 24,
    ftLargeint = 25,
    ftADT = 26,
    ftArray = 27,
    ftReference = 28,
    ftDataSet = 29,
    ftOraBlob = 30,
    ftOraClob = 31,
    ftVariant = 32,
    ftInterface = 33,
    ftIDispatch = 34,
    ftGuid = 35,
    ftTimeStamp = 36,
    ftFMTBcd = 37,
};

// Integer and decimal types: compared as numbers, shown right-aligned.
constexpr bool IsNumeric(uint8_t t)
{
    switch (t) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftFMTBcd:
        return true;
    default:
        return false;
    }
}
}  // namespace kwfield

namespace rowpacket {
constexpr char kSep = 0x01;      // ends header numbers, definitions and values
constexpr char kPartSep = 0x02;  // ends the parts of a field definition
constexpr char kEnd = 0x08;      // ends the header, the definitions and each row
constexpr int kMaxDefinitionBytes = 500;

// One field definition as read from a packet.
struct Field {
    QByteArray name;      // GBK, as received (before duplicate suffixes)
    QByteArray typeText;  // "r8", "i4", "dateTime" or a string type text
    uint8_t fieldType = kwfield::ftString;
    int32_t size = 0;    // string width in bytes; 0 for typed fields given a width
    int32_t second = 0;  // second number of strings (scale), kept and not used
    bool required = false;
    int32_t nominalWidth = 0;  // what the field counts into the row width
};

// The empty packet: no fields, no rows.
QByteArray EmptyPacket();

// A packet of rows has a 0x01 among its first 11 bytes.
bool IsRowPacket(QByteArrayView data);

// Type number and nominal width of a type text ("r8" 6/20, "i4" 3/15, "dateTime" 11/18,
// anything else a string with nominal width 0).
void ClassifyType(QByteArrayView typeText, uint8_t& fieldType, int32_t& nominalWidth);

// Reads the field definitions; returns the offset of the first row (len when none).
// Throws KwError for a width that is not a number.
qsizetype ReadFields(const char* data, qsizetype len, QList<Field>& fields);

// Walks the rows from firstRow: onRow(offset of the row bytes, row length) for each.
// Stops at a 0x08 or 0x00 where a length would start, or at the end. Throws KwError with
// "传回的数据存在丢失现象！" when a row claims more bytes than remain, and for a length
// text that is not a number. Returns the number of rows.
template <class OnRow>
qsizetype ForEachRow(const char* data, qsizetype len, qsizetype firstRow, OnRow&& onRow);
// ForEachRow over a packet whose first `readable` bytes are there so far: walks on from
// pos as far as those bytes allow, leaving pos at the first row not yet read. Returns
// false once the rows are done, true while it waits for more bytes.
template <class OnRow>
bool WalkRows(const char* data, qsizetype len, qsizetype readable, qsizetype& pos, OnRow&& onRow);

// Fills ends[0..fieldCount]: ends[0] = 0, ends[i + 1] = offset just past value i's 0x01,
// 0 when the row ends first (the value and all after it read as null). The scan stops at
// rowLen, at 0x08 and at 0x00.
void IndexValues(const char* row, int32_t rowLen, int fieldCount, int32_t* ends);

// Value texts in the back office's formats.
QByteArray FormatInteger(qint64 value);
QByteArray FormatFloat(double value);               // shortest text that reads back exactly
QByteArray FormatDateTime(const QDateTime& value);  // "YYYYMMDD HH:mm:ss"

// Pieces of the layout, shared by RowPacketWriter and the row store's BuildPacket.
void AppendHeader(QByteArray& out);
void AppendDefinition(QByteArray& out, QByteArrayView gbkName, QByteArrayView typeText, int32_t width, int32_t scale,
                      bool required);
void EndDefinitions(QByteArray& out);
void AppendRow(QByteArray& out, const char* rowBytes, int32_t len);
// Type text written for a field type ("i4", "r8", "dateTime", else "string").
QByteArrayView TypeTextOf(uint8_t fieldType);
// Refuses bytes a value cannot hold (0x00, 0x01, 0x08) with a KwError.
void CheckValue(QByteArrayView bytes);

[[noreturn]] void ThrowLength(QByteArrayView text);
[[noreturn]] void ThrowLost();
}  // namespace rowpacket

// Builds a row packet from field definitions and rows, without a row store. The row store's
// BuildPacket writes its rows in the same form.
//   RowPacketWriter w;
//   w.AddField("code", kwfield::ftString, 6, 0, true);
//   w.AddField("qty", kwfield::ftInteger);
//   w.AddRow({QString("600000"), std::nullopt});
//   QByteArray packet = w.Finish();
// Values are GBK on the wire; QString values are encoded here. A value or name holding a
// separator byte (0x00, 0x01, 0x08; 0x02 too in names) cannot be represented and is refused
// with a KwError rather than silently changed.
class RowPacketWriter {
public:
    RowPacketWriter();

    // Field types: kwfield::ftInteger writes "i4", ftFloat "r8", ftDateTime "dateTime",
    // everything else a string of `width` bytes. `scale` is the second number of the
    // definition, `required` marks a key field.
    void AddField(QStringView name, uint8_t fieldType, int32_t width = 0, int32_t scale = 0, bool required = false);
    // A definition with its type text as given (the packet's own string types).
    void AddFieldRaw(QByteArrayView gbkName, QByteArrayView typeText, int32_t width, int32_t scale, bool required);
    int FieldCount() const { return fieldCount_; }

    // Row by row: BeginRow, one Value/ValueGbk/Null per field (fewer leave a null tail),
    // EndRow.
    void BeginRow();
    void Value(QStringView text);
    void ValueGbk(QByteArrayView bytes);
    void Null();
    void EndRow();
    // One whole row; std::nullopt is null.
    void AddRow(const QList<std::optional<QString>>& values);

    qsizetype RowCount() const { return rowCount_; }
    // The packet; the writer is empty again afterwards. With no fields this is the empty
    // packet.
    QByteArray Finish();

private:
    void CountValue();
    QByteArray defs_;
    QByteArray rows_;
    QByteArray row_;
    int fieldCount_ = 0;
    int rowValues_ = 0;
    qsizetype rowCount_ = 0;
    bool inRow_ = false;
};

// ---------------------------------------------------------------------------------------

template <class OnRow>
bool rowpacket::WalkRows(const char* data, qsizetype len, qsizetype readable, qsizetype& pos, OnRow&& onRow)
{
    while (pos < len) {
        if (pos >= readable)
            return true;
        const char c = data[pos];
        if (c == kEnd || c == 0)
            return false;
        qsizetype p = pos;
        while (p < readable && data[p] != kSep && data[p] != kEnd && data[p] != 0)
            ++p;
        if (p >= readable && readable < len)
            return true;
        if (p >= len || data[p] != kSep)
            return false;
        qint64 rowLen = 0;
        if (p == pos || p - pos > 10)
            ThrowLength(QByteArrayView(data + pos, p - pos));
        for (qsizetype i = pos; i < p; ++i) {
            const unsigned d = static_cast<unsigned char>(data[i]) - '0';
            if (d > 9)
                ThrowLength(QByteArrayView(data + pos, p - pos));
            rowLen = rowLen * 10 + d;
        }
        const qsizetype start = p + 1;
        if (rowLen > INT32_MAX || rowLen > len - start)
            ThrowLost();
        onRow(start, static_cast<int32_t>(rowLen));
        pos = start + rowLen + 1;
    }
    return false;
}

template <class OnRow>
qsizetype rowpacket::ForEachRow(const char* data, qsizetype len, qsizetype firstRow, OnRow&& onRow)
{
    qsizetype pos = firstRow;
    qsizetype count = 0;
    while (pos < len) {
        const char c = data[pos];
        if (c == kEnd || c == 0)
            break;
        // The length text runs to the next 0x01; 0x08 or 0x00 first means no more rows.
        qsizetype p = pos;
        while (p < len && data[p] != kSep && data[p] != kEnd && data[p] != 0)
            ++p;
        if (p >= len || data[p] != kSep)
            break;
        qint64 rowLen = 0;
        if (p == pos || p - pos > 10)
            ThrowLength(QByteArrayView(data + pos, p - pos));
        for (qsizetype i = pos; i < p; ++i) {
            const unsigned d = static_cast<unsigned char>(data[i]) - '0';
            if (d > 9)
                ThrowLength(QByteArrayView(data + pos, p - pos));
            rowLen = rowLen * 10 + d;
        }
        const qsizetype start = p + 1;
        if (rowLen > INT32_MAX || rowLen > len - start)
            ThrowLost();
        onRow(start, static_cast<int32_t>(rowLen));
        ++count;
        pos = start + rowLen + 1;
    }
    return count;
}
