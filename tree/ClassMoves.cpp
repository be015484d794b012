/*
 * Moves a class to a new parent, either directly or through the class editor. Both paths change a
 * clone, not the class itself, and swap the clone in with ReplaceClass. The editor path takes the
 * clone's class and collection names out of the project's registry before showing the editor.
 * Afterwards it puts back C's names when the editor gives no answer, or the answer's names
 * otherwise, and marks the project modified only when the editor committed.
 */
#include "ClassMoves.h"

namespace {

void RegisterName(MOXClassCollectionNames& names, const std::string& name) {
    // Empty names are skipped and names already present are not added again. Each name is stored
    // as its own key and value.
    if (!name.empty() && !names.ClassNameExists(name)) {
        names.Add(name, name);
    }
}

// The copy takes C's place; should the project refuse its key, C goes back
// so no class is lost.
void ReplaceClass(JOVClasses& Classes, const std::shared_ptr<JOVClass>& C,
                  const std::shared_ptr<JOVClass>& copy) {
    Classes.Remove(C->ClassName);
    if (!Classes.AddExisting(copy, copy->ClassName, true)) {
        // C was removed just before, so putting it back restores the list to one entry under its
        // name.
        Classes.AddExisting(C, C->ClassName, false);
    }
}

} // namespace

void MoveClassDirectly(MOXProject& Project, JOVClasses& Classes, const std::shared_ptr<JOVClass>& C,
                       const ClassMove& move) {
    // Every change goes to the clone, so C itself is not modified here.
    const std::shared_ptr<JOVClass> copy = C->Clone();
    copy->ParentClassName = move.ParentClassName;
    copy->IsDomainTable = move.IsDomainTable;
    // An unset CreateCollection keeps the clone's own value.
    if (move.CreateCollection) {
        copy->CreateCollection = *move.CreateCollection;
    }
    if (move.ClearRelationships) {
        copy->MOXRelationships()->Clear();
    }
    ReplaceClass(Classes, C, copy);
    Project.SetModified(true);
}

void MoveClassThroughEditor(MOXProject& Project, JOVClasses& Classes, const std::shared_ptr<JOVClass>& C,
                            const JOVClass& T, ClassEditorLauncher& Editor) {
    MOXClassCollectionNames& names = *Project.ClassCollectionNames();
    std::shared_ptr<JOVClass> copy = C->Clone();
    // The names are removed before the editor opens, so while it runs the registry does not hold
    // the class's current names.
    names.Remove(copy->ClassName);
    names.Remove(copy->CollectionName);

    ClassEditorRequest request;
    request.CurrentClass = copy;
    request.ParentClassName = T.ClassName;
    request.FormMode = 2;
    request.TableType = 0;
    request.TableName = copy->TableName;
    const std::shared_ptr<JOVClass> answer = Editor.ShowClassEditor(request);

    // With no answer, C's own names are registered again and the class list is left as it was.
    if (answer == nullptr) {
        RegisterName(names, C->ClassName);
        RegisterName(names, C->CollectionName);
        return;
    }
    // The move's commit registers the class name; Cancel does not.
    const bool committed = names.ClassNameExists(copy->ClassName);
    // A cancelled answer goes in as a clone of itself, and the project is not marked modified.
    copy = committed ? answer : answer->Clone();
    RegisterName(names, copy->ClassName);
    RegisterName(names, copy->CollectionName);
    ReplaceClass(Classes, C, copy);
    if (committed) {
        Project.SetModified(true);
    }
}
