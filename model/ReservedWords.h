#pragma once

#include <string_view>

// Whether the text, in any letter case, is a word that Visual Basic reserves:
// no name of the generated code may be one, and a name the window makes from
// the data source is cleaned of every one. The README lists them.
bool IsReservedWord(std::string_view Text);
