// Where a session ends: the close, the rollback before it, the end of a
// session on the server that must not go back to the pool, and the handles
// that wait for their session to be gone.
#include "db/ConnectionHandles.h"

#include "db/DbError.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace db {

void Connection::Close() {
    if (!state_.IsOpen()) {
        return;
    }
    EndReadTogether();
    ForgetTables();
    // Some drivers refuse to disconnect inside a transaction, and none may
    // keep what it did: roll back first. A session whose rollback failed may
    // still hold the transaction's writes, which the pool would lend on: it
    // is ended first.
    const bool reusable = RollBackQuietly();
    if (state_.GetTransaction() == SessionState::Transaction::RollbackFailed) {
        EndSession();
    }
    Disconnect(reusable);
}

void Connection::Disconnect(bool keep) noexcept {
    // A pooling driver manager would lend a session that a failed rollback
    // left alive as it stands, its transaction's writes with it; without a
    // pool the disconnect ends the session, and the server rolls back.
    const bool holdsWrites = state_.GetTransaction() == SessionState::Transaction::RollbackFailed &&
                             DriverManagerPools() && !ConnectionDead();
    state_.Closed();
    transactionTurn_.Release();
    if (handles_->Keeping) {
        KeepSession();
    } else {
        DisconnectHandle(keep, holdsWrites);
    }
    --OpenConnections;
    handles_->Turn.reset();
    handles_->File.clear();
    connectSettings_ = {};
}

void Connection::DisconnectHandle(bool keep, bool holdsWrites) noexcept {
    bool disconnected = false;
    {
        const std::unique_lock disconnecting = TakeTurn(handles_->Sqlite);
        disconnected = !holdsWrites && odbc::Disconnect(*handles_->Dbc);
    }
    // The driver manager frees no connected handle: one that did not
    // disconnect is parked until its session is gone (see ParkConnected); a
    // SQLite handle's disconnect must take SQLite's turn, and is not
    // retried. One that may hold an attribute a call changed is freed rather
    // than lent to a later connection.
    std::unique_ptr<odbc::Handle> dbc = std::move(handles_->Dbc);
    if (!disconnected && !handles_->Sqlite) {
        odbc::ParkConnected(std::move(dbc));
    } else if (keep) {
        odbc::KeepDisconnected(std::move(dbc));
    }
}

// On a SQLite file the transaction is the connection's own SQL (see BeginTrans).
// Elsewhere the session commits each statement again once nothing is left to
// commit, as the next connection to get it from the pool expects; autocommit
// goes on only after the rollback, as turning it on commits what is open.
bool Connection::RollBackQuietly() noexcept {
    const Handles& handles = *handles_;
    const SessionState::Transaction transaction = state_.GetTransaction();
    if (transaction == SessionState::Transaction::RollbackFailed) {
        return false;
    }
    state_.Ended();
    if (transaction == SessionState::Transaction::AutocommitOff) {
        if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, handles.Dbc->Get(), SQL_ROLLBACK)) &&
            !odbc::RollBackByStatement(*handles.Dbc)) {
            state_.RollbackFailed();
            return false;
        }
        return SQL_SUCCEEDED(SQLSetConnectAttrW(handles.Dbc->Get(), SQL_ATTR_AUTOCOMMIT,
                                                reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0));
    }
    if (transaction == SessionState::Transaction::SqlBegun ||
        transaction == SessionState::Transaction::ReadingTogether) {
        try {
            SendTransactionStatement("ROLLBACK");
        } catch (const DbError&) {
            // SQLite rolls back what the connection left open when it closes.
        }
    }
    return true;
}

// The server ends a session that idles a moment in a transaction. The
// session's earlier statements may have left a statement timeout and JIT at
// any cost, which cancel every planned statement; SET statements get no
// plan, so they lift both first. The driver learns of the end at the next
// statement, which fails, and then reports the connection dead: only then is
// the session taken for ended, so that the driver manager does not hand it
// out again. A failure of any other kind (a cancel) is tried again. After a
// failed rollback the session stays in the transaction that holds its writes
// (no rollback is tried again): only the SET statements, a BEGIN and the
// reads go, which commit nothing. In a transaction that a failed statement
// aborted, the server refuses them too: the transaction's own idle timeout
// (see BeginWhenSending) then ends the session.
void Connection::EndSession() noexcept {
    if (!IsOpen() || DbmsName() != "PostgreSQL") {
        return;
    }
    try {
        if (InTransaction()) {
            RollbackTrans();
        }
    } catch (...) {
        // The settings below fail too then, and the session idles on.
    }
    EndSessionWhereItStands();
}

void Connection::EndSessionWhereItStands() noexcept {
    using namespace std::chrono_literals;
    Unplanned("SET statement_timeout = 0");
    Unplanned("SET jit = off");
    // Without its idle timeout the server ends nothing: no wait for it.
    if (!Unplanned("SET idle_in_transaction_session_timeout = 1")) {
        return;
    }
    // A BEGIN of its own, not the driver's autocommit switch, which commits
    // what the session holds when the driver counts it inside a transaction.
    if (!Unplanned("BEGIN")) {
        return;
    }
    for (int tries = 0; tries < 100 && !ConnectionDead(); ++tries) {
        std::this_thread::sleep_for(2ms);
        try {
            Query("SELECT 1");
        } catch (...) {
            // The session's end, seen from the driver, or a cancel.
        }
    }
}

// A look-up's column foreign_block tells a session inside a transaction
// block that began before the look-up's text. Where the layer has sent no
// transaction of its own, the block is another's: a pooled session that
// another user of the connection string left so. Nothing written into it
// would commit, so the session is ended inside it and the look-up fails,
// before the call writes anything; as the first statement since the
// connect, it runs again on a new session (see OnLiveSession), the layer's
// pending transaction still to begin.
void Connection::RefuseForeignBlock(const Recordset& rows) {
    const std::vector<Column>& columns = rows.Columns();
    const auto flag =
        std::ranges::find_if(columns, [](const Column& column) { return column.Name == "foreign_block"; });
    const SessionState::Transaction transaction = state_.GetTransaction();
    if (flag == columns.end() || rows.RecordCount() == 0 ||
        rows.Row(0).at(static_cast<std::size_t>(flag - columns.begin())) != DbValue("1") ||
        (transaction != SessionState::Transaction::None &&
         transaction != SessionState::Transaction::Pending &&
         transaction != SessionState::Transaction::OneWrite)) {
        return;
    }
    EndSessionWhereItStands();
    throw DbError(DbErrors::ProviderFailure,
                  "The session is inside a transaction block that the layer did not open.");
}

bool Connection::Unplanned(const char* sql) noexcept {
    for (int tries = 0; tries < 3; ++tries) {
        try {
            ExecuteUnprepared(sql);
            return true;
        } catch (...) {
            // Tried again.
        }
    }
    return false;
}

} // namespace db
