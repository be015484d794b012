#pragma once

#include "db/Connection.h"

#include <string>

// The table a class's table name (model text) stands for. A name holding a
// blank or beginning with a digit is one name; any other name may carry a
// schema before its first ".". Each part that is a plain identifier goes into
// SQL as written, so the database folds its case as it folds it everywhere
// else; any other part is quoted by the connection, never taken as SQL text.
// An empty name raises the missing-table error.
db::ObjectName TableReference(const std::string& tableName);

// The table a class's table name stands for, as the connection's catalogue
// spells it (see db::Connection::CatalogueSpelling): what every read of a
// table goes through, so that it reaches the table the tables list shows.
db::ObjectName TableInCatalogue(db::Connection& connection, const std::string& tableName);

// A procedure's stored name (model text), read as a table name is, as the
// connection's catalogue spells it: what the read of its parameters goes
// through.
db::ObjectName ProcedureInCatalogue(db::Connection& connection, const std::string& procedureName);

// Whether a class's table name misses a table the catalogue has (named as
// the tables list names it: an empty schema is the default one): it reaches
// another table or none, as every read of the class's table and the
// generated code take the name. No name misses a table that has gone.
bool MissesTable(db::Connection& connection, const std::string& tableName, const db::ObjectName& table);
