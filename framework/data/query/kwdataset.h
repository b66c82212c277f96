#pragma once
// The query dataset every window reads and writes the back office with. It sends its SQL
// (or a named query) to the query gate as an ExecSQLPackage document, loads the reply into
// its row store and gives windows a cursor, fields, bookmarks, indexes, filters, locate
// and master-detail links over it. Edits of an after-post dataset are written back as SQL
// before the rows change.
//
//   TKwDataSet q;
//   q.SetSQLText("select l_fund_id, vc_fund_name from tfundinfo where l_fund_id = :fund");
//   q.ParamByName("fund").Value = 12;
//   q.Open();
//   for (q.First(); !q.Eof(); q.Next())
//       use(q.FieldByName("vc_fund_name").AsString());
//
// Failures are KwError with the user's text. A dataset belongs to the thread that made it.

#include "framework/data/query/kwcursor.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdbpub.h"
#include "framework/data/query/kwsql.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

enum class TQueryMode { QMAuto, QMUseOld, QMUseNew };
enum class TLSUpdaterMode { apUserProgram, apAfterPost, apBeforeClose };

enum TParamType : int { ptUnknown = 0, ptInput = 1, ptOutput = 2, ptInputOutput = 3, ptResult = 4 };
// Locate options (combine with |).
enum : int { loCaseInsensitive = 1, loPartialKey = 2 };
// Execution types of a gate request.
enum : int { kwExecQuery = 1, kwExecStatement = 2 };

struct TKwParam {
    QString Name;
    uint8_t DataType = kwfield::ftUnknown;
    int ParamType = ptInput;
    QVariant Value;  // null: QVariant()
};

struct TKwIndexDef {
    QString Name;
    QString Fields;  // ";"-separated
    int Options = 0;
    QString DescFields;     // fields sorted descending
    QString CaseInsFields;  // kept, does not change the order
};

// The middleware calls the dataset makes. Bound by name from the workstation library the
// first time a request needs them; tests may install their own (SetKwGateApi).
struct TKwGateApi {
    char* (*tpalloc)(const char* type, const char* subtype, long size) = nullptr;
    void (*tpfree)(char* ptr) = nullptr;
    int (*tpcall)(const char* svc, char* idata, long ilen, char** odata, long* olen, long flags) = nullptr;
    int (*tpacall)(const char* svc, char* idata, long ilen, long flags) = nullptr;
    int (*tpgetrply)(int* cd, char** odata, long* olen, long flags) = nullptr;
    int (*gettperrno)() = nullptr;  // optional
    int (*tpchkauth)() = nullptr;   // optional; asked once per binding
    // Optional: without it a wait for a reply polls.
    int (*tpsblktime)(int blktime, long flags) = nullptr;
};
// nullptr goes back to the library. The api must outlive its use.
void SetKwGateApi(const TKwGateApi* api);

// The gate's settings, figures, log and status: framework/data/middleware/querygatemonitor.h.

// XML text escaping of the request: " & ' < > as entities.
QString KwXmlEscape(const QString& text);

class TKwDataSet;

// The filter text Locate searches with: "[name]=value" parts joined with " and ", values
// written by the field's type (string values quoted with inner quotes doubled). fieldOf
// answers a key field's name and type (KwError when there is none); filterOptions gets
// the filter options the search uses.
struct TKwLocateField {
    QString Name;
    uint8_t DataType = kwfield::ftString;
};
// The parameters the ":name" placeholders of a statement name, in order, each keeping what
// it had in old when one of the same name was there.
std::vector<TKwParam> KwParamsOfSql(const QString& text, const std::vector<TKwParam>& old);
// Parameters take the values of the master's fields of the same names (an open master only).
void KwFillParamsFromMaster(std::vector<TKwParam>& params, TKwDataSet* master);

QString KwLocateCondition(const QString& keyFields, const QVariant& keyValues, int options,
                          const std::function<TKwLocateField(const QString&)>& fieldOf, int* filterOptions);

// Where a lookup field takes its value: the row of DataSet whose LookupKeyFields equal
// this dataset's KeyFields gives ResultField (";"-separated lists).
struct TKwLookupInfo {
    TKwDataSet* DataSet = nullptr;
    QString KeyFields, LookupKeyFields, ResultField;
};

