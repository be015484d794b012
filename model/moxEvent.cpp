/*
 * Hands out an event's parameter list on demand and copies an event with its EventName, PlusEvent
 * and a copy of each parameter it holds.
 */
#include "moxEvent.h"

#include "ChildList.h"

std::shared_ptr<::MOXEventParameters> moxEvent::MOXEventParameters() const {
    return HeldOrCreated(parameters_);
}

std::shared_ptr<moxEvent> moxEvent::Clone() const {
    auto copy = std::make_shared<moxEvent>();
    copy->EventName = EventName;
    copy->PlusEvent = PlusEvent;
    // Reads parameters_ directly, so copying an event that holds no list never asks
    // MOXEventParameters() for one on either event.
    if (parameters_) {
        for (const auto& parameter : *parameters_) {
            copy->MOXEventParameters()->AddCopy(*parameter);
        }
    }
    return copy;
}
