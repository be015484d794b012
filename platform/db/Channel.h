#pragma once

// How a connection's statements reach its session: a SQLite file's turn, a
// transaction begun as its first statement is sent and its server names read
// with it, a call's bound put back, a session that the pool lent while the
// server lost it connected again, and a failure's errors kept.

#include "db/Connector.h"
#include "db/FileTurn.h"
#include "db/Recordset.h"
#include "db/ServerTransaction.h"
#include "db/Session.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

namespace odbc {
class Statement;
} // namespace odbc

// The statements of a connection on its session, for the connection and its
// catalogue alike.
class Channel {
public:
    Channel(Session& session, Connector& connector);
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Runs an operation of the connection's on the session: a transaction
    // that BeginTrans left pending begins, a call's bound is put back, and a
    // failure's errors become the session's list.
    template <class Operation> auto Recorded(Operation operation) {
        // Outside a transaction a call on a SQLite file takes the file's turn
        // for as long as it runs; a transaction holds it from its beginning
        // to its end.
        const FileTurn::Held turn(session_.State().InTransaction() ? nullptr : session_.Turn());
        try {
            BeginWhenSending();
            PutBackCallBound();
            return OnLiveSession(operation);
        } catch (const DbError& failure) {
            throw session_.Reported(failure);
        }
    }
    // Sends a statement; the transaction's first carries the read of its
    // names (see BeginWhenSending).
    void Send(odbc::Statement& statement, std::string_view sql, bool bound);
    // Binds the parameters in order, and sends the statement.
    void Run(odbc::Statement& statement, std::string_view sql, const std::vector<DbValue>& parameters);
    // Reads the names of the transaction that BeginWhenSending began, where
    // they are still to be read, by a statement of their own.
    void ReadNamesAlone();

    // The rows of a statement, run as Recorded runs it.
    Recordset Read(std::string_view sql, const std::vector<DbValue>& parameters = {});
    // Read for a statement that changes no data: as the first since the
    // connect it may be sent again (see OnLiveSession).
    Recordset ReadSessionOnly(std::string_view sql, const std::vector<DbValue>& parameters);
    // ReadSessionOnly for a PostgreSQL text whose rows carry a column
    // foreign_block, refused as RefuseForeignBlock says.
    Recordset ReadOutsideForeignBlock(std::string_view sql);
    // The rows of a look-up in the catalogue, which may come before the
    // transaction (see BeginWhenSending), refused as RefuseForeignBlock says.
    Recordset LookUp(std::string_view sql, const std::vector<DbValue>& parameters);
    // The columns of a table's empty read, with what the driver names as its
    // first column's table (SQL_DESC_BASE_TABLE_NAME) and that table's
    // catalogue (SQL_DESC_CATALOG_NAME, a SQLite file's schema).
    struct Described {
        Recordset Columns;
        std::string Catalog;
        std::string Table;
    };
    Described Describe(std::string_view sql);
    // How many sessions a read connected again or ended: what the connection
    // knew of the tables on them goes with them.
    std::uint64_t SessionsGone() const { return sessionsGone_; }

    // The open transaction's names, read where the driver manager pools.
    const std::optional<ServerTransaction>& ServerNames() const { return serverTransaction_; }
    // The transaction just begun awaits its names, where the driver manager
    // pools PostgreSQL sessions.
    void AwaitNames();
    // A call's statement timeout on PostgreSQL, local to its transaction,
    // and the put-back, before the transaction's next statement, of the one
    // it replaced.
    void BoundCall(long seconds);
    // The transaction has ended, and a call's bound with it.
    void EndCallBound() { callBoundReplaced_.reset(); }
    // A SQLite file's turn, held from BeginTrans to the transaction's end.
    void HoldForTransaction(FileTurn::Held turn) { transactionTurn_ = std::move(turn); }
    void ReleaseTransactionTurn() noexcept { transactionTurn_.Release(); }
    // The session's disconnect (see Session::Disconnect), and the end of what
    // the connection held of it: its transaction's turn, a call's bound, its
    // connect-time statements.
    void Disconnect(bool keep) noexcept;

private:
    // What the operation running may be, apart from the session's state:
    // one that changes no data may be sent again (see OnLiveSession), and a
    // look-up in the catalogue runs before a pending transaction.
    enum class Running { Statements, SessionOnly, LookUp };
    // Sets what is running for as long as it lives.
    struct While {
        While(Running& running, Running now) : Kind(running), Was(running) { Kind = now; }
        ~While() { Kind = Was; }
        While(const While&) = delete;
        While& operator=(const While&) = delete;
        Running& Kind;
        Running Was;
    };

    // Runs the operation; one that changes no data may run again on a new
    // session (see db::OnLiveSession).
    template <class Operation> auto OnLiveSession(Operation& operation) {
        return db::OnLiveSession(session_, running_ != Running::Statements, operation,
                                 [this] { Reconnect(); });
    }
    // Connects the handle again with the string it was opened on, and sets
    // again what the connection had set on it. When that fails the session
    // is closed, its handle freed.
    void Reconnect();
    // Begins a transaction that BeginTrans left pending, unless a look-up in
    // the catalogue is running.
    void BeginWhenSending();
    // Whether the open transaction's names are still to be read.
    bool NamesDue();
    void PutBackCallBound();
    // Read's reading, on the session as it stands.
    Recordset ReadRows(std::string_view sql, const std::vector<DbValue>& parameters);
    // Read, refused as RefuseForeignBlock says.
    Recordset RowsOutsideForeignBlock(std::string_view sql, const std::vector<DbValue>& parameters);
    void RefuseForeignBlock(const Recordset& rows);

    Session& session_;
    Connector& connector_;
    Running running_ = Running::Statements;
    std::optional<ServerTransaction> serverTransaction_; // the open transaction's, read where pooled
    bool namesToRead_ = false;                           // the open transaction's names are still to come
    DbValue callBoundReplaced_; // the statement timeout a call's bound replaced in the transaction, if any
    FileTurn::Held transactionTurn_; // a SQLite file's turn, from BeginTrans to the transaction's end
    std::uint64_t sessionsGone_ = 0; // see SessionsGone
};

} // namespace db
