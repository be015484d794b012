#include "FoundSession.h"

#include "db/DbError.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace JOVCS {

struct FoundSession::Found {
    std::string QueryOnly;           // SQLite's query_only
    std::string SetAgain;            // PostgreSQL: sets the found settings, names dblink's schema
    std::vector<db::DbValue> Values; // its parameters: name, value, name, value...
};

namespace {

std::atomic<bool> failHandBacks{false};

// The session's settings as the driver and the connection string's
// connect-time statements left them: what DISCARD ALL does not set again.
constexpr const char* PostgresSession =
    "SELECT name, setting FROM pg_catalog.pg_settings WHERE source = 'session' ORDER BY name";

// The session's role, and the one its login gave it (from ALTER ROLE or
// ALTER DATABASE ... SET role, read now), which DISCARD ALL gives back: a
// reset local to this statement's own transaction.
constexpr const char* PostgresRole =
    "SELECT pg_catalog.current_setting('role'), pg_catalog.set_config('role', NULL, true)";

// dblink's schema, quoted, where the extension is installed and the
// session's user may call it (asked of a function that may not exist without
// an error, as the server may ask it of any schema).
constexpr const char* DblinkSchema =
    "(SELECT pg_catalog.quote_ident(n.nspname) FROM pg_catalog.pg_extension e JOIN pg_catalog.pg_namespace n "
    "ON n.oid = e.extnamespace WHERE e.extname = 'dblink' AND pg_catalog.has_schema_privilege(n.oid, "
    "'USAGE') "
    "AND pg_catalog.has_function_privilege(pg_catalog.to_regprocedure(pg_catalog.quote_ident(n.nspname) || "
    "'.dblink_get_connections()'), 'EXECUTE'))";

void SetAgain(FoundSession::Found& found, const std::string& name, const std::string& value) {
    found.SetAgain += "pg_catalog.set_config(?, ?, false), ";
    found.Values.emplace_back(name);
    found.Values.emplace_back(value);
}

std::shared_ptr<const FoundSession::Found> ReadFound(db::Connection& connection, const std::string& dbms) {
    auto found = std::make_shared<FoundSession::Found>();
    if (dbms == "SQLite") {
        const db::Recordset rows = connection.Query("PRAGMA query_only");
        found->QueryOnly = rows.RecordCount() == 1 ? rows.Row(0).at(0).value_or("0") : "0";
        return found;
    }
    const db::Recordset rows = connection.Query(PostgresSession);
    found->SetAgain = "SELECT ";
    for (std::size_t i = 0; i < rows.RecordCount(); ++i) {
        SetAgain(*found, rows.Row(i).at(0).value_or(""), rows.Row(i).at(1).value_or(""));
    }
    // Only a role that the connect's own statements set is set again, last,
    // so that the settings before it are set by the session's own user. A
    // session that logs in after the owner changed the role's default gets
    // the new role from DISCARD ALL.
    const db::Recordset role = connection.Query(PostgresRole);
    if (role.Row(0).at(0) != role.Row(0).at(1)) {
        SetAgain(*found, "role", role.Row(0).at(0).value_or("none"));
    }
    found->SetAgain += DblinkSchema;
    return found;
}

// The found state of a connection string: every connection of one string
// begins in the same session state, and a pooled one is handed back in it,
// so it is read at the string's first call only.
std::shared_ptr<const FoundSession::Found> KeptFound(db::Connection& connection, const std::string& dbms,
                                                     const std::string& connectionString) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const FoundSession::Found>> kept;
    {
        const std::lock_guard held(lock);
        if (const auto known = kept.find(connectionString); known != kept.end()) {
            return known->second;
        }
    }
    std::shared_ptr<const FoundSession::Found> found = ReadFound(connection, dbms);
    const std::lock_guard held(lock);
    return kept.emplace(connectionString, std::move(found)).first->second;
}

bool Cancelled(const db::DbError& error) {
    return std::ranges::any_of(error.ProviderErrors(),
                               [](const ProviderError& each) { return each.SQLState == "57014"; });
}

} // namespace

