#pragma once

#include "db/Connection.h"

#include <memory>
#include <string>

namespace JOVCS {

// What a call can change in its connection's session, as the call found it.
// The driver manager may pool connections (unixODBC does with Pooling on in
// its driver list), and the next call on the same connection string then
// gets the session as this one left it; unixODBC has no way to open one
// connection unpooled. So a call hands a pooled connection back as its
// connect made it, or ends its session:
// - on SQLite, query_only, which Retrieve sets (no text reaches a PRAGMA);
// - on PostgreSQL, everything DISCARD ALL resets (settings, session
//   authorization, role, advisory locks, temporary tables, prepared
//   statements), then the settings the driver's own statements made at the
//   connect (DateStyle, extra_float_digits), then the data source's
//   connect-time statements (ConnSettings) run again as the driver ran them,
//   so that the user, role and settings they give, custom ones included,
//   are this session's again; and dblink's named connections end where
//   dblink is installed. The random seed of setseed() stays, and a custom
//   setting that a call made reads '' from then on, not NULL.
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
    // a step fails the session is ended instead (db::Connection::EndSession),
    // so that the driver manager finds the connection dead and drops it from
    // its pool. Nothing here fails the call: its outcome stands.
    void HandBack() noexcept;

    struct Found; // the found state of one connection string

private:
    void HandBackPostgres();
    db::Recordset Reset();
    void EndDblinkConnections();

    db::Connection& connection_;
    std::string dbms_;
    std::shared_ptr<const Found> found_; // none when nothing needs handing back
};

// For tests: while on, each hand-back fails at its first step, as one whose
// statement the server cancelled.
void FailHandBacks(bool on);

} // namespace JOVCS