// Kept with the dataset; not evaluated.
struct TKwAggregate {
    QString AggregateName, Expression, IndexName;
    int GroupingLevel = 0;
    bool Active = false;
};

// One column of an open dataset. Values read the current record (the edit buffer while
// editing); setting a value needs Edit/Insert/Append.
class TKwField {
public:
    const QString& FieldName() const { return name_; }
    uint8_t DataType() const { return type_; }
    int Size() const { return size_; }
    bool Required() const { return required_; }
    int Index() const { return slot_; }
    TKwFieldDef::Kind FieldKind() const { return kind_; }
    // Calculated and lookup fields: values made by the calculation, never read from rows.
    bool IsCalculated() const { return kind_ == TKwFieldDef::fkCalculated || kind_ == TKwFieldDef::fkLookup; }
    const TKwLookupInfo& Lookup() const { return lookup_; }

    QVariant Value() const;
    bool IsNull() const { return Value().isNull(); }
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;

    void SetValue(const QVariant& value);
    void Clear() { SetValue(QVariant()); }

private:
    friend class TKwDataSet;
    TKwDataSet* ds_ = nullptr;
    QString name_;
    uint8_t type_ = kwfield::ftString;
    int size_ = 0;
    bool required_ = false;
    int slot_ = 0;
    int storeIndex_ = 0;  // -1: not in the store
    TKwFieldDef::Kind kind_ = TKwFieldDef::fkData;
    TKwLookupInfo lookup_;
    QPointer<TKwDataSet> lookupSet_;
};

// A position saved with GetBookmark (20 bytes: record number, row sequence number).
using TKwBookmark = QByteArray;

// The values of one row appended by TKwDataSet::AppendRows, by field index, each kept as the
// text a Post would store for it; fields left unset stay empty.
class TKwRowTexts {
public:
    void Set(int field, double v);
    void Set(int field, int v);
    void Set(int field, const QString& v);
    void Set(int field, const QVariant& v);
    // The value as the store holds it (its GBK text), taken as it stands: a value read from
    // another row goes over without a conversion.
    void SetStored(int field, QByteArrayView text);

private:
    friend class TKwDataSet;
    QByteArray* Slot(int field);
    // The fields given a value in this row, in field order; then none again.
    const std::vector<int>& Given();
    void Reset();
    std::vector<QByteArray> texts_;
    std::vector<uint8_t> types_;
    std::vector<uint8_t> set_;
    std::vector<uint8_t> figure_;  // the text is a figure's, holding no separator byte
    std::vector<int> given_;
};

class TKwDataSet : public QObject, public TKwCursorBase<TKwDataSet> {
    Q_OBJECT
public:
    explicit TKwDataSet(QObject* parent = nullptr);
    ~TKwDataSet() override;

    // --- what to run ------------------------------------------------------------------
    QStringList SQL() const { return sql_; }
    void SetSQL(const QStringList& lines);
    void SetSQLText(const QString& text) { SetSQL(text.split(QLatin1Char('\n'))); }
    QString SQLText() const;  // lines joined with CR LF
    QString QueryName() const { return queryName_; }
    void SetQueryName(const QString& v) { queryName_ = v; }
    QString QueryCondition() const { return queryCondition_; }
    void SetQueryCondition(const QString& v) { queryCondition_ = v; }

    // Parameters come from the ":name" placeholders of SQL; a detail's inputs are taken
    // from its master's fields of the same names.
    std::vector<TKwParam>& Params();
    TKwParam& ParamByName(const QString& name);  // KwError when missing
    // A parameter SQL does not name (output parameters of a statement).
    TKwParam& AddParam(const QString& name, uint8_t dataType, int paramType);

