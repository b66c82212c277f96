#pragma once
// "@JJ@" in the bank windows' captions and titles stands for what the installation calls its
// accounts (a fund, a portfolio, ...).

#include "framework/ui/controls/datagrid.h"

#include <QString>

#include <span>

namespace bank {

// The text with every "@JJ@" replaced by the account caption.
QString WithAccountCaption(const QString& Text);

// A grid's table installed with its titles as the operator reads them: "@JJ@" the account
// caption, a title ending in "(" closed by the amount unit and ")".
void InstallAccountColumns(QTableView* Grid, TDataGridModel* Model, std::span<const TDataGridColumn> Columns,
                           const QString& AmountUnit = QString());

}  // namespace bank
