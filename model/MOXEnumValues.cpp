/*
 * Builds a value from the name and the given Variant, then appends it under sKey; a key already
 * held raises and the value is not kept.
 */
#include "MOXEnumValues.h"

std::shared_ptr<MOXEnumValue> MOXEnumValues::Add(const std::string& VariableName, const Variant& Value,
                                                 const std::string& sKey) {
    auto value = std::make_shared<MOXEnumValue>();
    value->VariableName = VariableName;
    value->Value = Value;
    values_.Append(value, sKey);
    return value;
}
