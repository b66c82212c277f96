/*
 * Walks account trees recursively and brackets work on them with expanding and restoring.
 */
#include "liquidate/liquidatetree.h"

namespace liquidate {

void ForEachTreeRow(TjwTreeDataSet* Tree, const std::function<void(TTreeRowData*)>& Do, bool AccountsOnly)
{
    std::function<void(TjwTreeNode*)> walk = [&](TjwTreeNode* node) {
        for (TjwTreeNode* c : node->Children()) {
            // A skipped group is still walked into, so its accounts are reached.
            if (c->RowData && (!AccountsOnly || !c->RowData->IsGroup))
                Do(c->RowData);
            walk(c);
        }
    };
    walk(Tree->GetRootNode());
}

void WithTreeExpanded(TjwTreeDataSet* Tree, const std::function<void()>& Do)
{
    Tree->BeginUpdate();
    Tree->SaveExpandState();
    // Restores in its destructor, before EndUpdate, so the collapsing stays inside the update
    // bracket.
    struct End {
        TjwTreeDataSet* t;
        ~End()
        {
            t->RestoreExpandState();
            t->EndUpdate();
        }
    } end{Tree};
    Tree->FullExpand(true);
    Do();
}

}  // namespace liquidate
