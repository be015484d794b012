#pragma once

// Where a connect's string is made: the stored string read once, the driver
// known from the library the driver manager loads, and the text the driver
// gets, the data source's connect-time statements included.

#include "DatabaseProduct.h"
#include "db/ConnectSettings.h"
#include "db/ConnectionString.h"

#include <optional>
#include <string>
#include <string_view>

namespace db {

// The library that the driver manager loads for a connect's driver.
struct PlannedDriver {
    std::string Name; // as registered, or the data source's path to it
    std::string File;
    bool Narrow = false; // no wide entry points: text goes through the narrow functions in UTF-8
    std::string OwnName; // the library's own name (see ReadOwnName)
};

struct ConnectPlan {
    std::string OdbcText;   // what SQLDriverConnect gets
    std::string DataSource; // the string's data source; empty for none
    std::string Target;     // what the string connects to, as messages name it
    long TimeoutSeconds = 0;
    DatabaseProduct Product = DatabaseProduct::Unknown; // as the driver's library tells
    std::optional<PlannedDriver> Driver; // none when the string reaches no driver the setup lists
    // The data source's connect-time statements as given to the driver,
    // PostgreSQL's only: see WithDataSourceSettings in ConnectPlan.cpp.
    ConnectSettings Given;
    // The database file that the SQLite driver opens; empty for another
    // driver or a database in memory.
    std::string SqliteFile;
};

// Plans a connect on a stored connection string (see OdbcConnectionString
// for the forms it takes and the options). The driver is known by its
// library's own name (see ReadOwnName), whatever file name or link reaches
// it. Raises DbError for a string, a driver's library or a database file
// that a connect must not be made with.
ConnectPlan PlanConnect(std::string_view connectionString, const OdbcOptions& options);

// The product a stored string reaches, as a connect would know its driver;
// Unknown where it reaches no usable driver.
DatabaseProduct PlannedProduct(std::string_view connectionString);

// The longest connection string, in bytes, that a pooling driver manager
// takes: see RequirePooledLength in ConnectPlan.cpp.
inline constexpr std::size_t LongestPooledString = 1024;

} // namespace db
