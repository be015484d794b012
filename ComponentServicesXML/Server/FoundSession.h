#pragma once

#include "db/Connection.h"

#include <map>
#include <string>

namespace JOVCS {

// What a call can change in its connection's session, as the call found it.
// The driver manager may pool connections (unixODBC does with Pooling on and
// a CPTimeout in the driver's section), and the next call on the same
// connection string then gets the session as this one left it; unixODBC has
// no way to open one connection unpooled. So a call hands its connection back
// as it found it:
// - on SQLite, query_only, which Retrieve sets (no text reaches a PRAGMA);
// - on PostgreSQL, the session's settings, which SET SESSION CHARACTERISTICS
//   and a text's set_config(..., false) change, its role (set_config('role',
//   ...)) and its session-level advisory locks (pg_advisory_lock).
// A transaction that rolls back undoes such changes by itself.
class FoundSession {
public:
    // Reads the session's state; other databases have none to keep.
    explicit FoundSession(db::Connection& connection);

    // Sets back what differs from what was found. A failure is let go: the
    // call's outcome stands, and a connection that can run nothing more is
    // dead, which the driver manager's pool drops.
    void HandBack() noexcept;

private:
    std::map<std::string, std::string> Read();
    void SetBack(const std::string& name, const std::string* found);

    db::Connection& connection_;
    std::string dbms_;
    std::map<std::string, std::string> found_; // by name
};

} // namespace JOVCS
