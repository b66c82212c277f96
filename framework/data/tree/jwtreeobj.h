#pragma once
// A general tree node that knows how many nodes lie below it and how many of those are
// hidden by collapsed nodes, so the visible rows of a whole tree are counted and addressed
// by row number without walking the tree.

#include "framework/data/tree/jwintercore.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace jwtree {
namespace detail {
template <class T, class Cmp>
void MergeRange(std::vector<T>& items, std::vector<T>& tmp, size_t lo, size_t hi, Cmp& cmp)
{
    if (lo >= hi)
        return;
    const size_t mid = (lo + hi) / 2;
    MergeRange(items, tmp, lo, mid, cmp);
    MergeRange(items, tmp, mid + 1, hi, cmp);
    size_t i = lo, j = mid + 1, k = lo;
    while (i <= mid && j <= hi)
        tmp[k++] = cmp(items[i], items[j]) > 0 ? items[j++] : items[i++];
    while (i <= mid)
        tmp[k++] = items[i++];
    while (j <= hi)
        tmp[k++] = items[j++];
    for (size_t m = lo; m <= hi; ++m)
        items[m] = tmp[m];
}
}  // namespace detail

// Stable top-down merge sort: ranges split at (low + high) / 2, the left item taken unless
// it compares greater than the right one. cmp(a, b) answers <0, 0 or >0.
template <class T, class Cmp>
void StableMergeSort(std::vector<T>& items, Cmp&& cmp)
{
    if (items.size() < 2)
        return;
    std::vector<T> tmp(items.size());
    detail::MergeRange(items, tmp, 0, items.size() - 1, cmp);
}
}  // namespace jwtree

using TjwNodeCompare = std::function<int(TjwTreeNode*, TjwTreeNode*)>;

class TjwTreeNode {
public:
    // A root (no parent) creates the tree-wide record; with append the node joins the parent.
    explicit TjwTreeNode(TjwTreeNode* parent = nullptr, bool append = true);
    virtual ~TjwTreeNode();
    TjwTreeNode(const TjwTreeNode&) = delete;
    TjwTreeNode& operator=(const TjwTreeNode&) = delete;

    // The counts and Visible change only through the node's own members, which mark the tree
    // reshaped: GetVisibleNode keeps its last answer until then.
    int32_t Level = 0;
    int32_t DescendantCount = 0;
    int32_t HiddenCount = 0;
    TTreeRowData* RowData = nullptr;  // owned by the tree's root
    // Colour value of the row (blue-green-red order: 0x00BBGGRR), none by default.
    std::unique_ptr<uint32_t> RowColor;
    QString Caption;
    bool Visible = true;
    int32_t DataCount = 0;

    TjwTreeNode* Parent() const { return parent_; }
    const std::vector<TjwTreeNode*>& Children() const { return children_; }

    virtual TjwTreeNode* AddChild(TjwTreeNode* parent, const QString& caption, bool withPath);
    TjwTreeNode* InsertChild(int index, TjwTreeNode* parent, bool withPath, const QString& caption);
    int GetCount() const { return static_cast<int>(children_.size()); }
    TjwTreeNode* GetItem(int index) const;
    bool HasChildren() const { return !children_.empty(); }
    void PutChild(int index, TjwTreeNode* node);
    virtual TjwTreeNode* GetRoot();
    int VisibleCount();
    // Node of visible row n (0-based, pre-order, collapsed subtrees left out); none outside.
    TjwTreeNode* GetVisibleNode(int n);
    // 0-based visible row of this node; -1 when it is hidden or the root.
    int VisibleRowOf();
    bool IsLastChild() const;
    // A node with descendants that are all hidden.
    bool IsCollapsedSelf() const { return DescendantCount > 0 && HiddenCount == DescendantCount; }
    bool GetExpanded() const;
    void SetExpanded(bool value);
    void Expand(bool recursive);
    void Collapse(bool recursive);
    void SetSortCompare(const TjwNodeCompare& method);
    void Sort(bool recursive);
    void SetRowData(TTreeRowData* rowData) { RowData = rowData; }
    void FreeTreeNode(TjwTreeNode* node);
    virtual void Clear() { ClearChildren(); }

    // Mode 1 expands, 0 collapses.
    virtual void SetExpandState(int mode, bool recursive);

protected:
    struct TreeRecord {
        TjwTreeNode* Root = nullptr;
        TjwNodeCompare Compare;
        // Changes whenever the shape of the visible rows may have changed; drawn from one
        // process-wide sequence, so a tree made where a freed one lay never matches its marks.
        uint64_t Shape = NextShape();
    };
    static uint64_t NextShape();
    void Reshaped() { tree_->Shape = NextShape(); }

    virtual void NotifyParent();
    virtual void RowChanged();
    virtual void ClearChildren();
    void RowChangedAt(TjwTreeNode* node) { node->RowChanged(); }
    // A node is being removed; the root hears of it.
    virtual void ChildChanged(TjwTreeNode* node) { (void)node; }
    TreeRecord* Tree() const { return tree_; }
    // Reorders the children by an already sorted list of them.
    void SetChildOrder(std::vector<TjwTreeNode*> order)
    {
        children_ = std::move(order);
        Reshaped();
    }

private:
    friend class TDBTreeNode;
    TjwTreeNode* FindVisibleNode(int n);
    void AdjustAncestorsHidden(int delta);
    void Unlink();
    static void SetSubtreeHidden(TjwTreeNode* node, bool collapse);

    TjwTreeNode* parent_ = nullptr;
    std::vector<TjwTreeNode*> children_;
    std::unique_ptr<TreeRecord> ownTree_;
    TreeRecord* tree_ = nullptr;
    bool parentFreeing_ = false;
};
