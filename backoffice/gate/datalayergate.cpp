#include "backoffice/gate/datalayergate.h"

#include "backoffice/gate/dialectfunctions.h"
#include "backoffice/gate/sqldialect.h"
#include "backoffice/gate/querygate.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/ovsbase64.h"
#include "framework/data/layer/datapacket.h"
#include "framework/data/layer/xmlsimpledoc.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <limits>

namespace gate {

namespace {

struct ColumnGuess {
    bool declared = false;
    cds::TFieldType type = cds::ftString;
    int width = 0;
    bool seenInt = false, seenFloat = false, seenText = false, seenBlob = false, seenDate = false, bigInt = false;
};

void fromDeclared(const char* decl, ColumnGuess& g)
{
    const DeclaredType d = ParseDeclaredType(decl);
    g.declared = true;
    switch (d.kind) {
    case DeclaredType::Integer:
        g.type = cds::ftInteger;
        break;
    case DeclaredType::BigInt:
        g.type = cds::ftLargeint;
        break;
    case DeclaredType::Number:
        g.type = d.hasPrecision && d.scale == 0 ? (d.precision <= 9 ? cds::ftInteger : cds::ftLargeint) : cds::ftFloat;
        break;
    case DeclaredType::Float:
        g.type = cds::ftFloat;
        break;
    case DeclaredType::Date:
        g.type = cds::ftDateTime;
        break;
    case DeclaredType::Blob:
        g.type = cds::ftBlob;
        break;
    case DeclaredType::Clob:
        g.type = cds::ftMemo;
        break;
    case DeclaredType::Text:
        g.type = cds::ftString;
        g.width = d.precision;
        break;
    case DeclaredType::Unknown:
        g.declared = false;
        break;
    }
}

QVariant dateFrom(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER) {
        const qint64 x = sqlite3_value_int64(v);
        if (x >= 10000101 && x <= 99991231)
            return QDateTime(QDate(int(x / 10000), int(x / 100 % 100), int(x % 100)), QTime(0, 0));
        return FromDayNumber(double(x));
    }
    if (type == SQLITE_FLOAT)
        return FromDayNumber(sqlite3_value_double(v));
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)));
    QDateTime d = QDateTime::fromString(s, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return d.isValid() ? QVariant(d) : QVariant(s);
}

QString trimmedStatement(const QString& sql)
{
    return sql.trimmed();
}

void runRaw(const SqlSession& session, const char* sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(session.db().handle(), sql, nullptr, nullptr, &err);
    const QString text = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        throw KwError(u"ORA-20010: "_qs + text);
}

QByteArray emptyParams(const ExecSqlRequest& request)
{
    SqlParams none;
    return BuildParamsPackage(0, request, none);
}

// "Select "F" into :F from ..." reads one value into the output parameter F.
QByteArray fetchBlob(const SqlSession& session, const ExecSqlRequest& request, QString sql, SqlParams& params)
{
    static const QRegularExpression into(QStringLiteral(R"(\binto\s+:(\w+))"), QRegularExpression::CaseInsensitiveOption);
    const auto m = into.match(sql);
    if (!m.hasMatch())
        throw KwError(u"ORA-00905: missing keyword INTO"_qs);
    const QString target = m.captured(1);
    sql.remove(m.capturedStart(), m.capturedLength());
    SqlParams inputs;
    for (const SqlParam& p : params)
        if (p.name.compare(target, Qt::CaseInsensitive) != 0)
            inputs.push_back(p);
    Statement stmt = session.Prepare(sql, inputs);
    if (!session.Step(stmt))
        throw KwError(u"ORA-01403: no data found"_qs);
    sqlite3_value* v = sqlite3_column_value(stmt.handle(), 0);
    QByteArray bytes;
    if (sqlite3_value_type(v) == SQLITE_BLOB)
        bytes = QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    else if (sqlite3_value_type(v) != SQLITE_NULL)
        bytes = GbkEncode(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v))));
    // The value travels in base64 of its bytes, whatever they are.
    return GbkEncode(u"<?xml version=\"1.0\" standalone=\"yes\"?><PARAMSPKG Version=\"1.0\"><PARAMS RowCount=\"1\">"
                     u"<PARAM Name=\""_qs) +
           EscapeXmlText(GbkEncode(target)) + "\" Value=\"" + (bytes.isEmpty() ? QByteArray() : Base64Encode(bytes)) +
           "\"/></PARAMS></PARAMSPKG>";
}

}  // namespace

