#pragma once

#include "ConnectionErrors.h"
#include "db/Catalog.h"
#include "db/ConnectPlan.h"
#include "db/ConnectSettings.h"
#include "db/ConnectionString.h"
#include "db/FileTurn.h"
#include "db/Parameter.h"
#include "db/Recordset.h"
#include "db/SessionState.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

namespace odbc {
class Handle;
class Statement;
} // namespace odbc

// A table or procedure by its name, and its schema when one is given. A part
// that is a plain identifier (a letter or "_", then letters, digits, "_" and
// "$") goes into SQL as written, so the database applies its own case rules to
// it; a part marked quoted, or any other part, is quoted by the connection.
struct ObjectName {
    std::string Schema; // empty: the connection's own
    std::string Name;
    bool SchemaQuoted = false;
    bool NameQuoted = false;
};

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
    bool InTransaction() const { return state_.InTransaction(); }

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
    // again; PostgreSQL only. See ConnectStatements.cpp.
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

private:
    struct Handles;

    struct TableColumns;
    struct PreparedInsert;

    template <class Operation> auto Recorded(Operation operation);
    // Runs the operation; see the rule at its definition.
    template <class Operation> auto OnLiveSession(Operation& operation);
    // Connects the handle again with the string it was opened on, and sets
    // again what the connection had set on it. When that fails the
    // connection is closed, its handle freed.
    void Reconnect();
    // Disconnects and keeps the handle for a later connection, or frees it
    // when it cannot be told to hold nothing that a call changed. A handle
    // still connected (its disconnect failed, or its session holds a failed
    // rollback's writes that a pool would lend) is parked until its session
    // is gone.
    void Disconnect(bool keep) noexcept;
    // Disconnect's end of a handle that no pooling process keeps.
    void DisconnectHandle(bool keep, bool holdsWrites) noexcept;
    // A pooling process keeps its SQLite sessions connected, within bounds
    // (KeptSqlite.cpp). The session kept for the plan's string and file, if
    // any.
    std::unique_ptr<odbc::Handle> TakeKeptSession();
    // Disconnect's keeping of the session for the next connection of its
    // string and file, or, where it may be inside a transaction, its close.
    void KeepSession() noexcept;
    // Refuses a connect whose server or driver says it is PostgreSQL's or
    // SQLite's where the plan did not know the driver's library as that
    // driver's: the string the driver got lacks what the layer gives such a
    // driver (the data source's connect-time statements as read, the client
    // encoding, the database file kept from being made), and the driver may
    // have run odbc.ini's statements unseen. Ends the session where the pool
    // would keep it.
    void RequireKnownDriver();
    // Refuses a connect that the data source's connect-time statements did
    // not leave as they mean it (info: the driver's records when it connected
    // with success with information, perhaps none), or whose statements the
    // layer cannot read as the driver does, after ending the session where
    // the pool would keep it.
    void RefuseFailedConnect(const std::optional<std::vector<ProviderError>>& info);
    // Refuses a connect whose connect-time statements left the session
    // inside a transaction block, in which nothing would commit, after
    // ending the session where the pool would keep it.
    void RefuseOpenTransaction();
    bool LeftInTransaction();
    // A statement without a plan (a SET, a BEGIN), tried again when a cancel
    // meant for the call's statements meets it: whether it ran.
    bool Unplanned(const char* sql) noexcept;
    // EndSession's end of the server's session inside whatever transaction
    // it is in, the layer's own state left as it stands.
    void EndSessionWhereItStands() noexcept;
    void EndTransaction(short completion);
    // Begins a transaction that BeginTrans left pending, unless a look-up in
    // the catalogue is running.
    void BeginWhenSending();
    // Turns the driver's autocommit off or on.
    void SetAutocommit(bool on);
    // Sends a transaction's own statement (BEGIN IMMEDIATE, COMMIT, ROLLBACK).
    void SendTransactionStatement(std::string_view sql);
    // Undoes what the transaction's state holds before a close (see
    // SessionState): false when the handle's autocommit may still be off.
    bool RollBackQuietly() noexcept;
    // Connects the handle with the plan's ODBC string, through the narrow
    // function for a driver without wide entry points, within the string's
    // time bound (a connect that fails once it has passed is told as timed
    // out), and takes the connect-time statements it gave the driver.
    // Returns the driver's records when it connected with success with
    // information (perhaps none).
    std::optional<std::vector<ProviderError>> Connect(const odbc::Handle& dbc);
    static void Run(odbc::Statement& statement, std::string_view sql, const std::vector<DbValue>& parameters);
    const Handles& OpenHandles() const;
    // Query without forgetting the tables' columns.
    Recordset Rows(std::string_view sql, const std::vector<DbValue>& parameters = {});
    // Rows' reading, on the session as it stands.
    Recordset ReadRows(std::string_view sql, const std::vector<DbValue>& parameters);
    // Rows, refused as RefuseForeignBlock says.
    Recordset RowsOutsideForeignBlock(std::string_view sql, const std::vector<DbValue>& parameters);
    // The columns of a table, by its name as SQL names it.
    const Recordset& Shape(const std::string& table);
    // Shape's read of a table, with what the driver names as its first
    // column's table (SQL_DESC_BASE_TABLE_NAME) and that table's catalogue
    // (SQL_DESC_CATALOG_NAME, a SQLite file's schema).
    struct DescribedShape {
        Recordset Columns;
        std::string Catalog;
        std::string Table;
    };
    DescribedShape ReadDescribedShape(const std::string& table);
    TableColumns ColumnsOf(const ObjectName& table, const std::vector<FieldValue>& fields,
                           std::string_view identityColumn);
    std::string InsertSql(const TableColumns& columns) const;
    std::unique_ptr<PreparedInsert> PrepareInsert(const TableColumns& columns) const;
    PreparedInsert& KeptInsert(const TableColumns& columns);
    // Drops what the connection knows of its tables: their columns and the
    // statements prepared on them.
    void ForgetTables();
    std::vector<std::string> PrimaryKeyColumns(const ObjectName& table);
    std::string CatalogName(const std::string& part, bool quoted) const;
    RowLocator::Part DatabaseLocator() const;
    DbValue ReadIdentity(const ObjectName& table, const RowLocator& row, const std::string& identity);
    bool IsPostgresProcedure(const ObjectName& procedure);
    Recordset CallPostgres(const ObjectName& procedure, std::vector<Parameter>& parameters,
                           const CallOptions& options);

    // What the operation running may be, apart from the session's state:
    // one that changes no data may be sent again (see OnLiveSession), and a
    // look-up in the catalogue runs before a pending transaction.
    enum class Running { Statements, SessionOnly, LookUp };

    std::unique_ptr<Handles> handles_;
    SessionState state_;
    Running running_ = Running::Statements;
    FileTurn::Held transactionTurn_; // a SQLite file's turn, from BeginTrans to the transaction's end
    ConnectPlan plan_;               // the open connection's, to connect again
    std::chrono::steady_clock::time_point connectStarted_; // the last connect's, for its time bound
    // See ConnectStatements.
    ConnectSettings connectSettings_;
    std::map<std::string, Recordset> shapes_;                        // the columns of tables, by quoted name
    std::map<std::string, std::unique_ptr<PreparedInsert>> inserts_; // by the INSERT's text
    std::vector<ProviderError> errors_;

    // Catalogue reads (Catalog.cpp). Names are taken as names, never as
    // patterns; an empty schema is the connection's own (on PostgreSQL the
    // first schema outside the system's that has the object). A closed or
    // lost connection raises InvalidConnection, a catalogue function the
    // driver lacks NotSupported, a table the catalogue lacks NoSuchTable.
