#include "db/ConnectPlan.h"

#include "db/AsciiLetters.h"
#include "db/DbError.h"
#include "db/DriverLibrary.h"
#include "db/Odbc.h"

#include "SameName.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace db {
namespace {

using platform::SameName;

// The statement that comes first among the connect-time statements given to
// the PostgreSQL driver (see GiveDataSourceSettings).
constexpr const char* GivenClientEncoding = "SET client_encoding TO 'UTF8'";
// The statement that gives the session the statement timeout of its login
// and database again after the connect's own statements.
constexpr const char* LiftedBound = "SET statement_timeout TO DEFAULT";

// The driver manager's setup for a string, with the own name of the library
// that the string's driver loads, and that library.
struct KnownDriver {
    OdbcSetup Setup;
    std::optional<PlannedDriver> Driver;
};

// Reads the library of the driver that the string reaches, as the driver
// manager finds it, before anything connects: the driver is known by the
// library's own name, and the connection string itself goes in the driver's
// encoding. No driver when the string reaches none the setup knows: the
// driver manager then says what it misses.
KnownDriver KnowDriver(const std::vector<ConnectionPair>& pairs) {
    KnownDriver known{odbc::DriverManagerSetup(DataSourceName(pairs)), std::nullopt};
    const std::optional<OdbcDriver> driver = ReachedOdbcDriver(pairs, known.Setup);
    if (driver) {
        const DriverLibrary library = UsableDriverLibrary(*driver);
        known.Setup.LibraryNames[driver->Library] = library.OwnName;
        known.Driver = PlannedDriver{driver->Name, library.File, library.Narrow};
    }
    return known;
}

// The SQLite driver's database file must be there: the driver is told not to
// make one, and this names the file the driver's own error does not. Returns
// the file; none for another driver or a database in memory.
std::string RequireDatabaseFile(const std::vector<ConnectionPair>& pairs, const OdbcSetup& setup) {
    const std::optional<std::string> file = SqliteDatabaseFile(pairs, setup);
    if (!file || file->empty() || *file == ":memory:") {
        return {};
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(*file, error)) {
        throw DbError(DbErrors::ProviderFailure, "The database file \"" + *file + "\" does not exist.");
    }
    return *file;
}

// The connect-time statements of the data source as its section gives
// them, with why the layer refuses them where it does.
ConnectSettings DataSourceSettings(const OdbcSetup& setup) {
    if (setup.DataSources.empty()) {
        return {};
    }
    const OdbcDataSource& source = setup.DataSources.front();
    ConnectSettings settings = ReadConnectSettings(FindValue(source.Keys, {"ConnSettings"}).value_or(""));
    if (std::ranges::any_of(source.CutKeys,
                            [](std::string_view key) { return SameName(key, "ConnSettings"); })) {
        settings.Refusal = "is on a line longer than the 999 characters that the driver manager reads "
                           "of a line, so the driver runs only the line's beginning: keep the line "
                           "shorter (a role's own settings go in ALTER ROLE ... SET instead).";
    }
    return settings;
}

// Bounds what the data source's statements wait on the server (a sleep, a
// lock another session holds) by the time the connect has left: its bound
// less what passed since the server took the session, which the server
// reads itself, so that the text stays the same at every connect and the
// pool lends its sessions.
std::string BoundStatement(long seconds) {
    return "SELECT pg_catalog.set_config('statement_timeout', GREATEST(1, " + std::to_string(seconds * 1000) +
           " - pg_catalog.floor(1000 * pg_catalog.date_part('epoch', pg_catalog.clock_timestamp() - "
           "backend_start)))::bigint::text, false) FROM pg_catalog.pg_stat_activity WHERE pid = "
           "pg_catalog.pg_backend_pid()";
}

// Whether the data source's statements set a statement timeout of their own,
// which then stands after them: the bound is not lifted (LiftedBound).
bool SetsStatementTimeout(const ConnectSettings& settings) {
    return std::ranges::any_of(settings.Statements, [](const std::string& statement) {
        return AsciiLowerText(statement).find("statement_timeout") != std::string::npos;
    });
}

// The ConnSettings pair that gives the driver the client encoding and then,
// where no refusal stands, the data source's statements, bounded by the
// connect's time bound. In braces the driver takes the text as it stands,
// "}}" for a "}". The text, decoded, has more than two words after the
// client encoding, so the driver does not decode it again.
std::string GivenPair(const ConnectSettings& settings, long seconds) {
    std::string pair = "ConnSettings={";
    pair += GivenClientEncoding;
    if (settings.Refusal.empty() && !settings.Statements.empty()) {
        const bool bounded = seconds > 0;
        pair += bounded ? ";" + BoundStatement(seconds) : "";
        pair += ";";
        for (const char c : settings.Text) {
            pair += c == '}' ? "}}" : std::string(1, c);
        }
        pair += bounded && !SetsStatementTimeout(settings) ? ";" + std::string(LiftedBound) : "";
    }
    return pair + "};";
}

// Gives the PostgreSQL driver the data source's connect-time statements as
// the layer read them, after the client encoding that its Unicode driver uses
// anyway, in the connection string: the driver takes them in place of
// odbc.ini's, the client encoding alone where a refusal stands. The driver
// manager's pool lends a session only to the same string, so every session,
// pooled or not, ran the statements its string names, whatever odbc.ini holds
// by then. Given a statement that sets the client encoding, the driver does
// not work it out from the process's locale, which it would set again at
// each connect, freeing the name that another thread's connect is reading.
void GiveDataSourceSettings(ConnectPlan& plan, const OdbcSetup& setup) {
    plan.Given = DataSourceSettings(setup);
    plan.OdbcText += plan.OdbcText.ends_with(';') ? "" : ";";
    plan.OdbcText += GivenPair(plan.Given, plan.TimeoutSeconds);
}

// A pooling driver manager keeps a session's string in room of 1,024 bytes
// and copies it there unchecked: a longer string is pooled under a text cut
// short that never matches again, and one over 1,440 bytes overruns the
// pool's record, which ends the process. Such a connect is refused, naming
// what made the string long.
void RequirePooledLength(const ConnectPlan& plan) {
    if (plan.OdbcText.size() <= LongestPooledString || !odbc::ProcessPools()) {
        return;
    }
    const std::string made = plan.Given.Statements.empty()
                                 ? "The connection string of \"" + plan.Target + "\""
                                 : "With the statements that the data source \"" + plan.DataSource +
                                       "\" runs at each connect (its ConnSettings), the connection string";
    throw DbError(
        DbErrors::ProviderNotAccepted,
        made + " is " + std::to_string(plan.OdbcText.size()) + " bytes long, longer than the " +
            std::to_string(LongestPooledString) +
            " that the driver manager pools a session under: keep it shorter (a role's own settings "
            "go in ALTER ROLE ... SET instead).");
}

} // namespace

