// The connection: its open and connect with the checks after them, its
// statements and transactions, and the rows and procedures it writes and calls.
#include "db/Connection.h"

#include "SameName.h"

#include "db/AdoTypes.h"
#include "db/AsciiLetters.h"
#include "db/ConnectPlan.h"
#include "db/ConnectionHandles.h"
#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/DriverLibrary.h"
#include "db/FileTurn.h"
#include "db/Odbc.h"
#include "db/Spelling.h"
#include "db/Utf16.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace db {

namespace {

const std::string PostgreSql = "PostgreSQL";
const std::string SqlServer = "Microsoft SQL Server";
const std::string SQLite = "SQLite";

// How long a PostgreSQL transaction of the layer's may idle before the
// server ends its session (see BeginWhenSending).
constexpr const char* IdleTransactionBound =
    "SELECT pg_catalog.set_config('idle_in_transaction_session_timeout', '5000', true)";

// A text the driver gives about itself, in the encoding the connection speaks.
std::string InfoText(const odbc::Handle& connection, SQLUSMALLINT item, bool narrow) {
    SQLSMALLINT length = 0;
    if (narrow) {
        std::string buffer(4096, '\0');
        if (!SQL_SUCCEEDED(SQLGetInfo(connection.Get(), item, buffer.data(),
                                      static_cast<SQLSMALLINT>(buffer.size()), &length))) {
            return {};
        }
        return buffer.c_str();
    }
    std::u16string buffer(2048, u'\0');
    if (!SQL_SUCCEEDED(SQLGetInfoW(connection.Get(), item, odbc::WidePointer(buffer),
                                   static_cast<SQLSMALLINT>(buffer.size() * sizeof(SQLWCHAR)), &length))) {
        return {};
    }
    return ToUtf8(std::u16string_view(buffer.c_str()));
}

// SQLite's code for a file that another connection holds locked.
constexpr long SqliteBusy = 5;

bool IsLocked(const DbError& error) {
    return std::ranges::any_of(error.ProviderErrors(), [](const ProviderError& e) {
        return e.NativeError == SqliteBusy || e.Description.find("locked") != std::string::npos;
    });
}

// A wait for a locked SQLite file that ran out, told as the file's name and
// then the driver's own errors.
DbError LockedFileError(const DbError& error, const std::string& file, const std::string& source) {
    std::vector<ProviderError> errors{{error.Number,
                                       "The database file \"" + file + "\" is locked by another program.",
                                       SqliteBusy, source, "HY000"}};
    errors.insert(errors.end(), error.ProviderErrors().begin(), error.ProviderErrors().end());
    return DbError(std::move(errors));
}

// The SQLite driver opens its file at the first read. One read now, of the
// schema and the main database's file: a file that is no database, or one that
// stays locked, fails the open itself, and the file names the connection's
// turns; empty for a database in memory.
std::string OpenSqliteFile(const odbc::Handle& dbc, const std::string& source, bool narrow) {
    try {
        odbc::Statement statement(dbc, source, narrow);
        statement.ExecuteDirect("SELECT file FROM pragma_database_list "
                                "WHERE name = 'main' AND (SELECT count(*) FROM sqlite_master) >= 0");
        const Recordset main = statement.ReadResult();
        return main.RecordCount() == 0 ? std::string() : main.Get(0, "file").value_or("");
    } catch (const DbError& error) {
        if (!IsLocked(error)) {
            throw;
        }
        throw LockedFileError(error, InfoText(dbc, SQL_DATABASE_NAME, narrow), source);
    }
}

SQLSMALLINT SqlTypeOf(const Parameter& parameter) {
    const std::optional<short> type = SqlTypeOfAdoType(parameter.Type);
    if (!type) {
        throw DbError(DbErrors::InvalidParameter, "The parameter " + parameter.Name + " has the data type " +
                                                      std::to_string(parameter.Type) +
                                                      ", which is not one the database layer binds.");
    }
    return *type;
}

SQLSMALLINT OdbcDirection(ParameterDirection direction) {
    switch (direction) {
    case ParameterDirection::Output:
    case ParameterDirection::ReturnValue:
        return SQL_PARAM_OUTPUT;
    case ParameterDirection::InputOutput:
        return SQL_PARAM_INPUT_OUTPUT;
    default:
        return SQL_PARAM_INPUT;
    }
}

bool Sends(const Parameter& parameter) {
    return parameter.Direction == ParameterDirection::Input ||
           parameter.Direction == ParameterDirection::InputOutput;
}

// Room for a value that a driver writes back into a bound parameter: what
// the parameter declares, at least the usual 4000, but never more than 1 MiB
// on the declared size alone (generated code declares 2147483647 for long
// text). A value sent keeps the room it needs.
std::size_t OutputRoom(std::size_t declared, std::size_t sent) {
    constexpr std::size_t Usual = 4000;
    constexpr std::size_t Most = std::size_t{1} << 20;
    return std::max(std::clamp(declared, Usual, Most), sent);
}

// Binds a procedure parameter: what it sends, and room for what comes back.
void BindParameter(odbc::Statement& statement, const Parameter& parameter, SQLSMALLINT direction) {
    const DbValue value = Sends(parameter) ? parameter.Value : std::nullopt;
    const std::size_t length = value ? value->size() : 0;
    const auto size = static_cast<std::size_t>(std::max(parameter.Size, 0L));
    const std::size_t columnSize =
        parameter.Precision > 0 ? parameter.Precision : std::max<std::size_t>({size, length, 1});
    statement.Bind(value, direction, SqlTypeOf(parameter), columnSize, parameter.NumericScale,
                   direction == SQL_PARAM_INPUT ? length : OutputRoom(size, length));
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A table alias: a letter or "_", then letters, digits and "_".
bool IsPlainName(std::string_view name) {
    return !name.empty() && IsLetter(name.front()) &&
           std::ranges::all_of(name, [&](char c) { return IsLetter(c) || IsDigit(c); });
}

// A name that SQL takes unquoted: a plain name that may also hold "$".
bool IsPlainIdentifier(std::string_view name) {
    return !name.empty() && IsLetter(name.front()) &&
           std::ranges::all_of(name, [&](char c) { return IsLetter(c) || IsDigit(c) || c == '$'; });
}

std::string InCase(std::string name, SQLUSMALLINT identifierCase) {
    for (char& c : name) {
        if (identifierCase == SQL_IC_UPPER) {
            c = AsciiUpper(c);
        } else if (identifierCase == SQL_IC_LOWER) {
            c = AsciiLower(c);
        }
    }
    return name;
}

// A column by its spelling among the table's (see SpellingPosition).
const Column& ColumnOf(const Recordset& shape, std::string_view name) {
    const std::vector<Column>& columns = shape.Columns();
    const std::optional<std::size_t> index = SpellingPosition(
        columns.size(), [&](std::size_t i) -> const std::string& { return columns[i].Name; }, name);
    if (!index && shape.FindColumn(name)) {
        throw DbError(DbErrors::ItemNotFound, "The table has more than one column named \"" +
                                                  std::string(name) +
                                                  "\" in other letter case; the name must be spelt as one of "
                                                  "them is.");
    }
    if (!index) {
        throw DbError(DbErrors::ItemNotFound, "The table has no column \"" + std::string(name) + "\".");
    }
    return shape.Columns()[*index];
}

// A Boolean as the program writes one, "True" or "False" in any letter case,
// goes into a Boolean column as the 1 or 0 that every database reads as that
// Boolean (SQLite would keep the word as text); any other value goes as it is.
DbValue ColumnValue(const Column& column, const DbValue& value) {
    if (column.SqlType != SQL_BIT || !value) {
        return value;
    }
    if (platform::SameName(*value, "True")) {
        return "1";
    }
    return platform::SameName(*value, "False") ? DbValue("0") : value;
}

std::string Markers(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? "?" : ", ?";
    }
    return text;
}

std::string LocatorCondition(const RowLocator& row) {
    std::string condition;
    for (const RowLocator::Part& part : row.Parts) {
        condition += (condition.empty() ? "" : " AND ") + part.Sql + " = ?";
    }
    return condition;
}

std::vector<DbValue> LocatorValues(const RowLocator& row) {
    std::vector<DbValue> values;
    for (const RowLocator::Part& part : row.Parts) {
        values.push_back(part.Value);
    }
    return values;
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

} // namespace

// A connect that failed once its time bound had passed, told as the seconds
// it waited, at least the bound (libpq counts whole seconds of its own clock,
// and waits two at the least), and then the driver's own errors.
DbError TimedOut(const std::vector<ProviderError>& driverErrors, const std::string& target, long bound,
                 std::chrono::steady_clock::duration waited) {
    const long seconds =
        std::max(bound, static_cast<long>(std::lround(std::chrono::duration<double>(waited).count())));
    std::vector<ProviderError> errors{{DbErrors::ProviderFailure,
                                       "The connection to the data source \"" + target +
                                           "\" timed out after " + std::to_string(seconds) +
                                           (seconds == 1 ? " second." : " seconds."),
                                       0, LayerSource, "HYT00"}};
    errors.insert(errors.end(), driverErrors.begin(), driverErrors.end());
    return DbError(std::move(errors));
}

namespace {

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
    if (dbms != PostgreSql || !driver || !driver->Narrow) {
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

// A change through a locator must meet exactly the row it found.
void RequireOneRow(long long count) {
    if (count != 1) {
        throw DbError(DbErrors::NoCurrentRecord, "The row that the query found could not be found again: "
                                                 "it may have been changed or deleted meanwhile.");
    }
}

} // namespace

Connection::Connection() : handles_(std::make_unique<Handles>()) {}

Connection::~Connection() {
    Close();
}

template <class Operation> auto Connection::Recorded(Operation operation) {
    // Outside a transaction a call on a SQLite file takes the file's turn for
    // as long as it runs; a transaction holds it from its beginning to its end.
    const FileTurn::Held turn(state_.InTransaction() ? nullptr : handles_->Turn);
    try {
        BeginWhenSending();
        return OnLiveSession(operation);
    } catch (const DbError& failure) {
        const DbError error = !handles_->File.empty() && IsLocked(failure)
                                  ? LockedFileError(failure, handles_->File, handles_->Source)
                                  : failure;
        errors_ = error.ProviderErrors();
        if (errors_.empty()) {
            errors_.push_back(ProviderError{error.Number, error.Description, 0, error.Source, ""});
        }
        throw error;
    }
}

// The first operation since the connect may meet a session that the pool
// held while the server lost it (a restart, an idle expiry, an ended
// backend). Only an operation that changes no data (QuerySessionOnly, a
// look-up in the catalogue) is then run again on a new session: a statement
// of the caller's own, which may write, is never sent twice, since a session
// lost while it ran may have run it. Each dead session is one that the pool
// held, and the pool drops it: a restart leaves as many as the process had
// connections open at once, and the operation runs at most once more for each.
template <class Operation> auto Connection::OnLiveSession(Operation& operation) {
    if (!state_.Sending() || running_ == Running::Statements) {
        return operation();
    }
    for (int reconnects = 0;; ++reconnects) {
        try {
            return operation();
        } catch (const DbError&) {
            if (reconnects >= MostOpenConnections.load() || !ConnectionDead()) {
                throw;
            }
        }
        Reconnect();
    }
}

void Connection::Reconnect() {
    ForgetTables();
    const Handles& handles = *handles_;
    {
        const std::unique_lock disconnecting = TakeTurn(handles.Sqlite);
        SQLDisconnect(handles.Dbc->Get());
    }
    try {
        RefuseFailedConnect(Connect(*handles.Dbc));
        RefuseOpenTransaction();
        if (state_.GetTransaction() == SessionState::Transaction::AutocommitOff) {
            SetAutocommit(false);
        }
    } catch (...) {
        // A handle whose connect failed keeps what was set on it for the
        // next connect, autocommit among it: it goes nowhere.
        Disconnect(false);
        throw;
    }
}

void Connection::SetAutocommit(bool on) {
    const Handles& handles = OpenHandles();
    odbc::Check(SQLSetConnectAttrW(handles.Dbc->Get(), SQL_ATTR_AUTOCOMMIT,
                                   reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF),
                                   0),
                *handles.Dbc, handles.Source, handles.Narrow);
}

// The PostgreSQL driver begins a transaction with the text of its first
// statement ("BEGIN;..."), but before a statement with parameters, as a
// look-up in the catalogue is, it sends BEGIN alone: a round trip more. So
// the look-ups that come first run before the transaction, on autocommit,
// and it begins with the first statement of another kind. A look-up only
// reads the catalogue, which a transaction that has sent nothing has not
// changed.
//
// A PostgreSQL transaction ends the session should it idle a few seconds:
// one whose rollback fails (a lost answer, a proxy's own error) would
// otherwise hold its writes and locks for as long as the session lives,
// since in a transaction that a failed statement aborted the server refuses
// every statement but the rollback. The layer's transactions send their
// statements one after another, never waiting on a user. The driver begins
// the transaction with this statement's text, a round trip of its own.
void Connection::BeginWhenSending() {
    if (state_.GetTransaction() == SessionState::Transaction::Pending && running_ != Running::LookUp) {
        SetAutocommit(false);
        state_.AutocommitTurnedOff();
        if (handles_->Dbms == PostgreSql) {
            const Handles& handles = OpenHandles();
            odbc::Statement statement(*handles.Dbc, handles.Source, handles.Narrow);
            statement.ExecuteDirect(IdleTransactionBound);
        }
    }
}

const Connection::Handles& Connection::OpenHandles() const {
    if (!handles_->Dbc) {
        throw DbError(DbErrors::ObjectClosed, "The connection is not open.");
    }
    return *handles_;
}

void Connection::Open(std::string_view connectionString, const OdbcOptions& options) {
    Recorded([&] {
        if (IsOpen()) {
            throw DbError(DbErrors::InvalidState, "The connection is already open.");
        }
        plan_ = PlanConnect(connectionString, options);
        std::unique_ptr<odbc::Handle> dbc = TakeKeptSession();
        const bool kept = dbc != nullptr;
        if (!kept) {
            dbc = odbc::DisconnectedHandle();
        }
        handles_->Narrow = plan_.Driver && plan_.Driver->Narrow;
        handles_->Sqlite = plan_.Product == DatabaseProduct::SQLite;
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
        handles_->Dbc = std::move(dbc);
        state_.Connected();
        handles_->Source = InfoText(*handles_->Dbc, SQL_DRIVER_NAME, handles_->Narrow);
        handles_->Dbms = InfoText(*handles_->Dbc, SQL_DBMS_NAME, handles_->Narrow);
        handles_->Quote = InfoText(*handles_->Dbc, SQL_IDENTIFIER_QUOTE_CHAR, handles_->Narrow);
        try {
            RequireLoadedDriver(plan_.Driver);
            RefuseNarrowPostgres(handles_->Dbms, plan_.Driver);
            RequireKnownDriver();
            RefuseFailedConnect(info);
            RefuseOpenTransaction();
        } catch (const DbError&) {
            Close();
            throw;
        }
        SQLGetInfoW(handles_->Dbc->Get(), SQL_IDENTIFIER_CASE, &handles_->IdentifierCase,
                    sizeof(SQLUSMALLINT), nullptr);
        if (handles_->Dbms == SQLite) {
            std::string file;
            try {
                file = OpenSqliteFile(*handles_->Dbc, handles_->Source, handles_->Narrow);
            } catch (const DbError&) {
                Close();
                throw;
            }
            if (!file.empty()) {
                handles_->Turn = FileTurn::Of(file);
                handles_->File = file;
            }
        }
    });
}

std::optional<std::vector<ProviderError>> Connection::Connect(const odbc::Handle& dbc) {
    const bool narrow = handles_->Narrow;
    const long bound = plan_.TimeoutSeconds;
    SetLoginTimeout(dbc, bound);
    connectStarted_ = std::chrono::steady_clock::now();
    if (!handles_->Sqlite) {
        FreeClosedSqliteSessionsFirst();
    }
    const std::time_t started = std::time(nullptr);
    SQLRETURN rc = SQL_ERROR;
    {
        const std::unique_lock connecting = TakeTurn(handles_->Sqlite);
        std::string text = plan_.OdbcText;
        if (narrow) {
            rc = SQLDriverConnect(dbc.Get(), nullptr, odbc::NarrowPointer(text),
                                  static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr,
                                  SQL_DRIVER_NOPROMPT);
        } else {
            std::u16string wide = ToUtf16(text);
            rc = SQLDriverConnectW(dbc.Get(), nullptr, odbc::WidePointer(wide),
                                   static_cast<SQLSMALLINT>(wide.size()), nullptr, 0, nullptr,
                                   SQL_DRIVER_NOPROMPT);
        }
    }
    if (handles_->Sqlite) {
        ClosedSqliteSessionsFreedBefore(started);
    }
    try {
        odbc::Check(rc, dbc, "ODBC", narrow);
    } catch (const DbError& error) {
        const auto waited = std::chrono::steady_clock::now() - connectStarted_;
        if (bound > 0 && (waited >= std::chrono::seconds(bound) || SaysTimedOut(error))) {
            throw TimedOut(error.ProviderErrors(), plan_.Target, bound, waited);
        }
        throw ConnectFailed(error, plan_.Target);
    }
    connectSettings_ = plan_.Given;
    if (rc != SQL_SUCCESS_WITH_INFO) {
        return std::nullopt;
    }
    return odbc::Diagnostics(dbc, "ODBC", narrow);
}

void Connection::SendTransactionStatement(std::string_view sql) {
    const Handles& handles = OpenHandles();
    odbc::Statement statement(*handles.Dbc, handles.Source, handles.Narrow);
    statement.ExecuteDirect(sql);
}

// SQLite's own BEGIN is deferred: the file is locked for reading at the
// first read and stays so until the end. The file's turn is held meanwhile,
// so that no connection of this process waits on that lock to write.
bool Connection::BeginReadTogether() {
    if (!IsOpen() || !handles_->Turn || state_.GetTransaction() != SessionState::Transaction::None) {
        return false;
    }
    FileTurn::Held turn(handles_->Turn);
    try {
        SendTransactionStatement("BEGIN");
    } catch (const DbError&) {
        return false;
    }
    readTurn_ = std::move(turn);
    state_.Began(SessionState::Transaction::ReadingTogether);
    return true;
}

void Connection::EndReadTogether() noexcept {
    if (state_.GetTransaction() != SessionState::Transaction::ReadingTogether) {
        return;
    }
    try {
        SendTransactionStatement("COMMIT");
        state_.Ended();
    } catch (const DbError&) {
        RollBackQuietly();
    }
    readTurn_.Release();
}

bool Connection::IsOpen() const {
    return state_.IsOpen();
}

bool Connection::ConnectionDead() noexcept {
    return !state_.IsOpen() || odbc::Dead(*handles_->Dbc);
}

void Connection::BeginTrans(Holds holds) {
    EndReadTogether();
    // Most drivers send nothing to begin: the first statement after the
    // connect is still to come.
    const bool untried = state_.GetSession() == SessionState::Session::Untried;
    Recorded([&] {
        const Handles& handles = OpenHandles();
        if (state_.InTransaction()) {
            throw DbError(DbErrors::InvalidState, "A transaction is already open on this connection.");
        }
        FileTurn::Held turn(handles.Turn);
        // The SQLite driver begins its transactions deferred: two that each
        // read before they write then wait on each other until the busy
        // timeout ends one. Taking the file's write lock at the beginning
        // lets transactions of any number of programs queue on it instead.
        // A write that is a transaction of its own takes it as it starts.
        if (holds == Holds::OneWrite && (handles.Dbms == SQLite || handles.Dbms == PostgreSql)) {
            state_.Began(SessionState::Transaction::OneWrite);
        } else if (handles.Dbms == SQLite) {
            SendTransactionStatement("BEGIN IMMEDIATE");
            state_.Began(SessionState::Transaction::SqlBegun);
        } else if (handles.Dbms == PostgreSql) {
            state_.Began(SessionState::Transaction::Pending);
        } else {
            SetAutocommit(false);
            state_.Began(SessionState::Transaction::AutocommitOff);
        }
        transactionTurn_ = std::move(turn);
        ForgetTables();
    });
    state_.Untried(untried);
}

void Connection::CommitTrans() {
    EndTransaction(SQL_COMMIT);
}

void Connection::RollbackTrans() {
    EndTransaction(SQL_ROLLBACK);
}

void Connection::EndTransaction(short completion) {
    const SessionState::Transaction transaction = state_.GetTransaction();
    if (transaction == SessionState::Transaction::Pending ||
        transaction == SessionState::Transaction::OneWrite) {
        // Nothing was sent in it, or its one write committed itself: the
        // session still commits each statement.
        state_.Ended();
        transactionTurn_.Release();
        ForgetTables();
        return;
    }
    Recorded([&] {
        const Handles& handles = OpenHandles();
        if (!state_.InTransaction()) {
            throw DbError(DbErrors::InvalidState, "No transaction is open on this connection.");
        }
        if (transaction == SessionState::Transaction::RollbackFailed) {
            throw DbError(DbErrors::InvalidState,
                          "A rollback failed on this connection, whose session may "
                          "still hold the transaction's writes: it is ended, not used.");
        }
        if (transaction == SessionState::Transaction::SqlBegun) {
            // The statements kept prepared end first, so that none still runs
            // when the transaction ends.
            ForgetTables();
            SendTransactionStatement(completion == SQL_COMMIT ? "COMMIT" : "ROLLBACK");
            state_.Ended();
            transactionTurn_.Release();
            return;
        }
        const SQLRETURN ended = SQLEndTran(SQL_HANDLE_DBC, handles.Dbc->Get(), completion);
        if (!SQL_SUCCEEDED(ended)) {
            // Read before the rollback by statement, which clears them.
            std::vector<ProviderError> errors =
                odbc::Diagnostics(*handles.Dbc, handles.Source, handles.Narrow);
            if (completion == SQL_COMMIT || !odbc::RollBackByStatement(*handles.Dbc)) {
                if (completion == SQL_ROLLBACK) {
                    state_.RollbackFailed();
                }
                throw DbError(std::move(errors));
            }
        }
        state_.Ended();
        transactionTurn_.Release();
        ForgetTables();
        // The transaction has ended and its outcome stands, so this step must
        // not report a failure: a connection that cannot return to committing
        // each statement is closed instead, with the driver's errors kept,
        // and its handle freed.
        if (!SQL_SUCCEEDED(SQLSetConnectAttrW(handles.Dbc->Get(), SQL_ATTR_AUTOCOMMIT,
                                              reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0))) {
            errors_ = odbc::Diagnostics(*handles.Dbc, handles.Source, handles.Narrow);
            Disconnect(false);
        }
    });
}

// Each statement here runs once: executed directly, the PostgreSQL driver
// sends it unnamed, where a prepared one costs a DEALLOCATE when it is let go
// (inside a transaction between a SAVEPOINT and its RELEASE).
void Connection::Run(odbc::Statement& statement, std::string_view sql,
                     const std::vector<DbValue>& parameters) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        statement.BindInput(i, parameters[i]);
    }
    statement.ExecuteDirect(sql);
}

