// How a connection's statements reach its session: a pending transaction
// begun with the first statement, its server names read with it, a call's
// bound put back, a lost session connected again, and the reads that refuse
// a session left inside another's transaction block.
#include "db/Channel.h"

#include "db/DbError.h"
#include "db/Odbc.h"

#include <algorithm>
#include <utility>

namespace db {
namespace {

// A call's statement timeout, for its transaction alone, and the one it
// replaces there, read before it is set: the session's, or one that the
// transaction set. A subquery kept whole (OFFSET 0) reads it first.
constexpr const char* SetCallBound =
    "SELECT found.setting, pg_catalog.set_config('statement_timeout', ?, true) "
    "FROM (SELECT pg_catalog.current_setting('statement_timeout') AS setting OFFSET 0) AS found";
constexpr const char* PutBackBound = "SELECT pg_catalog.set_config('statement_timeout', ?, true)";

// A timeout in seconds as the server's milliseconds, at most its greatest.
std::string BoundMilliseconds(long seconds) {
    constexpr long Greatest = 2147483647;
    return std::to_string(seconds > Greatest / 1000 ? Greatest : seconds * 1000);
}

} // namespace

Channel::Channel(Session& session, Connector& connector) : session_(session), connector_(connector) {}

void Channel::Reconnect() {
    ++sessionsGone_;
    serverTransaction_.reset();
    session_.DisconnectForConnectAgain();
    try {
        connector_.OpenAgain(session_);
        if (session_.State().GetTransaction() == SessionState::Transaction::AutocommitOff) {
            session_.SetAutocommit(false);
            AwaitNames();
        }
    } catch (...) {
        // A handle whose connect failed keeps what was set on it for the
        // next connect, autocommit among it: it goes nowhere.
        Disconnect(false);
        throw;
    }
}

// The PostgreSQL driver begins a transaction with the text of its first
// statement ("BEGIN;..."), but before a statement with parameters, as a
// look-up in the catalogue is, it sends BEGIN alone: a round trip more. So
// the look-ups that come first run before the transaction, on autocommit,
// and it begins with the first statement of another kind. A look-up only
// reads the catalogue, which a transaction that has sent nothing has not
// changed.
//
// Where the driver manager pools, the transaction's first statement also
// reads its names on the server, so that a session whose rollback fails can
// be ended from another (see ServerTransaction); without a pool the
// disconnect ends it. Nothing bounds how long the transaction may idle: a
// stalled network or a slow caller ends nothing.
void Channel::BeginWhenSending() {
    SessionState& state = session_.State();
    if (state.GetTransaction() == SessionState::Transaction::Pending && running_ != Running::LookUp) {
        session_.SetAutocommit(false);
        state.AutocommitTurnedOff();
        AwaitNames();
    }
}

// PostgreSQL's driver would send a call's query timeout as a SET for the
// session, which a pooler lends on to the login's other clients: the bound
// is set for the call's transaction instead, and the one it replaced is set
// again before the transaction's next statement, if one comes.
void Channel::BoundCall(long seconds) {
    if (seconds <= 0) {
        return;
    }
    odbc::Statement statement = session_.Statement();
    Run(statement, SetCallBound, {BoundMilliseconds(seconds)});
    const Recordset replaced = statement.ReadResult();
    if (replaced.RecordCount() != 1 || !replaced.Row(0).at(0)) {
        throw DbError(DbErrors::ProviderFailure, "The server did not set the call's statement timeout.");
    }
    callBoundReplaced_ = replaced.Row(0).at(0);
}

void Channel::PutBackCallBound() {
    if (const DbValue replaced = std::exchange(callBoundReplaced_, std::nullopt)) {
        odbc::Statement statement = session_.Statement();
        Run(statement, PutBackBound, {replaced});
    }
}

void Channel::AwaitNames() {
    serverTransaction_.reset();
    namesToRead_ = session_.Dbms() == "PostgreSQL" && odbc::ProcessPools();
}

// Names are read only inside the transaction that awaits them: after its
// end nothing is read for it.
bool Channel::NamesDue() {
    namesToRead_ =
        namesToRead_ && session_.State().GetTransaction() == SessionState::Transaction::AutocommitOff;
    return namesToRead_;
}

// Before a statement with parameters the driver begins the transaction with
// a BEGIN of its own, a round trip that this read takes the place of.
void Channel::ReadNamesAlone() {
    if (!NamesDue()) {
        return;
    }
    namesToRead_ = false;
    odbc::Statement statement = session_.Statement();
    statement.ExecuteDirect(ServerTransaction::Read);
    serverTransaction_ = ServerTransaction::Of(statement.ReadResult());
}

// Before a statement without parameters the driver begins the transaction in
// the statement's own text ("BEGIN;..."): the read goes in that text too, so
// a healthy call pays no round trip for it.
void Channel::Send(odbc::Statement& statement, std::string_view sql, bool bound) {
    if (!NamesDue() || bound) {
        ReadNamesAlone();
        statement.ExecuteDirect(sql);
        return;
    }
    namesToRead_ = false;
    statement.ExecuteDirect(std::string(ServerTransaction::Read) + ";" + std::string(sql));
    serverTransaction_ = ServerTransaction::Of(statement.ReadFirstResult());
}

// Each statement here runs once: executed directly, the PostgreSQL driver
// sends it unnamed, where a prepared one costs a DEALLOCATE when it is let go
// (inside a transaction between a SAVEPOINT and its RELEASE).
void Channel::Run(odbc::Statement& statement, std::string_view sql, const std::vector<DbValue>& parameters) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        statement.BindInput(i, parameters[i]);
    }
    Send(statement, sql, !parameters.empty());
}

