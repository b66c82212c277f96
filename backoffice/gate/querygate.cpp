#include "backoffice/gate/querygate.h"

#include "backoffice/gate/datalayergate.h"
#include "backoffice/gate/oraclefunctions.h"
#include "backoffice/gate/oraclesql.h"
#include "backoffice/gate/sqlfence.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/rowpacket.h"
#include "platform/atmi/wire.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

namespace gate {

namespace {

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

enum class ColKind { Integer, Float, Date, String, Infer };

struct Column {
    ColKind kind = ColKind::Infer;
    int width = 0;  // declared string width; 0 = from the values
    bool required = false;
    // what the values were
    bool anyValue = false, allInt32 = true, allNumeric = true, allDate = true;
    int maxBytes = 0;
};

// Declared column types of the schema: Oracle's names and SQLite's.
void classifyDeclared(const char* decl, Column& c)
{
    const DeclaredType d = ParseDeclaredType(decl);
    switch (d.kind) {
    case DeclaredType::Integer: c.kind = ColKind::Integer; break;
    case DeclaredType::Number: c.kind = (d.hasPrecision && d.precision <= 9 && d.scale == 0) ? ColKind::Integer : ColKind::Float; break;
    case DeclaredType::Float:
    case DeclaredType::BigInt: c.kind = ColKind::Float; break;
    case DeclaredType::Date: c.kind = ColKind::Date; break;
    case DeclaredType::Text:
    case DeclaredType::Clob:
        c.kind = ColKind::String;
        c.width = d.precision;
        break;
    default: break;
    }
}

bool isAscii(const unsigned char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] & 0x80)
            return false;
    return true;
}

QByteArray dateText(double day)
{
    return rowpacket::FormatDateTime(FromDayNumber(day));
}

QString xmlEscape(QString s)
{
    s.replace(u'&', u"&amp;"_qs);
    s.replace(u'"', u"&quot;"_qs);
    s.replace(u'\'', u"&apos;"_qs);
    s.replace(u'<', u"&lt;"_qs);
    s.replace(u'>', u"&gt;"_qs);
    return s;
}

// A reply must fit one frame of the link, with room for the call's own fields.
constexpr qsizetype kMaxReplyBytes = qsizetype(wire::kMaxFrameBytes) - 64 * 1024;
// No request needs more: the package, its session, parameters and their values.
constexpr int kMaxRequestNesting = 32;

[[noreturn]] void refuseTooLarge()
{
    throw KwError(u"ORA-20006: 查询结果超过 %1 MiB, 请缩小查询范围"_qs.arg(kMaxReplyBytes / (1024 * 1024)));
}

// Element nesting of the raw request, counted before any parser sees it: a parser spends
// time on deep documents that no client writes.
int requestNesting(QByteArrayView text)
{
    int depth = 0, deepest = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != '<' || i + 1 >= n)
            continue;
        const char next = text[i + 1];
        if (next == '/') {
            --depth;
            continue;
        }
        if (next == '?' || next == '!')
            continue;
        qsizetype end = i + 1;
        while (end < n && text[end] != '>' && text[end] != '<')
            ++end;
        if (end < n && text[end] == '>' && text[end - 1] == '/')
            continue;  // an empty element
        deepest = std::max(deepest, ++depth);
        if (deepest > kMaxRequestNesting)
            break;
    }
    return deepest;
}

// Day number of 1899-12-30, day 0 of the client's floating date-times.
constexpr double kClientDayZero = 2415019.0;

}  // namespace

QueryGate::QueryGate(Database& db, const NamedQueryRegistry* queries) : db_(db), queries_(queries) {}

const QStringList& QueryGate::ServiceNames()
{
    static const QStringList names{u"EXECSQL"_qs, u"EXECSQL_RC"_qs, u"EXECSQL_HIS"_qs, u"EXECSQLHIS"_qs};
    return names;
}

bool QueryGate::IsHistoryService(const QString& service)
{
    return service == u"EXECSQL_HIS" || service == u"EXECSQLHIS";
}

const QHash<QString, QString>* QueryGate::historyRenames()
{
    const int version = db_.scalar(u"pragma schema_version"_qs).toInt();
    if (version == renamesVersion_)
        return &renames_;
    renames_.clear();
    QStringList tables;
    Statement st = db_.prepare(u"select lower(name) from sqlite_master where type in ('table','view')"_qs);
    while (st.step())
        tables << st.text(0);
    for (const QString& t : tables)
        if (t.startsWith(u"this") && t.size() > 4 && tables.contains(u"t"_qs + t.mid(4)))
            renames_.insert(u"t"_qs + t.mid(4), t);
    renamesVersion_ = version;
    return &renames_;
}

