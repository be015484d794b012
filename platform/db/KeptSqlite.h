#pragma once

// Where a pooling process keeps its SQLite sessions between connections (see
// KeptSqlite.cpp).

#include "db/ConnectPlan.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace db {

namespace odbc {
class Handle;
} // namespace odbc

// What a pooling process's SQLite session is kept under when its connection
// closes.
struct SqliteKeeping {
    std::string Text;       // the connection string the driver got
    std::string File;       // the database file; empty for one in memory
    std::string Mark;       // the file and the process's rights as they stood at the open
    std::string DriverFile; // the driver's library, whose own disconnect closes the session
    std::chrono::seconds IdleBound{60};
    long PoolSeconds = 0; // how long the driver manager's pool keeps the driver's idle sessions
};

// What the session of a connect of the plan is kept under: a pooling
// process's SQLite sessions only, none for any other. Raises DbError when the
// database file cannot be read.
std::optional<SqliteKeeping> KeepingFor(const ConnectPlan& plan);

// The session kept under the keeping's string and file as they stand now,
// taken out of the kept ones, with what it was kept under; none when none is
// kept for them. A kept session of the same string whose file or rights
// changed is closed.
std::unique_ptr<odbc::Handle> TakeKept(SqliteKeeping& keeping);

// Keeps a closed connection's session for the next connection of its string
// and file, or closes it where it may be inside a transaction.
void Keep(std::unique_ptr<odbc::Handle> dbc, SqliteKeeping keeping, const std::string& source,
          bool narrow) noexcept;

// Before a connect through another driver than SQLite's, which takes no
// turn: the driver manager's pool holds no SQLite session that the connect's
// look into the pool would free.
void FreeClosedSqliteSessionsFirst();
// After a SQLite connect that began in that second, whose look into the pool
// freed the closed sessions due by then.
void ClosedSqliteSessionsFreedBefore(std::time_t second);

} // namespace db
