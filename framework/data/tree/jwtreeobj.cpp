/*
 * Keeps two running counts on each node, DescendantCount and HiddenCount, and answers row
 * questions from them. Adding a node puts it in its parent's list, then NotifyParent carries the
 * change up to the root; a dying node carries the opposite change up through RowChanged, its
 * children having gone first. Expanding and collapsing pass on only the difference in shown rows,
 * through AdjustAncestorsHidden. The nodes of a tree share the root's TreeRecord, and a change of
 * shape stamps it with a new number, which makes GetVisibleNode drop its remembered answer.
 */
#include "framework/data/tree/jwtreeobj.h"

#include <algorithm>
#include <atomic>

// Numbers start at 1, so the 0 of a fresh memo matches no tree. Relaxed order is enough because
// only uniqueness counts.
uint64_t TjwTreeNode::NextShape()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Without append the node knows its parent but is in no list and no count: the caller must insert
// it and then call NotifyParent, as AddChild does.
TjwTreeNode::TjwTreeNode(TjwTreeNode* parent, bool append) : parent_(parent)
{
    if (parent) {
        Level = parent->Level + 1;
        tree_ = parent->tree_;
        if (append) {
            parent->children_.push_back(this);
            NotifyParent();
        }
    } else {
        ownTree_ = std::make_unique<TreeRecord>();
        ownTree_->Root = this;
        tree_ = ownTree_.get();
    }
}

TjwTreeNode::~TjwTreeNode()
{
    // Children go while parent_ and tree_ still work, since each one walks up through them.
    // parent_ is cleared last because RowChanged needs it too.
    ClearChildren();
    if (parent_ && !parentFreeing_)
        Unlink();
    // Virtual calls do not reach a derived root from here: TDBTreeNode clears itself first.
    RowChangedAt(this);
    parent_ = nullptr;
}

void TjwTreeNode::Unlink()
{
    Reshaped();
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end())
        list.erase(it);
}

TjwTreeNode* TjwTreeNode::AddChild(TjwTreeNode* parent, const QString& caption, bool withPath)
{
    TjwTreeNode* p = parent ? parent : this;
    auto* node = new TjwTreeNode(p, false);
    node->Caption = withPath ? caption + p->Caption : caption;
    p->children_.push_back(node);
    node->NotifyParent();
    return node;
}

TjwTreeNode* TjwTreeNode::InsertChild(int index, TjwTreeNode* parent, bool withPath, const QString& caption)
{
    TjwTreeNode* p = parent ? parent : this;
    auto* node = new TjwTreeNode(p, false);
    node->Caption = withPath ? caption + p->Caption : caption;
    // An index of -1 becomes 0, and one past the end appends.
    const int at = std::clamp(index, 0, p->GetCount());
    p->children_.insert(p->children_.begin() + at, node);
    node->NotifyParent();
    return node;
}

TjwTreeNode* TjwTreeNode::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

void TjwTreeNode::PutChild(int index, TjwTreeNode* node)
{
    if (index >= 0 && index < GetCount()) {
        children_[static_cast<size_t>(index)] = node;
        Reshaped();
    }
}

TjwTreeNode* TjwTreeNode::GetRoot()
{
    return Level == 0 ? this : tree_->Root;
}

int TjwTreeNode::VisibleCount()
{
    TjwTreeNode* r = GetRoot();
    return r->DescendantCount - r->HiddenCount;
}

TjwTreeNode* TjwTreeNode::GetVisibleNode(int n)
{
    if (n < 0)
        return nullptr;
    // A painted row asks for its node once per cell and per field its texts read: the last
    // answer stands while the tree keeps its shape. Per thread, so readers on other threads
    // neither race on it nor see another's.
    struct Memo {
        const TreeRecord* Tree = nullptr;
        uint64_t Shape = 0;
        int Row = -1;
        TjwTreeNode* Node = nullptr;
    };
    thread_local Memo memo;
    if (memo.Tree == tree_ && memo.Shape == tree_->Shape && memo.Row == n)
        return memo.Node;
    TjwTreeNode* found = FindVisibleNode(n);
    memo = {tree_, tree_->Shape, n, found};
    return found;
}

// n is the number of visible rows still to pass. With A holding two shown leaves and B after it
// holding two more, row 4 skips A's 3 rows, leaving 1; B itself takes 1, and index 0 among B's
// leaves is the answer.
TjwTreeNode* TjwTreeNode::FindVisibleNode(int n)
{
    TjwTreeNode* at = GetRoot();
    for (;;) {
        // A level of visible leaves is indexed, not walked: walks of flat trees stay linear.
        if (at->HiddenCount == 0 && at->DescendantCount == int(at->children_.size()))
            return n < int(at->children_.size()) ? at->children_[size_t(n)] : nullptr;
        bool descended = false;
        for (TjwTreeNode* c : at->children_) {
            if (!c->Visible)
                continue;
            const int v = c->DescendantCount - c->HiddenCount;
            if (n <= v) {
                if (n == 0)
                    return c;
                --n;
                at = c;
                descended = true;
                break;
            }
            n -= v + 1;
        }
        if (!descended)
            return nullptr;
    }
}

// Climbs to the root, adding 1 for each level and the shown rows of each earlier sibling. In the
// tree of FindVisibleNode's example, B's second leaf gets 1 + 1, then 1 + 3 for B and A: 6, less
// 1, is row 5.
int TjwTreeNode::VisibleRowOf()
{
    if (Level == 0)
        return -1;
    int row = 0;
    for (TjwTreeNode* n = this; n->parent_; n = n->parent_) {
        if (n->parent_->parent_ && n->parent_->IsCollapsedSelf())
            return -1;
        row += 1;
        for (TjwTreeNode* s : n->parent_->children_) {
            if (s == n)
                break;
            if (s->Visible)
                row += s->DescendantCount - s->HiddenCount + 1;
        }
    }
    return row - 1;
}

