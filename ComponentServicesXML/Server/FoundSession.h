#pragma once

#include "db/Connection.h"

#include <memory>
#include <string>

namespace JOVCS {

// What a call can change in its connection's session, as the call found it.
// The driver manager may pool connections (unixODBC does with Pooling on in
// its driver list), and the next call on the same connection string then
// gets the session as this one left it; unixODBC has no way to open one
// connection unpooled. So a call hands a pooled connection back as it found
// it, or ends its session:
// - on SQLite, query_only, which Retrieve sets (no text reaches a PRAGMA);
// - on PostgreSQL, everything DISCARD ALL resets (settings, session
//   authorization, advisory locks, temporary tables, prepared statements, and
//   the role, to the one the session logged in with), then the settings the
//   session had when it was found (the driver sets DateStyle and
//   extra_float_digits as it connects), its role only where the connect's own
//   statements set it, and dblink's named connections where dblink is
//   installed. The random seed of setseed() stays, and a custom setting that
//   a call made reads '' from then on, not NULL.
// A connection that is not pooled ends with the call, and then nothing needs
// handing back, unless the call itself goes on with it.
class FoundSession {
public:
    enum class Then {
        Close,  // the call closes the connection after the hand-back
        GoesOn, // the call runs more of its own statements on it
    };

    // Reads the session's state where it needs handing back; the found
    // settings are read once for each connection string.
    FoundSession(db::Connection& connection, const std::string& connectionString, Then then = Then::Close);

    // Rolls back a transaction still open, then sets the session back. When
    // a step fails the session is ended instead, so that the driver manager
    // finds the connection dead and drops it from its pool. Ending it takes
    // lifting what the call's text may have set to cancel statements (a
    // statement timeout, JIT at any cost) with SET statements, which get no
    // plan, then a millisecond's idle-in-transaction timeout, and statements
    // until the driver reports the connection dead: a failed statement alone
    // is no proof. Nothing here fails the call: its outcome stands.
    void HandBack() noexcept;

    struct Found; // the found state of one connection string

private:
    void HandBackPostgres();
    db::Recordset Reset();
    void EndDblinkConnections();
    void EndSession() noexcept;
    void Unplanned(const char* sql) noexcept;

    db::Connection& connection_;
    std::string dbms_;
    std::shared_ptr<const Found> found_; // none when nothing needs handing back
};

// For tests: while on, each hand-back fails at its first step, as one whose
// statement the server cancelled.
void FailHandBacks(bool on);

} // namespace JOVCS
