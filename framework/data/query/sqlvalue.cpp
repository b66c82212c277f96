/*
 * Turns a statement and a list of named values into a bound request on a dataset, then runs it for
 * rows, for a single value or for its effect. The value and effect forms use a dataset that lives
 * for the call; the rows form closes and refills the caller's.
 */
#include "framework/data/query/sqlvalue.h"

#include "framework/data/query/kwdataset.h"

#include <QStringList>

namespace {

uint8_t BindType(const QVariant& Value)
{
    switch (Value.typeId()) {
    case QMetaType::Bool:
        return kwfield::ftBoolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return kwfield::ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return kwfield::ftLargeint;
    case QMetaType::Double:
    case QMetaType::Float:
        return kwfield::ftFloat;
    default:
        return kwfield::ftString;
    }
}

void Prepare(TKwDataSet& Query, const QString& Sql, const TSqlBinds& Binds)
{
    Query.SetSyncReq(true);
    SetBoundSql(Query, Sql, Binds);
}

}  // namespace

void SetBoundSql(TKwDataSet& Query, const QString& Sql, const TSqlBinds& Binds)
{
    // The text goes first: ParamByName finds only names the current text holds and throws for
    // others.
    Query.SetSQLText(Sql);
    for (const auto& [name, value] : Binds) {
        TKwParam& p = Query.ParamByName(name);
        p.Value = value;
        p.DataType = BindType(value);
    }
}

void SqlRows(TKwDataSet& Rows, const QString& Sql, const TSqlBinds& Binds)
{
    Rows.Close();
    Prepare(Rows, Sql, Binds);
    Rows.Open();
}

QVariant SqlValue(const QString& Sql, const TSqlBinds& Binds)
{
    TKwDataSet q;
    Prepare(q, Sql, Binds);
    q.Open();
    // No rows gives the invalid variant; a row gives text, so isValid() tells the two apart.
    return q.IsEmpty() ? QVariant() : QVariant(q.Fields(0).AsString());
}

void SqlExec(const QString& Sql, const TSqlBinds& Binds)
{
    TKwDataSet q;
    Prepare(q, Sql, Binds);
    q.ExecSQL();
}

QString BindEach(const QString& Name, const QVariantList& Values, TSqlBinds& Binds)
{
    QStringList names;
    for (qsizetype i = 0; i < Values.size(); ++i) {
        // Name "id" with two values binds id0 and id1 and returns ":id0, :id1".
        const QString name = Name + QString::number(i);
        names << QLatin1Char(':') + name;
        Binds.append({name, Values[i]});
    }
    return names.join(QStringLiteral(", "));
}
