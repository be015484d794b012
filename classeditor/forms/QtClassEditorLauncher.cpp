/*
 * Opens the class editor once per request. A new logic object is first given the opener's Equip
 * and then the request's fields, so the request's values replace anything Equip set on the same
 * members. The dialog then loads and, unless the load ended it, runs modally over the owner.
 */
#include "QtClassEditorLauncher.h"

#include "AddEditClassDialog.h"

#include <utility>

QtClassEditorLauncher::QtClassEditorLauncher(const ProgramContext& Context,
                                             const DataSourceConnection& Connection, QWidget* Owner,
                                             std::function<void(frmAddEditClass&)> Equip)
    : context_(&Context), connection_(&Connection), owner_(Owner), equip_(std::move(Equip)) {}

std::shared_ptr<JOVClass> QtClassEditorLauncher::ShowClassEditor(const ClassEditorRequest& request) {
    frmAddEditClass logic(*context_, *connection_);
    // Equip may be empty; then the request's values are all that is set beyond the logic's own
    // defaults.
    if (equip_) {
        equip_(logic);
    }
    logic.FormMode = request.FormMode;
    logic.TableType = request.TableType;
    logic.TableName = request.TableName;
    logic.DraggedTable = {.Schema = request.DraggedSchema, .Name = request.DraggedTable};
    logic.ParentClassName = request.ParentClassName;
    logic.ReadOnly = request.ReadOnly;
    logic.CurrentClass = request.CurrentClass;
    AddEditClassDialog dialog(logic, owner_);
    if (!dialog.Load()) {
        return nullptr;
    }
    dialog.exec();
    return logic.CurrentClass;
}
