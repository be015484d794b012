#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// A fault the checker found in a generated file.
struct VbFinding {
    std::string File;
    int Line = 0; // 1-based; 0 for the file as a whole
    std::string Message;
};

std::string ToText(const VbFinding& finding);
std::string ToText(const std::vector<VbFinding>& findings);

// Reads the files of one generation run (.cls, .bas, .frm, .vbp, .vbg, by
// file name) and reports what would keep the Visual Basic project from
// compiling: blocks not closed or closed out of order, under Option Explicit
// identifiers that nothing declares, "as" followed by no type, Set on a
// member of a scalar type, and project lines that name a file the run did
// not write. It knows the language only as far as generated code uses it.
class VbModuleChecker {
public:
    std::vector<VbFinding> CheckRun(const std::map<std::string, std::string>& Files) const;

    // Only the block structure and the "as" rule, for a piece of a module.
    std::vector<VbFinding> CheckFragment(const std::string& File, const std::string& Text) const;
};
