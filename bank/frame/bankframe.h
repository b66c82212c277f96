#pragma once
// List helpers of the bank module frame: finding a "|"-separated item by one of its fields,
// and a query's rows as separated lines.

#include <QChar>
#include <QString>
#include <QStringList>

namespace bank {

// The index of the first item whose field N (from 0) equals Value; -1 when none.
int FindItemByField(const QString& Value, const QStringList& List, int N, QChar Separator);
// Replaces List by one line per row of the select, the columns joined by Separator; the
// row count.
int QueryRowsToList(const QString& Sql, QStringList& List, QChar Separator);

}  // namespace bank
