#pragma once
// The row store behind every dataset: the row packet kept as received, rows indexed in place,
// values converted only when read, edits copy-on-first-write.

#include "framework/data/query/kwlistunit.h"
#include "framework/data/query/rowpacket.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Filter options of the dataset.
enum : int { foCaseInsensitive = 1, foNoPartialCompare = 2 };

// Row states.
enum : uint8_t { rsUnchanged = 0, rsModified = 1, rsInserted = 2, rsDeleted = 3 };

// What the store needs to know of a dataset's field.
struct TKwFieldDef {
    enum Kind : uint8_t { fkData, fkCalculated, fkLookup, fkInternalCalc };
    QString Name;
    uint8_t FieldType = kwfield::ftString;
    int32_t Size = 0;
    bool Required = false;
    Kind FieldKind = fkData;
};

// The dataset's side of name lookups made by the filter parser: its field of that name
// (case-insensitive), with type and size.
class TKwFieldLookup {
public:
    virtual ~TKwFieldLookup() = default;
    virtual bool FindField(const QString& name, uint8_t& fieldType, int32_t& size) const = 0;
};

struct TRowDataInfo;

// Values of fields the rows do not hold (a dataset's calculated and lookup fields), for
// filters and searches.
class TKwRowFieldSource {
public:
    virtual ~TKwRowFieldSource() = default;
    // GBK text of the named field in the row; false when the source has no such field.
    virtual bool RowFieldText(TRowDataInfo* row, const QByteArray& nameGbk, QByteArray& text) = 0;
};

struct TRowDataInfo {
    int32_t RowLen = 0;              // bytes of the row as loaded
    const char* LoadText = nullptr;  // inside the packet copy; none for inserted rows
    int32_t Capacity = 0;
    std::unique_ptr<char[]> OwnText;     // private copy, made on the first change
    int32_t* Ends = nullptr;             // FieldCount + 1 value ends, see rowpacket::IndexValues
    std::unique_ptr<int32_t[]> OwnEnds;  // inserted rows only
    int32_t Seq = 0;
    uint8_t State = rsUnchanged;
    uint8_t BookmarkFlag = 0;
    bool EndsReady = false;
    bool Pooled = false;  // lives in the store's load pool

    const char* Text() const { return OwnText ? OwnText.get() : LoadText; }
};

// Compares two values given as bytes; one per store and per field list.
class TKwCompare {
public:
    int Less = -1;
    int Greater = 1;
    void ResetSigns()
    {
        Less = -1;
        Greater = 1;
    }

    int CompareText(const char* a, int la, const char* b, int lb, bool caseInsensitive = false) const;
    int CompareInteger(const char* a, int la, const char* b, int lb) const;
    int CompareFloat(const char* a, int la, const char* b, int lb) const;
    int CompareDateTime(const char* a, int la, const char* b, int lb) const;
    int CompareBoolean(const char* a, int la, const char* b, int lb) const;
    // By field type: integer, float, date-time and boolean typed, the rest as text.
    int Compare(uint8_t fieldType, const char* a, int la, const char* b, int lb, bool caseInsensitive = false) const;
    bool SameText(const char* a, int la, const char* b, int lb) const;

    // Conversions shared with the filter: a text that is not a number is 0; an invalid
    // date-time is the zero date-time. Date-times count days from 1899-12-30.
    static double ToFloat(const char* s, int len);
    static qint64 ToInteger(const char* s, int len, bool* ok = nullptr);
    static double ToDateTime(const char* s, int len);
    static bool ToBoolean(const char* s, int len);
    // Weight of a byte in text order; letters of both cases differ by one.
    static uint16_t Weight(unsigned char c);
};

struct TKwDBField {
    QString Name;
    QByteArray NameGbk;
    QByteArray TypeText;
    int32_t NameLen = 0;
    uint8_t FieldType = kwfield::ftString;
    bool Required = false;
    int32_t Size = 0;
    int32_t Second = 0;
    bool InternalCalc = false;
};

// Per field slot of the dataset: which field object sits there and its store index.
class TKwDBFields;
class TKwBindList : public TKwList {
public:
    ~TKwBindList() override;
    // Store index of the field object in that slot, recomputed when another object
    // occupies it. Fails with "GetBindData Error idx < 0" for a negative slot.
    int GetBindData(int slot, const void* fieldObject, const QString& fieldName, const TKwDBFields& fields);

protected:
    void Notify(void* item, TListNotification action) override;
};

class TKwDBFields : public TKwList, public TKwFieldLookup {
public:
    TKwDBFields();
    ~TKwDBFields() override;