    int ConnectNO() const { return connectNo_; }
    void SetConnectNO(int v) { connectNo_ = v < 0 ? -v : v; }
    bool QueryHis() const { return queryHis_; }
    void SetQueryHis(bool v) { queryHis_ = v; }
    bool SyncReq() const { return syncReq_; }
    void SetSyncReq(bool v) { syncReq_ = v; }
    int TimeOut() const { return timeOut_; }
    void SetTimeOut(int ms) { timeOut_ = ms; }
    TQueryMode QueryMode() const { return TQueryMode::QMUseNew; }
    TLSUpdaterMode UpdaterMode() const { return updaterMode_; }
    void SetUpdaterMode(TLSUpdaterMode m) { updaterMode_ = m; }
    bool CheckFieldExist() const { return checkFieldExist_; }
    void SetCheckFieldExist(bool v) { checkFieldExist_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    // Persistent fields, defined while closed and kept across opens (the references stay
    // valid). Data and internal-calculation fields must come in the reply unless
    // CheckFieldExist is off (then missing ones are added as empty columns); calculated
    // fields get their values from OnCalcFields, lookup fields from their lookup dataset.
    // CreateDataSet makes its columns of them.
    TKwField& AddField(const QString& name, uint8_t type, int size = 0, bool required = false,
                       TKwFieldDef::Kind kind = TKwFieldDef::fkData);
    TKwField& AddLookupField(const QString& name, uint8_t type, int size, const TKwLookupInfo& info);
    void AddFieldDef(const QString& name, uint8_t type, int size = 0, bool required = false)
    {
        AddField(name, type, size, required);
    }
    bool HasPersistentFields() const { return !persistent_.empty(); }

    // Computes calculated fields (and internal-calculation fields on open) of the record it
    // runs for: read any field, set calculated and internal-calculation ones.
    std::function<void(TKwDataSet&)> OnCalcFields;
    // Whether the open computes every row's internal-calculation fields.
    bool InnerPreCalcAll() const { return innerPreCalcAll_; }
    void SetInnerPreCalcAll(bool v) { innerPreCalcAll_ = v; }
    bool AutoCalcFields() const { return autoCalcFields_; }
    void SetAutoCalcFields(bool v) { autoCalcFields_ = v; }
    // Computes the internal-calculation fields of every row again.
    void RefreshInternalCalcFields();

    std::vector<TKwAggregate>& Aggregates() { return aggregates_; }
    bool AggregatesActive() const { return aggregatesActive_; }
    void SetAggregatesActive(bool v) { aggregatesActive_ = v; }

    // A component this dataset works for; forgotten when that component goes away.
    void SetLinkedComponent(QObject* component) { linked_ = component; }
    QObject* LinkedComponent() const { return linked_.data(); }

    // --- open, close, execute ---------------------------------------------------------
    void Open();
    void Close();
    // A request of this dataset is waiting for its reply; the dataset takes no other request
    // until it comes (the rest of the program keeps running).
    bool Busy() const { return busy_; }
    void Refresh();  // never raises
    // Sorting by grid titles on the server: "ORDER BY " and the fields' positions in the
    // result (from 1), " DESC" after a descending one, ", " between, replaces the first line
    // starting "ORDER BY" or becomes a new last line. A dataset without SQL text (a named
    // query) refuses with its class name + " is not SQL based dataset".
    static QStringList RewriteOrderBy(const QStringList& sql, const QList<QPair<int, bool>>& fieldNumbers);
    void SortBySQL(const QList<QPair<int, bool>>& fieldNumbers);
    int ExecSQL();  // row count of the reply
    // Around ExecSQL: the owner data starts empty and is passed on as BeforeExecute left it.
    std::function<void(TKwDataSet&, QVariant&ownerData)> BeforeExecute, AfterExecute;
    int ExecuteQueryPackage(int execType);
    int ParseQueryReply(int execType, const char* reply, qsizetype len);
    static bool IsDataReply(const char* reply, qsizetype len);

    // The service and document of a request as it would be sent now (also clears the
    // session-gate flag when there is no session, as sending does).
    struct Request {
        QString Service;
        QString Document;
    };
    Request BuildRequest(int execType);
    const QString& LastRequest() const { return lastRequest_; }
    int LastCallDuration() const { return lastDuration_; }

    // --- cursor -----------------------------------------------------------------------
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const;
    TKwBookmark GetBookmark() const;
    void GotoBookmark(const TKwBookmark& b);
    bool BookmarkValid(const TKwBookmark& b) const;
    static int CompareBookmarks(const TKwBookmark& a, const TKwBookmark& b);

    // --- fields -----------------------------------------------------------------------
    // The open dataset's fields; a closed one lists its persistent fields.
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TKwField& Fields(int i) { return *fields_.at(static_cast<size_t>(i)); }
    TKwField* FindField(const QString& name);
    TKwField& FieldByName(const QString& name);  // KwError when missing
    // Value of a visible row without moving the cursor (grids read through this).
    QVariant ValueAt(int row, int field) const;
    // Its text as TKwField::AsString gives it, straight from the stored bytes where they are
    // that text already (a name, a code, a whole number): passes over many rows read it.
    QString TextAt(int row, int field) const;
    // The bytes (GBK) a visible row holds for a stored field, for readers that keep what they
    // made of equal bytes; false for a calculated field and for the row being edited.
    bool StoredBytesAt(int row, int field, QByteArrayView& bytes) const;

    // --- edits ------------------------------------------------------------------------
    void Edit();
    void Insert();
    void Append();
    void Post();
    // Appends count rows, each built by fill in one pass, as Append, SetValue and Post would
    // leave them (the cursor on the last; a filter and the sort keys applied once at the end).
    // Nothing is sent: a dataset that writes its posts to the database refuses.
    void AppendRows(int count, const std::function<void(int, TKwRowTexts&)>& fill);
    // The same for rows that go between the others: row i before the visible row before[i] as
    // the rows stood (ascending; RecordCount() for the end; rows of one place keep their
    // order), all placed in one pass, as Insert, SetValue and Post at each place would leave
    // them (a row given no value is not added). A filtered dataset refuses.
    void InsertRows(const std::vector<int>& before, const std::function<void(int, TKwRowTexts&)>& fill);
    // Changes every visible row in one pass, as Edit, SetValue and Post on each would leave it:
    // fill(row, texts) gives the values of that row, read as it stands (a field given no value
    // keeps its own). The filter and sort keys are applied once at the end; the cursor stays
    // on its record. Nothing is sent: a dataset that writes its posts to the database refuses.
    void ModifyRows(const std::function<void(int, TKwRowTexts&)>& fill);
    // Changes the current record in one pass, as Edit, SetValue of each value given and Post
    // would leave it (its place under a sort or filter, one RowChanged outside an update): the
    // row is written once with all the values, not once per field. texts come from RowTexts
    // (kept from row to row, they allocate nothing) and are emptied after. A dataset that
    // writes its posts to the database refuses.
    void ModifyRecord(TKwRowTexts& texts);
    TKwRowTexts RowTexts() const;
    void Cancel();
    void Delete();
    void EmptyDataSet();
    void CreateDataSet();

    // --- rows as a packet -------------------------------------------------------------
    QVariant GetData();                  // QByteArray row packet with a trailing zero, or null
    void SetData(const QVariant& data);  // null: stay closed

    // --- order and selection ----------------------------------------------------------
    const std::vector<TKwIndexDef>& IndexDefs() const { return indexDefs_; }
    void AddIndex(const QString& name, const QString& fields, int options = 0, const QString& descFields = QString(),
                  const QString& caseInsFields = QString(), int groupingLevel = 0);
    void DeleteIndex(const QString& name);
    QString IndexName() const { return indexName_; }
    void SetIndexName(const QString& name);
    QString IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const QString& names);

