/*
 * Plays the class editor for tests. Each request is kept in Requests, and WhileOpen runs as though
 * the window were up. Closes then picks the outcome. ClosedDuringLoad gives null. A request with
 * FormMode 2 goes to Move, which changes the given class as the editor's load would. Any other
 * FormMode goes to Add, which builds a new class and, on Ok, registers it with the classes, the
 * name registry and the project's modified flag.
 */
#include "ClassEditorDouble.h"

std::shared_ptr<JOVClass> ClassEditorDouble::ShowClassEditor(const ClassEditorRequest& request) {
    Requests.push_back(request);
    if (WhileOpen) {
        WhileOpen(request);
    }
    // Returning before either path runs leaves the class, the registry and the project untouched.
    if (Closes == Answer::ClosedDuringLoad) {
        return nullptr;
    }
    return request.FormMode == 2 ? Move(request) : Add(request);
}

// A new class named after its table.
std::shared_ptr<JOVClass> ClassEditorDouble::Add(const ClassEditorRequest& request) {
    auto Class = std::make_shared<JOVClass>(*context_);
    // Cancel hands back a bare new class: nothing is set on it and nothing is registered.
    if (Closes == Answer::Cancel) {
        return Class;
    }
    Class->ClassName = request.TableName;
    Class->TableName = request.TableName;
    Class->ParentClassName = request.ParentClassName;
    Class->IsDomainTable = request.TableType == 2;
    classes_->AddExisting(Class, Class->ClassName, true);
    project_->ClassCollectionNames()->Add(Class->ClassName, Class->ClassName);
    project_->SetModified(true);
    return Class;
}

// The load changes the class before either button is pressed; Cancel hands
// back a copy of the class as it came.
std::shared_ptr<JOVClass> ClassEditorDouble::Move(const ClassEditorRequest& request) {
    // The clone is taken before the load's changes. Cancel then returns a clone of it, which is
    // never the request's own object and never this clone.
    const std::shared_ptr<JOVClass> working = request.CurrentClass->Clone();
    request.CurrentClass->MOXRelationships()->Clear();
    request.CurrentClass->IsDomainTable = request.TableType == 2;
    request.CurrentClass->ParentClassName = request.ParentClassName;
    request.CurrentClass->TableName = request.TableName;
    if (Closes == Answer::Cancel) {
        return working->Clone();
    }
    request.CurrentClass->CreateCollection = true;
    project_->ClassCollectionNames()->Add(request.CurrentClass->ClassName, request.CurrentClass->ClassName);
    return request.CurrentClass;
}
