// A connection's connect: the plan, the connect within its time bound, and
// the refusals of a session whose driver or connect-time statements did not
// leave it as the data source means it.
#include "db/Connector.h"

#include "db/AsciiLetters.h"
#include "db/ConnectTransaction.h"
#include "db/ConnectTurns.h"
#include "db/DbError.h"
#include "db/DriverLibrary.h"
#include "db/ForkLock.h"
#include "db/KeptSqlite.h"
#include "db/Odbc.h"
#include "db/Session.h"
#include "db/SettingsFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>

namespace db {
namespace {

bool Narrow(const ConnectPlan& plan) {
    return plan.Driver && plan.Driver->Narrow;
}

bool Sqlite(const ConnectPlan& plan) {
    return plan.Product == DatabaseProduct::SQLite;
}

// A driver's login timeout, which the PostgreSQL driver hands to libpq as its
// connect timeout: set on the handle before each connect, a kept handle's
// included. A driver that has none connects as it would.
void SetLoginTimeout(const odbc::Handle& dbc, long seconds) {
    SQLSetConnectAttrW(dbc.Get(), SQL_ATTR_LOGIN_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), 0);
}

// Whether the driver failed a connect for its login timeout: libpq counts
// its connect timeout in whole seconds of the clock, so it may end up to a
// second before the bound by another clock.
bool SaysTimedOut(const DbError& error) {
    return std::ranges::any_of(error.ProviderErrors(), [](const ProviderError& e) {
        return e.SQLState == "HYT00" || e.SQLState == "HYT01" ||
               e.Description.find("timeout expired") != std::string::npos;
    });
}

// A connect that failed once its time bound had passed, told as the seconds
// it waited, at least the bound (libpq counts whole seconds of its own clock,
// and waits two at the least), and then the driver's own errors.
DbError TimedOut(const std::vector<ProviderError>& driverErrors, const std::string& target, long bound,
                 std::chrono::steady_clock::duration waited) {
    const long seconds =
        std::max(bound, static_cast<long>(std::lround(std::chrono::duration<double>(waited).count())));
    return DbError(DbErrors::ProviderFailure,
                   "The connection to the data source \"" + target + "\" timed out after " +
                       std::to_string(seconds) + (seconds == 1 ? " second." : " seconds."),
                   "HYT00", driverErrors);
}

// A connect that failed, its first error naming what it connects to: the
// driver's own words need not (a step after the login that failed, a data
// source the driver manager does not find).
DbError ConnectFailed(const DbError& error, const std::string& target) {
    std::vector<ProviderError> errors = error.ProviderErrors();
    if (errors.empty() || target.empty()) {
        return error;
    }
    errors.front().Description =
        "The connection to the data source \"" + target + "\" failed: " + errors.front().Description;
    return DbError(std::move(errors));
}

// After the connect, the library the driver manager loaded must be the one
// whose entry points chose the encoding: text in the other would reach the
// driver changed.
void RequireLoadedDriver(const std::optional<PlannedDriver>& driver) {
    if (!driver) {
        throw DbError(DbErrors::ProviderNotAccepted,
                      "The connection reaches an ODBC driver that the driver manager does not list, so the "
                      "text it takes cannot be told.");
    }
    if (!odbc::KeepIfLoaded(driver->File)) {
        throw DbError(DbErrors::ProviderNotAccepted, "The driver manager loaded another library for the ODBC "
                                                     "driver \"" +
                                                         driver->Name + "\" than \"" + driver->File + "\".");
    }
}

// The name under which the driver manager registers PostgreSQL's Unicode
// driver: the first registration whose library is that driver by its own name
// and takes wide text; none where there is no such registration.
std::optional<std::string> PostgresUnicodeDriver() {
    for (const OdbcDriver& driver : odbc::DriverManagerSetup(std::nullopt).Drivers) {
        try {
            const DriverLibrary library = UsableDriverLibrary(driver);
            if (library.OwnName.starts_with("psqlodbcw") && !library.Narrow) {
                return driver.Name;
            }
        } catch (const DbError&) {
            // A registration whose library cannot be used is not offered.
        }
    }
    return std::nullopt;
}

// A driver without wide entry points that reached PostgreSQL: PostgreSQL's
// ANSI driver, built without the wide character type (every text the layer
// reads or binds in it answers "Received an unsupported type", and it would
// pass text in the server's character set, not the program's), or a library
// of another name that lends another driver's entry points.
void RefuseNarrowPostgres(const std::string& dbms, const std::optional<PlannedDriver>& driver) {
    if (dbms != "PostgreSQL" || !driver || !driver->Narrow) {
        return;
    }
    const std::string what = driver->OwnName.starts_with("psqlodbca")
                                 ? "is PostgreSQL's ANSI driver, which"
                                 : "reaches PostgreSQL through the library \"" + driver->File +
                                       "\", which defines no wide entry points and so";
    const std::optional<std::string> unicode = PostgresUnicodeDriver();
    throw DbError(DbErrors::ProviderNotAccepted,
                  "The ODBC driver \"" + driver->Name + "\" " + what +
                      " cannot pass text beyond its own character set; " +
                      (unicode
                           ? "connect through the Unicode driver \"" + *unicode + "\" instead."
                           : "register PostgreSQL's Unicode driver (psqlodbcw.so) and connect through it."));
}

// The driver tells a failed connect-time statement with the server's error
// as a warning of an option value changed; the connect itself succeeds.
bool OneFailed(const std::vector<ProviderError>& warnings) {
    return std::ranges::any_of(warnings,
                               [](const ProviderError& warning) { return warning.SQLState == "01S02"; });
}

// A refusal of a connect at which a statement ended, rolled back or changed
// the connect's own transaction: the layer's words, the statement where the
// server's words tell which, and then the server's.
std::string ChangedRefusal(const std::string& statements, const std::vector<std::string>& given,
                           const ChangedTransaction& changed) {
    std::string which;
    if (changed.Statement) {
        const std::string& statement = given[*changed.Statement];
        const std::size_t first = statement.find_first_not_of(' ');
        which = ", \"" + statement.substr(first, statement.find_last_not_of(' ') + 1 - first) + "\",";
    }
    std::string description =
        "The connection is refused: a statement that " + statements + which +
        " ended, rolled back or changed the connect's own transaction, inside which they run within its "
        "Connect Timeout (a COMMIT, ROLLBACK or PREPARE TRANSACTION, a savepoint rolled back to or released, "
        "the transaction's cursors closed, or a cursor kept past it): nothing of the connect stays; leave it "
        "out.";
    if (!changed.ServerWords.empty()) {
        description += " The server said:";
        for (const std::string& words : changed.ServerWords) {
            description += " " + words;
        }
    }
    return description;
}

// Why a connect with information is refused. Without connect-time
// statements the driver connects here with plain success (the server's
// notices and warnings at a connect are not passed on), so every record
// with them is one of theirs. It gives success with information and no
// record for a statement that it did not send: one that begins with "{" or
// holds a "?" outside quotes, which it reads as a parameter marker.
std::string ConnectRefusal(const std::string& dataSource, const std::vector<std::string>& given,
                           const std::vector<ProviderError>& info) {
    const std::string statements =
        "the data source \"" + dataSource + "\" runs at each connect (its ConnSettings)";
    if (info.empty()) {
        return "The connection is refused: the driver did not run a statement that " + statements +
               ", without saying why; it sends no statement that begins with \"{\" or holds a \"?\" outside "
               "quotes (a parameter marker to the driver): write the statements without braces, and jsonb's "
               "\"?\" operators as their functions (jsonb_exists).";
    }
    const bool failed = OneFailed(info);
    std::vector<std::string> serverWords;
    for (const ProviderError& record : info) {
        if (!failed || record.SQLState == "01S02") {
            serverWords.push_back(record.Description);
        }
    }
    if (const std::optional<ChangedTransaction> changed = ReadChangedTransaction(serverWords, given.size());
        failed && changed) {
        return ChangedRefusal(statements, given, *changed);
    }
    std::string description =
        failed ? "The connection is refused: a statement that " + statements + " failed:"
               : "The connection is refused: the driver warned while it ran the statements "
                 "that " +
                     statements + ":";
    for (const std::string& words : serverWords) {
        description += " " + words;
    }
    return description;
}

// What the driver and the server say the connection reached: PostgreSQL's
// or SQLite's driver; Unknown for any other.
DatabaseProduct ReportedProduct(const std::string& driverName, const std::string& dbms) {
    const std::string driver = AsciiLowerText(driverName);
    if (dbms == "PostgreSQL" || driver.starts_with("psqlodbc")) {
        return DatabaseProduct::PostgreSQL;
    }
    return dbms == "SQLite" || driver.find("sqlite3odbc") != std::string::npos ? DatabaseProduct::SQLite
                                                                               : DatabaseProduct::Unknown;
}

std::string ProductName(DatabaseProduct product) {
    return product == DatabaseProduct::PostgreSQL ? "PostgreSQL" : "SQLite";
}

// A refused PostgreSQL session that the driver manager would pool is ended
// on the server first, so that the pool never lends it. A session connected
// again keeps the state of the transaction it was in: that is rolled back
// first, as a close would.
void EndWherePooled(Session& session) {
    if (!odbc::ProcessPools() || !session.IsOpen() || session.Dbms() != "PostgreSQL") {
        return;
    }
    if (session.State().InTransaction()) {
        session.RollBackQuietly();
    }
    if (session.State().GetTransaction() != SessionState::Transaction::RollbackFailed) {
        session.EndWhereItStands();
    }
}

} // namespace

