// Reads stored connection strings and writes the string the ODBC driver gets,
// pair by pair, refusing what a driver must not be given.
#include "db/ConnectionString.h"

#include "SameName.h"
#include "db/DbError.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace db {

using platform::SameName;
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The keys that the driver manager reads from a connection string alone,
// never from a data source's section.
constexpr std::string_view DriverManagerKeys[] = {"DRIVER",     "DSN",        "FILEDSN",  "SAVEFILE",
                                                  "DMConnAttr", "DMStmtAttr", "DMEnvAttr"};

bool IsDriverManagerKey(std::string_view key) {
    return std::ranges::any_of(DriverManagerKeys, [&](std::string_view own) { return SameName(key, own); });
}

// Keys through which a string could load a library, read settings from a file
// of its choosing, make a driver write a file or run statements of its own:
// the driver manager's (above: its DM...Attr keys set a translation library
// or a trace file), the SQLite driver's, the PostgreSQL driver's (by name and
// by abbreviation) and FreeTDS's. DRIVER and DSN are placed by the
// translation only.
constexpr std::string_view RefusedKeys[] = {
    // the SQLite driver's
    "LoadExt", "TraceFile",
    // the PostgreSQL driver's
    "Debug", "B2", "CommLog", "B3", "Logdir", "ConnSettings", "A6", "Pqopt", "D5", "TranslationDLL",
    "TranslationName", "TranslationOption",
    // FreeTDS's
    "DumpFile", "DumpFileAppend", "DebugFlags"};

bool IsRefusedKey(std::string_view key) {
    return IsDriverManagerKey(key) ||
           std::ranges::any_of(RefusedKeys, [&](std::string_view refused) { return SameName(key, refused); });
}

// What a driver that does not read ODBC braces would split a value at.
constexpr std::string_view Splitting = ";{}";

bool Splits(std::string_view value) {
    return value.find_first_of(Splitting) != std::string_view::npos;
}

[[noreturn]] void Refuse(const std::string& description) {
    throw DbError(DbErrors::ProviderNotAccepted, description);
}

[[noreturn]] void RefuseKey(std::string_view key) {
    Refuse("The connection string key \"" + std::string(key) + "\" is not accepted.");
}

// Reads a quoted value starting at text[at], the opening quote; moves at past
// the closing quote.
std::string ReadQuoted(std::string_view text, std::size_t& at) {
    const char quote = text[at++];
    std::string value;
    while (at < text.size()) {
        if (text[at] == quote) {
            if (at + 1 < text.size() && text[at + 1] == quote) {
                value += quote;
                at += 2;
                continue;
            }
            ++at;
            break;
        }
        value += text[at++];
    }
    return value;
}

const ConnectionPair* FindPair(const std::vector<ConnectionPair>& pairs, std::string_view key) {
    const auto found =
        std::ranges::find_if(pairs, [&](const ConnectionPair& pair) { return SameName(pair.Key, key); });
    return found == pairs.end() ? nullptr : &*found;
}

// A driver's name as a stored string may give it, in braces or without.
std::string_view DriverName(std::string_view name) {
    const bool braced = name.size() >= 2 && name.front() == '{' && name.back() == '}';
    return braced ? name.substr(1, name.size() - 2) : name;
}

// The registered driver of that name, the stored string's braces around it
// allowed; anything else, a path to a library included, is refused.
const OdbcDriver* FindDriver(std::string_view name, const OdbcSetup& setup) {
    const auto found =
        std::ranges::find_if(setup.Drivers, [&](const OdbcDriver& d) { return SameName(d.Name, name); });
    return found == setup.Drivers.end() ? nullptr : &*found;
}

// A driver the setup registers, as a value; none when it does not.
std::optional<OdbcDriver> Registered(std::string_view name, const OdbcSetup& setup) {
    const OdbcDriver* driver = FindDriver(name, setup);
    return driver == nullptr ? std::nullopt : std::optional(*driver);
}

[[noreturn]] void RefuseUnregistered(std::string_view name) {
    Refuse("The ODBC driver \"" + std::string(name) + "\" is not registered with the driver manager.");
}

