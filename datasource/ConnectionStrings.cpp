/*
 * Turns the connection dialog's fields into a connection string and back. Composing picks a
 * builder by Provider, and each builder chains Pair, which quotes through Written. Loading splits
 * the string with ParsedPairs, which hands quoted values to QuotedValue, and feeds the pairs to
 * Apply in order. Most keys go to the page current at their pair, so a PROVIDER pair affects only
 * the pairs after it.
 */
#include "ConnectionStrings.h"

#include "AsciiCase.h"
#include "VbError.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char AccessDriver[] = "Microsoft Access Driver (*.mdb)";
constexpr char Quote = '"';

// A value as the string holds it: in double quotes when it holds ";" or
// begins with a quote, so that it reads back whole.
std::string Written(const std::string& value) {
    // Only a quote at the front is read back as an opening one, so He"x is written as it stands,
    // while a;b becomes "a;b"; a leading single quote also gets double quotes.
    const bool quoted = value.find(';') != std::string::npos ||
                        (!value.empty() && (value.front() == Quote || value.front() == '\''));
    if (!quoted) {
        return value;
    }
    std::string text(1, Quote);
    for (const char c : value) {
        text += c;
        // The value "x is written as """x", which QuotedValue reads back as "x.
        if (c == Quote) {
            text += c;
        }
    }
    return text + Quote;
}

std::string Pair(const std::string& key, const std::string& value) {
    return key + "=" + Written(value) + ";";
}

// The provider is written unquoted; it is only ever one of the fixed provider keys, none of which
// holds ; or a quote.
std::string ProviderPair(const std::string& provider) {
    return "PROVIDER=" + provider + ";";
}

// The database and database-password pairs of the two ODBC forms. The
// database pair is "DBQ=" for the Access driver, whichever of the page's two
// lists names it.
std::string OdbcDatabasePairs(const ConnectionFields& fields) {
    std::string text;
    if (!fields.txtDatabase[0].empty()) {
        // With ||, the DSN list is read only when the driver list's entry is not the Access
        // driver; either read raises 91 when its list has no selection.
        const bool access = fields.cmbDrivers[0].SelectedEntry().Text == AccessDriver ||
                            fields.cmbDSN[0].SelectedEntry().Tag == AccessDriver;
        text += Pair(access ? "DBQ" : "Database", fields.txtDatabase[0]);
    }
    if (!fields.txtDBPassword[1].empty()) {
        text += Pair("PWD", fields.txtDBPassword[1]);
    }
    return text;
}

std::string OdbcString(const ConnectionFields& fields) {
    if (fields.optDSNLess[0]) {
        return ProviderPair(Providers::ODBC) + Pair("Driver", fields.cmbDrivers[0].SelectedEntry().Text) +
               Pair("Server", fields.txtServer[0]) + Pair("UID", fields.txtUID[0]) +
               Pair("PWD", fields.txtPWD[0]) + OdbcDatabasePairs(fields);
    }
    return ProviderPair(Providers::ODBC) + Pair("DSN", fields.cmbDSN[0].SelectedEntry().Text) +
           Pair("UID", fields.txtUID[0]) + Pair("PWD", fields.txtPWD[0]) + OdbcDatabasePairs(fields);
}

std::string JetString(const ConnectionFields& fields) {
    // An empty user box is written as Admin, and PASSWORD is written even when empty, as
    // PASSWORD=;.
    std::string text = ProviderPair(Providers::Jet) + Pair("Data Source", fields.txtDatabase[1]) +
                       Pair("USER ID", fields.txtUID[1].empty() ? "Admin" : fields.txtUID[1]) +
                       Pair("PASSWORD", fields.txtPWD[1]);
    if (!fields.txtDBPassword[0].empty()) {
        text += Pair("Jet OLEDB:Database Password", fields.txtDBPassword[0]);
    }
    return text;
}

