/*
 * Makes a registry entry for the name and appends it under sKey; a key already held raises from
 * Append, so nothing is returned.
 */
#include "MOXClassCollectionNames.h"

std::shared_ptr<MOXClassCollectionName> MOXClassCollectionNames::Add(const std::string& ClassCollectionName,
                                                                     const std::string& sKey) {
    auto entry = std::make_shared<MOXClassCollectionName>();
    entry->ClassCollectionName = ClassCollectionName;
    names_.Append(entry, sKey);
    return entry;
}