    QString Filter() const { return filter_; }
    void SetFilter(const QString& text);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool on);
    int FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(int options);

    bool Locate(const QString& keyFields, const QVariant& keyValues, int options = 0);
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);

    // --- master-detail ----------------------------------------------------------------
    // The detail follows the master's current record; refuses a master that already uses
    // this dataset as its own master.
    void SetMasterSource(TKwDataSet* master);
    TKwDataSet* MasterSource() const { return master_; }

    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return updating_ > 0; }
    // When on, an update that only rewrote rows where they stand (none added, removed, moved,
    // filtered or reloaded) ends with a RowChanged of each such row and CurrentChanged when
    // the cursor moved, instead of DataSetChanged: a grid then repaints those rows and keeps
    // its selection. Any other update still ends with DataSetChanged.
    void SetRowWiseUpdates(bool on) { rowWiseUpdates_ = on; }
    // The rows follow sort keys (an index or index field names).
    bool IsSorted() const { return store_.SortKeys().Count() > 0; }

    TKwDBList& Store() { return store_; }

signals:
    // The whole content changed (open, close, sort, filter, refresh).
    void DataSetChanged();
    void RowChanged(int row);
    // Announced before and after the row store changes.
    void RowInserting(int row);
    void RowInserted(int row);
    void RowRemoving(int row);
    void RowRemoved(int row);
    // A written row moved to where the sort puts it (to counts without the row).
    void RowMoving(int from, int to);
    void RowMoved(int to);
    void CurrentChanged(int row);
    // A request started (true) or its reply came (false).
    void BusyChanged(bool busy);