// A SQL Server login: the user's, or the trusted connection without one.
std::string SqlServerLogin(const ConnectionFields& fields) {
    if (fields.txtUID[2].empty()) {
        return "Integrated Security=SSPI;";
    }
    return Pair("UID", fields.txtUID[2]) + Pair("PWD", fields.txtPWD[2]);
}

std::string SqlServerString(const ConnectionFields& fields) {
    std::string text = ProviderPair(Providers::SQLServer);
    // Both forms write the same pairs, but DSN-less puts Data Source before the login and the DSN
    // form puts it after.
    if (fields.optDSNLess[2]) {
        text += Pair("Driver", fields.cmbDrivers[2].SelectedEntry().Text) +
                Pair("Data Source", fields.txtServer[1]) + SqlServerLogin(fields);
    } else {
        text += Pair("DSN", fields.cmbDSN[2].SelectedEntry().Text) + SqlServerLogin(fields) +
                Pair("Data Source", fields.txtServer[1]);
    }
    // Left out when empty, so loading such a string keeps txtDatabase[2] as it was.
    if (!fields.txtDatabase[2].empty()) {
        text += Pair("Initial Catalog", fields.txtDatabase[2]);
    }
    return text;
}

// A value in double quotes, from the opening quote at `at`: the text and
// where the closing quote stands, when it closes and the pair ends there.
std::optional<std::pair<std::string, std::size_t>> QuotedValue(const std::string& text, std::size_t at) {
    std::string value;
    // Trace of "a""b";X from at 0: a, then a doubled quote adds one quote, then b, then a quote
    // before ; closes, giving a"b and index 5.
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] != Quote) {
            value += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == Quote) {
            value += Quote;
            ++i;
        } else if (i + 1 == text.size() || text[i + 1] == ';') {
            return std::pair(value, i);
        } else {
            // A quote followed by anything else, or no closing quote at all, gives none, and the
            // caller keeps the raw text.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

struct ParsedPair {
    std::string Key;
    std::string Value;
};

// The pairs of a string: pieces between ";", empty ones dropped; in each the
// key is the first text that is not "=" (a piece of "=" alone gives none)
// and the value everything after the "=" that follows it.
std::vector<ParsedPair> ParsedPairs(const std::string& text) {
    std::vector<ParsedPair> pairs;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = std::min(text.find(';', at), text.size());
        const std::string piece = text.substr(at, end - at);
        const std::size_t key = piece.find_first_not_of('=');
        if (key != std::string::npos) {
            const std::size_t equals = piece.find('=', key);
            // The key is kept as written, spaces included; with no = the rest of the piece is the
            // key and the value stays empty.
            ParsedPair pair{piece.substr(key, equals - key), ""};
            if (equals != std::string::npos) {
                pair.Value = piece.substr(equals + 1);
                const std::size_t valueAt = at + equals + 1;
                // Example: Pwd="a;b";X=1 first gives the piece Pwd="a. Its value begins with a
                // quote, so QuotedValue yields a;b, end moves to the ; after the closing quote,
                // and the next piece is X=1.
                if (valueAt < text.size() && text[valueAt] == Quote) {
                    if (const auto quoted = QuotedValue(text, valueAt)) {
                        pair.Value = quoted->first;
                        end = quoted->second + 1;
                    }
                }
            }
            pairs.push_back(std::move(pair));
        }
        at = end + 1;
    }
    return pairs;
}

void SelectProvider(ConnectionFields& fields, const std::string& provider) {
    // A provider not on offer, such as SQLOLEDB on a machine without a SQL Server driver, leaves
    // provider and page as they were.
    if (std::ranges::find(fields.ProviderKeys, provider) == fields.ProviderKeys.end()) {
        return;
    }
    fields.Provider = provider;
    fields.Page = PageOfProvider(provider).value_or(fields.Page);
}

bool AllUserIdsEmpty(const ConnectionFields& fields) {
    return std::ranges::all_of(fields.txtUID, [](const std::string& uid) { return uid.empty(); });
}

