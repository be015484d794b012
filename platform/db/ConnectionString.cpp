#include "db/ConnectionString.h"

#include "SameName.h"
#include "db/DbError.h"

#include <algorithm>
#include <optional>

namespace db {

using platform::SameName;
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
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

std::optional<std::string> FindValue(const std::vector<ConnectionPair>& pairs,
                                     std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        if (const ConnectionPair* pair = FindPair(pairs, key)) {
            return pair->Value;
        }
    }
    return std::nullopt;
}

bool InBraces(std::string_view value) {
    return value.size() >= 2 && value.front() == '{' && value.back() == '}';
}

[[noreturn]] void Refuse(const std::string& description) {
    throw DbError(DbErrors::ProviderNotAccepted, description);
}

// The registered spelling of a driver name; anything else, a path to a
// library included, is refused.
std::string RegisteredDriver(std::string_view name, const std::vector<std::string>& registeredDrivers) {
    if (InBraces(name)) {
        name = name.substr(1, name.size() - 2);
    }
    const auto found =
        std::ranges::find_if(registeredDrivers, [&](const std::string& d) { return SameName(d, name); });
    if (found == registeredDrivers.end()) {
        Refuse("The ODBC driver \"" + std::string(name) + "\" is not registered with the driver manager.");
    }
    return *found;
}

// ODBC form of a value: braces where the value would otherwise break the
// string; a value already in braces is in that form.
std::string OdbcValue(std::string_view value, bool braces) {
    if (InBraces(value)) {
        return std::string(value);
    }
    braces = braces || value.find_first_of(";{}") != std::string_view::npos ||
             (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back())));
    if (!braces) {
        return std::string(value);
    }
    std::string text = "{";
    for (char c : value) {
        text += c;
        if (c == '}') {
            text += '}';
        }
    }
    return text + "}";
}

class OdbcString {
public:
    void Add(std::string_view key, std::string_view value, bool braces = false) {
        text_ += std::string(key) + "=" + OdbcValue(value, braces) + ";";
    }
    void AddDriver(std::string_view name) { Add("DRIVER", name, true); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

std::string FromOdbcProvider(const std::vector<ConnectionPair>& pairs,
                             const std::vector<std::string>& drivers) {
    OdbcString odbc;
    for (const ConnectionPair& pair : pairs) {
        if (SameName(pair.Key, "PROVIDER")) {
            continue;
        }
        if (SameName(pair.Key, "FILEDSN") || SameName(pair.Key, "LoadExt")) {
            Refuse("The connection string key \"" + pair.Key + "\" is not accepted.");
        }
        if (SameName(pair.Key, "DRIVER")) {
            odbc.AddDriver(RegisteredDriver(pair.Value, drivers));
        } else {
            odbc.Add(pair.Key, pair.Value);
        }
    }
    return odbc.Text();
}

// The file provider: the database file opened with the SQLite driver, which
// must not create a file that is not there.
std::string FromFileProvider(const std::vector<ConnectionPair>& pairs,
                             const std::vector<std::string>& drivers) {
    const std::optional<std::string> file = FindValue(pairs, {"Data Source"});
    if (!file || file->empty()) {
        Refuse("The connection string names no database file.");
    }
    OdbcString odbc;
    odbc.AddDriver(RegisteredDriver(FileDatabaseDriver, drivers));
    odbc.Add("Database", *file);
    odbc.Add("NoCreat", "1");
    return odbc.Text();
}

// The SQL Server provider through FreeTDS. "Data Source" may carry a port
// after a comma; a login without user name (integrated security) sends none.
std::string FromSqlServerProvider(const std::vector<ConnectionPair>& pairs,
                                  const std::vector<std::string>& drivers) {
    OdbcString odbc;
    odbc.AddDriver(RegisteredDriver(SqlServerDriver, drivers));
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

} // namespace

std::vector<ConnectionPair> ParseConnectionString(std::string_view text) {
    std::vector<ConnectionPair> pairs;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find(';', at);
        const std::size_t equals = text.find('=', at);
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
        std::size_t first = at;
        while (first < text.size() && IsBlank(text[first])) {
            ++first;
        }
        if (first < text.size() && (text[first] == '"' || text[first] == '\'')) {
            at = first;
            pair.Value = ReadQuoted(text, at);
            const std::size_t next = text.find(';', at);
            at = next == std::string_view::npos ? text.size() : next + 1;
        } else {
            const std::size_t next = text.find(';', at);
            pair.Value = std::string(text.substr(at, next == std::string_view::npos ? next : next - at));
            at = next == std::string_view::npos ? text.size() : next + 1;
        }
        if (!pair.Key.empty()) {
            pairs.push_back(std::move(pair));
        }
    }
    return pairs;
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

std::string OdbcConnectionString(std::string_view connectionString,
                                 const std::vector<std::string>& registeredDrivers) {
    const std::vector<ConnectionPair> pairs = ParseConnectionString(connectionString);
    const std::string provider = FindValue(pairs, {"PROVIDER"}).value_or("MSDASQL");
    if (SameName(provider, "MSDASQL")) {
        return FromOdbcProvider(pairs, registeredDrivers);
    }
    if (SameName(provider, "Microsoft.Jet.OLEDB.4.0")) {
        return FromFileProvider(pairs, registeredDrivers);
    }
    if (SameName(provider, "SQLOLEDB")) {
        return FromSqlServerProvider(pairs, registeredDrivers);
    }
    Refuse("The data provider \"" + provider + "\" is not supported.");
}

} // namespace db
