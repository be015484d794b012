/*
 * Classifies and spells data-source table names. It decides whether invalid characters stand
 * inside a name and whether the lookup combo offers a table. It writes a schema-qualified name as
 * the lists and as SQL show it, in model text, and checks whether the listed name reads back as
 * the same table. The CatalogTable overloads take the catalogue's UTF-8 parts and convert them
 * with ModelText or Utf8ToWin1252.
 */
#include "TableNames.h"

#include "AsciiCase.h"
#include "SchemaText.h"
#include "TableReference.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::string_view InvalidCharacters = "\"~`!@#$%^&*()-=+\\|]}[{';:/?.>,<";

// Names of catalogue views that some data sources list among their tables.
constexpr std::array<std::string_view, 18> CatalogueViews{
    "dtproperties",
    "CHECK_CONSTRAINTS",
    "COLUMN_DOMAIN_USAGE",
    "COLUMNS",
    "COLUMN_PRIVILEGES",
    "CONSTRAINT_COLUMN_USAGE",
    "CONSTRAINT_TABLE_USAGE",
    "DOMAIN_CONSTRAINTS",
    "DOMAINS",
    "KEY_COLUMN_USAGE",
    "REFERENTIAL_CONSTRAINTS",
    "SCHEMATA",
    "TABLE_CONSTRAINTS",
    "TABLE_PRIVILEGES",
    "TABLES",
    "VIEW_COLUMN_USAGE",
    "VIEW_TABLE_USAGE",
    "VIEWS",
};

bool IsInvalid(char c) {
    return InvalidCharacters.find(c) != std::string_view::npos;
}

bool IsPlainIdentifier(std::string_view part) {
    const auto isWordCharacter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    };
    return !part.empty() && !(part.front() >= '0' && part.front() <= '9') &&
           std::ranges::all_of(part, isWordCharacter);
}

// Embedded double quotes are doubled inside the quotes, so my"tab becomes "my""tab". Bytes outside
// ASCII fail the plain test, so such names are always quoted.
std::string QuotedPart(const std::string& part) {
    if (IsPlainIdentifier(part)) {
        return part;
    }
    std::string quoted = "\"";
    for (const char c : part) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

} // namespace

// Three scans: skip the leading invalid characters, find the next invalid one, then look for a
// valid one after it. "Order-Items" finds 'O', '-' and 'I'; "Orders!" finds no valid character
// after '!'.
bool HasInvalidCharacters(const std::string& name) {
    const auto first = std::ranges::find_if_not(name, IsInvalid);
    const auto gap = std::find_if(first, name.end(), IsInvalid);
    return std::find_if_not(gap, name.end(), IsInvalid) != name.end();
}

std::string ListedName(const std::string& schema, const std::string& name) {
    return ModelText(schema.empty() ? name : schema + "." + name);
}

bool HasInvalidCharacters(const db::CatalogTable& table) {
    return HasInvalidCharacters(ModelText(table.Schema)) || HasInvalidCharacters(ModelText(table.Name));
}

bool LosesCharacters(const db::CatalogTable& table) {
    return Utf8ToWin1252(table.Schema).Lossy || Utf8ToWin1252(table.Name).Lossy;
}

// The catalogue views are matched in exact letter case, the "msys" and "sys" prefixes in any case.
bool IsOfferedAsLookupTable(const std::string& name) {
    const std::string lower = AsciiCase::ToLower(name);
    return std::ranges::find(CatalogueViews, name) == CatalogueViews.end() && !lower.starts_with("msys") &&
           !lower.starts_with("sys") && !HasInvalidCharacters(name);
}

std::string TableInSql(const std::string& schema, const std::string& name) {
    return ModelText(schema.empty() ? QuotedPart(name) : QuotedPart(schema) + "." + QuotedPart(name));
}

// Blanks, a full stop in a name without a schema, or characters lost in model text make this
// false. For example, sales with Invoice Items lists as "sales.Invoice Items", which reads back as
// one name with no schema.
bool ListedNameReadsAsTable(const db::CatalogTable& table) {
    const db::ObjectName read = TableReference(ListedName(table.Schema, table.Name));
    return read.Schema == table.Schema && read.Name == table.Name;
}
