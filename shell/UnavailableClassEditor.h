#pragma once

#include "ClassEditorLauncher.h"
#include "ProgramContext.h"

#include <functional>
#include <utility>

// Stands in for the class editor until its window is there: tells the user
// it is not available and answers as a Cancel that changed nothing.
class UnavailableClassEditor : public ClassEditorLauncher {
public:
    UnavailableClassEditor(const ProgramContext& context, std::function<void()> NotAvailable)
        : context_(&context), notAvailable_(std::move(NotAvailable)) {}

    std::shared_ptr<JOVClass> ShowClassEditor(const ClassEditorRequest& request) override {
        notAvailable_();
        return CancelledClass(*context_, request);
    }

private:
    const ProgramContext* context_;
    std::function<void()> notAvailable_;
};
