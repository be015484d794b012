#pragma once

#include "JOVClass.h"
#include "moxEvent.h"

#include <memory>

// The class editor shows the event dialog through this, set up as its
// public variables are: FormMode 0 adds an event to CurrentClass, 1 edits
// aEvent. Answers the dialog's aEvent once it has closed: the event passed
// in, or the copy a confirmed discard leaves there.
class EventEditorLauncher {
public:
    virtual ~EventEditorLauncher() = default;

    virtual std::shared_ptr<moxEvent> ShowEventEditor(long FormMode, const std::shared_ptr<moxEvent>& aEvent,
                                                      const std::shared_ptr<JOVClass>& CurrentClass) = 0;
};
