// A connection's catalogue: its tables, columns, keys, procedures and their
// parameters, a name's spelling in the catalogue, and the passes that group
// its reads.
#include "db/Catalog.h"

#include "SameName.h"

#include "db/AdoTypes.h"
#include "db/AsciiLetters.h"
#include "db/Channel.h"
#include "db/ConnectPlan.h"
#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/Hexadecimal.h"
#include "db/Odbc.h"
#include "db/Parameter.h"
#include "db/Session.h"
#include "db/SettingsFiles.h"
#include "db/Spelling.h"
#include "db/Utf16.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>

namespace db {
namespace {

constexpr long LongDefinedSize = 2147483647;

// Columns of the driver's catalogue results, counted from 0.
namespace TablesResult {
constexpr std::size_t Schema = 1, Name = 2, Type = 3;
}
namespace PrimaryKeysResult {
constexpr std::size_t Schema = 1, Table = 2, Column = 3, Sequence = 4, Name = 5;
}
namespace ForeignKeysResult {
constexpr std::size_t RelatedSchema = 1, RelatedTable = 2, RelatedColumn = 3, Schema = 5, Table = 6,
                      Column = 7, Sequence = 8, Name = 11;
}
namespace ProceduresResult {
constexpr std::size_t Schema = 1, Name = 2;
}
namespace ParametersResult {
constexpr std::size_t Schema = 1, Procedure = 2, Name = 3, Kind = 4, DataType = 5, TypeName = 6, Size = 7,
                      Digits = 9, Nullable = 11, Remarks = 12, Default = 13, Position = 17;
}

std::string Text(const Recordset& rows, std::size_t row, std::size_t column) {
    return rows.Row(row).at(column).value_or("");
}

long Number(const Recordset& rows, std::size_t row, std::size_t column) {
    const DbValue& value = rows.Row(row).at(column);
    return value && !value->empty() ? std::stol(*value) : 0;
}

std::optional<long> OptionalNumber(const Recordset& rows, std::size_t row, std::size_t column) {
    const DbValue& value = rows.Row(row).at(column);
    return value && !value->empty() ? std::optional<long>(std::stol(*value)) : std::nullopt;
}

// The rows that name exactly this object: the catalogue functions take
// patterns ("_" stands for any character), so every row is checked against
// the name itself. Without a schema, the first schema outside the system's
// that has the object is taken.
std::vector<std::size_t> RowsNaming(const Recordset& rows, std::size_t schemaColumn, std::size_t nameColumn,
                                    const ObjectName& name) {
    std::vector<std::size_t> found;
    std::optional<std::string> schema;
    if (!name.Schema.empty()) {
        schema = name.Schema;
    }
    for (std::size_t i = 0; i < rows.RecordCount(); ++i) {
        const std::string rowSchema = Text(rows, i, schemaColumn);
        if (Text(rows, i, nameColumn) != name.Name || IsSystemSchema(rowSchema)) {
            continue;
        }
        if (!schema) {
            schema = rowSchema;
        }
        if (rowSchema == *schema) {
            found.push_back(i);
        }
    }
    return found;
}

// The catalogue's spelling of a part (see SpellingPosition).
std::optional<std::string> SpellingOf(const std::vector<std::string>& spellings, const std::string& part) {
    const std::optional<std::size_t> found = SpellingPosition(
        spellings.size(), [&](std::size_t i) -> const std::string& { return spellings[i]; }, part);
    return found ? std::optional<std::string>(spellings[*found]) : std::nullopt;
}

// The catalogue's spelling of a table or procedure among the catalogue's
// objects (each with its Schema and Name): the schema's spelling, then the
// name's among that schema's objects. A name without a schema is one of the
// default schema, where the database has one, else of any schema. Each part
// found is quoted, so that SQL and the catalogue reach that very object and
// not a namesake in another schema; none for a name found neither way.
template <class Object>
std::optional<ObjectName> SpellingAmong(const std::vector<Object>& objects, const ObjectName& wanted,
                                        const std::optional<std::string>& defaultSchema) {
    std::vector<std::string> schemas;
    for (const Object& object : objects) {
        schemas.push_back(object.Schema);
    }
    const std::optional<std::string> schema =
        wanted.Schema.empty() ? defaultSchema.value_or("") : SpellingOf(schemas, wanted.Schema);
    std::vector<std::string> names;
    for (const Object& object : objects) {
        if (schema && (schema->empty() || object.Schema == *schema)) {
            names.push_back(object.Name);
        }
    }
    const std::optional<std::string> name = SpellingOf(names, wanted.Name);
    if (!schema || !name) {
        return std::nullopt;
    }
    return ObjectName{.Schema = *schema, .Name = *name, .SchemaQuoted = !schema->empty(), .NameQuoted = true};
}

// The objects of a catalogue result, by their schema and name columns,
// outside the database's own schemas.
template <class Object>
std::vector<Object> ObjectsOf(const Recordset& rows, std::size_t schemaColumn, std::size_t nameColumn,
                              std::string_view dbms) {
    std::vector<Object> objects;
    for (std::size_t i = 0; i < rows.RecordCount(); ++i) {
        if (std::string schema = Text(rows, i, schemaColumn); !IsSystemSchema(schema, dbms)) {
            Object object;
            object.Name = Text(rows, i, nameColumn);
            object.Schema = std::move(schema);
            objects.push_back(std::move(object));
        }
    }
    return objects;
}

// PostgreSQL's catalogue matches names exactly, letter case counting. A
// look-up reads first, through the catalogue's index of names, the spellings
// PostgreSQL makes of the name: as given, in lower case as it folds a name
// written without quotes, and in upper case (PostgresTablesSpelled). Where
// the object wanted is among them by its very spelling, or the name has no
// other spelling in ASCII letter case (one letter at most), that is the
// answer. Otherwise the objects whose names differ from it only in letter
// case are asked for (PostgresTablesNamed): a spelling in mixed case beside
// the lower-case one makes the name ambiguous, and only they show it.
// Each gives the current schema too (the third column), so that a look-up
// is one statement. A call looks up each of its tables: the schema comes as
// regnamespace gives it, quoted where it must be, since planning a join with
// pg_namespace costs as much as the rest of the look-up.
//
// The spellings read first come in the text itself (SpelledLookUp), which
// the driver then sends as one message, so that the transaction that the
// text runs in begins with it, and its start is the text's, unless the
// session was already inside a transaction block: the fourth column,
// foreign_block, tells that, on one row at least, found or not (see
// Channel::RefuseForeignBlock).
constexpr const char* PostgresTablesSpelled =
    "SELECT c.relnamespace::pg_catalog.regnamespace::pg_catalog.text, c.relname::pg_catalog.text, "
    "pg_catalog.current_schema()::pg_catalog.text, "
    "(pg_catalog.now() <> pg_catalog.statement_timestamp())::pg_catalog.int4 AS foreign_block "
    "FROM (VALUES (0)) AS one (n) LEFT JOIN pg_catalog.pg_class c ON c.relname IN ({spellings}) "
    "AND c.relkind IN ('r', 'v', 'm', 'f', 'p')";

// Names that differ only in ASCII letter case have the same length, which is
// compared first, as it costs less than lower case. Only the names within
// the bounds of NamedParameters are compared: ranges of the catalogue's index
// of names, not a read of every row, in one statement that costs the planner
// little, as each call plans it again. Letter case is folded as the layer
// folds it, ASCII letters only, whatever the database's collation: the names'
// own collation is C, the name asked for is read in it too.
constexpr const char* PostgresTablesNamed =
    "SELECT c.relnamespace::pg_catalog.regnamespace::pg_catalog.text, c.relname::pg_catalog.text, "
    "pg_catalog.current_schema()::pg_catalog.text FROM pg_catalog.pg_class c "
    "WHERE ((c.relname >= ?::pg_catalog.text AND c.relname <= ?::pg_catalog.text) "
    "OR (c.relname >= ?::pg_catalog.text AND c.relname <= ?::pg_catalog.text) "
    "OR (c.relname >= ?::pg_catalog.text AND c.relname <= ?::pg_catalog.text) "
    "OR (c.relname >= ?::pg_catalog.text AND c.relname <= ?::pg_catalog.text)) "
    "AND pg_catalog.octet_length(c.relname::pg_catalog.text) = pg_catalog.octet_length(?::pg_catalog.text) "
    "AND c.relkind IN ('r', 'v', 'm', 'f', 'p') "
    "AND pg_catalog.lower(c.relname) = pg_catalog.lower(?::pg_catalog.text COLLATE pg_catalog.\"C\")";

// A text constant that reads the same in any client encoding and whatever
// standard_conforming_strings says (a call's own statements may change
// both): its bytes in hexadecimal digits, read as UTF-8, which fails on
// bytes that are not, as a parameter would.
std::string TextConstant(std::string_view text) {
    return "pg_catalog.convert_from(pg_catalog.decode('" + Hexadecimal(text) + "', 'hex'), 'UTF8')";
}

// A spelled look-up's text: the name as given, in lower and in upper case.
std::string SpelledLookUp(std::string_view form, const std::string& name) {
    const std::string spellings = TextConstant(name) + ", " + TextConstant(AsciiLowerText(name)) + ", " +
                                  TextConstant(AsciiUpperText(name));
    std::string text(form);
    const std::size_t at = text.find("{spellings}");
    return text.replace(at, std::string_view("{spellings}").size(), spellings);
}

// Whether those are all the name's spellings in ASCII letter case.
bool SpelledEveryWay(std::string_view name) {
    return std::ranges::count_if(name, [](char c) { return AsciiLower(c) != AsciiUpper(c); }) <= 1;
}

// The parameters of a look-up among the names that differ from this one
// only in ASCII letter case: four ranges, one for each ASCII letter case of
// its first two bytes (some of them alike), each from the rest in upper case
// to the rest in lower case, which bound every such name, as the names'
// collation, C, sorts upper case first; then the name twice. Most names that
// only begin alike lie outside: orderlines_1 sorts after every spelling of
// OrderLines. More ranges would cost the planner more than they spare the
// reading.
std::vector<DbValue> NamedParameters(const std::string& name) {
    const std::size_t fixed = std::min<std::size_t>(2, name.size());
    const std::string rest = name.substr(fixed);
    std::vector<DbValue> parameters;
    for (std::size_t k = 0; k < 4; ++k) {
        std::string prefix = name.substr(0, fixed);
        for (std::size_t i = 0; i < fixed; ++i) {
            prefix[i] = (k >> i & 1) != 0 ? AsciiUpper(prefix[i]) : AsciiLower(prefix[i]);
        }
        parameters.emplace_back(prefix + AsciiUpperText(rest));
        parameters.emplace_back(prefix + AsciiLowerText(rest));
    }
    parameters.insert(parameters.end(), {name, name});
    return parameters;
}

// Procedures are looked up as tables are, through the catalogue's index of
// procedure names: the database's own functions alone are thousands.
constexpr const char* PostgresProceduresSpelled =
    "SELECT DISTINCT p.pronamespace::pg_catalog.regnamespace::pg_catalog.text, p.proname::pg_catalog.text, "
    "pg_catalog.current_schema()::pg_catalog.text, "
    "(pg_catalog.now() <> pg_catalog.statement_timestamp())::pg_catalog.int4 AS foreign_block "
    "FROM (VALUES (0)) AS one (n) LEFT JOIN pg_catalog.pg_proc p ON p.proname IN ({spellings})";

constexpr const char* PostgresProceduresNamed =
    "SELECT DISTINCT p.pronamespace::pg_catalog.regnamespace::pg_catalog.text, p.proname::pg_catalog.text, "
    "pg_catalog.current_schema()::pg_catalog.text FROM pg_catalog.pg_proc p "
    "WHERE ((p.proname >= ?::pg_catalog.text AND p.proname <= ?::pg_catalog.text) "
    "OR (p.proname >= ?::pg_catalog.text AND p.proname <= ?::pg_catalog.text) "
    "OR (p.proname >= ?::pg_catalog.text AND p.proname <= ?::pg_catalog.text) "
    "OR (p.proname >= ?::pg_catalog.text AND p.proname <= ?::pg_catalog.text)) "
    "AND pg_catalog.octet_length(p.proname::pg_catalog.text) = pg_catalog.octet_length(?::pg_catalog.text) "
    "AND pg_catalog.lower(p.proname) = pg_catalog.lower(?::pg_catalog.text COLLATE pg_catalog.\"C\")";

// Whether the objects hold the wanted one by its very spelling, in the schema
// named, else the default one: SpellingAmong takes the same text first, so
// other spellings of the name would not change its answer.
template <class Object>
bool HoldsExactly(const std::vector<Object>& objects, const ObjectName& wanted,
                  const std::optional<std::string>& defaultSchema) {
    const std::string schema = wanted.Schema.empty() ? defaultSchema.value_or("") : wanted.Schema;
    return std::ranges::any_of(objects, [&](const Object& object) {
        return object.Name == wanted.Name && (schema.empty() || object.Schema == schema);
    });
}

// PostgreSQL's objects to find a name among: those of the spellings read
// first where they decide (see PostgresTablesSpelled), else all that differ
// from it only in letter case. read(statement, parameters) gives a
// statement's objects; defaultSchema() is read only once some are found, as
// they give it.
template <class Read, class DefaultSchema>
auto PostgresObjectsNamed(const ObjectName& wanted, const char* spelled, const char* alike, Read read,
                          DefaultSchema defaultSchema) {
    auto objects = read(SpelledLookUp(spelled, wanted.Name), {});
    if (!SpelledEveryWay(wanted.Name) &&
        (objects.empty() || !HoldsExactly(objects, wanted, defaultSchema()))) {
        objects = read(alike, NamedParameters(wanted.Name));
    }
    return objects;
}

// A name as the server quotes an identifier: in double quotes, each double
// quote in it doubled, where it must be quoted to be read back.
std::string UnquotedIdentifier(const std::string& name) {
    if (name.size() < 2 || name.front() != '"' || name.back() != '"') {
        return name;
    }
    std::string unquoted;
    for (std::size_t i = 1; i + 1 < name.size(); ++i) {
        unquoted += name[i];
        if (name[i] == '"') {
            ++i;
        }
    }
    return unquoted;
}

// Where the column read does not name the table (SqliteDescribedTable),
// SQLite finds a table by its name in any letter case, as its own table list
// of the file does: the one table of that name, found at a tenth of the cost
// of the driver's list, which reads every table and matches it to a pattern.
// Its catalogue gives no schema.
constexpr const char* SqliteTableNamed =
    "SELECT '', name FROM pragma_table_list(?) "
    "WHERE schema = 'main' AND type IN ('table', 'view', 'virtual', 'shadow')";

// A numbered procedure's name without its ";" and number, as SQL Server's
// catalogue lists every procedure ("Orders;1").
std::string WithoutNumber(std::string name) {
    const std::size_t semicolon = name.rfind(';');
    if (semicolon != std::string::npos && semicolon + 1 < name.size() &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(semicolon) + 1, name.end(),
                    [](char c) { return c >= '0' && c <= '9'; })) {
        name.erase(semicolon);
    }
    return name;
}

// The procedures of a catalogue result (see ObjectsOf), each by its name
// without a number.
std::vector<CatalogProcedure> ProceduresOf(const Recordset& rows, std::size_t schemaColumn,
                                           std::size_t nameColumn, std::string_view dbms) {
    std::vector<CatalogProcedure> procedures =
        ObjectsOf<CatalogProcedure>(rows, schemaColumn, nameColumn, dbms);
    for (CatalogProcedure& procedure : procedures) {
        procedure.Name = WithoutNumber(std::move(procedure.Name));
    }
    return procedures;
}

// Pointer and length of an optional catalogue argument: none stands for all.
// Both forms are kept: a driver without wide entry points takes the narrow.
struct Argument {
    explicit Argument(std::string_view text) : Text(ToUtf16(text)), Utf8(text), Given(!text.empty()) {}
    SQLWCHAR* Pointer() { return Given ? odbc::WidePointer(Text) : nullptr; }
    SQLSMALLINT Length() const { return static_cast<SQLSMALLINT>(Text.size()); }
    SQLCHAR* NarrowPointer() { return Given ? odbc::NarrowPointer(Utf8) : nullptr; }
    SQLSMALLINT NarrowLength() const { return static_cast<SQLSMALLINT>(Utf8.size()); }
    std::u16string Text;
    std::string Utf8;
    bool Given;
};

void ReadTables(odbc::Statement& statement, std::string_view schema, std::string_view name) {
    Argument schemaArgument(schema);
    Argument nameArgument(name);
    statement.Invoke([&](SQLHSTMT handle) {
        return statement.Narrow()
                   ? SQLTables(handle, nullptr, 0, schemaArgument.NarrowPointer(),
                               schemaArgument.NarrowLength(), nameArgument.NarrowPointer(),
                               nameArgument.NarrowLength(), nullptr, 0)
                   : SQLTablesW(handle, nullptr, 0, schemaArgument.Pointer(), schemaArgument.Length(),
                                nameArgument.Pointer(), nameArgument.Length(), nullptr, 0);
    });
}

void ReadProcedures(odbc::Statement& statement, std::string_view schema, std::string_view name) {
    Argument schemaArgument(schema);
    Argument nameArgument(name);
    statement.Invoke([&](SQLHSTMT handle) {
        return statement.Narrow()
                   ? SQLProcedures(handle, nullptr, 0, schemaArgument.NarrowPointer(),
                                   schemaArgument.NarrowLength(), nameArgument.NarrowPointer(),
                                   nameArgument.NarrowLength())
                   : SQLProceduresW(handle, nullptr, 0, schemaArgument.Pointer(), schemaArgument.Length(),
                                    nameArgument.Pointer(), nameArgument.Length());
    });
}

bool HasTable(odbc::Statement& statement, const ObjectName& table) {
    ReadTables(statement, table.Schema, table.Name);
    const Recordset rows = statement.ReadResult();
    return !RowsNaming(rows, TablesResult::Schema, TablesResult::Name, table).empty();
}

void RequireTable(odbc::Statement& statement, const ObjectName& table) {
    if (!HasTable(statement, table)) {
        throw DbError(DbErrors::NoSuchTable, "The table \"" + table.Name + "\" cannot be found.");
    }
}

// The user's schemas where the database has its own ones besides them.
std::vector<std::string> UserSchemas(odbc::Statement& statement) {
    std::u16string all = ToUtf16(SQL_ALL_SCHEMAS);
    std::u16string none;
    statement.Invoke([&](SQLHSTMT handle) {
        return SQLTablesW(handle, odbc::WidePointer(none), 0, odbc::WidePointer(all),
                          static_cast<SQLSMALLINT>(all.size()), odbc::WidePointer(none), 0,
                          odbc::WidePointer(none), 0);
    });
    const Recordset rows = statement.ReadResult();
    std::vector<std::string> schemas;
    for (std::size_t i = 0; i < rows.RecordCount(); ++i) {
        if (const std::string schema = Text(rows, i, TablesResult::Schema); !IsSystemSchema(schema)) {
            schemas.push_back(schema);
        }
    }
    return schemas;
}

bool IsAdoType(int type, std::initializer_list<int> types) {
    return std::ranges::find(types, type) != types.end();
}

bool IsCharacterType(int type) {
    return IsAdoType(type, {AdoType::BSTR, AdoType::Char, AdoType::WChar, AdoType::VarChar,
                            AdoType::LongVarChar, AdoType::VarWChar, AdoType::LongVarWChar});
}

bool IsNumericType(int type) {
    return IsAdoType(type, {AdoType::SmallInt, AdoType::Integer, AdoType::Single, AdoType::Double,
                            AdoType::Currency, AdoType::Decimal, AdoType::TinyInt, AdoType::UnsignedTinyInt,
                            AdoType::UnsignedSmallInt, AdoType::UnsignedInt, AdoType::BigInt,
                            AdoType::UnsignedBigInt, AdoType::Numeric});
}

// The layer's type table read from the driver's side: the first ADO type
// bound as the SQL type, except that decimal and numeric columns are
// Numeric, a float is a Double, and money is Currency.
int AdoTypeOf(SQLSMALLINT sqlType, std::string_view typeName) {
    if (typeName == "money" || typeName == "smallmoney") {
        return AdoType::Currency;
    }
    if (sqlType == SQL_DECIMAL || sqlType == SQL_NUMERIC) {
        return AdoType::Numeric;
    }
    if (sqlType == SQL_FLOAT) {
        return AdoType::Double;
    }
    const auto mappings = AdoTypeMappings();
    const auto found = std::ranges::find(mappings, sqlType, &AdoTypeMapping::SqlType);
    return found == mappings.end() ? AdoType::Empty : found->AdoType;
}

// The size ADO gives a field: characters or bytes for text and binary, the
// whole range for long ones (so that nothing generated cuts them), and the
// value's own size in bytes for the rest.
long DefinedSizeOf(int adoType, long columnSize) {
    // Constant data, which no first call makes: a child of fork may read the
    // catalogue whenever it was forked.
    static constexpr std::pair<int, long> FixedSizes[] = {
        {AdoType::SmallInt, 2},     {AdoType::Integer, 4},         {AdoType::Single, 4},
        {AdoType::Double, 8},       {AdoType::Currency, 8},        {AdoType::Boolean, 2},
        {AdoType::TinyInt, 1},      {AdoType::UnsignedTinyInt, 1}, {AdoType::UnsignedSmallInt, 2},
        {AdoType::UnsignedInt, 4},  {AdoType::BigInt, 8},          {AdoType::UnsignedBigInt, 8},
        {AdoType::GUID, 16},        {AdoType::DBDate, 6},          {AdoType::DBTime, 6},
        {AdoType::DBTimeStamp, 16},
    };
    if (IsAdoType(adoType, {AdoType::LongVarChar, AdoType::LongVarWChar, AdoType::LongVarBinary})) {
        return LongDefinedSize;
    }
    const auto* const fixed = std::ranges::find(FixedSizes, adoType, &std::pair<int, long>::first);
    return fixed == std::end(FixedSizes) ? columnSize : fixed->second;
}

// Directions of the driver's numbering in the program's.
int ProgramDirection(long columnType) {
    switch (columnType) {
    case SQL_PARAM_INPUT:
        return 1;
    case SQL_PARAM_INPUT_OUTPUT:
        return 3;
    case SQL_PARAM_OUTPUT:
        return 2;
    case SQL_RETURN_VALUE:
        return 4;
    default:
        return 0;
    }
}

CatalogParameter ParameterOf(const Recordset& rows, std::size_t row) {
    namespace R = ParametersResult;
    const long kind = Number(rows, row, R::Kind);
    CatalogParameter parameter{
        .ProcedureName = Text(rows, row, R::Procedure),
        .ParameterName = Text(rows, row, R::Name),
        .OrdinalPosition = static_cast<int>(Number(rows, row, R::Position)),
        .ParameterType = ProgramDirection(kind),
        .ParameterHasDefault = rows.Row(row).at(R::Default).has_value(),
        .ParameterDefault = rows.Row(row).at(R::Default),
        .IsNullable = Number(rows, row, R::Nullable) == SQL_NULLABLE,
        .DataType =
            AdoTypeOf(static_cast<SQLSMALLINT>(Number(rows, row, R::DataType)), Text(rows, row, R::TypeName)),
        .Description = rows.Row(row).at(R::Remarks),
        .TypeName = Text(rows, row, R::TypeName),
        .LocalTypeName = Text(rows, row, R::TypeName),
    };
    const std::optional<long> size = OptionalNumber(rows, row, R::Size);
    if (IsCharacterType(parameter.DataType) && size) {
        parameter.CharacterMaximumLength = DefinedSizeOf(parameter.DataType, *size);
    }
    if (IsNumericType(parameter.DataType)) {
        parameter.NumericPrecision = size;
        parameter.NumericScale = OptionalNumber(rows, row, R::Digits);
    }
    if (parameter.ParameterName.empty()) {
        parameter.ParameterName =
            kind == SQL_RETURN_VALUE ? "RETURN_VALUE" : "Param" + std::to_string(parameter.OrdinalPosition);
    }
    return parameter;
}

// The primary key as the driver's catalogue gives it; no columns for none.
CatalogPrimaryKey OdbcPrimaryKey(odbc::Statement& statement, const ObjectName& table) {
    namespace R = PrimaryKeysResult;
    statement.PrimaryKeys(table.Schema, table.Name);
    const Recordset rows = statement.ReadResult();
    std::vector<std::size_t> found = RowsNaming(rows, R::Schema, R::Table, table);
    std::ranges::sort(found, {}, [&](std::size_t i) { return Number(rows, i, R::Sequence); });
    CatalogPrimaryKey key;
    for (const std::size_t i : found) {
        key.Name = Text(rows, i, R::Name);
        key.Columns.push_back(Text(rows, i, R::Column));
    }
    return key;
}

// A key the catalogue leaves unnamed gets a name of ours: the same on every
// read, without ".", which the class editor takes as a separator.
std::string UnnamedKeyName(const std::string& prefix, std::size_t number) {
    std::string name = prefix + (number > 1 ? "_" + std::to_string(number) : "");
    std::ranges::replace(name, '.', '_');
    return name;
}

bool HasState(const DbError& error, std::string_view prefix) {
    return std::ranges::any_of(error.ProviderErrors(),
                               [&](const ProviderError& e) { return e.SQLState.starts_with(prefix); });
}

// The number a failed catalogue read raises: what the program tells apart.
long CatalogErrorNumber(const DbError& error) {
    if (error.Number == DbErrors::ObjectClosed || HasState(error, "08")) {
        return DbErrors::InvalidConnection;
    }
    if (HasState(error, "IM001") || HasState(error, "HYC00")) {
        return DbErrors::NotSupported;
    }
    return error.Number;
}

// What a field of an empty read tells beyond the result's description: its
// type's name, and from the table's definition whether it takes Null and
// whether the database numbers it. The driver may read the catalogue to answer
// the last two, so only the empty read of a table asks. Some drivers describe
// every column as nullable; the column attribute is the one they fill from
// the table's definition. An attribute a driver does not give keeps its default.
struct ColumnFacts {
    std::string TypeName;
    bool Nullable = true;
    bool AutoIncrement = false;
};

ColumnFacts FactsOf(odbc::Statement& statement, SQLUSMALLINT column) {
    std::string typeName = statement.ColumnText(column, SQL_DESC_TYPE_NAME);
    SQLLEN nullable = SQL_NULLABLE;
    SQLLEN autoIncrement = SQL_FALSE;
    statement.Invoke([&](SQLHSTMT handle) {
        SQLColAttributeW(handle, column, SQL_DESC_NULLABLE, nullptr, 0, nullptr, &nullable);
        SQLColAttributeW(handle, column, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoIncrement);
        return SQL_SUCCESS;
    });
    return {.TypeName = std::move(typeName),
            .Nullable = nullable != SQL_NO_NULLS,
            .AutoIncrement = autoIncrement == SQL_TRUE};
}

// A read of no row. On PostgreSQL a false condition is planned as a read of
// a table under a row-level policy, in parallel once the table is large; a
// limit of none is planned as nothing to read.
std::string EmptyReadOf(const std::string& quotedTable, std::string_view dbms) {
    return "SELECT * FROM " + quotedTable + (dbms == "PostgreSQL" ? " LIMIT 0" : " WHERE 1=0");
}

} // namespace