long long Connection::Execute(std::string_view sql, const std::vector<DbValue>& parameters) {
    EndReadTogether();
    ForgetTables();
    return Recorded([&] {
        odbc::Statement statement(*OpenHandles().Dbc, OpenHandles().Source, OpenHandles().Narrow);
        Run(statement, sql, parameters);
        return statement.RowCount();
    });
}

bool DriverManagerPools() {
    return odbc::ProcessPools();
}

void Connection::ExecuteUnprepared(std::string_view sql) {
    EndReadTogether();
    ForgetTables();
    Recorded([&] {
        odbc::Statement statement(*OpenHandles().Dbc, OpenHandles().Source, OpenHandles().Narrow);
        statement.ExecuteDirect(sql);
    });
}

Recordset Connection::QueryUnprepared(std::string_view sql) {
    EndReadTogether();
    ForgetTables();
    return Recorded([&] {
        odbc::Statement statement(*OpenHandles().Dbc, OpenHandles().Source, OpenHandles().Narrow);
        statement.ExecuteDirect(sql);
        return statement.ReadLastResult();
    });
}

Recordset Connection::Query(std::string_view sql, const std::vector<DbValue>& parameters) {
    EndReadTogether();
    ForgetTables();
    return Rows(sql, parameters);
}

Recordset Connection::QuerySessionOnly(std::string_view sql, const std::vector<DbValue>& parameters) {
    EndReadTogether();
    ForgetTables();
    const While sessionOnly(running_, Running::SessionOnly);
    return Rows(sql, parameters);
}