const OdbcDriver& RegisteredDriver(std::string_view name, const OdbcSetup& setup) {
    name = DriverName(name);
    const OdbcDriver* driver = FindDriver(name, setup);
    if (driver == nullptr) {
        RefuseUnregistered(name);
    }
    return *driver;
}

// The driver a provider's string reached, which must be its registered one.
const OdbcDriver& RequireRegistered(const std::optional<OdbcDriver>& reached, std::string_view name) {
    if (!reached) {
        RefuseUnregistered(name);
    }
    return *reached;
}

// The name a driver is known by: its library's own name where the setup
// read it, else the file name of its library. A link or a copy under another
// file name keeps the library's own name.
std::string_view KnownLibraryName(const OdbcDriver& driver, const OdbcSetup& setup) {
    if (const auto own = setup.LibraryNames.find(driver.Library);
        own != setup.LibraryNames.end() && !own->second.empty()) {
        return own->second;
    }
    const std::size_t slash = driver.Library.rfind('/');
    return std::string_view(driver.Library).substr(slash == std::string::npos ? 0 : slash + 1);
}

bool LibraryIs(const std::optional<OdbcDriver>& driver, const OdbcSetup& setup, std::string_view name) {
    return driver && KnownLibraryName(*driver, setup).starts_with(name);
}

bool IsPostgresDriver(const std::optional<OdbcDriver>& driver, const OdbcSetup& setup) {
    return LibraryIs(driver, setup, "psqlodbc");
}

// Only the PostgreSQL driver reads a value in braces as one value; the SQLite
// driver, for one, splits the string at every ";" whatever the braces say.
bool HonoursBraces(const std::optional<OdbcDriver>& driver, const OdbcSetup& setup) {
    return IsPostgresDriver(driver, setup);
}

bool IsSqliteDriver(const std::optional<OdbcDriver>& driver, const OdbcSetup& setup) {
    return driver &&
           (SameName(driver->Name, FileDatabaseDriver) || LibraryIs(driver, setup, "libsqlite3odbc"));
}

// A user name or password left empty: the data source's own values apply.
bool IsEmptyLogin(const ConnectionPair& pair) {
    return pair.Value.empty() && (SameName(pair.Key, "UID") || SameName(pair.Key, "PWD"));
}

// The PostgreSQL driver's key (and its abbreviation) for its protocol and
// the level at which it rolls back a failed statement.
bool IsProtocolKey(std::string_view key) {
    return SameName(key, "Protocol") || SameName(key, "A1");
}

// The pairs of an ODBC string as the driver manager reads it: a key runs to
// "=" and loses the white space around it; a value that begins with "{" runs
// to the "}" that is not doubled ("}}" stands for "}"), any other to the next
// ";". None when a braced value does not end where its pair does.
std::optional<std::vector<ConnectionPair>> ReadOdbcPairs(std::string_view text) {
    std::vector<ConnectionPair> pairs;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t equals = text.find('=', at);
        const std::size_t end = text.find(';', at);
        if (equals == std::string_view::npos || (end != std::string_view::npos && end < equals)) {
            const std::string_view key =
                Trim(text.substr(at, end == std::string_view::npos ? end : end - at));
            if (!key.empty()) {
                pairs.push_back({std::string(key), ""});
            }
            at = end == std::string_view::npos ? text.size() : end + 1;
            continue;
        }
        ConnectionPair pair{std::string(Trim(text.substr(at, equals - at))), ""};
        at = equals + 1;
        if (at < text.size() && text[at] == '{') {
            for (++at;; ++at) {
                if (at >= text.size()) {
                    return std::nullopt;
                }
                if (text[at] == '}' && !(at + 1 < text.size() && text[at + 1] == '}')) {
                    break;
                }
                at += text[at] == '}' ? 1 : 0;
                pair.Value += text[at];
            }
            if (++at < text.size() && text[at++] != ';') {
                return std::nullopt;
            }
        } else {
            const std::size_t next = text.find(';', at);
            pair.Value = std::string(text.substr(at, next == std::string_view::npos ? next : next - at));
            at = next == std::string_view::npos ? text.size() : next + 1;
        }
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

// The keys of an ODBC string as a driver that splits it at every ";" reads
// them.
std::vector<std::string> SplitOdbcKeys(std::string_view text) {
    std::vector<std::string> keys;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(';', at), text.size());
        const std::string_view piece = text.substr(at, end - at);
        if (!Trim(piece).empty()) {
            keys.emplace_back(Trim(piece.substr(0, piece.find('='))));
        }
        at = end + 1;
    }
    return keys;
}

