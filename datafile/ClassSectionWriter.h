#pragma once

#include <string>

class JOVClass;

// One class's section of the data file, from "Begin Class" to "End Class",
// as a save writes it. Raises 380 as a save does for a text that would not
// read back.
std::string ClassSectionText(const JOVClass& Class);
