/*
 * Passes the key's context to HeldOrCreated for a column list made on first read.
 */
#include "MOXKey.h"

#include "ChildList.h"

std::shared_ptr<::MOXColumns> MOXKey::MOXColumns() const {
    return HeldOrCreated(columns_, *context_);
}
