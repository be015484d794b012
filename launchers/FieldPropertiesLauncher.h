#pragma once

#include "JOVClass.h"
#include "MOXProperty.h"

#include <memory>

// The class editor's ShowFieldPropertiesDialog shows the field property
// dialog through this: each show loads a fresh form on the property, keeps
// it up until OK or Cancel and answers the form's Cancelled. The windows
// implement it with a dialog; tests press buttons on the form's logic.
class FieldPropertiesLauncher {
public:
    virtual ~FieldPropertiesLauncher() = default;

    virtual bool ShowFieldProperties(const std::shared_ptr<MOXProperty>& Field,
                                     const std::shared_ptr<JOVClass>& Class, bool EditLookups) = 0;
};