Recordset Connection::Rows(std::string_view sql, const std::vector<DbValue>& parameters) {
    return Recorded([&] { return ReadRows(sql, parameters); });
}

Recordset Connection::ReadRows(std::string_view sql, const std::vector<DbValue>& parameters) {
    odbc::Statement statement(*OpenHandles().Dbc, OpenHandles().Source, OpenHandles().Narrow);
    Run(statement, sql, parameters);
    return statement.ReadResult();
}

Recordset Connection::QueryOutsideForeignBlock(std::string_view sql) {
    EndReadTogether();
    ForgetTables();
    const While sessionOnly(running_, Running::SessionOnly);
    return RowsOutsideForeignBlock(sql, {});
}

Recordset Connection::LookUpRows(std::string_view sql, const std::vector<DbValue>& parameters) {
    const While lookingUp(running_, Running::LookUp);
    return RowsOutsideForeignBlock(sql, parameters);
}

Recordset Connection::RowsOutsideForeignBlock(std::string_view sql, const std::vector<DbValue>& parameters) {
    return Recorded([&] {
        Recordset rows = ReadRows(sql, parameters);
        RefuseForeignBlock(rows);
        return rows;
    });
}

Recordset Connection::CallProcedure(const ObjectName& procedure, std::vector<Parameter>& parameters,
                                    const CallOptions& options) {
    EndReadTogether();
    return Recorded([&] {
        const Handles& handles = OpenHandles();
        std::string name = QuoteName(procedure);
        if (options.ProcedureNumber != 0) {
            if (handles.Dbms != SqlServer) {
                throw DbError(DbErrors::NotSupported,
                              "Numbered procedures (a name followed by \";\" and a number) are known to "
                              "SQL Server only, not to " +
                                  handles.Dbms + ".");
            }
            name += ";" + std::to_string(options.ProcedureNumber);
        }
        const bool returnsValue =
            !parameters.empty() && parameters.front().Direction == ParameterDirection::ReturnValue;
        if (std::any_of(parameters.begin() + (returnsValue ? 1 : 0), parameters.end(),
                        [](const Parameter& p) { return p.Direction == ParameterDirection::ReturnValue; })) {
            throw DbError(DbErrors::InvalidParameter,
                          "A return-value parameter must be the first parameter of a call.");
        }
        if (handles.Dbms == PostgreSql) {
            return CallPostgres(procedure, parameters, options);
        }
        const std::size_t arguments = parameters.size() - (returnsValue ? 1 : 0);
        std::string sql = std::string("{") + (returnsValue ? "? = " : "") + "call " + name;
        if (arguments > 0) {
            sql += "(" + Markers(arguments) + ")";
        }
        sql += "}";

        odbc::Statement statement(*handles.Dbc, handles.Source, handles.Narrow);
        if (options.TimeoutSeconds > 0) {
            statement.SetTimeout(options.TimeoutSeconds);
        }
        for (const Parameter& parameter : parameters) {
            BindParameter(statement, parameter, OdbcDirection(parameter.Direction));
        }
        statement.ExecuteDirect(sql);
        Recordset rows = options.DiscardRows ? Recordset() : statement.ReadResult();
        // Output values are complete only once the call's results are done with.
        statement.CloseCursor();
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].Direction != ParameterDirection::Input) {
                parameters[i].Value = statement.BoundValue(i, parameters[i].Name);
            }
        }
        return rows;
    });
}