bool TjwTreeNode::IsLastChild() const
{
    return !parent_ || parent_->children_.back() == this;
}

// A node inside a collapsed one reads as not expanded even if it is open itself. The root is left
// out of the test.
bool TjwTreeNode::GetExpanded() const
{
    for (const TjwTreeNode* n = this; n && n->parent_; n = n->parent_)
        if (n->IsCollapsedSelf())
            return false;
    return true;
}

void TjwTreeNode::SetExpanded(bool value)
{
    if (value != GetExpanded())
        SetExpandState(value ? 1 : 0, false);
}

void TjwTreeNode::Expand(bool recursive)
{
    if (Level == 0) {
        for (TjwTreeNode* c : children_)
            c->SetExpandState(1, recursive);
    } else {
        SetExpandState(1, recursive);
    }
}

void TjwTreeNode::Collapse(bool recursive)
{
    if (Level == 0) {
        for (TjwTreeNode* c : children_)
            c->SetExpandState(0, recursive);
    } else {
        SetExpandState(0, recursive);
    }
}

// Rows shown or hidden below a node change the ancestors' hidden counts only up to the
// first collapsed ancestor: above it those rows were hidden already.
void TjwTreeNode::AdjustAncestorsHidden(int delta)
{
    Reshaped();
    for (TjwTreeNode* a = parent_; a && delta != 0; a = a->parent_) {
        if (a->parent_ && a->IsCollapsedSelf())
            return;
        a->HiddenCount += delta;
    }
}

// Sets the counts below node but not node's own, which the caller sets along with the ancestors'.
void TjwTreeNode::SetSubtreeHidden(TjwTreeNode* node, bool collapse)
{
    node->Reshaped();
    for (TjwTreeNode* c : node->children_) {
        c->HiddenCount = collapse ? c->DescendantCount : 0;
        if (c->HasChildren())
            SetSubtreeHidden(c, collapse);
    }
}

void TjwTreeNode::SetExpandState(int mode, bool recursive)
{
    if (!Visible || Level == 0 || DescendantCount == 0)
        return;
    Reshaped();
    if (mode == 0) {
        if (IsCollapsedSelf() && !recursive)
            return;
        // The rows now shown below: with 5 descendants, 2 of them hidden, the ancestors gain 3. An
        // already collapsed node closed recursively gives 0, so only its inside changes.
        const int d = DescendantCount - HiddenCount;
        // Decide before changing: the node is not collapsed for AdjustAncestorsHidden yet.
        AdjustAncestorsHidden(d);
        HiddenCount = DescendantCount;
        if (recursive)
            SetSubtreeHidden(this, true);
        return;
    }
    if (recursive) {
        if (HiddenCount == 0)
            return;
        const int s = HiddenCount;
        HiddenCount = 0;
        SetSubtreeHidden(this, false);
        AdjustAncestorsHidden(-s);
        return;
    }
    if (!IsCollapsedSelf())
        return;
    // Only the rows that come into view are taken off. For a collapsed child with 3 descendants
    // beside a leaf, 5 in all, s is 1 + 1 = 2, so HiddenCount goes from 5 to 3 and the inner child
    // stays closed.
    int s = 0;
    for (TjwTreeNode* c : children_)
        if (c->Visible)
            s += c->DescendantCount - c->HiddenCount + 1;
    HiddenCount -= s;
    AdjustAncestorsHidden(-s);
}

void TjwTreeNode::SetSortCompare(const TjwNodeCompare& method)
{
    if (method)
        tree_->Compare = method;
}

void TjwTreeNode::Sort(bool recursive)
{
    if (recursive)
        for (TjwTreeNode* c : children_)
            c->Sort(true);
    if (!tree_->Compare)
        return;
    jwtree::StableMergeSort(children_, tree_->Compare);
    Reshaped();
}

void TjwTreeNode::FreeTreeNode(TjwTreeNode* node)
{
    if (!node || node == this->GetRoot())
        return;
    delete node;  // unlinks itself from its parent
}

void TjwTreeNode::NotifyParent()
{
    Reshaped();
    bool hidden = false;
    for (TjwTreeNode* a = parent_; a; a = a->parent_) {
        // Tested before the counts change: a collapsed ancestor at 3 of 3 becomes 4 of 4 and stays
        // collapsed, while a test after the first increment would see 3 of 4.
        if (a->parent_ && a->IsCollapsedSelf())
            hidden = true;
        a->DescendantCount += 1;
        if (hidden)
            a->HiddenCount += 1;
    }
}

void TjwTreeNode::RowChanged()
{
    if (tree_)
        Reshaped();
    bool hidden = false;
    for (TjwTreeNode* a = parent_; a; a = a->parent_) {
        if (a->parent_ && a->IsCollapsedSelf())
            hidden = true;
        a->DescendantCount -= 1;
        if (hidden)
            a->HiddenCount -= 1;
    }
    if (tree_ && tree_->Root && tree_->Root != this)
        tree_->Root->ChildChanged(this);
}

void TjwTreeNode::ClearChildren()
{
    std::vector<TjwTreeNode*> list;
    list.swap(children_);
    Reshaped();
    // Index 0 first; each child is still counted by its ancestors while it goes.
    for (TjwTreeNode* c : list) {
        // The list is already swapped out, so the child must not look for itself in it.
        c->parentFreeing_ = true;
        delete c;
    }
}
