#include "db/Connection.h"

#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/Odbc.h"
#include "db/Utf16.h"

#include <algorithm>

namespace db {
namespace {

const std::string PostgreSql = "PostgreSQL";
const std::string SqlServer = "Microsoft SQL Server";
const std::string SQLite = "SQLite";

std::string InfoText(const odbc::Handle& connection, SQLUSMALLINT item) {
    std::u16string buffer(256, u'\0');
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(connection.Get(), item, odbc::WidePointer(buffer),
                                   static_cast<SQLSMALLINT>(buffer.size() * sizeof(SQLWCHAR)), &length))) {
        return {};
    }
    return ToUtf8(std::u16string_view(buffer.c_str()));
}

SQLSMALLINT SqlTypeOf(int adoType) {
    switch (adoType) {
    case AdoType::SmallInt:
    case AdoType::UnsignedSmallInt:
        return SQL_SMALLINT;
    case AdoType::Integer:
    case AdoType::UnsignedInt:
        return SQL_INTEGER;
    case AdoType::TinyInt:
    case AdoType::UnsignedTinyInt:
        return SQL_TINYINT;
    case AdoType::BigInt:
    case AdoType::UnsignedBigInt:
        return SQL_BIGINT;
    case AdoType::Single:
        return SQL_REAL;
    case AdoType::Double:
        return SQL_DOUBLE;
    case AdoType::Currency:
    case AdoType::Decimal:
        return SQL_DECIMAL;
    case AdoType::Numeric:
        return SQL_NUMERIC;
    case AdoType::Boolean:
        return SQL_BIT;
    case AdoType::Date:
    case AdoType::DBTimeStamp:
        return SQL_TYPE_TIMESTAMP;
    case AdoType::DBDate:
        return SQL_TYPE_DATE;
    case AdoType::DBTime:
        return SQL_TYPE_TIME;
    case AdoType::GUID:
        return SQL_GUID;
    case AdoType::Char:
        return SQL_CHAR;
    case AdoType::VarChar:
        return SQL_VARCHAR;
    case AdoType::LongVarChar:
        return SQL_LONGVARCHAR;
    case AdoType::WChar:
        return SQL_WCHAR;
    case AdoType::LongVarWChar:
        return SQL_WLONGVARCHAR;
    case AdoType::Binary:
        return SQL_BINARY;
    case AdoType::VarBinary:
        return SQL_VARBINARY;
    case AdoType::LongVarBinary:
        return SQL_LONGVARBINARY;
    default:
        return SQL_WVARCHAR;
    }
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

std::string ColumnOf(const Recordset& shape, std::string_view name) {
    const std::optional<std::size_t> index = shape.FindColumn(name);
    if (!index) {
        throw DbError(DbErrors::ItemNotFound, "The table has no column \"" + std::string(name) + "\".");
    }
    return shape.Columns()[*index].Name;
}

std::string Markers(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? "?" : ", ?";
    }
    return text;
}

} // namespace

struct Connection::Handles {
    odbc::Handle Environment{SQL_HANDLE_ENV, SQL_NULL_HANDLE};
    std::unique_ptr<odbc::Handle> Dbc; // present while the connection is open
    std::string Source = "ODBC";       // names the driver in errors whose text does not
    std::string Dbms;
    std::string Quote;
};

Connection::Connection() : handles_(std::make_unique<Handles>()) {}

Connection::~Connection() {
    Close();
}

template <class Operation> auto Connection::Recorded(Operation operation) {
    try {
        return operation();
    } catch (const DbError& error) {
        errors_ = error.ProviderErrors();
        if (errors_.empty()) {
            errors_.push_back(ProviderError{error.Number, error.Description, 0, error.Source, ""});
        }
        throw;
    }
}

const Connection::Handles& Connection::OpenHandles() const {
    if (!handles_->Dbc) {
        throw DbError(DbErrors::ObjectClosed, "The connection is not open.");
    }
    return *handles_;
}

