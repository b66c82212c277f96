#pragma once
// The client dataset's data packet: fields and rows as XML ("DATAPACKET" / "METADATA" /
// "FIELDS" / "ROWDATA"). One reader and one writer serve the data layer, its providers
// and the development back office's query gate.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

namespace cds {

// The platform's field-type numbering; ordinals travel in requests ("DataType").
enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd
};

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

bool IsBlobType(TFieldType t);
bool IsStringType(TFieldType t);
bool IsDateTimeType(TFieldType t);
// The value a field of this type holds, from the packet text and back; invalid = null.
QVariant ConvertToFieldType(TFieldType t, const QVariant& v, bool* ok = nullptr);

struct TFieldDef {
    QString Name;
    TFieldType DataType = ftString;
    int Size = 0;
    bool Required = false;
    bool ReadOnly = false;
    bool AutoGenerate = false;
    TFieldKind Kind = fkData;
    int Tag = 0;
};

// Row states of a delta: an edit travels as its original row followed by the new values.
enum TRowState { rsUnmodified = 0, rsOriginal = 1, rsDeleted = 2, rsInserted = 4, rsModified = 8 };

struct TPacketRow {
    std::vector<QVariant> Values;
    int State = rsUnmodified;
    bool BlobsOmitted = false;
};

struct TDataPacket {
    std::vector<TFieldDef> Fields;
    std::vector<TPacketRow> Rows;
    // Blob values left out of the rows, to be fetched per row when read.
    bool BlobsOnDemand = false;

    int FieldIndex(const QString& name) const;
};

// Raises KwError with a message naming what is wrong when the text is no data packet.
TDataPacket ReadDataPacket(const QByteArray& xml);
QByteArray WriteDataPacket(const TDataPacket& packet);

// Text of a value in a packet (dates as yyyymmddThh:nn:sszzz, blobs in base64).
QByteArray FormatPacketValue(TFieldType t, const QVariant& v);
QVariant ParsePacketValue(TFieldType t, const QByteArray& text, bool* ok = nullptr);

// Attribute values reach the tree as they stand; the entity forms its writer made are
// undone here.
QByteArray XmlUnescape(const QByteArray& text);

}  // namespace cds
