#pragma once

#include <set>
#include <string>

// The fixed names a generated module may use without declaring them: the
// language's keywords, functions, objects and constants, and the ADO and XML
// names the generated code calls. Names are compared in lower case.
namespace VbNames {
bool IsKnown(const std::string& LowerCaseName);

// The words the language reserves wherever they stand, which no declared name
// may be. The checker's own list, kept apart from the generator's so that a
// word missing from one is found by the other.
const std::set<std::string>& ReservedWords();
bool IsReserved(const std::string& LowerCaseName);
} // namespace VbNames
