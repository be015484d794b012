#pragma once

#include "KeyedList.h"
#include "MOXKey.h"
#include "ProgramContext.h"

#include <cstdint>
#include <memory>
#include <string>

// The keys of a class, keyed by KeyType in decimal ("0", "1"), or by the
// index name when read from the data source's indexes.
// Add raises 457 for a key already held; AddExisting counts a key already
// held as added and reports any other failure; Item answers null for a
// missing item; Remove raises; Clear empties the list.
class MOXKeys {
public:
    explicit MOXKeys(const ProgramContext& context) : context_(&context) {}

    // Creates a key holding the given column list itself (or none).
    std::shared_ptr<MOXKey> Add(std::int32_t KeyType, std::shared_ptr<::MOXColumns> MOXColumns,
                                const std::string& sKey = {});
    void Clear() { keys_.Clear(); }
    bool AddExisting(std::shared_ptr<MOXKey> key, const std::string& sKey = {});

    std::shared_ptr<MOXKey> Item(const IndexKey& vntIndexKey) const { return keys_.Find(vntIndexKey); }
    long Count() const { return keys_.Count(); }
    // The key the item at a position is held under; a position not held raises 9.
    const std::string& KeyAt(long position) const { return keys_.KeyAt(position); }
    void Remove(const IndexKey& vntIndexKey) { keys_.Erase(vntIndexKey); }

    auto begin() const { return keys_.begin(); }
    auto end() const { return keys_.end(); }

private:
    const ProgramContext* context_;
    KeyedList<MOXKey> keys_;
};