void Connection::Open(std::string_view connectionString) {
    Recorded([&] {
        if (IsOpen()) {
            throw DbError(DbErrors::InvalidState, "The connection is already open.");
        }
        std::u16string text =
            ToUtf16(OdbcConnectionString(connectionString, odbc::RegisteredDrivers(handles_->Environment)));
        auto dbc = std::make_unique<odbc::Handle>(SQL_HANDLE_DBC, handles_->Environment.Get());
        odbc::Check(SQLDriverConnectW(dbc->Get(), nullptr, odbc::WidePointer(text),
                                      static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr,
                                      SQL_DRIVER_NOPROMPT),
                    *dbc, "ODBC");
        handles_->Source = InfoText(*dbc, SQL_DRIVER_NAME);
        handles_->Dbms = InfoText(*dbc, SQL_DBMS_NAME);
        handles_->Quote = InfoText(*dbc, SQL_IDENTIFIER_QUOTE_CHAR);
        handles_->Dbc = std::move(dbc);
    });
}

void Connection::Close() {
    if (!handles_->Dbc) {
        return;
    }
    // Some drivers refuse to disconnect inside a transaction, and none may
    // keep what it did: roll back first.
    if (inTransaction_) {
        SQLEndTran(SQL_HANDLE_DBC, handles_->Dbc->Get(), SQL_ROLLBACK);
        inTransaction_ = false;
    }
    SQLDisconnect(handles_->Dbc->Get());
    handles_->Dbc.reset();
}

bool Connection::IsOpen() const {
    return handles_->Dbc != nullptr;
}

void Connection::BeginTrans() {
    Recorded([&] {
        const Handles& handles = OpenHandles();
        if (inTransaction_) {
            throw DbError(DbErrors::InvalidState, "A transaction is already open on this connection.");
        }
        odbc::Check(SQLSetConnectAttrW(handles.Dbc->Get(), SQL_ATTR_AUTOCOMMIT,
                                       reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
                    *handles.Dbc, handles.Source);
        inTransaction_ = true;
    });
}

void Connection::CommitTrans() {
    EndTransaction(SQL_COMMIT);
}

void Connection::RollbackTrans() {
    EndTransaction(SQL_ROLLBACK);
}

void Connection::EndTransaction(short completion) {
    Recorded([&] {
        const Handles& handles = OpenHandles();
        if (!inTransaction_) {
            throw DbError(DbErrors::InvalidState, "No transaction is open on this connection.");
        }
        odbc::Check(SQLEndTran(SQL_HANDLE_DBC, handles.Dbc->Get(), completion), *handles.Dbc, handles.Source);
        inTransaction_ = false;
        // The transaction has ended and its outcome stands, so this step must
        // not report a failure: a connection that cannot return to committing
        // each statement is closed instead, with the driver's errors kept.
        if (!SQL_SUCCEEDED(SQLSetConnectAttrW(handles.Dbc->Get(), SQL_ATTR_AUTOCOMMIT,
                                              reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0))) {
            errors_ = odbc::Diagnostics(*handles.Dbc, handles.Source);
            Close();
        }
    });
}

void Connection::Run(odbc::Statement& statement, std::string_view sql,
                     const std::vector<DbValue>& parameters) {
    statement.Prepare(sql);
    for (const DbValue& value : parameters) {
        statement.BindInput(value);
    }
    statement.Execute();
}

long long Connection::Execute(std::string_view sql, const std::vector<DbValue>& parameters) {
    return Recorded([&] {
        odbc::Statement statement(*OpenHandles().Dbc, OpenHandles().Source);
        Run(statement, sql, parameters);
        return statement.RowCount();
    });
}

Recordset Connection::Query(std::string_view sql, const std::vector<DbValue>& parameters) {
    return Recorded([&] {
        odbc::Statement statement(*OpenHandles().Dbc, OpenHandles().Source);
        Run(statement, sql, parameters);
        return statement.ReadResult();
    });
}

Recordset Connection::CallProcedure(std::string_view procedure, std::vector<Parameter>& parameters,
                                    const CallOptions& options) {
    return Recorded([&] {
        const Handles& handles = OpenHandles();
        const bool returnsValue =
            !parameters.empty() && parameters.front().Direction == ParameterDirection::ReturnValue;
        if (std::any_of(parameters.begin() + (returnsValue ? 1 : 0), parameters.end(),
                        [](const Parameter& p) { return p.Direction == ParameterDirection::ReturnValue; })) {
            throw DbError(DbErrors::InvalidState,
                          "A return-value parameter must be the first parameter of a call.");
        }
        const std::size_t arguments = parameters.size() - (returnsValue ? 1 : 0);
        std::string sql = std::string("{") + (returnsValue ? "? = " : "") + "call " + std::string(procedure);
        if (arguments > 0) {
            sql += "(" + Markers(arguments) + ")";
        }
        sql += "}";

        odbc::Statement statement(*handles.Dbc, handles.Source);
        if (options.TimeoutSeconds > 0) {
            statement.SetTimeout(options.TimeoutSeconds);
        }
        for (const Parameter& parameter : parameters) {
            const bool sends = parameter.Direction == ParameterDirection::Input ||
                               parameter.Direction == ParameterDirection::InputOutput;
            const DbValue value = sends ? parameter.Value : std::nullopt;
            const std::size_t length = value ? value->size() : 0;
            const auto size = static_cast<std::size_t>(std::max(parameter.Size, 0L));
            const std::size_t columnSize =
                parameter.Precision > 0 ? parameter.Precision : std::max<std::size_t>({size, length, 1});
            statement.Bind(value, OdbcDirection(parameter.Direction), SqlTypeOf(parameter.Type), columnSize,
                           parameter.NumericScale, std::max<std::size_t>({size, length, 4000}));
        }
        // Run unprepared: the PostgreSQL driver loses the arguments of a
        // prepared call that has a return value.
        statement.ExecuteDirect(sql);
        Recordset rows = options.DiscardRows ? Recordset() : statement.ReadResult();
        // Output values are complete only once the call's results are done with.
        statement.CloseCursor();
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].Direction != ParameterDirection::Input) {
                parameters[i].Value = statement.BoundValue(i);
            }
        }
        return rows;
    });
}

