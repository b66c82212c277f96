#include "backoffice/gate/sqlsession.h"

#include "backoffice/gate/oraclesql.h"
#include "backoffice/gate/plsqlblock.h"
#include "framework/data/common/kwerror.h"

#include <sqlite3.h>

namespace gate {

SqlStatement& SqlStatement::operator=(SqlStatement&& o) noexcept
{
    if (this != &o) {
        sqlite3_finalize(stmt_);
        stmt_ = o.stmt_;
        o.stmt_ = nullptr;
    }
    return *this;
}

SqlStatement::~SqlStatement() { sqlite3_finalize(stmt_); }

void BindSqlValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (value.isNull() || !value.isValid()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        if (utf8.isEmpty())
            sqlite3_bind_null(stmt, index);  // the empty text is null
        else
            sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

QString SqlSession::OracleError(int rc) const
{
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    if (msg.startsWith(u"ORA-"))
        return msg;
    const int primary = rc & 0xff;
    QString ora;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        ora = u"ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"_qs;
    else if (msg.startsWith(u"no such table") || msg.startsWith(u"no such view"))
        ora = u"ORA-00942: table or view does not exist"_qs;
    else if (msg.startsWith(u"no such column") || msg.startsWith(u"no such function") || msg.contains(u"has no column named"))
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

SqlStatement SqlSession::Prepare(const QString& oracleSql, const SqlParams& params) const
{
    const QByteArray sql = RewriteOracleSql(oracleSql, renames_).toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &raw, &tail);
    SqlStatement stmt(raw);
    if (rc != SQLITE_OK)
        throw KwError(OracleError(rc));
    if (!raw)
        throw KwError(u"ORA-00900: invalid SQL statement"_qs);
    const int count = sqlite3_bind_parameter_count(raw);
    size_t positional = 0;
    for (int i = 1; i <= count; ++i) {
        const char* n = sqlite3_bind_parameter_name(raw, i);
        const SqlParam* found = nullptr;
        if (!n || n[0] == '?') {
            while (positional < params.size() && found == nullptr)
                found = &params[positional++];
        } else {
            const QString name = QString::fromUtf8(n + 1);
            for (const SqlParam& p : params)
                if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
                    found = &p;
                    break;
                }
        }
        if (!found)
            throw KwError(u"ORA-01008: not all variables bound"_qs);
        BindSqlValue(raw, i, found->value);
    }
    return stmt;
}

bool SqlSession::Step(sqlite3_stmt* stmt) const
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw KwError(OracleError(rc));
}

qint64 SqlSession::Execute(const QString& oracleSql, SqlParams& params) const
{
    if (IsPlSqlBlock(oracleSql))
        return RunPlSqlBlock(*this, oracleSql, params);
    SqlStatement stmt = Prepare(oracleSql, params);
    while (Step(stmt.get())) {
    }
    return sqlite3_stmt_readonly(stmt.get()) ? 0 : sqlite3_changes64(db_);
}

}  // namespace gate
