#pragma once
// A dataset that shows the rows of another dataset (its QueryData) as a tree of
// classification rows with group values. The window's build handler classifies the source
// rows into nodes; the visible nodes, in tree order, are the records. Field 0 is the tree
// column "theLayerField" (node captions); the others show the source field of the same
// name for security rows and the group value for classification rows. Posted edits go into
// the nodes (group edits shared down to the children), never to a database.
//
//   TjwTreeDataSet tree;
//   tree.SetQueryData(&positions);
//   tree.SetBeginBuildTree([&](TDBTreeNode* root) { ... root->AddStockNode(fund, code, -1, recNo); });
//   tree.SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& t) { t = gtSum; });
//   tree.Open();

#include "framework/data/query/kwcursor.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/tree/jwtreepub.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

// What the grid shows a tree dataset through (the tree grid of the view library).
class TjwTreeGridLink {
public:
    virtual ~TjwTreeGridLink() = default;
    virtual void Hook() = 0;
    virtual void Unhook() = 0;
    // One sort substitution: a title click on fieldName sorts by sortFieldName once.
    virtual void SetTreeColumn(const QString& fieldName, const QString& sortFieldName) = 0;
};

class TjwTreeDataSet : public QObject, public TKwCursorBase<TjwTreeDataSet> {
    Q_OBJECT
public:
    static constexpr const char* kTreeFieldName = "theLayerField";

    explicit TjwTreeDataSet(QObject* parent = nullptr);
    ~TjwTreeDataSet() override;

    // --- source and settings ----------------------------------------------------------
    TKwDataSet* QueryData() const { return source_; }
    void SetQueryData(TKwDataSet* source);
    TjwTreeGridLink* LinkDBGridEh() const { return link_; }
    void SetLinkDBGridEh(TjwTreeGridLink* link);

    void SetBeginBuildTree(TBeginBuildTree f) { root_->BeginBuildTree = std::move(f); }
    void SetOnGetFieldGroupType(TGetFieldGroupType f) { root_->OnGetFieldGroupType = std::move(f); }
    void SetOnShareValue(TOnShareValue f) { root_->OnShareValue = std::move(f); }
    void SetOnGetGroupValue(TOnGetGroupValue f) { root_->OnGetGroupValue = std::move(f); }
    void SetOnGetFieldValue(TOnGetFieldValue f) { root_->OnGetFieldValue = std::move(f); }
    void SetBeforeEditValue(TOnBeforeEditValue f) { root_->OnBeforeEditValue = std::move(f); }
    void SetAfterEditValue(TOnAfterEditValue f) { root_->OnAfterEditValue = std::move(f); }
    void SetOnBindStock(TOnBindStock f) { root_->OnBindStock = std::move(f); }
    void SetOnFreeRowNode(TOnFreeRowData f) { root_->OnFreeRowNode = std::move(f); }
    void SetOnNodeSort(TOnNodeSort f) { root_->OnNodeSort = std::move(f); }
    // The window's own calculation of calculated and internal-calculation fields.
    std::function<void(TjwTreeDataSet*)> OnCalcFields;
    std::function<void(TjwTreeDataSet*)> BeforeOpen;
    std::function<void(TjwTreeDataSet*)> OnNewRecord;

    bool ShowSubDataCount() const { return root_->ShowSubDataCount; }
    void SetShowSubDataCount(bool v) { root_->ShowSubDataCount = v; }
    bool OnlySortDataLayer() const { return root_->OnlySortDataNode; }
    void SetOnlySortDataLayer(bool v) { root_->OnlySortDataNode = v; }
    TNodeCalcType NodeCalcType() const { return root_->NodeCalcType; }
    void SetNodeCalcType(TNodeCalcType v) { root_->NodeCalcType = v; }
    int StockDataCount() const { return root_->StockDataCount(); }
    int AllChildCount() const { return root_->AllChildCount(); }
    bool ShowGroupNodeName = true;
    bool TreeColHideCheckbox = true;
    bool DrawColorToBackGround = false;
    bool CloseFooterDraw = false;
    bool InnerPreCalcAll = true;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool CanModify() const { return !readOnly_; }
    qint64 LastOpenMs() const { return openMs_; }

