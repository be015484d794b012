/*
 * Makes a new plain connection, asking the object context first, when there is one, for an
 * ADODB.Connection instance.
 */
#include "ContextConnection.h"

namespace JOVCS {

ObjectContext::~ObjectContext() = default;

std::unique_ptr<db::Connection> CreateConnection(ObjectContext* context) {
    if (context != nullptr) {
        context->CreateInstance("ADODB.Connection");
    }
    return std::make_unique<db::Connection>();
}

} // namespace JOVCS
