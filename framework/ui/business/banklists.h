#pragma once
// List helpers the bank module windows and the instruction engine share: finding a "|"-separated
// item by one of its fields, and a query's rows as separated lines; the colour values the bank
// frame's settings store.

#include <QChar>
#include <QColor>
#include <QString>
#include <QStringList>

class TKwDataSet;

namespace bank {

// The index of the first item whose field N (from 0) equals Value; -1 when none.
int FindItemByField(const QString& Value, const QStringList& List, int N, QChar Separator);
// Replaces List by one line per row of the select, the columns joined by Separator; the
// row count.
int QueryRowsToList(const QString& Sql, QStringList& List, QChar Separator);
// The same with only the first Count columns of each row (all for 0).
int QueryRowsToListN(const QString& Sql, QStringList& List, QChar Separator, int Count);
// The same for a query already given its statement and bound values.
int QueryRowsToList(TKwDataSet& Query, QStringList& List, QChar Separator, int Count = 0);

// The Windows colour value (blue-green-red) of a colour, and back.
qint64 BgrOf(const QColor& Colour);
QColor FromBgrValue(qint64 Value);

}  // namespace bank