QByteArray EncodeDataPacket(const SqlSession& session, Statement& statement)
{
    sqlite3_stmt* stmt = statement.handle();
    const int n = sqlite3_column_count(stmt);
    std::vector<ColumnGuess> cols(size_t(std::max(n, 0)));
    cds::TDataPacket packet;
    for (int i = 0; i < n; ++i) {
        fromDeclared(sqlite3_column_decltype(stmt, i), cols[size_t(i)]);
        cds::TFieldDef f;
        f.Name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char* table = sqlite3_column_table_name(stmt, i);
        const char* origin = sqlite3_column_origin_name(stmt, i);
        int notNull = 0, primaryKey = 0, autoInc = 0;
        if (table && origin &&
            sqlite3_table_column_metadata(session.db().handle(), sqlite3_column_database_name(stmt, i), table, origin,
                                          nullptr, nullptr, &notNull, &primaryKey, &autoInc) == SQLITE_OK)
            f.Required = primaryKey != 0;
        packet.Fields.push_back(f);
    }
    while (session.Step(statement)) {
        cds::TPacketRow row;
        row.Values.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            ColumnGuess& g = cols[size_t(i)];
            sqlite3_value* v = sqlite3_column_value(stmt, i);
            const int type = sqlite3_value_type(v);
            if (type == SQLITE_NULL)
                continue;
            const bool dateValue = sqlite3_value_subtype(v) == unsigned(kDateSubtype);
            if ((g.declared && g.type == cds::ftDateTime) || dateValue) {
                g.seenDate = true;
                row.Values[size_t(i)] = dateFrom(v);
            } else if (type == SQLITE_INTEGER) {
                const qint64 x = sqlite3_value_int64(v);
                g.seenInt = true;
                g.bigInt = g.bigInt || x < std::numeric_limits<qint32>::min() || x > std::numeric_limits<qint32>::max();
                row.Values[size_t(i)] = x;
            } else if (type == SQLITE_FLOAT) {
                g.seenFloat = true;
                row.Values[size_t(i)] = sqlite3_value_double(v);
            } else if (type == SQLITE_BLOB) {
                g.seenBlob = true;
                row.Values[size_t(i)] = QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
            } else {
                g.seenText = true;
                const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)));
                g.width = std::max(g.width, int(GbkByteLength(s)));
                row.Values[size_t(i)] = s;
            }
        }
        packet.Rows.push_back(std::move(row));
    }
    for (int i = 0; i < n; ++i) {
        ColumnGuess& g = cols[size_t(i)];
        cds::TFieldDef& f = packet.Fields[size_t(i)];
        if (!g.declared) {
            if (g.seenDate && !g.seenText && !g.seenBlob)
                g.type = cds::ftDateTime;
            else if (g.seenText)
                g.type = cds::ftString;
            else if (g.seenBlob)
                g.type = cds::ftBlob;
            else if (g.seenFloat)
                g.type = cds::ftFloat;
            else if (g.seenInt)
                g.type = g.bigInt ? cds::ftLargeint : cds::ftInteger;
        }
        f.DataType = g.type;
        if (f.DataType == cds::ftString)
            f.Size = std::max(g.width, 1);
        // Values the declared type does not hold travel as the declared type says.
        for (cds::TPacketRow& r : packet.Rows) {
            QVariant& v = r.Values[size_t(i)];
            if (v.isNull())
                continue;
            bool ok = false;
            QVariant c = cds::ConvertToFieldType(f.DataType, v, &ok);
            v = ok ? c : QVariant(v.toString());
            if (!ok && f.DataType != cds::ftString) {
                f.DataType = cds::ftString;
                f.Size = std::max(f.Size, 64);
            }
        }
    }
    // The company fence's row numbers leave the packet, from the last column back.
    for (int i = n; i-- > 0;)
        if (session.FenceColumn(stmt, i)) {
            packet.Fields.erase(packet.Fields.begin() + i);
            for (cds::TPacketRow& r : packet.Rows)
                r.Values.erase(r.Values.begin() + i);
        }
    return cds::WriteDataPacket(packet);
}

QByteArray ServeDataLayer(const SqlSession& session, const ExecSqlRequest& request, const QString& sql, SqlParams& params)
{
    const QString statement = trimmedStatement(sql);
    const bool inTransaction = sqlite3_get_autocommit(session.db().handle()) == 0;
    switch (request.transactionCode) {
    case kStartTransaction:
        if (statement.compare(u"StartTransaction;", Qt::CaseInsensitive) == 0) {
            if (inTransaction)
                throw KwError(u"ORA-01453: SET TRANSACTION must be first statement of transaction"_qs);
            runRaw(session, "begin");
            return emptyParams(request);
        }
        break;
    case kCommitTransaction:
        if (statement.compare(u"Commit;", Qt::CaseInsensitive) == 0) {
            if (inTransaction)
                runRaw(session, "commit");
            return emptyParams(request);
        }
        break;
    case kRollbackTransaction:
        if (statement.compare(u"Rollback;", Qt::CaseInsensitive) == 0) {
            if (inTransaction)
                runRaw(session, "rollback");
            return emptyParams(request);
        }
        break;
    default:
        break;
    }
    if (request.fetchBlob)
        return fetchBlob(session, request, statement, params);
    if (IsQueryStatement(statement) && !IsPlSqlBlock(statement)) {
        Statement stmt = session.Prepare(statement, params);
        return EncodeDataPacket(session, stmt);
    }
    const qint64 count = session.Execute(statement, params);
    return BuildParamsPackage(count, request, params);
}

}  // namespace gate
