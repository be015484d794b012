// A connection's session: its handle and the driver's names, its state, the
// errors of its last failed call, the rollback before a close, its end on the
// server, and the handle's end: kept, freed or parked.
#include "db/Session.h"

#include "db/AsciiLetters.h"
#include "db/ConnectTurns.h"
#include "db/DbError.h"
#include "db/ForkLock.h"
#include "db/Odbc.h"
#include "db/Utf16.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace db {
namespace {

// A text the driver gives about itself, in the encoding the connection speaks.
std::string InfoText(const odbc::Handle& connection, SQLUSMALLINT item, bool narrow) {
    SQLSMALLINT length = 0;
    if (narrow) {
        std::string buffer(4096, '\0');
        if (!SQL_SUCCEEDED(connection.Calls([&] {
                return SQLGetInfo(connection.Get(), item, buffer.data(),
                                  static_cast<SQLSMALLINT>(buffer.size()), &length);
            }))) {
            return {};
        }
        return buffer.c_str();
    }
    std::u16string buffer(2048, u'\0');
    if (!SQL_SUCCEEDED(connection.Calls([&] {
            return SQLGetInfoW(connection.Get(), item, odbc::WidePointer(buffer),
                               static_cast<SQLSMALLINT>(buffer.size() * sizeof(SQLWCHAR)), &length);
        }))) {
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

} // namespace

Session::Session() = default;

Session::~Session() {
    ForgetParentsHandle();
}

bool Session::OpenedHere() const {
    return openedIn_ == ProcessGeneration();
}

void Session::ForgetParentsHandle() noexcept {
    if (dbc_ && !OpenedHere()) {
        static_cast<void>(dbc_.release());
    }
}

bool Session::IsOpen() const {
    return state_.IsOpen() && OpenedHere();
}

std::unique_ptr<odbc::Handle> Session::TakeKept(const ConnectPlan& plan) {
    keeping_.reset();
    std::optional<SqliteKeeping> keeping = KeepingFor(plan);
    if (!keeping) {
        return nullptr;
    }
    std::unique_ptr<odbc::Handle> dbc = db::TakeKept(*keeping);
    keeping_ = std::move(keeping);
    return dbc;
}

void Session::Connected(std::unique_ptr<odbc::Handle> dbc, bool narrow, bool sqlite) {
    ForgetParentsHandle();
    dbc_ = std::move(dbc);
    openedIn_ = ProcessGeneration();
    narrow_ = narrow;
    sqlite_ = sqlite;
    state_.Connected();
    source_ = InfoText(*dbc_, SQL_DRIVER_NAME, narrow_);
    dbms_ = InfoText(*dbc_, SQL_DBMS_NAME, narrow_);
    quote_ = InfoText(*dbc_, SQL_IDENTIFIER_QUOTE_CHAR, narrow_);
}

void Session::ReadDatabase() {
    dbc_->Calls([&] {
        return SQLGetInfoW(dbc_->Get(), SQL_IDENTIFIER_CASE, &identifierCase_, sizeof(SQLUSMALLINT), nullptr);
    });
    if (dbms_ != "SQLite") {
        return;
    }
    const std::string file = OpenSqliteFile(*dbc_, source_, narrow_);
    if (!file.empty()) {
        turn_ = FileTurn::Of(file);
        file_ = file;
    }
}

void Session::DisconnectForConnectAgain() {
    const std::unique_lock disconnecting = TakeTurn(sqlite_);
    odbc::Disconnect(*dbc_);
}

const odbc::Handle& Session::Handle() const {
    if (!dbc_ || !OpenedHere()) {
        throw DbError(DbErrors::ObjectClosed, "The connection is not open.");
    }
    return *dbc_;
}

odbc::Statement Session::Statement() const {
    return odbc::Statement(Handle(), source_, narrow_);
}

bool Session::Dead() const noexcept {
    return !IsOpen() || odbc::Dead(*dbc_);
}

std::string Session::DbmsName() const {
    Handle(); // raises on a closed session
    return dbms_;
}

DbError Session::Reported(const DbError& failure) {
    DbError error = !file_.empty() && IsLocked(failure) ? LockedFileError(failure, file_, source_) : failure;
    errors_ = error.ProviderErrors();
    if (errors_.empty()) {
        errors_.push_back(ProviderError{error.Number, error.Description, 0, error.Source, ""});
    }
    return error;
}

std::string Session::QuoteIdentifier(std::string_view name) const {
    Handle(); // raises on a closed session
    if (quote_.empty() || quote_ == " ") {
        throw DbError(DbErrors::NotSupported, "The driver does not quote identifiers.");
    }
    std::string quoted = quote_;
    for (char c : name) {
        quoted += c;
        if (c == quote_.front()) {
            quoted += c;
        }
    }
    return quoted + quote_;
}

std::string Session::QuoteName(const ObjectName& name) const {
    const auto part = [&](const std::string& text, bool quoted) {
        return quoted || !IsPlainIdentifier(text) ? QuoteIdentifier(text) : text;
    };
    return (name.Schema.empty() ? "" : part(name.Schema, name.SchemaQuoted) + ".") +
           part(name.Name, name.NameQuoted);
}

// A part of a name as the catalog holds it: an unquoted one in the case the
// database stores unquoted names in.
std::string Session::CatalogName(const std::string& part, bool quoted) const {
    Handle(); // raises on a closed session
    return quoted || !IsPlainIdentifier(part) ? part : InCase(part, identifierCase_);
}

void Session::SetAutocommit(bool on) {
    const odbc::Handle& dbc = Handle();
    dbc.Calls([&] {
        odbc::Check(
            SQLSetConnectAttrW(dbc.Get(), SQL_ATTR_AUTOCOMMIT,
                               reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0),
            dbc, source_, narrow_);
    });
}

void Session::SendTransactionStatement(std::string_view sql) {
    odbc::Statement statement = Statement();
    statement.ExecuteDirect(sql);
}

// On a SQLite file the transaction is the connection's own SQL (see BeginTrans).
// Elsewhere the session commits each statement again once nothing is left to
// commit, as the next connection to get it from the pool expects; autocommit
// goes on only after the rollback, as turning it on commits what is open.
bool Session::RollBackQuietly() noexcept {
    const SessionState::Transaction transaction = state_.GetTransaction();
    if (transaction == SessionState::Transaction::RollbackFailed) {
        return false;
    }
    state_.Ended();
    if (transaction == SessionState::Transaction::AutocommitOff) {
        if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc_->Get(), SQL_ROLLBACK)) &&
            !odbc::RollBackByStatement(*dbc_)) {
            state_.RollbackFailed();
            return false;
        }
        return SQL_SUCCEEDED(SQLSetConnectAttrW(dbc_->Get(), SQL_ATTR_AUTOCOMMIT,
                                                reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0));
    }
    if (transaction == SessionState::Transaction::SqlBegun ||
        transaction == SessionState::Transaction::ReadingTogether) {
        try {
            SendTransactionStatement("ROLLBACK");
        } catch (const DbError&) {
            // SQLite rolls back what the connection left open when it closes.
        }
    }
    return true;
}

