#pragma once

// What the files of a connection share, private to the database layer: its
// ODBC handles, and the turns and counts of the process's connects.

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/FileTurn.h"
#include "db/Odbc.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace db {

// What a pooling process's SQLite session is kept under when its connection
// closes (see KeptSqlite.cpp).
struct SqliteKeeping {
    std::string Text;       // the connection string the driver got
    std::string File;       // the database file; empty for one in memory
    std::string Mark;       // the file and the process's rights as they stood at the open
    std::string DriverFile; // the driver's library, whose own disconnect closes the session
    std::chrono::seconds IdleBound{60};
    long PoolSeconds = 0; // how long the driver manager's pool keeps the driver's idle sessions
};

struct Connection::Handles {
    std::unique_ptr<odbc::Handle> Dbc; // present while the connection is open
    std::string Source = "ODBC";       // names the driver in errors whose text does not
    std::string Dbms;
    std::string Quote;
    SQLUSMALLINT IdentifierCase = SQL_IC_MIXED; // how the database stores a name given unquoted
    bool Narrow = false;                        // the driver has no wide entry points
    std::shared_ptr<FileTurn> Turn;             // a SQLite file's; none for other databases
    std::string File;                           // the SQLite file; empty for other databases
    bool Sqlite = false;                        // the SQLite driver's: see TakeTurn
    // A pooling process's SQLite session's; none for any other.
    std::optional<SqliteKeeping> Keeping;
};

// The turn of a connect or a disconnect whose driver must not make or free
// a connection while another thread's does (see ConnectTurns.cpp).
std::unique_lock<std::mutex> TakeTurn(bool sqlite);

// Before a connect through another driver than SQLite's, which takes no
// turn: the driver manager's pool holds no SQLite session that the connect's
// look into the pool would free (see KeptSqlite.cpp).
void FreeClosedSqliteSessionsFirst();
// After a SQLite connect that began in that second, whose look into the pool
// freed the closed sessions due by then.
void ClosedSqliteSessionsFreedBefore(std::time_t second);

// The connections open in the process now, and the most that were open at
// once, each counted from before its connect to after its disconnect: as
// connects run side by side, each may take a session out of the driver
// manager's pool or make one, so that the pool never holds more sessions
// than that most.
extern std::atomic<int> OpenConnections;
extern std::atomic<int> MostOpenConnections;
void CountOpen();

// A connect that failed or was cancelled once its time bound had passed (see
// Connection.cpp).
DbError TimedOut(const std::vector<ProviderError>& driverErrors, const std::string& target, long bound,
                 std::chrono::steady_clock::duration waited);

} // namespace db
