#pragma once
// The fence around the SQL that clients send through the gate: while a SqlFence lives, the
// database connection refuses what no desk statement needs (ATTACH, DETACH, VACUUM, PRAGMAs
// that change anything, triggers) and every table of the back office's own (mw_*, bo_*),
// and each statement runs under the gate's time limit. Refusals fail at prepare time with
// SQLITE_AUTH; the reason is kept for the ORA- text.

#include "backoffice/core/database.h"

#include <QString>

namespace gate {

class SqlFence {
public:
    // db's lock must be held for the fence's lifetime. timeLimitMs 0: the database's own.
    SqlFence(Database& db, int timeLimitMs);
    ~SqlFence();
    SqlFence(const SqlFence&) = delete;
    SqlFence& operator=(const SqlFence&) = delete;

    // Why the last statement was refused, on this thread (empty when it was not).
    static QString LastRefusal();
    // Whether a table belongs to the back office itself.
    static bool IsOwnTable(const char* name);

private:
    Database& db_;
    Database::TimeLimit limit_;
};

}  // namespace gate