bool Connection::IsPostgresProcedure(const ObjectName& procedure) {
    const Recordset kind = Rows("SELECT prokind FROM pg_catalog.pg_proc WHERE oid = pg_catalog.to_regproc(?)",
                                {QuoteName(procedure)});
    return kind.RecordCount() == 1 && kind.Row(0).at(0) == DbValue("p");
}

// PostgreSQL is called in SQL of its own, not through the driver's output
// parameters, which cut a value at the room bound for it: a procedure with
// CALL, its output arguments NULL; a function with SELECT * FROM, its output
// parameters left out. Either way the input/output, output and return values
// come back, read whole, as the columns of the first row, in order.
Recordset Connection::CallPostgres(const ObjectName& procedure, std::vector<Parameter>& parameters,
                                   const CallOptions& options) {
    const bool isProcedure = IsPostgresProcedure(procedure);
    const Handles& handles = OpenHandles();
    odbc::Statement statement(*handles.Dbc, handles.Source, handles.Narrow);
    if (options.TimeoutSeconds > 0) {
        statement.SetTimeout(options.TimeoutSeconds);
    }
    std::string arguments;
    std::size_t returned = 0;
    for (const Parameter& parameter : parameters) {
        if (isProcedure && parameter.Direction == ParameterDirection::ReturnValue) {
            throw DbError(DbErrors::InvalidParameter, "A procedure has no return value; the parameter " +
                                                          parameter.Name + " asks for one.");
        }
        if (Sends(parameter) || isProcedure) {
            arguments += (arguments.empty() ? "" : ", ") + std::string(Sends(parameter) ? "?" : "NULL");
        }
        if (Sends(parameter)) {
            BindParameter(statement, parameter, SQL_PARAM_INPUT);
        }
        returned += parameter.Direction != ParameterDirection::Input ? 1 : 0;
    }
    statement.ExecuteDirect((isProcedure ? "CALL " : "SELECT * FROM ") + QuoteName(procedure) + "(" +
                            arguments + ")");
    Recordset rows = statement.ReadResult();
    if (returned > 0 && (rows.RecordCount() == 0 || rows.Columns().size() != returned)) {
        throw DbError(DbErrors::NotSupported, "The procedure's output values did not come back.");
    }
    std::size_t column = 0;
    for (Parameter& parameter : parameters) {
        if (parameter.Direction != ParameterDirection::Input) {
            parameter.Value = rows.Row(0).at(column++);
        }
    }
    return isProcedure || options.DiscardRows ? Recordset() : rows;
}

