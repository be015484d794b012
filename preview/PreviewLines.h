#pragma once

#include "MOXOutputs.h"

#include <string>

// Pieces the preview's own lines share.

// The colour that MOXOutputs.Add turns into the code-text colour.
inline constexpr OleColor CodeText = -1;

// The leading blanks of an indented line.
inline const std::string IndentBlanks = "    ";

// A Boolean setting as the pane writes it.
inline const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