void FailHandBacks(bool on) {
    failHandBacks = on;
}

FoundSession::FoundSession(db::Connection& connection, const std::string& connectionString, Then then)
    : connection_(connection), dbms_(connection.DbmsName()) {
    if ((dbms_ == "SQLite" || dbms_ == "PostgreSQL") && (then == Then::GoesOn || db::DriverManagerPools())) {
        found_ = KeptFound(connection, dbms_, connectionString);
    }
}

void FoundSession::HandBack() noexcept {
    if (!found_) {
        return;
    }
    if (dbms_ == "SQLite") {
        try {
            // Only Retrieve changes it, so it is set back without a read.
            connection_.Execute("PRAGMA query_only = " + std::string(found_->QueryOnly == "1" ? "1" : "0"));
        } catch (...) {
            // SQLite's connection holds nothing else that a call changes.
        }
        return;
    }
    try {
        HandBackPostgres();
    } catch (...) {
        EndSession();
    }
}

void FoundSession::HandBackPostgres() {
    // With autocommit off the driver would begin a transaction for DISCARD
    // ALL, which refuses to run in one.
    if (connection_.InTransaction()) {
        connection_.RollbackTrans();
    }
    if (failHandBacks) {
        throw db::DbError(db::DbErrors::ProviderFailure, "canceling statement due to a test");
    }
    Discard();
    SetFoundAgain();
}

// DISCARD ALL takes no plan, so a setting of the call's text (a statement
// timeout, JIT at any cost) can only cancel it by chance: it runs once more.
void FoundSession::Discard() {
    try {
        connection_.ExecuteUnprepared("DISCARD ALL");
    } catch (const db::DbError& error) {
        if (!Cancelled(error)) {
            throw;
        }
        connection_.ExecuteUnprepared("DISCARD ALL");
    }
}

void FoundSession::SetFoundAgain() {
    const db::Recordset rows = connection_.Query(found_->SetAgain, found_->Values);
    if (rows.RecordCount() == 1) {
        if (const std::optional<std::string> schema = rows.Row(0).back()) {
            EndDblinkConnections(*schema);
        }
    }
}

// dblink's named connections live in the session outside what DISCARD ALL
// resets.
void FoundSession::EndDblinkConnections(const std::string& schema) {
    connection_.Query("SELECT pg_catalog.count(" + schema + ".dblink_disconnect(c)) FROM pg_catalog.unnest(" +
                      schema + ".dblink_get_connections()) AS c");
}

// The server ends a session that idles a moment in a transaction. The
// call's text may have left a statement timeout and JIT at any cost, which
// cancel every planned statement; SET statements get no plan, so they lift
// both first. The driver learns of the end at the next statement, which
// fails, and at the one after it reports the connection dead: only then is
// the session taken for ended, so that the driver manager does not hand it
// out again. A failure of any other kind is tried again.
void FoundSession::EndSession() noexcept {
    using namespace std::chrono_literals;
    try {
        if (connection_.InTransaction()) {
            connection_.RollbackTrans();
        }
    } catch (...) {
        // The settings below fail too then, and the session idles on.
    }
    for (const char* setting :
         {"SET statement_timeout = 0", "SET jit = off", "SET idle_in_transaction_session_timeout = 1"}) {
        Unplanned(setting);
    }
    try {
        if (!connection_.InTransaction()) {
            connection_.BeginTrans();
        }
    } catch (...) {
        return;
    }
    for (int tries = 0; tries < 100 && !connection_.ConnectionDead(); ++tries) {
        std::this_thread::sleep_for(2ms);
        try {
            connection_.Query("SELECT 1");
        } catch (...) {
            // The session's end, seen from the driver, or a cancel.
        }
    }
}

// A SET statement outside any transaction, tried again when a cancel meant
// for the call's statements meets it; a failure is let go.
void FoundSession::Unplanned(const char* sql) noexcept {
    for (int tries = 0; tries < 3; ++tries) {
        try {
            connection_.ExecuteUnprepared(sql);
            return;
        } catch (...) {
            // Tried again.
        }
    }
}

} // namespace JOVCS
