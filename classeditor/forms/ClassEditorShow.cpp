/*
 * Builds the editor's logic, lets the caller prepare it, then runs the dialog's load and shows it
 * modally.
 */
#include "ClassEditorShow.h"

#include "AddEditClassDialog.h"

std::shared_ptr<JOVClass> ShowClassEditor(const ProgramContext& Context, const DataSourceConnection& Connection,
                                          QWidget* Owner, const std::function<void(frmAddEditClass&)>& Prepare) {
    frmAddEditClass logic(Context, Connection);
    Prepare(logic);
    AddEditClassDialog dialog(logic, Owner);
    // A false load means the load already closed the editor, so no window is shown.
    if (!dialog.Load()) {
        return nullptr;
    }
    dialog.exec();
    return logic.CurrentClass;
}
