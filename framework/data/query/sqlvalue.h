#pragma once
// One statement run at once on a dataset of its own, its values bound by name (":name"), never
// spliced into its text. SelectSqlValue (syspublicdb.h) is the shared query's form, with the
// start-up retry.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <utility>

class TKwDataSet;

using TSqlBinds = QList<std::pair<QString, QVariant>>;

// Sets the statement on a dataset and binds its values; a number goes as a number, anything else
// as text, so that the back office compares them as their columns' types.
void SetBoundSql(TKwDataSet& Query, const QString& Sql, const TSqlBinds& Binds);

// The first column of the first row as its text; an invalid value without rows.
QVariant SqlValue(const QString& Sql, const TSqlBinds& Binds = {});
// The rows of a statement, opened at once on the caller's dataset (read it with its cursor).
void SqlRows(TKwDataSet& Rows, const QString& Sql, const TSqlBinds& Binds = {});
// A statement without a result set.
void SqlExec(const QString& Sql, const TSqlBinds& Binds = {});
// A list's values for "in (...)": each bound as Name0, Name1, ... and their names returned,
// ":Name0, :Name1" (an empty list gives an empty text: the caller leaves the "in" out).
QString BindEach(const QString& Name, const QVariantList& Values, TSqlBinds& Binds);
