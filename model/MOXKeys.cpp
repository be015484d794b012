/*
 * Builds keys that carry this list's context. Existing keys go through the shared
 * AddExistingKeepingHeld helper, which receives the list's name "MOXKeys" for its reports.
 */
#include "MOXKeys.h"

#include "AddExistingKeepingHeld.h"

std::shared_ptr<MOXKey> MOXKeys::Add(std::int32_t KeyType, std::shared_ptr<::MOXColumns> MOXColumns,
                                     const std::string& sKey) {
    auto key = std::make_shared<MOXKey>(*context_);
    key->KeyType = KeyType;
    key->SetMOXColumns(std::move(MOXColumns));
    keys_.Append(key, sKey);
    return key;
}

bool MOXKeys::AddExisting(std::shared_ptr<MOXKey> key, const std::string& sKey) {
    return AddExistingKeepingHeld(*context_, "MOXKeys", keys_, std::move(key), sKey);
}
