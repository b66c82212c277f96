#include "backoffice/gate/querygate.h"

#include "backoffice/gate/datalayergate.h"
#include "backoffice/gate/dialectfunctions.h"
#include "backoffice/gate/sqldialect.h"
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
#include <cstring>
#include <limits>

#include <optional>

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
    bool hidden = false;  // the company fence's row number
    // what the values were
    bool anyValue = false, allInt32 = true, allNumeric = true, allDate = true;
    int maxBytes = 0;
};

// Declared column types of the schema: the dialect's names and SQLite's.
void classifyDeclared(const char* decl, Column& c)
{
    const DeclaredType d = ParseDeclaredType(decl);
    switch (d.kind) {
    case DeclaredType::Integer:
        c.kind = ColKind::Integer;
        break;
    case DeclaredType::Number:
        c.kind = (d.hasPrecision && d.precision <= 9 && d.scale == 0) ? ColKind::Integer : ColKind::Float;
        break;
    case DeclaredType::Float:
    case DeclaredType::BigInt:
        c.kind = ColKind::Float;
        break;
    case DeclaredType::Date:
        c.kind = ColKind::Date;
        break;
    case DeclaredType::Text:
    case DeclaredType::Clob:
        c.kind = ColKind::String;
        c.width = d.precision;
        break;
    default:
        break;
    }
}

// The house's names: "en_" columns hold amounts, prices and ratios, decimals even when every
// value of a reply happens to be whole, so a client that later writes a fraction into one
// (a quote, a ratio) finds a decimal field.
bool DecimalByName(const QByteArray& name)
{
    return name.size() > 3 && (name[0] == 'e' || name[0] == 'E') && (name[1] == 'n' || name[1] == 'N') && name[2] == '_';
}

struct TextScan {
    bool high = false;       // a byte >= 0x80: UTF-8 to be written as GBK
    bool separator = false;  // a byte no value may hold (0x00, 0x01, 0x08)
};

TextScan scanText(const unsigned char* p, int n)
{
    unsigned high = 0, separator = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned c = p[i];
        high |= c;
        separator |= unsigned(c == 0) | unsigned(c == 1) | unsigned(c == 8);
    }
    return {(high & 0x80) != 0, separator != 0};
}

// Bytes written through a cursor: room is made once per value, not per append.
struct ByteSink {
    QByteArray bytes;
    qsizetype used = 0;

    char* room(qsizetype n)
    {
        if (used + n > bytes.size())
            bytes.resize(std::max(bytes.size() * 2, used + n));
        return bytes.data() + used;
    }
    void put(const char* p, qsizetype n)
    {
        if (n > 0)
            std::memcpy(room(n), p, size_t(n));
        used += n;
    }
    void put(char c)
    {
        *room(1) = c;
        ++used;
    }
    void putNumber(qint64 x)
    {
        char* at = room(24);
        used += std::to_chars(at, at + 24, x).ptr - at;
    }
};

// Holds SQLite's mutex of a connection (none in its single-thread modes).
class ConnectionHold {
public:
    explicit ConnectionHold(sqlite3* db) : mutex_(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(mutex_); }
    ~ConnectionHold() { sqlite3_mutex_leave(mutex_); }
    ConnectionHold(const ConnectionHold&) = delete;
    ConnectionHold& operator=(const ConnectionHold&) = delete;

private:
    sqlite3_mutex* mutex_;
};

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

// No request needs more: the package, its session, parameters and their values.
constexpr int kMaxRequestNesting = 32;