bool IsAcceptableKey(std::string_view key) {
    return !key.empty() && key.find_first_of("{}=;") == std::string_view::npos &&
           std::ranges::none_of(key, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The ODBC string, pair by pair, in the form its driver reads back.
class OdbcString {
public:
    // braces: the driver reads a value in ODBC braces as one value.
    explicit OdbcString(bool braces) : braces_(braces) {}

    // A pair of the stored string, passed on.
    void Add(std::string_view key, std::string_view value) {
        if (IsRefusedKey(key) || !IsAcceptableKey(key)) {
            RefuseKey(key);
        }
        Write(key, value, Escaped(key, value));
    }
    // A value given whole in braces, whatever it holds: the driver takes a
    // braced value as it stands, "}}" for a "}".
    void AddBraced(std::string_view key, std::string_view value) { Write(key, value, Braced(value)); }
    // The driver by its registered name; the driver manager reads it in braces.
    void AddDriver(const OdbcDriver& driver) { Write("DRIVER", driver.Name, Braced(driver.Name)); }
    // An empty name is not passed on: the driver manager would take the first
    // data source of the user's file, whatever its driver and database.
    void AddDataSource(std::string_view name) {
        if (name.empty()) {
            Refuse("The connection string's DSN is empty: it names no data source.");
        }
        if (Splits(name)) {
            Refuse("\"" + std::string(name) + "\" is not the name of a data source.");
        }
        Write("DSN", name, std::string(name));
    }

    // The whole string, once it reads back as exactly the pairs written.
    std::string Text() const {
        RequireReadBack();
        return text_;
    }

private:
    static std::string Braced(std::string_view value) {
        std::string text = "{";
        for (char c : value) {
            text += c;
            if (c == '}') {
                text += '}';
            }
        }
        return text + "}";
    }

    std::string Escaped(std::string_view key, std::string_view value) const {
        const bool padded = !value.empty() && (IsSpace(value.front()) || IsSpace(value.back()));
        if (Splits(value) && !braces_) {
            Refuse(
                "The value of the connection string key \"" + std::string(key) +
                "\" holds \";\", \"{\" or \"}\", which its ODBC driver does not read as part of one value.");
        }
        return (Splits(value) || padded) && braces_ ? Braced(value) : std::string(value);
    }

    void Write(std::string_view key, std::string_view value, const std::string& written) {
        written_.push_back({std::string(key), std::string(value)});
        text_ += std::string(key) + "=" + written + ";";
    }

    void RequireReadBack() const {
        const std::optional<std::vector<ConnectionPair>> read = ReadOdbcPairs(text_);
        const auto same = [](const ConnectionPair& a, const ConnectionPair& b) {
            return a.Key == b.Key && a.Value == b.Value;
        };
        const bool keysSplitAlike =
            braces_ || std::ranges::equal(SplitOdbcKeys(text_), written_, {}, {}, &ConnectionPair::Key);
        if (!read || !std::ranges::equal(*read, written_, same) || !keysSplitAlike) {
            Refuse("The connection string cannot be passed to the ODBC driver as it stands.");
        }
    }

    bool braces_;
    std::string text_;
    std::vector<ConnectionPair> written_;
};

// The SQLite driver's wait for a file another program holds locked.
void AddBusyTimeout(OdbcString& odbc, long milliseconds) {
    if (milliseconds > 0) {
        odbc.Add("Timeout", std::to_string(milliseconds));
    }
}

// A key's value read as a whole number of the unit named; none when the
// string gives none.
std::optional<long> StoredNumber(const std::vector<ConnectionPair>& pairs, std::string_view key,
                                 std::string_view unit) {
    const std::optional<std::string> text = FindValue(pairs, {key});
    const std::string_view digits = text ? Trim(*text) : std::string_view();
    if (digits.empty()) {
        return std::nullopt;
    }
    long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 0) {
        Refuse("The connection string's " + std::string(key) + " \"" + *text + "\" is not a number of " +
               std::string(unit) + ".");
    }
    return number;
}

// The file provider's Timeout: how long, in milliseconds, a call waits for a
// file that another program holds locked; 0 when the string gives none.
long StoredBusyTimeout(const std::vector<ConnectionPair>& pairs) {
    return StoredNumber(pairs, "Timeout", "milliseconds").value_or(0);
}

// The data source that a string's DSN names; none without one the setup lists.
const OdbcDataSource* DataSourceOf(const std::vector<ConnectionPair>& pairs, const OdbcSetup& setup) {
    const std::optional<std::string> dsn = FindValue(pairs, {"DSN"});
    const auto source = std::ranges::find_if(
        setup.DataSources, [&](const OdbcDataSource& s) { return dsn && SameName(s.Name, *dsn); });
    return source == setup.DataSources.end() ? nullptr : &*source;
}

// The driver that an ODBC-provider string reaches: its DRIVER or the driver of
// its DSN, whichever comes first, as the driver manager takes them; none when
// it names neither or a driver not registered. A data source's Driver is read
// as the driver manager reads it: a value that begins with "/" is the
// library's path, any other the name of a registered driver (so "./driver.so"
// names no driver, and no library is loaded for it).
std::optional<OdbcDriver> DriverOf(const std::vector<ConnectionPair>& pairs, const OdbcSetup& setup) {
    const auto first = std::ranges::find_if(pairs, [](const ConnectionPair& pair) {
        return SameName(pair.Key, "DRIVER") || SameName(pair.Key, "DSN");
    });
    if (first != pairs.end() && SameName(first->Key, "DRIVER")) {
        return Registered(DriverName(first->Value), setup);
    }
    const OdbcDataSource* source = DataSourceOf(pairs, setup);
    if (source == nullptr) {
        return std::nullopt;
    }
    return source->Driver.starts_with('/') ? OdbcDriver{source->Driver, source->Driver}
                                           : Registered(source->Driver, setup);
}

// A data source named by its DSN is given to the driver by that name alone,
// as plain ODBC gives it: the driver reads its section itself, with its own
// rules (which keys it reads from a file, and that the string's keys win).
std::string FromOdbcProvider(const std::vector<ConnectionPair>& pairs, const OdbcSetup& setup,
                             const std::optional<OdbcDriver>& reached, const OdbcOptions& options) {
    const bool postgres = IsPostgresDriver(reached, setup);
    const bool wholeTransactions = !options.StatementRollback && postgres;
    const bool sqlite = IsSqliteDriver(reached, setup);
    const bool busyTimeout = options.BusyTimeoutMilliseconds > 0 && sqlite;
    OdbcString odbc(HonoursBraces(reached, setup));
    bool driver = false;
    bool dataSource = false;
    for (const ConnectionPair& pair : pairs) {
        if (SameName(pair.Key, "PROVIDER") || SameName(pair.Key, ConnectTimeoutKey) ||
            (wholeTransactions && IsProtocolKey(pair.Key)) || IsEmptyLogin(pair) ||
            (postgres && SameName(pair.Key, "BoolsAsChar")) ||
            (busyTimeout && SameName(pair.Key, "Timeout")) || (sqlite && SameName(pair.Key, "NoCreat"))) {
            continue;
        }
        if (SameName(pair.Key, "DRIVER")) {
            if (std::exchange(driver, true)) {
                Refuse("The connection string names more than one ODBC driver.");
            }
            odbc.AddDriver(RegisteredDriver(pair.Value, setup));
        } else if (SameName(pair.Key, "DSN")) {
            if (std::exchange(dataSource, true)) {
                Refuse("The connection string names more than one data source.");
            }
            odbc.AddDataSource(pair.Value);
        } else {
            odbc.Add(pair.Key, pair.Value);
        }
    }
    if (wholeTransactions) {
        odbc.Add("Protocol", "7.4-1");
    }
    // Booleans as booleans, not as the driver's default text.
    if (postgres) {
        odbc.Add("BoolsAsChar", "0");
    }
    // The SQLite driver would make an empty database of a file that is not
    // there, however the string or its data source reaches it.
    if (sqlite) {
        odbc.Add("NoCreat", "1");
    }
    AddBusyTimeout(odbc, busyTimeout ? options.BusyTimeoutMilliseconds : 0);
    if (postgres && !options.ConnectSettings.empty()) {
        odbc.AddBraced("ConnSettings", options.ConnectSettings);
    }
    return odbc.Text();
}

// The file provider: the database file opened with the SQLite driver, which
// must not create a file that is not there.
std::string FromFileProvider(const std::vector<ConnectionPair>& pairs, const OdbcSetup& setup,
                             const std::optional<OdbcDriver>& reached, const OdbcOptions& options) {
    const std::optional<std::string> file = FindValue(pairs, {"Data Source"});
    if (!file || file->empty()) {
        Refuse("The connection string names no database file.");
    }
    const OdbcDriver& driver = RequireRegistered(reached, FileDatabaseDriver);
    OdbcString odbc(HonoursBraces(driver, setup));
    odbc.AddDriver(driver);
    odbc.Add("Database", *file);
    odbc.Add("NoCreat", "1");
    AddBusyTimeout(odbc, options.BusyTimeoutMilliseconds > 0 ? options.BusyTimeoutMilliseconds
                                                             : StoredBusyTimeout(pairs));
    return odbc.Text();
}

// The SQL Server provider through FreeTDS. "Data Source" may carry a port
// after a comma; a login without user name (integrated security) sends none.
std::string FromSqlServerProvider(const std::vector<ConnectionPair>& pairs, const OdbcSetup& setup,
                                  const std::optional<OdbcDriver>& reached) {
    const OdbcDriver& driver = RequireRegistered(reached, SqlServerDriver);
    OdbcString odbc(HonoursBraces(driver, setup));
    odbc.AddDriver(driver);
    const std::string server = FindValue(pairs, {"Data Source", "Server", "Address"}).value_or("");
    const std::size_t comma = server.find(',');
    odbc.Add("Server", server.substr(0, comma));
    if (comma != std::string::npos) {
        odbc.Add("Port", server.substr(comma + 1));
    }
    if (const std::optional<std::string> database = FindValue(pairs, {"Initial Catalog", "Database"})) {
        odbc.Add("Database", *database);
    }
    if (const std::optional<std::string> user = FindValue(pairs, {"User ID", "UID"});
        user && !user->empty()) {
        odbc.Add("UID", *user);
        odbc.Add("PWD", FindValue(pairs, {"Password", "PWD"}).value_or(""));
    }
    return odbc.Text();
}

// A pair of a stored string with the place of its value's text: all that
// stands between its "=" and the ";" that ends the pair, blanks and quotes
// included.
struct StoredPair {
    ConnectionPair Pair;
    std::size_t ValueBegin;
    std::size_t ValueEnd;
};

std::vector<StoredPair> ReadStoredPairs(std::string_view text) {
    std::vector<StoredPair> pairs;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find(';', at);
        const std::size_t equals = text.find('=', at);
        if (equals == std::string_view::npos || (end != std::string_view::npos && end < equals)) {
            const std::string_view key =
                Trim(text.substr(at, end == std::string_view::npos ? end : end - at));
            if (!key.empty()) {
                pairs.push_back({{std::string(key), ""}, at, at});
            }
            at = end == std::string_view::npos ? text.size() : end + 1;
            continue;
        }
        StoredPair stored{{std::string(Trim(text.substr(at, equals - at))), ""}, equals + 1, equals + 1};
        at = equals + 1;
        std::size_t first = at;
        while (first < text.size() && IsSpace(text[first])) {
            ++first;
        }
        if (first < text.size() && (text[first] == '"' || text[first] == '\'')) {
            at = first;
            stored.Pair.Value = ReadQuoted(text, at);
            const std::size_t next = text.find(';', at);
            stored.ValueEnd = next == std::string_view::npos ? text.size() : next;
            at = next == std::string_view::npos ? text.size() : next + 1;
        } else {
            const std::size_t next = text.find(';', at);
            stored.ValueEnd = next == std::string_view::npos ? text.size() : next;
            stored.Pair.Value = std::string(text.substr(at, stored.ValueEnd - at));
            at = next == std::string_view::npos ? text.size() : next + 1;
        }
        if (!stored.Pair.Key.empty()) {
            pairs.push_back(std::move(stored));
        }
    }
    return pairs;
}

