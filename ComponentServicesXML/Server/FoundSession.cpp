#include "FoundSession.h"

#include "db/DbError.h"
#include "db/Utf16.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

namespace JOVCS {

struct FoundSession::Found {
    std::string QueryOnly; // SQLite's query_only
    // PostgreSQL: resets the session, sets the found settings and the data
    // source's connect-time statements again, finds dblink.
    std::string HandBack;
};

namespace {

std::atomic<bool> failHandBacks{false};

// The session's settings as the driver's own statements and the data
// source's connect-time statements left them: what DISCARD ALL does not set
// again.
constexpr const char* PostgresSession =
    "SELECT name, setting FROM pg_catalog.pg_settings WHERE source = 'session' ORDER BY name";

// What the server reads a text of the connect-time statements by: a call
// may change both, and the text is read whole before its first statement runs.
constexpr const char* PostgresReading = "SELECT pg_catalog.current_setting('client_encoding'), "
                                        "pg_catalog.current_setting('standard_conforming_strings')";

// What DISCARD ALL does, step by step: DISCARD ALL refuses to share a text
// with other statements, and these go with the settings set again, the whole
// hand-back in one round trip. They run in one transaction of their own, so
// a failure leaves the session as the call left it. The advisory locks are
// let go first in the SELECT that sets the settings again.
constexpr const char* ResetSession =
    "CLOSE ALL; SET SESSION AUTHORIZATION DEFAULT; RESET ALL; DEALLOCATE ALL; "
    "UNLISTEN *; DISCARD PLANS; DISCARD TEMP; DISCARD SEQUENCES; "
    "SELECT pg_catalog.pg_advisory_unlock_all()";

// Whether dblink is installed, the one column that ends the hand-back: a
// look-up by the catalogue's index, where the schema and the rights below
// cost a plan of a join at each call.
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

void AppendEscape(std::string& constant, char32_t c) {
    constexpr char Digits[] = "0123456789ABCDEF";
    const int width = c > 0xFFFF ? 8 : 4;
    constant += c > 0xFFFF ? "\\U" : "\\u";
    for (int shift = (width - 1) * 4; shift >= 0; shift -= 4) {
        constant += Digits[(c >> shift) & 0xF];
    }
}

// A string constant in ASCII alone, each other character as its escape: the
// server reads it the same whatever client encoding,
// standard_conforming_strings or backslash_quote a call set, so no value can
// end it early or come back changed. The hand-back's text has no
// parameters, since it holds several statements.
std::string Constant(std::string_view text) {
    const std::u16string units = db::ToUtf16(text);
    std::string constant = "E'";
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        if (c < 0x20 || c >= 0x7F) {
            AppendEscape(constant, c);
            continue;
        }
        if (c == '\\' || c == '\'') {
            constant += static_cast<char>(c);
        }
        constant += static_cast<char>(c);
    }
    return constant + "'";
}

// Fails the hand-back (a division by zero) unless the server reads its text
// as it read the connect-time statements at the connect: the text is read
// whole before this first statement runs, and nothing after a failed
// statement runs.
std::string ReadAsAtTheConnect(db::Connection& connection) {
    const db::Recordset reading = connection.QuerySessionOnly(PostgresReading);
    return "SELECT 1 / (pg_catalog.current_setting('client_encoding') = " +
           Constant(reading.Row(0).at(0).value_or("")) +
           " AND pg_catalog.current_setting('standard_conforming_strings') = " +
           Constant(reading.Row(0).at(1).value_or("")) + ")::int; ";
}

std::shared_ptr<const FoundSession::Found> ReadFound(db::Connection& connection, const std::string& dbms) {
    auto found = std::make_shared<FoundSession::Found>();
    if (dbms == "SQLite") {
        const db::Recordset rows = connection.QuerySessionOnly("PRAGMA query_only");
        found->QueryOnly = rows.RecordCount() == 1 ? rows.Row(0).at(0).value_or("0") : "0";
        return found;
    }
    const std::vector<std::string>& statements = connection.ConnectStatements();
    const db::Recordset rows = connection.QuerySessionOnly(PostgresSession);
    found->HandBack = (statements.empty() ? "" : ReadAsAtTheConnect(connection)) + ResetSession;
    for (std::size_t i = 0; i < rows.RecordCount(); ++i) {
        found->HandBack += ", pg_catalog.set_config(" + Constant(rows.Row(i).at(0).value_or("")) + ", " +
                           Constant(rows.Row(i).at(1).value_or("")) + ", false)";
    }
    // The connect-time statements run again last, as the driver ran them,
    // so that what they set for this session (its user, its role, a
    // tenant's setting) is set again as its connect set it.
    if (statements.empty()) {
        found->HandBack += std::string(", ") + DblinkInstalled;
        return found;
    }
    found->HandBack += ";\n";
    for (const std::string& statement : statements) {
        found->HandBack += statement + ";\n";
    }
    found->HandBack += std::string("SELECT ") + DblinkInstalled;
    return found;
}

// The found state of a connection string and the connect-time statements
// its connect ran: every such connection begins in the same state, but for
// what those statements set for each session, which the hand-back runs
// again. So it is read at the first call only.
std::shared_ptr<const FoundSession::Found> KeptFound(db::Connection& connection, const std::string& dbms,
                                                     const std::string& connectionString) {
    // Never destroyed: a host may call while the process exits.
    static auto& lock = *new std::mutex;
    static auto& kept = *new std::map<std::string, std::shared_ptr<const FoundSession::Found>>;
    std::string key = connectionString;
    for (const std::string& statement : connection.ConnectStatements()) {
        key += '\0' + statement;
    }
    {
        const std::lock_guard held(lock);
        if (const auto known = kept.find(key); known != kept.end()) {
            return known->second;
        }
    }
    std::shared_ptr<const FoundSession::Found> found = ReadFound(connection, dbms);
    const std::lock_guard held(lock);
    return kept.emplace(std::move(key), std::move(found)).first->second;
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
        connection_.EndSession();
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

// The statements before RESET ALL take no plan, but for the check that
// comes first where the data source has connect-time statements, and those
// after it run without the call's settings, so a statement timeout that the
// call's text set can only cancel them by chance: they run once more.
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

} // namespace JOVCS
