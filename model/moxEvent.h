#pragma once

#include "MOXEventParameters.h"

#include <memory>
#include <string>

// One event of a generated class.
class moxEvent {
public:
    std::string EventName;  // the key in MOXEvents
    bool PlusEvent = false; // from the built-in catalogue

    // The parameters: created empty on first read while none is held;
    // setting stores the given list itself (shared), or none.
    std::shared_ptr<::MOXEventParameters> MOXEventParameters() const;
    void SetMOXEventParameters(std::shared_ptr<::MOXEventParameters> list) { parameters_ = std::move(list); }

    // A new event with copies of every parameter, keyed by VariableName; two
    // parameters whose names are equal ignoring case raise 457.
    std::shared_ptr<moxEvent> Clone() const;

private:
    mutable std::shared_ptr<::MOXEventParameters> parameters_;
};