void Connector::Open(Session& session, std::string_view connectionString, const OdbcOptions& options) {
    plan_ = PlanConnect(connectionString, options);
    std::unique_ptr<odbc::Handle> dbc = session.TakeKept(plan_);
    const bool kept = dbc != nullptr;
    if (!kept) {
        dbc = odbc::DisconnectedHandle();
    }
    dbc->PassForkGate(Sqlite(plan_));
    CountOpen();
    std::optional<std::vector<ProviderError>> info;
    try {
        if (!kept) {
            info = Connect(*dbc);
        }
    } catch (const DbError&) {
        --OpenConnections;
        throw;
    }
    session.Connected(std::move(dbc), Narrow(plan_), Sqlite(plan_));
    try {
        RequireLoadedDriver(plan_.Driver);
        RefuseNarrowPostgres(session.Dbms(), plan_.Driver);
        RequireKnownDriver(session);
        RefuseFailedConnect(session, info);
        RefuseOpenTransaction(session);
        session.ReadDatabase();
    } catch (const DbError&) {
        Close(session);
        throw;
    }
}

void Connector::OpenAgain(Session& session) {
    RefuseFailedConnect(session, Connect(session.Handle()));
    RefuseOpenTransaction(session);
}

void Connector::Close(Session& session) noexcept {
    if (session.IsOpen()) {
        session.Disconnect(session.RollBackQuietly());
    }
    Forget();
}

