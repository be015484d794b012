/*
 * Creates an enumeration named EnumName and appends it under sKey; a key already held raises from
 * Append.
 */
#include "MOXEnumerations.h"

std::shared_ptr<MOXEnum> MOXEnumerations::Add(const std::string& EnumName, const std::string& sKey) {
    auto enumeration = std::make_shared<MOXEnum>();
    enumeration->EnumName = EnumName;
    enumerations_.Append(enumeration, sKey);
    return enumeration;
}