// The keys whose values a log or a window must not show, and what shows instead.
constexpr std::string_view PasswordKeys[] = {"PWD", "Password", "Jet OLEDB:Database Password"};
constexpr char PasswordMask[] = "****";

} // namespace

std::optional<std::string> FindValue(const std::vector<ConnectionPair>& pairs,
                                     std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        if (const ConnectionPair* pair = FindPair(pairs, key)) {
            return pair->Value;
        }
    }
    return std::nullopt;
}

std::vector<ConnectionPair> ParseConnectionString(std::string_view text) {
    std::vector<ConnectionPair> pairs;
    for (StoredPair& stored : ReadStoredPairs(text)) {
        pairs.push_back(std::move(stored.Pair));
    }
    return pairs;
}

std::string MaskPasswords(std::string_view connectionString) {
    std::string masked(connectionString);
    const std::vector<StoredPair> pairs = ReadStoredPairs(connectionString);
    // From the last pair back, so the places of the earlier ones still hold.
    for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair) {
        const bool password = std::ranges::any_of(
            PasswordKeys, [&](std::string_view key) { return SameName(pair->Pair.Key, key); });
        const std::string_view value =
            connectionString.substr(pair->ValueBegin, pair->ValueEnd - pair->ValueBegin);
        if (password && !Trim(value).empty()) {
            masked.replace(pair->ValueBegin, pair->ValueEnd - pair->ValueBegin, PasswordMask);
        }
    }
    return masked;
}

