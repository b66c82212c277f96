#pragma once
// The packed record: the binary container of every business call and push body.
// These are the abstract faces; bizpacket2impl.h holds the writer and reader.

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>

// One field of a packed record. On the writer it holds the pending value of the row being
// built; on the reader it reads the current row of its dataset.
class TBizField {
public:
    virtual ~TBizField() = default;
    virtual QString GetName() const = 0;
    virtual int GetIndex() const = 0;
    virtual char GetType() const = 0;
    virtual qint32 GetWidth() const = 0;
    virtual quint8 GetScale() const = 0;
    // Text, qint64, double, QByteArray or null, as the type letter gives it.
    virtual QVariant GetValue() const = 0;
    virtual void SetValue(const QVariant& value) = 0;
    // Typed forms of SetValue; the writer keeps these without building a variant.
    virtual void SetValue(const QString& value) { SetValue(QVariant(value)); }
    virtual void SetValue(const QByteArray& value) { SetValue(QVariant(value)); }
    virtual void SetValue(int value) { SetValue(QVariant(value)); }
    virtual void SetValue(qint64 value) { SetValue(QVariant(value)); }
    virtual void SetValue(double value) { SetValue(QVariant(value)); }
    virtual void SetValue(bool value) { SetValue(QVariant(value)); }
    void SetValue(const char* utf8) { SetValue(QString::fromUtf8(utf8)); }
    void SetValue(QChar value) { SetValue(QString(value)); }
    void SetValue(uint value) { SetValue(qint64(value)); }
    void SetValue(long value) { SetValue(qint64(value)); }
    // A char would silently become its code; say QChar or text.
    void SetValue(char) = delete;

    // Typed reads as callers convert the value; a value that does not convert gives 0.
    virtual QString AsString() const;
    virtual qint64 AsInt64() const;
    virtual double AsFloat() const;
    int AsInteger() const { return int(AsInt64()); }
    // The value when AsString is exactly a whole number's digits and the field knows it
    // without making the text: readers of numbers skip the text. False otherwise.
    virtual bool AsWholeNumber(qint64& value) const
    {
        Q_UNUSED(value);
        return false;
    }
};

class TBizDataset {
public:
    virtual ~TBizDataset() = default;
    virtual QString GetName() const = 0;
    virtual int GetIndex() const = 0;
    virtual int GetFieldCount() const = 0;
    virtual int GetRowCount() const = 0;
    virtual int GetReturnCode() const = 0;
    // An absent name or index gives the dataset's null field (empty text, index -1).
    virtual TBizField* FindField(QAnyStringView name) = 0;
    virtual TBizField* FindField(int index) = 0;
    virtual bool IsBOF() const = 0;
    virtual bool IsEOF() const = 0;
    virtual int GetRecNo() const = 0;
    virtual bool HasField(QAnyStringView name) const = 0;
    virtual void MoveBy(int distance) = 0;
    virtual void MoveTo(int recNo) = 0;
    virtual void First() = 0;
    virtual void Last() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
};

class TBizPacker {
public:
    virtual ~TBizPacker() = default;
    virtual const char* GetBuffer() const = 0;
    virtual int GetLength() const = 0;
    // A field of the current dataset by exact name (the first of that name) or index; nil otherwise.
    virtual TBizField* FindField(QAnyStringView name) = 0;
    virtual TBizField* FindField(int index) = 0;
    virtual void BeginPack() = 0;
    virtual void AddDataset(QAnyStringView name, int returnCode = 0) = 0;
    virtual void SetReturnCode(int returnCode) = 0;
    virtual TBizField* AddField(QAnyStringView name, char type, qint32 width, quint8 scale) = 0;
    virtual TBizField* AddIntField(QAnyStringView name) = 0;
    virtual TBizField* AddFloatField(QAnyStringView name, quint8 scale) = 0;
    virtual TBizField* AddStrField(QAnyStringView name, qint32 width) = 0;
    virtual TBizField* AddRawField(QAnyStringView name, qint32 width) = 0;
    virtual void EndPack() = 0;
    virtual void PostRow() = 0;
};

class TBizUnpacker {
public:
    virtual ~TBizUnpacker() = default;
    virtual int GetVersion() const = 0;
    virtual int GetDatasetCount() const = 0;
    virtual TBizDataset* FindDataset(QAnyStringView name) = 0;
    virtual TBizDataset* FindDataset(int index) = 0;
    // Questions about the current dataset; without one: "", 0, 0, -1, nil, true, true, 0, false.
    virtual QString GetDatasetName() const = 0;
    virtual int GetFieldCount() const = 0;
    virtual int GetRowCount() const = 0;
    virtual int GetReturnCode() const = 0;
    virtual TBizField* FindField(QAnyStringView name) = 0;
    virtual TBizField* FindField(int index) = 0;
    virtual bool IsBOF() const = 0;
    virtual bool IsEOF() const = 0;
    virtual int GetRecNo() const = 0;
    virtual bool HasField(QAnyStringView name) const = 0;
    virtual void Open(const void* buffer, qsizetype length) = 0;
    void Open(QByteArrayView packet) { Open(packet.data(), packet.size()); }
    // Unknown names and indexes change nothing (and answer false).
    virtual bool SelectDataset(QAnyStringView name) = 0;
    virtual bool SelectDataset(int index) = 0;
    virtual void MoveBy(int distance) = 0;
    virtual void MoveTo(int recNo) = 0;
    virtual void First() = 0;
    virtual void Last() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
};

// Conversions of packet values, shared by the codec, the tag text and the record converter.
// Text numbers: optional leading blanks, an optional sign, decimal digits, nothing after.
bool BizTextToInt64(QByteArrayView text, qint64& value);
// The common cell ("-12", "600000"): at most 18 digits with an optional '-', which cannot
// overflow. False for anything else, which BizTextToInt64 then reads in full.
inline bool BizSimpleDigitsToInt64(QByteArrayView text, qint64& value)
{
    const char* p = text.data();
    const char* end = p + text.size();
    if (text.size() <= 0 || text.size() > 18)
        return false;
    const bool negative = *p == '-';
    const char* x = p + negative;
    qint64 v = 0;
    while (x < end && unsigned(*x - '0') <= 9)
        v = v * 10 + (*x++ - '0');
    if (x != end || x == p + negative)
        return false;
    value = negative ? -v : v;
    return true;
}
bool BizTextToInt64(QStringView text, qint64& value);
// Floating text with "." as decimal separator; blanks around it are allowed.
bool BizTextToFloat(QByteArrayView text, double& value);
bool BizTextToFloat(QStringView text, double& value);
// A value as integer, floating point or text; false when it does not convert (an empty
// text, a text that is no number). Floating values round to the nearest, halves to even.
bool BizValueToInt64(const QVariant& value, qint64& out);
bool BizValueToFloat(const QVariant& value, double& out);
QString BizValueToString(const QVariant& value);
// A floating value as text with up to 15 significant digits.
QString BizFloatToString(double value);
// Whether that text reads back as the value itself (a decimal of at most 15 digits), found
// without making it: a packer or reader may then skip the text.
bool BizFloatKeepsItsText(double value);
// The value with exactly scale decimals, as C's "%.*f" writes it; returns the end of the text,
// or out when [out, end) is too small. 640 bytes always serve.
char* BizFormatFixed(char* out, char* end, double value, int scale);
