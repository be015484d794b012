#pragma once

#include "MemberList.h"
#include "moxEvent.h"

#include <memory>
#include <string>

// The events of a class, keyed by EventName.
// Add raises 457 for a key already held; AddExisting answers false on any
// failure; Item answers null for a missing item; Remove raises for one. No
// Clear.
class MOXEvents : public MemberList<moxEvent> {
public:
    // A new event holding the given parameter list itself (or none); a keyed
    // Add that succeeds sets LastIndex.
    std::shared_ptr<moxEvent> Add(const std::string& EventName,
                                  std::shared_ptr<::MOXEventParameters> MOXEventParameters, bool PlusEvent,
                                  const std::string& sKey = {});
};