template <class Read> auto Catalogue::Catalogued(Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const DbError& error) {
        const long number = CatalogErrorNumber(error);
        std::vector<ProviderError> errors = error.ProviderErrors();
        if (errors.empty()) {
            errors.push_back(ProviderError{number, error.Description, 0, error.Source, ""});
        }
        session_.ReportErrors(std::move(errors));
        if (number == error.Number) {
            throw;
        }
        throw DbError(number, error.Description);
    }
}

bool IsSystemSchema(std::string_view schema, std::string_view dbms) {
    if (schema == "information_schema" || schema.starts_with("pg_")) {
        return true;
    }
    return dbms == "Microsoft SQL Server" &&
           (platform::SameName(schema, "sys") || platform::SameName(schema, "INFORMATION_SCHEMA"));
}

bool IsDatabasesOwnTable(std::string_view schema, std::string_view name, std::string_view dbms) {
    // SQLite keeps its own tables beside the application's, and lets no
    // table of the application be named so.
    return IsSystemSchema(schema, dbms) ||
           (dbms == "SQLite" && platform::SameName(name.substr(0, 7), "sqlite_"));
}

Catalogue::Catalogue(Channel& channel, Session& session) : channel_(channel), session_(session) {}

void Catalogue::Forget() {
    emptyReads_.clear();
    foundTables_.clear();
    currentSchema_.reset();
    shapes_.clear();
}