void Connector::ConnectAgain(Session& session) {
    session.DisconnectForConnectAgain();
    try {
        OpenAgain(session);
    } catch (...) {
        // A handle whose connect failed goes nowhere (see Session::Disconnect).
        session.Disconnect(false);
        Forget();
        throw;
    }
}

std::optional<std::vector<ProviderError>> Connector::Connect(const odbc::Handle& dbc) {
    const bool narrow = Narrow(plan_);
    const bool sqlite = Sqlite(plan_);
    const long bound = plan_.TimeoutSeconds;
    SetLoginTimeout(dbc, bound);
    started_ = std::chrono::steady_clock::now();
    if (!sqlite) {
        FreeClosedSqliteSessionsFirst();
    }
    const std::time_t started = std::time(nullptr);
    const std::uint64_t handedBack = sqlite ? 0 : odbc::PoolCount();
    const std::string text = plan_.OdbcText + odbc::ProcessMark();
    SQLRETURN rc = SQL_ERROR;
    {
        const std::unique_lock connecting = TakeTurn(sqlite);
        rc = odbc::DriverConnect(dbc, text, narrow);
    }
    if (sqlite) {
        ClosedSqliteSessionsFreedBefore(started);
    }
    try {
        odbc::Check(rc, dbc, "ODBC", narrow);
    } catch (const DbError& error) {
        const auto waited = std::chrono::steady_clock::now() - started_;
        if (bound > 0 && (waited >= std::chrono::seconds(bound) || SaysTimedOut(error))) {
            throw TimedOut(error.ProviderErrors(), plan_.Target, bound, waited);
        }
        throw ConnectFailed(error, plan_.Target);
    }
    settings_ = plan_.Given;
    std::optional<std::vector<ProviderError>> info;
    if (rc == SQL_SUCCESS_WITH_INFO) {
        info = odbc::Diagnostics(dbc, "ODBC", narrow);
    }
    // After the driver's records are read: the next call on the handle clears them.
    if (!sqlite && plan_.Driver) {
        odbc::LentFromPool(dbc, text, narrow, plan_.Driver->Name, handedBack);
    }
    return info;
}

