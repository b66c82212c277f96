#include "framework/ui/controls/dbtreeview.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/rowpacket.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QKeyEvent>
#include <QSet>
#include <QStandardItemModel>

#include <algorithm>

namespace {

constexpr int kIdRole = Qt::UserRole + 1;
// The caption the dataset holds: a change of anything else (a picture, a colour) is no rename.
constexpr int kStoredTextRole = Qt::UserRole + 2;

qint64 ReadID(const QVariant& v, bool* ok)
{
    if (v.isNull()) {
        *ok = false;
        return 0;
    }
    bool good = false;
    const double d = v.toString().trimmed().toDouble(&good);
    *ok = good;
    return good ? qint64(d < 0 ? d - 0.5 : d + 0.5) : 0;
}

// A busy phase of the view: the dataset's notices are its own doing.
struct BusyScope {
    explicit BusyScope(bool& b) : busy(b), saved(b) { busy = true; }
    ~BusyScope() { busy = saved; }
    bool& busy;
    bool saved;
};

}  // namespace

TDBTreeView::TDBTreeView(QWidget* parent) : QTreeView(parent), model_(new QStandardItemModel(this))
{
    setModel(model_);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    Warn = [this](const QString& text) { ShowMessageBox(text, QStringLiteral("警告")); };
    connect(model_, &QStandardItemModel::itemChanged, this, &TDBTreeView::Renamed);
}

TDBTreeView::~TDBTreeView()
{
    Detach();
}

qint64 TDBTreeView::NodeID(const QStandardItem* node)
{
    return node ? node->data(kIdRole).toLongLong() : 0;
}

void TDBTreeView::Detach()
{
    for (const auto& c : links_)
        disconnect(c);
    links_.clear();
}

void TDBTreeView::Attach()
{
    Detach();
    if (!ds_)
        return;
    const auto changed = [this] {
        if (!busy_)
            RebuildTree(true);
    };
    links_.push_back(connect(ds_, &TKwDataSet::DataSetChanged, this, [this] {
        if (busy_)
            return;
        if (!ds_->Active()) {
            model_->clear();
            nodes_.clear();
            fieldData_.clear();
            return;
        }
        RebuildTree(true);
    }));
    links_.push_back(connect(ds_, &TKwDataSet::RowChanged, this, changed));
    links_.push_back(connect(ds_, &TKwDataSet::RowMoved, this, changed));
    links_.push_back(connect(ds_, &TKwDataSet::CurrentChanged, this, [this] {
        if (!busy_)
            SyncSelection();
    }));
    links_.push_back(connect(ds_, &QObject::destroyed, this, [this] {
        links_.clear();
        model_->clear();
        nodes_.clear();
    }));
}

void TDBTreeView::SetDataSource(TKwDataSet* ds)
{
    ds_ = ds;
    Attach();
    if (ds_ && ds_->Active())
        RebuildTree(false);
}

void TDBTreeView::SetRootID(qint64 id)
{
    rootId_ = id;
    if (ds_ && ds_->Active())
        RebuildTree(false);
}

bool TDBTreeView::IsIDType(const QString& field) const
{
    if (!ds_)
        return false;
    TKwField* f = ds_->FindField(field);
    if (!f)
        return false;
    switch (f->DataType()) {
    case kwfield::ftString:
    case kwfield::ftSmallint:
    case kwfield::ftInteger:
    case kwfield::ftWord:
    case kwfield::ftFloat:
    case kwfield::ftBCD:
    case kwfield::ftFMTBcd:
    case kwfield::ftAutoInc:
    case kwfield::ftLargeint:
        return true;
    default:
        return false;
    }
}

void TDBTreeView::SetIDField(const QString& name)
{
    if (name.compare(parentField_, Qt::CaseInsensitive) == 0 && !name.isEmpty()) {
        Warn(objectName() + QStringLiteral(": IDField and ParendIDField cann't refer to the same field!"));
        return;
    }
    if (ds_ && ds_->Active() && ds_->FindField(name) && !IsIDType(name)) {
        Warn(objectName() + QStringLiteral(": Incorrect field type"));
        return;
    }
    idField_ = name;
    if (ds_ && ds_->Active())
        RebuildTree(false);
}