std::vector<CatalogTable> Catalogue::Tables() {
    return Catalogued([&] {
        odbc::Statement statement = session_.Statement();
        ReadTables(statement, "", "");
        const Recordset rows = statement.ReadResult();
        const std::optional<std::string> defaultSchema = DefaultSchema();
        const std::string dbms = session_.DbmsName();
        std::vector<CatalogTable> tables;
        for (std::size_t i = 0; i < rows.RecordCount(); ++i) {
            const std::string schema = Text(rows, i, TablesResult::Schema);
            if (IsSystemSchema(schema, dbms)) {
                continue;
            }
            CatalogTable table{Text(rows, i, TablesResult::Name), Text(rows, i, TablesResult::Type),
                               defaultSchema && schema != *defaultSchema ? schema : ""};
            if (table.Type == "TABLE" && IsDatabasesOwnTable(schema, table.Name, dbms)) {
                table.Type = "SYSTEM TABLE";
            }
            tables.push_back(std::move(table));
        }
        return tables;
    });
}

// Only PostgreSQL lists tables of several schemas by default. Its current
// schema is read once and kept until SQL of the caller's own runs, which
// alone may change it.
std::optional<std::string> Catalogue::DefaultSchema() {
    if (session_.DbmsName() != "PostgreSQL") {
        return std::nullopt;
    }
    if (!currentSchema_) {
        const Recordset rows = channel_.Read("SELECT current_schema()");
        currentSchema_ = rows.RecordCount() == 0 ? "" : Text(rows, 0, 0);
    }
    return currentSchema_;
}

