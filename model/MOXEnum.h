#pragma once

#include "MOXEnumValues.h"

#include <memory>
#include <string>

// One enumeration of a class.
class MOXEnum {
public:
    std::string EnumName; // the key in MOXEnumerations

    // The values: created empty on first read while none is held; setting
    // stores the given list itself (shared), or none.
    std::shared_ptr<MOXEnumValues> EnumValues() const;
    void SetEnumValues(std::shared_ptr<MOXEnumValues> list) { values_ = std::move(list); }

private:
    mutable std::shared_ptr<MOXEnumValues> values_;
};
