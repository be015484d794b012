#pragma once

namespace db {

// What a connection's handle holds: whether it is connected, and the
// transaction its session is in. Every move between states is one of the
// members below, so the state tells what may be sent and what a close must
// undo before the handle goes back to the driver manager or to a later
// connection.
//
//   Session    may send                                  a close
//   Closed     nothing: no handle                         does nothing
//   Untried    anything; a statement that changes no      disconnects
//              data runs again on a new session when the
//              pool handed out one the server lost
//   Used       anything                                   disconnects
//
//   Transaction      the handle's autocommit   a close first
//   None             on                        -
//   Pending          on; look-ups run first    -
//   OneWrite         on; the write commits     -
//   AutocommitOff    off                       rolls back and turns it on;
//                                              when the rollback fails, as
//                                              RollbackFailed
//   SqlBegun         on (SQLite's own BEGIN)   sends ROLLBACK
//   ReadingTogether  on (SQLite's own BEGIN)   sends COMMIT
//   RollbackFailed   off, never switched       ends the session, then
//                                              disconnects; a session it
//                                              could not end under a pool,
//                                              or a handle that did not
//                                              disconnect, is parked
//                                              connected
//
// A connect that fails, a reconnect included, leaves the state Closed: a
// handle whose connect failed is freed, never kept.
class SessionState {
public:
    enum class Session {
        Closed,
        Untried, // nothing sent since the connect
        Used,
    };
    enum class Transaction {
        None,
        // BeginTrans ran and nothing of the transaction was sent: PostgreSQL's
        // look-ups in the catalogue run before it, on autocommit.
        Pending,
        // The transaction is one write that commits itself (PostgreSQL,
        // SQLite): nothing begins or ends it.
        OneWrite,
        AutocommitOff,
        SqlBegun,
        // SQLite's deferred read transaction of a ReadTogether.
        ReadingTogether,
        // A rollback failed while the session may live on, holding the
        // transaction's writes: nothing that could commit them is sent, no
        // autocommit switch, no commit, no transaction's end.
        RollbackFailed,
    };

    Session GetSession() const { return session_; }
    Transaction GetTransaction() const { return transaction_; }
    bool IsOpen() const { return session_ != Session::Closed; }
    // A transaction that BeginTrans began and no commit or rollback ended.
    bool InTransaction() const {
        return transaction_ != Transaction::None && transaction_ != Transaction::ReadingTogether;
    }

    void Connected() {
        session_ = Session::Untried;
        transaction_ = Transaction::None;
    }
    // The first statement since the connect is being sent: whether it is.
    bool Sending() {
        const bool untried = session_ == Session::Untried;
        session_ = session_ == Session::Closed ? Session::Closed : Session::Used;
        return untried;
    }
    // BeginTrans sends nothing: the next statement is still the first.
    void Untried(bool untried) {
        if (untried && session_ == Session::Used) {
            session_ = Session::Untried;
        }
    }
    void Closed() {
        session_ = Session::Closed;
        transaction_ = Transaction::None;
    }

    // From None only (see Connection::BeginTrans).
    void Began(Transaction kind) { transaction_ = kind; }
    // A pending transaction whose autocommit went off as its first
    // statement was sent.
    void AutocommitTurnedOff() { transaction_ = Transaction::AutocommitOff; }
    // Committed, rolled back, or nothing to end.
    void Ended() { transaction_ = Transaction::None; }
    // From AutocommitOff only.
    void RollbackFailed() { transaction_ = Transaction::RollbackFailed; }

private:
    Session session_ = Session::Closed;
    Transaction transaction_ = Transaction::None;
};

} // namespace db
