#pragma once
// The four-eyes request store of the maintenance lists: a request in tcheck with its values in
// the table's review copy ("TCHECK" + the table's name without its first letter), its kinds
// ("1" add, "2" delete, "3" modify, "4" logout) and states ("1" pending, "2" approved, "3"
// refused, "4" invalid), and the statements that move it; an operation's statements go as one
// block, written whole or not at all.

#include "bank/frame/parser.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace bank {

inline constexpr const char* kAddRequest = "1";
inline constexpr const char* kDeleteRequest = "2";
inline constexpr const char* kModifyRequest = "3";
inline constexpr const char* kLogoutRequest = "4";

// When a request is filed or decided, and by whom.
struct TCheckStamp {
    QString Date, Time, Operator;
    // The business date, server time and login operator.
    static TCheckStamp Now();
};

QString CheckTableName(const QString& TableName);
// A field's value as it goes into a statement: a text as a literal, an empty number as null.
// A number that is none raises.
QString SqlFieldValue(const TSQLField& Field, const QString& Value);
// " col = value  and …" over the key fields, each value by its alias.
QString KeyCondition(const TSQLParam& Table, const std::function<QString(const QString& Alias)>& ValueOf);
// The record's pending requests, of one kind when KindFilter holds one of the step's filters.
QString PendingCountSql(const QString& CheckTable, const QString& KeyCondition, const QString& KindFilter = {});
// Invalidates the record's pending requests: all of them, should two stations have raced.
QString InvalidateSql(const QString& CheckTable, const QString& KeyCondition, const TCheckStamp& Stamp);
// Files request InputNo of Kind: the copy row of every table (Values by alias, Extra
// "col=value,…" written first) and the tcheck row. An empty InputNo takes the sequence's next
// number inside the statements.
QString RequestSql(const TSQLParams& Tables, const QString& InputNo, const QString& Kind,
                   const std::function<QString(const QString& Alias)>& ValueOf, const QString& ExtraColumns,
                   const TCheckStamp& Stamp);
QString WithdrawSql(const TSQLParams& Tables, const QString& InputNo);
QString SupersedeSql(const TSQLParams& Tables, const QString& InputNo);
QString DecideSql(const QString& InputNo, bool Approve, const TCheckStamp& Stamp);
QString NewestPendingSql();
QString ConfirmedSql(const QString& InputNo);
// The statements as one block that rolls back and raises on any failure.
QString CheckBlock(const QStringList& Statements);

// The official rows without a pending request ("正常") and, in union, the pending requests
// with their kind and state, from the list statement Sql (which has a WHERE). Stars are
// expanded by the columns ColumnsOf gives (by default those of " select * from T where 1=2 ").
QString BuildPendingUnionSql(const QString& Sql, const TSQLParams& Tables, const QString& LogoutCaption,
                             const std::function<QStringList(const QString& Table)>& ColumnsOf = {});
// A table's columns as the gate answers them.
QStringList TableColumns(const QString& Table);

// One selected row of a list: its field values by alias (VC_CHECK_FLAG "未复核" marks a pending
// request shown in the pending view).
using TRowValues = std::function<QString(const QString& Alias)>;
// The main table's pending requests, read once: the key values and the kind, joined by "^".
QStringList PendingRequestKeys(const TSQLParams& Tables);
// The block that files Kind for many selected rows (last to first): a pending request shown in
// the view is invalidated, a row without one gets invalidation and request, a row with one is
// left out. Requests counts the new requests; empty when there is nothing to do.
QString MultiRowRequestBlock(const TSQLParams& Tables, const std::vector<TRowValues>& Rows, const QString& Kind,
                             const QString& ExtraColumns, const QStringList& Pending, int& Requests);

// Through the gate.
QString NextCheckInputNo();
bool IsRequestConfirmed(const QString& InputNo);

}  // namespace bank
