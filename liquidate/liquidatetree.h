#pragma once
// What the account trees of the liquidation windows share: a walk over every row, and the
// tick-all walks that must reach collapsed accounts too.

#include "framework/data/tree/jwtreedataset.h"

#include <functional>

namespace liquidate {

// Do over every row below the root, depth first; with AccountsOnly only rows that are not groups.
void ForEachTreeRow(TjwTreeDataSet* Tree, const std::function<void(TTreeRowData*)>& Do, bool AccountsOnly);

// Runs Do with the tree fully expanded and its repainting held; the tree gets its expand state
// back afterwards, also when Do raises.
void WithTreeExpanded(TjwTreeDataSet* Tree, const std::function<void()>& Do);

}  // namespace liquidate
