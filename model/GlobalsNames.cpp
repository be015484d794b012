/*
 * Holds the naming helpers. One table maps ADO type numbers to display names and to the type codes
 * that VBTypeName names. CleanName turns a name into an identifier, with the reserved-word test
 * chosen by MakeValidName or MakeValidSourceName. There are also English plural and singular
 * rules, a prefix test on lines with leading blanks, and two backtick conversions for generated
 * text.
 */
#include "ActiveParse.h"
#include "AsciiCase.h"
#include "Globals.h"
#include "ReservedWords.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

namespace {

struct AdoType {
    int Number;
    const char* DisplayName;
    long TypeCode;
};

// The table is searched in order, and any number not in it gives "" and code 0. The type code
// indexes VBTypeName: 2 "Small Int" gives 5, which is "Integer". The "<unknown>" rows also give
// code 0.
constexpr std::array<AdoType, 35> kAdoTypes{{
    {0, "<unknown>", 0},
    {2, "Small Int", 5},
    {3, "Int", 3},
    {4, "Single", 6},
    {5, "Double", 7},
    {6, "Money/Currency", 4},
    {7, "Small DateTime", 8},
    {8, "Unicode String", 1},
    {9, "<unknown>", 0},
    {10, "Error Code", 1},
    {11, "Boolean", 9},
    {12, "Variant", 11},
    {13, "IUnknown", 10},
    {14, "Decimal", 7},
    {16, "Tiny Int", 2},
    {17, "Unsigned Tiny Int", 2},
    {18, "Unsigned Small Int", 5},
    {19, "Unsigned Int", 6},
    {20, "Big Integer", 7},
    {21, "Unsigned Big Int", 7},
    {72, "GUID", 1},
    {128, "Binary", 11},
    {129, "Char", 1},
    {130, "WChar", 1},
    {131, "Numeric", 7},
    {132, "User Defined", 11},
    {133, "DateTime", 8},
    {134, "Time", 8},
    {135, "Timestamp", 8},
    {200, "VarChar", 1},
    {201, "Long VarChar", 1},
    {202, "VarWChar", 1},
    {203, "Long VarWChar", 1},
    {204, "Var Binary", 11},
    {205, "Long VarBinary", 11},
}};

const AdoType* FindAdoType(int number) {
    for (const AdoType& type : kAdoTypes) {
        if (type.Number == number) {
            return &type;
        }
    }
    return nullptr;
}

// Characters that no identifier may hold; the double quote is one of them.
constexpr std::string_view kInvalidCharacters = "~`!@#$%^&*()-=+\\|]}[{';:/?.>,< \"";

// The words that MakeValidName changes when typed; ATTRIBUTE gets a prefix of
// its own.
bool IsTypedReservedWord(std::string_view name) {
    // The name is upper-cased before lookup, so the test ignores case. ATTRIBUTE is not in the
    // set; CleanName handles it separately.
    static const std::unordered_set<std::string_view> words{
        "ADDRESSOF", "AND",     "AS",         "BINARY",   "BOOLEAN", "BYREF",      "BYVAL",    "CASE",
        "CURSOR",    "DATE",    "DATETIME",   "DIM",      "ELSE",    "EMPTY",      "END",      "ENUM",
        "EQV",       "ERROR",   "FALSE",      "FOR",      "FORMAT",  "FRIEND",     "FUNCTION", "GET",
        "IMP",       "INPUT",   "INTEGER",    "IS",       "LEN",     "LET",        "LIKE",     "LOCK",
        "LONG",      "ME",      "MID",        "MOD",      "NEW",     "NEXT",       "NOT",      "NOTHING",
        "NULL",      "ON",      "OPTION",     "OPTIONAL", "OR",      "PARAMARRAY", "PRINT",    "PRIVATE",
        "PROPERTY",  "PUBLIC",  "RESUME",     "SCALE",    "SEEK",    "SELECT",     "SET",      "STATIC",
        "STEP",      "STOP",    "STRING",     "SUB",      "THEN",    "TIME",       "TO",       "TRUE",
        "TYPE",      "VARCHAR", "WITHEVENTS", "XOR"};
    return words.count(AsciiCase::ToUpper(name)) != 0;
}

// The cleaning of a name, with the test of the words that get a prefix: "an"
// before ATTRIBUTE, "a" before any other.
std::string CleanName(const ProgramContext& context, const std::string& name, bool ShowMessage,
                      bool (*reserved)(std::string_view)) {
    const ActiveParse parser(context);
    std::string result = name;
    // Each listed character is replaced by an underscore in turn, so "Order Date" becomes
    // "Order_Date".
    for (const char invalid : kInvalidCharacters) {
        result = parser.ReplaceText(result, std::string(1, invalid), "_");
    }
    if (result.empty()) {
        result = "InvalidName";
    }
    // A leading digit gets a capital "A", so "2Fast" becomes "A2Fast". This runs before the
    // reserved-word test, which then sees the prefixed name.
    if (result.front() >= '0' && result.front() <= '9') {
        result = "A" + result;
    }
    // ATTRIBUTE is tested whichever reserved-word test was passed: "Attribute" becomes
    // "anAttribute" and "End" becomes "aEnd".
    if (AsciiCase::ToUpper(result) == "ATTRIBUTE") {
        result = "an" + result;
    } else if (reserved(result)) {
        result = "a" + result;
    }
    // The comparison is case-sensitive and made against the caller's text, so any change at all
    // triggers the box.
    if (result != name && ShowMessage) {
        Globals::ReportNameChanged(context, name, result);
    }
    return result;
}

// Callers pass upper-cased text, so the endings must be given in upper case.
bool EndsWith(const std::string& upper, std::string_view ending) {
    return upper.size() >= ending.size() &&
           upper.compare(upper.size() - ending.size(), ending.size(), ending) == 0;
}

// Only spaces are trimmed, not tabs.
std::string_view TrimLeadingBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

} // namespace

