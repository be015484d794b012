#include "FoundSession.h"

#include <set>

namespace JOVCS {
namespace {

// The session's settings, its role and the count of its advisory locks.
constexpr const char* PostgresSession =
    "SELECT name, setting FROM pg_catalog.pg_settings WHERE source = 'session' "
    "UNION ALL SELECT 'role', pg_catalog.current_setting('role') "
    "UNION ALL SELECT 'advisory locks', pg_catalog.count(*)::text FROM pg_catalog.pg_locks "
    "WHERE locktype = 'advisory' AND pid = pg_catalog.pg_backend_pid()";

constexpr const char* AdvisoryLocks = "advisory locks";
constexpr const char* QueryOnly = "query_only";

} // namespace

FoundSession::FoundSession(db::Connection& connection)
    : connection_(connection), dbms_(connection.DbmsName()) {
    found_ = Read();
}

std::map<std::string, std::string> FoundSession::Read() {
    std::map<std::string, std::string> state;
    if (dbms_ == "PostgreSQL") {
        const db::Recordset rows = connection_.Query(PostgresSession);
        for (std::size_t i = 0; i < rows.RecordCount(); ++i) {
            state[rows.Row(i).at(0).value_or("")] = rows.Row(i).at(1).value_or("");
        }
    } else if (dbms_ == "SQLite") {
        const db::Recordset rows = connection_.Query("PRAGMA query_only");
        state[QueryOnly] = rows.RecordCount() == 1 ? rows.Row(0).at(0).value_or("0") : "0";
    }
    return state;
}

void FoundSession::HandBack() noexcept {
    try {
        if (dbms_ == "SQLite") {
            // Only Retrieve changes it, so it is set back without a read.
            SetBack(QueryOnly, &found_[QueryOnly]);
            return;
        }
        if (dbms_ != "PostgreSQL") {
            return;
        }
        const std::map<std::string, std::string> now = Read();
        std::set<std::string> names;
        for (const auto& [name, value] : now) {
            names.insert(name);
        }
        for (const auto& [name, value] : found_) {
            names.insert(name);
        }
        for (const std::string& name : names) {
            const auto found = found_.find(name);
            const auto current = now.find(name);
            if (found == found_.end() || current == now.end() || found->second != current->second) {
                SetBack(name, found == found_.end() ? nullptr : &found->second);
            }
        }
    } catch (...) {
        // See above.
    }
}

// Sets one thing back to its found value; a setting the session did not have
// goes back to its default (set_config with a Null value resets it).
void FoundSession::SetBack(const std::string& name, const std::string* found) {
    if (name == QueryOnly) {
        connection_.Execute(std::string("PRAGMA query_only = ") + (*found == "1" ? "1" : "0"));
    } else if (name == AdvisoryLocks) {
        // Locks held before the call cannot be told from the call's own.
        if (found != nullptr && *found == "0") {
            connection_.Query("SELECT pg_catalog.pg_advisory_unlock_all()");
        }
    } else {
        connection_.Query("SELECT pg_catalog.set_config(?, ?, false)",
                          {name, found != nullptr ? db::DbValue(*found) : db::DbValue()});
    }
}

} // namespace JOVCS
