#pragma once

#include <string>

// Model text written into generated code stands for itself and never becomes
// code. A text that holds a line break or another control character cannot
// stand on a generated line and raises NameRefused, naming What.
void RefuseControlCharacters(const std::string& Text, const std::string& What);

// The text inside a generated string literal whose template passes through
// Globals.RestoreQuotes: every double quote doubled, every backtick kept as a
// backtick rather than becoming a double quote.
std::string VbLiteralText(const std::string& Text, const std::string& What = "The name");
