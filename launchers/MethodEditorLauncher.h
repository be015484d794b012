#pragma once

#include "JOVClass.h"
#include "MOXMethod.h"

#include <memory>

// The class editor shows the method dialog through this, set up as its
// public variables are: FormMode 0 adds a method to CurrentClass, 1 edits
// Method. Answers the dialog's Method once it has closed: the method passed
// in, or the copy a confirmed discard leaves there.
class MethodEditorLauncher {
public:
    virtual ~MethodEditorLauncher() = default;

    virtual std::shared_ptr<MOXMethod> ShowMethodEditor(long FormMode,
                                                        const std::shared_ptr<MOXMethod>& Method,
                                                        const std::shared_ptr<JOVClass>& CurrentClass) = 0;
};
