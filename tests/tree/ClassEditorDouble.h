#pragma once

#include "ClassEditorLauncher.h"
#include "JOVClasses.h"
#include "MOXProject.h"

#include <functional>
#include <memory>
#include <vector>

// The class editor as a test sees it: records every request and does to the
// class, the project and the name registry what the editor's load and its
// OK or Cancel do; or closes during its load.
class ClassEditorDouble : public ClassEditorLauncher {
public:
    enum class Answer { Ok, Cancel, ClosedDuringLoad };

    ClassEditorDouble(const ProgramContext& context, MOXProject& Project, JOVClasses& Classes)
        : context_(&context), project_(&Project), classes_(&Classes) {}

    std::shared_ptr<JOVClass> ShowClassEditor(const ClassEditorRequest& request) override;

    Answer Closes = Answer::Cancel;
    std::vector<ClassEditorRequest> Requests;
    // Runs while the editor is open.
    std::function<void(const ClassEditorRequest&)> WhileOpen;

private:
    std::shared_ptr<JOVClass> Add(const ClassEditorRequest& request);
    std::shared_ptr<JOVClass> Move(const ClassEditorRequest& request);

    const ProgramContext* context_;
    MOXProject* project_;
    JOVClasses* classes_;
};
