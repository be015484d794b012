#pragma once

#include "ObjectContext.h"

#include <string>
#include <string_view>
#include <vector>

// An object context that records what the executor asks of it.
class RecordingObjectContext : public JOVCS::ObjectContext {
public:
    void CreateInstance(std::string_view progId) override {
        Calls.push_back("CreateInstance " + std::string(progId));
    }
    void SetComplete() override { Calls.push_back("SetComplete"); }
    void SetAbort() override { Calls.push_back("SetAbort"); }

    std::vector<std::string> Calls;
};
