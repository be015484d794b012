#pragma once

#include "StellionExport.h"

#include <string_view>

namespace JOVCS {

// The object context a component-services host gives an object while it is
// activated. Without a host there is none, and the executor makes its
// connections plainly and casts no votes.
class STELLION_EXPORT ObjectContext {
public:
    virtual ~ObjectContext();

    // The executor makes an object inside the context (the context's
    // CreateInstance): called with the ProgID "ADODB.Connection" for each
    // connection it makes while activated.
    virtual void CreateInstance(std::string_view progId) = 0;
    // Votes for the success of the host's transaction.
    virtual void SetComplete() = 0;
    // Votes for its failure.
    virtual void SetAbort() = 0;
};

} // namespace JOVCS