// A look-up that connected the session again, or ended it, leaves nothing
// that the catalogue kept of the tables.
Recordset Catalogue::LookUp(const std::string& statement, const std::vector<DbValue>& parameters) {
    struct ForgetWhenGone {
        Catalogue& Kept;
        std::uint64_t Before;
        ~ForgetWhenGone() {
            if (Kept.channel_.SessionsGone() != Before) {
                Kept.Forget();
            }
        }
    } const forget{*this, channel_.SessionsGone()};
    return channel_.LookUp(statement, parameters);
}

// The rows of one of the statements above for a name, with each schema's
// name itself; the current schema they give is kept as DefaultSchema's. A
// spelled look-up's row that found nothing gives the current schema only.
Recordset Catalogue::PostgresNamed(const std::string& statement, const std::vector<DbValue>& parameters) {
    const Recordset quoted = LookUp(statement, parameters);
    std::vector<std::vector<DbValue>> rows;
    for (std::size_t i = 0; i < quoted.RecordCount(); ++i) {
        currentSchema_ = Text(quoted, i, 2);
        if (quoted.Row(i).at(1)) {
            rows.push_back(
                {UnquotedIdentifier(Text(quoted, i, 0)), quoted.Row(i).at(1), quoted.Row(i).at(2)});
        }
    }
    return Recordset(quoted.Columns(), std::move(rows));
}

