#pragma once

// A connection's session: the driver's handle and what the driver told of
// itself at the connect, the session's state, the errors of its last failed
// call, and its end: the rollback before a close, the end on the server, and
// the handle kept, freed or parked.

#include "db/DbError.h"
#include "db/FileTurn.h"
#include "db/KeptSqlite.h"
#include "db/ObjectName.h"
#include "db/SessionState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

namespace odbc {
class Handle;
class Statement;
} // namespace odbc

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The session kept for the plan's string and file (a pooling process's
    // SQLite session), if any; a session made for the plan instead is kept
    // under them when it closes (see KeptSqlite.h).
    std::unique_ptr<odbc::Handle> TakeKept(const ConnectPlan& plan);
    // The connected handle becomes the session, Untried; the driver's names
    // are read from it. narrow: the driver has no wide entry points.
    void Connected(std::unique_ptr<odbc::Handle> dbc, bool narrow, bool sqlite);
    // Reads how the database stores unquoted names and, on SQLite, opens the
    // database file, which then names the session's turns.
    void ReadDatabase();
    // Disconnects the handle, kept as it is, for the same handle's connect again.
    void DisconnectForConnectAgain();

    // A session that a parent process opened is closed in a child of fork:
    // its socket is the parent's, and nothing is sent on it, not even its end.
    bool IsOpen() const;
    SessionState& State() { return state_; }
    const SessionState& State() const { return state_; }

    // The connected handle; raises DbError when the session is closed.
    const odbc::Handle& Handle() const;
    // A new statement on the handle.
    odbc::Statement Statement() const;
    // Whether the session is closed, or the driver reports it lost
    // (SQL_ATTR_CONNECTION_DEAD), so that the driver manager drops it instead
    // of pooling it. A driver that cannot answer on a connected handle leaves
    // it for live.
    bool Dead() const noexcept;

    // The driver's name, which names it in errors whose text does not.
    const std::string& Source() const { return source_; }
    // The name by which the server calls its product ("PostgreSQL", "SQLite").
    const std::string& Dbms() const { return dbms_; }
    // Dbms; raises DbError when the session is closed.
    std::string DbmsName() const;
    bool Narrow() const { return narrow_; }
    // A SQLite file's turn; none for other databases.
    const std::shared_ptr<FileTurn>& Turn() const { return turn_; }
    // The failure of a call told as the connection reports it, a wait for a
    // locked SQLite file that ran out naming the file first; its errors
    // replace the error list.
    DbError Reported(const DbError& failure);
    // The errors the driver reported at the last failed call, which the
    // error report reads and clears.
    const std::vector<ProviderError>& Errors() const { return errors_; }
    void ReportErrors(std::vector<ProviderError> errors) { errors_ = std::move(errors); }

    // A name quoted as the driver quotes identifiers.
    std::string QuoteIdentifier(std::string_view name) const;
    // A table or procedure name as SQL names it (see ObjectName).
    std::string QuoteName(const ObjectName& name) const;
    // A part of a name as the catalogue holds it.
    std::string CatalogName(const std::string& part, bool quoted) const;

    // Turns the driver's autocommit off or on.
    void SetAutocommit(bool on);
    // Sends a transaction's own statement (BEGIN IMMEDIATE, COMMIT, ROLLBACK).
    void SendTransactionStatement(std::string_view sql);
    // Undoes what the transaction's state holds before a close (see
    // SessionState): false when the handle's autocommit may still be off.
    bool RollBackQuietly() noexcept;
    // Disconnects and keeps the handle for a later connection, or frees it
    // when it cannot be told to hold nothing that a call changed. A handle
    // still connected (its disconnect failed, or its session holds a failed
    // rollback's writes that a pool would lend) is parked until its session
    // is gone. A pooling process's SQLite session is kept connected instead.
    void Disconnect(bool keep) noexcept;
    // Ends a PostgreSQL session on the server inside whatever transaction it
    // is in, so that the driver manager finds it dead and drops it from its
    // pool rather than hand it out again.
    void EndWhereItStands() noexcept;
    // Waits, a bounded while, until the driver finds the session ended.
    void WaitUntilEnded() noexcept;

private:
    // Disconnect's end of a handle that no pooling process keeps.
    void DisconnectHandle(bool keep, bool holdsWrites) noexcept;
    bool OpenedHere() const;
    // Lets go of a handle that a parent process connected, as it stands.
    void ForgetParentsHandle() noexcept;
    // A statement of the session's end, sent and its rows read when asked
    // for, as the connection sends its own (see Reported): whether it ran.
    bool Ran(std::string_view sql, bool read) noexcept;

    std::unique_ptr<odbc::Handle> dbc_; // present while the session is open
    SessionState state_;
    std::string source_ = "ODBC";
    std::string dbms_;
    std::string quote_;
    unsigned short identifierCase_ = 4; // SQL_IC_MIXED: how the database stores a name given unquoted
    bool narrow_ = false;
    bool sqlite_ = false; // the SQLite driver's: see TakeTurn
    std::shared_ptr<FileTurn> turn_;
    std::string file_; // the SQLite file; empty for other databases
    std::optional<SqliteKeeping> keeping_;
    std::uint64_t openedIn_ = 0; // the process's generation that connected the handle (ProcessGeneration)
    std::vector<ProviderError> errors_;
};

} // namespace db
