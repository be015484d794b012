#pragma once

#include "KeyedList.h"
#include "MOXEnumValue.h"

#include <memory>
#include <string>

// The values of an enumeration, keyed by VariableName.
// Add raises 457 for a key already held; Item and Remove raise for a
// missing item. No AddExisting, no Clear.
class MOXEnumValues {
public:
    std::shared_ptr<MOXEnumValue> Add(const std::string& VariableName, const Variant& Value,
                                      const std::string& sKey = {});

    std::shared_ptr<MOXEnumValue> Item(const IndexKey& vntIndexKey) const { return values_.Get(vntIndexKey); }
    long Count() const { return values_.Count(); }
    void Remove(const IndexKey& vntIndexKey) { values_.Erase(vntIndexKey); }

    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

private:
    KeyedList<MOXEnumValue> values_;
};
