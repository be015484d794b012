#pragma once

#include "db/Connection.h"

#include <memory>

namespace JOVCS {

// The object context a component-services host gives an object while it is
// activated. Without a host there is none, and the executor makes its
// connections itself and casts no votes.
class ObjectContext {
public:
    virtual ~ObjectContext() = default;

    // Makes a database connection inside the context (the context's
    // CreateInstance of a connection).
    virtual std::unique_ptr<db::Connection> CreateConnection() = 0;
    // Votes for the success of the host's transaction.
    virtual void SetComplete() = 0;
    // Votes for its failure.
    virtual void SetAbort() = 0;
};

// A connection made inside the context when there is one, else plainly.
inline std::unique_ptr<db::Connection> CreateConnection(ObjectContext* context) {
    return context != nullptr ? context->CreateConnection() : std::make_unique<db::Connection>();
}

} // namespace JOVCS
