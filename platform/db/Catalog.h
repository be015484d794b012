#pragma once

#include "DatabaseProduct.h"
#include "db/Recordset.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the connection's catalogue reads give: the data source's tables, a
// table's columns and keys, its procedures and their parameters, and the
// fields of a table's empty result. Types are ADO data type numbers (the
// layer's one type table read from the driver's side).

namespace db {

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
