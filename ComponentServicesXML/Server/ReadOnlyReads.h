#pragma once

#include "db/Connection.h"

#include <optional>
#include <string>
#include <string_view>

namespace JOVCS {

// Reads where the database itself forbids changes: on PostgreSQL in a
// read-only transaction, on SQLite with query_only set on the connection.
// SQL Server has no read-only transaction: there the login's rights bound
// what a query may do.
//
// Neither bound stops a statement that writes outside the database (SQLite's
// VACUUM INTO and ATTACH, PostgreSQL's COPY ... TO): the reading rule of
// SqlText keeps those out, and the connection's role the server's functions.

// Each hands the connection, opened on connectionString, back as it found it,
// on success and on failure (see FoundSession): read-only no more, and
// without what the text changed in the session.

// The rows of a Retrieve's query. The connection is closed after it.
db::Recordset ReadOnlyQuery(db::Connection& connection, const std::string& connectionString,
                            std::string_view sql);

// The row that a Delete's query finds, read-only on PostgreSQL. The Delete
// goes on in the session as it found it, pooled or not.
std::optional<db::RowLocator> ReadOnlyFindRow(db::Connection& connection, const std::string& connectionString,
                                              const db::ObjectName& table, std::string_view alias,
                                              std::string_view condition);

// For tests: while on, making a read's connection read-only fails after its
// statement ran, as when the driver loses the server's answer.
void FailReadOnlySteps(bool on);

} // namespace JOVCS