    TKwDBField* Field(int index) const { return static_cast<TKwDBField*>(Get(index)); }
    int Add(std::unique_ptr<TKwDBField> field);
    // First field of that name, case-insensitively; -1 when none.
    int IndexOfName(const QString& name) const;
    int IndexOfNameGbk(const char* name, int len) const;
    bool FindField(const QString& name, uint8_t& fieldType, int32_t& size) const override;

    qsizetype FirstRowOffset = 0;
    int DataFieldCount = 0;
    int RowIdIndex = -1;  // kw_sys_rowid
    int RowWidth = 0;
    TKwBindList BindList;
    TKwCompare Comparer;

protected:
    void Notify(void* item, TListNotification action) override;
};

struct TKwSortKey {
    uint8_t FieldType = kwfield::ftString;
    int32_t FieldIndex = 0;
    bool Ascending = true;
};

class TKwSortList : public TKwList {
public:
    ~TKwSortList() override;
    TKwSortKey* Key(int index) const { return static_cast<TKwSortKey*>(Get(index)); }
    void AddKey(const TKwSortKey& key);

protected:
    void Notify(void* item, TListNotification action) override;
};

// Rows that are deleted; owned here until the store is cleared or emptied.
class TKwDBList;
class TkwDeledList : public TKwList {
public:
    explicit TkwDeledList(TKwDBList* owner) : owner_(owner) { }
    ~TkwDeledList() override;
    TRowDataInfo* Row(int index) const { return static_cast<TRowDataInfo*>(Get(index)); }

protected:
    void Notify(void* item, TListNotification action) override;

private:
    TKwDBList* owner_;
};

// Room for a reply of len bytes, not filled; a large one has its pages made in one call.
QByteArray KwPacketBuffer(qsizetype len);

class TKwExprNode;

class TKwDBList {
public:
    TKwDBList();
    ~TKwDBList();
    TKwDBList(const TKwDBList&) = delete;
    TKwDBList& operator=(const TKwDBList&) = delete;

    // Clears the store, copies the packet, reads definitions and rows; returns the row count.
    int LoadPacket(const char* data, qsizetype len, bool checkFieldExist = true, const QList<TKwFieldDef>* fields = nullptr);
    int LoadPacket(const QByteArray& data, bool checkFieldExist = true, const QList<TKwFieldDef>* fields = nullptr)
    {
        return LoadPacket(data.constData(), data.size(), checkFieldExist, fields);
    }

    TRowDataInfo* GetRowData(int index) const;
    int RowCount() const;
    int FieldCount() const { return fields_.Count(); }
    TKwDBFields& Fields() { return fields_; }
    const TKwDBFields& Fields() const { return fields_; }
    bool IsRowPacket() const { return isRowPacket_; }

    // The value's bytes; len 0 for a null value or a field beyond the row's end.
    const char* ValueOf(TRowDataInfo* row, int fieldIndex, int& len) const;
    bool ValueText(TRowDataInfo* row, int fieldIndex, QByteArray& text) const;
    QString ValueString(TRowDataInfo* row, int fieldIndex) const;

    void ModifyField(TRowDataInfo* row, int fieldIndex, bool markChanged, int len, const char* text);
    void ModifyField(TRowDataInfo* row, int fieldIndex, bool markChanged, const QByteArray& gbk)
    {
        ModifyField(row, fieldIndex, markChanged, static_cast<int>(gbk.size()), gbk.constData());
    }
    // The values of the fields given (values[f] for each f with given[f]) in one pass, as
    // ModifyField of each in field order would leave the row: the row is written once.
    void ModifyFields(TRowDataInfo* row, const QByteArrayView* values, const uint8_t* given, bool markChanged);
    TRowDataInfo* InsertRow(int position, int& seq);
    // A new last row holding values (one per field, empty for null) as they stand, made in
    // one allocation; as an inserted row that was then written. checked[f] nonzero: value f
    // is known to hold no separator byte (a figure's text), not searched again.
    TRowDataInfo* AppendRow(const QByteArrayView* values, const uint8_t* checked = nullptr);
    // Moves the last before.size() rows (unfiltered) between the others in one pass: the k-th
    // of them before the row that stood at before[k] (ascending) ahead of them.
    void PlaceLastRows(const std::vector<int>& before);
    bool DeleteRow(TRowDataInfo* row, int index);
    void EmptyRows();
    void Clear();
    int IndexOfRow(int hint, int seq) const;

