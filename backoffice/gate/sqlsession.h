#pragma once
// Runs the client's Oracle-dialect statements and PL/SQL blocks on one SQLite connection.
// Every failure is a KwError whose text begins with "ORA-", the way the client's error
// paths expect the back office to answer.

#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace gate {

// A bound value by name (":name" in the text, the name given without the colon).
struct SqlParam {
    QString name;
    QVariant value;      // null QVariant: SQL null
    int paramType = 1;   // 0 unknown, 1 in, 2 out, 3 in/out, 4 result
};
using SqlParams = std::vector<SqlParam>;

// A prepared statement that finalizes itself.
class SqlStatement {
public:
    SqlStatement() = default;
    explicit SqlStatement(sqlite3_stmt* s) : stmt_(s) {}
    SqlStatement(SqlStatement&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
    SqlStatement& operator=(SqlStatement&& o) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    ~SqlStatement();
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

class SqlSession {
public:
    explicit SqlSession(sqlite3* db, const QHash<QString, QString>* tableRenames = nullptr)
        : db_(db), renames_(tableRenames) {}
    sqlite3* db() const { return db_; }

    // Rewrites, prepares and binds one statement; rows are stepped by the caller.
    SqlStatement Prepare(const QString& oracleSql, const SqlParams& params) const;
    // Steps once; true for a row, false when done; raises the ORA- text of a failure.
    bool Step(sqlite3_stmt* stmt) const;
    // Runs a statement or a PL/SQL block; returns the rows it changed. Output parameters
    // of a block are written back into params.
    qint64 Execute(const QString& oracleSql, SqlParams& params) const;

    // The ORA- text of the connection's last error.
    QString OracleError(int rc) const;

private:
    sqlite3* db_;
    const QHash<QString, QString>* renames_;
};

// Binds one value to a parameter index.
void BindSqlValue(sqlite3_stmt* stmt, int index, const QVariant& value);

}  // namespace gate
