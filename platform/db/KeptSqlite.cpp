// Where a pooling process keeps its SQLite sessions. The driver manager's pool
// closes a session that idled past its time inside the next connect of any
// driver, and the SQLite driver then frees it from a list of connections that
// it changes without a lock (see TakeTurn): every connect would have to take
// SQLite's turn, and wait while another waits on a server that does not
// answer. So a pooling process never gives a SQLite session back to the driver
// manager, to which it stays in use for the process's life: the layer keeps a
// closed connection's session connected and lends it to the next connection of
// the same string and file, as the pool would. A session is made only when
// none is kept for them, so no more are kept than were open at once. They stay
// connected until the process ends, which needs nothing ended: a session of a
// file since replaced holds the old file open, and one that may be inside a
// transaction holds the transaction and its locks.
#include "db/ConnectionHandles.h"

#include "db/DbError.h"

#include <cerrno>
#include <map>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace db {
namespace {

// Never destroyed: a host may connect while the process exits.
struct KeptSessions {
    std::mutex Lock;
    std::multimap<std::string, std::unique_ptr<odbc::Handle>> Idle; // by key
    // Sessions that may be inside a transaction, lent to no one. A disconnect
    // would give them to the pool, which lends a session as it stands.
    std::vector<std::unique_ptr<odbc::Handle>> Held;
};

KeptSessions& Kept() {
    static auto* const kept = new KeptSessions;
    return *kept;
}

// The file as its sessions are kept under: its device and inode number, as it
// stands before a connect. A file put in its place (moved there, or made again
// after a delete) is another, whose connections get sessions of their own; a
// kept session holds its file open, so no other file takes its number
// meanwhile. Empty for a database in memory.
std::string FileIdentity(const std::string& file) {
    if (file.empty()) {
        return {};
    }
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) {
        throw DbError(DbErrors::ProviderFailure, "The database file \"" + file + "\" could not be read: " +
                                                     std::generic_category().message(errno) + ".");
    }
    return std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino);
}

// Whether the statement ran on the session.
bool Ran(const odbc::Handle& dbc, const std::string& source, bool narrow, const char* sql) noexcept {
    try {
        odbc::Statement statement(dbc, source, narrow);
        statement.ExecuteDirect(sql);
        return true;
    } catch (...) {
        return false;
    }
}

// SQLite begins a transaction only outside another; the probe's own ends at once.
bool OutsideTransaction(const odbc::Handle& dbc, const std::string& source, bool narrow) noexcept {
    return Ran(dbc, source, narrow, "BEGIN") && Ran(dbc, source, narrow, "ROLLBACK");
}

// Whether the session may be lent: outside a transaction, or once rolled back
// out of one that the connection's own SQL began, or whose rollback failed.
bool Lendable(const odbc::Handle& dbc, const std::string& source, bool narrow) noexcept {
    return OutsideTransaction(dbc, source, narrow) ||
           (Ran(dbc, source, narrow, "ROLLBACK") && OutsideTransaction(dbc, source, narrow));
}

} // namespace

std::unique_ptr<odbc::Handle> Connection::TakeKeptSession() {
    handles_->KeptAs.clear();
    if (plan_.Product != DatabaseProduct::SQLite || !DriverManagerPools()) {
        return nullptr;
    }
    std::string key = plan_.OdbcText + '\0' + FileIdentity(plan_.SqliteFile);
    std::unique_ptr<odbc::Handle> dbc;
    KeptSessions& kept = Kept();
    {
        const std::lock_guard held(kept.Lock);
        if (const auto found = kept.Idle.find(key); found != kept.Idle.end()) {
            dbc = std::move(found->second);
            kept.Idle.erase(found);
        }
    }
    handles_->KeptAs = std::move(key);
    return dbc;
}

void Connection::KeepSession() noexcept {
    std::unique_ptr<odbc::Handle> dbc = std::move(handles_->Dbc);
    const bool lendable = Lendable(*dbc, handles_->Source, handles_->Narrow);
    {
        KeptSessions& kept = Kept();
        const std::lock_guard held(kept.Lock);
        if (lendable) {
            kept.Idle.emplace(handles_->KeptAs, std::move(dbc));
        } else {
            kept.Held.push_back(std::move(dbc));
        }
    }
}

} // namespace db
