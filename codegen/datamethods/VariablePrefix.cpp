#include "CodeGeneration.h"
#include "MOXProject.h"

#include <array>
#include <string_view>
#include <utility>

std::string CodeGeneration::VariablePrefix(const std::string& VariableType, bool ModuleLevel) const {
    const MOXProject& project = Project();
    const std::array<std::pair<std::string_view, const std::string*>, 12> prefixes{{
        {"Boolean", &project.PrefixBoolean},
        {"Byte", &project.PrefixByte},
        {"Collection", &project.PrefixCollection},
        {"Currency", &project.PrefixCurrency},
        {"Date", &project.PrefixDate},
        {"Double", &project.PrefixDouble},
        {"Integer", &project.PrefixInteger},
        {"Long", &project.PrefixLong},
        {"Object", &project.PrefixObject},
        {"Single", &project.PrefixSingle},
        {"String", &project.PrefixString},
        {"Variant", &project.PrefixVariant},
    }};
    const std::string* prefix = &project.PrefixOther;
    for (const auto& [type, setting] : prefixes) {
        if (VariableType == type) {
            prefix = setting;
        }
    }
    return std::string(ModuleLevel ? "m" : "g") + (prefix->empty() ? "var" : *prefix);
}

std::string CodeGeneration::DocumentMemberName() const {
    return VariablePrefix("DOMDocument") + "Document";
}