std::string ComposeConnectionString(const std::vector<ConnectionPair>& pairs) {
    std::string text;
    for (const ConnectionPair& pair : pairs) {
        std::string value = pair.Value;
        if (value.find_first_of(";\"'") != std::string::npos) {
            const char quote = value.find('"') == std::string::npos ? '"' : '\'';
            std::string quoted(1, quote);
            for (char c : value) {
                quoted += c;
                if (c == quote) {
                    quoted += quote;
                }
            }
            value = quoted + quote;
        }
        text += pair.Key + "=" + value + ";";
    }
    return text;
}

std::string OdbcConnectionString(const std::vector<ConnectionPair>& pairs, const OdbcSetup& setup,
                                 const std::optional<OdbcDriver>& reached, const OdbcOptions& options) {
    const std::string provider = FindValue(pairs, {"PROVIDER"}).value_or("MSDASQL");
    if (SameName(provider, "MSDASQL")) {
        return FromOdbcProvider(pairs, setup, reached, options);
    }
    if (SameName(provider, "Microsoft.Jet.OLEDB.4.0")) {
        return FromFileProvider(pairs, setup, reached, options);
    }
    if (SameName(provider, "SQLOLEDB")) {
        return FromSqlServerProvider(pairs, setup, reached);
    }
    Refuse("The data provider \"" + provider + "\" is not supported.");
}

