#pragma once
// The custodian checks of pledged interbank bonds: one custodian for every bond of a repo, and
// the DVP bank account the asset unit (or fund) needs at a bond's custodian.

#include <QString>
#include <QStringList>

namespace instructions {

// The custodian kind of an interbank bond ("1", "2", ...) from its property row; empty without.
QString BondTrusteeKind(const QString& InterCode);

// True when the asset unit of CombiId (or its fund, by parameter 40711) has no DVP bank account
// at the custodian of InterCode; false when parameter 60686 is off or the bond's custodian is
// neither "1" nor "2". BusinClasses: the comma list of classes of a counterparty-style account.
bool CheckDvpAccount(int CombiId, const QString& InterCode, const QString& BusinClasses);

// False, after listing the rows, when the custodians of the pledged rows (item 12 of each
// 14-item row text; empty and "0" ignored) and NewTrustee are not all the same.
bool CheckSameTrustee(const QStringList& Rows, const QString& NewTrustee);

}  // namespace instructions
