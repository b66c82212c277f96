#pragma once
// Who may hand instructions to traders: the dispense desk's rights, asked by the dispense
// service and by every service that names a trader.

#include <QtGlobal>

class Database;

namespace dispense {

// Menu 1505, of his own or through a role.
bool HoldsDispenseMenu(Database& db, qint64 op);
// Right "2" on the account of every line of the instruction, at the layer parameter 40112
// names (1 fund, 2 asset unit, else combination), as the desk's list asks.
bool HoldsLineRights(Database& db, qint64 op, qint64 no, qint64 index);

}  // namespace dispense
