#pragma once

#include <string>

// A column of a property's lookup table that the generated class exposes as a
// property of its own.
struct MOXLookupField {
    std::string FieldAlias;     // working field of the SELECT builder; never stored or copied
    std::string FieldReference; // working field of the SELECT builder; never stored or copied
    std::string PropertyName;   // the generated property; the key in its list and a member name
    std::string FieldDataType;
    std::string FieldName; // the column of the lookup table
};
