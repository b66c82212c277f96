#pragma once
// Runs the client's dialect statements and PL/SQL blocks on the back office's
// database. Every failure is a KwError whose text begins with "ORA-", the way the client's
// error paths expect the back office to answer.

#include "backoffice/core/database.h"
#include "backoffice/gate/sqldialect.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

struct sqlite3_stmt;

namespace gate {

// A column's declared type as the schema writes it, the dialect's names or SQLite's:
// "NUMBER(12,2)" -> {Number, 12, 2}. Both reply writers classify columns from it.
struct DeclaredType {
    enum Kind { Unknown, Integer, BigInt, Number, Float, Date, Blob, Clob, Text };
    Kind kind = Unknown;
    bool hasPrecision = false;
    int precision = 0;
    int scale = 0;
};
DeclaredType ParseDeclaredType(const char* decl);

// A bound value by name (":name" in the text, the name given without the colon).
struct SqlParam {
    QString name;
    QVariant value;     // null QVariant: SQL null
    int paramType = 1;  // 0 unknown, 1 in, 2 out, 3 in/out, 4 result
};
using SqlParams = std::vector<SqlParam>;

class SqlSession {
public:
    // tableRenames (lower-case names) swaps tables, as the history gates read the twins;
    // companyReads (table: its fenced view) the tables a station's statements read.
    explicit SqlSession(Database& db, const QHash<QString, QString>* tableRenames = nullptr,
                        const QHash<QString, QString>* companyReads = nullptr)
        : db_(db), renames_(tableRenames), reads_(companyReads)
    {
    }
    Database& db() const { return db_; }
    // A result column the company fence adds: the row number its views carry for the dialect's
    // rowid, which a star would otherwise hand out as a column of its own.
    bool FenceColumn(sqlite3_stmt* stmt, int column) const;

    // Rewrites, prepares and binds one statement; rows are stepped with Step.
    Statement Prepare(const QString& dialectSql, const SqlParams& params) const;
    // The same for a statement already read into tokens.
    Statement Prepare(std::vector<SqlToken> dialectTokens, const SqlParams& params) const;
    // Binds params as Prepare does: a statement reset to run again with other values.
    void Bind(Statement& stmt, const SqlParams& params) const;
    // Steps once; true for a row, false when done; raises the ORA- text of a failure.
    bool Step(Statement& stmt) const;
    // Runs a statement or a PL/SQL block; returns the rows it changed. Output parameters
    // of a block are written back into params.
    qint64 Execute(const QString& dialectSql, SqlParams& params) const;
    // Plain SQLite text (transaction control), failures as ORA- texts.
    void ExecNative(const char* sql) const;

    // The ORA- text of an SQLite failure.
    static QString DialectError(int code, const QString& message);

private:
    Statement PrepareRewritten(const QString& sql, const SqlParams& params) const;

    Database& db_;
    const QHash<QString, QString>* renames_;
    const QHash<QString, QString>* reads_;
};

}  // namespace gate