void TDBTreeView::SetParentIDField(const QString& name)
{
    if (name.compare(idField_, Qt::CaseInsensitive) == 0 && !name.isEmpty()) {
        Warn(objectName() + QStringLiteral(": IDField and ParendIDField cann't refer to the same field!"));
        return;
    }
    if (ds_ && ds_->Active() && ds_->FindField(name) && !IsIDType(name)) {
        Warn(objectName() + QStringLiteral(": Incorrect field type"));
        return;
    }
    parentField_ = name;
    if (ds_ && ds_->Active())
        RebuildTree(false);
}

void TDBTreeView::SetDisplayField(const QString& name)
{
    displayField_ = name;
    if (ds_ && ds_->Active())
        RebuildTree(true);
}

void TDBTreeView::SetStoredFieldsList(const QStringList& names)
{
    stored_ = names;
    if (ds_ && ds_->Active())
        RebuildTree(true);
}

void TDBTreeView::SetBuildMethod(TBuildMethod m)
{
    method_ = m;
    if (ds_ && ds_->Active())
        RebuildTree(true);
}

bool TDBTreeView::CheckConfig()
{
    QString problem;
    if (!ds_ || !ds_->Active())
        return false;
    if (!IsIDType(idField_))
        problem = QStringLiteral(": IDField not defined or of incorrect type");
    else if (!IsIDType(parentField_))
        problem = QStringLiteral(": ParentIDField not defined or of incorrect type");
    else if (!ds_->FindField(displayField_))
        problem = QStringLiteral(": DisplayField not defined");
    else if (idField_.compare(parentField_, Qt::CaseInsensitive) == 0)
        problem = QStringLiteral(": IDField and ParendIDField cann't refer to the same field!");
    if (problem.isEmpty())
        return true;
    Warn(objectName() + problem);
    return false;
}

qint64 TDBTreeView::SelectedID(bool* ok) const
{
    const QModelIndex at = currentIndex();
    if (ok)
        *ok = at.isValid();
    return at.isValid() ? at.data(kIdRole).toLongLong() : 0;
}

void TDBTreeView::SelectNode(QStandardItem* node)
{
    if (node)
        setCurrentIndex(node->index());
}

bool TDBTreeView::LocateID(qint64 id)
{
    TKwField* f = ds_->FindField(idField_);
    if (!f)
        return false;
    const int col = f->Index();
    const int n = ds_->RecordCount();
    // The current row first: most moves come from the row itself.
    bool ok = false;
    if (ds_->RecNo() > 0 && ReadID(ds_->ValueAt(ds_->RecNo() - 1, col), &ok) == id && ok)
        return true;
    for (int r = 0; r < n; ++r)
        if (ReadID(ds_->ValueAt(r, col), &ok) == id && ok) {
            ds_->SetRecNo(r + 1);
            return true;
        }
    return false;
}

void TDBTreeView::RebuildTree(bool KeepPosition)
{
    if (!CheckConfig())
        return;
    if (Build(KeepPosition) && OnRebuildTree)
        OnRebuildTree(this);
}

