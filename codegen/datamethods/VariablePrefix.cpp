/*
 * Builds the prefix of generated variable names from the project's prefix settings for each VB
 * type. TypePrefixes pairs each type name with a pointer to its setting, and VariablePrefix looks
 * a type up in that list, using PrefixOther for any type not in it.
 */
#include "CodeGeneration.h"
#include "MOXProject.h"

#include <array>
#include <string_view>
#include <utility>

// The pointers refer to the project's own fields, so the list is only good while that project
// lives.
CodeGeneration::TypePrefixList CodeGeneration::TypePrefixes(const MOXProject& Project) {
    return {{
        {"Boolean", &Project.PrefixBoolean},
        {"Byte", &Project.PrefixByte},
        {"Collection", &Project.PrefixCollection},
        {"Currency", &Project.PrefixCurrency},
        {"Date", &Project.PrefixDate},
        {"Double", &Project.PrefixDouble},
        {"Integer", &Project.PrefixInteger},
        {"Long", &Project.PrefixLong},
        {"Object", &Project.PrefixObject},
        {"Single", &Project.PrefixSingle},
        {"String", &Project.PrefixString},
        {"Variant", &Project.PrefixVariant},
    }};
}

std::string CodeGeneration::VariablePrefix(const std::string& VariableType, bool ModuleLevel) const {
    const MOXProject& project = Project();
    const std::string* prefix = &project.PrefixOther;
    // There is no break, so the last match wins; the type names are distinct, so at most one entry
    // matches.
    for (const auto& [type, setting] : TypePrefixes(project)) {
        if (VariableType == type) {
            prefix = setting;
        }
    }
    // Module-level names start with "m", others with "g", and an empty setting becomes "var". For
    // example, "Long" with a PrefixLong of "lng" gives "glng" when ModuleLevel is false, and
    // "gvar" if the setting is empty.
    return std::string(ModuleLevel ? "m" : "g") + (prefix->empty() ? "var" : *prefix);
}

std::string CodeGeneration::DocumentMemberName() const {
    // "DOMDocument" is not in the prefix list, so the document member always takes PrefixOther.
    return VariablePrefix("DOMDocument") + "Document";
}
