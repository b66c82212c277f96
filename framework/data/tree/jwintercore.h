#pragma once
// Row data of the tree datasets: one TFieldData per field and row, with the value history
// that undo walks, and the extension record every field of a tree dataset carries.

#include "framework/data/query/kwdbpub.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariant>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TjwTreeNode;
class TjwTreeDataSet;
class TMultiField;
class TTreeRowData;

// A field of a tree dataset: field 0 is the tree column "theLayerField", the others bear
// the names of source fields. Values read and write the dataset's current record.
class TjwTreeField {
public:
    QString FieldName;
    uint8_t DataType = kwfield::ftString;
    int Size = 0;
    bool Required = false;
    bool ReadOnly = false;
    TKwFieldDef::Kind FieldKind = TKwFieldDef::fkData;
    QString DisplayFormat;
    // The column title; empty: the field name.
    QString DisplayLabel;
    // The text a cell of the field shows, from the visible row and its stored text (the
    // display format is not applied then).
    std::function<QString(int row, const QString& text)> OnGetText;
    int Index = 0;
    TMultiField* Multi = nullptr;
    // A calculated or lookup field's source fields (";"-separated): a title click sorts by them.
    QString KeyFields;
    // The window shows the value as stored (or through its own text) where the field's name
    // reads as a figure: a vote's amount holding an opinion.
    bool ShowsAsStored = false;
    // Where set, how the cells align: a text field holding a figure lines up on its digits.
    Qt::Alignment Alignment = {};

    bool IsDataOrInternal() const { return FieldKind == TKwFieldDef::fkData || FieldKind == TKwFieldDef::fkInternalCalc; }
    QVariant Value() const;
    bool IsNull() const { return Value().isNull(); }
    QString AsString() const;
    double AsFloat() const;
    qint64 AsInteger() const;
    void SetValue(const QVariant& v);

private:
    friend class TjwTreeDataSet;
    TjwTreeDataSet* ds_ = nullptr;
};

enum class TNodeCalcType { CTAll, CTVisible };
enum class TFieldCreateModle { cmInitCreate, cmGetCreate };

// One value of one row. State: 0 empty, 1 holds a current (cached) value, 2 stale.
class TFieldData {
public:
    virtual ~TFieldData() = default;

    QString Value;
    QString OldValue;
    QString InitValue = NeverAssigned();
    bool Changed = false;
    uint8_t State = 0;

    // The first value assigned is kept in InitValue; this marks "never assigned". Static text:
    // every field of every node starts with it, and a copy of it neither allocates nor counts.
    static const QString& NeverAssigned()
    {
        static const QString mark = QStringLiteral("\x01");
        return mark;
    }

    void SetValue(const QString& text);
    virtual void Undo();
    void Reset();
    void MarkStale() { State = 2; }
    bool IsCached() const { return State == 1; }
    // The values assigned since the last reset, oldest first (the last is Value).
    int HistoryCount() const { return historyCount_; }
    QString HistoryAt(int i) const;

    virtual bool AsBoolean() const;
    virtual double AsCurrency() const;
    virtual QDateTime AsDateTime() const;
    virtual double AsFloat() const;
    virtual qint64 AsInteger() const;
    virtual QString AsString() const { return Value; }
    virtual void SetAsBoolean(bool v);
    virtual void SetAsCurrency(double v);
    virtual void SetAsDateTime(const QDateTime& v);
    virtual void SetAsFloat(double v);
    virtual void SetAsInteger(qint64 v);
    virtual void SetAsString(const QString& v) { SetValue(v); }

private:
    friend class TTreeRowData;
    // The history is InitValue, these, then Value: a field written at most twice (read from
    // its source, then set), as most are, keeps no list.
    QStringList between_;
    int historyCount_ = 0;
    uint32_t resetsSeen_ = 0;  // the row's resets this record has taken (TTreeRowData)
};

// The platform's text conversions the tree uses; KwError on a text that does not convert.
namespace jwconv {
bool TextToBoolean(const QString& text);
double TextToFloat(const QString& text);
qint64 TextToInteger(const QString& text);
QDateTime TextToDateTime(const QString& text);
QString FloatToText(double v);               // shortest form, up to 15 significant digits
QString DateTimeToText(const QDateTime& v);  // "YYYYMMDD HH:mm:ss"
}  // namespace jwconv

class TTreeRowData {
public:
    explicit TTreeRowData(bool mapped = false) { (void)mapped; }
    ~TTreeRowData() { FreeFields(); }
    TTreeRowData(const TTreeRowData&) = delete;
    TTreeRowData& operator=(const TTreeRowData&) = delete;

    void CreateFields(int n);
    // KwError "List index out of bounds (%d)" outside the list.
    TFieldData* GetField(int index) const;
    int FieldCount() const { return count_; }
    bool FieldsMade() const { return !fields_.empty(); }
    // Asks the processor for the row's field records at once, for a row about to be written
    // whose records have gone cold: fetched together rather than one miss per field written.
    void PrefetchFields() const;
    void ClearFields();
    // ClearFields as each record is next reached: a record is emptied then, in the same
    // state as ClearFields leaves it, so that a row written anew is walked once.
    void ClearFieldsOnUse();
    void FreeFields();
    void SetInvestTypes(const QByteArray& bytes) { InvestTypes = bytes; }

    int32_t SourceRecNo = -1;
    bool IsGroup = true;
    TjwTreeNode* Node = nullptr;
    char PositionFlag = 0;
    QByteArray InvestTypes;
    int32_t Sequence = 0;
    bool SavedExpanded = false;
    bool Sharing = false;
    bool IsData = false;

private:
    // Made at the first read of any field: most rows of a large tree are never shown, and a
    // tree of 150,000 rows would otherwise make and free millions of records each build.
    mutable std::vector<TFieldData> fields_;  // held in place: one allocation per row
    int count_ = 0;
    uint32_t resets_ = 0;  // a record that has taken fewer is emptied when reached
};

// The extension record of one field of a tree dataset.
class TMultiField {
public:
    ~TMultiField();
    TjwTreeField* Field = nullptr;
    int SourceField = -1;   // index of the source dataset's field of the same name; -1 none
    uint8_t GroupType = 0;  // TColFieldGroupType
    int FieldIndex = 0;
    int BufferIndex = 0;
    bool OwnsField = false;
    std::function<void(TMultiField*)> OnDestroy;
};

// Owns the extension records of the tree's fields and frees one when its field goes.
class TFreeMutiField {
public:
    TMultiField* Attach(TjwTreeField* field);
    void FieldRemoved(TjwTreeField* field);
    void Clear() { records_.clear(); }

private:
    std::vector<std::unique_ptr<TMultiField>> records_;
};
