#pragma once

// A PostgreSQL transaction as the server names it, and the end, from another
// session of the same connection string, of a session whose rollback failed.

#include "db/ConnectionString.h"
#include "db/Recordset.h"

#include <string>

namespace db {

class Session;

// The server's names for a transaction: its backend's process and its start
// in microseconds, which a later transaction of that backend, or of a backend
// that reuses the number, does not share. Where the driver manager pools,
// the transaction's first statement reads them (see Channel::Send).
struct ServerTransaction {
    long long Backend = 0; // its backend's process id
    long long Began = 0;   // its start, in microseconds since 1970

    // The read of the open transaction's names, and its one row.
    static constexpr const char* Read = "SELECT pg_catalog.pg_backend_pid(), "
                                        "(EXTRACT(EPOCH FROM pg_catalog.now()) * 1000000)::pg_catalog.int8";
    static ServerTransaction Of(const Recordset& names);

    // Ends the session that runs this transaction, whose rollback failed, from
    // another session opened on the string the session was opened on, and
    // waits until the driver finds it ended: whether it ended. The session
    // may hold the transaction's writes and locks.
    bool EndFromAnotherSession(Session& session, const std::string& connectionString,
                               const OdbcOptions& options) const noexcept;
};

} // namespace db
