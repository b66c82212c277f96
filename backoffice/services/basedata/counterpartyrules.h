#pragma once
// What the table writer holds of the counterparty register whatever a station counted before
// it wrote: a counterparty's name, full name, interbank id and custody account unique in its
// company, group names unique, a fund's templates free of doubled members, "-1" clashes and
// overlapping counterparties; and the rows that live only through a deleted one.

#include <QString>
#include <QVariant>

#include <functional>

class Database;

namespace counterparties {

// A column's value of the row being written (null when not given), by any case of its name.
using RowValue = std::function<QVariant(const QString& Column)>;

// The refusal, in the desk's own words, of a row about to be stored in Table; empty when it
// may go. Runs inside the writer's transaction.
QString RowRefusal(Database& Db, const QString& Table, const RowValue& Row);
// A counterparty's traders, a group's members: deleted with their row.
void DeleteDependents(Database& Db, const QString& Table, const RowValue& Row);

}  // namespace counterparties