struct Connection::TableColumns {
    std::string Table;              // the table as SQL names it
    std::vector<std::string> Names; // each column once, named as the table names it
    std::vector<DbValue> Values;    // the value each column gets: the last one given
    std::string Identity;           // likewise; empty when none is asked for
};

// An INSERT for one table and set of columns, with, where the new row's
// identity is read by a query of its own (SQLite), that query. Its first row
// runs directly; it is prepared for the second, so that a call of one row
// leaves no prepared statement for the driver to deallocate.
struct Connection::PreparedInsert {
    PreparedInsert(const odbc::Handle& connection, const std::string& source, bool narrow, std::string sql)
        : Insert(connection, source, narrow), Sql(std::move(sql)) {}

    void Execute() {
        if (Prepared) {
            Insert.Execute();
            return;
        }
        if (Ran) {
            Insert.CloseCursor();
            Insert.Prepare(Sql);
            Prepared = true;
            Insert.Execute();
            return;
        }
        Insert.ExecuteDirect(Sql);
        Ran = true;
    }

    odbc::Statement Insert;
    std::unique_ptr<odbc::Statement> Identity;
    std::string Sql;
    bool Ran = false;
    bool Prepared = false;
};

void Connection::ForgetTables() {
    shapes_.clear();
    inserts_.clear();
    emptyReads_.clear();
    foundTables_.clear();
    currentSchema_.reset();
}

