#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {

struct ConnectionPair {
    std::string Key;
    std::string Value;
};

// Reads a connection string as the program stores one: pairs "key=value", each
// ended by ";". A value in double or single quotes may hold ";" (a doubled
// quote inside stands for one); other values run to the next ";" unchanged.
std::vector<ConnectionPair> ParseConnectionString(std::string_view text);

// Writes pairs back in the same form, quoting a value only where it needs it.
std::string ComposeConnectionString(const std::vector<ConnectionPair>& pairs);

// Registered names of the drivers that stand in for the two providers that are
// not ODBC: database files open with SQLite, SQL Server through FreeTDS.
inline constexpr const char* FileDatabaseDriver = "SQLite3";
inline constexpr const char* SqlServerDriver = "FreeTDS";

// Translates a stored connection string ("PROVIDER=" MSDASQL,
// Microsoft.Jet.OLEDB.4.0 or SQLOLEDB with that provider's keys; no provider
// means MSDASQL) into the string the ODBC driver manager takes. A driver is
// accepted only by a name in registeredDrivers, never as a path to a library,
// and keys through which a connection string could load code (FILEDSN,
// LoadExt) are refused: opening a project must not run code that the project
// file names. Anything it cannot accept raises DbError.
std::string OdbcConnectionString(std::string_view connectionString,
                                 const std::vector<std::string>& registeredDrivers);

} // namespace db
