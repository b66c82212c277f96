#pragma once
// A grid over a query whose statements bring their own fields: its columns are laid out when a
// statement brings a new set of fields, and what the user (or his stored layout) made of them
// since, shown, hidden, widths and order, stays when the same fields are queried again (the
// model's reset on a reopen would clear it).

#include <functional>

class QTableView;
class TKwDataSet;

// Layout runs on each new set of fields the grid's model shows, First on the grid's first set
// (where a window restores its stored layout). Connected after the grid's model.
// KeepWidths false: a grid fitted to its rows on each reload keeps its fitted widths, not the ones
// from before the reload (which could cut what the new rows show).
void LayOutColumnsOnNewFields(QTableView* Grid, TKwDataSet* Query, std::function<void(bool First)> Layout,
                              bool KeepWidths = true);
