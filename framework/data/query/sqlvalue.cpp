#include "framework/data/query/sqlvalue.h"

#include "framework/data/query/kwdataset.h"

namespace {

void Prepare(TKwDataSet& Query, const QString& Sql, const TSqlBinds& Binds)
{
    Query.SetSyncReq(true);
    Query.SetSQLText(Sql);
    for (const auto& [name, value] : Binds)
        Query.ParamByName(name).Value = value;
}

}  // namespace

QVariant SqlValue(const QString& Sql, const TSqlBinds& Binds)
{
    TKwDataSet q;
    Prepare(q, Sql, Binds);
    q.Open();
    return q.IsEmpty() ? QVariant() : QVariant(q.Fields(0).AsString());
}

void SqlExec(const QString& Sql, const TSqlBinds& Binds)
{
    TKwDataSet q;
    Prepare(q, Sql, Binds);
    q.ExecSQL();
}
