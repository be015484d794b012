#pragma once

#include "MOXProject.h"
#include "frmProjectProperties.h"

#include <array>
#include <map>
#include <string>

// The controls of "Project Properties" as the form defines them, before the
// load fills them from the project.
std::map<std::string, ControlState, std::less<>> ProjectPropertiesDesign();

// The five check boxes of the Code Generation tab that move, with their Top
// in each of the two fixed layouts (twips).
struct OptionLayoutRow {
    const char* Control;
    int TopComponentServicesOn;
    int TopComponentServicesOff;
};
inline constexpr std::array<OptionLayoutRow, 5> CodeGenerationLayout{{
    {"chkWeb", 1185, 945},
    {"chkDoNotExposeChildren", 1500, 1260},
    {"chkTrackPropertyChanges", 1860, 1615},
    {"chkMTS", 2135, 1900},
    {"chkForms", 2455, 2215},
}};

// The three logging sides in the order the help text looks at them.
inline constexpr std::array<const char*, 3> LoggingSides{"optBoth", "optServer", "optClient"};

// The rows of the variable-prefix list in their order: the type name (key,
// text and stored-default value name), its picture, the built-in prefix and
// the project's setting.
struct VariablePrefixType {
    const char* Name;
    const char* Image;
    const char* BuiltIn;
    std::string MOXProject::*Setting;
};
// The list's order; the order the defaults and OK write them is another.
inline const std::array<VariablePrefixType, 13> VariablePrefixTypes{{
    {"Boolean", "Boolean", "bln", &MOXProject::PrefixBoolean},
    {"Byte", "Byte", "byt", &MOXProject::PrefixByte},
    {"Collection", "Collection", "col", &MOXProject::PrefixCollection},
    {"Currency", "Currency", "cur", &MOXProject::PrefixCurrency},
    {"Date", "Date", "dtm", &MOXProject::PrefixDate},
    {"Double", "Double", "dbl", &MOXProject::PrefixDouble},
    {"Integer", "Integer", "int", &MOXProject::PrefixInteger},
    {"Long", "Long", "lng", &MOXProject::PrefixLong},
    {"Single", "Single", "sng", &MOXProject::PrefixSingle},
    {"String", "String", "str", &MOXProject::PrefixString},
    {"Variant", "Variant", "vnt", &MOXProject::PrefixVariant},
    {"Object", "Object", "obj", &MOXProject::PrefixObject},
    {"Other", "Variant", "var", &MOXProject::PrefixOther},
}};

// The order in which the variable prefixes are stored and committed.
inline constexpr std::array<const char*, 13> VariablePrefixWriteOrder{
    "Boolean", "Byte",   "Collection", "Currency", "Date",   "Double",  "Integer",
    "Long",    "Object", "Other",      "Single",   "String", "Variant",
};
