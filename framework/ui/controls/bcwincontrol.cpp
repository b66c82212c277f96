/*
 * Construction only hands the parent to QWidget, which then owns the control.
 */
#include "framework/ui/controls/bcwincontrol.h"

TBcWinControl::TBcWinControl(QWidget* parent) : QWidget(parent) { }
