#pragma once

// A connection's connect: its plan, the handle connected within the plan's
// time bound, and the checks that refuse a session the driver or the data
// source's connect-time statements did not leave as they mean it.

#include "ConnectionErrors.h"
#include "db/ConnectPlan.h"
#include "db/ConnectSettings.h"
#include "db/ConnectTurns.h"
#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/Session.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

namespace odbc {
class Handle;
} // namespace odbc

// Runs an operation on the session. The first operation since the connect
// may meet a session that the pool held while the server lost it (a
// restart, an idle expiry, an ended backend). Only an operation that changes
// no data (sessionOnly: a session-only read, a look-up in the catalogue) is
// then run again on a new session, which connectAgain makes: a statement of
// the caller's own, which may write, is never sent twice, since a session
// lost while it ran may have run it. Each dead session is one that the pool
// held, and the pool drops it: a restart leaves as many as the process had
// connections open at once, and the operation runs at most once more for
// each.
template <class Operation, class ConnectAgain>
auto OnLiveSession(Session& session, bool sessionOnly, Operation& operation, ConnectAgain connectAgain) {
    if (!session.State().Sending() || !sessionOnly) {
        return operation();
    }
    for (int reconnects = 0;; ++reconnects) {
        try {
            return operation();
        } catch (const DbError&) {
            if (reconnects >= MostOpenConnections.load() || !session.Dead()) {
                throw;
            }
        }
        connectAgain();
    }
}

class Connector {
public:
    // Plans the connect (see PlanConnect), connects a kept SQLite session or
    // a new handle, and makes it the session. A session that the checks
    // after the connect refuse is ended on the server where the pool would
    // keep it, and closed.
    void Open(Session& session, std::string_view connectionString, const OdbcOptions& options);
    // Connects the session's handle again with the planned string, as Open
    // did, with the checks of its connect-time statements.
    void OpenAgain(Session& session);
    // Rolls back what the session holds open and disconnects it, as a
    // connection's close does; a closed session stays closed.
    void Close(Session& session) noexcept;
    // Runs an operation that changes no data on the session that Open
    // opened, on a new session while the pool lends ones the server lost
    // (see OnLiveSession).
    template <class Operation> auto SessionOnly(Session& session, Operation operation) {
        return OnLiveSession(session, true, operation, [&] { ConnectAgain(session); });
    }

    // The statements that the data source's ConnSettings gave the PostgreSQL
    // driver to run at the last connect, each as the driver sent it; none for
    // another database or a string without a data source.
    const std::vector<std::string>& Statements() const { return settings_.Statements; }
    // Whether a hand-back can send them again as the driver sent them.
    bool RunAgain() const { return settings_.RunAgain; }
    // The session they were sent on is gone.
    void Forget() { settings_ = {}; }
    // What the open connection's string connects to, as messages name it.
    const std::string& Target() const { return plan_.Target; }

private:
    // Connects the handle with the plan's ODBC string, through the narrow
    // function for a driver without wide entry points, within the string's
    // time bound (a connect that fails once it has passed is told as timed
    // out), and takes the connect-time statements it gave the driver.
    // Returns the driver's records when it connected with success with
    // information (perhaps none).
    std::optional<std::vector<ProviderError>> Connect(const odbc::Handle& dbc);
    // OpenAgain on the session disconnected for it; a failure closes it.
    void ConnectAgain(Session& session);
    // Refuses a connect whose server or driver says it is PostgreSQL's or
    // SQLite's where the plan did not know the driver's library as that
    // driver's: the string the driver got lacks what the layer gives such a
    // driver (the data source's connect-time statements as read, the client
    // encoding, the database file kept from being made), and the driver may
    // have run odbc.ini's statements unseen. Ends the session where the pool
    // would keep it.
    void RequireKnownDriver(Session& session);
    // Refuses a connect that the data source's connect-time statements did
    // not leave as they mean it (info: the driver's records when it connected
    // with success with information, perhaps none), or whose statements the
    // layer cannot read as the driver does, after ending the session where
    // the pool would keep it.
    void RefuseFailedConnect(Session& session, const std::optional<std::vector<ProviderError>>& info);
    // Refuses a connect whose connect-time statements left the session
    // inside a transaction block, in which nothing would commit, after
    // ending the session where the pool would keep it.
    void RefuseOpenTransaction(Session& session);
    bool LeftInTransaction(Session& session);

    ConnectPlan plan_;                              // the open connection's, to connect again
    std::chrono::steady_clock::time_point started_; // the last connect's, for its time bound
    ConnectSettings settings_;                      // see Statements
};

} // namespace db