// A session whose connect-time statements did not all run as they stand is
// not the one the data source's administrator made: it may hold the login's
// rights where they meant to drop them.
void Connector::RefuseFailedConnect(Session& session, const std::optional<std::vector<ProviderError>>& info) {
    if (session.DbmsName() != "PostgreSQL") {
        settings_ = {};
        return;
    }
    const ConnectSettings& settings = settings_;
    if (settings.Refusal.empty() && (settings.Statements.empty() || !info)) {
        return;
    }
    EndWherePooled(session);
    // A statement that failed once the connect's time bound had passed was
    // cancelled by it (see LeftOfBound in ConnectPlan.cpp).
    const auto waited = std::chrono::steady_clock::now() - started_;
    if (info && OneFailed(*info) && plan_.TimeoutSeconds > 0 &&
        waited >= std::chrono::seconds(plan_.TimeoutSeconds)) {
        throw TimedOut(*info, plan_.Target, plan_.TimeoutSeconds, waited);
    }
    const std::string description =
        settings.Refusal.empty() ? ConnectRefusal(plan_.DataSource, settings.Statements, *info)
                                 : "The connection is refused: the ConnSettings of the data source \"" +
                                       plan_.DataSource + "\" " + settings.Refusal;
    throw DbError(DbErrors::ProviderNotAccepted, description, "08004",
                  info.value_or(std::vector<ProviderError>{}));
}

void Connector::RequireKnownDriver(Session& session) {
    const std::string& driverName = session.Source();
    const DatabaseProduct reported = ReportedProduct(driverName, session.DbmsName());
    if (reported == DatabaseProduct::Unknown || reported == plan_.Product) {
        return;
    }
    EndWherePooled(session);
    const std::string driver = plan_.Driver ? plan_.Driver->Name : driverName;
    const std::string library = plan_.Driver ? plan_.Driver->File : "";
    throw DbError({{DbErrors::ProviderNotAccepted,
                    "The connection to \"" + plan_.Target + "\" is refused: its ODBC driver \"" + driver +
                        "\" reached " + ProductName(reported) + ", but its library \"" + library +
                        "\" is not known as " + ProductName(reported) +
                        "'s driver, so the connection lacks what such a driver is given (the data source's "
                        "connect-time statements as read, the client encoding, a database file kept from "
                        "being made): register " +
                        ProductName(reported) + "'s own driver library.",
                    0, LayerSource, "08004"}});
}

// Whether the connect-time statements leave a session inside a transaction
// block (a BEGIN among them): its transaction then began at an earlier
// statement than the one asking. The same statements leave every session
// alike, so the server is asked once for each data source and statements in
// the process, at their first connect; each session of the key ran those
// very statements, which its connection string gave the driver.
bool Connector::LeftInTransaction(Session& session) {
    // Not KeptAnswers, which holds a key's lock while it finds the answer:
    // this read may reconnect on a session the pool lost, and that connect
    // asks again for the same key. Never destroyed: a host may connect while
    // the process exits.
    auto& answers = MadeUnderForkGate<ForkSafe<std::map<std::string, bool>>, struct LeftInTransactionSite>();
    std::string key = plan_.DataSource;
    for (const std::string& statement : settings_.Statements) {
        key += '\0' + statement;
    }
    {
        const ForkSafe<std::map<std::string, bool>>::Held known = answers.Hold();
        if (const auto found = known.Value.find(key); found != known.Value.end()) {
            return found->second;
        }
    }
    const Recordset began = SessionOnly(session, [&] {
        odbc::Statement statement = session.Statement();
        statement.ExecuteDirect("SELECT (pg_catalog.now() <> pg_catalog.statement_timestamp())::int");
        return statement.ReadResult();
    });
    const bool left = began.RecordCount() == 1 && began.Row(0).at(0) == DbValue("1");
    return answers.Hold().Value.emplace(std::move(key), left).first->second;
}

void Connector::RefuseOpenTransaction(Session& session) {
    if (settings_.Statements.empty() || !LeftInTransaction(session)) {
        return;
    }
    EndWherePooled(session);
    throw DbError({{DbErrors::ProviderNotAccepted,
                    "The connection is refused: the statements that the data source \"" + plan_.DataSource +
                        "\" runs at each connect (its ConnSettings) leave its session inside a transaction, "
                        "in which nothing written would be committed.",
                    0, LayerSource, "08004"}});
}

} // namespace db
