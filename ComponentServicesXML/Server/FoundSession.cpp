#include "FoundSession.h"

#include "db/ConnectSettings.h"
#include "db/DbError.h"
#include "db/ForkLock.h"

#include <algorithm>
#include <atomic>
#include <list>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace JOVCS {

struct FoundSession::Found {
    std::string QueryOnly; // SQLite's query_only
    // PostgreSQL: resets the session; where the data source's connect-time
    // statements read alike in it (see ReadAlikeInOneText), it also runs
    // them, then sets the found settings and finds dblink: the whole
    // hand-back in one round trip.
    std::string Reset;
    // Otherwise the connect-time statements, each sent alone after the
    // reset, and then the text that sets the found settings and finds dblink.
    std::vector<std::string> Statements;
    std::string Restore;
    // The data source's connect-time statements cannot run again as the
    // driver ran them: a session that a call had is ended.
    bool End = false;
};

namespace {

std::atomic<bool> failHandBacks{false};

// The settings that the driver's own statements make at its connect, as the
// connect left them: what DISCARD ALL undoes and the connect-time statements
// run again do not set. Only these: a server session that a pooler lends
// between transactions may hold what another client set for the session,
// which the hand-backs would set again on every session they reach. Read in
// a block that another user of the pool left open, they could be that
// block's: the read is refused there (the third column, see
// db::Connection::QueryOutsideForeignBlock), on its one row where the
// session has no setting of its own.
constexpr const char* PostgresSession =
    "SELECT s.name, s.setting, (pg_catalog.now() <> pg_catalog.statement_timestamp())::pg_catalog.int4 AS "
    "foreign_block FROM (VALUES (0)) AS one (n) LEFT JOIN pg_catalog.pg_settings s ON s.source = 'session' "
    "AND s.name IN ('DateStyle', 'extra_float_digits') ORDER BY s.name";

// What DISCARD ALL does, step by step: DISCARD ALL refuses to share a text
// with other statements, and these go with the settings set again, the whole
// hand-back in one round trip where the data source's connect-time
// statements read alike in it or there are none. They run in one
// transaction of their own, so a failure leaves the session as the call left
// it. The advisory locks are let go first in the SELECT that sets the
// settings again; its second column tells a session inside a transaction
// block that began before the text (the call's rollback came first, so the
// layer did not open it): there the transaction's start is earlier than the
// text's.
constexpr const char* ResetSession =
    "CLOSE ALL; SET SESSION AUTHORIZATION DEFAULT; RESET ALL; DEALLOCATE ALL; "
    "UNLISTEN *; DISCARD PLANS; DISCARD TEMP; DISCARD SEQUENCES; ";
constexpr const char* UnlockAll = "SELECT pg_catalog.pg_advisory_unlock_all(), "
                                  "(pg_catalog.now() <> pg_catalog.statement_timestamp())::int";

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

// A string constant that reads the same whether or not backslashes quote
// (standard_conforming_strings, which a data source's statements may turn
// off). Its text is read in the client encoding of the connect: after the
// reset, which the statements that run again cannot change.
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

// The found settings set again, and whether dblink is installed: the columns
// of a SELECT.
std::string SetFound(const db::Recordset& rows) {
    std::string columns;
    for (std::size_t i = 0; i < rows.RecordCount(); ++i) {
        if (!rows.Row(i).at(0)) {
            continue;
        }
        columns += "pg_catalog.set_config(" + Constant(rows.Row(i).at(0).value_or("")) + ", " +
                   Constant(rows.Row(i).at(1).value_or("")) + ", false), ";
    }
    return columns + DblinkInstalled;
}

// Whether the connect-time statements, sent in the reset's text, read as
// each did alone at the connect (see db::ReadsAlikeInOneText). The found
// settings' constants read alike whatever standard_conforming_strings says,
// and must be ASCII too.
bool ReadAlikeInOneText(const std::vector<std::string>& statements, const std::string& setFound) {
    const auto ascii = [](const std::string& text) {
        return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    return ascii(setFound) && std::ranges::all_of(statements, [](const std::string& statement) {
               return db::ReadsAlikeInOneText(statement);
           });
}

std::shared_ptr<const FoundSession::Found> ReadFound(db::Connection& connection, const std::string& dbms) {
    auto found = std::make_shared<FoundSession::Found>();
    if (dbms == "SQLite") {
        const db::Recordset rows = connection.QuerySessionOnly("PRAGMA query_only");
        found->QueryOnly = rows.RecordCount() == 1 ? rows.Row(0).at(0).value_or("0") : "0";
        return found;
    }
    if (!connection.ConnectStatementsRunAgain()) {
        found->End = true;
        return found;
    }
    const db::Recordset rows = connection.QueryOutsideForeignBlock(PostgresSession);
    const std::vector<std::string>& statements = connection.ConnectStatements();
    const std::string setFound = SetFound(rows);
    // The found settings come last, as after the driver's own statements at
    // the connect.
    if (ReadAlikeInOneText(statements, setFound)) {
        found->Reset = ResetSession;
        for (const std::string& statement : statements) {
            found->Reset += statement + ";";
        }
        found->Reset += std::string(UnlockAll) + ", " + setFound;
        return found;
    }
    // Otherwise each connect-time statement is read with the settings in
    // force when the driver sent it: after the reset, and after the
    // statements before it, as a text of its own.
    found->Statements = statements;
    found->Reset = std::string(ResetSession) + UnlockAll;
    found->Restore = "SELECT " + setFound;
    return found;
}

// The found states of the connection strings called lately: a host that
// makes a new string for each call keeps as much as one that calls through
// the same few. Past the bound the least lately used goes, and is read again
// at its string's next call. A child of fork makes them anew, as a thread it
// lacks may have held their lock at the fork.
class FoundStates {
public:
    static constexpr std::size_t Bound = 256;

    std::shared_ptr<const FoundSession::Found> Of(const std::string& key) {
        const auto held = states_.Hold();
        States& states = held.Value;
        const auto known = states.ByKey.find(key);
        if (known == states.ByKey.end()) {
            return nullptr;
        }
        states.Order.splice(states.Order.begin(), states.Order, known->second);
        return known->second->second;
    }

    void Keep(const std::string& key, std::shared_ptr<const FoundSession::Found> found) {
        const auto held = states_.Hold();
        States& states = held.Value;
        if (const auto known = states.ByKey.find(key); known != states.ByKey.end()) {
            states.Order.splice(states.Order.begin(), states.Order, known->second);
            return;
        }
        states.Order.emplace_front(key, std::move(found));
        states.ByKey.emplace(key, states.Order.begin());
        if (states.Order.size() > Bound) {
            states.ByKey.erase(states.Order.back().first);
            states.Order.pop_back();
        }
    }

private:
    using Entry = std::pair<std::string, std::shared_ptr<const FoundSession::Found>>;
    struct States {
        std::list<Entry> Order; // the most lately used first
        std::unordered_map<std::string, std::list<Entry>::iterator> ByKey;
    };
    db::ForkSafe<States> states_;
};

// The found state of a connection string and the connect-time statements
// its connect ran: every such connection begins in the same state, but for
// what those statements set for each session, which the hand-back runs
// again. So it is read at the string's first call only. The statements are
// part of the key, and they are the very ones each session of the key ran:
// the connection gives the driver the text it read (see db::PlanConnect), and
// the driver manager's pool lends a session only to the same text, so an edit
// of odbc.ini makes new sessions of a new key.
std::shared_ptr<const FoundSession::Found> KeptFound(db::Connection& connection, const std::string& dbms,
                                                     const std::string& connectionString) {
    // Never destroyed: a host may call while the process exits, and each
    // later child of fork keeps it on its list.
    auto& kept = db::MadeUnderForkGate<FoundStates, struct FoundStatesSite>();
    std::string key = connectionString;
    for (const std::string& statement : connection.ConnectStatements()) {
        key += '\0' + statement;
    }
    if (std::shared_ptr<const FoundSession::Found> found = kept.Of(key)) {
        return found;
    }
    std::shared_ptr<const FoundSession::Found> found = ReadFound(connection, dbms);
    kept.Keep(key, found);
    return found;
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
    if (found_->End) {
        connection_.EndSession();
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
    db::Recordset rows = Reset();
    // Nothing of the block's may commit: the session is ended in it.
    if (rows.RecordCount() != 1 || rows.Row(0).at(1) != db::DbValue("0")) {
        throw db::DbError(db::DbErrors::ProviderFailure,
                          "The session is inside a transaction block that the layer did not open.");
    }
    for (const std::string& statement : found_->Statements) {
        connection_.ExecuteUnprepared(statement);
    }
    if (!found_->Restore.empty()) {
        rows = connection_.QueryUnprepared(found_->Restore);
    }
    if (rows.RecordCount() == 1 && rows.Row(0).back()) {
        EndDblinkConnections();
    }
}

// The statements before RESET ALL take no plan, and those after it run
// without the call's settings, so a statement timeout that the call's text
// set can only cancel them by chance: they run once more.
db::Recordset FoundSession::Reset() {
    try {
        return connection_.QueryUnprepared(found_->Reset);
    } catch (const db::DbError& error) {
        if (!Cancelled(error)) {
            throw;
        }
        return connection_.QueryUnprepared(found_->Reset);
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
