#pragma once

#include <string>

// The running version from the build: major, minor and revision, each a
// decimal number, joined with ".". Every window that shows it takes it here.
std::string ProgramVersion();
