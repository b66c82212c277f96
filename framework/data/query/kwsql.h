#pragma once
// The SQL an after-post dataset writes its edits back with: the row identifier added to the
// query, the literals of values and stored row texts, the block that touches exactly one row.

#include <QString>
#include <QVariant>

#include <cstdint>

namespace kwsql {
// The query with ",rowidtochar(<alias>.rowid) kw_sys_rowid " before its from (and the star
// qualified); unchanged when it cannot be rewritten. tableName gets the table (lower case)
// or stays empty.
QString AddRowidColumn(const QString& sql, QString* tableName);
// Literal of a value for a field of that type: '' for null, TO_DATE(...) for dates,
// everything else quoted with inner quotes doubled.
QString Literal(const QVariant& value, uint8_t fieldType);
// Literal of a stored row text (key values of updates and deletes).
QString StoredLiteral(const QString& text, uint8_t fieldType);
// The block that changes the row only when the key matches exactly one.
QString KeyCheckedBlock(const QString& table, const QString& head, const QString& where, bool commit = true);
// The text a value is written as in SQL and XML ("True"/"False", ISO dates, else as Qt writes it).
QString VariantText(const QVariant& v);
bool IsDateType(uint8_t t);
}  // namespace kwsql