// Within a transaction a table that the transaction has used cannot change
// under it, so its columns are read once; outside one they are read each
// time. SQL of the caller's own may change anything, and forgets them.
const Recordset& Connection::Shape(const std::string& name) {
    if (const auto known = shapes_.find(name); state_.InTransaction() && known != shapes_.end()) {
        return known->second;
    }
    return shapes_.insert_or_assign(name, Rows(ColumnsRead(name))).first->second;
}

Connection::DescribedShape Connection::ReadDescribedShape(const std::string& table) {
    return Recorded([&] {
        odbc::Statement statement(*OpenHandles().Dbc, OpenHandles().Source, OpenHandles().Narrow);
        Run(statement, ColumnsRead(table), {});
        DescribedShape described;
        described.Catalog = statement.ColumnText(1, SQL_DESC_CATALOG_NAME);
        described.Table = statement.ColumnText(1, SQL_DESC_BASE_TABLE_NAME);
        described.Columns = statement.ReadResult();
        return described;
    });
}

Connection::TableColumns Connection::ColumnsOf(const ObjectName& table, const std::vector<FieldValue>& fields,
                                               std::string_view identityColumn) {
    TableColumns columns;
    columns.Table = QuoteName(table);
    const Recordset& shape = Shape(columns.Table);
    columns.Names.reserve(fields.size());
    columns.Values.reserve(fields.size());
    for (const FieldValue& field : fields) {
        const Column& column = ColumnOf(shape, field.Column);
        const auto same = std::ranges::find(columns.Names, column.Name);
        if (same != columns.Names.end()) {
            columns.Values[same - columns.Names.begin()] = ColumnValue(column, field.Value);
        } else {
            columns.Names.push_back(column.Name);
            columns.Values.push_back(ColumnValue(column, field.Value));
        }
    }
    columns.Identity = identityColumn.empty() ? "" : ColumnOf(shape, identityColumn).Name;
    return columns;
}