std::string OdbcConnectionString(const std::vector<ConnectionPair>& pairs, const OdbcSetup& setup,
                                 const OdbcOptions& options) {
    return OdbcConnectionString(pairs, setup, ReachedOdbcDriver(pairs, setup), options);
}

std::string OdbcConnectionString(std::string_view connectionString, const OdbcSetup& setup,
                                 const OdbcOptions& options) {
    return OdbcConnectionString(ParseConnectionString(connectionString), setup, options);
}

namespace {

bool IsSqlServerDriver(const std::optional<OdbcDriver>& driver, const OdbcSetup& setup) {
    return driver && (SameName(driver->Name, SqlServerDriver) || SameName(driver->Name, "SQL Server") ||
                      LibraryIs(driver, setup, "libtdsodbc"));
}

} // namespace

std::optional<OdbcDriver> ReachedOdbcDriver(const std::vector<ConnectionPair>& pairs,
                                            const OdbcSetup& setup) {
    const std::string provider = FindValue(pairs, {"PROVIDER"}).value_or("MSDASQL");
    return SameName(provider, "Microsoft.Jet.OLEDB.4.0") ? Registered(FileDatabaseDriver, setup)
           : SameName(provider, "SQLOLEDB")              ? Registered(SqlServerDriver, setup)
                                                         : DriverOf(pairs, setup);
}

