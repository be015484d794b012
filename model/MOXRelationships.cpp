/*
 * Appends relationships to a keyed list: Add builds one from its fields, and AddExisting hands the
 * work to a shared helper along with the context and the list's name.
 */
#include "MOXRelationships.h"

#include "AddExistingKeepingHeld.h"

std::shared_ptr<MOXRelationship> MOXRelationships::Add(const std::string& KeyName,
                                                       const std::string& ParentTableName,
                                                       std::shared_ptr<::Columns> Columns,
                                                       const std::string& sKey) {
    // The context is passed on so the relationship can create its own column list later.
    auto relationship = std::make_shared<MOXRelationship>(*context_);
    relationship->KeyName = KeyName;
    relationship->ParentTableName = ParentTableName;
    relationship->SetColumns(std::move(Columns));
    // When TryAppend fails, the new relationship is dropped and null is returned.
    return relationships_.TryAppend(relationship, sKey) ? relationship : nullptr;
}

bool MOXRelationships::AddExisting(std::shared_ptr<MOXRelationship> relationship, const std::string& sKey) {
    return AddExistingKeepingHeld(*context_, "MOXRelationships", relationships_, std::move(relationship),
                                  sKey);
}