std::string Connection::InsertSql(const TableColumns& columns) const {
    const std::string& dbms = OpenHandles().Dbms;
    std::string names;
    for (const std::string& column : columns.Names) {
        names += (names.empty() ? "" : ", ") + QuoteIdentifier(column);
    }
    const std::string identity = columns.Identity.empty() ? "" : QuoteIdentifier(columns.Identity);
    const std::string output = (dbms == SqlServer && !identity.empty()) ? " OUTPUT INSERTED." + identity : "";
    const std::string values =
        names.empty() ? " DEFAULT VALUES" : " VALUES (" + Markers(columns.Names.size()) + ")";
    std::string sql =
        "INSERT INTO " + columns.Table + (names.empty() ? "" : " (" + names + ")") + output + values;
    if (dbms == PostgreSql && !identity.empty()) {
        sql += " RETURNING " + identity;
    }
    return sql;
}

std::unique_ptr<Connection::PreparedInsert> Connection::PrepareInsert(const TableColumns& columns) const {
    const Handles& handles = OpenHandles();
    auto insert =
        std::make_unique<PreparedInsert>(*handles.Dbc, handles.Source, handles.Narrow, InsertSql(columns));
    // SQLite's driver gives no rows for RETURNING: the new row is found by
    // the last row identifier of this connection instead.
    if (handles.Dbms == SQLite && !columns.Identity.empty()) {
        insert->Identity = std::make_unique<odbc::Statement>(*handles.Dbc, handles.Source, handles.Narrow);
        insert->Identity->Prepare("SELECT " + QuoteIdentifier(columns.Identity) + " FROM " + columns.Table +
                                  " WHERE rowid = last_insert_rowid()");
    }
    return insert;
}

Connection::PreparedInsert& Connection::KeptInsert(const TableColumns& columns) {
    std::size_t size = columns.Table.size() + 1 + columns.Identity.size();
    for (const std::string& column : columns.Names) {
        size += 1 + column.size();
    }
    std::string key;
    key.reserve(size);
    key.append(columns.Table).append(1, '\n').append(columns.Identity);
    for (const std::string& column : columns.Names) {
        key.append(1, '\n').append(column);
    }
    auto known = inserts_.find(key);
    if (known == inserts_.end()) {
        known = inserts_.emplace(std::move(key), PrepareInsert(columns)).first;
    }
    return *known->second;
}

DbValue Connection::InsertRow(const ObjectName& table, const std::vector<FieldValue>& fields,
                              std::string_view identityColumn) {
    EndReadTogether();
    return Recorded([&]() -> DbValue {
        const Handles& handles = OpenHandles();
        const bool readsIdentity = !identityColumn.empty();
        if (readsIdentity && handles.Dbms != PostgreSql && handles.Dbms != SqlServer &&
            handles.Dbms != SQLite) {
            throw DbError(DbErrors::NotSupported,
                          "Reading back the identity of a new row is not supported for " + handles.Dbms +
                              ".");
        }
        const TableColumns columns = ColumnsOf(table, fields, identityColumn);
        std::unique_ptr<PreparedInsert> once;
        PreparedInsert& insert =
            state_.InTransaction() ? KeptInsert(columns) : *(once = PrepareInsert(columns));
        for (std::size_t i = 0; i < columns.Values.size(); ++i) {
            insert.Insert.BindInput(i, columns.Values[i]);
        }
        insert.Execute();
        if (!readsIdentity) {
            return std::nullopt;
        }
        if (insert.Identity) {
            insert.Identity->Execute();
        }
        const std::vector<DbValue> identity =
            (insert.Identity ? *insert.Identity : insert.Insert).ReadFirstColumn();
        if (identity.size() != 1) {
            throw DbError(DbErrors::NotSupported, "The new row's identity could not be read back.");
        }
        return identity.front();
    });
}

// PostgreSQL's driver reads a table's key with a join of six catalogue
// tables, which took more than a millisecond to plan at each call: the
// table's primary index names its columns, in the key's order. The table is
// named as the call's SQL names it, so the key is that of the table it reaches.
constexpr const char* PostgresKeyColumns =
    "SELECT a.attname::pg_catalog.text FROM pg_catalog.pg_index i JOIN pg_catalog.pg_attribute a "
    "ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey) "
    "WHERE i.indrelid = pg_catalog.to_regclass(?) AND i.indisprimary AND NOT a.attisdropped "
    "ORDER BY pg_catalog.array_position(i.indkey::pg_catalog.int2[], a.attnum)";

std::vector<std::string> Connection::PrimaryKeyColumns(const ObjectName& table) {
    const Handles& handles = OpenHandles();
    if (handles.Dbms == PostgreSql) {
        return Rows(PostgresKeyColumns, {QuoteName(table)}).Texts(0);
    }
    odbc::Statement statement(*handles.Dbc, handles.Source, handles.Narrow);
    statement.PrimaryKeys(CatalogName(table.Schema, table.SchemaQuoted),
                          CatalogName(table.Name, table.NameQuoted));
    constexpr std::size_t ColumnName = 3; // COLUMN_NAME in the catalog's result
    return statement.ReadResult().Texts(ColumnName);
}

// A table without a primary key is found again by the database's own row
// locator; PostgreSQL's ctid holds only while the row is unchanged, which is
// what a change by it needs.
RowLocator::Part Connection::DatabaseLocator() const {
    const std::string& dbms = OpenHandles().Dbms;
    if (dbms == SQLite) {
        return {.Sql = "rowid"};
    }
    if (dbms == PostgreSql) {
        return {.Sql = "ctid"};
    }
    throw DbError(DbErrors::NotSupported,
                  "The table has no primary key by which " + dbms + " could find a row again.");
}

