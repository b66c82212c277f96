#pragma once
// Writer and reader of the packed record (version byte 0x21).
//
// Packet: 0x21, dataset count, header length 3; per dataset its zero-terminated name, then
// field count, row count, data length and return code (32-bit big-endian); field
// definitions (name, 0, type letter, 32-bit width, scale byte); rows of zero-terminated
// texts ("R": 32-bit length, bytes, 0). All text is GBK.

#include "framework/data/middleware/bizpacket.h"

#include <QByteArray>

#include <cstdlib>
#include <memory>
#include <vector>

class TBiz2DatasetImpl;

class TBiz2FieldImpl final : public TBizField {
public:
    QString GetName() const override { return name_; }
    int GetIndex() const override { return index_; }
    char GetType() const override { return type_; }
    qint32 GetWidth() const override { return width_; }
    quint8 GetScale() const override { return scale_; }
    QVariant GetValue() const override;
    using TBizField::SetValue;
    void SetValue(const QVariant& value) override;
    void SetValue(const QString& value) override;
    void SetValue(const QByteArray& value) override;
    void SetValue(int value) override { setInt(value); }
    void SetValue(qint64 value) override { setInt(value); }
    void SetValue(double value) override;
    void SetValue(bool value) override { SetValue(QVariant(value)); }

    QString AsString() const override;
    qint64 AsInt64() const override;
    double AsFloat() const override;
    bool AsWholeNumber(qint64& value) const override;
    // Reader only: the GBK bytes of a text cell of the current row, a view into the packet
    // valid until the next Open (empty for other types and for the null field).
    QByteArrayView RawText() const;

private:
    friend class TBiz2Packer;
    friend class TBiz2DatasetImpl;
    friend class TBiz2Unpacker;

    void setUp(const QString& name, int index, char type, qint32 width, quint8 scale);
    // Where the cell of the current row starts; nullptr when there is no current row.
    const char* cell(qsizetype* textLength, qsizetype* readable = nullptr) const;
    bool hasOverride() const;
    void setInt(qint64 value);

    // The writer's pending value, kept by kind so that packing builds no variants.
    enum class Pending : quint8 { None, Text, Wire, Int, Float, Bytes, Variant };

    QString name_;
    int index_ = -1;
    char type_ = 'S';
    qint32 width_ = 1;
    quint8 scale_ = 0;
    QVariant value_;  // writer: a pending value of another kind; reader: a value set on the current row
    Pending pending_ = Pending::None;
    qint64 int_ = 0;
    double float_ = 0;
    QString text_;
    QByteArray wire_;  // GBK bytes of a text set on a text field
    QByteArray bytes_;
    const TBiz2DatasetImpl* owner_ = nullptr;  // reader side
    quint64 overrideStamp_ = 0;
    bool firstOfName_ = true;  // reader: no earlier field bears the same name
};

class TBiz2DatasetImpl final : public TBizDataset {
public:
    TBiz2DatasetImpl();
    QString GetName() const override { return name_; }
    int GetIndex() const override { return index_; }
    int GetFieldCount() const override { return fieldCount_; }
    int GetRowCount() const override { return rowCount_; }
    int GetReturnCode() const override { return returnCode_; }
    TBizField* FindField(QAnyStringView name) override;
    TBizField* FindField(int index) override;
    bool IsBOF() const override { return bof_; }
    bool IsEOF() const override { return eof_; }
    int GetRecNo() const override { return recNo_; }
    bool HasField(QAnyStringView name) const override;
    void MoveBy(int distance) override;
    void MoveTo(int recNo) override;
    void First() override;
    void Last() override;
    void Next() override;
    void Prior() override;

private:
    friend class TBiz2FieldImpl;
    friend class TBiz2Unpacker;

    // Reads one dataset block at pos of packet[0, size); false when a check fails.
    bool read(const char* packet, qsizetype size, qsizetype& pos, int index);
    int lookUp(QAnyStringView name) const;
    void land(int recNo);

