#include "ClassEditorLauncher.h"

std::shared_ptr<JOVClass> CancelledClass(const ProgramContext& context, const ClassEditorRequest& request) {
    switch (request.FormMode) {
    case 1:
        return request.CurrentClass;
    case 2:
        // A move hands back the class as it came, also when nothing was changed.
        return request.CurrentClass ? request.CurrentClass->Clone() : nullptr;
    default:
        return std::make_shared<JOVClass>(context);
    }
}