QString tooLargeText(qsizetype limit)
{
    return u"ORA-20006: 查询结果超过 %1 MiB, 请缩小查询范围"_qs.arg(limit / (1024 * 1024));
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

QueryGate::QueryGate(Database& db, const NamedQueryRegistry* queries, qsizetype maxReplyBytes)
    : db_(db), queries_(queries), maxReplyBytes_(maxReplyBytes)
{
}

const QStringList& QueryGate::ServiceNames()
{
    static const QStringList names{u"EXECSQL"_qs, u"EXECSQL_RC"_qs, u"EXECSQL_HIS"_qs, u"EXECSQLHIS"_qs};
    return names;
}

bool QueryGate::IsHistoryService(const QString& service)
{
    return service == u"EXECSQL_HIS" || service == u"EXECSQLHIS";
}

void QueryGate::noteRows(qint64 ns)
{
    std::lock_guard lock(mutex_);
    timing_.rowsNs = ns;
}

QueryGate::Timing QueryGate::LastTiming() const
{
    std::lock_guard lock(mutex_);
    return timing_;
}

QHash<QString, QString> QueryGate::historyRenames(Database& db)
{
    const int version = db.scalar(u"pragma schema_version"_qs).toInt();
    {
        std::lock_guard lock(mutex_);
        if (version == renamesVersion_)
            return renames_;
    }
    QHash<QString, QString> renames;
    QStringList tables;
    Statement st = db.prepare(u"select lower(name) from sqlite_master where type in ('table','view')"_qs);
    while (st.step())
        tables << st.text(0);
    for (const QString& t : tables)
        if (t.startsWith(u"this") && t.size() > 4 && tables.contains(u"t"_qs + t.mid(4)))
            renames.insert(u"t"_qs + t.mid(4), t);
    std::lock_guard lock(mutex_);
    renames_ = renames;
    renamesVersion_ = version;
    return renames;
}

QueryGate::CompanyFence QueryGate::companyFence(Database& db)
{
    const int version = db.scalar(u"pragma schema_version"_qs).toInt();
    {
        std::lock_guard lock(mutex_);
        if (version == fenceVersion_)
            return fence_;
    }
    CompanyFence fence;
    Statement st = db.prepare(u"select lower(name) from sqlite_master where type = 'view' and name like 'bo\\_read\\_%' "
                              "escape '\\'"_qs);
    while (st.step()) {
        const QString view = st.text(0);
        const QString table = view.mid(8);
        fence.views.insert(table, view);
        fence.tables.insert(table);
    }
    std::lock_guard lock(mutex_);
    fence_ = fence;
    fenceVersion_ = version;
    return fence;
}

QByteArray QueryGate::EncodeRows(const SqlSession& session, Statement& statement)
{
    sqlite3_stmt* stmt = statement.handle();
    const int n = sqlite3_column_count(stmt);
    const qint64 start = nowNs();
    if (n == 0) {
        while (session.Step(statement)) { }
        noteRows(nowNs() - start);
        return rowpacket::EmptyPacket();
    }
    std::vector<Column> cols(n);
    std::vector<QByteArray> names(n);
    qsizetype defsRoom = 64;
    for (int i = 0; i < n; ++i) {
        Column& c = cols[i];
        classifyDeclared(sqlite3_column_decltype(stmt, i), c);
        c.hidden = session.FenceColumn(stmt, i);
        const char* table = sqlite3_column_table_name(stmt, i);
        const char* origin = sqlite3_column_origin_name(stmt, i);
        if (table && origin) {
            int notNull = 0, primaryKey = 0, autoInc = 0;
            if (sqlite3_table_column_metadata(sqlite3_db_handle(stmt), sqlite3_column_database_name(stmt, i), table, origin,
                                              nullptr, nullptr, &notNull, &primaryKey, &autoInc) == SQLITE_OK)
                c.required = primaryKey != 0;
        }
        names[i] = GbkEncode(QString::fromUtf8(sqlite3_column_name(stmt, i)));
        // name, type, width, scale, flag and their separators
        defsRoom += names[i].size() + 40;
    }

    // The rows are written behind room for the definitions, which are known only after the
    // last row (types and widths come from the values): they go into that room at the end,
    // and the packet is the one buffer.
    ByteSink packet;
    packet.bytes.resize(std::max<qsizetype>(defsRoom, 64 * 1024));
    packet.used = defsRoom;
    ByteSink row;
    row.bytes.resize(1024);
    char number[400];
    {
        // Every step and column read below takes SQLite's connection mutex; held here, each
        // of them only re-enters it.
        const ConnectionHold hold(sqlite3_db_handle(stmt));
        while (session.Step(statement)) {
            row.used = 0;
            for (int i = 0; i < n; ++i) {
                Column& c = cols[i];
                if (c.hidden)
                    continue;
                sqlite3_value* v = sqlite3_column_value(stmt, i);
                const int type = sqlite3_value_type(v);
                if (type == SQLITE_NULL) {
                    row.put(rowpacket::kSep);
                    continue;
                }
                c.anyValue = true;
                const bool dateValue = sqlite3_value_subtype(v) == unsigned(kDateSubtype);
                if (type == SQLITE_INTEGER) {
                    const qint64 x = sqlite3_value_int64(v);
                    if (c.kind == ColKind::Date || dateValue) {
                        // A date column may hold the eight digits of a day; else a day number.
                        if (x >= 10000101 && x <= 99991231) {
                            row.putNumber(x);
                        } else {
                            const QByteArray text = dateText(double(x));
                            row.put(text.constData(), text.size());
                        }
                        row.put(rowpacket::kSep);
                        if (!dateValue)
                            c.allDate = false;
                        continue;
                    }
                    c.allDate = false;
                    if (x < std::numeric_limits<qint32>::min() || x > std::numeric_limits<qint32>::max())
                        c.allInt32 = false;
                    row.putNumber(x);
                    row.put(rowpacket::kSep);
                } else if (type == SQLITE_FLOAT) {
                    const double d = sqlite3_value_double(v);
                    if (c.kind == ColKind::Date || dateValue) {
                        const QByteArray text = dateText(d);
                        row.put(text.constData(), text.size());
                        row.put(rowpacket::kSep);
                        if (!dateValue)
                            c.allDate = false;
                        continue;
                    }
                    c.allDate = false;
                    const bool integral = std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 2147483648.0;
                    if (!integral)
                        c.allInt32 = false;
                    if (integral && c.kind != ColKind::Float) {
                        row.putNumber(qint64(d));
                    } else if (std::isfinite(d)) {
                        const auto r = std::to_chars(number, number + sizeof number, d, std::chars_format::fixed);
                        if (r.ec == std::errc())
                            row.put(number, r.ptr - number);
                    }
                    row.put(rowpacket::kSep);
                } else {
                    c.allDate = c.allInt32 = c.allNumeric = false;
                    const auto* p = static_cast<const unsigned char*>(sqlite3_value_blob(v));
                    const int len = sqlite3_value_bytes(v);
                    const QByteArrayView bytes(reinterpret_cast<const char*>(p), len);
                    const TextScan scan = scanText(p, len);
                    if (scan.separator)
                        rowpacket::CheckValue(bytes);  // refuses it
                    if (type == SQLITE_BLOB || !scan.high) {
                        row.put(bytes.data(), len);
                        c.maxBytes = std::max(c.maxBytes, len);
                    } else {
                        const qsizetype at = row.used;
                        row.bytes.resize(at);
                        GbkAppendUtf8(bytes, row.bytes);
                        row.used = row.bytes.size();
                        c.maxBytes = std::max(c.maxBytes, int(row.used - at));
                    }
                    row.put(rowpacket::kSep);
                }
            }
            // length text, 0x01, the values, 0x08
            char* at = packet.room(row.used + 16);
            char* o = std::to_chars(at, at + 16, row.used).ptr;
            *o++ = rowpacket::kSep;
            if (row.used > 0)
                std::memcpy(o, row.bytes.constData(), size_t(row.used));
            o += row.used;
            *o++ = rowpacket::kEnd;
            packet.used += o - at;
            if (packet.used > maxReplyBytes_)
                throw KwError(tooLargeText(maxReplyBytes_));
        }
    }
    packet.bytes.resize(packet.used);

    RowPacketWriter defs;
    for (int i = 0; i < n; ++i) {
        const Column& c = cols[i];
        if (c.hidden)
            continue;
        ColKind kind = c.kind;
        if (kind == ColKind::Infer) {
            if (!c.anyValue)
                kind = ColKind::String;
            else if (c.allDate)
                kind = ColKind::Date;
            else if (c.allInt32 && !DecimalByName(names[i]))
                kind = ColKind::Integer;
            else if (c.allNumeric)
                kind = ColKind::Float;
            else
                kind = ColKind::String;
        }
        switch (kind) {
        case ColKind::Integer:
            defs.AddFieldRaw(names[i], rowpacket::TypeTextOf(kwfield::ftInteger), 0, 0, c.required);
            break;
        case ColKind::Float:
            defs.AddFieldRaw(names[i], rowpacket::TypeTextOf(kwfield::ftFloat), 0, 0, c.required);
            break;
        case ColKind::Date:
            defs.AddFieldRaw(names[i], rowpacket::TypeTextOf(kwfield::ftDateTime), 0, 0, c.required);
            break;
        default:
            defs.AddFieldRaw(names[i], rowpacket::TypeTextOf(kwfield::ftString), std::max({c.width, c.maxBytes, 1}), 0,
                             c.required);
            break;
        }
    }
    const QByteArray head = defs.Finish();
    QByteArray out = std::move(packet.bytes);
    if (head.size() <= defsRoom) {
        std::memcpy(out.data() + defsRoom - head.size(), head.constData(), size_t(head.size()));
        out.remove(0, defsRoom - head.size());  // moves the start, not the bytes
    } else {
        out.replace(0, defsRoom, head);
    }
    noteRows(nowNs() - start);
    return out;
}

QByteArray BuildParamsPackage(qint64 rowCount, const ExecSqlRequest& request, const SqlParams& values)
{
    QString xml = u"<?xml version=\"1.0\" standalone=\"yes\"?><PARAMSPKG Version=\"1.0\"><PARAMS RowCount=\""_qs +
                  QString::number(rowCount) + u"\">"_qs;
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
    QByteArray reply = ServeUnchecked(service, request, nullptr, 0);
    if (reply.size() > maxReplyBytes_)
        return GbkEncode(tooLargeText(maxReplyBytes_));
    return reply;
}

QByteArray QueryGate::Serve(const QString& service, QByteArrayView request, qint64 callerOperator, quint64 connection)
{
    QByteArray reply = ServeUnchecked(service, request, &callerOperator, connection);
    if (reply.size() > maxReplyBytes_)
        return GbkEncode(tooLargeText(maxReplyBytes_));
    return reply;
}

namespace {

// A named query that names :caller_operator_no gets the operator the connection speaks for
// (-1 for nobody), never a value from the request.
void BindCallerOperator(const QString& sql, SqlParams& params, const qint64* callerOperator)
{
    static const QRegularExpression caller(QStringLiteral(R"(:caller_operator_no\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (!caller.match(sql).hasMatch())
        return;
    std::erase_if(params,
                  [](const SqlParam& p) { return p.name.compare(u"caller_operator_no"_qs, Qt::CaseInsensitive) == 0; });
    params.push_back(SqlParam{u"caller_operator_no"_qs, QVariant(callerOperator ? *callerOperator : qint64(-1)), 1});
}

// Named queries that hand the caller a stored secret, each behind its own check of his rights;
// their conditions only filter the rows the template gives (no subquery passes the filter
// check), so they reach no other row's secret.
bool ReadsSecrets(const QString& queryName)
{
    static const QStringList names{u"LiquidateStatus"_qs, u"AssetCapitalAccount"_qs, u"OperatorLevel2"_qs};
    return names.contains(queryName, Qt::CaseInsensitive);
}

// Sequences keep their state on the writer; everything else a query calls only reads.
bool CallsSequence(const QString& sql)
{
    return sql.contains(u"nextval", Qt::CaseInsensitive) || sql.contains(u"currval", Qt::CaseInsensitive);
}

}  // namespace

bool QueryGate::Shares::enter(quint64 connection, bool anonymous, bool writer, int readers, int waitMs)
{
    const int share = std::max(1, readers / 4);
    std::unique_lock lock(mutex_);
    const bool turn = left_.wait_for(lock, std::chrono::milliseconds(waitMs), [&] {
        if (writer)
            return !writing_.contains(connection);
        return reading_.value(connection) < share && (!anonymous || anonymousReading_ < share);
    });
    if (!turn)
        return false;
    if (writer) {
        writing_.insert(connection);
    } else {
        ++reading_[connection];
        if (anonymous)
            ++anonymousReading_;
    }
    return true;
}

void QueryGate::Shares::leave(quint64 connection, bool anonymous, bool writer)
{
    {
        std::lock_guard lock(mutex_);
        if (writer) {
            writing_.remove(connection);
        } else {
            if (--reading_[connection] <= 0)
                reading_.remove(connection);
            if (anonymous)
                --anonymousReading_;
        }
    }
    left_.notify_all();
}

QByteArray QueryGate::ServeUnchecked(const QString& service, QByteArrayView request, const qint64* callerOperator,
                                     quint64 connection)
{
    // A station waits for its share no longer than its statements may run.
    const bool station = callerOperator != nullptr;
    const bool anonymous = station && *callerOperator <= 0;
    const int limit = db_.statementTimeLimit();
    const int waitMs = anonymous ? kAnonymousReadMs : limit > 0 ? limit : 30000;
    struct Turn {
        Shares& shares;
        quint64 connection;
        bool anonymous, writer;
        Turn(Shares& s, quint64 c, bool a, bool w) : shares(s), connection(c), anonymous(a), writer(w) { }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() { shares.leave(connection, anonymous, writer); }
    };
    const auto busy = [] { return GbkEncode(u"ORA-00054: 本连接同时进行的查询过多，请稍后再试"_qs); };
    try {
        if (!ServiceNames().contains(service))
            throw KwError(u"ORA-20003: 查询服务["_qs + service + u"]不存在"_qs);
        if (requestNesting(request) > kMaxRequestNesting)
            throw KwError(u"ORA-20005: 请求的XML嵌套超过 %1 层"_qs.arg(kMaxRequestNesting));
        const ExecSqlRequest req = ParseExecSqlRequest(request);
        // A plain query runs on a reader of its own, beside the writer and the other readers;
        // whatever else, or a query that turns out to write, waits for the writer.
        if (req.execType != 2 && req.transactionCode == 0 && !req.fetchBlob && db_.readerLimit() > 0) {
            std::optional<Turn> turn;
            if (station) {
                if (!shares_.enter(connection, anonymous, false, db_.readerLimit(), waitMs))
                    return busy();
                turn.emplace(shares_, connection, anonymous, false);
            }
            if (Database::ReaderLease lease = db_.reader()) {
                if (std::optional<QByteArray> reply = ServeOn(lease.db(), true, service, req, callerOperator))
                    return *std::move(reply);
            }
        }
        std::optional<Turn> turn;
        if (station) {
            if (!shares_.enter(connection, anonymous, true, 0, waitMs))
                return busy();
            turn.emplace(shares_, connection, anonymous, true);
        }
        auto guard = db_.lock();
        struct CallEnd {
            Database& db;
            ~CallEnd() { db.noteCallEnded(); }
        } end{db_};
        return *ServeOn(db_, false, service, req, callerOperator);
    } catch (const KwError& e) {
        QByteArray text = GbkEncode(e.message());
        if (text.isEmpty() || text.startsWith('\x01') || text.startsWith("<?xml"))
            text.prepend("ORA-20000: ");
        return text;
    } catch (const DatabaseError& e) {
        return GbkEncode(SqlSession::DialectError(e.code(), e.message()));
    } catch (const std::exception& e) {
        return QByteArray("ORA-00600: internal error code, arguments: [") + e.what() + "]";
    }
}

std::optional<QByteArray> QueryGate::ServeOn(Database& db, bool reading, const QString& service, const ExecSqlRequest& req,
                                             const qint64* callerOperator)
{
    std::optional<RuleWriteRights> rules;
    // Who asks and his company, for a named query's :l_operator_no and :l_company_no.
    QHash<QString, QString> caller;
    if (callerOperator) {
        rules = RuleWriteRights::Of(db, *callerOperator);
        const QVariant company = db.scalar(QStringLiteral("select l_company_no from main.toperator where l_operator_no = ?"),
                                           {*callerOperator});
        caller.insert(u"l_operator_no"_qs, QString::number(*callerOperator > 0 ? *callerOperator : -1));
        caller.insert(u"l_company_no"_qs, company.isValid() && !company.isNull() ? company.toString() : u"-1"_qs);
        caller.insert(u"history"_qs, IsHistoryService(service) ? u"1"_qs : u"0"_qs);
    }
    // A station with no login reads briefly; the limit of a station's writes is set below,
    // once the request shows it is one.
    const bool anonymous = callerOperator && *callerOperator <= 0;
    const SqlFence fence(db, anonymous ? kAnonymousReadMs : 0, rules ? &*rules : nullptr);
    std::optional<Database::TimeLimit> writeLimit;
    const auto writing = [&] {
        if (callerOperator && !anonymous)
            writeLimit.emplace(db, kStationWriteMs);
    };
    const SessionOperatorScope speaker(callerOperator ? *callerOperator : -1);
    QHash<QString, QString> renames;
    if (IsHistoryService(service))
        renames = historyRenames(db);
    // A station reads a company's rows only through their fenced views: its own company's and
    // the system's, and none before it logs in. The back office's own calls read everything.
    const CompanyFence companyViews = callerOperator ? companyFence(db) : CompanyFence();
    const SqlFence::CompanyReads companyReads(callerOperator ? &companyViews.tables : nullptr);
    const SqlSession session(db, IsHistoryService(service) ? &renames : nullptr,
                             callerOperator ? &companyViews.views : nullptr);

    QString sql = req.query;
    SqlParams params = BindParams(req);
    std::optional<SqlFence::SecretRead> secrets;
    if (!req.queryName.isEmpty()) {
        if (ReadsSecrets(req.queryName))
            secrets.emplace();
        if (!queries_)
            throw KwError(u"ORA-20001: 查询名["_qs + req.queryName + u"]不存在"_qs);
        ExpandedQuery q = queries_->Expand(
            req.queryName, req.queryCondition, [&db](const QString& t) { return db.tableExists(t); },
            callerOperator ? &caller : nullptr);
        sql = q.sql;
        for (SqlParam& p : q.params)
            params.push_back(std::move(p));
        BindCallerOperator(sql, params, callerOperator);
    }
    if (sql.trimmed().isEmpty())
        throw KwError(u"ORA-00900: invalid SQL statement"_qs);

    if (req.reduced) {
        // "with" may open an insert: only a plain select is sure to read.
        const bool plain = sql.trimmed().startsWith(u"select", Qt::CaseInsensitive) && !IsPlSqlBlock(sql) &&
                           !CallsSequence(sql);
        if (reading && !plain)
            return std::nullopt;
        if (!plain || req.transactionCode != 0)
            writing();
        return ServeDataLayer(session, req, sql, params);
    }
    const bool rows = req.execType == 1 || (req.execType == 0 && IsQueryStatement(sql));
    if (req.execType != 0 && req.execType != 1 && req.execType != 2)
        throw KwError(u"ORA-20004: 执行类型["_qs + QString::number(req.execType) + u"]无效"_qs);
    if (reading && (!rows || IsPlSqlBlock(sql) || CallsSequence(sql)))
        return std::nullopt;
    if (!rows || IsPlSqlBlock(sql) || CallsSequence(sql) || req.transactionCode != 0 || req.fetchBlob)
        writing();
    if (rows) {
        if (IsPlSqlBlock(sql)) {
            session.Execute(sql, params);
            return rowpacket::EmptyPacket();
        }
        Statement stmt = session.Prepare(sql, params);
        if (reading && !sqlite3_stmt_readonly(stmt.handle()))
            return std::nullopt;
        if (!sqlite3_stmt_readonly(stmt.handle()))
            writing();
        return EncodeRows(session, stmt);
    }
    const qint64 count = session.Execute(sql, params);
    return BuildParamsPackage(count, req, params);
}

}  // namespace gate
