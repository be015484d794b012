/*
 * Reads a class's table or procedure name, given in model text, as a UTF-8 db::ObjectName that may
 * carry a schema. The connection's catalogue then either spells that name as the catalogue does,
 * or tells whether it still reaches the table the tables list shows.
 */
#include "TableReference.h"

#include "SchemaText.h"
#include "db/Catalog.h"
#include "db/DbError.h"

#include <optional>

namespace {

bool IsOneName(const std::string& name) {
    return name.find(' ') != std::string::npos || (name.front() >= '0' && name.front() <= '9');
}

} // namespace

db::ObjectName TableReference(const std::string& tableName) {
    if (tableName.empty()) {
        throw db::DbError(db::DbErrors::NoSuchTable, "The class has no table.");
    }
    const std::string name = DataSourceText(tableName);
    const std::size_t dot = name.find('.');
    // Only the first full stop splits: "sales.Invoice" gives schema sales and name Invoice, and
    // "a.b.c" gives schema a and name "b.c". A leading or trailing stop keeps the whole text as
    // one unquoted name.
    if (IsOneName(name) || dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
        return {.Name = name, .NameQuoted = IsOneName(name)};
    }
    return {.Schema = name.substr(0, dot), .Name = name.substr(dot + 1)};
}

db::ObjectName TableInCatalogue(db::Connection& connection, const std::string& tableName) {
    return connection.Catalogue().CatalogueSpelling(TableReference(tableName));
}

db::ObjectName ProcedureInCatalogue(db::Connection& connection, const std::string& procedureName) {
    return connection.Catalogue().ProcedureSpelling(TableReference(procedureName));
}

// A table the catalogue no longer finds counts as not missed. Otherwise the class's name must
// reach the very same schema and name.
bool MissesTable(db::Connection& connection, const std::string& tableName, const db::ObjectName& table) {
    const std::optional<db::ObjectName> listed = connection.Catalogue().FindTable(table);
    if (!listed) {
        return false;
    }
    const std::optional<db::ObjectName> reached = connection.Catalogue().FindTable(TableReference(tableName));
    return !reached || reached->Schema != listed->Schema || reached->Name != listed->Name;
}
