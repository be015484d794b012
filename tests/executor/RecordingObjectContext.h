#pragma once

#include "ObjectContext.h"

#include <string>
#include <vector>

// An object context that records what the executor asks of it.
class RecordingObjectContext : public JOVCS::ObjectContext {
public:
    std::unique_ptr<db::Connection> CreateConnection() override {
        Calls.push_back("CreateInstance ADODB.Connection");
        return std::make_unique<db::Connection>();
    }
    void SetComplete() override { Calls.push_back("SetComplete"); }
    void SetAbort() override { Calls.push_back("SetAbort"); }

    std::vector<std::string> Calls;
};