void Session::Disconnect(bool keep) noexcept {
    // A pooling driver manager would lend a session that a failed rollback
    // left alive as it stands, its transaction's writes with it; without a
    // pool the disconnect ends the session, and the server rolls back.
    const bool holdsWrites = state_.GetTransaction() == SessionState::Transaction::RollbackFailed &&
                             odbc::ProcessPools() && IsOpen() && !Dead();
    state_.Closed();
    if (keeping_) {
        Keep(std::move(dbc_), std::move(*keeping_), source_, narrow_);
        keeping_.reset();
    } else {
        DisconnectHandle(keep, holdsWrites);
    }
    --OpenConnections;
    turn_.reset();
    file_.clear();
}

void Session::DisconnectHandle(bool keep, bool holdsWrites) noexcept {
    bool disconnected = false;
    {
        const std::unique_lock disconnecting = TakeTurn(sqlite_);
        disconnected = !holdsWrites && odbc::Disconnect(*dbc_);
    }
    // The driver manager frees no connected handle: one that did not
    // disconnect is parked until its session is gone (see ParkConnected); a
    // SQLite handle's disconnect must take SQLite's turn, and is not
    // retried. One that may hold an attribute a call changed is freed rather
    // than lent to a later connection.
    std::unique_ptr<odbc::Handle> dbc = std::move(dbc_);
    if (!disconnected && !sqlite_) {
        odbc::ParkConnected(std::move(dbc));
    } else if (keep) {
        odbc::KeepDisconnected(std::move(dbc));
    }
}

// The server ends a session that idles a moment in a transaction. The
// session's earlier statements may have left a statement timeout and JIT at
// any cost, which cancel every planned statement; SET statements get no
// plan, so they lift both first. One text begins a transaction of its own
// (not the driver's autocommit switch, which commits what the session holds
// when the driver counts it inside a transaction) and sets each for that
// transaction alone: a pooler that lends server sessions by transaction has
// none of them to lend on. A text that fails (a cancel meant for the call's
// statements) is rolled back, with what of it ran, and tried again.
void Session::EndWhereItStands() noexcept {
    for (int tries = 0; tries < 3; ++tries) {
        if (Ran("BEGIN;SET LOCAL statement_timeout = 0;SET LOCAL jit = off;"
                "SET LOCAL idle_in_transaction_session_timeout = 1",
                false)) {
            WaitUntilEnded();
            return;
        }
        Ran("ROLLBACK", false);
    }
}

// The driver learns of the session's end at the next statement, which
// fails, and then reports the connection dead: only then is the session
// taken for ended, so that the driver manager does not hand it out again.
void Session::WaitUntilEnded() noexcept {
    using namespace std::chrono_literals;
    for (int tries = 0; tries < 100 && !Dead(); ++tries) {
        std::this_thread::sleep_for(2ms);
        // A failure is the session's end, seen from the driver, or a cancel.
        Ran("SELECT 1", true);
    }
}

bool Session::Ran(std::string_view sql, bool read) noexcept {
    try {
        try {
            state_.Sending();
            odbc::Statement statement = Statement();
            statement.ExecuteDirect(sql);
            if (read) {
                statement.ReadResult();
            }
            return true;
        } catch (const DbError& failure) {
            throw Reported(failure);
        }
    } catch (...) {
        return false;
    }
}

} // namespace db