public:
    // A closed query dataset refuses to move (see TKwCursorBase).
    static constexpr bool kClosedMovesIgnored = false;

private:
    friend class TKwField;
    friend class TKwRowTexts;
    friend class TKwCursorBase<TKwDataSet>;
    struct Buffer {
        TRowDataInfo* Row = nullptr;
        int RecNo = -1;
        std::vector<QVariant> Values;
        std::vector<uint8_t> Marks;
    };

    QString Named(const QString& text) const;
    void InternalOpen(bool fromServer);
    void BuildFields(int& step);
    void BindPersistentFields(int& step);
    QList<TKwFieldDef> PersistentDefs() const;
    void RunInternalCalcPass();
    struct CalcContext {
        TRowDataInfo* Row = nullptr;
        bool EditBuffer = false;
        bool Internal = false;
        std::vector<QVariant> Values;
        std::vector<uint8_t> Marks;
    };
    void Calculate(CalcContext& ctx);
    QVariant CalcRead(const TKwField& f) const;
    void CalcWrite(TKwField& f, const QVariant& v);
    QVariant CalculatedValue(TRowDataInfo* row, bool editBuffer, const TKwField& f) const;
    QVariant StoredFieldValue(const TKwField& f) const;
    void Recalc() { ++calcEpoch_; }
    void ClearFieldList();
    void ApplyFilterAndIndex();
    void ApplyIndex(const QString& fieldList, const QString& descFields, bool force);
    // Sorts the store as a whole; the cursor stays on its record.
    void ResortKeepingCursor();
    void ReapplyIndex(bool force);
    void CheckBrowse();
    void StartEdit(bool insert, bool append);
    void ResetBuffer();
    // A written row's stored values, given one by one (the texts live until the write), then
    // written in one pass.
    void GiveStored(int storeIndex, QByteArrayView text);
    void WriteGiven(TRowDataInfo* row);
    // Where the row just written by a post now stands: the cursor on it, its RowChanged, its
    // place under a filter or a sort.
    void PlaceWrittenRow(TRowDataInfo* row, int at, bool othersInOrder, bool othersInBatchOrder);
    // The rows built by fill as new last rows; the numbers of those given a value in added.
    TRowDataInfo* AddBuiltRows(int count, const std::function<void(int, TKwRowTexts&)>& fill,
                               std::vector<int>* added = nullptr);
    void FinishBuiltRows(TRowDataInfo* last);
    // A pass over many rows: refused as a post would be, and for a dataset that writes its posts.
    void StartRowPass(const QString& Done);
    // The row texts of a pass: one slot per field; the values fill gave, checked as a post checks them.
    TKwRowTexts RowTextsOfFields() const;
    void CheckRowTexts(TKwRowTexts& row, bool checkTexts = true) const;
    void Scrolled();
    void DataChangedAll();
    // Around a filter applied again: within a row-wise update the rows it shows are compared at
    // the update's end, and when they are the ones shown before, the update stays row-wise.
    void BeforeRefilter();
    void AfterRefilter();
    std::vector<int32_t> ShownSeqs() const;
    // A row written in place: its RowChanged now, or at the end of an update.
    void RowWritten(int pos);
    QVariant ReadRow(TRowDataInfo* row, const TKwField& f) const;
    QVariant FieldValue(const TKwField& f) const;
    void SetFieldValue(TKwField& f, const QVariant& v);
    void CheckRequired();
    QString CallGate(const QString& service, const QByteArray& request, int execType, int& result);
    int SendStatement(const QString& statement);
    QString WhereOfCurrentRow(bool& byRowid, const QString& noKeyMessage);
    struct Deletion {
        QString Table, Where;
        bool ByRowid = false;
    };
    void CollectDeletes(std::vector<Deletion>& out);
    void RemoveCurrentRow();
    void RefreshDetail();
    void RenewParams();
    void FillParamsFromMaster();
    static QByteArray StoredText(const QVariant& v, uint8_t type);
    // The same into a buffer the caller keeps: a figure's text reuses its bytes.
    static void StoredTextInto(const QVariant& v, uint8_t type, QByteArray& out);
    static void StoredFloatInto(double v, uint8_t type, QByteArray& out);
    // Filters and searches name the dataset's fields, the calculated and lookup ones too.
    struct FilterFields final : TKwFieldLookup, TKwRowFieldSource {
        TKwDataSet* ds;
        explicit FilterFields(TKwDataSet* d) : ds(d) { }
        bool FindField(const QString& name, uint8_t& fieldType, int32_t& size) const override;
        bool RowFieldText(TRowDataInfo* row, const QByteArray& nameGbk, QByteArray& text) override;
    };
    void FilterStore(bool markResort);
    void Refilter();

    QStringList sql_;
    QString queryName_, queryCondition_;
    std::vector<TKwParam> params_;
    int connectNo_ = 0;
    bool queryHis_ = false;
    bool syncReq_ = false;
    int timeOut_ = 600000;
    TLSUpdaterMode updaterMode_ = TLSUpdaterMode::apUserProgram;
    bool checkFieldExist_ = true;
    bool readOnly_ = false;

    bool sessionGate_ = true;
    QString lastRequest_;
    int pendingCall_ = 0;
    bool busy_ = false;
    bool detailRefreshQueued_ = false;
    void RefuseWhileBusy() const;
    int lastDuration_ = 0;
    bool applyMode_ = false;
    QString applyStatement_;
    bool fromServer_ = true;
    bool opening_ = false;
    QString tableName_;

    TKwDBList store_;
    std::vector<TKwField*> fields_;
    std::vector<std::unique_ptr<TKwField>> defaultFields_, persistent_;
    bool innerPreCalcAll_ = true;
    bool autoCalcFields_ = true;
    CalcContext* calc_ = nullptr;
    // The calculated values of the row last read (grids read a row's cells one after another).
    mutable CalcContext cached_;
    mutable bool cacheValid_ = false;
    mutable quint64 cachedEpoch_ = 0;
    quint64 calcEpoch_ = 1;
    std::vector<QMetaObject::Connection> lookupLinks_;
    std::vector<TKwAggregate> aggregates_;
    bool aggregatesActive_ = false;
    QPointer<QObject> linked_;
    Buffer buf_;
    bool appendMode_ = false;
    QVariant savedData_;
    // The rows a close kept, still shared with the store's packet: the trailing zero of Data
    // (a copy of every row) is added only when somebody asks for them.
    QByteArray closedPacket_;
    const QVariant& SavedData();
    TKwBookmark writtenBookmark_;
    // Post's row texts, kept from row to row (a Post nested in a signal of Post uses its own).
    std::vector<QByteArray> postTexts_;
    std::vector<QByteArrayView> writeValues_;
    std::vector<uint8_t> writeGiven_;
    int postDepth_ = 0;
    QString appliedIndexFields_, appliedDescFields_;
    bool indexApplied_ = false;
    std::vector<TKwIndexDef> indexDefs_;
    QString indexName_, indexFieldNames_;
    QString filter_;
    bool filtered_ = false;
    int filterOptions_ = 0;
    int updating_ = 0;
    // what an update did, for SetRowWiseUpdates
    bool rowWiseUpdates_ = false;
    bool reshaped_ = false;
    int updateStartPos_ = -1;
    std::vector<std::pair<int, int32_t>> updatedRows_;  // place when written, sequence number
    // The filter was applied again within the update: the rows shown before it (their sequence
    // numbers), to compare with those shown at its end.
    bool refiltered_ = false;
    std::vector<int32_t> shownBefore_;
    TKwDataSet* master_ = nullptr;
    std::vector<TKwDataSet*> details_;
    QMetaObject::Connection masterLink_;
};