    void AddSortKey(const QString& name, bool ascending);
    void ClearSortKeys();
    void Resort();
    // Where the sort keys now put the visible row at index (found by binary search when its
    // neighbours no longer bracket it), counted without the row; index itself when it stays,
    // or when the store waits for a whole resort.
    int SortedPlace(int index) const;
    // Moves one visible row; the rows between shift by one.
    void MoveVisibleRow(int from, int to);
    // A sorted store re-sorts as a whole at the next Resort (a batch of changes sorts once).
    void MarkResort();
    // Only the visible row at index may be out of place (its keys changed) besides the rows
    // marked so before, the others being in order; the next Resort puts such rows where they
    // belong and leaves the others in their order.
    void MarkMoved(TRowDataInfo* row, int index);
    // The caller puts the one row it changed in place itself (SortedPlace), so the others are
    // still in order.
    void ClearResortMark()
    {
        needResort_ = false;
        ForgetMoved();
    }
    bool NeedsResort() const { return needResort_; }
    // What waits for the next Resort is the rows marked moved alone.
    bool OnlyMarkedRowsMoved() const { return needResort_ && movedOnly_; }
    // The rows the last Resort moved when it had only the marked rows to place: their visible
    // places before it and after it (each ascending) and their sequence numbers in the order
    // of To. The rows not marked kept their order. Empty after a Resort of every row.
    struct PlacedRows {
        std::vector<int> From, To;
        std::vector<int32_t> Seq;
    };
    const PlacedRows& LastPlacedRows() const { return placed_; }
    // Counts the Resorts: a reader of LastPlacedRows sees whether it missed one.
    quint64 Resorts() const { return resorts_; }
    const TKwSortList& SortKeys() const { return sortKeys_; }

    // dataSet names the fields the filter may use (the store's own fields when null).
    void SetFilter(const TKwFieldLookup* dataSet, const QString& text, int options, bool markResort,
                   TKwRowFieldSource* extra = nullptr);
    void ClearFilter();
    bool Filtered() const { return filterActive_; }
    int FindFirst(const TKwFieldLookup* dataSet, const QString& text, int options, TKwRowFieldSource* extra = nullptr);
    // Evaluates a parsed filter against one row (exposed for the tree datasets).
    bool Evaluate(TKwExprNode* node, TRowDataInfo* row, int options);

    void SetCalcFields(const QList<TKwFieldDef>& fields) { calcFields_ = fields; }
    const QList<TKwFieldDef>& CalcFields() const { return calcFields_; }
    bool HasInternalCalcFields() const;
    void RunCalcPass(const std::function<void(TRowDataInfo*)>& callback);
    TRowDataInfo* CalcRow() const { return calcRow_; }

    QByteArray BuildPacket();
    bool Changed() const { return changed_; }
    TKwCompare& Comparer() { return compare_; }
    int MaxRowLen() const { return maxRowLen_; }
    int DeletedCount() const { return deleted_.Count(); }
    TRowDataInfo* DeletedRow(int index) const { return deleted_.Row(index); }

    // Bad replies are dumped to the log folder only while debugging is on.
    static void SetDebugDump(bool on);

private:
    friend class TkwDeledList;
    class RowList : public TKwList {
    public:
        explicit RowList(TKwDBList* owner, bool owns) : owner_(owner), owns_(owns) { }
        ~RowList() override { Clear(); }
        TRowDataInfo* Row(int i) const { return static_cast<TRowDataInfo*>(List()[i]); }

    protected:
        void Notify(void* item, TListNotification action) override;

    private:
        TKwDBList* owner_;
        bool owns_;
    };

    void FreeRow(TRowDataInfo* row);
    void EnsureEnds(TRowDataInfo* row) const;
    void MakeOwnText(TRowDataInfo* row);
    const RowList& Visible() const { return filterActive_ ? view_ : rows_; }
    void DumpBadPacket() const;
    // The rows marked moved no longer stand for all that is out of place.
    void ForgetMoved()
    {
        movedOnly_ = false;
        moved_.clear();
    }
    bool PlaceMovedRows();

    RowList rows_{this, true};
    RowList view_{this, false};
    bool filterActive_ = false;
    TKwDBFields fields_;
    TKwSortList sortKeys_;
    TkwDeledList deleted_{this};
    QList<TKwFieldDef> calcFields_;
    QByteArray packet_;
    QByteArray lastBuilt_;
    qsizetype firstRow_ = 0;
    int packetFieldCount_ = 0;
    int maxRowLen_ = 0;
    int nextSeq_ = 1;
    bool needResort_ = false;
    bool movedOnly_ = false;  // needResort_ for the rows of moved_ alone
    std::vector<std::pair<int, TRowDataInfo*>> moved_;
    PlacedRows placed_;
    quint64 resorts_ = 0;
    bool changed_ = false;
    bool isRowPacket_ = true;
    bool calcPassRunning_ = false;
    // A row rebuilt by ModifyFields, and its value ends.
    std::vector<char> rowScratch_;
    std::vector<int32_t> endsScratch_;
    TRowDataInfo* calcRow_ = nullptr;
    TKwCompare compare_;
    std::unique_ptr<TRowDataInfo[]> pool_;
    int poolCount_ = 0;
    std::unique_ptr<int32_t[]> endsPool_;
};
