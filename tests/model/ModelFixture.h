#pragma once

#include "ErrorNumber.h"
#include "ProgramContext.h"
#include "RecordingUserInterface.h"

#include <sstream>
#include <string>

// A program context whose boxes are recorded instead of shown.
struct ModelFixture {
    RecordingUserInterface ui;
    ProgramContext context{ui};
    std::ostringstream errors;

    ModelFixture() { context.ErrorStream = &errors; }
};

