/*
 * Reads an SP's parameter list, creating it on demand, and makes deep copies of an SP.
 */
#include "SP.h"

#include "ChildList.h"

std::shared_ptr<::SPParameters> SP::SPParameters() const {
    return HeldOrCreated(parameters_);
}

std::shared_ptr<SP> SP::Clone() const {
    auto copy = std::make_shared<SP>();
    copy->SPMethodName = SPMethodName;
    copy->SPName = SPName;
    // A source without a list gives a copy without one.
    if (parameters_) {
        copy->SetSPParameters(parameters_->Clone());
    }
    return copy;
}