std::optional<ObjectName> Catalogue::FindTable(const ObjectName& table) {
    if (passes_ == 0) {
        return LookUpTable(table);
    }
    std::string key = table.Schema + '\n' + table.Name;
    if (const auto kept = foundTables_.find(key); kept != foundTables_.end()) {
        return kept->second;
    }
    return foundTables_.emplace(std::move(key), LookUpTable(table)).first->second;
}

std::optional<ObjectName> Catalogue::LookUpTable(const ObjectName& table) {
    return Catalogued([&] {
        std::vector<CatalogTable> tables;
        const std::string dbms = session_.DbmsName();
        if (dbms == "PostgreSQL") {
            tables = PostgresObjectsNamed(
                table, PostgresTablesSpelled, PostgresTablesNamed,
                [&](const std::string& statement, const std::vector<DbValue>& parameters) {
                    return ObjectsOf<CatalogTable>(PostgresNamed(statement, parameters), 0, 1, dbms);
                },
                [&] { return DefaultSchema(); });
        } else if (dbms == "SQLite") {
            if (std::optional<ObjectName> described = SqliteDescribedTable(table)) {
                return described;
            }
            tables = ObjectsOf<CatalogTable>(channel_.Read(SqliteTableNamed, {table.Name}), 0, 1, dbms);
        } else {
            // The name goes in as a pattern, which finds it and perhaps more.
            odbc::Statement statement = session_.Statement();
            ReadTables(statement, "", table.Name);
            tables = ObjectsOf<CatalogTable>(statement.ReadResult(), TablesResult::Schema, TablesResult::Name,
                                             dbms);
        }
        return tables.empty() ? std::nullopt : SpellingAmong(tables, table, DefaultSchema());
    });
}

