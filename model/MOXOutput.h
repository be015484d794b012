#pragma once

#include "ProgramContext.h"

#include <string>

// One generated source line with the attributes the preview shows it with.
struct MOXOutput {
    std::string Icon;
    OleColor ForeColor = 0;
    bool Bold = false;
    std::string LineText;
};