namespace Globals {

std::string VBTypeName(long typeCode) {
    static constexpr std::array<const char*, 11> kNames{"String",  "Byte",   "Long",   "Currency",
                                                        "Integer", "Single", "Double", "Date",
                                                        "Boolean", "Object", "Variant"};
    // Codes outside 1 to 11, 0 included, give an empty name. For example, 3 gives "Long".
    if (typeCode < 1 || typeCode > static_cast<long>(kNames.size())) {
        return {};
    }
    return kNames[static_cast<std::size_t>(typeCode - 1)];
}

std::string ADOTypeDisplayName(int adoType) {
    const AdoType* type = FindAdoType(adoType);
    return type ? type->DisplayName : "";
}

long ADOTypeToVBType(int adoType) {
    const AdoType* type = FindAdoType(adoType);
    return type ? type->TypeCode : 0;
}

// The rules are tested on upper-cased text but applied to the original. "Category" becomes
// "Categories", "Order" becomes "Orders" and "Address" becomes "Addresses". A name already ending
// in a single S, such as "Orders", is returned unchanged.
std::string Pluralize(const std::string& name) {
    const std::string upper = AsciiCase::ToUpper(name);
    if (EndsWith(upper, "Y")) {
        return name.substr(0, name.size() - 1) + "ies";
    }
    if (!EndsWith(upper, "S")) {
        return name + "s";
    }
    if (EndsWith(upper, "SS")) {
        return name + "es";
    }
    return name;
}

std::string Singularize(const std::string& name) {
    // Names of two characters or fewer are never changed. A name ending in SS, or not in S, is
    // kept as it is. "Categories" becomes "Category", but "Ties", at only four characters, loses
    // just its S and becomes "Tie".
    if (name.size() <= 2) {
        return name;
    }
    const std::string upper = AsciiCase::ToUpper(name);
    if (!EndsWith(upper, "S") || EndsWith(upper, "SS")) {
        return name;
    }
    if (EndsWith(upper, "IES") && name.size() > 4) {
        return name.substr(0, name.size() - 3) + "y";
    }
    return name.substr(0, name.size() - 1);
}

std::string MakeValidName(const ProgramContext& context, const std::string& name, bool ShowMessage) {
    return CleanName(context, name, ShowMessage, IsTypedReservedWord);
}

std::string MakeValidSourceName(const ProgramContext& context, const std::string& name, bool ShowMessage) {
    return CleanName(context, name, ShowMessage, IsReservedWord);
}

void ReportNameChanged(const ProgramContext& context, const std::string& name, const std::string& newName) {
    context.MessageBox({.Text = "The name: '" + name +
                                "' is invalid because it is either a reserved word or contains invalid "
                                "characters. It has been changed to '" +
                                newName + "'",
                        .Title = "Invalid Name Detected",
                        .Icon = MsgIcon::Information});
}

bool LineStartsWith(std::string_view Line, std::string_view Prefix) {
    const std::string_view line = TrimLeadingBlanks(Line);
    const std::string_view prefix = TrimLeadingBlanks(Prefix);
    // An empty or all-blank prefix matches any line.
    return line.substr(0, prefix.size()) == prefix && line.size() >= prefix.size();
}

std::string RestoreQuotes(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        if (c == '`') {
            c = '"';
        }
    }
    return result;
}

// RestoreQuotes leaves KeptBacktick alone, so text passed through here keeps its backticks through
// RestoreQuotes.
std::string KeepBackticks(std::string text) {
    std::ranges::replace(text, '`', KeptBacktick);
    return text;
}

} // namespace Globals
