#pragma once
// Small pieces the base-data templates share: SQL lists and conditions built from the
// condition panes' texts.

#include <QChar>
#include <QString>

// "a,b" -> "'a','b'": the items before each separator as SQL string literals joined by ",".
// An empty item ends the list. Empty for an empty list.
QString MakeSqlInList(const QString& List, QChar Separator);

// "field|op|value^field|op|value...": one " and ..." term per item (IN, LIKE, FULLLIKE,
// LEFTLIKE, RIGHTLIKE or a plain comparison); the value is an SQL expression of the caller.
QString BuildConditionSql(const QString& Specs);

// Tells the caches of every client that a base-data table changed; always true.
bool SendBaseInfoRefresh(const QString& Table);
// The same for company-owned tables; Cascade adds the tables that hang below the table.
void SendCompanyMsg(const QString& Table, int CompanyNo, bool Cascade);

// Runs Statement through the main program's ExecuteSQL; always 1. Failures are raised as
// Prefix + Operation + "出错:" + the text, after the debug log got it with the statement.
int ExecuteSqlWithLog(const QString& Statement, const QString& Operation, const QString& Prefix, int Number,
                      int LogKind, const QString& Detail, int Unused = 0);