QByteArray QueryGate::EncodeRows(const SqlSession& session, Statement& statement)
{
    sqlite3_stmt* stmt = statement.handle();
    const int n = sqlite3_column_count(stmt);
    timing_ = {};
    if (n == 0) {
        const qint64 t0 = nowNs();
        while (session.Step(statement)) {
        }
        timing_.sqliteNs = nowNs() - t0;
        return rowpacket::EmptyPacket();
    }
    std::vector<Column> cols(n);
    for (int i = 0; i < n; ++i) {
        Column& c = cols[i];
        classifyDeclared(sqlite3_column_decltype(stmt, i), c);
        const char* table = sqlite3_column_table_name(stmt, i);
        const char* origin = sqlite3_column_origin_name(stmt, i);
        if (table && origin) {
            int notNull = 0, primaryKey = 0, autoInc = 0;
            if (sqlite3_table_column_metadata(db_.handle(), sqlite3_column_database_name(stmt, i), table, origin, nullptr, nullptr,
                                              &notNull, &primaryKey, &autoInc) == SQLITE_OK)
                c.required = primaryKey != 0;
        }
    }

    RowPacketWriter rows;
    for (int i = 0; i < n; ++i)
        rows.AddFieldRaw("c", "string", 1, 0, false);

    qint64 sqliteNs = 0;
    qsizetype packetBytes = 0;
    const qint64 start = nowNs();
    for (;;) {
        if (packetBytes > kMaxReplyBytes)
            refuseTooLarge();
        const qint64 s0 = nowNs();
        const bool more = session.Step(statement);
        sqliteNs += nowNs() - s0;
        if (!more)
            break;
        rows.BeginRow();
        for (int i = 0; i < n; ++i) {
            Column& c = cols[i];
            sqlite3_value* v = sqlite3_column_value(stmt, i);
            const int type = sqlite3_value_type(v);
            packetBytes += 4;
            if (type == SQLITE_NULL) {
                rows.Null();
                continue;
            }
            c.anyValue = true;
            const bool dateValue = sqlite3_value_subtype(v) == unsigned(kDateSubtype);
            if (type == SQLITE_INTEGER) {
                const qint64 x = sqlite3_value_int64(v);
                if (c.kind == ColKind::Date || dateValue) {
                    // A date column may hold the eight digits of a day; else a day number.
                    rows.ValueGbk(x >= 10000101 && x <= 99991231 ? rowpacket::FormatInteger(x) : dateText(double(x)));
                    if (!dateValue)
                        c.allDate = false;
                    continue;
                }
                c.allDate = false;
                if (x < std::numeric_limits<qint32>::min() || x > std::numeric_limits<qint32>::max())
                    c.allInt32 = false;
                // The integer text of the packet, without a heap copy per value.
                char digits[24];
                const auto r = std::to_chars(digits, digits + sizeof digits, x);
                rows.ValueGbk(QByteArrayView(digits, r.ptr - digits));
            } else if (type == SQLITE_FLOAT) {
                const double d = sqlite3_value_double(v);
                if (c.kind == ColKind::Date || dateValue) {
                    rows.ValueGbk(dateText(d));
                    if (!dateValue)
                        c.allDate = false;
                    continue;
                }
                c.allDate = false;
                const bool integral = std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 2147483648.0;
                if (!integral)
                    c.allInt32 = false;
                rows.ValueGbk(integral && c.kind != ColKind::Float ? rowpacket::FormatInteger(qint64(d)) : rowpacket::FormatFloat(d));
            } else {
                c.allDate = c.allInt32 = c.allNumeric = false;
                const auto* p = static_cast<const unsigned char*>(sqlite3_value_blob(v));
                const int len = sqlite3_value_bytes(v);
                packetBytes += len;
                if (type == SQLITE_BLOB || isAscii(p, len)) {
                    rows.ValueGbk(QByteArrayView(reinterpret_cast<const char*>(p), len));
                    c.maxBytes = std::max(c.maxBytes, len);
                } else {
                    const QByteArray gbk = GbkEncode(QString::fromUtf8(reinterpret_cast<const char*>(p), len));
                    rows.ValueGbk(gbk);
                    c.maxBytes = std::max(c.maxBytes, int(gbk.size()));
                }
            }
        }
        rows.EndRow();
    }
    const QByteArray body = rows.Finish();

    RowPacketWriter defs;
    for (int i = 0; i < n; ++i) {
        const Column& c = cols[i];
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        ColKind kind = c.kind;
        if (kind == ColKind::Infer) {
            if (!c.anyValue)
                kind = ColKind::String;
            else if (c.allDate)
                kind = ColKind::Date;
            else if (c.allInt32)
                kind = ColKind::Integer;
            else if (c.allNumeric)
                kind = ColKind::Float;
            else
                kind = ColKind::String;
        }
        switch (kind) {
        case ColKind::Integer: defs.AddField(name, kwfield::ftInteger, 0, 0, c.required); break;
        case ColKind::Float: defs.AddField(name, kwfield::ftFloat, 0, 0, c.required); break;
        case ColKind::Date: defs.AddField(name, kwfield::ftDateTime, 0, 0, c.required); break;
        default: defs.AddField(name, kwfield::ftString, std::max({c.width, c.maxBytes, 1}), 0, c.required); break;
        }
    }
    QByteArray packet = defs.Finish();
    QList<rowpacket::Field> unused;
    const qsizetype firstRow = rowpacket::ReadFields(body.constData(), body.size(), unused);
    packet.append(QByteArrayView(body).sliced(firstRow));
    timing_.sqliteNs = sqliteNs;
    timing_.encodeNs = nowNs() - start - sqliteNs;
    return packet;
}

