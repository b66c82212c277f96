#pragma once
// The classification tree a tree dataset shows: classification nodes built by the window's
// build handler over the rows of a source dataset, one data (security) row per source row,
// and the grand-total row "全部汇总" as the root itself. It owns all row data, answers the
// display text of any field for any node, computes and caches group values, shares a group
// edit down to the children, sorts by fields and finds the first node matching a condition.

#include "framework/data/query/kwdbpub.h"
#include "framework/data/tree/jwtreeobj.h"

#include <QElapsedTimer>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class TKwDataSet;
class TjwTreeDataSet;
class TDBTreeNode;

// How classification nodes aggregate a field.
using TColFieldGroupType = uint8_t;
inline constexpr TColFieldGroupType gtNone = 0, gtSum = 1, gtAverage = 2, gtMax = 3, gtMin = 4, gtCommon = 5, gtCommon2 = 6;

using TBeginBuildTree = std::function<void(TDBTreeNode* hsTreeObj)>;
using TOnFreeRowData = std::function<void(TTreeRowData* treeRowData)>;
using TGetFieldGroupType = std::function<void(const QString& sFieldName, TColFieldGroupType& fieldGroupType)>;
using TGetRooterValue = std::function<QString(TjwTreeField* aField)>;
using TOnShareValue =
    std::function<void(TjwTreeNode* node, TjwTreeNode* subNode, TColFieldGroupType fieldGroupType, TjwTreeField* field,
                       double groupOldValue, double groupNewValue, double leaveValue, double rowValue, double& newValue)>;
using TOnBindStock = std::function<void(TjwTreeNode* stockNode, int stockRec, char iPositionFlag, QByteArray& investType)>;
using TOnGetFieldValue = std::function<void(TjwTreeNode* node, TjwTreeField* field, QString& value, bool& defaultGetValue)>;
using TOnGetGroupValue = TOnGetFieldValue;
using TOnBeforeEditValue =
    std::function<void(TjwTreeNode* node, TjwTreeField* field, bool& canEdit, const QVariant& oldValue, QVariant& newValue)>;
using TOnAfterEditValue = std::function<void(TjwTreeNode* node, TjwTreeField* field, const QVariant& editValue)>;
using TOnNodeSort =
    std::function<void(TjwTreeDataSet* sender, TjwTreeNode* node1, TjwTreeNode* node2, bool& useDefaultSort, int& compare)>;

class TDBTreeNode : public TjwTreeNode, public TKwFieldLookup {
public:
    explicit TDBTreeNode(TjwTreeDataSet* owner = nullptr);
    ~TDBTreeNode() override;

    // Events.
    TOnFreeRowData OnFreeRowNode;
    TGetFieldGroupType OnGetFieldGroupType;
    TBeginBuildTree BeginBuildTree;
    TGetRooterValue OnGetRooterValue;
    TOnShareValue OnShareValue;
    TOnGetFieldValue OnGetFieldValue;
    TOnBeforeEditValue OnBeforeEditValue;
    TOnAfterEditValue OnAfterEditValue;
    TOnGetGroupValue OnGetGroupValue;
    TOnBindStock OnBindStock;
    TOnNodeSort OnNodeSort;

    TFieldCreateModle FieldOperType = TFieldCreateModle::cmInitCreate;
    TKwDataSet* StockQry = nullptr;
    bool OnlySortDataNode = false;
    bool ShowSubDataCount = true;
    TNodeCalcType NodeCalcType = TNodeCalcType::CTAll;
    bool DefaultShare = true;

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const std::vector<TjwTreeField*>& Fields() const { return fields_; }
    TjwTreeField* FindTreeField(const QString& name) const;
    int RecordCount() { return VisibleCount(); }
    int StockDataCount() const { return DataCount; }
    int AllChildCount() const { return DescendantCount; }
    qint64 LastSortMs() const { return sortMs_; }
    TTreeRowData* CurrentRowData() const { return current_; }

    TjwTreeNode* AddClassNode(TjwTreeNode* parent, const QString& caption, int index = -1, bool isGroup = true,
                              bool withPath = false);
    TjwTreeNode* AddStockNode(TjwTreeNode* parent, const QString& caption, int index, int sourceRecNo);
    // Field 0 is the tree column; every field gets its extension record and group type.
    virtual void BuildFromFields(const std::vector<TjwTreeField*>& fields);

    virtual QString GetNodeFieldValue(TjwTreeNode* node, TjwTreeField* field);
    // GetNodeFieldValue's text; a data row with no records yet reads its source and keeps none.
    QString PeekNodeFieldValue(TjwTreeNode* node, TjwTreeField* field);
    virtual QString GetGroupText(TjwTreeNode* node, TjwTreeField* field);
    virtual QString GetSourceText(TjwTreeNode* node, TjwTreeField* field);
    void SetNodeFieldText(TTreeRowData* rowData, TjwTreeField* field, const QString& text);
    virtual void ShareValue(TTreeRowData* rowData, TjwTreeField* field, const QString& text);
    // Marks the cached value of the field stale in every ancestor of the node.
    void MarkAncestorsStale(TjwTreeNode* node, TjwTreeField* field);

    void AddSortField(const QString& fieldName, bool ascending);
    void ClearSortFields() { sortFields_.clear(); }
    bool HasSortFields() const { return !sortFields_.empty(); }
    void SortTree();

    // 1-based visible row of the first node (pre-order, collapsed or not) matching the
    // filter text, its path expanded; 0 when none.
    int FindByExpression(const QString& text, int options);

    TTreeRowData* GetRowData(int row);
    int FindRowBySequence(int hint, int sequence);
    void SaveExpandState();
    bool RestoreExpandState();
    void ForEachRow(const std::function<void()>& callback);
    virtual void ClearAllFieldData();
    void Clear() override;
    // A field that goes away drops its extension record.
    void ForgetField(TjwTreeField* field) { freeMulti_.FieldRemoved(field); }

    // TKwFieldLookup over the tree dataset's fields, for the filter parser.
    bool FindField(const QString& name, uint8_t& fieldType, int32_t& size) const override;

protected:
    void ChildChanged(TjwTreeNode* node) override;
    virtual void CountDataRow(TjwTreeNode* node);
    virtual void BuildTree();
    virtual void AskGroupType(TjwTreeField* field);

private:
    struct SortField {
        uint8_t DataType = kwfield::ftString;
        int FieldIndex = 0;
        bool Ascending = true;
    };
    TFieldData* DataOf(TjwTreeNode* node, TjwTreeField* field);
    QString ComputeGroupValue(TjwTreeNode* node, TjwTreeField* field);
    int CompareNodes(TjwTreeNode* a, TjwTreeNode* b);
    void SortChildrenByKeys(TjwTreeNode* node, bool recursive);
    void SortDataLayers(TjwTreeNode* node);
    template <class F>
    void PreOrder(TjwTreeNode* node, F&& f);

    TjwTreeDataSet* owner_;
    std::vector<TjwTreeField*> fields_;
    TFreeMutiField freeMulti_;
    int sequence_ = 0;
    std::vector<SortField> sortFields_;
    TKwCompare compare_;
    bool expandSaved_ = false;
    qint64 sortMs_ = 0;
    TTreeRowData* current_ = nullptr;
    std::unique_ptr<TTreeRowData> ownRow_;
};
