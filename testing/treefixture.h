#pragma once
// A small position source and the usual fund -> class -> security build handler, for the
// tree dataset tests and the tree grid tests.

#include "framework/data/query/kwdataset.h"
#include "framework/data/tree/jwtreedataset.h"

#include <QString>

#include <optional>
#include <vector>

namespace testing_support {

struct PositionRow {
    QString Fund;
    QString Class;
    QString Code;
    std::optional<double> Qty;
};

// Columns fund, class, code (strings), qty (float), loaded as a row packet.
void LoadPositions(TKwDataSet& source, const std::vector<PositionRow>& rows);

// Fund nodes, class nodes under them, one security row per source row (caption: code).
void BuildByFundAndClass(TDBTreeNode* root, TKwDataSet& source);

// A tree over the source with theLayerField, code and qty; qty sums up, code is a
// common value.
void SetUpPositionTree(TjwTreeDataSet& tree, TKwDataSet& source);

}  // namespace testing_support
