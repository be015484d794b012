#pragma once

#include "KeyedList.h"
#include "SP.h"

#include <memory>
#include <string>

// The stored procedures the picker reads, keyed by SPName.
// Add raises 457 for a key already held; Item and Remove raise for a
// missing item. No AddExisting, no Clear.
class SPs {
public:
    // A new record with that name, holding the given parameter list itself
    // when one is given.
    std::shared_ptr<SP> Add(const std::string& SPName, std::shared_ptr<::SPParameters> SPParameters = nullptr,
                            const std::string& sKey = {});

    std::shared_ptr<SP> Item(const IndexKey& vntIndexKey) const { return procedures_.Get(vntIndexKey); }
    long Count() const { return procedures_.Count(); }
    void Remove(const IndexKey& vntIndexKey) { procedures_.Erase(vntIndexKey); }

    auto begin() const { return procedures_.begin(); }
    auto end() const { return procedures_.end(); }

private:
    KeyedList<SP> procedures_;
};
