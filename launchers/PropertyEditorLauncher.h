#pragma once

#include "JOVClass.h"
#include "MOXProperty.h"

#include <memory>

// The class editor shows the additional-property dialog through this, set
// up as its public variables are: FormMode 0 adds a property to
// CurrentClass, 1 edits Prop. The dialog unloads itself and refreshes no
// list of the class editor.
class PropertyEditorLauncher {
public:
    virtual ~PropertyEditorLauncher() = default;

    virtual void ShowPropertyEditor(long FormMode, const std::shared_ptr<MOXProperty>& Prop,
                                    const std::shared_ptr<JOVClass>& CurrentClass) = 0;
};
