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
    std::string QueryOnly; // SQLite's query_only
    std::string HandBack;  // PostgreSQL: resets the session, sets the found settings, finds dblink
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

// What DISCARD ALL does, step by step: DISCARD ALL refuses to share a text
// with other statements, and these go with the settings set again, the whole
// hand-back in one round trip. They run in one transaction of their own, so
// a failure leaves the session as the call left it. The advisory locks are
// let go first in the SELECT that sets the settings again.
constexpr const char* ResetSession =
    "CLOSE ALL; SET SESSION AUTHORIZATION DEFAULT; RESET ALL; DEALLOCATE ALL; "
    "UNLISTEN *; DISCARD PLANS; DISCARD TEMP; DISCARD SEQUENCES; "
    "SELECT pg_catalog.pg_advisory_unlock_all(), ";

// Whether dblink is installed, the one column that ends the hand-back's
// SELECT: a look-up by the catalogue's index, where the schema and the
// rights below cost a plan of a join at each call.
constexpr const char* DblinkInstalled = "(SELECT 1 FROM pg_catalog.pg_extension WHERE extname = 'dblink')";

// dblink's schema, quoted, where the extension is installed and the
// session's user may call it (asked of a function that may not exist without
// an error, as the server may ask it of any schema).
constexpr const char* DblinkSchema =
    "SELECT pg_catalog.quote_ident(n.nspname) FROM pg_catalog.pg_extension e JOIN pg_catalog.pg_namespace n "
    "ON n.oid = e.extnamespace WHERE e.extname = 'dblink' AND pg_catalog.has_schema_privilege(n.oid, "
    "'USAGE') "
    "AND pg_catalog.has_function_privilege(pg_catalog.to_regprocedure(pg_catalog.quote_ident(n.nspname) || "
    "'.dblink_get_connections()'), 'EXECUTE')";

// A string constant that reads the same whatever standard_conforming_strings
// says: the hand-back's text has no parameters, since it holds several
// statements.
std::string Constant(std::string_view text) {
    std::string constant = "E'";
    for (const char c : text) {
        if (c == '\\' || c == '\'') {
            constant += c;
        }
        constant += c;
    }
    return constant + "'";
}

void SetAgain(FoundSession::Found& found, const std::string& name, const std::string& value) {
    found.HandBack += "pg_catalog.set_config(" + Constant(name) + ", " + Constant(value) + ", false), ";
}

std::shared_ptr<const FoundSession::Found> ReadFound(db::Connection& connection, const std::string& dbms) {
    auto found = std::make_shared<FoundSession::Found>();
    if (dbms == "SQLite") {
        const db::Recordset rows = connection.Query("PRAGMA query_only");
        found->QueryOnly = rows.RecordCount() == 1 ? rows.Row(0).at(0).value_or("0") : "0";
        return found;
    }
    const db::Recordset rows = connection.Query(PostgresSession);
    found->HandBack = ResetSession;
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
    found->HandBack += DblinkInstalled;
    return found;
}

// The found state of a connection string: every connection of one string
// begins in the same session state, and a pooled one is handed back in it,
// so it is read at the string's first call only.
std::shared_ptr<const FoundSession::Found> KeptFound(db::Connection& connection, const std::string& dbms,
                                                     const std::string& connectionString) {
    // Never destroyed: a host may call while the process exits.
    static auto& lock = *new std::mutex;
    static auto& kept = *new std::map<std::string, std::shared_ptr<const FoundSession::Found>>;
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
    // With autocommit off the driver would begin a transaction for the
    // reset, in which DISCARD ALL's steps would last until the next call.
    if (connection_.InTransaction()) {
        connection_.RollbackTrans();
    }
    if (failHandBacks) {
        throw db::DbError(db::DbErrors::ProviderFailure, "canceling statement due to a test");
    }
    const db::Recordset rows = Reset();
    if (rows.RecordCount() == 1 && rows.Row(0).back()) {
        EndDblinkConnections();
    }
}

// The statements before RESET ALL take no plan, and those after it run
// without the call's settings, so a statement timeout that the call's text
// set can only cancel them by chance: they run once more.
db::Recordset FoundSession::Reset() {
    try {
        return connection_.QueryUnprepared(found_->HandBack);
    } catch (const db::DbError& error) {
        if (!Cancelled(error)) {
            throw;
        }
        return connection_.QueryUnprepared(found_->HandBack);
    }
}

// dblink's named connections live in the session outside what DISCARD ALL
// resets; they are ended where the session's user may call dblink.
void FoundSession::EndDblinkConnections() {
    const db::Recordset rows = connection_.Query(DblinkSchema);
    if (rows.RecordCount() != 1 || !rows.Row(0).at(0)) {
        return;
    }
    const std::string& schema = *rows.Row(0).at(0);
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