    // Stored with the window; they take no part in building, reading or posting. Setting
    // SQL re-derives Params from its placeholders; Params take the values of an open master's
    // fields of the same names.
    QStringList SQL() const { return sql_; }
    void SetSQL(const QStringList& lines);
    std::vector<TKwParam>& Params();
    QString QueryName, QueryCondition, FileName;
    // Stored but filtering no rows: a change on an open, filtered dataset leaves edit mode
    // and moves to the first record.
    QString Filter() const { return filter_; }
    void SetFilter(const QString& text);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool on);
    int FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(int options);
    int ConnectNO() const { return connectNo_; }
    void SetConnectNO(int v) { connectNo_ = v < 0 ? -v : v; }

    // --- fields -----------------------------------------------------------------------
    // Declared fields; field 0 must be the tree column. Without any, the fields follow
    // the source at open (the tree column first, then one per source field).
    void AddField(const QString& name, uint8_t type, int size = 0, bool required = false,
                  TKwFieldDef::Kind kind = TKwFieldDef::fkData);
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TjwTreeField& Fields(int i) { return *fields_.at(static_cast<size_t>(i)); }
    TjwTreeField* FindField(const QString& name) const;
    TjwTreeField& FieldByName(const QString& name);

    // --- open and close ---------------------------------------------------------------
    void Open();
    void Close();
    void Refresh();

    // --- cursor -----------------------------------------------------------------------
    int RecordCount() const { return Active() ? root_->RecordCount() : 0; }
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const;
    TKwBookmark GetBookmark() const;
    void GotoBookmark(const TKwBookmark& b);
    bool BookmarkValid(const TKwBookmark& b) const;

    // Value of a visible row without moving the cursor (grids read through this).
    QVariant ValueAt(int row, int field) const;
    QString TextAt(int row, int field) const;
    // TextAt's text, not kept: a row none of whose fields was read still makes no records
    // (walks that compare a key of every row).
    QString PeekTextAt(int row, int field) const;

    // --- edits ------------------------------------------------------------------------
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();

    // --- tree operations --------------------------------------------------------------
    TDBTreeNode* GetRootNode() const { return root_.get(); }
    TjwTreeNode* GetCurrentNode() const;
    int GetCurrentLevel() const;
    bool GetExpanded() const;
    void SetExpanded(bool value);
    virtual void CollapseLevel(bool recursive);
    virtual void ExpandLevel(bool recursive);
    void FullExpand(bool recursive);
    void FullCollapse(bool recursive);
    void SaveExpandState() { root_->SaveExpandState(); }
    void RestoreExpandState();
    void BeginUpdate();
    void EndUpdate();
    void IncUpdateCount() { ++updating_; }
    bool IsUpdating() const { return updating_ > 0; }
    virtual double GetNodeFloat(TjwTreeField* field, TTreeRowData* rowData);
    virtual qint64 GetNodeInteger(TjwTreeField* field, TTreeRowData* rowData);
    virtual QString GetNodeText(TjwTreeField* field, TTreeRowData* rowData);
    virtual bool SetNodeFieldValue(TjwTreeField* field, const QVariant& value, TTreeRowData* rowData);
    void SetFieldFloat(TjwTreeField* field, TTreeRowData* rowData, double value);
    void SetFieldText(TjwTreeField* field, TTreeRowData* rowData, const QString& text);
    // The grand-total row's text of the field.
    QString GetNodeFieldText(TjwTreeField* field);
    void DeleteNode(TjwTreeNode* node);
    // The nodes' rows emptied as their removal and new nodes at their places would leave them:
    // their fields read their source again and the group values above them are gathered
    // again. A pass that writes many rows anew keeps their nodes instead of freeing and making
    // them; each record is emptied when it is next reached, so a row written anew is walked once.
    void ResetNodes(const std::vector<TjwTreeNode*>& nodes);
    // Nodes emptied by ResetNodes leave the tree: the classification rows above them gather
    // their values again, the data rows above keep what was written into them since the reset.
    void DeleteResetNodes(const std::vector<TjwTreeNode*>& nodes);
    // A row the source took at recNo (1-based) joins the open tree as a data node of parent
    // (none: the top) at index (-1: last): the nodes of the rows after it follow their rows
    // down, and nothing is built again.
    TjwTreeNode* InsertSourceNode(TjwTreeNode* parent, const QString& caption, int index, int recNo);
    void SetTreeColumn(const QString& fieldName, const QString& sortFieldName);

    // --- order and search -------------------------------------------------------------
    std::vector<TKwIndexDef>& IndexDefs() { return indexDefs_; }
    void AddIndex(const QString& name, const QString& fields, const QString& descFields = QString());
    void DeleteIndex(const QString& name);
    QString IndexName() const { return indexName_; }
    void SetIndexName(const QString& name);
    QString IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const QString& names);
    bool Locate(const QString& keyFields, const QVariant& keyValues, int options = 0);
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);

    // --- master link ------------------------------------------------------------------
    void SetMasterSource(TKwDataSet* master);
    TKwDataSet* MasterSource() const { return master_; }

