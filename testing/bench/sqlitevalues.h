#pragma once
// One row's values read once each in their stored type, as the back office reads a row before it
// packs it: the SQLite side of the benches' floors.

#include <sqlite3.h>

#include <cstdint>

namespace bench_support {

inline std::int64_t ReadRowValues(sqlite3_stmt* stmt, int columns)
{
    std::int64_t sum = 0;
    for (int c = 0; c < columns; ++c) {
        sqlite3_value* v = sqlite3_column_value(stmt, c);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            sum += sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            sum += std::int64_t(sqlite3_value_double(v));
            break;
        case SQLITE_NULL:
            break;
        default: {
            // Text or blob: its bytes as stored, no conversion.
            const int bytes = sqlite3_value_bytes(v);
            sum += bytes > 0 ? bytes + *static_cast<const char*>(sqlite3_value_blob(v)) : 0;
            break;
        }
        }
    }
    return sum;
}

}  // namespace bench_support
