#pragma once
// What the flow-approval windows ask of the engine: the approver condition of a version, the
// availability verdict before a pass, the texts of a target value, and emptying the edits of a
// detail panel.

#include <QString>

class QWidget;

namespace instructions {

// The FROM and WHERE part over topworkgroup e, tworkgroup d, tinstructionapproveflow c,
// tinstructionapprove b and tinstruction a of the flow lines of the version that an approver
// may decide: with CurrentStepOnly the waiting lines with no earlier waiting step of the same
// account and direction, else also the decided ones; OperatorOnly limits e to the login
// operator; Filter "account|direction|control type" (or empty) limits b and c. Written to the
// debug log.
bool GetRightsApprovePartSQL(int DailyInstructionNo, int ModifyIndex, bool CurrentStepOnly, bool OperatorOnly,
                             const QString& Filter, QString& Text);

// True when the version may not be passed now, with the reason (which may stay empty). No
// class is refused here: the back office's approval checks the version again.
bool CheckFlowApproveEnable(int DailyInstructionNo, int ModifyIndex, int Date, QString& Reason, const QString& BusinClass,
                            bool History);

// Ratio types ("3", "4", "6", "8", "9", "a", "b") in percent, counts ("1", "7") whole,
// amounts ("2", "5") with cents; other types empty.
QString FormatTargetValue(const QString& TargetType, double Value);

// Empties every line edit lying directly on Panel.
void ClearLabeledEdits(QWidget* Panel);

}  // namespace instructions
