/*
 * Takes a client's dialect SQL through rewriting, preparing, binding and stepping on the SQLite
 * connection. Both Prepare overloads apply the session's two table maps and meet in
 * PrepareRewritten, which prepares the text and binds the values. Execute steps such a statement
 * to its end, or hands a PL/SQL block to RunPlSqlBlock together with this session. Each
 * DatabaseError caught on the way leaves as a KwError worded by DialectError. The session keeps
 * only a reference and two pointers, so the database and both maps must outlive it.
 */
#include "backoffice/gate/sqlsession.h"

#include <QRegularExpression>

#include "backoffice/gate/sqldialect.h"
#include "backoffice/gate/plsqlblock.h"
#include "backoffice/gate/sqlfence.h"
#include "framework/data/common/kwerror.h"

#include <sqlite3.h>

#include <optional>

namespace gate {

// Codes with a meaning of their own are tested first, the message text after them. Extended codes
// are cut to their low byte: SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY.
QString SqlSession::DialectError(int rc, const QString& msg)
{
    // A message that already carries an ORA- number passes unchanged, so it is not wrapped a
    // second time.
    if (msg.startsWith(u"ORA-"))
        return msg;
    const int primary = rc & 0xff;
    QString ora;
    if (primary == SQLITE_AUTH) {
        // The fence keeps its reason per thread, so this must run on the thread whose statement
        // was refused. Without a reason SQLite's own message stands in.
        const QString why = SqlFence::LastRefusal();
        return u"ORA-01031: insufficient privileges ("_qs + (why.isEmpty() ? msg : why) + u")"_qs;
    }
    // Constraint failures share one primary code, so below the code tests only the start of the
    // message tells a duplicate key from a null or a failed check.
    if (primary == SQLITE_INTERRUPT)
        ora = u"ORA-01013: user requested cancel of current operation"_qs;
    else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        ora = u"ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"_qs;
    else if (msg.startsWith(u"no such table") || msg.startsWith(u"no such view"))
        ora = u"ORA-00942: table or view does not exist"_qs;
    else if (msg.startsWith(u"no such column") || msg.startsWith(u"no such function") ||
             msg.contains(u"has no column named"))
        ora = u"ORA-00904: invalid identifier"_qs;
    else if (msg.startsWith(u"wrong number of arguments"))
        ora = u"ORA-00909: invalid number of arguments"_qs;
    else if (msg.startsWith(u"ambiguous column"))
        ora = u"ORA-00918: column ambiguously defined"_qs;
    else if (msg.startsWith(u"UNIQUE constraint") || msg.startsWith(u"PRIMARY KEY"))
        ora = u"ORA-00001: unique constraint violated"_qs;
    else if (msg.startsWith(u"NOT NULL constraint"))
        ora = u"ORA-01400: cannot insert NULL"_qs;
    else if (msg.startsWith(u"CHECK constraint"))
        ora = u"ORA-02290: check constraint violated"_qs;
    else if (msg.startsWith(u"FOREIGN KEY"))
        ora = u"ORA-02291: integrity constraint violated - parent key not found"_qs;
    else if (msg.contains(u"syntax error") || msg.startsWith(u"incomplete input"))
        ora = u"ORA-00900: invalid SQL statement"_qs;
    else if (msg.startsWith(u"misuse of window function"))
        ora = u"ORA-00934: group function is not allowed here"_qs;
    else
        ora = u"ORA-20000: statement failed"_qs;
    return ora + u" ("_qs + msg + u")"_qs;
}

Statement SqlSession::Prepare(const QString& dialectSql, const SqlParams& params) const
{
    return PrepareRewritten(RewriteDialectSql(dialectSql, renames_, reads_), params);
}

Statement SqlSession::Prepare(std::vector<SqlToken> dialectTokens, const SqlParams& params) const
{
    return PrepareRewritten(RewriteDialectTokens(std::move(dialectTokens), renames_, reads_), params);
}

namespace {

// The table a rewritten statement writes, in lower case; empty for one that only reads.
QString WrittenTable(const QString& sql)
{
    // Matches only at the start of the statement and ignores case: "INSERT OR REPLACE INTO
    // TFundInfo ..." gives "tfundinfo", and a select gives the empty text.
    static const QRegularExpression target(
        QStringLiteral(
            R"(^\s*(?:update|(?:insert|replace)(?:\s+or\s+\w+)?\s+into|delete\s+from)\s+([A-Za-z_][A-Za-z0-9_$#]*))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = target.match(sql);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

}  // namespace

bool SqlSession::FenceColumn(sqlite3_stmt* stmt, int column) const
{
    if (!reads_ || reads_->isEmpty())
        return false;
    // SQLite reports the table a column originates from, even through a view, so the name can be
    // looked up among the lower-case keys. An expression has no origin table, gets null here and
    // is never a fence column.
    const char* name = sqlite3_column_name(stmt, column);
    const char* table = sqlite3_column_table_name(stmt, column);
    return name && table && QLatin1String(name).compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 &&
           reads_->contains(QString::fromUtf8(table).toLower());
}

Statement SqlSession::PrepareRewritten(const QString& sql, const SqlParams& params) const
{
    try {
        // The optional lets the guard exist only for sessions with company reads, yet live through
        // both prepare and bind. Leaving the try block ends it, by return or by exception.
        std::optional<SqlFence::StationPrepare> station;
        if (reads_)
            station.emplace(WrittenTable(sql));
        Statement stmt = db_.prepare(sql);
        Bind(stmt, params);
        return stmt;
    } catch (const DatabaseError& e) {
        throw KwError(DialectError(e.code(), e.message()));
    }
}

// SQLite gives a repeated name one index, so ":x" used twice is bound once. Each "?" takes the
// next entry of params, counted from the first and apart from the named ones.
void SqlSession::Bind(Statement& stmt, const SqlParams& params) const
{
    try {
        sqlite3_stmt* raw = stmt.handle();
        const int count = sqlite3_bind_parameter_count(raw);
        size_t positional = 0;
        for (int i = 1; i <= count; ++i) {
            const char* n = sqlite3_bind_parameter_name(raw, i);
            const SqlParam* found = nullptr;
            if (!n || n[0] == '?') {
                if (positional < params.size())
                    found = &params[positional++];
            } else {
                // Skips the prefix character, so ":L_DATE" finds "l_date". With duplicate names
                // the first entry wins.
                const QString name = QString::fromUtf8(n + 1);
                for (const SqlParam& p : params)
                    if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
                        found = &p;
                        break;
                    }
            }
            // SQLite would read an unbound parameter as null and run the statement anyway, so a
            // missing value has to be raised here. Surplus params are ignored.
            if (!found)
                throw KwError(u"ORA-01008: not all variables bound"_qs);
            const bool emptyText = found->value.typeId() == QMetaType::QString && found->value.toString().isEmpty();
            stmt.bind(i, emptyText ? QVariant() : found->value);  // the empty text is null
        }
    } catch (const DatabaseError& e) {
        throw KwError(DialectError(e.code(), e.message()));
    }
}

bool SqlSession::Step(Statement& stmt) const
{
    try {
        return stmt.step();
    } catch (const DatabaseError& e) {
        throw KwError(DialectError(e.code(), e.message()));
    }
}

// The text skips the dialect rewrite and is read as Latin-1, so UTF-8 characters outside ASCII
// would arrive garbled.
void SqlSession::ExecNative(const char* sql) const
{
    try {
        db_.exec(QString::fromLatin1(sql));
    } catch (const DatabaseError& e) {
        throw KwError(DialectError(e.code(), e.message()));
    }
}

qint64 SqlSession::Execute(const QString& dialectSql, SqlParams& params) const
{
    // Only a block can write into params; the plain path below just reads them.
    if (IsPlSqlBlock(dialectSql))
        return RunPlSqlBlock(*this, dialectSql, params);
    Statement stmt = Prepare(dialectSql, params);
    // Only rows this statement changed: after DDL or a PRAGMA the connection's count is
    // still the previous statement's.
    const qint64 before = sqlite3_total_changes64(db_.handle());
    // Runs to completion, since the change count is set only when a statement finishes. Rows of a
    // query are dropped.
    while (Step(stmt)) { }
    // The total also counts rows changed by triggers, so it only shows that something changed. An
    // update of 3 rows whose trigger writes one row each moves the total by 6, and 3 is returned.
    return sqlite3_total_changes64(db_.handle()) == before ? 0 : sqlite3_changes64(db_.handle());
}

DeclaredType ParseDeclaredType(const char* decl)
{
    DeclaredType d;
    // SQLite has no declared type for an expression column and gives null, which stays Unknown.
    if (!decl)
        return d;
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([A-Za-z0-9_ ]+?)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"));
    const auto m = re.match(QString::fromUtf8(decl));
    if (!m.hasMatch())
        return d;
    const QString t = m.captured(1).toUpper();
    // Missing groups convert to 0, so this flag alone tells a bare "NUMBER" from one with a
    // precision. "NUMBER(8)" gives true, 8 and scale 0.
    d.hasPrecision = !m.captured(2).isEmpty();
    d.precision = m.captured(2).toInt();
    d.scale = m.captured(3).toInt();
    // Whole names are compared, so "LONG RAW" is a Blob while "LONG" is a Clob. The looser CHAR
    // test comes last and takes names such as VARCHAR2; a name that fits nowhere stays Unknown.
    if (t == u"INTEGER" || t == u"INT" || t == u"SMALLINT" || t == u"TINYINT")
        d.kind = DeclaredType::Integer;
    else if (t == u"BIGINT")
        d.kind = DeclaredType::BigInt;
    else if (t == u"NUMBER" || t == u"NUMERIC" || t == u"DECIMAL")
        d.kind = DeclaredType::Number;
    else if (t == u"REAL" || t == u"FLOAT" || t == u"DOUBLE" || t == u"DOUBLE PRECISION")
        d.kind = DeclaredType::Float;
    else if (t == u"DATE" || t == u"DATETIME" || t == u"TIMESTAMP")
        d.kind = DeclaredType::Date;
    else if (t == u"BLOB" || t == u"RAW" || t == u"LONG RAW")
        d.kind = DeclaredType::Blob;
    else if (t == u"CLOB" || t == u"LONG")
        d.kind = DeclaredType::Clob;
    else if (t.contains(u"CHAR") || t == u"TEXT")
        d.kind = DeclaredType::Text;
    return d;
}

}  // namespace gate
