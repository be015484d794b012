#pragma once

#include "ProgramContext.h"
#include "RecordingUserInterface.h"
#include "VbError.h"

#include <functional>
#include <sstream>
#include <string>

// A program context whose boxes are recorded instead of shown.
struct ModelFixture {
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::ostringstream errors;

    ModelFixture() { context.ErrorStream = &errors; }
};

// The number of the VbError an action raises; 0 when it raises none.
inline long ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const VbError& error) {
        return error.Number;
    }
    return 0;
}