std::string Connection::InsertSql(std::string_view table, const std::vector<FieldValue>& fields,
                                  std::string_view identityColumn, const std::string& dbms) const {
    std::string columns;
    for (const FieldValue& field : fields) {
        columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(field.Column);
    }
    const std::string identity = identityColumn.empty() ? "" : QuoteIdentifier(identityColumn);
    const std::string output = (dbms == SqlServer && !identity.empty()) ? " OUTPUT INSERTED." + identity : "";
    const std::string values =
        fields.empty() ? " DEFAULT VALUES" : " VALUES (" + Markers(fields.size()) + ")";
    std::string sql =
        "INSERT INTO " + std::string(table) + (fields.empty() ? "" : " (" + columns + ")") + output + values;
    if (dbms == PostgreSql && !identity.empty()) {
        sql += " RETURNING " + identity;
    }
    return sql;
}

DbValue Connection::InsertRow(std::string_view table, const std::vector<FieldValue>& fields,
                              std::string_view identityColumn) {
    return Recorded([&]() -> DbValue {
        const Handles& handles = OpenHandles();
        const bool readsIdentity = !identityColumn.empty();
        if (readsIdentity && handles.Dbms != PostgreSql && handles.Dbms != SqlServer &&
            handles.Dbms != SQLite) {
            throw DbError(DbErrors::NotSupported,
                          "Reading back the identity of a new row is not supported for " + handles.Dbms +
                              ".");
        }
        // Columns are named as the table spells them, found ignoring case as
        // a field is found by its name.
        const Recordset shape = Query("SELECT * FROM " + std::string(table) + " WHERE 1=0");
        std::vector<FieldValue> named = fields;
        for (FieldValue& field : named) {
            field.Column = ColumnOf(shape, field.Column);
        }
        const std::string identity = readsIdentity ? ColumnOf(shape, identityColumn) : "";

        std::vector<DbValue> values;
        for (const FieldValue& field : named) {
            values.push_back(field.Value);
        }
        odbc::Statement statement(*handles.Dbc, handles.Source);
        Run(statement, InsertSql(table, named, identity, handles.Dbms), values);
        if (!readsIdentity) {
            return std::nullopt;
        }
        // SQLite's driver gives no rows for RETURNING: the new row is found by
        // the last row identifier of this connection instead.
        const Recordset row = handles.Dbms == SQLite
                                  ? Query("SELECT " + QuoteIdentifier(identity) + " FROM " +
                                          std::string(table) + " WHERE rowid = last_insert_rowid()")
                                  : statement.ReadResult();
        if (row.RecordCount() != 1) {
            throw DbError(DbErrors::NotSupported, "The new row's identity could not be read back.");
        }
        return row.Row(0).at(0);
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

std::string Connection::DbmsName() const {
    return OpenHandles().Dbms;
}

std::vector<ProviderError> Connection::Errors() const {
    return errors_;
}

void Connection::ClearErrors() {
    errors_.clear();
}

} // namespace db
