#pragma once
// The local store files (entrusts, positions, deals, flow information): a 32-byte header,
// 54-byte field descriptors, fixed-width text records, all held in memory while open.
// Writes go to the memory image and through to the file under a byte-range lock.

#include "framework/data/query/kwlistunit.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// Creates (or replaces) a store file from "name|type|length[|decimals]" lines. False on any
// failure, including a line the format cannot hold (a name over 32 bytes, an empty type,
// decimals over 255, a record or header over 65535 bytes).
bool CreateMemDbfFile(const QString& fileName, const QStringList& fieldSpecs);

class TKwMemDBF;
// Whether the open table's file holds exactly the whole records its header counts: a crash
// cuts the last one short, and a damaged header claims more (or fewer) than there are.
bool MemDbfRecordsWhole(const TKwMemDBF& table);

namespace memdbf {
constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 54;
constexpr int kMaxFields = 254;
constexpr int kNameBytes = 32;
constexpr char kHeaderEnd = 0x0D;
constexpr char kFileEnd = 0x1A;
// A character field wider than 255 bytes keeps its length's high byte in the decimal count
// (byte 39). Files of earlier builds held it in this first reserved byte; they still read.
constexpr int kLengthHighOffset = 40;
// Every program using these files (and the standard tables) serialises its steps on the
// region from 1 GiB to 4 GiB, beyond any data, so readers of the bytes are never blocked.
// Open-file-description locks: record locks would not exclude two opens in one process.
constexpr int64_t kLockStart = 0x40000000;
constexpr int64_t kLockLength = 0xC0000000LL;
// Takes the region on fd, processing events between tries; false after timeoutMs.
bool LockTableRegion(int fd, uint32_t timeoutMs);
void UnlockTableRegion(int fd);
}  // namespace memdbf

class TKwMemDBF;

class TMemField {
public:
    TMemField(TKwMemDBF* table, int index) : table_(table), index_(index) { }

    QString GetFieldName() const;
    char FieldType() const;
    int Length() const;
    int Decimals() const;
    int Displacement() const;

    QString AsString() const;
    QByteArray AsBytes() const;  // GBK, up to the first NUL, trailing blanks removed
    int AsInteger() const;
    double AsFloat() const;

    void SetAsString(const QString& text);
    void SetAsBytes(const QByteArray& gbk);
    // A value whose text is wider than the field is refused (KwError), never cut.
    void SetAsInteger(int value);
    void SetAsFloat(double value);

private:
    char* Data() const;
    // The cell up to the first NUL without its trailing blanks, read in place.
    QByteArrayView Cell() const;
    void SetBytes(QByteArrayView gbk);
    TKwMemDBF* table_;
    int index_;
};

class TMemFieldList : public TKwList {
public:
    ~TMemFieldList() override { Clear(); }
    TMemField* Field(int index) const { return static_cast<TMemField*>(Get(index)); }

protected:
    void Notify(void* item, TListNotification action) override;
};

class TKwMemDBF {
public:
    enum TDbfState : uint8_t { dsBrowse = 0, dsAppend = 2 };

    TKwMemDBF();
    ~TKwMemDBF();
    TKwMemDBF(const TKwMemDBF&) = delete;
    TKwMemDBF& operator=(const TKwMemDBF&) = delete;

    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& name);

    void Open();
    void Close();
    bool Active() const { return active_; }

    void First();
    void Next();
    void Go(int recNo);

    TMemField* GetField(int index) const;
    TMemField* FieldByName(const QString& name) const;
    int FieldCount() const { return fieldCount_; }

    void Append();
    void Post();
    void EmptyTable();

    // Many appends under one lock and one write: while a batch lives, Post keeps each record
    // in memory and Commit writes them and the header once. A batch ended by an exception
    // writes what was posted, as single posts would have left it.
    class TAppendBatch {
    public:
        explicit TAppendBatch(TKwMemDBF& table);
        ~TAppendBatch();
        TAppendBatch(const TAppendBatch&) = delete;
        TAppendBatch& operator=(const TAppendBatch&) = delete;
        void Commit();

    private:
        TKwMemDBF& table_;
    };

    // One lock over a walk of the records: the reads inside take none of their own (each would
    // cost two system calls). Writers of other processes wait for the walk's end.
    class TReadBatch {
    public:
        explicit TReadBatch(TKwMemDBF& table);
        ~TReadBatch();
        TReadBatch(const TReadBatch&) = delete;
        TReadBatch& operator=(const TReadBatch&) = delete;

    private:
        TKwMemDBF& table_;
        int opening_;
    };

    int RecordCount() const;
    int RecNo() const { return recNo_; }
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    TDbfState State() const { return state_; }
    int RecordLength() const { return recordLength_; }
    int HeaderLength() const { return headerLength_; }

    uint32_t LockTimeout = 4000;
    bool NoReadLock = false;

private:
    friend class TMemField;
    class TableLock;

    void RequireOpen() const;
    void Lock();
    void Unlock();
    void ReadHeader();
    void RefreshFromFile();
    void ReadRecord(int n);
    void BlankBuffer();
    void WriteHeaderTo(QByteArray& image);
    void AppendToImage(qint64 at);
    void EndBatch();
    [[noreturn]] void Fail(const QString& suffix) const;

    QByteArray header_;       // the file's first 32 bytes
    QByteArray descriptors_;  // room for 254 descriptors
    TMemFieldList fields_;
    int fieldCount_ = 0;
    QByteArray image_;  // the whole file
    int fd_ = -1;
    QString fileName_;
    bool active_ = false;
    int recNo_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    TDbfState state_ = dsBrowse;
    bool lockSuspended_ = false;
    int lockDepth_ = 0;
    int openings_ = 0;       // Opens so far: a walk's lock belongs to one opening
    qint64 batchFrom_ = -1;  // where an append batch's unwritten records begin; -1 without one
    QByteArray buffer_;      // current record, then the previously read one
    int headerLength_ = 0;
    int recordLength_ = 0;
    std::vector<int> lengths_;
    bool highInDecimals_ = false;  // character fields' decimal counts are length high bytes
    std::vector<int> offsets_;
};
