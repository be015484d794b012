#pragma once

#include "SPParameters.h"

#include <memory>
#include <string>

// A stored procedure of the data source as a method of a class calls it.
class SP {
public:
    std::string SPMethodName; // the generated method that calls the procedure
    std::string SPName;       // as the data source gives it

    // SPName by the clean-name rule, computed on every read.
    std::string SPCleanName() const { return SPCleanNameOf(SPName); }

    // The parameters: created empty on first read while none is held;
    // setting stores the given list itself (shared), or none.
    std::shared_ptr<::SPParameters> SPParameters() const;
    void SetSPParameters(std::shared_ptr<::SPParameters> list) { parameters_ = std::move(list); }

    // A new record with its own copies of the parameters, so that edits of
    // either leave the other as it was.
    std::shared_ptr<SP> Clone() const;

private:
    mutable std::shared_ptr<::SPParameters> parameters_;
};
