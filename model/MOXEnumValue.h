#pragma once

#include "Variant.h"

#include <string>

// One named value of an enumeration.
struct MOXEnumValue {
    Variant Value;            // a copied value or a shared object
    std::string VariableName; // the key in MOXEnumValues
};