std::optional<RowLocator> Connection::FindRow(const ObjectName& table, std::string_view alias,
                                              std::string_view condition) {
    EndReadTogether();
    return Recorded([&]() -> std::optional<RowLocator> {
        const Handles& handles = OpenHandles();
        if (!alias.empty() && !IsPlainName(alias)) {
            throw DbError(DbErrors::InvalidArgument, "\"" + std::string(alias) + "\" is not a table alias.");
        }
        RowLocator row;
        for (const std::string& key : PrimaryKeyColumns(table)) {
            row.Parts.push_back({.Column = key, .Sql = QuoteIdentifier(key)});
        }
        if (row.Parts.empty()) {
            row.Parts.push_back(DatabaseLocator());
        }
        std::string columns;
        for (const RowLocator::Part& part : row.Parts) {
            columns +=
                (columns.empty() ? "" : ", ") + (alias.empty() ? "" : std::string(alias) + ".") + part.Sql;
        }
        odbc::Statement statement(*handles.Dbc, handles.Source, handles.Narrow);
        Run(statement,
            "SELECT " + columns + " FROM " + QuoteName(table) +
                (alias.empty() ? "" : " " + std::string(alias)) + " WHERE (" + std::string(condition) + ")",
            {});
        const Recordset first = statement.ReadResult(1);
        if (first.RecordCount() == 0) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < row.Parts.size(); ++i) {
            row.Parts[i].Value = first.Row(0).at(i);
        }
        return row;
    });
}

DbValue Connection::ReadIdentity(const ObjectName& table, const RowLocator& row,
                                 const std::string& identity) {
    const Recordset found = Rows("SELECT " + QuoteIdentifier(identity) + " FROM " + QuoteName(table) +
                                     " WHERE " + LocatorCondition(row),
                                 LocatorValues(row));
    RequireOneRow(static_cast<long long>(found.RecordCount()));
    return found.Row(0).at(0);
}

DbValue Connection::UpdateRow(const ObjectName& table, const RowLocator& row,
                              const std::vector<FieldValue>& fields, std::string_view identityColumn) {
    EndReadTogether();
    return Recorded([&]() -> DbValue {
        const Handles& handles = OpenHandles();
        const TableColumns columns = ColumnsOf(table, fields, identityColumn);
        RowLocator changed = row;
        if (!columns.Names.empty()) {
            std::string assignments;
            for (const std::string& column : columns.Names) {
                assignments += (assignments.empty() ? "" : ", ") + QuoteIdentifier(column) + " = ?";
            }
            std::vector<DbValue> values = columns.Values;
            std::ranges::copy(LocatorValues(row), std::back_inserter(values));
            // A changed PostgreSQL row has a new ctid: its identity comes back
            // from the change itself.
            const bool returning = handles.Dbms == PostgreSql && !columns.Identity.empty();
            odbc::Statement statement(*handles.Dbc, handles.Source, handles.Narrow);
            Run(statement,
                "UPDATE " + QuoteName(table) + " SET " + assignments + " WHERE " + LocatorCondition(row) +
                    (returning ? " RETURNING " + QuoteIdentifier(columns.Identity) : ""),
                values);
            if (returning) {
                const Recordset identity = statement.ReadResult();
                RequireOneRow(static_cast<long long>(identity.RecordCount()));
                return identity.Row(0).at(0);
            }
            RequireOneRow(statement.RowCount());
            // A key column that the change assigned finds the row by its new value.
            for (RowLocator::Part& part : changed.Parts) {
                const auto assigned = std::ranges::find(columns.Names, part.Column);
                if (!part.Column.empty() && assigned != columns.Names.end()) {
                    part.Value = columns.Values[assigned - columns.Names.begin()];
                }
            }
        }
        if (columns.Identity.empty()) {
            return std::nullopt;
        }
        return ReadIdentity(table, changed, columns.Identity);
    });
}

void Connection::DeleteRow(const ObjectName& table, const RowLocator& row) {
    Recorded([&] {
        RequireOneRow(Execute("DELETE FROM " + QuoteName(table) + " WHERE " + LocatorCondition(row),
                              LocatorValues(row)));
    });
}

std::string Connection::QuoteIdentifier(std::string_view name) const {
    const std::string& quote = OpenHandles().Quote;
    if (quote.empty() || quote == " ") {
        throw DbError(DbErrors::NotSupported, "The driver does not quote identifiers.");
    }
    std::string quoted = quote;
    for (char c : name) {
        quoted += c;
        if (c == quote.front()) {
            quoted += c;
        }
    }
    return quoted + quote;
}

std::string Connection::QuoteName(const ObjectName& name) const {
    const auto part = [&](const std::string& text, bool quoted) {
        return quoted || !IsPlainIdentifier(text) ? QuoteIdentifier(text) : text;
    };
    return (name.Schema.empty() ? "" : part(name.Schema, name.SchemaQuoted) + ".") +
           part(name.Name, name.NameQuoted);
}

// A part of a name as the catalog holds it: an unquoted one in the case the
// database stores unquoted names in.
std::string Connection::CatalogName(const std::string& part, bool quoted) const {
    return quoted || !IsPlainIdentifier(part) ? part : InCase(part, OpenHandles().IdentifierCase);
}

std::string Connection::DbmsName() const {
    return OpenHandles().Dbms;
}

std::vector<ProviderError> Connection::Errors() const {
    return errors_;
}

void Connection::ClearErrors() {
    errors_.clear();
}

odbc::Statement Connection::CatalogStatement() const {
    const Handles& handles = OpenHandles();
    return odbc::Statement(*handles.Dbc, handles.Source, handles.Narrow);
}

} // namespace db
