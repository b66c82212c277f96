#pragma once
// One statement run at once on a dataset of its own, its values bound by name (":name"), never
// spliced into its text. SelectSqlValue (syspublicdb.h) is the shared query's form, with the
// start-up retry.

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

using TSqlBinds = QList<std::pair<QString, QVariant>>;

// The first column of the first row as its text; an invalid value without rows.
QVariant SqlValue(const QString& Sql, const TSqlBinds& Binds = {});
// A statement without a result set.
void SqlExec(const QString& Sql, const TSqlBinds& Binds = {});