ConnectPlan PlanConnect(std::string_view connectionString, const OdbcOptions& options) {
    const std::vector<ConnectionPair> pairs = ParseConnectionString(connectionString);
    KnownDriver known = KnowDriver(pairs);
    ConnectPlan plan;
    plan.OdbcText = OdbcConnectionString(pairs, known.Setup, options);
    plan.SqliteFile = RequireDatabaseFile(pairs, known.Setup);
    plan.DataSource = DataSourceName(pairs).value_or("");
    plan.Target = ConnectTarget(pairs);
    plan.TimeoutSeconds = ConnectTimeoutSeconds(pairs);
    plan.Product = DatabaseProductOf(pairs, known.Setup);
    plan.Driver = std::move(known.Driver);
    if (plan.Product == DatabaseProduct::PostgreSQL) {
        GiveDataSourceSettings(plan, known.Setup);
    }
    RequirePooledLength(plan);
    return plan;
}

DatabaseProduct PlannedProduct(std::string_view connectionString) {
    const std::vector<ConnectionPair> pairs = ParseConnectionString(connectionString);
    try {
        return DatabaseProductOf(pairs, KnowDriver(pairs).Setup);
    } catch (const DbError&) {
        return DatabaseProductOf(pairs, odbc::DriverManagerSetup(DataSourceName(pairs)));
    }
}

} // namespace db
