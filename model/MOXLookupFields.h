#pragma once

#include "KeyedList.h"
#include "MOXLookupField.h"

#include <memory>
#include <string>

// The lookup fields of one property, keyed by their PropertyName.
// Add raises 457 for a key already held; AddExisting answers false on any
// failure; Item and Remove raise for a missing item.
class MOXLookupFields {
public:
    // Empties the list; lookup fields that callers hold stay valid.
    void Clear() { fields_.Clear(); }

    std::shared_ptr<MOXLookupField> Add(const std::string& FieldName, const std::string& FieldDataType,
                                        const std::string& PropertyName, const std::string& sKey = {});
    bool AddExisting(std::shared_ptr<MOXLookupField> field, const std::string& sKey = {}) {
        return fields_.TryAppend(std::move(field), sKey);
    }

    std::shared_ptr<MOXLookupField> Item(const IndexKey& vntIndexKey) const {
        return fields_.Get(vntIndexKey);
    }
    long Count() const { return fields_.Count(); }
    void Remove(const IndexKey& vntIndexKey) { fields_.Erase(vntIndexKey); }

    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

private:
    KeyedList<MOXLookupField> fields_;
};
