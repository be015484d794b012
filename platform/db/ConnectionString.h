#pragma once

// Connection strings: the stored form read and written, what a string reaches
// (driver, data source, database file, time bound), and the string that the
// ODBC driver gets.

#include "DatabaseProduct.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct ConnectionPair {
    std::string Key;
    std::string Value;
};

// Reads a connection string as the program stores one: pairs "key=value", each
// ended by ";". Keys lose the white space around them (line breaks included),
// as the driver manager drops it. A value in double or single quotes may hold
// ";" (a doubled quote inside stands for one); other values run to the next
// ";" unchanged.
std::vector<ConnectionPair> ParseConnectionString(std::string_view text);

// The string with the values of its password keys (PWD, Password, Jet
// OLEDB:Database Password; letter case ignored) replaced by "****" where they
// stand, quotes included; every other character stays as it was. An empty
// password stays empty.
std::string MaskPasswords(std::string_view connectionString);

// Writes pairs back in the same form, quoting a value only where it needs it.
std::string ComposeConnectionString(const std::vector<ConnectionPair>& pairs);

// Registered names of the drivers that stand in for the two providers that are
// not ODBC: database files open with SQLite, SQL Server through FreeTDS.
inline constexpr const char* FileDatabaseDriver = "SQLite3";
inline constexpr const char* SqlServerDriver = "FreeTDS";

// A driver as the driver manager registers it: its name and its library.
struct OdbcDriver {
    std::string Name;
    std::string Library;
};

// A data source name, the driver it names and the database it names (its
// Database setting; empty when it has none).
struct OdbcDataSource {
    std::string Name;
    std::string Driver;
    std::string Database;
    // For a data source named at a connect: every key of its section as the
    // driver manager reads it, in the file's order, each once (its first
    // value). The layer reads what it must know before the connect; the
    // driver reads the section itself.
    std::vector<ConnectionPair> Keys;
    // The keys whose line is longer than the driver manager reads of a line,
    // which it reads cut.
    std::vector<std::string> CutKeys;
};

// What the driver manager knows when a string is translated.
struct OdbcSetup {
    std::vector<OdbcDriver> Drivers;
    std::vector<OdbcDataSource> DataSources;
    // The own name of a library that the driver manager loads (see
    // ReadOwnName), by the library's text as a driver or a data source gives
    // it: a driver is known by it, else by its library's file name.
    std::map<std::string, std::string> LibraryNames;
};

// What a connection asks of its driver beyond the stored string.
struct OdbcOptions {
    // False when a failed statement fails its whole transaction, which its
    // caller then rolls back: the driver need not guard each statement of a
    // transaction with a savepoint of its own (the PostgreSQL driver's
    // "Protocol=7.4-1", which replaces any Protocol the string gives).
    bool StatementRollback = true;
    // How long the SQLite driver waits for a file that another connection
    // holds locked before it gives up, in place of any Timeout the string
    // gives; 0 leaves the string's or the driver's own.
    long BusyTimeoutMilliseconds = 0;
    // The PostgreSQL driver's connect-time statements, given in braces in
    // place of its data source's (the layer's own and the data source's as
    // the layer read them); empty gives none.
    std::string ConnectSettings;
};

// Translates a stored connection string ("PROVIDER=" MSDASQL,
// Microsoft.Jet.OLEDB.4.0 or SQLOLEDB with that provider's keys; no provider
// means MSDASQL) into the string the ODBC driver manager takes. Opening a
// project or running a directive must not run code that the string names, so:
// a driver is accepted only by a registered name, never as a path; keys that
// load a library or make a driver write files or run statements are refused;
// every value is written in the one form the driver reads back as a single
// value, and a value that its driver would split (";", "{" or "}" for a driver
// that does not read ODBC braces) is refused; the result is read again with the
// driver manager's rules and must give exactly the pairs written. Anything it
// cannot accept raises DbError. A UID or PWD left empty is not passed on, so
// that a data source's stored login applies; the PostgreSQL driver is asked
// for booleans as booleans ("BoolsAsChar=0"). A data source goes by its name
// alone ("DSN=name"): the driver reads its section itself.
std::string OdbcConnectionString(std::string_view connectionString, const OdbcSetup& setup,
                                 const OdbcOptions& options = {});
std::string OdbcConnectionString(const std::vector<ConnectionPair>& pairs, const OdbcSetup& setup,
                                 const OdbcOptions& options = {});
// The same for the driver that the string reaches (ReachedOdbcDriver), known
// already.
std::string OdbcConnectionString(const std::vector<ConnectionPair>& pairs, const OdbcSetup& setup,
                                 const std::optional<OdbcDriver>& reached, const OdbcOptions& options);

// The driver that a stored string reaches: a registered one, or the library
// that its data source names in place of a registered driver (by that text,
// as name and library); none when it reaches neither.
std::optional<OdbcDriver> ReachedOdbcDriver(std::string_view connectionString, const OdbcSetup& setup);
std::optional<OdbcDriver> ReachedOdbcDriver(const std::vector<ConnectionPair>& pairs, const OdbcSetup& setup);

// The key of a stored string that bounds how long a connect may take, in
// whole seconds, as each provider reads it; the driver gets it as its login
// timeout, not as a key of its own.
inline constexpr const char* ConnectTimeoutKey = "Connect Timeout";
// The longest Connect Timeout: the bound of the connect's own statements,
// in milliseconds, must fit the server's 32-bit setting, and the login's the
// driver's.
inline constexpr long LongestConnectTimeout = 2147483;
// How long a connect on the string may take: its Connect Timeout, else 15
// seconds; 0 waits as long as the connect takes. A value that is not a whole
// number of seconds, or more than LongestConnectTimeout, raises DbError.
long ConnectTimeoutSeconds(std::string_view connectionString);
long ConnectTimeoutSeconds(const std::vector<ConnectionPair>& pairs);

// The value of the first of the keys that the pairs hold, a key in any
// letter case, its first pair; none where the pairs hold none of them.
std::optional<std::string> FindValue(const std::vector<ConnectionPair>& pairs,
                                     std::initializer_list<std::string_view> keys);

// The data source that a stored string of the ODBC provider names (its DSN);
// none for another provider or a string without one.
std::optional<std::string> DataSourceName(const std::vector<ConnectionPair>& pairs);

// What a stored string connects to, as a message names it: its data source,
// else its server (with the port it gives), else its Data Source or Database;
// empty when it names none of them.
std::string ConnectTarget(std::string_view connectionString);
std::string ConnectTarget(const std::vector<ConnectionPair>& pairs);

// The database file that a stored string opens with the driver it reaches,
// where that is the SQLite driver: the file provider's Data Source, the
// string's Database, else its data source's (also when the string names the
// driver); none for another driver or a string that names no file.
std::optional<std::string> SqliteDatabaseFile(const std::vector<ConnectionPair>& pairs,
                                              const std::optional<OdbcDriver>& reached,
                                              const OdbcSetup& setup);

// The product of the driver a stored string reaches: the provider's, else
// that of its DRIVER, else of the driver its DSN has in the setup.
DatabaseProduct DatabaseProductOf(const std::optional<OdbcDriver>& reached, const OdbcSetup& setup);
DatabaseProduct DatabaseProductOf(std::string_view connectionString, const OdbcSetup& setup);

} // namespace db
