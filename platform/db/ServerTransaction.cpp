// A PostgreSQL transaction by the server's names for it, and the end of a
// session whose rollback failed from another session.
#include "db/ServerTransaction.h"

#include "db/Connector.h"
#include "db/DbError.h"
#include "db/Odbc.h"
#include "db/Session.h"

namespace db {
namespace {

// Ends from another session the one transaction named, while that backend
// runs it: a backend that started before it (a later one under the same
// number started after), which shows its start, or, once a failed statement
// aborted it, no start and the aborted state, which the backend leaves only
// by a rollback that reaches it. The role goes back to the login's for this
// text alone: a data source may SET ROLE to one that may neither see nor end
// the login's sessions.
std::string EndServerTransaction(long long backend, long long began) {
    const auto micro = [](const char* column) {
        return std::string("(EXTRACT(EPOCH FROM ") + column + ") * 1000000)::pg_catalog.int8";
    };
    return "SET LOCAL ROLE NONE;SET LOCAL statement_timeout = 0;SET LOCAL jit = off;"
           "SELECT pg_catalog.pg_terminate_backend(pid)::pg_catalog.int4 FROM pg_catalog.pg_stat_activity "
           "WHERE pid = " +
           std::to_string(backend) + " AND " + micro("backend_start") + " <= " + std::to_string(began) +
           " AND (" + micro("xact_start") + " = " + std::to_string(began) +
           " OR (xact_start IS NULL AND state = 'idle in transaction (aborted)'))";
}

} // namespace

ServerTransaction ServerTransaction::Of(const Recordset& names) {
    if (names.RecordCount() != 1 || !names.Row(0).at(0) || !names.Row(0).at(1)) {
        throw DbError(DbErrors::ProviderFailure, "The server did not name the transaction's session.");
    }
    return {std::stoll(*names.Row(0).at(0)), std::stoll(*names.Row(0).at(1))};
}

// A session whose rollback failed may hold the transaction's writes and
// locks, and the server refuses every statement but a rollback in a
// transaction that a failed statement aborted; it allows ending it from
// another session. That session ends the backend as long as it runs that
// very transaction: behind a pooler the backend may since serve another
// client. Its one text sets nothing that outlives it, so a pooled session
// goes back as it was found.
bool ServerTransaction::EndFromAnotherSession(Session& session, const std::string& connectionString,
                                              const OdbcOptions& options) const noexcept {
    if (session.Dead()) {
        return false;
    }
    Session other;
    Connector connector;
    bool ended = false;
    try {
        connector.Open(other, connectionString, options);
        const Recordset rows = connector.SessionOnly(other, [&] {
            odbc::Statement statement = other.Statement();
            statement.ExecuteDirect(EndServerTransaction(Backend, Began));
            return statement.ReadLastResult();
        });
        ended = rows.RecordCount() == 1 && rows.Row(0).at(0) == DbValue("1");
        if (ended) {
            session.WaitUntilEnded();
        }
    } catch (...) {
        // Not ended: the handle stays out of the pool (see Session::Disconnect).
    }
    connector.Close(other);
    return ended;
}

} // namespace db
