#pragma once

#include "MOXParameter.h"
#include "ParameterList.h"

#include <memory>
#include <string>
#include <vector>

// The argument dialog as the argument list of the method and event editors
// calls it: each call loads the dialog on the list under edit, shows it
// modally and answers when OK or Cancel has hidden it.
class ArgumentDialog {
public:
    virtual ~ArgumentDialog() = default;

    // A new argument built from the dialog, its Index and ColumnName unset;
    // none when the user cancels. ForceOptional checks "O&ptional" for good;
    // HideOptional hides the Optional setting, the default value and the
    // array box (event parameters).
    virtual std::shared_ptr<MOXParameter> AddArgument(bool ForceOptional, bool HideOptional,
                                                      const ParameterList& Arguments) = 0;

    // Shows the argument and, on OK, writes the dialog's values into it and
    // answers true; Cancel answers false and leaves it unchanged. A rename sets
    // NameChanged, OldName and NewName; without one they stay as passed.
    // MadeOptional receives the later arguments that the user agreed to make
    // Optional; the caller applies them on true.
    virtual bool EditArgument(MOXParameter& Argument, bool& NameChanged, std::string& OldName,
                              std::string& NewName, bool HideOptional, const ParameterList& Arguments,
                              std::vector<std::shared_ptr<MOXParameter>>& MadeOptional) = 0;
};
