#pragma once

#include "BuiltInPickers.h"
#include "EventEditorLauncher.h"
#include "FieldPropertiesLauncher.h"
#include "MethodEditorLauncher.h"
#include "PropertyEditorLauncher.h"
#include "StoredProcedureDialogs.h"

// The dialogs and pickers the class editor's tools open, set by whoever
// shows the class editor. A tool whose dialog is missing skips that step.
struct ClassEditorDialogs {
    BuiltInPickers* Pickers = nullptr;
    FieldPropertiesLauncher* FieldProperties = nullptr;
    PropertyEditorLauncher* PropertyEditor = nullptr;
    MethodEditorLauncher* MethodEditor = nullptr;
    EventEditorLauncher* EventEditor = nullptr;
    StoredProcedureDialogs* StoredProcedures = nullptr;
};
