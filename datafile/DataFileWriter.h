#pragma once

#include <cstddef>
#include <string>

class MOXProject;
class JOVClasses;

// The bytes of the project's data file, exactly as a save writes them. A
// text of the project that would not read back raises 380, and nothing is
// made. ExpectedSize, when known (the size of the file the text replaces),
// lets the text grow in one piece instead of by doubling.
std::string DataFileText(const MOXProject& CurrentProject, const JOVClasses& Classes,
                         std::size_t ExpectedSize = 0);
