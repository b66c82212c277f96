#pragma once
// The states of the bond and repo entry forms: "3", "4" and "12" are the dealing states (deal
// confirmation, deal view, deal review); every other state enters or edits an instruction.
// A library of its own below the bank frame, whose button bar reads the kind.

#include <QString>

namespace bank {

bool IsDealFormState(const QString& State);
// 2 for a dealing state, 1 for any other.
int GetFormStateKind(const QString& State);
// 2 new, 3 modify ("2", "11"), 4 deal entry ("3"), 1 any view: the pickers show operate
// rights for 2 to 4 and query rights for 1.
int BondModeKind(const QString& State);
// The state a trade window opens in: none or "7" enters ("1"), "8" modifies ("2"), "9" and "10"
// view ("0"); any other stands.
QString NormalisedFormState(const QString& State);

}  // namespace bank
