// The connection: its open, its statements and transactions, the rows and
// procedures it writes and calls, and the end of its session on the server.
#include "db/Connection.h"

#include "SameName.h"

#include "db/AdoTypes.h"
#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/FileTurn.h"
#include "db/Odbc.h"
#include "db/ServerTransaction.h"
#include "db/Spelling.h"

#include <algorithm>
#include <utility>

namespace db {

namespace {

const std::string PostgreSql = "PostgreSQL";
const std::string SqlServer = "Microsoft SQL Server";
const std::string SQLite = "SQLite";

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

// A change through a locator must meet exactly the row it found.
void RequireOneRow(long long count) {
    if (count != 1) {
        throw DbError(DbErrors::NoCurrentRecord, "The row that the query found could not be found again: "
                                                 "it may have been changed or deleted meanwhile.");
    }
}

// Whether the driver tells a failure of the connection itself (SQLSTATE class
// 08), after which what the server did is not known.
bool ConnectionFailed(const std::vector<ProviderError>& errors) {
    return std::ranges::any_of(errors,
                               [](const ProviderError& error) { return error.SQLState.starts_with("08"); });
}

} // namespace

// The failure of a call whose session was lost, saying what stands of its
// work, in the layer's words before the driver's.
DbError Connection::Lost(const std::string& what, const char* state,
                         std::vector<ProviderError> driverErrors) const {
    return DbError(DbErrors::ProviderFailure,
                   "The connection to the data source \"" + connector_.Target() + "\" was lost " + what,
                   state, std::move(driverErrors));
}

// A write whose session was lost on its way: inside a transaction nothing
// was committed, as the server rolls back a session that ends; on autocommit
// the statement commits as it runs, so it may have been carried out.
template <class Send> void Connection::SendWrite(Send send) {
    try {
        send();
    } catch (const DbError& failure) {
        const SessionState::Transaction transaction = session_.State().GetTransaction();
        const bool autocommit = transaction == SessionState::Transaction::None ||
                                transaction == SessionState::Transaction::OneWrite;
        if ((!autocommit && transaction != SessionState::Transaction::AutocommitOff) || !session_.IsOpen() ||
            !session_.Dead()) {
            throw;
        }
        throw autocommit
            ? Lost("while a statement that commits as it runs was on its way: its work may have "
                   "been committed. Look at the data before writing it again.",
                   "08007", failure.ProviderErrors())
            : Lost("inside the transaction: nothing was committed.", "08S01", failure.ProviderErrors());
    }
}

Connection::Connection() = default;

Connection::~Connection() {
    Close();
}

void Connection::Open(std::string_view connectionString, const OdbcOptions& options) {
    channel_.Recorded([&] {
        if (IsOpen()) {
            throw DbError(DbErrors::InvalidState, "The connection is already open.");
        }
        connector_.Open(session_, connectionString, options);
        opened_ = {std::string(connectionString), options};
    });
}

// SQLite's own BEGIN is deferred: the file is locked for reading at the
// first read and stays so until the end. The file's turn is held meanwhile,
// so that no connection of this process waits on that lock to write.
bool Connection::BeginReadTogether() {
    if (!IsOpen() || !session_.Turn() ||
        session_.State().GetTransaction() != SessionState::Transaction::None) {
        return false;
    }
    FileTurn::Held turn(session_.Turn());
    try {
        session_.SendTransactionStatement("BEGIN");
    } catch (const DbError&) {
        return false;
    }
    readTurn_ = std::move(turn);
    session_.State().Began(SessionState::Transaction::ReadingTogether);
    return true;
}

void Connection::EndReadTogether() noexcept {
    if (session_.State().GetTransaction() != SessionState::Transaction::ReadingTogether) {
        return;
    }
    try {
        session_.SendTransactionStatement("COMMIT");
        session_.State().Ended();
    } catch (const DbError&) {
        session_.RollBackQuietly();
    }
    readTurn_.Release();
}

void Connection::Close() {
    if (!IsOpen()) {
        return;
    }
    EndReadTogether();
    ForgetTables();
    // Some drivers refuse to disconnect inside a transaction, and none may
    // keep what it did: roll back first. A session whose rollback failed may
    // still hold the transaction's writes, which the pool would lend on: it
    // is ended first.
    const bool reusable = session_.RollBackQuietly();
    if (session_.State().GetTransaction() == SessionState::Transaction::RollbackFailed) {
        EndSession();
    }
    channel_.Disconnect(reusable);
}

// A session whose rollback failed may hold the transaction's writes and
// locks: it is ended from another session (see ServerTransaction). Any other
// is ended where it stands. What the connection knew of its tables goes with
// the session.
void Connection::EndSession() noexcept {
    if (!IsOpen() || DbmsName() != PostgreSql) {
        return;
    }
    const auto failed = [&] {
        return session_.State().GetTransaction() == SessionState::Transaction::RollbackFailed;
    };
    try {
        if (InTransaction() && !failed()) {
            RollbackTrans();
        }
    } catch (...) {
        // A failed rollback: see below.
    }
    if (!failed()) {
        ForgetTables();
        session_.EndWhereItStands();
    } else if (const std::optional<ServerTransaction>& names = channel_.ServerNames();
               names && names->EndFromAnotherSession(session_, opened_.ConnectionString, opened_.Options)) {
        ForgetTables();
    }
}

const std::vector<std::string>& Connection::ConnectStatements() const {
    return connector_.Statements();
}

bool Connection::ConnectStatementsRunAgain() const {
    return connector_.RunAgain();
}

Connection::ReadTogether::ReadTogether(Connection& connection)
    : connection_(&connection), began_(connection.BeginReadTogether()) {}

Connection::ReadTogether::~ReadTogether() {
    if (began_) {
        connection_->EndReadTogether();
    }
}

bool Connection::IsOpen() const {
    return session_.IsOpen();
}

bool Connection::ConnectionDead() noexcept {
    return session_.Dead();
}

void Connection::BeginTrans(Holds holds) {
    EndReadTogether();
    // Most drivers send nothing to begin: the first statement after the
    // connect is still to come.
    const bool untried = session_.State().GetSession() == SessionState::Session::Untried;
    channel_.Recorded([&] {
        const std::string dbms = DbmsName();
        if (session_.State().InTransaction()) {
            throw DbError(DbErrors::InvalidState, "A transaction is already open on this connection.");
        }
        FileTurn::Held turn(session_.Turn());
        // The SQLite driver begins its transactions deferred: two that each
        // read before they write then wait on each other until the busy
        // timeout ends one. Taking the file's write lock at the beginning
        // lets transactions of any number of programs queue on it instead.
        // A write that is a transaction of its own takes it as it starts.
        if (holds == Holds::OneWrite && (dbms == SQLite || dbms == PostgreSql)) {
            session_.State().Began(SessionState::Transaction::OneWrite);
        } else if (dbms == SQLite) {
            session_.SendTransactionStatement("BEGIN IMMEDIATE");
            session_.State().Began(SessionState::Transaction::SqlBegun);
        } else if (dbms == PostgreSql) {
            session_.State().Began(SessionState::Transaction::Pending);
        } else {
            session_.SetAutocommit(false);
            session_.State().Began(SessionState::Transaction::AutocommitOff);
        }
        channel_.HoldForTransaction(std::move(turn));
        ForgetTables();
    });
    session_.State().Untried(untried);
}

void Connection::CommitTrans() {
    EndTransaction(SQL_COMMIT);
}

void Connection::RollbackTrans() {
    EndTransaction(SQL_ROLLBACK);
}

void Connection::EndTransaction(short completion) {
    // A call's bound ends with the transaction.
    channel_.EndCallBound();
    const SessionState::Transaction transaction = session_.State().GetTransaction();
    if (transaction == SessionState::Transaction::Pending ||
        transaction == SessionState::Transaction::OneWrite) {
        // Nothing was sent in it, or its one write committed itself: the
        // session still commits each statement.
        session_.State().Ended();
        channel_.ReleaseTransactionTurn();
        ForgetTables();
        return;
    }
    channel_.Recorded([&] {
        const odbc::Handle& dbc = session_.Handle();
        if (!session_.State().InTransaction()) {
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
            session_.SendTransactionStatement(completion == SQL_COMMIT ? "COMMIT" : "ROLLBACK");
            session_.State().Ended();
            channel_.ReleaseTransactionTurn();
            return;
        }
        // The statements kept prepared are let go inside the transaction, so
        // that a pooler lending the server session by transaction gets their
        // DEALLOCATE on the session that prepared them. That may meet the
        // session's end, unreported: the driver then counts no transaction
        // open, and its commit would send nothing and succeed.
        ForgetTables();
        if (completion == SQL_COMMIT && session_.Dead()) {
            throw Lost("before the transaction's commit was sent: nothing was committed.", "08S01", {});
        }
        const SQLRETURN ended = SQLEndTran(SQL_HANDLE_DBC, dbc.Get(), completion);
        if (!SQL_SUCCEEDED(ended)) {
            // Read before the rollback by statement, which clears them.
            std::vector<ProviderError> errors = odbc::Diagnostics(dbc, session_.Source(), session_.Narrow());
            // A commit sent and never answered may have been carried out:
            // the caller must not take it for one that was not, and write
            // the work twice.
            if (completion == SQL_COMMIT && (session_.Dead() || ConnectionFailed(errors))) {
                throw Lost(
                    "after the transaction's commit was sent, before the server answered it: the work may "
                    "have been committed. Look at the data before writing it again.",
                    "08007", std::move(errors));
            }
            if (completion == SQL_COMMIT || !odbc::RollBackByStatement(dbc)) {
                if (completion == SQL_ROLLBACK) {
                    session_.State().RollbackFailed();
                }
                throw DbError(std::move(errors));
            }
        }
        session_.State().Ended();
        channel_.ReleaseTransactionTurn();
        // The transaction has ended and its outcome stands, so this step must
        // not report a failure: a connection that cannot return to committing
        // each statement is closed instead, with the driver's errors kept,
        // and its handle freed.
        if (!SQL_SUCCEEDED(SQLSetConnectAttrW(dbc.Get(), SQL_ATTR_AUTOCOMMIT,
                                              reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0))) {
            session_.ReportErrors(odbc::Diagnostics(dbc, session_.Source(), session_.Narrow()));
            channel_.Disconnect(false);
        }
    });
}

long long Connection::Execute(std::string_view sql, const std::vector<DbValue>& parameters) {
    EndReadTogether();
    ForgetTables();
    return channel_.Recorded([&] {
        odbc::Statement statement = session_.Statement();
        SendWrite([&] { channel_.Run(statement, sql, parameters); });
        return statement.RowCount();
    });
}

bool DriverManagerPools() {
    return odbc::ProcessPools();
}

void Connection::ExecuteUnprepared(std::string_view sql) {
    EndReadTogether();
    ForgetTables();
    channel_.Recorded([&] {
        odbc::Statement statement = session_.Statement();
        channel_.Send(statement, sql, false);
    });
}

Recordset Connection::QueryUnprepared(std::string_view sql) {
    EndReadTogether();
    ForgetTables();
    return channel_.Recorded([&] {
        odbc::Statement statement = session_.Statement();
        channel_.Send(statement, sql, false);
        return statement.ReadLastResult();
    });
}

Recordset Connection::Query(std::string_view sql, const std::vector<DbValue>& parameters) {
    EndReadTogether();
    ForgetTables();
    return channel_.Read(sql, parameters);
}

Recordset Connection::QuerySessionOnly(std::string_view sql, const std::vector<DbValue>& parameters) {
    EndReadTogether();
    ForgetTables();
    return channel_.ReadSessionOnly(sql, parameters);
}

Recordset Connection::QueryOutsideForeignBlock(std::string_view sql) {
    EndReadTogether();
    ForgetTables();
    return channel_.ReadOutsideForeignBlock(sql);
}

// A PostgreSQL call's bound needs a transaction (see BoundCall): on
// autocommit the call runs as a transaction of its own, and a transaction of
// one write becomes one that the caller's commit ends.
Recordset Connection::CallProcedure(const ObjectName& procedure, std::vector<Parameter>& parameters,
                                    const CallOptions& options) {
    if (options.TimeoutSeconds > 0 && IsOpen() && DbmsName() == PostgreSql) {
        const SessionState::Transaction transaction = session_.State().GetTransaction();
        if (transaction == SessionState::Transaction::None) {
            return CallOnItsOwn(procedure, parameters, options);
        }
        if (transaction == SessionState::Transaction::OneWrite) {
            session_.State().Ended();
            session_.State().Began(SessionState::Transaction::Pending);
        }
    }
    EndReadTogether();
    return channel_.Recorded([&] {
        const std::string dbms = DbmsName();
        std::string name = QuoteName(procedure);
        if (options.ProcedureNumber != 0) {
            if (dbms != SqlServer) {
                throw DbError(DbErrors::NotSupported,
                              "Numbered procedures (a name followed by \";\" and a number) are known to "
                              "SQL Server only, not to " +
                                  dbms + ".");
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
        if (dbms == PostgreSql) {
            return CallPostgres(procedure, parameters, options);
        }
        const std::size_t arguments = parameters.size() - (returnsValue ? 1 : 0);
        std::string sql = std::string("{") + (returnsValue ? "? = " : "") + "call " + name;
        if (arguments > 0) {
            sql += "(" + Markers(arguments) + ")";
        }
        sql += "}";

        odbc::Statement statement = session_.Statement();
        if (options.TimeoutSeconds > 0) {
            statement.SetTimeout(options.TimeoutSeconds);
        }
        for (const Parameter& parameter : parameters) {
            BindParameter(statement, parameter, OdbcDirection(parameter.Direction));
        }
        SendWrite([&] { channel_.Send(statement, sql, !parameters.empty()); });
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

// A failure rolls the transaction back and leaves the call's errors in the
// list; a rollback that fails leaves the session for the close to end.
Recordset Connection::CallOnItsOwn(const ObjectName& procedure, std::vector<Parameter>& parameters,
                                   const CallOptions& options) {
    BeginTrans();
    try {
        Recordset rows = CallProcedure(procedure, parameters, options);
        CommitTrans();
        return rows;
    } catch (...) {
        std::vector<ProviderError> errors = session_.Errors();
        try {
            RollbackTrans();
        } catch (const DbError&) {
            // See SessionState's RollbackFailed.
        }
        session_.ReportErrors(std::move(errors));
        throw;
    }
}

bool Connection::IsPostgresProcedure(const ObjectName& procedure) {
    const Recordset kind =
        channel_.Read("SELECT prokind FROM pg_catalog.pg_proc WHERE oid = pg_catalog.to_regproc(?)",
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
    channel_.BoundCall(options.TimeoutSeconds);
    odbc::Statement statement = session_.Statement();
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
    const std::string call =
        (isProcedure ? "CALL " : "SELECT * FROM ") + QuoteName(procedure) + "(" + arguments + ")";
    SendWrite([&] { channel_.Send(statement, call, std::ranges::any_of(parameters, Sends)); });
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
    PreparedInsert(const Session& session, std::string sql)
        : Insert(session.Statement()), Sql(std::move(sql)) {}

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
    inserts_.clear();
    catalogue_.Forget();
}

Connection::TableColumns Connection::ColumnsOf(const ObjectName& table, const std::vector<FieldValue>& fields,
                                               std::string_view identityColumn) {
    TableColumns columns;
    columns.Table = QuoteName(table);
    const Recordset& shape = catalogue_.Shape(columns.Table);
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
    const std::string dbms = DbmsName();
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
    auto insert = std::make_unique<PreparedInsert>(session_, InsertSql(columns));
    // SQLite's driver gives no rows for RETURNING: the new row is found by
    // the last row identifier of this connection instead.
    if (session_.Dbms() == SQLite && !columns.Identity.empty()) {
        insert->Identity =
            std::make_unique<odbc::Statement>(session_.Handle(), session_.Source(), session_.Narrow());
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
    return channel_.Recorded([&]() -> DbValue {
        const std::string dbms = DbmsName();
        const bool readsIdentity = !identityColumn.empty();
        if (readsIdentity && dbms != PostgreSql && dbms != SqlServer && dbms != SQLite) {
            throw DbError(DbErrors::NotSupported,
                          "Reading back the identity of a new row is not supported for " + dbms + ".");
        }
        const TableColumns columns = ColumnsOf(table, fields, identityColumn);
        std::unique_ptr<PreparedInsert> once;
        PreparedInsert& insert =
            session_.State().InTransaction() ? KeptInsert(columns) : *(once = PrepareInsert(columns));
        for (std::size_t i = 0; i < columns.Values.size(); ++i) {
            insert.Insert.BindInput(i, columns.Values[i]);
        }
        channel_.ReadNamesAlone();
        SendWrite([&] { insert.Execute(); });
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
    if (DbmsName() == PostgreSql) {
        return channel_.Read(PostgresKeyColumns, {QuoteName(table)}).Texts(0);
    }
    odbc::Statement statement = session_.Statement();
    statement.PrimaryKeys(session_.CatalogName(table.Schema, table.SchemaQuoted),
                          session_.CatalogName(table.Name, table.NameQuoted));
    constexpr std::size_t ColumnName = 3; // COLUMN_NAME in the catalog's result
    return statement.ReadResult().Texts(ColumnName);
}

// A table without a primary key is found again by the database's own row
// locator; PostgreSQL's ctid holds only while the row is unchanged, which is
// what a change by it needs.
RowLocator::Part Connection::DatabaseLocator() const {
    const std::string dbms = DbmsName();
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
    return channel_.Recorded([&]() -> std::optional<RowLocator> {
        session_.Handle(); // raises on a closed connection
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
        odbc::Statement statement = session_.Statement();
        channel_.Run(statement,
                     "SELECT " + columns + " FROM " + QuoteName(table) +
                         (alias.empty() ? "" : " " + std::string(alias)) + " WHERE (" +
                         std::string(condition) + ")",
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
    const Recordset found = channel_.Read("SELECT " + QuoteIdentifier(identity) + " FROM " +
                                              QuoteName(table) + " WHERE " + LocatorCondition(row),
                                          LocatorValues(row));
    RequireOneRow(static_cast<long long>(found.RecordCount()));
    return found.Row(0).at(0);
}

DbValue Connection::UpdateRow(const ObjectName& table, const RowLocator& row,
                              const std::vector<FieldValue>& fields, std::string_view identityColumn) {
    EndReadTogether();
    return channel_.Recorded([&]() -> DbValue {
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
            const bool returning = session_.Dbms() == PostgreSql && !columns.Identity.empty();
            odbc::Statement statement = session_.Statement();
            const std::string update = "UPDATE " + QuoteName(table) + " SET " + assignments + " WHERE " +
                                       LocatorCondition(row) +
                                       (returning ? " RETURNING " + QuoteIdentifier(columns.Identity) : "");
            SendWrite([&] { channel_.Run(statement, update, values); });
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
    channel_.Recorded([&] {
        RequireOneRow(Execute("DELETE FROM " + QuoteName(table) + " WHERE " + LocatorCondition(row),
                              LocatorValues(row)));
    });
}

std::string Connection::QuoteIdentifier(std::string_view name) const {
    return session_.QuoteIdentifier(name);
}

std::string Connection::QuoteName(const ObjectName& name) const {
    return session_.QuoteName(name);
}

std::string Connection::DbmsName() const {
    return session_.DbmsName();
}

std::vector<ProviderError> Connection::Errors() const {
    return session_.Errors();
}

void Connection::ClearErrors() {
    session_.ReportErrors({});
}

} // namespace db
