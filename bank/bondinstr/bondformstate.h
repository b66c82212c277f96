#pragma once
// The states of the bond and repo entry forms: "3", "4" and "12" are the dealing states (deal
// confirmation, deal view, deal review); every other state enters or edits an instruction.

#include <QString>

namespace bank {

bool IsDealFormState(const QString& State);
// 2 for a dealing state, 1 for any other.
int GetFormStateKind(const QString& State);

}  // namespace bank
