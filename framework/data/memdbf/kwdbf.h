#pragma once
// Standard dBase III tables read and appended record by record on disk while other programs
// use the same file: every header read, record read and append holds the shared region lock.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// An empty table from "name|type|length|decimals" specs (the type's first letter is stored;
// names of at most 10 bytes). An existing file is left untouched and counts as success.
bool CreateDbfFile(const QString& FileName, const QStringList& Specs);

class TKwDBF;

// One field of the open table; its value is read and written as text.
class TField {
public:
    TField(TKwDBF* Table, int Index, int Offset) : table_(Table), index_(Index), offset_(Offset) { }

    QString FieldName() const;
    char FieldType() const;
    int Length() const;
    int Offset() const { return offset_; }
    // The field's text, trailing blanks removed (leading ones stay).
    QString GetAsString() const;
    // Into the current record: "N"/"F" right-aligned, others left; a longer value is cut.
    void SetAsString(const QString& Value);

private:
    TKwDBF* table_;
    int index_;
    int offset_;
};

class TKwDBF {
public:
    enum TDbfState : uint8_t { dsBrowse = 0, dsAppend = 2 };
    static constexpr int kMaxFields = 254;

    TKwDBF() = default;
    ~TKwDBF();
    TKwDBF(const TKwDBF&) = delete;
    TKwDBF& operator=(const TKwDBF&) = delete;

    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& Name);
    void Open();
    void Close();
    void SetActive(bool On) { On ? Open() : Close(); }
    bool Active() const { return fd_ >= 0; }

    TField* GetField(int Index) const;
    TField* FieldByName(const QString& Name) const;
    int FieldCount() const { return int(fields_.size()); }

    void Go(int RecNo);
    void Next();
    void Append();
    void Post();

    int RecordCount() const;
    int RecNo() const { return recNo_; }
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    TDbfState State() const { return state_; }
    int RecordLength() const { return recordLength_; }
    int HeaderLength() const { return headerLength_; }

    uint32_t LockWait = 4000;  // ms

private:
    friend class TField;
    class Locked;

    void RequireOpen() const;
    [[noreturn]] void Fail(const QString& Suffix) const;
    void ReadHeader();
    void ReadRecord(int N);
    void Blank();
    void Release();

    QString fileName_;
    int fd_ = -1;
    QByteArray header_;
    QByteArray descriptors_;
    std::vector<std::unique_ptr<TField>> fields_;
    QByteArray buffer_;  // the current record, then the saved copy
    int headerLength_ = 0;
    int recordLength_ = 0;
    int recNo_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    TDbfState state_ = dsBrowse;
};
