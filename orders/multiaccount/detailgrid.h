#pragma once
// The "委托明细" frame of the multi-account windows (equity and futures): one row per account
// or unit of the operator's query, with the columns each window gives.

#include <cstdint>
#include <span>

class QWidget;
class TDBTreeNode;
class TKwDataSet;
class TKwTreeGrid;
class TPanel;
class TjwTreeDataSet;

namespace orders::multiaccount {

struct TDetailField {
    const char* Name;
    uint8_t Type;
    int Size;
    const char* Label;
    const char* Format;
    // Read from the query; else the window fills it.
    bool FromQuery;
};

// A panel filling Client with the striped tree grid "dbgEntrust" in it.
TKwTreeGrid* BuildDetailGrid(QWidget* Client, TPanel*& Panel);
// The fields on both the query and its tree, the tree's own column captioned "账户".
void AddDetailFields(TKwDataSet& Query, TjwTreeDataSet& Tree, std::span<const TDetailField> Fields);
// One top-level node per query row, captioned by account (mode 1) or unit.
void AddAccountNodes(TKwDataSet& Query, TDBTreeNode* Root, int AccountMode);

}  // namespace orders::multiaccount
