#pragma once

#include "ObjectContext.h"
#include "db/Connection.h"

#include <memory>

namespace JOVCS {

// A connection made inside the context when there is one, else plainly.
std::unique_ptr<db::Connection> CreateConnection(ObjectContext* context);

} // namespace JOVCS