// SQLite reaches a table by its name in any ASCII letter case, and its
// driver names the table that a column of a read comes from as the file
// spells it: the column read of a call gives the spelling at the cost of no
// walk of the file's tables, and its columns are kept for the call's
// transaction, as Shape keeps them.
// A view's columns name the tables it reads, a table of another schema (a
// temporary one) its schema, and a read that fails none: the table list
// finds those, as does it a name with a schema, which SQLite's catalogue
// does not give.
std::optional<ObjectName> Catalogue::SqliteDescribedTable(const ObjectName& table) {
    if (!table.Schema.empty()) {
        return std::nullopt;
    }
    const std::vector<ProviderError> errors = session_.Errors();
    Channel::Described described;
    try {
        described = channel_.Describe(ColumnsRead(session_.QuoteIdentifier(table.Name)));
    } catch (const DbError&) {
        session_.ReportErrors(errors);
        return std::nullopt;
    }
    if (described.Catalog != "main" || !platform::SameName(described.Table, table.Name)) {
        return std::nullopt;
    }
    ObjectName found{.Name = described.Table, .NameQuoted = true};
    if (session_.State().InTransaction()) {
        shapes_.insert_or_assign(session_.QuoteName(found), std::move(described.Columns));
    }
    return found;
}

std::optional<ObjectName> Catalogue::FindApplicationTable(const ObjectName& table) {
    std::optional<ObjectName> found = FindTable(table);
    return found && IsDatabasesOwnTable(found->Schema, found->Name, session_.DbmsName()) ? std::nullopt
                                                                                         : found;
}

ObjectName Catalogue::CatalogueSpelling(const ObjectName& table) {
    return FindTable(table).value_or(table);
}

// A table's columns are the fields of its empty read: the same facts the
// catalogue's column list gives, in a tenth of the time on SQLite, whose
// driver also misreads the sizes of decimal and binary columns there.
std::vector<CatalogColumn> Catalogue::Columns(const ObjectName& table) {
    std::vector<CatalogColumn> columns;
    for (const EmptyField& field : EmptyRead(table)) {
        columns.push_back({field.Name, field.Type, field.DefinedSize});
    }
    return columns;
}

std::optional<CatalogPrimaryKey> Catalogue::PrimaryKey(const ObjectName& table) {
    return Catalogued([&]() -> std::optional<CatalogPrimaryKey> {
        odbc::Statement statement = session_.Statement();
        CatalogPrimaryKey key = session_.DbmsName() == "SQLite"
                                    ? CatalogPrimaryKey{{}, SqlitePrimaryKey(table)}
                                    : OdbcPrimaryKey(statement, table);
        if (key.Columns.empty()) {
            RequireTable(statement, table);
            return std::nullopt;
        }
        if (key.Name.empty()) {
            key.Name = "PrimaryKey";
        }
        return key;
    });
}

// SQLite's driver gives a key's columns in table order; the database itself
// knows their order in the key.
std::vector<std::string> Catalogue::SqlitePrimaryKey(const ObjectName& table) {
    return channel_.Read("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk", {table.Name})
        .Texts(0);
}