bool TDBTreeView::Build(bool KeepPosition)
{
    BusyScope busy(busy_);
    if (ds_->RecordCount() == 0)
        return false;  // a refresh without rows keeps what was shown

    const QString savedFilter = ds_->Filter();
    const bool savedFiltered = ds_->Filtered();
    if (method_ == TBuildMethod::bmFilter) {
        // Only the dataset's own filter narrows the rows: one pass reads them all.
        const bool narrowed = savedFiltered && !savedFilter.trimmed().isEmpty();
        if (!narrowed && savedFiltered)
            ds_->SetFiltered(false);
    }
    bool okKeep = false;
    qint64 keep = 0;
    if (KeepPosition) {
        if (nodes_.isEmpty())
            keep = rootId_;
        else if (ds_->RecNo() > 0)
            keep = ReadID(ds_->ValueAt(ds_->RecNo() - 1, ds_->FieldByName(idField_).Index()), &okKeep);
    }

    const int idCol = ds_->FieldByName(idField_).Index();
    const int parentCol = ds_->FieldByName(parentField_).Index();
    const int displayCol = ds_->FieldByName(displayField_).Index();
    std::vector<int> storedCols;
    for (const QString& s : stored_)
        if (TKwField* f = ds_->FindField(s))
            storedCols.push_back(f->Index());

    struct Row {
        qint64 id, parent;
        int rec;
    };
    const int n = ds_->RecordCount();
    std::vector<Row> rows;
    rows.reserve(size_t(n));
    for (int r = 0; r < n; ++r) {
        bool ok1 = false, ok2 = false;
        const qint64 id = ReadID(ds_->ValueAt(r, idCol), &ok1);
        const qint64 parent = ReadID(ds_->ValueAt(r, parentCol), &ok2);
        if (ok1)
            rows.push_back({id, ok2 ? parent : rootId_ - 1, r});
    }
    // Children by parent, each group in row order.
    std::vector<int> byParent(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        byParent[i] = int(i);
    std::stable_sort(byParent.begin(), byParent.end(),
                     [&](int a, int b) { return rows[size_t(a)].parent < rows[size_t(b)].parent; });
    const auto childrenOf = [&](qint64 parent) {
        auto lo = std::lower_bound(byParent.begin(), byParent.end(), parent,
                                   [&](int i, qint64 p) { return rows[size_t(i)].parent < p; });
        auto hi = std::upper_bound(lo, byParent.end(), parent, [&](qint64 p, int i) { return p < rows[size_t(i)].parent; });
        return std::pair{lo, hi};
    };

    setUpdatesEnabled(false);
    model_->clear();
    nodes_.clear();
    fieldData_.clear();
    skipped_ = 0;
    QStandardItem* root = model_->invisibleRootItem();
    // Depth first, with an explicit stack: a deep tree must not exhaust the call stack.
    struct Frame {
        QStandardItem* parent;
        qint64 id;
    };
    std::vector<Frame> stack{{root, rootId_}};
    std::vector<std::pair<QStandardItem*, QList<QStandardItem*>>> batches;
    while (!stack.empty()) {
        const Frame f = stack.back();
        stack.pop_back();
        const auto [lo, hi] = childrenOf(f.id);
        QList<QStandardItem*> made;
        for (auto it = lo; it != hi; ++it) {
            const Row& row = rows[size_t(*it)];
            if (nodes_.contains(row.id) || row.id == rootId_) {
                ++skipped_;  // a duplicate ID or a row pointing back up: stop this branch
                continue;
            }
            auto* node = new QStandardItem(ds_->ValueAt(row.rec, displayCol).toString());
            node->setData(row.id, kIdRole);
            node->setData(node->text(), kStoredTextRole);
            node->setEditable(!ReadOnly);
            nodes_.insert(row.id, node);
            TFieldDataItem data;
            data.Texts << QString::number(row.id);
            for (int c : storedCols)
                data.Texts << ds_->ValueAt(row.rec, c).toString();
            fieldData_.push_back(std::move(data));
            made << node;
        }
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            stack.push_back({*it, NodeID(*it)});
        if (!made.isEmpty())
            batches.emplace_back(f.parent, made);
    }
    for (auto& [parent, items] : batches)
        parent->appendRows(items);

    if (method_ == TBuildMethod::bmFilter) {
        if (ds_->Filter() != savedFilter)
            ds_->SetFilter(savedFilter);
        if (ds_->Filtered() != savedFiltered)
            ds_->SetFiltered(savedFiltered);
    }
    if (model_->rowCount() > 0)
        expand(model_->index(0, 0));
    QStandardItem* select = nullptr;
    if (KeepPosition)
        select = nodes_.value(keep);
    if (!select && model_->rowCount() > 0)
        select = model_->item(0);
    setUpdatesEnabled(true);
    if (select) {
        setCurrentIndex(select->index());
        LocateID(NodeID(select));
    }
    return true;
}

void TDBTreeView::SyncSelection()
{
    if (!ds_ || !ds_->Active() || ds_->RecNo() < 1 || ds_->FindField(idField_) == nullptr)
        return;
    bool ok = false;
    const qint64 id = ReadID(ds_->ValueAt(ds_->RecNo() - 1, ds_->FieldByName(idField_).Index()), &ok);
    if (QStandardItem* node = ok ? nodes_.value(id) : nullptr) {
        BusyScope busy(busy_);
        setCurrentIndex(node->index());
    }
}

void TDBTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (!busy_)
        NodeSelected(current);
}