signals:
    void DataSetChanged();
    void RowChanged(int row);
    void CurrentChanged(int row);

public:
    // A closed tree dataset ignores a move (see TKwCursorBase).
    static constexpr bool kClosedMovesIgnored = true;

private:
    friend class TjwTreeField;
    friend class TKwCursorBase<TjwTreeDataSet>;
    QString Named(const QString& text) const;
    void Resync(TTreeRowData* keep = nullptr);
    void Changed();
    void Scrolled();
    TTreeRowData* CurrentRow() const;
    QVariant FieldValue(const TjwTreeField& f) const;
    QVariant ReadNode(TTreeRowData* row, const TjwTreeField& f) const;
    QVariant CalcValue(TTreeRowData* row, size_t slot) const;
    QVariant NativeValue(const TjwTreeField& f, const QString& text) const;
    void SetFieldValue(TjwTreeField& f, const QVariant& v);
    void ApplySort(const QStringList& names, const QStringList& descending);
    void ReopenForMaster();

    std::unique_ptr<TDBTreeNode> root_;
    QPointer<TKwDataSet> source_;
    TjwTreeGridLink* link_ = nullptr;
    std::vector<std::unique_ptr<TjwTreeField>> fields_;
    bool defaultFields_ = false;
    struct Buffer {
        std::vector<QVariant> Values;
        std::vector<uint8_t> Marks;
    } buf_;
    TTreeRowData* calcRow_ = nullptr;  // the row a calculation reads
    bool precalc_ = false;             // open's pre-calculation: values go into the nodes
    bool calculating_ = false;         // calculated fields of calcRow_ go to calcSlots_
    std::vector<QVariant> calcSlots_;
    bool readOnly_ = false;
    int connectNo_ = 0;
    int updating_ = 0;
    qint64 openMs_ = 0;
    std::vector<TKwIndexDef> indexDefs_;
    QString indexName_, indexFieldNames_;
    QString appliedIndexName_, appliedIndexFields_;
    QPointer<TKwDataSet> master_;
    QMetaObject::Connection masterCurrent_, masterChanged_;
    bool suppressBeforeOpen_ = false;
    QStringList sql_;
    std::vector<TKwParam> params_;
    QString filter_;
    bool filtered_ = false;
    int filterOptions_ = 0;
    void FilterChanged();
    void CheckFieldDefs() const;
};

// One update of the tree with its expand state kept; Expand opens every node for a walk over
// all rows.
class TTreePass {
public:
    TTreePass(TjwTreeDataSet& Tree, bool Expand) : tree_(Tree)
    {
        tree_.BeginUpdate();
        tree_.SaveExpandState();
        if (Expand)
            tree_.FullExpand(true);
    }
    ~TTreePass()
    {
        tree_.RestoreExpandState();
        tree_.EndUpdate();
    }
    TTreePass(const TTreePass&) = delete;
    TTreePass& operator=(const TTreePass&) = delete;

private:
    TjwTreeDataSet& tree_;
};

// The tree query of the panes, as TKWQuery is the query dataset of the windows.
using TKWTreeQry = TjwTreeDataSet;