public:
    // Every table and view in catalogue order; the database's own schemas are
    // left out, SQLite's own tables are "SYSTEM TABLE" (IsDatabasesOwnTable). A table outside the
    // connection's default schema carries its schema.
    std::vector<CatalogTable> Tables();
    // The table or view as the catalogue spells it, each part quoted so that
    // SQL reaches that very table: the same spelling, else the one that
    // differs only in letter case (see SpellingPosition). The catalogue is
    // asked for that one name. None when it has no such table.
    std::optional<ObjectName> FindTable(const ObjectName& table);
    // FindTable's table when it is one of the application's, the tables the
    // tables list offers (see IsDatabasesOwnTable); none otherwise.
    std::optional<ObjectName> FindApplicationTable(const ObjectName& table);
    // FindTable's table; a name found neither way comes back as it is.
    ObjectName CatalogueSpelling(const ObjectName& table);
    std::vector<CatalogColumn> Columns(const ObjectName& table);
    // None for a table without a primary key.
    std::optional<CatalogPrimaryKey> PrimaryKey(const ObjectName& table);
    // The foreign keys of table that refer to relatedTable.
    std::vector<CatalogForeignKey> ForeignKeys(const ObjectName& table, const ObjectName& relatedTable);
    // The columns the database numbers itself, in column order.
    std::vector<std::string> IdentityColumns(const ObjectName& table);
    // Procedures and functions in catalogue order; PostgreSQL's own left out.
    // One outside the connection's default schema carries its schema.
    std::vector<CatalogProcedure> Procedures();
    // A procedure or function of the data source's own, as Procedures lists
    // them (never one of PostgreSQL's own schemas), found, asked for and
    // quoted as FindTable finds a table; a numbered procedure is found by its
    // name without its number. None when the data source lists no such one.
    std::optional<ObjectName> FindProcedure(const ObjectName& procedure);
    // FindProcedure's procedure; a name found neither way comes back as it is.
    ObjectName ProcedureSpelling(const ObjectName& procedure);
    // The parameters of the procedures of that name (as the catalogue spells
    // it), each procedure's in order; result columns are not parameters.
    std::vector<CatalogParameter> ProcedureParameters(const ObjectName& procedure);
    // The fields of the table's result, read with a query that gives no row.
    // Columns and IdentityColumns are read from them too.
    std::vector<EmptyField> EmptyRead(const ObjectName& table);
    // The text of a read of no row of a table, given as SQL names it, whose
    // result's columns are the table's names and types; what only the table's
    // definition tells (nullability, numbering) is EmptyRead's.
    std::string ColumnsRead(const std::string& quotedTable) const;

    // While a pass lives, each table is read empty once and its fields kept
    // for the reads that follow, and each name is looked up in the catalogue
    // once (FindTable, CatalogueSpelling); they go when the pass ends (or SQL
    // of the caller's own runs), so a later pass reads a table that changed
    // since.
    class CataloguePass {
    public:
        explicit CataloguePass(Connection& connection);
        ~CataloguePass();
        CataloguePass(const CataloguePass&) = delete;
        CataloguePass& operator=(const CataloguePass&) = delete;

    private:
        Connection* connection_;
    };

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
    bool BeginReadTogether();
    // Ends the read transaction of a ReadTogether; a failure is let go, as
    // nothing was written.
    void EndReadTogether() noexcept;
    odbc::Statement CatalogStatement() const;
    std::vector<std::string> SqlitePrimaryKey(const ObjectName& table);
    bool NameParentKeyColumns(odbc::Statement& statement, CatalogForeignKey& key, const ObjectName& parent);
    // The declared lengths of the table's columns whose type the driver does
    // not know, by column name, where the database gives them.
    std::map<std::string, long> DeclaredSizes(const ObjectName& table);
    // The schema that unqualified names reach; none where the catalogue
    // lists one schema only.
    std::optional<std::string> DefaultSchema();
    // FindTable's look-up in the catalogue itself.
    std::optional<ObjectName> LookUpTable(const ObjectName& table);
    std::optional<ObjectName> SqliteDescribedTable(const ObjectName& table);
    Recordset PostgresNamed(const std::string& statement, const std::vector<DbValue>& parameters);
    // The rows of a look-up in the catalogue, which may come before the
    // transaction (see BeginWhenSending); refused where they tell a session
    // inside a block that the layer did not open (see RefuseForeignBlock).
    Recordset LookUpRows(std::string_view sql, const std::vector<DbValue>& parameters);
    void RefuseForeignBlock(const Recordset& rows);
    // Sets what is running for as long as it lives.
    struct While {
        While(Running& running, Running now) : Kind(running), Was(running) { Kind = now; }
        ~While() { Kind = Was; }
        While(const While&) = delete;
        While& operator=(const While&) = delete;
        Running& Kind;
        Running Was;
    };
    // Every procedure outside the database's own schemas, with the schema
    // the catalogue gives it.
    std::vector<CatalogProcedure> CatalogueProcedures(odbc::Statement& statement);
    std::vector<EmptyField> ReadEmpty(const ObjectName& table);

    int cataloguePasses_ = 0;
    FileTurn::Held readTurn_;                                   // the file's turn while a ReadTogether reads
    std::map<std::string, std::vector<EmptyField>> emptyReads_; // kept within a pass, by quoted name
    std::map<std::string, std::optional<ObjectName>>
        foundTables_;                          // kept within a pass, by the name asked for
    std::optional<std::string> currentSchema_; // PostgreSQL's, once read; until SQL of the caller's own runs
};

} // namespace db