std::optional<OdbcDriver> ReachedOdbcDriver(std::string_view connectionString, const OdbcSetup& setup) {
    return ReachedOdbcDriver(ParseConnectionString(connectionString), setup);
}

long ConnectTimeoutSeconds(const std::vector<ConnectionPair>& pairs) {
    constexpr long Default = 15;
    const long seconds = StoredNumber(pairs, ConnectTimeoutKey, "seconds").value_or(Default);
    if (seconds > LongestConnectTimeout) {
        Refuse("The connection string's " + std::string(ConnectTimeoutKey) + " \"" +
               *FindValue(pairs, {ConnectTimeoutKey}) + "\" is more than the " +
               std::to_string(LongestConnectTimeout) + " seconds that a connect can be bounded by.");
    }
    return seconds;
}

long ConnectTimeoutSeconds(std::string_view connectionString) {
    return ConnectTimeoutSeconds(ParseConnectionString(connectionString));
}

std::string ConnectTarget(const std::vector<ConnectionPair>& pairs) {
    if (const std::optional<std::string> named = DataSourceName(pairs)) {
        return *named;
    }
    const std::string server = FindValue(pairs, {"Server", "Servername", "Address"}).value_or("");
    const std::string port = FindValue(pairs, {"Port"}).value_or("");
    if (!server.empty()) {
        return port.empty() ? server : server + ":" + port;
    }
    return FindValue(pairs, {"Data Source", "Database"}).value_or("");
}

std::string ConnectTarget(std::string_view connectionString) {
    return ConnectTarget(ParseConnectionString(connectionString));
}

std::optional<std::string> DataSourceName(const std::vector<ConnectionPair>& pairs) {
    if (!SameName(FindValue(pairs, {"PROVIDER"}).value_or("MSDASQL"), "MSDASQL")) {
        return std::nullopt;
    }
    return FindValue(pairs, {"DSN"});
}

std::optional<std::string> SqliteDatabaseFile(const std::vector<ConnectionPair>& pairs,
                                              const std::optional<OdbcDriver>& reached,
                                              const OdbcSetup& setup) {
    if (!IsSqliteDriver(reached, setup)) {
        return std::nullopt;
    }
    if (SameName(FindValue(pairs, {"PROVIDER"}).value_or("MSDASQL"), "Microsoft.Jet.OLEDB.4.0")) {
        return FindValue(pairs, {"Data Source"});
    }
    // As the driver takes it: the string's Database, else its data source's,
    // whether or not the string names the driver too.
    if (const std::optional<std::string> database = FindValue(pairs, {"Database"})) {
        return database;
    }
    const OdbcDataSource* source = DataSourceOf(pairs, setup);
    return source == nullptr ? std::nullopt : std::optional(source->Database);
}

DatabaseProduct DatabaseProductOf(const std::optional<OdbcDriver>& reached, const OdbcSetup& setup) {
    return IsPostgresDriver(reached, setup)    ? DatabaseProduct::PostgreSQL
           : IsSqliteDriver(reached, setup)    ? DatabaseProduct::SQLite
           : IsSqlServerDriver(reached, setup) ? DatabaseProduct::SqlServer
                                               : DatabaseProduct::Unknown;
}

DatabaseProduct DatabaseProductOf(std::string_view connectionString, const OdbcSetup& setup) {
    return DatabaseProductOf(ReachedOdbcDriver(connectionString, setup), setup);
}

} // namespace db
