#pragma once

#include "ConnectionErrors.h"
#include "db/Catalog.h"
#include "db/Channel.h"
#include "db/ConnectionString.h"
#include "db/Connector.h"
#include "db/FileTurn.h"
#include "db/ObjectName.h"
#include "db/Parameter.h"
#include "db/Recordset.h"
#include "db/Session.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// A column and the value a row gets in it.
struct FieldValue {
    std::string Column;
    DbValue Value;
};

struct CallOptions {
    long TimeoutSeconds = 0;  // 0 waits as long as the call takes
    bool DiscardRows = false; // the rows of the call are not wanted
    int ProcedureNumber = 0;  // a numbered procedure's number (SQL Server only); 0 for none
};

// Where a row that a query found stands, so that the same transaction can
// change or delete it: its primary key, or the database's own row locator
// (SQLite's rowid, PostgreSQL's ctid) for a table without one. Made and read
// by the connection only.
struct RowLocator {
    struct Part {
        std::string Column; // the key column, or empty for the database's locator
        std::string Sql;    // the locator as the statements name it
        DbValue Value;
    };
    std::vector<Part> Parts;
};

// Whether the driver manager pools connections, as it decided when the
// process's connections began: any driver list it reads may turn pooling on,
// the user's own among them.
bool DriverManagerPools();

// A connection to a data source through the ODBC driver manager. Values always
// travel as bound parameters; SQL text is the caller's own. Every failure
// raises DbError, and the errors the driver reported replace the connection's
// error list, which the error report reads and clears. Its connect is a
// Connector's, its handle, state and errors a Session's, the way of its
// statements to the session a Channel's, its catalogue reads a Catalogue's.
class Connection : public ConnectionErrors {
public:
    Connection();
    // Rolls back a transaction still open, then disconnects.
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the connection on a stored connection string (see
    // OdbcConnectionString for the forms it takes and the options).
    void Open(std::string_view connectionString, const OdbcOptions& options = {});
    // Rolls back a transaction still open and commits each statement again,
    // then disconnects; closing a closed connection does nothing. The driver
    // manager may pool the session for the next connection. A session whose
    // rollback failed is ended first (see SessionState).
    void Close();
    bool IsOpen() const;
    // Whether the driver reports the connection lost (SQL_ATTR_CONNECTION_DEAD),
    // so that the driver manager drops it instead of pooling it; a closed
    // connection counts as dead. A driver that cannot answer on a connected
    // handle leaves it for live.
    bool ConnectionDead() noexcept;

    // What a transaction holds. OneWrite: one statement that writes, after
    // look-ups in the catalogue and reads of tables' columns, and nothing
    // after it that could fail the work. On PostgreSQL and SQLite that
    // statement then runs as a transaction of its own, without a BEGIN and a
    // COMMIT (on PostgreSQL each a round trip); elsewhere it is a
    // transaction as any other.
    enum class Holds { Statements, OneWrite };
    void BeginTrans(Holds holds = Holds::Statements);
    // Once the driver has committed, the commit reports no failure.
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return session_.State().InTransaction(); }

    // Runs a statement with its parameter markers bound in order; returns the
    // count of rows it changed (-1 where the driver does not say).
    long long Execute(std::string_view sql, const std::vector<DbValue>& parameters = {});
    // Runs a statement without parameters and without preparing it: a
    // statement that ends the session's prepared statements (DISCARD ALL)
    // must not be one of them, or the driver's own clean-up of it fails.
    void ExecuteUnprepared(std::string_view sql);
    // Runs a text of several statements without parameters as
    // ExecuteUnprepared does, all sent at once, and reads the rows of the
    // last one that gave rows. A statement that fails ends the text there.
    Recordset QueryUnprepared(std::string_view sql);
    // Runs a statement and reads its rows.
    Recordset Query(std::string_view sql, const std::vector<DbValue>& parameters = {});
    // Query for a statement of the program's own that reads, or sets the
    // session's own state, and changes no data: as the first statement since
    // the connect it may be sent again (see OnLiveSession).
    Recordset QuerySessionOnly(std::string_view sql, const std::vector<DbValue>& parameters = {});
    // QuerySessionOnly for a PostgreSQL text, sent alone, whose rows carry a
    // column foreign_block, "(pg_catalog.now() <>
    // pg_catalog.statement_timestamp())::pg_catalog.int4", on one row at
    // least: the read is refused where it tells a session inside a block that
    // the layer did not open (see RefuseForeignBlock).
    Recordset QueryOutsideForeignBlock(std::string_view sql);

    // The statements that the data source's ConnSettings gave the PostgreSQL
    // driver to run at this connection's connect, each as the driver sent it
    // (see ConnectSettings); none for another database or a string without a
    // data source. A connect at which one of them failed is refused, so on an
    // open connection each of them succeeded.
    const std::vector<std::string>& ConnectStatements() const;
    // Whether a hand-back can send them again as the driver sent them, each
    // a SET or RESET (see ConnectSettings::RunAgain); where not, a session
    // that a call changed is ended instead.
    bool ConnectStatementsRunAgain() const;
    // Ends the server's session, so that the driver manager finds the
    // connection dead and drops it from its pool rather than hand it out
    // again; PostgreSQL only. A session whose rollback failed is ended from
    // another session of the same string. See its definition.
    void EndSession() noexcept;

