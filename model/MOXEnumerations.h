#pragma once

#include "KeyedList.h"
#include "MOXEnum.h"

#include <memory>
#include <string>

// The enumerations of a class, keyed by EnumName. Nothing of the program
// fills, shows or stores them; a class's copy carries them.
// Add raises 457 for a key already held; Item and Remove raise for a
// missing item. No AddExisting, no Clear.
class MOXEnumerations {
public:
    std::shared_ptr<MOXEnum> Add(const std::string& EnumName, const std::string& sKey = {});

    std::shared_ptr<MOXEnum> Item(const IndexKey& vntIndexKey) const {
        return enumerations_.Get(vntIndexKey);
    }
    long Count() const { return enumerations_.Count(); }
    void Remove(const IndexKey& vntIndexKey) { enumerations_.Erase(vntIndexKey); }

    auto begin() const { return enumerations_.begin(); }
    auto end() const { return enumerations_.end(); }

private:
    KeyedList<MOXEnum> enumerations_;
};
