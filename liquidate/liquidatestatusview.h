#pragma once
// The status view docked into a panel, as the export LiquidateStatus makes it.

class QWidget;

namespace liquidate {

class TfrmLiquidateStatus;

// Made without an owner, docked into Parent's client area without a border, shown (which
// loads it). Parent's layout takes it.
TfrmLiquidateStatus* LiquidateStatusIn(QWidget* Parent);

}  // namespace liquidate
