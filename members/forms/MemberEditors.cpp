/*
 * Opens the method or event editor as a modal dialog and returns the member it ends with. Both
 * public functions share one template, which builds the argument-dialog logic, the editor logic
 * around it and the Qt dialog around that, then runs the dialog and reads the member back through
 * a pointer to the logic's member field. The Qt launcher methods forward to these functions with
 * their stored owner and context.
 */
#include "MemberEditors.h"

#include "frmAddEditArgumentDialog.h"
#include "frmAddEditEventDialog.h"
#include "frmAddEditMethodDialog.h"

#include <utility>

namespace {

// Loads the editor's logic and form, with the argument dialog shown on the
// editor's form, and waits for the form to close.
template <class Logic, class Dialog, class Member>
std::shared_ptr<Member> ShowEditor(QWidget* owner, const ProgramContext& context, int FormMode,
                                   std::shared_ptr<Member> member, std::shared_ptr<JOVClass> CurrentClass,
                                   std::shared_ptr<Member> Logic::*memberField) {
    // Starts as the owner and is pointed at the dialog once it exists, before exec; the argument
    // logic must be built first because the editor logic takes it.
    QWidget* editorForm = owner;
    frmAddEditArgument arguments(context, ArgumentDialogForm(editorForm));
    Logic logic(context, arguments);
    logic.FormMode = FormMode;
    logic.*memberField = std::move(member);
    logic.CurrentClass = std::move(CurrentClass);
    Dialog dialog(logic, owner);
    editorForm = &dialog;
    dialog.exec();
    // Read after exec returns, so a member the logic set or replaced during editing is what comes
    // back.
    return logic.*memberField;
}

} // namespace

std::shared_ptr<MOXMethod> ShowMethodEditor(QWidget* owner, const ProgramContext& context, int FormMode,
                                            std::shared_ptr<MOXMethod> Method,
                                            std::shared_ptr<JOVClass> CurrentClass) {
    return ShowEditor<frmAddEditMethod, frmAddEditMethodDialog>(
        owner, context, FormMode, std::move(Method), std::move(CurrentClass), &frmAddEditMethod::Method);
}

std::shared_ptr<moxEvent> ShowEventEditor(QWidget* owner, const ProgramContext& context, int FormMode,
                                          std::shared_ptr<moxEvent> aEvent,
                                          std::shared_ptr<JOVClass> CurrentClass) {
    return ShowEditor<frmAddEditEvent, frmAddEditEventDialog>(
        owner, context, FormMode, std::move(aEvent), std::move(CurrentClass), &frmAddEditEvent::aEvent);
}

std::shared_ptr<MOXMethod>
QtMemberEditorLaunchers::ShowMethodEditor(long FormMode, const std::shared_ptr<MOXMethod>& Method,
                                          const std::shared_ptr<JOVClass>& CurrentClass) {
    // FormMode narrows from long to int.
    return ::ShowMethodEditor(owner_, *context_, static_cast<int>(FormMode), Method, CurrentClass);
}

std::shared_ptr<moxEvent>
QtMemberEditorLaunchers::ShowEventEditor(long FormMode, const std::shared_ptr<moxEvent>& aEvent,
                                         const std::shared_ptr<JOVClass>& CurrentClass) {
    return ::ShowEventEditor(owner_, *context_, static_cast<int>(FormMode), aEvent, CurrentClass);
}
