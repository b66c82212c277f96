#include "backoffice/gate/sqlfence.h"

#include <sqlite3.h>

#include <cstring>
#include <initializer_list>
#include <strings.h>

namespace gate {

namespace {

thread_local QString tlsRefusal;

int Refuse(const QString& why)
{
    tlsRefusal = why;
    return SQLITE_DENY;
}

QString Name(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// Reading the schema is allowed (the gate looks up tables and history twins); writing it is not.
bool IsSchemaTable(const char* t)
{
    return t && strncasecmp(t, "sqlite_", 7) == 0;
}

bool OneOf(const char* name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name && strcasecmp(name, n) == 0)
            return true;
    return false;
}

// PRAGMAs a statement may read: those that describe a table (their argument names it) and
// counters read without a value; any other PRAGMA, or one of these given a value, changes
// something and is refused.
bool ReadOnlyPragma(const char* name, const char* arg)
{
    if (OneOf(name, {"table_info", "table_xinfo", "index_list", "index_info", "index_xinfo", "foreign_key_list"}))
        return true;
    return !arg && OneOf(name, {"schema_version", "user_version", "data_version"});
}

int Authorize(void*, int action, const char* a1, const char* a2, const char* dbName, const char*)
{
    if (dbName && strcasecmp(dbName, "main") != 0 && strcasecmp(dbName, "temp") != 0)
        return Refuse(QStringLiteral("database %1 is not open to the query gate").arg(Name(dbName)));
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return SQLITE_OK;
    case SQLITE_READ:
        if (SqlFence::IsOwnTable(a1))
            return Refuse(QStringLiteral("table %1 is not open to the query gate").arg(Name(a1)));
        return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        // DDL writes the schema table itself; a statement that writes it by hand is refused
        // by the connection's defensive mode.
        if (SqlFence::IsOwnTable(a1))
            return Refuse(QStringLiteral("table %1 is not open to the query gate").arg(Name(a1)));
        return SQLITE_OK;
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_ALTER_TABLE:  // a1: database, a2: table
    case SQLITE_ANALYZE:
    case SQLITE_REINDEX: {
        const char* table = action == SQLITE_ALTER_TABLE ? a2 : a1;
        if (SqlFence::IsOwnTable(table) || IsSchemaTable(table))
            return Refuse(QStringLiteral("table %1 is not open to the query gate").arg(Name(table)));
        return SQLITE_OK;
    }
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:  // a1: index, a2: table
        if (SqlFence::IsOwnTable(a2) || IsSchemaTable(a2) || SqlFence::IsOwnTable(a1))
            return Refuse(QStringLiteral("table %1 is not open to the query gate").arg(Name(a2)));
        return SQLITE_OK;
    case SQLITE_PRAGMA:
        if (ReadOnlyPragma(a1, a2))
            return SQLITE_OK;
        return Refuse(QStringLiteral("PRAGMA %1 is not open to the query gate").arg(Name(a1)));
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return Refuse(QStringLiteral("ATTACH and DETACH are not open to the query gate"));
    default:
        // Triggers would run later under the back office's own statements; virtual tables
        // reach outside the database.
        return Refuse(QStringLiteral("this statement is not open to the query gate"));
    }
}

}  // namespace

bool SqlFence::IsOwnTable(const char* name)
{
    return name && (strncasecmp(name, "mw_", 3) == 0 || strncasecmp(name, "bo_", 3) == 0);
}

SqlFence::SqlFence(Database& db, int timeLimitMs) : db_(db), limit_(db, timeLimitMs)
{
    tlsRefusal.clear();
    sqlite3_set_authorizer(db_.handle(), Authorize, nullptr);
}

SqlFence::~SqlFence()
{
    sqlite3_set_authorizer(db_.handle(), nullptr, nullptr);
}

QString SqlFence::LastRefusal()
{
    return tlsRefusal;
}

}  // namespace gate
