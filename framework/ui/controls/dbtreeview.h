#pragma once
// The rows of a dataset as a tree: each row a node linked to its parent through a parent-ID
// column and captioned by a display column. Selecting a node moves the dataset to its row,
// moving the dataset moves the selection; inserted, renamed, edited and deleted nodes are
// written to the dataset. The tree is built in one pass over the rows; duplicate IDs and
// cycles end the walk instead of looping.

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTreeView>

#include <functional>
#include <vector>

class QStandardItem;
class QStandardItemModel;
class TKwDataSet;

enum class TBuildMethod { bmFilter, bmRaw };

using TOnEditingNodeEvent = std::function<void(QObject* Sender, bool& Allow)>;
using TOnInsertingNodeEvent = std::function<void(QObject* Sender, QString& NewCaption, bool& Allow)>;

// The ID text of a node followed by the texts of the stored columns.
struct TFieldDataItem {
    QStringList Texts;
};

class TDBTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TDBTreeView(QWidget* parent = nullptr);
    ~TDBTreeView() override;

    TKwDataSet* DataSource() const { return ds_; }
    void SetDataSource(TKwDataSet* ds);
    qint64 RootID() const { return rootId_; }
    void SetRootID(qint64 id);
    QString IDField() const { return idField_; }
    void SetIDField(const QString& name);
    QString ParentIDField() const { return parentField_; }
    void SetParentIDField(const QString& name);
    QString DisplayField() const { return displayField_; }
    void SetDisplayField(const QString& name);
    QStringList StoredFieldsList() const { return stored_; }
    void SetStoredFieldsList(const QStringList& names);
    TBuildMethod BuildMethod() const { return method_; }
    void SetBuildMethod(TBuildMethod m);
    bool ReadOnly = false;

    TOnEditingNodeEvent OnEditingNode;
    TOnInsertingNodeEvent OnInsertingNode;
    TOnEditingNodeEvent OnDeletingNode;
    std::function<void(QObject*)> OnEditNode;
    std::function<void(QObject*)> OnRebuildTree;
    // Where new IDs come from (a back-office sequence); without one, the largest ID + 1.
    std::function<qint64()> IDSource;
    // The configuration warnings; tests catch them.
    std::function<void(const QString&)> Warn;

    void RebuildTree(bool KeepPosition);
    void SyncSelection();
    void InsertNode();
    void DeleteNode();
    void EditNode();

    QStandardItemModel* TreeModel() const { return model_; }
    QStandardItem* NodeOf(qint64 id) const { return nodes_.value(id); }
    static qint64 NodeID(const QStandardItem* node);
    qint64 SelectedID(bool* ok = nullptr) const;
    void SelectNode(QStandardItem* node);
    const std::vector<TFieldDataItem>& FieldData() const { return fieldData_; }
    // Build runs that ended on a duplicate ID or a cycle (the offending rows were skipped).
    int SkippedRows() const { return skipped_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    bool CheckConfig();
    bool Build(bool KeepPosition);
    bool IsIDType(const QString& field) const;
    void NodeSelected(const QModelIndex& index);
    void Renamed(QStandardItem* item);
    bool LocateID(qint64 id);
    void Attach();
    void Detach();

    QPointer<TKwDataSet> ds_;
    qint64 rootId_ = 0;
    QString idField_, parentField_, displayField_;
    QStringList stored_;
    TBuildMethod method_ = TBuildMethod::bmFilter;
    QStandardItemModel* model_;
    QHash<qint64, QStandardItem*> nodes_;
    std::vector<TFieldDataItem> fieldData_;
    std::vector<QMetaObject::Connection> links_;
    bool busy_ = false;
    int skipped_ = 0;
};
