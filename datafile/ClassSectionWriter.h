#pragma once

#include "DataFileLines.h"

#include <string>

class JOVClass;
class JOVClasses;

// One class's section of the data file, from "Begin Class" to "End Class",
// as a save writes it. Raises 380 as a save does for a text that would not
// read back.
std::string ClassSectionText(const JOVClass& Class);

// The class section, from the empty line before "Begin Classes" through
// "End Classes". Raises 380 for a text that would not read back.
void WriteClassSection(DataFileLines& TextFile, const JOVClasses& Classes);