Recordset Channel::Read(std::string_view sql, const std::vector<DbValue>& parameters) {
    return Recorded([&] { return ReadRows(sql, parameters); });
}

Recordset Channel::ReadRows(std::string_view sql, const std::vector<DbValue>& parameters) {
    odbc::Statement statement = session_.Statement();
    Run(statement, sql, parameters);
    return statement.ReadResult();
}

Recordset Channel::ReadSessionOnly(std::string_view sql, const std::vector<DbValue>& parameters) {
    const While sessionOnly(running_, Running::SessionOnly);
    return Read(sql, parameters);
}

Recordset Channel::ReadOutsideForeignBlock(std::string_view sql) {
    const While sessionOnly(running_, Running::SessionOnly);
    return RowsOutsideForeignBlock(sql, {});
}

Recordset Channel::LookUp(std::string_view sql, const std::vector<DbValue>& parameters) {
    const While lookingUp(running_, Running::LookUp);
    return RowsOutsideForeignBlock(sql, parameters);
}

Recordset Channel::RowsOutsideForeignBlock(std::string_view sql, const std::vector<DbValue>& parameters) {
    return Recorded([&] {
        Recordset rows = ReadRows(sql, parameters);
        RefuseForeignBlock(rows);
        return rows;
    });
}

// A look-up's column foreign_block tells a session inside a transaction
// block that began before the look-up's text. Where the layer has sent no
// transaction of its own, the block is another's: a pooled session that
// another user of the connection string left so. Nothing written into it
// would commit, so the session is ended inside it and the look-up fails,
// before the call writes anything; as the first statement since the
// connect, it runs again on a new session (see OnLiveSession), the layer's
// pending transaction still to begin.
void Channel::RefuseForeignBlock(const Recordset& rows) {
    const std::vector<Column>& columns = rows.Columns();
    const auto flag =
        std::ranges::find_if(columns, [](const Column& column) { return column.Name == "foreign_block"; });
    const SessionState::Transaction transaction = session_.State().GetTransaction();
    if (flag == columns.end() || rows.RecordCount() == 0 ||
        rows.Row(0).at(static_cast<std::size_t>(flag - columns.begin())) != DbValue("1") ||
        (transaction != SessionState::Transaction::None &&
         transaction != SessionState::Transaction::Pending &&
         transaction != SessionState::Transaction::OneWrite)) {
        return;
    }
    ++sessionsGone_;
    session_.EndWhereItStands();
    throw DbError(DbErrors::ProviderFailure,
                  "The session is inside a transaction block that the layer did not open.");
}

Channel::Described Channel::Describe(std::string_view sql) {
    return Recorded([&] {
        odbc::Statement statement = session_.Statement();
        Run(statement, sql, {});
        Described described;
        described.Catalog = statement.ColumnText(1, SQL_DESC_CATALOG_NAME);
        described.Table = statement.ColumnText(1, SQL_DESC_BASE_TABLE_NAME);
        described.Columns = statement.ReadResult();
        return described;
    });
}

void Channel::Disconnect(bool keep) noexcept {
    callBoundReplaced_.reset();
    transactionTurn_.Release();
    session_.Disconnect(keep);
    connector_.Forget();
}

} // namespace db
