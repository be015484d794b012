#pragma once

#include "KeyedList.h"
#include "MOXRelationship.h"
#include "ProgramContext.h"

#include <memory>
#include <string>

// The relationships of a class, keyed by KeyName.
// Add answers null on any failure (a key already held above all) and
// appends nothing; AddExisting counts a key already held as added and
// reports any other failure; Item answers null for a missing item; Remove
// raises; Clear empties the list.
class MOXRelationships {
public:
    explicit MOXRelationships(const ProgramContext& context) : context_(&context) {}

    void Clear() { relationships_.Clear(); }
    // Creates a relationship holding the given column list itself (or none).
    std::shared_ptr<MOXRelationship> Add(const std::string& KeyName, const std::string& ParentTableName,
                                         std::shared_ptr<::Columns> Columns, const std::string& sKey = {});
    bool AddExisting(std::shared_ptr<MOXRelationship> relationship, const std::string& sKey = {});

    std::shared_ptr<MOXRelationship> Item(const IndexKey& vntIndexKey) const {
        return relationships_.Find(vntIndexKey);
    }
    long Count() const { return relationships_.Count(); }
    void Remove(const IndexKey& vntIndexKey) { relationships_.Erase(vntIndexKey); }

    auto begin() const { return relationships_.begin(); }
    auto end() const { return relationships_.end(); }

private:
    const ProgramContext* context_;
    KeyedList<MOXRelationship> relationships_;
};
