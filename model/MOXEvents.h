#pragma once

#include "MemberList.h"
#include "moxEvent.h"

#include <memory>
#include <string>

// The events of a class, keyed by EventName.
// Add raises 457 for a key already held; a keyed Add that succeeds sets
// LastIndex.
class MOXEvents : public MemberList<moxEvent> {
public:
    // A new event holding the given parameter list itself (or none).
    std::shared_ptr<moxEvent> Add(const std::string& EventName,
                                  std::shared_ptr<::MOXEventParameters> MOXEventParameters, bool PlusEvent,
                                  const std::string& sKey = {});
};
