// What a connection's connect made of its session, and the end of a session
// that must not go back to the pool.
#include "db/Connection.h"

#include "db/DbError.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace db {
namespace {

// The driver tells a failed connect-time statement with the server's error
// as a warning of an option value changed; the connect itself succeeds.
bool OneFailed(const std::vector<ProviderError>& warnings) {
    return std::ranges::any_of(warnings,
                               [](const ProviderError& warning) { return warning.SQLState == "01S02"; });
}

} // namespace

const std::vector<std::string>& Connection::ConnectStatements() const {
    return connectStatements_;
}

// A session whose connect-time statements did not all run is not the one
// the data source's administrator made: it may hold the login's rights where
// they meant to drop them.
void Connection::RefuseFailedConnect(const std::vector<ProviderError>& warnings) {
    if (connectStatements_.empty() || !OneFailed(warnings)) {
        return;
    }
    if (DriverManagerPools()) {
        EndSession();
    }
    std::string description = "The connection is refused: a statement that the data source \"" + dataSource_ +
                              "\" runs at each connect (its ConnSettings) failed:";
    for (const ProviderError& warning : warnings) {
        description += warning.SQLState == "01S02" ? " " + warning.Description : "";
    }
    std::vector<ProviderError> errors{{DbErrors::ProviderNotAccepted, description, 0, LayerSource, "08004"}};
    errors.insert(errors.end(), warnings.begin(), warnings.end());
    throw DbError(std::move(errors));
}

// The server ends a session that idles a moment in a transaction. The
// session's earlier statements may have left a statement timeout and JIT at
// any cost, which cancel every planned statement; SET statements get no
// plan, so they lift both first. The driver learns of the end at the next
// statement, which fails, and then reports the connection dead: only then is
// the session taken for ended, so that the driver manager does not hand it
// out again. A failure of any other kind (a cancel) is tried again.
void Connection::EndSession() noexcept {
    using namespace std::chrono_literals;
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
    for (const char* setting :
         {"SET statement_timeout = 0", "SET jit = off", "SET idle_in_transaction_session_timeout = 1"}) {
        Unplanned(setting);
    }
    try {
        if (!InTransaction()) {
            BeginTrans();
        }
    } catch (...) {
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

// Whether the connect-time statements leave a session inside a transaction
// block (a BEGIN among them): its transaction then began at an earlier
// statement than the one asking. The same statements leave every session
// alike, so the server is asked once for each data source and statements in
// the process, at their first connect.
bool Connection::LeftInTransaction() {
    // Never destroyed: a host may connect while the process exits.
    static auto& lock = *new std::mutex;
    static auto& known = *new std::map<std::string, bool>;
    std::string key = dataSource_;
    for (const std::string& statement : connectStatements_) {
        key += '\0' + statement;
    }
    {
        const std::lock_guard held(lock);
        if (const auto found = known.find(key); found != known.end()) {
            return found->second;
        }
    }
    const Recordset began =
        QuerySessionOnly("SELECT (pg_catalog.now() <> pg_catalog.statement_timestamp())::int");
    const bool left = began.RecordCount() == 1 && began.Row(0).at(0) == DbValue("1");
    const std::lock_guard held(lock);
    return known.emplace(std::move(key), left).first->second;
}

void Connection::RefuseOpenTransaction() {
    if (connectStatements_.empty() || !LeftInTransaction()) {
        return;
    }
    if (DriverManagerPools()) {
        EndSession();
    }
    throw DbError({{DbErrors::ProviderNotAccepted,
                    "The connection is refused: the statements that the data source \"" + dataSource_ +
                        "\" runs at each connect (its ConnSettings) leave its session inside a transaction, "
                        "in which nothing written would be committed.",
                    0, LayerSource, "08004"}});
}

void Connection::Unplanned(const char* sql) noexcept {
    for (int tries = 0; tries < 3; ++tries) {
        try {
            ExecuteUnprepared(sql);
            return;
        } catch (...) {
            // Tried again.
        }
    }
}

} // namespace db
