/*
 * Passes the mutable member to HeldOrCreated, so a const read may store a new empty list.
 */
#include "MOXEnum.h"

#include "ChildList.h"

std::shared_ptr<MOXEnumValues> MOXEnum::EnumValues() const {
    return HeldOrCreated(values_);
}
