/*
 * Holds the clean-name rule and the type mapping of stored-procedure parameters.
 */
#include "SPParameter.h"

#include "AsciiCase.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// The characters the clean-name rule drops; blanks are not among them and are kept.
constexpr std::string_view kRemovedCharacters = ",.;:<>/?'[]{}\\|`~!@#$%^&*()-=+\"";

// Data-source type names (lower case) and their generated types; the first
// row that matches wins, a name in no row gives "Variant".
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kTypes{{
    {"binary", "Variant"},    {"char", "String"},
    {"datetime", "Date"},     {"decimal", "Double"},
    {"float", "Double"},      {"int", "Long"},
    {"image", "Variant"},     {"money", "Currency"},
    {"nchar", "String"},      {"ntext", "String"},
    {"numeric", "Double"},    {"nvarchar", "String"},
    {"real", "Double"},       {"smalldatetime", "Date"},
    {"smallint", "Integer"},  {"smallmoney", "Currency"},
    {"text", "String"},       {"timestamp", "Variant"},
    {"tinyint", "Byte"},      {"uniqueidentifier", "String"},
    {"varbinary", "Variant"}, {"varchar", "String"},
}};

} // namespace

std::string SPCleanNameOf(const std::string& name) {
    // With no ";" find gives npos and substr keeps the whole name; e.g. "GetOrders;1" becomes
    // "GetOrders".
    const std::string_view beforeSemicolon = std::string_view(name).substr(0, name.find(';'));
    std::string clean;
    // Each character is kept unless it is in the removed set, e.g. "[dbo].[Get-Orders]" becomes
    // "dboGetOrders".
    for (const char c : beforeSemicolon) {
        if (kRemovedCharacters.find(c) == std::string_view::npos) {
            clean += c;
        }
    }
    return clean;
}

std::string SPParameter::ParameterCleanName() const {
    return SPCleanNameOf(ParameterName);
}

std::string SPParameter::VBDataType() const {
    // Nullability is checked before any type lookup, so a nullable "int" is "Variant" too.
    if (IsNullable) {
        return "Variant";
    }
    // Matching is exact after lower-casing: "NVarChar" finds "nvarchar" and gives "String", but
    // "int identity" matches no row and gives "Variant".
    const std::string lower = AsciiCase::ToLower(DataType);
    for (const auto& [typeName, vbType] : kTypes) {
        if (lower == typeName) {
            return std::string(vbType);
        }
    }
    return "Variant";
}

std::shared_ptr<SPParameter> SPParameter::Clone() const {
    return std::make_shared<SPParameter>(*this);
}
