#include "TableNames.h"

#include "AsciiCase.h"
#include "SchemaText.h"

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

} // namespace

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

bool IsOfferedAsLookupTable(const std::string& name) {
    const std::string lower = AsciiCase::ToLower(name);
    return std::ranges::find(CatalogueViews, name) == CatalogueViews.end() && !lower.starts_with("msys") &&
           !lower.starts_with("sys") && !HasInvalidCharacters(name);
}
