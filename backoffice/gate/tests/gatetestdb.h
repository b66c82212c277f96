#pragma once
// An in-memory database with the back office's schema, the demo seed and the dialect's
// functions, on a fixed clock (2026-03-05 09:08:07, business date 20260305).

#include "backoffice/core/database.h"
#include "backoffice/gate/dialectfunctions.h"
#include "testing/testing.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <vector>

namespace gatetest {

class TestDb {
public:
    TestDb();
    Database& db() { return db_; }
    sqlite3* handle() const { return db_.handle(); }
    void exec(const QString& sql);
    // Rows of a plain SQLite query, each value as text ("<null>" for null).
    std::vector<QStringList> rows(const QString& sqliteSql);
    gate::DialectClock clock;

private:
    Database db_{QStringLiteral(":memory:")};
};

// A request written the way the client's query dataset writes it.
struct RequestParam {
    const char* name;
    int dataType;
    int paramType;
    const char* value;
};
QByteArray ClientRequest(const QString& sql, int execType, const QString& queryName = {}, const QString& condition = {},
                         const std::vector<RequestParam>& params = {}, const QString& sessionId = {});

}  // namespace gatetest
