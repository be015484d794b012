/*
 * Creates the column list on first read, building it with the relationship's program context.
 */
#include "MOXRelationship.h"

#include "ChildList.h"

std::shared_ptr<::Columns> MOXRelationship::Columns() const {
    return HeldOrCreated(columns_, *context_);
}
