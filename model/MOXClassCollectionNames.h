#pragma once

#include "KeyedList.h"

#include <memory>
#include <string>

// One class or collection name of the project.
struct MOXClassCollectionName {
    std::string ClassCollectionName;
};

// The project-wide registry of class and collection names, keyed by the
// name; rebuilt when a project is read, never stored.
// Add raises 457 for a key already held; Item raises for a missing item;
// Remove ignores one. No AddExisting, no Clear.
class MOXClassCollectionNames {
public:
    // Whether an entry is held under that name as its key (never as a
    // position); false for the empty name.
    bool ClassNameExists(const std::string& ClassOrCollectionName) const {
        return names_.HasKey(ClassOrCollectionName);
    }

    std::shared_ptr<MOXClassCollectionName> Add(const std::string& ClassCollectionName,
                                                const std::string& sKey = {});

    std::shared_ptr<MOXClassCollectionName> Item(const IndexKey& vntIndexKey) const {
        return names_.Get(vntIndexKey);
    }
    long Count() const { return names_.Count(); }
    void Remove(const IndexKey& vntIndexKey) { names_.TryErase(vntIndexKey); }

    auto begin() const { return names_.begin(); }
    auto end() const { return names_.end(); }

private:
    KeyedList<MOXClassCollectionName> names_;
};