std::vector<CatalogForeignKey> Catalogue::ForeignKeys(const ObjectName& table,
                                                      const ObjectName& relatedTable) {
    return Catalogued([&] {
        namespace R = ForeignKeysResult;
        odbc::Statement statement = session_.Statement();
        Argument relatedSchema(relatedTable.Schema);
        Argument related(relatedTable.Name);
        Argument schema(table.Schema);
        Argument name(table.Name);
        statement.Invoke([&](SQLHSTMT handle) {
            return statement.Narrow()
                       ? SQLForeignKeys(handle, nullptr, 0, relatedSchema.NarrowPointer(),
                                        relatedSchema.NarrowLength(), related.NarrowPointer(),
                                        related.NarrowLength(), nullptr, 0, schema.NarrowPointer(),
                                        schema.NarrowLength(), name.NarrowPointer(), name.NarrowLength())
                       : SQLForeignKeysW(handle, nullptr, 0, relatedSchema.Pointer(), relatedSchema.Length(),
                                         related.Pointer(), related.Length(), nullptr, 0, schema.Pointer(),
                                         schema.Length(), name.Pointer(), name.Length());
        });
        const Recordset rows = statement.ReadResult();
        const std::vector<std::size_t> own = RowsNaming(rows, R::Schema, R::Table, table);
        const std::vector<std::size_t> toRelated =
            RowsNaming(rows, R::RelatedSchema, R::RelatedTable, relatedTable);
        std::vector<CatalogForeignKey> keys;
        for (const std::size_t i : own) {
            if (std::ranges::find(toRelated, i) == toRelated.end()) {
                continue;
            }
            const std::string keyName = Text(rows, i, R::Name);
            // Rows come key by key in key order; an unnamed key starts again at 1.
            const bool next = keys.empty() || (keyName.empty() ? Number(rows, i, R::Sequence) == 1
                                                               : keys.back().Name != keyName);
            if (next) {
                keys.push_back({keyName.empty() ? UnnamedKeyName("FK_" + table.Name + "_" + relatedTable.Name,
                                                                 keys.size() + 1)
                                                : keyName,
                                Text(rows, i, R::RelatedTable),
                                {}});
            }
            keys.back().Columns.push_back({Text(rows, i, R::Column), Text(rows, i, R::RelatedColumn)});
        }
        std::erase_if(keys, [&](CatalogForeignKey& key) {
            return !NameParentKeyColumns(statement, key,
                                         {.Schema = relatedTable.Schema, .Name = key.RelatedTable});
        });
        if (keys.empty()) {
            RequireTable(statement, table);
            RequireTable(statement, relatedTable);
        }
        return keys;
    });
}

// A foreign key without a column list (SQLite's "JobId REFERENCES Job")
// refers to the parent's primary key, and the driver leaves its parent
// columns empty: each is the primary key's column in the same place. False
// for a key whose parent has no primary key of that many columns, or no
// longer exists: such a key joins nothing.
bool Catalogue::NameParentKeyColumns(odbc::Statement& statement, CatalogForeignKey& key,
                                     const ObjectName& parent) {
    const auto unnamed = [](const CatalogForeignKey::Pair& pair) { return pair.RelatedColumn.empty(); };
    if (std::ranges::none_of(key.Columns, unnamed)) {
        return true;
    }
    const std::vector<std::string> primaryKey = session_.DbmsName() == "SQLite"
                                                    ? SqlitePrimaryKey(parent)
                                                    : OdbcPrimaryKey(statement, parent).Columns;
    if (primaryKey.size() != key.Columns.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.Columns.size(); ++i) {
        if (unnamed(key.Columns[i])) {
            key.Columns[i].RelatedColumn = primaryKey[i];
        }
    }
    return true;
}

std::vector<std::string> Catalogue::IdentityColumns(const ObjectName& table) {
    std::vector<std::string> identities;
    for (const EmptyField& field : EmptyRead(table)) {
        if (field.IsAutoIncrement) {
            identities.push_back(field.Name);
        }
    }
    return identities;
}

std::vector<CatalogProcedure> Catalogue::CatalogueProcedures(odbc::Statement& statement) {
    const bool ownSchemas = session_.DbmsName() == "PostgreSQL";
    std::vector<CatalogProcedure> procedures;
    for (const std::string& schemaName : ownSchemas ? UserSchemas(statement) : std::vector<std::string>{""}) {
        ReadProcedures(statement, schemaName, "");
        const Recordset rows = statement.ReadResult();
        for (std::size_t i = 0; i < rows.RecordCount(); ++i) {
            const std::string rowSchema = Text(rows, i, ProceduresResult::Schema);
            if ((!ownSchemas || rowSchema == schemaName) && !IsSystemSchema(rowSchema)) {
                procedures.push_back({Text(rows, i, ProceduresResult::Name), rowSchema});
            }
        }
    }
    return procedures;
}

std::vector<CatalogProcedure> Catalogue::Procedures() {
    return Catalogued([&] {
        odbc::Statement statement = session_.Statement();
        std::vector<CatalogProcedure> procedures = CatalogueProcedures(statement);
        const std::optional<std::string> defaultSchema = DefaultSchema();
        for (CatalogProcedure& procedure : procedures) {
            if (!defaultSchema || procedure.Schema == *defaultSchema) {
                procedure.Schema.clear();
            }
        }
        return procedures;
    });
}

std::optional<ObjectName> Catalogue::FindProcedure(const ObjectName& procedure) {
    return Catalogued([&] {
        std::vector<CatalogProcedure> procedures;
        const std::string dbms = session_.DbmsName();
        if (dbms == "PostgreSQL") {
            procedures = PostgresObjectsNamed(
                procedure, PostgresProceduresSpelled, PostgresProceduresNamed,
                [&](const std::string& statement, const std::vector<DbValue>& parameters) {
                    return ProceduresOf(PostgresNamed(statement, parameters), 0, 1, dbms);
                },
                [&] { return DefaultSchema(); });
        } else {
            odbc::Statement statement = session_.Statement();
            ReadProcedures(statement, "", procedure.Name);
            procedures =
                ProceduresOf(statement.ReadResult(), ProceduresResult::Schema, ProceduresResult::Name, dbms);
        }
        return procedures.empty() ? std::nullopt : SpellingAmong(procedures, procedure, DefaultSchema());
    });
}