    QString name_;
    int index_ = 0;
    int fieldCount_ = 0;
    int rowCount_ = 0;
    int returnCode_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    int recNo_ = 0;
    quint64 stamp_ = 1;  // counts landings, so values set on a row end with it
    std::vector<std::unique_ptr<TBiz2FieldImpl>> fields_;
    std::vector<int> byName_;  // field indexes sorted by name
    mutable int hint_ = 0;     // where the next look-up by name starts
    TBiz2FieldImpl nullField_;
    const char* data_ = nullptr;  // first byte after the 16-byte header, in the reader's copy
    qsizetype dataBytes_ = 0;     // bytes of the block from data_ on
    // Start of every cell relative to data_, row by row, plus the end of the last one.
    std::unique_ptr<quint32[]> cells_;
    std::size_t cellCapacity_ = 0;
};

class TBiz2Packer final : public TBizPacker {
public:
    TBiz2Packer();
    ~TBiz2Packer() override;
    TBiz2Packer(const TBiz2Packer&) = delete;
    TBiz2Packer& operator=(const TBiz2Packer&) = delete;

    const char* GetBuffer() const override { return buffer_; }
    int GetLength() const override { return int(length_); }
    TBizField* FindField(QAnyStringView name) override;
    TBizField* FindField(int index) override;
    void BeginPack() override;
    // Finishes the current dataset and begins one more; past 32 datasets it does nothing.
    void AddDataset(QAnyStringView name, int returnCode = 0) override;
    void SetReturnCode(int returnCode) override;
    // Only "F", "I", "R" and "S"; other letters raise "Not support field type "x".".
    TBizField* AddField(QAnyStringView name, char type, qint32 width, quint8 scale) override;
    TBizField* AddIntField(QAnyStringView name) override;
    TBizField* AddFloatField(QAnyStringView name, quint8 scale) override;
    TBizField* AddStrField(QAnyStringView name, qint32 width) override;
    TBizField* AddRawField(QAnyStringView name, qint32 width) override;
    void EndPack() override;
    void PostRow() override;

    // The finished packet as bytes (a copy).
    QByteArray GetBytes() const { return QByteArray(buffer_, length_); }

private:
    void requireOpen() const;
    void reserve(qsizetype freeBytes);
    void grow(qsizetype capacity);
    void put(const char* bytes, qsizetype n);
    void putInt(qint32 value);
    void putText(QStringView text);
    void finishDataset();
    void writeCell(TBiz2FieldImpl& field);

    char* buffer_ = nullptr;
    qsizetype capacity_ = 0;
    qsizetype length_ = 0;
    qsizetype headerPos_ = 0;  // the current dataset's 16-byte header
    int datasets_ = 0;
    bool open_ = false;
    qint32 fieldCount_ = 0, rowCount_ = 0, dataLength_ = 0, returnCode_ = 0;
    int hint_ = 0;  // where the next look-up by name starts
    bool repeatedNames_ = false;
    std::vector<std::unique_ptr<TBiz2FieldImpl>> pool_;
};

class TBiz2Unpacker final : public TBizUnpacker {
public:
    TBiz2Unpacker();
    ~TBiz2Unpacker() override;
    TBiz2Unpacker(const TBiz2Unpacker&) = delete;
    TBiz2Unpacker& operator=(const TBiz2Unpacker&) = delete;

    int GetVersion() const override { return 33; }
    int GetDatasetCount() const override { return count_; }
    TBizDataset* FindDataset(QAnyStringView name) override;
    TBizDataset* FindDataset(int index) override;
    QString GetDatasetName() const override;
    int GetFieldCount() const override;
    int GetRowCount() const override;
    int GetReturnCode() const override;
    TBizField* FindField(QAnyStringView name) override;
    TBizField* FindField(int index) override;
    bool IsBOF() const override;
    bool IsEOF() const override;
    int GetRecNo() const override;
    bool HasField(QAnyStringView name) const override;
    using TBizUnpacker::Open;
    // Copies the packet; malformed input never raises: reading stops at the first bad block.
    void Open(const void* buffer, qsizetype length) override;
    // Whether Open could find a dataset in the bytes at all, without copying them.
    static bool MayHoldDatasets(const void* buffer, qsizetype length);
    bool SelectDataset(QAnyStringView name) override;
    bool SelectDataset(int index) override;
    void MoveBy(int distance) override;
    void MoveTo(int recNo) override;
    void First() override;
    void Last() override;
    void Next() override;
    void Prior() override;

private:
    char* copy_ = nullptr;
    qsizetype copyCapacity_ = 0;
    std::vector<std::unique_ptr<TBiz2DatasetImpl>> datasets_;
    int count_ = 0;
    TBiz2DatasetImpl* current_ = nullptr;
};