QByteArray BuildParamsPackage(qint64 rowCount, const ExecSqlRequest& request, const SqlParams& values)
{
    QString xml = u"<?xml version=\"1.0\" standalone=\"yes\"?><PARAMSPKG Version=\"1.0\"><PARAMS RowCount=\""_qs
                  + QString::number(rowCount) + u"\">"_qs;
    for (const QueryParamElement& p : request.params) {
        if (p.paramType < 2 || p.paramType > 4)
            continue;
        QVariant value;
        for (const SqlParam& v : values)
            if (v.name.compare(p.name, Qt::CaseInsensitive) == 0)
                value = v.value;
        QString text;
        if (!value.isNull()) {
            if (p.dataType >= 9 && p.dataType <= 11 && value.canConvert<double>()) {
                const double day = value.toDouble();
                text = request.reduced ? FromDayNumber(day).toString(u"yyyyMMdd'T'HH:mm:ss"_qs)
                                       : QString::number(day - kClientDayZero, 'g', 15);
            } else if (request.reduced && p.dataType >= 15 && p.dataType <= 31) {
                text = QString::fromLatin1(value.toString().toUtf8().toBase64());
            } else if (value.typeId() == QMetaType::Double) {
                text = QString::fromLatin1(rowpacket::FormatFloat(value.toDouble()));
            } else {
                text = value.toString();
            }
        }
        xml += u"<PARAM Name=\""_qs + xmlEscape(p.name) + u"\" Value=\""_qs + xmlEscape(text) + u"\"/>"_qs;
    }
    xml += u"</PARAMS></PARAMSPKG>"_qs;
    return GbkEncode(xml);
}

QByteArray QueryGate::Serve(const QString& service, QByteArrayView request)
{
    QByteArray reply = ServeUnchecked(service, request);
    if (reply.size() > kMaxReplyBytes)
        return GbkEncode(u"ORA-20006: 查询结果超过 %1 MiB, 请缩小查询范围"_qs.arg(kMaxReplyBytes / (1024 * 1024)));
    return reply;
}

QByteArray QueryGate::ServeUnchecked(const QString& service, QByteArrayView request)
{
    try {
        if (!ServiceNames().contains(service))
            throw KwError(u"ORA-20003: 查询服务["_qs + service + u"]不存在"_qs);
        if (requestNesting(request) > kMaxRequestNesting)
            throw KwError(u"ORA-20005: 请求的XML嵌套超过 %1 层"_qs.arg(kMaxRequestNesting));
        const ExecSqlRequest req = ParseExecSqlRequest(request);
        auto guard = db_.lock();
        const SqlFence fence(db_, 0);
        const QHash<QString, QString>* renames = IsHistoryService(service) ? historyRenames() : nullptr;
        const SqlSession session(db_, renames);

        QString sql = req.query;
        SqlParams params = BindParams(req);
        if (!req.queryName.isEmpty()) {
            if (!queries_)
                throw KwError(u"ORA-20001: 查询名["_qs + req.queryName + u"]不存在"_qs);
            ExpandedQuery q = queries_->Expand(req.queryName, req.queryCondition,
                                               [this](const QString& t) { return db_.tableExists(t); });
            sql = q.sql;
            for (SqlParam& p : q.params)
                params.push_back(std::move(p));
        }
        if (sql.trimmed().isEmpty())
            throw KwError(u"ORA-00900: invalid SQL statement"_qs);

        if (req.reduced)
            return ServeDataLayer(session, req, sql, params);
        const bool rows = req.execType == 1 || (req.execType == 0 && IsQueryStatement(sql));
        if (req.execType != 0 && req.execType != 1 && req.execType != 2)
            throw KwError(u"ORA-20004: 执行类型["_qs + QString::number(req.execType) + u"]无效"_qs);
        if (rows) {
            if (IsPlSqlBlock(sql)) {
                session.Execute(sql, params);
                return rowpacket::EmptyPacket();
            }
            Statement stmt = session.Prepare(sql, params);
            return EncodeRows(session, stmt);
        }
        const qint64 count = session.Execute(sql, params);
        return BuildParamsPackage(count, req, params);
    } catch (const KwError& e) {
        QByteArray text = GbkEncode(e.message());
        if (text.isEmpty() || text.startsWith('\x01') || text.startsWith("<?xml"))
            text.prepend("ORA-20000: ");
        return text;
    } catch (const DatabaseError& e) {
        return GbkEncode(SqlSession::OracleError(e.code(), e.message()));
    } catch (const std::exception& e) {
        return QByteArray("ORA-00600: internal error code, arguments: [") + e.what() + "]";
    }
}

}  // namespace gate