ObjectName Catalogue::ProcedureSpelling(const ObjectName& procedure) {
    return FindProcedure(procedure).value_or(procedure);
}

std::vector<CatalogParameter> Catalogue::ProcedureParameters(const ObjectName& procedure) {
    return Catalogued([&] {
        odbc::Statement statement = session_.Statement();
        Argument schema(procedure.Schema);
        Argument name(procedure.Name);
        statement.Invoke([&](SQLHSTMT handle) {
            return SQLProcedureColumnsW(handle, nullptr, 0, schema.Pointer(), schema.Length(), name.Pointer(),
                                        name.Length(), nullptr, 0);
        });
        const Recordset rows = statement.ReadResult();
        std::vector<CatalogParameter> parameters;
        for (const std::size_t i :
             RowsNaming(rows, ParametersResult::Schema, ParametersResult::Procedure, procedure)) {
            if (Number(rows, i, ParametersResult::Kind) != SQL_RESULT_COL) {
                parameters.push_back(ParameterOf(rows, i));
            }
        }
        return parameters;
    });
}

Catalogue::Pass::Pass(Catalogue& catalogue) : catalogue_(&catalogue) {
    ++catalogue_->passes_;
}

Catalogue::Pass::~Pass() {
    if (--catalogue_->passes_ == 0) {
        catalogue_->emptyReads_.clear();
        catalogue_->foundTables_.clear();
    }
}

std::vector<EmptyField> Catalogue::EmptyRead(const ObjectName& table) {
    if (passes_ == 0) {
        return ReadEmpty(table);
    }
    const std::string name = session_.QuoteName(table);
    if (const auto kept = emptyReads_.find(name); kept != emptyReads_.end()) {
        return kept->second;
    }
    return emptyReads_.emplace(name, ReadEmpty(table)).first->second;
}

// The PostgreSQL driver reads the catalogue to describe a column that comes
// from a table, a round trip and on a new session the server's own reads:
// the columns of a set operation come from none.
std::string Catalogue::ColumnsRead(const std::string& quotedTable) const {
    const std::string dbms = session_.DbmsName();
    const std::string read = EmptyReadOf(quotedTable, dbms);
    return dbms == "PostgreSQL" ? "(" + read + ") UNION ALL (" + read + ")" : read;
}

// Within a transaction a table that the transaction has used cannot change
// under it, so its columns are read once; outside one they are read each
// time. SQL of the caller's own may change anything, and forgets them.
const Recordset& Catalogue::Shape(const std::string& quotedTable) {
    if (const auto known = shapes_.find(quotedTable);
        session_.State().InTransaction() && known != shapes_.end()) {
        return known->second;
    }
    return shapes_.insert_or_assign(quotedTable, channel_.Read(ColumnsRead(quotedTable))).first->second;
}

std::vector<EmptyField> Catalogue::ReadEmpty(const ObjectName& table) {
    return Catalogued([&] {
        odbc::Statement statement = session_.Statement();
        try {
            statement.ExecuteDirect(EmptyReadOf(session_.QuoteName(table), session_.DbmsName()));
        } catch (const DbError&) {
            odbc::Statement probe = session_.Statement();
            RequireTable(probe, table);
            throw;
        }
        SQLSMALLINT count = 0;
        statement.Invoke([&](SQLHSTMT handle) { return SQLNumResultCols(handle, &count); });
        std::vector<ColumnFacts> facts;
        for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i) {
            facts.push_back(FactsOf(statement, i));
        }
        const Recordset shape = statement.ReadResult(0);
        const std::map<std::string, long> declared =
            std::ranges::any_of(facts, [](const ColumnFacts& f) { return f.TypeName == "unknown"; })
                ? DeclaredSizes(table)
                : std::map<std::string, long>();
        std::vector<EmptyField> fields;
        for (std::size_t i = 0; i < shape.Columns().size(); ++i) {
            const Column& column = shape.Columns()[i];
            const int type = AdoTypeOf(column.SqlType, facts.at(i).TypeName);
            const auto size = declared.find(column.Name);
            fields.push_back(
                {.Name = column.Name,
                 .Type = type,
                 .DefinedSize = size != declared.end() ? size->second
                                                       : DefinedSizeOf(type, static_cast<long>(column.Size)),
                 .Attributes =
                     facts.at(i).Nullable ? FieldAttributes::IsNullable | FieldAttributes::MayBeNull : 0,
                 .IsAutoIncrement = facts.at(i).AutoIncrement});
        }
        return fields;
    });
}

// The PostgreSQL driver gives the bit string types a size of its own (the
// declared length less 4, or 255); their length is the one declared, and a
// bit varying without one is as long as the text it holds. Other databases
// declare no such type.
std::map<std::string, long> Catalogue::DeclaredSizes(const ObjectName& table) {
    std::map<std::string, long> sizes;
    if (session_.DbmsName() != "PostgreSQL") {
        return sizes;
    }
    const Recordset rows = channel_.Read("SELECT a.attname, a.atttypmod FROM pg_catalog.pg_attribute a "
                                         "JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
                                         "WHERE a.attrelid = pg_catalog.to_regclass(?) AND a.attnum > 0 "
                                         "AND NOT a.attisdropped AND t.typname IN ('bit', 'varbit')",
                                         {session_.QuoteName(table)});
    for (std::size_t i = 0; i < rows.RecordCount(); ++i) {
        const long length = Number(rows, i, 1);
        sizes[Text(rows, i, 0)] = length > 0 ? length : LongDefinedSize;
    }
    return sizes;
}

std::vector<DataSourceEntry> DataSources() {
    std::vector<DataSourceEntry> sources;
    for (OdbcDataSource& source : odbc::DriverManagerSetup().DataSources) {
        sources.push_back({std::move(source.Name), std::move(source.Driver)});
    }
    return sources;
}

DatabaseProduct ReachedDatabaseProduct(std::string_view connectionString) {
    return PlannedProduct(connectionString);
}

} // namespace db