// One pair's effect on the fields; dsnFound tells whether a DSN of the
// string was found in its list.
void Apply(ConnectionFields& fields, const ParsedPair& pair, bool& dsnFound) {
    const std::string key = AsciiCase::ToUpper(pair.Key);
    const std::string& value = pair.Value;
    // The page is read once per pair, so UID=u;PROVIDER=SQLOLEDB puts u on the page shown before.
    const int page = fields.Page;
    if (key == "PROVIDER") {
        SelectProvider(fields, value);
    } else if (key == "DATABASE" || key == "DBQ") {
        fields.txtDatabase[0] = value;
    } else if (key == "DATA SOURCE") {
        if (page == ConnectionPages::Jet) {
            fields.txtDatabase[1] = value;
        } else if (page == ConnectionPages::SQLServer) {
            fields.txtServer[1] = value;
        }
    } else if (key == "UID" || key == "USER ID") {
        fields.txtUID.at(page) = value;
    } else if (key == "INITIAL CATALOG") {
        fields.txtDatabase[2] = value;
    } else if (key == "PWD") {
        // PWD is read back only as a database password, and only while every UID box is empty,
        // including one filled before this call or by an earlier UID pair.
        if (AllUserIdsEmpty(fields) && page != ConnectionPages::SQLServer) {
            fields.txtDBPassword[page == ConnectionPages::ODBC ? 1 : 0] = value;
        }
    } else if (key == "JET OLEDB:DATABASE PASSWORD") {
        fields.txtDBPassword[0] = value;
    } else if (key == "SERVER") {
        fields.txtServer[0] = value;
    } else if (key == "DRIVER") {
        if (page != ConnectionPages::Jet) {
            fields.cmbDrivers.at(page).Select(value);
        }
    } else if (key == "DSN") {
        // An empty DSN clears dsnFound, a listed one sets it, and an unlisted one leaves it as
        // before; on the Jet page DSN is passed over.
        if (value.empty()) {
            dsnFound = false;
        } else if (page != ConnectionPages::Jet && fields.cmbDSN.at(page).Select(value)) {
            dsnFound = true;
        }
    }
}

} // namespace

const ListEntry& ChoiceList::SelectedEntry() const {
    if (!Selected || *Selected >= Entries.size()) {
        throw VbError(91, "Object variable or With block variable not set");
    }
    return Entries[*Selected];
}

bool ChoiceList::Select(const std::string& text) {
    // Matching is exact and case-sensitive, and the first of equal texts wins; a miss keeps the
    // old selection.
    const auto found = std::ranges::find(Entries, text, &ListEntry::Text);
    if (found == Entries.end()) {
        return false;
    }
    Selected = static_cast<std::size_t>(found - Entries.begin());
    return true;
}

std::optional<int> PageOfProvider(const std::string& provider) {
    if (provider == Providers::ODBC) {
        return ConnectionPages::ODBC;
    }
    if (provider == Providers::Jet) {
        return ConnectionPages::Jet;
    }
    if (provider == Providers::SQLServer) {
        return ConnectionPages::SQLServer;
    }
    return std::nullopt;
}

std::string ComposeConnectionString(const ConnectionFields& fields) {
    if (fields.Provider == Providers::ODBC) {
        return OdbcString(fields);
    }
    if (fields.Provider == Providers::Jet) {
        return JetString(fields);
    }
    if (fields.Provider == Providers::SQLServer) {
        return SqlServerString(fields);
    }
    throw VbError(91, "Object variable or With block variable not set");
}

void LoadConnectionString(ConnectionFields& fields, const std::string& connectionString) {
    bool dsnFound = false;
    for (const ParsedPair& pair : ParsedPairs(connectionString)) {
        Apply(fields, pair, dsnFound);
    }
    // A found DSN leaves optDSNLess as it was; otherwise the ODBC or SQL Server page switches to
    // the DSN-less way.
    if (dsnFound) {
        return;
    }
    if (fields.Page == ConnectionPages::ODBC) {
        fields.optDSNLess[0] = true;
    } else if (fields.Page == ConnectionPages::SQLServer) {
        fields.optDSNLess[2] = true;
    }
}