void TDBTreeView::NodeSelected(const QModelIndex& index)
{
    if (!ds_ || !ds_->Active() || !index.isValid())
        return;
    BusyScope busy(busy_);
    if (!LocateID(index.data(kIdRole).toLongLong()))
        ds_->First();
}

void TDBTreeView::mousePressEvent(QMouseEvent* e)
{
    QTreeView::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && currentIndex().isValid())
        NodeSelected(currentIndex());
}

void TDBTreeView::keyPressEvent(QKeyEvent* e)
{
    if (ds_ && ds_->Active() && !ReadOnly && state() != EditingState) {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (currentIndex().isValid())
                setExpanded(currentIndex(), !isExpanded(currentIndex()));
            e->accept();
            return;
        case Qt::Key_Space:
            EditNode();
            e->accept();
            return;
        case Qt::Key_Insert:
            InsertNode();
            e->accept();
            return;
        case Qt::Key_Delete:
            DeleteNode();
            e->accept();
            return;
        default:
            break;
        }
    }
    QTreeView::keyPressEvent(e);
}

void TDBTreeView::Renamed(QStandardItem* item)
{
    if (busy_ || !ds_ || !ds_->Active() || item->text().isEmpty())
        return;
    const QVariant stored = item->data(kStoredTextRole);
    if (stored.isValid() && stored.toString() == item->text())
        return;
    BusyScope busy(busy_);
    if (!LocateID(NodeID(item)))
        return;
    item->setData(item->text(), kStoredTextRole);
    if (ds_->State() != TKwDataSetState::dsEdit && ds_->State() != TKwDataSetState::dsInsert)
        ds_->Edit();
    ds_->FieldByName(displayField_).SetValue(item->text());
    ds_->Post();
}

void TDBTreeView::InsertNode()
{
    if (ReadOnly || !ds_ || !ds_->Active())
        return;
    QString caption = QStringLiteral("New item");
    bool allow = true;
    if (OnInsertingNode)
        OnInsertingNode(this, caption, allow);
    if (!allow)
        return;
    bool hasSelected = false;
    const qint64 parent = SelectedID(&hasSelected);
    QStandardItem* parentNode = hasSelected ? model_->itemFromIndex(currentIndex()) : model_->invisibleRootItem();
    BusyScope busy(busy_);
    TKwField& idField = ds_->FieldByName(idField_);
    qint64 id = 0;
    try {
        ds_->Append();
        ds_->FieldByName(displayField_).SetValue(caption);
        ds_->FieldByName(parentField_).SetValue(hasSelected ? parent : rootId_);
        if (idField.DataType() == kwfield::ftAutoInc) {
            ds_->Post();
            id = idField.AsInteger();
        } else {
            if (IDSource) {
                id = IDSource();
            } else {
                for (auto it = nodes_.cbegin(); it != nodes_.cend(); ++it)
                    id = std::max(id, it.key());
                ++id;
            }
            idField.SetValue(id);
            ds_->Post();
        }
    } catch (...) {
        if (ds_->State() == TKwDataSetState::dsInsert)
            ds_->Cancel();
        throw;
    }
    auto* node = new QStandardItem(caption);
    node->setData(id, kIdRole);
    node->setData(caption, kStoredTextRole);
    {
        const QSignalBlocker quiet(model_);
        parentNode->appendRow(node);
    }
    model_->layoutChanged();
    nodes_.insert(id, node);
    fieldData_.push_back({QStringList{QString::number(id)}});
    setCurrentIndex(node->index());
    edit(node->index());
}

