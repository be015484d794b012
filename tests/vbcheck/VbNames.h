#pragma once

#include <string>

// The fixed names a generated module may use without declaring them: the
// language's keywords, functions, objects and constants, and the ADO and XML
// names the generated code calls. Names are compared in lower case.
namespace VbNames {
bool IsKnown(const std::string& LowerCaseName);
}
