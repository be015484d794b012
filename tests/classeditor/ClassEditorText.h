#pragma once

#include "frmAddEditClass.h"

#include <string>

// The class editor's state as text, one control a line, for fixtures and
// failure messages: the dialog's variables, its caption, tabs and focus,
// every control and every list with its rows.
std::string ClassEditorText(frmAddEditClass& editor);
