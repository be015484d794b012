#include "ReadOnlyReads.h"

#include "FoundSession.h"
#include "SqlText.h"

#include "db/DbError.h"

#include <atomic>

namespace JOVCS {
namespace {

std::atomic<bool> failReadOnlySteps{false};

// Makes the read's statements read-only: on PostgreSQL the transaction they
// all run in, on SQLite the connection (query_only, until the hand-back).
// Nothing of it outlives the transaction on the server's session, which a
// pooler before the server (pgbouncer in transaction pooling) lends to its
// other clients between two transactions of ours. The bound binds from its
// statement on and cannot be lifted in the transaction, so no statement of
// the read can lift it for itself; it is a SELECT, as the PostgreSQL driver
// begins no transaction for a SET.
// On PostgreSQL the read's first statement tells a session that another
// user of the pool left inside a transaction block: the read then runs on a
// new session, and reads nothing of the block. It runs before the
// transaction, since the driver commits what is open when autocommit goes
// off.
void ReadOnly(db::Connection& connection) {
    const std::string dbms = connection.DbmsName();
    if (dbms == "PostgreSQL") {
        connection.QueryOutsideForeignBlock(
            "SELECT (pg_catalog.now() <> pg_catalog.statement_timestamp())::pg_catalog.int4 AS "
            "foreign_block");
        connection.BeginTrans();
        connection.Query("SELECT pg_catalog.set_config('transaction_read_only', 'on', true)");
    } else if (dbms == "SQLite") {
        connection.QuerySessionOnly("PRAGMA query_only = 1");
    }
    if (failReadOnlySteps) {
        throw db::DbError(db::DbErrors::ProviderFailure, "the server's answer was lost in a test");
    }
}

// A read on a read-only connection, which is handed back as the read found
// it however the read ends. The hand-back, or else the connection's close,
// rolls the read's transaction back.
class ReadOnlyRead {
public:
    ReadOnlyRead(db::Connection& connection, const std::string& connectionString, FoundSession::Then then)
        : found_(connection, connectionString, then) {
        // The destructor does not run when the constructor fails.
        try {
            ReadOnly(connection);
        } catch (...) {
            found_.HandBack();
            throw;
        }
    }
    ~ReadOnlyRead() { found_.HandBack(); }
    ReadOnlyRead(const ReadOnlyRead&) = delete;
    ReadOnlyRead& operator=(const ReadOnlyRead&) = delete;

private:
    FoundSession found_;
};

} // namespace

void FailReadOnlySteps(bool on) {
    failReadOnlySteps = on;
}

db::Recordset ReadOnlyQuery(db::Connection& connection, const std::string& connectionString,
                            std::string_view sql) {
    const ReadOnlyRead read(connection, connectionString, FoundSession::Then::Close);
    return connection.Query(ReadingQueryOn(connection.DbmsName(), sql));
}

std::optional<db::RowLocator> ReadOnlyFindRow(db::Connection& connection, const std::string& connectionString,
                                              const db::ObjectName& table, std::string_view alias,
                                              std::string_view condition) {
    // A SQLite condition inside the one SELECT of Delete's shape can write
    // nothing but through the functions that SqlText refuses.
    if (connection.DbmsName() != "PostgreSQL") {
        return connection.FindRow(table, alias, condition);
    }
    const ReadOnlyRead read(connection, connectionString, FoundSession::Then::GoesOn);
    return connection.FindRow(table, alias, condition);
}

} // namespace JOVCS
