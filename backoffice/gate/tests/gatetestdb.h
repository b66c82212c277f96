#pragma once
// An in-memory database with the back office's schema, the demo seed and the Oracle
// functions, on a fixed clock (2026-03-05 09:08:07, business date 20260305).

#include "backoffice/gate/oraclefunctions.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <vector>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace gatetest {

class TestDb {
public:
    TestDb();
    ~TestDb();
    sqlite3* db() const { return db_; }
    void exec(const QString& sql) const;
    // Rows of a plain SQLite query, each value as text ("<null>" for null).
    std::vector<QStringList> rows(const QString& sqliteSql) const;
    gate::OracleClock clock;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace gatetest
