#pragma once

#include "DatabaseProduct.h"
#include "db/ObjectName.h"
#include "db/Recordset.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A connection's catalogue, and what its reads give: the data source's
// tables, a table's columns and keys, its procedures and their parameters,
// and the fields of a table's empty result. Types are ADO data type numbers
// (the layer's one type table read from the driver's side).

namespace db {

class Channel;
class Session;

namespace odbc {
class Statement;
} // namespace odbc

namespace DbErrors {
// The connection is closed or was lost.
inline constexpr long InvalidConnection = 3709;
// The table does not exist (DB_E_NOTABLE).
inline constexpr long NoSuchTable = -2147217865;
} // namespace DbErrors

// Whether a schema is one of the database's own, whose tables and procedures
// the catalogue lookups never find: PostgreSQL's (information_schema, pg_*) on
// every data source, and on SQL Server ("Microsoft SQL Server") also sys and
// INFORMATION_SCHEMA in any letter case.
bool IsSystemSchema(std::string_view schema, std::string_view dbms = {});

// Whether a table is one of the database's own, never the application's: one
// of the database's own schemas (see IsSystemSchema), or on SQLite ("SQLite")
// one of its own tables, whose names begin with "sqlite_" in any letter case
// (sqlite_sequence among them). The tables list leaves the first out and
// marks the second "SYSTEM TABLE"; FindApplicationTable finds neither.
bool IsDatabasesOwnTable(std::string_view schema, std::string_view name, std::string_view dbms);

struct CatalogTable {
    std::string Name;
    // "TABLE", "VIEW", "SYSTEM TABLE" or another type the driver names.
    std::string Type;
    // Empty for a table of the connection's default schema.
    std::string Schema;
};

struct CatalogProcedure {
    std::string Name;
    // Empty for a procedure of the connection's default schema.
    std::string Schema;
};

struct CatalogColumn {
    std::string Name;
    int Type = 0;
    long DefinedSize = 0;
};

// A primary or foreign key under its name in the catalogue, or a name of
// ours (without ".") where the catalogue leaves it unnamed.
struct CatalogPrimaryKey {
    std::string Name;
    std::vector<std::string> Columns; // in key order
};

struct CatalogForeignKey {
    std::string Name;
    std::string RelatedTable;
    struct Pair {
        std::string Column;        // of the table that holds the key
        std::string RelatedColumn; // of the related table
    };
    std::vector<Pair> Columns; // in key order
};

// One parameter of a procedure with the facts of the procedure-parameters
// rowset. ParameterType is numbered as the program numbers directions: 1
// input, 2 output, 3 input/output, 4 return value, 0 unknown.
struct CatalogParameter {
    std::string ProcedureName;
    std::string ParameterName;
    int OrdinalPosition = 0;
    int ParameterType = 0;
    bool ParameterHasDefault = false;
    DbValue ParameterDefault;
    bool IsNullable = false;
    int DataType = 0;
    std::optional<long> CharacterMaximumLength; // character types only
    std::optional<long> NumericPrecision;       // numeric types only
    std::optional<long> NumericScale;
    DbValue Description;
    std::string TypeName;
    std::string LocalTypeName;
};

// ADO's field attribute bits that tell a nullable field.
namespace FieldAttributes {
inline constexpr long IsNullable = 0x20;
inline constexpr long MayBeNull = 0x40;
} // namespace FieldAttributes

// A field of a table's empty result.
struct EmptyField {
    std::string Name;
    int Type = 0;
    long DefinedSize = 0;
    long Attributes = 0;
    bool IsAutoIncrement = false; // the field property "ISAUTOINCREMENT"
};

// The catalogue of a connection, read on its session. Names are taken as
// names, never as patterns; an empty schema is the connection's own (on
// PostgreSQL the first schema outside the system's that has the object). A
// closed or lost connection raises InvalidConnection, a catalogue function
// the driver lacks NotSupported, a table the catalogue lacks NoSuchTable; the
// driver's errors go into the connection's error list.
class Catalogue {
public:
    Catalogue(Channel& channel, Session& session);
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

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
    // The result of ColumnsRead, by the table's name as SQL names it: read
    // once within a transaction, each time outside one.
    const Recordset& Shape(const std::string& quotedTable);

    // Drops what the catalogue keeps: SQL of the caller's own may have
    // changed anything.
    void Forget();

    // While a pass lives, each table is read empty once and its fields kept
    // for the reads that follow, and each name is looked up in the catalogue
    // once (FindTable, CatalogueSpelling); they go when the pass ends (or SQL
    // of the caller's own runs), so a later pass reads a table that changed
    // since.
    class Pass {
    public:
        explicit Pass(Catalogue& catalogue);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        Catalogue* catalogue_;
    };

private:
    // Runs a catalogue read; a failure leaves its errors in the connection's
    // list and raises the number the program knows it by.
    template <class Read> auto Catalogued(Read read) -> decltype(read());
    // A look-up in the catalogue on the connection's session (see
    // Channel::LookUp).
    Recordset LookUp(const std::string& statement, const std::vector<DbValue>& parameters);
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
    // Every procedure outside the database's own schemas, with the schema
    // the catalogue gives it.
    std::vector<CatalogProcedure> CatalogueProcedures(odbc::Statement& statement);
    std::vector<EmptyField> ReadEmpty(const ObjectName& table);

    Channel& channel_;
    Session& session_;
    int passes_ = 0;
    std::map<std::string, std::vector<EmptyField>> emptyReads_; // kept within a pass, by quoted name
    std::map<std::string, std::optional<ObjectName>>
        foundTables_;                          // kept within a pass, by the name asked for
    std::optional<std::string> currentSchema_; // PostgreSQL's, once read; until SQL of the caller's own runs
    std::map<std::string, Recordset> shapes_;  // see Shape, by quoted name
};

// A data source name the driver manager knows, with its driver.
struct DataSourceEntry {
    std::string Name;
    std::string Driver;
};

// The data source names of the driver manager, user and system alike, in
// its order.
std::vector<DataSourceEntry> DataSources();

// The product that a stored connection string reaches, with the drivers and
// data source names that the driver manager lists now.
DatabaseProduct ReachedDatabaseProduct(std::string_view connectionString);

} // namespace db
