/*
 * Creates an event with its name, parameter list and PlusEvent flag, appends it under sKey, then
 * notes the key.
 */
#include "MOXEvents.h"

std::shared_ptr<moxEvent> MOXEvents::Add(const std::string& EventName,
                                         std::shared_ptr<::MOXEventParameters> MOXEventParameters,
                                         bool PlusEvent, const std::string& sKey) {
    auto event = std::make_shared<moxEvent>();
    event->EventName = EventName;
    event->SetMOXEventParameters(std::move(MOXEventParameters));
    event->PlusEvent = PlusEvent;
    members_.Append(event, sKey);
    // Reached only when Append did not raise, so a duplicate key is never noted.
    NoteKey(sKey);
    return event;
}
