#pragma once

#include "ConnectionErrors.h"
#include "db/Parameter.h"
#include "db/Recordset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

namespace odbc {
class Statement;
}

// A column and the value an inserted row gets in it.
struct FieldValue {
    std::string Column;
    DbValue Value;
};

struct CallOptions {
    long TimeoutSeconds = 0;  // 0 waits as long as the call takes
    bool DiscardRows = false; // the rows of the call are not wanted
};

// A connection to a data source through the ODBC driver manager. Values always
// travel as bound parameters; SQL text is the caller's own. Every failure
// raises DbError, and the errors the driver reported replace the connection's
// error list, which the error report reads and clears.
//
// Catalog reads (tables, columns, keys, procedures and their parameters) are
// to come here as further members on the same connection.
class Connection : public ConnectionErrors {
public:
    Connection();
    // Rolls back a transaction still open, then disconnects.
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the connection on a stored connection string (see
    // OdbcConnectionString for the forms it takes).
    void Open(std::string_view connectionString);
    // Rolls back a transaction still open, then disconnects; closing a closed
    // connection does nothing.
    void Close();
    bool IsOpen() const;

    void BeginTrans();
    // Once the driver has committed, the commit reports no failure.
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return inTransaction_; }

    // Runs a statement with its parameter markers bound in order; returns the
    // count of rows it changed (-1 where the driver does not say).
    long long Execute(std::string_view sql, const std::vector<DbValue>& parameters = {});
    // Runs a statement and reads its rows.
    Recordset Query(std::string_view sql, const std::vector<DbValue>& parameters = {});

    // Calls a stored procedure with the parameters in order; a return-value
    // parameter, when there is one, must come first. Output, input/output and
    // return values are written back into the parameters. The result is the
    // call's rows, or a closed recordset when it gave none or they are not
    // wanted.
    Recordset CallProcedure(std::string_view procedure, std::vector<Parameter>& parameters,
                            const CallOptions& options = {});

    // Inserts one row into a table (given as SQL text) and, when an identity
    // column is named, returns that column's value in the new row. Column
    // names are quoted here.
    DbValue InsertRow(std::string_view table, const std::vector<FieldValue>& fields,
                      std::string_view identityColumn);

    // A name quoted as the driver quotes identifiers.
    std::string QuoteIdentifier(std::string_view name) const;
    // The name by which the server calls its product ("PostgreSQL", "SQLite").
    std::string DbmsName() const;

    std::vector<ProviderError> Errors() const override;
    void ClearErrors() override;

private:
    struct Handles;

    template <class Operation> auto Recorded(Operation operation);
    void EndTransaction(short completion);
    static void Run(odbc::Statement& statement, std::string_view sql, const std::vector<DbValue>& parameters);
    std::string InsertSql(std::string_view table, const std::vector<FieldValue>& fields,
                          std::string_view identityColumn, const std::string& dbms) const;
    const Handles& OpenHandles() const;

    std::unique_ptr<Handles> handles_;
    bool inTransaction_ = false;
    std::vector<ProviderError> errors_;
};

} // namespace db