    // Calls a stored procedure with the parameters in order; a return-value
    // parameter, when there is one, must come first. Output, input/output and
    // return values are written back into the parameters. The result is the
    // call's rows, or a closed recordset when it gave none or they are not
    // wanted. A parameter's Type must be one the layer knows (AdoTypes.h).
    // Output values come back whole or the call fails: PostgreSQL reads them
    // as a row of any length; other drivers write them into room of at most
    // 1 MiB, and a longer value fails the call rather than come back cut.
    Recordset CallProcedure(const ObjectName& procedure, std::vector<Parameter>& parameters,
                            const CallOptions& options = {});

    // Columns in fields and identityColumn are found among the table's own by
    // their spelling: the same, else the one that differs only in letter
    // case; a name the table lacks, or has in two such spellings, raises
    // DbError. A column named twice takes the last value given.

    // Inserts one row and, when an identity column is named, returns that
    // column's value in the new row. Within a transaction the statement is
    // prepared once for each table and set of columns and run again for
    // each row, until the transaction ends or SQL of the caller's own runs.
    DbValue InsertRow(const ObjectName& table, const std::vector<FieldValue>& fields,
                      std::string_view identityColumn);
    // The first row of "SELECT * FROM table alias WHERE (condition)", or none
    // when the query finds no row. The alias is a plain name, or empty for
    // none; the condition is SQL text of the caller's own.
    std::optional<RowLocator> FindRow(const ObjectName& table, std::string_view alias,
                                      std::string_view condition);
    // Changes a found row and, when an identity column is named, returns that
    // column's value in the changed row.
    DbValue UpdateRow(const ObjectName& table, const RowLocator& row, const std::vector<FieldValue>& fields,
                      std::string_view identityColumn);
    // Deletes a found row.
    void DeleteRow(const ObjectName& table, const RowLocator& row);

    // A name quoted as the driver quotes identifiers.
    std::string QuoteIdentifier(std::string_view name) const;
    // A table or procedure name as SQL names it, with its schema when it has
    // one (see ObjectName).
    std::string QuoteName(const ObjectName& name) const;
    // The name by which the server calls its product ("PostgreSQL", "SQLite").
    std::string DbmsName() const;

    std::vector<ProviderError> Errors() const override;
    void ClearErrors() override;

    // The connection's catalogue.
    db::Catalogue& Catalogue() { return catalogue_; }

    // While one lives, the reads of a SQLite file outside a transaction run
    // in one read transaction, so the file is locked once for all of them
    // instead of once for each; other databases read as before. It ends
    // early when SQL of the caller's own runs or a transaction begins. It
    // holds other programs' writes off the file for its life, so nothing
    // that waits on the user may run while one lives.
    class ReadTogether {
    public:
        explicit ReadTogether(Connection& connection);
        ~ReadTogether();
        ReadTogether(const ReadTogether&) = delete;
        ReadTogether& operator=(const ReadTogether&) = delete;

    private:
        Connection* connection_;
        bool began_ = false;
    };

private:
    struct TableColumns;
    struct PreparedInsert;

    void EndTransaction(short completion);
    // The failure of a call whose session was lost (see its definition).
    DbError Lost(const std::string& what, const char* state, std::vector<ProviderError> driverErrors) const;
    // Sends a statement that may write (see its definition).
    template <class Send> void SendWrite(Send send);
    bool BeginReadTogether();
    // Ends the read transaction of a ReadTogether; a failure is let go, as
    // nothing was written.
    void EndReadTogether() noexcept;
    TableColumns ColumnsOf(const ObjectName& table, const std::vector<FieldValue>& fields,
                           std::string_view identityColumn);
    std::string InsertSql(const TableColumns& columns) const;
    std::unique_ptr<PreparedInsert> PrepareInsert(const TableColumns& columns) const;
    PreparedInsert& KeptInsert(const TableColumns& columns);
    // Drops what the connection knows of its tables: the statements prepared
    // on them, and what the catalogue keeps, their columns among it.
    void ForgetTables();
    std::vector<std::string> PrimaryKeyColumns(const ObjectName& table);
    RowLocator::Part DatabaseLocator() const;
    DbValue ReadIdentity(const ObjectName& table, const RowLocator& row, const std::string& identity);
    // A bounded PostgreSQL call on autocommit, in a transaction of its own.
    Recordset CallOnItsOwn(const ObjectName& procedure, std::vector<Parameter>& parameters,
                           const CallOptions& options);
    bool IsPostgresProcedure(const ObjectName& procedure);
    Recordset CallPostgres(const ObjectName& procedure, std::vector<Parameter>& parameters,
                           const CallOptions& options);

    // What the connection was opened with, for a session of its own beside it.
    struct Opened {
        std::string ConnectionString;
        OdbcOptions Options;
    };

    Session session_;
    Connector connector_;
    Channel channel_{session_, connector_};
    Opened opened_;
    db::Catalogue catalogue_{channel_, session_};
    FileTurn::Held readTurn_; // the file's turn while a ReadTogether reads
    std::map<std::string, std::unique_ptr<PreparedInsert>> inserts_; // by the INSERT's text
};

} // namespace db
