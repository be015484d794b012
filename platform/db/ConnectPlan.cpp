// Plans a connect: the stored string read once, the driver known by its
// library, and the text the driver gets, the data source's connect-time
// statements and their time bound included.
#include "db/ConnectPlan.h"

#include "db/ConnectTransaction.h"
#include "db/DbError.h"
#include "db/DriverLibrary.h"
#include "db/Odbc.h"
#include "db/SettingsFiles.h"

#include "SameName.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace db {
namespace {

using platform::SameName;

// The statement that comes first among the connect-time statements given to
// the PostgreSQL driver (see WithDataSourceSettings).
constexpr const char* GivenClientEncoding = "SET client_encoding TO 'UTF8'";

// The driver manager's setup for a string, with the own name of the library
// that the string's driver loads, the driver the string reaches and its
// library: decided once for a connect.
struct KnownDriver {
    OdbcSetup Setup;
    std::optional<OdbcDriver> Reached;
    std::optional<PlannedDriver> Driver;
};

// Reads the library of the driver that the string reaches, as the driver
// manager finds it, before anything connects: the driver is known by the
// library's own name, and the connection string itself goes in the driver's
// encoding. No driver when the string reaches none the setup knows: the
// driver manager then says what it misses.
KnownDriver KnowDriver(const std::vector<ConnectionPair>& pairs) {
    KnownDriver known{odbc::DriverManagerSetup(DataSourceName(pairs)), std::nullopt, std::nullopt};
    known.Reached = ReachedOdbcDriver(pairs, known.Setup);
    if (known.Reached) {
        const DriverLibrary library = UsableDriverLibrary(*known.Reached);
        known.Setup.LibraryNames[known.Reached->Library] = library.OwnName;
        known.Driver = PlannedDriver{known.Reached->Name, library.File, library.Narrow, library.OwnName};
    }
    return known;
}

// The SQLite driver's database file must be there: the driver is told not to
// make one, and this names the file the driver's own error does not. Returns
// the file; none for another driver or a database in memory.
std::string RequireDatabaseFile(const std::vector<ConnectionPair>& pairs, const KnownDriver& known) {
    const std::optional<std::string> file = SqliteDatabaseFile(pairs, known.Reached, known.Setup);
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

// The connect-time statements given to the driver: the client encoding and
// then, where no refusal stands, the data source's statements, within the
// connect's time bound where it has one. The text has more than two words
// after the client encoding, so the driver does not decode it again.
std::string GivenStatements(const ConnectSettings& settings, long seconds) {
    const std::string text = GivenClientEncoding;
    if (!settings.Refusal.empty() || settings.Statements.empty()) {
        return text;
    }
    return text + ";" + (seconds <= 0 ? settings.Text : InConnectTransaction(settings.Statements, seconds));
}

// Within the connect's own transaction a statement that begins or ends one
// would end the bound early or leave the session inside a transaction, in
// which nothing a call wrote would commit. Refused before anything runs;
// one whose first word a comment hides is caught by the session (see
// ConnectTransaction.cpp), and a BEGIN, which ends nothing, only here.
void RefuseTransactionControl(ConnectSettings& settings, long seconds) {
    if (seconds <= 0 || !settings.Refusal.empty()) {
        return;
    }
    const auto control = std::ranges::find_if(settings.Statements, ControlsTransaction);
    if (control != settings.Statements.end()) {
        const std::size_t first = control->find_first_not_of(' ');
        settings.Refusal = "holds \"" + control->substr(first) +
                           "\", a statement that begins or ends a transaction, and the statements run "
                           "inside a transaction of the connect's own, which bounds them by its Connect "
                           "Timeout: leave it out.";
    }
}

// A pooling driver manager keeps a session's string in room of 1,024 bytes
// and copies it there unchecked: a longer string is pooled under a text cut
// short that never matches again, and one over 1,440 bytes overruns the
// pool's record, which ends the process. Such a connect is refused, naming
// what made the string long. A child of fork's mark counts.
void RequirePooledLength(const ConnectPlan& plan) {
    const std::size_t length = plan.OdbcText.size() + odbc::ProcessMark().size();
    if (length <= LongestPooledString || !odbc::ProcessPools()) {
        return;
    }
    const std::string made = plan.Given.Statements.empty()
                                 ? "The connection string of \"" + plan.Target + "\""
                                 : "With the " + std::to_string(plan.Given.Text.size()) +
                                       " characters of the statements that the data source \"" +
                                       plan.DataSource +
                                       "\" runs at each connect (its ConnSettings), the connection string";
    throw DbError(
        DbErrors::ProviderNotAccepted,
        made + " is " + std::to_string(length) + " bytes long, longer than the " +
            std::to_string(LongestPooledString) +
            " that the driver manager pools a session under: keep it shorter (a role's own settings "
            "go in ALTER ROLE ... SET instead).");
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
OdbcOptions WithDataSourceSettings(ConnectPlan& plan, const OdbcSetup& setup, OdbcOptions options) {
    if (plan.Product == DatabaseProduct::PostgreSQL) {
        plan.Given = DataSourceSettings(setup);
        RefuseTransactionControl(plan.Given, plan.TimeoutSeconds);
        options.ConnectSettings = GivenStatements(plan.Given, plan.TimeoutSeconds);
    }
    return options;
}

} // namespace

ConnectPlan PlanConnect(std::string_view connectionString, const OdbcOptions& options) {
    const std::vector<ConnectionPair> pairs = ParseConnectionString(connectionString);
    KnownDriver known = KnowDriver(pairs);
    ConnectPlan plan;
    plan.Product = DatabaseProductOf(known.Reached, known.Setup);
    plan.DataSource = DataSourceName(pairs).value_or("");
    plan.Target = ConnectTarget(pairs);
    plan.TimeoutSeconds = ConnectTimeoutSeconds(pairs);
    plan.OdbcText = OdbcConnectionString(pairs, known.Setup, known.Reached,
                                         WithDataSourceSettings(plan, known.Setup, options));
    plan.SqliteFile = RequireDatabaseFile(pairs, known);
    plan.Driver = std::move(known.Driver);
    RequirePooledLength(plan);
    return plan;
}

DatabaseProduct PlannedProduct(std::string_view connectionString) {
    const std::vector<ConnectionPair> pairs = ParseConnectionString(connectionString);
    try {
        const KnownDriver known = KnowDriver(pairs);
        return DatabaseProductOf(known.Reached, known.Setup);
    } catch (const DbError&) {
        const OdbcSetup setup = odbc::DriverManagerSetup(DataSourceName(pairs));
        return DatabaseProductOf(ReachedOdbcDriver(pairs, setup), setup);
    }
}

} // namespace db