void TDBTreeView::DeleteNode()
{
    if (ReadOnly || !ds_ || !ds_->Active() || !currentIndex().isValid())
        return;
    bool allow = true;
    if (OnDeletingNode)
        OnDeletingNode(this, allow);
    if (!allow)
        return;
    BusyScope busy(busy_);
    QStandardItem* top = model_->itemFromIndex(currentIndex());
    // Post-order: children before their parent, deepest first.
    std::vector<QStandardItem*> order;
    std::vector<std::pair<QStandardItem*, bool>> stack{{top, false}};
    QSet<QStandardItem*> seen;
    while (!stack.empty()) {
        auto [node, expanded] = stack.back();
        stack.pop_back();
        if (expanded) {
            order.push_back(node);
            continue;
        }
        if (seen.contains(node))
            continue;  // a node met twice ends the walk of that branch
        seen.insert(node);
        stack.push_back({node, true});
        for (int r = node->rowCount() - 1; r >= 0; --r)
            stack.push_back({node->child(r), false});
    }
    bool rebuild = false;
    QSet<QStandardItem*> survivors;
    for (QStandardItem* node : order) {
        const qint64 id = NodeID(node);
        if (!LocateID(id))
            continue;
        ds_->Delete();
        bool ok = false;
        const bool survived = ds_->RecNo() > 0 &&
                              ReadID(ds_->ValueAt(ds_->RecNo() - 1, ds_->FieldByName(idField_).Index()), &ok) == id && ok;
        if (survived) {
            // Never retried: the branch stays and the tree is rebuilt at the end.
            survivors.insert(node);
            rebuild = true;
            continue;
        }
        nodes_.remove(id);
        fieldData_.erase(std::remove_if(fieldData_.begin(), fieldData_.end(),
                                        [&](const TFieldDataItem& d) { return d.Texts.value(0) == QString::number(id); }),
                         fieldData_.end());
        bool hasSurvivingChild = false;
        for (int r = 0; r < node->rowCount(); ++r)
            hasSurvivingChild = hasSurvivingChild || survivors.contains(node->child(r));
        if (!hasSurvivingChild) {
            QStandardItem* parent = node->parent() ? node->parent() : model_->invisibleRootItem();
            parent->removeRow(node->row());
        } else {
            rebuild = true;
        }
    }
    busy_ = false;
    SyncSelection();
    if (rebuild)
        RebuildTree(true);
}

void TDBTreeView::EditNode()
{
    if (!OnEditNode || !ds_ || !ds_->Active() || ReadOnly || !currentIndex().isValid())
        return;
    QStandardItem* node = model_->itemFromIndex(currentIndex());
    const qint64 id = NodeID(node);
    bool rebuild = false;
    {
        BusyScope busy(busy_);
        const TKwBookmark mark = ds_->GetBookmark();
        if (!LocateID(id)) {
            busy_ = false;
            ShowErrorBox(QStringLiteral("Impossible to synchronize data tree: possibly dataset have been changed!"));
            return;
        }
        bool allow = true;
        if (OnEditingNode)
            OnEditingNode(this, allow);
        if (allow) {
            OnEditNode(this);
            auto it = std::find_if(fieldData_.begin(), fieldData_.end(),
                                   [&](const TFieldDataItem& d) { return d.Texts.value(0) == QString::number(id); });
            if (it == fieldData_.end()) {
                rebuild = true;
            } else {
                it->Texts = QStringList{QString::number(id)};
                for (const QString& s : stored_)
                    if (TKwField* f = ds_->FindField(s))
                        it->Texts << f->AsString();
            }
            const QSignalBlocker quiet(model_);
            node->setText(ds_->FieldByName(displayField_).AsString());
        }
        if (ds_->BookmarkValid(mark))
            ds_->GotoBookmark(mark);
    }
    if (rebuild)
        RebuildTree(true);
    viewport()->update();
    NodeSelected(currentIndex());
}
