/*
 * Builds the form by handing the parent on to TKwForm.
 */
#include "framework/ui/controls/kwctrlform.h"

TKwCtrlForm::TKwCtrlForm(QWidget* parent) : TKwForm(parent) { }
