#pragma once

#include "MOXMethod.h"
#include "MemberList.h"

#include <memory>
#include <string>

// The methods of a class, keyed by MethodName.
// Add raises 457 for a key already held; AddExisting answers false on any
// failure; Item answers null for a missing item; Remove raises for one. No
// Clear.
class MOXMethods : public MemberList<MOXMethod> {
public:
    // A new method holding the given argument list itself (or none), not
    // calling a stored procedure; a keyed Add that succeeds sets LastIndex.
    std::shared_ptr<MOXMethod> Add(const std::string& MethodName, bool PlusMethod,
                                   std::shared_ptr<JOVArguments> Arguments, const std::string& ReturnDataType,
                                   const std::string& Scope, bool DefaultMethod,
                                   const std::string& sKey = {});
};
